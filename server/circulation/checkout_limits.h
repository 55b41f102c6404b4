#pragma once
// The check-out limits database "DEFAULT-LIMITS": how many items a patron
// has out against the loan rules of the patron's type, in five views. The
// query ANDs its criteria: 12133 the kind of view (1 type + location, 2 type
// + item class + location, 3 type, 4 type + item class, 5 type + item class
// group), 12126 the patron barcode, 8999 a library's location id and 12132
// an item class group. Records are GRS-1 with schema
// 1.2.840.10003.13.1000.24.36: [1] item class, [2] loans, [3] limit,
// [4] reserve loans, [5] reserve limit.
//
// A result id names its patron, kind, scope (library or group) and item
// class, so each criterion is a set of ids and AND is their intersection.
// The counts are read when the record is presented.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kCheckOutLimitsDatabase = "DEFAULT-LIMITS";
inline constexpr const char* kCheckOutLimitSchemaOid = "1.2.840.10003.13.1000.24.36";

// The item class groups of general parameter 119: 1 books and
// periodicals (classes 1, 2), 2 audio-visual (class 3).
std::vector<int> ItemClassesOfGroup(int group);

TRecordIds SearchCheckOutLimits(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentCheckOutLimit(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                               const std::string& elementSetName);

}  // namespace halvex::server
