/*
 * Requests a purchase order and lets the user choose which of its lines go on an invoice, with
 * price, quantities and status for each. RequestPO sends the search, ReceivePO checks the answer
 * and copies it into Order, and LoadPO drops the lines that cannot be invoiced and fills the grid.
 * ShowLine puts the selected record into the edits and the change handlers write back to that
 * record, with showing_ keeping the two directions apart. After OK, Order holds the result.
 * VendorId, InstitutionId, CurrencyCode, FreightInvoice, ByIssue and Supplemental steer all this,
 * so they must be set before the window is shown.
 */
#include "client/acqz/invoices/add_inv_line_items_form.h"

#include <cctype>
#include <exception>
#include <map>
#include <vector>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_search_isbn_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "components/combo_cell.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/key_redirector.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

// Named, not anonymous: unity builds put this file beside other windows'
// helpers.
namespace add_inv_lines_detail {

constexpr const char* kUnit = "TAcqzAddInvLineItemsForm";
constexpr int32_t kLineStatusesNumber = 10002;
constexpr int32_t kInvoiceStatusesNumber = 10015;
// These are compared with a status's StatusType, not with its id, so a library's own status ids do
// not matter here.
constexpr int32_t kCancelledStatusType = 6;
constexpr int32_t kClosedStatusType = 7;

std::unique_ptr<TCurrencyController>& OwnCurrencies()
{
    // The static lives until the program ends and is shared by all windows of this class, so it
    // outlasts the price controls of any single window.
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

const std::map<std::string, std::string>& UnitDefaults()
{
    // Used when the message lookup has no entry. A key passed to UnitText that is missing here as
    // well is shown to the user as it stands.
    static const std::map<std::string, std::string> texts{
        {"InvalidResponse", "Invalid response was received from the server."},
        {"InvalidVendor", "The purchase order has a different vendor from the one selected."},
        {"NoLineItems", "No line items are selected."},
        {"NoOrderNumber", "Please enter an order number."},
        {"NoQuantity", "Cannot invoice line item with zero quantity at line:"},
        {"UnknownData", "Unknown data type was returned by the server."},
    };
    return texts;
}

std::string TrimBlanks(const std::string& text)
{
    // Only spaces and tabs are cut. A text of nothing but blanks must return early, since the
    // substring below needs a first character.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number, or the fallback for anything else (the key filter keeps
// the edits to digits; a pasted or empty text still counts).
int32_t WholeNumberOr(const std::string& text, int32_t fallback)
{
    const std::string t = TrimBlanks(text);
    // Nine digits at most keep the value inside int32_t: 999999999 fits, while a ten-digit number
    // may not and gets the fallback. Signs and decimal points also lead to the fallback, so "-5"
    // does not give a negative quantity.
    if (t.empty() || t.size() > 9) return fallback;
    for (const char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return fallback;
    return static_cast<int32_t>(std::stol(t));
}

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 may
    // be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The include column takes the module's Yes and No texts, and the common
// spellings of a truth (y/n, true/false, 1/0); anything else is false.
bool IncludeFromText(const std::string& text)
{
    const std::string t = Lower(TrimBlanks(text));
    if (t.empty()) return false;
    // The module's own Yes text is tried first because the grid's combo cell offers it, and it
    // need not be English.
    if (t == Lower(GetYesText())) return true;
    return t == "y" || t == "yes" || t == "true" || t == "1";
}

TDecimalAmount ValueOf(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

std::string CodeOf(const TCurrencyUnit* unit) { return unit ? unit->GetCurrencyCode() : std::string(); }

void ErrorBox(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

std::string JoinNumbers(const std::vector<int32_t>& numbers)
{
    std::string joined;
    for (const int32_t n : numbers) joined += (joined.empty() ? "" : ", ") + std::to_string(n);
    return joined;
}

}  // namespace add_inv_lines_detail

namespace own = add_inv_lines_detail;

std::string TAcqzAddInvLineItemsForm::UnitText(const char* key)
{
    // The lookup can fail in three ways: an empty text, the bare key or the full message key. Each
    // leads on to the built-in defaults.
    const std::string text = GetUnitMessage(own::kUnit, key);
    // Without an entry the lookup answers its own key.
    if (!text.empty() && text != key && text != GetUnitMessageKey(own::kUnit, key)) return text;
    const auto found = own::UnitDefaults().find(key);
    return found != own::UnitDefaults().end() ? found->second : key;
}

TAcqzAddInvLineItemsForm::TAcqzAddInvLineItemsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzAddInvLineItemsForm");
    SetCaption("Add Invoice Line Items");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    IParameterSource* source = nullptr;
    // An invoice window as owner lends its connection, so that the order is requested over the
    // same one; otherwise source stays null and ConnectionOrCurrent chooses. connection_ may still
    // end up null, and RequestPO then does nothing.
    if (auto* window = dynamic_cast<IAcqzInvoiceWindow*>(owner)) source = window->GetInvoiceConnection();
    connection_ = dynamic_cast<TConnection*>(ConnectionOrCurrent(source));

    // These labels start blank and get their text from ShowLine; the minimum width keeps their
    // place in the layout until then.
    auto value = [this](const char* name) {
        auto* made = new TLabel(this);
        made->SetName(name);
        made->SetCaption("");
        made->SetMinSize(90, 0);
        return made;
    };

    POIdLabel = acq_controls::Label(this, "POIdLabel", "Order Number:");
    POIdEdit = new TEdit(this);
    POIdEdit->SetName("POIdEdit");
    POIdLabel->SetFocusControl(POIdEdit);
    LineNumberLabel = acq_controls::Label(this, "LineNumberLabel", "Line Number:");
    LineNumberEdit = new TEdit(this);
    LineNumberEdit->SetName("LineNumberEdit");
    LineNumberEdit->SetMinSize(60, 0);
    LineNumberLabel->SetFocusControl(LineNumberEdit);
    FindBtn = acq_controls::Button(this, "FindBtn", "Request");
    FindBtn->OnClick = [this](TObject*) { FindBtnClick(); };
    SearchISBNBtn = acq_controls::Button(this, "SearchISBNBtn", "Search ISBN \\ ISSN");
    SearchISBNBtn->SetEnabled(false);
    SearchISBNBtn->OnClick = [this](TObject*) { SearchISBNBtnClick(); };

    auto* lineCell = new TWordWrapCell(this);
    lineCell->SetName("LineCell");
    lineCell->SetWordWrap(false);
    lineCell->SetCanModify(false);
    lineCell->SetColor(clWindow);
    auto* titleCell = new TWordWrapCell(this);
    titleCell->SetName("TitleCell");
    titleCell->SetCanModify(false);
    titleCell->SetColor(clWindow);
    auto* includeCell = new TComboCell(this);
    includeCell->SetName("IncludeCell");
    includeCell->SetDataType(TEditDataType::edString);
    includeCell->GetItems().Add(GetYesText());
    includeCell->GetItems().Add(GetNoText());
    LineItemsHalvexGrid = new THalvexGrid(this);
    LineItemsHalvexGrid->SetName("LineItemsHalvexGrid");
    lineCell->SetGrid(LineItemsHalvexGrid);
    titleCell->SetGrid(LineItemsHalvexGrid);
    includeCell->SetGrid(LineItemsHalvexGrid);
    LineItemsHalvexGrid->GetColumns().Clear();
    // The order of the columns is fixed by their use elsewhere: CellText answers for 0 line, 1
    // title and 2 include, and OnSetEditData accepts column 2 only.
    THalvexColumn* lineColumn = LineItemsHalvexGrid->GetColumns().Add();
    lineColumn->SetCaption("Line");
    lineColumn->SetWidth(50);
    lineColumn->SetDefaultCell(lineCell);
    THalvexColumn* titleColumn = LineItemsHalvexGrid->GetColumns().Add();
    titleColumn->SetCaption("Title");
    titleColumn->SetWidth(300);
    titleColumn->SetDefaultCell(titleCell);
    THalvexColumn* includeColumn = LineItemsHalvexGrid->GetColumns().Add();
    includeColumn->SetCaption("");
    includeColumn->SetWidth(60);
    includeColumn->SetDefaultCell(includeCell);
    LineItemsHalvexGrid->SetFixedCols(0);
    LineItemsHalvexGrid->SetFixedRows(1);
    // The heading row plus one blank row; LoadPO sets the number of lines plus one.
    LineItemsHalvexGrid->SetRowLimit(2);
    LineItemsHalvexGrid->SetOptions(DefaultGridOptions | goEditing);
    LineItemsHalvexGrid->SetMinSize(440, 150);
    LineItemsHalvexGrid->SetEnabled(false);
    // The grid keeps no data of its own but asks CellText for each cell. Code that changes a
    // line's Include therefore has to call Invalidate for the change to show.
    LineItemsHalvexGrid->OnGetEditData = [this](TObject*, int col, int row, TVariant& data) {
        data = CellText(col, row);
    };
    LineItemsHalvexGrid->OnSetEditData = [this](TObject*, int col, int row, const TVariant& data) {
        if (col != 2) return;
        if (TXarAcqzPOLineForInvoiceRecord* line = LineOfRow(row)) {
            line->Include = own::IncludeFromText(data.AsString());
            // The check box belongs to the selected line, so an edit in another row must leave it
            // alone.
            if (row == SelectedRow()) IncludeCheckBox->SetChecked(line->Include);
            LineItemsHalvexGrid->Invalidate();
        }
    };
    LineItemsHalvexGrid->OnSelectedCell = [this](TObject*, int, int row) {
        // The heading and the blank row have no line behind them, and selecting them keeps the
        // shown values.
        if (LineOfRow(row)) ShowLine(row);
    };

    LineInfoGroup = new TGroupBox(this);
    LineInfoGroup->SetName("LineInfoGroup");
    LineInfoGroup->SetCaption("Selected Line Item Info:");
    TCurrencyController& currencies = AccountCurrencyController(own::OwnCurrencies());
    QtyOrderedValue = value("QtyOrderedValue");
    QtyReceivedValue = value("QtyReceivedValue");
    QtyInvoicedValue = value("QtyInvoicedValue");
    QtyNotInvoicedValue = value("QtyNotInvoicedValue");
    QtyReceivedLessInvoicedValue = value("QtyReceivedLessInvoicedValue");
    POLineStatusValue = value("POLineStatusValue");
    POLinePriceLabel = new TOvelCurrencyLabel(this);
    POLinePriceLabel->SetName("POLinePriceLabel");
    POLinePriceLabel->SetController(&currencies);
    POLinePriceLabel->SetDisplayZero(true);
    POLineCurrencyValue = value("POLineCurrencyValue");
    {
        auto& info = LineInfoGroup->SetColumnLayout();
        const std::vector<std::pair<const char*, TControl*>> rows = {
            {"Qty Ordered:", QtyOrderedValue},
            {"Qty Received:", QtyReceivedValue},
            {"Qty Previously Invoiced:", QtyInvoicedValue},
            {"Qty Not Invoiced:", QtyNotInvoicedValue},
            {"Qty Received - Qty Invoiced:", QtyReceivedLessInvoicedValue},
            {"PO Line Status:", POLineStatusValue},
            {"PO Line Unit Price:", POLinePriceLabel},
            {"PO Line Currency Type:", POLineCurrencyValue},
        };
        int n = 0;
        for (const auto& [caption, control] : rows) {
            auto& row = info.AddRow();
            // Counts up to give each caption its own component name, LineInfoCaption1 onwards.
            const std::string name = "LineInfoCaption" + std::to_string(++n);
            row.Add(acq_controls::Label(this, name.c_str(), caption));
            row.AddStretch();
            row.Add(control);
        }
    }

    InvoiceInfoGroup = new TGroupBox(this);
    InvoiceInfoGroup->SetName("InvoiceInfoGroup");
    InvoiceInfoGroup->SetCaption("Selected Line Item Invoice Info:");
    InvoicePriceLabel = acq_controls::Label(this, "InvoicePriceLabel", "Invoice Unit Price:");
    InvoicePriceEdit = new TOvelCurrencyEdit(this);
    InvoicePriceEdit->SetName("InvoicePriceEdit");
    InvoicePriceEdit->SetController(&currencies);
    InvoicePriceEdit->SetPrecision(15);
    InvoicePriceEdit->SetMinSize(120, 0);
    // Only the exit handler is set here. OnChange is attached at the end of ShowLine, when a line
    // exists to receive the price.
    InvoicePriceEdit->OnExit = [this](TObject*) { InvoicePriceExit(); };
    InvoicePriceLabel->SetFocusControl(InvoicePriceEdit);
    InvoiceQuantityLabel = acq_controls::Label(this, "InvoiceQuantityLabel", "Invoice Quantity:");
    InvoiceQuantityEdit = new TEdit(this);
    InvoiceQuantityEdit->SetName("InvoiceQuantityEdit");
    InvoiceQuantityEdit->OnChange = [this](TObject*) { InvoiceQuantityChange(); };
    InvoiceQuantityLabel->SetFocusControl(InvoiceQuantityEdit);
    InvoiceStatusLabel = acq_controls::Label(this, "InvoiceStatusLabel", "Invoice Status:");
    InvoiceStatusCombo = new TComboBox(this);
    InvoiceStatusCombo->SetName("InvoiceStatusCombo");
    InvoiceStatusCombo->SetStyle(TComboBoxStyle::csDropDownList);
    InvoiceStatusCombo->SetMinSize(160, 0);
    InvoiceStatusCombo->OnChange = [this](TObject*) { InvoiceStatusChange(); };
    InvoiceStatusLabel->SetFocusControl(InvoiceStatusCombo);
    InvoiceCurrencyValue = value("InvoiceCurrencyValue");
    ReceiveQtyLabel = acq_controls::Label(this, "ReceiveQtyLabel", "Receive Quantity:");
    ReceiveQtyEdit = new TEdit(this);
    ReceiveQtyEdit->SetName("ReceiveQtyEdit");
    ReceiveQtyEdit->OnChange = [this](TObject*) { ReceiveQtyChange(); };
    ReceiveQtyLabel->SetFocusControl(ReceiveQtyEdit);
    IncludeCheckBox = new TCheckBox(this);
    IncludeCheckBox->SetName("IncludeCheckBox");
    IncludeCheckBox->SetCaption("Include Line Item on Invoice");
    IncludeCheckBox->OnClick = [this](TObject*) { IncludeClick(); };
    IncludeAllCheckBox = new TCheckBox(this);
    IncludeAllCheckBox->SetName("IncludeAllCheckBox");
    IncludeAllCheckBox->SetCaption("Include All lines on Invoice");
    // Ticked before OnClick is attached, so that this initial state does not run IncludeAllClick.
    IncludeAllCheckBox->SetChecked(true);
    IncludeAllCheckBox->OnClick = [this](TObject*) { IncludeAllClick(); };
    LocationsMessage1 = acq_controls::Label(this, "LocationsMessage1",
                                            "Invoice and receipt quantities can only be edited from the Locations");
    LocationsMessage1->SetVisible(false);
    LocationsMessage2 = acq_controls::Label(this, "LocationsMessage2", "tab of the Invoice Line Item window.");
    LocationsMessage2->SetVisible(false);
    {
        auto& info = InvoiceInfoGroup->SetColumnLayout();
        auto row = [&info](TControl* caption, TControl* control) {
            auto& made = info.AddRow();
            made.Add(caption);
            made.AddStretch();
            made.Add(control);
        };
        row(InvoicePriceLabel, InvoicePriceEdit);
        info.Add(LocationsMessage1);
        info.Add(LocationsMessage2);
        row(InvoiceQuantityLabel, InvoiceQuantityEdit);
        row(InvoiceStatusLabel, InvoiceStatusCombo);
        row(acq_controls::Label(this, "InvoiceCurrencyCaption", "Invoice Currency Type:"), InvoiceCurrencyValue);
        row(ReceiveQtyLabel, ReceiveQtyEdit);
        info.Add(IncludeCheckBox);
        info.Add(IncludeAllCheckBox);
    }

    OKBtn = acq_controls::Button(this, "OKBtn", "OK");
    OKBtn->SetDefault(true);
    // Stays disabled until LoadPO has at least one line to offer.
    OKBtn->SetEnabled(false);
    // The button has no modal result, unlike Cancel: OKBtnClick closes the window only after the
    // selection passes its checks.
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    ISBNNotFound = new TMessageString(this, "ISBNNotFound", "Isbn/Issn not found.");
    InvoicedExceedsOrdered =
        new TMessageString(this, "InvoicedExceedsOrdered", "Units invoiced exceeds units ordered.  See line numbers:");
    Continue = new TMessageString(this, "Continue", "Do you want to continue?");
    ReceivedExceedsOrdered =
        new TMessageString(this, "ReceivedExceedsOrdered", "Units received exceeds units ordered.  See line numbers: ");
    POInvoiced =
        new TMessageString(this, "POInvoiced", "Order number already invoiced or order has not been received.");
    NoRecords = new TMessageString(this, "NoRecords", "No records were found");

    keys_ = TKeyRedirector::Create();
    // Both quantity edits go through the same filter, which also records that the user typed
    // something.
    keys_->AddEdit(InvoiceQuantityEdit, [this](TObject*, char32_t& key) { QuantityKeyPress(key); });
    keys_->AddEdit(ReceiveQtyEdit, [this](TObject*, char32_t& key) { QuantityKeyPress(key); });
    // Enter in the order or line number asks for the order.
    for (TEdit* edit : {POIdEdit, LineNumberEdit})
        keys_->AddEdit(edit, [this](TObject*, char32_t& key) {
            if (key == U'\r' || key == U'\n') {
                // Clearing the key uses up the Enter, so that the edit does not handle it as well.
                key = 0;
                FindBtnClick();
            }
        });

    auto& column = SetColumnLayout();
    auto& request = column.AddRow();
    request.Add(POIdLabel);
    request.Add(POIdEdit, 1);
    request.Add(LineNumberLabel);
    request.Add(LineNumberEdit);
    request.Add(FindBtn);
    request.Add(SearchISBNBtn);
    column.Add(LineItemsHalvexGrid, 1);
    auto& groups = column.AddRow();
    groups.Add(LineInfoGroup, 1);
    groups.Add(InvoiceInfoGroup, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    ui::SetTabOrder({POIdEdit, LineNumberEdit, FindBtn, SearchISBNBtn, LineItemsHalvexGrid, InvoicePriceEdit,
                     InvoiceQuantityEdit, InvoiceStatusCombo, ReceiveQtyEdit, IncludeCheckBox, IncludeAllCheckBox,
                     OKBtn, CancelBtn});
    SetActiveControl(POIdEdit);
}

TAcqzAddInvLineItemsForm::~TAcqzAddInvLineItemsForm() = default;

void TAcqzAddInvLineItemsForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // Read at each showing rather than in the constructor, as are ByIssue and FreightInvoice,
    // which the owner can set only after the form exists.
    const bool severalLocations = TAcqAllowMultipleLocationsFlag::IsSet(connection_);
    // With several locations the quantities belong to the line window's Locations tab.
    for (TControl* control : std::initializer_list<TControl*>{InvoiceQuantityLabel, InvoiceQuantityEdit,
                                                               ReceiveQtyLabel, ReceiveQtyEdit})
        control->SetVisible(!severalLocations);
    LocationsMessage1->SetVisible(severalLocations);
    LocationsMessage2->SetVisible(severalLocations);
    // When invoicing by issue the user edits nothing per line; ValidateSelection works out the
    // quantities instead.
    LineInfoGroup->SetVisible(!ByIssue);
    InvoiceInfoGroup->SetVisible(!ByIssue);
    InvoicePriceEdit->SetEnabled(FreightInvoice != 1);
    SetActiveControl(POIdEdit);
}

// --- Request -----------------------------------------------------------------------------------

void TAcqzAddInvLineItemsForm::FindBtnClick()
{
    // Enter in the line number edit still arrives here after an order is loaded. The disabled
    // button then stops a second request from replacing Order and the user's changes.
    if (!FindBtn->GetEnabled()) return;
    if (own::TrimBlanks(POIdEdit->GetText()).empty()) {
        MessageDlg(UnitText("NoOrderNumber"), TMsgDlgType::mtInformation, mbOK);
        if (POIdEdit->CanFocus()) POIdEdit->SetFocus();
        SetActiveControl(POIdEdit);
        return;
    }
    RequestPO(POIdEdit->GetText());
}

void TAcqzAddInvLineItemsForm::RequestPO(const std::string& text)
{
    if (!connection_) return;
    try {
        TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(*connection_), -1, text);
        // The line number narrows the search on the server, and LoadPO filters by it once more on
        // the lines that come back.
        if (!own::TrimBlanks(LineNumberEdit->GetText()).empty())
            TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*search, LineNumberEdit->GetText());
        AddFreightTerm(*search, FreightInvoice == 1);
        // The same syntax goes into the search and the present request. ReceivePO depends on it,
        // since a record of another class fails its cast and ends in the UnknownData message.
        search->GetSearchRequest().SetString(5, kPOForInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kPOForInvoiceSyntax);
        search->Execute();
        // Receiving and loading run inside the try as well, so an Exception raised while the lines
        // are prepared also ends in the error box.
        ReceivePO(*search);
    } catch (const Exception& e) {
        own::ErrorBox("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what());
    }
}

void TAcqzAddInvLineItemsForm::ReceivePO(TAPISearch& search)
{
    // Diagnostics come first: when the server reports any, they are shown together and no record
    // is looked at.
    if (search.GetDiagnosticCount() > 0) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        for (int i = 0; i < search.GetDiagnosticCount(); ++i) messages->AddMessage(search.GetDiagnostic(i)->GetMessage());
        messages->ShowIfNotEmpty();
        return;
    }
    // Records are numbered from 1, and only the first one is used.
    if (search.GetResultCount() < 1 || !search.FindRecord(1)) {
        own::ErrorBox(GetFormMessage(this, NoRecords));
        return;
    }
    const auto* po = dynamic_cast<const TXarAcqzPOForInvoice*>(search.FindRecord(1));
    if (!po) {
        own::ErrorBox(UnitText("UnknownData"));
        return;
    }
    // The record is copied because the lines are edited from here on and Order has to outlive the
    // search, which is local to RequestPO.
    Order = TXarAcqzPOForInvoice::CreateCopy(po);
    // A different vendor is refused only when FreightInvoice is 0. Order is emptied so that
    // LineOfRow and ValidateSelection do not go on working with the refused order.
    if (Order->VendorId != VendorId && FreightInvoice == 0) {
        own::ErrorBox(UnitText("InvalidVendor"));
        Order.reset();
        return;
    }
    LoadPO();
    if (InvoicePriceEdit->CanFocus()) {
        InvoicePriceEdit->SetFocus();
        SetActiveControl(InvoicePriceEdit);
    }
}

// --- Loading the order -------------------------------------------------------------------------

void TAcqzAddInvLineItemsForm::LoadPO()
{
    if (!Order || !Order->Lines) return;
    // Both status lists are made anew for each order, since they depend on InstitutionId. The
    // combo's items carry status ids as their objects, which ShowLine and InvoiceStatusChange read
    // back.
    lineStatuses_ = std::make_unique<TAcqzStatuses>(connection_, InstitutionId, own::kLineStatusesNumber);
    invoiceStatuses_ = std::make_unique<TAcqzStatuses>(connection_, InstitutionId, own::kInvoiceStatusesNumber);
    InvoiceStatusCombo->GetItems().Clear();
    invoiceStatuses_->ListStatuses(InvoiceStatusCombo->GetItems());

    const bool receivedOnly = connection_ && TAcquisitionsParameters(connection_).GetMappedFlag10064(InstitutionId);
    // -1 stands for no particular line, which is also what a blank or non-numeric text gives.
    const int32_t wanted = own::WholeNumberOr(LineNumberEdit->GetText(), -1);
    const int32_t defaultStatus = invoiceStatuses_->GetDefaultStatus().Id;
    TXarAcqzPOLineForInvoiceList& lines = *Order->Lines;
    // The loop has no increment because DeleteLine moves the next line to index i. Only a line
    // that is kept reaches the ++i at the end; counting after a deletion would skip a line.
    for (int i = 0; i < lines.GetCount();) {
        TXarAcqzPOLineForInvoiceRecord& line = lines.GetLine(i);
        const int32_t type = lineStatuses_->FindStatus(line.StatusId).StatusType;
        // Clearing Include does not remove the line by itself; the next test does so unless one of
        // its exceptions applies.
        if (type == own::kCancelledStatusType || type == own::kClosedStatusType) line.Include = false;
        const bool byIssues = ByIssue && line.Issues && line.Issues->GetCount() > 0;
        // A line goes when it is not included, or when only received lines may be invoiced and
        // nothing has arrived. An included line with 0 received is deleted if the flag is on, but
        // stays for a supplemental invoice, for FreightInvoice other than 0, for the no-issues
        // payment type, or when invoicing by issue and the line has issues.
        if ((!line.Include || (receivedOnly && line.ReceivedQuantity <= 0)) &&
            Order->PaymentType != kPaymentTypeNoIssues && FreightInvoice == 0 && !Supplemental && !byIssues) {
            lines.DeleteLine(i);
            continue;
        }
        if (wanted != -1 && wanted != line.POLineNumber) {
            lines.DeleteLine(i);
            continue;
        }
        if (Supplemental) {
            // A supplemental invoice starts from the full ordered quantity, whatever was invoiced
            // before: 5 ordered and 5 already invoiced still gives 5.
            line.QuantityToInvoice = line.OrderedQuantity;
            line.Include = true;
        }
        line.InvoiceStatusId = defaultStatus;
        // Only the invoice price is converted, to the invoice's currency. The order price keeps
        // its own currency, which is why ShowLine handles two codes. Without a CurrencyCode the
        // price stays as received.
        if (line.InvoicePrice && !CurrencyCode.empty() && line.InvoicePrice->GetCurrencyCode() != CurrencyCode)
            line.InvoicePrice = ConvertCurrencyUnit(*line.InvoicePrice, CurrencyCode);
        ++i;
    }

    // With every line filtered out the order number and Request stay usable, so the user can try
    // another order in the same window.
    if (lines.GetCount() == 0) {
        LineItemsHalvexGrid->SetRowLimit(2);
        MessageDlg(GetFormMessage(this, POInvoiced), TMsgDlgType::mtInformation, mbOK);
        if (POIdEdit->CanFocus()) POIdEdit->SetFocus();
        SetActiveControl(POIdEdit);
        FindBtn->SetEnabled(true);
        OKBtn->SetEnabled(false);
        LineItemsHalvexGrid->Invalidate();
        return;
    }
    LineItemsHalvexGrid->SetRowLimit(lines.GetCount() + 1);
    // From here on the window is bound to this order: the number and Request are locked together.
    POIdEdit->SetEnabled(false);
    FindBtn->SetEnabled(false);
    LineItemsHalvexGrid->SetEnabled(true);
    OKBtn->SetEnabled(true);
    SearchISBNBtn->SetEnabled(true);
    LineItemsHalvexGrid->Invalidate();
    LineItemsHalvexGrid->SetRow(1);
    // Called directly, so that the first line is shown without relying on the grid to report a
    // selection when the row was already 1.
    ShowLine(LineItemsHalvexGrid->GetRow());
}

TXarAcqzPOLineForInvoiceRecord* TAcqzAddInvLineItemsForm::LineOfRow(int row) const
{
    if (!Order || !Order->Lines || row < 1 || row > Order->Lines->GetCount()) return nullptr;
    return &Order->Lines->GetLine(row - 1);
}

int TAcqzAddInvLineItemsForm::SelectedRow() const { return LineItemsHalvexGrid->GetRow(); }

TXarAcqzPOLineForInvoiceRecord* TAcqzAddInvLineItemsForm::SelectedLine() const { return LineOfRow(SelectedRow()); }

std::string TAcqzAddInvLineItemsForm::CellText(int col, int row) const
{
    if (row == 0) return {};
    const TXarAcqzPOLineForInvoiceRecord* line = LineOfRow(row);
    if (!line) return {};
    switch (col) {
    case 0: return std::to_string(line->POLineNumber);
    case 1: return line->Title;
    case 2: return line->Include ? GetYesText() : GetNoText();
    default: return {};
    }
}

// --- One line ----------------------------------------------------------------------------------

void TAcqzAddInvLineItemsForm::ShowLine(int row)
{
    TXarAcqzPOLineForInvoiceRecord* line = LineOfRow(row);
    if (!line) return;
    // Filling the edits fires their change handlers. While this is set they leave the line alone,
    // so a half-filled window cannot overwrite the record it is being filled from.
    showing_ = true;
    // Starts afresh for each line, so that keys typed for the previous line do not mark this one.
    keysSinceShown_ = false;
    const bool noIssues = Order->PaymentType == kPaymentTypeNoIssues;
    QtyOrderedValue->SetCaption(std::to_string(line->OrderedQuantity));
    QtyReceivedValue->SetCaption(std::to_string(line->ReceivedQuantity));
    QtyInvoicedValue->SetCaption(std::to_string(line->InvoicedQuantity));
    QtyNotInvoicedValue->SetCaption(std::to_string(line->GetQuantityNotInvoiced()));
    QtyReceivedLessInvoicedValue->SetCaption(noIssues ? "0" : std::to_string(line->GetDefaultQuantityToInvoice()));
    POLineStatusValue->SetCaption(lineStatuses_ ? lineStatuses_->FindStatus(line->StatusId).Name : std::string());
    POLineCurrencyValue->SetCaption(own::CodeOf(line->Price.get()));

    const std::string priceCode = own::CodeOf(line->Price.get());
    const std::string invoiceCode = own::CodeOf(line->InvoicePrice.get());
    TDecimalAmount orderValue = own::ValueOf(line->Price.get());
    TDecimalAmount invoiceValue = own::ValueOf(line->InvoicePrice.get());
    if (line->VolumeParts && line->VolumeParts->GetCount() > 0) {
        // Showing a line replaces its own part list with the filtered one. InvoicePriceChange
        // later spreads a typed price over these same parts, so the total shown and the total
        // split cover the same set.
        line->VolumeParts = TXarInvoiceVolumePartList::CreateFiltered(line->VolumeParts.get(), Supplemental, true);
        std::unique_ptr<TCurrencyUnit> orderSum = invoice_money::Zero(priceCode);
        std::unique_ptr<TCurrencyUnit> invoiceSum = invoice_money::Zero(invoiceCode);
        for (int i = 0; i < line->VolumeParts->GetCount(); ++i) {
            // Each part adds its price times its invoice quantity, converted to the currency of
            // the sum: parts of 10.00 for 2 copies and 5.00 for 1 copy show 25.00.
            const TXarInvoiceVolumeRecord& part = line->VolumeParts->GetPart(i);
            if (part.Price)
                invoice_money::AddTo(*orderSum,
                                     invoice_money::Share(invoice_money::ValueIn(*part.Price, priceCode),
                                                          part.InvoiceQuantity, 1));
            // A part without an invoice price of its own counts with its order price.
            const TCurrencyUnit* partInvoice = part.InvoicePrice ? part.InvoicePrice.get() : part.Price.get();
            if (partInvoice)
                invoice_money::AddTo(*invoiceSum,
                                     invoice_money::Share(invoice_money::ValueIn(*partInvoice, invoiceCode),
                                                          part.InvoiceQuantity, 1));
        }
        orderValue = orderSum->GetValue();
        invoiceValue = invoiceSum->GetValue();
    }
    POLinePriceLabel->SetCurrencyCode(priceCode);
    // The label takes the amount as plain digits at the fixed scale CurrencyAmountScale, so a
    // value with another scale has to be rescaled first.
    POLinePriceLabel->SetValue(orderValue.Rescaled(CurrencyAmountScale).Digits);
    priceChangeAttached_ = false;
    ShowAmount(InvoicePriceEdit, invoiceValue, invoiceCode);

    InvoiceQuantityEdit->SetText(std::to_string(line->QuantityToInvoice));
    // Proposes what was received, or the ordered quantity if nothing has been: 5 ordered and 3
    // received gives 3, 5 ordered and 0 received gives 5. The no-issues payment type has nothing
    // to receive and gives 0.
    const int32_t receive = noIssues ? 0 : line->ReceivedQuantity != 0 ? line->ReceivedQuantity : line->OrderedQuantity;
    ReceiveQtyEdit->SetText(std::to_string(receive));
    // SetText runs the change handling only when the text changes.
    line->QuantityToInvoice = own::WholeNumberOr(InvoiceQuantityEdit->GetText(), 0);
    line->ReceiveQuantity = own::WholeNumberOr(ReceiveQtyEdit->GetText(), 0);

    InvoiceCurrencyValue->SetCaption(invoiceCode);
    IncludeCheckBox->SetChecked(line->Include);
    if (invoiceStatuses_) {
        const int index = invoiceStatuses_->IndexOfStatus(line->InvoiceStatusId);
        if (index >= 0) {
            // A line whose status is not in the list takes the first entry below, and its record
            // is changed along with the combo so that the two agree.
            InvoiceStatusCombo->SetItemIndex(index);
        } else if (InvoiceStatusCombo->GetItems().GetCount() > 0) {
            InvoiceStatusCombo->SetItemIndex(0);
            line->InvoiceStatusId = ObjectId(InvoiceStatusCombo->GetItems().GetObject(0));
        }
    }
    // Cleared only after the last control is filled; from here on changes count as the user's.
    showing_ = false;
    priceChangeAttached_ = true;
    InvoicePriceEdit->OnChange = [this](TObject*) { InvoicePriceChange(); };
}

void TAcqzAddInvLineItemsForm::InvoicePriceChange()
{
    // Both marks have to allow it, so an amount set by ShowLine is not taken for a typed price.
    if (!priceChangeAttached_ || showing_) return;
    TXarAcqzPOLineForInvoiceRecord* line = SelectedLine();
    if (!line) return;
    const TDecimalAmount typed = EditAmount(InvoicePriceEdit);
    const std::string code = InvoicePriceEdit->GetCurrencyCode();
    if (line->VolumeParts && line->VolumeParts->GetCount() > 0) {
        // The typed amount is the line's total: each part's copy gets an
        // equal share of the copies invoiced, so the shown sum reads back.
        int64_t copies = 0;
        // Copies are counted over all parts. With 30.00 typed and parts of 2 and 1 copies, each
        // copy gets 10.00, and ShowLine adds up 20.00 and 10.00 to 30.00 again.
        for (int i = 0; i < line->VolumeParts->GetCount(); ++i) copies += line->VolumeParts->GetPart(i).InvoiceQuantity;
        // With no copies at all the amount is divided among the parts instead, which also avoids a
        // division by zero.
        if (copies <= 0) copies = line->VolumeParts->GetCount();
        const TDecimalAmount share = invoice_money::Share(typed, 1, copies);
        for (int i = 0; i < line->VolumeParts->GetCount(); ++i) {
            TXarInvoiceVolumeRecord& part = line->VolumeParts->GetPart(i);
            // A new unit in the edit's currency replaces the part's old price, so an amount is not
            // stored under a currency code left from before.
            part.InvoicePrice = invoice_money::Zero(code);
            part.InvoicePrice->SetValue(share);
        }
        return;
    }
    line->InvoicePrice = invoice_money::Zero(code);
    line->InvoicePrice->SetValue(typed);
}

void TAcqzAddInvLineItemsForm::InvoicePriceExit()
{
    // Enabled first, so that a price corrected to within the variance frees the box again. The
    // tick is not restored; the user has to set it.
    IncludeCheckBox->SetEnabled(true);
    TXarAcqzPOLineForInvoiceRecord* line = SelectedLine();
    if (!line || !line->InvoicePrice || !line->Price) return;
    // A price too far above the order price takes the line off the invoice and locks the box. Both
    // prices are needed for the comparison, so a line lacking one is left as it is.
    if (InvoicePriceExceedsVariance(*line->InvoicePrice, *line->Price, connection_)) {
        IncludeCheckBox->SetChecked(false);
        IncludeCheckBox->SetEnabled(false);
        line->Include = false;
        LineItemsHalvexGrid->Invalidate();
    }
}

// While a line is being shown, ShowLine itself gives it the shown values.
void TAcqzAddInvLineItemsForm::InvoiceQuantityChange()
{
    TXarAcqzPOLineForInvoiceRecord* line = showing_ ? nullptr : SelectedLine();
    if (!line) return;
    // An empty or pasted non-numeric text counts as 0, which ValidateSelection later reports for
    // an included line.
    line->QuantityToInvoice = own::WholeNumberOr(InvoiceQuantityEdit->GetText(), 0);
    // Only keys typed into this line's edit mark it; showing a line does not.
    if (keysSinceShown_) line->ReceiveQuantityEntered = true;
}

void TAcqzAddInvLineItemsForm::ReceiveQtyChange()
{
    TXarAcqzPOLineForInvoiceRecord* line = showing_ ? nullptr : SelectedLine();
    if (!line) return;
    line->ReceiveQuantity = own::WholeNumberOr(ReceiveQtyEdit->GetText(), 0);
    if (keysSinceShown_) line->ReceiveQuantityEntered = true;
}

void TAcqzAddInvLineItemsForm::InvoiceStatusChange()
{
    TXarAcqzPOLineForInvoiceRecord* line = showing_ ? nullptr : SelectedLine();
    const int index = InvoiceStatusCombo->GetItemIndex();
    // The index is -1 while nothing is selected, and there is then no item object to read an id
    // from.
    if (!line || index < 0) return;
    line->InvoiceStatusId = ObjectId(InvoiceStatusCombo->GetItems().GetObject(index));
}

void TAcqzAddInvLineItemsForm::QuantityKeyPress(char32_t& key)
{
    QuantityTyped = true;
    // Key presses arrive before the change they cause, so the mark is already set when the
    // quantity handlers test it. That is how they tell typing from a text set by the program.
    keysSinceShown_ = true;
    // A key set to 0 is dropped. Backspace has to pass along with the digits, or the user could
    // not correct a quantity.
    if (!((key >= U'0' && key <= U'9') || key == U'\b')) key = 0;
}

void TAcqzAddInvLineItemsForm::IncludeClick()
{
    // ShowLine sets the tick from the record, and that must not count as a click.
    if (showing_) return;
    if (TXarAcqzPOLineForInvoiceRecord* line = SelectedLine()) line->Include = IncludeCheckBox->GetChecked();
    LineItemsHalvexGrid->Invalidate();
}

void TAcqzAddInvLineItemsForm::IncludeAllClick()
{
    const bool all = IncludeAllCheckBox->GetChecked();
    IncludeCheckBox->SetChecked(all);
    // Writes to every line directly, the selected one included, so the result does not depend on
    // the single check box passing its change on.
    if (Order && Order->Lines)
        for (int i = 0; i < Order->Lines->GetCount(); ++i) Order->Lines->GetLine(i).Include = all;
    LineItemsHalvexGrid->Invalidate();
}

// --- Search by standard number -----------------------------------------------------------------

void TAcqzAddInvLineItemsForm::SearchISBNBtnClick()
{
    auto* search = ui::Create<TTAcqzInvoiceSearchISBNISSNForm>(this);
    const TModalResult result = search->ShowModal();
    // The text is copied before the form is freed, since Result goes with it.
    const std::string text = search->Result;
    TComponent::Free(search);
    if (result == mrOk) FindByStandardNumber(text);
}

void TAcqzAddInvLineItemsForm::FindByStandardNumber(const std::string& text)
{
    const std::string wanted = own::TrimBlanks(text);
    if (Order && Order->Lines)
        for (int i = 0; i < Order->Lines->GetCount(); ++i) {
            const std::string& number = Order->Lines->GetLine(i).StandardNumber;
            // Matches from the start of the number, so "97801" finds the first line whose number
            // begins with those digits. An empty search text matches any number and therefore
            // selects the first line.
            if (number.compare(0, wanted.size(), wanted) != 0 || number.size() < wanted.size()) continue;
            LineItemsHalvexGrid->SetRow(i + 1);
            // Fills the edits for the found line directly instead of waiting for the grid to
            // report the new row.
            ShowLine(i + 1);
            if (LineItemsHalvexGrid->CanFocus()) LineItemsHalvexGrid->SetFocus();
            SetActiveControl(LineItemsHalvexGrid);
            return;
        }
    own::ErrorBox(GetFormMessage(this, ISBNNotFound));
}

// --- OK ----------------------------------------------------------------------------------------

void TAcqzAddInvLineItemsForm::OKBtnClick()
{
    // In-place editing in the grid ends before the lines are checked, so that no cell is still
    // open when the window closes.
    LineItemsHalvexGrid->SetEditorMode(false);
    if (ValidateSelection()) SetModalResult(mrOk);
}

bool TAcqzAddInvLineItemsForm::ValidateSelection()
{
    if (!Order || !Order->Lines) return false;
    // The line numbers are gathered over the whole order first, so that each kind of problem is
    // asked about once with all its lines, not line by line.
    std::vector<int32_t> zero;
    std::vector<int32_t> overInvoiced;
    std::vector<int32_t> overReceived;
    bool anyIncluded = false;
    for (int i = 0; i < Order->Lines->GetCount(); ++i) {
        TXarAcqzPOLineForInvoiceRecord& line = Order->Lines->GetLine(i);
        if (line.Include) anyIncluded = true;
        if (ByIssue) {
            // Invoicing by issue sets the quantity to what is still open, for included and other
            // lines alike: 5 ordered and 2 invoiced gives 3, 5 ordered and 7 invoiced gives 0. The
            // quantity checks below are skipped for these lines.
            const int32_t open = line.OrderedQuantity - line.InvoicedQuantity;
            line.QuantityToInvoice = open < 1 ? 0 : open;
            continue;
        }
        if (!line.Include) continue;
        if (line.QuantityToInvoice < 1) zero.push_back(line.POLineNumber);
        // With 5 ordered, 3 already invoiced and 3 more to invoice, 6 exceeds 5 and the line is
        // listed. Supplemental invoices are exempt, because LoadPO proposes the full ordered
        // quantity again.
        if (!Supplemental && line.OrderedQuantity < line.InvoicedQuantity + line.QuantityToInvoice)
            overInvoiced.push_back(line.POLineNumber);
        if (line.OrderedQuantity < line.ReceiveQuantity) overReceived.push_back(line.POLineNumber);
    }
    auto ask = [this](const std::string& message, const std::vector<int32_t>& list) {
        const std::string text = message + " " + own::JoinNumbers(list) + " " + GetFormMessage(this, Continue);
        return MessageDlg(text, TMsgDlgType::mtError, mbYesNo) == mrYes;
    };
    // The questions come one after the other, and the first refusal returns to the open window
    // with the entries kept.
    if (!zero.empty() && !ask(UnitText("NoQuantity"), zero)) return false;
    if (!overInvoiced.empty() && !ByIssue && !ask(GetFormMessage(this, InvoicedExceedsOrdered), overInvoiced))
        return false;
    if (!overReceived.empty() && !ask(GetFormMessage(this, ReceivedExceedsOrdered), overReceived)) return false;
    // Without an included line the three lists are empty, so this is then the only message. It
    // cannot be overridden.
    if (!anyIncluded) {
        MessageDlg(UnitText("NoLineItems"), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    return true;
}

}  // namespace halvex
