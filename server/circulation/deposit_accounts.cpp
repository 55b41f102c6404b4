/*
 * Keeps a deposit account for each patron: a running balance in deposit_accounts and one
 * deposit_tx row for every movement. Requests from the wire come in through DepositAccountService
 * and payments through DrawOnDeposit; both check the balance first and then call Keep, which
 * writes both tables. Each movement carries the id of a translog row as its reference, so the log
 * row must exist before Keep is called. The search finds movements by patron, reference, location
 * or date, and the present function turns one movement into a GRS-1 record. Amounts are whole
 * cents throughout.
 */
#include "server/circulation/deposit_accounts.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circulation/circ_history.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// The uses SearchDepositTransactions answers; any other use raises ESearchError 114.
constexpr int kUseDepositPatron = 12126;
constexpr int kUseDepositReference = 12171;
constexpr int kUseDepositDate = 30;
constexpr int kUseDepositLocation = 8999;
constexpr int kDiagRefused = 100;
// Stands in when a request comes with location 0 and for rows that name no location, such as those
// of DrawOnDeposit.
constexpr int64_t kDefaultLocation = 10000;

// The stamp has a fixed width and runs from year to second, so comparing two stamps as text
// compares their times. The date search relies on this.
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

// The amount goes out as whole cents in decimal text, undivided and with its sign: 2500 becomes
// "2500" and a withdrawal of 1000 becomes "-1000". The currency is fixed to EUR.
TBERValue Money(int64_t cents)
{
    TBERValue unit = TBERValue::Sequence(bt::T3);
    unit[2] = TBERValue::Choice(1, TBERValue::Text("EUR", TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(2);
    TBERValue value = TBERValue::Sequence(bt::T4);
    value[0] = TBERValue::Text(std::to_string(cents), TTagKind::TTbBigInt);
    value[1] = std::move(unit);
    return TBERValue::Choice(1, std::move(value));
}

// One movement before it is stored. Amount is held without a sign and Action gives the direction.
// A Method or ReasonNumber of -1 means not given: it is stored as -1 and left out when the
// movement is presented.
struct TDepositRow {
    int64_t Patron = 0;
    int Action = 1;  // 1 deposit, 2 withdrawal
    int64_t Amount = 0;
    int Method = -1;
    int ReasonNumber = -1;
    std::string ReasonText, CreditType, Machine, ReferenceText;
    int64_t Location = kDefaultLocation;
    std::string User;
    bool Audit = false;
};

// Applies the row to the balance and keeps it under log row ref; the new balance.
int64_t Keep(sqlite3* db, const TDepositRow& row, int64_t ref, TDateTime now)
{
    // No check is made here that the account holds enough; both callers that take withdrawals from
    // outside test that first. Keep opens no transaction either, so a caller that needs the two
    // writes to stand or fall together must open one.
    const int64_t balance = DepositBalance(db, row.Patron) + (row.Action == 1 ? row.Amount : -row.Amount);
    // The first movement inserts the account and later ones overwrite its balance. The bound value
    // is the finished balance, not the difference, so it has to be computed from a fresh read just
    // before.
    TStatement account(db, "INSERT INTO deposit_accounts(patron, balance) VALUES (?, ?)"
                           " ON CONFLICT(patron) DO UPDATE SET balance = excluded.balance");
    account.Bind(1, row.Patron).Bind(2, balance);
    account.Run();
    // The balance after the movement is stored with it, so each row can be shown later without
    // adding up the earlier ones.
    TStatement tx(db, "INSERT INTO deposit_tx(patron, at, action, amount, balance, method, reason, reason_text,"
                      " operator, location, machine, credit_type, reference, ref, audit)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    tx.Bind(1, row.Patron).Bind(2, Stamp(now)).Bind(3, int64_t{row.Action}).Bind(4, row.Amount).Bind(5, balance);
    tx.Bind(6, int64_t{row.Method}).Bind(7, int64_t{row.ReasonNumber}).Bind(8, row.ReasonText);
    tx.Bind(9, int64_t{DeskUserNumber(row.User)}).Bind(10, row.Location).Bind(11, row.Machine);
    tx.Bind(12, row.CreditType).Bind(13, row.ReferenceText).Bind(14, ref).Bind(15, int64_t{row.Audit ? 1 : 0});
    tx.Run();
    return balance;
}

// Writes the log entry with item 0, as no item is involved, and returns its row id. The id is read
// straight after the insert, because SQLite keeps only the latest one for the connection.
int64_t LogRow(sqlite3* db, const std::string& user, const std::string& action, int64_t patron,
               const std::string& detail, TDateTime now)
{
    TStatement log(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, 0, ?)");
    log.Bind(1, Stamp(now)).Bind(2, user).Bind(3, action).Bind(4, patron).Bind(5, detail);
    log.Run();
    return sqlite3_last_insert_rowid(db);
}

// The reply's typed part: [1] done, [2] date, [3] reference, [4] balance, [5] diagnostics.
TBERValue Reply(bool done, TDateTime at, int64_t ref, int64_t balance, std::vector<TBERValue> diagnostics)
{
    // A part is left out when its argument says there is none: a time of 0, a reference or balance
    // below 0, or an empty diagnostics list. A balance of 0 is a real value and is sent. The slots
    // count from 0, so slot 3 holds the part numbered [4].
    TBERValue inner = TBERValue::Sequence(bt::T177);
    inner[0] = TBERValue::Boolean(done);
    if (at != 0) inner[1] = TBERValue::Text(Stamp(at), TTagKind::TTbString);
    if (ref >= 0) inner[2] = TBERValue::Integer(ref);
    if (balance >= 0) inner[3] = TBERValue::Integer(balance);
    if (!diagnostics.empty()) inner[4] = TBERValue::SequenceOf(std::move(diagnostics));
    TBERValue wrapper = TBERValue::Sequence(bt::T179);
    wrapper[0] = std::move(inner);
    TBERValue outer = TBERValue::Sequence(bt::T181);
    outer[0] = std::move(wrapper);
    return TBERValue::Choice(2, std::move(outer));
}

// The term padded to a full stamp: the first or the last second it names.
std::string StampBound(const std::string& term, bool upper)
{
    // A short term takes the rest of its characters from the fill at the same positions: "2024"
    // becomes "20241231235959" as upper bound and "20240101000000" as lower. Anything after 14
    // characters is cut off.
    std::string bound = term.substr(0, 14);
    const std::string fill = upper ? "99991231235959" : "00000101000000";
    if (bound.size() < fill.size()) bound += fill.substr(bound.size());
    return bound;
}

}  // namespace

// Creates only what does not exist yet, so the functions here can call it on entry and work on a
// database that has never held a deposit.
void CreateDepositAccountTables(sqlite3* db)
{
    RunSchema(db, {"CREATE TABLE IF NOT EXISTS deposit_accounts(patron INTEGER PRIMARY KEY,"
                   " balance INTEGER NOT NULL)",
                   "CREATE TABLE IF NOT EXISTS deposit_tx(id INTEGER PRIMARY KEY, patron INTEGER NOT NULL,"
                   " at TEXT NOT NULL, action INTEGER NOT NULL, amount INTEGER NOT NULL, balance INTEGER NOT NULL,"
                   " method INTEGER NOT NULL, reason INTEGER NOT NULL, reason_text TEXT NOT NULL,"
                   " operator INTEGER NOT NULL, location INTEGER NOT NULL, machine TEXT NOT NULL,"
                   " credit_type TEXT NOT NULL, reference TEXT NOT NULL, ref INTEGER NOT NULL,"
                   " audit INTEGER NOT NULL)",
                   "CREATE TABLE IF NOT EXISTS deposit_search_terms(id INTEGER PRIMARY KEY, use INTEGER NOT NULL,"
                   " relation INTEGER NOT NULL, term TEXT NOT NULL)"});
}

int64_t DepositBalance(sqlite3* db, int64_t patron)
{
    CreateDepositAccountTables(db);
    TStatement find(db, "SELECT balance FROM deposit_accounts WHERE patron = ?");
    find.Bind(1, patron);
    // A patron without an account row has a balance of 0. An unknown patron gives 0 as well, so
    // whether the patron exists must be checked separately.
    return find.Step() ? find.Int(0) : 0;
}

// Reads the request, then checks amount, patron and balance in that order, and writes only when
// all three hold. Bad requests and unknown patrons go through the refused helper, which sets the
// outcome's first member to true; a withdrawal above the balance leaves that member at its default
// and reports through its reply alone.
TDepositOutcome DepositAccountService(TCatalogue& catalogue, const std::string& user, int64_t location,
                                      const TBERValue& request, TDateTime now)
{
    const auto refused = [](int condition, const std::string& text) {
        return TDepositOutcome{true, Reply(false, 0, -1, -1, {circ_wire::DiagRec(condition, text)})};
    };
    const TBERValue& external = SlotOf(request, 8);
    // The order of the tests matters: the content's choice is read only after the external is
    // known to be present, of the right package and not raw.
    if (!external.IsPresent() || external.GetDirectReference() != kDepositAccountPackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return refused(kDiagRefused, "the deposit-account request is missing");
    // An absent level is handed down instead of being opened: if the wrapper is missing, fields
    // and transaction refer to that same absent value. The one test of transaction below therefore
    // covers all three levels.
    const TBERValue& wrapper = SlotOf(external.GetContent().GetAlternative(), 0);
    const TBERValue& fields = wrapper.IsPresent() ? SlotOf(wrapper, 0) : wrapper;
    const TBERValue& transaction = fields.IsPresent() ? SlotOf(fields, 1) : fields;
    if (!transaction.IsPresent()) return refused(kDiagRefused, "the deposit-account request has no transaction");
    TDepositRow row;
    // An absent patron becomes -1 and is left to the lookup in patrons, which then names it in the
    // refusal.
    row.Patron = SlotOf(fields, 0).IsPresent() ? SlotOf(fields, 0).GetInt() : -1;
    row.Action = transaction.GetChoice() == 2 ? 2 : 1;
    row.User = user;
    row.Location = location != 0 ? location : kDefaultLocation;
    const TBERValue& body = transaction.GetAlternative();
    // An absent amount becomes 0 and is refused by the check below together with zero and negative
    // amounts.
    row.Amount = SlotOf(body, 0).IsPresent() ? SlotOf(body, 0).GetInt() : 0;
    if (row.Action == 1) {
        row.Method = SlotOf(body, 1).IsPresent() ? static_cast<int>(SlotOf(body, 1).GetInt()) : -1;
    } else if (const TBERValue& reason = SlotOf(body, 1); reason.IsPresent()) {
        // A withdrawal's reason is either text or a number, never both, so the other member keeps
        // its default.
        if (reason.GetChoice() == 1) row.ReasonText = reason.GetAlternative().GetText();
        else row.ReasonNumber = static_cast<int>(reason.GetAlternative().GetInt());
    }
    // Since Action alone gives the direction, a negative amount would turn a deposit into a
    // withdrawal that skips the balance check. This test has to come before any write.
    if (row.Amount < 1) return refused(kDiagRefused, "the amount " + std::to_string(row.Amount) + " is below 1");
    TDepositOutcome outcome;
    catalogue.WithDatabase([&](sqlite3* db) {
        CreateDepositAccountTables(db);
        TStatement patron(db, "SELECT 1 FROM patrons WHERE id = ?");
        patron.Bind(1, row.Patron);
        if (!patron.Step()) {
            outcome = refused(kDiagRefused, "patron " + std::to_string(row.Patron) + " is not known");
            return;
        }
        const int64_t balance = DepositBalance(db, row.Patron);
        // Taking out the whole balance is allowed: with 2000 in the account, 2000 passes and 2001
        // is refused. The refusal reports the unchanged balance and no reference, as nothing was
        // logged.
        if (row.Action == 2 && row.Amount > balance) {
            // Done as a task, but refused by its diagnostic.
            outcome.Result = Reply(false, now, -1, balance,
                                   {circ_wire::DiagRec(kDiagWithdrawalAboveBalance,
                                                       "The withdrawal is more than the account holds")});
            return;
        }
        // The log row, the new balance and the movement are committed as one. Inside this lambda
        // the name transaction means the database transaction and hides the request part of the
        // same name.
        TTransaction transaction(db);
        const std::string detail = "amount=" + std::to_string(row.Amount) +
                                   (row.Action == 1 ? " method=" + std::to_string(row.Method)
                                                    : " reason=" + std::to_string(row.ReasonNumber));
        // The log row comes first because its id is the reference that Keep stores and the reply
        // returns.
        const int64_t ref = LogRow(db, user, row.Action == 1 ? "deposit 1" : "deposit 2", row.Patron, detail, now);
        const int64_t after = Keep(db, row, ref, now);
        transaction.Commit();
        outcome.Result = Reply(true, now, ref, after, {});
    });
    return outcome;
}

// Pays from the deposit on behalf of another booking. It writes no log row of its own: ref is the
// caller's log row, which ties the withdrawal to the payment. If the balance is too small it
// returns false and has written nothing.
bool DrawOnDeposit(sqlite3* db, int64_t patron, int64_t cents, const std::string& user, int64_t ref, TDateTime now)
{
    if (cents > DepositBalance(db, patron)) return false;
    TDepositRow row;
    row.Patron = patron;
    row.Action = 2;
    row.Amount = cents;
    row.User = user;
    row.ReasonText = "Account payment";
    row.Audit = true;
    Keep(db, row, ref, now);
    return true;
}

TRecordIds SearchDepositTransactions(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        CreateDepositAccountTables(db);
        // The search is noted before its use is checked, so the insert also runs for a use that is
        // then refused.
        TStatement note(db, "INSERT INTO deposit_search_terms(use, relation, term) VALUES (?, ?, ?)");
        note.Bind(1, int64_t{query.Use}).Bind(2, int64_t{query.Relation}).Bind(3, query.Term);
        note.Run();
        // Only fixed text is added to the statement and the term is always bound. The join means
        // that movements of a patron no longer in the table are not found.
        std::string sql = "SELECT t.id FROM deposit_tx t JOIN patrons p ON p.id = t.patron WHERE ";
        std::string term = query.Term;
        switch (query.Use) {
        case kUseDepositPatron: sql += "p.barcode = ?"; break;
        case kUseDepositReference: sql += "t.ref = CAST(? AS INTEGER)"; break;
        case kUseDepositLocation: sql += "t.location = CAST(? AS INTEGER)"; break;
        case kUseDepositDate: {
            static const char* const relations[] = {"<", "<=", "=", ">=", ">"};
            // Relations outside 1 to 5 are pulled to the nearest end, which keeps the index into
            // the operator table in range.
            const int relation = std::clamp(query.Relation, 1, 5);
            if (relation == 3) {
                // Equality compares only as many characters as the term has, so "202403" finds
                // every movement of March 2024. The numbered parameter appears twice but is bound
                // once.
                sql += "substr(t.at, 1, length(?1)) = ?1";
            } else {
                // A partial date has to become a full stamp before it is compared as text. With
                // ">=" the term "2024" starts at "20240101000000", and with "<=" it ends at
                // "20241231235959".
                term = StampBound(term, relation <= 2);
                sql += std::string("t.at ") + relations[relation - 1] + " ?";
            }
            break;
        }
        default: throw ESearchError(114, std::to_string(query.Use));
        }
        TStatement find(db, (sql + " ORDER BY t.id").c_str());
        find.Bind(1, term);
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

TBERValue PresentDepositTransaction(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::vector<TBERValue> elements;
    catalogue.WithDatabase([&](sqlite3* db) {
        CreateDepositAccountTables(db);
        // From column 4 on, each column's index is also the number of its element in the record,
        // and the loop over columns 10 to 13 depends on that. A new column in the middle would
        // shift the element numbers.
        TStatement tx(db, "SELECT p.barcode, t.at, t.action, t.amount, t.balance, t.method, t.operator, t.location,"
                          " t.ref, t.reason, t.reason_text, t.credit_type, t.machine, t.reference, t.audit"
                          " FROM deposit_tx t JOIN patrons p ON p.id = t.patron WHERE t.id = ?");
        tx.Bind(1, id);
        if (!tx.Step()) return;
        elements.push_back(GrsElement(1, 1, GrsText(kDepositAccountSchemaOid), 1));
        elements.push_back(GrsElement(1, 1, GrsText(tx.Text(0))));
        elements.push_back(GrsElement(2, 1, GrsDate(tx.Text(1))));
        // A withdrawal's amount is negative, as the account sees it.
        elements.push_back(GrsElement(3, 1, Money(tx.Int(2) == 2 ? -tx.Int(3) : tx.Int(3))));
        elements.push_back(GrsElement(4, 1, Money(tx.Int(4))));
        // Negative numbers mean not given, so method, operator and reason are left out then.
        // Location and reference are sent in every record.
        if (tx.Int(5) >= 0) elements.push_back(GrsElement(5, 1, GrsNumber(tx.Int(5))));
        if (tx.Int(6) >= 0) elements.push_back(GrsElement(6, 1, GrsNumber(tx.Int(6))));
        elements.push_back(GrsElement(7, 1, GrsNumber(tx.Int(7))));
        elements.push_back(GrsElement(8, 1, GrsNumber(tx.Int(8))));
        if (tx.Int(9) >= 0) elements.push_back(GrsElement(9, 1, GrsNumber(tx.Int(9))));
        for (int column = 10; column <= 13; ++column)
            if (!tx.Text(column).empty()) elements.push_back(GrsElement(column, 1, GrsText(tx.Text(column))));
        elements.push_back(GrsElement(14, 1, GrsFlag(tx.Int(14) != 0)));
    });
    // The list stays empty only when no row was found, since a found row adds its schema element
    // at once. A movement that has gone since the search thus becomes a diagnostic in place of a
    // record.
    if (elements.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "deposit transaction " + std::to_string(id) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

// Leaves a new account with 2000 cents: 2500 in cash, 500 by cheque, then 1000 withdrawn for a
// fee. The steps run in order of time, as each stored balance builds on the one before. Nothing
// checks for an earlier run, so a second call adds the same movements again.
void LoadDepositAccountDemo(sqlite3* db, int64_t patron, TDateTime now)
{
    CreateDepositAccountTables(db);
    TDepositRow cash;
    cash.Patron = patron;
    cash.Amount = 2500;
    cash.Method = 1;
    cash.User = "alice";
    cash.Machine = "MAIN-DESK-1";
    Keep(db, cash, LogRow(db, "alice", "deposit 1", patron, "amount=2500 method=1", now - 20), now - 20);
    // Copied from the cash row to keep the patron and action; every other member that differs is
    // set again below.
    TDepositRow cheque = cash;
    cheque.Amount = 500;
    cheque.Method = 2;
    cheque.Location = 10001;
    cheque.User = "bob";
    cheque.Machine = "BRANCH-DESK";
    cheque.ReferenceText = "CHQ-1042";
    cheque.CreditType = "Cheque";
    Keep(db, cheque, LogRow(db, "bob", "deposit 1", patron, "amount=500 method=2", now - 12), now - 12);
    // The overdue fee she paid from the deposit: the payment's log row is
    // the withdrawal's reference, so its audit trail shows the payment.
    TStatement fee(db, "INSERT INTO fines(patron, amount, reason, created_at, state) VALUES (?, 1000, 'Overdue', ?, 3)");
    fee.Bind(1, patron).Bind(2, Stamp(now - 6));
    fee.Run();
    const int64_t fine = sqlite3_last_insert_rowid(db);
    TStatement pay(db, "INSERT INTO account_tx(patron, fine, kind, amount, method, at, user)"
                       " VALUES (?, ?, 'payment', 1000, ?, ?, 'alice')");
    pay.Bind(1, patron).Bind(2, fine).Bind(3, int64_t{kDepositPaymentMethod}).Bind(4, Stamp(now - 5));
    pay.Run();
    // Read before LogRow is called, because that insert would replace the connection's last row id
    // and the payment's own id would be lost.
    const int64_t payment = sqlite3_last_insert_rowid(db);
    const int64_t ref = LogRow(db, "alice", "account 1", patron, "amount=1000", now - 5);
    NoteAccountReference(db, patron, payment, ref);
    TDepositRow withdrawal;
    withdrawal.Patron = patron;
    withdrawal.Action = 2;
    withdrawal.Amount = 1000;
    withdrawal.ReasonText = "Overdue fee paid from the deposit";
    withdrawal.User = "alice";
    withdrawal.Machine = "MAIN-DESK-1";
    withdrawal.Audit = true;
    // Keep is called directly with the payment's log row, so this withdrawal gets no "deposit 2"
    // entry in the log, just as in DrawOnDeposit. The balance goes from 3000 to 2000.
    Keep(db, withdrawal, ref, now - 5);
}

}  // namespace halvex::server
