/*
 * Lists the acquisition reminders a filter selects and lets the user add, postpone, delete, claim
 * or renew them or open their order. ShowReminders runs Search, which replaces search_, then
 * Display, which sizes the tree from the result count. The rows hold no data: the tree's callbacks
 * read each reminder from search_ and fetch missing ones in blocks. The button handlers start from
 * the selected row numbers, and after a change they run the search again with the kept filter. Row
 * numbers and record pointers therefore hold only until the next reload.
 */
#include "client/acqz/reminders/acqz_remind_form.h"

#include <algorithm>

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/opac/search/sort_result_set.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/add_response.h"
#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Number of reminders asked for at a time, both by the first search and when a row that is not
// loaded yet is needed.
constexpr int kAcqRemindFetch = 30;
// Order-line status types: on order, and the cancel status.
constexpr int kLineOnOrderType = 5, kLineCancelType = 6;
constexpr int32_t kLineStatusesParameter = 10002;
// Sort attributes by column, in the order of the tree's columns: HeaderClick uses the column
// number as the index, so a new or moved column needs its entry here too.
constexpr int kAcqSortUse[] = {4, 2005, 6202, 30, 8999};

// A type outside 0 to 5 gives an empty name, and BuildDetails then leaves the type row out.
const char* AcqReminderTypeName(int32_t type)
{
    static const char* const kNames[] = {"Expected", "Claims", "User", "PastDue", "Bindery", "All"};
    return type >= 0 && type <= 5 ? kNames[type] : "";
}

}  // namespace

// Rebuilds the panel from nothing at each call. Freeing a control takes it out of the panel, so
// the loop frees the one at index 0 until none is left. Pointers to the earlier labels do not
// outlive a call.
void FillReminderDetailPanel(ui::TPanel* panel, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    while (panel->GetControlCount() > 0) ui::TComponent::Free(panel->GetControl(0));
    auto& rows = panel->SetFormLayout();
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto* label = new ui::TLabel(panel);
        label->SetName("Label" + std::to_string(i));
        // Titles, vendors and remarks may contain "&", which would otherwise be swallowed as a
        // shortcut mark.
        label->SetShowAccelChar(false);
        label->SetCaption(pairs[i].first);
        ui::TFont bold = label->GetFont();
        bold.Style.Bold = true;
        label->SetFont(bold);
        auto* data = new ui::TLabel(panel);
        data->SetName("Data" + std::to_string(i));
        data->SetShowAccelChar(false);
        data->SetWordWrap(true);
        data->SetCaption(pairs[i].second);
        rows.AddRow(label, data);
    }
}

// The rows come back in ascending order whatever order they were selected in, so a caller that
// takes the front one gets the topmost selected row.
std::vector<int> ReminderSelectedRows(const ui::TStringTree& tree)
{
    std::vector<int> rows;
    for (ui::TVirtualNode* node : tree.GetSelectedNodes()) rows.push_back(node->Index());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Moves the focus by step rows and returns false, with nothing changed, when that would leave the
// list. With extend the earlier selection is kept and the new row added; without it the new row is
// the whole selection.
bool MoveReminderSelection(ui::TStringTree& tree, int step, bool extend)
{
    ui::TVirtualNode* focused = tree.GetFocusedNode();
    // Without a focused row the count starts at -1: a step of 1 goes to row 0, and a step of -1
    // gives -2 and is refused.
    const int next = (focused ? focused->Index() : -1) + step;
    if (next < 0 || next >= tree.GetRootNodeCount()) return false;
    // Moving the focus selects the focused row alone: an extended selection
    // is put back afterwards.
    const std::vector<ui::TVirtualNode*> kept = extend ? tree.GetSelectedNodes() : std::vector<ui::TVirtualNode*>{};
    ui::TVirtualNode* node = tree.GetRoot(next);
    tree.SetFocusedNode(node);
    if (!extend) tree.ClearSelection();
    for (ui::TVirtualNode* selected : kept) tree.SetSelected(selected, true);
    tree.SetSelected(node, true);
    tree.ScrollIntoView(node);
    return true;
}

// Reads the cells through the tree's own text callback, so the result is what the user sees. A row
// that does not exist gives an empty list.
std::vector<std::string> ReminderRowTexts(ui::TStringTree& tree, int row)
{
    std::vector<std::string> texts;
    ui::TVirtualNode* node = tree.GetRoot(row);
    for (int column = 0; node && column < tree.GetColumnCount(); ++column) texts.push_back(tree.GetText(node, column));
    return texts;
}

// Loads the block of records that starts at the given row, unless that row is already loaded or
// lies outside the result. Rows count from 0 and records from 1: for row 30 with a fetch of 30,
// the window starts at record 31 and asks for records 31 to 60.
void FetchReminderRows(ui::TForm& window, ui::TStringTree& tree, TAPISearch* search, int row, int fetch)
{
    if (!search || row < 0 || row >= search->GetResultCount() || search->FindRecord(static_cast<uint32_t>(row + 1)))
        return;
    // The window takes no input and the tree does not repaint while the request runs, so neither a
    // click nor a repaint starts another fetch in the middle of this one.
    window.SetEnabled(false);
    tree.BeginUpdate();
    search->SetWindowStart(static_cast<uint32_t>(row + 1));
    search->SetWindowCount(static_cast<uint32_t>(fetch));
    search->Update();
    tree.EndUpdate();
    window.SetEnabled(true);
}

// The project's own exceptions are named by their class; any other, such as a std::runtime_error,
// appears under the plain name "Exception".
void ShowReminderException(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    ui::MessageDlg(std::string("Exception ") + (own ? own->ClassName() : "Exception") + " has been raised: " + e.what(),
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

TAcqzRemindForm::TAcqzRemindForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("AcqzRemindForm");
    SetCaption("Acquisition Reminders");
    SetPosition(ui::TPosition::poScreenCenter);
    AddReminderBtn = acq_controls::Button(this, "AddReminderBtn", "Add Reminder", [this] { AddReminderBtnClick(); });
    ClaimsBtn = acq_controls::Button(this, "ClaimsBtn", "Claims", [this] { ClaimsBtnClick(); });
    IgnoreUntilBtn = acq_controls::Button(this, "IgnoreUntilBtn", "Ignore Until", [this] { IgnoreUntilBtnClick(); });
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "Delete", [this] { DeleteBtnClick(); });
    CloseBtn = acq_controls::Button(this, "CloseBtn", "Close", [this] { Close(); });
    RefreshBtn = acq_controls::Button(this, "RefreshBtn", "Refresh", [this] { RefreshBtnClick(); });
    ReminderTree = new ui::TStringTree(this);
    ReminderTree->SetName("ReminderTree");
    ReminderTree->SetMultiSelect(true);
    ReminderTree->SetRowSelect(true);
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{
             {"Title", 150}, {"Vendor", 110}, {"Claim Count", 120}, {"Date", 70}, {"Location", 110}})
        ReminderTree->AddColumn(header, width);
    InfoScroll = new ui::TPanel(this);
    InfoScroll->SetName("InfoScroll");

    ReminderPopup = new ui::TPopupMenu(this);
    ReminderPopup->SetName("ReminderPopup");
    WhatsThisMenuItem = ui::AddWhatsThisItem(*ReminderPopup, this, "WhatsThisMenuItem");
    // Adds an entry at the end of the popup menu, so the order of the calls below is the order on
    // screen. An entry without an action, such as the separator, does nothing.
    auto entry = [this](const char* name, const char* caption, ui::TAction* action) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        if (action) item->SetAction(action);
        ReminderPopup->GetItems()->Add(item);
        return item;
    };
    RenewAction = new ui::TAction(this);
    RenewAction->SetName("RenewAction");
    RenewAction->SetCaption("Renew");
    RenewAction->OnExecute = [this](ui::TObject*) { RenewActionExecute(); };
    RenewAction->OnUpdate = [this](ui::TObject*) { RenewActionUpdate(); };
    SelectAllAction = new ui::TAction(this);
    SelectAllAction->SetName("SelectAllAction");
    SelectAllAction->SetCaption("Select All");
    SelectAllAction->OnExecute = [this](ui::TObject*) { SelectAll(); };
    RenewSeparator = entry("RenewSeparator", "-", nullptr);
    RenewMenuItem = entry("RenewMenuItem", "Renew", RenewAction);
    SelectAllMenuItem = entry("SelectAllMenuItem", "Select All", SelectAllAction);
    SetPopupMenu(ReminderPopup);
    ReminderTree->SetPopupMenu(ReminderPopup);

    ReminderID = new TMessageString(this, "ReminderID", "Reminder ID:");
    Remarks = new TMessageString(this, "Remarks", "Remarks: ");
    SubTypeNameMsg = new TMessageString(this, "SubTypeNameMsg", "Reminder Type: ");
    Quantity = new TMessageString(this, "Quantity", "Quantity: ");
    UserName = new TMessageString(this, "UserName", "User Name: ");
    ConfirmDeleteLastReminder =
        new TMessageString(this, "ConfirmDeleteLastReminder", "Do you really want to delete this reminder?");
    SelectReminderToDelete =
        new TMessageString(this, "SelectReminderToDelete", "You must first select a reminder to delete.");
    PONumberLine = new TMessageString(this, "PONumberLine", "PO Number - Line:");
    OrderTypeNameMsg = new TMessageString(this, "OrderTypeNameMsg", "Order Type:");
    IgnoreUntilDate = new TMessageString(this, "IgnoreUntilDate", "Ignore Until Date:");
    DateChangedSuccessfully =
        new TMessageString(this, "DateChangedSuccessfully", "The Ignore Until date has been changed successfully.");
    SelectReminderToModify =
        new TMessageString(this, "SelectReminderToModify", "You must first select a reminder to modify.");
    MissingRecord = new TMessageString(this, "MissingRecord", "Missing Record");
    NoResultSet = new TMessageString(this, "NoResultSet", "No reminders are listed to sort.");
    RenewalAllowed = new TMessageString(this, "RenewalAllowed", "Renewal Allowed: ");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(ReminderTree, 3);
    top.Add(InfoScroll, 2);
    auto& buttons = column.AddRow();
    for (ui::TButton* b : {AddReminderBtn, ClaimsBtn, IgnoreUntilBtn, DeleteBtn, RefreshBtn}) buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(860, 360);

    // The tree sets up a node when it first needs it, which makes scrolling load the records block
    // by block.
    ReminderTree->OnInitNode = [this](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool&) {
        FetchRow(node->Index());
    };
    ReminderTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        FillNode(node, column, text);
    };
    ReminderTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { SelectionChanged(); };
    ReminderTree->OnHeaderClick = [this](ui::TObject*, int column) { HeaderClick(column); };
    ReminderTree->OnDblClick = [this](ui::TObject*) { OpenOrder(); };
    // With nothing selected the keys are left to the tree. Otherwise a key handled here is set to
    // 0, so that the tree does not act on it as well and move the selection twice.
    ReminderTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
        if (SelectedRows().empty()) return;
        if (key == ui::vk::Return) {
            key = 0;
            OpenOrder();
        } else if (key == ui::vk::Up || key == ui::vk::Down) {
            MoveSelection(key == ui::vk::Up ? -1 : 1, (shift & ui::ssShift) != 0);
            key = 0;
        } else if (key == 'A' && (shift & ui::ssCtrl) != 0) {
            key = 0;
            SelectAll();
        }
    };
    // Close hides; the opener frees the window.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caHide; };
}

TAcqzRemindForm::~TAcqzRemindForm() = default;

std::string TAcqzRemindForm::Message(const TMessageString* message) const { return GetFormMessage(this, message); }

void TAcqzRemindForm::ShowError(const std::exception& e) { ShowReminderException(e); }

// A null filter means the one already in use, which is how Reload repeats the search; if there has
// been none, a default filter is made. Errors from the search and from filling the tree are shown
// here and do not reach the caller.
void TAcqzRemindForm::ShowReminders(std::unique_ptr<TRemindersManager> filter, const std::string& captionSuffix)
{
    if (filter) filter_ = std::move(filter);
    if (!filter_) filter_ = std::make_unique<TRemindersManager>();
    ShowControlIfPermitted(AddReminderBtn);
    ShowControlIfPermitted(ClaimsBtn);
    for (ui::TButton* b : {AddReminderBtn, DeleteBtn, IgnoreUntilBtn}) b->SetEnabled(true);
    try {
        Search();
        Display();
        // The suffix is added to the caption as it stands, so a second call with the same suffix
        // would show it twice. Reload passes an empty one for that reason.
        if (!captionSuffix.empty()) SetCaption(GetCaption() + captionSuffix);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Needs filter_, which ShowReminders sets beforehand. The old search is dropped first, so without
// a connection or after a failed search search_ is null, the row count is 0 and no reminders of an
// earlier search stay in the list.
void TAcqzRemindForm::Search()
{
    search_.reset();
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAPISearchPtr search = CreateReminderSearch(SearchConnectionOf(*connection), kAcqReminderDatabase,
                                                AcquisitionReminderQuery(*filter_), kAcqReminderSyntax, kResultSetName);
    // The first block is requested together with the search, so the top rows need no second
    // request.
    search->SetWindowStart(1);
    search->SetWindowCount(kAcqRemindFetch);
    search->Execute();
    if (!search->Failed()) search_ = std::move(search);
}

// Fills the tree anew after a search and puts focus and selection on the first row. If a refresh
// asked for it, the user's sort is applied before the rows are counted and drawn.
void TAcqzRemindForm::Display()
{
    if (resortPending_ && search_ && search_->GetResultCount() > 0) {
        resortPending_ = false;
        // HeaderClick reverses the direction when the same column is clicked again, so the stored
        // direction is turned round first. An ascending list becomes descending here, and
        // HeaderClick turns it back to ascending.
        headerAscending_ = !headerAscending_;
        HeaderClick(sortColumn_);
    }
    resortPending_ = false;
    ReminderTree->Clear();
    if (!GetVisible()) Show();
    if (GetConnection()) {
        // Only the number of rows is set; their contents follow through the tree's callbacks.
        ReminderTree->SetRootNodeCount(GetRowCount());
        if (GetWindowState() != ui::TWindowState::wsNormal) SetWindowState(ui::TWindowState::wsNormal);
    }
    RefreshBtn->SetEnabled(GetRowCount() > 0);
    if (ReminderTree->CanFocus()) ReminderTree->SetFocus();
    if (ui::TVirtualNode* first = ReminderTree->GetFirst()) {
        ReminderTree->SetSelected(first, true);
        ReminderTree->SetFocusedNode(first);
    }
    // Called directly so that the buttons and details are brought up to date for the new
    // selection, whether or not setting the focus raised the tree's own event.
    SelectionChanged();
}

int TAcqzRemindForm::GetRowCount() const { return search_ ? search_->GetResultCount() : 0; }

void TAcqzRemindForm::FetchRow(int row)
{
    FetchReminderRows(*this, *ReminderTree, search_.get(), row, kAcqRemindFetch);
}

// Gives the record for a row and loads its block first if need be. The pointer belongs to search_
// and must not be kept past a reload. It is null for a row out of range and for a record that is
// not a reminder, such as a diagnostic, so callers have to check it.
TAcquisitionReminderRecord* TAcqzRemindForm::GetReminder(int row)
{
    if (!search_ || row < 0 || row >= GetRowCount()) return nullptr;
    FetchRow(row);
    return dynamic_cast<TAcquisitionReminderRecord*>(search_->FindRecord(static_cast<uint32_t>(row + 1)));
}

void TAcqzRemindForm::FillNode(ui::TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    TAcquisitionReminderRecord* reminder = GetReminder(node->Index());
    if (!reminder) {
        // A row whose record could not be had says so in the title column and leaves the others
        // empty.
        if (column == kColumnTitle) text = Message(MissingRecord);
        return;
    }
    switch (column) {
    case kColumnTitle: text = reminder->GetTitle(); break;
    case kColumnVendor: text = reminder->GetVendorName(); break;
    // The fourteen trailing blanks are part of the cell text, so RowTexts returns them too: a
    // count of 3 comes back as "3" and fourteen blanks.
    case kColumnClaimCount: text = std::to_string(reminder->GetClaimCount()) + std::string(14, ' '); break;
    case kColumnDate: text = FormatDateTime("ddddd", reminder->GetIgnoreUntilDate()); break;
    case kColumnLocation:
        if (GetConnection()) text = TCirculationParameters(GetConnection()).GetLocationName(reminder->GetLocationId());
        break;
    default: break;
    }
}

std::vector<std::string> TAcqzRemindForm::RowTexts(int row) { return ReminderRowTexts(*ReminderTree, row); }

std::vector<int> TAcqzRemindForm::SelectedRows() const { return ReminderSelectedRows(*ReminderTree); }

void TAcqzRemindForm::MoveSelection(int step, bool extend)
{
    // A refused move, at the top or bottom of the list, leaves buttons and details as they are.
    if (MoveReminderSelection(*ReminderTree, step, extend)) SelectionChanged();
}

void TAcqzRemindForm::SelectAll()
{
    for (int row = 0; row < ReminderTree->GetRootNodeCount(); ++row)
        ReminderTree->SetSelected(ReminderTree->GetRoot(row), true);
    SelectionChanged();
}

// Order number and line of each selected reminder that allows renewal. The others are passed over
// without a message: of three selected rows with one renewable, one pair comes back.
std::vector<std::pair<std::string, int32_t>> TAcqzRemindForm::RenewableSelection()
{
    std::vector<std::pair<std::string, int32_t>> orders;
    for (int row : SelectedRows())
        if (TAcquisitionReminderRecord* reminder = GetReminder(row); reminder && reminder->GetRenewalAllowed())
            orders.emplace_back(reminder->GetPONumber(), reminder->GetOrderLineId());
    return orders;
}

void TAcqzRemindForm::RenewActionUpdate()
{
    // What counts is the type the list was filtered by, not the types of the selected rows;
    // whether a single reminder may be renewed is decided in RenewableSelection.
    RenewAction->SetEnabled(GetRowCount() > 0 && filter_ && filter_->ReminderType == 3);
}

void TAcqzRemindForm::RenewActionExecute()
{
    const auto orders = RenewableSelection();
    if (orders.empty() || !GetConnection()) return;
    // The manager searches the orders and opens their batch renewal; the
    // orders live as long as its search, so it is kept until the next Renew.
    renewal_ = std::make_unique<TMultiplePOSearchManager>(GetConnection());
    for (const auto& [number, line] : orders) renewal_->AddDetail(number, line);
    renewal_->Execute();
}

// Sets the buttons and the detail panel from the selection. With several rows, the topmost is
// looked at first, but Claims and Add Reminder are then turned off because each works on a single
// order line. The details stay as they were.
void TAcqzRemindForm::SelectionChanged()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    for (ui::TButton* b : {DeleteBtn, AddReminderBtn, IgnoreUntilBtn}) b->SetEnabled(true);
    TAcquisitionReminderRecord* reminder = GetReminder(rows.front());
    if (reminder)
        ClaimsBtn->SetEnabled(!(reminder->GetReminderType() == 2 && reminder->GetPurchaseOrderId() == -1));
    if (rows.size() >= 2) {
        ClaimsBtn->SetEnabled(false);
        AddReminderBtn->SetEnabled(false);
        return;
    }
    if (reminder) BuildDetails(*reminder);
}

// Collects the caption and value pairs in details_ and then draws them. Empty remarks, user, order
// type and reminder type are left out, and so is a quantity of -1, which means not shown.
void TAcqzRemindForm::BuildDetails(TAcquisitionReminderRecord& reminder)
{
    details_.clear();
    std::string order = reminder.GetPONumber();
    // The order's id stands in for a missing number, and line -1 is shown as 0. An order without a
    // number, id 812 and no line, reads "812 - 0"; a reminder with no order at all reads just "0".
    if (order.empty() && reminder.GetPurchaseOrderId() != -1) order = std::to_string(reminder.GetPurchaseOrderId());
    if (!order.empty()) order += " - ";
    details_.push_back({Message(PONumberLine),
                        order + (reminder.GetOrderLineId() == -1 ? "0" : std::to_string(reminder.GetOrderLineId()))});
    if (!reminder.GetRemarks().empty()) details_.push_back({Message(Remarks), reminder.GetRemarks()});
    if (GetConnection()) {
        const std::string type = GetConnection()->GetAcquisitionsParameters().GetOrderTypeName(reminder.GetOrderType());
        if (!type.empty()) details_.push_back({Message(OrderTypeNameMsg), type});
    }
    if (reminder.GetQuantity() != -1) details_.push_back({Message(Quantity), std::to_string(reminder.GetQuantity())});
    details_.push_back({Message(IgnoreUntilDate), FormatDateTime("ddddd tt", reminder.GetIgnoreUntilDate())});
    if (!reminder.GetUserName().empty()) details_.push_back({Message(UserName), reminder.GetUserName()});
    if (const std::string type = AcqReminderTypeName(reminder.GetReminderType()); !type.empty())
        details_.push_back({Message(SubTypeNameMsg), type});
    details_.push_back({Message(RenewalAllowed), GetNewMessage(reminder.GetRenewalAllowed() ? "YesString" : "NoString")});

    FillReminderDetailPanel(InfoScroll, details_);
}

std::vector<std::pair<std::string, std::string>> TAcqzRemindForm::DetailTexts() const { return details_; }

// Searches again from the start with the same filter and caption. With keepResort false, the list
// comes back in the server's order; RefreshBtnClick passes true to keep the user's sort.
void TAcqzRemindForm::Reload(bool keepResort)
{
    if (!keepResort) resortPending_ = false;
    ReminderTree->ClearSelection();
    ReminderTree->Clear();
    if (search_) search_->ClearRecords();
    ShowReminders(nullptr, "");
}

// Unlike Reload, this keeps the present search and its result set and reads the first block again,
// so a changed order on the server shows up. It neither runs a new query nor selects a row.
void TAcqzRemindForm::Refresh()
{
    if (!search_) return;
    search_->ClearRecords();
    search_->SetWindowStart(1);
    search_->SetWindowCount(kAcqRemindFetch);
    search_->Update();
    ReminderTree->Clear();
    ReminderTree->SetRootNodeCount(GetRowCount());
}

void TAcqzRemindForm::ResultSetStatusChanged(int status)
{
    // The window may be released while a request of its own is still running, which is why
    // HeaderClick checks IsReleased after its sort.
    if (status == 1 || status == 4) Release();
}

// Sorts the result set on the server by the clicked column. A new column starts ascending, and a
// further click on the same one reverses it. With nothing listed the user is told so and no
// request is sent.
void TAcqzRemindForm::HeaderClick(int column)
{
    if (!search_ || GetRowCount() == 0) {
        ui::MessageDlg(Message(NoResultSet), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // Keeps the index into kAcqSortUse within its five entries.
    if (column < 0 || column > kColumnLocation) return;
    const bool ascending = column != headerColumn_ || !headerAscending_;
    headerColumn_ = column;
    headerAscending_ = ascending;
    sortColumn_ = column;
    // Disabling the window takes the focus away from its controls, so the one that had it is
    // remembered and given it back after the sort.
    ui::TControl* focused = GetActiveControl();
    SetEnabled(false);
    TSortRequestManager(this, GetConnection())
        .Sort(kAcqSortUse[column], -1, search_->GetSearchRequest().GetString(1), ascending);
    // After a release during the sort, nothing of the window may be touched any more, not even to
    // enable it.
    if (IsReleased()) return;
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

void TAcqzRemindForm::RefreshBtnClick()
{
    // The flag is used up by Display once the new search is in, so that the list keeps the column
    // and direction the user chose.
    resortPending_ = true;
    Reload(true);
}

// The new reminder goes to the order line of the topmost selected reminder. In an empty list there
// is nothing to select, so the filter's order and line are used and a first reminder can still be
// added. A list with rows but no selection asks for one.
void TAcqzRemindForm::AddReminderBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() && GetRowCount() > 0) {
        ui::MessageDlg(Message(SelectReminderToModify), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    int32_t order = filter_->PurchaseOrderId, line = filter_->OrderLineId;
    if (!rows.empty()) {
        TAcquisitionReminderRecord* reminder = GetReminder(rows.front());
        if (!reminder) return;
        order = reminder->GetPurchaseOrderId();
        line = reminder->GetOrderLineId();
    }
    TSerialsAddRemindersForm* window = TSerialsAddRemindersForm::GetAddReminderForm(this);
    window->PurchaseOrderId = order;
    window->OrderLineId = line;
    window->Module = filter_->Module;
    // Any other way of leaving the dialog changed nothing, so the list is left as it is.
    if (window->ShowModal() == ui::mrOk) Reload(false);
}

// The user picks a new date for the topmost selected reminder, and every selected one is moved by
// the same number of days. If the first goes from the 10th to the 14th, one due on the 20th goes
// to the 24th, so the gaps between them stay.
void TAcqzRemindForm::IgnoreUntilBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    TAcquisitionReminderRecord* first = rows.empty() ? nullptr : GetReminder(rows.front());
    if (!first) {
        ui::MessageDlg(Message(SelectReminderToModify), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    auto* dialog = new TSerialsIgnoreUntilForm(this);
    dialog->SetConnection(GetConnection());
    dialog->LoadAcquisition(first, filter_->Module);
    const bool accepted = dialog->ShowModal() == ui::mrOk;
    // Worked out before the dialog is freed, since the new date is read from it, and before the
    // loop below, which changes the first reminder's own date.
    const TDateTime shift = dialog->GetNewDate() - first->GetIgnoreUntilDate();
    ui::TComponent::Free(dialog);
    if (!accepted) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    bool allSaved = true;
    {
        // The manager reports into the Messages window, so it has its own block and is gone before
        // that window may be freed.
        TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kAcqReminderDatabase,
                                     messages->GetReporter());
        for (int row : rows) {
            TAcquisitionReminderRecord* reminder = GetReminder(row);
            if (!reminder) continue;
            reminder->SetIgnoreUntilDate(reminder->GetIgnoreUntilDate() + shift);
            // The update stands to the left of && on purpose: the other way round, the first
            // failure would stop the remaining reminders from being sent.
            allSaved = manager.UpdateRecord(reminder) && allSaved;
        }
    }
    // Only a change of every reminder is reported as done; the failures are
    // in the Messages window.
    if (messages->GetMessageCount() > 0)
        messages->ShowIfNotEmpty();
    else
        ui::TComponent::Free(messages);
    if (allSaved) ui::MessageDlg(Message(DateChangedSuccessfully), ui::TMsgDlgType::mtInformation, ui::mbOK);
    Reload(false);
}

// Asks once for the whole selection and then deletes the reminders one by one. Failures are
// gathered in the Messages window, which is shown only if it holds something.
void TAcqzRemindForm::DeleteBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ui::MessageDlg(Message(SelectReminderToDelete), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (ui::MessageDlg(Message(ConfirmDeleteLastReminder), ui::TMsgDlgType::mtInformation, ui::mbYesNo) != ui::mrYes)
        return;
    try {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        {
            // Deletion goes to a database of its own, not the one used for searching and updating.
            TSimpleRecordManager manager(SearchConnectionOf(*GetConnection()), kAcqReminderDeleteDatabase,
                                         messages->GetReporter());
            for (int row : rows)
                if (TAcquisitionReminderRecord* reminder = GetReminder(row)) manager.DeleteRecord(reminder);
        }
        if (messages->GetMessageCount() > 0)
            messages->ShowIfNotEmpty();
        else
            ui::TComponent::Free(messages);
        // The reload waits until the loop is done, because it clears the selection and renumbers
        // the rows the loop goes by.
        Reload(false);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Opens the claims of the topmost selected reminder's order, limited to its line unless the line
// is -1. The claims window can call back into CancelFromClaims, which reads the selection again,
// so the selection has to stay as it is while that window is open.
void TAcqzRemindForm::ClaimsBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    TAcquisitionReminderRecord* reminder = rows.empty() ? nullptr : GetReminder(rows.front());
    if (!reminder) {
        ui::MessageDlg(Message(SelectReminderToModify), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (reminder->GetPurchaseOrderId() != -1) {
        const int32_t order = reminder->GetPurchaseOrderId(), line = reminder->GetOrderLineId();
        auto* claims = new TClaimsForm(this);
        claims->SetConnection(GetConnection());
        claims->SetCancelCallback([this](TClaimsForm* window) { CancelFromClaims(window); });
        claims->ShowClaims(std::to_string(order), line == -1 ? "" : std::to_string(line),
                           TClaimsForm::kKindAcquisitions, true);
        ui::TComponent::Free(claims);
    }
    // Claiming or cancelling may have changed the reminders, so the list is read again with the
    // user's sort kept.
    RefreshBtnClick();
}

// Cancels what has not yet arrived on the order of the topmost selected reminder. The order is
// fetched and its open lines are changed in order_; then the whole order goes back to the server
// in one request. Without an order nothing is sent, but the claims window is closed all the same.
void TAcqzRemindForm::CancelFromClaims(TClaimsForm* claims)
{
    const std::vector<int> rows = SelectedRows();
    TAcquisitionReminderRecord* reminder = rows.empty() ? nullptr : GetReminder(rows.front());
    if (!reminder || !GetConnection()) return;
    const int32_t lineId = reminder->GetOrderLineId();
    // By the order's id: the order number index does not hold ids.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*GetConnection()), "DEFAULT-ORDERS", 1,
                                                        TAcqzPORequestForm::kUseOrderId,
                                                        std::to_string(reminder->GetPurchaseOrderId()));
    search->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search->Execute();
    if (search->GetResultCount() >= 1)
        if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(search->FindRecord(1))) {
            auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
            messages->AddMessage(diagnostic->GetMessage());
            messages->ShowIfNotEmpty();
        }
    order_.reset();
    if (!search->Failed() && search->GetResultCount() >= 1) {
        // The record is taken out of the search so that it outlives it. The class is checked
        // before release, so a record of another kind stays with its own pointer and is freed
        // there.
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        if (dynamic_cast<TXarRecAcqzPO*>(record.get()))
            order_ = TPartialPtr<TXarRecAcqzPO>(static_cast<TXarRecAcqzPO*>(record.release()));
    }
    if (order_ && order_->GetLines()) {
        TCirculationParameters circulation(GetConnection());
        // Which status ids mean "on order" and "cancelled" depends on the institution, which is
        // found through the order's location. An order without one (-1) uses location 10000.
        const int32_t location = order_->Location == -1 ? 10000 : order_->Location;
        const TAcqzStatuses statuses(GetConnection(), circulation.GetInstitutionOfLocation(location),
                                     kLineStatusesParameter);
        const int32_t cancelled = statuses.FindStatusByType(kLineCancelType).Id;
        TXarAcqzPODetailList& lines = *order_->GetLines();
        // Read once before the loop, so the lines added by splitting do not lengthen it.
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
            TXarAcqzPODetail& line = lines.GetDetail(i);
            // A reminder for a whole order has line -1 and takes every line; otherwise just the
            // line with that number. Lines in any status type but on order are left alone.
            if ((lineId != -1 && line.LineNumber != lineId) ||
                statuses.FindStatus(line.StatusId).StatusType != kLineOnOrderType)
                continue;
            // The copies still to come. More received than ordered, say 6 of 5, counts as 0 and
            // the line is skipped.
            const int32_t remaining = std::max(0, line.Quantity - line.ReceivedQuantity);
            if (remaining == 0) continue;
            // Nothing has arrived, so the line is cancelled as a whole and needs no split.
            if (remaining == line.Quantity) {
                line.StatusId = cancelled;
                line.Changed = true;
                line.ActionCode = kPOActionModified;
                continue;
            }
            // Some copies are in: the line keeps those and a new line takes the cancelled rest.
            // With 5 ordered and 2 received, this line drops to 2 and the split gets 3 in the
            // cancelled status with none received.
            line.Quantity = line.ReceivedQuantity;
            line.Changed = true;
            line.ActionCode = kPOActionModified;
            const std::string reference = std::to_string(line.LineNumber) + "-" + std::to_string(order_->OrderId);
            TXarAcqzPODetail& split = lines.DuplicateLine(i);
            split.StatusId = cancelled;
            split.Quantity = remaining;
            split.ReceivedQuantity = 0;
            split.ActionCode = kPOActionNew;
            split.SplitReference = reference;
            // The copies per location go with the quantities: the kept line
            // holds what each place received, the cancelled one the rest
            // (both kept all the line's copies, twice what was ordered).
            TXarAcqzMultipleLocationList* keptPlaces = lines.GetDetail(i).GetMultipleLocations();
            TXarAcqzMultipleLocationList* splitPlaces = split.GetMultipleLocations();
            for (int p = 0; keptPlaces && splitPlaces && p < keptPlaces->Count() && p < splitPlaces->Count(); ++p) {
                TXarAcqzMultipleLocationRecord& kept = keptPlaces->GetLocation(p);
                TXarAcqzMultipleLocationRecord& moved = splitPlaces->GetLocation(p);
                // The rest has to be worked out before the kept copies are reduced two lines
                // below. A place with 3 copies and 1 received leaves 1 on the kept line and moves
                // 2 to the cancelled one.
                moved.Copies = std::max(0, kept.Copies - kept.ReceivedCopies);
                moved.ReceivedCopies = 0;
                kept.Copies = kept.ReceivedCopies;
            }
        }
        TXarAcqzModifyPORequest request(GetConnection());
        request.SetOrderId(order_->OrderId);
        request.SetAction(kModifyOrderCancel);
        request.SetOrder(order_.get());
        // The answer is read: a refused cancellation is shown.
        std::unique_ptr<TXarMessage> reply = GetConnection()->SendRequest(request);
        if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get()); added && !added->Succeeded())
            ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
        else if (reply && !added)
            ui::MessageDlg(std::string("Unsupported PDU: ") + reply->ClassName(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
    if (claims) claims->Close();
}

// Opens the order of the topmost selected reminder, reached by Enter or a double click. A reminder
// without a purchase order does nothing.
void TAcqzRemindForm::OpenOrder()
{
    const std::vector<int> rows = SelectedRows();
    TAcquisitionReminderRecord* reminder = rows.empty() ? nullptr : GetReminder(rows.front());
    if (!reminder || reminder->GetPurchaseOrderId() == -1) return;
    std::string number = reminder->GetPONumber();
    if (number.empty()) number = std::to_string(reminder->GetPurchaseOrderId());
    auto* window = new TAcqzPORequestForm(this);
    window->SetConnection(GetConnection());
    window->OpenPurchaseOrder(number, 2, TAcqzPORequestForm::kUseOrderNumber);
}

}  // namespace halvex
