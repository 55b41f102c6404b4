/*
 * Asks for a patron by barcode or card and opens the check-out window if the checks pass. The
 * chosen radio button and the skip box select a layout, and the layout decides which edit field
 * receives the keys. OK and a finished card line both end in ValidatePatron, which takes the card
 * from cardText_ or the text from the barcode field and asks the patron lists in turn. Two flags
 * keep the form's own changes to its controls from being handled as the user's.
 */
#include "offline/patron_access_form.h"

#include <optional>

#include "offline/blocked_patron_file.h"
#include "offline/checkout_form.h"
#include "offline/dialog_layout.h"
#include "offline/field_guard.h"
#include "offline/main_form.h"
#include "offline/patron_lists.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_formatter.h"
#include "utilities/patron_ids/card_line.h"
#include "utilities/patron_ids/patron_barcode.h"
#include "utilities/settings/circ_options.h"

namespace halvex::tarvik {

namespace {

constexpr const char* kAccessCaption = "Patron Access";
constexpr const char* kInsertZirpCard = "Insert Zirp Card";
constexpr int kWidth = 300;
// The label is 118 wide and the barcode field starts at 128: from 8 it ends at 126 and fits beside
// the field, from 60 it would reach 178, so that place is for layouts with the field hidden.
constexpr int kNarrowLabelLeft = 8;
constexpr int kCardLabelLeft = 60;
// After a radio button's arrow key, which moves the focus itself once the
// new layout has taken it.
constexpr unsigned kFocusEntryMessage = ui::WM_USER + 1;

}  // namespace

TTarvikPatronAccessForm::TTarvikPatronAccessForm(ui::TComponent* owner, TMainForm& mainForm, TLoanMode mode)
    : TForm(owner), mainForm_(mainForm), mode_(mode) {
    SetName("TarvikPatronAccessForm");
    SetCaption(kAccessCaption);
    // Fixed at the sizes of its layouts, not sized to its contents.
    SetPosition(ui::TPosition::poScreenCenter);

    AccessLabel = new ui::TLabel(this);
    AccessLabel->SetName("AccessLabel");
    AccessLabel->SetParent(this);
    AccessLabel->SetBounds(kNarrowLabelLeft, 12, 118, 17);
    BarcodeEdit = new ui::TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    BarcodeEdit->SetParent(this);
    BarcodeEdit->SetBounds(128, 8, 164, 23);
    KeepRefusedCharactersOut(*BarcodeEdit);
    AccessLabel->SetFocusControl(BarcodeEdit);
    AccessLabel->SetCaption("Primary &Barcode:");

    auto radio = [this](const char* name, const char* caption, int left) {
        auto* button = new ui::TRadioButton(this);
        button->SetName(name);
        button->SetParent(this);
        button->SetCaption(caption);
        button->SetBounds(left, 40, 90, 19);
        return button;
    };
    PrimaryRadio = radio("PrimaryRadio", "&Primary", 8);
    AlternateRadio = radio("AlternateRadio", "&Alternate", 100);

    SkipZirpClientCheck = new ui::TCheckBox(this);
    SkipZirpClientCheck->SetName("SkipZirpClientCheck");
    SkipZirpClientCheck->SetParent(this);
    SkipZirpClientCheck->SetCaption("&Skip Zirp Client Check");
    SkipZirpClientCheck->SetBounds(8, 66, 200, 19);
    SkipZirpClientCheck->Hide();

    DOICheck = new ui::TCheckBox(this);
    DOICheck->SetName("DOICheck");
    DOICheck->SetParent(this);
    DOICheck->SetBounds(104, 96, 20, 19);
    DOIPicker = new ui::TDateTimePicker(this);
    DOIPicker->SetName("DOIPicker");
    DOIPicker->SetParent(this);
    DOIPicker->SetKind(ui::TDateTimeKind::dtkDate);
    DOIPicker->SetBounds(128, 92, 120, 23);
    // Starts disabled; the OnClick of DOICheck below makes it follow the box.
    DOIPicker->SetEnabled(false);
    DOILabel = new ui::TLabel(this);
    DOILabel->SetName("DOILabel");
    DOILabel->SetParent(this);
    DOILabel->SetCaption("HKID &DOI:");
    DOILabel->SetFocusControl(DOICheck);
    DOILabel->SetBounds(8, 98, 90, 17);
    ShowDateOfIssue(false);

    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetParent(this);
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    // Places both buttons, so it has to come after they are created.
    SetLayoutHeight(kPrimaryAccessHeight);

    // No width and no tab stop: nothing shows it, the reader types into it.
    ZirpInfoEdit = new ui::TEdit(this);
    ZirpInfoEdit->SetName("ZirpInfoEdit");
    ZirpInfoEdit->SetParent(this);
    ZirpInfoEdit->SetBounds(0, 0, 0, 23);
    ZirpInfoEdit->SetTabStop(false);
    KeepRefusedCharactersOut(*ZirpInfoEdit);

    settingUp_ = true;
    PrimaryRadio->SetChecked(true);
    settingUp_ = false;
    // The handlers are attached after the first radio is checked, so building the form applies no
    // layout; BeforeShow does that.
    PrimaryRadio->OnClick = [this](ui::TObject*) {
        if (!settingUp_) ApplyPrimaryLayout();
    };
    AlternateRadio->OnClick = [this](ui::TObject*) {
        if (!settingUp_) ApplyAlternateLayout();
    };
    SkipZirpClientCheck->OnClick = [this](ui::TObject*) {
        if (!settingUp_) SkipClick();
    };
    DOICheck->OnClick = [this](ui::TObject*) { DOIPicker->SetEnabled(DOICheck->GetChecked()); };
    // Runs on every change of the text, so ReadCard has to ignore a line that is still incomplete.
    ZirpInfoEdit->OnChange = [this](ui::TObject*) { ReadCard(); };
    // Unlike Cancel, OK has no modal result of its own, because OKClick may have to keep the
    // window open.
    OKBtn->OnClick = [this](ui::TObject*) { OKClick(); };
}

// Puts the stored options into the controls with the handlers held off, then applies the layout
// once. Without settingUp_ a layout could be applied before both controls have their values, and
// the skip option would be written back while it is being loaded.
void TTarvikPatronAccessForm::BeforeShow() {
    BarcodeEdit->SetText("");
    // A card text left over would take precedence over the barcode field in ValidatePatron.
    cardText_.clear();
    DOIPicker->SetDate(Date());
    const TCircOptions options;
    const bool primary = options.GetAccessByPrimaryPatronIDOption();
    settingUp_ = true;
    SkipZirpClientCheck->SetChecked(options.GetSkipZirpClientCheck());
    (primary ? PrimaryRadio : AlternateRadio)->SetChecked(true);
    settingUp_ = false;
    ApplyChosenLayout();
}

void TTarvikPatronAccessForm::ShowDateOfIssue(bool shown) {
    DOILabel->SetVisible(shown);
    DOICheck->SetVisible(shown);
    DOIPicker->SetVisible(shown);
}

// The buttons keep 35 from the bottom: a height of 135 puts them at 100, one of 187 at 152.
void TTarvikPatronAccessForm::SetLayoutHeight(int height) {
    SetFixedSize(kWidth, height);
    OKBtn->SetBounds(136, height - 35, 75, 25);
    CancelBtn->SetBounds(217, height - 35, 75, 25);
}

void TTarvikPatronAccessForm::ApplyChosenLayout() {
    if (PrimaryRadio->GetChecked())
        ApplyPrimaryLayout();
    else
        ApplyAlternateLayout();
}

void TTarvikPatronAccessForm::ApplyPrimaryLayout() {
    AccessLabel->SetCaption("Primary &Barcode:");
    AccessLabel->SetLeft(kNarrowLabelLeft);
    SetCaption(kAccessCaption);
    // The field must be shown before FocusEntry, which finds its target by visibility.
    BarcodeEdit->Show();
    SkipZirpClientCheck->Hide();
    ShowDateOfIssue(false);
    SetLayoutHeight(kPrimaryAccessHeight);
    FocusEntry();
}

// Sets up waiting for a card first; with the skip box ticked, SwitchToManualEntry then brings the
// barcode field back under its alternate caption.
void TTarvikPatronAccessForm::ApplyAlternateLayout() {
    SetCaption(kInsertZirpCard);
    AccessLabel->SetCaption(kInsertZirpCard);
    AccessLabel->SetLeft(kCardLabelLeft);
    // Keeps a primary barcode typed earlier from being taken for a card number.
    BarcodeEdit->SetText("");
    BarcodeEdit->Hide();
    SkipZirpClientCheck->Show();
    ShowDateOfIssue(true);
    SetLayoutHeight(kAlternateAccessHeight);
    if (SkipZirpClientCheck->GetChecked())
        SwitchToManualEntry();
    else
        FocusEntry();
}

ui::TEdit* TTarvikPatronAccessForm::EntryField() const {
    return BarcodeEdit->GetVisible() ? BarcodeEdit : ZirpInfoEdit;
}

// Sets the focus at once and, in a visible window, again through a posted message that is handled
// after the current key or click.
void TTarvikPatronAccessForm::FocusEntry() {
    EntryField()->SetFocus();
    if (GetVisible()) PostMessage(kFocusEntryMessage);
}

void TTarvikPatronAccessForm::MessageHandler(ui::TMessage& message) {
    if (message.Msg != kFocusEntryMessage) {
        TForm::MessageHandler(message);
        return;
    }
    // The field is looked up anew, since the layout may have changed after the message was posted.
    if (ui::TEdit* field = EntryField(); field->CanFocus()) field->SetFocus();
}

// Reached from the alternate layout when the box is ticked, and from ReadCard when the reader
// client cannot be used.
void TTarvikPatronAccessForm::SwitchToManualEntry() {
    ShowDateOfIssue(true);
    SetCaption(kAccessCaption);
    AccessLabel->SetLeft(kNarrowLabelLeft);
    AccessLabel->SetCaption("Alternate &Barcode:");
    BarcodeEdit->Show();
    // Without the flag the tick would run SkipClick, which leads through ApplyAlternateLayout back
    // into this method.
    settingUp_ = true;
    SkipZirpClientCheck->SetChecked(true);
    settingUp_ = false;
    TCircOptions().SetSkipZirpClientCheck(true);
    FocusEntry();
}

// Stores the choice before the layout is applied again: ticking leads to typing the number,
// unticking back to waiting for the card.
void TTarvikPatronAccessForm::SkipClick() {
    const bool skip = SkipZirpClientCheck->GetChecked();
    TCircOptions().SetSkipZirpClientCheck(skip);
    ShowDateOfIssue(skip);
    ApplyChosenLayout();
}

// Does nothing until ParseCardLine returns a card. From then on reading_ shuts out further changes
// of the field, including those arriving while a message box is open.
void TTarvikPatronAccessForm::ReadCard() {
    if (reading_ || SkipZirpClientCheck->GetChecked()) return;
    const std::optional<patron_ids::TCardLine> card = patron_ids::ParseCardLine(ZirpInfoEdit->GetText());
    if (!card) return;
    reading_ = true;
    cardText_.clear();
    if (!card->Error.empty()) {
        ui::MessageDlg("Zirp Error: " + card->Error, ui::TMsgDlgType::mtError, ui::mbOK);
        // The reader client cannot be used: the next opening asks for the
        // card number by hand.
        if (card->Error.rfind("<-503>", 0) == 0) SwitchToManualEntry();
    } else if (!card->CardNumber.empty() && !card->DateOfIssue.empty()) {
        // The form ValidatePatron takes apart again, the number before the colon and the date
        // after it.
        cardText_ = card->CardNumber + ":" + card->DateOfIssue;
        ValidatePatron();
    } else {
        ui::MessageDlg("There was problem reading data from the Zirp card, please try again. ",
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    // Cleared while reading_ is still set, so that this change is not read as another line.
    ZirpInfoEdit->SetText("");
    reading_ = false;
    // The window closes after every finished line, whether it held an error, a refused card or a
    // patron whose check-out window is already open. The result of ValidatePatron plays no part
    // here.
    SetModalResult(ui::mrCancel);
}

// The return value tells whether the window may close, not whether the patron passed: a refused
// patron with a number also gives true.
bool TTarvikPatronAccessForm::ValidatePatron() {
    auto refuse = [](const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); };
    // A number typed under Alternate is treated as a card from here on, so it goes through the
    // whitelist and not the barcode rule.
    if (cardText_.empty() && AlternateRadio->GetChecked()) cardText_ = BarcodeEdit->GetText();
    const bool card = !cardText_.empty();
    std::string patron, id, issue;
    bool refused = false;
    if (card) {
        // "A1234563:20240105" gives the id "A1234563" and the issue "20240105"; anything from a
        // second colon on is dropped. Without a colon the whole text is the id.
        const size_t colon = cardText_.find(':');
        id = cardText_.substr(0, colon);
        if (colon != std::string::npos) {
            const size_t next = cardText_.find(':', colon + 1);
            issue = cardText_.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
        } else if (DOICheck->GetChecked() && SkipZirpClientCheck->GetChecked()) {
            issue = FormatDateTime("yyyymmdd", DOIPicker->GetDate());
        }
        // The prefixed form goes to the check-out window, the bare id to the file and list
        // lookups.
        patron = "HKID:" + id;
    } else {
        patron = id = BarcodeEdit->GetText();
        if (!patron_ids::IsValidBarcode(id)) {
            refuse("Invalid barcode");
            refused = true;
        }
    }
    // Asked for cards and barcodes alike, even when the barcode rule has already refused.
    if (!mainForm_.GetBlockedPatronFile().CheckPatron(id)) refused = true;
    if (card && !refused) {
        std::string disabled;
        // The lookup also fills in the disabled date; left empty, it means there is no date to
        // compare.
        if (!mainForm_.GetMainDM().LookupWhitelist(id, disabled)) {
            refuse("Patron was not found in the Whitelist, cannot continue.");
            refused = true;
        } else if (!disabled.empty() && !issue.empty()) {
            // A date that is no real date refuses the card: read as today it
            // could let an unreadable card through.
            const std::optional<TDateTime> disabledOn = TDateFormatter::YYYYMMDDToDate(disabled);
            const std::optional<TDateTime> issuedOn = TDateFormatter::YYYYMMDDToDate(issue);
            // Equal dates pass: with a disabled date of 20240105, a card issued that day is
            // accepted and one issued on 20240104 refused.
            if (!disabledOn || !issuedOn || *disabledOn > *issuedOn) {
                refuse("Date of Issue < Disabled Date, cannot continue.");
                refused = true;
            }
        }
    }
    if (!refused) {
        // Asked last, and only for a patron nothing else has refused, so one refusal is not
        // followed by a blacklist message.
        if (mainForm_.GetMainDM().IsBlacklisted(id))
            refuse("Patron was found in the Blacklist, cannot continue.");
        else
            mainForm_.OpenCheckOutWindow(mode_, patron);
        return true;
    }
    // Only the barcode path can get here with an empty patron, as a card's always starts with
    // "HKID:".
    if (patron.empty()) {
        MessageFromWindow(*BarcodeEdit, "Please enter a patron barcode.", ui::TMsgDlgType::mtError);
        return false;
    }
    return true;
}

void TTarvikPatronAccessForm::OKClick() {
    if (ValidatePatron()) SetModalResult(ui::mrOk);
}

void ShowPatronAccess(TMainForm& mainForm, TLoanMode mode) {
    if (mode == TLoanMode::Renewal) {
        mainForm.OpenCheckOutWindow(mode, " ");
        return;
    }
    // Each check-out gets a new form, so the skip choice carries over through TCircOptions and not
    // through the window.
    auto* form = ui::Create<TTarvikPatronAccessForm>(&mainForm, mainForm, mode);
    form->ShowModal();
    ui::TComponent::Free(form);
}

}  // namespace halvex::tarvik
