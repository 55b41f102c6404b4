// "Dunq Patron Editor": the patron's fields into the controls, the cards,
// blocks and notes lists, the header above the pages and the snapshot the
// close question compares with.

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include <algorithm>

#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_internal.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

using namespace ui;
using namespace patron_editor_dunq_internal;

namespace {

using patron_editor_controls::ExactIndex;
using patron_editor_controls::FillHistoryList;
using patron_editor_controls::IsBlank;
using patron_editor_controls::ItemAt;
using patron_editor_controls::Trimmed;

// Moves a patron's fields into the editor's controls and keeps the header labels, their red marks
// and the Submit button in step with them. LoadFields raises loading_ while it fills the controls,
// sets up the working lists of cards, blocks and notes, and ends with RefreshHeader. Header texts
// pass through SetHeaderField, which notes red labels in redValues_ and then has
// UpdateSubmitButton decide again whether saving is possible. TakeSnapshot reads some of its
// values back from those labels, so it is as fresh as the last header refresh.
constexpr const char* kEncryptedMarker = "GPQKWEHYE_NDYQKSPP";

}  // namespace

// ---- loading

void TPatronEditorDunq::LoadFields(IPatronFieldsPtr fields)
{
    // A null argument changes nothing: the controls, the lists and fields_ keep what they had.
    if (!fields) return;
    // A counter and not a flag, because RefreshCardTree raises and lowers it again inside this
    // method (1, 2, 1). Each increment needs its decrement, so an early return must not be added
    // before the end of the filling.
    ++loading_;
    fields_ = fields;
    IPatronFields& f = *fields_;
    TitleCombo->SetItemIndex(TDunqTitleTranslator::GetEnglishTitleIndex(f.GetTitle()));
    ChineseTitleCombo->SetItemIndex(TDunqTitleTranslator::GetChineseTitleIndex(f.GetChineseTitle()));
    EnglishNameEdit->SetText(f.GetLastName());
    ChineseNameEdit->SetText(f.GetChineseName());
    // Passing true judges the name at once: a record with no English name turns the header red
    // here, and the refresh at the end of the load keeps it red.
    RefreshNameHeader(true);
    if (f.GetInCareOf()) {
        InCareOfOption->SetChecked(true);
        InCareOfGroup->SetVisible(true);
        InCareOfTitleCombo->SetItemIndex(ExactIndex(InCareOfTitleCombo->GetItems(), f.GetInCareOfTitle()));
        InCareOfFirstNameEdit->SetText(f.GetInCareOfFirstName());
        InCareOfLastNameEdit->SetText(f.GetInCareOfLastName());
    }
    if (f.GetHasCompanyName()) {
        CompanyOption->SetChecked(true);
        CompanyGroup->SetVisible(true);
        CompanyEdit->SetText(f.GetCompanyName());
    }
    // Cleared first, so a type chosen before this load cannot pass for the one of the new record.
    PatronTypeFrame->PatronTypeCombo->SetItemIndex(-1);
    PatronTypeFrame->SelectByCode(f.GetPatronType());
    if (!f.GetRegisteringLibraryName().empty()) {
        int index = ExactIndex(RegisteringLibraryCombo->GetItems(), f.GetRegisteringLibraryName());
        // A name that is not in the list selects nothing when the flag is set and entry 0
        // otherwise. RefreshHeader treats both as no library, since it shows an entry from index 1
        // on.
        if (index < 0) index = TEditRegisterLibraryFlag::IsSet(Connection) ? -1 : 0;
        RegisteringLibraryCombo->SetItemIndex(index);
    }
    if (!f.GetHomeLibraryName().empty()) {
        const int index = ExactIndex(HomeLibraryCombo->GetItems(), f.GetHomeLibraryName());
        // Unlike the registering library, an unknown home library falls back to the first entry in
        // every case.
        HomeLibraryCombo->SetItemIndex(index < 0 ? 0 : index);
    }
    SelectLanguage(f.GetLanguagePreference());
    // The box holds the opposite of the field: a valid name leaves it unchecked.
    ValidNameCheckBox->SetChecked(!f.GetValidName());
    DisplayNameCheckBox->SetChecked(f.GetNameDisplay());
    RecallProtectionCheckBox->SetChecked(f.GetRecallProtection());
    BlockEResourcesCheckBox->SetChecked(f.GetBlockEResources());
    AllowDupCheckoutsCheckBox->SetChecked(f.GetAllowDuplicateCheckouts());
    OccupationCombo->SetItemIndex(ExactIndex(OccupationCombo->GetItems(), f.GetOccupation()));

    std::string lines;
    // The separator goes in front of a line once there is text, so "Flat 2" and "1 Harbour Road"
    // give "Flat 2\r\n1 Harbour Road" with no line break at the end.
    for (const auto& line : f.GetPrimaryStreetLines()) lines += (lines.empty() ? "" : "\r\n") + line;
    PrimaryAddressMemo->SetText(lines);
    DistrictCombo->SetItemIndex(districts_ ? districts_->IndexOfCode(f.GetDistrict()) : -1);
    lines.clear();
    for (const auto& line : f.GetSecondaryStreetLines()) lines += (lines.empty() ? "" : "\r\n") + line;
    SecondaryAddressMemo->SetText(lines);

    HomePhoneEdit->SetText(f.GetPrimaryPhone());
    CellPhoneEdit->SetText(f.GetCellPhone());
    AltPhoneEdit->SetText(f.GetSecondaryPhone());
    EmailEdit->SetText(f.GetPrimaryEmail());
    EmailDisabledLabel->SetVisible(f.GetPrimaryEmailDisabled());
    // A new patron starts with the configured default and not with the value in the fields. Values
    // outside 0 to 3 leave the combo without a selection.
    const int preference =
        IsNew ? TPatronEditorParameters::GetDefaultCommunicationPreference() : f.GetCommunicationPreference();
    CommunicationPreferenceCombo->SetItemIndex(preference >= 0 && preference < 4 ? preference : -1);
    PhoneCallOptInCheckBox->SetChecked(f.GetPhoneCallOptIn());

    // The birth date lives in one of two controls, the picker when it is required and a free text
    // edit when not. RefreshHeader makes the same choice, so the two must change together. A zero
    // date leaves the picker as it stands.
    if (birthdateRequired_) {
        if (f.GetBirthdate() != 0) BirthdatePicker->SetDate(f.GetBirthdate());
    } else {
        BirthdateEdit->SetText(f.GetBirthdateText());
    }
    if (f.GetExpirationDate() != 0) ExpirationDatePicker->SetDate(f.GetExpirationDate());
    registrationDate_ = f.GetRegistrationDate() != 0 ? f.GetRegistrationDate() : Now();

    // The cards go into a list of the editor's own, so adding one here does not lengthen the list
    // held by the fields.
    barcodes_ = TStdTypedListFactory::CreateList<IPatronBarcode>();
    if (IListPtr cards = f.GetBarcodes())
        for (int i = 0; i < cards->Count(); ++i) barcodes_->Append(cards->GetItem(i));
    RefreshCardTree();

    encryptedPassword_ = f.GetEncryptedPassword();
    encryptedPIN_ = f.GetEncryptedPIN();
    // Keeps apart three states: a plain password was loaded, one exists in encrypted form alone
    // (the marker), or there is none (empty). The PIN below follows the same rule.
    loadedPassword_ = !f.GetLoadedPassword().empty() ? f.GetLoadedPassword()
                      : !encryptedPassword_.empty()  ? std::string(kEncryptedMarker)
                                                     : std::string();
    loadedPIN_ = !f.GetLoadedPIN().empty() ? f.GetLoadedPIN()
                 : !encryptedPIN_.empty()  ? std::string(kEncryptedMarker)
                                           : std::string();
    // An encrypted password without a plain one appears as asterisks, so the user sees that one is
    // set. The same text in the PIN edit also keeps the PIN header from turning red.
    PasswordEdit->SetText(f.GetPassword().empty() && !encryptedPassword_.empty() ? kFiveAsterisks : f.GetPassword());
    PINEdit->SetText(f.GetPIN().empty() && !encryptedPIN_.empty() ? kFiveAsterisks : f.GetPIN());

    HKIDEdit->SetText(f.GetHKID());
    loadedOptInStatus_ = f.GetHKIDOptInStatus();
    const int status = loadedOptInStatus_;
    // These are the statuses that count as opted in. Status 5 checks the box and status 6 does
    // not, though both carry a disabled reason in their caption.
    OptInCheckBox->SetChecked(status == 1 || status == 2 || status == 3 || status == 5);
    OptInStatusLabel->SetCaption(dunq::OptInStatusText(status));
    DisabledDateCheckBox->SetChecked(f.GetHKIDDisabledDate() != 0);
    // With no disabled date the box is unchecked and the picker gets today, because a picker needs
    // some date to show. The expire date below works the same way.
    DisabledDatePicker->SetDate(f.GetHKIDDisabledDate() != 0 ? f.GetHKIDDisabledDate() : Date());
    loadedOptInDate_ = f.GetHKIDOptInDate();
    // The date that belongs to the loaded status: statuses above 2 take the disabled date, the
    // others the opt-in date. Status 5 therefore gives the disabled date, status 1 the opt-in
    // date.
    loadedStatusDate_ = status > 2 ? f.GetHKIDDisabledDate() : f.GetHKIDOptInDate();
    loadedDisabledReason_ = f.GetHKIDDisabledReason();
    if (loadedOptInDate_ != 0) OptInDatePicker->SetDate(loadedOptInDate_);
    ExpireDateCheckBox->SetChecked(f.GetHKIDExpireDate() != 0);
    ExpireDatePicker->SetDate(f.GetHKIDExpireDate() != 0 ? f.GetHKIDExpireDate() : Date());

    PassportNumberEdit->SetText(f.GetPassportNumber());
    PassportPlaceEdit->SetText(f.GetPassportIssuingCountry());
    BirthCertificateEdit->SetText(f.GetBirthCertificateNumber());
    BirthCertificatePlaceEdit->SetText(f.GetBirthCertificatePlaceOfIssue());
    OtherIDEdit->SetText(f.GetOtherIDNumber());
    OtherIDPlaceEdit->SetText(f.GetOtherIDPlaceOfIssue());

    // The list from the fields is used as it is, and a new one is made when there is none, so
    // blocks_ is not null after a load.
    blocks_ = f.GetBlocks() ? f.GetBlocks() : TStdTypedListFactory::CreateList<IPatronBlock>();
    RefreshBlockTree();
    // Notes are copied one by one, unlike the cards, so editing a note's text leaves the note in
    // the fields as it was. Items that are not patron notes are passed over.
    notes_ = TStdTypedListFactory::CreateList<IPatronNote>();
    if (IListPtr notes = f.GetNotes())
        for (int i = 0; i < notes->Count(); ++i)
            if (const auto note = std::dynamic_pointer_cast<IPatronNote>(notes->GetItem(i)))
                notes_->Append(TPatronNoteFactory::Copy(*note));
    RefreshNoteTree();
    ShowHistory(f.GetHistory());

    struct TGuarantorValues {
        std::string Title, ChineseTitle, Name, ChineseName, HKID, Address, Phone, AltPhone;
    };
    // The values are matched to the struct by position and are all strings, so a swapped pair
    // would compile and land in the wrong control. The row index is also the index into Guarantor.
    const TGuarantorValues values[2] = {
        {f.GetGuarantorTitle(), f.GetGuarantorChineseTitle(), f.GetGuarantorName(), f.GetGuarantorChineseName(),
         f.GetGuarantorHKID(), f.GetGuarantorAddress(), f.GetGuarantorPhone(), f.GetGuarantorAlternatePhone()},
        {f.GetSecondGuarantorTitle(), f.GetSecondGuarantorChineseTitle(), f.GetSecondGuarantorName(),
         f.GetSecondGuarantorChineseName(), f.GetSecondGuarantorHKID(), f.GetSecondGuarantorAddress(),
         f.GetSecondGuarantorPhone(), f.GetSecondGuarantorAlternatePhone()}};
    for (int i = 0; i < 2; ++i) {
        TGuarantorControls& g = Guarantor[i];
        g.Title->SetItemIndex(TDunqTitleTranslator::GetEnglishTitleIndex(values[i].Title));
        g.ChineseTitle->SetItemIndex(TDunqTitleTranslator::GetChineseTitleIndex(values[i].ChineseTitle));
        g.Name->SetText(values[i].Name);
        g.ChineseName->SetText(values[i].ChineseName);
        g.HKID->SetText(values[i].HKID);
        g.Address->SetText(values[i].Address);
        g.Phone->SetText(values[i].Phone);
        g.AltPhone->SetText(values[i].AltPhone);
    }

    const std::string category = f.GetReadingProgramCategory();
    CategoryCombo->SetItemIndex(category == "I" ? 0 : category == "F" ? 1 : -1);
    NominatorCombo->SetItemIndex(nominators_ ? nominators_->IndexOfCode(f.GetReadingProgramNominator()) : -1);
    ProgramIdEdit->SetText(f.GetReadingProgramID());
    if (f.GetReadingProgramDateJoined() != 0) DateJoinedPicker->SetDate(f.GetReadingProgramDateJoined());
    // Membership is not a field of its own: a program ID that is not empty means joined, and the
    // group's visibility follows the box.
    JoinedCheckBox->SetChecked(!f.GetReadingProgramID().empty());
    ReadingGroup->SetVisible(JoinedCheckBox->GetChecked());
    DisputeCountEdit->SetText(f.GetDisputeCount());
    LostCountEdit->SetText(f.GetLostCount());
    --loading_;
    RefreshHeader();
}

void TPatronEditorDunq::ShowHistory(const IPatronHistoryPtr& history) { FillHistoryList(*HistoryList, history); }

void TPatronEditorDunq::RefreshCardTree()
{
    ++loading_;
    CardTree->Clear();
    CardTree->SetRootNodeCount(barcodes_ ? barcodes_->Count() : 0);
    // A node stands for the card at its place in barcodes_, so the node count must be set before
    // this walk. The box is checked for a card with an expire date.
    for (TVirtualNode* node = CardTree->GetFirst(); node; node = CardTree->GetNext(node))
        if (const auto card = ItemAt<IPatronBarcode>(barcodes_, node))
            CardTree->SetCheckState(node, card->GetExpireDate() != 0 ? 1 : 0);
    --loading_;
    RefreshBarcodeHeader();
}

void TPatronEditorDunq::RefreshBlockTree()
{
    BlockTree->Clear();
    BlockTree->SetRootNodeCount(blocks_ ? blocks_->Count() : 0);
}

void TPatronEditorDunq::RefreshNoteTree()
{
    NoteTree->Clear();
    NoteTree->SetRootNodeCount(notes_ ? notes_->Count() : 0);
}

// ---- header

void TPatronEditorDunq::SetHeaderField(TLabel* caption, TLabel* value, const std::string& text, bool required,
                                       bool inError)
{
    // The value label must exist, while the caption may be null and is then skipped. Text of
    // blanks alone trims to empty, so a required field with "  " turns red.
    const std::string shown = Trimmed(text);
    value->SetCaption(shown);
    const bool red = inError || (required && shown.empty());
    for (TLabel* label : {caption, value}) {
        if (!label) continue;
        TFont font = label->GetFont();
        font.Color = red ? clRed : clBlack;
        label->SetFont(font);
    }
    // The list holds each red label once: it is added when it turns red and erased when it turns
    // black. The button is updated last because it reads both this list and the captions.
    auto it = std::find(redValues_.begin(), redValues_.end(), value);
    if (red && it == redValues_.end()) redValues_.push_back(value);
    if (!red && it != redValues_.end()) redValues_.erase(it);
    UpdateSubmitButton();
}

bool TPatronEditorDunq::IsHeaderRed(const TLabel* value) const
{
    return std::find(redValues_.begin(), redValues_.end(), value) != redValues_.end();
}

// With true, as when the user has left the name edit, a blank name turns red. With false a blank
// name is not newly marked but one already red stays red, and a filled name clears the mark either
// way. The edit is tested apart from the shown text, since title "Mr." with no name still gives
// "Mr.".
void TPatronEditorDunq::RefreshNameHeader(bool englishNameLeft)
{
    const std::string name = Trimmed(TitleCombo->GetText() + " " + EnglishNameEdit->GetText());
    const bool missing = IsBlank(EnglishNameEdit->GetText());
    SetHeaderField(NameCaption, NameValue, name, englishNameLeft, missing && (englishNameLeft || IsHeaderRed(NameValue)));
}

void TPatronEditorDunq::RefreshBarcodeHeader()
{
    // The header label may not exist yet when the card tree is refreshed.
    if (!BarcodeValue) return;
    SetHeaderField(BarcodeCaption, BarcodeValue, dunq::HeaderBarcode(barcodes_), true);
}

void TPatronEditorDunq::RefreshHeader()
{
    if (loading_ > 0 && !fields_) return;
    RefreshNameHeader(false);
    // Formats the number for the header alone; the edit keeps what was typed.
    auto formatted = [this](TMaskEdit* edit) {
        return TMARCPhoneNumberAdapter::FormatPhoneNumber(edit->GetText(), Connection);
    };
    std::string address;
    const TStrings& lines = PrimaryAddressMemo->GetLines();
    for (int i = 0; i < lines.GetCount(); ++i) address += (address.empty() ? "" : " ") + Trimmed(lines.Get(i));
    SetHeaderField(AddressCaption, AddressValue, address, true);
    SetHeaderField(HomePhoneCaption, HomePhoneValue, formatted(HomePhoneEdit),
                   TPatronEditorParameters::IsPhoneRequired());
    SetHeaderField(CellPhoneCaption, CellPhoneValue, formatted(CellPhoneEdit), false);
    SetHeaderField(AltPhoneCaption, AltPhoneValue, formatted(AltPhoneEdit), false);
    SetHeaderField(EmailCaption, EmailValue, EmailEdit->GetText(), false);
    if (birthdateRequired_) {
        const TDateTime date = BirthdatePicker->GetDate();
        // A date less than one day before now counts as not filled in. A picker showing today thus
        // gives an empty, red birth date, while one from last year is shown.
        SetHeaderField(BirthdateCaption, BirthdateValue, date < Now() - 1 ? ShortDate(date) : std::string(), true);
    } else {
        SetHeaderField(BirthdateCaption, BirthdateValue, BirthdateEdit->GetText(), true);
    }
    const auto type = PatronTypeFrame->GetSelectedType();
    SetHeaderField(PatronTypeCaption, PatronTypeValue, type ? type->GetCode() : std::string(), true);
    const int library = RegisteringLibraryCombo->GetItemIndex();
    SetHeaderField(RegLibraryCaption, RegLibraryValue,
                   library > 0 ? RegisteringLibraryCombo->GetItems().Get(library) : std::string(), true);
    SetHeaderField(PINCaption, PINValue, PINEdit->GetText().empty() ? "" : kFiveAsterisks, true);
    RefreshBarcodeHeader();
}

void TPatronEditorDunq::UpdateSubmitButton()
{
    // Refreshes can arrive before these controls have been created.
    if (!SubmitButton || !PatronTypeFrame || !BarcodeValue) return;
    // Saving needs a name that is not red, a patron type, a barcode, and the phone and birth date
    // where they are required. An empty address, registering library or PIN turns its header red
    // without disabling the button.
    const bool enabled = !IsHeaderRed(NameValue) && PatronTypeFrame->GetSelectedType() &&
                         (!IsBlank(HomePhoneEdit->GetText()) || !TPatronEditorParameters::IsPhoneRequired()) &&
                         (!birthdateRequired_ || !BirthdateValue->GetCaption().empty()) &&
                         !BarcodeValue->GetCaption().empty();
    SubmitButton->SetEnabled(enabled);
}

TPatronEditorDunq::TSnapshot TPatronEditorDunq::TakeSnapshot() const
{
    TSnapshot s;
    // Taken from the header label, so it includes the title: changing "Mr." to "Miss" counts as a
    // difference. The birth date also comes from its label, so the header must be refreshed before
    // a snapshot.
    s.Name = NameValue->GetCaption();
    const auto type = PatronTypeFrame->GetSelectedType();
    s.PatronType = type ? type->GetCode() : "";
    s.Address = PrimaryAddressMemo->GetText();
    s.HomePhone = HomePhoneEdit->GetText();
    s.Birthdate = BirthdateValue->GetCaption();
    s.Barcode = dunq::HeaderBarcode(barcodes_);
    s.PIN = PINEdit->GetText();
    const int district = DistrictCombo->GetItemIndex();
    // The code is stored and not the list index; no selection or no district list gives an empty
    // string.
    s.District = district >= 0 && districts_ ? districts_->GetEntry(district).Code : "";
    return s;
}

}  // namespace halvex
