#pragma once
// The library-information records of the order letters: an order's bill-to
// and ship-to acquisitions addresses with their postal lines (record syntax
// 1.2.840.10003.5.1000.24.23, two parts of thirteen texts and a number, the
// bill-to part first).
//
//   "DEFAULT-ACQLIBINFO"  use 5001 the order's id: one record when the order
//                         exists and names a bill-to or ship-to address;
//                         another use is diagnostic 114.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kLibraryInfoDatabase = "DEFAULT-ACQLIBINFO";
inline constexpr const char* kLibraryInfoOid = "1.2.840.10003.5.1000.24.23";

TRecordIds SearchLibraryInfo(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentLibraryInfo(TCatalogue& catalogue, int64_t orderId, const std::string& syntax,
                             const std::string& elementSetName);

}  // namespace halvex::server
