/*
 * Shows a binding invoice with its lines, lets the user correct charges, delete lines and set the
 * status, and saves or prints the result. LoadInvoice takes the first page from the server and
 * FetchTo the later ones; MergePage gathers them all in WorkingRecord, which the tree, the
 * editing, the printing and the saving work on. The line window changes a line object it shares
 * with that record and then has the invoice window work out the total again. Saving goes through
 * SaveInvoice, and the server's answer comes back through HandleServerMessage, which leaves its
 * verdict in saved_. The connection and the mode have to be set before LoadInvoice is called.
 */
#include "client/acqz/binding/binding_invoice_form.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/binding/binding_invoice_output.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/general_data_module.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

constexpr const char* kInvoiceAddedText = "Invoice was added successfully -";
constexpr const char* kOKButtonText = "OK";
// SaveInvoice sends a qualifier of this syntax when the user overrides a refusal; it holds one
// element, kOverrideTag, set to true.
constexpr const char* kOverrideQualifierSyntax = "1.2.840.10003.10.1000.24.2";
constexpr int kOverrideTag = 35;

// The position of a heading is the column number LineText switches on, and it also picks the width
// in the constructor. A column added or moved has to change in all three places.
const char* const kInvoiceColumns[] = {"Line",          "Order - Line No.", "Title",          "Participant",
                                       "Copy",          "Binding",          "Country",        "Size",
                                       "Binding Fee",   "Attribute Fee",    "Correction Fee", "Line Total"};

// Turns the sign of the digits and keeps the scale, so 12.50 held as {1250, 2} becomes {-1250, 2}.
TDecimalAmount BiNegated(const TDecimalAmount& value) { return TDecimalAmount{-value.Digits, value.Scale}; }

// Gives an empty name when there is no connection, no list of binders or no binder with this id.
std::string BiBinderName(TConnection* connection, int32_t binderId)
{
    if (!connection) return "";
    const IListPtr binders = TVendorManagerFactory::GetManager(connection)->GetBinderVendors();
    TVendorMatch match(binderId);
    const IVendorPtr vendor = binders ? FirstMatch<IVendor>(binders, match) : nullptr;
    return vendor ? vendor->GetName() : std::string();
}

// The currency controls take a whole number of units at one fixed scale. At a scale of 4, for
// example, 12.5 would be 125000. The line window's SaveButtonClick converts the other way.
TCurrencyAmount BiCurrencyAmount(const TDecimalAmount& value) { return value.Rescaled(CurrencyAmountScale).Digits; }

}  // namespace

// With the general data module the amount is formatted by its currency, and an empty code counts
// as USD. Without the module the text is two decimals and the code, such as "12.50 GBP", or the
// bare number when the code is empty.
std::string BindingInvoiceMoneyText(const TDecimalAmount& value, const std::string& currency)
{
    if (GeneralDataModule) {
        TCurrencyUnit unit;
        unit.SetValue(value);
        unit.SetCurrencyCode(currency.empty() ? "USD" : currency);
        return GeneralDataModule->FormatCurrencyUnit(unit);
    }
    return value.Rescaled(2).ToString() + (currency.empty() ? "" : " " + currency);
}

// --- the invoice window ------------------------------------------------------

TBindingInvoiceForm::TBindingInvoiceForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindingInvoiceForm");
    SetCaption("Binding Invoice - QEL");
    BinderValue = binding_list_ui::Label(this, "BinderValue", "");
    ListValue = binding_list_ui::Label(this, "ListValue", "");
    InvoiceIdValue = binding_list_ui::Label(this, "InvoiceIdValue", "");
    CurrencyValue = binding_list_ui::Label(this, "CurrencyValue", "");
    TotalLabel = new TOvelCurrencyLabel(this);
    TotalLabel->SetName("TotalLabel");
    TotalLabel->SetController(GetSharedCurrencyController());
    TotalLabel->SetDisplayZero(true);
    StatusCombo = new ui::TComboBox(this);
    StatusCombo->SetName("StatusCombo");
    StatusCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    StatusCombo->OnChange = [this](ui::TObject*) { StatusComboChange(); };
    AutoPaymentCheckBox = new ui::TCheckBox(this);
    AutoPaymentCheckBox->SetName("AutoPaymentCheckBox");
    AutoPaymentCheckBox->SetCaption("Auto Payment");
    AutoPaymentCheckBox->OnClick = [this](ui::TObject*) { AutoPaymentClick(); };
    LineTree = new ui::TStringTree(this);
    LineTree->SetName("LineTree");
    // One width for each entry of kInvoiceColumns, in the same order.
    const int widths[] = {50, 110, 220, 140, 45, 110, 110, 80, 90, 90, 100, 90};
    for (int i = 0; i < 12; ++i) LineTree->AddColumn(kInvoiceColumns[i], widths[i]);
    LineTree->SetRowSelect(true);
    LineTree->SetMinSize(760, 260);
    // The tree stores no texts. It asks for them cell by cell, and a node's index is the place of
    // its line in WorkingRecord, so a change to the lines has to be followed by ShowLines.
    LineTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node ? LineText(node->Index(), column) : std::string();
    };
    LineTree->OnDblClick = [this](ui::TObject*) { EditButtonClick(); };
    EditButton = acq_controls::Button(this, "EditButton", "Edit", [this] { EditButtonClick(); });
    DeleteButton = acq_controls::Button(this, "DeleteButton", "Delete", [this] { DeleteButtonClick(); });
    MoreRecordsButton = acq_controls::Button(this, "MoreRecordsButton", "More Records",
                                             [this] { MoreRecordsButtonClick(); });
    PrintButton = acq_controls::Button(this, "PrintButton", "Print", [this] { PrintButtonClick(); });
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", [this] { SaveButtonClick(); });
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", [this] { Close(); });
    CancelButton->SetCancel(true);

    // Puts a caption and its value side by side, lets the value take the spare width, and ties the
    // caption to the value for keyboard focus.
    const auto labelled = [this](ui::TBoxLayout& row, const char* name, const char* caption, ui::TControl* value) {
        auto* label = binding_list_ui::Label(this, name, caption);
        label->SetFocusControl(value);
        row.Add(label);
        row.Add(value, 1);
    };
    auto& column = SetColumnLayout();
    auto& first = column.AddRow();
    labelled(first, "BinderLabel", "Binder:", BinderValue);
    labelled(first, "ListLabel", "Binding List:", ListValue);
    labelled(first, "InvoiceIdLabel", "Invoice ID:", InvoiceIdValue);
    auto& second = column.AddRow();
    labelled(second, "CurrencyLabel", "Currency:", CurrencyValue);
    labelled(second, "TotalCaption", "Invoice Total:", TotalLabel);
    labelled(second, "StatusLabel", "Status:", StatusCombo);
    second.Add(AutoPaymentCheckBox);
    column.Add(LineTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(EditButton);
    buttons.Add(DeleteButton);
    buttons.AddStretch();
    buttons.Add(MoreRecordsButton);
    buttons.Add(PrintButton);
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(800, 420);
    // Closing frees the window, so nothing may use it after Close, and callers create it with new
    // and do not delete it.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TBindingInvoiceForm::~TBindingInvoiceForm() = default;

void TBindingInvoiceForm::MergePage(TQelBindingInvoiceRecord& page)
{
    // The first page supplies the invoice's own fields. Later pages add lines only, so a status or
    // total changed in the window is not overwritten by the next page.
    if (!WorkingRecord) {
        WorkingRecord = MakePartial<TQelBindingInvoiceRecord>();
        TQelBindingInvoiceRecord& w = *WorkingRecord;
        w.SetRecordNumber(page.GetRecordNumber());
        w.SetInvoiceId(page.GetInvoiceId());
        w.SetBinderId(page.GetBinderId());
        w.SetBindingListNumber(page.GetBindingListNumber());
        w.SetDecimalValue(page.GetDecimalValue());
        w.SetAutoPaymentAllowed(page.IsAutoPaymentAllowed());
        w.SetStatus(page.GetStatus());
        if (TQelBindingAmount* total = page.GetInvoiceTotal())
            w.SetInvoiceTotal({total->GetValue(), total->GetCurrencyCode()});
        w.SetAutoPayment(page.IsAutoPayment());
        w.SetLineCount(page.GetLineCount());
        w.ResetCaches();
        w.GetLines();
    }
    // The page's line list is copied: moving a line takes its element out of the page.
    const TQelBindingInvoiceLines lines = page.GetLines();
    for (const auto& line : lines) {
        WorkingRecord->AddLine(line);
        line->RecomputeTotal();
        // Adds up the line totals as they came from the server, before any edit.
        // RecalculateAndRefresh measures changes against this sum, so each received line has to be
        // added exactly once.
        ReceivedLineSum = AddBindingAmounts(ReceivedLineSum, line->GetLineTotal().Value);
    }
    // Copies are renumbered once all lines of the page are in, because the numbering takes in the
    // lines of earlier pages too.
    RenumberAll();
    ShowTotal();
}

// The numbers are cleared first, so RenumberCopies starts from zeros and not from numbers given
// before a page arrived or a line was deleted.
void TBindingInvoiceForm::RenumberAll()
{
    for (const auto& line : WorkingRecord->GetLines()) line->SetCopyNumber(0);
    WorkingRecord->RenumberCopies();
}

// Without a record or a total the label shows zero and has no currency.
void TBindingInvoiceForm::ShowTotal()
{
    TQelBindingAmount* total = WorkingRecord ? WorkingRecord->GetInvoiceTotal() : nullptr;
    TotalLabel->SetCurrencyCode(total ? total->GetCurrencyCode() : std::string());
    TotalLabel->SetValue(total ? BiCurrencyAmount(total->GetValue()) : 0);
    // A currency the controller has no format for still shows its amount.
    if (TotalLabel->GetCaption().empty() && total)
        TotalLabel->SetCaption(BindingInvoiceMoneyText(total->GetValue(), total->GetCurrencyCode()));
}

// Only the row count is handed over; the texts are asked for later. An edit leaves the count as it
// was, so the tree is told to refresh as well.
void TBindingInvoiceForm::ShowLines()
{
    LineTree->BeginUpdate();
    LineTree->SetRootNodeCount(WorkingRecord ? static_cast<int>(WorkingRecord->GetLines().size()) : 0);
    LineTree->Refresh();
    LineTree->EndUpdate();
}

// Fills and shows the window from the first page. A null page does nothing, and the window stays
// hidden.
void TBindingInvoiceForm::LoadInvoice(TPartialPtr<TQelBindingInvoiceRecord> page)
{
    if (!page) return;
    LastPage = std::move(page);
    // Number of the first line not yet fetched, counted from 1: after a page of 100 lines it is
    // 101.
    NextLine = static_cast<int32_t>(LastPage->GetLines().size()) + 1;
    MergePage(*LastPage);
    TConnection* connection = GetConnection();
    Locations = std::make_unique<TLocationList>(connection, -1);
    Statuses = std::make_unique<TAcqzStatuses>(
        connection, connection ? connection->GetCirculationParameters().GetInstitution() : -1, kBindingInvoiceStatuses);
    Types = std::make_unique<TQelBindingTypeManager>(connection);
    Sizes = std::make_unique<TQelBindingSizeManager>(connection);
    TQelBindingInvoiceRecord& w = *WorkingRecord;
    InvoiceIdValue->SetCaption(w.GetInvoiceId());
    BinderValue->SetCaption(BiBinderName(connection, w.GetBinderId()));
    ListValue->SetCaption(w.GetBindingListNumber());
    TQelBindingAmount* total = w.GetInvoiceTotal();
    CurrencyValue->SetCaption(total ? total->GetCurrencyCode() : std::string());
    StatusCombo->GetItems().Clear();
    Statuses->ListStatuses(StatusCombo->GetItems());
    StatusCombo->SetItemIndex(Statuses->IndexOfStatus(w.GetStatus()));
    // The invoice total as received, or zero when there is none. It stays fixed while lines are
    // edited, as the base for every later recalculation.
    ReceivedTotal = total ? total->GetValue() : TDecimalAmount{0, 0};
    AutoPaymentCheckBox->SetEnabled(w.IsAutoPaymentAllowed());
    // When auto payment is not allowed, the box is disabled and its tick is left alone, whatever
    // the record says.
    if (w.IsAutoPaymentAllowed()) AutoPaymentCheckBox->SetChecked(w.IsAutoPayment());
    // An invoice being added is not paged: its lines are all in the record passed in, and FetchTo
    // refuses this mode too.
    if (Mode == kBindingInvoiceAddMode) {
        MoreRecordsButton->SetVisible(false);
        MoreRecordsButton->SetEnabled(false);
    }
    // Viewing keeps the Save button under the caption OK, and SaveButtonClick then just closes.
    // More Records stays, since a long invoice can still be paged through.
    if (Mode == kBindingInvoiceViewMode) {
        StatusCombo->SetEnabled(false);
        SaveButton->SetCaption(kOKButtonText);
        for (ui::TButton* hidden : {DeleteButton, EditButton, PrintButton, CancelButton}) hidden->SetVisible(false);
    }
    // With 1,000 lines the button is on while NextLine is at most 1000, and goes off when the last
    // page moves it to 1001.
    if (Mode != kBindingInvoiceAddMode) MoreRecordsButton->SetEnabled(NextLine <= w.GetLineCount());
    ShowLines();
    Show();
    // Focusing the first line after the window is shown means Edit and Delete have a line to work
    // on at once.
    if (LineTree->GetFirst()) {
        LineTree->SetFocusedNode(LineTree->GetFirst());
        LineTree->SetFocus();
    }
}

// Gives the text of one cell. The row counts from 0 and is shown from 1 in the first column; a row
// outside the lines gives an empty text.
std::string TBindingInvoiceForm::LineText(int row, int column) const
{
    if (!WorkingRecord || row < 0 || row >= static_cast<int>(WorkingRecord->GetLines().size())) return "";
    const auto& line = WorkingRecord->GetLines()[static_cast<size_t>(row)];
    // All amounts in the row are shown in the currency of the invoice total, not in one read from
    // the line.
    const std::string currency = WorkingRecord->GetInvoiceTotal() ? WorkingRecord->GetInvoiceTotal()->GetCurrencyCode()
                                                                  : std::string();
    const auto money = [&](const TDecimalAmount& value) { return BindingInvoiceMoneyText(value, currency); };
    std::string name;
    switch (column) {
    case 0: return std::to_string(row + 1);
    case 1: return line->GetOrderId() + "-" + std::to_string(line->GetLineNumber());
    case 2: return line->GetTitle();
    case 3: {
        const TLocationItem* location = Locations ? Locations->FindLocation(line->GetLocationId()) : nullptr;
        return location ? location->Name : std::string();
    }
    case 4: return line->GetCopyNumberText();
    case 5:
        if (Types) Types->GetName(line->GetBindingTypeId(), name);
        return name;
    // Two-letter MARC country codes are padded with a blank to three characters, so the code is
    // trimmed before the lookup.
    case 6: return TMARC21CountriesModule::Default().GetCountryName(TStringWizard::TrimSpaces(line->GetCountryCode()));
    case 7:
        if (Sizes) Sizes->GetName(line->GetSizeId(), name);
        return name;
    case 8: return money(line->GetBindingCharge().GetValue());
    case 9: return money(line->GetAttributeTotal().Value);
    case 10: return money(line->GetCorrectionCharge().GetValue());
    case 11: return money(line->GetLineTotal().Value);
    default: return "";
    }
}

// Hands out the line object of WorkingRecord itself, not a copy, so changes made through it are
// changes to the invoice. Null when no row has the focus or its index is past the lines.
std::shared_ptr<TQelBindingInvoiceLine> TBindingInvoiceForm::FocusedLine() const
{
    ui::TVirtualNode* node = LineTree->GetFocusedNode();
    if (!node || !WorkingRecord) return nullptr;
    const auto& lines = WorkingRecord->GetLines();
    const size_t index = static_cast<size_t>(node->Index());
    return index < lines.size() ? lines[index] : nullptr;
}

// The total may cover more than the loaded lines, so it is moved by the change in those lines and
// not replaced by their sum. If the invoice came with 500.00 and its loaded lines with 300.00,
// raising one line by 10.00 gives 310.00 + 500.00 - 300.00 = 510.00. A page that arrives later
// raises both sums alike and leaves the result unchanged.
void TBindingInvoiceForm::RecalculateAndRefresh()
{
    if (!WorkingRecord) return;
    TDecimalAmount sum{0, 0};
    for (const auto& line : WorkingRecord->GetLines()) sum = AddBindingAmounts(sum, line->GetLineTotal().Value);
    sum = AddBindingAmounts(AddBindingAmounts(sum, ReceivedTotal), BiNegated(ReceivedLineSum));
    // The currency is read back from the label, which ShowTotal has set by the time a line can be
    // edited.
    const std::string currency = TotalLabel->GetCurrencyCode();
    WorkingRecord->SetInvoiceTotal({sum, currency});
    ShowTotal();
    ShowLines();
}

// A double click on a row comes here too, so hiding the Edit button is not enough in view mode and
// the mode is tested.
void TBindingInvoiceForm::EditButtonClick()
{
    if (Mode == kBindingInvoiceViewMode) return;
    if (const auto line = FocusedLine()) TBindingInvoiceDetailForm::Open(line, *this);
}

void TBindingInvoiceForm::DeleteButtonClick()
{
    const auto line = FocusedLine();
    if (!line || Mode == kBindingInvoiceViewMode) return;
    // The row is read before the deletion, because refreshing the tree changes its nodes. NextLine
    // is left as it is: it counts the lines the server has sent, not those still in the window.
    const int row = LineTree->GetFocusedNode()->Index();
    WorkingRecord->DeleteLine(line);
    RenumberAll();
    RecalculateAndRefresh();
    const int count = static_cast<int>(WorkingRecord->GetLines().size());
    // The next line moves up into the deleted row and takes the focus. Deleting the last of five
    // rows, index 4, gives min(4, 3), the new last row.
    if (count > 0) LineTree->SetFocusedNode(LineTree->GetRoot(std::min(row, count - 1)));
}

// Copies the chosen status into the record. With nothing chosen, or an entry that carries no
// status object, the record keeps the status it had.
void TBindingInvoiceForm::StatusComboChange()
{
    const int index = StatusCombo->GetItemIndex();
    const auto* status = index < 0 ? nullptr : dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(index));
    if (status && WorkingRecord) WorkingRecord->SetStatus(status->Id);
}

void TBindingInvoiceForm::AutoPaymentClick()
{
    if (WorkingRecord) WorkingRecord->SetAutoPayment(AutoPaymentCheckBox->GetChecked());
}

// Fetches from NextLine up to and including lastLine and merges the result. Does nothing when
// adding an invoice or when all lines are here.
void TBindingInvoiceForm::FetchTo(int32_t lastLine)
{
    // The server counts the invoice's lines: the last one is line count itself.
    if (Mode == kBindingInvoiceAddMode || !WorkingRecord || NextLine > WorkingRecord->GetLineCount()) return;
    // Turned off before the request, so that each early return below leaves it off; it comes on
    // again only if lines were received and more remain.
    MoreRecordsButton->SetEnabled(false);
    TQelBindingInvoiceSearchManager search(GetConnection());
    search.RequestInvoice(WorkingRecord->GetInvoiceId(), WorkingRecord->GetBinderId(), NextLine, lastLine);
    if (!search.HasRecord()) return;
    TPartialPtr<TQelBindingInvoiceRecord> page = search.GetRecord();
    const auto count = static_cast<int32_t>(page->GetLines().size());
    // A page without lines would ask for the same lines for ever.
    if (count == 0) return;
    LastPage = std::move(page);
    // Moves on by the lines received, not by those asked for: if 101 to 150 were requested and 30
    // came, the next request starts at 131.
    NextLine += count;
    MergePage(*LastPage);
    ShowLines();
    MoreRecordsButton->SetEnabled(NextLine <= WorkingRecord->GetLineCount());
}

// Asks for all remaining lines at once and repeats if the server sends fewer. A round that does
// not move NextLine ends the loop, which would otherwise never finish.
void TBindingInvoiceForm::FetchAll()
{
    while (WorkingRecord && Mode != kBindingInvoiceAddMode && NextLine <= WorkingRecord->GetLineCount()) {
        const int32_t before = NextLine;
        FetchTo(WorkingRecord->GetLineCount());
        if (NextLine == before) return;
    }
}

// The range includes both ends, hence the -1: with a page of 50 and NextLine at 101, it asks for
// 101 to 150.
void TBindingInvoiceForm::MoreRecordsButtonClick() { FetchTo(NextLine + kBindingInvoiceMorePage - 1); }

void TBindingInvoiceForm::PrintButtonClick()
{
    if (!WorkingRecord) return;
    // Printing reads WorkingRecord, so the lines still on the server are fetched first.
    if (Mode == kBindingInvoiceUpdateMode) FetchAll();
    PrintQelBindingInvoice(*WorkingRecord, GetConnection());
}

void TBindingInvoiceForm::SaveButtonClick()
{
    // Closing (it frees the window) hands the keyboard to the window below.
    if (Mode == kBindingInvoiceViewMode) {
        Close();
        return;
    }
    if (Mode == kBindingInvoiceUpdateMode) FetchAll();
    // A refused save keeps the window with the corrections.
    if (SaveInvoice(false)) Close();
}

// Sends the invoice and returns whether it was stored. The handler sets saved_ and the value is
// read right after the call, so the result rests on the handler having run by then. withOverride
// adds the qualifier that asks the server to accept what it refused before.
bool TBindingInvoiceForm::SaveInvoice(bool withOverride)
{
    // Cleared first, so that a success from an earlier attempt cannot count for this one; a
    // missing response then also leaves it false.
    saved_ = false;
    if (!WorkingRecord || !GetConnection()) return false;
    auto* messages = ui::Create<TMsgDispForm>(this);
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kBindingInvoiceDatabase,
                                 messages->GetReporter());
    // Takes the status from the combo once more, so the record agrees with what the window shows.
    StatusComboChange();
    TPartialPtr<TXarGenericRecord> qualifier;
    if (withOverride) {
        qualifier = MakePartial<TXarGenericRecord>(kOverrideQualifierSyntax);
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(kOverrideTag));
        element->SetContent(ElementValue(true));
        qualifier->GetRoot()->AddElement(std::move(element));
    }
    const TSaveHandler handler = [this](TObject*, TObject* from, std::unique_ptr<TXarMessage> response) {
        if (response) DispatchAPIMessage(from, *response);
    };
    const std::string oid = qualifier ? kOverrideQualifierSyntax : "";
    // A record number of -1 marks an invoice the server has not stored yet, which is inserted; any
    // other number is updated.
    if (WorkingRecord->GetRecordNumber() == -1)
        manager.InsertRecordAsync(WorkingRecord.get(), oid, qualifier.get(), handler, this);
    else
        manager.UpdateRecordAsync(WorkingRecord.get(), oid, qualifier.get(), handler, this);
    messages->ShowIfNotEmpty();
    return saved_;
}

// Handles the answer to an insertion: success, a refusal the user may override, or an error that
// is just shown. In the last two cases saved_ stays false unless an override succeeds.
void TBindingInvoiceForm::TakeAddResponse(TXarAddResponse& response)
{
    if (response.Succeeded()) {
        saved_ = true;
        // A negative id means the answer carries none, and the record keeps its number. Otherwise
        // the new number makes any later save an update.
        if (response.GetNewId() >= 0) WorkingRecord->SetRecordNumber(response.GetNewId());
        ui::MessageDlg(std::string(kInvoiceAddedText) + " " + WorkingRecord->GetInvoiceId(),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    const int condition = response.GetDiagnosticCondition();
    if (condition == 3209 || condition == 3216 || condition == 3217 || condition == 3218 || condition == 18001) {
        // Answering Yes sends the invoice again with the override. This runs inside the handler of
        // the first SaveInvoice, and both calls use the same saved_, so the first one returns the
        // outcome of the second.
        if (response.HasEncumberExpendList() &&
            ShowEncumbranceFailures(response.GetEncumberExpendList(), condition == 18001) == ui::mrYes)
            SaveInvoice(true);
        return;
    }
    ui::MessageDlg(response.GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
}

// An add response has its own handling. Any other message is read as an extended services answer,
// whose success flag decides saved_ and whose last message, if there is one, is shown even on
// success.
void TBindingInvoiceForm::HandleServerMessage(TXarPDU& pdu)
{
    if (auto* add = dynamic_cast<TXarAddResponse*>(&pdu)) {
        TakeAddResponse(*add);
        return;
    }
    TExtendedServicesValidator validator(&pdu);
    saved_ = validator.GetSuccess();
    const std::vector<std::string>& messages = validator.GetMessages();
    if (messages.empty()) return;
    const std::vector<std::string>& codes = validator.GetMessageCodes();
    int condition = 0;
    // The last code goes with the last message used as a fallback below. A code of 3209 looks up
    // "Diagnostic3209"; without a usable code the number is 0.
    if (!codes.empty()) condition = std::atoi(codes.back().c_str());
    const std::string key = "Diagnostic" + std::to_string(condition);
    std::string text = GetDiagnosticMessage(key);
    // A condition without its own text in the module shows what the server said.
    if (text.empty() || text == key) text = messages.back();
    ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
}

// --- the line window ---------------------------------------------------------

TBindingInvoiceDetailForm::TBindingInvoiceDetailForm(ui::TComponent* owner, std::shared_ptr<TQelBindingInvoiceLine> line,
                                                     TBindingInvoiceForm* invoiceWindow)
    : THalvexForm(owner), Line(std::move(line)), InvoiceWindow(invoiceWindow)
{
    SetUniqueName("BindingInvoiceDetailForm");
    SetCaption("Edit Binding Invoice Line - QEL");
    TitleValue = binding_list_ui::Label(this, "TitleValue", "");
    ParticipantValue = binding_list_ui::Label(this, "ParticipantValue", "");
    BindingTypeValue = binding_list_ui::Label(this, "BindingTypeValue", "");
    CountryValue = binding_list_ui::Label(this, "CountryValue", "");
    SizeValue = binding_list_ui::Label(this, "SizeValue", "");
    ColorValue = binding_list_ui::Label(this, "ColorValue", "");
    CopyValue = binding_list_ui::Label(this, "CopyValue", "");
    NoteSheetsValue = binding_list_ui::Label(this, "NoteSheetsValue", "");
    const auto edit = [this](const char* name) {
        auto* made = new TOvelCurrencyEdit(this);
        made->SetName(name);
        made->SetController(GetSharedCurrencyController());
        return made;
    };
    BindingChargeEdit = edit("BindingChargeEdit");
    CorrectionChargeEdit = edit("CorrectionChargeEdit");
    AttributeTree = new ui::TStringTree(this);
    AttributeTree->SetName("AttributeTree");
    AttributeTree->AddColumn("Attribute", 180);
    AttributeTree->AddColumn("Rate", 100);
    AttributeTree->SetMinSize(300, 90);
    // Rows follow the order of the line's attribute charges. The text is cleared first, so a cell
    // with no charge behind it shows nothing.
    AttributeTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        if (!node || !Line) return;
        const auto& charges = Line->GetAttributeCharges();
        const size_t index = static_cast<size_t>(node->Index());
        if (index >= charges.size()) return;
        if (column == 0) {
            TQelBindingAttributeManager(GetConnection()).GetName(charges[index]->GetAttributeId(), text);
        } else {
            text = BindingInvoiceMoneyText(charges[index]->GetAmount().GetValue(),
                                           charges[index]->GetAmount().GetCurrencyCode());
        }
    };
    SaveButton = acq_controls::Button(this, "SaveButton", "Save", [this] { SaveButtonClick(); });
    SaveButton->SetDefault(true);
    // Cancelling needs no undo: the amounts typed stay in the edit boxes until SaveButtonClick
    // writes them to the line.
    CancelButton = acq_controls::Button(this, "CancelButton", "Cancel", [this] { SetModalResult(ui::mrCancel); });
    CancelButton->SetCancel(true);
    auto& column = SetColumnLayout();
    const auto row = [this, &column](const char* name, const char* caption, ui::TControl* value) {
        auto& r = column.AddRow();
        auto* label = binding_list_ui::Label(this, name, caption);
        label->SetFocusControl(value);
        r.Add(label);
        r.Add(value, 1);
    };
    row("TitleLabel", "Title:", TitleValue);
    row("ParticipantLabel", "Participant:", ParticipantValue);
    row("BindingTypeLabel", "Binding Type:", BindingTypeValue);
    row("CountryLabel", "Country:", CountryValue);
    row("SizeLabel", "Size:", SizeValue);
    row("ColorLabel", "Color:", ColorValue);
    row("CopyLabel", "Copy:", CopyValue);
    row("NoteSheetsLabel", "Number of Note Sheets:", NoteSheetsValue);
    row("BindingChargeLabel", "Binding Charge:", BindingChargeEdit);
    row("CorrectionChargeLabel", "Correction Charges:", CorrectionChargeEdit);
    column.Add(binding_list_ui::Label(this, "AttributeLabel", "Attribute Charges:"));
    column.Add(AttributeTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(420, 420);
}

TBindingInvoiceDetailForm::~TBindingInvoiceDetailForm() = default;

// Runs the line window modally on the invoice's own line object. The window is freed here once it
// closes, after its result has been taken. The connection is set before Fill, which needs it to
// look up names.
ui::TModalResult TBindingInvoiceDetailForm::Open(std::shared_ptr<TQelBindingInvoiceLine> line,
                                                 TBindingInvoiceForm& invoiceWindow)
{
    auto* form = new TBindingInvoiceDetailForm(&ui::Application(), std::move(line), &invoiceWindow);
    form->SetConnection(invoiceWindow.GetConnection());
    form->Fill();
    const ui::TModalResult result = form->ShowModal();
    ui::TComponent::Free(form);
    return result;
}

void TBindingInvoiceDetailForm::Fill()
{
    if (!Line) return;
    TConnection* connection = GetConnection();
    TitleValue->SetCaption(Line->GetTitle());
    const TLocationList locations(connection, -1);
    const TLocationItem* location = locations.FindLocation(Line->GetLocationId());
    ParticipantValue->SetCaption(location ? location->Name : std::string());
    std::string name;
    TQelBindingTypeManager(connection).GetName(Line->GetBindingTypeId(), name);
    BindingTypeValue->SetCaption(name);
    TQelBindingSizeManager(connection).GetName(Line->GetSizeId(), name);
    SizeValue->SetCaption(name);
    TQelBindingColorManager(connection).GetName(Line->GetColourId(), name);
    ColorValue->SetCaption(name);
    CountryValue->SetCaption(TMARC21CountriesModule::Default().GetCountryName(TStringWizard::TrimSpaces(Line->GetCountryCode())));
    NoteSheetsValue->SetCaption(std::to_string(Line->GetNoteSheetCount()));
    CopyValue->SetCaption(Line->GetCopyNumberText());
    // The charges are kept together with their currencies; saving replaces the values and leaves
    // the currencies alone.
    BindingCharge = {Line->GetBindingCharge().GetValue(), Line->GetBindingCharge().GetCurrencyCode()};
    CorrectionCharge = {Line->GetCorrectionCharge().GetValue(), Line->GetCorrectionCharge().GetCurrencyCode()};
    BindingChargeEdit->SetCurrencyCode(BindingCharge.Currency);
    BindingChargeEdit->SetValue(BiCurrencyAmount(BindingCharge.Value));
    CorrectionChargeEdit->SetCurrencyCode(CorrectionCharge.Currency);
    CorrectionChargeEdit->SetValue(BiCurrencyAmount(CorrectionCharge.Value));
    AttributeTree->SetRootNodeCount(static_cast<int>(Line->GetAttributeCharges().size()));
    SetActiveControl(BindingChargeEdit);
}

// Turns the whole numbers in the edit boxes back into decimal amounts and writes them to the line.
void TBindingInvoiceDetailForm::SaveButtonClick()
{
    BindingCharge.Value = TDecimalAmount{BindingChargeEdit->GetValue(), CurrencyAmountScale}.Normalized();
    CorrectionCharge.Value = TDecimalAmount{CorrectionChargeEdit->GetValue(), CurrencyAmountScale}.Normalized();
    Line->GetBindingCharge().SetValue(BindingCharge.Value);
    Line->GetCorrectionCharge().SetValue(CorrectionCharge.Value);
    // The order matters: the line total needs the new charges, and the invoice total is summed
    // from the line totals, so the invoice window is called last.
    Line->RecomputeTotal();
    if (InvoiceWindow) InvoiceWindow->RecalculateAndRefresh();
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
