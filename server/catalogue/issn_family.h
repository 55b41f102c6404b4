#pragma once
// The ISSN register's families and abbreviated titles. A family is a title
// and the titles whose 776 $w names its control number (001): use 6100
// finds them by that number, and the OPAC record (GRS-1) of a register
// title (leader/07 a category digit) that others name carries the family
// flag (4, 171) true. Use 43 searches the words of the titles' 210 $a $b
// (every word of the term, right truncation a word's start). The demo
// family (IssnFamilyRecords, 001 hxissn00007 to hxissn00009): a printed
// journal with its online and CD-ROM editions, with ISSN-L and cancelled
// ISSN-Ls (022 $l $m), abbreviated (210) and varying (246) titles and key
// titles with their qualifiers (222 $b).

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr int kUseISSNFamily = 6100;
inline constexpr int kUseAbbreviatedTitle = 43;
inline constexpr int kFamilyFlagTag = 171;

std::string IssnFamilyRecords();

TRecordIds SearchISSNFamily(TCatalogue& catalogue, const std::string& controlNumber);
TRecordIds SearchAbbreviatedTitles(TCatalogue& catalogue, const TTermQuery& query);
// Appends the flag to an OPAC record's elements when the title has a family.
void MarkISSNFamily(TCatalogue& catalogue, int64_t id, TBERValue& elements);

} // namespace halvex::server
