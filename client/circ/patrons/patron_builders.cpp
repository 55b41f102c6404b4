#include "client/circ/patrons/patron_builders.h"

#include <cctype>
#include <memory>
#include <utility>

#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/parameters/current_connection.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_retriever.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_formatter.h"

namespace halvex {

namespace patron_record {

IParameterSource* ConnectionOr(IParameterSource* connection)
{
    return connection ? connection : GetCurrentParameterConnection();
}

std::string DateText(TDateTime date) { return date == 0 ? std::string() : TDateFormatter::FormatDate("yyyymmdd", date); }

std::string DateOrKeptText(TDateTime date, const std::string& keptText)
{
    return date == 0 ? keptText : DateText(date);
}

TDateTime ReadDate(const std::string& text, std::string& keptText)
{
    keptText.clear();
    if (text.empty()) return 0;
    if (const auto date = TDateFormatter::YYYYMMDDToDate(text)) return *date;
    keptText = text;
    return 0;
}

std::string ControlText(const TMARCTag& tag)
{
    if (const auto* displayed = dynamic_cast<const TRawTypeDisplayedTag*>(&tag))
        return std::string(1, displayed->GetDisplayType()) + tag.GetData();
    return tag.GetData();
}

void SetControlText(TMARCTag& tag, const std::string& text)
{
    if (auto* displayed = dynamic_cast<TRawTypeDisplayedTag*>(&tag)) {
        displayed->SetDisplayType(text.empty() ? ' ' : text[0]);
        tag.SetData(text.empty() ? std::string() : text.substr(1));
        return;
    }
    tag.SetData(text);
}

TMARCTag* FindOrInsert(TMARCRec& record, int number, const std::string& indicators)
{
    if (TMARCTag* tag = record.FindTag(number, 0)) return tag;
    return record.InsertTag(PadText(std::to_string(number), '0', 3, false), indicators, "");
}

}  // namespace patron_record

using namespace patron_record;

namespace {

std::string TagCode(int number) { return PadText(std::to_string(number), '0', 3, false); }

TMARCTag* InsertFresh(TMARCRec& record, int number, const std::string& indicators = "  ")
{
    return record.InsertTag(TagCode(number), indicators, "");
}

// The first tag whose trimmed first indicator is ind1, inserted with
// "<ind1> " when there is none.
TMARCTag* FindOrInsertByIndicator(TMARCRec& record, int number, const std::string& ind1)
{
    if (TMARCTag* tag = record.FindTagByIndicator1(number, ind1, 0)) return tag;
    return InsertFresh(record, number, ind1.empty() ? "  " : ind1 + " ");
}

void SetIfNotEmpty(TMARCTag& tag, char code, const std::string& value)
{
    if (!value.empty()) tag.SetSubfield(code, 0, value);
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool AllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

int ToIntOr(const std::string& text, int fallback)
{
    if (text.empty() || text.size() > 9) return fallback;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return fallback;
    for (size_t j = i; j < text.size(); ++j)
        if (!IsDigit(text[j])) return fallback;
    return std::stoi(text);
}

// A date subfield into a date field and its kept text.
template <class Setter>
void ReadDateInto(IPatronFields& fields, const std::string& text, const char* key, Setter set)
{
    std::string kept;
    set(ReadDate(text, kept));
    fields.SetDateText(key, kept);
}

// ---- 008 ----

constexpr size_t kFixedCodesStart = 8;

// A one-character position: the value when it is one, else the old 008's
// character there, else "0".
char OneCharacter(const std::string& value, const std::string& old, size_t position)
{
    if (value.size() == 1) return value[0];
    return position < old.size() ? old[position] : '0';
}

char Digit(int value, int high, const std::string& old, size_t position)
{
    if (value >= 0 && value <= high) return static_cast<char>('0' + value);
    return position < old.size() ? old[position] : '0';
}

bool DigitFlag(char c) { return IsDigit(c) && c != '0'; }

}  // namespace

void TPatronFixedLengthFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    const TMARCTag* oldTag = record.FindTag(8, 0);
    const std::string old = oldTag ? ControlText(*oldTag) : std::string();
    record.DeleteTag(8, 0);
    // The date of the last write; every record kind gets it, so that the
    // codes always stand at their offsets.
    std::string text = DateText(Now());
    text += OneCharacter(fields.GetRecordPermission(), old, 8);
    text += OneCharacter(fields.GetNonLibraryUse(), old, 9);
    text += Digit(fields.GetCommunicationPreference(), 3, old, 10);
    text += fields.GetIsMinor() ? '1' : '0';
    // 12 and 17 travel negated: "0" a valid name, "1" a displayed name.
    text += fields.GetValidName() ? '0' : '1';
    text += fields.GetRecallProtection() ? '1' : '0';
    text += Digit(fields.GetProxyNotification(), 9, old, 14);
    text += fields.GetKeepHistory() ? '1' : '0';
    text += fields.GetAllowDuplicateCheckouts() ? '1' : '0';
    text += fields.GetNameDisplay() ? '0' : '1';
    text += fields.GetBlockEResources() ? '1' : '0';
    text += fields.GetPhoneCallOptIn() ? '1' : '0';
    TMARCTag* tag = record.InsertTag("008", "", "");
    SetControlText(*tag, text);
}

void TPatronFixedLengthFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(8, 0);
    if (!tag) return;
    const std::string text = ControlText(*tag);
    if (text.size() <= 17) return;
    const auto at = [&](size_t i) { return text[i]; };
    fields.SetRecordPermission(std::string(1, at(kFixedCodesStart)));
    fields.SetNonLibraryUse(std::string(1, at(9)));
    fields.SetCommunicationPreference(IsDigit(at(10)) ? at(10) - '0' : 0);
    fields.SetIsMinor(DigitFlag(at(11)));
    fields.SetValidName(DigitFlag(at(12)));
    fields.SetRecallProtection(DigitFlag(at(13)));
    fields.SetProxyNotification(IsDigit(at(14)) ? at(14) - '0' : 0);
    fields.SetKeepHistory(DigitFlag(at(15)));
    fields.SetAllowDuplicateCheckouts(IsDigit(at(16)) ? at(16) != '0' : true);
    fields.SetNameDisplay(DigitFlag(at(17)));
    if (text.size() > 18) fields.SetBlockEResources(DigitFlag(at(18)));
    if (text.size() >= 20) fields.SetPhoneCallOptIn(DigitFlag(at(19)));
}

// ---- 017 ----

void TPatronHKIDFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(17);
    TMARCTag* tag = InsertFresh(record, 17);
    tag->SetSubfield('a', 0, fields.GetHKID());
    tag->SetSubfield('b', 0, fields.GetPassword());
    tag->SetSubfield('c', 0, fields.GetEncryptedPassword());
    SetIfNotEmpty(*tag, 'd', DateOrKeptText(fields.GetHKIDDisabledDate(), fields.GetDateText("017d")));
    SetIfNotEmpty(*tag, 'f', DateOrKeptText(fields.GetHKIDExpireDate(), fields.GetDateText("017f")));
    tag->SetSubfield('o', 0, std::to_string(fields.GetHKIDOptInStatus()));
    tag->SetSubfield('x', 0, fields.GetHKIDDisabledReason());
    SetIfNotEmpty(*tag, 'p', DateOrKeptText(fields.GetHKIDOptInDate(), fields.GetDateText("017p")));
}

void TPatronHKIDFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(17, 0);
    if (!tag) return;
    fields.SetHKID(tag->GetSubfield('a', 0));
    if (fields.GetPassword().empty()) fields.SetPassword(tag->GetSubfield('b', 0));
    if (fields.GetEncryptedPassword().empty()) fields.SetEncryptedPassword(tag->GetSubfield('c', 0));
    const std::string d = tag->GetSubfield('d', 0), f = tag->GetSubfield('f', 0), p = tag->GetSubfield('p', 0);
    if (!d.empty()) ReadDateInto(fields, d, "017d", [&](TDateTime v) { fields.SetHKIDDisabledDate(v); });
    if (!f.empty()) ReadDateInto(fields, f, "017f", [&](TDateTime v) { fields.SetHKIDExpireDate(v); });
    if (!p.empty()) ReadDateInto(fields, p, "017p", [&](TDateTime v) { fields.SetHKIDOptInDate(v); });
    fields.SetHKIDOptInStatus(ToIntOr(tag->GetSubfield('o', 0), 0));
    fields.SetHKIDDisabledReason(tag->GetSubfield('x', 0));
}

// ---- 019 ----

void TPatronPINFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(19);
    TMARCTag* tag = InsertFresh(record, 19);
    tag->SetSubfield('a', 0, fields.GetPIN());
    if (ShouldWriteEncryptedValue(fields.GetPIN(), fields.GetLoadedPIN()))
        tag->SetSubfield('b', 0, fields.GetEncryptedPIN());
}

void TPatronPINFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(19, 0);
    if (!tag) return;
    fields.SetPIN(tag->GetSubfield('a', 0));
    fields.SetLoadedPIN(tag->GetSubfield('a', 0));
    fields.SetEncryptedPIN(tag->GetSubfield('b', 0));
}

// ---- 022, 025, 029 ----

void TPatronAdditionalIDsFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    TMARCTag* passport = FindOrInsert(record, 22);
    passport->SetSubfield('a', 0, fields.GetPassportNumber());
    passport->SetSubfield('b', 0, DateOrKeptText(fields.GetPassportExpirationDate(), fields.GetDateText("022b")));
    passport->SetSubfield('c', 0, fields.GetPassportIssuingCountry());
    passport->SetSubfield('d', 0, fields.GetVisaNumber());
    passport->SetSubfield('e', 0, DateOrKeptText(fields.GetVisaExpirationDate(), fields.GetDateText("022e")));
    TMARCTag* birth = FindOrInsert(record, 25);
    birth->SetSubfield('a', 0, fields.GetBirthCertificateNumber());
    birth->SetSubfield('b', 0, fields.GetBirthCertificatePlaceOfIssue());
    TMARCTag* other = FindOrInsert(record, 29);
    other->SetSubfield('a', 0, fields.GetOtherIDNumber());
    other->SetSubfield('b', 0, fields.GetOtherIDPlaceOfIssue());
}

void TPatronAdditionalIDsFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* passport = record.FindTag(22, 0)) {
        fields.SetPassportNumber(passport->GetSubfield('a', 0));
        const std::string b = passport->GetSubfield('b', 0), e = passport->GetSubfield('e', 0);
        if (!b.empty()) ReadDateInto(fields, b, "022b", [&](TDateTime v) { fields.SetPassportExpirationDate(v); });
        fields.SetPassportIssuingCountry(passport->GetSubfield('c', 0));
        fields.SetVisaNumber(passport->GetSubfield('d', 0));
        if (!e.empty()) ReadDateInto(fields, e, "022e", [&](TDateTime v) { fields.SetVisaExpirationDate(v); });
    }
    if (const TMARCTag* birth = record.FindTag(25, 0)) {
        fields.SetBirthCertificateNumber(birth->GetSubfield('a', 0));
        fields.SetBirthCertificatePlaceOfIssue(birth->GetSubfield('b', 0));
    }
    if (const TMARCTag* other = record.FindTag(29, 0)) {
        fields.SetOtherIDNumber(other->GetSubfield('a', 0));
        fields.SetOtherIDPlaceOfIssue(other->GetSubfield('b', 0));
    }
}

// ---- 030 ----

void TPatronTypeFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    if (fields.GetPatronType().empty()) return;
    FindOrInsert(record, 30)->SetSubfield('a', 0, fields.GetPatronType());
}

void TPatronTypeFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(30, 0);
    if (tag && !tag->GetSubfield('a', 0).empty()) fields.SetPatronType(tag->GetSubfield('a', 0));
}

// ---- 100, 111, 110 ----

namespace {

void ReadBirthdate(IPatronFields& fields, const std::string& text, bool dateMode, const char* key)
{
    if (dateMode) {
        std::string kept;
        fields.SetBirthdate(ReadDate(text, kept));
        fields.SetDateText(key, kept);
    } else {
        fields.SetBirthdateText(text);
    }
    fields.SetHasBirthdate(!text.empty());
}

}  // namespace

void TPatronNameFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields, IParameterSource* connection)
{
    TMARCTag* name = FindOrInsert(record, 100);
    name->SetSubfield('a', 0, fields.GetLastName());
    name->SetSubfield('h', 0, fields.GetFirstName());
    name->SetSubfield('m', 0, fields.GetMiddleName());
    name->SetSubfield('e', 0, fields.GetTitle());
    name->SetSubfield('f', 0, fields.GetSuffix());
    if (TPatronBirthdateRequiredFlag::IsSet(ConnectionOr(connection))) {
        const TDateTime birthdate = fields.GetBirthdate();
        // Only a set date more than a day in the past; a malformed one read
        // goes back as it came.
        if (birthdate != 0 && birthdate < Now() - 1) name->SetSubfield('d', 0, DateText(birthdate));
        else if (birthdate == 0 && !fields.GetDateText("100d").empty())
            name->SetSubfield('d', 0, fields.GetDateText("100d"));
    } else {
        name->SetSubfield('d', 0, fields.GetBirthdateText());
    }
    name->SetSubfield('l', 0, fields.GetLanguagePreference());
    name->SetSubfield('o', 0, fields.GetOccupation());
    name->SetSubfield('s', 0, fields.GetGender());
    TMARCTag* chinese = FindOrInsert(record, 111);
    chinese->SetSubfield('a', 0, fields.GetChineseName());
    chinese->SetSubfield('f', 0, fields.GetChineseTitle());
    FindOrInsert(record, 110)->SetSubfield('a', 0, fields.GetCorporateName());
}

void TPatronNameFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record, IParameterSource* connection)
{
    const bool dateMode = TPatronBirthdateRequiredFlag::IsSet(ConnectionOr(connection));
    if (const TMARCTag* name = record.FindTag(100, 0)) {
        fields.SetLastName(name->GetSubfield('a', 0));
        ReadBirthdate(fields, name->GetSubfield('d', 0), dateMode, "100d");
        fields.SetTitle(name->GetSubfield('e', 0));
        fields.SetFirstName(name->GetSubfield('h', 0));
        fields.SetMiddleName(name->GetSubfield('m', 0));
        fields.SetLanguagePreference(name->GetSubfield('l', 0));
        fields.SetOccupation(name->GetSubfield('o', 0));
        fields.SetSuffix(name->GetSubfield('f', 0));
        fields.SetGender(name->GetSubfield('s', 0));
    }
    if (const TMARCTag* chinese = record.FindTag(111, 0)) {
        fields.SetChineseName(chinese->GetSubfield('a', 0));
        fields.SetChineseTitle(chinese->GetSubfield('f', 0));
    }
    if (const TMARCTag* corporate = record.FindTag(110, 0)) {
        fields.SetCorporateName(corporate->GetSubfield('a', 0));
        // 110 $d is never written: its malformed text needs no keeping.
        if (!fields.GetHasBirthdate()) ReadBirthdate(fields, corporate->GetSubfield('d', 0), dateMode, "110d");
    }
}

// ---- 270 ----

namespace {

// A subfield and the text field it carries.
struct TSubfieldField {
    char Code;
    std::string (IPatronFields::*Get)() const;
    void (IPatronFields::*Set)(const std::string&);
};

void WriteSubfields(TMARCTag& tag, IPatronFields& fields, const std::vector<TSubfieldField>& table,
                    bool onlyNonEmpty = false)
{
    for (const TSubfieldField& f : table) {
        const std::string value = (fields.*f.Get)();
        if (!onlyNonEmpty || !value.empty()) tag.SetSubfield(f.Code, 0, value);
    }
}

void ReadSubfields(IPatronFields& fields, const TMARCTag& tag, const std::vector<TSubfieldField>& table)
{
    for (const TSubfieldField& f : table) (fields.*f.Set)(tag.GetSubfield(f.Code, 0));
}

using F = IPatronFields;

const std::vector<TSubfieldField> kPrimaryAddress = {
    {'b', &F::GetPrimaryCity, &F::SetPrimaryCity},
    {'c', &F::GetPrimaryCounty, &F::SetPrimaryCounty},
    {'d', &F::GetPrimaryState, &F::SetPrimaryState},
    {'e', &F::GetPrimaryPostalCode, &F::SetPrimaryPostalCode},
    {'f', &F::GetPrimaryCountry, &F::SetPrimaryCountry},
    {'k', &F::GetPrimaryPhone, &F::SetPrimaryPhone},
    {'j', &F::GetCellPhone, &F::SetCellPhone},
    {'q', &F::GetPrimaryAddressMiscellaneous, &F::SetPrimaryAddressMiscellaneous},
};

const std::vector<TSubfieldField> kSecondaryAddress = {
    {'b', &F::GetSecondaryCity, &F::SetSecondaryCity},
    {'c', &F::GetSecondaryCounty, &F::SetSecondaryCounty},
    {'d', &F::GetSecondaryState, &F::SetSecondaryState},
    {'e', &F::GetSecondaryPostalCode, &F::SetSecondaryPostalCode},
    {'f', &F::GetSecondaryCountry, &F::SetSecondaryCountry},
    {'k', &F::GetSecondaryPhone, &F::SetSecondaryPhone},
};

// Street lines as repeated $a; empty lines are not written.
void WriteAddress(TMARCRec& record, IPatronFields& fields, const std::string& indicators,
                  const std::vector<std::string>& lines, const std::vector<TSubfieldField>& table)
{
    TMARCTag* tag = InsertFresh(record, 270, indicators);
    for (const std::string& line : lines)
        if (!line.empty()) tag->SetSubfield('a', tag->CountSubfields('a'), line);
    WriteSubfields(*tag, fields, table);
}

void ReadStreetLines(const TMARCTag& tag, std::vector<std::string>& lines, bool keepEmpty)
{
    for (int i = 0, n = tag.CountSubfields('a'); i < n; ++i) {
        const std::string line = tag.GetSubfield('a', i);
        if (keepEmpty || !line.empty()) lines.push_back(line);
    }
}

}  // namespace

void TPatronAddressFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(270);
    WriteAddress(record, fields, "1 ", fields.GetPrimaryStreetLines(), kPrimaryAddress);
    WriteAddress(record, fields, "2 ", fields.GetSecondaryStreetLines(), kSecondaryAddress);
}

void TPatronAddressFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    fields.GetPrimaryStreetLines().clear();
    fields.GetSecondaryStreetLines().clear();
    if (const TMARCTag* primary = record.FindTagByIndicator1(270, "1", 0)) {
        ReadStreetLines(*primary, fields.GetPrimaryStreetLines(), false);
        ReadSubfields(fields, *primary, kPrimaryAddress);
    }
    // The secondary address keeps its empty lines as read.
    if (const TMARCTag* secondary = record.FindTagByIndicator1(270, "2", 0)) {
        ReadStreetLines(*secondary, fields.GetSecondaryStreetLines(), true);
        ReadSubfields(fields, *secondary, kSecondaryAddress);
    }
}

// ---- 271 ----

void TPatronEmailFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    TMARCTag* primary = FindOrInsertByIndicator(record, 271, "1");
    primary->SetSubfield('a', 0, fields.GetPrimaryEmail());
    primary->SetSubfield('m', 0, fields.GetPrimaryEmailDisabled() ? "1" : "0");
    TMARCTag* secondary = FindOrInsertByIndicator(record, 271, "2");
    secondary->SetSubfield('a', 0, fields.GetSecondaryEmail());
    secondary->SetSubfield('m', 0, fields.GetSecondaryEmailDisabled() ? "1" : "0");
}

void TPatronEmailFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* primary = record.FindTagByIndicator1(271, "1", 0);
        primary && !primary->GetSubfield('a', 0).empty()) {
        fields.SetPrimaryEmail(primary->GetSubfield('a', 0));
        const std::string m = primary->GetSubfield('m', 0);
        if (!m.empty()) fields.SetPrimaryEmailDisabled(ToIntOr(m, 0) == 1);
    }
    if (const TMARCTag* secondary = record.FindTagByIndicator1(271, "2", 0);
        secondary && !secondary->GetSubfield('a', 0).empty()) {
        fields.SetSecondaryEmail(secondary->GetSubfield('a', 0));
        const std::string m = secondary->GetSubfield('m', 0);
        if (!m.empty()) fields.SetSecondaryEmailDisabled(ToIntOr(m, 0) == 1);
    }
}

// ---- notes ----

void TPatronNoteFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    const std::vector<int>& tags = TPatronNoteTranslator::GetNoteTags();
    for (int number : tags) record.DeleteTags(number);
    const IListPtr notes = fields.GetNotes();
    for (int i = 0; i < notes->Count(); ++i) {
        const auto note = Supports<IPatronNote>(notes->GetItem(i));
        if (!note) continue;
        const int number = ToIntOr(note->GetTag(), 0);
        if (std::find(tags.begin(), tags.end(), number) == tags.end()) continue;
        TMARCTag* tag = InsertFresh(record, number, note->GetFirstIndicatorValue() + note->GetSecondIndicatorValue());
        tag->SetSubfield('a', 0, note->GetContent());
        if (!note->GetSubfieldT().empty()) tag->SetSubfield('t', 0, note->GetSubfieldT());
    }
}

void TPatronNoteFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    for (int number : TPatronNoteTranslator::GetNoteTags()) {
        for (int i = 0, n = record.CountTags(number); i < n; ++i) {
            const TMARCTag* tag = record.FindTag(number, i);
            const std::string t = tag->GetSubfield('t', 0);
            fields.GetNotes()->Append(TPatronNoteFactory::CreateFromIndicators(
                TagCode(number), tag->GetIndicator1(), tag->GetIndicator2(), tag->GetSubfield('a', 0),
                AllDigits(t) ? t : std::string()));
        }
    }
}

// ---- 711 ----

void TPatronResponsiblePartyFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    TMARCTag* tag = FindOrInsert(record, 711, "1 ");
    tag->SetSubfield('a', 0, fields.GetInCareOfLastName());
    tag->SetSubfield('h', 0, fields.GetInCareOfFirstName());
    tag->SetSubfield('e', 0, fields.GetInCareOfTitle());
}

void TPatronResponsiblePartyFieldBuilder::ReadField(IPatronFields& fields, TMARCRec& record)
{
    TMARCTag* tag = record.FindTag(711, 0);
    if (!tag) return;
    tag->SetIndicators("1 ");
    const std::string a = tag->GetSubfield('a', 0), e = tag->GetSubfield('e', 0), h = tag->GetSubfield('h', 0);
    if (a.empty() && e.empty() && h.empty()) return;
    fields.SetInCareOf(true);
    fields.SetInCareOfLastName(a);
    fields.SetInCareOfTitle(e);
    fields.SetInCareOfFirstName(h);
}

// ---- 716 ----

void TPatronReferenceFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    FindOrInsert(record, 716)->SetSubfield('a', 0, fields.GetCompanyName());
}

void TPatronReferenceFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(716, 0);
    if (!tag || tag->GetSubfield('a', 0).empty()) return;
    fields.SetHasCompanyName(true);
    fields.SetCompanyName(tag->GetSubfield('a', 0));
}

// ---- 039 ----

void TPatronHistoryFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const IPatronHistoryPtr history = fields.GetHistory();
    const TMARCTag* tag = record.FindTag(39, 0);
    if (!history || !tag) return;
    history->SetLastChangeDate(tag->GetSubfield('a', 0));
    history->SetLastChangeOperator(tag->GetSubfield('b', 0));
    history->SetPreviousChangeDate1(tag->GetSubfield('c', 0));
    history->SetPreviousChangeOperator1(tag->GetSubfield('d', 0));
    history->SetPreviousChangeDate2(tag->GetSubfield('c', 1));
    history->SetPreviousChangeOperator2(tag->GetSubfield('d', 1));
    history->SetPreviousChangeDate3(tag->GetSubfield('c', 2));
    history->SetPreviousChangeOperator3(tag->GetSubfield('d', 2));
    history->SetCreatedDate(tag->GetSubfield('y', 0));
    history->SetCreatedOperator(tag->GetSubfield('z', 0));
}

// ---- 247, 248 ----

namespace {

bool IsConsortium(IParameterSource* connection) { return connection && parameter_flags::ReadFlag(connection, 22); }

std::string InstitutionText(IParameterSource* connection, int institutionNumber)
{
    return TInstitutions(connection).FindInstitution(institutionNumber).Name;
}

const TMARCTag* FindLibrary(const TMARCRec& record, int number, const std::string& key)
{
    for (int i = 0, n = record.CountTags(number); i < n; ++i) {
        const TMARCTag* tag = record.FindTag(number, i);
        if (tag->GetSubfield('5', 0) == key) return tag;
    }
    return nullptr;
}

}  // namespace

void TPatronLocationFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields, int institutionNumber,
                                             IParameterSource* connection)
{
    connection = ConnectionOr(connection);
    std::string key;
    if (IsConsortium(connection)) {
        // Every field of this institution goes (reading takes the first, so
        // a second one would come back after the next save); the others stay.
        key = InstitutionText(connection, institutionNumber);
        if (!key.empty()) {
            for (int number : {247, 248})
                for (int i = record.CountTags(number) - 1; i >= 0; --i)
                    if (record.FindTag(number, i)->GetSubfield('5', 0) == key) record.DeleteTag(number, i);
        }
    } else {
        record.DeleteTags(247);
        record.DeleteTags(248);
    }
    // In consortium mode the new fields name their institution: reading
    // matches on it, so without it the library would be lost on reload.
    const auto insert = [&](int number, const std::string& name, const std::string& libraryNumber) {
        if (name.empty()) return;
        TMARCTag* tag = InsertFresh(record, number);
        tag->SetSubfield('a', 0, name);
        tag->SetSubfield('b', 0, libraryNumber);
        if (!key.empty()) tag->SetSubfield('5', 0, key);
    };
    insert(247, fields.GetHomeLibraryName(), fields.GetHomeLibraryNumber());
    insert(248, fields.GetRegisteringLibraryName(), fields.GetRegisteringLibraryNumber());
}

void TPatronLocationFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record, int institutionNumber,
                                            IParameterSource* connection)
{
    if (record.CountTags(247) == 0 && record.CountTags(248) == 0) return;
    connection = ConnectionOr(connection);
    const std::string key = IsConsortium(connection) ? InstitutionText(connection, institutionNumber) : std::string();
    if (const TMARCTag* home = FindLibrary(record, 247, key)) {
        fields.SetHomeLibraryName(home->GetSubfield('a', 0));
        fields.SetHomeLibraryNumber(home->GetSubfield('b', 0));
    }
    if (const TMARCTag* registering = FindLibrary(record, 248, key)) {
        fields.SetRegisteringLibraryName(registering->GetSubfield('a', 0));
        fields.SetRegisteringLibraryNumber(registering->GetSubfield('b', 0));
    }
}

// ---- 719 ----

namespace {

const std::vector<TSubfieldField> kFirstGuarantor = {
    {'a', &F::GetGuarantorName, &F::SetGuarantorName},
    {'b', &F::GetGuarantorChineseName, &F::SetGuarantorChineseName},
    {'c', &F::GetGuarantorTitle, &F::SetGuarantorTitle},
    {'d', &F::GetGuarantorHKID, &F::SetGuarantorHKID},
    {'e', &F::GetGuarantorAddress, &F::SetGuarantorAddress},
    {'f', &F::GetGuarantorPhone, &F::SetGuarantorPhone},
    {'g', &F::GetGuarantorAlternatePhone, &F::SetGuarantorAlternatePhone},
    {'h', &F::GetGuarantorChineseTitle, &F::SetGuarantorChineseTitle},
};

const std::vector<TSubfieldField> kSecondGuarantor = {
    {'a', &F::GetSecondGuarantorName, &F::SetSecondGuarantorName},
    {'b', &F::GetSecondGuarantorChineseName, &F::SetSecondGuarantorChineseName},
    {'c', &F::GetSecondGuarantorTitle, &F::SetSecondGuarantorTitle},
    {'d', &F::GetSecondGuarantorHKID, &F::SetSecondGuarantorHKID},
    {'e', &F::GetSecondGuarantorAddress, &F::SetSecondGuarantorAddress},
    {'f', &F::GetSecondGuarantorPhone, &F::SetSecondGuarantorPhone},
    {'g', &F::GetSecondGuarantorAlternatePhone, &F::SetSecondGuarantorAlternatePhone},
    {'h', &F::GetSecondGuarantorChineseTitle, &F::SetSecondGuarantorChineseTitle},
};

}  // namespace

void TPatronGuarantorFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(719);
    WriteSubfields(*InsertFresh(record, 719), fields, kFirstGuarantor, true);
    WriteSubfields(*InsertFresh(record, 719), fields, kSecondGuarantor, true);
}

void TPatronGuarantorFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* first = record.FindTag(719, 0)) ReadSubfields(fields, *first, kFirstGuarantor);
    if (const TMARCTag* second = record.FindTag(719, 1)) ReadSubfields(fields, *second, kSecondGuarantor);
}

// ---- 303 ----

void TPatronReadingProgramFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    record.DeleteTags(303);
    TMARCTag* tag = InsertFresh(record, 303);
    SetIfNotEmpty(*tag, 'a', fields.GetReadingProgramCategory());
    SetIfNotEmpty(*tag, 'b', fields.GetReadingProgramNominator());
    SetIfNotEmpty(*tag, 'c', fields.GetReadingProgramID());
    SetIfNotEmpty(*tag, 'd', DateOrKeptText(fields.GetReadingProgramDateJoined(), fields.GetDateText("303d")));
}

void TPatronReadingProgramFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(303, 0);
    if (!tag) return;
    fields.SetReadingProgramCategory(tag->GetSubfield('a', 0));
    fields.SetReadingProgramNominator(tag->GetSubfield('b', 0));
    fields.SetReadingProgramID(tag->GetSubfield('c', 0));
    const std::string d = tag->GetSubfield('d', 0);
    if (!d.empty()) ReadDateInto(fields, d, "303d", [&](TDateTime v) { fields.SetReadingProgramDateJoined(v); });
}

// ---- 250 ----

void TPatronDistrictFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    TMARCTag* tag = FindOrInsert(record, 250);
    if (!fields.GetDistrict().empty()) tag->SetSubfield('a', 0, fields.GetDistrict());
}

void TPatronDistrictFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    if (const TMARCTag* tag = record.FindTag(250, 0)) fields.SetDistrict(tag->GetSubfield('a', 0));
}

// ---- 042 ----

namespace {

// A date at the front of a 042 subfield, the characters 9-14 after it kept.
void RewriteLeadingDate(TMARCTag& tag, char code, TDateTime date)
{
    const std::string old = tag.GetSubfield(code, 0);
    const std::string front = old.substr(0, 8);
    if (front.empty() || date == 0) return;
    const std::string text = DateText(date);
    if (front == text) return;
    tag.SetSubfield(code, 0, text + (old.size() > 8 ? old.substr(8, 6) : std::string()));
}

}  // namespace

void TPatronRegistrationFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields, bool addTimestamp,
                                                 bool writeRegistrationDate, bool writeExpirationDate)
{
    if (TMARCTag* tag = record.FindTag(42, 0)) {
        // An unset date (a malformed text read) leaves the subfield as it is.
        RewriteLeadingDate(*tag, 'b', fields.GetExpirationDate());
        if (writeRegistrationDate) RewriteLeadingDate(*tag, 'a', fields.GetRegistrationDate());
        return;
    }
    TMARCTag* tag = InsertFresh(record, 42);
    if (writeExpirationDate)
        SetIfNotEmpty(*tag, 'b', DateOrKeptText(fields.GetExpirationDate(), fields.GetDateText("042b")));
    if (writeRegistrationDate)
        SetIfNotEmpty(*tag, 'a', DateOrKeptText(fields.GetRegistrationDate(), fields.GetDateText("042a")));
    if (addTimestamp) tag->SetSubfield('e', 0, TDateFormatter::FormatDate("yyyymmddhhnn", Now()));
}

void TPatronRegistrationFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(42, 0);
    if (!tag) return;
    // The date is the first eight characters; the text kept is the whole
    // subfield, which the update leaves alone while the date is unset.
    const std::string b = tag->GetSubfield('b', 0), a = tag->GetSubfield('a', 0);
    std::string kept;
    fields.SetExpirationDate(ReadDate(b.substr(0, 8), kept));
    fields.SetDateText("042b", kept.empty() ? kept : b);
    fields.SetRegistrationDate(ReadDate(a.substr(0, 8), kept));
    fields.SetDateText("042a", kept.empty() ? kept : a);
}

// ---- 301, 302 ----

namespace {

struct TCodeList {
    char Letter;
    bool Alternative;  // the alternative controlled-value list "302" + letter
};

std::vector<TCodeList> CodeLists(bool controlledValues)
{
    if (controlledValues)
        return {{'a', true}, {'b', true}, {'e', true}, {'f', true}, {'g', true}, {'i', true},
                {'c', false}, {'d', false}, {'j', false}, {'k', false}};
    return {{'c', false}, {'d', false}, {'j', false}, {'k', false}, {'l', false}, {'m', false}, {'n', false}};
}

std::unique_ptr<TParameterRetriever> ListFor(const TCodeList& list, IParameterSource* connection)
{
    const std::string name = std::string("302") + list.Letter;
    if (list.Alternative) return std::make_unique<TAltControlledValueParameterRetriever>(name, connection);
    return std::make_unique<TParameterRetriever>(name, connection);
}

}  // namespace

TAcademicCodesTagBuilder::TAcademicCodesTagBuilder(IParameterSource* connection)
    : connection_(ConnectionOr(connection))
{
}

void TAcademicCodesTagBuilder::BuildCodes(TMARCRec& record)
{
    const TMARCTag* descriptions = record.FindTag(301, 0);
    TMARCTag* codes = FindOrInsert(record, 302);
    const bool controlled = connection_ && parameter_flags::ReadFlag(connection_, 87);
    for (const TCodeList& list : CodeLists(controlled)) {
        const std::string text = descriptions ? descriptions->GetSubfield(list.Letter, 0) : std::string();
        if (text.empty()) continue;
        codes->SetSubfield(list.Letter, 0, ListFor(list, connection_)->GetCode(text));
    }
}

void TAcademicCodesTagBuilder::ReadCodes(TMARCRec& record)
{
    const TMARCTag* codes = record.FindTag(302, 0);
    if (!codes) return;
    TMARCTag* descriptions = FindOrInsert(record, 301);
    const bool controlled = connection_ && parameter_flags::ReadFlag(connection_, 87);
    for (const TCodeList& list : CodeLists(controlled)) {
        const std::string code = codes->GetSubfield(list.Letter, 0);
        if (code.empty()) continue;
        descriptions->SetSubfield(list.Letter, 0, ListFor(list, connection_)->GetDescription(code));
    }
}

namespace {

const std::vector<TSubfieldField> kAcademicBeforeDegreeDate = {
    {'a', &F::GetAffiliation, &F::SetAffiliation},
    {'b', &F::GetInstitutionName, &F::SetInstitutionName},
    {'c', &F::GetCollege, &F::SetCollege},
    {'d', &F::GetDepartment, &F::SetDepartment},
    {'e', &F::GetAcademicClass, &F::SetAcademicClass},
    {'f', &F::GetMajor, &F::SetMajor},
    {'g', &F::GetAcademicMinor, &F::SetAcademicMinor},
};

const std::vector<TSubfieldField> kAcademicAfterDegreeDate = {
    {'i', &F::GetDegree, &F::SetDegree},
    {'j', &F::GetCourse, &F::SetCourse},
    {'q', &F::GetAcademicMiscellaneous, &F::SetAcademicMiscellaneous},
};

}  // namespace

void TPatronAcademicFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields, IParameterSource* connection)
{
    record.DeleteTags(301);
    record.DeleteTags(302);
    TMARCTag* tag = InsertFresh(record, 301);
    WriteSubfields(*tag, fields, kAcademicBeforeDegreeDate);
    tag->SetSubfield('h', 0, DateOrKeptText(fields.GetDegreeDate(), fields.GetDateText("301h")));
    WriteSubfields(*tag, fields, kAcademicAfterDegreeDate);
    TAcademicCodesTagBuilder(connection).BuildCodes(record);
}

void TPatronAcademicFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTag(301, 0);
    if (!tag) return;
    ReadSubfields(fields, *tag, kAcademicBeforeDegreeDate);
    const std::string h = tag->GetSubfield('h', 0);
    if (!h.empty()) ReadDateInto(fields, h, "301h", [&](TDateTime v) { fields.SetDegreeDate(v); });
    ReadSubfields(fields, *tag, kAcademicAfterDegreeDate);
}

// ---- 036 ----

void TPatronCircCountFieldBuilder::WriteField(TMARCRec& record, IPatronFields& fields)
{
    if (fields.GetDisputeCount().empty() && fields.GetLostCount().empty()) return;
    TMARCTag* tag = FindOrInsertByIndicator(record, 36, "");
    tag->SetSubfield('a', 0, fields.GetDisputeCount());
    tag->SetSubfield('b', 0, fields.GetLostCount());
}

void TPatronCircCountFieldBuilder::ReadField(IPatronFields& fields, const TMARCRec& record)
{
    const TMARCTag* tag = record.FindTagByIndicator1(36, "", 0);
    if (!tag) return;
    fields.SetDisputeCount(tag->GetSubfield('a', 0));
    fields.SetLostCount(tag->GetSubfield('b', 0));
}

}  // namespace halvex
