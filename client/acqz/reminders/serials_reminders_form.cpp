/*
 * Searches for serial reminders, lists them in a lazily filled tree and sends changes to the
 * selected ones to the server. ShowReminders stores the filter, Search builds a result set from it
 * and Display sets the row count; the tree then pulls its rows through FetchRow and FillNode.
 * Rows, record lookups and sorting all depend on search_, which a reload replaces. Changes go one
 * request at a time through Send to HandleServerMessage, which leaves its verdict in lastReplyOk_
 * for the button handlers. A reply or a status change can release the form, hence the IsReleased
 * checks.
 */
#include "client/acqz/reminders/serials_reminders_form.h"

#include <algorithm>
#include <cmath>

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/reminders/acqz_remind_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/opac/search/sort_result_set.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_obj.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kSerialRemindFetch = 30;
// Indexed by column number, so the order must follow kColumnTitle to kColumnLocation: a click on
// the Date column (3) sends 30.
constexpr int kSerialSortUse[] = {4, 5052, 6202, 30, 8999};
constexpr const char* kSerialRemindersUnit = "TSerialsRemindersForm";

std::shared_ptr<IReminderWindowLinks>& ReminderWindowLinksSlot()
{
    static std::shared_ptr<IReminderWindowLinks> links;
    return links;
}

// A text of the old-messages module, with its own English.
std::string SerialRemindersText(const std::string& key, const char* english)
{
    const std::string text = GetUnitMessage(kSerialRemindersUnit, key);
    // A lookup that gives back the key itself, plain or with the unit name, counts as no
    // translation, and the caller's English is used.
    if (text != key && text != GetUnitMessageKey(kSerialRemindersUnit, key)) return text;
    return english;
}

// The type is an index into the table, so the rows must keep their order. Type 3 looks up
// TSerialsRemindersFormPastDue and falls back to "Past Due"; a number outside 0 to 5 gives an
// empty text.
std::string SerialReminderTypeName(int32_t type)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"Expected", "Expected"}, {"Claims", "Claims"}, {"User", "User"},
        {"PastDue", "Past Due"},  {"Bindery", "Bindery"}, {"All", "All"}};
    if (type < 0 || type > 5) return {};
    return SerialRemindersText(std::string(kSerialRemindersUnit) + kNames[type].first, kNames[type].second);
}

}  // namespace

void SetReminderWindowLinks(std::shared_ptr<IReminderWindowLinks> links) { ReminderWindowLinksSlot() = std::move(links); }

// The object behind the reference may go with the next SetReminderWindowLinks, so get it anew for
// each call, as OpenCheckIn does.
IReminderWindowLinks& GetReminderWindowLinks()
{
    static TNoReminderWindowLinks none;
    return ReminderWindowLinksSlot() ? *ReminderWindowLinksSlot() : none;
}

TSerialsRemindersForm::TSerialsRemindersForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("SerialsRemindersForm");
    SetCaption("Serial Reminders");
    SetPosition(ui::TPosition::poScreenCenter);
    qelDatabase_ = TQelDatabaseFlag::IsSet();
    CloseBtn = acq_controls::Button(this, "CloseBtn", "&Close", [this] { Close(); });
    CloseBtn->SetDefault(true);
    DeleteBtn = acq_controls::Button(this, "DeleteBtn", "&Delete", [this] { DeleteBtnClick(); });
    IgnoreUntilBtn = acq_controls::Button(this, "IgnoreUntilBtn", "&Ignore Until", [this] { IgnoreUntilBtnClick(); });
    ClaimsBtn = acq_controls::Button(this, "ClaimsBtn", "C&laims", [this] { ClaimsBtnClick(); });
    // Stays hidden until ShowReminders has checked the permission for it.
    ClaimsBtn->SetVisible(false);
    RefreshBtn = acq_controls::Button(this, "RefreshBtn", "Refresh", [this] { RefreshBtnClick(); });
    ReminderTree = new ui::TStringTree(this);
    ReminderTree->SetName("ReminderTree");
    ReminderTree->SetMultiSelect(true);
    ReminderTree->SetRowSelect(true);
    // Enter in the list opens the check-in, not the default Close.
    ReminderTree->SetWantReturns(true);
    // The columns must come in the order of the kColumn values, since FillNode and HeaderClick get
    // a column's position as its number.
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{
             {"Title", 281}, {"Type", 70}, {"Claim Count", 100}, {"Date", 80}, {"Location", 110}})
        ReminderTree->AddColumn(header, width);
    InfoScroll = new ui::TPanel(this);
    InfoScroll->SetName("InfoScroll");
    Remarks = new TMessageString(this, "Remarks", "Remarks:");
    AdditionalInfo = new TMessageString(this, "AdditionalInfo", "Additional Info:");
    CopyNumber = new TMessageString(this, "CopyNumber", "Copy Number:");
    SelectAbbreviation = new TMessageString(this, "SelectAbbreviation", "You must first select a reminder.");
    MissingRecord = new TMessageString(this, "MissingRecord", "Missing Record");
    NoResultSet = new TMessageString(this, "NoResultSet", "No reminders are listed to sort.");

    auto& column = SetColumnLayout();
    column.Add(ReminderTree, 3);
    column.Add(InfoScroll, 1);
    auto& buttons = column.AddRow();
    for (ui::TButton* b : {DeleteBtn, IgnoreUntilBtn, ClaimsBtn, RefreshBtn}) buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(760, 420);

    // The tree is virtual: a node is initialised when it is first needed, and its row is fetched
    // then.
    ReminderTree->OnInitNode = [this](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool&) {
        FetchRow(node->Index());
    };
    ReminderTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        FillNode(node, column, text);
    };
    ReminderTree->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { SelectionChanged(); };
    ReminderTree->OnHeaderClick = [this](ui::TObject*, int column) { HeaderClick(column); };
    ReminderTree->OnDblClick = [this](ui::TObject*) {
        if (!qelDatabase_) OpenCheckIn();
    };
    ReminderTree->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
        // With nothing selected the key is left to the tree. Otherwise a handled key is set to 0,
        // so that the tree doesn't act on it a second time.
        if (SelectedRows().empty()) return;
        if (key == ui::vk::Return) {
            key = 0;
            OpenCheckIn();
        } else if (key == ui::vk::Up || key == ui::vk::Down) {
            MoveSelection(key == ui::vk::Up ? -1 : 1, (shift & ui::ssShift) != 0);
            key = 0;
        }
    };
    // Close hides and gives the search free; the opener frees the window.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        action = ui::TCloseAction::caHide;
        // The nodes read their texts through search_, so they go first. filter_ is kept, and a
        // later ShowReminders(nullptr) repeats the same search.
        ReminderTree->Clear();
        search_.reset();
    };
}

TSerialsRemindersForm::~TSerialsRemindersForm() = default;

std::string TSerialsRemindersForm::Message(const TMessageString* message) const
{
    return GetFormMessage(this, message);
}

void TSerialsRemindersForm::ShowError(const std::exception& e) { ShowReminderException(e); }

void TSerialsRemindersForm::ShowReminders(std::unique_ptr<TRemindersManager> filter)
{
    // This may show the button, so the qelDatabase_ case has to hide it afterwards, not before.
    ShowControlIfPermitted(ClaimsBtn);
    if (qelDatabase_) {
        ClaimsBtn->SetVisible(false);
        IgnoreUntilBtn->SetVisible(false);
    }
    // A null filter means the one used last, which is how Reload repeats a search. If there never
    // was one, a default is made, so filter_ is not null from here on and IgnoreUntilBtnClick can
    // read its Module.
    if (filter) filter_ = std::move(filter);
    if (!filter_) filter_ = std::make_unique<TRemindersManager>();
    try {
        ReminderTree->Clear();
        Search();
        Display();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TSerialsRemindersForm::Search()
{
    // The old result goes first and a new one is kept only if it didn't fail. Without a
    // connection, or after a failure, search_ stays null and GetRowCount gives 0.
    search_.reset();
    TConnection* connection = GetConnection();
    if (!connection) return;
    TAPISearchPtr search = CreateReminderSearch(SearchConnectionOf(*connection), kSerialReminderDatabase,
                                                SerialReminderQuery(*filter_), kSerialsReminderSyntax,
                                                kResultSetName);
    // Records count from 1, so this asks for 1 to 30; FetchRow gets later ones when the tree needs
    // them.
    search->SetWindowStart(1);
    search->SetWindowCount(kSerialRemindFetch);
    search->Execute();
    if (!search->Failed()) search_ = std::move(search);
}

void TSerialsRemindersForm::Display()
{
    if (resortPending_) {
        resortPending_ = false;
        // HeaderClick reverses the direction when the column is the same as before, so it is
        // flipped here first and comes out unchanged: false becomes true, and HeaderClick makes it
        // false again. If no header was clicked yet, headerColumn_ is -1 and the list is sorted by
        // date, ascending.
        headerAscending_ = !headerAscending_;
        HeaderClick(sortColumn_);
        if (IsReleased()) return;
    }
    ReminderTree->Clear();
    ReminderTree->SetRootNodeCount(GetRowCount());
    if (!GetVisible()) Show();
    // A refresh also sorts, and HeaderClick answers an empty list with an error box.
    RefreshBtn->SetEnabled(GetRowCount() > 0);
    if (ReminderTree->CanFocus()) ReminderTree->SetFocus();
    if (ui::TVirtualNode* first = ReminderTree->GetFirst()) {
        ReminderTree->SetSelected(first, true);
        ReminderTree->SetFocusedNode(first);
    }
    // Called directly so that the buttons are also set when the list is empty and no row can take
    // the focus.
    SelectionChanged();
}

// Searches again with the kept filter. Reminder pointers taken before must not be used afterwards;
// the handlers copy ids and dates out first.
void TSerialsRemindersForm::Reload()
{
    ReminderTree->ClearSelection();
    ReminderTree->Clear();
    if (search_) search_->ClearRecords();
    ShowReminders(nullptr);
}

int TSerialsRemindersForm::GetRowCount() const { return search_ ? search_->GetResultCount() : 0; }

void TSerialsRemindersForm::FetchRow(int row)
{
    FetchReminderRows(*this, *ReminderTree, search_.get(), row, kSerialRemindFetch);
}

// Rows count from 0 and records from 1, so row 0 is record 1. Callers must check for null: it
// comes back without a search, for a row out of range, and for a record that is absent or of
// another type.
TXarRecSerialsReminders* TSerialsRemindersForm::GetReminder(int row)
{
    if (!search_ || row < 0 || row >= GetRowCount()) return nullptr;
    FetchRow(row);
    return dynamic_cast<TXarRecSerialsReminders*>(search_->FindRecord(static_cast<uint32_t>(row + 1)));
}

void TSerialsRemindersForm::FillNode(ui::TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    TXarRecSerialsReminders* reminder = GetReminder(node->Index());
    if (!reminder) {
        if (column == kColumnTitle) text = Message(MissingRecord);
        return;
    }
    switch (column) {
    case kColumnTitle: text = reminder->GetTitle(); break;
    case kColumnType: text = SerialReminderTypeName(reminder->GetReminderType()); break;
    case kColumnClaimCount: text = std::to_string(reminder->GetClaimCount()) + std::string(14, ' '); break;
    case kColumnDate: {
        const TDateTime date = reminder->GetReminderDate();
        text = FormatDateTime("ddddd", date);
        // A TDateTime keeps the day in its whole part and the time in its fraction: 45000.0 shows
        // the date alone, 45000.5 adds noon as the time.
        if (date != std::floor(date)) text += " " + FormatDateTime("tt", date);
        break;
    }
    case kColumnLocation:
        if (GetConnection()) {
            text = TCirculationParameters(GetConnection()).GetLocationName(reminder->GetLocationId());
            // A location without a name is shown by its number.
            if (text.empty()) text = std::to_string(reminder->GetLocationId());
        }
        break;
    default: break;
    }
}

std::vector<std::string> TSerialsRemindersForm::RowTexts(int row) { return ReminderRowTexts(*ReminderTree, row); }

std::vector<int> TSerialsRemindersForm::SelectedRows() const { return ReminderSelectedRows(*ReminderTree); }

void TSerialsRemindersForm::MoveSelection(int step, bool extend)
{
    if (MoveReminderSelection(*ReminderTree, step, extend)) SelectionChanged();
}

void TSerialsRemindersForm::SelectionChanged()
{
    const std::vector<int> rows = SelectedRows();
    DeleteBtn->SetEnabled(!rows.empty());
    IgnoreUntilBtn->SetEnabled(!rows.empty());
    TXarRecSerialsReminders* first = rows.empty() ? nullptr : GetReminder(rows.front());
    ClaimsBtn->SetEnabled(rows.size() == 1 && first && first->GetStatus() != 2);
    // With no row or several rows selected the panel keeps the details it had; only a single
    // reminder that could be read replaces them.
    if (rows.size() > 1 || !first) return;
    details_.clear();
    if (!first->GetRemarks().empty()) details_.push_back({Message(Remarks), first->GetRemarks()});
    if (!first->GetCopyNumber().empty()) details_.push_back({Message(CopyNumber), first->GetCopyNumber()});
    if (!first->GetAdditionalInfo().empty())
        details_.push_back({Message(AdditionalInfo), first->GetAdditionalInfo()});
    FillReminderDetailPanel(InfoScroll, details_);
}

// Updates the existing result set from its first window, where Reload builds a new search from
// filter_. The loaded records are dropped first, so that rows are not filled from old ones.
void TSerialsRemindersForm::Refresh()
{
    if (!search_) return;
    search_->ClearRecords();
    search_->SetWindowStart(1);
    search_->SetWindowCount(kSerialRemindFetch);
    search_->Update();
    ReminderTree->Clear();
    ReminderTree->SetRootNodeCount(GetRowCount());
}

void TSerialsRemindersForm::ResultSetStatusChanged(int status)
{
    if (status == 1 || status == 4) Release();
}

// New nodes make FillNode ask for the type names and messages again, now in the new language. A
// hidden window can wait, because Display rebuilds the tree before it shows the form.
void TSerialsRemindersForm::LanguageChanged()
{
    if (!GetVisible()) return;
    ReminderTree->BeginUpdate();
    ReminderTree->Clear();
    ReminderTree->SetRootNodeCount(GetRowCount());
    ReminderTree->EndUpdate();
}

void TSerialsRemindersForm::HeaderClick(int column)
{
    if (!search_ || GetRowCount() == 0) {
        ui::MessageDlg(Message(NoResultSet), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (column < 0 || column > kColumnLocation) return;
    // A new column starts ascending and a second click on it reverses the order: Date gives
    // ascending, Date again descending, then Title ascending.
    const bool ascending = column != headerColumn_ || !headerAscending_;
    headerColumn_ = column;
    headerAscending_ = ascending;
    sortColumn_ = column;
    // Noted before the form is disabled, because that can take the focus away. While disabled, the
    // form takes no clicks that could start another request during the sort.
    ui::TControl* focused = GetActiveControl();
    SetEnabled(false);
    TSortRequestManager(this, GetConnection()).Sort(kSerialSortUse[column], -1, kResultSetName, ascending);
    // A form released during the sort must not be touched again, not even to enable it.
    if (IsReleased()) return;
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

void TSerialsRemindersForm::RefreshBtnClick()
{
    // Makes Display sort the new result set like the old one; the plain Reload after a delete or a
    // date change leaves that step out.
    resortPending_ = true;
    Reload();
}

void TSerialsRemindersForm::OpenCheckIn()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ui::MessageDlg(Message(SelectAbbreviation), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    TXarRecSerialsReminders* reminder = GetReminder(rows.front());
    if (!reminder) {
        ui::MessageDlg(Message(MissingRecord), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // A holdings id of -1 leaves nothing to open. The issue id is passed on as it is, even when it
    // is -1.
    if (reminder->GetHoldingsId() == -1) return;
    GetReminderWindowLinks().OpenCheckIn(GetConnection(), std::to_string(reminder->GetHoldingsId()),
                                         reminder->GetIssueId());
}

void TSerialsRemindersForm::ClaimsBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ui::MessageDlg(SerialRemindersText("SelectReminderToModify", "You must first select a reminder to modify."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    TXarRecSerialsReminders* reminder = GetReminder(rows.front());
    if (!reminder) return;
    if (reminder->GetHoldingsId() != -1) {
        // Copied out before the claims window opens, so nothing later depends on the reminder
        // pointer. An issue id of -1 is handed over as an empty text. With a holdings id of -1 the
        // window is skipped, but the list is still refreshed.
        const int32_t holdings = reminder->GetHoldingsId(), issue = reminder->GetIssueId();
        auto* claims = new TClaimsForm(this);
        claims->SetConnection(GetConnection());
        claims->ShowClaims(std::to_string(holdings), issue == -1 ? "" : std::to_string(issue),
                           TClaimsForm::kKindSerial, true);
        ui::TComponent::Free(claims);
    }
    RefreshBtnClick();
}

// The reply is freed on return, so HandleServerMessage must not keep the PDU. That method sets
// lastReplyOk_ for a PDU; for an error or no reply the flag is cleared here.
void TSerialsRemindersForm::Send(TXarPDU& request)
{
    std::unique_ptr<TXarMessage> reply = GetConnection()->SendRequest(request);
    if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
        HandleServerMessage(*pdu);
        return;
    }
    lastReplyOk_ = false;
    const auto* error = dynamic_cast<const TXarError*>(reply.get());
    ui::MessageDlg(error ? error->GetText() : std::string("No reply"), ui::TMsgDlgType::mtError, ui::mbOK);
}

void TSerialsRemindersForm::IgnoreUntilBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    TXarRecSerialsReminders* first = rows.empty() ? nullptr : GetReminder(rows.front());
    if (!first) {
        ui::MessageDlg(SerialRemindersText("SelectReminderToModify", "You must first select a reminder to modify."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // Taken before the first request: a reply may search the list again.
    std::vector<std::pair<int32_t, TDateTime>> reminders;
    for (int row : rows)
        if (TXarRecSerialsReminders* reminder = GetReminder(row))
            reminders.push_back({reminder->GetReminderId(), reminder->GetReminderDate()});
    auto* dialog = new TSerialsIgnoreUntilForm(this);
    dialog->SetConnection(GetConnection());
    dialog->LoadSerial(reminders.front().first, filter_->Module, reminders.front().second);
    const bool accepted = dialog->ShowModal() == ui::mrOk;
    // The chosen date becomes a shift for all selected reminders, so the distances between them
    // stay. If the first goes from 10 to 15 March, the shift is 5 days and one dated 12 March
    // moves to 17 March.
    const TDateTime delta = dialog->GetNewDate() - reminders.front().second;
    ui::TComponent::Free(dialog);
    if (!accepted) return;
    try {
        for (size_t i = 0; i < reminders.size(); ++i) {
            // The first request goes out whatever lastReplyOk_ still holds from an earlier action;
            // after that, one bad reply stops the rest.
            if (i > 0 && !lastReplyOk_) break;
            TXarSerialsIgnoreRemindersRequest request(GetConnection(), reminders[i].first, reminders[i].second + delta);
            Send(request);
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    // Needed after a failure too, because earlier requests of the loop may already have changed
    // their reminders.
    if (!IsReleased()) Reload();
}

void TSerialsRemindersForm::DeleteBtnClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        ui::MessageDlg(SerialRemindersText("SelectReminderToDelete", "You must first select a reminder to delete."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    if (ui::MessageDlg(SerialRemindersText("ConfirmDeleteReminder", "Do you really want to delete this reminder?"),
                       ui::TMsgDlgType::mtInformation, ui::mbYesNo) != ui::mrYes)
        return;
    try {
        // Collected before anything is sent, because a reply with a warning reloads the list and
        // the row numbers may no longer fit.
        std::vector<int32_t> ids;
        for (int row : rows)
            if (TXarRecSerialsReminders* reminder = GetReminder(row)) ids.push_back(reminder->GetReminderId());
        bool allDeleted = true;
        // Unlike the loop in IgnoreUntilBtnClick, this one goes on after a refusal. With three ids
        // and the second refused, the third is still sent, but allDeleted stays false and the
        // closing message is left out.
        for (int32_t id : ids) {
            TXarSerialsDeleteRemindersRequest request(GetConnection(), id);
            Send(request);
            if (IsReleased()) return;
            allDeleted = allDeleted && lastReplyOk_;
        }
        // Told only when every reminder went.
        if (allDeleted)
            ui::MessageDlg(SerialRemindersText("ReminderDeleted", "The reminder has been deleted."),
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
        Reload();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TSerialsRemindersForm::HandleServerMessage(TXarPDU& pdu)
{
    auto* added = dynamic_cast<TXarAddResponse*>(&pdu);
    if (!added) {
        lastReplyOk_ = false;
        ui::MessageDlg(std::string("Serials Reminders: internal error.  A ") + pdu.ClassName() +
                           " PDU was received.  Please report this error.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        Release();
        return;
    }
    if (added->Succeeded()) {
        lastReplyOk_ = true;
        // Success with a diagnostic ends with the flag false, so the loop in IgnoreUntilBtnClick
        // stops and DeleteBtnClick doesn't report that everything was deleted.
        if (added->HasDiagnostic()) {
            ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
            Reload();
            lastReplyOk_ = false;
        }
        return;
    }
    lastReplyOk_ = false;
    ui::MessageDlg(added->HasDiagnostic() ? added->GetDiagnosticText() : "Operation failed.  No diagnostics available.",
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

}  // namespace halvex
