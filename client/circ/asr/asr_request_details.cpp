/*
 * Shows one stack request in a tabbed window and lets staff cancel, renew or re-route it, re-print
 * its slip, change its item or update its notes. The window owns the record:
 * ShowStackRequestDetails hands it over through SetRequest, and FillForm copies it into the
 * fields, route trees, event log and buttons. After a cancel, renewal, re-route or successful item
 * change, RefreshRequest fetches the record again by its id and replaces the held one, so pointers
 * into the old record must not be used afterwards. The connection has to be set before the
 * request, because filling looks up location, seat and code names through it.
 */
#include "client/circ/asr/asr_request_details.h"

#include <algorithm>
#include <cctype>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/cat/items/status_command.h"
#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_caption_fit.h"
#include "client/circ/asr/asr_dialog_parts.h"
#include "client/circ/asr/asr_reading_rooms.h"
#include "client/circ/asr/asr_services.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Key and default text of the window's messages. The constructor turns each pair into a
// TMessageString on the form, and Message() finds it by key, so a key changed here must also
// change at its callers, including the keys that ASREventDetailLines asks for.
const std::pair<const char*, const char*> kDetailsMessages[] = {
    {"ConfirmCancel", "Cancel request"},
    {"ConfirmRemovalReservation", "Please confirm removal of reservation."},
    {"Skipped", "Skipped"},
    {"HaveNotes", "Notes*"},
    {"RequestID", "Request ID"},
    {"NewReadingRoom", "Reading Room: "},
    {"PreviousRoutes", "Previous Route: "},
    {"PatronBarcode", "Patron Barcode: "},
    {"PatronName", "Patron Name: "},
    {"PatronType", "Patron Type: "},
    {"LocationName", "Location Name: "},
    {"Reprint", "REPRINT"},
    {"LapseDate", "Lapse Date: "},
    {"ReRouted", "Request has been re-routed."},
    {"BoundHoldingsID", "Bound Holdings ID: "},
    {"SecondaryConsultation", "Secondary Consultation"},
    {"PrimaryConsultation", "Primary Consultation"},
    {"OldItemBarcode", "Old Item Barcode: "},
    {"NewItemBarcode", "New Item Barcode: "},
    {"FormCaption", "Stack Request Details"},
    {"NoRequestsToView", TASRRequestDetailsForm::NoRequestToView},
};

// The number in each key is the event type as GetEventType returns it, since EventText builds the
// key from that number. Type 7, for example, becomes "EventType7" and shows "Dispatched From
// Stacks". ASREventDetailLines switches on the same numbers.
const std::pair<const char*, const char*> kEventTypeMessages[] = {
    {"EventType0", "Request Placed"},
    {"EventType1", "Reservation Placed"},
    {"EventType2", "Re-Routed"},
    {"EventType3", "Canceled"},
    {"EventType4", "Item Changed"},
    {"EventType5", "Slip Printed"},
    {"EventType6", "Request Renewed"},
    {"EventType7", "Dispatched From Stacks"},
    {"EventType8", "Waystation To Reading Room"},
    {"EventType9", "Waystation To Stacks"},
    {"EventType10", "Received From Stacks"},
    {"EventType11", "Issued To Reader"},
    {"EventType12", "Received From Reader"},
    {"EventType13", "Return To Stacks"},
    {"EventType14", "Received From Reading Room"},
    {"EventType15", "Retained At Reading Room"},
};

// Column indexes of the event log. They must keep the order in which the constructor adds the
// columns to EventLogTree, because EventText and CompareEvents receive the bare index.
enum : int { kEventTypeColumn = 0, kLogonLocationColumn, kDateColumn, kUserNameColumn };

// Value of a location's StackRole that marks a waystation; FillForm lists the outbound stops with
// this role in the Via field.
constexpr int kLocationWayStation = 3;

// A date of 0 means "not set" and gives an empty text instead of the formatted zero date.
std::string DateTimeText(TDateTime value) { return value == 0 ? std::string() : FormatDateTime("c", value); }

// Gets the typed object behind a tree row. The pointer form of any_cast yields null unless the
// stored type is exactly shared_ptr<IInterface>, so rows have to be added with that type; a
// derived shared_ptr would not be found. A null node, other data or an object of another interface
// gives null, which the callers treat as an empty row.
template <class T>
std::shared_ptr<T> NodeItem(TVirtualNode* node)
{
    if (!node) return nullptr;
    const auto* item = std::any_cast<std::shared_ptr<IInterface>>(&node->Data);
    return item ? std::dynamic_pointer_cast<T>(*item) : nullptr;
}

// Lowers byte by byte under the current C locale. The cast to unsigned char is needed because
// tolower is undefined for negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Makes a tree with a header and full-row selection. The columns are added in list order, and that
// position is the index the tree's callbacks later receive.
TStringTree* NewTree(TComponent* owner, const char* name, std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* tree = new TStringTree(owner);
    tree->SetName(name);
    tree->SetHeaderVisible(true);
    tree->SetRowSelect(true);
    for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
    return tree;
}

}  // namespace

// Builds all the pages and wires the events; no request data is touched yet. The messages come
// first, so that Message() can answer as soon as any handler runs.
TASRRequestDetailsForm::TASRRequestDetailsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ASRRequestDetailsForm");
    asr_dialog::Start(*this, "Stack Request Details", 548, 500);
    // The pointers are not kept: each message belongs to the form passed as owner and is looked up
    // there by name.
    for (const auto& [name, caption] : kDetailsMessages) new TMessageString(this, name, caption);
    AddASREventTypeMessages(this);

    RequestPageControl = new TPageControl(this);
    RequestPageControl->SetName("RequestPageControl");
    // Makes a page for whichever page control it is given, so it serves both the window's main
    // tabs and the two route tabs inside the Details page.
    const auto sheet = [this](TPageControl* control, const char* name, const char* caption) {
        auto* page = new TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(control);
        return page;
    };
    DetailsTabSheet = sheet(RequestPageControl, "DetailsTabSheet", "Details");
    NotesTabSheet = sheet(RequestPageControl, "NotesTabSheet", "Notes");
    SecondaryConsultationTabSheet = sheet(RequestPageControl, "SecondaryConsultationTabSheet", "Consultation");
    CancelReasonTabSheet = sheet(RequestPageControl, "CancelReasonTabSheet", "Cancel Reason");
    EventLogTabSheet = sheet(RequestPageControl, "EventLogTabSheet", "Event Log");
    RequestPageControl->OnChange = [this](TObject* s) { RequestPageControlChange(s); };

    // Details: the item, the requester and the route.
    ItemInformationGroupBox = new TGroupBox(this);
    ItemInformationGroupBox->SetName("ItemInformationGroupBox");
    ItemInformationGroupBox->SetCaption("Item Details");
    TitleMemo = new TMemo(this);
    TitleMemo->SetName("TitleMemo");
    TitleMemo->SetReadOnly(true);
    TitleMemo->SetWordWrap(true);
    TitleMemo->SetMinSize(200, 36);
    AuthorEdit = ReadOnlyEdit("AuthorEdit");
    PublicationEdit = ReadOnlyEdit("PublicationEdit");
    VolumeEdit = ReadOnlyEdit("VolumeEdit");
    BarcodeEdit = ReadOnlyEdit("BarcodeEdit");
    CircCodeEdit = ReadOnlyEdit("CircCodeEdit");
    CallNumberEdit = ReadOnlyEdit("CallNumberEdit");
    auto& item = ItemInformationGroupBox->SetFormLayout();
    item.AddRow(asr_dialog::Label(this, "TitleLabel", "Title:"), TitleMemo);
    item.AddRow(asr_dialog::Label(this, "AuthorLabel", "Author:"), AuthorEdit);
    item.AddRow(asr_dialog::Label(this, "PublicationLabel", "Pub Date:"), PublicationEdit);
    item.AddRow(asr_dialog::Label(this, "VolumeLabel", "Volume/Part:"), VolumeEdit);
    item.AddRow(asr_dialog::Label(this, "BarcodeLabel", "Barcode:"), BarcodeEdit);
    item.AddRow(asr_dialog::Label(this, "CircCodeLabel", "Circ Code:"), CircCodeEdit);
    item.AddRow(asr_dialog::Label(this, "CallNumberLabel", "Call Number:"), CallNumberEdit);

    PatronInfoGroupBox = new TGroupBox(this);
    PatronInfoGroupBox->SetName("PatronInfoGroupBox");
    PatronInfoGroupBox->SetCaption("Patron Details");
    PatronEdit = ReadOnlyEdit("PatronEdit");
    PatronMemberEdit = ReadOnlyEdit("PatronMemberEdit");
    PatronBarcodeEdit = ReadOnlyEdit("PatronBarcodeEdit");
    auto& patron = PatronInfoGroupBox->SetFormLayout();
    patron.AddRow(asr_dialog::Label(this, "PatronLabel", "Patron:"), PatronEdit);
    patron.AddRow(asr_dialog::Label(this, "PatronMemberLabel", "Membership:"), PatronMemberEdit);
    patron.AddRow(asr_dialog::Label(this, "PatronBarcodeLabel", "Barcode:"), PatronBarcodeEdit);

    RouteGroupBox = new TGroupBox(this);
    RouteGroupBox->SetName("RouteGroupBox");
    RouteGroupBox->SetCaption("Route Details");
    SatisfiedEdit = ReadOnlyEdit("SatisfiedEdit");
    ItemStatusEdit = ReadOnlyEdit("ItemStatusEdit");
    RequestStatusEdit = ReadOnlyEdit("RequestStatusEdit");
    LapseDateEdit = ReadOnlyEdit("LapseDateEdit");
    LastNeededDateEdit = ReadOnlyEdit("LastNeededDateEdit");
    ViaEdit = ReadOnlyEdit("ViaEdit");
    LastStopEdit = ReadOnlyEdit("LastStopEdit");
    LastStopDateEdit = ReadOnlyEdit("LastStopDateEdit");
    DetailsSeatMemo = new TMemo(this);
    DetailsSeatMemo->SetName("DetailsSeatMemo");
    DetailsSeatMemo->SetReadOnly(true);
    DetailsSeatMemo->SetTabStop(false);
    DetailsSeatMemo->SetMinSize(80, 22);
    RoutePageControl = new TPageControl(this);
    RoutePageControl->SetName("RoutePageControl");
    StackToReadingRoomTabSheet = sheet(RoutePageControl, "StackToReadingRoomTabSheet", "Stack To Reading Room");
    ReadingRoomToStackTabSheet = sheet(RoutePageControl, "ReadingRoomToStackTabSheet", "Reading Room To Stack");
    // Both route trees share these columns. Their order matches the cases in RouteText: 0
    // location, 1 estimated time, 2 actual time.
    const std::initializer_list<std::pair<const char*, int>> routeColumns = {
        {"Location", 170}, {"Estimated Time Out", 140}, {"Actual Time Out", 140}};
    RouteTree = NewTree(this, "RouteTree", routeColumns);
    ReturnRouteTree = NewTree(this, "ReturnRouteTree", routeColumns);
    for (TStringTree* tree : {RouteTree, ReturnRouteTree}) {
        tree->SetMinSize(300, 90);
        // The rows hold just the stop objects; their text is worked out by RouteText when the tree
        // asks for it.
        tree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
            text = RouteText(node, column);
        };
    }
    StackToReadingRoomTabSheet->SetColumnLayout().Add(RouteTree, 1);
    ReadingRoomToStackTabSheet->SetColumnLayout().Add(ReturnRouteTree, 1);
    auto& route = RouteGroupBox->SetGridLayout();
    // Puts a label in the given column and its field in the next one, so pairs start at column 0
    // or 2. routeRow(1, 2, ...) for the lapse date fills columns 2 and 3 of row 1.
    const auto routeRow = [&](int row, int column, const char* name, const char* caption, TControl* field) {
        route.Add(asr_dialog::Label(this, name, caption), row, column);
        route.Add(field, row, column + 1);
    };
    routeRow(0, 0, "SatisfiedLabel", "Satisfied ?:", SatisfiedEdit);
    routeRow(0, 2, "ItemStatusLabel", "Item Status:", ItemStatusEdit);
    routeRow(1, 0, "RequestStatusLabel", "Request Status:", RequestStatusEdit);
    routeRow(1, 2, "LapseDateLabel", "Lapse Date:", LapseDateEdit);
    routeRow(2, 0, "LastNeededDateLabel", "Last Needed Date:", LastNeededDateEdit);
    routeRow(2, 2, "ViaLabel", "Via:", ViaEdit);
    routeRow(3, 0, "LastStopLabel", "Last Stop:", LastStopEdit);
    routeRow(3, 2, "LastStopDateLabel", "Left here at:", LastStopDateEdit);
    routeRow(4, 0, "SeatLabel", "Seat:", DetailsSeatMemo);
    // The route tabs go below the label rows across all four columns. Row 5 takes the spare
    // height, and the field columns 1 and 3 share the spare width, so the labels keep their size.
    route.Add(RoutePageControl, 5, 0, 1, 4);
    route.SetRowStretch(5, 1);
    route.SetColumnStretch(1, 1);
    route.SetColumnStretch(3, 1);

    auto& details = DetailsTabSheet->SetColumnLayout();
    auto& top = details.AddRow();
    top.Add(ItemInformationGroupBox, 3);
    top.Add(PatronInfoGroupBox, 2);
    details.Add(RouteGroupBox, 1);

    // Notes.
    NotesMemo = new TMemo(this);
    NotesMemo->SetName("NotesMemo");
    NotesMemo->SetWordWrap(true);
    UpdateButton = asr_dialog::Button(this, "UpdateButton", "Update");
    UpdateButton->OnClick = [this](TObject* s) { UpdateButtonClick(s); };
    auto& notes = NotesTabSheet->SetColumnLayout();
    notes.Add(NotesMemo, 1);
    notes.AddRow().Add(UpdateButton);

    // Consultation.
    SecondaryConsultNoteMemo = new TMemo(this);
    SecondaryConsultNoteMemo->SetName("SecondaryConsultNoteMemo");
    SecondaryConsultNoteMemo->SetReadOnly(true);
    SecondaryConsultNoteMemo->SetWordWrap(true);
    NameEdit = ReadOnlyEdit("NameEdit");
    ConsultedByBarcodeEdit = ReadOnlyEdit("ConsultedByBarcodeEdit");
    DueDateEdit = ReadOnlyEdit("DueDateEdit");
    SeatEdit = ReadOnlyEdit("SeatEdit");
    auto& consultation = SecondaryConsultationTabSheet->SetFormLayout();
    consultation.AddRow(asr_dialog::Label(this, "ConsultNoteLabel", "Consultation Note:"), SecondaryConsultNoteMemo);
    consultation.AddRow(asr_dialog::Label(this, "NameLabel", "Name:"), NameEdit);
    consultation.AddRow(asr_dialog::Label(this, "ConsultedByBarcodeLabel", "Barcode:"), ConsultedByBarcodeEdit);
    consultation.AddRow(asr_dialog::Label(this, "DueDateLabel", "Date Due:"), DueDateEdit);
    consultation.AddRow(asr_dialog::Label(this, "ConsultSeatLabel", "Seat:"), SeatEdit);

    // Cancel reason.
    CancelReasonDataLabel = asr_dialog::Label(this, "CancelReasonDataLabel", "");
    CancelNotesMemo = new TMemo(this);
    CancelNotesMemo->SetName("CancelNotesMemo");
    CancelNotesMemo->SetReadOnly(true);
    CancelNotesMemo->SetWordWrap(true);
    auto& cancel = CancelReasonTabSheet->SetFormLayout();
    cancel.AddRow(asr_dialog::Label(this, "CancelReasonLabel", "Cancel Reason:"), CancelReasonDataLabel);
    cancel.AddRow(asr_dialog::Label(this, "CancelNotesLabel", "Cancel Notes:"), CancelNotesMemo);

    // Event log with the chosen event's details beside it.
    EventLogTree = NewTree(this, "EventLogTree",
                           {{"Event Type", 150}, {"Logon Location", 130}, {"Date", 130}, {"User Name", 90}});
    EventLogTree->SetMinSize(320, 200);
    EventLogTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = EventText(node, column);
    };
    // Gives the tree its order for every SortTree call; the direction is passed to SortTree and is
    // not applied in CompareEvents.
    EventLogTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        return CompareEvents(a, b, column);
    };
    EventLogTree->OnHeaderClick = [this](TObject*, int column) { EventLogTreeHeaderClick(column); };
    EventLogTree->OnClick = [this](TObject*) { ShowEventDetails(); };
    // Reacts when the arrow key is released, because ShowEventDetails reads the focused row and
    // that has moved by then.
    EventLogTree->OnKeyUp = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Up || key == vk::Down) ShowEventDetails();
    };
    InfoScroll = new TScrollBox(this);
    InfoScroll->SetName("InfoScroll");
    InfoScroll->SetMinSize(220, 200);
    InfoScroll->SetTabStop(false);
    // ShowEventDetails fills this panel and sets its minimum height, which lets the surrounding
    // scroll box scroll when an event has many lines.
    InfoLines = new TPanel(this);
    InfoLines->SetName("InfoLines");
    InfoLines->SetBevelOuter(TBevelCut::bvNone);
    InfoScroll->SetColumnLayout().Add(InfoLines);
    auto& events = EventLogTabSheet->SetRowLayout();
    events.Add(EventLogTree, 3);
    events.Add(InfoScroll, 2);

    CloseBtn = asr_dialog::Button(this, "CloseBtn", "Close", asr_dialog::TRole::Cancel);
    CloseBtn->OnClick = [this](TObject* s) { CloseBtnClick(s); };
    CancelRequestBtn = asr_dialog::Button(this, "CancelRequestBtn", "Cancel");
    CancelRequestBtn->OnClick = [this](TObject* s) { CancelRequestBtnClick(s); };
    RenewRequestBtn = asr_dialog::Button(this, "RenewRequestBtn", "Renew");
    // Renew, Re-Route and Change Item start disabled; FillButtons turns them on when the status of
    // the loaded request allows it.
    RenewRequestBtn->SetEnabled(false);
    RenewRequestBtn->OnClick = [this](TObject* s) { RenewRequestBtnClick(s); };
    RePrintSlipBtn = asr_dialog::Button(this, "RePrintSlipBtn", "Re-Print Slip");
    RePrintSlipBtn->OnClick = [this](TObject* s) { RePrintSlipBtnClick(s); };
    ReRouteBtn = asr_dialog::Button(this, "ReRouteBtn", "Re-Route");
    ReRouteBtn->SetEnabled(false);
    ReRouteBtn->OnClick = [this](TObject* s) { ReRouteBtnClick(s); };
    ChangeItemBtn = asr_dialog::Button(this, "ChangeItemBtn", "Change Item");
    ChangeItemBtn->SetEnabled(false);
    ChangeItemBtn->OnClick = [this](TObject* s) { ChangeItemBtnClick(s); };

    for (TControl* control : std::initializer_list<TControl*>{CloseBtn, CancelRequestBtn, RenewRequestBtn,
                                                              RePrintSlipBtn, ReRouteBtn, ChangeItemBtn, UpdateButton})
        asr_caption_fit::KeepCaptionWhole(control);
    auto& column = SetColumnLayout();
    column.Add(RequestPageControl, 1);
    asr_dialog::AddButtonRow(column, {CancelRequestBtn, RenewRequestBtn, RePrintSlipBtn, ReRouteBtn, ChangeItemBtn,
                                      CloseBtn});
    SetActiveControl(CancelRequestBtn);
    SetWidth(860);
    SetHeight(740);
    // The window frees itself on closing, since ShowStackRequestDetails creates it with new and
    // nothing here deletes it. A pointer to the form is therefore invalid once it has closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the keyboard is.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        // The argument is true for forward: Ctrl+Tab goes to the next page, Ctrl+Shift+Tab to the
        // previous one.
        RequestPageControl->SelectNextPage((shift & ssShift) == 0);
        // A zero key marks the keystroke as handled, so the focused control does not act on the
        // Tab as well.
        key = 0;
    };
}

// The trees' rows point into the request; the trees go first, with the
// window's controls.
TASRRequestDetailsForm::~TASRRequestDetailsForm() = default;

TEdit* TASRRequestDetailsForm::ReadOnlyEdit(const char* name)
{
    auto* edit = new TEdit(this);
    edit->SetName(name);
    edit->SetReadOnly(true);
    return edit;
}

std::string TASRRequestDetailsForm::Message(const char* key) const { return GetComponentMessage(this, key); }

std::string TASRRequestDetailsForm::LocationName(int32_t number) const
{
    return StackLocationName(Connection, number);
}

// Takes ownership of the record and shows it. The trees are emptied first because their rows hold
// objects of the old request, which the move assignment destroys. A null request is accepted and
// leaves the window without one, and the button handlers check for that.
void TASRRequestDetailsForm::SetRequest(TPartialPtr<TASRRecord> request)
{
    for (TStringTree* tree : {RouteTree, ReturnRouteTree, EventLogTree}) tree->Clear();
    request_ = std::move(request);
    FillForm();
}

// Copies request_ into all pages. It runs for the first request and again after each refresh, so
// it must cope with controls that already show earlier values. Some parts build on others: the
// consultation seat is copied from the Details page, and the last stop and tab captions use the
// routes read further up.
void TASRRequestDetailsForm::FillForm()
{
    TASRRecord* request = request_.get();
    // Each fill returns to the Details page, so a refresh that follows a button click also leaves
    // the Event Log or Notes page.
    RequestPageControl->SetActivePage(DetailsTabSheet);
    if (!request) return;

    // The item.
    TitleMemo->SetText(request->GetTitle());
    TitleMemo->SetHint(request->GetTitle());
    AuthorEdit->SetText(request->GetAuthor());
    CallNumberEdit->SetText(request->GetCallNumber());
    BarcodeEdit->SetText(request->GetItemBarcode());
    // The request can come without its item. The circulation code, volume text and item status
    // depend on it and are set only when it is there.
    TItemRecord* item = request->GetItem();
    if (item && Connection) {
        CircCodeEdit->SetText(Connection->GetCirculationParameters().GetCodeDescription(item->GetItemClass()));
        std::string units;
        TItemUnitsFormatter(item, SearchConnectionOf(*Connection), nullptr).GetUnitsText(units);
        VolumeEdit->SetText(units);
    }
    PublicationEdit->SetText(request->GetPublicationDate());

    // Notes.
    const std::string notes = request->GetNotes();
    // The tab caption tells staff about notes without opening the page: "Notes" when there are
    // none, "Notes*" when there are.
    NotesTabSheet->SetCaption(notes.empty() ? std::string("Notes") : Message("HaveNotes"));
    NotesMemo->SetText(notes);

    // The requester.
    PatronEdit->SetText(request->GetPatronName());
    PatronBarcodeEdit->SetText(request->GetPatronBarcode());
    PatronMemberEdit->SetText(request->GetPatronMembership());

    // The route.
    RequestStatusEdit->SetText(ASRStatusName(request->GetStatus()));
    if (item) ItemStatusEdit->SetText(TUpdateStatusCommand::LastStatusText(*item));
    SatisfiedEdit->SetText(request->IsSatisfied() ? "Yes" : "No");
    LapseDateEdit->SetText(DateTimeText(request->GetLapseDate()));
    // Unlike the lapse date, a negative value also counts as not set here. DateTimeText alone
    // blanks nothing but 0, so -1 would be shown as a date.
    LastNeededDateEdit->SetText(request->GetLastNeededDate() > 0 ? DateTimeText(request->GetLastNeededDate()) : "");

    const TLocationList locations(Connection, -1);
    std::string via;
    const IListPtr outbound = request->GetRoute();
    const IListPtr inbound = request->GetReturnRoute();
    // Joins the waystations of the outbound route in route order. For stops Stacks, W1, W2, Room,
    // where W1 and W2 have the waystation role, the field shows "W1, W2". Stops whose location is
    // not in the list are passed over, and a null route gives an empty text.
    for (int i = 0; outbound && i < outbound->Count(); ++i) {
        const auto stop = std::dynamic_pointer_cast<IASRRouteStatus>(outbound->GetItem(i));
        const TLocationItem* location = stop ? locations.FindLocation(stop->GetLocation()) : nullptr;
        if (!location || location->StackRole != kLocationWayStation) continue;
        via += (via.empty() ? "" : ", ") + location->Name;
    }
    ViaEdit->SetText(via);

    const TReadingRoomSeats seats(Connection);
    if (const auto seat = seats.FindRoom(request->GetReadingRoom()).FindSeat(request->GetSeat()))
        DetailsSeatMemo->SetText(seat->GetName());

    // A missing route and a route without stops are treated alike from here on.
    const bool outboundEmpty = !outbound || outbound->Count() == 0;
    const bool inboundEmpty = !inbound || inbound->Count() == 0;
    // Picks the stop shown as "Last Stop" from both directions. Without an outbound route the
    // return route's stop is used. With one, the outbound stop stands unless both routes supplied
    // a stop and the comparison selects the return one.
    std::shared_ptr<IASRRouteStatus> last = LastStopLeft(outbound);
    const std::shared_ptr<IASRRouteStatus> lastBack = LastStopLeft(inbound);
    if (outboundEmpty) {
        last = lastBack;
    } else if (!inboundEmpty && last && lastBack) {
        TASRRouteStatusActualDateCompare laterThan;
        if (laterThan.Compare(last, lastBack)) last = lastBack;
    }
    // Cleared first because the next block may not run; after a refresh the fields would otherwise
    // keep the previous stop.
    LastStopEdit->SetText("");
    LastStopDateEdit->SetText("");
    // An actual time out of 0 means the item has not left the stop, so there is no last stop to
    // show.
    if (last && last->GetActualTimeOut() != 0) {
        LastStopEdit->SetText(LocationName(last->GetLocation()));
        LastStopDateEdit->SetText(DateTimeText(last->GetActualTimeOut()));
    }

    // Consultation.
    if (request->GetConsultantID() == -1) {
        HideControl(SecondaryConsultationTabSheet);
    } else {
        SecondaryConsultationTabSheet->SetTabVisible(true);
        SecondaryConsultNoteMemo->SetText(request->GetConsultationNote());
        NameEdit->SetText(request->GetConsultantName());
        ConsultedByBarcodeEdit->SetText(request->GetConsultedByBarcode());
        DueDateEdit->SetText(DateTimeText(request->GetConsultationDueDate()));
        // The request's seat is the requester's, so it is repeated here only if the consultant is
        // the same patron. It is read from DetailsSeatMemo, which must already be filled at this
        // point.
        if (request->GetConsultantID() == request->GetPatronID()) SeatEdit->SetText(DetailsSeatMemo->GetText());
    }

    // Cancel reason.
    if (request->GetCancelReason() == -1) {
        HideControl(CancelReasonTabSheet);
    } else {
        ShowControlIfPermitted(CancelReasonTabSheet);
        const TASRCancelReasonParameters reasons(Connection);
        if (const TASRCancelReasonParameter* reason = reasons.FindReason(request->GetCancelReason())) {
            CancelReasonDataLabel->SetCaption(reason->Description);
            CancelNotesMemo->SetText(request->GetCancelNotes());
        }
    }

    // Both routes and the events.
    if (!outboundEmpty) {
        const auto lastOut = std::dynamic_pointer_cast<IASRRouteStatus>(outbound->GetItem(outbound->Count() - 1));
        const auto firstOut = std::dynamic_pointer_cast<IASRRouteStatus>(outbound->GetItem(0));
        if (lastOut) StackToReadingRoomTabSheet->SetCaption("To " + LocationName(lastOut->GetLocation()));
        if (firstOut) ReadingRoomToStackTabSheet->SetCaption("Return To " + LocationName(firstOut->GetLocation()));
    }
    FillRouteTree(RouteTree, outbound);
    FillRouteTree(ReturnRouteTree, inbound);
    RoutePageControl->SetActivePage(StackToReadingRoomTabSheet);

    EventLogTree->Clear();
    const IListPtr events = request->GetEvents();
    // The conversion to shared_ptr<IInterface> fixes the type stored in the row, which NodeItem
    // must match exactly.
    for (int i = 0; events && i < events->Count(); ++i)
        EventLogTree->AddChild(nullptr, std::shared_ptr<IInterface>(events->GetItem(i)));
    // Uses the remembered column and direction, so the order chosen by a header click survives a
    // refresh.
    EventLogTree->SortTree(eventSortColumn_,
                           eventSortDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);

    FillButtons();
}

// Replaces the rows of one route tree; a null route leaves it empty. The rows are stored as
// shared_ptr<IInterface> for NodeItem.
void TASRRequestDetailsForm::FillRouteTree(TStringTree* tree, const IListPtr& route)
{
    tree->Clear();
    for (int i = 0; route && i < route->Count(); ++i) tree->AddChild(nullptr, std::shared_ptr<IInterface>(route->GetItem(i)));
}

// Decides from the status which actions are offered. It runs at the end of each fill, so the
// buttons follow the status that the server last returned.
void TASRRequestDetailsForm::FillButtons()
{
    const TASRRecord* request = request_.get();
    const int status = request ? request->GetStatus() : -1;
    RenewRequestBtn->SetEnabled(status == asrOutRequester || status == asrOutOther ||
                                status == asrAwaitingCollection || status == asrLapsed);
    // This is a list of exclusions: a status not named here can be cancelled, so a newly added
    // status is cancellable unless it is listed.
    CancelRequestBtn->SetEnabled(request && status != asrOutOther && status != asrAvailable && status != asrCanceled &&
                                 status != asrBackToStacks && status != asrComplete);
    // A re-route asks the server for the rooms of the request's item.
    ReRouteBtn->SetEnabled(request && request->GetItem() && (status == asrCurrent || status == asrExpired));
    bool changeItem = false;
    if (request && status == asrCurrent) {
        const TItemRecord* item = request->GetItem();
        const IListPtr route = request->GetRoute();
        const auto first = route && route->Count() > 0 ? std::dynamic_pointer_cast<IASRRouteStatus>(route->GetItem(0))
                                                       : nullptr;
        // The item can be exchanged only while the request is current and has not started to move:
        // the first outbound stop must exist and have no actual time out. An item with the stack
        // request flag set is ruled out too. Once the first stop has a time out, the button goes
        // off.
        changeItem = item && !item->GetStackRequestFlag() && first && first->GetActualTimeOut() == 0;
    }
    ChangeItemBtn->SetEnabled(changeItem);
}

// Text of one cell in either route tree; a row without a stop or an unknown column gives an empty
// text.
std::string TASRRequestDetailsForm::RouteText(TVirtualNode* node, int column) const
{
    const auto stop = NodeItem<IASRRouteStatus>(node);
    if (!stop) return {};
    switch (column) {
    case 0: return LocationName(stop->GetLocation());
    case 1: return DateTimeText(stop->GetEstimatedTimeOut());
    case 2:
        // Tested before the skipped flag, so a stop without an actual time stays blank even if it
        // is flagged. With a time set, a skipped stop shows "Skipped" in place of the time.
        if (stop->GetActualTimeOut() == 0) return {};
        return stop->IsSkipped() ? Message("Skipped") : DateTimeText(stop->GetActualTimeOut());
    default: return {};
    }
}

// Text of one event log cell. CompareEvents sorts by this same text for all columns but the date,
// so a change here also changes the order of the rows.
std::string TASRRequestDetailsForm::EventText(TVirtualNode* node, int column) const
{
    const auto event = NodeItem<IASREventRecord>(node);
    if (!event) return {};
    switch (column) {
    case kEventTypeColumn: return GetComponentMessage(this, "EventType" + std::to_string(event->GetEventType()));
    case kLogonLocationColumn: return LocationName(event->GetLogonLocation());
    case kDateColumn: return DateTimeText(event->GetEventDate());
    case kUserNameColumn: return event->GetUserName();
    default: return {};
    }
}

// Orders two events for SortTree. Dates are compared as numbers, because as text "10/1" would come
// before "9/1". Other columns compare their displayed text without regard to case, so event types
// sort by caption and not by number: "Canceled" (3) comes before "Request Placed" (0). A row
// without an event counts as equal.
int TASRRequestDetailsForm::CompareEvents(TVirtualNode* a, TVirtualNode* b, int column) const
{
    const auto x = NodeItem<IASREventRecord>(a);
    const auto y = NodeItem<IASREventRecord>(b);
    if (!x || !y) return 0;
    if (column == kDateColumn) {
        const TDateTime dx = x->GetEventDate(), dy = y->GetEventDate();
        return dx < dy ? -1 : dx > dy ? 1 : 0;
    }
    const std::string tx = Lower(EventText(a, column)), ty = Lower(EventText(b, column));
    return tx.compare(ty) < 0 ? -1 : tx.compare(ty) > 0 ? 1 : 0;
}

// Each click reverses the direction, also when it is on a different column: after an ascending
// sort by date, a click on User Name sorts the names descending. A negative column means the click
// hit no column and is ignored.
void TASRRequestDetailsForm::EventLogTreeHeaderClick(int column)
{
    if (column < 0) return;
    eventSortColumn_ = column;
    eventSortDescending_ = !eventSortDescending_;
    EventLogTree->SortTree(column, eventSortDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// Turns an event into caption and value pairs for the details panel. It depends on no form: the
// caller supplies the message lookup and the location names. A null event, or a type without a
// case here, gives an empty list. The case numbers are those of kEventTypeMessages.
TItemDataList ASREventDetailLines(const IASREventRecord* event, const std::function<std::string(const char*)>& message,
                                  const std::function<std::string(int32_t)>& locationName)
{
    TItemDataList lines;
    const auto pair = [&](const char* key, const std::string& value) {
        lines.push_back(std::make_unique<TItemData>(message(key), value));
    };
    switch (event ? event->GetEventType() : -1) {
    case 0:
    case 1:
        // Placed requests and reservations have a line only when a bound holdings id is present.
        if (!event->GetBoundHoldingsID().empty()) pair("BoundHoldingsID", event->GetBoundHoldingsID());
        break;
    case 2:
        // The new room is a number and needs a name lookup, while the previous route already comes
        // as text.
        pair("NewReadingRoom", locationName(event->GetNewReadingRoom()));
        pair("PreviousRoutes", event->GetPreviousRoute());
        break;
    case 4:
        pair("OldItemBarcode", event->GetOldItemBarcode());
        pair("NewItemBarcode", event->GetNewItemBarcode());
        break;
    case 5:
        pair("LocationName", event->GetLocationName());
        // An empty value makes the line a bare heading, as with the two consultation lines further
        // down.
        if (event->IsReprint()) pair("Reprint", "");
        break;
    case 6: pair("LapseDate", DateTimeText(event->GetLapseDate())); break;
    case 11:
        // For an issue to a reader, the patron is spelled out only for a secondary consultation. A
        // primary one gets just its heading.
        if (event->IsSecondaryConsultation()) {
            pair("SecondaryConsultation", "");
            pair("PatronBarcode", event->GetPatronBarcode());
            pair("PatronName", event->GetPatronName());
            pair("PatronType", event->GetPatronType());
        } else {
            pair("PrimaryConsultation", "");
        }
        break;
    default: break;
    }
    return lines;
}

// Lays out the details of the focused event beside the log. With no focused row the event is null
// and the list of lines is empty.
void TASRRequestDetailsForm::ShowEventDetails()
{
    const auto event = NodeItem<IASREventRecord>(EventLogTree->GetFocusedNode());
    const TItemDataList lines = ASREventDetailLines(
        event.get(), [this](const char* key) { return Message(key); },
        [this](int32_t number) { return LocationName(number); });
    TInfoLayoutOptions options;
    options.AtLeastMinimum = false;
    options.CaptionPrefix = "EventLabel";
    options.ValuePrefix = "EventValue";
    // The lines get the scroll box's width less 22, but never under 60: a width of 220 gives 198,
    // and a width of 70 gives 60 instead of 48. The returned height becomes the panel's minimum,
    // so that the whole text can be scrolled to.
    const int height = LayOutInfoLines(*InfoLines, lines, std::max(InfoScroll->GetWidth() - 17 - 5, 60), options);
    InfoLines->SetMinSize(0, height);
}

// Readies the log when its page is opened: sorts it, moves to the first row and shows that event.
// On any other page it does nothing, so callers need not check which page is active.
void TASRRequestDetailsForm::PrepareEventLog()
{
    if (RequestPageControl->GetActivePage() != EventLogTabSheet) return;
    EventLogTree->SortTree(eventSortColumn_,
                           eventSortDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    // The old selection is cleared so that just the first row is marked. The focused row must be
    // set before ShowEventDetails runs, since the details are taken from it.
    if (TVirtualNode* first = EventLogTree->GetFirst()) {
        EventLogTree->ClearSelection();
        EventLogTree->SetSelected(first, true);
        EventLogTree->SetFocusedNode(first);
        if (EventLogTree->CanFocus()) EventLogTree->SetFocus();
    }
    ShowEventDetails();
}

void TASRRequestDetailsForm::RequestPageControlChange(TObject*) { PrepareEventLog(); }

void TASRRequestDetailsForm::CloseBtnClick(TObject*) { Close(); }

// Cancels the request after a confirmation. A pending request is a reservation and is removed
// directly through the manager; any other goes through the cancel form.
void TASRRequestDetailsForm::CancelRequestBtnClick(TObject*)
{
    TASRRecord* request = request_.get();
    if (!request) return;
    const int32_t id = request->GetRequestID();
    const bool reservation = request->GetStatus() == asrPending;
    // For request 42 titled "Atlas" the question reads "Cancel request 42 - Atlas"; a reservation
    // gets a fixed question without the number.
    const std::string question = reservation ? Message("ConfirmRemovalReservation")
                                             : Message("ConfirmCancel") + " " + std::to_string(id) + " - " +
                                                   request->GetTitle();
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
        if (reservation) TCancelStackRequestManager(Connection).Cancel(-1, "", false, id);
        else ShowCancelForm(id, request->GetTitle(), false, Connection);
    }
    // Runs after a "No" as well, so the window then shows the server's current state. The record
    // behind the local request pointer may be destroyed here, so nothing may use it after this
    // call.
    RefreshRequest();
}

// The renewal itself happens in the form that ShowRenewForm opens. The result is not examined; the
// refresh picks up whatever changed.
void TASRRequestDetailsForm::RenewRequestBtnClick(TObject*)
{
    if (!request_) return;
    ShowRenewForm(request_->GetRequestID(), Connection);
    RefreshRequest();
}

// Opens the re-print form without waiting for it, so there is no refresh here and the event log
// keeps its rows until the next one. The form frees itself on closing.
void TASRRequestDetailsForm::RePrintSlipBtnClick(TObject*)
{
    if (!request_) return;
    auto* reprint = new TRePrintSlipForm(this, Connection);
    reprint->RequestId = request_->GetRequestID();
    reprint->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    reprint->Show();
}

// Asks for a new reading room and seat, sends the re-route and reloads the request. The item is
// needed because the form works from its id, which is also why FillButtons requires one.
void TASRRequestDetailsForm::ReRouteBtnClick(TObject*)
{
    TASRRecord* request = request_.get();
    TItemRecord* item = request ? request->GetItem() : nullptr;
    if (!item) return;
    auto* form = new TASRReRouteForm(this, Connection);
    // Frees the modal form when the handler returns. It must live that long, because its room and
    // seat are still read after ShowModal.
    asr_dialog::TFreed<TASRReRouteForm> freed{form};
    form->PatronBarcode = request->GetPatronBarcode();
    form->ItemId = item->GetItemID();
    if (form->ShowModal() != mrOk) return;
    const int32_t id = request->GetRequestID();
    TReRouteStackRequestManager manager(Connection);
    manager.ReRoute(id, form->ReadingRoom, form->Seat, false);
    // The first attempt goes without override. If it fails and the manager reports Overridden, the
    // same re-route is sent once more with the override flag; if it fails without that, there is
    // no second attempt.
    if (!manager.Succeeded() && manager.Overridden()) manager.ReRoute(id, form->ReadingRoom, form->Seat, true);
    if (manager.Succeeded()) MessageDlg(Message("ReRouted"), TMsgDlgType::mtInformation, mbOK);
    RefreshRequest();
    PrepareEventLog();
}

// Asks for the barcode of the replacement item and sends the change. Any result of the form other
// than cancel goes ahead.
void TASRRequestDetailsForm::ChangeItemBtnClick(TObject*)
{
    if (!request_) return;
    auto* form = new TASRRequestItemChangeInfoForm(this);
    asr_dialog::TFreed<TASRRequestItemChangeInfoForm> freed{form};
    form->SetConnection(Connection);
    if (form->ShowModal() == mrCancel) return;
    TChangeItemRequestManager manager(Connection);
    manager.ChangeItem(request_->GetRequestID(), form->GetBarcode());
    // Only a successful change reloads the request, unlike cancel, renew and re-route, which
    // refresh regardless of the outcome.
    if (manager.Succeeded()) RefreshRequest();
}

// Writes the edited notes into the held record and sends that record to the server as an update.
// Messages raised on the way are collected in a message window.
void TASRRequestDetailsForm::UpdateButtonClick(TObject*)
{
    TConnection* connection = StackConnection(Connection);
    if (!request_ || !connection) return;
    request_->SetNotes(NotesMemo->GetText());
    auto* messages = Create<TMsgDispForm>(&Application());
    {
        // The inner block ends the manager before the message window can be freed, because the
        // manager was given that window's reporter.
        TSimpleRecordManager manager(SearchConnectionOf(*connection), "DEFAULT-ASR", messages->GetReporter());
        manager.UpdateRecord(request_.get());
    }
    // The window appears only when something was reported; otherwise it is freed here without
    // having been shown.
    if (messages->GetMessageCount() > 0) messages->ShowIfNotEmpty();
    else TComponent::Free(messages);
}

// Reloads the request by its id. If the server no longer finds it, staff are told, the old record
// stays on display and the result is false. On success SetRequest destroys the old record, so
// callers must read what they need from it beforehand.
bool TASRRequestDetailsForm::RefreshRequest()
{
    if (!request_) return false;
    TPartialPtr<TASRRecord> found = FetchStackRequest(StackConnection(Connection), request_->GetRequestID());
    if (!found) {
        MessageDlg(Message("NoRequestsToView"), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    SetRequest(std::move(found));
    return true;
}

// Searches the server for one request by its id and returns it with ownership. The result is null
// without a connection, without a hit, or when the record is not a stack request.
TPartialPtr<TASRRecord> FetchStackRequest(TConnection* connection, int32_t requestId)
{
    connection = StackConnection(connection);
    if (!connection) return nullptr;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "Default-ASR", 1, 12,
                                                        std::to_string(requestId));
    // The record syntax is set for both the search and the later fetch, and it must be set before
    // Execute sends the search.
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    if (search->GetResultCount() < 1) return nullptr;
    // Records are counted from 1, and the first hit is the only one used.
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* request = dynamic_cast<TASRRecord*>(record.get());
    if (!request) return nullptr;
    // Ownership is given up only after the cast has succeeded. A record of another type is still
    // held by the smart pointer at the return above and is deleted there.
    record.release();
    return TPartialPtr<TASRRecord>(request);
}

// Opens a new window for a request already at hand and returns it, or returns null and opens
// nothing when the request is null. The caller must not delete the window, as it frees itself on
// closing.
TASRRequestDetailsForm* ShowStackRequestDetails(TPartialPtr<TASRRecord> request, TConnection* connection)
{
    if (!request) return nullptr;
    auto* form = new TASRRequestDetailsForm(&Application());
    // Has to come before SetRequest, whose FillForm uses the connection for names and
    // descriptions.
    form->SetConnection(StackConnection(connection));
    // Read before the move, which leaves request empty. For id 42 the caption becomes "Stack
    // Request Details - Request ID 42".
    const std::string id = request->GetRequestIDText();
    form->SetRequest(std::move(request));
    form->SetCaption(GetComponentMessage(form, "FormCaption") + " - " + GetComponentMessage(form, "RequestID") + " " +
                     id);
    form->Show();
    return form;
}

// Puts the event type texts on the given form, so that GetComponentMessage can find "EventType0"
// to "EventType15" there. A form other than this window can thus show the same event names.
void AddASREventTypeMessages(TComponent* form)
{
    for (const auto& [name, caption] : kEventTypeMessages) new TMessageString(form, name, caption);
}

}  // namespace halvex
