#pragma once
// Rewrites every subfield of a MARC record through the mapping of a
// character set, to or from UTF-8 (the record step of TUTF8Converter, which
// lives below the record model and converts single texts).

#include <cstddef>

namespace halvex {

class TMARCRec;
class TUTF8Converter;

struct TRecordConversion {
    // Every data-field subfield went through the mapping.
    bool Converted = false;
    // The set has a mapping file, but it could not be loaded (the mapper has
    // shown its error box); the record is left as it was.
    bool MappingFailed = false;
    // Bytes no rule covered, kept in the output as they were.
    std::size_t UnmappedBytes = 0;
};

// Converts the record in place. Nothing happens for no record, for UTF-8
// (6), for a number without name and for a set without mapping in that
// direction. Control fields (TRawTag) are not converted. Subfield texts are
// taken and put back raw: non-filing marks and edge blanks are data here.
// A record converted to UTF-8 says so in leader/09 (UNIMARC records keep
// their leader).
TRecordConversion ConvertRecord(TUTF8Converter& converter, int number, bool toUTF8, TMARCRec* record);

}  // namespace halvex
