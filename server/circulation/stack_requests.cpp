/*
 * Places, changes and presents closed-stack requests. Three service functions unpack their
 * package, work within one transaction through a TStackContext and commit just when a change was
 * made; the rules fill an answer with a success, dates or diagnostics, which is then encoded. A
 * request has stops (route 1 out, route 2 back), form inputs and events, and the limits on
 * renewals and re-routes are counted from those events. The present functions turn the same rows
 * into GRS-1 elements. Rooms, seats, cancel reasons and slip codes come from the general
 * parameters under the user's profile.
 */
#include "server/circulation/stack_requests.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "server/circulation/circ_search_support.h"
#include "server/circ_wire.h"
#include "server/circulation/circulation.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_request_search.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// These numbers are stored in the status column and also stand as plain digits in SQL texts, in
// the status lists below and in the scope filter of the search. Renumbering one means changing all
// of those.
enum : int {
    kStackCurrent = 0, kStackDeferred = 1, kStackPending = 2, kStackOutRequester = 3, kStackOutOther = 4,
    kStackAwaiting = 5, kStackAvailable = 6, kStackLapsed = 7, kStackExpired = 8, kStackCanceled = 9,
    kStackBackToStacks = 10, kStackComplete = 11,
};
// Stored in stack_events.type. The limits count types 6 and 2 by their digits in SQL, so a renewal
// or re-route written under another type would escape its limit.
enum : int {
    kEventPlaced = 0, kEventReservation = 1, kEventReRouted = 2, kEventCanceled = 3, kEventItemChanged = 4,
    kEventSlip = 5, kEventRenewed = 6, kEventDispatched = 7, kEventWaystationToRoom = 8, kEventWaystationToStacks = 9,
    kEventFromStacks = 10, kEventIssued = 11, kEventFromReader = 12, kEventToStacks = 13, kEventFromRoom = 14,
    kEventRetained = 15,
};
// Matched against the choice number of the action slot in StackRequestService.
enum : int { kActRenew = 1, kActCancel = 2, kActReRoute = 3, kActRetain = 4, kActChangeItem = 5 };
// Conditions sent in diagnostics. 4111 serves for several kinds of refusal, so its added text has
// to say which rule failed.
enum : int {
    kStackDiagNoItem = 4002, kStackDiagCommand = 4111, kStackDiagNoRequest = 14012, kStackDiagAction = 14019,
    kStackDiagRenewals = 8004, kStackDiagRouteLimit = 8041, kStackDiagRoomLimit = 8042, kStackDiagRoomFull = 8046,
    kStackDiagReservation = 8047,
};
// The SQL texts write these as route = 1 and route = 2.
constexpr int kOutboundRoute = 1, kReturnRoute = 2;
constexpr int kRenewalDays = 7;
// Renewals, re-routes and other active requests at a room a request may
// have before the next one needs an override.
constexpr int64_t kRenewalLimit = 2, kReRouteLimit = 2, kRoomRequestLimit = 2;
constexpr int64_t kBranchLibrary = 10001;
constexpr int kReadingRoomKind = 2;
constexpr int kUseStackPatronBarcode = 126, kUseStackItemId = 128, kUseStackHoldingsId = 104;
// Requests that hold their seat and count at their room.
constexpr const char* kActiveStatuses = "(0, 1, 2, 3, 4, 5, 6, 7, 8)";

// An empty or unreadable stamp gives 0, which stands for "no date" in this code: the encoders
// leave a zero date out of their result.
TDateTime StackStampTime(const std::string& text)
{
    if (text.empty()) return 0;
    try {
        return DateTimeStringToDateTime(text, 0);
    } catch (const Exception&) {
        return 0;
    }
}

// The protocol DateTime (1.2.840.10003.10.6) of a date-time, and back.
TBERValue EncodeStackDateTime(TDateTime value)
{
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // The date goes out as year, month and day through alternative 1, which is also the one form
    // DecodeStackDateTime accepts. The milliseconds are not sent.
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(month);
    monthAndDay[1] = TBERValue::Integer(day);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(year);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue time = TBERValue::Sequence(bt::T60);
    time[0] = TBERValue::Integer(hour);
    time[1] = TBERValue::Integer(minute);
    time[2] = TBERValue::Integer(second);
    time[4] = TBERValue::Choice(1, TBERValue::Null());
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    result[1] = TBERValue::Sequence(bt::T62);
    result[1][0] = std::move(time);
    return result;
}

// Returns 0 for an absent value, another form of date or an impossible day such as 30 February. A
// missing or invalid time does not spoil the date, which then stands for midnight.
TDateTime DecodeStackDateTime(const TBERValue& value)
{
    if (!value.IsPresent()) return 0;
    // The nested slots are fetched before their presence is tested, so this relies on SlotOf
    // accepting an absent value.
    const TBERValue& date = SlotOf(SlotOf(value, 0), 0);
    const TBERValue& part = SlotOf(date, 1);
    if (!date.IsPresent() || !part.IsPresent() || part.GetChoice() != 1) return 0;
    const TBERValue& md = part.GetAlternative();
    TDateTime result = 0;
    if (!TryEncodeDate(static_cast<int>(SlotOf(date, 0).GetInt()), static_cast<int>(SlotOf(md, 0).GetInt()),
                       static_cast<int>(SlotOf(md, 1).GetInt()), result))
        return 0;
    const TBERValue& time = SlotOf(SlotOf(value, 1), 0);
    TDateTime clock = 0;
    if (time.IsPresent() &&
        TryEncodeTime(static_cast<int>(SlotOf(time, 0).GetInt()), static_cast<int>(SlotOf(time, 1).GetInt()),
                      static_cast<int>(SlotOf(time, 2).GetInt()), 0, clock))
        result += clock;
    return result;
}

// --- reference data of the user's profile ------------------------------------------

struct TStackLocation {
    int64_t Number = 0;
    std::string Name;
    int64_t Institution = 0;
    // Compared with kReadingRoomKind (2) and kWayStationKind (3); other kinds have no special
    // treatment here.
    int64_t Kind = 0;
};

// The rows of a tree parameter, each as its list of values.
std::vector<const TBERValue*> TreeRows(const TParameterTable* parameters, int number, const std::string& profile)
{
    // The pointers lead into the parameter table, so they hold only as long as that table is
    // unchanged. A missing table, a missing parameter or a value that is no tree gives an empty
    // list, and entries that are not lists themselves are skipped.
    std::vector<const TBERValue*> rows;
    const TBERValue* value = parameters ? parameters->Find(0, number, profile) : nullptr;
    if (!value || value->GetChoice() != 7) return rows;
    for (const TBERValue& row : value->GetAlternative().Items())
        if (row.GetChoice() == 3) rows.push_back(&row.GetAlternative());
    return rows;
}

// Counts from 0. On false, when the index is past the end or the value is no integer, the caller's
// variable keeps its old content.
bool IntAt(const TBERValue& list, size_t index, int64_t& value)
{
    if (index >= list.GetCount() || list[index].GetChoice() != 1) return false;
    value = list[index].GetAlternative().GetInt();
    return true;
}

// A missing or non-text value reads as the empty string, so a caller cannot tell it from an empty
// text.
std::string TextAt(const TBERValue& list, size_t index)
{
    return index < list.GetCount() && list[index].GetChoice() == 2 ? list[index].GetAlternative().GetText() : "";
}

// General parameter 2: [number, name, prefix, accessible, pickup, institution, kind, ...].
std::vector<TStackLocation> StackLocations(const TParameterTable* parameters, const std::string& profile)
{
    std::vector<TStackLocation> locations;
    for (const TBERValue* row : TreeRows(parameters, 2, profile)) {
        TStackLocation location;
        // A row without a number, an institution or a kind is left out, since the room rules
        // compare all three. A missing name is accepted and stays empty.
        if (!IntAt(*row, 0, location.Number) || !IntAt(*row, 5, location.Institution) || !IntAt(*row, 6, location.Kind))
            continue;
        location.Name = TextAt(*row, 1);
        locations.push_back(std::move(location));
    }
    return locations;
}

// The result points into the vector passed in, so the caller must keep that vector in a variable
// for as long as it uses the location. The first entry with the number wins.
const TStackLocation* FindStackLocation(const std::vector<TStackLocation>& locations, int64_t number)
{
    for (const TStackLocation& location : locations)
        if (location.Number == number) return &location;
    return nullptr;
}

// General parameter 71: [room [seat "name"] ...]: the seat numbers by room.
std::map<int64_t, std::vector<int64_t>> StackSeats(const TParameterTable* parameters, const std::string& profile)
{
    std::map<int64_t, std::vector<int64_t>> seats;
    for (const TBERValue* row : TreeRows(parameters, 71, profile)) {
        int64_t room = 0;
        if (!IntAt(*row, 0, room)) continue;
        // The room gets its entry before a seat is read, so a room listed without seats has an
        // empty list, and callers must test for that as well as for a missing room. Two rows of
        // the same room add to one list.
        std::vector<int64_t>& numbers = seats[room];
        // Index 0 is the room's number; the seats follow as lists of their own.
        for (size_t i = 1; i < row->GetCount(); ++i) {
            int64_t seat = 0;
            if ((*row)[i].GetChoice() == 3 && IntAt((*row)[i].GetAlternative(), 0, seat)) numbers.push_back(seat);
        }
    }
    return seats;
}

// General parameter 75: [code, text, description]: the codes.
std::set<int64_t> StackCancelReasons(const TParameterTable* parameters, const std::string& profile)
{
    std::set<int64_t> codes;
    for (const TBERValue* row : TreeRows(parameters, 75, profile)) {
        int64_t code = 0;
        // A row with fewer than three values does not count as a cancel reason, even when its code
        // is readable.
        if (IntAt(*row, 0, code) && row->GetCount() >= 3) codes.insert(code);
    }
    return codes;
}

// --- the request record ------------------------------------------------------------------

// The request's events as elements of the tag, numbered on from occurrence.
void AddStackEvents(sqlite3* db, int64_t request, std::vector<TBERValue>& elements, int tag, int& occurrence)
{
    // Each event becomes a subtree, oldest id first. The occurrence counter belongs to the caller
    // and runs on, so the events of several requests for one item can share a tag without
    // repeating a number.
    TStatement events(db, "SELECT id, at, type, user, location, new_room, previous_route, patron_barcode, patron_name,"
                          " patron_type, slip_location, reprint, lapse, bound_holdings, secondary, old_barcode,"
                          " new_barcode FROM stack_events WHERE request = ? ORDER BY id");
    events.Bind(1, request);
    while (events.Step()) {
        std::vector<TBERValue> data;
        data.push_back(GrsElement(1, 1, GrsNumber(events.Int(0))));
        data.push_back(GrsElement(2, 1, GrsDate(events.Text(1))));
        data.push_back(GrsElement(3, 1, GrsNumber(events.Int(2))));
        data.push_back(GrsElement(4, 1, GrsNumber(request)));
        data.push_back(GrsElement(5, 1, GrsText(events.Text(3))));
        // The three helpers leave out the element of a NULL column, so "not recorded" differs from
        // an empty text, a 0 or a false flag.
        auto number = [&](int column, int tag) {
            if (!events.IsNull(column)) data.push_back(GrsElement(tag, 1, GrsNumber(events.Int(column))));
        };
        auto text = [&](int column, int tag) {
            if (!events.IsNull(column)) data.push_back(GrsElement(tag, 1, GrsText(events.Text(column))));
        };
        auto flag = [&](int column, int tag) {
            if (!events.IsNull(column)) data.push_back(GrsElement(tag, 1, GrsFlag(events.Int(column) != 0)));
        };
        // The first argument is the column in the SELECT list and the second the element's tag,
        // and the two do not run in step: the location is column 4 but tag 11. Calling them in
        // this order keeps the tags ascending.
        number(5, 6);
        text(6, 7);
        text(7, 8);
        text(8, 9);
        text(9, 10);
        number(4, 11);
        text(10, 12);
        flag(11, 13);
        if (!events.IsNull(12)) data.push_back(GrsElement(14, 1, GrsDate(events.Text(12))));
        text(13, 15);
        flag(14, 16);
        text(15, 17);
        text(16, 18);
        elements.push_back(GrsElement(tag, ++occurrence, GrsSubtree(std::move(data))));
    }
}

void AddStackStops(sqlite3* db, int64_t request, std::vector<TBERValue>& elements)
{
    // Sorting by route and position makes the occurrence number of a stop follow its place on its
    // route.
    TStatement stops(db, "SELECT route, location, estimated_out, actual_out, skipped FROM stack_stops"
                         " WHERE request = ? ORDER BY route, position");
    stops.Bind(1, request);
    std::map<int, int> occurrences;
    while (stops.Step()) {
        std::vector<TBERValue> data;
        data.push_back(GrsElement(25, 1, GrsNumber(stops.Int(1))));
        if (!stops.IsNull(2)) data.push_back(GrsElement(26, 1, GrsDate(stops.Text(2))));
        if (!stops.IsNull(3)) data.push_back(GrsElement(27, 1, GrsDate(stops.Text(3))));
        data.push_back(GrsElement(34, 1, GrsFlag(stops.Int(4) != 0)));
        // Stops of the return route go under tag 29 and the others under 24, each tag with its own
        // count: three stops out and three back give 24 with occurrences 1 to 3 and 29 with 1 to
        // 3.
        const int tag = stops.Int(0) == kReturnRoute ? 29 : 24;
        elements.push_back(GrsElement(tag, ++occurrences[tag], GrsSubtree(std::move(data))));
    }
}

void AddStackInputs(sqlite3* db, int64_t request, std::vector<TBERValue>& elements)
{
    // Ordering by id returns the inputs in the order in which the placement stored them.
    TStatement inputs(db, "SELECT label, value, flag FROM stack_inputs WHERE request = ? ORDER BY id");
    inputs.Bind(1, request);
    int occurrence = 0;
    while (inputs.Step()) {
        std::vector<TBERValue> data;
        data.push_back(GrsElement(21, 1, GrsText(inputs.Text(0))));
        data.push_back(GrsElement(22, 1, GrsText(inputs.Text(1))));
        // A form input without a flag reads as flagged.
        if (!inputs.IsNull(2)) data.push_back(GrsElement(23, 1, GrsFlag(inputs.Int(2) != 0)));
        elements.push_back(GrsElement(20, ++occurrence, GrsSubtree(std::move(data))));
    }
}

// The item element and the title's words of a request's item.
void AddStackItem(sqlite3* db, int64_t item, std::vector<TBERValue>& elements)
{
    TStatement find(db, "SELECT i.id, IFNULL(i.holdings, -1), i.barcode, i.location, i.shelf, i.copy, i.call_number,"
                        " i.item_class, i.flags, i.loan_period, display_title(r.marc), display_author(r.marc), r.marc"
                        " FROM items i LEFT JOIN records r ON r.id = i.record WHERE i.id = ?");
    find.Bind(1, item);
    // When the item row is gone, none of the item and title elements are added, but the request
    // itself can still be presented.
    if (!find.Step()) return;
    TItemCopy copy;
    copy.Id = find.Int(0);
    copy.Holdings = find.Int(1);
    copy.Barcode = find.Text(2);
    copy.Location = static_cast<int>(find.Int(3));
    copy.ShelfLocation = static_cast<int>(find.Int(4));
    copy.Copy = static_cast<int>(find.Int(5));
    copy.CallNumber = find.Text(6);
    copy.ItemClass = static_cast<int>(find.Int(7));
    copy.Flags = find.Text(8);
    copy.LoanPeriod = static_cast<int>(find.Int(9));
    // Needs copy.Id to be set already, and must run before the item element is built below, which
    // takes the copy with its details.
    ReadItemDetails(db, copy);
    elements.push_back(GrsElement(6, 1, GrsItemContent(copy)));
    elements.push_back(GrsElement(7, 1, GrsText(find.Text(10))));
    elements.push_back(GrsElement(8, 1, GrsText(find.Text(11))));
    std::string published;
    if (const auto record = ParseIso(find.Text(12))) {
        // The year comes from field 260 $c or, when that gives nothing, from 264 $c. With neither,
        // element 9 is left out.
        published = record->Subfield("260", 'c');
        if (published.empty()) published = record->Subfield("264", 'c');
    }
    if (!published.empty()) elements.push_back(GrsElement(9, 1, GrsText(published)));
    elements.push_back(GrsElement(30, 1, GrsText(copy.Barcode)));
    elements.push_back(GrsElement(31, 1, GrsText(copy.CallNumber)));
}

// Builds the whole record of one request. The inner join on patrons means that a request whose
// reader no longer exists gives nullopt, just like an unknown id; a missing consultant or item
// does no such harm.
std::optional<TBERValue> StackRequestElements(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT s.patron, p.barcode, p.name, p.type, s.item, s.to_location, s.seat, s.placed_at,"
                        " s.lapses_at, s.consultant, c.name, s.consultation_note, s.satisfied, s.status,"
                        " s.cancel_reason, s.cancel_notes, s.notes, s.consultant_due, s.consulted_by, s.last_needed"
                        " FROM stack_requests s JOIN patrons p ON p.id = s.patron"
                        " LEFT JOIN patrons c ON c.id = s.consultant WHERE s.id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    std::vector<TBERValue> elements;
    // Two elements carry tag 1: this one, with the extra argument, names the schema, and the next
    // one is the request's number.
    elements.push_back(GrsElement(1, 1, GrsText(kStackRequestSchemaOid), 1));
    elements.push_back(GrsElement(1, 1, GrsNumber(id)));
    elements.push_back(GrsElement(2, 1, GrsNumber(find.Int(0))));
    elements.push_back(GrsElement(3, 1, GrsText(find.Text(1))));
    elements.push_back(GrsElement(4, 1, GrsText(find.Text(2))));
    elements.push_back(GrsElement(5, 1, GrsText(find.Text(3))));
    AddStackItem(db, find.Int(4), elements);
    elements.push_back(GrsElement(10, 1, GrsNumber(find.Int(5))));
    if (!find.IsNull(6)) elements.push_back(GrsElement(11, 1, GrsNumber(find.Int(6))));
    elements.push_back(GrsElement(13, 1, GrsDate(find.Text(7))));
    // The lapse and last-needed dates travel as "yyyymmddhhnnss" texts.
    elements.push_back(GrsElement(14, 1, GrsText(find.Text(8))));
    // The consultant's id, name and note go together: without an id the other two are not sent,
    // even if a note is stored.
    if (!find.IsNull(9)) {
        elements.push_back(GrsElement(15, 1, GrsNumber(find.Int(9))));
        elements.push_back(GrsElement(16, 1, GrsText(find.Text(10))));
        elements.push_back(GrsElement(17, 1, GrsText(find.Text(11))));
    }
    elements.push_back(GrsElement(18, 1, GrsFlag(find.Int(12) != 0)));
    elements.push_back(GrsElement(19, 1, GrsNumber(find.Int(13))));
    AddStackInputs(db, id, elements);
    AddStackStops(db, id, elements);
    if (!find.IsNull(14)) elements.push_back(GrsElement(32, 1, GrsNumber(find.Int(14))));
    if (!find.IsNull(15)) elements.push_back(GrsElement(33, 1, GrsText(find.Text(15))));
    // An empty note is treated like a missing one, so element 35 is present just when there is
    // text.
    if (!find.IsNull(16) && !find.Text(16).empty()) elements.push_back(GrsElement(35, 1, GrsText(find.Text(16))));
    if (!find.IsNull(17)) elements.push_back(GrsElement(36, 1, GrsDate(find.Text(17))));
    if (!find.IsNull(18)) elements.push_back(GrsElement(37, 1, GrsText(find.Text(18))));
    if (!find.IsNull(19)) elements.push_back(GrsElement(38, 1, GrsText(find.Text(19))));
    int occurrence = 0;
    AddStackEvents(db, id, elements, 39, occurrence);
    return TBERValue::SequenceOf(std::move(elements));
}

// --- the service --------------------------------------------------------------------------

struct TStackRequestRow {
    // Room is the to_location column and Record the title of the requested item, against which a
    // change of item is checked.
    int64_t Id = 0, Patron = 0, Item = 0, Status = 0, Room = 0, Record = 0;
    std::string Lapse, ItemBarcode;
};

// Loads what the actions need to check. The inner join drops a request whose item row is gone, and
// the service then answers that there is no such request.
std::optional<TStackRequestRow> FindStackRequest(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT s.id, s.patron, s.item, s.status, s.to_location, s.lapses_at, i.barcode, i.record"
                        " FROM stack_requests s JOIN items i ON i.id = s.item WHERE s.id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    TStackRequestRow row;
    row.Id = find.Int(0);
    row.Patron = find.Int(1);
    row.Item = find.Int(2);
    row.Status = find.Int(3);
    row.Room = find.Int(4);
    row.Lapse = find.Text(5);
    row.ItemBarcode = find.Text(6);
    row.Record = find.Int(7);
    return row;
}

// Runs a counting query, binding the values to its question marks from left to right, so their
// order and number must match the text. Returns 0 when the query gives no row.
int64_t StackCount(sqlite3* db, const std::string& sql, std::initializer_list<int64_t> values)
{
    TStatement count(db, sql.c_str());
    int index = 0;
    for (int64_t value : values) count.Bind(++index, value);
    return count.Step() ? count.Int(0) : 0;
}

// One event row; the optional columns are given by name.
struct TStackEvent {
    explicit TStackEvent(int type) : Type(type) {}
    int Type = 0;
    std::optional<int64_t> NewRoom;
    std::string PreviousRoute, Lapse, OldBarcode, NewBarcode, SlipLocation, BoundHoldings;
    // Optional rather than a plain flag, so that an event other than a slip stores NULL and not
    // "false".
    std::optional<bool> Reprint;
};

// Writes one event. Fields left empty are not bound and so become NULL, and AddStackEvents then
// leaves their elements out of the record.
void AddStackEvent(sqlite3* db, int64_t request, const TStackEvent& event, const std::string& user, int64_t location,
                   TDateTime now)
{
    TStatement add(db, "INSERT INTO stack_events(request, at, type, user, location, new_room, previous_route, lapse,"
                       " old_barcode, new_barcode, slip_location, reprint, bound_holdings)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    add.Bind(1, request).Bind(2, DeskStamp(now)).Bind(3, int64_t{event.Type}).Bind(4, user);
    // The services pass 0 because they have no desk location, and a copy with an unknown shelf
    // gives -1; both store no location.
    if (location > 0) add.Bind(5, location);
    if (event.NewRoom) add.Bind(6, *event.NewRoom);
    if (!event.PreviousRoute.empty()) add.Bind(7, event.PreviousRoute);
    if (!event.Lapse.empty()) add.Bind(8, event.Lapse);
    if (!event.OldBarcode.empty()) add.Bind(9, event.OldBarcode);
    if (!event.NewBarcode.empty()) add.Bind(10, event.NewBarcode);
    if (!event.SlipLocation.empty()) add.Bind(11, event.SlipLocation);
    if (event.Reprint) add.Bind(12, int64_t{*event.Reprint ? 1 : 0});
    if (!event.BoundHoldings.empty()) add.Bind(13, event.BoundHoldings);
    add.Run();
}

// What the service answers: the Boolean, the date and the diagnostics.
struct TStackAnswer {
    // Success and Refused are kept apart because diagnostics do not imply a refusal: the quote of
    // a renewal succeeds and still lists what would need an override.
    bool Success = false;
    TDateTime Date = 0;
    std::vector<std::pair<int, std::string>> Diagnostics;
    bool Refused = false;

    // May be called several times. The diagnostics add up, and one call is enough to turn the
    // answer into a failure.
    void Refuse(int condition, const std::string& addInfo)
    {
        Diagnostics.emplace_back(condition, addInfo);
        Refused = true;
        Success = false;
    }
};

std::string StackStatusText(int64_t id, int64_t status)
{
    return "request " + std::to_string(id) + " has status " + std::to_string(status);
}

bool StatusIn(int64_t status, std::initializer_list<int> statuses)
{
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

// Holds references and bare pointers, so it must not outlive the database callback in which it is
// made.
struct TStackContext {
    sqlite3* Db;
    const TServiceUser& User;
    const TParameterTable* Parameters;
    TDateTime Now;
    int64_t Location;
};

// A change made: its event written, the answer a success.
bool StackChangeDone(const TStackContext& c, int64_t request, const TStackEvent& event, TStackAnswer& answer)
{
    // Called as the last step of an action, after its rows are updated. The true it returns is
    // what makes StackRequestService commit.
    AddStackEvent(c.Db, request, event, c.User.Name, c.Location, c.Now);
    answer.Success = true;
    return true;
}

// Renew: statuses 3, 4, 5 and 7; the lapse date moves on by seven days (or
// to the date sent). The third renewal and another reader's reservation on
// the item need the override; a quote (commit 0) changes nothing and names
// what an override would be needed for.
bool RenewStackRequest(const TStackContext& c, const TStackRequestRow& row, const TBERValue& part,
                       TStackAnswer& answer)
{
    // The status is checked before anything else, so even a quote is refused for a request in
    // another state.
    if (!StatusIn(row.Status, {kStackOutRequester, kStackOutOther, kStackAwaiting, kStackLapsed})) {
        answer.Refuse(kStackDiagCommand, "renew: " + StackStatusText(row.Id, row.Status));
        return false;
    }
    const TDateTime sent = DecodeStackDateTime(SlotOf(part, 0));
    const bool override = SlotOf(part, 1).IsPresent() && SlotOf(part, 1).GetInt() == 1;
    const bool commit = SlotOf(part, 2).GetInt() != 0;
    const TDateTime lapse = StackStampTime(row.Lapse);
    // The week counts from the later of the old lapse date and now. On 12 March a request that
    // lapsed on 10 March moves to 19 March, while one lapsing on 15 March moves to 22 March. A
    // date the client sent counts only with commit; a quote shows the computed one.
    answer.Date = commit && sent != 0 ? sent : std::max(lapse, c.Now) + kRenewalDays;
    std::vector<std::pair<int, std::string>> needed;
    // Two renewals on record make this the third, which needs the override.
    if (StackCount(c.Db, "SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 6",
                   {row.Id}) >= kRenewalLimit)
        needed.emplace_back(kStackDiagRenewals, "");
    // Status 2 is a reservation waiting for the item. The reader's own reservation is not counted.
    if (StackCount(c.Db, "SELECT COUNT(*) FROM stack_requests WHERE item = ? AND patron <> ? AND status = 2",
                   {row.Item, row.Patron}) > 0)
        needed.emplace_back(kStackDiagReservation, "");
    // The quote lists the obstacles without Refuse, so it remains a success, and returns false so
    // that nothing is committed.
    if (!commit) {
        answer.Success = true;
        answer.Diagnostics = needed;
        return false;
    }
    if (!override && !needed.empty()) {
        // All the obstacles are reported together, so that the client can ask for one override
        // instead of meeting them in turn.
        for (const auto& [condition, addInfo] : needed) answer.Refuse(condition, addInfo);
        return false;
    }
    TStatement update(c.Db, "UPDATE stack_requests SET lapses_at = ?, status = ? WHERE id = ?");
    const std::string stamp = DeskStamp(answer.Date);
    // A lapsed request goes back to awaiting, as its new date lies ahead again; out and awaiting
    // ones keep their status.
    update.Bind(1, stamp).Bind(2, row.Status == kStackLapsed ? int64_t{kStackAwaiting} : row.Status).Bind(3, row.Id);
    update.Run();
    TStackEvent event{kEventRenewed};
    event.Lapse = stamp;
    return StackChangeDone(c, row.Id, event, answer);
}

// Cancel: not once the item is out to another reader, available or done; a
// reason of general parameter 75, which only a reservation may leave out.
bool CancelStackRequest(const TStackContext& c, const TStackRequestRow& row, const TBERValue& part,
                        TStackAnswer& answer)
{
    // What remains are statuses 0 to 3, 5, 7 and 8.
    if (StatusIn(row.Status, {kStackOutOther, kStackAvailable, kStackCanceled, kStackBackToStacks, kStackComplete})) {
        answer.Refuse(kStackDiagCommand, "cancel: " + StackStatusText(row.Id, row.Status));
        return false;
    }
    const TBERValue& reason = SlotOf(part, 0);
    if (!reason.IsPresent() && row.Status != kStackPending) {
        answer.Refuse(kStackDiagCommand, "cancel: a cancel reason is needed");
        return false;
    }
    // The reason is checked whenever it is sent, for a reservation too. Without the parameter
    // table the set of codes is empty, and any reason is refused.
    if (reason.IsPresent() && !StackCancelReasons(c.Parameters, c.User.Profile).count(reason.GetInt())) {
        answer.Refuse(kStackDiagCommand, "cancel: no cancel reason " + std::to_string(reason.GetInt()));
        return false;
    }
    TStatement update(c.Db, "UPDATE stack_requests SET status = 9, cancel_reason = ?, cancel_notes = ? WHERE id = ?");
    // A reservation canceled without a reason or notes leaves these parameters unbound, which
    // stores NULL.
    if (reason.IsPresent()) update.Bind(1, reason.GetInt());
    if (SlotOf(part, 1).IsPresent()) update.Bind(2, SlotOf(part, 1).GetText());
    update.Bind(3, row.Id);
    update.Run();
    return StackChangeDone(c, row.Id, TStackEvent{kEventCanceled}, answer);
}

// The names of a request's outbound stops, in route order.
std::string StackRouteText(const TStackContext& c, int64_t request)
{
    // Joins the names with " - ", as in "Stacks - Way station - North room". A stop whose location
    // is not in the parameter, or not for this profile, shows its number instead.
    const std::vector<TStackLocation> locations = StackLocations(c.Parameters, c.User.Profile);
    TStatement stops(c.Db, "SELECT location FROM stack_stops WHERE request = ? AND route = 1 ORDER BY position");
    stops.Bind(1, request);
    std::string text;
    while (stops.Step()) {
        const TStackLocation* location = FindStackLocation(locations, stops.Int(0));
        if (!text.empty()) text += " - ";
        text += location ? location->Name : std::to_string(stops.Int(0));
    }
    return text;
}

// Re-route: statuses 0 and 8, to a reading room. A full room, the third
// re-route and the reader's third request at the room need the override.
bool ReRouteStackRequest(const TStackContext& c, const TStackRequestRow& row, const TBERValue& part,
                         TStackAnswer& answer)
{
    // First come the conditions no override can lift, which are the status, the kind of room and
    // the seat, and then the three limits that it can. The rows are changed after all of these
    // have passed.
    if (!StatusIn(row.Status, {kStackCurrent, kStackExpired})) {
        answer.Refuse(kStackDiagCommand, "re-route: " + StackStatusText(row.Id, row.Status));
        return false;
    }
    const int64_t room = SlotOf(part, 0).GetInt();
    const std::vector<TStackLocation> locations = StackLocations(c.Parameters, c.User.Profile);
    const TStackLocation* target = FindStackLocation(locations, room);
    if (!target || target->Kind != kReadingRoomKind) {
        answer.Refuse(kStackDiagCommand, "re-route: location " + std::to_string(room) + " is no reading room");
        return false;
    }
    const auto seats = StackSeats(c.Parameters, c.User.Profile);
    const auto roomSeats = seats.find(room);
    // Counts the seats held at the room by other active requests. This request is left out, so it
    // can change its seat within the room it already has. The text is used twice: as it is for a
    // full room, and with "AND seat = ?" added for one seat.
    const std::string taken = std::string("SELECT COUNT(*) FROM stack_requests WHERE to_location = ? AND id <> ?"
                                          " AND seat IS NOT NULL AND status IN ") + kActiveStatuses;
    const TBERValue& seat = SlotOf(part, 1);
    if (seat.IsPresent()) {
        // The seat must be listed for the room in parameter 71 and must not be held by another
        // active request. A room without an entry there knows no seats, so any seat sent for it is
        // refused.
        const bool known = roomSeats != seats.end() && std::count(roomSeats->second.begin(), roomSeats->second.end(),
                                                                  seat.GetInt()) > 0;
        if (!known || StackCount(c.Db, taken + " AND seat = ?", {room, row.Id, seat.GetInt()}) > 0) {
            answer.Refuse(kStackDiagCommand, "re-route: seat " + std::to_string(seat.GetInt()) + " is not free");
            return false;
        }
    }
    const bool override = SlotOf(part, 2).IsPresent() && SlotOf(part, 2).GetInt() == 1;
    if (!override) {
        // A room without seats cannot be full. With four seats listed, the fourth seated request
        // of others fills it.
        if (roomSeats != seats.end() && !roomSeats->second.empty() &&
            StackCount(c.Db, taken, {room, row.Id}) >= static_cast<int64_t>(roomSeats->second.size()))
            answer.Refuse(kStackDiagRoomFull, "");
        if (StackCount(c.Db, "SELECT COUNT(*) FROM stack_events WHERE request = ? AND type = 2", {row.Id}) >=
            kReRouteLimit)
            answer.Refuse(kStackDiagRouteLimit, "");
        if (StackCount(c.Db, std::string("SELECT COUNT(*) FROM stack_requests WHERE patron = ? AND to_location = ?"
                                         " AND id <> ? AND status IN ") + kActiveStatuses,
                       {row.Patron, room, row.Id}) >= kRoomRequestLimit)
            answer.Refuse(kStackDiagRoomLimit, "");
        // Returning after all three tests, rather than at the first failure, gives the client the
        // full list of limits the override would have to lift.
        if (answer.Refused) return false;
    }
    TStackEvent event{kEventReRouted};
    event.NewRoom = room;
    // Must be read before the last stop is changed below, or the event would name the new room as
    // part of the old route.
    event.PreviousRoute = StackRouteText(c, row.Id);
    TStatement update(c.Db, "UPDATE stack_requests SET to_location = ?, seat = ? WHERE id = ?");
    update.Bind(1, room);
    // With no seat sent the parameter stays NULL, which gives up the seat held at the previous
    // room.
    if (seat.IsPresent()) update.Bind(2, seat.GetInt());
    update.Bind(3, row.Id);
    update.Run();
    // The outbound route now ends at the new room.
    TStatement last(c.Db, "UPDATE stack_stops SET location = ? WHERE request = ? AND route = 1 AND position ="
                          " (SELECT MAX(position) FROM stack_stops WHERE request = ? AND route = 1)");
    // Only the location of the last outbound stop is replaced; its estimated time stays, and so do
    // the stops before it.
    last.Bind(1, room).Bind(2, row.Id).Bind(3, row.Id);
    last.Run();
    return StackChangeDone(c, row.Id, event, answer);
}

// Retain: an item out to a reader, or waiting for one, stays at the room.
bool RetainStackRequest(const TStackContext& c, const TStackRequestRow& row, TStackAnswer& answer)
{
    // All three statuses end as awaiting (5). A request that is awaiting already keeps its status
    // and just gains the event.
    if (!StatusIn(row.Status, {kStackOutRequester, kStackOutOther, kStackAwaiting})) {
        answer.Refuse(kStackDiagCommand, "retain: " + StackStatusText(row.Id, row.Status));
        return false;
    }
    TStatement update(c.Db, "UPDATE stack_requests SET status = 5 WHERE id = ?");
    update.Bind(1, row.Id);
    update.Run();
    return StackChangeDone(c, row.Id, TStackEvent{kEventRetained}, answer);
}

// Change item: a current request whose item has not left its first stop
// takes another item of the same title.
bool ChangeStackRequestItem(const TStackContext& c, const TStackRequestRow& row, const TBERValue& part,
                            TStackAnswer& answer)
{
    // The item may be changed until its first outbound stop has an actual time out, which means
    // that it has left the stacks. A request in any status but current is refused with the same
    // text.
    if (row.Status != kStackCurrent ||
        StackCount(c.Db, "SELECT COUNT(*) FROM stack_stops WHERE request = ? AND route = 1 AND position ="
                         " (SELECT MIN(position) FROM stack_stops WHERE request = ? AND route = 1)"
                         " AND actual_out IS NOT NULL",
                   {row.Id, row.Id}) > 0) {
        answer.Refuse(kStackDiagCommand, "change item: the item of request " + std::to_string(row.Id) +
                                             " is on its way");
        return false;
    }
    const std::string barcode = SlotOf(part, 0).GetText();
    TStatement find(c.Db, "SELECT id, record FROM items WHERE barcode = ?");
    find.Bind(1, barcode);
    if (!find.Step()) {
        answer.Refuse(kStackDiagNoItem, barcode);
        return false;
    }
    const int64_t item = find.Int(0);
    // The new copy must belong to the same title and must differ from the present one. Otherwise
    // the event would record a change that did not take place.
    if (find.Int(1) != row.Record || item == row.Item) {
        answer.Refuse(kStackDiagCommand, "change item: " + barcode + " is no other copy of the title");
        return false;
    }
    TStatement update(c.Db, "UPDATE stack_requests SET item = ? WHERE id = ?");
    update.Bind(1, item).Bind(2, row.Id);
    update.Run();
    TStackEvent event{kEventItemChanged};
    // Comes from the row loaded at the start, which still holds the old item's barcode after the
    // update.
    event.OldBarcode = row.ItemBarcode;
    event.NewBarcode = barcode;
    return StackChangeDone(c, row.Id, event, answer);
}

// "request 5001, action 2, fields [1]=3 [2]="Wrong copy"": what the log keeps of a call.
std::string StackServiceLogLine(int64_t id, int action, const TBERValue& part)
{
    // The numbers in brackets count from 1 while the slots count from 0, and absent fields are
    // passed over: with slot 0 absent and slot 1 present, the line starts at [2]. A sequence has
    // no single text to print, so it is named instead.
    std::string fields;
    for (size_t i = 0; part.IsPresent() && i < part.GetCount(); ++i) {
        const TBERValue& field = part[i];
        if (!field.IsPresent()) continue;
        fields += " [" + std::to_string(i + 1) + "]=";
        if (field.GetKind() == TTagKind::TTbInt) fields += std::to_string(field.GetInt());
        else if (field.GetKind() == TTagKind::TTbSeq) fields += "date-time";
        else fields += "\"" + field.GetText() + "\"";
    }
    return "stack request service: request " + std::to_string(id) + ", action " + std::to_string(action) +
           ", fields" + (fields.empty() ? std::string(" none") : fields);
}


// The request part of a stack package request: the fields of its esRequest
// alternative; nullptr when the external is not of the package or has none.
const TBERValue* StackPackageFields(const TBERValue& request, const char* oid)
{
    const TBERValue& external = SlotOf(request, 8);
    // The OID is tested first, so that a package of another service is turned away before its
    // content is read. Only decoded content (encoding 0, not raw) can be walked through by slots.
    if (!external.IsPresent() || external.GetDirectReference() != oid || external.GetEncoding() != 0 ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return nullptr;
    const TBERValue& fields = SlotOf(SlotOf(external.GetContent().GetAlternative(), 0), 0);
    // Points into the request, which must therefore outlive the fields.
    return fields.IsPresent() ? &fields : nullptr;
}

// A result SEQUENCE wrapped as the taskPackage alternative of a package:
// [2] { [2] { [U16] result } }.
TBERValue WrappedStackResult(TBERValue result, const TTagTable& inner, const TTagTable& outer)
{
    // The two tables differ from service to service, so the caller passes its own pair; the
    // nesting is the same for all three services here.
    TBERValue innerValue = TBERValue::Sequence(inner);
    innerValue[0] = std::move(result);
    TBERValue outerValue = TBERValue::Sequence(outer);
    outerValue[0] = std::move(innerValue);
    return TBERValue::Choice(2, std::move(outerValue));
}

TBERValue StackDiagnosticList(const std::vector<std::pair<int, std::string>>& diagnostics)
{
    TBERValue list = TBERValue::SequenceOf();
    for (const auto& [condition, addInfo] : diagnostics) list.Items().push_back(circ_wire::DiagRec(condition, addInfo));
    return list;
}

TBERValue StackServiceResult(const TStackAnswer& answer)
{
    TBERValue result = TBERValue::Sequence(bt::T454);
    result[0] = TBERValue::Boolean(answer.Success);
    // A zero date means that none was worked out, as in a refusal because of the status, and the
    // slot stays absent.
    if (answer.Date != 0) result[1] = EncodeStackDateTime(answer.Date);
    // The list is sent with a success as well, so that a renewal quote can name what needs the
    // override.
    if (!answer.Diagnostics.empty()) result[2] = StackDiagnosticList(answer.Diagnostics);
    return WrappedStackResult(std::move(result), bt::T456, bt::T458);
}

// --- placing a request (1.2.840.10003.9.1000.24.5) --------------------------------------

enum : int {
    kStackDiagBlocked = 14001, kStackDiagNoRecord = 14018, kStackDiagRoomNotEligible = 8039,
    kStackDiagLastUseful = 8009,
};
constexpr int kWayStationKind = 3;
constexpr int kItemPiecesTag = 16, kItemBlockTag = 136, kItemEligibleTag = 201;
// A placed request's item is at the room two hours on; it lapses a week on.
constexpr double kReadyAfter = 2.0 / 24;
constexpr int kNewRequestLapseDays = 7;
// Requests that hold their item: all but reservations and finished ones.
constexpr const char* kHoldingStatuses = "(0, 1, 3, 4, 5, 6, 7, 8, 10)";
// A subset of the holding statuses. ReadHolder uses it to tell an item that has arrived at the
// room from one still on its way there.
constexpr const char* kAtRoomStatuses = "(3, 4, 5, 6, 7)";

struct TPlacementRequest {
    // -1 marks a number that was not sent. Item and Holdings are alternatives, and the item wins
    // when both are present.
    int64_t Patron = -1, Item = -1, Room = -1, Seat = -1, Holdings = -1;
    struct TInput {
        std::string Label, Value;
        bool Flag = false;
    };
    std::vector<TInput> Inputs;
    // False asks for a check: the answer is worked out, but nothing is stored.
    bool Commit = false;
    TDateTime LastNeeded = 0;
    std::string Note;
};

TPlacementRequest ReadPlacement(const TBERValue& fields)
{
    TPlacementRequest r;
    // Writes only when the slot is present, so an absent number keeps its -1. The form inputs sit
    // in slot 4, which is why Holdings is read from slot 5.
    auto number = [&fields](size_t slot, int64_t& value) {
        if (SlotOf(fields, slot).IsPresent()) value = SlotOf(fields, slot).GetInt();
    };
    number(0, r.Patron);
    number(1, r.Item);
    number(2, r.Room);
    number(3, r.Seat);
    number(5, r.Holdings);
    if (SlotOf(fields, 4).IsPresent())
        for (const TBERValue& input : SlotOf(fields, 4).Items())
            r.Inputs.push_back({SlotOf(input, 0).GetText(), SlotOf(input, 1).GetText(), SlotOf(input, 2).GetBool()});
    r.Commit = SlotOf(fields, 6).IsPresent() && SlotOf(fields, 6).GetBool();
    r.LastNeeded = DecodeStackDateTime(SlotOf(fields, 7));
    if (SlotOf(fields, 8).IsPresent()) r.Note = SlotOf(fields, 8).GetText();
    return r;
}

// "new stack request: patron 12, item 40, room 10001, ...": what the log keeps of a placement.
std::string PlacementLogLine(const TPlacementRequest& r)
{
    // Patron and room are named even when they are -1, so the log shows that they were missing;
    // the other numbers appear only when they were sent.
    std::string line = "new stack request: patron " + std::to_string(r.Patron);
    auto optional = [&line](const char* name, int64_t value) {
        if (value != -1) line += std::string(", ") + name + " " + std::to_string(value);
    };
    optional("item", r.Item);
    optional("holdings", r.Holdings);
    line += ", room " + std::to_string(r.Room);
    optional("seat", r.Seat);
    if (!r.Inputs.empty()) line += ", inputs " + std::to_string(r.Inputs.size());
    if (r.LastNeeded != 0) line += ", last needed " + FormatDateTime("yyyymmdd", r.LastNeeded);
    line += r.Note.empty() ? std::string(", no note") : ", note \"" + r.Note + "\"";
    line += r.Commit ? ", commit" : ", check";
    return line;
}

// Adds to the common answer what a placement reports. NewId stays -1 until a request row has been
// written, and the service commits by it. Text carries the barcode of a temporary item, while
// Location, Lapse, Arrived and ReturningBy describe the request that already holds the item.
struct TPlacementAnswer : TStackAnswer {
    int64_t NewId = -1, Location = -1, Reservations = 0;
    std::string Text;
    TDateTime Due = 0, Lapse = 0, Arrived = 0, ReturningBy = 0;
};

// The item or holdings record asked for: where it is and what it belongs to.
struct TPlacedCopy {
    // An Item of -1 means that the request names only a holdings record, and a temporary item is
    // then made on commit. A Location of -1 is an unknown shelf.
    int64_t Item = -1, Holdings = -1, Title = -1, Location = -1;
    std::string CallNumber;
};

// The location of a holdings record without items: its 852 $b.
int64_t HoldingsShelf(const std::string& marc)
{
    const auto record = ParseIso(marc);
    const std::string shelf = record ? record->Subfield("852", 'b') : std::string();
    char* end = nullptr;
    const long long number = std::strtoll(shelf.c_str(), &end, 10);
    // The whole subfield must be a number: "10005" gives 10005, but "10005a" or an empty one gives
    // -1, which matches no location a caller could use.
    return shelf.empty() || *end != '\0' ? -1 : number;
}

// Resolves the item or, without one, the holdings record. Nullopt comes with the refusal already
// entered in the answer, so the caller can simply return.
std::optional<TPlacedCopy> FindPlacedCopy(sqlite3* db, const TPlacementRequest& r, TPlacementAnswer& answer)
{
    TPlacedCopy copy;
    if (r.Item != -1) {
        TStatement find(db, "SELECT id, IFNULL(holdings, -1), record, location, call_number FROM items WHERE id = ?");
        find.Bind(1, r.Item);
        if (!find.Step()) {
            answer.Refuse(kStackDiagNoItem, std::to_string(r.Item));
            return std::nullopt;
        }
        copy = {find.Int(0), find.Int(1), find.Int(2), find.Int(3), find.Text(4)};
        TItemCopy details;
        // Just the id is filled in, as that is what ReadItemDetails needs to find the details; the
        // two numbers tested below come from there.
        details.Id = copy.Item;
        ReadItemDetails(db, details);
        // Both details default to 0, so an item without element 201 is refused, while a missing
        // element 136 does not block it.
        if (ItemDetailNumber(details, kItemEligibleTag, 0) != 1 || ItemDetailNumber(details, kItemBlockTag, 0) == 1) {
            answer.Refuse(kStackDiagCommand, "item " + std::to_string(r.Item) + " is not for stack requests");
            return std::nullopt;
        }
        return copy;
    }
    if (r.Holdings == -1) {
        answer.Refuse(kStackDiagCommand, "an item or holdings record is needed");
        return std::nullopt;
    }
    // The location of the holdings record's first item stands for the record; it is NULL when the
    // record has no items.
    TStatement find(db, "SELECT h.record, h.marc, (SELECT location FROM items WHERE holdings = h.id ORDER BY id LIMIT 1)"
                        " FROM holdings h WHERE h.id = ?");
    find.Bind(1, r.Holdings);
    if (!find.Step()) {
        answer.Refuse(kStackDiagNoRecord, "holdings " + std::to_string(r.Holdings));
        return std::nullopt;
    }
    copy.Holdings = r.Holdings;
    copy.Title = find.Int(0);
    // Only without items does the shelf come from the record's own 852 $b.
    copy.Location = find.IsNull(2) ? HoldingsShelf(find.Text(1)) : find.Int(2);
    if (const auto record = ParseIso(find.Text(1))) copy.CallNumber = record->Subfield("852", 'h');
    return copy;
}

// The patron, the room and the seat; false after the refusal.
bool PlacementAllowed(sqlite3* db, const TStackContext& c, const TPlacementRequest& r, const TPlacedCopy& copy,
                      TPlacementAnswer& answer)
{
    // Checks in turn the patron, a block, the room and the seat, and stops at the first failure,
    // so the answer holds a single refusal. The same checks run with and without commit.
    TStatement reader(db, "SELECT type, block_code, block_text FROM patrons WHERE id = ?");
    reader.Bind(1, r.Patron);
    if (!reader.Step()) {
        answer.Refuse(kStackDiagNoRecord, "patron " + std::to_string(r.Patron));
        return false;
    }
    // The block code decides whether the patron is blocked. The text is what the client gets to
    // read, with the code in its place when there is none.
    if (!reader.Text(1).empty()) {
        answer.Refuse(kStackDiagBlocked, reader.Text(2).empty() ? reader.Text(1) : reader.Text(2));
        return false;
    }
    const std::vector<TStackLocation> locations = StackLocations(c.Parameters, c.User.Profile);
    // A copy whose location is unknown has no home, and the refusal below then falls on the room,
    // because no institution can be compared.
    const TStackLocation* home = FindStackLocation(locations, copy.Location);
    const TStackLocation* room = FindStackLocation(locations, r.Room);
    // A child reads at the Branch Library only, as the reading-room search offers.
    if (!home || !room || room->Kind != kReadingRoomKind || room->Institution != home->Institution ||
        (reader.Text(0) == "C" && room->Number != kBranchLibrary)) {
        answer.Refuse(kStackDiagRoomNotEligible, std::to_string(r.Room));
        return false;
    }
    const auto seats = StackSeats(c.Parameters, c.User.Profile);
    const auto roomSeats = seats.find(r.Room);
    const bool seated = roomSeats != seats.end() && !roomSeats->second.empty();
    // In a room without seats the seat must be left out, while in a room with seats it must be
    // given.
    if (!seated) {
        if (r.Seat == -1) return true;
        answer.Refuse(kStackDiagCommand, "reading room " + std::to_string(r.Room) + " has no seats");
        return false;
    }
    if (r.Seat == -1) {
        answer.Refuse(kStackDiagRoomFull, "a seat must be chosen");
        return false;
    }
    if (std::count(roomSeats->second.begin(), roomSeats->second.end(), r.Seat) == 0) {
        answer.Refuse(kStackDiagCommand, "seat " + std::to_string(r.Seat) + " is not of the reading room");
        return false;
    }
    // The active statuses 0 to 8 include reservations, so a request that still waits for its item
    // already keeps its seat from others.
    if (StackCount(db, std::string("SELECT COUNT(*) FROM stack_requests WHERE to_location = ? AND seat = ?"
                                   " AND status IN ") + kActiveStatuses,
                   {r.Room, r.Seat}) > 0) {
        answer.Refuse(kStackDiagRoomFull, "seat " + std::to_string(r.Seat) + " is taken");
        return false;
    }
    return true;
}

// The other reader's request that holds the item: its room, dates and the
// reservations waiting for it. False when nobody holds it.
bool ReadHolder(sqlite3* db, int64_t item, TPlacementAnswer& answer)
{
    // If several requests hold the item, the one placed last counts, and the higher id decides
    // between equal stamps. The due date is the reader's last-needed date or, without one, the
    // lapse date. Column 5 is the result of the IN test, 1 or 0.
    const std::string sql = std::string("SELECT id, to_location, lapses_at, IFNULL(last_needed, lapses_at), status,"
                                        " status IN ") + kAtRoomStatuses +
                            " FROM stack_requests WHERE item = ? AND status IN " + kHoldingStatuses +
                            " ORDER BY placed_at DESC, id DESC LIMIT 1";
    TStatement holder(db, sql.c_str());
    holder.Bind(1, item);
    if (!holder.Step()) return false;
    const int64_t id = holder.Int(0);
    answer.Location = holder.Int(1);
    answer.Lapse = StackStampTime(holder.Text(2));
    answer.Due = StackStampTime(holder.Text(3));
    if (holder.Int(5) != 0) {
        // At the room since the item left the stop before it.
        TStatement arrived(db, "SELECT actual_out FROM stack_stops WHERE request = ? AND route = 1"
                               " AND actual_out IS NOT NULL ORDER BY position DESC LIMIT 1 OFFSET 1");
        // The order is from the end of the route and OFFSET 1 passes over the last stop with a
        // time out. When all three stops have one, the result is the time at which the item left
        // the second.
        arrived.Bind(1, id);
        if (arrived.Step()) answer.Arrived = StackStampTime(arrived.Text(0));
    } else if (holder.Int(4) == kStackBackToStacks) {
        // An item on its way back is due in the stacks by the estimate of the last stop of the
        // return route. In other statuses outside the room, neither date is set.
        TStatement back(db, "SELECT estimated_out FROM stack_stops WHERE request = ? AND route = 2"
                            " ORDER BY position DESC LIMIT 1");
        back.Bind(1, id);
        if (back.Step()) answer.ReturningBy = StackStampTime(back.Text(0));
    }
    // Status 2 marks the reservations that wait for this item.
    answer.Reservations = StackCount(db, "SELECT COUNT(*) FROM stack_requests WHERE item = ? AND status = 2", {item});
    return true;
}

// A temporary item under the holdings record for a request of an unlisted
// part: "T" and nine digits.
std::pair<int64_t, std::string> AddTemporaryItem(sqlite3* db, const TPlacedCopy& copy)
{
    // The row is stored with an empty barcode first, because the barcode is made from the id that
    // the insert gives. Both steps belong to the caller's transaction.
    TStatement insert(db, "INSERT INTO items(record, holdings, barcode, location, shelf, copy, call_number, item_class,"
                          " flags, loan_period) VALUES (?, ?, '', ?, ?, 1, ?, 1, 'YNNNN', 0)");
    insert.Bind(1, copy.Title).Bind(2, copy.Holdings).Bind(3, copy.Location).Bind(4, copy.Location);
    insert.Bind(5, copy.CallNumber);
    insert.Run();
    // Its number makes the barcode unique.
    const int64_t id = sqlite3_last_insert_rowid(db);
    const std::string digits = std::to_string(id);
    // Item 412 becomes T000000412. An id of more than nine digits is used in full, and the test
    // keeps the unsigned subtraction from wrapping round.
    const std::string barcode = "T" + std::string(digits.size() < 9 ? 9 - digits.size() : 0, '0') + digits;
    TStatement name(db, "UPDATE items SET barcode = ? WHERE id = ?");
    name.Bind(1, barcode).Bind(2, id);
    name.Run();
    return {id, barcode};
}

// The request row of a placement with its form inputs; status 0 with both
// routes, or a reservation (status 2) that waits for the item.
int64_t AddPlacedRequest(const TStackContext& c, const TPlacementRequest& r, const TPlacedCopy& copy, int64_t item,
                         bool reservation)
{
    // One moment, c.Now, is the base for the placing time, the lapse date and all estimates, so
    // they agree with one another.
    const TDateTime lapse = c.Now + kNewRequestLapseDays;
    TStatement insert(c.Db, "INSERT INTO stack_requests(patron, item, status, from_location, to_location, placed_at,"
                            " lapses_at, seat, last_needed, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, r.Patron).Bind(2, item).Bind(3, int64_t{reservation ? kStackPending : kStackCurrent});
    insert.Bind(4, copy.Location).Bind(5, r.Room).Bind(6, DeskStamp(c.Now)).Bind(7, DeskStamp(lapse));
    // Seat, last-needed date and note stay NULL when they were not sent.
    if (r.Seat != -1) insert.Bind(8, r.Seat);
    if (r.LastNeeded != 0) insert.Bind(9, DeskStamp(r.LastNeeded));
    if (!r.Note.empty()) insert.Bind(10, r.Note);
    insert.Run();
    // Must be read here, because the inserts of inputs, stops and events below change the
    // connection's last row id.
    const int64_t id = sqlite3_last_insert_rowid(c.Db);
    for (const TPlacementRequest::TInput& input : r.Inputs) {
        TStatement add(c.Db, "INSERT INTO stack_inputs(request, label, value, flag) VALUES (?, ?, ?, ?)");
        add.Bind(1, id).Bind(2, input.Label).Bind(3, input.Value).Bind(4, int64_t{input.Flag ? 1 : 0});
        add.Run();
    }
    // A reservation gets no stops, as the item cannot set out before its holder gives it back.
    if (!reservation) {
        // Out: the stacks, the institution's way station, the room, an hour apart; back the other way.
        std::vector<int64_t> outbound{copy.Location};
        const std::vector<TStackLocation> locations = StackLocations(c.Parameters, c.User.Profile);
        const TStackLocation* home = FindStackLocation(locations, copy.Location);
        // Takes the first way station of the copy's institution. If there is none, or the shelf is
        // not a known location, the route has two stops, the shelf and the room.
        for (const TStackLocation& location : locations)
            if (home && location.Kind == kWayStationKind && location.Institution == home->Institution) {
                outbound.push_back(location.Number);
                break;
            }
        outbound.push_back(r.Room);
        TStatement stop(c.Db, "INSERT INTO stack_stops(request, route, position, location, estimated_out)"
                              " VALUES (?, ?, ?, ?, ?)");
        // Estimates are an hour apart. Placed at 10:00, the three stops get 11:00, 12:00 and
        // 13:00.
        for (size_t i = 0; i < outbound.size(); ++i) {
            stop.Bind(1, id).Bind(2, int64_t{kOutboundRoute}).Bind(3, static_cast<int64_t>(i + 1));
            stop.Bind(4, outbound[i]).Bind(5, DeskStamp(c.Now + static_cast<double>(i + 1) / 24));
            stop.Run();
        }
        // The same stops in reverse, counted from the lapse date: an outbound route of 10005,
        // 10006, 10001 comes back as 10001, 10006, 10005, one, two and three hours after the
        // lapse. Position starts again at 1, so the route number is needed to tell the two sets
        // apart.
        for (size_t i = 0; i < outbound.size(); ++i) {
            stop.Bind(1, id).Bind(2, int64_t{kReturnRoute}).Bind(3, static_cast<int64_t>(i + 1));
            stop.Bind(4, outbound[outbound.size() - 1 - i]).Bind(5, DeskStamp(lapse + static_cast<double>(i + 1) / 24));
            stop.Run();
        }
    }
    TStackEvent event{reservation ? kEventReservation : kEventPlaced};
    // Records what the reservation is bound to, the holdings record or, for an item without one,
    // the title. The text itself does not say which of the two numbers it is.
    if (reservation) event.BoundHoldings = std::to_string(copy.Holdings != -1 ? copy.Holdings : copy.Title);
    AddStackEvent(c.Db, id, event, c.User.Name, copy.Location, c.Now);
    return id;
}

// Checks a placement and, with commit, makes it.
void PlaceStackRequest(const TStackContext& c, const TPlacementRequest& r, TPlacementAnswer& answer)
{
    // After the checks there are two outcomes: an item that is held can only be reserved, and a
    // free one or a holdings record gets a current request. ReadHolder has filled in the holder's
    // dates by the time the first is chosen. Without commit both stop short of writing.
    const std::optional<TPlacedCopy> copy = FindPlacedCopy(c.Db, r, answer);
    if (!copy || !PlacementAllowed(c.Db, c, r, *copy, answer)) return;
    if (copy->Item != -1 && ReadHolder(c.Db, copy->Item, answer)) {
        // Held by another reader: only a reservation, which needs its last useful date.
        if (r.LastNeeded == 0) {
            // Added without Refuse: the answer is no success but does not count as refused either,
            // and it still carries the holder's dates.
            answer.Diagnostics.emplace_back(kStackDiagLastUseful, "");
            return;
        }
        answer.Success = true;
        // A check leaves NewId at -1, which tells the client that the reservation is possible but
        // not made.
        if (r.Commit) answer.NewId = AddPlacedRequest(c, r, *copy, copy->Item, true);
        return;
    }
    answer.Success = true;
    answer.Due = c.Now + kReadyAfter;
    if (!r.Commit) return;
    int64_t item = copy->Item;
    // The temporary item is made only now, on commit, so a check does not leave items behind. Its
    // barcode goes back to the client in Text.
    if (item == -1) std::tie(item, answer.Text) = AddTemporaryItem(c.Db, *copy);
    answer.NewId = AddPlacedRequest(c, r, *copy, item, false);
}

TBERValue PlacementResult(const TPlacementAnswer& answer)
{
    // Slots are filled only for values that are set: -1 for numbers, 0 for dates and for the count
    // of reservations mean "not known" and leave the slot absent. Slot 3 is not used.
    TBERValue result = TBERValue::Sequence(bt::T427);
    result[0] = TBERValue::Boolean(answer.Success);
    if (answer.NewId != -1) result[1] = TBERValue::Integer(answer.NewId);
    if (!answer.Text.empty()) result[2] = TBERValue::Text(answer.Text);
    if (!answer.Diagnostics.empty()) result[4] = StackDiagnosticList(answer.Diagnostics);
    auto date = [&result](size_t slot, TDateTime value) {
        if (value != 0) result[slot] = EncodeStackDateTime(value);
    };
    date(5, answer.Due);
    if (answer.Location != -1) result[6] = TBERValue::Integer(answer.Location);
    date(7, answer.Lapse);
    if (answer.Reservations > 0) result[8] = TBERValue::Integer(answer.Reservations);
    date(9, answer.Arrived);
    date(10, answer.ReturningBy);
    return WrappedStackResult(std::move(result), bt::T429, bt::T431);
}

// --- reprinting a slip (1.2.840.10003.9.1000.24.6) ---------------------------------------

// General parameter 72: [code, name]: the codes.
std::set<int64_t> StackSlipCodes(const TParameterTable* parameters, const std::string& profile)
{
    std::set<int64_t> codes;
    for (const TBERValue* row : TreeRows(parameters, 72, profile)) {
        int64_t code = 0;
        if (IntAt(*row, 0, code)) codes.insert(code);
    }
    return codes;
}

// Refused: an unknown request, slip code or location; else event 5 with
// the location's name, as a reprint.
TStackAnswer ReprintStackSlip(const TStackContext& c, const TBERValue& fields)
{
    // All three numbers are checked before returning, so one answer can name an unknown request,
    // slip code and location together.
    const int64_t id = SlotOf(fields, 0).GetInt(), location = SlotOf(fields, 1).GetInt();
    const int64_t slip = SlotOf(fields, 2).GetInt();
    TStackAnswer answer;
    if (StackCount(c.Db, "SELECT COUNT(*) FROM stack_requests WHERE id = ?", {id}) == 0)
        answer.Refuse(kStackDiagNoRequest, std::to_string(id));
    if (!StackSlipCodes(c.Parameters, c.User.Profile).count(slip))
        answer.Refuse(kStackDiagCommand, "no slip code " + std::to_string(slip));
    const TStackLocation* place = nullptr;
    // Kept in a variable because place points into it until the event has been written.
    const std::vector<TStackLocation> locations = StackLocations(c.Parameters, c.User.Profile);
    if (!(place = FindStackLocation(locations, location)))
        answer.Refuse(kStackDiagCommand, "no location " + std::to_string(location));
    if (answer.Refused) return answer;
    TStackEvent event{kEventSlip};
    // The event keeps the location's name, not its number, so it still reads the same after the
    // parameter changes.
    event.SlipLocation = place->Name;
    event.Reprint = true;
    StackChangeDone(c, id, event, answer);
    return answer;
}

TBERValue ReprintResult(const TStackAnswer& answer)
{
    TBERValue result = TBERValue::Sequence(bt::T434);
    result[0] = TBERValue::Boolean(answer.Success);
    if (!answer.Diagnostics.empty()) result[1] = StackDiagnosticList(answer.Diagnostics);
    return WrappedStackResult(std::move(result), bt::T436, bt::T438);
}

}  // namespace

// May run again on a database that has the tables, as existing ones are left alone. The table
// stack_requests itself must exist beforehand, since its columns are added below.
void CreateStackRequestTables(sqlite3* db)
{
    DeskExec(db, "CREATE TABLE IF NOT EXISTS stack_inputs(id INTEGER PRIMARY KEY, request INTEGER NOT NULL,"
                 " label TEXT NOT NULL, value TEXT NOT NULL, flag INTEGER)");
    DeskExec(db, "CREATE TABLE IF NOT EXISTS stack_stops(id INTEGER PRIMARY KEY, request INTEGER NOT NULL,"
                 " route INTEGER NOT NULL, position INTEGER NOT NULL, location INTEGER NOT NULL, estimated_out TEXT,"
                 " actual_out TEXT, skipped INTEGER NOT NULL DEFAULT 0)");
    DeskExec(db, "CREATE TABLE IF NOT EXISTS stack_events(id INTEGER PRIMARY KEY, request INTEGER NOT NULL,"
                 " at TEXT NOT NULL, type INTEGER NOT NULL, user TEXT NOT NULL DEFAULT '', location INTEGER,"
                 " new_room INTEGER, previous_route TEXT, patron_barcode TEXT, patron_name TEXT, patron_type TEXT,"
                 " slip_location TEXT, reprint INTEGER, lapse TEXT, bound_holdings TEXT, secondary INTEGER,"
                 " old_barcode TEXT, new_barcode TEXT)");
    DeskExec(db, "CREATE INDEX IF NOT EXISTS stack_inputs_by_request ON stack_inputs(request)");
    DeskExec(db, "CREATE INDEX IF NOT EXISTS stack_stops_by_request ON stack_stops(request)");
    DeskExec(db, "CREATE INDEX IF NOT EXISTS stack_events_by_request ON stack_events(request)");
    // The request's own columns beyond what the patron activity lists.
    std::set<std::string> present;
    {
        // Column 1 of table_info is the column's name. The inner block ends this statement before
        // the table is altered.
        TStatement columns(db, "PRAGMA table_info(stack_requests)");
        while (columns.Step()) present.insert(columns.Text(1));
    }
    // SQLite has no "IF NOT EXISTS" for a column, so the names already present are skipped. A NOT
    // NULL column can be added only with a default, which is why "satisfied" has one.
    const char* columns[][2] = {
        {"seat", "INTEGER"},          {"last_needed", "TEXT"},   {"notes", "TEXT"},
        {"cancel_reason", "INTEGER"}, {"cancel_notes", "TEXT"},  {"consultant", "INTEGER"},
        {"consultant_due", "TEXT"},   {"consultation_note", "TEXT"}, {"consulted_by", "TEXT"},
        {"satisfied", "INTEGER NOT NULL DEFAULT 0"}, {"bound_holdings", "TEXT"},
    };
    for (const auto& [name, type] : columns)
        if (!present.count(name))
            DeskExec(db, ("ALTER TABLE stack_requests ADD COLUMN " + std::string(name) + " " + type).c_str());
}

TRecordIds SearchStackRequests(TCatalogue& catalogue, const TTermQuery& query)
{
    // Use 12, the request id, is answered here; all the other uses go to the staff's searches,
    // which also raise the error for an unknown one.
    if (query.Use != 12) return SearchStackRequestsBy(catalogue, query);
    char* end = nullptr;
    const long long id = std::strtoll(query.Term.c_str(), &end, 10);
    // strtoll stops at the first character that does not fit, so anything left over, as in
    // "5101x", makes the term no id and the search finds nothing.
    if (query.Term.empty() || *end != '\0') return {};
    catalogue.Circulation();  // its tables
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        if (StackCount(db, "SELECT COUNT(*) FROM stack_requests WHERE id = ?", {id}) > 0) ids.push_back(id);
    });
    return ids;
}

// Returns alternative 1 with a GRS-1 record or alternative 2 with a diagnostic. An empty syntax
// counts as GRS-1.
TBERValue PresentStackRequest(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    catalogue.Circulation();
    std::optional<TBERValue> elements;
    catalogue.WithDatabase([&](sqlite3* db) { elements = StackRequestElements(db, id); });
    // An id from an earlier search may have no row by now, so this is answered by a diagnostic for
    // the one record.
    if (!elements)
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "stack request " + std::to_string(id) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(*elements));
    return TBERValue::Choice(1, std::move(record));
}

// A found id is the item's own number and not that of an event or request: one record holds all
// events of the item, and PresentStackEvents expects that number. An item without events is not
// found.
TRecordIds SearchStackEvents(TCatalogue& catalogue, const TTermQuery& query)
{
    char* end = nullptr;
    const long long item = std::strtoll(query.Term.c_str(), &end, 10);
    if (query.Use != 12128 || query.Term.empty() || *end != '\0') return {};
    catalogue.Circulation();  // its tables
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        if (StackCount(db, "SELECT COUNT(*) FROM stack_events e JOIN stack_requests s ON s.id = e.request"
                           " WHERE s.item = ?", {item}) > 0)
            ids.push_back(item);
    });
    return ids;
}

TBERValue PresentStackEvents(TCatalogue& catalogue, int64_t item, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    catalogue.Circulation();
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kStackEventsSchemaOid), 1));
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement requests(db, "SELECT id FROM stack_requests WHERE item = ? ORDER BY id");
        requests.Bind(1, item);
        // Declared outside the loop so that the numbering runs on: two events of one request and
        // three of the next get occurrences 1 to 5.
        int occurrence = 0;
        while (requests.Step()) AddStackEvents(db, requests.Int(0), elements, 0, occurrence);
    });
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

bool IsReadingRoomDatabase(const std::string& name) { return IsDatabaseNamed(name, {"DEFAULT-READING_ROOM"}); }

// Gives one record with the reading rooms open to a patron for an item or holdings record. The
// rules for institution, kind and children repeat those of PlacementAllowed and must change
// together with them, or a room offered here would be refused there.
std::vector<TBERValue> ReadingRoomRecords(TCatalogue& catalogue, const TParameterTable* parameters,
                                          const std::string& profile, const std::string& database,
                                          const std::vector<std::pair<int, std::string>>& terms)
{
    std::string patron;
    int64_t item = -1, holdings = -1;
    for (const auto& [use, term] : terms) {
        const auto [inner, value] = CircUseAndTerm(use, term);
        if (inner == kUseStackPatronBarcode) patron = value;
        else if (inner == kUseStackItemId) item = std::atoll(value.c_str());
        else if (inner == kUseStackHoldingsId) holdings = std::atoll(value.c_str());
        else throw ESearchError(114, std::to_string(inner));
    }
    catalogue.Circulation();
    std::string patronType;
    int64_t location = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement reader(db, "SELECT type FROM patrons WHERE barcode = ?");
        reader.Bind(1, patron);
        // An unknown patron leaves the type empty, which ends in no record below.
        if (!reader.Step()) return;
        patronType = reader.Text(0);
        // The item is used when one was given; otherwise the first item of the holdings record
        // stands for it. The value bound below must follow the same choice.
        TStatement copy(db, item >= 0 ? "SELECT location FROM items WHERE id = ?"
                                      : "SELECT location FROM items WHERE holdings = ? ORDER BY id LIMIT 1");
        copy.Bind(1, item >= 0 ? item : holdings);
        if (copy.Step()) {
            location = copy.Int(0);
        } else if (item < 0) {
            // A holdings record without items: where its 852 $b shelves it.
            TStatement shelf(db, "SELECT marc FROM holdings WHERE id = ?");
            shelf.Bind(1, holdings);
            if (shelf.Step()) location = HoldingsShelf(shelf.Text(0));
        }
    });
    const std::vector<TStackLocation> locations = StackLocations(parameters, profile);
    const TStackLocation* home = FindStackLocation(locations, location);
    // An unknown patron, a patron without a type or a copy without a location gives no record at
    // all. A known copy with no suitable room still gives a record, holding just the schema
    // element.
    if (patronType.empty() || location < 0) return {};
    const auto seats = StackSeats(parameters, profile);
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kReadingRoomSchemaOid), 1));
    int occurrence = 0;
    for (const TStackLocation& room : locations) {
        if (room.Kind != kReadingRoomKind || !home || room.Institution != home->Institution) continue;
        // A child reads at the Branch Library only.
        if (patronType == "C" && room.Number != kBranchLibrary) continue;
        const auto roomSeats = seats.find(room.Number);
        std::vector<TBERValue> data;
        data.push_back(GrsElement(3, 1, GrsNumber(room.Number)));
        // The flag tells the client that the room has seats, and a placement there must then name
        // one.
        data.push_back(GrsElement(4, 1, GrsFlag(roomSeats != seats.end() && !roomSeats->second.empty())));
        elements.push_back(GrsElement(2, ++occurrence, GrsSubtree(std::move(data))));
    }
    std::vector<TBERValue> records;
    records.push_back(NamedCircRecord(database, kGRS1Oid, TBERValue::SequenceOf(std::move(elements))));
    return records;
}

// Nullopt means that the request is not of this package or names no action, so it was not handled
// at all; a refusal is an outcome with its own result.
std::optional<TStackServiceOutcome> StackRequestService(TCatalogue& catalogue, const TParameterTable* parameters,
                                                        const TServiceUser& user, const TBERValue& request)
{
    const TBERValue* found = StackPackageFields(request, kStackServicesPackageOid);
    if (!found || !SlotOf(*found, 1).IsPresent()) return std::nullopt;
    const TBERValue& fields = *found;
    // The fields are the request's id and the action, whose choice number picks the rule and whose
    // content holds that rule's parameters.
    const int64_t id = SlotOf(fields, 0).GetInt();
    const int action = SlotOf(fields, 1).GetChoice();
    const TBERValue& part = SlotOf(fields, 1).GetAlternative();
    // Logged before the work begins, so refused calls are recorded too.
    if (user.Log) user.Log(StackServiceLogLine(id, action, part));
    const TDateTime now = catalogue.Circulation().Now();
    TStackAnswer answer;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        const std::optional<TStackRequestRow> row = FindStackRequest(db, id);
        if (!row) {
            answer.Refuse(kStackDiagNoRequest, std::to_string(id));
            // Leaves just the callback, with the transaction uncommitted; the refusal is encoded
            // after it.
            return;
        }
        const TStackContext context{db, user, parameters, now, 0};
        bool changed = false;
        switch (action) {
        case kActRenew: changed = RenewStackRequest(context, *row, part, answer); break;
        case kActCancel: changed = CancelStackRequest(context, *row, part, answer); break;
        case kActReRoute: changed = ReRouteStackRequest(context, *row, part, answer); break;
        case kActRetain: changed = RetainStackRequest(context, *row, answer); break;
        case kActChangeItem: changed = ChangeStackRequestItem(context, *row, part, answer); break;
        default: answer.Refuse(kStackDiagAction, std::to_string(action)); break;
        }
        // The actions return true only after writing their event, so a refusal or a quote ends
        // without a commit.
        if (changed) transaction.Commit();
    });
    return TStackServiceOutcome{StackServiceResult(answer), answer.Refused};
}


// Reads the placement once into a plain structure, so that the log line and the rules work from
// the same values.
std::optional<TStackServiceOutcome> NewStackRequest(TCatalogue& catalogue, const TParameterTable* parameters,
                                                    const TServiceUser& user, const TBERValue& request)
{
    const TBERValue* fields = StackPackageFields(request, kNewStackRequestPackageOid);
    if (!fields) return std::nullopt;
    const TPlacementRequest placement = ReadPlacement(*fields);
    if (user.Log) user.Log(PlacementLogLine(placement));
    const TDateTime now = catalogue.Circulation().Now();
    TPlacementAnswer answer;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        PlaceStackRequest(TStackContext{db, user, parameters, now, 0}, placement, answer);
        // A check may succeed without writing anything, so the new id and not Success decides
        // about the commit.
        if (answer.NewId != -1) transaction.Commit();
    });
    return TStackServiceOutcome{PlacementResult(answer), answer.Refused};
}

// Works like the two services above, but logs after the work, with the same line for a reprint and
// for a refusal.
std::optional<TStackServiceOutcome> StackSlipReprint(TCatalogue& catalogue, const TParameterTable* parameters,
                                                     const TServiceUser& user, const TBERValue& request)
{
    const TBERValue* fields = StackPackageFields(request, kStackSlipReprintPackageOid);
    if (!fields) return std::nullopt;
    const TDateTime now = catalogue.Circulation().Now();
    TStackAnswer answer;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        answer = ReprintStackSlip(TStackContext{db, user, parameters, now, 0}, *fields);
        if (answer.Success) transaction.Commit();
    });
    if (user.Log)
        user.Log("stack slip reprint: request " + std::to_string(SlotOf(*fields, 0).GetInt()) + ", location " +
                 std::to_string(SlotOf(*fields, 1).GetInt()) + ", slip code " +
                 std::to_string(SlotOf(*fields, 2).GetInt()));
    return TStackServiceOutcome{ReprintResult(answer), answer.Refused};
}

}  // namespace halvex::server

namespace halvex::server::stack_wire {

// The functions of this namespace pass on helpers that are local to this file, so that other files
// use the same encoding; the request browse reads its date filters through DateTimeOf, where 0
// means no date.
TBERValue DateTime(TDateTime value) { return EncodeStackDateTime(value); }
TDateTime DateTimeOf(const TBERValue& value) { return DecodeStackDateTime(value); }
const TBERValue* PackageFields(const TBERValue& request, const char* oid) { return StackPackageFields(request, oid); }
TBERValue WrappedResult(TBERValue result, const TTagTable& inner, const TTagTable& outer)
{
    return WrappedStackResult(std::move(result), inner, outer);
}
TBERValue DiagnosticList(const std::vector<std::pair<int, std::string>>& diagnostics)
{
    return StackDiagnosticList(diagnostics);
}
// Copies the name and kind out, because the list it searches ends with the call. On false both
// keep their old values.
bool LocationOf(const TParameterTable* parameters, const std::string& profile, int64_t number, std::string& name,
                int64_t& kind)
{
    const std::vector<TStackLocation> locations = StackLocations(parameters, profile);
    const TStackLocation* location = FindStackLocation(locations, number);
    if (!location) return false;
    name = location->Name;
    kind = location->Kind;
    return true;
}

}  // namespace halvex::server::stack_wire
