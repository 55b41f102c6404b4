#pragma once
// The ISSN variant of MARC 21: fields that the ISSN register owns in records
// of that format, which the editor's rows must not change.

namespace halvex {

class TMARCTag;

class TISSNMARC21Adapter {
public:
    TISSNMARC21Adapter() = delete;

    // 001, 003, 005, 035, 039 and 699 of a record in the format
    // "MARC 21 (ISSN Version)"; false for a tag without a record.
    static bool IsProtectedTag(const TMARCTag* tag);
};

}  // namespace halvex
