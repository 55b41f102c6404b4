#pragma once
// Synthetic titles for the demo catalogue, beside the real records: enough
// hits for one keyword to page through large result sets. Every one says
// that it was generated (500 $a) and carries the keyword in its title and
// subject; the same count gives the same records.

#include <string>

namespace halvex::server {

inline constexpr const char* kGeneratedKeyword = "halvexgen";
inline constexpr int kGeneratedRecordCount = 2600;

// count records as ISO 2709, one after the other.
std::string GeneratedRecords(int count = kGeneratedRecordCount);

}  // namespace halvex::server
