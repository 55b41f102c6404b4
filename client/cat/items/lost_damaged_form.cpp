/*
 * Runs the dialog that charges for a lost or damaged item. ProcessItem opens or reuses a window,
 * LoadItem searches for the record by barcode and ShowItem copies it into the controls. From then
 * on the controls feed ComputeReplacementCost, whose result in cost_ serves the labels, the note,
 * the checks and the request. Continue recomputes, builds the note, checks and sends, in that
 * order. record_ is a plain pointer obtained from search_, so the two are dropped together, and a
 * null record_ stops both computing and charging.
 */
#include "client/cat/items/lost_damaged_form.h"

#include <cmath>

#include "client/cat/items/currency_converter.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_update_services.h"
#include "client/cat/items/lost_damaged_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "components/currency_edit.h"
#include "components/numeric_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/int_unit.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kUseItemBarcode = 12127;
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";

TEdit* ReadOnlyEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetReadOnly(true);
    edit->SetTabStop(false);
    return edit;
}

// A null control is allowed: the cast then gives null and the label gets no focus target, as for
// the two captions beside the computed amounts.
TLabel* LabelFor(TComponent* owner, const char* name, const char* caption, TControl* control)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    if (auto* win = dynamic_cast<TWinControl*>(control)) label->SetFocusControl(win);
    return label;
}

void Inform(const std::string& text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); }

// A status outside 0 to 3 shows as empty text.
std::string LaminationText(int status)
{
    switch (status) {
    case 0: return GetNewMessage("LaminationNone");
    case 1: return GetNewMessage("LaminationPaperboard");
    case 2: return GetNewMessage("LaminationPlastic");
    case 3: return GetNewMessage("LaminationOther");
    default: return "";
    }
}

// Hundredths of a percent as a percentage.
TDecimalAmount PercentOf(std::int32_t hundredths) { return TDecimalAmount{hundredths, 2}.Normalized(); }

}  // namespace

std::string TLostDamagedForm::Text(const char* name, const char* fallback)
{
    return ItemUpdateText("TLostDamagedForm", name, fallback);
}

TLostDamagedForm::TLostDamagedForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("LostDamagedForm");
    SetCaption("Process Lost/Damaged Item");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    // Dropping the record at once matters because the window may outlive its closing for a while:
    // a field exit or a click on Continue in that time finds record_ null and does nothing.
    OnClose = [this](TObject*, TCloseAction& action) {
        search_.reset();
        record_ = nullptr;
        action = TCloseAction::caFree;
        // The name goes first: an item scanned before the window is freed
        // gets a new window of that name.
        SetName("");
    };

    ItemInfoGroup = new TGroupBox(this);
    ItemInfoGroup->SetName("ItemInfoGroup");
    ItemInfoGroup->SetCaption("Item Information");
    TitleEdit = ReadOnlyEdit(this, "TitleEdit");
    TitleEdit->SetMinSize(300, 0);
    ItemBarcodeEdit = ReadOnlyEdit(this, "ItemBarcodeEdit");
    ItemClassEdit = ReadOnlyEdit(this, "ItemClassEdit");
    AccessionNumberEdit = ReadOnlyEdit(this, "AccessionNumberEdit");
    CheckOutDateEdit = ReadOnlyEdit(this, "CheckOutDateEdit");
    LaminationStatusEdit = ReadOnlyEdit(this, "LaminationStatusEdit");
    ExchangeRateEdit = ReadOnlyEdit(this, "ExchangeRateEdit");
    OverdueFinesEdit = ReadOnlyEdit(this, "OverdueFinesEdit");
    auto& info = ItemInfoGroup->SetFormLayout();
    info.AddRow(LabelFor(this, "TitleLabel", "Title:", TitleEdit), TitleEdit);
    info.AddRow(LabelFor(this, "ItemBarcodeLabel", "Item Barcode:", ItemBarcodeEdit), ItemBarcodeEdit);
    info.AddRow(LabelFor(this, "ItemClassLabel", "Item Class:", ItemClassEdit), ItemClassEdit);
    info.AddRow(LabelFor(this, "AccessionNumberLabel", "Accession Number:", AccessionNumberEdit), AccessionNumberEdit);
    info.AddRow(LabelFor(this, "CheckOutDateLabel", "Check-out Date/Time:", CheckOutDateEdit), CheckOutDateEdit);
    info.AddRow(LabelFor(this, "LaminationStatusLabel", "Lamination Status:", LaminationStatusEdit),
                LaminationStatusEdit);
    info.AddRow(LabelFor(this, "ExchangeRateLabel", "Exchange Rate:", ExchangeRateEdit), ExchangeRateEdit);
    info.AddRow(LabelFor(this, "OverdueFinesLabel", "Overdue Fines:", OverdueFinesEdit), OverdueFinesEdit);

    ReplacementCostGroup = new TGroupBox(this);
    ReplacementCostGroup->SetName("ReplacementCostGroup");
    ReplacementCostGroup->SetCaption("Replacement Cost");
    // The edit is given the address of the controller, so a controller owned by this window has to
    // outlive its edits. Leaving the field recomputes the cost, which keeps the labels in step
    // with what was typed.
    const auto currencyEdit = [this](const char* name) {
        auto* edit = new TOvelCurrencyEdit(this);
        edit->SetName(name);
        edit->SetController(&Controller());
        edit->OnExit = [this](TObject*) { CostFieldExit(); };
        return edit;
    };
    const auto percentEdit = [this](const char* name) {
        auto* edit = new TOvelPercentEdit(this);
        edit->SetName(name);
        edit->OnExit = [this](TObject*) { CostFieldExit(); };
        return edit;
    };
    InvoiceUnitPriceEdit = currencyEdit("InvoiceUnitPriceEdit");
    InvoiceUnitPriceLabel = LabelFor(this, "InvoiceUnitPriceLabel", "Invoice Unit Price:", InvoiceUnitPriceEdit);
    OriginalPurchasePriceEdit = currencyEdit("OriginalPurchasePriceEdit");
    OriginalPurchasePriceLabel =
        LabelFor(this, "OriginalPurchasePriceLabel", "Original Purchase &Price:", OriginalPurchasePriceEdit);
    OriginalPurchaseCurrencyCombo = new TComboBox(this);
    OriginalPurchaseCurrencyCombo->SetName("OriginalPurchaseCurrencyCombo");
    OriginalPurchaseCurrencyCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // A change of currency also replaces the exchange rate, while the exit handler only recomputes
    // with the rate already shown.
    OriginalPurchaseCurrencyCombo->OnChange = [this](TObject*) { OriginalPurchaseCurrencyComboChange(); };
    OriginalPurchaseCurrencyCombo->OnExit = [this](TObject*) { CostFieldExit(); };
    OriginalPurchaseCurrencyLabel = LabelFor(this, "OriginalPurchaseCurrencyLabel", "Original Purchase Price Currency",
                                             OriginalPurchaseCurrencyCombo);
    DepreciationRateEdit = percentEdit("DepreciationRateEdit");
    MaxDepreciationEdit = percentEdit("MaxDepreciationEdit");
    SurchargeEdit = percentEdit("SurchargeEdit");
    BindingCostEdit = currencyEdit("BindingCostEdit");
    LaminationCostEdit = currencyEdit("LaminationCostEdit");
    AcquisitionDateTimePicker = new TDateTimePicker(this);
    AcquisitionDateTimePicker->SetName("AcquisitionDateTimePicker");
    AcquisitionDateTimePicker->SetKind(TDateTimeKind::dtkDate);
    AcquisitionDateTimePicker->OnExit = [this](TObject*) { AcquisitionDateTimePickerExit(); };
    SurchargeAmountLabel = new TLabel(this);
    SurchargeAmountLabel->SetName("SurchargeAmountLabel");
    TotalReplacementCostLabel = new TLabel(this);
    TotalReplacementCostLabel->SetName("TotalReplacementCostLabel");
    auto& costs = ReplacementCostGroup->SetFormLayout();
    costs.AddRow(InvoiceUnitPriceLabel, InvoiceUnitPriceEdit);
    costs.AddRow(OriginalPurchasePriceLabel, OriginalPurchasePriceEdit);
    costs.AddRow(OriginalPurchaseCurrencyLabel, OriginalPurchaseCurrencyCombo);
    costs.AddRow(LabelFor(this, "DepreciationRateLabel", "&Depreciation Rate (Per Year):", DepreciationRateEdit),
                 DepreciationRateEdit);
    costs.AddRow(LabelFor(this, "MaxDepreciationLabel", "&Maximum Depreciation:", MaxDepreciationEdit),
                 MaxDepreciationEdit);
    costs.AddRow(LabelFor(this, "SurchargeLabel", "S&urcharge:", SurchargeEdit), SurchargeEdit);
    costs.AddRow(LabelFor(this, "BindingCostLabel", "&Binding Cost:", BindingCostEdit), BindingCostEdit);
    costs.AddRow(LabelFor(this, "LaminationCostLabel", "&Lamination Cost:", LaminationCostEdit), LaminationCostEdit);
    costs.AddRow(LabelFor(this, "ReceiptDateLabel", "&Receipt Date:", AcquisitionDateTimePicker),
                 AcquisitionDateTimePicker);
    costs.AddRow(LabelFor(this, "SurchargeAmountCaption", "Surcharge Amount:", nullptr), SurchargeAmountLabel);
    costs.AddRow(LabelFor(this, "TotalReplacementCostCaption", "Total Replacement Cost:", nullptr),
                 TotalReplacementCostLabel);

    ContinueButton = new TButton(this);
    ContinueButton->SetName("ContinueButton");
    ContinueButton->SetCaption("&Continue");
    ContinueButton->SetDefault(true);
    ContinueButton->OnClick = [this](TObject*) { ContinueButtonClick(); };
    EditButton = new TButton(this);
    EditButton->SetName("EditButton");
    EditButton->SetCaption("&Edit");
    EditButton->OnClick = [this](TObject*) { EditButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };

    auto& column = SetColumnLayout();
    column.Add(ItemInfoGroup);
    column.Add(ReplacementCostGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(ContinueButton);
    buttons.Add(EditButton);
    buttons.Add(CancelButton);
    EnableEditing();
}

// The edits are freed before the window's own controller: they leave it then.
TLostDamagedForm::~TLostDamagedForm() = default;

// The shared controller is preferred, and it is asked for on each call after the formats have been
// loaded. The window's own one is made on first need, when there is no shared one, and then kept,
// because edits may hold its address.
TCurrencyController& TLostDamagedForm::Controller()
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

// The currency in which the binding and lamination costs, the fines and the total are expressed;
// USD stands in when the controller names no default.
std::string TLostDamagedForm::Home()
{
    const std::string code = Controller().GetDefaultCurrency();
    return code.empty() ? "USD" : code;
}

// Null after an item was refused and after the window closed, so a caller of ProcessItem can tell
// from it whether the item was loaded.
TPatronLostDamagedItem* TLostDamagedForm::GetRecord() const { return record_; }

// IsOpen passes over a window that has been closed but is still in the screen's list, which must
// not be filled again.
TLostDamagedForm* TLostDamagedForm::FindOpenWindow()
{
    for (TForm* form : Screen().GetForms())
        if (auto* window = dynamic_cast<TLostDamagedForm*>(form); window && window->IsOpen()) return window;
    return nullptr;
}

// Shows the item in the open window if there is one, otherwise in a new one. LoadItem may close
// the window again when the item cannot be charged, so the returned window is not necessarily
// open.
TLostDamagedForm* TLostDamagedForm::ProcessItem(TConnection* connection, bool lost, const std::string& barcode)
{
    TLostDamagedForm* window = FindOpenWindow();
    if (window) {
        // Edit mode would otherwise carry over from the previous item, as nothing else switches it
        // off.
        window->editMode_ = false;
        window->EnableEditing();
    } else {
        window = Create<TLostDamagedForm>(&Application());
    }
    // A null connection leaves the window on the one it has. The connection has to be in place
    // before LoadItem, which closes the window without one.
    if (connection && window->GetConnection() != connection) window->SetConnection(connection);
    window->lost_ = lost;
    window->barcode_ = barcode;
    window->LoadItem();
    return window;
}

// Removes what belongs to the previous item, including the computed cost and the note that a
// request would send. The price, rate and cost inputs are left alone; ShowItem sets those it shows
// for the next item.
void TLostDamagedForm::Clear()
{
    search_.reset();
    record_ = nullptr;
    cost_ = {};
    note_.clear();
    for (TEdit* edit : {TitleEdit, ItemBarcodeEdit, ItemClassEdit, AccessionNumberEdit, CheckOutDateEdit,
                        LaminationStatusEdit, ExchangeRateEdit, OverdueFinesEdit})
        edit->SetText("");
    SurchargeAmountLabel->SetCaption("");
    TotalReplacementCostLabel->SetCaption("");
}

void TLostDamagedForm::LoadItem()
{
    // Registered ahead of the search so that the class is known when the record is read. A record
    // of another type fails the cast below and is treated like no record.
    RegisterLostDamagedRecordClass();
    Clear();
    if (!Connection) {
        Close();
        return;
    }
    // The lost_ flag chooses the name searched here and is sent again with the charge, so
    // ProcessItem sets it before loading.
    search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), lost_ ? "DEFAULT-LOST" : "DEFAULT-DAMAGED",
                                           1, kUseItemBarcode, barcode_);
    // The syntax is asked for in both requests because a record can arrive with the search reply
    // or through a later present.
    search_->GetSearchRequest().SetString(5, kGRS1Syntax);
    search_->GetPresentRequest().SetPreferredRecordSyntax(kGRS1Syntax);
    search_->Execute();
    // A diagnostic is shown but does not end the loading by itself; whether a usable record came
    // back decides that. Only the first diagnostic is reported.
    if (search_->GetDiagnosticCount() > 0) {
        auto* messages = Create<TMsgDispForm>(&Application());
        messages->AddMessage(search_->GetDiagnostic(0)->GetMessage());
        messages->ShowIfNotEmpty();
    }
    // Result positions count from 1. If the barcode finds several records, the first is taken.
    if (search_->GetResultCount() > 0)
        record_ = dynamic_cast<TPatronLostDamagedItem*>(search_->FindRecord(1));
    if (!record_) {
        // A window that showed another item must not charge it now; a new
        // one goes without having been shown.
        search_.reset();
        Close();
        return;
    }
    ShowItem();
}

// Fills the controls from record_, which must not be null. The two refusals come before Show, so a
// new window with an item that cannot be charged closes without having appeared. Each refusal
// clears the record first, leaving nothing to charge.
void TLostDamagedForm::ShowItem()
{
    TPatronLostDamagedItem& record = *record_;
    TitleEdit->SetText(record.GetTitle());
    ItemBarcodeEdit->SetText(record.GetItemBarcode());
    AccessionNumberEdit->SetText(record.GetAccessionNumber());
    LaminationStatusEdit->SetText(LaminationText(record.GetLaminationStatus()));
    TItemClasses classes(Connection);
    ItemClassEdit->SetText(classes.FindByCode(record.GetItemClass()).Name);
    AcquisitionDateTimePicker->SetDate(record.GetAcquisitionDate());
    // A date of zero means there is no check-out to show, and formatting it would print a
    // meaningless date.
    CheckOutDateEdit->SetText(record.GetCheckOutDateTime() > 0 ? FormatDateTime("c", record.GetCheckOutDateTime())
                                                               : "");
    // This text is more than display: ComputeReplacementCost parses the rate back from it, and
    // choosing another purchase currency overwrites it.
    ExchangeRateEdit->SetText(record.GetExchangeRate().ToString());
    OverdueFinesEdit->SetText(
        Controller().FormatAmount(Home(), TCurrencyConverter::AmountOf(record.GetOverdueFines())));

    // -1 marks a rate that was not set. A rate of 0 is accepted and simply means no depreciation.
    if (record.GetDepreciationRate() == -1) {
        Inform(Text("NoDepreciationRate", "Depreciation Rate is not set"));
        Clear();
        Close();
        return;
    }
    std::unique_ptr<TCurrencyUnit> invoice = record.GetInvoiceUnitPrice();
    std::unique_ptr<TCurrencyUnit> original = record.GetOriginalPrice();
    // A price whose digits are zero counts as missing, whatever its scale, so an invoice price of
    // 0.00 gives way to the original purchase price.
    const bool invoiceAmount = invoice && invoice->GetValue().Digits != 0;
    const bool originalAmount = original && original->GetValue().Digits != 0;
    if (!invoiceAmount && !originalAmount) {
        Inform(Text("NoPriceAvailable", "Item is not linked to invoice and does not have a purchase price."));
        Clear();
        Close();
        return;
    }
    // The invoice price wins when both exist. This flag later tells ComputeReplacementCost which
    // edit to read and CheckInput whether the original price needs checking.
    invoicePriceShown_ = invoice != nullptr && invoiceAmount;
    OriginalPurchasePriceLabel->SetVisible(!invoicePriceShown_);
    OriginalPurchasePriceEdit->SetVisible(!invoicePriceShown_);
    OriginalPurchaseCurrencyLabel->SetVisible(!invoicePriceShown_);
    OriginalPurchaseCurrencyCombo->SetVisible(!invoicePriceShown_);
    InvoiceUnitPriceLabel->SetVisible(invoicePriceShown_);
    InvoiceUnitPriceEdit->SetVisible(invoicePriceShown_);
    if (invoicePriceShown_) {
        // The rows below move up into the place of the hidden ones: the
        // layouts give hidden controls no room.
        InvoiceUnitPriceEdit->SetUseAltConversionFactor(true);
        InvoiceUnitPriceEdit->SetCurrencyCode(invoice->GetCurrencyCode());
        InvoiceUnitPriceEdit->SetValue(TCurrencyConverter::AmountOf(invoice->GetValue()));
    } else {
        // original cannot be null here: without an invoice amount, the test above has let the item
        // through only because of an original amount.
        OriginalPurchasePriceEdit->SetUseAltConversionFactor(true);
        OriginalPurchasePriceEdit->SetCurrencyCode(original->GetCurrencyCode());
        OriginalPurchasePriceEdit->SetValue(TCurrencyConverter::AmountOf(original->GetValue()));
        std::vector<std::string> codes;
        Controller().GetCurrencyCodes(codes);
        // Emptied first because a reused window still holds the codes listed for the item before.
        OriginalPurchaseCurrencyCombo->GetItems().Clear();
        for (const std::string& code : codes) OriginalPurchaseCurrencyCombo->GetItems().Add(code);
        if (!record.IsPurchaseDataLocked())
            OriginalPurchaseCurrencyCombo->SetItemIndex(
                OriginalPurchaseCurrencyCombo->GetItems().IndexOf(original->GetCurrencyCode()));
    }
    // The record holds rates in hundredths of a percent: 1250 becomes digits 1250 at scale 2,
    // shown as 12.5. The division by 100 that makes a factor of it belongs to the cost
    // computation.
    DepreciationRateEdit->SetValue(PercentOf(record.GetDepreciationRate()));
    MaxDepreciationEdit->SetValue(PercentOf(record.GetMaxDepreciation()));
    SurchargeEdit->SetValue(PercentOf(record.GetSurcharge()));
    // Both costs count as home-currency amounts, since the computation adds them after the
    // exchange rate has been applied to the price.
    BindingCostEdit->SetCurrencyCode(Home());
    LaminationCostEdit->SetCurrencyCode(Home());
    std::unique_ptr<TCurrencyUnit> binding = record.GetBindingCost();
    std::unique_ptr<TCurrencyUnit> lamination = record.GetLaminationCost();
    // A missing cost becomes 0, which CheckInput then refuses if the lamination status calls for
    // that cost.
    BindingCostEdit->SetValue(binding ? TCurrencyConverter::AmountOf(binding->GetValue()) : 0);
    LaminationCostEdit->SetValue(lamination ? TCurrencyConverter::AmountOf(lamination->GetValue()) : 0);

    SetCaption(std::string("Process Lost/Damaged Item"));
    // Comes after all inputs are set, since the computation reads the controls and not the record.
    ComputeReplacementCost();
    Show();
    // Has to follow Show, because the focus is set only in a visible window.
    EnableEditing();
}

// Applies editMode_ and the record's lock to the inputs. Locked purchase data keeps the original
// price, its currency and the date disabled even in edit mode, while the rates and costs can still
// be changed. Without a record nothing counts as locked.
void TLostDamagedForm::EnableEditing()
{
    const bool locked = record_ && record_->IsPurchaseDataLocked();
    OriginalPurchasePriceEdit->SetEnabled(editMode_ && !locked);
    AcquisitionDateTimePicker->SetEnabled(editMode_ && !locked);
    OriginalPurchaseCurrencyCombo->SetEnabled(editMode_ && !locked);
    // The invoice price stays read-only in every mode.
    InvoiceUnitPriceEdit->SetEnabled(false);
    for (TControl* control : std::initializer_list<TControl*>{DepreciationRateEdit, MaxDepreciationEdit,
                                                             BindingCostEdit, LaminationCostEdit, SurchargeEdit})
        control->SetEnabled(editMode_);
    if (!editMode_ || !GetVisible()) return;
    if (OriginalPurchasePriceEdit->GetVisible() && OriginalPurchasePriceEdit->GetEnabled())
        OriginalPurchasePriceEdit->SetFocus();
    else
        // With an invoice price (or locked purchase data) the costs are what
        // staff come to change.
        BindingCostEdit->SetFocus();
}

// Rebuilds cost_ and its two labels from what the controls hold now, so typed values take effect
// without being written to the record. It runs after loading, on leaving a cost field, on a change
// of currency or date, and once more on Continue.
void TLostDamagedForm::ComputeReplacementCost()
{
    // Field exits can still arrive after Clear, when there is no item to compute for.
    if (!record_) return;
    TReplacementCostInput input;
    // An unreadable rate becomes an empty decimal amount, not the input's default of 1, and the
    // exception does not escape from the event handler that led here.
    try {
        input.ExchangeRate = TDecimalAmount::Parse(ExchangeRateEdit->GetText());
    } catch (const Exception&) {
        input.ExchangeRate = {};
    }
    // The time of day is cut from the acquisition date only. Acquired at 1000.6 and now 1365.2,
    // the difference is 365.2 days and one year counts; uncut it would be 364.6 days and none.
    input.Years = WholeYearsSince(std::floor(AcquisitionDateTimePicker->GetDate()), Now());
    input.Price = invoicePriceShown_ ? InvoiceUnitPriceEdit->GetValue() : OriginalPurchasePriceEdit->GetValue();
    input.DepreciationRate = DepreciationRateEdit->GetValue();
    input.MaxDepreciation = MaxDepreciationEdit->GetValue();
    input.Surcharge = SurchargeEdit->GetValue();
    input.BindingCost = BindingCostEdit->GetValue();
    input.LaminationCost = LaminationCostEdit->GetValue();
    input.Decimals = TCurrencyConverter::DecimalsOf(Controller(), Home());
    // The qualifier is needed because this method has the same name and would hide the free
    // function.
    cost_ = halvex::ComputeReplacementCost(input);
    // The total shown is the rounded one, the same amount that is checked, written in the note and
    // sent.
    TotalReplacementCostLabel->SetCaption(Controller().FormatAmount(Home(), cost_.KeptTotal));
    SurchargeAmountLabel->SetCaption(Controller().FormatAmount(Home(), cost_.SurchargeAmount));
}

// Takes the two costs as the fields show them and the other amounts from cost_, so
// ComputeReplacementCost has to run first. The result stays in note_ for SendRequest.
std::string TLostDamagedForm::BuildNote()
{
    TLostDamagedNoteTexts texts;
    texts.LaminationCostLabel = Text("LaminationCost", "Lamination Cost: ");
    texts.BindingCostLabel = Text("BindingCost", "Binding Cost: ");
    texts.SurchargeLabel = Text("Surcharge", "Surcharge: ");
    texts.DepUnitPriceLabel = Text("DepUnitPrice", "Depreciated Unit Price: ");
    texts.ReplacementCostLabel = Text("ReplacementCost", "Total Replacement Cost: ");
    texts.LaminationCost = LaminationCostEdit->GetText();
    texts.BindingCost = BindingCostEdit->GetText();
    texts.SurchargeAmount = Controller().FormatAmount(Home(), cost_.SurchargeAmount);
    texts.DepreciatedUnitPrice = Controller().FormatAmount(Home(), cost_.DepreciatedUnitPrice);
    texts.Total = Controller().FormatAmount(Home(), cost_.KeptTotal);
    note_ = BuildLostDamagedNote(texts);
    return note_;
}

// Reports the first failed check with one message and returns false; true means the charge may be
// sent. It relies on cost_ being up to date with the controls.
bool TLostDamagedForm::CheckInput()
{
    if (!record_) return false;
    TLostDamagedCheckInput input;
    // A hidden original price is not checked, as its edit may hold a zero or a value left from
    // another item.
    input.OriginalPriceShown = !invoicePriceShown_;
    input.OriginalPrice = OriginalPurchasePriceEdit->GetValue();
    input.LaminationStatus = record_->GetLaminationStatus();
    input.BindingCost = BindingCostEdit->GetValue();
    input.LaminationCost = LaminationCostEdit->GetValue();
    // The rounded total is tested, so a cost that vanishes in rounding is refused too: 0.004 at 2
    // decimals becomes 0.00.
    input.ShownTotal = cost_.KeptTotal;
    input.AcquisitionDate = AcquisitionDateTimePicker->GetDate();
    input.Today = Date();
    // Stays null for the zero total and the future date, which move no focus; the cast below then
    // gives null as well.
    TControl* focus = nullptr;
    switch (CheckLostDamagedInput(input)) {
    case TLostDamagedCheck::Passed: return true;
    case TLostDamagedCheck::NoOriginalPrice:
        Inform(Text("NoOriginalPrice", "Original Purchase Price cannot be zero."));
        focus = OriginalPurchasePriceEdit;
        break;
    case TLostDamagedCheck::NoBindingCost:
        Inform(Text("NoBindingCost", "Binding Cost Required."));
        focus = BindingCostEdit;
        break;
    case TLostDamagedCheck::NoFee: Inform(Text("NoFee", "Total replacement cost cannot be zero.")); break;
    case TLostDamagedCheck::InvalidDate:
        Inform(Text("InvalidDate", "Acquisition date cannot be in the future. Please select a valid date."));
        break;
    case TLostDamagedCheck::NoLaminationCost:
        Inform(Text("NoLaminationCost", "Lamination cost required"));
        focus = LaminationCostEdit;
        break;
    }
    // Outside edit mode the fields are disabled and cannot take the focus, so the message alone
    // has to do.
    if (auto* win = dynamic_cast<TWinControl*>(focus); editMode_ && win && win->GetEnabled() && win->GetVisible() && GetVisible())
        win->SetFocus();
    return false;
}

// Sends the charge and reports the outcome. It needs a record, a connection, and cost_ and note_
// from the same computation, all of which ContinueButtonClick sees to except the connection, which
// LoadItem has required.
void TLostDamagedForm::SendRequest()
{
    auto* messages = Create<TMsgDispForm>(&Application());
    TXarESLostDamagedItemRequest request(Connection);
    request.SetRecordId(record_->GetRecordIdentifier());
    request.SetLost(lost_);
    TCurrencyUnit total;
    total.SetCurrencyCode(Home());
    // The amount is in ten-thousandths: 82.5 is held as 825000 and goes out as a decimal with
    // scale 4 before normalizing.
    total.SetValue(TDecimalAmount{cost_.KeptTotal, CurrencyAmountScale}.Normalized());
    request.SetReplacementCost(total);
    request.SetNote(note_);
    std::unique_ptr<TXarMessage> reply = Connection->SendRequest(request);
    // Each step yields null if the reply is not of the expected kind, so an unexpected or empty
    // reply ends as "not charged" and not as a failed access. The package type is compared before
    // its result is looked at.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    TXarTaskPackageRecord* package = response ? response->GetTaskPackage() : nullptr;
    const bool ours = package && package->GetPackageType() == kLostDamagedPackageOid;
    auto* result = ours ? dynamic_cast<TXarLostDamagedItemResponse*>(package->GetResult()) : nullptr;
    bool charged = false;
    // Diagnostics can sit on the response and on the task's own result. Both are gathered, and
    // either kind prevents the charge from counting as done.
    if (response) {
        for (int i = 0; i < response->GetDiagnosticCount(); ++i)
            messages->AddMessage(response->GetDiagnostic(i)->GetMessage());
    }
    if (result) {
        for (int i = 0; i < result->GetDiagnosticCount(); ++i)
            messages->AddMessage(result->GetDiagnostic(i)->GetMessage());
        // Only a done operation whose task says true has charged the patron.
        charged = response->GetOperationStatus() == 1 && result->GetSuccess() && result->GetDiagnosticCount() == 0 &&
                  response->GetDiagnosticCount() == 0;
    }
    // A failure that brought no diagnostic would otherwise leave the user without any message.
    if (!charged && messages->GetMessageCount() == 0)
        messages->AddMessage(Text("NotCharged", "The server did not charge the item."));
    // response, package and result point into the reply and must not be used after this; charged
    // and the message texts hold what is still needed.
    reply.reset();
    if (charged) {
        // On success the message window was never shown, so it is freed here.
        TComponent::Free(messages);
        Inform(Text("TransactionComplete", "Transaction Complete "));
        Close();
        return;
    }
    // The dialog stays open with its record after a failure, so the values can be changed and
    // Continue pressed again.
    messages->ShowIfNotEmpty();
}

// Recomputes first because a value typed in the field that still has the focus may not have gone
// through its exit handler. The note follows, since it copies the computed amounts, and both are
// simply rebuilt on the next attempt if the check fails.
void TLostDamagedForm::ContinueButtonClick()
{
    if (!record_) return;
    ComputeReplacementCost();
    BuildNote();
    if (CheckInput()) SendRequest();
}

// Edit mode then lasts until ProcessItem reuses the window for another item.
void TLostDamagedForm::EditButtonClick()
{
    editMode_ = true;
    EnableEditing();
}

// Nothing is sent to the server; closing drops the record and lets the window be freed.
void TLostDamagedForm::CancelButtonClick()
{
    Inform(Text("TransactionCanceled", "Lost/Damaged Transaction Canceled"));
    Close();
}

void TLostDamagedForm::CostFieldExit() { ComputeReplacementCost(); }

// A future date is reported and the amounts shown stay as they were. The date itself is not reset,
// but CheckInput will not let it pass on Continue.
void TLostDamagedForm::AcquisitionDateTimePickerExit()
{
    // Both sides are cut to whole days, so today is accepted at any hour.
    if (std::floor(AcquisitionDateTimePicker->GetDate()) > std::floor(Now())) {
        Inform(Text("InvalidDate", "Acquisition date cannot be in the future. Please select a valid date."));
        return;
    }
    ComputeReplacementCost();
}

void TLostDamagedForm::OriginalPurchaseCurrencyComboChange()
{
    // A negative index means no currency is selected, and the rate in place is kept.
    const int index = OriginalPurchaseCurrencyCombo->GetItemIndex();
    if (index < 0) return;
    const std::string code = OriginalPurchaseCurrencyCombo->GetItems().Get(index);
    // The price keeps its number and only its currency changes. With alternative factors of 1.25
    // for GBP and 1 for a USD home currency, the rate text becomes 1.25 and a price of 10 counts
    // as 12.5. The text has to be written before the cost is recomputed from it.
    OriginalPurchasePriceEdit->SetCurrencyCode(code);
    // The rate the cost multiplies the price by, not a converted price.
    ExchangeRateEdit->SetText(TCurrencyConverter::ExchangeRate(Controller(), code, Home()).ToString());
    ComputeReplacementCost();
}

}  // namespace halvex
