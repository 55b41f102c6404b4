#pragma once
// The request groups the server defines for a connection (general parameter
// 17): named groups of locations from which a patron's request may be
// filled, offered by the request windows; and the callback through which the
// "New Request" dialog hands a finished request to the window that opened it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;
class TXarHRLPRequest;

class TRequestGroup : public TObject {
public:
    TRequestGroup(std::int32_t key, std::string name, std::unique_ptr<TIntegerList> locations);

    std::int32_t GetKey() const { return key_; }
    const std::string& GetName() const { return name_; }
    // The member locations; nullptr for the default group.
    const TIntegerList* GetLocations() const { return locations_.get(); }
    bool HasLocation(std::int32_t location) const;

private:
    std::int32_t key_;
    std::string name_;
    std::unique_ptr<TIntegerList> locations_;
};

class TRequestGroups : public TObject {
public:
    // Reads the connection's parameter; empty without a connection or
    // parameter. A row that cannot be read is skipped.
    explicit TRequestGroups(IParameterSource* connection);

    int GetCount() const { return static_cast<int>(groups_.size()); }
    const TRequestGroup& GetGroup(int index) const { return *groups_.at(static_cast<size_t>(index)); }
    // Adds every group's name with the group as object; not cleared first,
    // the default group not added.
    void FillStrings(ui::TStrings& strings) const;
    // The first group of that key, else the default group.
    const TRequestGroup& FindGroup(std::int32_t key) const;
    // The first group listing the location, else the default group.
    const TRequestGroup& FindGroupByLocation(std::int32_t location) const;
    // Key -1, no name, no members; never among the groups.
    const TRequestGroup& GetDefaultGroup() const { return defaultGroup_; }

private:
    std::vector<std::unique_ptr<TRequestGroup>> groups_;
    TRequestGroup defaultGroup_;
};

// Implemented by the window that opens the "New Request" dialog: the dialog
// hands it the prepared place request instead of sending it.
class IRequestCallback {
public:
    virtual ~IRequestCallback() = default;
    virtual void SubmitRequest(TXarHRLPRequest& request) = 0;
};

}  // namespace halvex
