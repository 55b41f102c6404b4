/*
 * Reserves order numbers as rows of a table and builds the replies to the two requests that ask
 * for one. Both requests settle on a number first and then go through the same reservation, which
 * refuses a number already present under its prefix. The id of the reserved row goes back to the
 * client, and the order desk later stores the order under that same id.
 */
#include "server/acquisitions/order_numbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kOrderDeskSubsystem = 4;
constexpr int kOrderDeskAddResponse = 1;
constexpr int kOrderDeskNumberRequest = 13;
constexpr int kOrderDeskRenewalRequest = 18;
constexpr int kOrderNumberTaken = 3101;
constexpr int64_t kFirstOrderNumber = 1;

struct TDemoOrderNumber {
    int64_t Id;
    int64_t Prefix;
    const char* Number;
};

// "100" may stand here twice because a number is unique only together with its prefix.
constexpr TDemoOrderNumber kDemoOrderNumbers[] = {
    {5001, 1, "100"},
    {5002, -1, "100"},
};

// At most 18 digits pass, so the std::stoll on such a text cannot run out of range.
bool IsPlainOrderNumber(const std::string& text)
{
    return !text.empty() && text.size() < 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool OrderNumberTaken(sqlite3* db, int64_t prefix, const std::string& number)
{
    TStatement find(db, "SELECT 1 FROM order_numbers WHERE prefix = ? AND number = ?");
    find.Bind(1, prefix).Bind(2, number);
    return find.Step();
}

// Only all-digit numbers count: with "100" and "100-1" present the next is "101", and a prefix
// without numbers starts at "1". The maximum is taken over parsed values because, compared as
// text, "99" would come after "100".
std::string NextOrderNumber(sqlite3* db, int64_t prefix)
{
    int64_t highest = kFirstOrderNumber - 1;
    TStatement numbers(db, "SELECT number FROM order_numbers WHERE prefix = ?");
    numbers.Bind(1, prefix);
    while (numbers.Step()) {
        const std::string number = numbers.Text(0);
        if (IsPlainOrderNumber(number)) highest = std::max<int64_t>(highest, std::stoll(number));
    }
    return std::to_string(highest + 1);
}

// Slot 0 of the request is echoed when it was sent.
TBERValue OrderDeskReply(const TBERValue& pdu, TBERValue body)
{
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kOrderDeskSubsystem, TBERValue::Choice(kOrderDeskAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// 1 in slot 0 marks a failure, where a reservation has 0; the diagnostic goes in slot 2.
TBERValue OrderNumberRefusal(const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(kOrderNumberTaken, text);
    return body;
}

// The number reserved, one transaction; a number already handed out is refused.
TBERValue ReserveOrderNumber(sqlite3* db, int64_t prefix, const std::string& number)
{
    TTransaction transaction(db);
    const std::string taken = "Order number " + number + " is already in use";
    if (OrderNumberTaken(db, prefix, number)) return OrderNumberRefusal(taken);
    TStatement insert(db, "INSERT INTO order_numbers(prefix, number) VALUES(?, ?)");
    insert.Bind(1, prefix).Bind(2, number);
    // The table's UNIQUE rule has the last word: an insert it turns down gets the same refusal as
    // the check above. Both refusals return without a commit.
    if (!insert.TryRun()) return OrderNumberRefusal(taken);
    // Read right after the insert, since another insert on the connection would change it.
    const int64_t id = sqlite3_last_insert_rowid(db);
    transaction.Commit();
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    body[1] = TBERValue::Integer(id);
    body[4] = TBERValue::Text(number);
    return body;
}

}  // namespace

void EnsureOrderNumbers(sqlite3* db)
{
    // Table and demo numbers are made in one transaction, so an existing table means that the
    // numbers went in with it.
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'order_numbers'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE order_numbers(id INTEGER PRIMARY KEY, prefix INTEGER NOT NULL, number TEXT NOT NULL, "
               "UNIQUE(prefix, number))")
        .Run();
    for (const TDemoOrderNumber& demo : kDemoOrderNumbers)
        TStatement(db, "INSERT INTO order_numbers(id, prefix, number) VALUES(?, ?, ?)")
            .Bind(1, demo.Id)
            .Bind(2, demo.Prefix)
            .Bind(3, std::string(demo.Number))
            .Run();
    AddDemoOrderNumbers(db);
    transaction.Commit();
}

TBERValue OrderNumberReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    if (PrivateSubsystemOf(privatePdu) != kOrderDeskSubsystem) return TBERValue();
    const int operation = PrivateOperationOf(privatePdu);
    if (operation != kOrderDeskNumberRequest && operation != kOrderDeskRenewalRequest) return TBERValue();
    const TBERValue& pdu = privatePdu.GetAlternative();
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrderNumbers(db);
        if (operation == kOrderDeskNumberRequest) {
            // Without a prefix in the request the number is reserved under -1.
            const int64_t prefix = SlotOf(request, 2).IsPresent() ? SlotOf(request, 2).GetInt() : -1;
            const std::string typed = SlotOf(request, 1).GetText();
            body = ReserveOrderNumber(db, prefix, typed.empty() ? NextOrderNumber(db, prefix) : typed);
            return;
        }
        // Renewals are numbered under prefix -1: for "100" the first is "100-1", and "100-2" once
        // that is taken.
        const std::string renewed = SlotOf(request, 0).GetText();
        int n = 1;
        while (OrderNumberTaken(db, -1, renewed + "-" + std::to_string(n))) ++n;
        body = ReserveOrderNumber(db, -1, renewed + "-" + std::to_string(n));
    });
    return OrderDeskReply(pdu, std::move(body));
}

}  // namespace halvex::server
