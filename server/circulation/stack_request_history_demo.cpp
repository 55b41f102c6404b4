// The demo's long stack-request history: one reader's 35 requests for a
// second title by the closed-stack demo's author, over two months, so that a
// request list pages past 10 and 20 and its dates span two months.

#include <sqlite3.h>

#include <cmath>
#include <string>

#include "server/catalogue.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace {

// A demo route runs 10005, 10006 and then its room, which is 10001 or 10007.
constexpr int64_t kHistoryStacks = 10005, kHistoryWayStation = 10006, kHistoryBranch = 10001,
                  kHistoryReadingRoomNorth = 10007;
constexpr int kHistoryRequests = 35;
// The ids are given outright and run from 5101 to 5135 for 35 requests, so other requests must
// stay out of that range.
constexpr int64_t kFirstHistoryRequest = 5101;

std::string HistoryDemoTitle()
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxstacks2"});
    record.Fields.push_back({"008", "230101s1931    fi            000 0 eng d"});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Ostrander, Ilse."}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Tide tables of the northern skerries /"}, {'c', "Ilse Ostrander."}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Halvex :"}, {'b', "Harbour Press,"}, {'c', "1931."}})});
    return BuildIso(record);
}

}  // namespace

// Stores the reader, the title and its three items first, because the request rows need their ids.
// The requests with their stops and events then follow in one transaction.
void AddDemoStackRequestHistory(TCatalogue& catalogue)
{
    TCirculation& desk = catalogue.Circulation();
    // A whole day without its time, so that the ten o'clock added below falls at 10:00 whatever
    // the time at which the demo is loaded.
    const TDateTime day = std::floor(desk.Now());
    TPatronData patron;
    patron.Barcode = "P0106";
    patron.LastName = "Ledger";
    patron.FirstName = "Hilda";
    patron.Type = "A";
    patron.Expiry = FormatDateTime("yyyymmdd", desk.Now() + 730);
    patron.City = "Halvex City";
    desk.AddPatron(patron);
    const int64_t title = catalogue.StoreRecord(-1, HistoryDemoTitle());
    std::vector<int64_t> items;
    for (int i = 0; i < 3; ++i) {
        TItemCopy copy;
        // Gives the barcodes 39800000000111, 39800000000112 and 39800000000113.
        copy.Barcode = "3980000000011" + std::to_string(i + 1);
        copy.Location = static_cast<int>(kHistoryStacks);
        copy.ShelfLocation = static_cast<int>(kHistoryStacks);
        copy.Copy = i + 1;
        copy.CallNumber = "G 1051 .O8";
        copy.ItemClass = 1;
        copy.LoanPeriod = 0;
        const int64_t item = catalogue.StoreItem(-1, title, copy);
        // A placement demands that element 201 is 1 and refuses an item whose element 136 is 1, so
        // these two values keep the copies open to new stack requests.
        SetItemDetails(catalogue, item, {GrsElement(201, 1, GrsNumber(1)), GrsElement(136, 1, GrsNumber(0))});
        items.push_back(item);
    }
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        TStatement find(db, "SELECT id FROM patrons WHERE barcode = 'P0106'");
        const int64_t reader = find.Step() ? find.Int(0) : 0;
        TStatement request(db, "INSERT INTO stack_requests(id, patron, item, status, from_location, to_location,"
                               " placed_at, lapses_at, satisfied) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        TStatement stop(db, "INSERT INTO stack_stops(request, route, position, location, estimated_out, actual_out)"
                            " VALUES (?, ?, ?, ?, ?, ?)");
        TStatement event(db, "INSERT INTO stack_events(request, at, type, user, location) VALUES (?, ?, ?, 'sam', ?)");
        for (int n = 0; n < kHistoryRequests; ++n) {
            const int64_t id = kFirstHistoryRequest + n;
            // Oldest first, one every other day across two months; the last
            // few are still under way.
            const TDateTime placed = day - 2.0 * (kHistoryRequests - 1 - n) + EncodeTime(10, 0, 0, 0);
            // The two newest (n = 33 and 34) stay at status 0. Of the others n = 3, 10, 17, 24 and
            // 31 are canceled (9), and the remaining 28 are complete (11).
            const int status = n >= kHistoryRequests - 2 ? 0 : n % 7 == 3 ? 9 : 11;
            const int64_t room = n % 2 == 0 ? kHistoryBranch : kHistoryReadingRoomNorth;
            request.Bind(1, id).Bind(2, reader).Bind(3, items[static_cast<size_t>(n % 3)]).Bind(4, int64_t{status});
            request.Bind(5, kHistoryStacks).Bind(6, room).Bind(7, DeskStamp(placed)).Bind(8, DeskStamp(placed + 7));
            request.Bind(9, int64_t{status == 11 ? 1 : 0});
            request.Run();
            const int64_t outbound[] = {kHistoryStacks, kHistoryWayStation, room};
            for (int i = 0; i < 3; ++i) {
                // The stops are an hour apart: a request placed at 10:00 is estimated out at
                // 11:00, 12:00 and 13:00.
                const TDateTime estimated = placed + (i + 1) / 24.0;
                stop.Bind(1, id).Bind(2, int64_t{1}).Bind(3, int64_t{i + 1}).Bind(4, outbound[i]);
                stop.Bind(5, DeskStamp(estimated));
                // Ten minutes after the estimate, 13:10 at the last stop. The delivered date is
                // read from that stop's actual time, so the canceled and current requests have
                // none and drop out of a filter by delivery.
                if (status == 11) stop.Bind(6, DeskStamp(estimated + 10.0 / 1440));
                stop.Run();
            }
            event.Bind(1, id).Bind(2, DeskStamp(placed)).Bind(3, int64_t{0}).Bind(4, kHistoryStacks).Run();
            // Half a day after placing is 22:00 of the same day; the 0.2 of a complete request is
            // 4.8 hours, or 14:48.
            if (status == 9) event.Bind(1, id).Bind(2, DeskStamp(placed + 0.5)).Bind(3, int64_t{3}).Bind(4, room).Run();
            if (status == 11) event.Bind(1, id).Bind(2, DeskStamp(placed + 0.2)).Bind(3, int64_t{11}).Bind(4, room).Run();
        }
        transaction.Commit();
    });
}

}  // namespace halvex::server
