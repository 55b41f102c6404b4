// The demo's closed-stack requests: which request shows what is listed in
// docs/server.md, "Closed-stack requests".

#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "server/catalogue.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"
#include "server/circulation/stack_scans.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

// The closed stacks' number is also written out as 10005 in the text of the event insert further
// down, so the two have to change together.
constexpr int64_t kMainClosedStacks = 10005, kCourtyardWayStation = 10006, kReadingRoomNorth = 10007;
constexpr int64_t kBranchRoom = 10001;
// The request rows refer to copies by index 0 to 5, so at least six copies have to exist. The free
// copies are created after these, which keeps those indexes stable.
constexpr int kDemoStackItems = 6;
// Copies no request holds: 07-09, and 10 of 999 pieces.
constexpr int kDemoFreeStackItems = 4;

// One row of stack_events. A field left empty or unset is not bound on insert, so its column has
// no value. That is why the two flags are optional: "false" is stored as 0 and stays distinct from
// "does not apply".
struct TDemoStackEvent {
    int Type = 0;
    std::optional<int64_t> NewRoom;
    std::string PreviousRoute, PatronBarcode, PatronName, PatronType, SlipLocation, Lapse, OldBarcode, NewBarcode,
        BoundHoldings;
    std::optional<bool> Reprint, Secondary;
};

// One demo request with its stops and events. Placed and Lapse count from midnight today and may
// be negative; the insert adds 9:30 to the first and 17:00 to the second. OutboundLeft and
// ReturnLeft say how many stops of a route, from its start, get an actual departure time.
struct TDemoStackRequest {
    int64_t Id;
    int Status;
    const char* Patron;
    int Item;  // of the demo title's items, from 0
    int64_t Room;
    int Seat;  // -1: none
    double Placed, Lapse;  // days from today
    int OutboundLeft;      // outbound stops the item has left
    int ReturnLeft;        // -1: no return route yet
    std::vector<TDemoStackEvent> Events;
};

// The spaces in the 008 field hold positions: a MARC bibliographic 008 is 40 characters long with
// the language at 35 to 37, so a lost space shifts all that follows. The year stands both there
// and in 260.
std::string StackDemoTitle()
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxstacks1"});
    record.Fields.push_back({"008", "230101s1923    fi            000 0 eng d"});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Ostrander, Ilse."}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Charts of the Vellamo shoals /"}, {'c', "Ilse Ostrander."}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Halvex :"}, {'b', "Harbour Press,"}, {'c', "1923."}})});
    return BuildIso(record);
}

// Sets the type alone, so an event without further details can be written inline in the request
// table; the named events below start from it and fill in what they need.
TDemoStackEvent Event(int type)
{
    TDemoStackEvent event;
    event.Type = type;
    return event;
}

}  // namespace

// The order matters: patrons, title and copies are stored first, because the request rows look up
// patrons and items by barcode and the holdings record carries the title's id. The history and the
// scans come last, after the requests are committed.
void AddDemoStackRequests(TCatalogue& catalogue)
{
    TCirculation& desk = catalogue.Circulation();
    bool loaded = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        // P0101 stands for the whole data set. If that patron exists, the function returns before
        // anything else, history and scans included, so rows added to this code later do not reach
        // a database that was already filled.
        TStatement find(db, "SELECT COUNT(*) FROM patrons WHERE barcode = 'P0101'");
        loaded = find.Step() && find.Int(0) > 0;
    });
    if (loaded) return;
    const TDateTime now = desk.Now();
    // The whole part of a TDateTime is the day and the fraction the time, so floor gives midnight
    // today, the base for the day offsets in the request table.
    const TDateTime day = std::floor(now);
    const std::string valid = FormatDateTime("yyyymmdd", now + 730);
    struct TReader {
        const char* Barcode;
        const char* Last;
        const char* First;
        const char* Type;
    } readers[] = {
        {"P0101", "Stackwell", "Sigrid", "A"},
        {"P0102", "Folio", "Rolf", "A"},
        {"P0103", "Quill", "Cora", "C"},
        {"P0104", "Vellum", "Sven", "A"},
        {"P0105", "Barred", "Bruno", "A"},
    };
    // P0105 is stored with a block and has no row in the request table; the other four each place
    // at least one request.
    for (const TReader& reader : readers) {
        TPatronData patron;
        patron.Barcode = reader.Barcode;
        patron.LastName = reader.Last;
        patron.FirstName = reader.First;
        patron.Type = reader.Type;
        patron.Expiry = valid;
        patron.City = "Halvex City";
        // Bruno Barred may place no stack request.
        if (patron.Barcode == "P0105") {
            patron.BlockCode = "01";
            patron.BlockText = "Stack privileges suspended";
        }
        desk.AddPatron(patron);
    }
    const int64_t title = catalogue.StoreRecord(-1, StackDemoTitle());
    std::vector<std::string> barcodes;
    for (int i = 0; i < kDemoStackItems + kDemoFreeStackItems; ++i) {
        TItemCopy copy;
        const std::string number = std::to_string(i + 1);
        // Pads the copy number to two digits so that the barcodes have equal length: copy 1
        // becomes 39800000000001 and copy 10 becomes 39800000000010. This holds up to 99 copies.
        copy.Barcode = "398000000000" + std::string(number.size() < 2 ? "0" : "") + number;
        copy.Location = static_cast<int>(kMainClosedStacks);
        copy.ShelfLocation = static_cast<int>(kMainClosedStacks);
        copy.Copy = i + 1;
        copy.CallNumber = "G 1050 .O8";
        copy.ItemClass = 1;
        // Read in the reading rooms only: no loans.
        copy.LoanPeriod = 0;
        const int64_t item = catalogue.StoreItem(-1, title, copy);
        // The position in this list is what TDemoStackRequest::Item refers to, so index 0 is copy
        // 1.
        barcodes.push_back(copy.Barcode);
        // Every copy may be asked for (201), none is blocked (136); the
        // last is an atlas of 999 sheets.
        std::vector<TBERValue> details{GrsElement(201, 1, GrsNumber(1)), GrsElement(136, 1, GrsNumber(0))};
        // True for i = 9 only, the tenth copy, which no request row uses.
        if (i == kDemoStackItems + kDemoFreeStackItems - 1) details.push_back(GrsElement(16, 1, GrsNumber(999)));
        SetItemDetails(catalogue, item, details);
    }
    // The supplements nobody listed as items: requested as unlisted parts.
    TIsoRecord supplements;
    supplements.Leader = "00000nx  a2200000un 4500";
    supplements.Fields.push_back({"001", "0"});
    // Field 004 of a MARC holdings record names the bibliographic record it belongs to, here by
    // the id StoreRecord returned, so the title has to be stored first.
    supplements.Fields.push_back({"004", std::to_string(title)});
    supplements.Fields.push_back({"008", "2301010u    8   4001uueng0000000"});
    supplements.Fields.push_back({"852", DataField("01", {{'a', "HCL"}, {'b', std::to_string(kMainClosedStacks)},
                                                          {'h', "G 1050 .O8 Suppl."}, {'z', "Supplement sheets"}})});
    catalogue.StoreHoldings(-1, BuildIso(supplements));

    TDemoStackEvent slip = Event(5);
    slip.SlipLocation = "Main Closed Stacks";
    slip.Reprint = false;
    // Copied after the slip location is set, so it differs from the first print in the flag alone.
    TDemoStackEvent reprint = slip;
    reprint.Reprint = true;
    TDemoStackEvent issued = Event(11);
    issued.Secondary = false;
    TDemoStackEvent issuedToConsultant = Event(11);
    issuedToConsultant.Secondary = true;
    issuedToConsultant.PatronBarcode = "P0104";
    issuedToConsultant.PatronName = "Sven Vellum";
    issuedToConsultant.PatronType = "A";
    TDemoStackEvent reservation = Event(1);
    reservation.BoundHoldings = std::to_string(title);
    // Takes the new lapse day as an offset from today, at 17:00 like the lapse of the request
    // itself. For 5006 the last renewal(2) therefore gives the same stamp as its Lapse of 2.
    auto renewal = [&](double lapse) {
        TDemoStackEvent event = Event(6);
        event.Lapse = DeskStamp(day + lapse + EncodeTime(17, 0, 0, 0));
        return event;
    };
    // The second argument is the route before the change, the first the room after it. Request
    // 5009 goes to Reading Room North and then back, so its last re-route matches the Branch
    // Library room in its row.
    auto reRoute = [](int64_t room, const char* previous) {
        TDemoStackEvent event = Event(2);
        event.NewRoom = room;
        event.PreviousRoute = previous;
        return event;
    };
    // Used by 5012, whose row already points at index 0, the new copy; the old one, index 5,
    // survives only in this event.
    TDemoStackEvent changed = Event(4);
    changed.OldBarcode = barcodes[5];
    changed.NewBarcode = barcodes[0];

    // Statuses 0 to 11 each occur, 8 twice. Rows can depend on each other: 5003 is P0104's
    // reservation of item 2, which P0101 holds through 5004. Events must be listed in the order
    // they happened, since their place in the list sets their time. As an example, 5004 was placed
    // three days ago, lapses in four, has seat 1, and has left all three outbound stops with no
    // return route yet.
    const TDemoStackRequest requests[] = {
        {5001, 0, "P0101", 0, kBranchRoom, -1, 0, 7, 0, -1, {Event(0), slip}},
        {5002, 1, "P0102", 1, kBranchRoom, -1, -1, 9, 0, -1, {Event(0)}},
        {5003, 2, "P0104", 2, kReadingRoomNorth, -1, -1, 14, 0, -1, {reservation}},
        {5004, 3, "P0101", 2, kReadingRoomNorth, 1, -3, 4, 3, -1,
         {Event(0), reprint, Event(7), Event(8), Event(10), issued}},
        {5005, 4, "P0102", 3, kBranchRoom, -1, -4, 3, 3, -1, {Event(0), Event(7), Event(10), issuedToConsultant}},
        {5006, 5, "P0102", 4, kReadingRoomNorth, 2, -10, 2, 3, -1,
         {Event(0), Event(7), Event(10), renewal(-3), renewal(2)}},
        {5007, 6, "P0104", 5, kBranchRoom, -1, -2, 5, 3, -1, {Event(0), Event(7), Event(10)}},
        {5008, 7, "P0101", 1, kBranchRoom, -1, -12, -2, 3, -1, {Event(0), Event(7), Event(10)}},
        {5009, 8, "P0103", 5, kBranchRoom, -1, -20, -6, 0, -1,
         {Event(0), reRoute(kReadingRoomNorth, "Main Closed Stacks - Courtyard Way Station - Branch Library"),
          reRoute(kBranchRoom, "Main Closed Stacks - Courtyard Way Station - Reading Room North")}},
        {5010, 9, "P0104", 3, kReadingRoomNorth, -1, -6, 1, 0, -1, {Event(0), Event(3)}},
        {5011, 10, "P0101", 4, kBranchRoom, -1, -15, -8, 3, 1,
         {Event(0), Event(7), Event(10), issued, Event(12), Event(13), Event(9)}},
        {5012, 11, "P0102", 0, kBranchRoom, -1, -30, -20, 3, 3,
         {Event(0), changed, Event(7), Event(10), issued, renewal(-22), Event(15), Event(12), Event(13),
          Event(14)}},
        {5013, 8, "P0102", 1, kReadingRoomNorth, -1, -25, -10, 0, -1, {Event(0)}},
    };

    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Gives 0 for an unknown barcode instead of failing, so a mistyped patron in the table
        // would be written as patron 0. itemId behaves the same way.
        auto patronId = [&](const std::string& barcode) {
            TStatement find(db, "SELECT id FROM patrons WHERE barcode = ?");
            find.Bind(1, barcode);
            return find.Step() ? find.Int(0) : int64_t{0};
        };
        auto itemId = [&](const std::string& barcode) {
            TStatement find(db, "SELECT id FROM items WHERE barcode = ?");
            find.Bind(1, barcode);
            return find.Step() ? find.Int(0) : int64_t{0};
        };
        TStatement request(db, "INSERT INTO stack_requests(id, patron, item, status, from_location, to_location,"
                               " placed_at, lapses_at, seat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        TStatement stop(db, "INSERT INTO stack_stops(request, route, position, location, estimated_out, actual_out)"
                            " VALUES (?, ?, ?, ?, ?, ?)");
        // User and location are fixed values in the statement and take no parameter, so the bind
        // index is not the column's position: new_room is the sixth column but parameter 4.
        TStatement event(db, "INSERT INTO stack_events(request, at, type, user, location, new_room, previous_route,"
                             " patron_barcode, patron_name, patron_type, slip_location, reprint, lapse,"
                             " bound_holdings, secondary, old_barcode, new_barcode)"
                             " VALUES (?, ?, ?, 'sam', 10005, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Skips empty text so that the column gets no value rather than an empty string. The
        // statement is reused for each event, so this relies on Run dropping earlier bindings,
        // which SQLite's own reset does not do.
        auto text = [](TStatement& statement, int index, const std::string& value) {
            if (!value.empty()) statement.Bind(index, value);
        };
        for (const TDemoStackRequest& r : requests) {
            const TDateTime placed = day + r.Placed + EncodeTime(9, 30, 0, 0);
            request.Bind(1, r.Id).Bind(2, patronId(r.Patron)).Bind(3, itemId(barcodes[static_cast<size_t>(r.Item)]));
            request.Bind(4, int64_t{r.Status}).Bind(5, kMainClosedStacks).Bind(6, r.Room);
            request.Bind(7, DeskStamp(placed)).Bind(8, DeskStamp(day + r.Lapse + EncodeTime(17, 0, 0, 0)));
            // Seat 0 would be stored as a real seat; only a negative number leaves the column
            // unset.
            if (r.Seat >= 0) request.Bind(9, int64_t{r.Seat});
            request.Run();
            // Out: stacks, way station, room, each an hour apart; back the other way.
            const int64_t outbound[] = {kMainClosedStacks, kCourtyardWayStation, r.Room};
            for (int i = 0; i < 3; ++i) {
                // Dividing by 24.0 turns hours into days; an integer 24 would give 0 for each
                // stop. Placed at 9:30, the stops are estimated at 10:30, 11:30 and 12:30, and
                // those already left get an actual time ten minutes later.
                const TDateTime estimated = placed + (i + 1) / 24.0;
                stop.Bind(1, r.Id).Bind(2, int64_t{1}).Bind(3, int64_t{i + 1}).Bind(4, outbound[i]);
                stop.Bind(5, DeskStamp(estimated));
                if (i < r.OutboundLeft) stop.Bind(6, DeskStamp(estimated + 10.0 / 1440));
                stop.Run();
            }
            // With ReturnLeft at -1 the loop writes nothing, while 0 would write a return route
            // with no stop left. The stops are the outbound ones reversed, timed from midnight of
            // the lapse day: for 5011, with ReturnLeft 1, the room is estimated at 1:00 and left
            // at 1:05, and the other two stops have no actual time.
            for (int i = 0; r.ReturnLeft >= 0 && i < 3; ++i) {
                const TDateTime estimated = day + r.Lapse + (i + 1) / 24.0;
                stop.Bind(1, r.Id).Bind(2, int64_t{2}).Bind(3, int64_t{i + 1}).Bind(4, outbound[2 - i]);
                stop.Bind(5, DeskStamp(estimated));
                if (i < r.ReturnLeft) stop.Bind(6, DeskStamp(estimated + 5.0 / 1440));
                stop.Run();
            }
            int step = 0;
            for (const TDemoStackEvent& e : r.Events) {
                // Events follow each other by half an hour from the placing time, whatever they
                // describe. The ten events of 5012 run from 9:30 to 14:00 on the day it was
                // placed, its renewal among them.
                event.Bind(1, r.Id).Bind(2, DeskStamp(placed + (step++) / 48.0)).Bind(3, int64_t{e.Type});
                if (e.NewRoom) event.Bind(4, *e.NewRoom);
                text(event, 5, e.PreviousRoute);
                text(event, 6, e.PatronBarcode);
                text(event, 7, e.PatronName);
                text(event, 8, e.PatronType);
                text(event, 9, e.SlipLocation);
                if (e.Reprint) event.Bind(10, int64_t{*e.Reprint ? 1 : 0});
                text(event, 11, e.Lapse);
                text(event, 12, e.BoundHoldings);
                if (e.Secondary) event.Bind(13, int64_t{*e.Secondary ? 1 : 0});
                text(event, 14, e.OldBarcode);
                text(event, 15, e.NewBarcode);
                event.Run();
            }
        }
        // What single requests add: a last useful date and notes, form
        // inputs, a secondary consultation, a cancel reason, satisfaction.
        TStatement notes(db, "UPDATE stack_requests SET last_needed = ?, notes = ? WHERE id = 5002");
        notes.Bind(1, DeskStamp(day + 30 + EncodeTime(17, 0, 0, 0))).Bind(2, std::string("Fragile binding: use the cradle."));
        notes.Run();
        // The three inputs cover the three states of the flag: set, absent and cleared.
        DeskExec(db, "INSERT INTO stack_inputs(request, label, value, flag) VALUES (5007, 'Sheet', '14', 1),"
                     " (5007, 'Edition', '1923', NULL), (5007, 'Scale', '1:50000', 0)");
        // Matches the secondary issue event of 5005, which names the same patron P0104. The
        // consultation is due tomorrow at 16:00, before the request lapses in three days.
        TStatement consultant(db, "UPDATE stack_requests SET consultant = ?, consultant_due = ?,"
                                  " consultation_note = ?, consulted_by = ? WHERE id = 5005");
        consultant.Bind(1, patronId("P0104")).Bind(2, DeskStamp(day + 1 + EncodeTime(16, 0, 0, 0)));
        consultant.Bind(3, std::string("Comparing the 1923 soundings")).Bind(4, std::string("P0104"));
        consultant.Run();
        // Belongs to the request with status 9, whose last event is of type 3.
        DeskExec(db, "UPDATE stack_requests SET cancel_reason = 2, cancel_notes = 'Reader found a copy elsewhere'"
                     " WHERE id = 5010");
        DeskExec(db, "UPDATE stack_requests SET satisfied = 1 WHERE id = 5012");
        transaction.Commit();
    });
    AddDemoStackRequestHistory(catalogue);
    AddDemoStackScans(catalogue);
}

}  // namespace halvex::server
