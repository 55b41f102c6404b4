/*
 * Builds demo orders by copying an order the desk already has and sending the copy back through
 * the desk's own request handling. The source is presented as a record, a number and id are
 * reserved, the header and lines are edited in place of the source's values, and the result goes
 * out as an add request. The reservation has to come before the add, because the add carries the
 * reserved id. A refusal at one of these steps comes back as -1.
 */
#include "server/acquisitions/acq_demo_orders.h"

#include <sqlite3.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/acquisitions/order_numbers.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

namespace bt = ber_tables;

// Element n of an order line (T276 numbers its elements from 1).
constexpr size_t DemoLineSlot(int element) { return static_cast<size_t>(element - 1); }

// A private acquisitions request of the order desk, as the client sends it.
TBERValue DemoDeskRequest(int operation, TBERValue body)
{
    TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
    // The operation number is the choice inside the private PDU: 13 reserves a number and 2 adds
    // an order.
    pdu[1] = TBERValue::Choice(4, TBERValue::Choice(operation, std::move(body)));
    return TBERValue::Choice(200, std::move(pdu));
}

// The add response's id; -1 when the desk refused.
int64_t DemoAddedId(const TBERValue& reply)
{
    const TBERValue& body = PrivateOperationRecordOf(reply);
    // Element 0 must be present and 0 before element 1 counts as the id, so a reply lacking either
    // one is taken as a refusal.
    return SlotOf(body, 0).IsPresent() && SlotOf(body, 0).GetInt() == 0 && SlotOf(body, 1).IsPresent()
               ? SlotOf(body, 1).GetInt()
               : -1;
}

// Without a given id the desk's reserve request chooses one and reports it in the reply. A given
// id is written straight into order_numbers, after making sure the table is there, and a failed
// insert turns into -1.
int64_t ReserveDemoNumber(TCatalogue& catalogue, const TDemoDeskOrder& demo)
{
    if (demo.Id < 0) {
        TBERValue reserve = TBERValue::Sequence(bt::T317);
        reserve[0] = TBERValue::Integer(1);
        reserve[1] = TBERValue::Text(demo.Number);
        reserve[2] = TBERValue::Integer(demo.Prefix);
        return DemoAddedId(OrderNumberReply(catalogue, DemoDeskRequest(13, std::move(reserve))));
    }
    bool reserved = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrderNumbers(db);
        TStatement insert(db, "INSERT INTO order_numbers(id, prefix, number) VALUES(?, ?, ?)");
        insert.Bind(1, demo.Id).Bind(2, demo.Prefix).Bind(3, demo.Number);
        reserved = insert.TryRun();
    });
    return reserved ? demo.Id : -1;
}

}  // namespace

int64_t AddDemoDeskOrder(TCatalogue& catalogue, const TDemoDeskOrder& demo)
{
    (void)OrderSummary(catalogue, -1);  // the desk's tables, with its demo orders
    TBERValue presented = PresentOrder(catalogue, demo.Source, kOrderRecordOid, "F", nullptr, "");
    // Checked before the reservation, so a source that can't be presented uses up no number.
    if (presented.GetChoice() != 1) return -1;
    const int64_t id = ReserveDemoNumber(catalogue, demo);
    if (id < 0) return -1;
    const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
    TBERValue header = record[1];
    // With a prefix the number shows as the source's: "AB/" and the rest.
    const std::string sourceNumber = circ_wire::Text(header, bt::T273, 11);
    // A source number "AB/1200" yields "AB/", and with Number "CL-5120" the header shows
    // "AB/CL-5120". Without a slash find returns npos, npos + 1 wraps to 0, and the prefix is
    // empty.
    const std::string prefixText = sourceNumber.substr(0, sourceNumber.find('/') + 1);
    header[11] = TBERValue::Text(demo.Prefix == -1 ? demo.Number : prefixText + demo.Number);
    if (demo.Vendor != -1) {
        header[0] = TBERValue::Integer(demo.Vendor);
        header[1] = TBERValue::Text(demo.VendorName);
    }
    header[24].Clear();  // the process states are the desk's
    std::vector<TBERValue> lines;
    for (const TBERValue& line : record[2].Items()) {
        TBERValue added = line;
        added[DemoLineSlot(1)] = TBERValue::Integer(0);  // a new line
        added[DemoLineSlot(27)] = TBERValue::Integer(demo.Copies);
        if (demo.Free) added[DemoLineSlot(6)] = ProtocolMoney(0, "EUR");
        if (demo.Bib != -1) added[DemoLineSlot(10)] = TBERValue::Integer(demo.Bib);
        if (!demo.Title.empty()) added[DemoLineSlot(12)] = TBERValue::Text(demo.Title);
        if (!demo.Volumes.empty()) {  // [36] the volume parts: [1] copies of each, [2] its designation
            std::vector<TBERValue> parts(added[DemoLineSlot(36)].Items().begin(), added[DemoLineSlot(36)].Items().end());
            // Stops at the shorter of the two lists: surplus parts keep the source's designation
            // and copies, and surplus names are ignored.
            for (size_t i = 0; i < parts.size() && i < demo.Volumes.size(); ++i) {
                parts[i][0] = TBERValue::Integer(demo.Copies);
                parts[i][1] = TBERValue::Text(demo.Volumes[i]);
            }
            added[DemoLineSlot(36)] = TBERValue::SequenceOf(std::move(parts));
        }
        lines.push_back(std::move(added));
    }
    // The given lines start from the first line as already edited above, so the order's Bib, Title
    // and Free price carry over to a line that sets none of its own. Copies is the exception: it
    // is taken from the given line in each case.
    if (!demo.Lines.empty() && !lines.empty()) {
        // Held as a value of its own, since clear() destroys the element it came from.
        const TBERValue first = lines.front();
        lines.clear();
        int64_t number = 1;
        for (const TDemoDeskLine& given : demo.Lines) {
            TBERValue added = first;
            // Each line its own number, so that its receipt entries are its own.
            added[DemoLineSlot(8)] = TBERValue::Integer(number++);
            added[DemoLineSlot(27)] = TBERValue::Integer(given.Copies);
            if (given.Price >= 0) added[DemoLineSlot(6)] = ProtocolMoney(given.Price, given.Currency);
            if (given.Bib != -1) added[DemoLineSlot(10)] = TBERValue::Integer(given.Bib);
            if (!given.Title.empty()) added[DemoLineSlot(12)] = TBERValue::Text(given.Title);
            lines.push_back(std::move(added));
        }
    }
    TBERValue add = TBERValue::Sequence(bt::T277);
    add[0] = TBERValue::Integer(id);
    add[1] = std::move(header);
    add[2] = TBERValue::SequenceOf(std::move(lines));
    add[3] = TBERValue::Integer(0);
    add[4] = TBERValue::Boolean(true);
    // Static, so its address is the same on each call and stays valid for as long as the desk may
    // hold it.
    static const int demoSession = 0;
    const int64_t added =
        DemoAddedId(OrderDeskReply(catalogue, {&demoSession, "alice", "", nullptr}, DemoDeskRequest(2, std::move(add))));
    // The new row has to exist before its states can be overwritten, so this follows a successful
    // add and goes directly to the orders table.
    if (added >= 0 && demo.SourceStates)
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement(db, "UPDATE orders SET states = (SELECT states FROM orders WHERE id = ?) WHERE id = ?")
                .Bind(1, demo.Source)
                .Bind(2, added)
                .Run();
        });
    return added;
}

}  // namespace halvex::server
