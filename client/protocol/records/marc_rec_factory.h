#pragma once
// The record classes of the MARC formats and the factory that chooses one by
// record syntax and reads records from ISO 2709 text and record files.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

inline constexpr const char* kUNIMARCRecordSyntax = "1.2.840.10003.5.1";
inline constexpr const char* kCATMARCRecordSyntax = "1.2.840.10003.5.22";
inline constexpr const char* kSweMARCRecordSyntax = "1.2.840.10003.5.25";
inline constexpr const char* kMARC21IssnRecordSyntax = "1.2.840.10003.5.1000.24.40";

// ISSN register records: always bibliographic.
class TMARC21IssnRec : public TMARCRec {
public:
    using TMARCRec::TMARCRec;
    int GetRecordFormat() const override { return kFormatMARC21ISSN; }
    int GetRecordKind() const override { return kRecordKindBib; }

protected:
    TPartialPtr<TMARCRec> CreateInstance(const std::string& recordSyntaxOid) const override;
};

class TCatMARCRec : public TMARCRec {
public:
    using TMARCRec::TMARCRec;
    int GetRecordFormat() const override { return kFormatCATMARC; }
    int GetRecordKind() const override { return kRecordKindBib; }

protected:
    TPartialPtr<TMARCRec> CreateInstance(const std::string& recordSyntaxOid) const override;
};

class TSweMARCRec : public TMARCRec {
public:
    using TMARCRec::TMARCRec;
    int GetRecordFormat() const override { return kFormatSWEMARC; }
    int GetRecordKind() const override { return kRecordKindBib; }

protected:
    TPartialPtr<TMARCRec> CreateInstance(const std::string& recordSyntaxOid) const override;
};

// Format and kind as TMARCRec; a class of its own for the callers that ask.
class TUNIMARCRec : public TMARCRec {
public:
    using TMARCRec::TMARCRec;

protected:
    TPartialPtr<TMARCRec> CreateInstance(const std::string& recordSyntaxOid) const override;
};

// A record class: its name and how to make an empty record of it.
struct TMARCRecClassInfo {
    std::string_view Name;
    TPartialPtr<TMARCRec> (*Create)(const std::string& recordSyntaxOid);
};
using TMARCRecClass = const TMARCRecClassInfo*;

class TMARCRecFactory {
public:
    // By exact syntax text; TMARCRec for any other.
    static TMARCRecClass GetRecordClass(const std::string& syntax);
    // A record of GetRecordClass(syntax) with that syntax, read from isoData
    // (problems go to the parse messenger).
    static TPartialPtr<TMARCRec> CreateRecord(std::string_view isoData, const std::string& syntax);
    // The ISO 2709 text of the record at or after offset: blanks, line ends
    // and other bytes below '!' before it are skipped. recordStart, when
    // given, receives the offset of the record's first byte. Raises Exception
    // for a missing file and ReadError for a length that is not five digits.
    static std::string ReadRawRecord(const std::string& fileName, std::int64_t offset,
                                     std::int64_t* recordStart = nullptr);
    // By leader/06 alone: 1 authority, 2 holdings, 3 item, 5 community,
    // 4 patron, 6 note, 0 otherwise.
    static int GetRawRecordKind(std::string_view isoData);
    // The record at or after offset, in the user's bibliographic format (MARC
    // 21 for holdings and the kinds after them). Its FileOffset is the
    // record's first byte, so that writing it back hits the record.
    static TPartialPtr<TMARCRec> LoadRecordFromFile(const std::string& fileName, std::int64_t offset);
    // The number of 0x1D bytes in the file; 0 when it does not exist.
    static std::int64_t CountRecords(const std::string& fileName);
};

}  // namespace halvex
