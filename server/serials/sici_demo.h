#pragma once
// The demo serials of check-in by issue code: titles with ISSNs, expected
// issues that the SICI and SISAC codes in docs/server.md match, one ISSN
// shared by two titles and one title with two holdings records.

#include <cstdint>

namespace halvex::server {

class TCatalogue;

struct TDemoSICIHoldings {
    // 0361-526X: v. and no. with year and month ($a $b $i $j).
    int64_t Journal = -1;
    // 0066-4154: one level and the year ($a $i).
    int64_t Annual = -1;
    // 0027-8424: year and month only ($a $b).
    int64_t Chronicle = -1;
    // 1050-124X: two titles, one holdings record each.
    int64_t SharedFirst = -1, SharedSecond = -1;
    // 0031-9228: one title, two holdings records.
    int64_t CopyOne = -1, CopyTwo = -1;
    int64_t JournalIssue = -1, SisacIssue = -1;
};
TDemoSICIHoldings AddDemoSICICheckIn(TCatalogue& catalogue);

}  // namespace halvex::server
