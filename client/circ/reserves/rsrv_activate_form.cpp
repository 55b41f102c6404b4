/*
 * Runs a two-page window that lists a location's active and scheduled reserve items and archives,
 * deletes or activates them by barcode. A page is fetched on its first visit: the entries go into
 * active_ or scheduled_, which own them, and the list rows point at them, so rows and entries have
 * to be removed together. A change runs from StartChange through SendOnOff to HandleReply, which
 * may put a question to the user before ApplyOnOffResponse updates the lists. A change on several
 * lists is sent as one request at a time, each after the reply to the one before. Replies arrive
 * asynchronously and are dropped once the window is gone.
 */
#include "client/circ/reserves/rsrv_activate_form.h"

#include <algorithm>
#include <map>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/opac/holdings/item_services.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/search/api_search.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The one open window, or null. It does not own the form.
TCircRsrvActivateForm* gReserveItems = nullptr;

const std::map<std::string, std::string>& Defaults()
{
    static const std::map<std::string, std::string> texts{
        {"FormCaption", "Reserve Items"},
        {"Total", "Total:"},
        {"InvalidRecordKind", "Unknown Reserve On/Off record kind - data ignored"},
        {"UndefinedFunction", "Undefined Reserve On/Off function"},
        {"UnsuccessfulReservesOnOff", "Unsuccessful reserves on/off response!"},
        {"ActivateAllOccurrences", "This item occurs on multiple reserve lists.  Do you want to activate all "
                                   "occurrences of this item, or this item only?"},
        {"ArchiveAllOccurrences", "This item occurs on multiple reserve lists.  Do you want to archive all "
                                  "occurrences of this item, or this item only?"},
        {"DeleteAllOccurrences", "This item occurs on multiple reserve lists.  Do you want to delete all "
                                 "occurrences of this item, or this item only?"},
        {"InvalidItemBarcode", "Sorry, you must first specify a valid item barcode"},
    };
    return texts;
}

TComponent* MainOwner()
{
    TForm* main = Application().GetMainForm();
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

// The id of the first list the entry belongs to, or -1 if it has none. Together with the barcode
// it identifies an entry, both in requests and when RemoveEntry looks for the one a reply means.
int FirstCourseId(const TXarRsrvOnOffItem& entry) { return entry.GetCount(1) > 0 ? entry.GetData(0)->ReserveId : -1; }

// The five columns must stay in the order in which AddRow joins its fields. The pages differ in
// the last caption alone: AddRow puts the end date there for active items and the begin date for
// scheduled ones.
TMultiColumnListBox* NewItemList(TComponent* owner, const char* name, int help, const char* lastColumn)
{
    auto* list = new TMultiColumnListBox(owner);
    list->SetName(name);
    list->SetHelpContext(help);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Item Barcode", 80}, {"Call Number", 80}, {"Course Number", 90}, {"Instructor Name", 90}, {lastColumn, 80}})
        list->AddSection(caption, width);
    list->SetMinSize(440, 200);
    return list;
}

}  // namespace

TCircRsrvActivateForm::TCircRsrvActivateForm(TComponent* owner)
    : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircRsrvActivateForm");
    SetCaption(Text("FormCaption"));

    ReservePageControl = new TPageControl(this);
    ReservePageControl->SetName("ReservePageControl");
    ReservePageControl->SetHelpContext(2210);
    ActiveTabSheet = NewRequestControl<TTabSheet>(this, "ActiveTabSheet", "Active");
    ActiveTabSheet->SetPageControl(ReservePageControl);
    ScheduledTabSheet = NewRequestControl<TTabSheet>(this, "ScheduledTabSheet", "Scheduled");
    ScheduledTabSheet->SetPageControl(ReservePageControl);

    ActiveItemNumLabel = NewRequestControl<TLabel>(this, "ActiveItemNumLabel", "Item &Barcode:");
    ActiveItemNumEdit = new TEdit(this);
    ActiveItemNumEdit->SetName("ActiveItemNumEdit");
    ActiveItemNumEdit->SetHelpContext(460);
    ActiveItemNumLabel->SetFocusControl(ActiveItemNumEdit);
    ArchiveBtn = NewRequestControl<TButton>(this, "ArchiveBtn", "Archive");
    ArchiveBtn->SetHelpContext(463);
    ArchiveBtn->SetEnabled(false);
    DeleteBtn = NewRequestControl<TButton>(this, "DeleteBtn", "Delete");
    DeleteBtn->SetHelpContext(2038);
    DeleteBtn->SetEnabled(false);
    ArchiveDeleteRadios = new TRadioGroup(this);
    ArchiveDeleteRadios->SetName("ArchiveDeleteRadios");
    ArchiveDeleteRadios->SetHelpContext(2039);
    ArchiveDeleteRadios->SetColumns(2);
    ArchiveDeleteRadios->GetItems().Add("Archive");
    ArchiveDeleteRadios->GetItems().Add("Delete");
    // Index 0 is Archive and index 1 Delete; ArchiveBtnClick tests for 1, so the order of the two
    // Add calls matters.
    ArchiveDeleteRadios->SetItemIndex(0);
    ActiveLabel = NewRequestControl<TLabel>(this, "ActiveLabel", "Total:");
    ActiveItems = NewItemList(this, "ActiveItems", 461, "End Date");

    DeActiveItemNumLabel = NewRequestControl<TLabel>(this, "DeActiveItemNumLabel", "Item &Barcode:");
    ScheduledItemBarcodeEdit = new TEdit(this);
    ScheduledItemBarcodeEdit->SetName("ScheduledItemBarcodeEdit");
    ScheduledItemBarcodeEdit->SetHelpContext(460);
    DeActiveItemNumLabel->SetFocusControl(ScheduledItemBarcodeEdit);
    ActivateBtn = NewRequestControl<TButton>(this, "ActivateBtn", "Activate");
    ActivateBtn->SetHelpContext(464);
    ActivateBtn->SetEnabled(false);
    DeActiveLabel = NewRequestControl<TLabel>(this, "DeActiveLabel", "Total:");
    ScheduledItems = NewItemList(this, "ScheduledItems", 462, "Begin Date");

    ArchiveBtn->OnClick = [this](TObject* s) { ArchiveBtnClick(s); };
    DeleteBtn->OnClick = [this](TObject* s) { DeleteBtnClick(s); };
    ActivateBtn->OnClick = [this](TObject* s) { ActivateBtnClick(s); };
    ActiveItemNumEdit->OnChange = [this](TObject*) { UpdateButtons(); };
    ScheduledItemBarcodeEdit->OnChange = [this](TObject*) { UpdateButtons(); };
    // Enter is the page's default button: Archive (or Delete, by the radio
    // group), Activate.
    ActiveItemNumEdit->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        // Clearing the key marks Enter as handled, so it is not processed a second time after this
        // handler.
        key = 0;
        const std::string barcode = ActiveItemNumEdit->GetText();
        // Looks in the entries and not at the button's state, so that an unknown or empty barcode
        // gets a message instead of no response.
        const bool known = std::any_of(active_.begin(), active_.end(),
                                       [&](const auto& e) { return e->ItemBarcode == barcode; });
        if (!known) {
            MessageDlg(Text("InvalidItemBarcode"), TMsgDlgType::mtError, mbOK);
            return;
        }
        // Goes through the Archive handler and not straight to StartChange, because that handler
        // is where the radio group is consulted.
        ArchiveBtnClick(s);
    };
    ScheduledItemBarcodeEdit->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        key = 0;
        // Here a barcode that is not on the page is ignored without a message.
        if (ActivateBtn->GetEnabled()) ActivateBtnClick(s);
    };
    for (int page : {kActivePage, kScheduledPage}) {
        TMultiColumnListBox* list = ListOf(page);
        // Copies the selected row's barcode into the page's edit, from which a change takes its
        // barcode. With no row selected the edit keeps its text. The page is captured by value
        // because the loop variable ends with each pass.
        const auto copy = [this, page]() {
            const int row = ListOf(page)->GetItemIndex();
            if (TXarRsrvOnOffItem* entry = EntryOfRow(page, row)) EditOf(page)->SetText(entry->ItemBarcode);
        };
        list->GetList().OnClick = [copy](TObject*) { copy(); };
        // On key up the arrow keys have already moved the selection, so the new row's barcode is
        // copied.
        list->GetList().OnKeyUp = [copy](TObject*, TKey&, TShiftState) { copy(); };
        list->GetList().OnDblClick = [this](TObject* s) { ReserveItemsDblClick(s); };
    }

    RsrvMenu = new TPopupMenu(this);
    RsrvMenu->SetName("RsrvMenu");
    // Appends to the menu at once, so the order of the calls below is the order of the menu.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = NewRequestControl<TMenuItem>(this, name, caption);
        RsrvMenu->GetItems()->Add(item);
        return item;
    };
    WhatsThisMenuItem = AddWhatsThisItem(*RsrvMenu, this, "WhatsThisMenuItem");
    PageMenuSeparator = entry("PageMenuSeparator", "-");
    NextPageMenuItem = entry("NextPageMenuItem", "Next Page");
    NextPageMenuItem->SetShortCut(TextToShortCut("Ctrl+Tab"));
    PreviousPageMenuItem = entry("PreviousPageMenuItem", "Previous Page");
    PreviousPageMenuItem->SetShortCut(TextToShortCut("Shift+Ctrl+Tab"));
    ItemMenuSeparator = entry("ItemMenuSeparator", "-");
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record");
    ViewReservesMenuItem = entry("ViewReservesMenuItem", "View Reserves");
    ViewReservesMenuItem->OnClick = [this](TObject*) {
        // Any value of shownPage_ other than the scheduled page counts as the active one, which
        // keeps the page valid before the first load. The other row commands do the same.
        const int page = shownPage_ == kScheduledPage ? kScheduledPage : kActivePage;
        if (TXarRsrvOnOffItem* entry = EntryOfRow(page, ListOf(page)->GetItemIndex()))
            ShowReserves(Connection, 127, entry->ItemBarcode, false);
    };
    NextPageMenuItem->OnClick = [this](TObject* s) { NextPageMenuItemClick(s); };
    PreviousPageMenuItem->OnClick = [this](TObject* s) { PreviousPageMenuItemClick(s); };
    ItemRecordMenuItem->OnClick = [this](TObject* s) { ItemRecordMenuItemClick(s); };
    RsrvMenu->OnPopup = [this](TObject* s) { RsrvMenuPopup(s); };
    SetPopupMenu(RsrvMenu);
    for (TControl* control : std::initializer_list<TControl*>{ReservePageControl, ActiveItems, ScheduledItems,
                                                              ActiveItemNumEdit, ScheduledItemBarcodeEdit})
        control->SetPopupMenu(RsrvMenu);

    {
        auto& page = ActiveTabSheet->SetColumnLayout();
        auto& top = page.AddRow();
        top.Add(ActiveItemNumLabel);
        top.Add(ActiveItemNumEdit, 1);
        top.Add(ArchiveBtn);
        top.Add(DeleteBtn);
        auto& middle = page.AddRow();
        middle.Add(ArchiveDeleteRadios);
        middle.AddStretch();
        middle.Add(ActiveLabel);
        page.Add(ActiveItems, 1);
    }
    {
        auto& page = ScheduledTabSheet->SetColumnLayout();
        auto& top = page.AddRow();
        top.Add(DeActiveItemNumLabel);
        top.Add(ScheduledItemBarcodeEdit, 1);
        top.Add(ActivateBtn);
        auto& middle = page.AddRow();
        middle.AddStretch();
        middle.Add(DeActiveLabel);
        page.Add(ScheduledItems, 1);
    }
    auto& layout = SetColumnLayout();
    layout.Add(ReservePageControl, 1);

    // Leaves no page chosen until LoadList picks one. It comes before OnChange is attached, so it
    // cannot start a load while the window still has no connection.
    ReservePageControl->SetActivePageIndex(-1);
    ReservePageControl->OnChange = [this](TObject*) {
        const int page = ReservePageControl->GetActivePage() == ScheduledTabSheet ? kScheduledPage : kActivePage;
        // On the first visit LoadList does the rest, including the focus, or closes the window on
        // failure, so nothing below may run after it.
        if (!IsLoaded(page)) {
            LoadList(page);
            return;
        }
        shownPage_ = page;
        // Coming back to a loaded page starts again at its first row. A loaded page has a row for
        // its entries, so row 0 exists whenever the entries are not empty.
        if (!EntriesOf(page).empty()) {
            ListOf(page)->SetItemIndex(0);
            EditOf(page)->SetText(EntryOfRow(page, 0)->ItemBarcode);
        }
        UpdateButtons();
        if (EditOf(page)->CanFocus()) EditOf(page)->SetFocus();
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        // The rows go before the entries because they hold plain pointers to them.
        ActiveItems->Clear();
        ScheduledItems->Clear();
        active_.clear();
        scheduled_.clear();
        action = TCloseAction::caFree;
    };
    gReserveItems = this;
}

// A reply may still be on its way. Its callback holds a weak pointer to this flag and does nothing
// once the flag is false or gone.
TCircRsrvActivateForm::~TCircRsrvActivateForm()
{
    *alive_ = false;
    if (gReserveItems == this) gReserveItems = nullptr;
}

std::string TCircRsrvActivateForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircRsrvActivateForm", key, Defaults());
}

TEdit* TCircRsrvActivateForm::EditOf(int page) const
{
    return page == kActivePage ? ActiveItemNumEdit : ScheduledItemBarcodeEdit;
}

// Maps a row to its entry through the object stored with the row. The list is sorted, so a row
// number must not be used as an index into the entries. Row -1, meaning no selection, and rows
// past the end give null.
TXarRsrvOnOffItem* TCircRsrvActivateForm::EntryOfRow(int page, int row) const
{
    TMultiColumnListBox* list = ListOf(page);
    if (row < 0 || row >= list->GetItems().GetCount()) return nullptr;
    return static_cast<TXarRsrvOnOffItem*>(list->GetItems().GetObject(row));
}

// Brings a loaded page to the front with its edit matching the selected row, or empty if none is
// selected. The window is enabled before the focus is set, since a disabled window cannot take it.
// UpdateButtons follows the new text, so the buttons fit the barcode now in the edit.
void TCircRsrvActivateForm::ShowPage(int page)
{
    ReservePageControl->SetActivePage(page == kActivePage ? ActiveTabSheet : ScheduledTabSheet);
    TMultiColumnListBox* list = ListOf(page);
    TXarRsrvOnOffItem* selected = EntryOfRow(page, list->GetItemIndex());
    EditOf(page)->SetText(selected ? selected->ItemBarcode : std::string());
    SetEnabled(true);
    UpdateButtons();
    if (!GetVisible()) Show();
    BringToFront();
    if (EditOf(page)->CanFocus()) EditOf(page)->SetFocus();
}

void TCircRsrvActivateForm::LoadList(int page)
{
    // Set before anything else because LoadRecord fills and shows the page named here.
    shownPage_ = page;
    // A page is asked for once per window; later changes are kept up by ApplyOnOffResponse.
    if (IsLoaded(page)) {
        ShowPage(page);
        return;
    }
    // Without a connection nothing is loaded and the window is not shown by this call.
    if (!Connection) return;
    // Blocks input while the search runs. The window is enabled again right after Execute, and in
    // the handler below if something throws, so the message boxes never leave it locked.
    SetEnabled(false);
    try {
        // The page picks the source, ":RSRV_ON" for active and ":RSRV_OFF" for scheduled items,
        // and the term is the number of the current location: location 3 is searched as "3".
        TAPISearchPtr search = TCirculationSearch::Create(
            SearchConnectionOf(*Connection), page == kActivePage ? ":RSRV_ON" : ":RSRV_OFF",
            std::to_string(Connection->GetCirculationParameters().GetLocation()), 205, kCircRsrvOnOffSyntax);
        search->Execute();
        SetEnabled(true);
        if (search->Failed()) {
            // A failure without diagnostics still gets a message, so the window does not close
            // without a word.
            if (search->GetDiagnosticCount() == 0)
                MessageDlg("Data request was unsuccessful.  No diagnostics.", TMsgDlgType::mtError, mbOK);
            for (int i = 0; i < search->GetDiagnosticCount(); ++i)
                if (TXarDiagRec* diagnostic = search->GetDiagnostic(i))
                    MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtError, mbOK);
            Close();
            return;
        }
        // The whole page comes as entries within a single record, so zero or several records mean
        // the reply cannot be used.
        if (search->GetResultCount() != 1) {
            MessageDlg("An incorrect number of records was returned.", TMsgDlgType::mtError, mbOK);
            Close();
            return;
        }
        LoadRecord(*search);
    } catch (const std::exception& e) {
        // Also reached when LoadRecord throws, for instance on a record of the wrong type.
        SetEnabled(true);
        MessageDlg(std::string("Reserves: ") + e.what(), TMsgDlgType::mtError, mbOK);
        Close();
    }
}

void TCircRsrvActivateForm::LoadRecord(TAPISearch& search)
{
    // The cast gives null for a missing record as well as for one of another type, so one test
    // covers both.
    auto* record = dynamic_cast<TXarRecCircRsrvOnOff*>(search.FindRecord(1));
    if (!record) throw Exception("Invalid reserves on/off record syntax!");
    // There is no count to go by: a null entry ends the loop. Each entry is handed over to this
    // form.
    for (int i = 0;; ++i) {
        std::unique_ptr<TXarRsrvOnOffItem> entry = record->GetEntry(i);
        if (!entry) break;
        // The entry outlives the search: it reads its connection from here on.
        entry->SetOwner(Connection);
        // State 1 goes to the active entries and 2 to the scheduled ones. An entry with another
        // state is reported and then destroyed at the end of its pass, while the rest are still
        // read.
        if (entry->State == 1) active_.push_back(std::move(entry));
        else if (entry->State == 2) scheduled_.push_back(std::move(entry));
        else MessageDlg(Text("InvalidRecordKind"), TMsgDlgType::mtInformation, mbOK);
    }
    UpdateTotals();
    std::string caption = Text("FormCaption");
    if (Connection)
        caption += " - " + Connection->GetCirculationParameters().GetLocationName(
                               Connection->GetCirculationParameters().GetLocation());
    SetCaption(caption);
    // Filling comes before showing, because ShowPage copies the selected row's barcode into the
    // edit.
    FillList(shownPage_);
    ShowPage(shownPage_);
    // The messages come last, when the page is already on screen behind them. They are read from
    // the record, so this has to happen while the search is alive.
    if (record->GetCount(2) > 0) ShowCirculationMessages(Connection, MessageRefsOf(record->Messages()), false);
}

void TCircRsrvActivateForm::AddRow(int page, TXarRsrvOnOffItem* entry)
{
    // An entry on several lists shows the course and instructors of the first one, the same list
    // whose id FirstCourseId returns.
    const TXarReserveData* list = entry->GetCount(1) > 0 ? entry->GetData(0) : nullptr;
    const TDateTime date = page == kActivePage ? entry->EndDate : entry->BeginDate;
    // The tabs separate the five cells and are written even around empty ones, so later cells stay
    // in their columns. An entry "B1" with call number "C1", no list and a zero date becomes "B1",
    // "C1" and three empty cells.
    const std::string row = entry->ItemBarcode + "\t" + entry->CallNumber + "\t" + (list ? list->CourseId : "") + "\t" +
                            (list ? InstructorNamesText(*list) : "") + "\t" +
                            (date != 0 ? TStringWizard::FormatDateTimeUTF8("ddddd", date) : std::string());
    // The row stores a plain pointer, so the entry must already be held by the form and must
    // outlive the row.
    ListOf(page)->GetItems().AddObject(row, entry);
}

void TCircRsrvActivateForm::FillList(int page)
{
    TMultiColumnListBox* list = ListOf(page);
    list->Clear();
    for (const auto& entry : EntriesOf(page)) AddRow(page, entry.get());
    // Sorting by barcode puts the rows of an item that is on several lists next to each other, and
    // makes the row order differ from the entry order.
    list->SetSortColumn(0);
    list->Sort();
    if (list->GetItems().GetCount() > 0) list->SetItemIndex(0);
    list->SetEnabled(list->GetItems().GetCount() > 0);
    // Set even when the page turned out empty, so an empty page is not fetched again on the next
    // visit.
    if (page == kActivePage) activeLoaded_ = true;
    else scheduledLoaded_ = true;
}

void TCircRsrvActivateForm::UpdateTotals()
{
    // Counts the entries, not the rows, so it has to be called after active_ or scheduled_ has
    // changed.
    ActiveLabel->SetCaption(Text("Total") + " " + std::to_string(active_.size()));
    DeActiveLabel->SetCaption(Text("Total") + " " + std::to_string(scheduled_.size()));
}

void TCircRsrvActivateForm::UpdateButtons()
{
    // The barcode must match an entry in full; part of one leaves the button disabled, and so does
    // an empty edit, even if an entry had an empty barcode.
    const auto has = [](const TEntries& entries, const std::string& barcode) {
        return !barcode.empty() &&
               std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->ItemBarcode == barcode; });
    };
    const bool active = has(active_, ActiveItemNumEdit->GetText());
    ArchiveBtn->SetEnabled(active);
    DeleteBtn->SetEnabled(active);
    ActivateBtn->SetEnabled(has(scheduled_, ScheduledItemBarcodeEdit->GetText()));
}

void TCircRsrvActivateForm::StartChange(int function, int page)
{
    // Function and barcode are kept in members because the edit does not hold still: ShowPage
    // writes the next row's barcode into it after each reply, while the remaining requests still
    // need this one.
    pendingFunction_ = function;
    pendingBarcode_ = EditOf(page)->GetText();
    pendingCourses_.clear();
    allOccurrences_ = false;
    // The rows' order, not the entries': the first row with the barcode.
    TMultiColumnListBox* list = ListOf(page);
    // Collects the list id of each row with the barcode. If three rows carry it with ids 4, 9 and
    // 12, pendingCourses_ becomes 4, 9, 12 and pendingCourse_ is 4.
    for (int row = 0; row < list->GetItems().GetCount(); ++row)
        if (TXarRsrvOnOffItem* entry = EntryOfRow(page, row); entry && entry->ItemBarcode == pendingBarcode_)
            pendingCourses_.push_back(FirstCourseId(*entry));
    // The barcode is not on this page, so there is nothing to send.
    if (pendingCourses_.empty()) return;
    pendingCourse_ = pendingCourses_.front();
    if (pendingCourses_.size() > 1) {
        const char* question = function == kActivate  ? "ActivateAllOccurrences"
                                : function == kArchive ? "ArchiveAllOccurrences"
                                                       : "DeleteAllOccurrences";
        // All starts a run over the collected lists. This Item goes on with pendingCourse_ alone,
        // the first row found. Any other answer, such as Cancel, sends nothing.
        const TModalResult answer =
            MessageDlg(Text(question), TMsgDlgType::mtWarning, mbAll | mbThisItem | mbCancel);
        if (answer == mrAll) {
            allOccurrences_ = true;
            SendNextOccurrence();
            return;
        }
        if (answer != mrThisItem) return;
    }
    // Must be empty for a single change, or HandleReply would take the remaining ids for a run and
    // send them too.
    pendingCourses_.clear();
    SendOnOff(function, pendingCourse_);
}

// Sends the next request of a run, first from StartChange and then from HandleReply after each
// success. With ids 4, 9 and 12 it sends 4 and keeps 9 and 12; the first reply sends 9, the second
// sends 12 and leaves the vector empty.
void TCircRsrvActivateForm::SendNextOccurrence()
{
    if (pendingCourses_.empty()) {
        allOccurrences_ = false;
        return;
    }
    pendingCourse_ = pendingCourses_.front();
    pendingCourses_.erase(pendingCourses_.begin());
    // Cleared along with the last id, before that request goes out, so its reply finds the run
    // finished and sends nothing further.
    if (pendingCourses_.empty()) allOccurrences_ = false;
    SendOnOff(pendingFunction_, pendingCourse_);
}

void TCircRsrvActivateForm::ActivateBtnClick(TObject*) { StartChange(kActivate, kScheduledPage); }

void TCircRsrvActivateForm::ArchiveBtnClick(TObject*)
{
    // Enter reaches Archive as the default button: the radio group decides
    // then; a click on the button itself archives.
    if (ArchiveDeleteRadios->GetItemIndex() == 1 && !ArchiveBtn->Focused()) {
        DeleteBtnClick(nullptr);
        return;
    }
    StartChange(kArchive, kActivePage);
}

void TCircRsrvActivateForm::DeleteBtnClick(TObject*) { StartChange(kDelete, kActivePage); }

void TCircRsrvActivateForm::SendOnOff(int function, int courseId)
{
    try {
        TConnection* connection = Connection;
        if (!connection) throw Exception("no connection");
        TXarRsrvOnOffRequest request(connection);
        // Number field 1 is the function, text field 1 the barcode and number field 3 the list id.
        // Number field 2, the answer to a question, is left alone here and set in
        // ContinueAfterChallenge.
        request.SetField(1, function);
        request.SetText(1, pendingBarcode_);
        request.SetField(3, courseId);
        // The callback captures this but touches it only after the flag says the window still
        // exists. The weak pointer keeps a pending reply from extending the flag's life.
        std::weak_ptr<bool> alive = alive_;
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (flag && *flag) HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // A request that could not be sent ends the run, since no reply will come to carry it on.
        allOccurrences_ = false;
        pendingCourses_.clear();
        MessageDlg(std::string("RsrvActv: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
}

void TCircRsrvActivateForm::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    SetEnabled(true);
    try {
        // A missing reply fails the cast just like one of another class and is reported as "nil".
        auto* response = dynamic_cast<TXarRsrvOnOffResponse*>(reply.get());
        if (!response) {
            const std::string name = reply ? reply->ClassName() : std::string("nil");
            MessageDlg("PDU class " + name + " is unrecognized.", TMsgDlgType::mtError, mbOK);
            Close();
            return;
        }
        if (!response->IsSuccess()) {
            // A refusal ends an all-occurrences run: the rest stay as they are.
            allOccurrences_ = false;
            pendingCourses_.clear();
            PlayAsteriskSound();
            // A refusal without diagnostics gets a general text; otherwise each diagnostic is
            // shown in turn.
            if (response->GetCount(1) == 0)
                MessageDlg(Text("UnsuccessfulReservesOnOff"), TMsgDlgType::mtError, mbOK);
            for (int i = 0; i < response->GetCount(1); ++i)
                if (TXarDiagRec* diagnostic = response->GetDiagnostic(i))
                    MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtError, mbOK);
            return;
        }
        // Tested before the lists are touched: once an answer is on its way, the change is decided
        // by the next reply, which comes back through this method.
        if (ContinueAfterChallenge(*response)) return;
        ApplyOnOffResponse(*response);
        if (response->GetField(2) == -1) {
            // Declined: nothing changed, and nothing more is sent.
            allOccurrences_ = false;
            pendingCourses_.clear();
            return;
        }
        // Comes after the lists are updated, so each finished list has left the page before the
        // next request is sent.
        if (allOccurrences_ || !pendingCourses_.empty()) SendNextOccurrence();
    } catch (const std::exception& e) {
        MessageDlg(std::string("Reserves: ") + e.what(), TMsgDlgType::mtError, mbOK);
        Close();
    }
}

// Shows the messages that came with the reply and sends the user's answer. True means the reply
// has been dealt with and must not be applied. False, for no messages or an answer other than Yes
// and Cancel, lets HandleReply apply it as an ordinary success.
bool TCircRsrvActivateForm::ContinueAfterChallenge(const TXarRsrvOnOffResponse& response)
{
    if (response.GetCount(2) <= 0) return false;
    const TModalResult answer = ShowCirculationMessages(Connection, MessageRefsOf(response), true);
    if (answer != mrYes && answer != mrCancel) return false;
    // Barcode and list are taken from the reply, so the answer refers to exactly the change the
    // question was about.
    pendingBarcode_ = response.GetText(1);
    const int course = response.GetField(3);
    try {
        TConnection* connection = Connection;
        if (!connection) throw Exception("no connection");
        TXarRsrvOnOffRequest request(connection);
        // Yes repeats the function with 1 in field 2. Cancel sends -1 in both fields, and
        // HandleReply reads a -1 in field 2 of a reply as declined and ends the run.
        request.SetField(1, answer == mrYes ? response.GetField(1) : -1);
        request.SetText(1, pendingBarcode_);
        request.SetField(2, answer == mrYes ? 1 : -1);
        request.SetField(3, course);
        std::weak_ptr<bool> alive = alive_;
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (flag && *flag) HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        allOccurrences_ = false;
        pendingCourses_.clear();
        MessageDlg(std::string("RsrvActv: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    // True even if sending failed: the question was not settled, so the caller must not update the
    // lists from this reply.
    return true;
}

void TCircRsrvActivateForm::RemoveEntry(int page, const std::string& barcode, int courseId,
                                        std::unique_ptr<TXarRsrvOnOffItem>* taken)
{
    TEntries& entries = EntriesOf(page);
    // The barcode alone is not enough, as the same item can have one entry for each of several
    // lists. If nothing matches, rows and entries stay unchanged.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return e->ItemBarcode == barcode && FirstCourseId(*e) == courseId;
    });
    if (found == entries.end()) return;
    TMultiColumnListBox* list = ListOf(page);
    // Read before the row is deleted, because the deletion can change the selection.
    const int selected = list->GetItemIndex();
    // The row is found by its object pointer, since sorting has separated row numbers from entry
    // positions. It is deleted while the entry still exists, so that no row is left pointing at
    // freed memory.
    for (int row = 0; row < list->GetItems().GetCount(); ++row)
        if (list->GetItems().GetObject(row) == found->get()) {
            list->GetItems().Delete(row);
            break;
        }
    // Moves the entry out for a caller that wants to keep it; the erase then removes just the
    // emptied slot. Without taken, the erase destroys the entry.
    if (taken) *taken = std::move(*found);
    entries.erase(found);
    const int count = list->GetItems().GetCount();
    // Keeping the number selects the row that moved up. With three rows and row 1 removed, index 1
    // is the former row 2. With row 2 removed, 2 is no longer below the count of 2, so nothing is
    // selected and ShowPage empties the edit.
    list->SetItemIndex(selected < count ? selected : -1);
}

void TCircRsrvActivateForm::ApplyOnOffResponse(const TXarRsrvOnOffResponse& response)
{
    if (response.GetField(2) == -1) return;
    const std::string barcode = response.GetText(1);
    const int course = response.GetField(3);
    // The function is read from the reply and not from pendingFunction_, so the lists follow what
    // the server says it did.
    switch (response.GetField(1)) {
    case kArchive:
    case kDelete:
        RemoveEntry(kActivePage, barcode, course, nullptr);
        ShowPage(kActivePage);
        break;
    case kActivate: {
        std::unique_ptr<TXarRsrvOnOffItem> moved;
        RemoveEntry(kScheduledPage, barcode, course, &moved);
        // If the Active page has not been loaded yet, the entry is dropped here, and the first
        // visit fetches it from the server with the others. Adding it now would list it twice
        // after that load.
        if (moved && activeLoaded_) {
            // Taken before the move, which leaves moved empty; AddRow needs the pointer once
            // active_ owns the entry.
            TXarRsrvOnOffItem* entry = moved.get();
            active_.push_back(std::move(moved));
            AddRow(kActivePage, entry);
            ActiveItems->Sort();
        }
        // FillList disables an empty list, so the first item activated onto an empty page has to
        // enable it again.
        ActiveItems->SetEnabled(!active_.empty());
        ShowPage(kScheduledPage);
        break;
    }
    default:
        MessageDlg(Text("UndefinedFunction"), TMsgDlgType::mtError, mbOK);
        break;
    }
    UpdateTotals();
    UpdateButtons();
}

void TCircRsrvActivateForm::NextPageMenuItemClick(TObject*)
{
    ReservePageControl->SelectNextPage(true);
    // The OnChange handler does the loading, selecting and focusing, so a page turned from the
    // menu has to pass through it too.
    if (ReservePageControl->OnChange) ReservePageControl->OnChange(ReservePageControl);
}

void TCircRsrvActivateForm::PreviousPageMenuItemClick(TObject*)
{
    ReservePageControl->SelectNextPage(false);
    if (ReservePageControl->OnChange) ReservePageControl->OnChange(ReservePageControl);
}

void TCircRsrvActivateForm::ReserveItemsDblClick(TObject*)
{
    const int page = shownPage_ == kScheduledPage ? kScheduledPage : kActivePage;
    TXarRsrvOnOffItem* entry = EntryOfRow(page, ListOf(page)->GetItemIndex());
    if (!entry) return;
    // The lines are made from the entry already in memory, without asking the server. The info
    // window is a shared one, so subject and lines are both replaced before it is laid out and
    // shown.
    TItemDataList lines;
    entry->GetInfoLines(lines);
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(Text("FormCaption"));
    info->SetItems(lines);
    info->LayOut();
    info->Show();
    info->BringToFront();
}

// Sets the item commands each time the menu opens, since rows and selection change between
// openings. They need a selected row, while the separator needs only a page with entries.
void TCircRsrvActivateForm::RsrvMenuPopup(TObject*)
{
    const int page = shownPage_ == kScheduledPage ? kScheduledPage : kActivePage;
    const bool rows = !EntriesOf(page).empty();
    const bool selected = rows && EntryOfRow(page, ListOf(page)->GetItemIndex()) != nullptr;
    ItemMenuSeparator->SetEnabled(rows);
    ItemRecordMenuItem->SetEnabled(selected);
    ViewReservesMenuItem->SetEnabled(selected);
}

void TCircRsrvActivateForm::ItemRecordMenuItemClick(TObject*)
{
    const int page = shownPage_ == kScheduledPage ? kScheduledPage : kActivePage;
    TXarRsrvOnOffItem* entry = EntryOfRow(page, ListOf(page)->GetItemIndex());
    if (!entry) return;
    // Does nothing when no service is registered for showing items.
    if (auto service = GetItemWindowService())
        service->ShowItem(entry->ItemBarcode, "127", nullptr, nullptr, Connection, nullptr);
}

TCircRsrvActivateForm* CurrentReserveItemsForm() { return gReserveItems; }

TCircRsrvActivateForm* ShowReserveItems(TConnection* connection, int page)
{
    TCircRsrvActivateForm* form = gReserveItems;
    if (!form) {
        form = Create<TCircRsrvActivateForm>(MainOwner());
        // The connection has to be set before LoadList, which returns without loading if there is
        // none. An open window keeps the connection it was created with.
        form->SetConnection(connection);
    }
    form->LoadList(page);
    // Reads the global again instead of returning form: a failed load closes the window, and once
    // that has freed it the global is null, while form would still hold the old address. Callers
    // have to test the result.
    return CurrentReserveItemsForm();
}

}  // namespace halvex
