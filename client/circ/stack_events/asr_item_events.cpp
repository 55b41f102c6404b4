/*
 * Shows the stack events of one item in a window, with a sortable tree of events beside the detail
 * lines of the focused one. ShowASREventsForItem searches for the item's event record and hands
 * its list to ShowASREvents, which creates the form, sets its connection, fills the tree and shows
 * it. Each tree node carries its event, and the cell texts, the sorting, the details and the popup
 * menu read it back from there. The connection must be set before the events, because filling the
 * tree already looks up location names through it.
 */
#include "client/circ/stack_events/asr_item_events.h"

#include <algorithm>
#include <cctype>

#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_services.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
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

// The form, the tree and the detail pane share this help topic; the Close button sets its own.
constexpr int kEventsHelp = 2267;

// Default texts by key. The constructor turns each pair into a message component of the form, and
// Message() finds it by that key, so a key changed here must change where it is asked for too.
const std::pair<const char*, const char*> kEventMessages[] = {
    {"BoundHoldingsID", "Bound Holdings ID: "},
    {"NewReadingRoom", "Reading Room: "},
    {"PreviousRoutes", "Previous Route: "},
    {"OldItemBarcode", "Old Item Barcode: "},
    {"NewItemBarcode", "New Item Barcode: "},
    {"LocationName", "Location Name:"},
    {"Reprint", "REPRINT"},
    {"LapseDate", "Lapse Date: "},
    {"PrimaryConsultation", "Primary Consultation"},
    {"SecondaryConsultation", "Secondary Consultation"},
    {"PatronBarcode", "Patron Barcode: "},
    {"PatronName", "Patron Name: "},
    {"PatronType", "Patron Type:"},
    {"NoRequestsToView", "Sorry, there are no requests to view"},
};

// The tree reports columns by index, so this order must match the AddColumn calls in the
// constructor.
enum : int { kTypeColumn = 0, kLocationColumn, kDateColumn, kUserColumn };

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The pointer form of any_cast returns null instead of throwing, but it matches only the exact
// stored type. Nodes must therefore hold a shared_ptr to IInterface, as SetEvents stores it. No
// node, other data or another kind of object all give null, which callers have to test.
std::shared_ptr<IASREventRecord> EventOf(TVirtualNode* node)
{
    if (!node) return nullptr;
    const auto* item = std::any_cast<std::shared_ptr<IInterface>>(&node->Data);
    return item ? std::dynamic_pointer_cast<IASREventRecord>(*item) : nullptr;
}

}  // namespace

TASREvents::TASREvents(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASREvents");
    SetCaption("ASR Event Details by Item");
    SetHelpContext(kEventsHelp);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    for (const auto& [name, caption] : kEventMessages) new TMessageString(this, name, caption);
    AddASREventTypeMessages(this);

    ASRItemDetailPopupMenu = new TPopupMenu(this);
    ASRItemDetailPopupMenu->SetName("ASRItemDetailPopupMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*ASRItemDetailPopupMenu, this, "WhatsThisMenuItem");
    // Creates a menu entry, appends it to the popup menu and binds it to a member function. The
    // entries appear in the order of the calls below.
    const auto entry = [this](const char* name, const char* caption, void (TASREvents::*handler)(TObject*)) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
        ASRItemDetailPopupMenu->GetItems()->Add(item);
        return item;
    };
    PatronRecordMenuItem = entry("PatronRecordMenuItem", "Patron Record", &TASREvents::PatronRecordMenuItemClick);
    PatronActivityMenuItem =
        entry("PatronActivityMenuItem", "Patron Activity", &TASREvents::PatronActivityMenuItemClick);
    PatronAccountMenuItem = entry("PatronAccountMenuItem", "Patron Account", &TASREvents::PatronAccountMenuItemClick);
    ItemRecordMenuItem = entry("ItemRecordMenuItem", "Item Record", &TASREvents::ItemRecordMenuItemClick);
    StackRequestDetailsMenuItem =
        entry("StackRequestDetailsMenuItem", "Stack Request Details", &TASREvents::StackRequestDetailsMenuItemClick);
    // Which entries are enabled is worked out anew at each opening, from the event focused at that
    // moment.
    ASRItemDetailPopupMenu->OnPopup = [this](TObject* s) { ASRItemDetailPopupMenuPopup(s); };

    EventLogTree = new TStringTree(this);
    EventLogTree->SetName("EventLogTree");
    EventLogTree->SetHelpContext(kEventsHelp);
    EventLogTree->SetHeaderVisible(true);
    EventLogTree->SetRowSelect(true);
    // The order here fixes the column numbers used by EventText and CompareEvents.
    for (const auto& [caption, width] :
         {std::pair{"Event Type", 185}, {"Logon Location", 130}, {"Date", 165}, {"User Name", 75}})
        EventLogTree->AddColumn(caption, width);
    EventLogTree->SetMinSize(575, 240);
    EventLogTree->SetPopupMenu(ASRItemDetailPopupMenu);
    // The nodes store events, not text; the tree asks for each cell when it needs it.
    EventLogTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = EventText(node, column);
    };
    EventLogTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return CompareEvents(a, b, column);
    };
    EventLogTree->OnHeaderClick = [this](TObject*, int column) { EventLogTreeHeaderClick(column); };
    EventLogTree->OnClick = [this](TObject*) { ShowEventDetails(); };
    // Key-up is used so that the focus has already moved when the details are read. Other keys
    // leave the pane as it is.
    EventLogTree->OnKeyUp = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Up || key == vk::Down || key == vk::Prior || key == vk::Next) ShowEventDetails();
    };

    InfoScroll = new TScrollBox(this);
    InfoScroll->SetName("InfoScroll");
    InfoScroll->SetHelpContext(kEventsHelp);
    InfoScroll->SetMinSize(330, 240);
    InfoScroll->SetTabStop(false);
    // The detail lines are laid out on this inner panel, which the scroll box moves when they are
    // taller than the pane.
    InfoLines = new TPanel(this);
    InfoLines->SetName("InfoLines");
    InfoLines->SetBevelOuter(TBevelCut::bvNone);
    InfoScroll->SetColumnLayout().Add(InfoLines);

    CloseBtn = asr_dialog::Button(this, "CloseBtn", "Close", asr_dialog::TRole::Cancel);
    CloseBtn->SetHelpContext(1000);
    CloseBtn->OnClick = [this](TObject* s) { CloseBtnClick(s); };

    auto& column = SetColumnLayout();
    auto& row = column.AddRow();
    row.Add(EventLogTree, 3);
    row.Add(InfoScroll, 2);
    asr_dialog::AddButtonRow(column, {CloseBtn});
    SetWidth(930);
    SetHeight(330);
    // Closing frees the form. ShowASREvents creates it with new and nobody deletes it, so a
    // pointer to it must not be used after the close.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TASREvents::~TASREvents() = default;

std::string TASREvents::Message(const char* key) const { return GetComponentMessage(this, key); }

// Replaces the whole content of the window. A null list is allowed and leaves the tree empty.
void TASREvents::SetEvents(IListPtr events, int32_t itemId)
{
    events_ = std::move(events);
    itemId_ = itemId;
    EventLogTree->Clear();
    // The explicit conversion to a shared_ptr of IInterface decides the type the node data holds,
    // and EventOf depends on exactly that type.
    for (int i = 0; events_ && i < events_->Count(); ++i)
        EventLogTree->AddChild(nullptr, std::shared_ptr<IInterface>(events_->GetItem(i)));
    // The first event is both selected and focused: the selection is what the user sees, while the
    // details and the menu follow the focus.
    if (TVirtualNode* first = EventLogTree->GetFirst()) {
        EventLogTree->SetSelected(first, true);
        EventLogTree->SetFocusedNode(first);
    }
    // Called directly because the details are otherwise refreshed only by a click or a key. It
    // also runs for an empty tree, so lines of an earlier list do not stay.
    ShowEventDetails();
}

std::string TASREvents::EventText(TVirtualNode* node, int column) const
{
    const auto event = EventOf(node);
    if (!event) return {};
    switch (column) {
    // The message key is built from the number: type 3 looks up "EventType3".
    case kTypeColumn: return GetComponentMessage(this, "EventType" + std::to_string(event->GetEventType()));
    case kLocationColumn: return StackLocationName(Connection, event->GetLogonLocation());
    // A date of 0 means none and shows as blank.
    case kDateColumn: return event->GetEventDate() == 0 ? std::string() : FormatDateTime("c", event->GetEventDate());
    case kUserColumn: return event->GetUserName();
    default: return {};
    }
}

// Dates are compared as values, since as text "10/2" would sort before "9/1". The other columns
// compare the text on display without regard to case. A node without an event counts as equal to
// any other.
int TASREvents::CompareEvents(TVirtualNode* a, TVirtualNode* b, int column) const
{
    const auto x = EventOf(a), y = EventOf(b);
    if (!x || !y) return 0;
    if (column == kDateColumn) {
        const TDateTime dx = x->GetEventDate(), dy = y->GetEventDate();
        return dx < dy ? -1 : dx > dy ? 1 : 0;
    }
    const int order = Lower(EventText(a, column)).compare(Lower(EventText(b, column)));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The direction flips with every click, whichever column is clicked: after a descending sort by
// date, a click on the user column sorts ascending. A negative column is turned away before the
// sort state changes.
void TASREvents::EventLogTreeHeaderClick(int column)
{
    if (column < 0) return;
    sortColumn_ = column;
    descending_ = !descending_;
    EventLogTree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// Rebuilds the detail pane for the focused event. With no focus the event pointer passed on is
// null.
void TASREvents::ShowEventDetails()
{
    const auto event = Focused();
    const TItemDataList lines = ASREventDetailLines(
        event.get(), [this](const char* key) { return Message(key); },
        [this](int32_t number) { return StackLocationName(Connection, number); });
    TInfoLayoutOptions options;
    options.AtLeastMinimum = false;
    options.CaptionPrefix = "Label";
    options.ValuePrefix = "Data";
    // The usable width is the pane's less 22, but at least 60: a pane of 330 gives 308, and one of
    // 70 gives 60 instead of 48.
    const int height = LayOutInfoLines(*InfoLines, lines, std::max(InfoScroll->GetWidth() - 17 - 5, 60), options);
    // The height of the laid-out lines becomes the panel's minimum, so the scroll box can reach
    // the last one. Zero leaves the width free.
    InfoLines->SetMinSize(0, height);
}

std::shared_ptr<IASREventRecord> TASREvents::Focused() const { return EventOf(EventLogTree->GetFocusedNode()); }

// The patron entries need a barcode and the request entry a nonzero request ID. The click handlers
// test only that an event is focused, so they rely on this method for the rest. The item entry
// stays enabled because it uses the window's item ID and needs no event.
void TASREvents::ASRItemDetailPopupMenuPopup(TObject*)
{
    const auto event = Focused();
    const bool patron = event && !event->GetPatronBarcode().empty();
    ItemRecordMenuItem->SetEnabled(true);
    PatronRecordMenuItem->SetEnabled(patron);
    PatronActivityMenuItem->SetEnabled(patron);
    PatronAccountMenuItem->SetEnabled(patron);
    StackRequestDetailsMenuItem->SetEnabled(event && event->GetEventRequestID() != 0);
}

void TASREvents::PatronRecordMenuItemClick(TObject*)
{
    const auto event = Focused();
    if (!event) return;
    // The window is disabled while the call runs, so no second command can start from it, and
    // enabled again afterwards.
    SetEnabled(false);
    TCircPatInfoForm::CreateFor(StackConnection(Connection))->ShowPatronRecord(event->GetPatronBarcode());
    SetEnabled(true);
}

void TASREvents::PatronActivityMenuItemClick(TObject*)
{
    if (const auto event = Focused())
        TCircPatInfoForm::CreateFor(StackConnection(Connection))->ShowPatronActivity(event->GetPatronBarcode());
}

void TASREvents::PatronAccountMenuItemClick(TObject*)
{
    const auto event = Focused();
    if (!event) return;
    // Disabled for the length of the call, as for the patron record.
    SetEnabled(false);
    TCircPatInfoForm::CreateFor(StackConnection(Connection))->ShowPatronAccount(event->GetPatronBarcode(), false);
    SetEnabled(true);
}

void TASREvents::ItemRecordMenuItemClick(TObject*)
{
    // The item is the one given to SetEvents, whichever event is focused.
    GetOPACWindows().ShowItem(StackConnection(Connection), std::to_string(itemId_), "128");
}

void TASREvents::StackRequestDetailsMenuItemClick(TObject*)
{
    const auto event = Focused();
    if (!event) return;
    // Only the ID is taken from the event; the request itself is fetched at each click. An empty
    // result leads to the message instead of a details window.
    TPartialPtr<TASRRecord> request = FetchStackRequest(StackConnection(Connection), event->GetEventRequestID());
    if (!request) {
        MessageDlg(Message("NoRequestsToView"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Ownership of the fetched request passes to the details window.
    ShowStackRequestDetails(std::move(request), StackConnection(Connection));
}

void TASREvents::CloseBtnClick(TObject*) { Close(); }

// Opens the window without waiting for it to close. The returned form belongs to the application
// and stays valid until the user closes it.
TASREvents* ShowASREvents(IListPtr events, int32_t itemId, TConnection* connection)
{
    auto* form = new TASREvents(&Application());
    form->SetConnection(StackConnection(connection));
    form->SetEvents(std::move(events), itemId);
    form->Show();
    // Focus is set after Show, as a control that is not yet visible cannot take it.
    if (form->EventLogTree->CanFocus()) form->EventLogTree->SetFocus();
    // Date order once shown: the first click on Date turns it round.
    form->EventLogTree->SortTree(2, TSortDirection::sdAscending);
    return form;
}

// Returns true only when a window was opened. No connection, no single matching record, a record
// of another type or an empty event list all return false without a message, which leaves telling
// the user to the caller.
bool ShowASREventsForItem(TConnection* connection, int32_t itemId)
{
    connection = StackConnection(connection);
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-ASREVENTS", 1,
                                                        12128, std::to_string(itemId));
    // The record syntax is set on both the search and the present request, and before Execute,
    // which sends them.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    // All events of an item come in one record, so any other count is a failure. The type is
    // checked on the record still held by the search, so the reference cast below cannot throw.
    if (search->GetResultCount() != 1 || !dynamic_cast<TASREventRecord*>(search->FindRecord(1))) return false;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    IListPtr events = dynamic_cast<TASREventRecord&>(*record).GetEvents();
    if (!events || events->Count() == 0) return false;
    // The list is taken from the record first, then the record moves into the form, so it is not
    // destroyed when this function returns while the window still shows its events.
    ShowASREvents(events, itemId, connection)->KeepRecord(std::move(record));
    return true;
}

}  // namespace halvex
