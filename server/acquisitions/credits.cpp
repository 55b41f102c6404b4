/*
 * Runs the credit desk of the acquisitions server: it keeps vendor credits in SQLite, answers
 * searches and presents, and carries out add, modify, delete and cancel requests. A credit lives
 * in two rows, the credits columns that searches and checks read and a credit_details body holding
 * the encoded record as last sent; StoreCredit writes both. A change travels from ReplyImpl to
 * Modify, which checks number, lock, frozen mark and used amount, then stores the credit and books
 * it on the accounts in one transaction. credit_bookings remembers what a credit has given back,
 * so a later change moves only the difference. Entry points that touch the tables call
 * EnsureCredits first, and amounts are compared and stored as whole hundredths.
 */
#include "server/acquisitions/credits.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_currency.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

// The payment desk makes the credits table with its own demo (payments.cpp).
namespace payment_desk {
void EnsurePayments(sqlite3* db);
}

// Named, not anonymous: the library is built in unity batches.
namespace credit_desk {

// Serves both ways: ReplyImpl accepts only requests of this subsystem, and CdWrapReply tags the
// reply with the same number.
constexpr int kAcquisitions = 4;
// Replies to modifications, deletions and cancellations go out under this choice too, not only
// those to additions.
constexpr int kAddResponse = 1;
constexpr int kCreditRequest = 7;
// The value 3 has no name here. A request with it runs through the existence and lock checks and
// then ends in the refusal at the bottom of Modify.
enum : int64_t { kAdd = 0, kModify = 1, kDelete = 2, kCancel = 4 };

constexpr int kUseOrderNumber = 5001, kUseCreditNumber = 5004, kUseVendor = 5057, kUseMadeDay = 5078,
              kUseExpirationDay = 5079, kUseStatus = 5080;

constexpr int kDiagLocked = 2;
constexpr int kDiagNoCredit = 14;
constexpr int kDiagRefused = 224;
// The stand-in's own conditions.
constexpr int kDiagNumberTaken = 3284;
constexpr int kDiagFrozen = 3285;
constexpr int kDiagBelowUsed = 3286;
constexpr int kDiagUsed = 3287;

// CreditData slots (0-based).
enum : size_t {
    // The order is the record's slot order in the encoded value, so inserting or moving a name
    // shifts the ones after it and makes stored bodies read wrongly.
    kCdId = 0, kCdNumber, kCdVendor, kCdType, kCdExpires, kCdAmount, kCdAccount, kCdFiscalYear, kCdStatus,
    kCdCreated, kCdModified, kCdOrderId, kCdLine, kCdNotes, kCdOrderNumber, kCdSAP, kCdOwner, kCdPairs, kCdFrozen,
};

// Bodies are encoded and decoded with this one entry. StoreCredit, PresentImpl and Modify must
// keep sharing it, or stored blobs no longer decode.
const TTagEntry kCreditEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T311, nullptr, 0, 0};

// Callers choose what a missing slot means: -1 for ids and codes, matching the defaults of
// TCreditRow, and 0 for the vendor noted in the audit trail.
int64_t CdInt(const TBERValue& body, size_t slot, int64_t absent)
{
    const TBERValue& value = SlotOf(body, slot);
    return value.IsPresent() ? value.GetInt() : absent;
}

// A missing slot and an empty text come out the same, so callers test only for empty.
std::string CdText(const TBERValue& body, size_t slot)
{
    const TBERValue& value = SlotOf(body, slot);
    return value.IsPresent() ? value.GetText() : std::string();
}

// A unit of its own record (a unit built on a record only refers to it).
std::unique_ptr<TCurrencyUnit> CdMoney(const TBERValue& money)
{
    if (!money.IsPresent()) return TCurrencyUnit::CreateFrom(nullptr);
    const TIntUnitRecord record = IntUnitFromBER(money);
    return TCurrencyUnit::CreateFrom(&record);
}

// Rescaling first makes amounts with different numbers of decimals comparable: 125 with one
// decimal and 1250 with two both give 1250.
int64_t CdHundredths(const TCurrencyUnit& amount) { return amount.GetValue().Rescaled(2).Digits; }

// The reverse of CdHundredths: 1250 and "USD" become a money record of 12.50 USD.
TBERValue CdMoneyOf(int64_t hundredths, const std::string& currency)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

// yyyymmdd of a protocol DateTime; 0 when there is none.
int64_t CdDay(const TBERValue& dateTime)
{
    // The zero returned here is what the rest of the code treats as no day: StoreCredit then falls
    // back to its own made day, and the expiration search skips the row.
    if (!dateTime.IsPresent() || !SlotOf(dateTime, 0).IsPresent()) return 0;
    const TBERValue& date = SlotOf(SlotOf(dateTime, 0), 0);
    const TBERValue& monthAndDay = SlotOf(date, 1);
    // A date with only a year keeps zeros for month and day, so 2026 becomes 20260000 and sorts
    // before every real day of that year.
    if (!monthAndDay.IsPresent()) return SlotOf(date, 0).GetInt() * 10000;
    const TBERValue& md = monthAndDay.GetAlternative();
    return SlotOf(date, 0).GetInt() * 10000 + SlotOf(md, 0).GetInt() * 100 + SlotOf(md, 1).GetInt();
}

// Takes a yyyymmdd number apart again: 20261231 / 100 % 100 is 12, 20261231 % 100 is 31 and
// 20261231 / 10000 is 2026. The day must be a real one; callers holding 0 for none test for it
// first.
TBERValue CdDate(int64_t day)
{
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(day / 100 % 100);
    monthAndDay[1] = TBERValue::Integer(day % 100);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(day / 10000);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    return result;
}

// The day is the server's local one, so credits made around midnight follow the time zone of the
// machine.
int64_t CdToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool CdDigits(const std::string& text)
{
    // Fewer than 18 characters means at most 17 digits, which fit an int64_t, so std::stoll in
    // SearchImpl cannot throw out of range. Signs and blanks fail the test as well.
    return !text.empty() && text.size() < 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// --- replies -------------------------------------------------------------------------------

TBERValue CdDone(int64_t id, const std::string& text)
{
    // Slot 0 is 0 for success, and 1 in CdRefused. The id is left out when negative, as for a
    // cancelled credit that was never stored, and the text when empty.
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    if (id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[4] = TBERValue::Text(text);
    return body;
}

// The diagnostic sits in slot 2, which CdDone leaves empty, so a reply carries either a result or
// a reason.
TBERValue CdRefused(int condition, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    return body;
}

TBERValue CdWrapReply(const TBERValue& privatePdu, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    // Slot 0 of the request is copied back unchanged, and stays absent if the request had none.
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kAcquisitions, TBERValue::Choice(kAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// --- the tables ------------------------------------------------------------------------------

// What the credits table keeps of a credit the client sent.
struct TCreditRow {
    std::string Number;
    // In the number fields -1 stands for not sent. The same value goes into the table columns, and
    // PresentImpl turns an account of -1 back into an absent slot.
    int64_t Vendor = -1;
    int64_t Type = -1;
    std::string Currency;
    int64_t Amount = 0;  // hundredths
    int64_t Account = -1;
    int64_t Status = -1;
    // Made and Expires are yyyymmdd numbers, so comparing them as integers orders them by day; 0
    // means no day.
    int64_t Made = 0;
    int64_t Expires = 0;
    // Goes to credit_details, not to the credits table, which is why the order search reads the
    // other table.
    std::string OrderNumber;
};

// Flattens a record into columns. SameMoney uses it as well, so a stored and a sent record are
// compared after the same conversion, and 5.0 equals 5.00.
TCreditRow RowOf(const TBERValue& credit)
{
    TCreditRow row;
    row.Number = CdText(credit, kCdNumber);
    row.Vendor = CdInt(credit, kCdVendor, -1);
    row.Type = CdInt(credit, kCdType, -1);
    const std::unique_ptr<TCurrencyUnit> amount = CdMoney(SlotOf(credit, kCdAmount));
    row.Currency = amount->GetCurrencyCode();
    row.Amount = CdHundredths(*amount);
    row.Account = CdInt(credit, kCdAccount, -1);
    row.Status = CdInt(credit, kCdStatus, -1);
    row.Made = CdDay(SlotOf(credit, kCdCreated));
    row.Expires = CdDay(SlotOf(credit, kCdExpires));
    row.OrderNumber = CdText(credit, kCdOrderNumber);
    return row;
}

// Writes both rows of a credit, new or existing, from the record sent. It opens no transaction and
// books nothing; callers wrap it in a transaction, and Modify calls BookCredit after it.
void StoreCredit(sqlite3* db, int64_t id, const TBERValue& sent, int64_t made, int64_t frozen)
{
    TBERValue credit = sent;
    // The server's id replaces whatever the client sent, and the frozen mark is dropped from the
    // body because the column alone decides it; PresentImpl fills it in again.
    credit[kCdId] = TBERValue::Integer(id);
    credit[kCdFrozen].Clear();
    // Must come before RowOf, so that the made column and the date in the body agree when the
    // client sent none.
    if (!SlotOf(credit, kCdCreated).IsPresent()) credit[kCdCreated] = CdDate(made);
    credit[kCdModified] = CdDate(CdToday());
    TCreditRow row = RowOf(credit);
    // Covers a creation date that is present but holds no day, which CdDay reads as 0.
    if (row.Made == 0) row.Made = made;
    // On an existing id the update leaves used and frozen alone: what vouchers have drawn survives
    // a modification, and the frozen argument counts only for a new row.
    TStatement(db,
               "INSERT INTO credits(id, number, vendor, type, currency, amount, used, account, status, made, expires, "
               "frozen) VALUES(?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET number = "
               "excluded.number, vendor = excluded.vendor, type = excluded.type, currency = excluded.currency, "
               "amount = excluded.amount, account = excluded.account, status = excluded.status, made = excluded.made, "
               "expires = excluded.expires")
        .Bind(1, id)
        .Bind(2, row.Number)
        .Bind(3, row.Vendor)
        .Bind(4, row.Type)
        .Bind(5, row.Currency)
        .Bind(6, row.Amount)
        .Bind(7, row.Account)
        .Bind(8, row.Status)
        .Bind(9, row.Made)
        .Bind(10, row.Expires)
        .Bind(11, frozen)
        .Run();
    // Replaces the whole row, so the body is the full record of the last write and not a merge
    // with the earlier one.
    TStatement(db, "INSERT OR REPLACE INTO credit_details(credit_id, order_number, body) VALUES(?, ?, ?)")
        .Bind(1, id)
        .Bind(2, row.OrderNumber)
        .BindBlob(3, EncodeValue(credit, kCreditEntry))
        .Run();
}

// --- what a credit books on the funds -------------------------------------------------------

constexpr int64_t kDraftType = 7, kCancelledType = 9;

// Type (column 5) of a credit status of 10017; -1 when unknown.
int64_t CreditStatusType(const TCreditDeskCaller& caller, int64_t status)
{
    // Without a parameter table, or with an answer of another kind, the type is unknown and the
    // result is -1.
    const TBERValue* rows = caller.Parameters ? caller.Parameters->Find(1, 10017, caller.Profile) : nullptr;
    if (!rows || rows->GetChoice() != 7) return -1;
    for (const TBERValue& item : rows->GetAlternative().Items()) {
        if (item.GetChoice() != 3) continue;
        const TBERValue& row = item.GetAlternative();
        // A row too short for the column, or a cell that is not an integer, reads as -1 instead of
        // failing.
        const auto number = [&row](size_t i) {
            return i < row.GetCount() && row[i].GetChoice() == 1 ? row[i].GetAlternative().GetInt() : int64_t{-1};
        };
        if (number(0) == status) return number(5);
    }
    return -1;
}

// Account -> hundredths of the home currency the credit gives back: all of
// it to its account, or each order-line pair's amount (else the whole
// amount for its order and line) spread over that line's accounts. A draft
// or a cancelled credit gives nothing back yet.
std::map<int64_t, int64_t> CreditBookingOf(sqlite3* db, const TCreditDeskCaller& caller, const TBERValue& credit)
{
    std::map<int64_t, int64_t> booking;
    const int64_t type = CreditStatusType(caller, CdInt(credit, kCdStatus, -1));
    // An unknown type, -1, passes this test, so a credit whose status is not in the parameter
    // table books like a live one.
    if (type == kDraftType || type == kCancelledType) return booking;
    const int64_t account = CdInt(credit, kCdAccount, -1);
    if (account >= 0) {
        // An account on the credit wins: pairs and order number are then not looked at, and the
        // whole amount goes to this one account.
        booking[account] = HomeHundredths(caller.Parameters, SlotOf(credit, kCdAmount));
        return booking;
    }
    const TBERValue& pairs = SlotOf(credit, kCdPairs);
    if (pairs.IsPresent() && pairs.GetCount() > 0) {
        // Shares are added up because lines may draw on the same account. With pairs of 10.00 and
        // 5.50 that both fall on one account, the booking for it is 1000 + 550 = 1550.
        for (const TBERValue& pair : pairs.Items())
            for (const auto& [id, amount] :
                 OrderLineShares(db, CdText(pair, 0), CdInt(pair, 1, -1), HomeHundredths(caller.Parameters, SlotOf(pair, 2))))
                booking[id] += amount;
        return booking;
    }
    // Reached only without an account and without pairs; OrderLineShares splits the credit's full
    // amount over the accounts of that one order line.
    for (const auto& [id, amount] : OrderLineShares(db, CdText(credit, kCdOrderNumber), CdInt(credit, kCdLine, -1),
                                                    HomeHundredths(caller.Parameters, SlotOf(credit, kCdAmount))))
        booking[id] += amount;
    return booking;
}

// Moves the accounts' expenditure from what the credit gave back to what it
// gives back now (inside the caller's transaction), each move in the audit
// trail as the account credited.
void BookCredit(sqlite3* db, int64_t id, const std::map<int64_t, int64_t>& now, const TMovementSource& by)
{
    // Made on first use, so the read below works on a database where no credit has been booked
    // yet.
    TStatement(db, "CREATE TABLE IF NOT EXISTS credit_bookings(credit_id INTEGER NOT NULL, account INTEGER NOT NULL, "
                   "amount INTEGER NOT NULL, PRIMARY KEY(credit_id, account))")
        .Run();
    // The difference starts from the new booking and loses the stored one. Stored 1250 on account
    // 3 and now 1000 on 3 and 500 on 2 gives -250 and 500: expenditure of 3 rises by 2.50 and that
    // of 2 falls by 5.00. An empty booking takes everything back.
    std::map<int64_t, int64_t> delta = now;
    TStatement stored(db, "SELECT account, amount FROM credit_bookings WHERE credit_id = ?");
    stored.Bind(1, id);
    while (stored.Step()) delta[stored.Int(0)] -= stored.Int(1);
    for (const auto& [account, amount] : delta)
        if (amount != 0) {
            // A credit lowers expenditure, hence the minus; a negative difference raises it again.
            TStatement(db, "UPDATE accounts SET expenditure = expenditure - ? WHERE id = ?")
                .Bind(1, amount)
                .Bind(2, account)
                .Run();
            AppendAccountMovement(db, account, kAuditAccountCredited, amount, by);
        }
    // The stored booking is replaced whole, after the differences were taken from it. The rows
    // must match what the accounts now reflect, or the next change would move the wrong amounts.
    TStatement(db, "DELETE FROM credit_bookings WHERE credit_id = ?").Bind(1, id).Run();
    for (const auto& [account, amount] : now)
        if (amount != 0)
            TStatement(db, "INSERT INTO credit_bookings(credit_id, account, amount) VALUES(?, ?, ?)")
                .Bind(1, id)
                .Bind(2, account)
                .Bind(3, amount)
                .Run();
}

// The match is exact, letter case included, and an empty result lets Modify tell a free number
// from one in use.
std::optional<int64_t> CreditByNumber(sqlite3* db, const std::string& number)
{
    TStatement find(db, "SELECT id FROM credits WHERE number = ?");
    find.Bind(1, number);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

// Slots 0, 1 and 2 are order number, line and amount, the order in which CreditBookingOf reads
// them.
TBERValue DemoPair(const char* order, int64_t line, int64_t hundredths)
{
    TBERValue pair = TBERValue::Sequence(bt::T310);
    pair[0] = TBERValue::Text(order);
    pair[1] = TBERValue::Integer(line);
    pair[2] = CdMoneyOf(hundredths, "USD");
    return pair;
}

// Also the blank that PresentImpl fills for credits without a stored body. A vendor of -1 leaves
// the slot absent, which RowOf reads back as -1.
TBERValue DemoCredit(const char* number, int64_t vendor, int64_t type, int64_t hundredths, int64_t status)
{
    TBERValue credit = TBERValue::Sequence(bt::T311);
    credit[kCdId] = TBERValue::Integer(-1);
    credit[kCdNumber] = TBERValue::Text(number);
    if (vendor != -1) credit[kCdVendor] = TBERValue::Integer(vendor);
    credit[kCdType] = TBERValue::Integer(type);
    credit[kCdAmount] = CdMoneyOf(hundredths, "USD");
    credit[kCdStatus] = TBERValue::Integer(status);
    credit[kCdOrderNumber] = TBERValue::Text("");
    credit[kCdOwner] = TBERValue::Text("");
    return credit;
}

// Ids are fixed from 400 to 408, and the statements near the end name 407 directly. Runs inside
// the transaction of EnsureCredits and needs the payment desk's tables to exist.
void AddDemoCredits(sqlite3* db)
{
    // One credit of each type: Internal on account 2 of 2026, Specific on
    // account 3 with an expiration, Prepaid for order AB/100, Internal Order
    // over two lines of AB/100.
    TBERValue internal = DemoCredit("CR-9400", -1, 0, 2000, 1);
    internal[kCdAccount] = TBERValue::Integer(2);
    internal[kCdFiscalYear] = TBERValue::Integer(1);
    StoreCredit(db, 400, internal, 20260401, 0);
    TBERValue specific = DemoCredit("CR-9401", 101, 1, 1250, 1);
    specific[kCdAccount] = TBERValue::Integer(3);
    specific[kCdFiscalYear] = TBERValue::Integer(1);
    specific[kCdExpires] = CdDate(20261231);
    StoreCredit(db, 401, specific, 20260402, 0);
    TBERValue prepaid = DemoCredit("CR-9402", 101, 2, 4000, 1);
    prepaid[kCdOrderNumber] = TBERValue::Text("AB/100");
    StoreCredit(db, 402, prepaid, 20260403, 0);
    TBERValue lines = DemoCredit("CR-9403", 101, 3, 1550, 1);
    // The pairs add up to the credit's own amount: 1000 + 550 = 1550.
    lines[kCdPairs] = TBERValue::SequenceOf({DemoPair("AB/100", 1, 1000), DemoPair("AB/100", 2, 550)});
    StoreCredit(db, 403, lines, 20260404, 0);
    // Frozen: its money stays as it is.
    TBERValue frozen = DemoCredit("CR-9404", 101, 1, 3000, 1);
    frozen[kCdAccount] = TBERValue::Integer(3);
    frozen[kCdFiscalYear] = TBERValue::Integer(1);
    // The last argument freezes the credit. It works because the row is new; StoreCredit does not
    // change the mark on an existing one.
    StoreCredit(db, 404, frozen, 20260405, 1);
    // alice's draft, which dora (customer mode) may only view.
    TBERValue draft = DemoCredit("CR-9405", 101, 1, 900, 7);
    draft[kCdOwner] = TBERValue::Text("alice");
    StoreCredit(db, 405, draft, 20260406, 0);
    // Cancelled: the search opens it for viewing.
    StoreCredit(db, 406, DemoCredit("CR-9406", 101, 1, 700, 9), 20260407, 0);
    // 3.00 of its 8.00 used by a voucher the desk no longer has.
    StoreCredit(db, 407, DemoCredit("CR-9407", 101, 1, 800, 1), 20260408, 0);
    TStatement(db, "INSERT INTO voucher_credits(voucher_id, credit_id, amount) VALUES(0, 407, 300)").Run();
    // Set separately because StoreCredit inserts with used at 0. It equals the voucher_credits row
    // above, and leaves 800 - 300 = 500 hundredths open.
    TStatement(db, "UPDATE credits SET used = 300 WHERE id = 407").Run();
    // Approved: its approval may be rescinded, back to a draft.
    TBERValue approved = DemoCredit("CR-9408", 101, 1, 600, 4);
    approved[kCdAccount] = TBERValue::Integer(3);
    approved[kCdFiscalYear] = TBERValue::Integer(1);
    StoreCredit(db, 408, approved, 20260409, 0);
}

void EnsureCredits(sqlite3* db)
{
    // Comes before the check below, since a new credit_details table is filled at once and the
    // demo rows go into the payment desk's tables too.
    payment_desk::EnsurePayments(db);
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'credit_details'");
    if (exists.Step()) return;
    // The existence of credit_details is taken as the sign that the demo credits were added, so
    // table and rows are committed together.
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE credit_details(credit_id INTEGER PRIMARY KEY, order_number TEXT NOT NULL, "
               "body BLOB NOT NULL)")
        .Run();
    AddDemoCredits(db);
    transaction.Commit();
}

// --- searching and presenting ---------------------------------------------------------------

TRecordIds SearchImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    std::string sql;
    bool numeric = false;
    // Relation 4 searches from the given day on, 2 up to it, and any other value that day exactly.
    // Only the two day searches use it; the others compare for equality whatever the relation.
    auto ranged = [&query](const char* column) {
        const std::string c(column);
        return query.Relation == 4   ? "SELECT id FROM credits WHERE " + c + " >= ?"
               : query.Relation == 2 ? "SELECT id FROM credits WHERE " + c + " <= ?"
                                     : "SELECT id FROM credits WHERE " + c + " = ?";
    };
    switch (query.Use) {
    case kUseCreditNumber: sql = "SELECT id FROM credits WHERE number = ?"; break;
    case kUseOrderNumber: sql = "SELECT credit_id FROM credit_details WHERE order_number = ?"; break;
    case kUseVendor: sql = "SELECT id FROM credits WHERE vendor = ?", numeric = true; break;
    case kUseStatus: sql = "SELECT id FROM credits WHERE status = ?", numeric = true; break;
    case kUseMadeDay: sql = ranged("made"), numeric = true; break;
    // Credits without an expiration hold 0 in the column and would otherwise match every search up
    // to a day.
    case kUseExpirationDay: sql = ranged("expires") + " AND expires > 0", numeric = true; break;
    // Thrown before the database is opened, so an unknown attribute is an error, while a term that
    // is no number merely finds nothing.
    default: throw ESearchError(114, std::to_string(query.Use));
    }
    // The order number search selects from credit_details, whose key column has another name.
    sql += query.Use == kUseOrderNumber ? " ORDER BY credit_id" : " ORDER BY id";
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureCredits(db);
        TStatement find(db, sql.c_str());
        if (!numeric)
            find.Bind(1, query.Term);
        else if (CdDigits(query.Term))
            find.Bind(1, std::stoll(query.Term));
        else
            return;
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

// A credit is presented as .24.2 whatever syntax was asked for: as last
// sent, or from the payment desk's columns for a credit it made itself.
TBERValue PresentImpl(TCatalogue& catalogue, int64_t id)
{
    TBERValue record;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureCredits(db);
        // The left join keeps credits that have no credit_details row; their body column is null
        // and the record is built from the columns instead.
        TStatement find(db,
                        "SELECT c.number, c.vendor, c.type, c.currency, c.amount, c.account, c.status, c.made, "
                        "c.expires, c.frozen, d.body FROM credits c LEFT JOIN credit_details d ON d.credit_id = c.id "
                        "WHERE c.id = ?");
        find.Bind(1, id);
        if (!find.Step()) return;
        if (!find.IsNull(10)) {
            record = DecodeValue(find.Text(10), kCreditEntry);
        } else {
            record = DemoCredit("", find.Int(1), find.Int(2), find.Int(4), find.Int(6));
            record[kCdAmount] = CdMoneyOf(find.Int(4), find.Text(3));
            if (find.Int(5) != -1) record[kCdAccount] = TBERValue::Integer(find.Int(5));
            if (find.Int(7) > 0) record[kCdCreated] = CdDate(find.Int(7));
            if (find.Int(8) > 0) record[kCdExpires] = CdDate(find.Int(8));
        }
        // Id, number and frozen mark are taken from the columns in both cases, so they hold even
        // where the body lacks them or says otherwise.
        record[kCdId] = TBERValue::Integer(id);
        record[kCdNumber] = TBERValue::Text(find.Text(0));
        record[kCdFrozen] = TBERValue::Boolean(find.Int(9) != 0);
    });
    // The record is still absent only if no row was found; the reply is then a diagnostic (choice
    // 2) in place of a record (choice 1).
    if (!record.IsPresent())
        return TBERValue::Choice(2, circ_wire::DiagRec(kDiagNoCredit, "credit " + std::to_string(id) + " is gone"));
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue("1.2.840.10003.5.1000.24.2", std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

// --- changes ---------------------------------------------------------------------------------

bool SameMoney(const TBERValue& stored, const TBERValue& sent)
{
    const TCreditRow a = RowOf(stored), b = RowOf(sent);
    return a.Vendor == b.Vendor && a.Amount == b.Amount && a.Currency == b.Currency && a.Account == b.Account &&
           CdInt(stored, kCdFiscalYear, -1) == CdInt(sent, kCdFiscalYear, -1) && a.OrderNumber == b.OrderNumber &&
           CdInt(stored, kCdLine, -1) == CdInt(sent, kCdLine, -1);
}

// Carries out one request and returns the reply body. Refusals return early and leave the caller's
// lock in place, so the client can correct and resend; a completed modification or deletion
// releases it at the end.
TBERValue Modify(sqlite3* db, TCatalogue& catalogue, const TCreditDeskCaller& caller, const TBERValue& request)
{
    const int64_t operation = CdInt(request, 0, -1);
    const TBERValue& credit = SlotOf(request, 1);
    const std::string number = CdText(credit, kCdNumber);
    TRecordLocks& locks = catalogue.GetLocks();
    // By its number, else by the id sent (not for an addition).
    const std::optional<int64_t> byNumber = number.empty() ? std::nullopt : CreditByNumber(db, number);
    // The number wins over the id, so a credit can be renumbered by sending its id with a number
    // not yet in use. For an addition the id is ignored, and haveId then simply means that the
    // number is taken.
    const bool haveId = byNumber.has_value() || (CdInt(credit, kCdId, -1) > 0 && operation != kAdd);
    const int64_t creditId = byNumber ? *byNumber : haveId ? CdInt(credit, kCdId, -1) : -1;
    if (operation == kCancel) {
        // Always succeeds, whether or not the credit was held.
        if (haveId) locks.Unlock(TRecordLocks::TKind::Credit, creditId, caller.Session);
        return CdDone(creditId, "");
    }
    if (operation == kAdd) {
        if (!credit.IsPresent() || number.empty()) return CdRefused(kDiagRefused, "A credit needs a credit number");
        if (haveId) return CdRefused(kDiagNumberTaken, "Credit number " + number + " is in use");
        // One transaction holds the choice of id, both rows and the booking, so a credit is not
        // stored without its effect on the accounts.
        TTransaction transaction(db);
        TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM credits");
        next.Step();
        const int64_t newId = next.Int(0);
        StoreCredit(db, newId, credit, CdToday(), 0);
        BookCredit(db, newId, CreditBookingOf(db, caller, credit),
                   {OperatorNumberOf(caller.User), "", "", number, CdInt(credit, kCdVendor, 0)});
        transaction.Commit();
        return CdDone(newId, number);
    }
    if (!haveId) return CdRefused(kDiagNoCredit, "Credit " + number + " does not exist");
    TStatement stored(db,
                      "SELECT c.number, c.used, c.frozen, c.made, d.body FROM credits c LEFT JOIN credit_details d "
                      "ON d.credit_id = c.id WHERE c.id = ?");
    stored.Bind(1, creditId);
    if (!stored.Step()) return CdRefused(kDiagNoCredit, "Credit " + std::to_string(creditId) + " does not exist");
    const std::string storedNumber = stored.Text(0);
    const int64_t used = stored.Int(1);
    const int64_t frozen = stored.Int(2);
    const int64_t made = stored.Int(3);
    const TBERValue before = stored.IsNull(4) ? TBERValue() : DecodeValue(stored.Text(4), kCreditEntry);
    // Only a lock held by another session stops the change; a caller who holds no lock may go
    // ahead.
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Credit, creditId, caller.Session);
    if (!holder.empty()) return CdRefused(kDiagLocked, TRecordLocks::LockedText(creditId, holder));
    TBERValue reply;
    if (operation == kDelete) {
        if (used > 0) return CdRefused(kDiagUsed, "Credit " + storedNumber + " is used by vouchers and stays");
        TTransaction transaction(db);
        TStatement vendor(db, "SELECT vendor FROM credits WHERE id = ?");
        vendor.Bind(1, creditId);
        // Number and vendor for the audit trail must be read before the rows are deleted below.
        const TMovementSource by{OperatorNumberOf(caller.User), "", "", storedNumber, vendor.Step() ? vendor.Int(0) : 0};
        TStatement(db, "DELETE FROM credit_details WHERE credit_id = ?").Bind(1, creditId).Run();
        TStatement(db, "DELETE FROM credits WHERE id = ?").Bind(1, creditId).Run();
        // An empty booking gives the accounts back what the credit had taken off and clears its
        // credit_bookings rows. That matters for a later addition, which may receive this id again
        // as MAX(id) + 1.
        BookCredit(db, creditId, {}, by);
        transaction.Commit();
        reply = CdDone(creditId, storedNumber);
    } else if (operation == kModify) {
        if (!credit.IsPresent()) return CdRefused(kDiagRefused, "A modification needs the credit");
        // A frozen credit may still change in other fields, such as its status or notes; the
        // comparison is with the last stored body.
        if (frozen != 0 && before.IsPresent() && !SameMoney(before, credit))
            return CdRefused(kDiagFrozen, "Credit " + storedNumber + " is frozen: its money stays as it is");
        // Equal is allowed: with 300 used, an amount of 3.00 passes and 2.99 is refused.
        if (CdHundredths(*CdMoney(SlotOf(credit, kCdAmount))) < used)
            return CdRefused(kDiagBelowUsed, "Credit " + storedNumber + " cannot fall below what vouchers used");
        TTransaction transaction(db);
        // The stored made day is passed along so that a modification sent without a creation date
        // keeps the original day instead of taking today's.
        StoreCredit(db, creditId, credit, made, frozen);
        BookCredit(db, creditId, CreditBookingOf(db, caller, credit),
                   {OperatorNumberOf(caller.User), "", "", storedNumber, CdInt(credit, kCdVendor, 0)});
        transaction.Commit();
        reply = CdDone(creditId, storedNumber);
    } else {
        return CdRefused(kDiagRefused, "Operation " + std::to_string(operation) + " is not a credit operation");
    }
    locks.Unlock(TRecordLocks::TKind::Credit, creditId, caller.Session);
    return reply;
}

TBERValue ReplyImpl(TCatalogue& catalogue, const TCreditDeskCaller& caller, const TBERValue& privatePdu)
{
    // A request for another subsystem or operation gets an absent value and not a refusal, so the
    // caller can tell that it was not for this desk.
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions || PrivateOperationOf(privatePdu) != kCreditRequest)
        return TBERValue();
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    (void)AccountRows(catalogue);  // the accounts a credit books on
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureCredits(db);
        // Must run before Modify, because booking a credit without an account reads the order
        // lines.
        EnsureOrderTables(db);  // the order lines a credit books on
        body = Modify(db, catalogue, caller, request);
    });
    return CdWrapReply(privatePdu, std::move(body));
}

// Adds count credits of 1.00 USD with consecutive ids and returns the first. With 408 as the
// highest id the first is 409, numbered CR-G409. A count of zero stores nothing and still returns
// the next free id. Nothing is booked on the accounts.
int64_t AddGeneratedImpl(TCatalogue& catalogue, int count, int64_t madeOn)
{
    int64_t first = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureCredits(db);
        // A single transaction around the loop keeps large counts fast, since SQLite would
        // otherwise commit each statement by itself.
        TTransaction transaction(db);
        TStatement highest(db, "SELECT COALESCE(MAX(id), 0) FROM credits");
        highest.Step();
        first = highest.Int(0) + 1;
        for (int i = 0; i < count; ++i) {
            const std::string number = "CR-G" + std::to_string(first + i);
            StoreCredit(db, first + i, DemoCredit(number.c_str(), 101, 1, 100, 1), madeOn, 0);
        }
        transaction.Commit();
    });
    return first;
}

}  // namespace credit_desk

int64_t AddGeneratedCredits(TCatalogue& catalogue, int count, int64_t madeOn)
{
    return credit_desk::AddGeneratedImpl(catalogue, count, madeOn);
}

TRecordIds SearchCredits(TCatalogue& catalogue, const TTermQuery& query)
{
    return credit_desk::SearchImpl(catalogue, query);
}

// The syntax and element set arguments are ignored.
TBERValue PresentCredit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return credit_desk::PresentImpl(catalogue, id);
}

TBERValue CreditDeskReply(TCatalogue& catalogue, const TCreditDeskCaller& caller, const TBERValue& privatePdu)
{
    return credit_desk::ReplyImpl(catalogue, caller, privatePdu);
}

}  // namespace halvex::server
