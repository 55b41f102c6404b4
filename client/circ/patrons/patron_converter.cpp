#include "client/circ/patrons/patron_converter.h"

#include "client/circ/patrons/patron_builders.h"

namespace halvex {

namespace {

// A record with only a secret's encrypted value: the editors show the marker
// for it, and the password rule then sends the encrypted value back.
void MarkEncryptedOnly(IPatronFields& fields)
{
    if (fields.GetPassword().empty() && !fields.GetEncryptedPassword().empty())
        fields.SetLoadedPassword(kEncryptedValueMarker);
    if (fields.GetAlternatePassword().empty() && !fields.GetEncryptedAlternatePassword().empty())
        fields.SetLoadedAlternatePassword(kEncryptedValueMarker);
    if (fields.GetPIN().empty() && !fields.GetEncryptedPIN().empty()) fields.SetLoadedPIN(kEncryptedValueMarker);
}

}  // namespace

TPatronConverter::TPatronConverter(IParameterSource* connection) : connection_(connection) {}

TPartialPtr<TMARCRec> TPatronConverter::ToMARC(IPatronFields& fields, bool addTimestamp, bool writeRegistrationDate,
                                               bool writeExpirationDate)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record_ = record.get();
    // Leader positions from 00: the patron kind, the record model computes
    // the lengths and the base address.
    const std::pair<int, char> leader[] = {{5, 'n'},  {6, 'P'},  {7, 'a'},  {8, ' '},  {9, ' '},
                                           {10, '2'}, {11, '2'}, {17, ' '}, {18, ' '}, {19, ' '},
                                           {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    for (const auto& [position, c] : leader) record->SetLeaderChar(position + 1, c);
    TMARCRec& r = *record;
    TPatronBlockFieldBuilder::WriteField(r, fields);
    TPatronFixedLengthFieldBuilder::WriteField(r, fields);
    TPatronBarcodeFieldBuilder::WriteField(r, fields);
    TPatronHKIDFieldBuilder::WriteField(r, fields);
    TPatronPINFieldBuilder::WriteField(r, fields);
    TPatronAdditionalIDsFieldBuilder::WriteField(r, fields);
    TPatronTypeFieldBuilder::WriteField(r, fields);
    TPatronNameFieldBuilder::WriteField(r, fields, connection_);
    TPatronAddressFieldBuilder::WriteField(r, fields);
    TPatronEmailFieldBuilder::WriteField(r, fields);
    TPatronNoteFieldBuilder::WriteField(r, fields);
    TPatronResponsiblePartyFieldBuilder::WriteField(r, fields);
    TPatronReferenceFieldBuilder::WriteField(r, fields);
    TPatronLocationFieldBuilder::WriteField(r, fields, -1, connection_);
    TPatronGuarantorFieldBuilder::WriteField(r, fields);
    TPatronReadingProgramFieldBuilder::WriteField(r, fields);
    TPatronDistrictFieldBuilder::WriteField(r, fields);
    TPatronRegistrationFieldBuilder::WriteField(r, fields, addTimestamp, writeRegistrationDate, writeExpirationDate);
    TPatronAcademicFieldBuilder::WriteField(r, fields, connection_);
    TPatronCircCountFieldBuilder::WriteField(r, fields);
    return record;
}

IPatronFieldsPtr TPatronConverter::FromMARC(TMARCRec& record, int institutionNumber)
{
    auto fields = std::make_shared<TPatronFields>();
    fields_ = fields;
    IPatronFields& f = *fields;
    // 015 gives the password before 017 may.
    TPatronBlockFieldBuilder::ReadField(f, record);
    TPatronFixedLengthFieldBuilder::ReadField(f, record);
    TPatronBarcodeFieldBuilder::ReadField(f, record);
    TPatronHKIDFieldBuilder::ReadField(f, record);
    TPatronPINFieldBuilder::ReadField(f, record);
    TPatronAdditionalIDsFieldBuilder::ReadField(f, record);
    TPatronTypeFieldBuilder::ReadField(f, record);
    TPatronRegistrationFieldBuilder::ReadField(f, record);
    TPatronNameFieldBuilder::ReadField(f, record, connection_);
    TPatronAddressFieldBuilder::ReadField(f, record);
    TPatronEmailFieldBuilder::ReadField(f, record);
    TPatronNoteFieldBuilder::ReadField(f, record);
    TPatronResponsiblePartyFieldBuilder::ReadField(f, record);
    TPatronReferenceFieldBuilder::ReadField(f, record);
    TPatronHistoryFieldBuilder::ReadField(f, record);
    TPatronLocationFieldBuilder::ReadField(f, record, institutionNumber, connection_);
    TPatronGuarantorFieldBuilder::ReadField(f, record);
    TPatronReadingProgramFieldBuilder::ReadField(f, record);
    TPatronDistrictFieldBuilder::ReadField(f, record);
    TPatronAcademicFieldBuilder::ReadField(f, record);
    TPatronCircCountFieldBuilder::ReadField(f, record);
    MarkEncryptedOnly(f);
    return fields;
}

void TPatronConverter::UpdateMARC(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                                  bool writeRegistrationDate)
{
    fields_ = nullptr;
    TPatronBlockFieldBuilder::WriteField(record, fields);
    TPatronFixedLengthFieldBuilder::WriteField(record, fields);
    TPatronBarcodeFieldBuilder::WriteField(record, fields);
    TPatronHKIDFieldBuilder::WriteField(record, fields);
    TPatronPINFieldBuilder::WriteField(record, fields);
    TPatronAdditionalIDsFieldBuilder::WriteField(record, fields);
    TPatronTypeFieldBuilder::WriteField(record, fields);
    TPatronRegistrationFieldBuilder::WriteField(record, fields, false, writeRegistrationDate, true);
    TPatronNameFieldBuilder::WriteField(record, fields, connection_);
    TPatronAddressFieldBuilder::WriteField(record, fields);
    TPatronEmailFieldBuilder::WriteField(record, fields);
    TPatronNoteFieldBuilder::WriteField(record, fields);
    TPatronResponsiblePartyFieldBuilder::WriteField(record, fields);
    TPatronReferenceFieldBuilder::WriteField(record, fields);
    TPatronLocationFieldBuilder::WriteField(record, fields, institutionNumber, connection_);
    TPatronGuarantorFieldBuilder::WriteField(record, fields);
    TPatronReadingProgramFieldBuilder::WriteField(record, fields);
    TPatronDistrictFieldBuilder::WriteField(record, fields);
    TPatronAcademicFieldBuilder::WriteField(record, fields, connection_);
    TPatronCircCountFieldBuilder::WriteField(record, fields);
}

}  // namespace halvex
