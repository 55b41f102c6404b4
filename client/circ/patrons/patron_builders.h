#pragma once
// The field builders of the patron record: one class per MARC field or group
// of fields, each with WriteField (fields into the record) and ReadField
// (the record into the fields). The converter (patron_converter.h) runs them
// in a fixed order. The layout they share is in docs/patrons.md.
//
// Builders that read server parameters (birth-date mode 97, consortium 22,
// the institutions 7, the academic value lists 76-82 and their switch 87)
// take the connection to read them from; nullptr means the current one.
//
// Two ways of writing: rebuild (every tag with the number is deleted and
// fresh ones are inserted) and update (the first tag, or the first with a
// given first indicator, is changed in place or inserted when missing; its
// other subfields and any further tags stay).

#include <memory>
#include <string>

#include "client/circ/patrons/patron_fields.h"

namespace halvex {

class IParameterSource;
class TMARCRec;
class TMARCTag;

namespace patron_record {
// The connection a builder reads: the given one, else the current one.
IParameterSource* ConnectionOr(IParameterSource* connection);
// "yyyymmdd" of a set date; empty for 0.
std::string DateText(TDateTime date);
// A set date as yyyymmdd, else the malformed text kept for it.
std::string DateOrKeptText(TDateTime date, const std::string& keptText);
// A yyyymmdd subfield: its date, or 0 with the text kept when the text is
// not empty and not a valid date.
TDateTime ReadDate(const std::string& text, std::string& keptText);
// A control field's whole text (the 007's display type included).
std::string ControlText(const TMARCTag& tag);
void SetControlText(TMARCTag& tag, const std::string& text);
// The first tag with the number, inserted with the indicators when missing.
TMARCTag* FindOrInsert(TMARCRec& record, int number, const std::string& indicators = "  ");
}  // namespace patron_record

class TPatronBlockUtils {
public:
    // Codes 1-25 (one or two digits, "05" and "5" alike) are the 007 flags.
    static bool IsFlagCode(const std::string& code);
    // Codes 17, 18, 19, 22, 23 and 24.
    static bool IsSystemBlock(const std::string& code);
    // The code as a number; -1 when it is no decimal integer.
    static int CodeNumber(const std::string& code);
    // Same block code: flag codes by number, others exactly (ignoring case).
    static bool SameCode(const std::string& a, const std::string& b);
};

// 007 and 043.
class TPatronBlockFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
    // The blocks of a record as a new list: flags 01-25 of 007, then every 043.
    static IListPtr ReadBlocks(const TMARCRec& record);
};

// 015 and the first 016.
class TPatronBarcodeFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 008.
class TPatronFixedLengthFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 017.
class TPatronHKIDFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 019.
class TPatronPINFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 022, 025, 029.
class TPatronAdditionalIDsFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 030.
class TPatronTypeFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 100, 111, 110.
class TPatronNameFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields, IParameterSource* connection = nullptr);
    static void ReadField(IPatronFields& fields, const TMARCRec& record, IParameterSource* connection = nullptr);
};

// 270.
class TPatronAddressFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 271.
class TPatronEmailFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 500-504, 506, 515, 541, 551.
class TPatronNoteFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 711.
class TPatronResponsiblePartyFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    // Sets the record's first 711's indicators to "1 ".
    static void ReadField(IPatronFields& fields, TMARCRec& record);
};

// 716.
class TPatronReferenceFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 039, read only.
class TPatronHistoryFieldBuilder {
public:
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 247, 248: the home and registering library of an institution.
class TPatronLocationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                           IParameterSource* connection = nullptr);
    static void ReadField(IPatronFields& fields, const TMARCRec& record, int institutionNumber,
                          IParameterSource* connection = nullptr);
};

// 719, the two guarantors.
class TPatronGuarantorFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 303.
class TPatronReadingProgramFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 250.
class TPatronDistrictFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 042.
class TPatronRegistrationFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields, bool addTimestamp, bool writeRegistrationDate,
                           bool writeExpirationDate);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// The codes of 301's values in 302, through the value lists of the
// connection's parameters.
class IAcademicCodesTagBuilder : public virtual IInterface {
public:
    // 302 codes to 301 descriptions (the converter does not use it).
    virtual void ReadCodes(TMARCRec& record) = 0;
    // 301 descriptions to 302 codes; a text without a list entry is copied.
    virtual void BuildCodes(TMARCRec& record) = 0;
};

class TAcademicCodesTagBuilder : public IAcademicCodesTagBuilder {
public:
    explicit TAcademicCodesTagBuilder(IParameterSource* connection = nullptr);
    void ReadCodes(TMARCRec& record) override;
    void BuildCodes(TMARCRec& record) override;

private:
    IParameterSource* connection_;
};

// 301, 302.
class TPatronAcademicFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields, IParameterSource* connection = nullptr);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

// 036.
class TPatronCircCountFieldBuilder {
public:
    static void WriteField(TMARCRec& record, IPatronFields& fields);
    static void ReadField(IPatronFields& fields, const TMARCRec& record);
};

}  // namespace halvex
