// The order desk of the stand-in server: finding and presenting orders,
// adding under reserved numbers, lines matched by position, the encumbrance
// rules, locks, cancelling, deleting, renewing, sending and marking orders
// as ordered, and the demo orders' states.

#include "server/acquisitions/orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/acquisitions/order_entry_ids.h"
#include "server/acquisitions/order_numbers.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/int_unit.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;
using circ_wire::F;
using circ_wire::R;

// Alternatives of the private request that Pdu wraps. Ask sends the two number operations to
// OrderNumberReply and the others to OrderDeskReply.
constexpr int kModify = 2, kSend = 12, kNumber = 13, kRenewalNumber = 18, kSetOrdered = 16;
// Account ids of the demo data. The expected results below lean on their state there: kOldStock is
// disabled, and kGeneral may be overdrawn by a margin.
constexpr int64_t kFiction = 3, kOldStock = 4, kGeneral = 1, kBooks = 2;

// A private acquisitions request as it arrives: through the codec.
TBERValue Pdu(int operation, TBERValue body)
{
    // Encoding and decoding again means that the handlers see what a client's bytes would give
    // them, so a field that the codec drops or rejects shows up here.
    TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
    pdu[1] = TBERValue::Choice(4, TBERValue::Choice(operation, std::move(body)));
    return DecodePDU(EncodePDU(TBERValue::Choice(200, std::move(pdu))));
}

// The body of a reply, after the codec.
TBERValue BodyOf(const TBERValue& reply)
{
    const TBERValue decoded = DecodePDU(EncodePDU(reply));
    // Unwraps the reply step by step: the outer choice, slot 1 of the private PDU, then the
    // subsystem and the operation around the body.
    return decoded.GetAlternative()[1].GetAlternative().GetAlternative();
}

// 0 means saved, 1 refused. A saved order can still carry a diagnostic as a warning, so Status and
// Condition are checked separately.
int64_t Status(const TBERValue& addBody) { return addBody[0].GetInt(); }
// -1 says that no diagnostic is present, which keeps "no condition" apart from each real condition
// number.
int Condition(const TBERValue& body, size_t slot = 2)
{
    const TBERValue& diag = body[slot];
    return diag.IsPresent() ? static_cast<int>(diag.GetAlternative()[1].GetInt()) : -1;
}

// Brings an amount to two decimals whatever scale the codec returns: 685 at scale 1 becomes 6850,
// and 23456 at scale 3 becomes 2345, the rest cut off.
int64_t Hundredths(const TBERValue& intUnit)
{
    TIntUnitRecord record = IntUnitFromBER(intUnit);
    const TDecimalAmount value = TCurrencyUnit(&record).GetValue();
    int64_t digits = value.Digits;
    for (int32_t scale = value.Scale; scale < 2; ++scale) digits *= 10;
    for (int32_t scale = value.Scale; scale > 2; --scale) digits /= 10;
    return digits;
}

// The amount is given in hundredths: Money(1850) is 18.50.
TBERValue Money(int64_t hundredths, const std::string& currency = "EUR")
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

// Each test gets a new fixture and with it an empty in-memory catalogue that fills with the demo
// data, so changes do not leak between tests. The helpers go through the public entry points and
// the codec. Expected encumbrances are mostly written as differences from a value read first,
// because the demo orders already charge the accounts.
class OrderDesk : public ::testing::Test {
protected:
    OrderDesk() { parameters_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt"); }

    TCatalogue& Cat() { return *store_; }
    // The session is told apart by its address. The default is this fixture's owner_, so two
    // callers that differ just by user share one session; a test that needs another session passes
    // the address of a variable of its own.
    TOrderDeskCaller Caller(const void* session = nullptr, const std::string& user = "alice")
    {
        return {session ? session : &owner_, user, "", &parameters_};
    }
    // Without a caller the request comes from alice in the fixture's session.
    TBERValue Ask(int operation, TBERValue body, const TOrderDeskCaller* caller = nullptr)
    {
        const TBERValue pdu = Pdu(operation, std::move(body));
        if (operation == kNumber || operation == kRenewalNumber) return BodyOf(OrderNumberReply(Cat(), pdu));
        return BodyOf(OrderDeskReply(Cat(), caller ? *caller : Caller(), pdu));
    }
    // The order record as presented, through the codec.
    TBERValue Record(int64_t id, const std::string& profile = "")
    {
        const TBERValue presented = PresentOrder(Cat(), id, kOrderRecordOid, "F", &parameters_, profile);
        // A diagnostic gives an empty value, so a test can check IsPresent before reading fields.
        if (presented.GetChoice() != 1) return TBERValue();
        // Tells the codec to treat the presented external as a T68 sequence. Slot 0 of the decoded
        // value then holds the order record as its content.
        const TTagEntry entry{16, 0, false, TTagKind::TTbSeq, false, &bt::T68, nullptr, 0, 0};
        return DecodeValue(EncodeValue(presented.GetAlternative(), entry), entry)[0].GetContent();
    }
    // Has to return by value: R refers into the temporary record, which is gone once this
    // statement ends.
    TBERValue Header(int64_t id) { return R(Record(id), bt::T278, 2); }
    std::vector<TBERValue> Lines(int64_t id)
    {
        // Kept in a variable because the line list below is a reference into it.
        const TBERValue record = Record(id);
        const TBERValue& lines = R(record, bt::T278, 3);
        return {lines.Items().begin(), lines.Items().end()};
    }
    // Reads the account row anew at each call, so a value taken before a request can be compared
    // with one taken after it. -1 means that there is no such account.
    int64_t Encumbrance(int64_t account)
    {
        for (const TAccountRow& row : AccountRows(Cat()))
            if (row.Id == account) return row.Encumbrance;
        return -1;
    }
    int64_t Free(int64_t account)
    {
        // Worked out from the row's three sums: an allocation of 1000 with 300 encumbered and 200
        // spent leaves 500.
        for (const TAccountRow& row : AccountRows(Cat()))
            if (row.Id == account) return row.Allocation - row.Encumbrance - row.Expenditure;
        return -1;
    }
    // A number reserved under prefix 1 ("AB/<number>"); its row's id.
    int64_t Reserve(const std::string& number)
    {
        TBERValue request = TBERValue::Sequence(bt::T317);
        request[0] = TBERValue::Integer(1);
        request[1] = TBERValue::Text(number);
        request[2] = TBERValue::Integer(1);
        const TBERValue body = Ask(kNumber, std::move(request));
        // An id comes back just when the reservation succeeded, so tests assert that it is above 0
        // before they add the order.
        return Status(body) == 0 ? body[1].GetInt() : -1;
    }
    // Actions as the tests use them: 0 adds, 1 updates, 2 deletes, 4 unlocks, 5 cancels, 6 renews,
    // 7 is the limited update. A null header or line list leaves the element out of the request,
    // which is not the same as an empty list: the lock test has an update with an empty list
    // refused and one without a list saved.
    static TBERValue Modify(int64_t id, int action, const TBERValue* header, const std::vector<TBERValue>* lines,
                            bool confirmed = false)
    {
        TBERValue request = TBERValue::Sequence(bt::T277);
        F(request, bt::T277, 0) = TBERValue::Integer(id);
        if (header) F(request, bt::T277, 1) = *header;
        if (lines) F(request, bt::T277, 2) = TBERValue::SequenceOf(*lines);
        F(request, bt::T277, 3) = TBERValue::Integer(action);
        F(request, bt::T277, 4) = TBERValue::Boolean(confirmed);
        return request;
    }
    // A new order of one line charged in full to the account.
    TBERValue AddOne(const std::string& number, int64_t account, int64_t price, bool confirmed = false)
    {
        // Demo order 5002 is the pattern, so that fields the test does not care about hold
        // plausible values. The tests that need more control copy it in the same way.
        TBERValue header = Header(5002);
        F(header, bt::T273, 11) = TBERValue::Text("AB/" + number);
        F(header, bt::T273, 28) = TBERValue::Integer(1);
        TBERValue line = Lines(5002)[0];
        // Element 1 of a line says what happens to it: 0 new, 1 changed, 2 deleted, 6 renewed. A
        // line read from a stored order has to be turned into a new one before it can be added.
        F(line, bt::T276, 1) = TBERValue::Integer(0);
        F(line, bt::T276, 6) = Money(price);
        // One copy, so that the expected encumbrance equals the price.
        F(line, bt::T276, 27) = TBERValue::Integer(1);
        // Redirects the first charge of the copied line and leaves its share as it is.
        F(F(line, bt::T276, 13)[0], bt::T255, 1) = TBERValue::Integer(account);
        const std::vector<TBERValue> lines = {line};
        return Ask(kModify, Modify(-1, 0, &header, &lines, confirmed));
    }
    // Slots count from 0 while the element numbers in the handler count from 1: selection[0] is
    // element 1, the code. The location, element 3, is left out, so orders of each location are
    // considered.
    static TBERValue SendRequest(int kind, int code, TBERValue value)
    {
        TBERValue selection = TBERValue::Sequence(bt::T315);
        selection[0] = TBERValue::Integer(code);
        selection[1] = std::move(value);
        TBERValue request = TBERValue::Sequence(bt::T316);
        request[0] = TBERValue::Integer(kind);
        request[1] = std::move(selection);
        return request;
    }
    static std::vector<int64_t> SentIds(const TBERValue& body)
    {
        // Takes ids from the result list without looking at each result's own status, so an order
        // listed as not sent is included as well.
        std::vector<int64_t> ids;
        for (const TBERValue& result : body[1].Items()) ids.push_back(result[0].GetInt());
        return ids;
    }
    TBERValue SetOrdered(int kind, std::vector<std::pair<int64_t, int>> pairs)
    {
        // Each pair is an order id and its flag; flag 0 asks for marking, 1 leaves the order
        // alone.
        std::vector<TBERValue> items;
        for (const auto& [id, flag] : pairs) {
            TBERValue pair = TBERValue::Sequence(bt::T281);
            pair[0] = TBERValue::Integer(id);
            pair[1] = TBERValue::Integer(flag);
            items.push_back(std::move(pair));
        }
        TBERValue request = TBERValue::Sequence(bt::T282);
        request[0] = TBERValue::Integer(kind);
        request[1] = TBERValue::SequenceOf(std::move(items));
        return Ask(kSetOrdered, std::move(request));
    }

    // Held by pointer so that table-driven tests can replace the catalogue for each case.
    std::unique_ptr<TCatalogue> store_ = std::make_unique<TCatalogue>(":memory:");
    TParameterTable parameters_;
    const int owner_ = 0;
};

// Covers the exact, prefixed, case-blind and truncated forms of a number term, the id search, and
// the refusal of a use the order search does not know.
TEST_F(OrderDesk, FindsOrdersByNumberAndById)
{
    TRecordIds paging;
    // The fifty demo orders 5310 to 5359, numbered PG-5310 and up after the prefix; the results
    // have to come in id order.
    for (int64_t id = 5310; id < 5360; ++id) paging.push_back(id);
    struct TCase {
        int Use;
        std::string Term;
        TRecordIds Found;
        bool Truncated = false;
    } cases[] = {
        {kUseOrderNumber, "100", {5001, 5002}},  // a bare number also matches after a prefix
        {kUseOrderNumber, "AB/100", {5001}},
        {kUseOrderNumber, "ab/100", {5001}},
        {kUseOrderNumber, "D-03", {5003}},
        {kUseOrderNumber, "XX/100", {}},
        {kUseOrderId, "5013", {5013}},
        {kUseOrderId, "5013x", {}},
        // Right truncation: every number starting so, after the prefix too.
        {kUseOrderNumber, "PG-53", paging, true},
        {kUseOrderNumber, "ab/pg-53", paging, true},
        {kUseOrderNumber, "PG-5359", {5359}, true},
        {kUseOrderNumber, "PG-53", {}},  // without truncation the whole number counts
        {kUseOrderNumber, "PG_53", {}, true},  // "_" is a character here, no wildcard
        {kUseOrderNumber, "PG-53%", {}, true},
    };
    for (const TCase& c : cases) {
        TTermQuery query;
        query.Use = c.Use;
        query.Term = c.Term;
        query.RightTruncation = c.Truncated;
        EXPECT_EQ(SearchOrders(Cat(), query), c.Found) << c.Use << " " << c.Term;
    }
    // A known use that orders do not support must raise condition 114; an empty result would look
    // like a search without hits.
    TTermQuery title;
    title.Use = kUseTitle;
    title.Term = "Dune";
    try {
        SearchOrders(Cat(), title);
        ADD_FAILURE() << "use 4 answered";
    } catch (const ESearchError& e) {
        EXPECT_EQ(e.GetCondition(), 114);
    }
}

TEST_F(OrderDesk, PresentsTheOrderRecordWithItsStatesAndAccess)
{
    const TBERValue record = Record(5001);
    ASSERT_TRUE(record.IsPresent());
    EXPECT_EQ(R(record, bt::T278, 1).GetInt(), 5001);
    const TBERValue& header = R(record, bt::T278, 2);
    EXPECT_EQ(R(header, bt::T273, 11).GetText(), "AB/100");
    ASSERT_EQ(R(header, bt::T273, 24).GetCount(), 1u);
    EXPECT_EQ(R(header, bt::T273, 24)[0].GetInt(), 11);  // Approved
    EXPECT_EQ(R(record, bt::T278, 3).GetCount(), 2u);
    // A line at the Rare Books Room, which clerks do not have.
    EXPECT_FALSE(R(Record(5016, "librarian"), bt::T278, 5).GetBool());
    EXPECT_TRUE(R(Record(5016, "clerk"), bt::T278, 5).GetBool());
    EXPECT_FALSE(R(Record(5001, "clerk"), bt::T278, 5).GetBool());
    // The diagnostic comes in two cases: a record syntax other than the order syntax, and an order
    // id that does not exist.
    EXPECT_EQ(PresentOrder(Cat(), 5001, "1.2.840.10003.5.10", "F", &parameters_, "").GetChoice(), 2);
    EXPECT_EQ(PresentOrder(Cat(), 4999, kOrderRecordOid, "F", &parameters_, "").GetChoice(), 2);
}

// Guards the demo data itself: states 0 to 11 must each occur among orders 5001 to 5016, and what
// these orders charge must fit into each account's encumbrance.
TEST_F(OrderDesk, DemoOrdersShowEveryStateWithinTheAccountsEncumbrance)
{
    std::set<int> states;
    std::map<int64_t, int64_t> charged;
    for (int64_t id = 5001; id <= 5016; ++id) {
        const TOrderSummary summary = OrderSummary(Cat(), id);
        ASSERT_EQ(summary.Id, id);
        states.insert(summary.States.begin(), summary.States.end());
        for (const auto& [account, amount] : summary.Encumbered) charged[account] += amount;
    }
    for (int state = 0; state <= 11; ++state) EXPECT_TRUE(states.count(state)) << "no demo order in state " << state;
    // At most, not equal: the accounts may hold charges of other orders besides these sixteen.
    for (const auto& [account, amount] : charged)
        EXPECT_LE(amount, Encumbrance(account)) << "account " << account;
}

TEST_F(OrderDesk, AddsUnderAReservedNumberOnce)
{
    // The reservation's row id becomes the order's id when the number is used, which the check of
    // added[1] relies on.
    const int64_t reserved = Reserve("N-1");
    ASSERT_GT(reserved, 0);
    const int64_t before = Encumbrance(kFiction);
    const TBERValue added = AddOne("N-1", kFiction, 1234);
    ASSERT_EQ(Status(added), 0) << Condition(added) << " " << added[2].GetAlternative()[2].GetText();
    EXPECT_EQ(added[1].GetInt(), reserved);
    EXPECT_EQ(added[4].GetText(), "AB/N-1");
    EXPECT_EQ(Encumbrance(kFiction), before + 1234);
    EXPECT_EQ(R(Header(reserved), bt::T273, 11).GetText(), "AB/N-1");
    EXPECT_EQ(Lines(reserved).size(), 1u);

    // A used number and one never reserved are refused alike. The last check shows that neither
    // attempt charged the account: just the first 1234 remains.
    const TBERValue again = AddOne("N-1", kFiction, 1234);
    EXPECT_EQ(Condition(again), 3101);
    const TBERValue unreserved = AddOne("N-2", kFiction, 1234);
    EXPECT_EQ(Condition(unreserved), 3101);
    EXPECT_EQ(Encumbrance(kFiction), before + 1234);
}

TEST_F(OrderDesk, EncumbranceRules)
{
    // Read once before the loop. It holds for each case because each starts from a new catalogue
    // with the same demo data.
    const int64_t generalFree = Free(kGeneral);  // 10 % over-encumbrance allowed
    // The table shows the order of the rules. Confirming overrides a shortage but never a disabled
    // account in these cases, and an account left low is saved with a warning, status 0 with
    // condition 17003. For kGeneral the price is 10000 above what is free, and exactly that is
    // reported as needed.
    struct TCase {
        const char* What;
        int64_t Account;
        int64_t Price;
        bool Confirmed;
        int64_t Status;
        int Condition;  // -1 none
        int Kind;       // of the first failure; -1 none
        int64_t Needed;
    } cases[] = {
        {"disabled", kOldStock, 1000, false, 1, 3216, 0, 0},
        {"disabled, confirmed", kOldStock, 1000, true, 1, 3216, 0, 0},
        {"too little", kFiction, 500000, false, 1, 3209, 1, 45050},
        {"too little, confirmed", kFiction, 500000, true, 0, -1, -1, 0},
        {"within the allowance", kGeneral, generalFree + 10000, false, 1, 18001, 3, 10000},
        {"within the allowance, confirmed", kGeneral, generalFree + 10000, true, 0, -1, -1, 0},
        {"left low", kFiction, 420000, false, 0, 17003, 2, 0},
        {"plenty", kBooks, 1000, false, 0, -1, -1, 0},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A case that succeeds encumbers its account, which would shift the free amount for the
        // next one.
        store_ = std::make_unique<TCatalogue>(":memory:");
        const std::string number = "E-" + std::to_string(++n);
        ASSERT_GT(Reserve(number), 0);
        const int64_t before = Encumbrance(c.Account);
        const TBERValue body = AddOne(number, c.Account, c.Price, c.Confirmed);
        EXPECT_EQ(Status(body), c.Status);
        EXPECT_EQ(Condition(body), c.Condition);
        const TBERValue& failures = body[3];
        EXPECT_EQ(failures.IsPresent(), c.Kind != -1);
        if (failures.IsPresent()) {
            ASSERT_GE(failures.GetCount(), 1u);
            const TBERValue& first = failures[0];
            EXPECT_EQ(R(first, bt::T268, 5).GetInt(), c.Kind);
            EXPECT_EQ(R(first, bt::T268, 2).GetInt(), c.Account);
            EXPECT_EQ(R(first, bt::T268, 1).GetCount(), 1u);  // the line that charges it
            const TBERValue& needed = R(first, bt::T268, 6);
            // The needed amount can be absent from a failure; the table writes that as 0.
            EXPECT_EQ(needed.IsPresent() ? Hundredths(needed) : 0, c.Needed);
        }
        // A refused order must leave the account untouched; a saved one adds its price in full,
        // also when it came with a warning.
        EXPECT_EQ(Encumbrance(c.Account), before + (c.Status == 0 ? c.Price : 0));
    }
}

// The funds keep euros: a line priced in another currency encumbers its
// amount at the demo's conversion values (USD 0.92, SEK 0.088), its
// discount converted too, half to even on the cent.
TEST_F(OrderDesk, ALineInAnotherCurrencyEncumbersTheFundInEuros)
{
    // The discount is converted apart from the price and then taken off: 2500 USD cents give 2300,
    // 250 give 230, leaving 2070. At 1840 the product is 1692.8, rounded to 1693, and a single
    // cent at 0.92 still counts as 1.
    const struct {
        const char* Currency;
        int64_t Price, Discount;
        int64_t Encumbered;
    } cases[] = {
        {"EUR", 2500, 250, 2250},
        {"USD", 2500, 250, 2070},   // 23.00 - 2.30
        {"USD", 1840, 0, 1693},     // 16.928
        {"SEK", 10000, 0, 880},
        {"USD", 1, 0, 1},           // 0.0092
        {"XYZ", 1234, 0, 1234},     // unknown: one to one
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Currency) + " " + std::to_string(c.Price));
        store_ = std::make_unique<TCatalogue>(":memory:");
        const std::string number = "C-" + std::to_string(++n);
        ASSERT_GT(Reserve(number), 0);
        const int64_t before = Encumbrance(kBooks);
        TBERValue header = Header(5002);
        F(header, bt::T273, 11) = TBERValue::Text("AB/" + number);
        F(header, bt::T273, 28) = TBERValue::Integer(1);
        F(header, bt::T273, 26) = TBERValue::Text(c.Currency);
        TBERValue line = Lines(5002)[0];
        F(line, bt::T276, 1) = TBERValue::Integer(0);
        F(line, bt::T276, 6) = Money(c.Price, c.Currency);
        F(line, bt::T276, 41) = Money(c.Discount, c.Currency);
        // Element 42 is emptied so that what the demo line holds there cannot mix with the
        // discount set in element 41.
        F(line, bt::T276, 42) = TBERValue();
        F(line, bt::T276, 27) = TBERValue::Integer(1);
        F(F(line, bt::T276, 13)[0], bt::T255, 1) = TBERValue::Integer(kBooks);
        const std::vector<TBERValue> lines = {line};
        // Confirmed, so that a shortage on the account does not turn the conversion test into a
        // refusal.
        const TBERValue body = Ask(kModify, Modify(-1, 0, &header, &lines, true));
        ASSERT_EQ(Status(body), 0);
        EXPECT_EQ(Encumbrance(kBooks), before + c.Encumbered);
    }
}

// The server pairs the lines sent with the stored ones by place, so a client must send each stored
// line, deleted ones included, and put new lines after them.
TEST_F(OrderDesk, UpdateMatchesLinesByPosition)
{
    const int64_t before = Encumbrance(kBooks);
    std::vector<TBERValue> lines = Lines(5001);
    ASSERT_EQ(lines.size(), 2u);
    const TBERValue header = Header(5001);

    // One line fewer than the order has: refused, nothing changes.
    const std::vector<TBERValue> shorter = {lines[0]};
    EXPECT_EQ(Condition(Ask(kModify, Modify(5001, 1, &header, &shorter))), 224);
    EXPECT_EQ(Lines(5001).size(), 2u);

    // The second line sent as deleted, a new third one added at its end.
    F(lines[1], bt::T276, 1) = TBERValue::Integer(2);
    // Copied from the first line and set to one copy, which is why it charges 25.00.
    TBERValue added = lines[0];
    F(added, bt::T276, 1) = TBERValue::Integer(0);
    F(added, bt::T276, 12) = TBERValue::Text("Added Title");
    F(added, bt::T276, 27) = TBERValue::Integer(1);
    lines.push_back(added);
    const TBERValue saved = Ask(kModify, Modify(5001, 1, &header, &lines));
    ASSERT_EQ(Status(saved), 0) << Condition(saved);
    const std::vector<TBERValue> now = Lines(5001);
    // Still two: the deleted line left and the added one moved up behind "Dune".
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(R(now[0], bt::T276, 12).GetText(), "Dune");
    EXPECT_EQ(R(now[1], bt::T276, 12).GetText(), "Added Title");
    // 18.50 of the deleted line given back, 25.00 of the new one charged.
    EXPECT_EQ(Encumbrance(kBooks), before - 1850 + 2500);

    // A new line in the place of a stored one.
    std::vector<TBERValue> misplaced = Lines(5001);
    // Marked as new while it stands where a stored line is expected, so the whole update is
    // refused.
    F(misplaced[0], bt::T276, 1) = TBERValue::Integer(0);
    EXPECT_EQ(Condition(Ask(kModify, Modify(5001, 1, &header, &misplaced))), 224);
}

TEST_F(OrderDesk, ASavedOrderNamesWhoOrderedIt)
{
    // Added by bob without a name: ordered by bob.
    ASSERT_GT(Reserve("OB-1"), 0);
    // Another user in the same session, so what changes is the name and not the lock owner.
    const TOrderDeskCaller bob = Caller(nullptr, "bob");
    TBERValue header = Header(5002);
    F(header, bt::T273, 11) = TBERValue::Text("AB/OB-1");
    F(header, bt::T273, 28) = TBERValue::Integer(1);
    F(header, bt::T273, 17) = TBERValue::Text("");
    TBERValue line = Lines(5002)[0];
    F(line, bt::T276, 1) = TBERValue::Integer(0);
    const std::vector<TBERValue> lines = {line};
    const TBERValue added = Ask(kModify, Modify(-1, 0, &header, &lines), &bob);
    ASSERT_EQ(Status(added), 0) << Condition(added);
    EXPECT_EQ(R(Header(added[1].GetInt()), bt::T273, 17).GetText(), "bob");

    // A stored order that names no one, saved with an empty name: ordered by
    // the one who made it; saved again by another, it stays so.
    TBERValue stored = Header(5001);
    F(stored, bt::T273, 17) = TBERValue::Text("");
    const std::vector<TBERValue> storedLines = Lines(5001);
    // Saved by bob, though the order was made by someone else; the next save, by alice, sends the
    // same empty name. The name must stay equal through both.
    ASSERT_EQ(Status(Ask(kModify, Modify(5001, 1, &stored, &storedLines), &bob)), 0);
    const std::string orderedBy = R(Header(5001), bt::T273, 17).GetText();
    EXPECT_FALSE(orderedBy.empty());
    ASSERT_EQ(Status(Ask(kModify, Modify(5001, 1, &stored, &storedLines))), 0);
    EXPECT_EQ(R(Header(5001), bt::T273, 17).GetText(), orderedBy);
}

// Quantity and title are both changed in the request. The quantity is taken over, the title is
// ignored without an error, and the encumbrance rises by 22.00 for the larger quantity.
TEST_F(OrderDesk, LimitedUpdateTakesOnlyWhatMayChange)
{
    std::vector<TBERValue> lines = Lines(5003);
    F(lines[0], bt::T276, 1) = TBERValue::Integer(1);
    F(lines[0], bt::T276, 27) = TBERValue::Integer(2);
    F(lines[0], bt::T276, 12) = TBERValue::Text("Renamed");
    const TBERValue header = Header(5003);
    const int64_t before = Encumbrance(kBooks);
    ASSERT_EQ(Status(Ask(kModify, Modify(5003, 7, &header, &lines))), 0);
    const TBERValue line = Lines(5003)[0];
    EXPECT_EQ(R(line, bt::T276, 27).GetInt(), 2);
    EXPECT_EQ(R(line, bt::T276, 12).GetText(), "Station Eleven");
    EXPECT_EQ(Encumbrance(kBooks), before + 2200);
}

TEST_F(OrderDesk, AnotherSessionsLockRefusesChangesUntilItIsGiven)
{
    TRecordLocks& locks = Cat().GetLocks();
    // Its value equals owner_'s, and it is the address that makes this a different session.
    const int other = 0;
    const TOrderDeskCaller bob = Caller(&other, "bob");
    std::string holder;
    ASSERT_TRUE(locks.Lock(TRecordLocks::TKind::Order, 5002, &other, "bob", holder));
    const TBERValue header = Header(5002);
    const TBERValue refused = Ask(kModify, Modify(5002, 1, &header, nullptr));
    EXPECT_EQ(Condition(refused), 2);
    EXPECT_NE(refused[2].GetAlternative()[2].GetText().find("bob"), std::string::npos);
    // Deleting respects the lock as updating does.
    EXPECT_EQ(Condition(Ask(kModify, Modify(5002, 2, nullptr, nullptr))), 2);
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 4, nullptr, nullptr), &bob)), 0);
    EXPECT_FALSE(locks.IsLocked(TRecordLocks::TKind::Order, 5002));
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 1, &header, nullptr))), 0);

    // An unlock may name the order by its number ("AB/100"). A refusal names
    // the order by that number too, not by its id.
    ASSERT_TRUE(locks.Lock(TRecordLocks::TKind::Order, 5001, &other, "bob", holder));
    const TBERValue first = Header(5001);
    const TBERValue named = Ask(kModify, Modify(5001, 1, &first, nullptr));
    EXPECT_EQ(Condition(named), 2);
    EXPECT_EQ(named[2].GetAlternative()[2].GetText(), "order AB/100 is locked by bob");
    // 100 is sent where an order id belongs. It is the number part of "AB/100", so order 5001 is
    // the one unlocked.
    EXPECT_EQ(Status(Ask(kModify, Modify(100, 4, nullptr, nullptr), &bob)), 0);
    EXPECT_FALSE(locks.IsLocked(TRecordLocks::TKind::Order, 5001));

    // A save gives the saver's own lock free; a refused one keeps it.
    ASSERT_TRUE(locks.Lock(TRecordLocks::TKind::Order, 5002, &owner_, "alice", holder));
    const std::vector<TBERValue> none;
    // The empty line list gets the save refused for a reason other than the lock, which shows that
    // a failed save does not release it.
    EXPECT_EQ(Condition(Ask(kModify, Modify(5002, 1, &header, &none))), 224);
    EXPECT_TRUE(locks.IsLocked(TRecordLocks::TKind::Order, 5002));
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 1, &header, nullptr))), 0);
    EXPECT_FALSE(locks.IsLocked(TRecordLocks::TKind::Order, 5002));
}

TEST_F(OrderDesk, TheOrderDiagnosticSwitchRefusesTheNextChangeOnce)
{
    const TBERValue header = Header(5002);
    SetOrderDiagnostic(Cat(), 3309);
    // An unlock is not a change: it passes and leaves the switch set.
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 4, nullptr, nullptr))), 0);
    const TBERValue refused = Ask(kModify, Modify(5002, 1, &header, nullptr));
    EXPECT_EQ(Condition(refused), 3309);
    EXPECT_EQ(refused[2].GetAlternative()[2].GetText(), "Condition 3309 (test switch --order-diag)");
    // The same request again: the switch was used up by the refusal.
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 1, &header, nullptr))), 0);
    // 0 clears it.
    SetOrderDiagnostic(Cat(), 5502);
    SetOrderDiagnostic(Cat(), 0);
    EXPECT_EQ(Status(Ask(kModify, Modify(5002, 1, &header, nullptr))), 0);
}

TEST_F(OrderDesk, SendsApprovedOrdersAndMarksThemOrdered)
{
    // Code 1 takes no notice of the value, so the 0 here is a filler for the required choice.
    const TBERValue all = Ask(kSend, SendRequest(0, 1, TBERValue::Choice(1, TBERValue::Integer(0))));
    ASSERT_EQ(all[0].GetInt(), 0);
    // The approved demo orders, the order request window's 5023, the
    // acquisitions day's 5302 and the send-orders demo's 5400-5403 too.
    EXPECT_EQ(SentIds(all), (std::vector<int64_t>{5001, 5016, 5023, 5302, 5400, 5401, 5402, 5403}));
    const TBERValue& first = all[1][0];
    EXPECT_EQ(R(first, bt::T279, 5).GetText(), "AB/100");
    EXPECT_EQ(R(first, bt::T279, 6).GetInt(), 101);
    // 68.50 in all: 50.00 for the first line and 18.50 for the second.
    EXPECT_EQ(Hundredths(R(first, bt::T279, 7)), 6850);
    EXPECT_EQ(OrderSummary(Cat(), 5001).States, (std::vector<int>{11}));  // sending marks nothing

    // A vendor without approved orders gives an empty list with no refusal, unlike an order number
    // that was already sent.
    const TBERValue byVendor = Ask(kSend, SendRequest(0, 3, TBERValue::Choice(1, TBERValue::Integer(1))));
    EXPECT_TRUE(SentIds(byVendor).empty());
    const TBERValue sent = Ask(kSend, SendRequest(0, 2, TBERValue::Choice(3, TBERValue::Text("D-03"))));
    EXPECT_EQ(Condition(sent), 3207);
    // An order asked for by number that is not approved is listed as not
    // sent, with why; nothing else is.
    const TBERValue unapproved = Ask(kSend, SendRequest(0, 2, TBERValue::Choice(3, TBERValue::Text("AB/CV-5021"))));
    ASSERT_EQ(unapproved[0].GetInt(), 0);
    EXPECT_EQ(SentIds(unapproved), (std::vector<int64_t>{5021}));
    const TBERValue& refused = unapproved[1][0];
    EXPECT_EQ(R(refused, bt::T279, 2).GetInt(), 1);
    EXPECT_EQ(R(refused, bt::T279, 5).GetText(), "AB/CV-5021");
    const TBERValue& why = R(refused, bt::T279, 4).GetAlternative();
    EXPECT_EQ(why[1].GetInt(), 3208);
    EXPECT_EQ(why[2].GetText(), "Order AB/CV-5021 is not approved and was not sent");

    // 5016 carries flag 1 and must stay approved, while 5001 changes in the same request.
    ASSERT_EQ(Status(SetOrdered(0, {{5001, 0}, {5016, 1}})), 0);
    const TOrderSummary ordered = OrderSummary(Cat(), 5001);
    EXPECT_EQ(ordered.States, (std::vector<int>{0}));
    EXPECT_EQ(ordered.Status, 2);  // the first status of type 5
    EXPECT_EQ(ordered.LineStatuses, (std::vector<int64_t>{2, 2}));
    EXPECT_EQ(OrderSummary(Cat(), 5016).States, (std::vector<int>{11}));
    // Order 5001 was due at the start of the test. Now that it is marked, asking for it by number
    // answers "already sent".
    EXPECT_EQ(Condition(Ask(kSend, SendRequest(0, 2, TBERValue::Choice(3, TBERValue::Text("AB/100"))))), 3207);
}

TEST_F(OrderDesk, CancelsAndSendsTheCancellations)
{
    // Not sent yet: cancelled at once.
    const int64_t books = Encumbrance(kBooks);
    // An order not yet sent goes straight to state 5 and gives its 30.00 back; there is no vendor
    // message to wait for.
    ASSERT_EQ(Status(Ask(kModify, Modify(5002, 5, nullptr, nullptr))), 0);
    EXPECT_EQ(OrderSummary(Cat(), 5002).States, (std::vector<int>{5}));
    EXPECT_EQ(OrderSummary(Cat(), 5002).Status, 7);
    EXPECT_EQ(Encumbrance(kBooks), books - 3000);

    // Sent: the cancellation waits to be sent.
    ASSERT_EQ(Status(Ask(kModify, Modify(5003, 5, nullptr, nullptr))), 0);
    EXPECT_EQ(OrderSummary(Cat(), 5003).States, (std::vector<int>{0, 6}));
    const TBERValue cancellations = Ask(kSend, SendRequest(1, 1, TBERValue::Choice(1, TBERValue::Integer(0))));
    // 5003 is here because of the cancellation just above; the other two wait in the demo data.
    EXPECT_EQ(SentIds(cancellations), (std::vector<int64_t>{5003, 5012, 5404}));
    // The condition depends on how the orders were chosen: 3236 for one asked for by number, 3238
    // for a wider selection that finds nothing.
    EXPECT_EQ(Condition(Ask(kSend, SendRequest(1, 2, TBERValue::Choice(3, TBERValue::Text("AB/100"))))), 3236);
    EXPECT_EQ(Condition(Ask(kSend, SendRequest(1, 3, TBERValue::Choice(1, TBERValue::Integer(1))))), 3238);

    ASSERT_EQ(Status(SetOrdered(1, {{5003, 0}, {5012, 0}})), 0);
    EXPECT_EQ(OrderSummary(Cat(), 5003).States, (std::vector<int>{5}));
    // Its remaining line still encumbers, so the order stays ordered and is partially cancelled,
    // whereas 5003 had nothing left and lost its ordered state.
    EXPECT_EQ(OrderSummary(Cat(), 5012).States, (std::vector<int>{0, 4}));  // one line still on order
    EXPECT_EQ(Condition(Ask(kModify, Modify(5011, 5, nullptr, nullptr))), 224);  // nothing left to cancel
}

TEST_F(OrderDesk, DeletesWithItsReasonAndGivesTheEncumbranceBack)
{
    const int64_t books = Encumbrance(kBooks);
    TBERValue request = Modify(5002, 2, nullptr, nullptr);
    F(request, bt::T277, 5) = TBERValue::Text("Ordered twice");
    ASSERT_EQ(Status(Ask(kModify, std::move(request))), 0);
    // The summary's Id of -1 is how a missing order shows. A later change to it answers condition
    // 14.
    EXPECT_EQ(OrderSummary(Cat(), 5002).Id, -1);
    EXPECT_EQ(Encumbrance(kBooks), books - 3000);
    EXPECT_EQ(Condition(Ask(kModify, Modify(5002, 1, nullptr, nullptr))), 14);
}

TEST_F(OrderDesk, RenewsASerialUnderItsRenewalNumber)
{
    TBERValue ask = TBERValue::Sequence(bt::T318);
    ask[0] = TBERValue::Text("AB/S-13");
    const TBERValue number = Ask(kRenewalNumber, std::move(ask));
    // The renewal number is the old one with a counter added. It has to be asked for first, since
    // the renewal below is saved under it.
    ASSERT_EQ(number[4].GetText(), "AB/S-13-1");
    TBERValue header = Header(5013);
    F(header, bt::T273, 11) = TBERValue::Text("AB/S-13-1");
    std::vector<TBERValue> lines = Lines(5013);
    F(lines[0], bt::T276, 1) = TBERValue::Integer(6);
    const int64_t serials = Encumbrance(5);
    // The request names the order being renewed, 5013, while the reply carries the id of the new
    // one, which is the id reserved with the number.
    const TBERValue renewed = Ask(kModify, Modify(5013, 6, &header, &lines));
    ASSERT_EQ(Status(renewed), 0) << Condition(renewed);
    EXPECT_EQ(renewed[1].GetInt(), number[1].GetInt());
    TTermQuery query;
    query.Use = kUseOrderNumber;
    query.Term = "AB/S-13-1";
    EXPECT_EQ(SearchOrders(Cat(), query), (TRecordIds{number[1].GetInt()}));
    // The renewal charges its own 120.00 on top of what the old order holds.
    EXPECT_EQ(Encumbrance(5), serials + 12000);
    EXPECT_EQ(OrderSummary(Cat(), 5013).States, (std::vector<int>{0}));  // the renewed order stays
}

// YAZ's own client finds a demo order by its number and takes its record in
// the order syntax.
TEST(OrderDeskYaz, YazClientFindsADemoOrderByNumber)
{
    // Runs over a real connection and without the fixture, so it needs the server's own demo data
    // and a yaz-client that can be started.
    testing::TTestServer server;
    const auto run = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                           "\nbase DEFAULT-ORDERS\nformat 1.2.840.10003.5.1000.24.1\n"
                                           "find @attr 1=5001 AB/100\nshow 1\nclose\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Number of hits: 1"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Record type: 1.2.840.10003.5.1000.24.1"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Records: 1"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace halvex::server

namespace halvex::server {
namespace {

// Takes over the fixture unchanged; the separate name groups the tests of the send-orders demo,
// ids 5400 to 5419.
class OrderDeskBulk : public OrderDesk {};

TEST_F(OrderDeskBulk, FindsAVendorsOrdersByStatusTypeAndByDates)
{
    // Relation 3 is equality, 4 "on or after", 2 "on or before". Uses 1011 and 5058 read the same
    // order date. A vendor term that is no number finds nothing instead of failing.
    struct TCase {
        int Use;
        std::string Term;
        int Relation;
        TRecordIds Found;
    } cases[] = {
        {kUseOrderVendor, "262", 3, {5403, 5405, 5406}},
        {kUseOrderVendor, "26x", 3, {}},
        {1011, "20261204", 3, {5403}},
        {1011, "20261206", 4, {5405, 5406}},
        {5058, "20261201", 2, {5400, 5407}},
        {5060, "20261204", 4, {}},  // no cancel dates in the demo
    };
    for (const TCase& c : cases) {
        TTermQuery query;
        query.Use = c.Use;
        query.Term = c.Term;
        query.Relation = c.Relation;
        TRecordIds found = SearchOrders(Cat(), query);
        // Only the send-orders demo's rows are compared here.
        std::erase_if(found, [](int64_t id) { return id < 5400 || id > 5419; });
        EXPECT_EQ(found, c.Found) << c.Use << " " << c.Term;
    }
    TTermQuery type;
    type.Use = kUseOrderStatusType;
    type.Term = "4";  // Approved
    // This search has an entry point of its own because it needs the parameters: they say which
    // type each status id belongs to.
    TRecordIds approved = SearchOrdersOfStatusType(Cat(), &parameters_, type);
    std::erase_if(approved, [](int64_t id) { return id < 5400 || id > 5419; });
    EXPECT_EQ(approved, (TRecordIds{5400, 5401, 5402, 5403}));
}

TEST_F(OrderDeskBulk, CancelsALineOnceAndSaysWhyOthersCannot)
{
    const TOrderDeskCaller caller = Caller();
    const TOrderLineCancel first = CancelOrderLine(Cat(), caller, "AB/BC-5406", 1);
    EXPECT_TRUE(first.Success);
    EXPECT_EQ(first.ErrorCode, -1);
    EXPECT_EQ(first.Quantity, 2);
    EXPECT_EQ(OrderSummary(Cat(), 5406).States, (std::vector<int>{0, 6}));
    EXPECT_EQ(OrderSummary(Cat(), 5406).LineStatuses, (std::vector<int64_t>{7, 2}));
    // The first case depends on the cancellation above. Error 0 covers both an unknown line and an
    // unknown order, and Success tells it apart from a result that worked, which has -1.
    struct TCase {
        std::string Number;
        int64_t Line;
        int64_t Error;
    } cases[] = {
        {"AB/BC-5406", 1, 2},  // already cancelled
        {"AB/SO-5400", 1, 1},  // not sent
        {"AB/C-14", 1, 3},     // a continuation order
        {"AB/BC-5406", 9, 0},  // no such line
        {"AB/NONE", 1, 0},
    };
    for (const TCase& c : cases) {
        const TOrderLineCancel refused = CancelOrderLine(Cat(), caller, c.Number, c.Line);
        EXPECT_FALSE(refused.Success) << c.Number;
        EXPECT_EQ(refused.ErrorCode, c.Error) << c.Number << " " << c.Line;
    }
}

TEST_F(OrderDeskBulk, MergedLinesAnswerOneNewOrderAndStoreNothing)
{
    TRecordIds found;
    for (const char* term : {"5406001", "5406002", "5406009"}) {
        TTermQuery query;
        query.Use = kUseMergeLine;
        query.Term = term;
        for (int64_t id : SearchMergeLines(Cat(), query)) found.push_back(id);
    }
    EXPECT_EQ(found, (TRecordIds{5406001, 5406002}));
    const TRecordIds merged = FinishMergeLines(found);
    // Two line ids go in and one key comes out, so the client sees a single hit to present.
    ASSERT_EQ(merged.size(), 1u);
    const TBERValue presented = PresentMergedOrder(Cat(), merged.front(), kOrderRecordOid, "F");
    ASSERT_EQ(presented.GetChoice(), 1);
    const TTagEntry entry{16, 0, false, TTagKind::TTbSeq, false, &bt::T68, nullptr, 0, 0};
    const TBERValue record = DecodeValue(EncodeValue(presented.GetAlternative(), entry), entry)[0].GetContent();
    // -1 is the id that the add action expects, so the record can be sent back as a new order once
    // it has a number.
    EXPECT_EQ(R(record, bt::T278, 1).GetInt(), -1);
    ASSERT_EQ(R(record, bt::T278, 3).GetCount(), 2u);
    // The source order is unchanged; merging works on copies of its lines.
    EXPECT_EQ(OrderSummary(Cat(), 5406).States, (std::vector<int>{0}));
}

}  // namespace
}  // namespace halvex::server

namespace halvex::server {
namespace {

// Each stored participant entry and volume part has an id of its own: one
// sent without an id (or with 0) gets the next, a saved one keeps its own,
// also when it is saved again. The demo's entries have theirs.
TEST_F(OrderDesk, StoredEntriesKeepTheirIdsAndNewOnesGetTheirOwn)
{
    // Reads the ids from the first line of the order as presented. An entry without an id would
    // show as -1.
    const auto ids = [this](int64_t order, int list, const TTagTable& table, int tag) {
        std::vector<int64_t> out;
        const std::vector<TBERValue> lines = Lines(order);
        for (const TBERValue& entry : R(lines[0], bt::T276, list).Items())
            out.push_back(circ_wire::Int(entry, table, tag, -1));
        return out;
    };
    ASSERT_EQ(ids(5911, 46, bt::T258, 11), (std::vector<int64_t>{591101, 591102}));
    ASSERT_EQ(ids(5910, 36, bt::T257, 13), (std::vector<int64_t>{591001, 591002, 591003}));
    const std::vector<int64_t> demo = ids(5016, 46, bt::T258, 11);
    ASSERT_EQ(demo.size(), 2u);
    // The demo entries of 5016 are not numbered by hand like those of 5910 and 5911; their ids
    // come from the server's own range.
    EXPECT_GE(demo[0], kFirstOrderEntryId);
    EXPECT_NE(demo[0], demo[1]);

    struct TCase {
        int64_t Order;
        int List;
        const TTagTable& Table;
        int Tag;
    };
    for (const TCase& c : {TCase{5911, 46, bt::T258, 11}, TCase{5910, 36, bt::T257, 13}}) {
        SCOPED_TRACE(c.Order);
        const std::vector<int64_t> before = ids(c.Order, c.List, c.Table, c.Tag);
        std::vector<TBERValue> lines = Lines(c.Order);
        F(lines[0], bt::T276, 1) = TBERValue::Integer(1);
        TBERValue::TItems& entries = F(lines[0], bt::T276, c.List).Items();
        // Both copies are made before anything is appended, because push_back may move the entries
        // and leave a reference to the first one dangling.
        TBERValue unnumbered = entries.front();
        F(unnumbered, c.Table, c.Tag) = TBERValue();
        TBERValue zero = entries.front();
        F(zero, c.Table, c.Tag) = TBERValue::Integer(0);
        entries.push_back(unnumbered);
        entries.push_back(zero);
        const TBERValue header = Header(c.Order);
        ASSERT_EQ(Status(Ask(kModify, Modify(c.Order, 1, &header, &lines))), 0);
        const std::vector<int64_t> after = ids(c.Order, c.List, c.Table, c.Tag);
        ASSERT_EQ(after.size(), before.size() + 2);
        // The old ids must come first and in their old order; the two new ones follow, the second
        // above the first.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
        EXPECT_GE(after[before.size()], kFirstOrderEntryId);
        EXPECT_GT(after.back(), after[before.size()]);
        // Saved again as read: the ids stay.
        std::vector<TBERValue> again = Lines(c.Order);
        F(again[0], bt::T276, 1) = TBERValue::Integer(1);
        ASSERT_EQ(Status(Ask(kModify, Modify(c.Order, 1, &header, &again))), 0);
        EXPECT_EQ(ids(c.Order, c.List, c.Table, c.Tag), after);
    }
}

}  // namespace
}  // namespace halvex::server
