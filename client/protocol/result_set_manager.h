#pragma once
// The result-set names in use on one connection. The manager may outlive its
// connection: result-set windows still remove their names after the
// connection is gone, so the manager owns itself and is freed by Release or
// by the last RemoveName after Release.

#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TResultSetManager : public TObject {
public:
    // The only way to make one; the connection keeps the pointer and calls
    // Release in its destructor instead of deleting it.
    static TResultSetManager* Create();

    bool IsInUse(const std::string& name) const;
    void AddName(const std::string& name);
    // Removes the first occurrence; after Release, the last name removed
    // frees the manager.
    void RemoveName(const std::string& name);
    // Base when not in use, else Base followed by the first free number from
    // 1 up. The name is not recorded.
    std::string GetUniqueName(const std::string& base) const;
    // Frees the manager now when no name is in use, else when the last one
    // is removed. The pointer must not be used after a release that freed it.
    void Release();

    int GetCount() const { return static_cast<int>(names_.size()); }
    bool GetReleasePending() const { return releasePending_; }

private:
    TResultSetManager() = default;
    ~TResultSetManager() override = default;

    std::vector<std::string> names_;  // upper-cased
    bool releasePending_ = false;
};

}  // namespace halvex
