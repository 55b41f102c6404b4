#pragma once
// The merge package (1.2.840.10003.9.1000.24.1) for authority headings:
// database "DEFAULT-A", kind 0, the copied heading's authority number and
// the current one's. Two different authorities merge: the copied one is
// taken into the current one and goes (its heading leaves the lists), and
// the merge is kept. Anything else is refused with a reason: the same
// heading twice, or a number that is no authority. Other merges (kind 1 of
// the record view) are the canned replies' business.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halvex::server {

class TCatalogue;

inline constexpr const char* kMergeOid = "1.2.840.10003.9.1000.24.1";

// Whether the stand-in merges these itself.
bool IsHeadingMerge(const std::string& databaseName, int64_t kind);
// Empty when merged; else why not.
std::string MergeHeadings(TCatalogue& catalogue, int64_t copiedId, int64_t currentId);
// The merges done, (copied, current) in order.
std::vector<std::pair<int64_t, int64_t>> HeadingMerges(TCatalogue& catalogue);

// The demo's authorities for taking headings into records: topical
// headings whose 008/11 is "a" (LCSH), "s" (Sears, 040 $f "sears") and
// "z" (040 $f "rvm"), and a publisher (160). Again: nothing.
void AddDemoHeadingAuthorities(TCatalogue& catalogue);

}  // namespace halvex::server
