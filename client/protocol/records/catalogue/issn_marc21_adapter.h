#pragma once
// The ISSN variant of MARC 21: whether a connection works in it, fields
// that the ISSN register owns in records of that format (the editor's rows
// must not change them), and a register record's category.

#include <memory>
#include <string>

namespace halvex {

class IMARCFlagConnection;
class TMARCRec;
class TMARCTag;

class TISSNMARC21Adapter {
public:
    TISSNMARC21Adapter() = delete;

    // 001, 003, 005, 035, 039 and 699 of a record in the format
    // "MARC 21 (ISSN Version)"; false for a tag without a record.
    static bool IsProtectedTag(const TMARCTag* tag);
    // The connection's MARC flag gives the ISSN variant; false without one.
    static bool IsISSNMARC21(const std::shared_ptr<IMARCFlagConnection>& connection);
    // The abbreviation of the category at leader/07 ("reg"); the character
    // itself when no category has that code ("7", "x").
    static std::string GetCategory(const TMARCRec& record);
};

}  // namespace halvex
