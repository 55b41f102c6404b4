/*
 * Shows the purchase requests a search finds and acts on the selected ones. ShowSearchResults and
 * Refresh go through Load, which rereads statuses, groups and vendors, runs the search, moves the
 * records into records_ and lets ShowRows build the tree. The tree's nodes hold bare pointers to
 * those records, so the tree must be emptied before records_ is. Selection events end in
 * SelectionChanged, which sets buttons and menu items. Status changes and deletions report to the
 * message window Load made and finish with Refresh, after which record pointers taken earlier are
 * dead.
 */
#include "client/acqz/requests/purchase_request_management_form.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/requests/purchase_request_output.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/reference_rows.h"
#include "client/output/file_chooser.h"
#include "client/output/record_output.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// Must stay equal to the class name, since the open window is looked up by this text.
constexpr const char* kListClass = "TPurchaseRequestManagementForm";
constexpr int kDeleteTitleTag = 29;
// The group index decides where this window's entry lands when its menu is merged into the main
// window's.
constexpr int kListMenuGroup = 24;

struct TListColumnRow {
    const char* Caption;
    int Width;
};

// The position in this table is the column number used by the switches in CellText and
// CompareRows: 0 is Category, 16 is BLRN. A column put in the middle shifts all later ones, so
// both switches must be renumbered with it.
const TListColumnRow kColumns[] = {
    {"Category", 60},  {"Title", 70},    {"Author", 62},    {"Qty", 30},        {"Requestor", 66},  {"Status", 60},
    {"Publisher", 60}, {"Vendor", 60},   {"Group Name", 75}, {"Pub. Place", 66}, {"Pub. Year", 60}, {"ISBN/ISSN", 70},
    {"Req. Date", 75}, {"Currency", 56}, {"Notes", 40},      {"ID", 24},        {"BLRN", 44},
};

// Character by character, the letters A to Z without regard to case.
int CompareFolded(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 letters, sort after the ASCII
        // ones and not before them as negative values.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    // Equal as far as the shorter one goes, so the shorter comes first: "Ab" against "ABC" gives
    // -1, while "abd" against "ABC" has already given 1 at the third letter.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class T>
int CompareValues(T a, T b)
{
    // Compared rather than subtracted, so large differences cannot overflow and a fraction of a
    // day between two dates is not cut to 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

TButton* ListButton(TComponent* owner, const char* name, const char* caption, std::function<void()> click)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetWidth(85);
    // The sender is dropped; the handlers work on the window's selection and do not need it.
    button->OnClick = [click = std::move(click)](TObject*) { click(); };
    return button;
}

}  // namespace

// Builds the controls, menus and handlers but loads nothing: the connection is set afterwards and
// Load does the rest. The window owns all that is made here with this as owner.
TPurchaseRequestManagementForm::TPurchaseRequestManagementForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("PurchaseRequestManagementForm");
    SetCaption("Purchase Request List");
    SelectLine = new TMessageString(this, "SelectLine", "You must first select a line to update.");
    DeleteTitleQuestion = new TMessageString(this, "DeleteTitleQuestion",
                                             "Delete associated bibliographic record and any other associated "
                                             "purchase requests?");
    NotApproved = new TMessageString(this, "NotApproved",
                                     "Cannot create purchase order from selected lines. One or more purchase requests "
                                     "have not been approved or have a bibliographic record in error state.");
    NothingFound = new TMessageString(this, "NothingFound", "No purchase requests meet your search criteria");
    DifferentCurrencies = new TMessageString(
        this, "DifferentCurrencies",
        "Cannot create purchase order from selected lines. Selected purchase requests have different currencies.");
    AllVanished = new TMessageString(this, "AllVanished",
                                     "Sorry, the selected purchase request(s) no longer exist. No order can be created.");
    SomeVanished = new TMessageString(this, "SomeVanished",
                                      "At least one of the selected purchase requests no longer exists. Purchase order "
                                      "will be created with existing selected requests. ");
    MayNotUpdateRequest =
        new TMessageString(this, "MayNotUpdateRequest", "Sorry, you do not have permission to update this purchase request.");
    MayNotUpdateStatus = new TMessageString(this, "MayNotUpdateStatus",
                                            "Sorry, you do not have permission to update a purchase request with this status.");
    MayNotUpdateRecords = new TMessageString(this, "MayNotUpdateRecords",
                                             "Sorry, you do not have permission to update records with this status.");
    // The one string whose name differs from its field.
    MayNotGiveStatus = new TMessageString(this, "CannotChangePurchaseRequestStatus",
                                          "Sorry, you do not have permission to change to this Status.");

    PurchaseRequestTree = new TStringTree(this);
    PurchaseRequestTree->SetName("PurchaseRequestTree");
    PurchaseRequestTree->SetMultiSelect(true);
    PurchaseRequestTree->SetRowSelect(true);
    for (const TListColumnRow& column : kColumns) PurchaseRequestTree->AddColumn(column.Caption, column.Width);
    // A node without a record leaves the text as the tree passed it.
    PurchaseRequestTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        if (const TPurchaseRequestRecord* record = RecordOf(node)) text = CellText(*record, column);
    };
    PurchaseRequestTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        const TPurchaseRequestRecord* x = RecordOf(a);
        const TPurchaseRequestRecord* y = RecordOf(b);
        // Without both records there is nothing to compare, and 0 keeps the sort going.
        return x && y ? CompareRows(*x, *y, column) : 0;
    };
    // A request whose bibliographic record is in error shows red in all columns.
    // CreateOrderButtonClick turns down the same requests.
    PurchaseRequestTree->OnGetCellStyle = [this](TObject*, TVirtualNode* node, int, TStringTreeCellStyle& style) {
        if (const TPurchaseRequestRecord* record = RecordOf(node); record && record->GetBibInError()) style.Color = clRed;
    };
    PurchaseRequestTree->OnHeaderClick = [this](TObject*, int column) { SortByColumn(column); };
    // Focus, click and key release all lead to the same method because a multiple selection can
    // change without the focus moving, as when Ctrl and a click take a row out.
    PurchaseRequestTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { SelectionChanged(); };
    PurchaseRequestTree->OnClick = [this](TObject*) { SelectionChanged(); };
    // Goes to the handler directly, whatever the state of the Update button, so UpdateButtonClick
    // has to check the selection itself.
    PurchaseRequestTree->OnDblClick = [this](TObject*) { UpdateButtonClick(); };
    PurchaseRequestTree->OnKeyUp = [this](TObject*, TKey&, TShiftState) { SelectionChanged(); };

    AddButton = ListButton(this, "AddButton", "&Add", [this] { AddButtonClick(); });
    UpdateButton = ListButton(this, "UpdateButton", "&Update", [this] { UpdateButtonClick(); });
    DeleteButton = ListButton(this, "DeleteButton", "&Delete", [this] { DeleteButtonClick(); });
    RefreshButton = ListButton(this, "RefreshButton", "&Refresh", [this] { Refresh(); });
    CreateOrderButton = ListButton(this, "CreateOrderButton", "Create &Order", [this] { CreateOrderButtonClick(); });
    CloseButton = ListButton(this, "CloseButton", "&Close", [this] { Close(); });

    auto& column = SetColumnLayout();
    column.Add(PurchaseRequestTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    for (TButton* button : {AddButton, UpdateButton, DeleteButton, RefreshButton, CreateOrderButton, CloseButton})
        buttons.Add(button);

    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    AddWhatsThisItem(*PopupMenu, this, "WhatsThisMenuItem");
    // Makes a menu entry. A null parent puts it at the top level of the pop-up menu, so PopupMenu
    // must exist by then; a null run, as for Print and Email, makes an entry that only holds
    // others.
    const auto item = [this](TMenuItem* parent, const char* name, const char* caption, std::function<void()> run) {
        auto* entry = new TMenuItem(this);
        entry->SetName(name);
        entry->SetCaption(caption);
        if (run) entry->OnClick = [run = std::move(run)](TObject*) { run(); };
        if (parent) parent->Add(entry);
        else PopupMenu->GetItems()->Add(entry);
        return entry;
    };
    BibRecordMenuItem = item(nullptr, "BibRecordMenuItem", "Bib Record", [this] { BibRecordClick(); });
    BibRecordMenuItem->SetEnabled(false);
    SearchAcqMenuItem = item(nullptr, "SearchAcqMenuItem", "Search Acquisitions", [this] { SearchAcquisitionsClick(); });
    PrintMenuItem = item(nullptr, "PrintMenuItem", "Print", nullptr);
    PrintAllMenuItem = item(PrintMenuItem, "PrintAllMenuItem", "All", [this] { PrintRequests(false); });
    PrintSelectedMenuItem = item(PrintMenuItem, "PrintSelectedMenuItem", "Selected", [this] { PrintRequests(true); });
    EmailMenuItem = item(nullptr, "EmailMenuItem", "Email", nullptr);
    EmailAllMenuItem = item(EmailMenuItem, "EmailAllMenuItem", "All", [this] { EmailRequests(false); });
    EmailSelectedMenuItem = item(EmailMenuItem, "EmailSelectedMenuItem", "Selected", [this] { EmailRequests(true); });
    SelectAllMenuItem = item(nullptr, "SelectAllMenuItem", "Select All", [this] { SelectAll(); });
    PurchaseRequestTree->SetPopupMenu(PopupMenu);

    // The window's own menu, shown in the main window's bar while it is active.
    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    PurchaseRequestListMenuItem = new TMenuItem(this);
    PurchaseRequestListMenuItem->SetName("PurchaseRequestListMenuItem");
    PurchaseRequestListMenuItem->SetCaption("Purchase Request List");
    PurchaseRequestListMenuItem->SetGroupIndex(kListMenuGroup);
    MainMenu->GetItems()->Add(PurchaseRequestListMenuItem);
    MainBibRecordMenuItem = item(PurchaseRequestListMenuItem, "MainBibRecordMenuItem", "Bib Record",
                                 [this] { BibRecordClick(); });
    MainBibRecordMenuItem->SetEnabled(false);
    // Merging happens on each activation, and not at all when this is the main form itself or the
    // main form has no menu.
    OnActivate = [this](TObject*) {
        TForm* main = Application().GetMainForm();
        if (main && main != this && main->GetMenu()) main->GetMenu()->Merge(MainMenu);
    };

    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // The shift state must be exactly Ctrl, so Ctrl+Shift+A passes through. Setting the key to
        // 0 marks it as handled and keeps it from the focused control.
        if (key == 'A' && shift == TShiftState(ssCtrl)) {
            SelectAll();
            key = 0;
        }
    };
    // Closing destroys the window instead of hiding it, so the next ShowSearchResults builds a new
    // one with no sort or filters left over.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(900);
    SetHeight(420);
    // Read once for the life of the window; Refresh does not ask again.
    supplierMode_ = TQelSupplier::IsSupplierConfigured();
}

TPurchaseRequestManagementForm::~TPurchaseRequestManagementForm() = default;

std::string TPurchaseRequestManagementForm::Text(TMessageString* message) const
{
    // Looks the text up through the form, so dialogs show the message as configured and the texts
    // in the constructor serve as defaults.
    return GetFormMessage(this, message);
}

// Made anew at each use, so a changed default currency takes effect without a reload. Without a
// shared controller the currency is USD.
TPurchaseRequestPriceRule TPurchaseRequestManagementForm::PriceRule() const
{
    const TCurrencyController* controller = GetSharedCurrencyController();
    return {TQelDatabaseFlag::IsSet(), controller ? controller->GetDefaultCurrency() : std::string("USD")};
}

TPurchaseRequestManagementForm* TPurchaseRequestManagementForm::ShowSearchResults(TConnection* connection,
                                                                                  TPRSearchFiltersPtr filters)
{
    // There is one list window at a time: a second search reuses the open one and replaces its
    // rows. The connection argument is used just for a new window.
    auto* form = dynamic_cast<TPurchaseRequestManagementForm*>(FindFormByClass(kListClass));
    if (!form) {
        form = Create<TPurchaseRequestManagementForm>(&Application());
        if (connection) form->SetConnection(connection);
    }
    // The tree first, because its nodes point into records_; the other way round a repaint could
    // reach freed records.
    form->PurchaseRequestTree->Clear();
    form->records_.clear();
    form->filters_ = std::move(filters);
    // Null tells the caller that no list is on show, for instance because nothing was found and
    // the window is already on its way out.
    return form->Load() ? form : nullptr;
}

void TPurchaseRequestManagementForm::SelectionChanged()
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    // The test for empty is needed because all_of is true for no elements. For selected ids 4 and
    // 7 the status items and Create Order are enabled, while Delete and Update, which want exactly
    // one row, are not.
    const bool allValid = !selected.empty() && std::all_of(selected.begin(), selected.end(), [](auto* r) {
        return r->GetRequestId() > 0;
    });
    for (TMenuItem* item : StatusMenuItems) item->SetEnabled(allValid);
    BibRecordMenuItem->SetEnabled(selected.size() == 1);
    MainBibRecordMenuItem->SetEnabled(selected.size() == 1);
    CreateOrderButton->SetEnabled(allValid);
    DeleteButton->SetEnabled(selected.size() == 1 && allValid);
    // In supplier mode a request the user may not update greys the button out; otherwise the form
    // can still be opened for it.
    UpdateButton->SetEnabled(selected.size() == 1 && allValid && (!supplierMode_ || selected[0]->GetMayUpdate()));
}

TMsgDispForm* TPurchaseRequestManagementForm::GetActionMessageWindow() const
{
    // IsFormOpen comes first because the pointer may belong to a window already destroyed, and
    // only after it may IsReleased be called. A window waiting to be freed counts as gone.
    return IsFormOpen(actionMessages_) && !actionMessages_->IsReleased() ? actionMessages_ : nullptr;
}

// Does the whole load: message window, reference lists, status menu items, search, records, rows.
// Callers must have emptied the tree before, since records_ is replaced here while ShowRows clears
// the tree only later. False means the caller should leave the window alone, which may already be
// released.
bool TPurchaseRequestManagementForm::Load()
{
    if (!GetConnection()) return false;
    // A new message window each time; one still showing its lines stays,
    // the last load's hidden one goes. The current one is kept hidden for
    // the window's status changes and deletions.
    TMsgDispForm::FreeIfNotShown(messagesLink_);
    messages_ = Create<TMsgDispForm>(this);
    messages_->SetKeptHidden(true);
    // Kept for the next Load, which uses it to free this window if it was never shown.
    messagesLink_ = messages_->GetReporter();
    statuses_ = std::make_unique<TPurchaseRequestStatuses>(GetConnection());
    groups_ = std::make_unique<TPurchaseRequestGroups>(GetConnection());
    // Names by vendor id, so that painting or sorting the Vendor column is a lookup and not a walk
    // through the vendor list. Without a list the map stays empty and the column blank.
    vendorNames_.clear();
    if (const IListPtr vendors = TVendorManagerFactory::GetManager(GetConnection())->GetVendors())
        for (int i = 0; i < vendors->Count(); ++i)
            if (const IVendorPtr vendor = Supports<IVendor>(vendors->GetItem(i)))
                vendorNames_[vendor->GetId()] = vendor->GetName();
    // The status entries of the pop-up menu, made again for the statuses read now.
    for (TMenuItem* item : StatusMenuItems) TComponent::Free(item);
    // SelectionChanged walks this vector, so the freed items must leave it before the new ones
    // come.
    StatusMenuItems.clear();
    for (int i = 0; i < statuses_->Count(); ++i) {
        const TPurchaseRequestStatus* status = statuses_->GetStatus(i);
        // Copied because the click handler outlives the status: statuses_ is replaced at the next
        // Load, before these items are freed.
        const int32_t id = status->Id;
        // Two items for each status, one in the pop-up menu and one under the window's own menu
        // entry, so five statuses give ten items. Both go into StatusMenuItems to be enabled and
        // freed together.
        for (TMenuItem* parent : {static_cast<TMenuItem*>(nullptr), PurchaseRequestListMenuItem}) {
            auto* item = new TMenuItem(this);
            item->SetCaption(status->Name);
            item->SetTag(id);
            // A status with id 0 is listed but does nothing when clicked.
            if (id != 0) item->OnClick = [this, id](TObject*) { ChangeStatus(id); };
            if (parent) parent->Add(item);
            else PopupMenu->GetItems()->Add(item);
            StatusMenuItems.push_back(item);
        }
    }

    TAPISearchPtr search{nullptr, &ReleaseSearch};
    if (!filters_) {
        search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), kPurchaseRequestDatabase, 10000,
                                              1016, "");
    } else {
        search = TAPISearch::CreateForDatabase(SearchConnectionOf(*GetConnection()), kPurchaseRequestDatabase);
        // Results are counted from 1 and the window takes at most 10000 requests.
        search->SetWindowStart(1);
        search->SetWindowCount(10000);
        TXarQuery& query = search->GetSearchRequest().GetQuery();
        // Both calls add to the same query, which stays without a root when neither has anything
        // to add.
        filters_->AddFilterNodes(query);
        filters_->AddKeywordNodes(query);
    }
    // Set on both requests, since a Z39.50 server can send records with the search answer or in a
    // later present.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    // Filters that give no node search nothing.
    if (!filters_ || search->GetSearchRequest().GetQuery().GetRoot()) search->Execute();
    if (search->GetDiagnosticCount() > 0) {
        // Just the first diagnostic is shown. The load goes on, so records that did arrive are
        // still listed.
        messages_->AddMessage(search->GetDiagnostic(0)->GetMessage());
        messages_->ShowIfNotEmpty();
    }
    records_.clear();
    // Positions count from 1.
    for (int position = 1; position <= search->GetResultCount(); ++position) {
        TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(position));
        if (auto* request = dynamic_cast<TPurchaseRequestRecord*>(record.get())) {
            // The holder gives the record up before records_ takes it, so it has one owner at all
            // times. A record of another class stays with its holder and is freed, and the list
            // can then be shorter than the result count.
            record.release();
            records_.emplace_back(request);
        }
    }
    // Also reached when the search was not run or found nothing because of an error.
    if (search->GetResultCount() <= 0) {
        MessageDlg(Text(NothingFound), TMsgDlgType::mtInformation, mbOK);
        // Release and not Free: methods of this window, such as Refresh, are still running when
        // Load returns, so its destruction has to wait until they are done.
        Release();
        return false;
    }
    ShowRows(true);
    Show();
    return true;
}

void TPurchaseRequestManagementForm::ShowRows(bool selectFirst)
{
    PurchaseRequestTree->Clear();
    // The node stores the pointer in a std::any, and RecordOf gets it back only if the type is
    // exactly TPurchaseRequestRecord*. A const pointer or a base class here would compile and
    // leave the rows blank.
    for (auto& record : records_) PurchaseRequestTree->AddChild(nullptr, record.get());
    // The sort survives a reload because column and direction are members. It comes before the
    // selection, so the row selected is the top one on screen and not the first one found.
    if (sortColumn_ >= 0)
        PurchaseRequestTree->SortTree(sortColumn_, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    if (selectFirst && PurchaseRequestTree->GetFirst()) {
        PurchaseRequestTree->SetSelected(PurchaseRequestTree->GetFirst(), true);
        PurchaseRequestTree->SetFocusedNode(PurchaseRequestTree->GetFirst());
    }
    // On a first load this runs before Show, when the tree cannot take the focus yet.
    if (PurchaseRequestTree->CanFocus()) PurchaseRequestTree->SetFocus();
    SelectionChanged();
}

void TPurchaseRequestManagementForm::Refresh()
{
    // All buttons are off during the load, so a click cannot start a second action on records that
    // are being replaced. If the load fails they stay off.
    for (TButton* button : {AddButton, UpdateButton, DeleteButton, RefreshButton, CreateOrderButton, CloseButton})
        button->SetEnabled(false);
    PurchaseRequestTree->Clear();
    records_.clear();
    const bool loaded = Load();
    if (!loaded) return;
    // These three do not depend on the selection; SelectionChanged decides about the other three.
    for (TButton* button : {AddButton, RefreshButton, CloseButton}) button->SetEnabled(true);
    SelectionChanged();
}

TPurchaseRequestRecord* TPurchaseRequestManagementForm::RecordOf(TVirtualNode* node) const
{
    if (!node) return nullptr;
    // The pointer form of any_cast gives null for another type or an empty value instead of
    // throwing, so such a node counts as having no record.
    auto* const* record = std::any_cast<TPurchaseRequestRecord*>(&node->Data);
    return record ? *record : nullptr;
}

int TPurchaseRequestManagementForm::GetRowCount() const { return PurchaseRequestTree->GetTotalCount(); }

TPurchaseRequestRecord* TPurchaseRequestManagementForm::GetRowRecord(int row) const
{
    // Rows are numbered in the tree's order, which follows the sort, and not by the place in
    // records_.
    return RecordOf(PurchaseRequestTree->GetRoot(row));
}

std::string TPurchaseRequestManagementForm::GetCellText(int row, int column) const
{
    const TPurchaseRequestRecord* record = GetRowRecord(row);
    return record ? CellText(*record, column) : std::string();
}

void TPurchaseRequestManagementForm::SelectRow(int row, bool selected)
{
    PurchaseRequestTree->SetSelected(PurchaseRequestTree->GetRoot(row), selected);
    SelectionChanged();
}

// The pointers belong to records_ and die with the next Load or Refresh. A handler that reloads
// must be finished with them by then or have made copies.
std::vector<TPurchaseRequestRecord*> TPurchaseRequestManagementForm::GetSelectedRecords() const
{
    std::vector<TPurchaseRequestRecord*> selected;
    for (TVirtualNode* node : PurchaseRequestTree->GetSelectedNodes())
        if (TPurchaseRequestRecord* record = RecordOf(node)) selected.push_back(record);
    return selected;
}

std::vector<TPurchaseRequestRecord*> TPurchaseRequestManagementForm::GetListedRecords() const
{
    std::vector<TPurchaseRequestRecord*> listed;
    // Walks the tree instead of records_, so printing and mailing everything keeps the order on
    // screen.
    for (TVirtualNode* node = PurchaseRequestTree->GetFirst(); node; node = PurchaseRequestTree->GetNext(node))
        if (TPurchaseRequestRecord* record = RecordOf(node)) listed.push_back(record);
    return listed;
}

void TPurchaseRequestManagementForm::SelectAll()
{
    for (TVirtualNode* node = PurchaseRequestTree->GetFirst(); node; node = PurchaseRequestTree->GetNext(node))
        PurchaseRequestTree->SetSelected(node, true);
    // Once at the end rather than at each row, because it collects the whole selection every time.
    SelectionChanged();
}

void TPurchaseRequestManagementForm::SortByColumn(int column)
{
    // A click on the column already sorted turns the order round; another column starts ascending.
    // Clicks on 1, 1, 3 give title up, title down, quantity up. The old sortColumn_ must be
    // compared before it is replaced.
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    PurchaseRequestTree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// Called for painting and, through CompareRows, for sorting by the columns without a comparison of
// their own.
std::string TPurchaseRequestManagementForm::CellText(const TPurchaseRequestRecord& r, int column) const
{
    switch (column) {
    case 0: return GetConnection() ? TAcquisitionsParameters(GetConnection()).GetCategoryName(r.GetCategoryCode()) : "";
    case 1: return r.GetTitle();
    case 2: return r.GetAuthor();
    // The quantity shows just for a request with a real id, the same test SelectionChanged uses
    // for a valid row.
    case 3: return r.GetRequestId() > 0 ? std::to_string(r.GetQuantity()) : "";
    // The staff member who made the request stands in when no requestor is named.
    case 4: return r.GetRequestorName().empty() ? r.GetStaffCreator() : r.GetRequestorName();
    // An unknown status gives the placeholder, whose name is empty, so no null test is needed.
    case 5: return statuses_ ? statuses_->FindStatus(r.GetStatusId())->Name : "";
    case 6: return r.GetPublisherName();
    case 7: {
        const auto found = vendorNames_.find(r.GetVendorId());
        return found == vendorNames_.end() ? "" : found->second;
    }
    case 8: {
        // FindGroup can return null for an id no longer in the list, so both that and -1 end as an
        // empty cell.
        const TPurchaseRequestGroup* group = r.GetGroupId() == -1 || !groups_ ? nullptr : groups_->FindGroup(r.GetGroupId());
        return group ? group->Name : "";
    }
    case 9: return r.GetPublicationPlace();
    case 10: return r.GetPublicationDate();
    // ISBN first, then ISSN; with neither, the cell holds a single space and not an empty text.
    case 11: return !r.GetISBN().empty() ? r.GetISBN() : (!r.GetISSN().empty() ? r.GetISSN() : " ");
    case 12: return r.GetDateCreated() > 0 ? FormatDateTime("ddddd tt", r.GetDateCreated()) : "";
    case 13: {
        const std::unique_ptr<TCurrencyUnit> price = r.GetPrice(PriceRule());
        return price ? price->GetCurrencyCode() : "";
    }
    // The cell only marks that there are notes; notes made of spaces do not count.
    case 14: return TStringWizard::TrimSpaces(r.GetNotes()).empty() ? "" : "*";
    case 15: return std::to_string(r.GetRequestId());
    case 16: return r.GetBranchReferenceNumber();
    default: return "";
    }
}

// Columns with a sort key or a number have their own comparison, the rest compare the text shown.
// Id 9 sorts before 10 here, while as text "10" would come before "9". The result is for ascending
// order; the tree is told the direction separately.
int TPurchaseRequestManagementForm::CompareRows(const TPurchaseRequestRecord& a, const TPurchaseRequestRecord& b,
                                                int column) const
{
    switch (column) {
    case 1: return CompareFolded(a.GetTitleSortKey(), b.GetTitleSortKey());
    case 2: return CompareFolded(a.GetAuthorSortKey(), b.GetAuthorSortKey());
    case 3: return CompareValues(a.GetQuantity(), b.GetQuantity());
    case 6: return CompareFolded(a.GetPublisherSortKey(), b.GetPublisherSortKey());
    case 12: return CompareValues(a.GetDateCreated(), b.GetDateCreated());
    case 15: return CompareValues(a.GetRequestId(), b.GetRequestId());
    default: return CompareFolded(CellText(a, column), CellText(b, column));
    }
}

void TPurchaseRequestManagementForm::AddButtonClick() { TPurchaseRequestForm::OpenForAdd(GetConnection(), nullptr, true); }

void TPurchaseRequestManagementForm::UpdateButtonClick()
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    if (selected.empty()) {
        MessageDlg(Text(SelectLine), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The same conditions as for the Update button, repeated because a double-click gets here
    // without it. With several rows selected the first is opened.
    if (selected[0]->GetRequestId() > 0 && (!supplierMode_ || selected[0]->GetMayUpdate())) {
        TPurchaseRequestForm::OpenForUpdate(*selected[0], this, GetConnection());
        return;
    }
    MessageDlg(Text(MayNotUpdateRecords), TMsgDlgType::mtInformation, mbOK);
}

void TPurchaseRequestManagementForm::ChangeStatus(int32_t statusId)
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    if (selected.empty() || !GetConnection()) return;
    const TPurchaseRequestStatus* chosen = statuses_->FindStatus(statusId);
    // The status chosen is judged first: if the user may not give it, no request is looked at.
    if (!chosen->Permitted) {
        MessageDlg(Text(MayNotGiveStatus), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Each selected request on its own: those already of the status stay,
    // those the user may not update are listed, the rest change.
    std::vector<TPurchaseRequestRecord*> changing;
    std::vector<std::string> refused;
    for (TPurchaseRequestRecord* record : selected) {
        // Comes before the permission tests, so a request that already has the status is neither
        // refused nor sent. When status 2 is chosen for requests with statuses 2, 1 and 3, where 3
        // is not permitted, the first is skipped, the second changes and the third is listed.
        if (record->GetStatusId() == statusId) continue;
        // The present status has to be permitted too, not just the new one; the request's own
        // update flag is asked after that.
        if (!statuses_->FindStatus(record->GetStatusId())->Permitted)
            refused.push_back(record->GetTitle() + ": " + Text(MayNotUpdateStatus));
        else if (!record->GetMayUpdate())
            refused.push_back(record->GetTitle() + ": " + Text(MayNotUpdateRequest));
        else
            changing.push_back(record);
    }
    if (changing.empty() && refused.empty()) return;
    std::string reason;
    // Asked once for all requests, and not at all when none will change. Cancelling here ends the
    // action with nothing sent and the refusals not shown.
    if (!changing.empty() && TPRRequireStatusReasonFlag::IsSet(GetConnection())) {
        auto* form = Create<TStatusReasonForm>(this);
        const bool accepted = form->ShowModal() == mrOk;
        // Read before the form is freed in the next line.
        reason = form->GetReason();
        TComponent::Free(form);
        if (!accepted) return;
    }
    actionMessages_ = messages_;
    actionMessages_->ClearMessages();
    for (const std::string& line : refused) actionMessages_->AddMessage(line);
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kPurchaseRequestDatabase,
                                 actionMessages_->GetReporter());
    for (TPurchaseRequestRecord* record : changing) {
        record->SetStatusId(statusId);
        if (!reason.empty()) record->SetStatusReason(reason);
        // Stops at the first failure; requests updated before it stay changed on the server, and
        // the Refresh below shows how far it got.
        if (!manager.UpdateRecord(record)) break;
    }
    // Has to come before Refresh: Load frees a message window that is not on show and keeps one
    // that is, so the lines would be lost the other way round.
    actionMessages_->ShowIfNotEmpty();
    Refresh();
}

void TPurchaseRequestManagementForm::DeleteButtonClick()
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    if (selected.empty() || !GetConnection()) return;
    TPartialPtr<TXarGenericRecord> qualifier;
    // The question is asked only when a selected request has a bibliographic record. Cancel
    // deletes nothing, No deletes the requests alone, and Yes adds the qualifier that asks for the
    // title as well.
    if (std::any_of(selected.begin(), selected.end(), [](auto* r) { return r->GetBibId() != 0; })) {
        const TModalResult answer = MessageDlg(Text(DeleteTitleQuestion), TMsgDlgType::mtWarning, mbYesNoCancel);
        if (answer == mrCancel) return;
        if (answer == mrYes) {
            qualifier = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
            auto element = std::make_unique<TXarTaggedElement>();
            element->SetTagType(4);
            // The element's presence carries the request; its content is an empty string.
            element->SetTagValue(ElementValue(kDeleteTitleTag));
            element->SetContent(ElementValue(std::string()));
            qualifier->GetRoot()->AddElement(std::move(element));
        }
    }
    actionMessages_ = messages_;
    actionMessages_->ClearMessages();
    TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kPurchaseRequestDatabase,
                                 actionMessages_->GetReporter());
    for (TPurchaseRequestRecord* record : selected)
        if (!manager.DeleteRecord(record, kUpdateQualifierSyntax, qualifier.get())) break;
    actionMessages_->ShowIfNotEmpty();
    Refresh();
}

void TPurchaseRequestManagementForm::CreateOrderButtonClick()
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    if (selected.empty()) {
        MessageDlg(Text(SelectLine), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // One rule for all copies and prices, so the currencies compared below are worked out alike.
    const TPurchaseRequestPriceRule rule = PriceRule();
    std::vector<TPartialPtr<TPurchaseRequestRecord>> copies;
    int32_t vendor = selected[0]->GetVendorId();
    bool rush = false;
    std::string currency;
    bool priced = false;
    for (TPurchaseRequestRecord* record : selected) {
        // A single request that is not approved, or whose bibliographic record is in error, stops
        // the whole order. Nothing has been changed by then, as the copies are local.
        if (!statuses_->FindStatus(record->GetStatusId())->IsApproved() || record->GetBibInError()) {
            MessageDlg(Text(NotApproved), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        // Copied now because the Load below destroys the records that selected points to.
        copies.push_back(TPurchaseRequestCopier::Copy(*record, rule));
        // The vendor survives only if all requests share it: 5, 5, 5 gives 5, while 5, 7, 5 gives
        // -1 and stays there.
        if (record->GetVendorId() != vendor) vendor = -1;
        rush = rush || record->GetRushOrder();
        // The first price sets the currency and later ones must match it. A request without a
        // price object takes no part, so priced tells "none yet" apart from a price whose code is
        // empty.
        if (const std::unique_ptr<TCurrencyUnit> price = record->GetPrice(rule)) {
            if (!priced) {
                currency = price->GetCurrencyCode();
                priced = true;
            } else if (price->GetCurrencyCode() != currency) {
                MessageDlg(Text(DifferentCurrencies), TMsgDlgType::mtInformation, mbOK);
                return;
            }
        }
    }
    // The list again, without selecting its first row: a request someone
    // else deleted meanwhile drops out.
    vanished_ = false;
    PurchaseRequestTree->Clear();
    records_.clear();
    // Nothing at all was found; Load has said so and released the window, so nothing of it may be
    // touched after this.
    if (!Load()) return;
    // Load has selected the first row, which need not be one of the requests ordered.
    PurchaseRequestTree->ClearSelection();
    std::set<int32_t> listed;
    for (const auto& record : records_) listed.insert(record->GetRequestId());
    // Moves the copies still listed to the front. With copies 4, 7, 9 and a list holding 4 and 9,
    // gone points behind 9, vanished_ becomes true and the erase leaves 4, 9. The comparison with
    // end has to be made before the erase.
    const auto gone = std::remove_if(copies.begin(), copies.end(),
                                     [&listed](const auto& copy) { return !listed.count(copy->GetRequestId()); });
    vanished_ = gone != copies.end();
    copies.erase(gone, copies.end());
    // Marks the remaining requests again by id, since the nodes and records are new.
    for (TVirtualNode* node = PurchaseRequestTree->GetFirst(); node; node = PurchaseRequestTree->GetNext(node))
        if (const TPurchaseRequestRecord* record = RecordOf(node))
            for (const auto& copy : copies)
                if (copy->GetRequestId() == record->GetRequestId()) PurchaseRequestTree->SetSelected(node, true);
    SelectionChanged();
    if (copies.empty()) {
        MessageDlg(Text(AllVanished), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (vanished_) MessageDlg(Text(SomeVanished), TMsgDlgType::mtInformation, mbOK);
    TAcqzPORequestForm* order = TAcqzPORequestForm::Create(GetConnection());
    if (!order) return;
    order->SetMode(0);
    std::vector<TXarRecord*> requests;
    // Lent pointers: the copies keep ownership and are freed when this method returns.
    for (const auto& copy : copies) requests.push_back(copy.get());
    order->OpenWithPurchaseRequests(requests, vendor, rush);
}

void TPurchaseRequestManagementForm::BibRecordClick()
{
    const std::vector<TPurchaseRequestRecord*> selected = GetSelectedRecords();
    if (selected.empty() || !GetConnection()) return;
    // Looks the title up by the record id of the first selected request. The search is set up
    // completely before it is moved into the manager, since the local pointer is empty afterwards.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "", 5, 12101,
                                                        std::to_string(selected[0]->GetBibId()));
    search->SetSearchKind(3);
    // Kept in a member so that the manager outlives this click; the next click replaces it.
    bibManager_ = TTitlesSearchManager::Create(std::move(search), false, 0);
    bibManager_->ShowResults(true);
}

void TPurchaseRequestManagementForm::SearchAcquisitionsClick()
{
    TAcqModule::RunAction("AcqSearchAction", GetConnection());
}

void TPurchaseRequestManagementForm::PrintRequests(bool selectedOnly) { Output(selectedOnly, false); }

void TPurchaseRequestManagementForm::EmailRequests(bool selectedOnly) { Output(selectedOnly, true); }

void TPurchaseRequestManagementForm::Output(bool selectedOnly, bool email)
{
    auto* chooser = Create<TFileChooser>(this);
    chooser->ChoosePurchaseRequestTemplate();
    // Copied out before the chooser is freed. An empty name means no template was picked, and
    // nothing is printed or mailed.
    const std::string chosen = chooser->ChosenFileName;
    TComponent::Free(chooser);
    if (chosen.empty()) return;
    // The data set is shared with the output, which may hold it after this method ends. It is
    // built from bare record pointers that belong to records_.
    auto data = std::make_shared<TPurchaseRequestListExportDataSet>(
        selectedOnly ? GetSelectedRecords() : GetListedRecords(), chosen, GetConnection());
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return;
    if (email) output->Email(std::move(data), false);
    else output->Print(std::move(data), false);
}

}  // namespace halvex
