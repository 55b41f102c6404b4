/*
 * Turns one barcode scan into a step of the item's request and builds the reply for staff.
 * StackScan decodes the request, opens a transaction and lets TScan::Run find the request and pick
 * a handler by scan type; Result then queries the database for the reply. Progress is kept in the
 * request's status and in stack_stops, where a NULL actual_out means the item has not left that
 * stop. A handler refuses by adding a diagnostic and leaving Changed false, and StackScan commits
 * only when Changed is true.
 */
#include "server/circulation/stack_scans.h"

#include <sqlite3.h>

#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/xar_pdu.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "server/extended_services.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// Stored as stack_requests.status. Some SQL below spells the numbers out, such as the list in
// FindRequest and status = 4 in ToReader, so a changed value has to be changed there too.
enum : int {
    kCurrent = 0, kDeferred = 1, kPending = 2, kOutRequester = 3, kOutOther = 4, kAwaiting = 5, kAvailable = 6,
    kLapsed = 7, kBackToStacks = 10, kComplete = 11,
};
// Stored as stack_events.type. ActivateWaiting writes 0 as a literal, and the demo data uses the
// same numbers.
enum : int {
    kScanEventPlaced = 0, kScanEventDispatched = 7, kScanEventWaystationToRoom = 8, kScanEventWaystationToStacks = 9,
    kScanEventFromStacks = 10, kScanEventIssued = 11, kScanEventFromReader = 12, kScanEventToStacks = 13, kScanEventFromRoom = 14,
};
enum : int { kToReadingRoom = 1, kToStacks = 2, kToReader = 3, kFromReader = 4 };
enum : int64_t { kStackKind = 1, kRoomKind = 2, kWayKind = 3 };
enum : int {
    kDiagSecondary = 8002, kDiagSecondaryPending = 8017, kDiagReceivedBack = 8019, kDiagOwnReservation = 8021,
    kDiagReservationActive = 8027, kDiagRequestActive = 8028, kDiagWrongRoom = 8033, kDiagNotHere = 8034,
    kDiagIssued = 8037, kDiagMembership = 8039, kDiagNoPatron = 14018,
};
constexpr int kScanOutbound = 1, kScanReturn = 2;
constexpr int64_t kScanBranchRoom = 10001;
constexpr double kScanHour = 1.0 / 24;

// An empty stamp, or one whose parsing raises Exception, becomes 0, so a bad stamp does not stop
// the scan from being answered.
TDateTime StackTime(const std::string& stamp)
{
    if (stamp.empty()) return 0;
    try {
        return DateTimeStringToDateTime(stamp, 0);
    } catch (const Exception&) {
        return 0;
    }
}

struct TScanRequest {
    std::string Item, Patron, Note;
    int64_t Location = -1;
    int Type = -1;
    // Override1 is the Continue given after a question. The child rule in ToReader is the one
    // place that wants Override2 as well.
    bool Override1 = false, Override2 = false;
};

// A copy of the row, not a live view: a handler that changes the status in the database also sets
// Status here, because later checks in the same scan read it. Consultant 0 means none.
struct TRequestRow {
    int64_t Id = 0, Patron = 0, Item = 0, Status = 0, From = 0, Room = 0, Consultant = 0;
    std::string Lapse;
};

struct TPatronRow {
    int64_t Id = 0;
    std::string Barcode, Name, Type;
};

// What the scan answers.
struct TScanAnswer {
    bool Success = false;
    // A diagnostic is not always a refusal: FromReader and ActivateWaiting add them to scans that
    // succeed.
    std::vector<std::pair<int, std::string>> Diagnostics;
    std::optional<TRequestRow> Request;
    bool Changed = false;
};

class TScan {
public:
    // Keeps references to user and scan, so both have to outlive the object.
    TScan(sqlite3* db, const TParameterTable* parameters, const TServiceUser& user, TDateTime now,
          const TScanRequest& scan)
        : db_(db), parameters_(parameters), user_(user), now_(now), scan_(scan)
    {
        stack_wire::LocationOf(parameters_, user_.Profile, scan_.Location, placeName_, placeKind_);
    }

    TScanAnswer Run();
    TBERValue Result(const TScanAnswer& answer);

private:
    std::optional<TRequestRow> FindRequest(int64_t item);
    std::optional<TRequestRow> RequestById(int64_t id);
    std::optional<TPatronRow> Patron(const std::string& barcode);
    std::optional<TPatronRow> PatronById(int64_t id);
    // The first stop of the route not yet left: (position, location).
    std::optional<std::pair<int64_t, int64_t>> NextStop(int64_t request, int route);
    int64_t LastPosition(int64_t request, int route);
    void LeaveStop(int64_t request, int route, int64_t position);
    void SetStatus(int64_t request, int64_t status);
    void Event(int64_t request, int type, const TPatronRow* patron = nullptr, std::optional<bool> secondary = {});
    std::string LocationName(int64_t number);
    // A pending request or reservation of the patron on the item.
    std::optional<int64_t> PendingOf(int64_t item, int64_t patron, std::initializer_list<int> statuses);

    void TowardsRoom(TRequestRow& row, TScanAnswer& answer);
    void ToReader(TRequestRow& row, TScanAnswer& answer);
    void FromReader(TRequestRow& row, TScanAnswer& answer);
    void TowardsStacks(TRequestRow& row, TScanAnswer& answer);
    // An item out to a reader comes back to the desk, awaiting collection.
    void TakeBack(TRequestRow& row);
    void Arrive(TRequestRow& row);
    void ActivateWaiting(const TRequestRow& row, TScanAnswer& answer);

    sqlite3* db_;
    const TParameterTable* parameters_;
    const TServiceUser& user_;
    TDateTime now_;
    const TScanRequest& scan_;
    std::string placeName_;
    int64_t placeKind_ = kStackKind;
};

// Statuses 1, 2 and 11 are left out, so a waiting reservation is not taken for the request in
// motion. In the demo, item 10 has 5210 with status 10 and the newer 5214 with status 2: the
// filter drops 5214, and 5210 is found.
std::optional<TRequestRow> TScan::FindRequest(int64_t item)
{
    // The request that has the item on its way or at a room.
    TStatement find(db_, "SELECT id FROM stack_requests WHERE item = ? AND status IN (0, 3, 4, 5, 6, 7, 10)"
                         " ORDER BY id DESC LIMIT 1");
    find.Bind(1, item);
    if (!find.Step()) return std::nullopt;
    return RequestById(find.Int(0));
}

std::optional<TRequestRow> TScan::RequestById(int64_t id)
{
    TStatement find(db_, "SELECT id, patron, item, status, from_location, to_location, IFNULL(consultant, 0),"
                         " IFNULL(lapses_at, '') FROM stack_requests WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return TRequestRow{find.Int(0), find.Int(1), find.Int(2), find.Int(3), find.Int(4), find.Int(5), find.Int(6),
                       find.Text(7)};
}

std::optional<TPatronRow> TScan::Patron(const std::string& barcode)
{
    TStatement find(db_, "SELECT id, barcode, name, type FROM patrons WHERE barcode = ?");
    find.Bind(1, barcode);
    if (!find.Step()) return std::nullopt;
    return TPatronRow{find.Int(0), find.Text(1), find.Text(2), find.Text(3)};
}

std::optional<TPatronRow> TScan::PatronById(int64_t id)
{
    TStatement find(db_, "SELECT barcode FROM patrons WHERE id = ?");
    find.Bind(1, id);
    return find.Step() ? Patron(find.Text(0)) : std::nullopt;
}

// Progress is read from the stops, not from a counter. With stop 1 of 10005, 10006, 10007 stamped,
// the result is (2, 10006); when no stop is open it is nullopt.
std::optional<std::pair<int64_t, int64_t>> TScan::NextStop(int64_t request, int route)
{
    TStatement find(db_, "SELECT position, location FROM stack_stops WHERE request = ? AND route = ?"
                         " AND actual_out IS NULL ORDER BY position LIMIT 1");
    find.Bind(1, request).Bind(2, int64_t{route});
    if (!find.Step()) return std::nullopt;
    return std::pair{find.Int(0), find.Int(1)};
}

// 0 means the route has no stops; ActivateWaiting relies on that, since positions start at 1.
int64_t TScan::LastPosition(int64_t request, int route)
{
    TStatement find(db_, "SELECT IFNULL(MAX(position), 0) FROM stack_stops WHERE request = ? AND route = ?");
    find.Bind(1, request).Bind(2, int64_t{route});
    return find.Step() ? find.Int(0) : 0;
}

void TScan::LeaveStop(int64_t request, int route, int64_t position)
{
    TStatement leave(db_, "UPDATE stack_stops SET actual_out = ? WHERE request = ? AND route = ? AND position = ?");
    leave.Bind(1, DeskStamp(now_)).Bind(2, request).Bind(3, int64_t{route}).Bind(4, position);
    leave.Run();
}

void TScan::SetStatus(int64_t request, int64_t status)
{
    TStatement update(db_, "UPDATE stack_requests SET status = ? WHERE id = ?");
    update.Bind(1, status).Bind(2, request);
    update.Run();
}

// The location, patron and secondary columns are bound just when there is a value. In secondary, 0
// is an issue to the requester and 1 an issue to another reader; other events pass none.
void TScan::Event(int64_t request, int type, const TPatronRow* patron, std::optional<bool> secondary)
{
    TStatement add(db_, "INSERT INTO stack_events(request, at, type, user, location, patron_barcode, patron_name,"
                        " patron_type, secondary) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    add.Bind(1, request).Bind(2, DeskStamp(now_)).Bind(3, int64_t{type}).Bind(4, user_.Name);
    if (scan_.Location > 0) add.Bind(5, scan_.Location);
    if (patron) add.Bind(6, patron->Barcode).Bind(7, patron->Name).Bind(8, patron->Type);
    if (secondary) add.Bind(9, int64_t{*secondary ? 1 : 0});
    add.Run();
}

std::string TScan::LocationName(int64_t number)
{
    std::string name;
    int64_t kind = 0;
    return stack_wire::LocationOf(parameters_, user_.Profile, number, name, kind) ? name : std::to_string(number);
}

// Patron 0 matches every patron, which is why the patron is bound twice. The statuses are joined
// for IN, so {2, 1} gives "2, 1"; their order has no effect, and the lowest id wins.
std::optional<int64_t> TScan::PendingOf(int64_t item, int64_t patron, std::initializer_list<int> statuses)
{
    std::string list;
    for (int status : statuses) list += (list.empty() ? "" : ", ") + std::to_string(status);
    TStatement find(db_, ("SELECT id FROM stack_requests WHERE item = ? AND (? = 0 OR patron = ?) AND status IN (" +
                          list + ") ORDER BY id LIMIT 1")
                             .c_str());
    find.Bind(1, item).Bind(2, patron).Bind(3, patron);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

void TScan::TakeBack(TRequestRow& row)
{
    // The borrower has to be worked out before the status changes. The consultant column is not
    // cleared on return, so after a later issue to the requester it still names the former reader;
    // the test for kOutOther keeps that old value from being used.
    const std::optional<TPatronRow> reader =
        PatronById(row.Status == kOutOther && row.Consultant != 0 ? row.Consultant : row.Patron);
    SetStatus(row.Id, kAwaiting);
    Event(row.Id, kScanEventFromReader, reader ? &*reader : nullptr);
    row.Status = kAwaiting;
}

// Continue can skip stops, so the remaining ones are stamped together here to match the new
// status.
void TScan::Arrive(TRequestRow& row)
{
    // Every stop still ahead is passed: the item is at its room.
    TStatement leave(db_, "UPDATE stack_stops SET actual_out = ? WHERE request = ? AND route = 1"
                          " AND actual_out IS NULL");
    leave.Bind(1, DeskStamp(now_)).Bind(2, row.Id);
    leave.Run();
    SetStatus(row.Id, kAwaiting);
    Event(row.Id, kScanEventFromStacks);
    row.Status = kAwaiting;
}

// Type 1: out of the stacks, through the way station, into the room.
void TScan::TowardsRoom(TRequestRow& row, TScanAnswer& answer)
{
    // Continue takes an issued item back to the desk and ends there; TakeBack leaves it awaiting,
    // with no outbound move to make.
    if (row.Status == kOutRequester || row.Status == kOutOther) {
        if (!scan_.Override1) return (void)answer.Diagnostics.emplace_back(kDiagIssued, "");
        TakeBack(row);
        answer.Success = answer.Changed = true;
        return;
    }
    const auto next = row.Status == kCurrent ? NextStop(row.Id, kScanOutbound) : std::nullopt;
    if (!next) return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
    if (next->second != scan_.Location) {
        // Scanned in a reading room that is not the request's. Demo request 5215 is bound for
        // 10001 and scanned at 10007: the first scan gives 8033 naming 10001, and Continue makes
        // 10007 its room.
        if (placeKind_ == kRoomKind && scan_.Location != row.Room) {
            if (!scan_.Override1) return (void)answer.Diagnostics.emplace_back(kDiagWrongRoom, LocationName(row.Room));
            // Retained here: this room becomes the request's.
            TStatement room(db_, "UPDATE stack_requests SET to_location = ? WHERE id = ?");
            room.Bind(1, scan_.Location).Bind(2, row.Id);
            room.Run();
            // The last stop has to follow to_location, or the route would still end at the old
            // room. For 5215 that is position 3.
            TStatement last(db_, "UPDATE stack_stops SET location = ? WHERE request = ? AND route = 1 AND position = ?");
            last.Bind(1, scan_.Location).Bind(2, row.Id).Bind(3, LastPosition(row.Id, kScanOutbound));
            last.Run();
            row.Room = scan_.Location;
            Arrive(row);
            answer.Success = answer.Changed = true;
            return;
        }
        if (!scan_.Override1) return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
    }
    // Here (or, on Continue, as if here).
    if (next->first == LastPosition(row.Id, kScanOutbound) || scan_.Location == row.Room) {
        Arrive(row);
    } else {
        LeaveStop(row.Id, kScanOutbound, next->first);
        Event(row.Id, placeKind_ == kWayKind ? kScanEventWaystationToRoom : kScanEventDispatched);
    }
    answer.Success = answer.Changed = true;
}

// Type 3: to the requester, or as a secondary consultation to another reader.
void TScan::ToReader(TRequestRow& row, TScanAnswer& answer)
{
    // Unlike a type 1 scan, Continue here takes the item back and then goes on to issue it in the
    // same scan. If a later check refuses, Changed is still false and the take-back is not
    // committed.
    if ((row.Status == kOutRequester || row.Status == kOutOther) && !scan_.Override1)
        return (void)answer.Diagnostics.emplace_back(kDiagIssued, "");
    if (row.Status == kOutRequester || row.Status == kOutOther) TakeBack(row);
    // TakeBack has set row.Status to kAwaiting, so a returned item passes the status test. The
    // room test has no override.
    if ((row.Status != kAwaiting && row.Status != kAvailable && row.Status != kLapsed) || row.Room != scan_.Location)
        return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
    const std::optional<TPatronRow> reader = Patron(scan_.Patron);
    if (!reader) return (void)answer.Diagnostics.emplace_back(kDiagNoPatron, scan_.Patron);
    // Children read at the Branch Library only.
    if (reader->Type == "C" && scan_.Location != kScanBranchRoom && !(scan_.Override1 && scan_.Override2))
        return (void)answer.Diagnostics.emplace_back(kDiagMembership, "");
    if (reader->Id == row.Patron) {
        SetStatus(row.Id, kOutRequester);
        Event(row.Id, kScanEventIssued, &*reader, false);
        row.Status = kOutRequester;
        answer.Success = answer.Changed = true;
        return;
    }
    // A secondary consultation goes ahead only with a note; without one the scan asks, giving the
    // time the request lapses. For 5213 and reader P0109 the pending 5212 turns 8002 into 8017.
    if (scan_.Note.empty()) {
        const bool pending = PendingOf(row.Item, reader->Id, {kPending}).has_value();
        return (void)answer.Diagnostics.emplace_back(pending ? kDiagSecondaryPending : kDiagSecondary,
                                               " " + FormatDateTime("yyyy-mm-dd hh:nn", StackTime(row.Lapse)));
    }
    // Status 4 is kOutOther. The due time is the request's own lapse, and consultant is what
    // TakeBack and FromReader later read to find the borrower.
    TStatement consult(db_, "UPDATE stack_requests SET status = 4, consultant = ?, consultant_due = lapses_at,"
                            " consultation_note = ?, consulted_by = ? WHERE id = ?");
    consult.Bind(1, reader->Id).Bind(2, scan_.Note).Bind(3, reader->Barcode).Bind(4, row.Id);
    consult.Run();
    Event(row.Id, kScanEventIssued, &*reader, true);
    row.Status = kOutOther;
    answer.Success = answer.Changed = true;
}

// Type 4: back from the reader, who may hold a reservation on the item.
void TScan::FromReader(TRequestRow& row, TScanAnswer& answer)
{
    // Only the status is tested: the item can be returned at any location.
    if (row.Status != kOutRequester && row.Status != kOutOther)
        return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
    // Worked out before TakeBack, which sets row.Status to kAwaiting and would make a consultant
    // look like the requester.
    const int64_t reader = row.Status == kOutOther && row.Consultant != 0 ? row.Consultant : row.Patron;
    TakeBack(row);
    answer.Success = answer.Changed = true;
    // Looks for a reservation of the one returning the item. Once 5213 has been out to P0109, 5212
    // is found and the answer is 8021 with the text 5212; from the requester P0107 it would be
    // 8019.
    if (const std::optional<int64_t> own = PendingOf(row.Item, reader, {kPending}))
        answer.Diagnostics.emplace_back(kDiagOwnReservation, std::to_string(*own));
    else
        answer.Diagnostics.emplace_back(kDiagReceivedBack, "");
}

// Type 2: from the room, through the way station, into the stacks.
void TScan::TowardsStacks(TRequestRow& row, TScanAnswer& answer)
{
    // Continue takes the item back and falls through, as the status is now kAwaiting: a single
    // scan records both event 12 and event 13.
    if (row.Status == kOutRequester || row.Status == kOutOther) {
        if (!scan_.Override1) return (void)answer.Diagnostics.emplace_back(kDiagIssued, "");
        TakeBack(row);
    }
    if (row.Status == kAwaiting || row.Status == kAvailable || row.Status == kLapsed) {
        if (row.Room != scan_.Location && !scan_.Override1) return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
        // The return route: the room, the way station, the stacks.
        TStatement clear(db_, "DELETE FROM stack_stops WHERE request = ? AND route = 2");
        clear.Bind(1, row.Id);
        clear.Run();
        // The way back is the outbound route reversed, so 10005, 10006, 10007 become 10007, 10006,
        // 10005. A request with no outbound stops gets its room and then its stacks.
        TStatement way(db_, "SELECT location FROM stack_stops WHERE request = ? AND route = 1 ORDER BY position");
        way.Bind(1, row.Id);
        std::vector<int64_t> stops;
        while (way.Step()) stops.push_back(way.Int(0));
        if (stops.empty()) stops = {row.From, row.Room};
        TStatement stop(db_, "INSERT INTO stack_stops(request, route, position, location, estimated_out, actual_out)"
                             " VALUES (?, 2, ?, ?, ?, ?)");
        for (size_t i = 0; i < stops.size(); ++i) {
            stop.Bind(1, row.Id).Bind(2, static_cast<int64_t>(i + 1)).Bind(3, stops[stops.size() - 1 - i]);
            stop.Bind(4, DeskStamp(now_ + static_cast<double>(i) * kScanHour));
            // This scan takes the item out of the room, so position 1 is left at once and the next
            // scan is expected at position 2.
            if (i == 0) stop.Bind(5, DeskStamp(now_));
            stop.Run();
        }
        SetStatus(row.Id, kBackToStacks);
        Event(row.Id, kScanEventToStacks);
        row.Status = kBackToStacks;
        answer.Success = answer.Changed = true;
        return;
    }
    const auto next = row.Status == kBackToStacks ? NextStop(row.Id, kScanReturn) : std::nullopt;
    if (!next || (next->second != scan_.Location && !scan_.Override1))
        return (void)answer.Diagnostics.emplace_back(kDiagNotHere, "");
    LeaveStop(row.Id, kScanReturn, next->first);
    answer.Success = answer.Changed = true;
    // The trip ends at the last stop or at a place of the stacks kind. With Continue in the stacks
    // while stop 2 is open, stop 2 is stamped above and stop 3 by the update below.
    if (next->first != LastPosition(row.Id, kScanReturn) && placeKind_ != kStackKind) {
        Event(row.Id, kScanEventWaystationToStacks);
        return;
    }
    TStatement rest(db_, "UPDATE stack_stops SET actual_out = ? WHERE request = ? AND route = 2 AND actual_out IS NULL");
    rest.Bind(1, DeskStamp(now_)).Bind(2, row.Id);
    rest.Run();
    SetStatus(row.Id, kComplete);
    Event(row.Id, kScanEventFromRoom);
    row.Status = kComplete;
    ActivateWaiting(row, answer);
}

// Back in the stacks: the oldest reservation (or pending request) on the
// item sets out for its room.
void TScan::ActivateWaiting(const TRequestRow& row, TScanAnswer& answer)
{
    // Pending and deferred requests wait in one line, ordered by id.
    const std::optional<int64_t> waiting = PendingOf(row.Item, 0, {kPending, kDeferred});
    if (!waiting) return;
    // Read before SetStatus, so next->Status still holds the old status when the diagnostic is
    // chosen at the end: 8027 for a pending request, 8028 for a deferred one.
    const std::optional<TRequestRow> next = RequestById(*waiting);
    if (!next) return;
    const std::optional<TPatronRow> reader = PatronById(next->Patron);
    SetStatus(next->Id, kCurrent);
    // A request that already has an outbound route keeps it. Otherwise it starts from the stacks
    // this item has just returned to: 5214 receives 10005, 10006 and 10007, estimated 1, 2 and 3
    // hours from now.
    if (LastPosition(next->Id, kScanOutbound) == 0) {
        const int64_t stops[] = {row.From, 10006, next->Room};
        TStatement stop(db_, "INSERT INTO stack_stops(request, route, position, location, estimated_out)"
                             " VALUES (?, 1, ?, ?, ?)");
        for (int i = 0; i < 3; ++i) {
            stop.Bind(1, next->Id).Bind(2, int64_t{i + 1}).Bind(3, stops[i]).Bind(4, DeskStamp(now_ + (i + 1) * kScanHour));
            stop.Run();
        }
    }
    TStatement placed(db_, "INSERT INTO stack_events(request, at, type, user, location) VALUES (?, ?, 0, ?, ?)");
    placed.Bind(1, next->Id).Bind(2, DeskStamp(now_)).Bind(3, user_.Name).Bind(4, scan_.Location);
    placed.Run();
    answer.Diagnostics.emplace_back(next->Status == kPending ? kDiagReservationActive : kDiagRequestActive,
                                    " " + (reader ? reader->Name : std::to_string(next->Patron)));
}

TScanAnswer TScan::Run()
{
    TScanAnswer answer;
    TStatement item(db_, "SELECT id FROM items WHERE barcode = ?");
    item.Bind(1, scan_.Item);
    std::optional<TRequestRow> row = item.Step() ? FindRequest(item.Int(0)) : std::nullopt;
    if (!row) {
        // Continue with an item nobody asked for lists it and moves nothing.
        if (scan_.Override1) answer.Success = true;
        else answer.Diagnostics.emplace_back(kDiagNotHere, "");
        return answer;
    }
    switch (scan_.Type) {
    case kToReadingRoom: TowardsRoom(*row, answer); break;
    case kToStacks: TowardsStacks(*row, answer); break;
    case kToReader: ToReader(*row, answer); break;
    case kFromReader: FromReader(*row, answer); break;
    default: answer.Diagnostics.emplace_back(kDiagNotHere, "scan type " + std::to_string(scan_.Type)); break;
    }
    // Reads the row again within the transaction, so Result sees the new room and status; after a
    // refusal it can still tell where the item is bound.
    answer.Request = RequestById(row->Id);
    return answer;
}

// Fills the reply even when nothing was found: without a request the destination stays the scanned
// place, the end time 0 and the request number is left out, and an unknown barcode gives empty
// title fields.
TBERValue TScan::Result(const TScanAnswer& answer)
{
    std::string callNumber, title, author, barcode = scan_.Item;
    int64_t destination = scan_.Location;
    std::vector<int64_t> via;
    TDateTime end = 0;
    int64_t requestNumber = -1;
    TStatement find(db_, "SELECT i.call_number, IFNULL(display_title(r.marc), ''), IFNULL(display_author(r.marc), '')"
                         " FROM items i LEFT JOIN records r ON r.id = i.record WHERE i.barcode = ?");
    find.Bind(1, scan_.Item);
    if (find.Step()) {
        callNumber = find.Text(0);
        title = find.Text(1);
        author = find.Text(2);
    }
    if (const std::optional<TRequestRow>& row = answer.Request) {
        requestNumber = row->Id;
        const int route = row->Status == kCurrent ? kScanOutbound : row->Status == kBackToStacks ? kScanReturn : 0;
        if (route != 0) {
            // Where the item goes next: the route's end, by the stops still ahead.
            TStatement ahead(db_, "SELECT location, IFNULL(estimated_out, '') FROM stack_stops WHERE request = ?"
                                  " AND route = ? AND actual_out IS NULL ORDER BY position");
            ahead.Bind(1, row->Id).Bind(2, int64_t{route});
            std::vector<int64_t> stops;
            while (ahead.Step()) {
                // The time given is the estimate for the next stop, not for the destination.
                if (stops.empty()) end = StackTime(ahead.Text(1));
                stops.push_back(ahead.Int(0));
            }
            if (!stops.empty()) {
                // After 5201 leaves the stacks, 10006 and 10007 are ahead: destination 10007, via
                // 10006. With one stop ahead via is empty and its slot stays unset.
                destination = stops.back();
                via.assign(stops.begin(), stops.end() - 1);
            }
        } else {
            destination = row->Status == kComplete ? row->From : row->Room;
            end = row->Status == kComplete ? now_ : StackTime(row->Lapse);
        }
    }
    TBERValue result = TBERValue::Sequence(bt::T441);
    // The numbers are slots of the T441 layout. Slot 4 gets no value here, and 7, 9 and 10 only
    // when there is something to send.
    result[0] = TBERValue::Boolean(answer.Success);
    result[1] = TBERValue::Text(callNumber);
    result[2] = TBERValue::Text(title);
    result[3] = TBERValue::Text(author);
    result[5] = TBERValue::Text(barcode);
    result[6] = TBERValue::Integer(destination);
    if (!via.empty()) result[7] = TBERValue::IntList(std::vector<int32_t>(via.begin(), via.end()));
    result[8] = stack_wire::DateTime(end);
    if (!answer.Diagnostics.empty()) result[9] = stack_wire::DiagnosticList(answer.Diagnostics);
    if (requestNumber != -1) result[10] = TBERValue::Integer(requestNumber);
    return stack_wire::WrappedResult(std::move(result), bt::T443, bt::T445);
}

}  // namespace

std::string StackScanLogLine(const TBERValue& request)
{
    const TBERValue* fields = stack_wire::PackageFields(request, kStackScanPackageOid);
    if (!fields) return {};
    const auto text = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() ? value.GetText() : std::string();
    };
    // A missing number is logged as a dash, where StackScan itself would use -1.
    const auto number = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() ? std::to_string(value.GetInt()) : std::string("-");
    };
    const auto flag = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() && value.GetBool() ? std::string("1") : std::string("0");
    };
    const std::string patron = text(2), note = text(3);
    return "stack scan: item " + text(0) + ", location " + number(1) + ", patron " +
           (patron.empty() ? std::string("none") : patron) + ", " +
           (note.empty() ? std::string("no note") : "note \"" + note + "\"") + ", type " + number(4) +
           ", overrides " + flag(5) + "," + flag(6);
}

std::optional<TStackServiceOutcome> StackScan(TCatalogue& catalogue, const TParameterTable* parameters,
                                              const TServiceUser& user, const TBERValue& request)
{
    const TBERValue* fields = stack_wire::PackageFields(request, kStackScanPackageOid);
    if (!fields) return std::nullopt;
    if (user.Log) user.Log(StackScanLogLine(request));
    const auto text = [&](size_t slot) {
        const TBERValue& value = SlotOf(*fields, slot);
        return value.IsPresent() ? value.GetText() : std::string();
    };
    const auto flag = [&](size_t slot) { return SlotOf(*fields, slot).IsPresent() && SlotOf(*fields, slot).GetBool(); };
    // Slots: 0 item, 1 location, 2 patron, 3 note, 4 type, 5 and 6 overrides. StackScanLogLine
    // reads the same numbers and has to stay in step.
    TScanRequest scan;
    scan.Item = text(0);
    scan.Location = SlotOf(*fields, 1).IsPresent() ? SlotOf(*fields, 1).GetInt() : -1;
    scan.Patron = text(2);
    scan.Note = text(3);
    scan.Type = SlotOf(*fields, 4).IsPresent() ? static_cast<int>(SlotOf(*fields, 4).GetInt()) : -1;
    scan.Override1 = flag(5);
    scan.Override2 = flag(6);
    // One time for the whole scan, so its stops, events and estimates agree.
    const TDateTime now = catalogue.Circulation().Now();
    std::optional<TStackServiceOutcome> outcome;
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        TScan work(db, parameters, user, now, scan);
        const TScanAnswer answer = work.Run();
        if (answer.Changed) transaction.Commit();
        outcome = TStackServiceOutcome{work.Result(answer), false};
    });
    return outcome;
}

}  // namespace halvex::server
