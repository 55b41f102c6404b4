/*
 * Lets the user search saved vouchers by several filters, lists the matches in a tree and opens
 * the chosen one through the voucher request window. The window factory builds the form, gives it
 * a connection and then calls FormCreate, which loads the vendor and status lists and the filters
 * manager. A search copies the controls into the filters manager, runs it, and hangs pointers to
 * its vouchers on the tree nodes. The tree's text, sorting, details pane and double click all work
 * from those pointers, so the tree is emptied before the manager searches again. Statuses and the
 * embassy date take part only when the customer database flag is set.
 */
#include "client/acqz/vouchers/voucher_search_form.h"

#include <utility>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/acqz/vouchers/voucher_support.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"

namespace halvex {

using namespace ui;

namespace {

// Compared with a payment's status id on a double click: in customer mode a voucher in this status
// opens for viewing, one in another status for update.
constexpr int kStatusViewable = 10;
// Zero-based, and tied to the order of the AddColumn calls and to case 3 in VoucherTreeText and
// CompareVouchers; moving a column means changing all of them.
constexpr int kStatusColumn = 3;

// The pointer form of any_cast gives null instead of throwing when the node holds nothing or
// another type. The match is on the exact type, const included, so whatever fills the tree must
// store a `const TXarRecAcqzVoucher*`. The result is borrowed; the node does not own the voucher.
const TXarRecAcqzVoucher* VsVoucher(const TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* voucher = std::any_cast<const TXarRecAcqzVoucher*>(&node->Data)) return *voucher;
    return nullptr;
}

// Orders by character value, not by number or locale: "10" comes before "9", and "Z" before "a".
int VsCompare(const std::string& a, const std::string& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Gathers the ids of the selected rows in list order. A row whose object yields -1 is left out, so
// the result can be shorter than the selection count, or empty.
std::vector<int32_t> VsSelectedIds(TListBox& box)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < box.GetItems().GetCount(); ++i)
        if (box.GetSelected(i))
            if (const int32_t id = ObjectId(box.GetItems().GetObject(i)); id != -1) ids.push_back(id);
    return ids;
}

// Enter reaches the list (it opens the focused voucher, as a double click
// does) instead of pressing Search.
class TVoucherSearchTree : public TStringTree {
public:
    using TStringTree::TStringTree;
    bool WantsKey(TKey key) const override { return key == vk::Return || TStringTree::WantsKey(key); }
};

// The status list holds the status entries themselves.
std::vector<int32_t> VsSelectedStatusIds(TListBox& box)
{
    // The cast gives null for a row that carries no status entry, and such a row is skipped just
    // like one whose id is -1.
    std::vector<int32_t> ids;
    for (int i = 0; i < box.GetItems().GetCount(); ++i)
        if (box.GetSelected(i))
            if (const auto* status = dynamic_cast<const TAcqzStatus*>(box.GetItems().GetObject(i));
                status && status->Id != -1)
                ids.push_back(status->Id);
    return ids;
}

}  // namespace

// Builds the controls, their handlers and the layout, but loads no data: there is no connection
// yet. The lists stay empty and searching does nothing until FormCreate has run.
TVoucherSearchForm::TVoucherSearchForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("VoucherSearchForm");
    SetCaption("Voucher Search");
    const auto edit = [this](const char* name) {
        auto* made = new TEdit(this);
        made->SetName(name);
        return made;
    };
    const auto check = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new TCheckBox(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [click = std::move(click)](TObject*) { click(); };
        return made;
    };
    // Both lists start disabled to agree with their unchecked boxes; the check box handlers enable
    // them.
    const auto list = [this](const char* name) {
        auto* made = new TListBox(this);
        made->SetName(name);
        made->SetMultiSelect(true);
        made->SetEnabled(false);
        made->SetMinSize(200, 90);
        return made;
    };
    const auto picker = [this](const char* name) {
        auto* made = new TDateTimePicker(this);
        made->SetName(name);
        made->SetKind(TDateTimeKind::dtkDate);
        made->SetEnabled(false);
        return made;
    };
    FiltersGroupBox = new TGroupBox(this);
    FiltersGroupBox->SetName("FiltersGroupBox");
    FiltersGroupBox->SetCaption("Filters");
    auto* idLabel = acq_controls::Label(this, "VoucherIdLabel", "Voucher Id:");
    VoucherIdEdit = edit("VoucherIdEdit");
    auto* accessionLabel = acq_controls::Label(this, "AccessionNumberLabel", "Accession Number:");
    AccessionNumberEdit = edit("AccessionNumberEdit");
    auto* invoiceLabel = acq_controls::Label(this, "InvoiceNumberLabel", "Invoice Number:");
    InvoiceNumberEdit = edit("InvoiceNumberEdit");
    idLabel->SetFocusControl(VoucherIdEdit);
    accessionLabel->SetFocusControl(AccessionNumberEdit);
    invoiceLabel->SetFocusControl(InvoiceNumberEdit);
    EmbassyDateLabel = acq_controls::Label(this, "EmbassyDateLabel", "Embassy Fiscal Year/Month:");
    EmbassyDateEdit = edit("EmbassyDateEdit");
    UseVendorCheckBox = check("UseVendorCheckBox", "Vendor", [this] { UseVendorCheckBoxClick(); });
    VendorListBox = list("VendorListBox");
    UseCreateDateCheckBox = check("UseCreateDateCheckBox", "Create Date", [this] { UseCreateDateCheckBoxClick(); });
    auto* startLabel = acq_controls::Label(this, "StartDateLabel", "Start Date");
    CreateStartDateTimePicker = picker("CreateStartDateTimePicker");
    auto* stopLabel = acq_controls::Label(this, "StopDateLabel", "Stop Date");
    CreateStopDateTimePicker = picker("CreateStopDateTimePicker");
    UseVoucherStatusCheckBox =
        check("UseVoucherStatusCheckBox", "Voucher Status", [this] { UseVoucherStatusCheckBoxClick(); });
    StatusListBox = list("StatusListBox");
    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("&Search");
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](TObject*) { SearchButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { Close(); };

    VoucherTree = new TVoucherSearchTree(this);
    VoucherTree->SetName("VoucherTree");
    VoucherTree->AddColumn("Voucher ID", 150);
    VoucherTree->AddColumn("Accession Number", 110);
    VoucherTree->AddColumn("Vendor", 160);
    VoucherTree->AddColumn("Status", 120);
    VoucherTree->AddColumn("Total Payment", 100);
    VoucherTree->SetRowSelect(true);
    VoucherTree->SetMinSize(480, 200);
    // Nodes carry no text of their own. Each cell is worked out from the node's voucher when the
    // tree asks for it, so the voucher must outlive the node.
    VoucherTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = VoucherTreeText(VsVoucher(node), column);
    };
    VoucherTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return CompareVouchers(VsVoucher(a), VsVoucher(b), column);
    };
    VoucherTree->OnHeaderClick = [this](TObject*, int column) {
        // The sort column again turns the order round.
        descending_ = column == VoucherTree->GetSortColumn() && !descending_;
        // Clicking the Vendor header while another column is sorted gives ascending, since the
        // columns differ. A second click finds the same column with descending_ false and gives
        // descending; a third finds it true and goes back to ascending.
        VoucherTree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    };
    VoucherTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { ShowVoucherDetails(); };
    VoucherTree->OnDblClick = [this](TObject*) { VoucherTreeColumnDblClick(); };
    VoucherTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return && VoucherTree->GetFocusedNode()) {
            // Zeroing the key marks it as handled, so that Enter is not processed further once the
            // voucher is being opened.
            key = 0;
            VoucherTreeColumnDblClick();
        }
    };
    VoucherDetailsView = new TListView(this);
    VoucherDetailsView->SetName("VoucherDetailsView");
    // The first column is a one-pixel filler for the item's own caption, which AddDetail leaves
    // blank; labels and values sit in the sub-items.
    VoucherDetailsView->AddColumn("Space", 1);
    VoucherDetailsView->AddColumn("Label", 180);
    VoucherDetailsView->AddColumn("Data", 300);
    VoucherDetailsView->SetMinSize(300, 120);

    auto& filters = FiltersGroupBox->SetColumnLayout();
    const auto pair = [](TBoxLayout& row, TControl* a, TControl* b) {
        row.Add(a);
        row.Add(b, 1);
    };
    auto& texts = filters.AddRow();
    pair(texts, idLabel, VoucherIdEdit);
    pair(texts, accessionLabel, AccessionNumberEdit);
    pair(texts, invoiceLabel, InvoiceNumberEdit);
    pair(filters.AddRow(), EmbassyDateLabel, EmbassyDateEdit);
    auto& boxes = filters.AddRow();
    auto& vendorColumn = boxes.AddColumn();
    vendorColumn.Add(UseVendorCheckBox);
    vendorColumn.Add(VendorListBox, 1);
    auto& dateColumn = boxes.AddColumn();
    dateColumn.Add(UseCreateDateCheckBox);
    pair(dateColumn.AddRow(), startLabel, CreateStartDateTimePicker);
    pair(dateColumn.AddRow(), stopLabel, CreateStopDateTimePicker);
    auto& statusColumn = boxes.AddColumn();
    statusColumn.Add(UseVoucherStatusCheckBox);
    statusColumn.Add(StatusListBox, 1);
    auto& buttons = filters.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(CancelButton);
    auto& column = SetColumnLayout();
    column.Add(FiltersGroupBox);
    auto& results = column.AddRow();
    results.Add(VoucherTree, 2);
    results.Add(VoucherDetailsView, 1);
    SetMinSize(834, 621);
    // Closing destroys the form, so the next request builds a new one with fresh filters and
    // lists.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TVoucherSearchForm::~TVoucherSearchForm() = default;

void TVoucherSearchForm::RegisterWindow()
{
    // One search window is kept at a time: a second request brings the open one forward with its
    // filters and results as they were. A request without a connection opens nothing.
    RegisterWindowFactory("TVoucherSearchForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        if (!request.Connection) return nullptr;
        if (auto* open = dynamic_cast<TVoucherSearchForm*>(FindOpenWindow("TVoucherSearchForm"))) {
            open->Show();
            open->BringToFront();
            return open;
        }
        auto* form = new TVoucherSearchForm(&Application());
        // The connection has to be set before FormCreate, which returns at once without one and
        // would leave the lists and the filters manager unset.
        form->SetConnection(request.Connection);
        form->FormCreate();
        form->Show();
        form->VoucherIdEdit->SetFocus();
        return form;
    });
}

void TVoucherSearchForm::FormCreate()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    // Read first because the status list, the vendor list and the SAP check below all depend on
    // it.
    Institution = connection->GetCirculationParameters().GetInstitution();
    CreateStartDateTimePicker->SetDateTime(Date());
    CreateStopDateTimePicker->SetDateTime(Date());
    const bool customer = TQelDatabaseFlag::IsSet();
    if (customer) {
        // Outside customer mode Statuses stays null, which is why its other users test it before
        // calling it.
        Statuses = std::make_unique<TAcqzStatuses>(connection, Institution, voucher_ui::kVoucherStatuses);
        StatusListBox->GetItems().Clear();
        Statuses->ListAllStatuses(StatusListBox->GetItems());
    }
    UseVoucherStatusCheckBox->SetVisible(customer);
    StatusListBox->SetVisible(customer);
    FillVendorList();
    FiltersManager = TVoucherSearchFiltersManager::Create(connection);
    SAPMode = voucher_ui::UsesSAPCodes(*connection, Institution);
    EmbassyDateLabel->SetVisible(customer);
    EmbassyDateEdit->SetVisible(customer);
    // With the widths set in the constructor, Vendor grows from 160 to 280 and Status shrinks to
    // 0. The column is kept rather than removed so that the column numbers used for text and
    // sorting still hold.
    if (!customer) {
        // The Vendor column takes the hidden Status column's width.
        VoucherTree->GetColumn(2).Width += VoucherTree->GetColumn(kStatusColumn).Width;
        VoucherTree->GetColumn(kStatusColumn).Width = 0;
        VoucherTree->UpdateColumns();
    }
}

// Reloads Vendors and rebuilds the list box from it, which also drops the user's selection.
// Vendors is more than the list's source: VoucherTreeText looks up vendor names in it, so a
// voucher whose vendor is not among those loaded shows a blank name. The super user flag decides
// whether the list is limited to the institution's active vendors.
void TVoucherSearchForm::FillVendorList()
{
    TConnection* connection = GetConnection();
    VendorListBox->GetItems().Clear();
    if (!connection) return;
    if (TAcqSuperUserFlag::IsSet(connection))
        Vendors = TVendorAppendInstitution::GetVendors(connection);
    else
        Vendors = TVendorManagerFactory::GetManager(connection)->GetActiveInstitutionVendors(Institution);
    if (Vendors)
        ForEach(Vendors->BeginIterator(), Vendors->EndIterator(), std::make_shared<TVendorLoader>(VendorListBox->GetItems()));
}

void TVoucherSearchForm::UseVendorCheckBoxClick()
{
    const bool on = UseVendorCheckBox->GetChecked();
    if (FiltersManager) FiltersManager->SetUseVendor(on);
    // Unchecking rebuilds the list to clear its selection, so checking the box again starts with
    // nothing chosen.
    if (!on) FillVendorList();
    VendorListBox->SetEnabled(on);
}

void TVoucherSearchForm::UseVoucherStatusCheckBoxClick()
{
    const bool on = UseVoucherStatusCheckBox->GetChecked();
    if (FiltersManager) FiltersManager->SetUseStatus(on);
    // Refilled for the same reason as the vendor list: the old selection goes with the old rows.
    if (!on && Statuses) {
        StatusListBox->GetItems().Clear();
        Statuses->ListAllStatuses(StatusListBox->GetItems());
    }
    StatusListBox->SetEnabled(on);
}

// Only switches the pickers. The filters manager learns of the date condition when Search is
// pressed, as SearchButtonClick reads the box itself.
void TVoucherSearchForm::UseCreateDateCheckBoxClick()
{
    const bool on = UseCreateDateCheckBox->GetChecked();
    CreateStartDateTimePicker->SetEnabled(on);
    CreateStopDateTimePicker->SetEnabled(on);
}

// Requires at least one condition and tells the user what is wrong before returning false. A
// checked vendor or status box counts only with a row selected, while the date box counts by
// itself because the pickers are preset to today.
bool TVoucherSearchForm::CheckFilters()
{
    const bool statuses = UseVoucherStatusCheckBox->GetChecked() && StatusListBox->GetSelCount() > 0;
    const bool vendors = UseVendorCheckBox->GetChecked() && VendorListBox->GetSelCount() > 0;
    const bool any = !VoucherIdEdit->GetText().empty() || !InvoiceNumberEdit->GetText().empty() ||
                     !AccessionNumberEdit->GetText().empty() || statuses || vendors ||
                     UseCreateDateCheckBox->GetChecked() || !EmbassyDateEdit->GetText().empty();
    if (!any) {
        voucher_ui::Error("Please select search criteria.");
        return false;
    }
    // The casts drop the time of day, so the comparison is by whole days. A start of 45000.75 and
    // a stop of 45000.25 both become 45000 and pass as a one-day range.
    if (UseCreateDateCheckBox->GetChecked() &&
        static_cast<int64_t>(CreateStopDateTimePicker->GetDateTime()) <
            static_cast<int64_t>(CreateStartDateTimePicker->GetDateTime())) {
        voucher_ui::Error("The start date occurs after the stop date.");
        return false;
    }
    return true;
}

// The filters manager keeps its settings between searches, so each filter is written every time,
// cleared ones included; skipping an unused one would leave the previous search's value in force.
void TVoucherSearchForm::SearchButtonClick()
{
    if (!FiltersManager || !CheckFilters()) return;
    FiltersManager->SetVoucherId(VoucherIdEdit->GetText());
    FiltersManager->SetInvoiceNumber(InvoiceNumberEdit->GetText());
    FiltersManager->SetAccessionNumber(AccessionNumberEdit->GetText());
    // A box checked with nothing selected is no condition, whatever an
    // earlier search chose.
    const std::vector<int32_t> statuses = VsSelectedStatusIds(*StatusListBox);
    const bool useStatus = UseVoucherStatusCheckBox->GetChecked() && StatusListBox->GetSelCount() > 0;
    FiltersManager->SetUseStatus(useStatus);
    FiltersManager->SetStatusIds(useStatus ? statuses : std::vector<int32_t>{});
    const bool useVendor = UseVendorCheckBox->GetChecked() && VendorListBox->GetSelCount() > 0;
    FiltersManager->SetUseVendor(useVendor);
    FiltersManager->SetVendorIds(useVendor ? VsSelectedIds(*VendorListBox) : std::vector<int32_t>{});
    if (UseCreateDateCheckBox->GetChecked()) {
        FiltersManager->SetUseCreateDate(true);
        // Dates go in as whole days, cut the same way as in CheckFilters: 45000.6 is passed as
        // 45000.
        FiltersManager->SetStartDate(static_cast<TDateTime>(static_cast<int64_t>(CreateStartDateTimePicker->GetDateTime())));
        FiltersManager->SetStopDate(static_cast<TDateTime>(static_cast<int64_t>(CreateStopDateTimePicker->GetDateTime())));
    } else {
        FiltersManager->SetUseCreateDate(false);
        FiltersManager->SetStartDate(0);
        FiltersManager->SetStopDate(0);
    }
    FiltersManager->SetEmbassyFiscalYearMonth(EmbassyDateEdit->GetText());
    RunSearch();
}

// Expects FiltersManager to be set, which SearchButtonClick has checked.
void TVoucherSearchForm::RunSearch()
{
    // Cleared before the search, not after it: the nodes point at vouchers held by the filters
    // manager, and a new search may replace them. It also leaves no old rows on screen when
    // nothing is found.
    VoucherTree->Clear();
    VoucherDetailsView->GetItems().Clear();
    if (!FiltersManager->Search()) {
        voucher_ui::Information("No records found.");
        return;
    }
    VoucherTree->BeginUpdate();
    // The tree gets plain pointers while the manager keeps ownership. The cast fixes the stored
    // type to the one VsVoucher asks for; without it the rows would come out blank.
    for (const auto& voucher : FiltersManager->GetVouchers())
        VoucherTree->AddChild(nullptr, std::any(static_cast<const TXarRecAcqzVoucher*>(voucher.get())));
    VoucherTree->EndUpdate();
    // The user goes on in the list.
    if (GetVisible()) VoucherTree->SetFocus();
}

// Serves both the display and the vendor sort. A missing voucher or payment record, an unknown
// vendor and an absent status list all give an empty string.
std::string TVoucherSearchForm::VoucherTreeText(const TXarRecAcqzVoucher* voucher, int column) const
{
    const TXarAcqzPaymentRecord* payment = voucher ? voucher->GetPaymentRecord() : nullptr;
    if (!payment) return "";
    switch (column) {
    case 0: return payment->GetVoucherId();
    case 1: return payment->GetAccessionNumber();
    case 2: {
        TVendorMatch match(payment->GetVendorId());
        const IVendorPtr vendor = Vendors ? FirstMatch<IVendor>(Vendors, match) : nullptr;
        return vendor ? vendor->GetName() : std::string();
    }
    case 3: return Statuses ? Statuses->FindStatus(payment->GetStatusId()).Name : std::string();
    case 4:
        // Shows what is left to pay after credits: a total of 100.00 with 15.00 of applied credits
        // appears as 85.00. The details pane lists the two amounts separately.
        return voucher_ui::Money(payment->GetCurrencyCode(),
                                 payment_money::Subtract(payment->GetTotal(), voucher->GetAppliedCredits()));
    default: return "";
    }
}

// Returns -1, 0 or 1 for ascending order; the tree applies the direction. A pair in which either
// side lacks a payment record counts as equal.
int TVoucherSearchForm::CompareVouchers(const TXarRecAcqzVoucher* a, const TXarRecAcqzVoucher* b, int column) const
{
    const TXarAcqzPaymentRecord* pa = a ? a->GetPaymentRecord() : nullptr;
    const TXarAcqzPaymentRecord* pb = b ? b->GetPaymentRecord() : nullptr;
    if (!pa || !pb) return 0;
    switch (column) {
    case 0: return VsCompare(pa->GetVoucherId(), pb->GetVoucherId());
    case 1: return VsCompare(pa->GetAccessionNumber(), pb->GetAccessionNumber());
    // Sorts by the vendor name on display, not the id, so vouchers with unresolved vendors share
    // an empty name and group together.
    case 2: return VsCompare(VoucherTreeText(a, 2), VoucherTreeText(b, 2));
    // Compares status ids, so the order can differ from the alphabetical order of the names shown.
    case 3: return pa->GetStatusId() < pb->GetStatusId() ? -1 : (pa->GetStatusId() > pb->GetStatusId() ? 1 : 0);
    default: return 0;  // the totals are not compared
    }
}

// Null when no row has the focus. The pointer is good only until the next search, so it should not
// be stored.
const TXarRecAcqzVoucher* TVoucherSearchForm::FocusedVoucher() const { return VsVoucher(VoucherTree->GetFocusedNode()); }

void TVoucherSearchForm::AddDetail(const std::string& label, const std::string& value)
{
    TListItem* item = VoucherDetailsView->GetItems().Add();
    item->SetCaption("");
    item->GetSubItems().Add(label);
    item->GetSubItems().Add(value);
}

// Runs on each focus change and starts by emptying the pane, so moving to no row leaves it blank.
// Lines without a value are left out. A voucher without a payment record shows just its applied
// credits, with an empty currency code.
void TVoucherSearchForm::ShowVoucherDetails()
{
    VoucherDetailsView->GetItems().Clear();
    const TXarRecAcqzVoucher* voucher = FocusedVoucher();
    if (!voucher) return;
    const TXarAcqzPaymentRecord* payment = voucher->GetPaymentRecord();
    const std::string code = payment ? payment->GetCurrencyCode() : std::string();
    // A date of zero means none was set, and no line is added for it.
    if (payment && payment->GetPaymentDate() > 0)
        AddDetail("Payment Date: ", FormatDateTime("ddddd", payment->GetPaymentDate()));
    if (payment && !payment->GetPayerPayDate().empty())
        AddDetail("Embassy Fiscal Year/Month: ", payment->GetPayerPayDate());
    // An id of -1 means the payment has no SAP code; the connection is tested because the lookup
    // dereferences it.
    if (SAPMode && payment && payment->GetSAPCodeId() != -1 && GetConnection()) {
        const std::string sap = voucher_ui::SAPCodeText(*GetConnection(), Institution, payment->GetSAPCodeId(), "  ");
        if (!sap.empty()) AddDetail("Payment SAP: ", sap);
    }
    if (payment) AddDetail("Total Amount:", voucher_ui::Money(code, payment->GetTotal()));
    AddDetail("Total Applied Credits:", voucher_ui::Money(code, voucher->GetAppliedCredits()));
}

// Passes on just the voucher id and a mode, so the request window fetches the voucher itself
// rather than using the row's record. Without the customer flag the mode is always view, whatever
// the status. With no focused row, or no payment record to take the id from, nothing happens.
void TVoucherSearchForm::VoucherTreeColumnDblClick()
{
    const TXarRecAcqzVoucher* voucher = FocusedVoucher();
    const TXarAcqzPaymentRecord* payment = voucher ? voucher->GetPaymentRecord() : nullptr;
    if (!payment) return;
    const int mode = TQelDatabaseFlag::IsSet() && payment->GetStatusId() != kStatusViewable ? kVoucherUpdateMode
                                                                                              : kVoucherViewMode;
    TVoucherRequestForm::RequestVoucherById(GetConnection(), payment->GetVoucherId(), mode);
}

}  // namespace halvex
