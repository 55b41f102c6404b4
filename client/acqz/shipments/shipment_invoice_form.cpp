/*
 * Shows one shipment invoice of a shipper, lets the user change its status, currency, date, total
 * and shipments, and sends it to the server. The controls write into record_, and the tree holds
 * no texts of its own but asks Cell for them. Whenever the total or the set of lines changes,
 * TakeTotal, DistributeTotal and AdjustLastLine must run in that order: the first works out the
 * price per piece, the second gives each line its plain amount, the third corrects the lines so
 * that they add up to the total. Saving is asynchronous, and HandleServerMessage deals with the
 * answer. The record number tells an insert (-1) from a replace.
 */
#include "client/acqz/shipments/shipment_invoice_form.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <utility>

#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/acqz/shipments/shipments_available_form.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/date_time.h"
#include "utilities/text_routines.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// n / d (d > 0) rounded half to even.
int64_t DivideHalfEven(int64_t n, int64_t d)
{
    // Integer division cuts toward zero, so q is the candidate nearer zero and r has the sign of
    // n. Rounding can then only move q one step away from zero.
    int64_t q = n / d;
    const int64_t r = n % d;
    if (r != 0) {
        // Twice the remainder against d tells below, at or above the half without fractions. 5 / 2
        // has q = 2 and is exactly at the half, so the even 2 stays; 7 / 2 has q = 3 and becomes
        // 4. The direction is taken from n because q may be 0 and have no sign: -2 / 3 starts at 0
        // and becomes -1.
        const int64_t twice = 2 * std::llabs(r);
        if (twice > d || (twice == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    }
    return q;
}

int64_t Pow10(int32_t n)
{
    // An exponent of 0 or less gives 1. The result has to fit into 64 bits, so exponents up to 18
    // are possible.
    int64_t value = 1;
    for (int32_t i = 0; i < n; ++i) value *= 10;
    return value;
}

// Amounts in these functions are whole numbers at this decimal scale, and values from elsewhere go
// through Rescaled first. Digits of two amounts may be added or compared only because both have
// this scale.
constexpr int32_t kPriceScale = CurrencyAmountScale;
// The one status in which UpdateAutoPayment lets the box be ticked.
constexpr int32_t kAutoPaymentStatus = 5;

}  // namespace

// Splits a total over lines by their pieces so that the amounts add up to it exactly. All lines
// but the last get price times pieces, rounded to what the currency can show, and the last gets
// the remainder. For 10.00 over lines of 1 and 2 pieces with 2 decimals, the first gets 3.33 and
// the second 6.67. With no lines there are no amounts and the price is 0.
TShipmentInvoiceSpread SpreadShipmentInvoiceTotal(const TDecimalAmount& total, const std::vector<int32_t>& pieces,
                                                  int32_t decimals)
{
    TShipmentInvoiceSpread spread;
    const int64_t cents = total.Rescaled(kPriceScale).Digits;
    int64_t allPieces = 0;
    for (int32_t p : pieces) allPieces += p;
    // The price keeps the full scale and is not rounded to the currency's decimals; only the line
    // amounts are. With no pieces at all the price is 0, which avoids a division by zero, and the
    // whole total then falls to the last line.
    spread.PricePerPiece = {allPieces == 0 ? 0 : DivideHalfEven(cents, allPieces), kPriceScale};
    // The clamp keeps the exponent below between 0 and the scale, whatever number of decimals the
    // currency reports.
    const int32_t places = std::clamp(decimals, 0, kPriceScale);
    // The step is the currency's smallest unit counted in digits of the price scale. Dividing by
    // it, rounding and multiplying back leaves a multiple of that unit: hundredths for 2 decimals,
    // whole units for 0.
    const int64_t step = Pow10(kPriceScale - places);
    int64_t sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        int64_t amount = 0;
        if (i + 1 < pieces.size()) amount = DivideHalfEven(spread.PricePerPiece.Digits * pieces[i], step) * step;
        else amount = cents - sum;
        sum += amount;
        spread.Amounts.push_back({amount, kPriceScale});
    }
    return spread;
}

// Builds the controls and ties them to the methods. The record, the vendor and the search come
// later, in OpenInvoice, so handlers that touch record_ have to test it first.
TQelShipmentInvoiceForm::TQelShipmentInvoiceForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("QelShipmentInvoiceForm");
    SetCaption("Shipment Invoice - ");
    Add = new TMessageString(this, "Add", "Add");
    Update = new TMessageString(this, "Update", "Update");
    View = new TMessageString(this, "View", "View");
    EmptyInvoice = new TMessageString(this, "EmptyInvoice", "Please insert at least one shipment to save invoice");
    InvoiceAdded = new TMessageString(this, "InvoiceAdded", "Invoice was added successfully -");
    InvoiceUpdated = new TMessageString(this, "InvoiceUpdated", "Invoice updated successfully -");
    SelectShipment = new TMessageString(this, "SelectShipment", "Please select a shipment");
    NoShipmentLeft =
        new TMessageString(this, "NoShipmentLeft", "All uninvoiced shipments already have been added in the invoice");
    TotalTooLong = new TMessageString(this, "TotalTooLong", "The invoice total cannot have more than 14 digits.");

    InvoiceGroupBox = new ui::TGroupBox(this);
    InvoiceGroupBox->SetName("InvoiceGroupBox");
    InvoiceGroupBox->SetCaption("Invoice  Information");
    InvoiceCaption = acq_controls::Label(this, "InvoiceCaption", "Invoice:");
    InvoiceLabel = acq_controls::Label(this, "InvoiceLabel", "");
    ShipperCaption = acq_controls::Label(this, "ShipperCaption", "Shipper:");
    ShipperDataLabel = acq_controls::Label(this, "ShipperDataLabel", "");
    StatusCaption = acq_controls::Label(this, "StatusCaption", "Status");
    StatusCombo = new ui::TComboBox(this);
    StatusCombo->SetName("StatusCombo");
    StatusCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    StatusCombo->SetHelpContext(3962);
    StatusCombo->OnChange = [this](ui::TObject*) { StatusComboChange(); };
    CurrencyCaption = acq_controls::Label(this, "CurrencyCaption", "Currency:");
    CurrencyCombo = new TOvelCurrencyComboBox(this);
    CurrencyCombo->SetName("CurrencyCombo");
    CurrencyCombo->SetHelpContext(3960);
    CurrencyCombo->SetController(GetSharedCurrencyController());
    CurrencyCombo->SetCurrencyCode("USD");
    // The order is needed: ConvertTotal reads the old currency from the total's edit, and
    // ApplyCurrency overwrites it. The other way round, source and target would be the same and
    // the amount would keep its number under a new currency.
    CurrencyCombo->OnChange = [this](ui::TObject*) {
        ConvertTotal();
        ApplyCurrency();
    };
    DateCaption = acq_controls::Label(this, "DateCaption", "Invoice Date:");
    InvoiceDatePicker = new ui::TDateTimePicker(this);
    InvoiceDatePicker->SetName("InvoiceDatePicker");
    InvoiceDatePicker->SetHelpContext(3961);
    InvoiceDatePicker->OnChange = [this](ui::TObject*) {
        if (record_) record_->SetInvoiceDate(InvoiceDatePicker->GetDate());
    };
    TotalCaption = acq_controls::Label(this, "TotalCaption", "Invoice Total:");
    InvoiceTotalCurrencyEdit = new TOvelCurrencyEdit(this);
    InvoiceTotalCurrencyEdit->SetName("InvoiceTotalCurrencyEdit");
    InvoiceTotalCurrencyEdit->SetController(GetSharedCurrencyController());
    InvoiceTotalCurrencyEdit->SetCurrencyCode("USD");
    InvoiceTotalCurrencyEdit->OnChange = [this](ui::TObject*) { TotalChanged(); };

    LinesGroupBox = new ui::TGroupBox(this);
    LinesGroupBox->SetName("LinesGroupBox");
    LinesGroupBox->SetCaption("Shipments");
    InvoiceRecordTree = new ui::TStringTree(this);
    InvoiceRecordTree->SetName("InvoiceRecordTree");
    InvoiceRecordTree->SetRowSelect(true);
    InvoiceRecordTree->SetHelpContext(3973);
    InvoiceRecordTree->SetMinSize(640, 150);
    // The positions of these columns are the column numbers used in Cell; Total Cost is number 4
    // there. Moving or adding a column means changing Cell and TotalCostText as well.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Shipment ID", 120}, {"Tracking Number", 150}, {"Shipment Date", 160}, {"Pieces", 70}, {"Total Cost", 120}})
        InvoiceRecordTree->AddColumn(caption, width);
    // Only nodes at the top level stand for invoice lines, and their index is the index of the
    // line in the record. Any other node gets an empty text.
    InvoiceRecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node && !node->Parent ? Cell(node->Index(), column) : std::string();
    };
    InsertButton = acq_controls::Button(this, "InsertButton", "Insert", 3966);
    InsertButton->OnClick = [this](ui::TObject*) { InsertButtonClick(); };
    ViewDetailsButton = acq_controls::Button(this, "ViewDetailsButton", "View  Details", 3967);
    ViewDetailsButton->OnClick = [this](ui::TObject*) { ViewDetailsButtonClick(); };
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete", 3968);
    DeleteButton->OnClick = [this](ui::TObject*) { DeleteButtonClick(); };
    AutoPaymentCheckBox = new ui::TCheckBox(this);
    AutoPaymentCheckBox->SetName("AutoPaymentCheckBox");
    AutoPaymentCheckBox->SetCaption("Auto Payment");
    AutoPaymentCheckBox->SetHelpContext(3965);
    AutoPaymentCheckBox->OnClick = [this](ui::TObject*) {
        if (record_) record_->SetAutoPayment(AutoPaymentCheckBox->GetChecked());
    };
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", 3969);
    SaveButton->OnClick = [this](ui::TObject*) { SaveButtonClick(); };
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", 0);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };

    auto& column = SetColumnLayout();
    auto& idRow = column.AddRow();
    idRow.Add(InvoiceCaption);
    idRow.Add(InvoiceLabel, 1);
    idRow.Add(ShipperCaption);
    idRow.Add(ShipperDataLabel, 1);
    auto& statusRow = column.AddRow();
    statusRow.Add(StatusCaption);
    statusRow.Add(StatusCombo, 1);
    statusRow.Add(CurrencyCaption);
    statusRow.Add(CurrencyCombo, 1);
    auto& dateRow = column.AddRow();
    dateRow.Add(DateCaption);
    dateRow.Add(InvoiceDatePicker, 1);
    dateRow.Add(TotalCaption);
    dateRow.Add(InvoiceTotalCurrencyEdit, 1);
    column.AddRow().Add(InvoiceRecordTree, 1);
    auto& lineButtons = column.AddRow();
    lineButtons.Add(InsertButton);
    lineButtons.Add(ViewDetailsButton);
    lineButtons.Add(DeleteButton);
    lineButtons.AddStretch();
    lineButtons.Add(AutoPaymentCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    // The contents are filled when the window is shown and not here, since the record does not
    // exist yet at this point.
    OnShow = [this](ui::TObject*) { FormShow(); };
    // The window frees itself when closed, so a pointer returned by OpenInvoice must not be used
    // after that.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TQelShipmentInvoiceForm::~TQelShipmentInvoiceForm() = default;

// Opens the window on a record that it then owns, together with the vendor. A request window still
// open is closed first. The connection is set before the status list and the search are made from
// it, and the record is in place before PrepareMode, because that shows the window and FormShow
// reads the record.
TQelShipmentInvoiceForm* TQelShipmentInvoiceForm::OpenInvoice(TConnection* connection, int mode,
                                                              TPartialPtr<TVendorRecord> vendor,
                                                              TPartialPtr<TQelShipmentInvoiceRecord> record)
{
    TQelShipmentInvRequestForm::CloseOpenRequest();
    auto* form = ui::Create<TQelShipmentInvoiceForm>(&ui::Application());
    if (connection) form->SetConnection(connection);
    // Without a connection there is no status list: the combo stays empty and FillHeader selects
    // nothing.
    if (TConnection* own = form->GetConnection()) {
        form->statuses_ = std::make_unique<TAcqzStatuses>(own, own->GetCirculationParameters().GetInstitution(),
                                                          10015);
        form->statuses_->ListStatuses(form->StatusCombo->GetItems());
    }
    form->search_ = std::make_shared<TQelShipmentInvoiceSearchManager>(form->GetConnection());
    form->mode_ = mode;
    form->vendor_ = std::move(vendor);
    form->record_ = std::move(record);
    form->PrepareMode();
    return form;
}

// Puts a record into an open window, or makes the window work out its figures again after its own
// record has changed. A null window is ignored.
void TQelShipmentInvoiceForm::SetInvoice(TQelShipmentInvoiceForm* window, TQelShipmentInvoiceRecord* record)
{
    if (!window) return;
    // A different record passes into the window's ownership. The one it already holds must not be
    // set again, since resetting the pointer to itself would free the record in use.
    if (record != window->record_.get()) window->record_.reset(record);
    window->TakeTotal();
    window->DistributeTotal();
    window->AdjustLastLine();
    window->ApplyCurrency();
    window->RefreshTree();
}

// Sets the window up for its mode and shows it. It is meant to run once per window, since every
// call puts another word in front of the caption: "Shipment Invoice - " becomes "View Shipment
// Invoice - ".
void TQelShipmentInvoiceForm::PrepareMode()
{
    const TMessageString* word = mode_ == kViewMode ? View : mode_ == kUpdateMode ? Update : Add;
    SetCaption(GetFormMessage(this, word) + " " + GetCaption());
    // Off in every mode to begin with; UpdateAutoPayment switches it on later if the record and
    // its status allow it.
    AutoPaymentCheckBox->SetEnabled(false);
    if (mode_ == kAddMode) {
        // A new invoice starts with today's date. SaveInvoice reads the date from the picker, so
        // it reaches the record even if the user never touches it.
        InvoiceDatePicker->SetDate(Date());
    } else if (mode_ == kViewMode) {
        // View Details and Cancel are left out of the list and stay usable in view mode.
        for (ui::TControl* control : std::initializer_list<ui::TControl*>{
                 StatusCombo, CurrencyCombo, InvoiceDatePicker, InvoiceTotalCurrencyEdit, InsertButton, DeleteButton,
                 SaveButton})
            control->SetEnabled(false);
    }
    Show();
    BringToFront();
    // In view mode the edit has just been disabled, and a disabled control cannot take the focus.
    if (InvoiceTotalCurrencyEdit->GetEnabled()) InvoiceTotalCurrencyEdit->SetFocus();
}

// FillHeader comes first because TakeTotal reads the total from the edit that it fills. The two
// steps that divide the total over the lines follow, since they use the price per piece that
// TakeTotal leaves behind.
void TQelShipmentInvoiceForm::FormShow()
{
    FillHeader();
    TakeTotal();
    ApplyCurrency();
    DistributeTotal();
    AdjustLastLine();
    RefreshTree();
}

void TQelShipmentInvoiceForm::UpdateAutoPayment()
{
    // Four conditions must hold together: a record, the server's permission in it, a mode other
    // than view, and the status named above. When one fails, the tick is removed from the record
    // too, so an invoice cannot be sent with a flag the user can no longer see or change.
    // Returning to the right status enables the box but does not bring the tick back.
    const bool allowed = record_ && record_->GetAutoPaymentAllowed() && mode_ != kViewMode &&
                         record_->GetStatus() == kAutoPaymentStatus;
    AutoPaymentCheckBox->SetEnabled(allowed);
    if (!allowed) {
        AutoPaymentCheckBox->SetChecked(false);
        if (record_) record_->SetAutoPayment(false);
    }
}

void TQelShipmentInvoiceForm::FillHeader()
{
    if (!record_) return;
    InvoiceLabel->SetCaption(record_->GetInvoiceId());
    ShipperDataLabel->SetCaption(ShipperVendorName(GetConnection(), record_->GetShipperId()));
    StatusCombo->SetItemIndex(statuses_ ? statuses_->IndexOfStatus(record_->GetStatus()) : -1);
    // Read before UpdateAutoPayment, which may clear the flag in the record. It is put back only
    // if the box came out enabled.
    const bool autoPayment = record_->GetAutoPayment();
    UpdateAutoPayment();
    if (AutoPaymentCheckBox->GetEnabled()) {
        AutoPaymentCheckBox->SetChecked(autoPayment);
        record_->SetAutoPayment(autoPayment);
    }
    if (mode_ == kViewMode || mode_ == kUpdateMode) {
        const TCurrencyUnit& total = record_->GetTotal();
        CurrencyCombo->SetCurrencyCode(total.GetCurrencyCode());
        InvoiceTotalCurrencyEdit->SetCurrencyCode(total.GetCurrencyCode());
        // The edit works in digits at the price scale, so the stored total is rescaled before it
        // goes in.
        InvoiceTotalCurrencyEdit->SetValue(total.GetValue().Rescaled(kPriceScale).Digits);
        InvoiceDatePicker->SetDate(record_->GetInvoiceDate());
    } else if (vendor_ && !vendor_->GetInvoiceCurrency().empty()) {
        // A vendor without an invoice currency leaves the window's own.
        CurrencyCombo->SetCurrencyCode(vendor_->GetInvoiceCurrency());
    }
    // This is the total that TotalChanged goes back to if the user's first entry is too long.
    lastTotal_ = InvoiceTotalCurrencyEdit->GetValue();
}

std::string TQelShipmentInvoiceForm::CurrencyCode() const
{
    // The combo decides; the edit's own currency serves when nothing is chosen in the combo.
    const std::string code = CurrencyCombo->GetCurrencyCode();
    return code.empty() ? InvoiceTotalCurrencyEdit->GetCurrencyCode() : code;
}

int32_t TQelShipmentInvoiceForm::CurrencyDecimals() const
{
    const TCurrencyController* controller = GetSharedCurrencyController();
    const TCurrencyFormat* format = controller ? controller->FindFormat(CurrencyCode()) : nullptr;
    // A currency the controller does not know, or a missing controller, counts as having two
    // decimals.
    return format ? format->GetDecimalDigits() : 2;
}

TDecimalAmount TQelShipmentInvoiceForm::EditTotal() const
{
    return {InvoiceTotalCurrencyEdit->GetValue(), kPriceScale};
}

void TQelShipmentInvoiceForm::TotalChanged()
{
    // Putting the old total back sets the edit from inside its own change handler. The guard makes
    // the change event of that step do nothing.
    if (takingTotal_) return;
    const TCurrencyAmount value = InvoiceTotalCurrencyEdit->GetValue();
    // The length is measured on the whole units, rounded half to even, and a minus sign counts as
    // a character. A total of -12.50 becomes "-12" and has length 3.
    const int64_t whole = DivideHalfEven(value, Pow10(kPriceScale));
    const std::string text = (value < 0 ? "-" : "") + std::to_string(std::llabs(whole));
    if (text.size() > kLongestTotal) {
        // Refused: the edit goes back to the last total it had.
        takingTotal_ = true;
        InvoiceTotalCurrencyEdit->SetValue(lastTotal_);
        takingTotal_ = false;
        ui::MessageDlg(GetFormMessage(this, TotalTooLong), ui::TMsgDlgType::mtError, ui::mbOK);
    } else {
        lastTotal_ = value;
    }
    // These steps run after a refusal as well, and then work from the total that was put back.
    TakeTotal();
    DistributeTotal();
    AdjustLastLine();
}

// Moves the total from the edit into the record and works out the price per piece from the
// record's lines. DistributeTotal and AdjustLastLine depend on both, so this has to run before
// them.
void TQelShipmentInvoiceForm::TakeTotal()
{
    invoiceTotal_ = EditTotal();
    totalPieces_ = 0;
    if (record_)
        for (const auto& line : record_->GetLines()) totalPieces_ += line->GetPieces();
    // Without a record there are no pieces, and the price comes out as 0.
    pricePerPiece_ = SpreadShipmentInvoiceTotal(invoiceTotal_, {totalPieces_}, CurrencyDecimals()).PricePerPiece;
    if (record_) {
        std::vector<int32_t> pieces;
        for (const auto& line : record_->GetLines()) pieces.push_back(line->GetPieces());
        pricePerPiece_ = SpreadShipmentInvoiceTotal(invoiceTotal_, pieces, CurrencyDecimals()).PricePerPiece;
        TCurrencyUnit total;
        total.SetValue(invoiceTotal_);
        total.SetCurrencyCode(CurrencyCode());
        record_->SetTotal(total);
        // The tree gets one node per line, so that its rows match the record after lines were
        // added or removed.
        InvoiceRecordTree->SetRootNodeCount(static_cast<int>(record_->GetLines().size()));
        InvoiceRecordTree->Refresh();
    }
}

// Gives each line the unrounded price, the amount price times pieces, and no adjustment. These
// plain amounts need not add up to the total: 100.00 over three single pieces gives 33.33 and
// further threes on each line, just short of 100. AdjustLastLine closes that gap.
void TQelShipmentInvoiceForm::DistributeTotal()
{
    if (!record_) return;
    for (const auto& line : record_->GetLines()) {
        line->SetUnitPrice(pricePerPiece_);
        line->SetAdjustment({});
        TCurrencyUnit amount;
        amount.SetValue({pricePerPiece_.Digits * line->GetPieces(), kPriceScale});
        amount.SetCurrencyCode(CurrencyCode());
        line->SetAmount(amount);
    }
}

// Sets the adjustment on each line, not just on the last. For 100.00 over three lines of one piece
// and 2 decimals the shares are 33.33, 33.33 and 33.34; each adjustment is the share less the
// plain amount, negative on the first two and positive on the last.
void TQelShipmentInvoiceForm::AdjustLastLine()
{
    if (!record_) return;
    TQelShipmentInvoiceLines& lines = record_->GetLines();
    std::vector<int32_t> pieces;
    for (const auto& line : lines) pieces.push_back(line->GetPieces());
    const TShipmentInvoiceSpread spread = SpreadShipmentInvoiceTotal(record_->GetTotal().GetValue(), pieces,
                                                                     CurrencyDecimals());
    // Each line's adjustment makes it its rounded share; the last takes the rest.
    for (size_t i = 0; i < lines.size(); ++i) {
        // This must be the same price that DistributeTotal gave the lines. With another one, plain
        // amount and adjustment would no longer make up the share. The spread has one amount per
        // line in the same order, so a single index serves both lists.
        const int64_t plain = pricePerPiece_.Digits * lines[i]->GetPieces();
        lines[i]->SetAdjustment({spread.Amounts[i].Digits - plain, kPriceScale});
    }
    InvoiceRecordTree->Refresh();
}

// Throws the old nodes away and creates as many new ones as there are lines. The texts follow
// through OnGetText, so nothing has to be copied into the tree.
void TQelShipmentInvoiceForm::RefreshTree()
{
    if (!record_) return;
    InvoiceRecordTree->Clear();
    InvoiceRecordTree->SetRootNodeCount(static_cast<int>(record_->GetLines().size()));
}

void TQelShipmentInvoiceForm::ApplyCurrency()
{
    const std::string code = CurrencyCombo->GetCurrencyCode();
    // With nothing chosen, the edit and the lines keep the currency they have. Otherwise only the
    // code changes here; the numbers are the business of ConvertTotal.
    if (code.empty()) return;
    InvoiceTotalCurrencyEdit->SetCurrencyCode(code);
    if (record_)
        for (const auto& line : record_->GetLines()) line->SetCurrencyCode(code);
}

void TQelShipmentInvoiceForm::ConvertTotal()
{
    const std::string target = CurrencyCombo->GetCurrencyCode();
    if (target.empty()) return;
    TCurrencyUnit amount;
    amount.SetValue(EditTotal());
    // The edit still has the previous currency at this point, and that is the source of the
    // conversion.
    amount.SetCurrencyCode(InvoiceTotalCurrencyEdit->GetCurrencyCode());
    const std::unique_ptr<TCurrencyUnit> converted = ConvertCurrencyUnit(amount, target);
    InvoiceTotalCurrencyEdit->SetCurrencyCode(target);
    // If no converted amount comes back, the number stays as it was and only its currency changes.
    if (converted) InvoiceTotalCurrencyEdit->SetValue(converted->GetValue().Rescaled(kPriceScale).Digits);
}

void TQelShipmentInvoiceForm::StatusComboChange()
{
    const int index = StatusCombo->GetItemIndex();
    // No selection, or an entry that carries no status object, gives null, and the record keeps
    // its status.
    const auto* status =
        index >= 0 ? dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(index)) : nullptr;
    if (record_ && status) record_->SetStatus(status->Id);
    // Comes after the status is set, because it reads the status from the record.
    UpdateAutoPayment();
}

std::string TQelShipmentInvoiceForm::TotalCostText(int index) { return Cell(index, 4); }

std::string TQelShipmentInvoiceForm::Cell(int index, int column)
{
    if (!record_) return {};
    TQelShipmentInvoiceLines& lines = record_->GetLines();
    // The tree may ask for a row that the record no longer has, for instance between deleting a
    // line and rebuilding the nodes. Such a row is blank.
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    IQelShipmentInvoiceLine& line = *lines[static_cast<size_t>(index)];
    if (column != 4) return ShipmentLineText(line, column);
    line.SetUnitPrice(pricePerPiece_);
    TCurrencyUnit& amount = line.GetAmount();
    // As the general data module formats money: through the shared controller.
    return FormatCurrencyAmountIn(amount.GetCurrencyCode(), amount.GetValue().Rescaled(kPriceScale).Digits);
}

// Asks the server for the shipper's open shipments and offers those not yet on this invoice. The 1
// is the insert flag; the search for a new invoice passes 0. Without a record from the search
// nothing more happens here.
void TQelShipmentInvoiceForm::InsertButtonClick()
{
    if (!record_ || !search_) return;
    search_->SearchUninvoiced(record_->GetInvoiceId(), record_->GetShipperId(), 1);
    TPartialPtr<TQelShipmentInvoiceRecord> found = search_->GetRecord();
    if (!found) return;
    // Lines added since the last save are not known to the server, so it may offer them again.
    // With 2026/2 on the invoice and 2026/2 and 2025/41 in the answer, only 2025/41 remains.
    std::vector<std::string> ours;
    for (const auto& line : record_->GetLines()) ours.push_back(line->GetShipmentId());
    // The loop runs over a copy because DeleteLine changes the record's own list. The copy also
    // keeps each line alive while it is being removed.
    const TQelShipmentInvoiceLines offered = found->GetLines();
    for (const auto& line : offered)
        if (std::find(ours.begin(), ours.end(), line->GetShipmentId()) != ours.end()) found->DeleteLine(*line);
    if (found->GetLines().empty()) {
        ui::MessageDlg(GetFormMessage(this, NoShipmentLeft), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The selection window receives the offer for good, but only a plain pointer to this window's
    // record, which stays owned here.
    TQelShipmentsAvailableForm::ShowForInvoice(GetConnection(), mode_, this, record_.get(), std::move(found));
}

void TQelShipmentInvoiceForm::ViewDetailsButtonClick()
{
    const std::vector<ui::TVirtualNode*> selected = InvoiceRecordTree->GetSelectedNodes();
    // The test for an empty selection has to come first, as front() needs an element. The index is
    // compared with the lines too, so a row without a line counts as no selection.
    if (selected.empty() || !record_ || selected.front()->Index() >= static_cast<int>(record_->GetLines().size())) {
        ui::MessageDlg(GetFormMessage(this, SelectShipment), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    const std::string shipmentId = record_->GetLines()[static_cast<size_t>(selected.front()->Index())]->GetShipmentId();
    // The shipment opens in view mode even when the invoice itself is being edited.
    TBoxShipmentForm::OpenShipment(GetConnection(), TBoxShipmentForm::kViewMode, shipmentId);
}

void TQelShipmentInvoiceForm::DeleteButtonClick()
{
    const std::vector<ui::TVirtualNode*> selected = InvoiceRecordTree->GetSelectedNodes();
    if (selected.empty() || !record_ || selected.front()->Index() >= static_cast<int>(record_->GetLines().size())) {
        ui::MessageDlg(GetFormMessage(this, SelectShipment), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // The shared pointer keeps the line alive through DeleteLine, which receives a reference to
    // the very object that it takes out of the list.
    const std::shared_ptr<IQelShipmentInvoiceLine> line =
        record_->GetLines()[static_cast<size_t>(selected.front()->Index())];
    record_->DeleteLine(*line);
    // The invoice total does not shrink with the line. It is spread again over the lines that are
    // left, and the change reaches the server only with the next Save.
    TakeTotal();
    DistributeTotal();
    AdjustLastLine();
    RefreshTree();
}

void TQelShipmentInvoiceForm::SaveButtonClick()
{
    // An invoice needs at least one shipment, and that is checked before anything is sent.
    if (record_ && record_->GetLines().empty()) {
        ui::MessageDlg(GetFormMessage(this, EmptyInvoice), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    SaveInvoice(false);
}

// Brings the record up to date from the controls and sends it without waiting for the answer. The
// override is false for the user's own Save and true only when HandleAddResponse repeats it after
// a confirmed fund warning.
void TQelShipmentInvoiceForm::SaveInvoice(bool withOverride)
{
    if (!record_ || !GetConnection()) return;
    // This window collects the messages of the record manager. It is shown at the end if there are
    // any, and freed otherwise.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kQelShipmentInvoiceDatabase,
                                 messages->GetReporter());
    const int index = StatusCombo->GetItemIndex();
    if (const auto* status =
            index >= 0 ? dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(index)) : nullptr)
        record_->SetStatus(status->Id);
    // Total, currency and date are read from the controls once more, so the record matches the
    // screen even where no change event has fired, as with the preset date of a new invoice.
    TCurrencyUnit total;
    total.SetValue(EditTotal());
    total.SetCurrencyCode(CurrencyCode());
    record_->SetTotal(total);
    record_->SetInvoiceDate(InvoiceDatePicker->GetDate());
    TPartialPtr<TXarGenericRecord> supplemental;
    if (withOverride) {
        // The fund warning was confirmed.
        supplemental = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
        // The confirmation travels beside the invoice and not in it: a separate record with the
        // element (4,35) set to true.
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(int32_t{35}));
        element->SetContent(ElementValue(true));
        supplemental->GetRoot()->AddElement(std::move(element));
    }
    const TSaveHandler handler = [this](TObject*, TObject* from, std::unique_ptr<TXarMessage> response) {
        // A missing response is passed over, as there is nothing to dispatch.
        if (response) DispatchAPIMessage(from, *response);
    };
    const std::string oid = supplemental ? kUpdateQualifierSyntax : "";
    // A record without a number is inserted and any other replaces the stored one. The number
    // therefore has to be set after a successful insert, or the next Save would store the invoice
    // a second time.
    if (record_->GetRecordNumber() == -1) manager.InsertRecordAsync(record_.get(), oid, supplemental.get(), handler, this);
    else manager.UpdateRecordAsync(record_.get(), oid, supplemental.get(), handler, this);
    if (messages->GetMessageCount() > 0) messages->Show();
    else ui::TComponent::Free(messages);
}

// Takes the server's answer to a save. An add response has its own handler; anything else is
// judged as an extended services answer. After a failure the window stays open with the user's
// entries, and after a success it closes.
void TQelShipmentInvoiceForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* added = dynamic_cast<TXarAddResponse*>(&pdu)) {
        HandleAddResponse(*added);
        return;
    }
    TExtendedServicesValidator validator(&pdu);
    // Both are required: the request must have succeeded and the record must have been processed.
    if (!validator.GetSuccess() || !validator.GetRecordProcessed()) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        if (validator.GetMessages().empty()) messages->AddMessage("The invoice was not saved.");
        else messages->AddMessages(validator.GetMessages());
        messages->Show();
        return;
    }
    // Worked out before the record gets its number below, since after that the test for -1 would
    // fail and the wrong text would be shown.
    const bool added = mode_ == kAddMode || (record_ && record_->GetRecordNumber() == -1);
    if (record_ && record_->GetRecordNumber() == -1) {
        // The next Save replaces what this one stored.
        const std::string& text = validator.GetRecordId();
        // from_chars leaves the 0 in place when the text is no number or too large, and 0 counts
        // as no id.
        int64_t id = 0;
        std::from_chars(text.data(), text.data() + text.size(), id);
        if (id > 0) record_->SetRecordNumber(static_cast<int32_t>(id));
        else SaveButton->SetEnabled(false);
    }
    ui::MessageDlg(GetFormMessage(this, added ? InvoiceAdded : InvoiceUpdated) + " " +
                       (record_ ? record_->GetInvoiceId() : std::string()),
                   ui::TMsgDlgType::mtInformation, ui::mbOK);
    // Closing comes last, because the window is freed with it and its members must not be used
    // afterwards.
    Close();
}

// Unlike the other kind of answer, a success here leaves the window open. The user can save again,
// which makes the new record number, or the disabled button, matter at once.
void TQelShipmentInvoiceForm::HandleAddResponse(TXarAddResponse& response)
{
    if (response.Succeeded()) {
        if (record_ && record_->GetRecordNumber() == -1) {
            if (response.GetNewId() > 0) record_->SetRecordNumber(response.GetNewId());
            else SaveButton->SetEnabled(false);
        }
        ui::MessageDlg(GetFormMessage(this, InvoiceAdded) + " " + (record_ ? record_->GetInvoiceId() : std::string()),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Without a diagnostic there is no condition to choose by, so the response's general text is
    // shown.
    if (!response.HasDiagnostic()) {
        ui::MessageDlg(response.GetText(), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    switch (const int condition = response.GetDiagnosticCondition()) {
    case 3209:
    case 3216:
    case 3217:
    case 3218:
    case 18001:
        // The order of the tests matters: the list of failures is shown for each of the five
        // conditions, and only then is the condition compared. A yes leads to a second save with
        // the override for 18001 alone; for the others the list is just information.
        if (response.HasEncumberExpendList() &&
            ShowEncumbranceFailures(response.GetEncumberExpendList(), condition == 18001) == ui::mrYes &&
            condition == 18001)
            SaveInvoice(true);
        return;
    default:
        ui::MessageDlg(response.GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
}

}  // namespace halvex
