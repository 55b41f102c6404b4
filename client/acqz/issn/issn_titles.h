#pragma once
// What the ISSN list of titles shows of a register record, shared by the
// list window and its printed, saved and e-mailed forms: the cells of a
// title row and the further titles listed under it (the 210 abbreviated
// titles when the search asked for them with use 43, else the 246 titles).

#include <string>
#include <vector>

namespace halvex {

class TAPISearch;
class TMARCRec;
class TXarRecord;

struct TISSNTitleCells {
    std::string Category;  // leader/07 abbreviation
    std::string ISSN;
    std::string ISSNL;     // 022 $l
    std::string Centre;    // 022 $2
    std::string Country;   // 044 $c
    std::string Medium;    // 007: display type and first data character
    std::string Dates;     // 008/07-10, "-", 008/11-14, blank halves left out
    std::string KeyTitle;  // 222 $a, a blank and $b when there is one

    static TISSNTitleCells Of(const TMARCRec& record);
};

// The search's query uses use attribute 43 (abbreviated title).
bool SearchesAbbreviatedTitles(const TAPISearch* search);
// The further titles of a bibliographic record, one entry each.
std::vector<std::string> FurtherTitles(const TMARCRec& record, bool abbreviatedTitles);
// Every 022 $m of the first 022.
std::vector<std::string> CancelledISSNLs(const TMARCRec& record);
// The register's family flag of an OPAC record (GRS-1 element (4, 171)):
// other titles name this one in their 776 $w.
bool HasISSNFamily(const TXarRecord* record);
// Each entry after three blanks, the lines joined by a carriage return.
std::string JoinTitleLines(const std::vector<std::string>& entries);

class TISSNTitleFormatter {
public:
    // Not owned.
    explicit TISSNTitleFormatter(const TAPISearch* search) : abbreviated_(SearchesAbbreviatedTitles(search)) {}
    std::string Format(const TMARCRec& record) const { return JoinTitleLines(FurtherTitles(record, abbreviated_)); }

private:
    bool abbreviated_;
};

}  // namespace halvex
