#pragma once
// The merge package (1.2.840.10003.9.1000.24.1) for bibliographic records:
// database "DEFAULT", kind 1, the kept record's number (the one held for
// the merge) and the merged one's (the one shown). The merged record's
// holdings and items move to the kept record and the merged record goes.
// Refused with a reason: the same record twice, or a number that is no
// bibliographic record.

#include <cstdint>
#include <string>

namespace halvex::server {

class TCatalogue;

bool IsBibMerge(const std::string& databaseName, int64_t kind);
// Empty when merged; else why not.
std::string MergeBibRecords(TCatalogue& catalogue, int64_t keptId, int64_t mergedId);

// Two copies of one title for the merge (035 $a hxb50001 and hxb50002),
// each with one holdings record at Main and two items (39450001..04), and
// a title with three holdings records to relink (hxb50003, 39450005..07),
// and one with two items for agency requests (hxb50004, 39530001..02).
struct TDemoMergeTitles {
    int64_t First = -1, Duplicate = -1, ThreeHoldings = -1, Agency = -1;
};
TDemoMergeTitles AddDemoMergeTitles(TCatalogue& catalogue);

}  // namespace halvex::server
