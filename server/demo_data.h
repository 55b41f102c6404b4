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

// The ISSN register's demo serials (leader/07 the record category, 022 $2
// the centre, 044 $c the country, 007/00-01 the medium, 008/06 the
// publication status, 008/18 the frequency, 008/35-37 the language), each
// with "register" in a note, so that every limit of the ISSN keyword page
// selects some of them.
std::string IssnRegisterRecords();

}  // namespace halvex::server
