/*
 * Runs four entry windows that each turn typed fields into one transaction. Showing a window
 * empties its entry, edits switch the action button on or off, and a click checks the entry,
 * builds the texts and hands them to the main form's LogTransaction. Only when that returns true
 * is the entry cleared; otherwise the fields keep what was typed. All four hold a reference to the
 * main form, which must outlive them and also supplies the globals and, for check-ins and
 * payments, the customer mode.
 */
#include "offline/transaction_windows.h"

#include "offline/amount_edit.h"
#include "offline/checkout_form.h"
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

namespace {

ui::TLabel* PlainLabel(ui::TForm& form, const std::string& name, const std::string& caption, bool bold = false) {
    // The form is passed as the owner, and nothing in these windows deletes a control.
    auto* label = new ui::TLabel(&form);
    label->SetName(name);
    label->SetCaption(caption);
    if (bold) {
        // The font is a copy, so the bold style reaches the label only through SetFont.
        ui::TFont font = label->GetFont();
        font.Style.Bold = true;
        label->SetFont(font);
    }
    return label;
}

ui::TButton* Button(ui::TForm& form, const std::string& name, const std::string& caption) {
    auto* button = new ui::TButton(&form);
    button->SetName(name);
    button->SetCaption(caption);
    return button;
}

ui::TEdit* GuardedEdit(ui::TForm& form, const std::string& name) {
    auto* edit = new ui::TEdit(&form);
    edit->SetName(name);
    // The field's text is joined into a line separated by ";" without escaping, so a ";" let
    // through here would shift the fields after it.
    KeepRefusedCharactersOut(*edit);
    return edit;
}

// In customer mode a barcode must pass the barcode rule; the refusal
// leaves the fields as they are, the keyboard back in the barcode's field.
bool BarcodeAccepted(TMainForm& mainForm, ui::TEdit& field) {
    // Outside customer mode the rule is not consulted at all, and whatever the field holds is
    // accepted.
    if (!mainForm.IsCustomerMode() || patron_ids::IsValidBarcode(field.GetText())) return true;
    MessageFromWindow(field, "Invalid barcode", ui::TMsgDlgType::mtError);
    return false;
}

// The group above the action button (Enter) and "Close" (Esc), which hides
// the window.
void LayOutWithClose(ui::TForm& form, ui::TGroupBox* group, ui::TButton* action, ui::TButton*& close) {
    form.SetPosition(ui::TPosition::poScreenCenter);
    form.SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    action->SetDefault(true);
    // Starts disabled, as both entry fields are still empty; from then on the dialog's
    // UpdateButton decides.
    action->SetEnabled(false);
    // The parameter is a reference to the caller's pointer, so the dialog's CloseBtn gets its
    // value here. The group and the action button, in contrast, must exist before the call.
    close = Button(form, "CloseBtn", "Close");
    close->SetCancel(true);
    close->OnClick = [&form](ui::TObject*) { form.Close(); };
    auto& column = form.SetColumnLayout();
    column.Add(group);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(action);
    buttons.Add(close);
}

}  // namespace

// --- TCkInForm ------------------------------------------------------------------

TCkInForm::TCkInForm(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    // The order matters: controls come first, then the layouts that take their pointers, then the
    // handlers, and last ShowOperator, which writes to labels made above.
    SetName("CkInForm");
    SetCaption("Check In");
    SetPosition(ui::TPosition::poDefault);

    InfoGroup = new ui::TGroupBox(this);
    InfoGroup->SetName("InfoGroup");
    InfoGroup->SetCaption("Info");
    UserCaptionLabel = PlainLabel(*this, "UserCaptionLabel", "Username:", true);
    UserLabel = PlainLabel(*this, "UserLabel", "");
    LocationCaptionLabel = PlainLabel(*this, "LocationCaptionLabel", "Location:", true);
    LocationLabel = PlainLabel(*this, "LocationLabel", "");
    UseTimeCheck = new ui::TCheckBox(this);
    UseTimeCheck->SetName("UseTimeCheck");
    UseTimeCheck->SetCaption("Use &Selected Time:");
    // Sets all three members, which the layout row below and the picker calls further down then
    // use.
    MakeTimeAndDatePickers(*this, TimePicker, DateLabel, DatePicker);
    auto& info = InfoGroup->SetFormLayout();
    info.AddRow(UserCaptionLabel, UserLabel);
    info.AddRow(LocationCaptionLabel, LocationLabel);
    auto& when = info.AddBoxRow(UseTimeCheck);
    when.Add(TimePicker);
    when.Add(DateLabel);
    when.Add(DatePicker, 1);

    ItemGroup = new ui::TGroupBox(this);
    ItemGroup->SetName("ItemGroup");
    ItemEdit = GuardedEdit(*this, "ItemEdit");
    ItemLabel = FieldLabel(*this, "ItemLabel", "Item &Barcode:", ItemEdit);
    CheckInBtn = Button(*this, "CheckInBtn", "Check &In");
    CheckInBtn->SetDefault(true);
    CheckInBtn->SetEnabled(false);
    auto& item = ItemGroup->SetRowLayout();
    item.Add(ItemLabel);
    item.Add(ItemEdit, 1);
    item.Add(CheckInBtn);

    auto& column = SetColumnLayout();
    column.Add(InfoGroup);
    column.Add(ItemGroup);
    column.AddStretch();

    // The pickers start at the moment the window is made.
    SetPickers(*DatePicker, *TimePicker, 0);
    // Called once directly, so that the pickers agree with the check box before its first click.
    EnablePickers();
    UseTimeCheck->OnClick = [this](ui::TObject*) { EnablePickers(); };
    // The button follows the field: one character enables it, and emptying the field disables it
    // again.
    ItemEdit->OnChange = [this](ui::TObject*) { CheckInBtn->SetEnabled(!ItemEdit->GetText().empty()); };
    CheckInBtn->OnClick = [this](ui::TObject*) { CheckInClick(); };
    ShowOperator();
}

// Closing only hides the window, so a barcode left unrecorded would otherwise be there again at
// the next showing.
void TCkInForm::BeforeShow() { ResetEntry(); }

// The captions are set from the globals at the moment of the call and do not follow later changes,
// hence the need to call this again after a login.
void TCkInForm::ShowOperator() {
    UserLabel->SetCaption(mainForm_.GetGlobals().GetText(tiUserName));
    LocationLabel->SetCaption(mainForm_.GetGlobals().GetText(tiLocation));
}

void TCkInForm::EnablePickers() {
    TimePicker->SetEnabled(UseTimeCheck->GetChecked());
    DatePicker->SetEnabled(UseTimeCheck->GetChecked());
}

// Does not touch CheckInBtn itself; the button's state is left to the OnChange handler of
// ItemEdit.
void TCkInForm::ResetEntry() {
    ItemEdit->SetFocus();
    ItemEdit->SetText("");
}

TTransactionTexts TCkInForm::Texts() const {
    std::optional<TDateTime> time;
    // The pickers hold a time even while disabled, so the check box alone decides whether one is
    // recorded. Unchecked, the data is just the item; checked, with 6 January 2024 10:00 picked,
    // it is the item followed by ";20240106100000".
    if (UseTimeCheck->GetChecked()) time = PickedDateTime(*DatePicker, *TimePicker);
    return CheckInTexts(ItemEdit->GetText(), time);
}

std::string TCkInForm::GetFileData() const { return Texts().Data; }
std::string TCkInForm::GetDisplayText() const { return Texts().Display; }

void TCkInForm::CheckInClick() {
    // An empty item field means a disabled button, so this test also stops a call that arrives
    // without an item. The barcode check comes second, as it may put up a message.
    if (!CheckInBtn->GetEnabled() || !BarcodeAccepted(mainForm_, *ItemEdit)) return;
    // Both texts come from one reading of the fields, so the line and the list row cannot differ
    // in item or time.
    const TTransactionTexts texts = Texts();
    // Not written: the barcode stays for another try.
    if (!mainForm_.LogTransaction(ttCheckIn, texts.Display, texts.Data)) return;
    ResetEntry();
}

// --- TUsageCntForm --------------------------------------------------------------

TUsageCntForm::TUsageCntForm(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("UsageCntForm");
    SetCaption("Usage Counter");
    SetPosition(ui::TPosition::poDefault);

    UserCaptionLabel = PlainLabel(*this, "UserCaptionLabel", "Username:", true);
    UserLabel = PlainLabel(*this, "UserLabel", "");
    LocationCaptionLabel = PlainLabel(*this, "LocationCaptionLabel", "Location:", true);
    LocationLabel = PlainLabel(*this, "LocationLabel", "");
    ItemGroup = new ui::TGroupBox(this);
    ItemGroup->SetName("ItemGroup");
    ItemEdit = GuardedEdit(*this, "ItemEdit");
    ItemLabel = FieldLabel(*this, "ItemLabel", "Item &Number:", ItemEdit);
    CountBtn = Button(*this, "CountBtn", "&Count");
    CountBtn->SetDefault(true);
    CountBtn->SetEnabled(false);
    auto& item = ItemGroup->SetRowLayout();
    item.Add(ItemLabel);
    item.Add(ItemEdit, 1);
    item.Add(CountBtn);

    auto& column = SetColumnLayout();
    auto& info = column.AddForm();
    info.AddRow(UserCaptionLabel, UserLabel);
    info.AddRow(LocationCaptionLabel, LocationLabel);
    column.Add(ItemGroup);
    column.AddStretch();

    // The item number only has to be non-empty; there is no further condition on it in this
    // window.
    ItemEdit->OnChange = [this](ui::TObject*) { CountBtn->SetEnabled(!ItemEdit->GetText().empty()); };
    CountBtn->OnClick = [this](ui::TObject*) { CountClick(); };
    ShowOperator();
}

// Makes each showing start with an empty, focused item field.
void TUsageCntForm::BeforeShow() { ResetEntry(); }

// Run at the end of the constructor and needed again whenever the operator or location changes,
// since the labels hold only the text set here.
void TUsageCntForm::ShowOperator() {
    UserLabel->SetCaption(mainForm_.GetGlobals().GetText(tiUserName));
    LocationLabel->SetCaption(mainForm_.GetGlobals().GetText(tiLocation));
}

void TUsageCntForm::ResetEntry() {
    ItemEdit->SetFocus();
    ItemEdit->SetText("");
}

std::string TUsageCntForm::GetFileData() const { return UsageCountTexts(ItemEdit->GetText()).Data; }
std::string TUsageCntForm::GetDisplayText() const { return UsageCountTexts(ItemEdit->GetText()).Display; }

// Customer mode makes no difference here: any non-empty item is counted. The texts are read from
// the field as arguments, before ResetEntry empties it.
void TUsageCntForm::CountClick() {
    if (!CountBtn->GetEnabled()) return;
    if (!mainForm_.LogTransaction(ttUsageCount, GetDisplayText(), GetFileData())) return;
    ResetEntry();
}

// --- TPatPayDlg -----------------------------------------------------------------

TPatPayDlg::TPatPayDlg(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("PatPayDlg");
    SetCaption("Account Payment");
    PaymentGroup = new ui::TGroupBox(this);
    PaymentGroup->SetName("PaymentGroup");
    PaymentGroup->SetCaption("Payment Info");
    BarcodeEdit = GuardedEdit(*this, "BarcodeEdit");
    BarcodeLabel = FieldLabel(*this, "BarcodeLabel", "Patron &Barcode:", BarcodeEdit);
    // Not a guarded edit: the amount reaches the texts as a number through GetAmount, never as the
    // typed characters.
    AmountEdit = new TAmountEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountLabel = FieldLabel(*this, "AmountLabel", "Payment &Amount:", AmountEdit);
    auto& fields = PaymentGroup->SetFormLayout();
    fields.AddRow(BarcodeLabel, BarcodeEdit);
    fields.AddRow(AmountLabel, AmountEdit);
    PayBtn = Button(*this, "PayBtn", "&Pay");
    // Comes after PayBtn and PaymentGroup are made, since it places both, and it creates CloseBtn.
    LayOutWithClose(*this, PaymentGroup, PayBtn, CloseBtn);

    // The button depends on both fields, so a change in either one has to recompute it.
    BarcodeEdit->OnChange = [this](ui::TObject*) { UpdateButton(); };
    AmountEdit->OnChange = [this](ui::TObject*) { UpdateButton(); };
    PayBtn->OnClick = [this](ui::TObject*) { PayClick(); };
}

void TPatPayDlg::BeforeShow() { ResetEntry(); }

void TPatPayDlg::ResetEntry() {
    BarcodeEdit->SetFocus();
    BarcodeEdit->SetText("");
    AmountEdit->SetAmount({});
    // Called explicitly once both fields are cleared, so the button ends up disabled whatever the
    // order of the steps above.
    UpdateButton();
}

void TPatPayDlg::UpdateButton() {
    // Testing the digits catches zero at any scale, 0 as well as 0.00. The sign plays no part: -5
    // enables the button.
    PayBtn->SetEnabled(!BarcodeEdit->GetText().empty() && AmountEdit->GetAmount().Digits != 0);
}

std::string TPatPayDlg::GetFileData() const { return PaymentTexts(BarcodeEdit->GetText(), AmountEdit->GetAmount()).Data; }

std::string TPatPayDlg::GetDisplayText() const {
    return PaymentTexts(BarcodeEdit->GetText(), AmountEdit->GetAmount()).Display;
}

// The checks run from cheap to final: button state, barcode, amount, then recording. Each failure
// returns with the entry intact, so the operator corrects one field instead of typing both again.
void TPatPayDlg::PayClick() {
    if (!PayBtn->GetEnabled() || !BarcodeAccepted(mainForm_, *BarcodeEdit)) return;
    // An empty string means the amount is accepted; otherwise the text is the message to show.
    // This is asked before the texts are built, as converting an amount to hundredths can throw
    // EIntOverflow.
    if (const std::string why = AmountRefusal(AmountEdit->GetAmount()); !why.empty()) {
        MessageFromWindow(*AmountEdit, why, ui::TMsgDlgType::mtError);
        return;
    }
    if (!mainForm_.LogTransaction(ttPayment, GetDisplayText(), GetFileData())) return;
    ResetEntry();
}

// --- TAddFeeDlg -----------------------------------------------------------------

TAddFeeDlg::TAddFeeDlg(ui::TComponent* owner, TMainForm& mainForm) : TForm(owner), mainForm_(mainForm) {
    SetName("AddFeeDlg");
    SetCaption("Add Fee");
    FeeGroup = new ui::TGroupBox(this);
    FeeGroup->SetName("FeeGroup");
    FeeGroup->SetCaption("Fee Info");
    PatronEdit = GuardedEdit(*this, "PatronEdit");
    PatronLabel = FieldLabel(*this, "PatronLabel", "&Patron Number:", PatronEdit);
    CategoryCombo = new ui::TComboBox(this);
    CategoryCombo->SetName("CategoryCombo");
    CategoryCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    // Names are added in the order of the globals' list, and FeeTexts uses the combo's index to
    // look up the number in that list. The combo is filled only here, so sorting it, or changing
    // the list while the dialog exists, would record the wrong category.
    for (const TNumberedName& fee : mainForm_.GetGlobals().GetFeeCategories()) CategoryCombo->GetItems().Add(fee.Name);
    CategoryLabel = FieldLabel(*this, "CategoryLabel", "Fee &Category:", CategoryCombo);
    AmountEdit = new TAmountEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountLabel = FieldLabel(*this, "AmountLabel", "Fee &Amount:", AmountEdit);
    CurrencyCombo = new ui::TComboBox(this);
    CurrencyCombo->SetName("CurrencyCombo");
    CurrencyCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    for (const std::string& currency : mainForm_.GetGlobals().GetCurrencies()) CurrencyCombo->GetItems().Add(currency);
    auto& fields = FeeGroup->SetFormLayout();
    fields.AddRow(PatronLabel, PatronEdit);
    fields.AddRow(CategoryLabel, CategoryCombo);
    auto& amount = fields.AddBoxRow(AmountLabel);
    amount.Add(AmountEdit, 1);
    amount.Add(CurrencyCombo);
    AddBtn = Button(*this, "AddBtn", "A&dd");
    LayOutWithClose(*this, FeeGroup, AddBtn, CloseBtn);

    // The category has no such handler because the button does not depend on it.
    PatronEdit->OnChange = [this](ui::TObject*) { UpdateButton(); };
    AmountEdit->OnChange = [this](ui::TObject*) { UpdateButton(); };
    // The fee is recorded without its currency.
    CurrencyCombo->OnChange = [this](ui::TObject*) {
        MessageFromWindow(*CurrencyCombo, "Adjust the display for this currency", ui::TMsgDlgType::mtInformation);
    };
    AddBtn->OnClick = [this](ui::TObject*) { AddClick(); };
}

void TAddFeeDlg::BeforeShow() { ResetEntry(); }

void TAddFeeDlg::ResetEntry() {
    PatronEdit->SetFocus();
    PatronEdit->SetText("");
    AmountEdit->SetAmount({});
    // Index -1 selects nothing, which is the only possible state of an empty list.
    CategoryCombo->SetItemIndex(CategoryCombo->GetItems().GetCount() > 0 ? 0 : -1);
    CurrencyCombo->SetItemIndex(CurrencyCombo->GetItems().GetCount() > 0 ? 0 : -1);
    UpdateButton();
}

void TAddFeeDlg::UpdateButton() {
    AddBtn->SetEnabled(!PatronEdit->GetText().empty() && AmountEdit->GetAmount().Digits != 0);
}

namespace {

// Takes the name for the display from the combo and the number for the data from the globals. It
// can be a free function because the dialog's controls are public.
TTransactionTexts FeeTexts(const TAddFeeDlg& dialog, const TTarvikGlobals& globals) {
    const int index = dialog.CategoryCombo->GetItemIndex();
    const auto& fees = globals.GetFeeCategories();
    // The number written is the category's own, not its position: if the second entry has Number
    // 3, index 1 gives 3. With nothing selected, or an index past the list, it is -1. The test for
    // a negative index must come first, as the subscript is unsigned.
    const std::int32_t number = index >= 0 && index < static_cast<int>(fees.size()) ? fees[size_t(index)].Number : -1;
    return AddFeeTexts(dialog.PatronEdit->GetText(), number, dialog.CategoryCombo->GetText(),
                       dialog.AmountEdit->GetAmount());
}

}  // namespace

std::string TAddFeeDlg::GetFileData() const { return FeeTexts(*this, mainForm_.GetGlobals()).Data; }
std::string TAddFeeDlg::GetDisplayText() const { return FeeTexts(*this, mainForm_.GetGlobals()).Display; }

// The patron number only has to be non-empty, even in customer mode; the barcode rule is not
// applied to it. As with payments, a refused amount or a failed recording leaves every field as it
// was.
void TAddFeeDlg::AddClick() {
    if (!AddBtn->GetEnabled()) return;
    if (const std::string why = AmountRefusal(AmountEdit->GetAmount()); !why.empty()) {
        MessageFromWindow(*AmountEdit, why, ui::TMsgDlgType::mtError);
        return;
    }
    // Display and data are each built by a separate reading of the controls, so nothing may alter
    // the entry before this call. ResetEntry therefore comes last, and it also returns the
    // category and currency to their first entries.
    if (!mainForm_.LogTransaction(ttAddFee, GetDisplayText(), GetFileData())) return;
    ResetEntry();
}

}  // namespace halvex::tarvik
