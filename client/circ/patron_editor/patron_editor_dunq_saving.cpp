// "Dunq Patron Editor": the submitting, the customer's checks of every
// control into the fields, the errors they give and the server's answer.

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include <cmath>

#include "client/circ/patron_editor/hkid_utils.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor_controls.h"
#include "client/circ/patron_editor/patron_editor_dunq_internal.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_barcode_checks.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/organisation/locations.h"
#include "client/output/formatters/email_address.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;
using namespace patron_editor_dunq_internal;

namespace {

using patron_editor_controls::IsBlank;
using patron_editor_controls::Trimmed;

// The diagnostic texts the checks give.
std::string DiagnosticText(int condition)
{
    static const std::pair<int, const char*> texts[] = {
        {5394, "Patron guarantor information is missing or incomplete"},
        {5309, "Patron HKID, required for this patron type, is missing"},
        {5310, "Patron passport number, required for this patron type, is missing"},
        {5361, "Patron birth certificate number, required for this patron type, is missing"},
        {5362, "Patron other document number, required for this patron type, is missing"},
    };
    // Condition 5394 looks for "Diagnostic5394": the translation wins, then the table, then the
    // key itself, so the message has some text even for an unlisted number.
    const std::string key = "Diagnostic" + std::to_string(condition);
    const std::string translated = TranslateMessage("DiagnosticMessagesModule", key);
    if (!translated.empty()) return translated;
    for (const auto& [number, text] : texts)
        if (number == condition) return text;
    return key;
}

// At most five lines of a memo, joined by line breaks.
std::string FirstFiveLines(TMemo* memo)
{
    // The break goes in front of each line but the first, so none is added at the end. An empty
    // memo gives an empty text, for which CollectFields puts in ToBeEntered.
    std::string text;
    const TStrings& lines = memo->GetLines();
    for (int i = 0; i < lines.GetCount() && i < 5; ++i) {
        if (i > 0) text += "\r\n";
        text += lines.Get(i);
    }
    return text;
}

std::string ToBeEntered()
{
    const std::string text = TranslateMessage("CatalogingDataModule", "AddressToBeEnteredString");
    return text.empty() ? "To Be Entered" : text;
}

}  // namespace

// ---- submitting

void TPatronEditorDunq::HandleServerMessage(TXarPDU& pdu)
{
    // CollectFields sets AwaitingResponse before it submits, so a message that comes at another
    // time is ignored. The flag is cleared first, which makes the window take one answer per
    // submit.
    if (!AwaitingResponse) return;
    AwaitingResponse = false;
    ResponseCode = TPatronEditorMARCHandler::HandleSaveResponse(
        pdu, this, [this](TObject*, TObject*, TAPISearch* ran) {
            // The pointer owns the search from here and releases it when the callback ends. Record
            // 1 is extracted before that and stays in heldStateRecord_ afterwards.
            TAPISearchPtr search(ran, ReleaseSearch);
            // The package of an earlier refusal goes first.
            DeleteHeldStateRecord();
            if (search && search->GetResultCount() > 0) heldStateRecord_ = search->ExtractRecord(1);
        });
    if (ResponseCode > 0) BringToFront();
}

// Turns a code of CollectFields into its page and text. The page is opened before the message, so
// the user sees the controls concerned. A code without an entry, such as 3 or an unlisted result
// of SubmitRecord, shows nothing.
void TPatronEditorDunq::ShowCollectError(int code)
{
    struct TError {
        int Page;
        std::string Text;
    };
    auto error = [&]() -> TError {
        switch (code) {
            case 1: return {pgName, Text("HomeLibraryMissing")};
            case 2: return {pgName, Text("RegisteringLibraryMissing")};
            case 4: return {pgGuarantor, DiagnosticText(5394)};
            case 5: return {pgGuarantor, GetNewMessage("InvalidHKID")};
            case 6: return {pgReadingProgram, Text("ReadingProgramIncomplete")};
            case 7: return {pgIdentification, DiagnosticText(5309)};
            case 8: return {pgIdentification, DiagnosticText(5310)};
            case 9: return {pgIdentification, DiagnosticText(5361)};
            case 10: return {pgIdentification, DiagnosticText(5362)};
            case 11: return {pgIdentification, GetNewMessage("InvalidBarcodeError")};
            // CollectFields compares the two HKIDs after its other checks except the reading
            // programme, so 12 replaces an earlier code and 6 alone can replace 12.
            case 12: return {pgIdentification, Text("SameGuarantorHKID")};
            case 13: return {pgNotes, Text("NoteTooLong")};
            case 14: return {pgDates, Text("ExpirationBeforeRegistration")};
            case 15: return {pgEmailPhone, Text("PreferenceRequiresEmail")};
            case 16: return {pgEmailPhone, Text("PreferenceRequiresCell")};
            case 17: return {pgSecondGuarantor, DiagnosticText(5394)};
            case 18: return {pgSecondGuarantor, GetNewMessage("InvalidHKID")};
            default: return {-1, ""};
        }
    }();
    if (error.Page < 0) return;
    PageControl->SetActivePageIndex(error.Page);
    Error(error.Text);
}

// Runs one submit from the button to the closing of the window. CollectFields returns a code for
// the checks and the sending, while the server's verdict arrives through HandleServerMessage in
// ResponseCode. The code is looked at first, since the verdict counts just when it is 0.
void TPatronEditorDunq::SubmitActionExecute(TObject*)
{
    SubmitButton->SetEnabled(false);
    struct TEnableAgain {
        TPatronEditorDunq* window;
        ~TEnableAgain() { window->UpdateSubmitButton(); }
    };
    // A malformed address stops the submit before CollectFields has changed the fields.
    if (!TEmailAddressValidator::IsValid(EmailEdit->GetText())) {
        PageControl->SetActivePageIndex(pgEmailPhone);
        Error(GetNewMessage("InvalidEmail"));
        EmailEdit->SetFocus();
        UpdateSubmitButton();
        return;
    }
    int code = psNotSaved;
    ResponseCode = psNotSaved;
    try {
        code = CollectFields();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        // The application shows the exception, so the code becomes 0 to keep ShowCollectError
        // silent, and psNotSaved keeps the window open. With the flag cleared, a late answer is
        // ignored.
        AwaitingResponse = false;
        Application().HandleException(e);
        code = 0;
        ResponseCode = psNotSaved;
    }
    if (code != 0) {
        ShowCollectError(code);
        UpdateSubmitButton();
        return;
    }
    // The window closes only when the server kept the record.
    if (ResponseCode == psSaved) {
        // These steps come before Close, so what closing looks at already shows the saved state
        // and no held record is left behind.
        snapshot_ = TakeSnapshot();
        Saved = true;
        ResponseCode = 0;
        DeleteHeldStateRecord();
        Close();
        return;
    }
    if (ResponseCode == psCorrectPatron) PageControl->SetActivePageIndex(pgIdentification);
    if (ResponseCode == psCorrectReading) PageControl->SetActivePageIndex(pgReadingProgram);
    ResponseCode = 0;
    UpdateSubmitButton();
}

// Reads one flag of the chosen patron type, and in spite of the name not just the guarantor's:
// CollectFields asks 1 for the guarantor, 2 for the HKID, 3 for the passport, 4 for the birth
// certificate and 5 for the other document. Without a chosen type nothing is required.
bool TPatronEditorDunq::GuarantorRequired(int flag) const
{
    const auto type = PatronTypeFrame->GetSelectedType();
    if (!type) return false;
    switch (flag) {
        case 1: return type->GetFlag1();
        case 2: return type->GetFlag2();
        case 3: return type->GetFlag3();
        case 4: return type->GetFlag4();
        default: return type->GetFlag5();
    }
}

// Copies the controls into the fields, checking as it goes, and sends the record when nothing
// failed. A failed check sets the code and leaves the value it checked as it was, but the
// collection goes on, so the last failure is the one returned: no home library (1) together with a
// missing e-mail address (15) gives 15. Values that passed are written even when the submit is
// refused.
int TPatronEditorDunq::CollectFields()
{
    AwaitingResponse = true;
    IPatronFields& f = *fields_;
    int code = 0;
    // 2. Names.
    std::string title;
    TDunqTitleTranslator::GetEnglishTitle(TitleCombo->GetItemIndex(), title);
    f.SetTitle(title);
    f.SetLastName(EnglishNameEdit->GetText());
    f.SetChineseName(ChineseNameEdit->GetText());
    TDunqTitleTranslator::GetChineseTitle(ChineseTitleCombo->GetItemIndex(), title);
    f.SetChineseTitle(title);
    // The index goes straight into kOccupations, so the combo must list its entries in that order.
    // With nothing chosen the field keeps its occupation.
    if (const int occupation = OccupationCombo->GetItemIndex(); occupation >= 0)
        f.SetOccupation(kOccupations[static_cast<size_t>(occupation)]);
    // 3.
    if (InCareOfOption->GetChecked()) {
        f.SetInCareOf(true);
        f.SetInCareOfTitle(InCareOfTitleCombo->GetText());
        f.SetInCareOfFirstName(InCareOfFirstNameEdit->GetText());
        f.SetInCareOfLastName(InCareOfLastNameEdit->GetText());
    }
    if (CompanyOption->GetChecked()) {
        f.SetHasCompanyName(true);
        f.SetCompanyName(CompanyEdit->GetText());
    }
    // 4.
    if (const auto type = PatronTypeFrame->GetSelectedType()) f.SetPatronType(type->GetCode());
    // 5.
    auto library = [&](TComboBox* combo, int missing, bool home) {
        // No choice gives the code of the missing library; entry 0 writes nothing, so the fields
        // keep the library they hold. When both combos are without a choice, the second call
        // overwrites 1 with 2.
        const int index = combo->GetItemIndex();
        if (index < 0) {
            code = missing;
            return;
        }
        if (index == 0) return;
        const auto* entry = dynamic_cast<const TLocationItem*>(combo->GetItems().GetObject(index));
        const std::string number = entry ? std::to_string(entry->Id) : std::string();
        if (home) {
            f.SetHomeLibraryName(combo->GetItems().Get(index));
            f.SetHomeLibraryNumber(number);
        } else {
            f.SetRegisteringLibraryName(combo->GetItems().Get(index));
            f.SetRegisteringLibraryNumber(number);
        }
    };
    library(HomeLibraryCombo, 1, true);
    library(RegisteringLibraryCombo, 2, false);
    // 6, 7.
    if (const int index = LanguageCombo->GetItemIndex(); index >= 0)
        if (const auto* language = dynamic_cast<const TDunqLanguage*>(LanguageCombo->GetItems().GetObject(index)))
            f.SetLanguagePreference(language->Code);
    f.SetValidName(ValidNameCheckBox->GetChecked());
    // The stored flag is the opposite of the box: a checked box writes false.
    f.SetNameDisplay(!DisplayNameCheckBox->GetChecked());
    f.SetRecallProtection(RecallProtectionCheckBox->GetChecked());
    f.SetBlockEResources(BlockEResourcesCheckBox->GetChecked());
    f.SetAllowDuplicateCheckouts(AllowDupCheckoutsCheckBox->GetChecked());
    // 8. At most five lines of each address.
    f.SetPrimaryStreetText(FirstFiveLines(PrimaryAddressMemo));
    // The stored lines are asked, not the memo, so what the setter makes of the text decides
    // whether the placeholder goes in.
    if (f.GetPrimaryStreetLines().empty()) f.SetPrimaryStreetText(ToBeEntered());
    if (const int district = DistrictCombo->GetItemIndex(); district >= 0 && districts_)
        f.SetDistrict(districts_->GetEntry(district).Code);
    f.SetSecondaryStreetText(FirstFiveLines(SecondaryAddressMemo));
    if (f.GetSecondaryStreetLines().empty()) f.SetSecondaryStreetText(ToBeEntered());
    // 9-11.
    f.SetPrimaryPhone(HomePhoneEdit->GetText());
    f.SetSecondaryPhone(AltPhoneEdit->GetText());
    // 1 asks for an e-mail address, 2 for a cell phone and 3 for both. With 3 and both blank, 15
    // is set first and 16 replaces it.
    const int preference = CommunicationPreferenceCombo->GetItemIndex();
    f.SetCommunicationPreference(preference);
    if ((preference == 1 || preference == 3) && IsBlank(EmailEdit->GetText()))
        code = 15;
    else
        f.SetPrimaryEmail(EmailEdit->GetText());
    if ((preference == 2 || preference == 3) && IsBlank(CellPhoneEdit->GetText()))
        code = 16;
    else
        f.SetCellPhone(CellPhoneEdit->GetText());
    // 12, 13.
    f.SetPhoneCallOptIn(PhoneCallOptInCheckBox->GetChecked());
    if (birthdateRequired_)
        f.SetBirthdate(BirthdatePicker->GetDate());
    else
        f.SetBirthdateText(BirthdateEdit->GetText());
    // Whole days are compared and the expiry has to be later: a registration at 45000.2 and an
    // expiry at 45000.9 are both day 45000 and give 14.
    if (!(std::floor(registrationDate_) < std::floor(ExpirationDatePicker->GetDate())))
        code = 14;
    else
        f.SetExpirationDate(ExpirationDatePicker->GetDate());
    // 14. Cards.
    bool cardsValid = true;
    // The walk stops at the first invalid card, and one is enough to keep the whole old list in
    // the fields. The setting skips the check, and the list is then written as it is.
    if (!TCatalogingRegistryInterface().GetIgnoreDunqBarcodeValidation())
        for (int i = 0; i < barcodes_->Count() && cardsValid; ++i)
            if (const auto card = std::dynamic_pointer_cast<IPatronBarcode>(barcodes_->GetItem(i));
                card && !TItemPatronBarcodeValidator::IsValid(card->GetValue()))
                cardsValid = false;
    if (!cardsValid)
        code = 11;
    else
        f.SetBarcodes(barcodes_);
    // 15. Secrets.
    f.SetPassword(PasswordEdit->GetText() == kFiveAsterisks ? std::string() : PasswordEdit->GetText());
    f.SetLoadedPassword(loadedPassword_);
    f.SetPIN(PINEdit->GetText() == kFiveAsterisks ? std::string() : PINEdit->GetText());
    f.SetLoadedPIN(loadedPIN_);
    f.SetEncryptedPassword(encryptedPassword_);
    f.SetEncryptedPIN(encryptedPIN_);
    // Has to follow the setters above, which would overwrite the default. An edit gets it when it
    // is really empty, not while it shows the mask. For 2345-6701 the PIN becomes 6701 and the
    // encrypted PIN is emptied, so the old one does not go along. A phone with fewer than four
    // digits changes nothing.
    if (dunq::DefaultSecretsFromPhone()) {
        const std::string fromPhone = dunq::SecretFromPhone(HomePhoneEdit->GetText());
        if (!fromPhone.empty() && PINEdit->GetText().empty()) {
            f.SetPIN(fromPhone);
            f.SetEncryptedPIN("");
        }
        if (!fromPhone.empty() && PasswordEdit->GetText().empty()) {
            f.SetPassword(fromPhone);
            f.SetEncryptedPassword("");
        }
    }
    // 16.
    if (GuarantorRequired(2) && IsBlank(HKIDEdit->GetText()))
        code = 7;
    else
        f.SetHKID(HKIDEdit->GetText());
    // 17. The opt-in status.
    dunq::TOptInInput in;
    in.IsNew = IsNew;
    in.OptInChecked = OptInCheckBox->GetChecked();
    // The loaded values come from the window, not from fields_, because an earlier refused submit
    // may have written its result there. A retry with loaded status 2 thus starts from 2 again,
    // not from the 5 that a new disabled date gave.
    in.LoadedStatus = loadedOptInStatus_;
    in.LoadedOptInDate = loadedOptInDate_;
    in.LoadedDisabledReason = loadedDisabledReason_;
    in.LoadedStatusDate = loadedStatusDate_;
    in.DisabledDateChecked = DisabledDateCheckBox->GetChecked();
    in.DisabledDate = DisabledDatePicker->GetDate();
    in.ExpireDateChecked = ExpireDateCheckBox->GetChecked();
    in.ExpireDate = ExpireDatePicker->GetDate();
    in.Now = Now();
    // The first card reason is used as the lost text, so it must stay first in kCardReasons.
    in.LostReason = kCardReasons[0];
    const dunq::TOptInResult optIn = dunq::CollectOptIn(in);
    f.SetHKIDOptInStatus(optIn.Status);
    f.SetHKIDOptInDate(optIn.OptInDate);
    f.SetHKIDDisabledDate(optIn.DisabledDate);
    f.SetHKIDDisabledReason(optIn.DisabledReason);
    f.SetHKIDExpireDate(optIn.ExpireDate);
    // 18. Identity documents.
    if (GuarantorRequired(3) && IsBlank(PassportNumberEdit->GetText())) {
        // The documents are checked one after another without stopping: when a type needs the
        // three and their numbers are blank, 10 replaces 9, which replaced 8. Number and place are
        // written together or not at all.
        code = 8;
    } else {
        f.SetPassportNumber(PassportNumberEdit->GetText());
        f.SetPassportIssuingCountry(PassportPlaceEdit->GetText());
    }
    if (GuarantorRequired(4) && IsBlank(BirthCertificateEdit->GetText())) {
        code = 9;
    } else {
        f.SetBirthCertificateNumber(BirthCertificateEdit->GetText());
        f.SetBirthCertificatePlaceOfIssue(BirthCertificatePlaceEdit->GetText());
    }
    if (GuarantorRequired(5) && IsBlank(OtherIDEdit->GetText())) {
        code = 10;
    } else {
        f.SetOtherIDNumber(OtherIDEdit->GetText());
        f.SetOtherIDPlaceOfIssue(OtherIDPlaceEdit->GetText());
    }
    // 19. Blocks.
    f.SetBlocks(blocks_);
    // Removed blocks are taken out of fields_ after the current list has been set. The list of
    // removals is then renewed, so a retry does not carry them out a second time.
    TRemoveBlock remover(fields_);
    for (int i = 0; i < removedBlocks_->Count(); ++i) remover.Execute(removedBlocks_->GetItem(i));
    removedBlocks_ = TStdTypedListFactory::CreateList<IPatronBlock>();
    // 20. Notes, counted in bytes.
    bool notesFit = true;
    // 667 characters of three bytes are 2001 bytes and give 13, though they look far shorter. One
    // such note keeps the whole old list in the fields.
    for (int i = 0; i < notes_->Count(); ++i)
        if (const auto note = std::dynamic_pointer_cast<IPatronNote>(notes_->GetItem(i));
            note && note->GetContent().size() > 2000)
            notesFit = false;
    if (!notesFit)
        code = 13;
    else
        f.SetNotes(notes_);
    // 21. Guarantor.
    const TGuarantorControls& first = Guarantor[0];
    // A required guarantor needs title, name and HKID, else 4. When none is required a blank HKID
    // passes, but one that is filled in must be valid, else 5. Either failure leaves the
    // guarantor's fields untouched.
    if (GuarantorRequired(1) &&
        (first.Title->GetItemIndex() < 0 || IsBlank(first.Name->GetText()) || IsBlank(first.HKID->GetText()))) {
        code = 4;
    } else if (!IsBlank(first.HKID->GetText()) && !THKIDUtils::IsValid(Trimmed(first.HKID->GetText()))) {
        code = 5;
    } else {
        f.SetGuarantorTitle(first.Title->GetText());
        f.SetGuarantorName(first.Name->GetText());
        f.SetGuarantorChineseName(first.ChineseName->GetText());
        f.SetGuarantorHKID(first.HKID->GetText());
        f.SetGuarantorAddress(FirstFiveLines(first.Address));
        f.SetGuarantorPhone(first.Phone->GetText());
        f.SetGuarantorAlternatePhone(first.AltPhone->GetText());
        f.SetGuarantorChineseTitle(first.ChineseTitle->GetText());
        if (f.GetGuarantorAddress().empty()) f.SetGuarantorAddress(ToBeEntered());
    }
    // 22. Second guarantor, only while nothing failed.
    if (code == 0) {
        const TGuarantorControls& second = Guarantor[1];
        // Counts title, name and HKID: 0 passes without writing, 1 or 2 give 17, and 3 are written
        // once the HKID is valid.
        const int filled = (second.Title->GetItemIndex() >= 0 ? 1 : 0) + (IsBlank(second.Name->GetText()) ? 0 : 1) +
                           (IsBlank(second.HKID->GetText()) ? 0 : 1);
        if (filled > 0 && filled < 3)
            code = 17;
        else if (!IsBlank(second.HKID->GetText()) && !THKIDUtils::IsValid(Trimmed(second.HKID->GetText())))
            code = 18;
        if (code == 0 && filled == 3) {
            f.SetSecondGuarantorTitle(second.Title->GetText());
            f.SetSecondGuarantorName(second.Name->GetText());
            f.SetSecondGuarantorChineseName(second.ChineseName->GetText());
            f.SetSecondGuarantorHKID(second.HKID->GetText());
            f.SetSecondGuarantorAddress(FirstFiveLines(second.Address));
            f.SetSecondGuarantorPhone(second.Phone->GetText());
            f.SetSecondGuarantorAlternatePhone(second.AltPhone->GetText());
            f.SetSecondGuarantorChineseTitle(second.ChineseTitle->GetText());
            if (f.GetSecondGuarantorAddress().empty()) f.SetSecondGuarantorAddress(ToBeEntered());
        }
    }
    // 23.
    if (!Trimmed(f.GetGuarantorHKID()).empty() && Trimmed(f.GetGuarantorHKID()) == Trimmed(f.GetHKID())) code = 12;
    // 24. Reading programme.
    if (JoinedCheckBox->GetChecked()) {
        // The last check, so 6 replaces whatever code came before. A joined patron needs a
        // category, a nominator, an id and a joining date other than 0.
        const int category = CategoryCombo->GetItemIndex();
        const int nominator = NominatorCombo->GetItemIndex();
        if (category < 0 || nominator < 0 || IsBlank(ProgramIdEdit->GetText()) || DateJoinedPicker->GetDate() == 0) {
            code = 6;
        } else {
            f.SetReadingProgramCategory(category == 0 ? "I" : "F");
            f.SetReadingProgramNominator(nominators_->GetEntry(nominator).Code);
            f.SetReadingProgramID(ProgramIdEdit->GetText());
            f.SetReadingProgramDateJoined(DateJoinedPicker->GetDate());
        }
    }
    // 25.
    f.SetDisputeCount(DisputeCountEdit->GetText());
    f.SetLostCount(LostCountEdit->GetText());
    // 26.
    if (code != 0) {
        // Nothing was sent, so no answer is due, and a message that arrives now must not count as
        // one.
        AwaitingResponse = false;
        return code;
    }
    // Stays psNotSaved unless HandleServerMessage stores an answer, and SubmitActionExecute closes
    // the window for psSaved alone. What SubmitRecord returns goes back as this method's code.
    ResponseCode = psNotSaved;
    return TPatronEditorMARCHandler::SubmitRecord(true, Connection, record_.get(), IsNew, f,
                                                  [this](TObject* from, TObject& reply) {
                                                      DispatchAPIMessage(from, reply);
                                                  });
}

}  // namespace halvex
