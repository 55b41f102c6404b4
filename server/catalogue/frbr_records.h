#pragma once
// FRBR saving on the stand-in:
// - A title sent with a LOADOPT 999 whose subfield f is "1" is stored as
//   three records: a work (leader, 1xx, 240/245, 999 "HALVEXW"), an
//   expression (004 the work's number, 008, 041, 250, 999 "HALVEXE") and the
//   manifestation (every other field, 004 the expression's number, 999
//   "HALVEXM"); the reply names the manifestation.
// - An Update with the FRBR qualifier (4, 2) stores a manifestation as one
//   plain record: its chain's 1xx and 24x where it has none, without its
//   004 and system 999 marks.
// - Element set "UF" presents a manifestation in that combined form.

#include <cstdint>
#include <string>

namespace halvex::server {

class TCatalogue;

inline constexpr const char* kUnFRBRizedElementSet = "UF";

// The record carries LOADOPT $f "1" (checked before the options are stripped).
bool AsksForFRBRSplit(const std::string& iso);
// Stores the three records; id >= 0 replaces that record with the
// manifestation. The manifestation's number, -1 when the octets are no record.
int64_t StoreAsFRBREntities(TCatalogue& catalogue, int64_t id, const std::string& iso);
// The combined form of a record: a manifestation with its work's 1xx and
// 24x; any other record unchanged.
std::string CombinedRecord(TCatalogue& catalogue, const std::string& iso);
// The stored record presented under "UF".
std::string UnFRBRizedRecord(TCatalogue& catalogue, int64_t id);

}  // namespace halvex::server
