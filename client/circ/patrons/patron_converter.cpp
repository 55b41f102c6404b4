/*
 * Translates between patron fields and a patron MARC record by running the field builders one
 * after another. ToMARC starts an empty record and sets its leader, UpdateMARC takes an existing
 * record, and both go through WriteFields, where the registration flags decide what 042 receives
 * and when it is written. FromMARC runs the reads into new fields and ends with a pass over the
 * secrets. The connection given at construction is handed to the builders that look up server
 * parameters. The last record built and the last fields read are remembered for the getters.
 */
#include "client/circ/patrons/patron_converter.h"

#include "client/circ/patrons/patron_builders.h"

namespace halvex {

namespace {

// A record with only a secret's encrypted value: the editors show the marker
// for it, and the password rule then sends the encrypted value back.
void MarkEncryptedOnly(IPatronFields& fields)
{
    // Needs an empty plain value beside a non-empty encrypted one. With both present the plain
    // value stays, with neither the field stays empty.
    if (fields.GetPassword().empty() && !fields.GetEncryptedPassword().empty())
        fields.SetLoadedPassword(kEncryptedValueMarker);
    if (fields.GetAlternatePassword().empty() && !fields.GetEncryptedAlternatePassword().empty())
        fields.SetLoadedAlternatePassword(kEncryptedValueMarker);
    if (fields.GetPIN().empty() && !fields.GetEncryptedPIN().empty()) fields.SetLoadedPIN(kEncryptedValueMarker);
}

}  // namespace

// The pointer is stored, not owned, so a given connection must outlive the converter. A nullptr is
// passed on as it is.
TPatronConverter::TPatronConverter(IParameterSource* connection) : connection_(connection) {}

void TPatronConverter::WriteFields(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                                   const TRegistrationWrite& registration)
{
    // Called at one of two places below, chosen by NewRecord, so 042 is written once in either
    // order.
    const auto writeRegistration = [&] {
        TPatronRegistrationFieldBuilder::WriteField(record, fields, registration.AddTimestamp,
                                                    registration.WriteRegistrationDate,
                                                    registration.WriteExpirationDate);
    };
    TPatronBlockFieldBuilder::WriteField(record, fields);
    TPatronFixedLengthFieldBuilder::WriteField(record, fields);
    TPatronBarcodeFieldBuilder::WriteField(record, fields);
    TPatronHKIDFieldBuilder::WriteField(record, fields);
    TPatronPINFieldBuilder::WriteField(record, fields);
    TPatronAdditionalIDsFieldBuilder::WriteField(record, fields);
    TPatronTypeFieldBuilder::WriteField(record, fields);
    // An update writes 042 here, a new record after 250.
    if (!registration.NewRecord) writeRegistration();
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
    if (registration.NewRecord) writeRegistration();
    TPatronAcademicFieldBuilder::WriteField(record, fields, connection_);
    TPatronCircCountFieldBuilder::WriteField(record, fields);
}

TPartialPtr<TMARCRec> TPatronConverter::ToMARC(IPatronFields& fields, bool addTimestamp, bool writeRegistrationDate,
                                               bool writeExpirationDate)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // A plain pointer beside the owning one that is returned: GetRecord is usable only while the
    // caller keeps the record.
    record_ = record.get();
    // Leader positions from 00: the patron kind, the record model computes
    // the lengths and the base address.
    const std::pair<int, char> leader[] = {{5, 'n'},  {6, 'P'},  {7, 'a'},  {8, ' '},  {9, ' '},
                                           {10, '2'}, {11, '2'}, {17, ' '}, {18, ' '}, {19, ' '},
                                           {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    // The table counts from 00 and SetLeaderChar from 01, so the 'P' of position 6 is set with 7.
    for (const auto& [position, c] : leader) record->SetLeaderChar(position + 1, c);
    WriteFields(*record, fields, -1, TRegistrationWrite{true, addTimestamp, writeRegistrationDate, writeExpirationDate});
    return record;
}

IPatronFieldsPtr TPatronConverter::FromMARC(TMARCRec& record, int institutionNumber)
{
    auto fields = std::make_shared<TPatronFields>();
    // Kept and returned are the same object, so the caller's later changes show through GetFields.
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
    // Has to follow the reads: the plain password may come from 015 or 017, and a marker set
    // earlier would stand where a value was still to be read.
    MarkEncryptedOnly(f);
    return fields;
}

void TPatronConverter::UpdateMARC(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                                  bool writeRegistrationDate)
{
    // An update adds no timestamp and always asks for the expiry date; only the registration date
    // is the caller's choice.
    WriteFields(record, fields, institutionNumber, TRegistrationWrite{false, false, writeRegistrationDate, true});
}

}  // namespace halvex
