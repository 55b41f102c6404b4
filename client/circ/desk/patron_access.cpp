/*
 * Builds both dialogs in code and connects their controls to the handlers. ShowAccess sets the
 * kind and item before showing, because FormShow picks the radio from the kind, a permission and
 * the stored options. A radio change runs through a SetUp method, which rearranges the form and
 * stores the choice if the operator made it. A typed barcode and a card read both end in
 * OKBtnClick, which passes the id to the window openers. settingUp_ and readingCard_ keep events
 * raised by the dialog's own changes from being taken for input. The item form merely leaves its
 * barcode for the caller.
 */
#include "client/circ/desk/patron_access.h"

#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/generic_record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/circ_options.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kPatronAccessCaption = "Patron Access";
constexpr const char* kInsertZirpCard = "Insert Zirp Card";

// OK (default) and Cancel (Esc, result 2) along the bottom, right-aligned.
void AddOKCancel(TForm* form, TButton*& ok, TButton*& cancel, int top)
{
    // OK gets no modal result here because the two forms differ: the patron form sets it in its
    // handler, the item form gives its button mrOk.
    ok = new TButton(form);
    ok->SetName("OKBtn");
    ok->SetParent(form);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetBounds(136, top, 75, 25);
    cancel = new TButton(form);
    cancel->SetName("CancelBtn");
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(217, top, 75, 25);
}

}  // namespace

TPatronAccessForm::TPatronAccessForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronAccessForm");
    SetCaption(kPatronAccessCaption);
    // A single border: the design size, not sizable.
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(300, 112);

    AccessMethodLabel = new TLabel(this);
    AccessMethodLabel->SetName("AccessMethodLabel");
    AccessMethodLabel->SetParent(this);
    AccessMethodLabel->SetCaption("Primary Barcode:");
    AccessMethodLabel->SetBounds(8, 12, 120, 17);
    PatronBarcodeEdit = new TMaskEdit(this);
    PatronBarcodeEdit->SetName("PatronBarcodeEdit");
    PatronBarcodeEdit->SetParent(this);
    PatronBarcodeEdit->SetBounds(128, 8, 164, 23);
    AccessMethodLabel->SetFocusControl(PatronBarcodeEdit);

    auto radio = [this](const char* name, const char* caption, int left) {
        auto* button = new TRadioButton(this);
        button->SetName(name);
        button->SetParent(this);
        button->SetCaption(caption);
        button->SetBounds(left, 42, 90, 19);
        return button;
    };
    PrimaryAccessRadio = radio("PrimaryAccessRadio", "Primary", 8);
    AlternateAccessRadio = radio("AlternateAccessRadio", "Alternate", 100);
    BothAccessRadio = radio("BothAccessRadio", "Both", 200);

    // OK closes with 1 itself once it has acted: a blank id keeps the dialog.
    AddOKCancel(this, OKBtn, CancelBtn, 78);

    // Receives the card reader's input; it shows nothing.
    ZirpInfoEdit = new TEdit(this);
    ZirpInfoEdit->SetName("ZirpInfoEdit");
    ZirpInfoEdit->SetParent(this);
    // Zero width instead of Hide: SetUpAlternate makes this edit the active control so that the
    // reader's text lands in it.
    ZirpInfoEdit->SetBounds(0, 0, 0, 23);
    ZirpInfoEdit->SetTabStop(false);

    // Checked before OnClick is connected, so the initial state runs no handler and stores
    // nothing.
    PrimaryAccessRadio->SetChecked(true);

    PrimaryAccessRadio->OnClick = [this](TObject* sender) { PrimaryAccessRadioClick(sender); };
    AlternateAccessRadio->OnClick = [this](TObject* sender) { AlternateAccessRadioClick(sender); };
    BothAccessRadio->OnClick = [this](TObject* sender) { BothAccessRadioClick(sender); };
    OKBtn->OnClick = [this](TObject* sender) { OKBtnClick(sender); };
    ZirpInfoEdit->OnChange = [this](TObject* sender) { ZirpInfoEditChange(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TPatronAccessForm::ShowAccess(int accessKind, const std::string& itemBarcode)
{
    // The fields are filled between Create and ShowModal, since FormShow already reads AccessKind.
    // The modal result is not passed on: whatever the dialog opens has been opened by OKBtnClick
    // before the form is freed.
    auto* dialog = Create<TPatronAccessForm>(&Application());
    dialog->AccessKind = accessKind;
    dialog->ItemBarcode = itemBarcode;
    dialog->ShowModal();
    TComponent::Free(dialog);
}

std::string TPatronAccessForm::Message(const char* name, const char* text)
{
    // The English text is the fallback when the lookup by name yields nothing.
    std::string translated = GetText("", name, "Caption");
    return translated.empty() ? std::string(text) : translated;
}

void TPatronAccessForm::FormShow(TObject*)
{
    PatronBarcodeEdit->SetText("");
    CardText.clear();
    TCircOptions options;
    // SetChecked below runs the click handlers as a click by the operator would. The flag makes
    // them arrange the form without storing.
    settingUp_ = true;
    if (IsPermissionDenied(kAllowPatronAccessSearchBoth)) {
        BothAccessRadio->Hide();
        // A radio is never unchecked by itself: the other one is checked.
        if (options.GetAccessByPrimaryPatronIDOption())
            PrimaryAccessRadio->SetChecked(true);
        else
            AlternateAccessRadio->SetChecked(true);
    } else {
        BothAccessRadio->Show();
        // These defaults stand for the record and account kinds, which read no option and so open
        // on Primary. For the other two, "both" wins over "primary", and neither means Alternate.
        bool both = false, primary = true;
        if (AccessKind == pakPatronActivity) {
            both = options.GetAccessByBothPatronIDsOption();
            primary = options.GetAccessByPrimaryPatronIDOption();
        } else if (AccessKind == pakCheckOut) {
            both = options.GetCkOutAccessByBothPatronIdsOption();
            primary = options.GetCkOutAccessByPrimaryPatronIdOption();
        }
        if (both)
            BothAccessRadio->SetChecked(true);
        else if (primary)
            PrimaryAccessRadio->SetChecked(true);
        else
            AlternateAccessRadio->SetChecked(true);
    }
    // Primary may be checked already, from the constructor, and then no click arranges the form.
    // It is therefore set up explicitly.
    if (PrimaryAccessRadio->GetChecked())
        SetUpPrimary(false);
    else if (!BothAccessRadio->GetVisible())
        AlternateAccessRadio->SetChecked(true);
    settingUp_ = false;
}

void TPatronAccessForm::ShowBarcodeField(const char* message, const char* text)
{
    // This undoes all that the card mode changes: label text and position, caption, and the hidden
    // field. The field is shown before it is made active.
    AccessMethodLabel->SetCaption(Message(message, text));
    AccessMethodLabel->SetLeft(8);
    SetCaption(kPatronAccessCaption);
    // The default caption is set first and replaced only by a translation that is not empty.
    std::string caption = GetText("", "", "FormCaption");
    if (!caption.empty()) SetCaption(caption);
    UpdateCaption();
    PatronBarcodeEdit->Show();
    SetActiveControl(PatronBarcodeEdit);
}

void TPatronAccessForm::SetUpPrimary(bool store)
{
    ShowBarcodeField("PrimaryBarcode", "Primary Barcode:");
    if (store) StoreChoice();
}

void TPatronAccessForm::SetUpBoth(bool store)
{
    ShowBarcodeField("BothBarcodes", "Barcode:");
    if (store) StoreChoice();
}

void TPatronAccessForm::SetUpAlternate(bool store)
{
    if (TAlternateBarcodeFlag::IsSet()) {
        // The identity card is read instead of an alternate barcode.
        SetCaption(kInsertZirpCard);
        // OKBtnClick falls back to this field when no card was read, so a barcode typed under
        // another method must not stay in the hidden field.
        PatronBarcodeEdit->SetText("");
        PatronBarcodeEdit->Hide();
        AccessMethodLabel->SetCaption(Message("InsertZirpCard", kInsertZirpCard));
        AccessMethodLabel->SetLeft(60);
        SetActiveControl(ZirpInfoEdit);
    } else {
        ShowBarcodeField("AlternateBarcode", "Alternate Barcode:");
    }
    if (store) StoreChoice();
}

void TPatronAccessForm::PrimaryAccessRadioClick(TObject*) { SetUpPrimary(!settingUp_); }
void TPatronAccessForm::AlternateAccessRadioClick(TObject*) { SetUpAlternate(!settingUp_); }
void TPatronAccessForm::BothAccessRadioClick(TObject*) { SetUpBoth(!settingUp_); }

// Two booleans hold three choices. Primary is stored as true and false, Both as false and true,
// Alternate as false and false, which is how FormShow reads them back.
void TPatronAccessForm::StoreChoice()
{
    TCircOptions options;
    if (AccessKind == pakCheckOut) {
        options.SetCkOutAccessByPrimaryPatronIdOption(PrimaryAccessRadio->GetChecked());
        options.SetCkOutAccessByBothPatronIdsOption(BothAccessRadio->GetChecked());
    } else {
        // Record, activity and account write the same pair, but activity alone reads "both" back:
        // choosing Alternate in the record dialog makes activity open on Alternate.
        options.SetAccessByPrimaryPatronIDOption(PrimaryAccessRadio->GetChecked());
        options.SetAccessByBothPatronIDsOption(BothAccessRadio->GetChecked());
    }
}

void TPatronAccessForm::ZirpInfoEditChange(TObject*)
{
    // Emptying the edit at the end raises OnChange again; this stops that nested call.
    if (readingCard_) return;
    std::shared_ptr<IZirpInfoHandler> handler = NewZirpInfoHandler();
    // Runs on every change. An incomplete input is not an error: the text stays and the next
    // change parses the whole of it again.
    if (!handler->ParseInput(ZirpInfoEdit->GetText())) return;
    readingCard_ = true;
    struct TEmpty {
        TPatronAccessForm* form;
        ~TEmpty()
        {
            // The order matters: the text is emptied while readingCard_ still holds. As a
            // destructor it covers both error exits and the successful read.
            form->ZirpInfoEdit->SetText("");
            form->readingCard_ = false;
        }
    } empty{this};
    // Cleared first, so that a failed read cannot leave the id of an earlier card for OK to use.
    CardText.clear();
    const std::string prefix = GetNewMessage("ZirpErrorPrefix");
    const std::string error = handler->GetError();
    if (!error.empty()) {
        MessageDlg(prefix + " " + error, TMsgDlgType::mtError, mbOK);
        return;
    }
    const std::string id = handler->GetIdNumber();
    const std::string date = handler->GetIssueDate();
    if (id.empty() || date.empty()) {
        MessageDlg(prefix + " " + GetNewMessage("ZirpError"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Identity number 19701231-1234 issued on 20200115 becomes 19701231-1234:20200115.
    CardText = id + ":" + date;
    // OK sets a modal result and does not free the form, so the form still exists when the
    // destructor above empties the edit.
    OKBtn->Click();
}

std::string TPatronAccessForm::UseAttribute() const
{
    if (AlternateAccessRadio->GetChecked()) return "125";
    if (BothAccessRadio->GetChecked()) return "121";
    // Also the answer when no radio is checked.
    return "126";
}

void TPatronAccessForm::OKBtnClick(TObject*)
{
    const std::string id = TrimDeskInput(CardText.empty() ? PatronBarcodeEdit->GetText() : CardText);
    // No modal result is set, so the dialog stays open.
    if (id.empty()) return;
    std::shared_ptr<ICircWindowOpeners> openers = GetCircWindowOpeners();
    // The range check also guards the array index: activity is kind 2 and takes suffixes[1],
    // ":PATACTIV".
    if (AccessKind >= pakPatronRecord && AccessKind <= pakPatronAccount) {
        static const char* const suffixes[] = {":PATINFO", ":PATACTIV", ":PATACCT"};
        TPatronSearchArgs args;
        args.Owner = GetOwner();
        args.Connection = GetConnection();
        args.Id = id;
        args.Suffix = suffixes[AccessKind - 1];
        args.RecordSyntax = AccessKind == pakPatronRecord ? kCircPatronInfoSyntax : GRS1RecordSyntax;
        args.UseAttribute = UseAttribute();
        if (openers) openers->SearchPatron(args);
    } else if (AccessKind == pakCheckOut) {
        TCheckOutArgs args;
        args.Connection = GetConnection();
        args.Id = id;
        args.Access = PrimaryAccessRadio->GetChecked() ? 1 : AlternateAccessRadio->GetChecked() ? 2 : -1;
        args.ItemBarcode = ItemBarcode;
        // Only a check-out can report failure and keep the dialog. A patron search returns
        // nothing, so the dialog closes after it. Without openers nothing opens and OK still
        // closes.
        if (openers && !openers->CheckOutForPatron(args)) {
            // Not found (the message was shown): the barcode stays, selected,
            // for another method or a new scan.
            CardText.clear();
            // In card mode the field is hidden and cannot take the focus; clearing CardText is
            // then enough for the next card.
            if (PatronBarcodeEdit->GetVisible()) {
                SetActiveControl(PatronBarcodeEdit);
                PatronBarcodeEdit->SelectAll();
            }
            return;
        }
    }
    SetModalResult(mrOk);
}

// ---------------------------------------------------------- Item Access

TCircItemAccessForm::TCircItemAccessForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircItemAccessForm");
    SetCaption("Item Access");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(300, 80);

    BarcodeLabel = new TLabel(this);
    BarcodeLabel->SetName("BarcodeLabel");
    BarcodeLabel->SetParent(this);
    BarcodeLabel->SetCaption("Item Barcode:");
    BarcodeLabel->SetBounds(8, 12, 100, 17);
    InputEdit = new TMaskEdit(this);
    InputEdit->SetName("InputEdit");
    InputEdit->SetParent(this);
    InputEdit->SetBounds(112, 8, 180, 23);
    BarcodeLabel->SetFocusControl(InputEdit);
    AddOKCancel(this, OKBtn, CancelBtn, 46);
    // The button may close the form by itself here because it is disabled while the field is
    // empty.
    OKBtn->SetModalResult(mrOk);
    OKBtn->SetEnabled(false);

    InputEdit->OnChange = [this](TObject* sender) { InputEditChange(sender); };
    OKBtn->OnClick = [this](TObject* sender) { OKBtnClick(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TCircItemAccessForm::FormShow(TObject*)
{
    // On a second showing this raises InputEditChange, which disables OK again. BarcodeEntered is
    // not reset.
    InputEdit->SetText("");
    SetActiveControl(InputEdit);
}

void TCircItemAccessForm::InputEditChange(TObject*) { OKBtn->SetEnabled(!InputEdit->GetText().empty()); }

// Cancel leaves the earlier value in place, so the caller has to look at the result of ShowModal
// before using BarcodeEntered.
void TCircItemAccessForm::OKBtnClick(TObject*) { BarcodeEntered = InputEdit->GetText(); }

}  // namespace halvex
