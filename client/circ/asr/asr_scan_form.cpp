/*
 * Runs the scan window. The active page gives the scan type, the barcode goes to the server, and
 * the reply comes back through ProcessScanResponse, which puts its diagnostics to staff and adds a
 * row to the page's list when the scan succeeded. An answer may scan the item again, so Scan,
 * ProcessScanResponse and FollowUp can run inside one another; the override arguments and the
 * stored note carry the answer into the repeat. The kind of the current location decides which
 * pages are shown and what they are called. Open windows are kept in a list so that changed
 * parameters can reach them.
 */
#include "client/circ/asr/asr_scan_form.h"

#include <algorithm>

#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_scan_dialogs.h"
#include "client/circ/asr/asr_services.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr int kProcessedHelp = 668;
// Compared with the StackRole of the current location. ConfigureForLocation tests for the reading
// room and the way station; any other role is handled as stacks.
enum : int32_t { kStacksKind = 1, kReadingRoomKind = 2, kWayStationKind = 3 };
// The tree hands these numbers to the text and compare handlers, so they must follow the order of
// the AddColumn calls: End is the eighth column and kEndColumn is 7.
enum : int { kLineColumn = 0, kBarcodeColumn, kCallNumberColumn, kTitleColumn, kAuthorColumn, kDestinationColumn,
             kViaColumn, kEndColumn };

// The first text of each pair is the key that Message looks up, the second the wording shown. A
// key renamed here must be renamed where it is asked for.
const std::pair<const char*, const char*> kScanMessages[] = {
    {"Stack", "Stacks"},
    {"ReadingRoom", "Reading Room "},
    {"WayStation", "Way Station"},
    {"DispatchfromStacks", "Dispatch from Stacks"},
    {"ReceivefromReadingRoom", "Receive from Reading Room"},
    {"ToReadingRoom", "To Reading Room"},
    {"ToStacks", "To Stacks"},
    {"ReceivefromStacks", "Receive from Stacks"},
    {"ReturntoStacks", "Return to Stacks"},
    {"IssuetoReader", "Issue to Reader"},
    {"ReceivefromReader", "Receive from Reader"},
    {"SelectItemtoView", "Select Item to View"},
    {"NoRequestsToView", "Sorry, there are no requests to view"},
    {"OverrideMsg", "Reader's membership(s) are not eligible to route items to this reading room.  Override?"},
    {"ChooseOption", "Do you wish to retain, renew, or return to stacks?"},
    {"IncorrectHits", "IncorrectHits"},
};

// The pointer form of any_cast gives null instead of throwing when a node holds something else, so
// a missing node and unexpected data both end as nullptr, which the callers test.
IASRScanRecordPtr RecordOf(TVirtualNode* node)
{
    if (!node) return nullptr;
    const auto* record = std::any_cast<IASRScanRecordPtr>(&node->Data);
    return record ? *record : nullptr;
}

// Needs nothing but operator<, so one function serves line numbers, dates and text. Order(2, 5) is
// -1, Order(5, 2) is 1 and equal values give 0.
template <class T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Copies the pointers, not the diagnostics, and passes each on as the reply gives it; the loops
// that use the list therefore test for null.
std::vector<const TXarDiagRec*> DiagnosticsOf(const TXarASRScanResponse& part)
{
    std::vector<const TXarDiagRec*> list;
    for (int i = 0; i < part.GetDiagnosticCount(); ++i) list.push_back(part.GetDiagnostic(i));
    return list;
}

void ListDiagnostics(TMemo& memo, const TXarASRScanResponse& part)
{
    for (const TXarDiagRec* diagnostic : DiagnosticsOf(part))
        if (diagnostic) memo.GetLines().Add(diagnostic->GetMessage());
}

// The first diagnostic with the code wins; nullptr when the reply has none.
const TXarDiagRec* DiagnosticWith(const TXarASRScanResponse& part, int condition)
{
    for (const TXarDiagRec* diagnostic : DiagnosticsOf(part))
        if (diagnostic && diagnostic->GetCondition() == condition) return diagnostic;
    return nullptr;
}

// A static inside the function is made on first use, so the list exists before the first window
// adds itself. The constructor adds a window and the destructor removes it.
std::vector<TASRScanForm*>& OpenScanWindows()
{
    static std::vector<TASRScanForm*> windows;
    return windows;
}

}  // namespace

// ---------------------------------------------------------------- processed list

TItemProcessedFrame::TItemProcessedFrame(TComponent* owner) : TFrame(owner)
{
    ItemProcessedTree = new TStringTree(this);
    ItemProcessedTree->SetName("ItemProcessedTree");
    ItemProcessedTree->SetHelpContext(kProcessedHelp);
    ItemProcessedTree->SetHeaderVisible(true);
    ItemProcessedTree->SetRowSelect(true);
    ItemProcessedTree->SetMultiSelect(true);
    // Only the first entry names std::pair. The element type is deduced from it, and the other
    // entries are converted to that type.
    for (const auto& [caption, width] :
         {std::pair{"Line", 35}, {"Barcode", 95}, {"Call Number", 90}, {"Title", 135}, {"Author", 115},
          {"Destination", 100}, {"Via", 100}, {"End", 80}})
        ItemProcessedTree->AddColumn(caption, width);
    ItemProcessedTree->SetMinSize(400, 120);
    // Cells are not stored in the tree: their text is made from the node's record whenever the
    // tree asks for it.
    ItemProcessedTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = ItemProcessedTreeGetText(node, column);
    };
    ItemProcessedTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return ItemProcessedTreeCompareNodes(a, b, column);
    };
    ItemProcessedTree->OnHeaderClick = [this](TObject*, int column) { ItemProcessedTreeHeaderClick(column); };
    SetColumnLayout().Add(ItemProcessedTree, 1);
}

// The record list and the tree are emptied together, because line numbers come from the record
// count while the rows come from the tree.
void TItemProcessedFrame::ResetScanRecords()
{
    records_.clear();
    ItemProcessedTree->Clear();
}

void TItemProcessedFrame::AddScanRecord(IASRScanRecordPtr record)
{
    if (!record) return;
    record->SetLineNumber(ScanRecordCount() + 1);
    records_.push_back(record);
    TVirtualNode* node = ItemProcessedTree->AddChild(nullptr, record);
    // The tree allows several selected rows, so the old selection is dropped first. The new row
    // also gets the focus, which is what FocusedRecord and so View Detail go by.
    ItemProcessedTree->ClearSelection();
    ItemProcessedTree->SetFocusedNode(node);
    ItemProcessedTree->SetSelected(node, true);
    ItemProcessedTree->ScrollIntoView(node);
}

void TItemProcessedFrame::ClearScanRecords() { ResetScanRecords(); }

IASRScanRecordPtr TItemProcessedFrame::FocusedRecord() const { return RecordOf(ItemProcessedTree->GetFocusedNode()); }

std::string TItemProcessedFrame::ItemProcessedTreeGetText(TVirtualNode* node, int column) const
{
    const IASRScanRecordPtr record = RecordOf(node);
    if (!record) return {};
    switch (column) {
    case kLineColumn: return std::to_string(record->GetLineNumber());
    case kBarcodeColumn: return record->GetBarcode();
    case kCallNumberColumn: return record->GetCallNumber();
    case kTitleColumn: return record->GetTitle();
    case kAuthorColumn: return record->GetAuthor();
    case kDestinationColumn: return record->GetDestination();
    case kViaColumn: return record->GetVia();
    case kEndColumn: {
        const TDateTime end = record->GetEnd();
        // An end of 0 stands for no end, and the cell stays blank.
        if (end == 0) return {};
        // The time is left out at midnight.
        const bool midnight = end == static_cast<double>(static_cast<int64_t>(end));
        // A date is a count of days with the time as its fraction. 45000.0 equals its own whole
        // part and shows the date alone; 45000.5 is noon and shows the time as well.
        return FormatDateTime(midnight ? "ddddd" : "ddddd tt", end);
    }
    default: return {};
    }
}

// Line numbers and ends are compared as values, since as text "10" would come before "9" and dates
// would follow their display format. The other columns sort by the text shown. A node without a
// record counts as equal to its neighbour.
int TItemProcessedFrame::ItemProcessedTreeCompareNodes(TVirtualNode* a, TVirtualNode* b, int column) const
{
    const IASRScanRecordPtr x = RecordOf(a), y = RecordOf(b);
    if (!x || !y) return 0;
    if (column == kLineColumn) return Order(x->GetLineNumber(), y->GetLineNumber());
    if (column == kEndColumn) return Order(x->GetEnd(), y->GetEnd());
    return Order(ItemProcessedTreeGetText(a, column), ItemProcessedTreeGetText(b, column));
}

// One direction flag serves all the columns and turns over with each click on a heading. A
// negative column is no column and leaves the order alone.
void TItemProcessedFrame::ItemProcessedTreeHeaderClick(int column)
{
    if (column < 0) return;
    descending_ = !descending_;
    ItemProcessedTree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// ---------------------------------------------------------------- the window

TASRScanForm::TASRScanForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRScanForm");
    SetCaption(" Automated Stack Request Scan");
    SetMinSize(685, 355);
    // Each message becomes a component of the form under its key, which is how Message finds it
    // later through GetComponentMessage.
    for (const auto& [name, caption] : kScanMessages) new TMessageString(this, name, caption);

    ViewDetailAction = new TAction(this);
    ViewDetailAction->SetName("ViewDetailAction");
    ViewDetailAction->SetCaption("View Item");
    // The actions carry the work and the enabling rule; buttons and menu items run them through
    // Execute.
    ViewDetailAction->OnExecute = [this](TObject* s) { ViewDetailActionExecute(s); };
    ViewDetailAction->OnUpdate = [this](TObject* s) { ViewDetailActionUpdate(s); };
    ScanAllAction = new TAction(this);
    ScanAllAction->SetName("ScanAllAction");
    ScanAllAction->SetCaption("Scan All");
    ScanAllAction->OnExecute = [this](TObject* s) { ScanAllActionExecute(s); };
    ScanAllAction->OnUpdate = [this](TObject* s) { ScanAllActionUpdate(s); };

    ViewDetailMenu = new TPopupMenu(this);
    ViewDetailMenu->SetName("ViewDetailMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*ViewDetailMenu, this, "WhatsThisMenuItem");
    ViewDetailMenuSeparator = new TMenuItem(this);
    ViewDetailMenuSeparator->SetName("ViewDetailMenuSeparator");
    ViewDetailMenuSeparator->SetCaption("-");
    ViewDetailMenu->GetItems()->Add(ViewDetailMenuSeparator);
    ViewDetailMenuItem = new TMenuItem(this);
    ViewDetailMenuItem->SetName("ViewDetailMenuItem");
    // The action's own caption is "View Item"; the menu and button say "View Detail".
    ViewDetailMenuItem->SetCaption("View Detail");
    // The item is not bound to the action, so its enabled state has to be copied over by
    // UpdateActions, as is done for the View Detail and Scan All buttons.
    ViewDetailMenuItem->OnClick = [this](TObject*) { ViewDetailAction->Execute(); };
    ViewDetailMenu->GetItems()->Add(ViewDetailMenuItem);
    SetPopupMenu(ViewDetailMenu);

    BarcodeLabel = asr_dialog::Label(this, "BarcodeLabel", "Item Barcode:");
    BarcodeEdit = new TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    BarcodeLabel->SetFocusControl(BarcodeEdit);
    BarcodeEdit->OnKeyPress = [this](TObject* s, char32_t& key) { BarcodeEditKeyPress(s, key); };
    ScanTypeLabel = asr_dialog::Label(this, "ScanTypeLabel", "Scan Type:");
    ScanTypeDataLabel = asr_dialog::Label(this, "ScanTypeDataLabel", "");
    ScanButton = asr_dialog::Button(this, "ScanButton", "Scan");
    ScanButton->OnClick = [this](TObject* s) { ScanButtonClick(s); };
    // Escape closes the window as Cancel does.
    CancelButton = asr_dialog::Button(this, "CancelButton", "Cancel", asr_dialog::TRole::Cancel);
    CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
    ClearButton = asr_dialog::Button(this, "ClearButton", "Clear");
    ClearButton->OnClick = [this](TObject* s) { ClearButtonClick(s); };
    ViewDetailButton = asr_dialog::Button(this, "ViewDetailButton", "View Detail");
    ViewDetailButton->OnClick = [this](TObject*) { ViewDetailAction->Execute(); };

    ASRScanPageControl = new TPageControl(this);
    ASRScanPageControl->SetName("ASRScanPageControl");
    // Makes a page with its list and stores the frame through the reference, so the member is set
    // by the same call. Every list gets the same popup menu and opens the request's details on a
    // double click.
    const auto page = [this](const char* sheetName, const char* frameName, TItemProcessedFrame*& frame) {
        auto* sheet = new TTabSheet(this);
        sheet->SetName(sheetName);
        sheet->SetPageControl(ASRScanPageControl);
        frame = new TItemProcessedFrame(this);
        frame->SetName(frameName);
        frame->ItemProcessedTree->SetPopupMenu(ViewDetailMenu);
        frame->ItemProcessedTree->OnDblClick = [this](TObject* s) { ViewDetailActionExecute(s); };
        return sheet;
    };
    // The order of these four calls fixes the page indexes 0 to 3. FrameOf uses them directly and
    // Scan sends index plus one as the scan type, so reordering the pages would change what is
    // sent.
    ToReadingRoomTabSheet = page("ToReadingRoomTabSheet", "ItemProcessedFrameToReadingRoom", ItemProcessedFrameToReadingRoom);
    ToStacksTabSheet = page("ToStacksTabSheet", "ItemProcessedFrameToStacks", ItemProcessedFrameToStacks);
    ToReaderTabSheet = page("ToReaderTabSheet", "ItemProcessedFrameToReader", ItemProcessedFrameToReader);
    FromReaderTabSheet = page("FromReaderTabSheet", "ItemProcessedFrameFromReader", ItemProcessedFrameFromReader);
    ASRScanPageControl->OnChanging = [this](TObject* s, bool& allow) { ASRScanPageControlChanging(s, allow); };
    ASRScanPageControl->OnChange = [this](TObject* s) { ASRScanPageControlChange(s); };

    PatronBarcodeLabel = asr_dialog::Label(this, "PatronBarcodeLabel", "Patron Barcode:");
    PatronBarcodeEdit = new TEdit(this);
    PatronBarcodeEdit->SetName("PatronBarcodeEdit");
    PatronBarcodeLabel->SetFocusControl(PatronBarcodeEdit);
    PatronBarcodeEdit->OnKeyPress = [this](TObject* s, char32_t& key) { PatronBarcodeEditKeyPress(s, key); };
    PatronBarcodeEdit->OnExit = [this](TObject* s) { PatronBarcodeEditExit(s); };
    // Whether Scan All is available depends on this text, so each edit works it out again.
    PatronBarcodeEdit->OnChange = [this](TObject*) { UpdateActions(); };
    NameLabel = asr_dialog::Label(this, "NameLabel", "Name:");
    NameData = asr_dialog::Label(this, "NameData", "");
    BlocksLabel = asr_dialog::Label(this, "BlocksLabel", "Blocks:");
    BlocksData = asr_dialog::Label(this, "BlocksData", "");
    RequestsLabel = asr_dialog::Label(this, "RequestsLabel", "Total Requests:");
    RequestsData = asr_dialog::Label(this, "RequestsData", "");
    HoldsLabel = asr_dialog::Label(this, "HoldsLabel", "Holds:");
    HoldsData = asr_dialog::Label(this, "HoldsData", "");
    ScanAllButton = asr_dialog::Button(this, "ScanAllButton", "Scan All");
    ScanAllButton->OnClick = [this](TObject*) { ScanAllAction->Execute(); };

    // These three pages hold nothing but their list. The reader page is laid out separately below,
    // because the patron's barcode and facts stand above its list.
    for (TItemProcessedFrame* frame : {ItemProcessedFrameToReadingRoom, ItemProcessedFrameToStacks,
                                        ItemProcessedFrameFromReader})
        (frame == ItemProcessedFrameToReadingRoom ? ToReadingRoomTabSheet
         : frame == ItemProcessedFrameToStacks    ? ToStacksTabSheet
                                                  : FromReaderTabSheet)
            ->SetColumnLayout()
            .Add(frame, 1);
    auto& reader = ToReaderTabSheet->SetColumnLayout();
    auto& patron = reader.AddRow();
    patron.Add(PatronBarcodeLabel);
    patron.Add(PatronBarcodeEdit);
    patron.Add(ScanAllButton);
    patron.AddStretch();
    auto& facts = reader.AddRow();
    for (TLabel* label : {NameLabel, NameData, BlocksLabel, BlocksData, RequestsLabel, RequestsData, HoldsLabel,
                          HoldsData})
        facts.Add(label);
    facts.AddStretch();
    reader.Add(ItemProcessedFrameToReader, 1);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(BarcodeLabel);
    top.Add(BarcodeEdit);
    top.Add(ScanTypeLabel);
    top.Add(ScanTypeDataLabel);
    top.AddStretch();
    for (TButton* button : {ScanButton, CancelButton, ClearButton, ViewDetailButton}) top.Add(button);
    column.Add(ASRScanPageControl, 1);
    SetWidth(860);
    SetHeight(420);

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the keyboard is.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        bool allow = true;
        // The changing flag must be up before the page turns, or moving the focus out of the
        // patron field could start a lookup. The change handler called after the turn places the
        // focus and lowers the flag.
        ASRScanPageControlChanging(nullptr, allow);
        ASRScanPageControl->SelectNextPage((shift & ssShift) == 0);
        ASRScanPageControlChange(nullptr);
        // Marks the key as handled, so that Tab does not move the focus as well.
        key = 0;
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
    OpenScanWindows().push_back(this);
}

// ASRScanParametersChanged follows the pointers in the list, so a window must leave it before it
// is gone.
TASRScanForm::~TASRScanForm()
{
    auto& windows = OpenScanWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

std::string TASRScanForm::Message(const char* key) const { return GetComponentMessage(this, key); }

TConnection* TASRScanForm::ScanConnection() const { return Connection; }

// Gives nullptr for an index outside 0 to 3, such as -1 when no page is active; callers that pass
// the active page test for it.
TItemProcessedFrame* TASRScanForm::FrameOf(int page) const
{
    switch (page) {
    case 0: return ItemProcessedFrameToReadingRoom;
    case 1: return ItemProcessedFrameToStacks;
    case 2: return ItemProcessedFrameToReader;
    case 3: return ItemProcessedFrameFromReader;
    default: return nullptr;
    }
}

void TASRScanForm::FormShow(TObject*)
{
    // Scan stays off until a key is pressed in the barcode field.
    ScanButton->SetEnabled(false);
    if (designCaption_.empty()) designCaption_ = GetCaption();
    ASRScanPageControl->SetActivePageIndex(0);
    EmptyPatronLabels();
    RefreshLocation();
}

// The window frees itself on closing, and its destructor then takes it out of the list of open
// windows.
void TASRScanForm::FormClose(TObject*, TCloseAction& action) { action = TCloseAction::caFree; }

void TASRScanForm::RefreshLocation()
{
    // The plain caption is saved once, before a location is added. Building on the current caption
    // instead would pile up names at each refresh, as in "Scan - A - B".
    if (designCaption_.empty()) designCaption_ = GetCaption();
    TConnection* connection = StackConnection(Connection);
    const std::string name =
        connection ? connection->GetCirculationParameters().GetLocationName(
                         connection->GetCirculationParameters().GetLocation())
                   : std::string();
    SetCaption(designCaption_ + " - " + name);
    ConfigureForLocation();
}

// Sets the window up for the connection's current location. A reading room gets all four pages; a
// way station or the stacks get the first two, under captions of their own. Without a connection,
// or when the location is not in the list, the window is set up as for the stacks.
void TASRScanForm::ConfigureForLocation()
{
    TConnection* connection = StackConnection(Connection);
    location_ = connection ? connection->GetCirculationParameters().GetLocation() : -1;
    kind_ = kStacksKind;
    if (connection) {
        const TLocationList locations(*connection, -1);
        if (const TLocationItem* item = locations.FindLocation(location_)) kind_ = item->StackRole;
    }
    if (kind_ == kReadingRoomKind) {
        ShowControlIfPermitted(ToReaderTabSheet);
        ShowControlIfPermitted(FromReaderTabSheet);
        for (int page = 0; page < 4; ++page) FrameOf(page)->ResetScanRecords();
        ToReadingRoomTabSheet->SetCaption(Message("ReceivefromStacks"));
        ToStacksTabSheet->SetCaption(Message("ReturntoStacks"));
        ToReaderTabSheet->SetCaption(Message("IssuetoReader"));
        FromReaderTabSheet->SetCaption(Message("ReceivefromReader"));
        ScanTypeDataLabel->SetCaption(Message("ReadingRoom"));
    } else {
        const bool way = kind_ == kWayStationKind;
        ToReadingRoomTabSheet->SetCaption(Message(way ? "ToReadingRoom" : "DispatchfromStacks"));
        ToStacksTabSheet->SetCaption(Message(way ? "ToStacks" : "ReceivefromReadingRoom"));
        ScanTypeDataLabel->SetCaption(Message(way ? "WayStation" : "Stack"));
        // Pages 2 and 3 are about to be hidden, so the window turns to page 0 first and is not
        // left on a page that cannot be seen.
        if (ASRScanPageControl->GetActivePageIndex() > 1) ASRScanPageControl->SetActivePageIndex(0);
        HideControl(ToReaderTabSheet);
        HideControl(FromReaderTabSheet);
        // The two reader pages are not emptied here; the reading-room branch empties all four when
        // it brings them back.
        for (int page = 0; page < 2; ++page) FrameOf(page)->ResetScanRecords();
    }
    BarcodeEdit->Clear();
    // A note typed for an earlier item must not go out with the first scan under the new settings.
    note_.clear();
    if (BarcodeEdit->CanFocus()) BarcodeEdit->SetFocus();
    SetActiveControl(BarcodeEdit);
    UpdateActions();
}

void TASRScanForm::BarcodeEditKeyPress(TObject*, char32_t& key)
{
    // Any key pressed in the field makes Scan available again after a scan or a page change,
    // unless a scan is still running.
    ScanButton->SetEnabled(!ScanInProgress());
    if (key != U'\r') return;
    key = 0;
    // Enter does the same as the Scan button, but not for an empty field or during a scan.
    if (!BarcodeEdit->GetText().empty() && !ScanInProgress()) ScanButtonClick(ScanButton);
}

void TASRScanForm::PatronBarcodeEditKeyPress(TObject*, char32_t& key)
{
    if (key != U'\r') return;
    key = 0;
    // Enter moves on to the item barcode. Leaving the patron field runs its exit handler, and that
    // does the lookup.
    SetActiveControl(BarcodeEdit);
    BarcodeEdit->SetFocus();
}

void TASRScanForm::PatronBarcodeEditExit(TObject*)
{
    // Skips the lookup while a page is turning, for an empty field and for the patron already
    // shown. A failed lookup clears lookedUp_, so the same barcode is tried again on the next
    // exit.
    if (pageChanging_ || PatronBarcodeEdit->GetText().empty() || PatronBarcodeEdit->GetText() == lookedUp_) return;
    LookUpPatron();
}

// Does not refuse the change; it just raises the flag that ASRScanPageControlChange lowers again.
void TASRScanForm::ASRScanPageControlChanging(TObject*, bool&) { pageChanging_ = true; }

void TASRScanForm::ASRScanPageControlChange(TObject*)
{
    BarcodeEdit->Clear();
    ScanButton->SetEnabled(false);
    // Issue to Reader needs the patron before any item, so that page starts in the patron field
    // and the others start in the item field.
    TEdit* focus = ASRScanPageControl->GetActivePageIndex() == 2 ? PatronBarcodeEdit : BarcodeEdit;
    SetActiveControl(focus);
    if (focus->CanFocus()) focus->SetFocus();
    // Lowered after the focus has been placed, so that the moves above do not start a patron
    // lookup.
    pageChanging_ = false;
    UpdateActions();
}

void TASRScanForm::ScanButtonClick(TObject*) { Scan(false, false); }

void TASRScanForm::CancelButtonClick(TObject*) { Close(); }

void TASRScanForm::ClearButtonClick(TObject*)
{
    if (TItemProcessedFrame* frame = FrameOf(ASRScanPageControl->GetActivePageIndex())) frame->ClearScanRecords();
    UpdateActions();
}

// Sends the barcode in the field with the active page's scan type. Receive from Reader goes
// through its manager, which may scan several items; the other types send one scan here. In both
// cases the replies arrive in ProcessScanResponse.
void TASRScanForm::Scan(bool override1, bool override2)
{
    const int page = ASRScanPageControl->GetActivePageIndex();
    // Page 0 is scan type 1 and page 3 is type 4. No active page stays -1 and does not become type
    // 0.
    const int32_t type = page < 0 ? -1 : page + 1;
    const std::string barcode = BarcodeEdit->GetText();
    // No second scan of the barcode while this one is under way.
    struct TBusy {
        TASRScanForm& Form;
        explicit TBusy(TASRScanForm& form) : Form(form)
        {
            // A counter and not a flag, because a follow-up can call Scan from within this one.
            // The inner scan takes it from 2 to 1, and the window still counts as busy until the
            // outer one ends.
            ++Form.scanning_;
            Form.ScanButton->SetEnabled(false);
        }
        ~TBusy() { --Form.scanning_; }
    } busy(*this);
    if (type == kScanFromReader) {
        TASRScanFromReaderManager(barcode, *this, location_).Run();
        // Run reports no result, so the field is emptied whatever happened; the single scan below
        // empties it only when a proper reply came.
        BarcodeEdit->Clear();
        BarcodeEdit->SetFocus();
        UpdateActions();
        return;
    }
    TASRScan scan;
    scan.ItemBarcode = barcode;
    scan.Location = location_;
    // The patron field may still hold a barcode while another page is active, so it is sent for
    // Issue to Reader alone.
    if (type == kScanToReader) scan.PatronBarcode = PatronBarcodeEdit->GetText();
    scan.ConsultationNote = note_;
    scan.ScanType = type;
    scan.Override1 = override1;
    scan.Override2 = override2;
    // The reply has been handed to the window by the time this returns true, so any dialogs and
    // repeated scans are already over. On false the barcode stays in the field for another try.
    if (SendASRScan(scan, *this)) {
        BarcodeEdit->Clear();
        BarcodeEdit->SetFocus();
    }
    UpdateActions();
}

// Takes the replies of single scans and of both managers alike. A reply without a scan part
// changes nothing.
void TASRScanForm::ProcessScanResponse(TXarExtendedServicesResponse& response)
{
    const TXarASRScanResponse* part = ScanPartOf(response);
    if (!part) return;
    // Built before the follow-up, so the record keeps the page that was active when the reply
    // arrived, even if a dialog's answer turns the pages.
    IASRScanRecordPtr record =
        ScanRecordOf(*part, location_, ASRScanPageControl->GetActivePageIndex(), Connection);
    FollowUp(*part);
    // The row is added after the follow-up, so a repeated scan made there puts its own row first.
    // A reply that reports no success leaves no row.
    if (part->GetSuccess())
        if (TItemProcessedFrame* frame = FrameOf(ASRScanPageControl->GetActivePageIndex()))
            frame->AddScanRecord(record);
    // A repeated scan has already sent the note by now; clearing it keeps it from going out with
    // the next item.
    note_.clear();
    UpdateActions();
}

void TASRScanForm::ScanAgain(const std::string& barcode, bool override1, bool override2)
{
    // Scan reads the item from the field. When a manager sent the scan, or an earlier scan has
    // emptied the field, the barcode has to be put there first.
    BarcodeEdit->SetText(barcode);
    Scan(override1, override2);
}

// Puts at most one question to staff for each reply, however many diagnostics it has. Answers that
// need the server again repeat the scan or call a request manager, and the caller adds its row
// afterwards.
void TASRScanForm::FollowUp(const TXarASRScanResponse& part)
{
    // The item named in the reply comes first, since a manager may have scanned an item that was
    // never typed. The field is the fallback.
    const std::string barcode = part.GetItemBarcode().empty() ? BarcodeEdit->GetText() : part.GetItemBarcode();
    const int32_t requestNumber = part.GetRequestNumber();
    switch (ChooseScanFollowUp(ScanConditions(part))) {
    case TScanFollowUp::None: return;
    case TScanFollowUp::SecondaryConsultation: {
        auto* form = Create<TSecondaryConsultationForm>(&Application());
        asr_dialog::TFreed<TSecondaryConsultationForm> freed{form};
        ListDiagnostics(*form->DiagnosticMemo, part);
        // Cancel ends the matter without another scan. On OK the note must be stored before
        // ScanAgain, because Scan copies it into the request.
        if (form->ShowModal() != mrOk) return;
        note_ = form->SecondaryConsultationMemo->GetText();
        ScanAgain(barcode, false, false);
        return;
    }
    case TScanFollowUp::ReceiveFromRequestor: {
        auto* form = Create<TASRReceiveFromRequestorForm>(this);
        // The answer is copied out and the form released at the end of the inner block, before the
        // work below, which may open dialogs of its own. The next two dialogs follow the same
        // pattern.
        int choice = 0;
        {
            asr_dialog::TFreed<TASRReceiveFromRequestorForm> freed{form};
            ListDiagnostics(*form->MessageMemo, part);
            form->MessageMemo->GetLines().Add(Message("ChooseOption"));
            form->ShowModal();
            choice = form->GetChoice();
        }
        if (choice == 0) {
            TRetainStackRequestManager(Connection).Retain(requestNumber);
        } else if (choice == 1) {
            TRenewStackRequestManager(Connection).Renew(false, requestNumber, true, 0);
        } else {
            // Return is an ordinary scan to the stacks, and the scan type comes from the active
            // page. So page 1 is made active, the item is scanned with its row going to that list,
            // and page 3 is put back.
            ASRScanPageControl->SetActivePageIndex(1);
            BarcodeEdit->SetText(part.GetItemBarcode());
            Scan(false, false);
            ASRScanPageControl->SetActivePageIndex(3);
        }
        return;
    }
    case TScanFollowUp::KeepReservation: {
        // The diagnostic's additional information names the reservation. Text that is no number
        // gives -1, and Discard then closes without cancelling anything.
        const TXarDiagRec* diagnostic = DiagnosticWith(part, 8021);
        ShowReceiveBackFromConsulter(StackConnection(Connection),
                                     ReservationToCancel(diagnostic ? diagnostic->GetAddInfo() : std::string()));
        return;
    }
    case TScanFollowUp::WrongReadingRoom: {
        auto* form = Create<TASRWrongReadingRoomForm>(this);
        bool retain = false;
        {
            asr_dialog::TFreed<TASRWrongReadingRoomForm> freed{form};
            ListDiagnostics(*form->DiagnosticMemo, part);
            // Here a request that cannot be found is passed over in silence; the diagnostics
            // dialog below asks ShowRequest to say so.
            form->OnReview = [this, requestNumber] { ShowRequest(requestNumber, false); };
            form->ShowModal();
            retain = form->RetainHereChosen();
        }
        // Retain Here repeats the scan with the first override alone. After Ship There or Back Out
        // nothing more is sent.
        if (retain) ScanAgain(barcode, true, false);
        return;
    }
    case TScanFollowUp::ScanDiagnostics: {
        auto* form = Create<TASRScanDiagnosticsForm>(this);
        bool again = false;
        {
            asr_dialog::TFreed<TASRScanDiagnosticsForm> freed{form};
            ListDiagnostics(*form->MessageMemo, part);
            form->OnReview = [this, requestNumber] { ShowRequest(requestNumber, true); };
            form->ShowModal();
            again = form->ContinueChosen();
        }
        // Continue sends the item once more with the first override; Ignore Item leaves it as it
        // is.
        if (again) ScanAgain(barcode, true, false);
        return;
    }
    case TScanFollowUp::MembershipOverride:
        // This is the one answer that sets both overrides. No leaves the scan as the server
        // answered it.
        if (MessageDlg(Message("OverrideMsg"), TMsgDlgType::mtWarning, mbYesNo) == mrYes) ScanAgain(barcode, true, true);
        return;
    case TScanFollowUp::ReservationActivated:
        // Names the item along with its messages, whereas the general case below passes an empty
        // barcode.
        ShowASRMessages(Connection, DiagnosticsOf(part), part.GetItemBarcode(), true, requestNumber);
        return;
    case TScanFollowUp::Messages:
        ShowASRMessages(Connection, DiagnosticsOf(part), std::string(), true, requestNumber);
        return;
    }
}

void TASRScanForm::ShowRequest(int32_t requestNumber, bool sayWhenNone)
{
    // -1 stands for no request and is not looked up, so it ends the same way as a request the
    // server does not return.
    TPartialPtr<TASRRecord> request =
        requestNumber == -1 ? TPartialPtr<TASRRecord>() : FetchStackRequest(StackConnection(Connection), requestNumber);
    if (request) {
        // The request is moved into the details display, so it must not be used here after this
        // call.
        ShowStackRequestDetails(std::move(request), Connection);
        return;
    }
    if (sayWhenNone) MessageDlg(Message("NoRequestsToView"), TMsgDlgType::mtInformation, mbOK);
}

void TASRScanForm::ViewDetailActionExecute(TObject*)
{
    // The window takes no input while the request is fetched and shown, so a second double click
    // cannot open it twice. The guard below enables it again on every return.
    SetEnabled(false);
    struct TEnable {
        TASRScanForm& Form;
        ~TEnable() { Form.SetEnabled(true); }
    } enable{*this};
    TItemProcessedFrame* frame = FrameOf(ASRScanPageControl->GetActivePageIndex());
    const IASRScanRecordPtr record = frame ? frame->FocusedRecord() : nullptr;
    // The action is enabled as soon as the list has a row, whether or not one has the focus, so
    // this case can still occur and is answered with a message.
    if (!record) {
        MessageDlg(Message("SelectItemtoView"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    ShowRequest(record->GetRequestNumber(), true);
}

void TASRScanForm::ViewDetailActionUpdate(TObject*)
{
    const TItemProcessedFrame* frame = FrameOf(ASRScanPageControl->GetActivePageIndex());
    ViewDetailAction->SetEnabled(frame && frame->ScanRecordCount() > 0);
}

void TASRScanForm::ScanAllActionExecute(TObject*)
{
    struct TBusy {
        TASRScanForm& Form;
        // Counts as a scan in progress, so that Enter in the barcode field starts nothing while
        // the replies come in. A repeated scan from a follow-up raises the count further.
        explicit TBusy(TASRScanForm& form) : Form(form) { ++Form.scanning_; }
        ~TBusy() { --Form.scanning_; }
    } busy(*this);
    TASRScanManager(PatronBarcodeEdit->GetText(), *this, location_).ScanAll();
    UpdateActions();
}

void TASRScanForm::ScanAllActionUpdate(TObject*)
{
    // lookedUp_ is filled by a successful lookup and cleared by a failed one, so Scan All waits
    // for a patron the server has confirmed.
    ScanAllAction->SetEnabled(!lookedUp_.empty() && !PatronBarcodeEdit->GetText().empty());
}

void TASRScanForm::WhatsThisMenuItemClick(TObject*)
{
    auto* control = dynamic_cast<TControl*>(ViewDetailMenu->GetPopupComponent());
    // Help opens for the control on which the menu was opened. A component that is no control, or
    // one with help context 0, has nothing to show.
    if (control && control->GetHelpContext() != 0) Application().HelpContext(control->GetHelpContext());
}

void TASRScanForm::UpdateActions()
{
    // The actions are brought up to date first and their state is copied afterwards; the other way
    // round the buttons would show the previous state.
    ViewDetailActionUpdate(ViewDetailAction);
    ScanAllActionUpdate(ScanAllAction);
    ViewDetailButton->SetEnabled(ViewDetailAction->GetEnabled());
    ViewDetailMenuItem->SetEnabled(ViewDetailAction->GetEnabled());
    ScanAllButton->SetEnabled(ScanAllAction->GetEnabled());
}

void TASRScanForm::EmptyPatronLabels()
{
    for (TLabel* label : {NameData, HoldsData, BlocksData, RequestsData}) label->SetCaption("");
}

// Fetches the patron's checkout record and fills in the labels. Anything but exactly one record of
// the expected type goes through fail, so the window does not go on showing an earlier patron's
// details.
void TASRScanForm::LookUpPatron()
{
    TConnection* connection = StackConnection(Connection);
    if (!connection) return;
    const std::string barcode = PatronBarcodeEdit->GetText();
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection), ":CKOUT", barcode,
                                                      kCircUsePatronBarcode, kCircCkOutPatSyntax);
    search->Execute();
    const auto fail = [this] {
        EmptyPatronLabels();
        // With no patron looked up, the UpdateActions call below turns Scan All off, and the next
        // exit from the field searches again.
        lookedUp_.clear();
        SetActiveControl(PatronBarcodeEdit);
        if (PatronBarcodeEdit->CanFocus()) PatronBarcodeEdit->SetFocus();
        UpdateActions();
    };
    if (search->Failed()) {
        PlayAsteriskSound();
        search->ShowErrors();
        return fail();
    }
    // No hit and several hits are refused alike, since the labels can stand for just one patron.
    if (search->GetResultCount() != 1) {
        PlayAsteriskSound();
        MessageDlg(Message("IncorrectHits"), TMsgDlgType::mtError, mbOK);
        return fail();
    }
    TXarRecord* first = search->FindRecord(1);
    // The cast gives null both for a missing record and for one of another type, so the one test
    // covers both; the message then names the class received, or "(none)".
    const auto* patron = dynamic_cast<const TXarRecCircCkOutPat*>(first);
    if (!patron) {
        PlayAsteriskSound();
        MessageDlg("Checkout: Invalid record type " + (first ? first->ClassName() : std::string("(none)")) +
                       " received from server",
                   TMsgDlgType::mtError, mbOK);
        return fail();
    }
    // In MARC, tag 100 holds a personal name and subfield a the name itself. A patron without the
    // tag gets an empty label.
    const TMARCTag* name = patron->PatronRecord() ? patron->PatronRecord()->FindTag(100, 0) : nullptr;
    NameData->SetCaption(name ? name->GetSubfield('a', 0) : std::string());
    HoldsData->SetCaption(std::to_string(patron->GetField(2)));
    BlocksData->SetCaption("0");
    RequestsData->SetCaption("0");
    // Set once every check has passed. From here on leaving the field with the same barcode does
    // not search again, and Scan All becomes available.
    lookedUp_ = barcode;
    // Shown after the labels are filled, so staff see whose messages these are.
    if (!patron->Messages().empty()) ShowCirculationMessages(connection, MessageRefsOf(patron->Messages()), true);
    UpdateActions();
}

// The window is not modal and frees itself when closed, so a caller must not count on the returned
// pointer after that.
TASRScanForm* ShowStackRequestScanWindow(TConnection* connection)
{
    TComponent* owner = Application().GetMainForm();
    auto* form = Create<TASRScanForm>(owner ? owner : &Application());
    // Set before Show, because FormShow reads the location from the connection for the caption and
    // the pages.
    if (TConnection* scanning = StackConnection(connection)) form->SetConnection(scanning);
    form->Show();
    return form;
}

void ASRScanParametersChanged(TConnection& connection)
{
    for (TASRScanForm* form : OpenScanWindows()) {
        // Hidden windows are passed over: FormShow reads the location again when such a window is
        // next shown.
        if (form->GetConnection() != &connection || !form->GetVisible()) continue;
        form->RefreshLocation();
        return;
    }
}

}  // namespace halvex
