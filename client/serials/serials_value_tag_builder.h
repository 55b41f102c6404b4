#pragma once
// Writes an issue's values into a new field 863: the enumeration levels
// with a value to $a onwards and the alternative levels to $g onwards, each
// without gaps, then year, season, month and day to $i onwards and the
// alternative chronology to $m. Weeks and unclassified values are not
// written; the chronology goes to $i even for a pattern without
// enumeration.

#include <memory>

namespace halvex {

class TMARCTag;
class TSerialsChronoValues;
class TSerialsEnumValues;

class TSerialsValueTagBuilder {
public:
    // The field belongs to the caller.
    static std::unique_ptr<TMARCTag> Create(const TSerialsEnumValues& enumeration,
                                            const TSerialsChronoValues& chronology);
};

}  // namespace halvex
