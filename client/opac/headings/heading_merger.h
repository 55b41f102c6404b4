#pragma once
// Merging on the server: two authority headings (the browse window and the
// heading list, database "DEFAULT-A", kind 0) or a bibliographic record with
// its related records (the record view, "DEFAULT", kind 1). What the server
// reports goes to a message window; the window that asked is told when the
// merge was answered.

#include <string>

namespace halvex {

class TConnection;

class IHeadingMergerInterface {
public:
    virtual ~IHeadingMergerInterface() = default;
    virtual void MergeCompleted() = 0;
};

class TMerger {
public:
    // interface may be nullptr.
    TMerger(TConnection* connection, IHeadingMergerInterface* interface);

    // Sends one merge request and waits for its answer: diagnostics in a
    // message window, then MergeCompleted; a wrong reply or an exception in
    // an error box.
    void Merge(const std::string& databaseName, const std::string& copiedId, int mergeKind,
               const std::string& currentId);

private:
    TConnection* connection_;
    IHeadingMergerInterface* interface_;
};

}  // namespace halvex
