// The demo receipts' history, on the demo orders of the order desk
// (docs/server.md, "The receipt desk").

#include <sqlite3.h>

#include <string>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "server/order_numbers.h"
#include "server/orders.h"
#include "server/receipts.h"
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

// A private acquisitions request of the order desk, as the client sends it.
TBERValue DemoDeskRequest(int operation, TBERValue body)
{
    TBERValue pdu = TBERValue::Sequence(ber_tables::PrivatePDU);
    pdu[1] = TBERValue::Choice(4, TBERValue::Choice(operation, std::move(body)));
    return TBERValue::Choice(200, std::move(pdu));
}

// The add response's order id; -1 when the desk refused.
int64_t DemoAddedId(const TBERValue& reply)
{
    const TBERValue& body = PrivateOperationRecordOf(reply);
    return SlotOf(body, 0).IsPresent() && SlotOf(body, 0).GetInt() == 0 && SlotOf(body, 1).IsPresent()
               ? SlotOf(body, 1).GetInt()
               : -1;
}

// An order like the source (5002: one line of Collected Poems) under a
// number of its own and with that many copies, reserved and added through
// the order desk; volumes, when given, rename the line's volume parts.
int64_t AddDemoReceiptOrder(TCatalogue& catalogue, const std::string& number, int64_t copies, int64_t source = 5002,
                            const std::vector<std::string>& volumes = {})
{
    namespace bt = ber_tables;
    TBERValue reserve = TBERValue::Sequence(bt::T317);
    reserve[0] = TBERValue::Integer(1);
    reserve[1] = TBERValue::Text(number);
    reserve[2] = TBERValue::Integer(-1);
    const int64_t id = DemoAddedId(OrderNumberReply(catalogue, DemoDeskRequest(13, std::move(reserve))));
    if (id < 0) return -1;
    TBERValue presented = PresentOrder(catalogue, source, kOrderRecordOid, "F", nullptr, "");
    if (presented.GetChoice() != 1) return -1;
    const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
    TBERValue header = record[1];
    header[11] = TBERValue::Text(number);
    header[24].Clear();  // the process states are the desk's
    std::vector<TBERValue> lines;
    for (const TBERValue& line : record[2].Items()) {
        TBERValue added = line;
        added[0] = TBERValue::Integer(0);       // a new line
        added[26] = TBERValue::Integer(copies);  // [27] copies
        if (!volumes.empty()) {  // [36] the volume parts: [1] copies of each, [2] its designation
            std::vector<TBERValue> parts(added[35].Items().begin(), added[35].Items().end());
            for (size_t i = 0; i < parts.size() && i < volumes.size(); ++i) {
                parts[i][0] = TBERValue::Integer(copies);
                parts[i][1] = TBERValue::Text(volumes[i]);
            }
            added[35] = TBERValue::SequenceOf(std::move(parts));
        }
        lines.push_back(std::move(added));
    }
    TBERValue add = TBERValue::Sequence(bt::T277);
    add[0] = TBERValue::Integer(id);
    add[1] = std::move(header);
    add[2] = TBERValue::SequenceOf(std::move(lines));
    add[3] = TBERValue::Integer(0);
    add[4] = TBERValue::Boolean(true);
    static const int demoSession = 0;
    return DemoAddedId(OrderDeskReply(catalogue, {&demoSession, "alice", "", nullptr}, DemoDeskRequest(2, std::move(add))));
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
    const int64_t five = AddDemoReceiptOrder(catalogue, "AB / 1200", 5);
    const int64_t other = AddDemoReceiptOrder(catalogue, "CD / 1200", 1);
    // Volumes "10" and "9" as the order lists them; one copy of "9" is in.
    const int64_t numbered = AddDemoReceiptOrder(catalogue, "VOL / 910", 2, 5015, {"10", "9"});
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        TStatement(db, "CREATE TABLE IF NOT EXISTS receipt_demo_orders(id INTEGER NOT NULL)").Run();
        for (const int64_t id : {five, other, numbered})
            if (id >= 0) TStatement(db, "INSERT INTO receipt_demo_orders(id) VALUES(?)").Bind(1, id).Run();
        if (five >= 0) {  // 5 ordered, 3 received
            const TTagEntry date{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &ber_tables::T63, nullptr, 0, 0};
            TStatement(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, received, new_book_list, "
                           "condition, order_quantity, direct) VALUES(?, 1, 3, 1, ?, 1, 1, 5, 0)")
                .Bind(1, five)
                .BindBlob(2, EncodeValue(DemoReceiptDay(6), date))
                .Run();
        }
        if (numbered >= 0) {
            const TTagEntry date{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &ber_tables::T63, nullptr, 0, 0};
            TStatement(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, received, new_book_list, "
                           "condition, volume, order_quantity, direct) VALUES(?, 1, 1, 1, ?, 0, 1, '9', 2, 0)")
                .Bind(1, numbered)
                .BindBlob(2, EncodeValue(DemoReceiptDay(7), date))
                .Run();
        }
        transaction.Commit();
    });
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
