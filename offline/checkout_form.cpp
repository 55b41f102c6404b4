/*
 * Takes a patron's barcode in one dialog and records that patron's items in a window of its own.
 * The dialog runs the barcode through the blocked-patron check and has the main window open the
 * item window. There each press of the button builds the transaction's texts from the fields and
 * hands them to the main window to log. The field is cleared and the total raised only after the
 * log reports success, so the total agrees with what was written.
 */
#include "offline/checkout_form.h"

#include <cmath>
#include <utility>

#include "offline/blocked_patron_file.h"
#include "offline/dialog_layout.h"
#include "offline/field_guard.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/patron_ids/patron_barcode.h"

namespace halvex::tarvik {

// The whole part of a TDateTime is the day and the fraction the time of day. A date picker at
// 45297.9 and a time picker at 3.25 give 45297 + 0.25 = 45297.25, whatever day the time picker
// carries.
TDateTime PickedDateTime(const ui::TDateTimePicker& date, const ui::TDateTimePicker& time) {
    const TDateTime t = time.GetTime();
    return std::floor(date.GetDate()) + (t - std::floor(t));
}

void SetPickers(ui::TDateTimePicker& date, ui::TDateTimePicker& time, TDateTime value) {
    // Now() is read once, so the date and the time come from the same moment even around midnight.
    const TDateTime shown = value != 0 ? value : Now();
    time.SetTime(shown - std::floor(shown));
    date.SetDate(std::floor(shown));
}

// --- TCkOutForm -----------------------------------------------------------------

TCkOutForm::TCkOutForm(ui::TComponent* owner, TMainForm& mainForm, TLoanMode mode, std::string patron)
    : TForm(owner), mainForm_(mainForm), mode_(mode), patron_(std::move(patron)) {
    // Several may be open: each after the first gets a number, as the
    // platform names a second instance of a window.
    std::string name = "CkOutForm";
    // Stops at the first free name: with CkOutForm and CkOutForm_1 open the next is CkOutForm_2,
    // and the name of a freed window is used again. Without an owner there is nothing to clash
    // with.
    for (int n = 1; owner && owner->FindComponent(name); ++n) name = "CkOutForm_" + std::to_string(n);
    SetName(name);
    SetCaption("Check Out/Renew");
    SetPosition(ui::TPosition::poDefault);

    TypeGroup = new ui::TGroupBox(this);
    TypeGroup->SetName("TypeGroup");
    TypeGroup->SetCaption("Check-out Type");
    RegularRadio = new ui::TRadioButton(this);
    RegularRadio->SetName("RegularRadio");
    RegularRadio->SetCaption("&Regular");
    InHouseRadio = new ui::TRadioButton(this);
    InHouseRadio->SetName("InHouseRadio");
    InHouseRadio->SetCaption("&In-house");
    SelectedRadio = new ui::TRadioButton(this);
    SelectedRadio->SetName("SelectedRadio");
    SelectedRadio->SetCaption("&Selected Time:");
    // Fills the three members, so it has to come before the layout below adds them.
    MakeTimeAndDatePickers(*this, TimePicker, DateLabel, DatePicker);
    auto& kinds = TypeGroup->SetColumnLayout();
    kinds.Add(RegularRadio);
    kinds.Add(InHouseRadio);
    auto& selected = kinds.AddRow();
    selected.Add(SelectedRadio);
    selected.Add(TimePicker);
    selected.Add(DateLabel);
    selected.Add(DatePicker, 1);

    ItemGroup = new ui::TGroupBox(this);
    ItemGroup->SetName("ItemGroup");
    TotalCaptionLabel = new ui::TLabel(this);
    TotalCaptionLabel->SetName("TotalCaptionLabel");
    TotalCaptionLabel->SetCaption("Total:");
    TotalLabel = new ui::TLabel(this);
    TotalLabel->SetName("TotalLabel");
    TotalLabel->SetCaption("0");
    ItemEdit = new ui::TEdit(this);
    ItemEdit->SetName("ItemEdit");
    // A ";" in the item would split the transaction line into one field too many.
    KeepRefusedCharactersOut(*ItemEdit);
    ItemLabel = FieldLabel(*this, "ItemLabel", "Item &Barcode:", ItemEdit);
    CheckOutBtn = new ui::TButton(this);
    CheckOutBtn->SetName("CheckOutBtn");
    CheckOutBtn->SetCaption("Check &Out");
    // Return in the item field presses the button, so a scanner that ends with Return records the
    // item by itself.
    CheckOutBtn->SetDefault(true);
    CheckOutBtn->SetEnabled(false);
    BatchRenewalCheck = new ui::TCheckBox(this);
    BatchRenewalCheck->SetName("BatchRenewalCheck");
    BatchRenewalCheck->SetCaption("Batch renewal");
    // Nothing in the program enables it.
    BatchRenewalCheck->SetEnabled(false);
    auto& items = ItemGroup->SetFormLayout();
    items.AddRow(TotalCaptionLabel, TotalLabel);
    auto& item = items.AddBoxRow(ItemLabel);
    item.Add(ItemEdit, 1);
    item.Add(CheckOutBtn);
    items.AddRow(BatchRenewalCheck);

    auto& column = SetColumnLayout();
    column.Add(TypeGroup);
    column.Add(ItemGroup);
    column.AddStretch();

    RegularRadio->SetChecked(true);
    // All three radios share the handler, because leaving Selected Time must disable the pickers
    // just as choosing it enables them.
    for (ui::TRadioButton* radio : {RegularRadio, InHouseRadio, SelectedRadio})
        radio->OnClick = [this](ui::TObject*) { EnablePickers(); };
    EnablePickers();
    ItemEdit->OnChange = [this](ui::TObject*) { UpdateButton(); };
    BatchRenewalCheck->OnClick = [this](ui::TObject*) { UpdateButton(); };
    CheckOutBtn->OnClick = [this](ui::TObject*) { ButtonClick(); };
    // The window is freed after closing, so code that calls Close() should return without touching
    // its members.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    // No Close button: Escape closes it, as it does the other windows.
    SetKeyPreview(true);
    OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key != ui::vk::Escape) return;
        // Marks the key as handled, so nothing else acts on the Escape.
        key = 0;
        Close();
    };
}

void TCkOutForm::BeforeShow() {
    // Presets the pickers only; the chosen type is not changed by a preset time.
    SetPickers(*DatePicker, *TimePicker, mainForm_.GetGlobals().GetDateTime(tiSelectedDateTime));
    if (mode_ == TLoanMode::Renewal) {
        SetCaption("Renew - " + patron_);
        CheckOutBtn->SetCaption("Re&new");
        TypeGroup->SetCaption("Renewal Type");
    } else {
        SetCaption("Check Out - " + patron_);
        BatchRenewalCheck->Hide();
    }
    ResetEntry();
    total_ = 0;
    TotalLabel->SetCaption("0");
}

void TCkOutForm::EnablePickers() {
    const bool selected = SelectedRadio->GetChecked();
    TimePicker->SetEnabled(selected);
    DatePicker->SetEnabled(selected);
}

void TCkOutForm::UpdateButton() {
    // A batch renewal names no single item, so the ticked box is enough without a barcode.
    CheckOutBtn->SetEnabled(BatchRenewalCheck->GetChecked() || !ItemEdit->GetText().empty());
}

void TCkOutForm::ResetEntry() {
    ItemEdit->SetFocus();
    ItemEdit->SetText("");
    BatchRenewalCheck->SetChecked(false);
    // Runs last, with both fields cleared, so the button ends up disabled even if neither change
    // fired a handler.
    UpdateButton();
}

TTransactionTexts TCkOutForm::Texts() const {
    // The ticked box wins over anything left in the item field.
    const std::string item = BatchRenewalCheck->GetChecked() ? kBatchRenewalItem : ItemEdit->GetText();
    TLoanKind kind = TLoanKind::Regular;
    if (InHouseRadio->GetChecked()) kind = TLoanKind::InHouse;
    if (SelectedRadio->GetChecked()) kind = TLoanKind::Selected;
    // The pickers count only for Selected; the other kinds pass 0 and their line carries no time.
    return LoanTexts(patron_, item, kind, kind == TLoanKind::Selected ? PickedDateTime(*DatePicker, *TimePicker) : 0);
}

std::string TCkOutForm::GetFileData() const { return Texts().Data; }
std::string TCkOutForm::GetDisplayText() const { return Texts().Display; }

void TCkOutForm::ButtonClick() {
    if (!CheckOutBtn->GetEnabled()) return;
    // Checked before anything is logged; the refused text stays in the field. Outside customer
    // mode an item may be any text.
    if (mainForm_.IsCustomerMode() && !patron_ids::IsValidBarcode(ItemEdit->GetText())) {
        MessageFromWindow(*ItemEdit, "Invalid barcode", ui::TMsgDlgType::mtError);
        return;
    }
    const TTransactionTexts texts = Texts();
    // Not written: the barcode stays for another try and is not counted.
    if (!mainForm_.LogTransaction(mode_ == TLoanMode::Renewal ? ttRenewal : ttCheckOut, texts.Display, texts.Data)) {
        // Return alone tries the same item again, while typing replaces the selected text.
        ItemEdit->SetFocus();
        ItemEdit->SelectAll();
        return;
    }
    // Must be tested before ResetEntry, which clears the box.
    if (mode_ == TLoanMode::Renewal && BatchRenewalCheck->GetChecked()) {
        Close();
        return;
    }
    ResetEntry();
    TotalLabel->SetCaption(std::to_string(++total_));
}

// --- TAccessDlg -----------------------------------------------------------------

TAccessDlg::TAccessDlg(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("AccessDlg");
    SetCaption("Checkout/Renew Patron Access");
    PatronGroup = new ui::TGroupBox(this);
    PatronGroup->SetName("PatronGroup");
    BarcodeEdit = new ui::TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    KeepRefusedCharactersOut(*BarcodeEdit);
    BarcodeLabel = FieldLabel(*this, "BarcodeLabel", "&Patron Barcode:", BarcodeEdit);
    PatronGroup->SetFormLayout().AddRow(BarcodeLabel, BarcodeEdit);
    // Sets OKBtn and CancelBtn, which the lines below already use.
    LayOutGroupDialog(*this, PatronGroup, OKBtn, CancelBtn);
    OKBtn->SetEnabled(false);
    BarcodeEdit->OnChange = [this](ui::TObject*) { OKBtn->SetEnabled(!BarcodeEdit->GetText().empty()); };
    OKBtn->OnClick = [this](ui::TObject*) { OKClick(); };
}

// Runs at each showing, since the mode may have changed; SetMode has to be called before it.
void TAccessDlg::BeforeShow() {
    SetCaption(mode_ == TLoanMode::Renewal ? "Patron Access - Renewal" : "Patron Access - Check-out");
    BarcodeEdit->SetFocus();
    BarcodeEdit->SetText("");
}

void TAccessDlg::OKClick() {
    if (!OKBtn->GetEnabled()) return;
    const std::string patron = BarcodeEdit->GetText();
    // CheckPatron asks only about a blocked patron. If the operator cancels, no window opens, but
    // the dialog closes all the same.
    if (mainForm_.GetBlockedPatronFile().CheckPatron(patron)) mainForm_.OpenCheckOutWindow(mode_, patron);
    SetModalResult(ui::mrOk);
}

}  // namespace halvex::tarvik
