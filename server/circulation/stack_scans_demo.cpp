// The scan demo: at each step of the routes a request waits for its scan
// (docs/server.md, "Closed-stack requests", the scan table).

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "server/catalogue.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_scans.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

constexpr int64_t kStacks = 10005, kWayStation = 10006, kRoomNorth = 10007, kBranch = 10001;
// Has to cover the largest Item in the table, which indexes the barcodes built in
// AddDemoStackScans.
constexpr int kScanItems = 13;

// How far a request has come, from which AddDemoStackScans derives its stops and events. PendingOf
// takes the lowest id, so ids also rank requests waiting for one item.
struct TScanDemoRequest {
    int64_t Id;
    int Status;
    const char* Patron;
    int Item;  // 1-13: 398000000002NN
    int64_t Room;
    // How many outbound stops already have a leaving time, not how many remain: 0 is still in the
    // stacks, 3 has reached the room.
    int OutboundLeft;
    // Counted like OutboundLeft along the reversed route: 1 is out of the room, 2 past the way
    // station too.
    int ReturnLeft;  // -1: no return route
};

// What each request waits for (at 10005 stacks, 10006 way station, 10007
// Reading Room North).
const TScanDemoRequest kScanRequests[] = {
    {5201, 0, "P0107", 1, kRoomNorth, 0, -1},   // dispatch from the stacks
    {5202, 0, "P0107", 2, kRoomNorth, 1, -1},   // the way station towards the room
    {5203, 0, "P0108", 3, kRoomNorth, 2, -1},   // receive from the stacks at the room
    {5204, 5, "P0108", 4, kRoomNorth, 3, -1},   // awaiting collection: Scan All
    {5205, 5, "P0108", 5, kRoomNorth, 3, -1},   // awaiting collection: Scan All
    {5206, 3, "P0107", 6, kRoomNorth, 3, -1},   // three items out to one reader
    {5207, 3, "P0107", 7, kRoomNorth, 3, -1},
    {5208, 3, "P0107", 8, kRoomNorth, 3, -1},
    {5209, 10, "P0109", 9, kRoomNorth, 3, 1},   // the way station towards the stacks
    {5210, 10, "P0109", 10, kRoomNorth, 3, 2},  // back into the stacks; 5214 then sets out
    {5211, 5, "P0103", 11, kRoomNorth, 3, -1},  // a child's membership at the room: 8039
    {5212, 2, "P0109", 13, kRoomNorth, 0, -1},  // P0109's reservation on 5213's item
    {5213, 5, "P0107", 13, kRoomNorth, 3, -1},  // to P0109 as secondary reader: 8017, back: 8021
    {5214, 2, "P0108", 10, kRoomNorth, 0, -1},  // a reservation waiting for 5210's item: 8027
    {5215, 0, "P0108", 12, kBranch, 2, -1},     // meant for the Branch, scanned at 10007: 8033
};

std::string ScanDemoTitle()
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxstacks3"});
    // MARC reads 008 by position, so the blanks count: the string is 40 characters long, with eng
    // at 35 to 37 counting from 0.
    record.Fields.push_back({"008", "230101s1931    fi            000 0 eng d"});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Bergfalk, Marten."}})});
    record.Fields.push_back(
        {"245", DataField("10", {{'a', "Soundings of the outer banks /"}, {'c', "Marten Bergfalk."}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Halvex :"}, {'b', "Harbour Press,"}, {'c', "1931."}})});
    return BuildIso(record);
}

}  // namespace

void AddDemoStackScans(TCatalogue& catalogue)
{
    TCirculation& desk = catalogue.Circulation();
    bool loaded = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        // P0107 is the first reader stored below, so its presence marks the demo as loaded and a
        // repeat call adds nothing.
        TStatement find(db, "SELECT COUNT(*) FROM patrons WHERE barcode = 'P0107'");
        loaded = find.Step() && find.Int(0) > 0;
    });
    if (loaded) return;
    const TDateTime now = desk.Now();
    const TDateTime day = std::floor(now);
    const struct {
        const char* Barcode;
        const char* Last;
        const char* First;
    } readers[] = {{"P0107", "Lantern", "Mira"}, {"P0108", "Sextant", "Otto"}, {"P0109", "Tern", "Tilda"}};
    for (const auto& reader : readers) {
        TPatronData patron;
        patron.Barcode = reader.Barcode;
        patron.LastName = reader.Last;
        patron.FirstName = reader.First;
        patron.Type = "A";
        patron.Expiry = FormatDateTime("yyyymmdd", now + 730);
        patron.City = "Halvex City";
        desk.AddPatron(patron);
    }
    const int64_t title = catalogue.StoreRecord(-1, ScanDemoTitle());
    std::vector<std::string> barcodes;
    for (int i = 1; i <= kScanItems; ++i) {
        TItemCopy copy;
        // Pads to two digits: 1 gives 39800000000201 and 13 gives 39800000000213.
        copy.Barcode = std::string("398000000002") + (i < 10 ? "0" : "") + std::to_string(i);
        copy.Location = static_cast<int>(kStacks);
        copy.ShelfLocation = static_cast<int>(kStacks);
        copy.Copy = i;
        copy.CallNumber = "G 1060 .S8";
        copy.ItemClass = 1;
        copy.LoanPeriod = 0;
        const int64_t item = catalogue.StoreItem(-1, title, copy);
        SetItemDetails(catalogue, item, {GrsElement(201, 1, GrsNumber(1)), GrsElement(136, 1, GrsNumber(0))});
        barcodes.push_back(copy.Barcode);
    }
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Gives 0 for a barcode that is not found. P0103 is not added here, so it has to exist
        // already for 5211 to have its reader.
        const auto idOf = [&](const char* sql, const std::string& key) {
            TStatement find(db, sql);
            find.Bind(1, key);
            return find.Step() ? find.Int(0) : int64_t{0};
        };
        TStatement request(db, "INSERT INTO stack_requests(id, patron, item, status, from_location, to_location,"
                               " placed_at, lapses_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        TStatement stop(db, "INSERT INTO stack_stops(request, route, position, location, estimated_out, actual_out)"
                            " VALUES (?, ?, ?, ?, ?, ?)");
        TStatement event(db, "INSERT INTO stack_events(request, at, type, user, location) VALUES (?, ?, ?, 'sam', ?)");
        for (const TScanDemoRequest& r : kScanRequests) {
            // Yesterday at 09:00, as day is today's midnight. The outbound steps count hours from
            // here and so lie in the past.
            const TDateTime placed = day - 1 + EncodeTime(9, 0, 0, 0);
            request.Bind(1, r.Id).Bind(2, idOf("SELECT id FROM patrons WHERE barcode = ?", r.Patron));
            request.Bind(3, idOf("SELECT id FROM items WHERE barcode = ?", barcodes[static_cast<size_t>(r.Item - 1)]));
            request.Bind(4, int64_t{r.Status}).Bind(5, kStacks).Bind(6, r.Room).Bind(7, DeskStamp(placed));
            // Six days ahead at 17:00, so none of the requests has lapsed when the demo is loaded.
            request.Bind(8, DeskStamp(day + 6 + EncodeTime(17, 0, 0, 0)));
            request.Run();
            const auto addEvent = [&](int type, int64_t location, int step) {
                event.Bind(1, r.Id).Bind(2, DeskStamp(placed + step / 24.0)).Bind(3, int64_t{type}).Bind(4, location);
                event.Run();
            };
            // A reservation starts with event 1, other requests with 0, which is kScanEventPlaced
            // in the scan code.
            addEvent(r.Status == 2 ? 1 : 0, kStacks, 0);
            // Reservations set out when the item is back in the stacks.
            if (r.Status == 2) continue;
            const int64_t outbound[] = {kStacks, kWayStation, r.Room};
            for (int i = 0; i < 3; ++i) {
                stop.Bind(1, r.Id).Bind(2, int64_t{1}).Bind(3, int64_t{i + 1}).Bind(4, outbound[i]);
                stop.Bind(5, DeskStamp(placed + (i + 1) / 24.0));
                // A stop without actual_out is still ahead. Request 5202 left stop 1 at 10:00;
                // stops 2 and 3 have just their estimates, 11:00 and 12:00.
                if (i < r.OutboundLeft) stop.Bind(6, DeskStamp(placed + (i + 1) / 24.0));
                stop.Run();
            }
            // One event for each stop left, in route order: kScanEventDispatched,
            // kScanEventWaystationToRoom and kScanEventFromStacks of stack_scans.cpp.
            const int outboundEvents[] = {7, 8, 10};
            for (int i = 0; i < r.OutboundLeft; ++i) addEvent(outboundEvents[i], outbound[i], i + 1);
            // Event 11 is an issue to a reader. Requests on the way back get one too, as if read
            // before their return.
            if (r.Status == 3 || r.ReturnLeft >= 0) addEvent(11, r.Room, 4);
            // A ReturnLeft of -1 skips the loop. Otherwise outbound is read backwards with today's
            // times, 08:00, 09:00 and 10:00; request 5209 has left 10007 and waits at 10006.
            for (int i = 0; r.ReturnLeft >= 0 && i < 3; ++i) {
                stop.Bind(1, r.Id).Bind(2, int64_t{2}).Bind(3, int64_t{i + 1}).Bind(4, outbound[2 - i]);
                stop.Bind(5, DeskStamp(day + (i + 8) / 24.0));
                if (i < r.ReturnLeft) stop.Bind(6, DeskStamp(day + (i + 8) / 24.0));
                stop.Run();
            }
            // 13 is leaving the room, 9 leaving the way station. ReturnLeft 1 gives the first, 2
            // gives both, and -1 none.
            const int returnEvents[] = {13, 9};
            for (int i = 0; i < r.ReturnLeft && i < 2; ++i) addEvent(returnEvents[i], outbound[2 - i], 5 + i);
        }
        // Requests, stops and events are committed together, after the whole table has been
        // stored.
        transaction.Commit();
    });
}

}  // namespace halvex::server
