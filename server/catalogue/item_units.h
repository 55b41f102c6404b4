#pragma once
// The item units search database "DEFAULT-UNITS_SEARCH": the items of a
// title (use 12101, the title's number) whose first enumeration value (use
// 12150) or first chronology value (use 12151) stands in a relation (2 <=,
// 3 =, 4 >=) to the term. Values compare without regard to case, and as
// numbers when both sides are all digits. Each hit is one GRS-1 record of
// schema 1.2.840.10003.13.1000.24.54: [1] item id, [2] barcode, [3]-[6] the
// value lists of tags 65-68 as repeated (4, 7) values, [8] the pattern link
// and [9] the item's holdings record as ISO 2709.
//
// The demo serial: a holdings record with two captions-and-pattern fields
// ($8 1 "v." and $8 2 "Bd."), 30 items over two volumes and three years
// (five copies each, display orders 0 to 5 in that order, none on the last
// copy of each 2025 issue), an index with free-text units (order 6) and two
// old barcodes on the first item.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kItemUnitsDatabase = "DEFAULT-UNITS_SEARCH";
inline constexpr const char* kItemUnitsSchemaOid = "1.2.840.10003.13.1000.24.54";

// <0, 0 or >0 as a is below, equal to or above b.
int CompareUnitsValue(const std::string& a, const std::string& b);

TRecordIds SearchItemUnits(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentItemUnits(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                           const std::string& elementSetName);

struct TDemoUnitsSerial {
    int64_t Title = -1;
    int64_t Holdings = -1;
    std::vector<int64_t> Items;  // the 30 enumerated items, volume by volume, year by year
    int64_t FreeTextItem = -1;
};
TDemoUnitsSerial AddDemoUnitsSerial(TCatalogue& catalogue);

// count enumerated items (volume n / 10 + 1, year 2000 + n % 10, link 1)
// under the holdings record of a title, for searches with many hits.
std::vector<int64_t> AddUnitsItems(TCatalogue& catalogue, int64_t title, int64_t holdings, int count);

}  // namespace halvex::server
