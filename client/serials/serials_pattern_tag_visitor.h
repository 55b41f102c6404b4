#pragma once
// Writes a publication pattern into a new field 853: enumeration captions
// to $a-$f (each with its $u and $v), alternative captions to $g-$h, the
// year, season, month and day captions to $i onwards, the alternative
// chronology to $m, then $w, $x and $y. A caption is written with its marks:
// "+" before (leading ordinal) or after (trailing), in parentheses when it
// is not displayed; a hidden caption with a leading ordinal reads "+(ed.)",
// the form the reader takes back. Numbers are written with two digits at
// least; values that are no numbers (day and week letter codes) as they stand.

#include <memory>

#include "client/serials/serials_pattern.h"

namespace halvex {

class TSerialsPatternTagVisitor : public ISerialsPatternVisitor {
public:
    TSerialsPatternTagVisitor();
    ~TSerialsPatternTagVisitor() override;

    void VisitEnumLevel(const TSerialsPatternLevel& level) override;
    void VisitAltEnumLevel(const TSerialsPatternLevel& level) override;
    void VisitChronoPattern(const TSerialsChronoPattern& pattern) override;
    void VisitRegularity(const TSerialsRegularity& regularity) override;
    void VisitCalendarChange(const TSerialsCalendarChange& change) override;
    void VisitFrequency(const TSerialsIncrementValue* frequency) override;
    std::unique_ptr<TMARCTag> GetTag() override;

    // The caption with its marks, as written.
    static std::string CaptionText(const TSerialsPatternLevel& level);

private:
    void WriteLevel(const TSerialsPatternLevel& level, char& code);

    std::unique_ptr<TMARCTag> tag_;
    char enumCode_ = 'a';
    char altCode_ = 'g';
};

}  // namespace halvex
