// The demo receipts' history, on the demo orders of the order desk
// (docs/server.md, "The receipt desk").

#include <sqlite3.h>

#include <string>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "server/acquisitions/acq_demo_orders.h"
#include "server/iso_record.h"
#include "utilities/date_time.h"
#include "server/acquisitions/receipts.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

struct TDemoReceiptCopy {
    int64_t Order;
    int64_t Line;
    int64_t Quantity;
    int64_t Status;  // 7: returned to the vendor
    int Day;         // of November 2026
    const char* Volume;
    int64_t Location;  // -1: none
    int64_t OrderQuantity;
};

const TDemoReceiptCopy kDemoReceiptCopies[] = {
    {5004, 1, 2, 1, 2, nullptr, -1, 3},       // 3 ordered, 2 received
    {5005, 1, 2, 1, 3, nullptr, -1, 2},       // received, then both returned
    {5005, 1, 2, 7, 9, nullptr, -1, 2},
    {5015, 1, 1, 1, 4, "v. 1", -1, 2},        // two volumes, one copy of the first
    {5016, 1, 1, 1, 5, nullptr, 10001, 1},    // the Branch's copy of three
    {5840, 1, 2, 1, 10, nullptr, 10000, 2},   // the customer's: Main's two in,
    {5840, 1, 1, 7, 12, nullptr, 10001, 2},   // one of the Branch's returned
};

struct TDemoGroupShare {
    int64_t Order;
    int64_t Line;
    int64_t Library;
    int64_t Ordered;
    int64_t Group;  // a row of acquisitions parameter 10055
};

// Dune's two copies of 5001, one for each library of group 1.
const TDemoGroupShare kDemoGroupShares[] = {
    {5001, 1, 10000, 1, 1},
    {5001, 1, 10001, 1, 1},
    // The receiving windows' order: three copies for Main, two for the Branch.
    {5260, 1, 10000, 3, 1},
    {5260, 1, 10001, 2, 1},
};

// The protocol DateTime of a day of November 2026, midnight.
TBERValue DemoReceiptDay(int day)
{
    namespace bt = ber_tables;
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(11);
    monthAndDay[1] = TBERValue::Integer(day);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(2026);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    result[1] = TBERValue::Sequence(bt::T62);
    return result;
}

}  // namespace

void AddDemoReceiptOrders(TCatalogue& catalogue)
{
    bool made = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement marker(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'receipt_demo_orders'");
        made = marker.Step();
    });
    if (made) return;
    // Copies of 5002 (one line of Collected Poems) under numbers of their own.
    const auto copyOf = [&](const std::string& number, int64_t copies, int64_t source = 5002,
                            std::vector<std::string> volumes = {}) {
        TDemoDeskOrder order;
        order.Number = number;
        order.Source = source;
        order.Copies = copies;
        order.Volumes = std::move(volumes);
        return AddDemoDeskOrder(catalogue, order);
    };
    const int64_t five = copyOf("AB / 1200", 5);
    const int64_t other = copyOf("CD / 1200", 1);
    // Volumes "10" and "9" as the order lists them; one copy of "9" is in.
    const int64_t numbered = copyOf("VOL / 910", 2, 5015, {"10", "9"});
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        TStatement(db, "CREATE TABLE IF NOT EXISTS receipt_demo_orders(id INTEGER NOT NULL)").Run();
        for (const int64_t id : {five, other, numbered})
            if (id >= 0) TStatement(db, "INSERT INTO receipt_demo_orders(id) VALUES(?)").Bind(1, id).Run();
        // One received entry of the order's first line.
        const auto received = [db](int64_t order, int64_t quantity, int day, bool newBookList, const char* volume,
                                   int64_t ordered) {
            const TTagEntry date{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &ber_tables::T63, nullptr, 0, 0};
            TStatement insert(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, received, new_book_list, "
                                  "condition, volume, order_quantity, direct) VALUES(?, 1, ?, 1, ?, ?, 1, ?, ?, 0)");
            insert.Bind(1, order).Bind(2, quantity).BindBlob(3, EncodeValue(DemoReceiptDay(day), date));
            insert.Bind(4, int64_t{newBookList});
            if (volume) insert.Bind(5, std::string(volume));
            insert.Bind(6, ordered).Run();
        };
        if (five >= 0) received(five, 3, 6, true, nullptr, 5);  // 5 ordered, 3 received
        // The requested order: 3 of its 5 copies are in.
        TStatement requested(db, "SELECT id FROM orders WHERE id = ? AND number = ?");
        requested.Bind(1, kDemoRequestedOrder).Bind(2, std::string("AB/") + kDemoRequestedNumber);
        if (requested.Step()) received(kDemoRequestedOrder, 3, 8, false, nullptr, 5);
        if (numbered >= 0) received(numbered, 1, 7, false, "9", 2);
        transaction.Commit();
    });
}

int64_t AddDemoRequestedReceipt(TCatalogue& catalogue)
{
    // A title of its own without copies: its waiting request traps nothing
    // at check-in and no other demo counts it.
    TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields.push_back({"001", "hxreceipt1"});
    title.Fields.push_back({"008", "261101s2026    xx            000 0 eng d"});
    title.Fields.push_back({"100", DataField("1 ", {{'a', "Marsh, Idun."}})});
    title.Fields.push_back({"245", DataField("14", {{'a', "The quillwort handbook."}})});
    const int64_t bib = catalogue.StoreRecord(-1, BuildIso(title));
    TDemoDeskOrder order;
    order.Number = kDemoRequestedNumber;
    order.Prefix = 1;
    order.Id = kDemoRequestedOrder;
    order.Source = 5003;
    order.Copies = 5;
    order.Bib = bib;
    order.Title = "The quillwort handbook";
    order.Free = true;
    order.SourceStates = true;
    if (AddDemoDeskOrder(catalogue, order) < 0) return -1;
    const TDateTime now = Now();
    catalogue.WithDatabase([&](sqlite3* db) {
        // A title-level hold of Quinn Quist (P0017), waiting at the Main Library.
        TStatement(db, "INSERT INTO requests(patron, record, item, type, level, status, pickup, placed_at, expires)"
                       " SELECT id, ?, NULL, 1, 1, 1, 10000, ?, ? FROM patrons WHERE barcode = 'P0017'")
            .Bind(1, bib)
            .Bind(2, FormatDateTime("yyyymmddhhnnss", now - 2))
            .Bind(3, FormatDateTime("yyyymmdd", now + 60))
            .Run();
    });
    return bib;
}

void AddDemoReceiptCopies(sqlite3* db)
{
    const TTagEntry date{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &ber_tables::T63, nullptr, 0, 0};
    for (const TDemoReceiptCopy& demo : kDemoReceiptCopies) {
        TStatement insert(db,
                          "INSERT INTO receipt_copies(order_id, line, quantity, status, received, new_book_list, "
                          "condition, volume, ship_to, location, order_quantity, direct) "
                          "VALUES(?, ?, ?, ?, ?, 0, 1, ?, ?, ?, ?, 0)");
        insert.Bind(1, demo.Order).Bind(2, demo.Line).Bind(3, demo.Quantity).Bind(4, demo.Status);
        insert.BindBlob(5, EncodeValue(DemoReceiptDay(demo.Day), date));
        if (demo.Volume) insert.Bind(6, std::string(demo.Volume));
        if (demo.Location != -1) insert.Bind(7, int64_t{1}).Bind(8, demo.Location);
        insert.Bind(9, demo.OrderQuantity);
        insert.Run();
    }
    for (const TDemoGroupShare& share : kDemoGroupShares)
        TStatement(db, "INSERT INTO receipt_distribution(order_id, line, library, ordered, distributed, grp) "
                       "VALUES(?, ?, ?, ?, 0, ?)")
            .Bind(1, share.Order)
            .Bind(2, share.Line)
            .Bind(3, share.Library)
            .Bind(4, share.Ordered)
            .Bind(5, share.Group)
            .Run();
}

}  // namespace halvex::server
