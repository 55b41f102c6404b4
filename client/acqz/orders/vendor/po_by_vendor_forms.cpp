/*
 * Lets the user search a vendor's purchase orders by status and date, lists the hits and opens the
 * chosen one. The request window turns its fields into a query, runs it and hands the finished
 * search to the list window, then closes. The list window owns the search from then on and draws
 * its rows from it, fetching further records in blocks as rows are needed. Both windows free
 * themselves on close, so pointers to them must not be kept beyond that.
 */
#include "client/acqz/orders/vendor/po_by_vendor_forms.h"

#include <utility>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Attribute numbers that tell the server which field a term is matched against. The first two go
// into the search; the last tells the order window that it is given an order id.
constexpr int kByVendorUseVendor = 5057, kByVendorUseStatusType = 5061, kByVendorUseOrderId = 5012;
// The size of the first block and of each later one that OrderOfRow fetches.
constexpr int kByVendorFetchCount = 30;
constexpr int kByVendorViewMode = 1, kByVendorUpdateMode = 2;

// The position in this list is the date type handed to POByVendorDateUse, so both tables must keep
// the same order.
const char* const kDateTypes[] = {"Create Date", "User Date", "Modify Date", "Transmit Date", "Cancel Date"};

// The process states' texts by code.
const std::pair<const char*, const char*> kOrderStates[] = {
    {"Ordered", "Ordered"},
    {"PartiallyReceived", "Partially Received"},
    {"PartiallyInvoiced", "Partially Invoiced"},
    {"PartiallyPaid", "Partially Paid"},
    {"PartiallyCanceled", "Partially Canceled"},
    {"Canceled", "Canceled"},
    {"ToBeCanceled", "To Be Canceled"},
    {"NeedsApproval", "Needs Approval"},
    {"Received", "Received"},
    {"Invoiced", "Invoiced"},
    {"Paid", "Paid"},
    {"Approved", "Approved"},
    {"Deleted", "Deleted"},
};

}  // namespace

// Maps a row of the date type list to its search field: 3, "Transmit Date", gives 5059. Any index
// outside 0 to 4, such as the -1 of an empty choice, gives -1.
int POByVendorDateUse(int dateType)
{
    static const int kUses[] = {1011, 5058, 1012, 5059, 5060};
    return dateType >= 0 && dateType < 5 ? kUses[dateType] : -1;
}

// --- the request window ----------------------------------------------------------------

TPOByVendorRequestForm::TPOByVendorRequestForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("POByVendorRequestForm");
    SetCaption("PO By Vendor Request Form");
    SetPosition(ui::TPosition::poScreenCenter);
    auto* vendorLabel = acq_controls::Label(this, "VendorLabel", "&Vendor:");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    // This style lets the user type freely, so the text may match no entry; BuildSearch allows for
    // that.
    VendorCombo->SetStyle(ui::TComboBoxStyle::csDropDown);
    vendorLabel->SetFocusControl(VendorCombo);
    auto* statusLabel = acq_controls::Label(this, "StatusLabel", "S&tatus");
    StatusCombo = new ui::TComboBox(this);
    StatusCombo->SetName("StatusCombo");
    StatusCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    statusLabel->SetFocusControl(StatusCombo);
    DateGroupBox = new ui::TGroupBox(this);
    DateGroupBox->SetName("DateGroupBox");
    DateGroupBox->SetCaption("Dates");
    ByDateCheckBox = new ui::TCheckBox(this);
    ByDateCheckBox->SetName("ByDateCheckBox");
    ByDateCheckBox->SetCaption("&By Date");
    DateTypeLabel = acq_controls::Label(this, "DateTypeLabel", "Date T&ype:");
    DateTypeCombo = new ui::TComboBox(this);
    DateTypeCombo->SetName("DateTypeCombo");
    DateTypeCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    for (const char* type : kDateTypes) DateTypeCombo->GetItems().Add(type);
    DateTypeLabel->SetFocusControl(DateTypeCombo);
    StartDateLabel = acq_controls::Label(this, "StartDateLabel", "St&art Date:");
    StartDatePicker = new ui::TDateTimePicker(this);
    StartDatePicker->SetName("StartDatePicker");
    StartDateLabel->SetFocusControl(StartDatePicker);
    StopDateLabel = acq_controls::Label(this, "StopDateLabel", "St&op Date:");
    StopDatePicker = new ui::TDateTimePicker(this);
    StopDatePicker->SetName("StopDatePicker");
    StopDateLabel->SetFocusControl(StopDatePicker);
    SearchButton = new ui::TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("&Search");
    SearchButton->SetDefault(true);
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    // Held as a message so that it can be translated. FormCreate adds its text to the status list,
    // and BuildSearch compares with the same text.
    All = new TMessageString(this, "All", "All");

    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(vendorLabel, VendorCombo);
    fields.AddRow(statusLabel, StatusCombo);
    auto& dates = DateGroupBox->SetFormLayout();
    dates.AddRow(ByDateCheckBox);
    dates.AddRow(DateTypeLabel, DateTypeCombo);
    dates.AddRow(StartDateLabel, StartDatePicker);
    dates.AddRow(StopDateLabel, StopDatePicker);
    column.Add(DateGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CancelButton);
    SetMinSize(420, 260);

    ByDateCheckBox->OnClick = [this](ui::TObject*) { ByDateCheckBoxClick(); };
    SearchButton->OnClick = [this](ui::TObject*) { SearchButtonClick(); };
    CancelButton->OnClick = [this](ui::TObject*) { Close(); };
    // Close() on its own would only hide the window; caFree has it destroyed.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    // The vendor chooser takes the keys, its text selected so that typing
    // replaces it.
    OnActivate = [this](ui::TObject*) {
        // Activation also happens when the user comes back from another window. The flag keeps the
        // focus and the typed text as they were after the first time.
        if (focusedOnce_) return;
        focusedOnce_ = true;
        VendorCombo->SetFocus();
        VendorCombo->SetSelection(0, static_cast<int>(VendorCombo->GetText().size()));
    };
}

TPOByVendorRequestForm::~TPOByVendorRequestForm() = default;

void TPOByVendorRequestForm::RegisterWindow()
{
    RegisterWindowFactory("TPOByVendorRequestForm", [](ui::TComponent*, const TWindowRequest& request) -> ui::TForm* {
        // The request's own connection wins, else that of the current module. With neither, Open
        // returns null and no window appears.
        return Open(request.Connection ? request.Connection : CurrentModuleConnection());
    });
}

TPOByVendorRequestForm* TPOByVendorRequestForm::Open(TConnection* connection)
{
    if (!connection) return nullptr;
    auto* form = ui::Create<TPOByVendorRequestForm>(&ui::Application());
    form->SetConnection(connection);
    // Fills the lists from the connection, so it has to come after SetConnection and before the
    // window is shown.
    form->FormCreate();
    form->Show();
    form->SetActiveControl(form->VendorCombo);
    form->VendorCombo->SetSelection(0, static_cast<int>(form->VendorCombo->GetText().size()));
    return form;
}

// Clears the vendor and status lists before filling them, so a second call does not double the
// entries. Without a connection the status list holds just "All" and no vendor can be chosen.
void TPOByVendorRequestForm::FormCreate()
{
    TConnection* connection = GetConnection();
    VendorCombo->GetItems().Clear();
    vendorIds_.clear();
    StatusCombo->GetItems().Clear();
    if (connection) {
        const int32_t institution = TCirculationParameters(connection).GetInstitution();
        const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(institution);
        TVendorSortManager sorter;
        sorter.LoadVendorChooser(vendors, *VendorCombo, false);
        // vendorIds_ runs parallel to the combo: entry i belongs to item i. It is read back after
        // the chooser is loaded, so it follows the order shown. Changing the items later without
        // rebuilding it would make BuildSearch pick the wrong vendor.
        for (int i = 0; i < VendorCombo->GetItems().GetCount(); ++i)
            vendorIds_.push_back(ObjectId(VendorCombo->GetItems().GetObject(i)));
        if (!vendorIds_.empty()) VendorCombo->SetItemIndex(0);
        // Kept in the form because BuildSearch later reads TAcqzStatus objects out of the combo's
        // items.
        statuses_ = std::make_unique<TAcqzStatuses>(connection, institution, 10002);
        statuses_->ListStatuses(StatusCombo->GetItems());
    }
    StatusCombo->GetItems().Add(GetFormMessage(this, All));
    // "All" was added last, so the last index selects it.
    StatusCombo->SetItemIndex(StatusCombo->GetItems().GetCount() - 1);
    DateTypeCombo->SetItemIndex(0);
    StartDatePicker->SetDate(Date());
    StopDatePicker->SetDate(Date());
    ByDateCheckBox->SetChecked(false);
    // Called directly so that the date fields are greyed to match the unchecked box, whether or
    // not SetChecked sets off a click.
    ByDateCheckBoxClick();
}

void TPOByVendorRequestForm::ByDateCheckBoxClick()
{
    const bool on = ByDateCheckBox->GetChecked();
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{DateTypeLabel, DateTypeCombo, StartDateLabel,
                                                                       StartDatePicker, StopDateLabel, StopDatePicker})
        control->SetEnabled(on);
}

// Builds the query from the fields without running it, and stores the vendor's id in vendorId_ for
// SearchButtonClick to pass on. Null without a connection.
TAPISearchPtr TPOByVendorRequestForm::BuildSearch()
{
    TConnection* connection = GetConnection();
    if (!connection) return TAPISearchPtr(nullptr, &ReleaseSearch);
    // Goes by the text and not the selected index, since the text may have been typed. A text that
    // matches no item gives -1, and the vendor term is then sent with -1.
    const int chosen = VendorCombo->GetItems().IndexOf(VendorCombo->GetText());
    vendorId_ = chosen >= 0 ? vendorIds_.at(static_cast<size_t>(chosen)) : -1;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), "DEFAULT-ORDERS");
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // Adds one condition, joined to the others by AND. Attribute type 1 names the field and type 2
    // the relation; a relation of 0 leaves type 2 out.
    const auto term = [&query](int use, const std::string& text, int relation) {
        TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
        if (relation > 0) leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
        leaf.GetTerm().SetText(text);
    };
    term(kByVendorUseVendor, std::to_string(vendorId_), 0);
    const int status = StatusCombo->GetItemIndex();
    // "All" adds no status term, and neither does a status whose type is -1.
    if (status >= 0 && StatusCombo->GetItems().Get(status) != GetFormMessage(this, All))
        if (const auto* chosenStatus = dynamic_cast<const TAcqzStatus*>(StatusCombo->GetItems().GetObject(status));
            chosenStatus && chosenStatus->StatusType != -1)
            term(kByVendorUseStatusType, std::to_string(chosenStatus->StatusType), 0);
    if (ByDateCheckBox->GetChecked()) {
        const int use = POByVendorDateUse(DateTypeCombo->GetItemIndex());
        // Relation 4 means on or after and 2 on or before, so both days count. "Create Date" from
        // 1 to 4 December 2026 gives field 1011 with 20261201 and relation 4, then 1011 with
        // 20261204 and relation 2.
        term(use, FormatDateTime("yyyymmdd", StartDatePicker->GetDate()), 4);
        term(use, FormatDateTime("yyyymmdd", StopDatePicker->GetDate()), 2);
    }
    // Syntax and element set are set on both the search and the present request, so records from
    // either come in the same form. OrderOfRow depends on it, as it accepts only purchase order
    // records.
    search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    search->SetQueryText(query.GetText());
    search->SetWindowCount(kByVendorFetchCount);
    return search;
}

void TPOByVendorRequestForm::SearchButtonClick()
{
    TAPISearchPtr search = BuildSearch();
    // No connection: the window stays open and nothing is searched.
    if (!search) return;
    CancelButton->SetEnabled(false);
    // The window is disabled during the search so that it can't be started a second time or closed
    // halfway.
    SetEnabled(false);
    search->Execute();
    // Only the first diagnostic is shown, and the list window still opens after it.
    if (search->GetDiagnosticCount() > 0) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->AddMessage(search->GetDiagnostic(0)->GetMessage());
        messages->Show();
    }
    SetEnabled(true);
    CancelButton->SetEnabled(true);
    // The search moves to the list window, so it can't be used here any more.
    TPOByVendorForm::ShowOrders(GetConnection(), vendorId_, std::move(search));
    Close();
}

// --- the list window -------------------------------------------------------------------

TPOByVendorForm::TPOByVendorForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("POByVendorForm");
    // Kept apart from the caption, because ShowOrders builds the final one from it by adding the
    // vendor's name.
    designCaption_ = "PO By Vendor";
    SetCaption(designCaption_);
    SetPosition(ui::TPosition::poScreenCenter);
    POSearchRecordTree = new ui::TStringTree(this);
    POSearchRecordTree->SetName("POSearchRecordTree");
    POSearchRecordTree->SetRowSelect(true);
    for (const auto& [text, width] :
         {std::pair{"PO ID", 110}, std::pair{"Lines", 50}, std::pair{"Ordered By", 100}, std::pair{"Date", 90},
          std::pair{"Currency", 70}, std::pair{"Total", 90}, std::pair{"Order State Status", 220}})
        POSearchRecordTree->AddColumn(text, width);
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](ui::TObject*) { Close(); };
    // Creates one message per state, owned by the form, under the name by which StatesText asks
    // for it.
    for (const auto& [name, text] : kOrderStates) new TMessageString(this, name, text);

    // The tree stores no texts. It asks for each cell when it needs it, and that can set off a
    // fetch in OrderOfRow.
    POSearchRecordTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = CellText(node->Index(), column);
    };
    POSearchRecordTree->OnDblClick = [this](ui::TObject*) { POSearchRecordTreeColumnDblClick(); };
    POSearchRecordTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key != ui::vk::Return) return;
        POSearchRecordTreeColumnDblClick();
        // Marks Return as handled, so nothing else reacts to it.
        key = 0;
    };
    auto& column = SetColumnLayout();
    column.Add(POSearchRecordTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
    SetMinSize(760, 320);
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TPOByVendorForm::~TPOByVendorForm() = default;

TPOByVendorForm* TPOByVendorForm::ShowOrders(TConnection* connection, int32_t vendorId, TAPISearchPtr search)
{
    auto* form = ui::Create<TPOByVendorForm>(&ui::Application());
    form->SetConnection(connection);
    form->vendorId_ = vendorId;
    form->search_ = std::move(search);
    std::string name;
    if (connection) {
        // Takes all of the institution's vendors, while the request window offers only the active
        // ones.
        const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(
            TCirculationParameters(connection).GetInstitution());
        TVendorMatch match(vendorId);
        if (const IVendorPtr vendor = vendors ? FirstMatch<IVendor>(vendors, match) : nullptr) name = vendor->GetName();
    }
    // If the vendor isn't found the caption ends after the dash.
    form->SetCaption(form->designCaption_ + " - " + name);
    form->Show();
    if (connection) {
        // Counts all hits, not only the loaded ones: with 100 hits the tree has 100 rows although
        // the first block asks for 30. The rest come as their rows are asked for.
        form->POSearchRecordTree->SetRootNodeCount(form->search_ ? form->search_->GetResultCount() : 0);
        form->SetWindowState(ui::TWindowState::wsNormal);
    }
    // An empty result has no first row, so nothing is focused.
    if (ui::TVirtualNode* first = form->POSearchRecordTree->GetFirst()) form->POSearchRecordTree->SetFocusedNode(first);
    form->POSearchRecordTree->SetFocus();
    return form;
}

// Gives the order of a row, fetching its block if it isn't loaded yet. Null for a row out of
// range, a record that didn't come or one that isn't an order. The search keeps ownership of the
// record.
TXarRecAcqzPO* TPOByVendorForm::OrderOfRow(int row)
{
    if (!search_ || row < 0 || row >= search_->GetResultCount()) return nullptr;
    // Rows count from 0 and records from 1. If row 45 isn't loaded, the next block starts at
    // record 46 and reaches up to 75.
    const auto position = static_cast<std::uint32_t>(row + 1);
    if (!search_->FindRecord(position) && !fetching_) {
        // The window waits while the next orders come.
        fetching_ = true;
        SetEnabled(false);
        POSearchRecordTree->BeginUpdate();
        search_->SetWindowStart(position);
        search_->SetWindowCount(kByVendorFetchCount);
        search_->Update();
        POSearchRecordTree->EndUpdate();
        SetEnabled(true);
        fetching_ = false;
    }
    return dynamic_cast<TXarRecAcqzPO*>(search_->FindRecord(position));
}

// Looks only at the last state in the list. Codes 7 and 11, "Needs Approval" and "Approved" in
// kOrderStates, open the order for update. States 7 then 0 open it for viewing, as does an empty
// list.
int TPOByVendorForm::OpenModeOf(const TXarRecAcqzPO& order)
{
    const TXarAcqzPOProcessStateList* states = order.GetProcessStates();
    if (!states || states->Count() == 0) return kByVendorViewMode;
    const int32_t last = states->GetState(states->Count() - 1);
    return last == 7 || last == 11 ? kByVendorUpdateMode : kByVendorViewMode;
}

std::string TPOByVendorForm::StatesText(const TXarRecAcqzPO& order) const
{
    std::string text;
    const TXarAcqzPOProcessStateList* states = order.GetProcessStates();
    for (int i = 0; states && i < states->Count(); ++i) {
        const int32_t code = states->GetState(i);
        // The code is used as an index into the 13 rows of kOrderStates, so anything outside 0 to
        // 12 has to be skipped. Codes 0, 13 and 1 give "Ordered, Partially Received" in English.
        if (code < 0 || code > 12) continue;
        if (!text.empty()) text += ", ";
        text += GetComponentMessage(this, kOrderStates[code].first);
    }
    return text;
}

std::string TPOByVendorForm::CellText(int row, int column)
{
    TXarRecAcqzPO* order = OrderOfRow(row);
    if (!order) {
        // A row without an order still shows something: the server's message in the states column
        // if a diagnostic came instead, else "Missing Record" in the id column. The other cells
        // stay empty.
        TXarRecord* record = search_ ? search_->FindRecord(static_cast<std::uint32_t>(row + 1)) : nullptr;
        if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(record))
            return column == kColStates ? diagnostic->GetMessage() : std::string();
        return column == kColId ? "Missing Record" : std::string();
    }
    const TXarAcqzPODetailList* lines = order->GetLines();
    // The currency is that of the first line's unit price. An order with no lines, or no price on
    // the first, leaves both currency and total blank.
    const TCurrencyUnit* price = lines && lines->Count() > 0 ? lines->GetDetail(0).GetUnitPrice() : nullptr;
    switch (column) {
    case kColId: return order->OrderNumber.empty() ? std::to_string(order->OrderId) : order->OrderNumber;
    case kColLines: return std::to_string(order->LineCount());
    case kColOrderedBy: return order->OrderedBy;
    // "ddddd" asks for the short date format of the user's settings.
    case kColDate: return FormatDateTime("ddddd", order->GetShownDate());
    case kColCurrency: return price ? price->GetCurrencyCode() : std::string();
    case kColTotal: {
        if (!price) return {};
        TCurrencyController* controller = GetSharedCurrencyController();
        // The controller gets a whole number of ten-thousandths, so 12.50 is passed as 125000.
        // Without a controller the total is shown as plain text.
        const int64_t amount = order->GetTotalPrice().Rescaled(4).Digits;
        return controller ? controller->FormatAmount(price->GetCurrencyCode(), amount)
                          : order->GetTotalPrice().ToString();
    }
    case kColStates: return StatesText(*order);
    default: return {};
    }
}

void TPOByVendorForm::POSearchRecordTreeColumnDblClick()
{
    ui::TVirtualNode* node = POSearchRecordTree->GetFocusedNode();
    TXarRecAcqzPO* order = node ? OrderOfRow(node->Index()) : nullptr;
    // Rows that show a diagnostic or "Missing Record" have no order, so Return or a double click
    // does nothing there.
    if (!order) return;
    // Passes the id, not the shown order number, which may be empty. It has to go together with
    // kByVendorUseOrderId, which says how the text is to be looked up.
    TAcqzPORequestForm::OpenOrderWindow(GetConnection(), std::to_string(order->OrderId),
                                        static_cast<uint8_t>(OpenModeOf(*order)), kByVendorUseOrderId);
}

}  // namespace halvex
