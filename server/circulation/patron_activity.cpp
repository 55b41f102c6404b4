/*
 * Builds what a client shows of one patron's loans, requests and fees, and carries out the
 * commands sent back on them. The two record builders read the tables and write GRS elements; the
 * activity record numbers an entry with a letter and its row id, such as L12 or R7, and the
 * activity operation takes that number apart again to find the row. Both operations read the
 * tagged fields, prepare a reply that says not done, look up the patron, change the rows, log to
 * translog and reply. What they share is the database, where CreatePatronActivityTables must have
 * run first.
 */
#include "server/circulation/patron_activity.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/ovel_request.h"
#include "server/circulation/circ_history.h"
#include "server/circ_wire.h"
#include "server/circulation/deposit_accounts.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/circulation/patinfo_desk.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;
using namespace circ_wire;

constexpr int kActivityResponse = 2, kAccountResponse = 8;

enum : int { kDiagNoPatron = 4001, kDiagNoItem = 4002, kDiagCommand = 4111 };
enum : int { kAskDeleteRequestFees = 14043, kAskDueDateConflict = 14044, kMessageDone = 24000 };
// Fee states: 0 owed, 1 disputed, 2 waived, 3 paid, 4 deleted.
enum : int { kFeeOwed = 0, kFeeDisputed = 1, kFeeWaived = 2, kFeePaid = 3, kFeeDeleted = 4 };
// Activity commands.
enum : int {
    kCmdDispute = 2, kCmdDelete = 3, kCmdWaive = 4, kCmdReinstate = 5, kCmdBill = 10, kCmdDeactivate = 11,
    kCmdActivate = 12, kCmdDueDate = 15, kCmdExpireDate = 16, kCmdPickup = 17,
};
// Account commands.
enum : int {
    kAcctPayment = 1, kAcctModify = 2, kAcctAdd = 3, kAcctWaive = 4, kAcctDelete = 5, kAcctDispute = 6,
    kAcctReinstate = 8
};
// In hundredths, like the other amounts here: a billed loan is charged 25.00.
constexpr int64_t kBillAmount = 2500;

TBERValue Content(int kind, TBERValue value) { return TBERValue::Choice(kind, std::move(value)); }
TBERValue DateContent(const std::string& stamp) { return Content(-24, TBERValue::Text(stamp)); }
TBERValue FlagContent(bool value) { return Content(-1, TBERValue::Boolean(value)); }
// An IntUnit in hundredths of the library's currency.
TBERValue MoneyContent(int64_t cents)
{
    // The amount travels as the text of a whole number of cents, "1250" for 12.50, so nothing is
    // rounded on the way. The unit is filled completely before it is moved into the value.
    TBERValue unit = TBERValue::Sequence(bt::T3);
    unit[2] = TBERValue::Choice(1, TBERValue::Text("EUR", TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(2);
    TBERValue value = TBERValue::Sequence(bt::T4);
    value[0] = TBERValue::Text(std::to_string(cents), TTagKind::TTbBigInt);
    value[1] = std::move(unit);
    return Content(1, std::move(value));
}

// Fourteen digits from year down to second, at fixed width. Comparing two stamps as text therefore
// gives their order in time, which the overdue test and the sorting by created_at rely on. A date
// stored in another form would break both without an error.
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

}  // namespace

std::string PatronRecordName(const std::string& marc, const std::string& fallback)
{
    // A record that does not parse and a record without 100 $a both end in the fallback. Past that
    // return the name is not empty, which can only be so when the record was read, so the two
    // later uses of record need no test of their own. With "Doe" in $a, "Jane" in $h and "II" in
    // $m the result is "Doe, Jane II".
    const std::optional<TIsoRecord> record = ParseIso(marc);
    std::string name = record ? record->Subfield("100", 'a') : std::string();
    if (name.empty()) return fallback;
    if (const std::string forenames = record->Subfield("100", 'h'); !forenames.empty()) name += ", " + forenames;
    if (const std::string numeration = record->Subfield("100", 'm'); !numeration.empty()) name += " " + numeration;
    return name;
}

namespace {

// Both operations turn an empty result into diagnostic 4001 with the barcode as its text, before
// they write anything.
std::optional<TActivityPatron> PatronOf(sqlite3* db, const std::string& barcode)
{
    TStatement find(db, "SELECT id, barcode, name FROM patrons WHERE barcode = ?");
    find.Bind(1, barcode);
    if (!find.Step()) return std::nullopt;
    return TActivityPatron{find.Int(0), find.Text(1), find.Text(2)};
}

int64_t Log(sqlite3* db, const std::string& user, const std::string& action, int64_t patron, int64_t item,
            const std::string& detail, TDateTime now)
{
    TStatement log(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, ?, ?)");
    log.Bind(1, Stamp(now)).Bind(2, user).Bind(3, action).Bind(4, patron).Bind(5, item).Bind(6, detail);
    log.Run();
    // The row id belongs to the last insert on this connection, so it has to be read before
    // another insert runs. The operations send it to the client as the reference of the change.
    return sqlite3_last_insert_rowid(db);
}

// The item elements the loans, requests and stack requests share.
struct TItemFacts {
    // Zero and the empty string mean "not there", and AddTitle leaves such elements out. ItemFacts
    // fills the members by position, so their order here must stay that of its column list.
    int64_t ItemId = 0, Record = 0, Holdings = 0, Location = 0, Shelf = 0;
    std::string Barcode, CallNumber, Title, Marc;
};

std::optional<TItemFacts> ItemFacts(sqlite3* db, int64_t item)
{
    // The LEFT JOIN keeps an item whose bibliographic row is missing. display_title is not part of
    // SQLite: it has to be registered on the connection before this statement is prepared. When
    // the item itself is gone the result is empty, and the callers list the entry without its
    // title elements.
    TStatement find(db,
                    "SELECT i.id, i.record, IFNULL(i.holdings, 0), i.location, i.shelf, i.barcode, i.call_number,"
                    " display_title(r.marc), r.marc FROM items i LEFT JOIN records r ON r.id = i.record WHERE i.id = ?");
    find.Bind(1, item);
    if (!find.Step()) return std::nullopt;
    return TItemFacts{find.Int(0),  find.Int(1),  find.Int(2),  find.Int(3), find.Int(4),
                      find.Text(5), find.Text(6), find.Text(7), find.Text(8)};
}

TItemFacts TitleFacts(sqlite3* db, int64_t record)
{
    // Serves requests placed on a title, which have no item. Unlike ItemFacts it gives a result in
    // every case: when the record's row is missing, the record number is still filled in and the
    // title stays empty.
    TItemFacts facts;
    facts.Record = record;
    TStatement find(db, "SELECT display_title(marc), marc FROM records WHERE id = ?");
    find.Bind(1, record);
    if (find.Step()) {
        facts.Title = find.Text(0);
        facts.Marc = find.Text(1);
    }
    return facts;
}

void AddTitle(std::vector<TBERValue>& data, const TItemFacts& f)
{
    // Title and record number are written even when empty or 0; the other elements appear only
    // with a value, so a reader must not expect them at fixed positions.
    data.push_back(GrsElement(101, 1, GrsText(f.Title)));
    if (!f.CallNumber.empty()) data.push_back(GrsElement(102, 1, GrsText(f.CallNumber)));
    if (!f.Barcode.empty()) data.push_back(GrsElement(104, 1, GrsText(f.Barcode)));
    data.push_back(GrsElement(105, 1, GrsNumber(f.Record)));
    if (f.Holdings) data.push_back(GrsElement(109, 1, GrsNumber(f.Holdings)));
    if (f.Location) data.push_back(GrsElement(250, 1, GrsNumber(f.Location)));
    if (f.Shelf) data.push_back(GrsElement(251, 1, GrsNumber(f.Shelf)));
    if (!f.Marc.empty()) data.push_back(GrsElement(563, 1, GrsText(f.Marc)));
}

// Groups' tag values.
enum : int {
    kTagCheckedOut = 1, kTagOverdue = 2, kTagBilled = 3, kTagRecalled = 4, kTagRecalledOverdue = 5,
    kTagPending = 6, kTagPickup = 7, kTagDisputed = 8, kTagWaived = 9, kTagHistory = 10, kTagStack = 12,
    kTagInTransit = 17,
};

// A fee's category (fine code).
int FeeCategory(int state, const std::string& reason, bool loanOpen)
{
    // The state is tested before the reason, so a disputed overdue fee is category 1 and a waived
    // one 2, whatever they were charged for. The state of the loan matters for "Overdue" alone: 11
    // while the loan is open, 6 once it is returned. The reasons are compared as exact text, so
    // the inserts that write them must keep the same spelling.
    if (state == kFeeDisputed) return 1;
    if (state == kFeeWaived) return 2;
    if (reason == "Overdue") return loanOpen ? 11 : 6;
    if (reason == "Billed") return 22;
    if (reason.rfind("Request", 0) == 0) return 13;
    if (reason == "Lost") return 18;
    if (reason == "Booking") return 5;
    // A fee added by hand keeps the category it was given.
    if (reason.rfind("Category ", 0) == 0) {
        // The prefix "Category " is nine characters long, so "Category 7" gives 7. Text that
        // std::stoi cannot read, or a number too large for int, throws and falls through to 20,
        // the category of an unknown reason.
        try {
            return std::stoi(reason.substr(9));
        } catch (const std::exception&) {
        }
    }
    return 20;
}

bool ParseStamp(const std::string& text, TDateTime& value)
{
    try {
        value = DateTimeStringToDateTime(text, 0);
        // A value of 0 counts as no date, just like text that does not convert. Both callers then
        // answer with a diagnostic and leave the stored date alone.
        return value != 0;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

void CreatePatronActivityTables(sqlite3* db)
{
    // IF NOT EXISTS lets this run on a database that already has the tables, but a column added to
    // the text here does not reach a table that exists. The primary keys of loan_flags and
    // request_flags carry weight: the INSERT OR IGNORE and the ON CONFLICT(request) of the
    // activity operation depend on them. Tables such as loans, requests and fines are not made
    // here.
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS loan_flags(loan INTEGER PRIMARY KEY, disputed_at TEXT, waived_at TEXT,"
        " billed_at TEXT)",
        "CREATE TABLE IF NOT EXISTS request_flags(request INTEGER PRIMARY KEY, inactive INTEGER NOT NULL DEFAULT 0,"
        " suspend_from TEXT, suspend_to TEXT)",
        "CREATE TABLE IF NOT EXISTS account_tx(id INTEGER PRIMARY KEY, patron INTEGER NOT NULL, fine INTEGER,"
        " kind TEXT NOT NULL, amount INTEGER NOT NULL, method INTEGER NOT NULL DEFAULT 0, at TEXT NOT NULL,"
        " user TEXT NOT NULL, device TEXT, terminal_receipt TEXT, card INTEGER, reason INTEGER, note TEXT)",
        "CREATE TABLE IF NOT EXISTS stack_requests(id INTEGER PRIMARY KEY, patron INTEGER NOT NULL,"
        " item INTEGER NOT NULL, status INTEGER NOT NULL, from_location INTEGER NOT NULL,"
        " to_location INTEGER NOT NULL, placed_at TEXT NOT NULL, lapses_at TEXT NOT NULL)",
    };
    for (const char* sql : schema) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases it; the exception carries the
            // copy.
            const std::string text = error ? error : "unknown";
            sqlite3_free(error);
            throw Exception("SQL error: " + text);
        }
    }
    CreateCircHistoryTables(db);
    CreateStackRequestTables(db);
}

// Passing the owed state keeps the dispute and waiver categories out, so the reason alone decides.
// The loan counts as returned: "Overdue" gives 6 here, not 11.
int FeeCodeOfReason(const std::string& reason) { return FeeCategory(kFeeOwed, reason, false); }

int64_t PatronFeesOwed(sqlite3* db, int64_t patron)
{
    // Each owed fee counts with what is left of it: a fee of 1200 with a payment of 500 adds 700.
    // The inner IFNULL matters because a fee without payments has a NULL sum, which would make its
    // difference NULL and drop it from the total. Disputed, waived, paid and deleted fees are left
    // out by the state. The outer IFNULL gives 0 for a patron who owes nothing.
    TStatement owed(db,
                    "SELECT IFNULL(SUM(f.amount - IFNULL((SELECT SUM(t.amount) FROM account_tx t"
                    " WHERE t.fine = f.id AND t.kind = 'payment'), 0)), 0) FROM fines f"
                    " WHERE f.patron = ? AND f.state = 0");
    owed.Bind(1, patron);
    return owed.Step() ? owed.Int(0) : 0;
}

void LoadPatronActivityDemo(sqlite3* db, int64_t patron, TDateTime now)
{
    // The sample needs nine items that can be lent, newest first, and writes nothing at all when
    // there are fewer. Nothing here looks for the rows of an earlier run, so it is meant to be
    // called once for a patron.
    std::vector<std::string> items;
    {
        TStatement last(db, "SELECT barcode FROM items WHERE loan_period > 0 ORDER BY id DESC LIMIT 9");
        while (last.Step()) items.push_back(last.Text(0));
    }
    if (items.size() < 9) return;
    auto itemId = [&](size_t i) {
        TStatement find(db, "SELECT id, record FROM items WHERE barcode = ?");
        find.Bind(1, items[i]);
        return find.Step() ? std::make_pair(find.Int(0), find.Int(1)) : std::make_pair(int64_t{0}, int64_t{0});
    };
    // A null returned leaves parameter 5 unbound, which SQLite stores as NULL, and a NULL
    // returned_at is what marks an open loan throughout this code. The result is the new loan's
    // id, which the flags and fees below refer to.
    auto loan = [&](size_t i, TDateTime out, TDateTime due, const char* returned) {
        TStatement add(db, "INSERT INTO loans(item, patron, out_at, due_at, returned_at, renewals) VALUES (?, ?, ?, ?, ?, ?)");
        add.Bind(1, itemId(i).first).Bind(2, patron).Bind(3, Stamp(out)).Bind(4, Stamp(due));
        if (returned) add.Bind(5, std::string(returned));
        add.Bind(6, static_cast<int64_t>(i % 2));
        add.Run();
        return sqlite3_last_insert_rowid(db);
    };
    // A TDateTime counts days, with the time as the fraction. Dropping the fraction gives
    // midnight, so day + 5 + endOfDay is 23:59 on the fifth day from today, whatever the time of
    // the call.
    const TDateTime day = std::floor(now);
    const TDateTime endOfDay = EncodeTime(23, 59, 0, 0);
    // Three loans out, due in 5, 12 and 26 days (listed on their due dates,
    // not in lending order), one of them overdue by two days.
    loan(0, day - 10, day + 26 + endOfDay, nullptr);
    loan(1, day - 8, day + 5 + endOfDay, nullptr);
    loan(2, day - 3, day + 12 + endOfDay, nullptr);
    loan(3, day - 30, day - 2 + endOfDay, nullptr);
    // Disputed (claims returned) and waived loans with their fees.
    const int64_t disputed = loan(4, day - 60, day - 32 + endOfDay, nullptr);
    const int64_t waived = loan(5, day - 70, day - 42 + endOfDay, nullptr);
    // Flags and fee states are set to match, as the dispute and waive commands would leave them.
    // The disputed loan goes first, while parameter 3 is still unbound, so its waived_at stays
    // NULL.
    TStatement flag(db, "INSERT INTO loan_flags(loan, disputed_at, waived_at) VALUES (?, ?, ?)");
    flag.Bind(1, disputed).Bind(2, Stamp(day - 20));
    flag.Run();
    flag.Bind(1, waived).Bind(2, Stamp(day - 30)).Bind(3, Stamp(day - 25));
    flag.Run();
    TStatement fee(db, "INSERT INTO fines(patron, item, loan, amount, reason, created_at, state) VALUES (?, ?, ?, ?, ?, ?, ?)");
    fee.Bind(1, patron).Bind(2, itemId(4).first).Bind(3, disputed).Bind(4, int64_t{640}).Bind(5, std::string("Overdue"));
    fee.Bind(6, Stamp(day - 20)).Bind(7, int64_t{kFeeDisputed});
    fee.Run();
    fee.Bind(1, patron).Bind(2, itemId(5).first).Bind(3, waived).Bind(4, int64_t{840}).Bind(5, std::string("Overdue"));
    fee.Bind(6, Stamp(day - 25)).Bind(7, int64_t{kFeeWaived});
    fee.Run();
    // An owed fee over the block limit, on a returned loan (history).
    const int64_t returned = loan(6, day - 90, day - 62 + endOfDay, Stamp(day - 50).c_str());
    fee.Bind(1, patron).Bind(2, itemId(6).first).Bind(3, returned).Bind(4, int64_t{1200}).Bind(5, std::string("Overdue"));
    fee.Bind(6, Stamp(day - 50)).Bind(7, int64_t{kFeeOwed});
    fee.Run();
    loan(7, day - 120, day - 92 + endOfDay, Stamp(day - 95).c_str());
    // An active and an inactive request, one with a request fee.
    TStatement request(db, "INSERT INTO requests(patron, record, item, type, level, status, pickup, placed_at, expires)"
                           " VALUES (?, ?, ?, 1, 2, 1, ?, ?, ?)");
    const auto [item8, record8] = itemId(8);
    request.Bind(1, patron).Bind(2, record8).Bind(3, item8).Bind(4, int64_t{10001}).Bind(5, Stamp(day - 2));
    request.Bind(6, Stamp(day + 28));
    request.Run();
    // Read before the fee is inserted, as that insert would change the last row id. The fee's
    // reason has to be "Request R" plus this id, for that text is how the delete command finds the
    // fee of a request.
    const int64_t active = sqlite3_last_insert_rowid(db);
    fee.Bind(1, patron).Bind(2, item8).Bind(4, int64_t{100}).Bind(5, "Request R" + std::to_string(active));
    fee.Bind(6, Stamp(day - 2)).Bind(7, int64_t{kFeeOwed});
    fee.Run();
    const auto [item7, record7] = itemId(7);
    request.Bind(1, patron).Bind(2, record7).Bind(3, item7).Bind(4, int64_t{10000}).Bind(5, Stamp(day - 5));
    request.Bind(6, Stamp(day + 20));
    request.Run();
    TStatement inactive(db, "INSERT INTO request_flags(request, inactive, suspend_from) VALUES (?, 1, ?)");
    inactive.Bind(1, sqlite3_last_insert_rowid(db)).Bind(2, Stamp(day - 1));
    inactive.Run();
    // A stack request from the closed stacks, ready at the desk (status 3).
    TStatement stack(db, "INSERT INTO stack_requests(patron, item, status, from_location, to_location, placed_at,"
                         " lapses_at) VALUES (?, ?, 3, 20000, 10000, ?, ?)");
    stack.Bind(1, patron).Bind(2, itemId(0).first).Bind(3, Stamp(day - 1)).Bind(4, Stamp(day + 6));
    stack.Run();
}

TBERValue PatronActivityRecord(sqlite3* db, const TActivityPatron& patron, TDateTime now)
{
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kPatronActivitySchemaOid), 1));
    elements.push_back(GrsElement(50, 1, GrsText(patron.Barcode)));
    elements.push_back(GrsElement(51, 1, GrsText(patron.Name)));
    // Counts the entries of each group. A tag not seen before starts at 0 in the map and is raised
    // before use, so two overdue loans become occurrences 1 and 2 of tag 2 while the first pending
    // request is occurrence 1 of tag 6.
    std::map<int, int> occurrences;
    auto add = [&](int tag, std::vector<TBERValue> data) {
        elements.push_back(GrsElement(tag, ++occurrences[tag], GrsSubtree(std::move(data))));
    };
    // Loans, open and returned.
    TStatement loans(db,
                     "SELECT l.id, l.item, l.out_at, l.due_at, IFNULL(l.returned_at, ''), l.renewals,"
                     " IFNULL(f.disputed_at, ''), IFNULL(f.waived_at, ''), IFNULL(f.billed_at, ''),"
                     " (SELECT COUNT(*) FROM requests q WHERE q.item = l.item AND q.patron <> l.patron AND q.status = 1)"
                     " FROM loans l LEFT JOIN loan_flags f ON f.loan = l.id WHERE l.patron = ? ORDER BY l.id");
    loans.Bind(1, patron.Id);
    const std::string nowStamp = Stamp(now);
    while (loans.Step()) {
        // Empty when the item's row is gone. The loan is still listed with its number and dates,
        // just without title elements.
        const auto facts = ItemFacts(db, loans.Int(1));
        std::vector<TBERValue> data;
        // The client sends this number back with a command. PatronActivityOperation takes the
        // first character as the kind and the rest as the row id, so the two places must change
        // together.
        data.push_back(GrsElement(100, 1, GrsText("L" + std::to_string(loans.Int(0)))));
        if (facts) AddTitle(data, *facts);
        data.push_back(GrsElement(111, 1, GrsNumber(RenewalKeyOfItem(db, loans.Int(1)))));
        data.push_back(GrsElement(150, 1, DateContent(loans.Text(2))));
        data.push_back(GrsElement(151, 1, DateContent(loans.Text(3))));
        const std::string returned = loans.Text(4), disputedAt = loans.Text(6), waivedAt = loans.Text(7),
                          billedAt = loans.Text(8);
        if (!disputedAt.empty()) data.push_back(GrsElement(152, 1, DateContent(disputedAt)));
        if (!waivedAt.empty()) data.push_back(GrsElement(153, 1, DateContent(waivedAt)));
        if (!returned.empty()) data.push_back(GrsElement(156, 1, DateContent(returned)));
        data.push_back(GrsElement(300, 1, GrsNumber(loans.Int(5))));
        if (!disputedAt.empty()) data.push_back(GrsElement(301, 1, GrsNumber(1)));
        // Both sides are stamps, so the text comparison is one of time. A loan due at this very
        // second is not overdue yet.
        const bool overdue = loans.Text(3) < nowStamp;
        // One loan goes into one group, and the order of the tests ranks the reasons: returned,
        // waived, disputed, billed, then recalled. A loan that is overdue, disputed and wanted by
        // another patron is therefore listed under 8; its dispute date is still there in element
        // 152. With nothing but the other patron's request it would be 5, or 4 before its due
        // date.
        int tag = overdue ? kTagOverdue : kTagCheckedOut;
        if (!returned.empty()) tag = kTagHistory;
        else if (!waivedAt.empty()) tag = kTagWaived;
        else if (!disputedAt.empty()) tag = kTagDisputed;
        else if (!billedAt.empty()) tag = kTagBilled;
        else if (loans.Int(9) > 0) tag = overdue ? kTagRecalledOverdue : kTagRecalled;
        add(tag, std::move(data));
    }
    // Requests.
    TStatement requests(db,
                        "SELECT q.id, IFNULL(q.item, 0), q.record, q.type, q.status, q.pickup, q.placed_at, q.expires,"
                        " IFNULL(r.inactive, 0), IFNULL(r.suspend_from, ''), IFNULL(r.suspend_to, ''),"
                        " (SELECT COUNT(*) FROM requests o WHERE o.record = q.record AND o.status = 1 AND o.id < q.id)"
                        " FROM requests q LEFT JOIN request_flags r ON r.request = q.id"
                        " WHERE q.patron = ? AND q.status IN (1, 2, 3) ORDER BY q.id");
    // The last column counts the pending requests for the same record with a lower id. These may
    // be requests of the same patron as well as of others.
    requests.Bind(1, patron.Id);
    while (requests.Step()) {
        // An item number of 0 stands for a request on the title, whose facts come from the record
        // instead.
        std::optional<TItemFacts> facts =
            requests.Int(1) ? ItemFacts(db, requests.Int(1)) : std::optional<TItemFacts>(TitleFacts(db, requests.Int(2)));
        std::vector<TBERValue> data;
        data.push_back(GrsElement(100, 1, GrsText("R" + std::to_string(requests.Int(0)))));
        if (facts) AddTitle(data, *facts);
        data.push_back(GrsElement(154, 1, DateContent(requests.Text(6))));
        data.push_back(GrsElement(155, 1, DateContent(requests.Text(7))));
        data.push_back(GrsElement(252, 1, GrsNumber(10000)));
        data.push_back(GrsElement(253, 1, GrsNumber(requests.Int(5))));
        data.push_back(GrsElement(350, 1, GrsNumber(requests.Int(0))));
        data.push_back(GrsElement(351, 1, GrsNumber(requests.Int(3))));
        const int status = static_cast<int>(requests.Int(4));
        const bool inactive = requests.Int(8) != 0;
        // 352: 2 marks an inactive (suspended) request.
        if (status != 2) data.push_back(GrsElement(352, 1, GrsNumber(inactive ? 2 : status)));
        // The place in the queue counts from 1: two older pending requests make this one third.
        data.push_back(GrsElement(353, 1, GrsNumber(requests.Int(11) + 1)));
        data.push_back(GrsElement(555, 1, FlagContent(!inactive)));
        data.push_back(GrsElement(556, 1, FlagContent(status == 3)));
        if (!requests.Text(9).empty()) data.push_back(GrsElement(565, 1, DateContent(requests.Text(9))));
        if (!requests.Text(10).empty()) data.push_back(GrsElement(566, 1, DateContent(requests.Text(10))));
        // The group follows the status alone. A suspended pending request stays among the pending
        // ones and shows its suspension through elements 352, 555, 565 and 566.
        add(status == 3 ? kTagPickup : status == 2 ? kTagInTransit : kTagPending, std::move(data));
    }
    // Stack requests.
    TStatement stacks(db, "SELECT id, item, status, from_location, to_location, lapses_at FROM stack_requests"
                          " WHERE patron = ? ORDER BY id");
    // There is no filter on the status, so a stack request is listed for as long as its row
    // exists; its state goes out in 553.
    stacks.Bind(1, patron.Id);
    while (stacks.Step()) {
        const auto facts = ItemFacts(db, stacks.Int(1));
        std::vector<TBERValue> data;
        // The activity operation has branches for L and R; a command on an S number ends in its
        // last diagnostic.
        data.push_back(GrsElement(100, 1, GrsText("S" + std::to_string(stacks.Int(0)))));
        if (facts) AddTitle(data, *facts);
        data.push_back(GrsElement(550, 1, GrsNumber(stacks.Int(0))));
        data.push_back(GrsElement(551, 1, GrsNumber(stacks.Int(3))));
        data.push_back(GrsElement(552, 1, GrsNumber(stacks.Int(4))));
        data.push_back(GrsElement(553, 1, GrsNumber(stacks.Int(2))));
        data.push_back(GrsElement(554, 1, DateContent(stacks.Text(5))));
        add(kTagStack, std::move(data));
    }
    return TBERValue::SequenceOf(std::move(elements));
}

TBERValue PatronAccountRecord(sqlite3* db, const TActivityPatron& patron, TDateTime)
{
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kPatronAccountSchemaOid), 1));
    elements.push_back(GrsElement(1, 1, GrsText(patron.Barcode)));
    elements.push_back(GrsElement(2, 1, GrsText(patron.Name)));
    // Paid and deleted fees, states 3 and 4, are not listed. The sixth column is the balance after
    // payments, and the last one is 1 while the fee's loan is open and 0 when it is returned or
    // the fee has no loan, as FeeCategory needs to know.
    TStatement fees(db,
                    "SELECT f.id, f.state, f.reason, f.created_at, f.amount,"
                    " f.amount - IFNULL((SELECT SUM(t.amount) FROM account_tx t WHERE t.fine = f.id"
                    " AND t.kind = 'payment'), 0), IFNULL(f.item, 0),"
                    " (SELECT COUNT(*) FROM loans l WHERE l.id = f.loan AND l.returned_at IS NULL)"
                    " FROM fines f WHERE f.patron = ? AND f.state IN (0, 1, 2) ORDER BY f.id");
    fees.Bind(1, patron.Id);
    int occurrence = 0;
    while (fees.Step()) {
        std::vector<TBERValue> data;
        data.push_back(GrsElement(21, 1, GrsNumber(fees.Int(0))));
        data.push_back(GrsElement(22, 1, GrsNumber(FeeCategory(static_cast<int>(fees.Int(1)), fees.Text(2),
                                                                 fees.Int(7) > 0))));
        data.push_back(GrsElement(23, 1, DateContent(fees.Text(3))));
        // First the amount charged, then what is left: 1200 and 700 for a fee of 1200 with 500
        // paid. A fee paid in part stays in the list as owed until its balance is 0.
        data.push_back(GrsElement(24, 1, MoneyContent(fees.Int(4))));
        data.push_back(GrsElement(25, 1, MoneyContent(fees.Int(5))));
        // A fee without an item, or with one whose row is gone, takes the other branch and gets a
        // location element but no item elements.
        if (const auto facts = fees.Int(6) ? ItemFacts(db, fees.Int(6)) : std::nullopt) {
            data.push_back(GrsElement(27, 1, GrsNumber(facts->Location)));
            data.push_back(GrsElement(28, 1, GrsText(facts->Barcode)));
            data.push_back(GrsElement(29, 1, GrsNumber(facts->ItemId)));
            data.push_back(GrsElement(30, 1, GrsText(facts->CallNumber)));
            data.push_back(GrsElement(33, 1, GrsNumber(facts->Record)));
            data.push_back(GrsElement(34, 1, GrsText(facts->Title)));
        } else {
            data.push_back(GrsElement(27, 1, GrsNumber(10000)));
        }
        elements.push_back(GrsElement(20, ++occurrence, GrsSubtree(std::move(data))));
    }
    elements.push_back(GrsElement(56, 1, GrsNumber(patron.Id)));
    // The deposit is sent beside the fees and not subtracted from them.
    elements.push_back(GrsElement(58, 1, MoneyContent(DepositBalance(db, patron.Id))));
    return TBERValue::SequenceOf(std::move(elements));
}

// ---------------------------------------------------------------------------
// Operation 1

TBERValue PatronActivityOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request,
                                  const std::string& user, TDateTime now)
{
    const TTagTable& in = bt::T223;
    const TTagTable& out = bt::T222;
    const std::string barcode = Text(request, in, 1);
    // An absent number reads as -1, a value no command has, so a request without a command ends in
    // a diagnostic instead of being carried out.
    const int category = static_cast<int>(Int(request, in, 2, -1));
    const std::string number = Text(request, in, 3);
    const int command = static_cast<int>(Int(request, in, 4, -1));
    const int confirmation = static_cast<int>(Int(request, in, 5, 0));
    const TBERValue& deleteFees = R(request, in, 8);
    TBERValue body = TBERValue::Sequence(out);
    F(body, out, 1) = TBERValue::Text(barcode, TTagKind::TTbPChar);
    if (category >= 0) F(body, out, 2) = TBERValue::Integer(category);
    F(body, out, 3) = TBERValue::Text(number, TTagKind::TTbPChar);
    F(body, out, 4) = TBERValue::Integer(command);
    // Field 5 says whether the request was understood. It stays 0 in a failure and becomes 1 in
    // ask and done.
    F(body, out, 5) = TBERValue::Integer(0);
    // Starts as the request's own field 7 and is replaced by the log row's id when the change is
    // done.
    F(body, out, 8) = TBERValue::Integer(Int(request, in, 7, -1));
    // The lambdas fail, ask and done move the body into the reply, so the body is spent after any
    // of them and their result has to be returned at once.
    auto fail = [&](int condition, const std::string& text) {
        F(body, out, 6) = TBERValue::SequenceOf({DiagRec(condition, text)});
        return ReplyPdu(pdu, kActivityResponse, std::move(body));
    };
    auto ask = [&](int code, const std::string& text) {
        // Understood, not yet carried out: the answer comes as a new request.
        F(body, out, 5) = TBERValue::Integer(1);
        F(body, out, 7) = TBERValue::SequenceOf({Message(code, text)});
        return ReplyPdu(pdu, kActivityResponse, std::move(body));
    };
    const auto patron = PatronOf(db, barcode);
    if (!patron) return fail(kDiagNoPatron, barcode);
    // A number needs its letter and at least one more character. The check also makes number[0]
    // and the offset of 1 below valid.
    if (number.size() < 2) return fail(kDiagNoItem, "");
    const char kind = number[0];
    // "L12" gives 12. Text that does not start with a digit gives 0, and it is left to the row
    // lookup to reject that.
    const int64_t id = std::atoll(number.c_str() + 1);
    // Opened before the first write. Only done commits; a return through fail or ask leaves
    // without a commit.
    TTransaction transaction(db);
    auto done = [&](const std::string& action, int64_t item) {
        // The log row is written in the same transaction as the change it describes, so one is not
        // kept without the other. Its detail is the entry number the client sent.
        const int64_t ref = Log(db, user, action, patron->Id, item, number, now);
        transaction.Commit();
        F(body, out, 5) = TBERValue::Integer(1);
        F(body, out, 8) = TBERValue::Integer(ref);
        return ReplyPdu(pdu, kActivityResponse, std::move(body));
    };
    if (kind == 'L') {
        TStatement find(db, "SELECT item, due_at, IFNULL(returned_at, '') FROM loans WHERE id = ? AND patron = ?");
        // The patron is part of the condition, so the number of another patron's loan is answered
        // like one that does not exist.
        find.Bind(1, id).Bind(2, patron->Id);
        if (!find.Step()) return fail(kDiagNoItem, number);
        const int64_t item = find.Int(0);
        TStatement flagRow(db, "INSERT OR IGNORE INTO loan_flags(loan) VALUES (?)");
        flagRow.Bind(1, id);
        // The row is made sure of first: an UPDATE on a loan that had no flags yet would match
        // nothing and lose the date silently. OR IGNORE leaves the flags of an existing row as
        // they are. The statement passed in must take the stamp as its first parameter and the
        // loan as its second.
        auto setFlag = [&](const char* sql) {
            flagRow.Run();
            TStatement set(db, sql);
            set.Bind(1, Stamp(now)).Bind(2, id);
            set.Run();
        };
        // Moves the loan's fees from one state to another. Naming the old state keeps paid and
        // deleted fees out of it, so that a reinstatement does not make a settled fee owed again.
        auto fees = [&](int from, int to) {
            TStatement set(db, "UPDATE fines SET state = ? WHERE loan = ? AND state = ?");
            set.Bind(1, int64_t{to}).Bind(2, id).Bind(3, int64_t{from});
            set.Run();
        };
        switch (command) {
        case kCmdDispute:
            setFlag("UPDATE loan_flags SET disputed_at = ? WHERE loan = ?");
            // Only owed fees become disputed; one that was waived before stays waived.
            fees(kFeeOwed, kFeeDisputed);
            return done("dispute", item);
        case kCmdWaive:
            setFlag("UPDATE loan_flags SET waived_at = ? WHERE loan = ?");
            fees(kFeeDisputed, kFeeWaived);
            fees(kFeeOwed, kFeeWaived);
            return done("waive", item);
        case kCmdReinstate: {
            // The whole row goes, and with it the billed date as well as the dispute and the
            // waiver. The fees remain and return to owed, including the one a bill added.
            TStatement clear(db, "DELETE FROM loan_flags WHERE loan = ?");
            clear.Bind(1, id);
            clear.Run();
            fees(kFeeDisputed, kFeeOwed);
            fees(kFeeWaived, kFeeOwed);
            return done("reinstate", item);
        }
        case kCmdDelete: {
            // The link between the item and the patron ends.
            TStatement end(db, "UPDATE loans SET returned_at = ? WHERE id = ? AND returned_at IS NULL");
            // The test for NULL keeps the first return date of a loan that was returned already.
            // The fees of the loan are not touched here.
            end.Bind(1, Stamp(now)).Bind(2, id);
            end.Run();
            TStatement clear(db, "DELETE FROM loan_flags WHERE loan = ?");
            clear.Bind(1, id);
            clear.Run();
            return done("delete", item);
        }
        case kCmdBill: {
            setFlag("UPDATE loan_flags SET billed_at = ? WHERE loan = ?");
            TStatement bill(db, "INSERT INTO fines(patron, item, loan, amount, reason, created_at) VALUES (?, ?, ?, ?, 'Billed', ?)");
            // The reason 'Billed' in the statement is what FeeCategory turns into category 22.
            bill.Bind(1, patron->Id).Bind(2, item).Bind(3, id).Bind(4, kBillAmount).Bind(5, Stamp(now));
            bill.Run();
            return done("bill", item);
        }
        case kCmdDueDate: {
            TDateTime due = 0;
            if (!ParseStamp(Text(request, in, 9), due)) return fail(kDiagCommand, "no new due date given");
            const int64_t waiting = [&] {
                TStatement others(db, "SELECT COUNT(*) FROM requests WHERE item = ? AND patron <> ? AND status = 1");
                others.Bind(1, item).Bind(2, patron->Id);
                return others.Step() ? others.Int(0) : 0;
            }();
            // Asked before anything is written. The client repeats the request with field 5 set to
            // 1 once the operator agrees, and the count is then taken again but no longer stops
            // the change. The patron's own request on the item does not count.
            if (waiting > 0 && confirmation != 1)
                return ask(kAskDueDateConflict, "");
            TStatement set(db, "UPDATE loans SET due_at = ? WHERE id = ?");
            // Stored as formatted by Stamp and not as received, so that later text comparisons
            // with due_at hold.
            set.Bind(1, Stamp(due)).Bind(2, id);
            set.Run();
            return done("due date", item);
        }
        default:
            return fail(kDiagCommand, "command " + std::to_string(command) + " does not apply to a loan");
        }
    }
    if (kind == 'R') {
        TStatement find(db, "SELECT IFNULL(item, 0) FROM requests WHERE id = ? AND patron = ?");
        find.Bind(1, id).Bind(2, patron->Id);
        if (!find.Step()) return fail(kDiagNoItem, number);
        const int64_t item = find.Int(0);
        // This text, together with the patron, is what ties a fee to its request, so it must be
        // built exactly as it was when the fee was charged.
        const std::string feeReason = "Request R" + std::to_string(id);
        switch (command) {
        case kCmdDelete: {
            const int64_t feeCount = [&] {
                TStatement count(db, "SELECT COUNT(*) FROM fines WHERE patron = ? AND reason = ? AND state = 0");
                count.Bind(1, patron->Id).Bind(2, feeReason);
                return count.Step() ? count.Int(0) : 0;
            }();
            // Field 8 has three cases, and its absence is one of them. Absent with a fee owed, the
            // operator is asked and nothing is deleted. Present as 0, the request goes and the fee
            // stays owed. Present with another value, the fee goes to state 4 as well. Without an
            // owed fee the field is not looked at.
            if (feeCount > 0 && !deleteFees.IsPresent())
                return ask(kAskDeleteRequestFees, "");
            if (feeCount > 0 && deleteFees.GetInt() != 0) {
                TStatement drop(db, "UPDATE fines SET state = 4 WHERE patron = ? AND reason = ? AND state = 0");
                drop.Bind(1, patron->Id).Bind(2, feeReason);
                drop.Run();
            }
            TStatement drop(db, "DELETE FROM requests WHERE id = ?");
            drop.Bind(1, id);
            drop.Run();
            // Flags left behind would suspend a later request that happened to get the same id.
            TStatement flags(db, "DELETE FROM request_flags WHERE request = ?");
            flags.Bind(1, id);
            flags.Run();
            return done("delete request", item);
        }
        case kCmdDeactivate:
        case kCmdActivate: {
            TStatement set(db, "INSERT INTO request_flags(request, inactive, suspend_from, suspend_to) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT(request) DO UPDATE SET inactive = excluded.inactive,"
                               " suspend_from = excluded.suspend_from, suspend_to = excluded.suspend_to");
            // Activating leaves parameters 3 and 4 unbound, hence NULL, and the upsert copies them
            // over the old suspension dates and so clears them. Deactivating starts now when no
            // start is given; without an end the suspension stays open.
            set.Bind(1, id).Bind(2, int64_t{command == kCmdDeactivate ? 1 : 0});
            if (command == kCmdDeactivate) {
                set.Bind(3, Text(request, in, 10).empty() ? Stamp(now) : Text(request, in, 10));
                if (!Text(request, in, 11).empty()) set.Bind(4, Text(request, in, 11));
            }
            set.Run();
            return done(command == kCmdDeactivate ? "deactivate" : "activate", item);
        }
        case kCmdExpireDate: {
            TDateTime expires = 0;
            if (!ParseStamp(Text(request, in, 9), expires)) return fail(kDiagCommand, "no new expiry date given");
            TStatement set(db, "UPDATE requests SET expires = ? WHERE id = ?");
            set.Bind(1, Stamp(expires)).Bind(2, id);
            set.Run();
            return done("expiry date", item);
        }
        case kCmdPickup: {
            const int64_t pickup = Int(request, in, 12, -1);
            // An absent field reads as -1 and is refused together with 0, so the request keeps the
            // pickup location it had.
            if (pickup <= 0) return fail(kDiagCommand, "no pickup location given");
            TStatement set(db, "UPDATE requests SET pickup = ? WHERE id = ?");
            set.Bind(1, pickup).Bind(2, id);
            set.Run();
            return done("pickup location", item);
        }
        default:
            return fail(kDiagCommand, "command " + std::to_string(command) + " does not apply to a request");
        }
    }
    return fail(kDiagCommand, "command " + std::to_string(command) + " does not apply to " + number);
}

// ---------------------------------------------------------------------------
// Operation 7

TBERValue PatronAccountOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request,
                                 const std::string& user, TDateTime now, bool reasonRequired)
{
    const TTagTable& in = bt::T206;
    const TTagTable& out = bt::T207;
    const std::string barcode = Text(request, in, 1);
    const int64_t fine = Int(request, in, 4, -1);
    const int64_t category = Int(request, in, 5, -1);
    const int64_t method = Int(request, in, 6, 0);
    const TBERValue& amountField = R(request, in, 7);
    // An absent amount counts as 0, which the payment, the new charge and the modification each
    // refuse. The other commands do not need one.
    const int64_t amount = amountField.IsPresent() ? FieldOfTag(amountField, bt::T49, 2).GetInt() : 0;
    const int command = static_cast<int>(Int(request, in, 9, -1));
    // An entry's request without its fee (the payment dialog's "Category") is
    // one for the category.
    const int level = Int(request, in, 4, -1) < 0 && Int(request, in, 10, -1) == 1 ? 0
                                                                                   : static_cast<int>(Int(request, in, 10, -1));
    TBERValue body = TBERValue::Sequence(out);
    F(body, out, 2) = TBERValue::Text(barcode, TTagKind::TTbPChar);
    F(body, out, 3) = TBERValue::Integer(0);
    auto fail = [&](int condition, const std::string& text) {
        F(body, out, 4) = TBERValue::SequenceOf({DiagRec(condition, text)});
        return ReplyPdu(pdu, kAccountResponse, std::move(body));
    };
    const auto patron = PatronOf(db, barcode);
    if (!patron) return fail(kDiagNoPatron, barcode);
    F(body, out, 1) = TBERValue::Text(patron->Name, TTagKind::TTbPChar);
    const int64_t reasonCode = Int(request, in, 11, -1);
    const std::string reasonText = Text(request, in, 8);
    // A code or a text is enough. Payments are exempt, as they adjust nothing.
    if (reasonRequired && command != kAcctPayment && reasonCode < 0 && reasonText.empty())
        return fail(kDiagCommand, "an adjustment reason is required");
    if (command == kAcctAdd) {
        // A new fee of the category, on the item of the barcode when one is given.
        if (amount <= 0 || category <= 0) return fail(kDiagCommand, "a new charge needs a category and an amount");
        // With no barcode, or one that matches no item, the subselect yields NULL and the charge
        // is stored without an item.
        const std::string itemBarcode = Text(request, in, 2);
        TStatement add(db, "INSERT INTO fines(patron, item, amount, reason, created_at)"
                           " VALUES (?, (SELECT id FROM items WHERE barcode = ?), ?, ?, ?)");
        // FeeCategory reads the number back out of this text, so a charge made with category 7 is
        // listed as 7 for as long as it is owed.
        add.Bind(1, patron->Id).Bind(2, itemBarcode).Bind(3, amount).Bind(4, "Category " + std::to_string(category))
            .Bind(5, Stamp(now));
        add.Run();
        const int64_t ref = Log(db, user, "account 3", patron->Id, 0,
                                "amount=" + std::to_string(amount) + " tracking=" + std::to_string(Int(request, in, 3, -1)),
                                now);
        F(body, out, 5) = TBERValue::Integer(level == 1 ? 0 : 1);
        F(body, out, 6) = Amount(PatronFeesOwed(db, patron->Id));
        F(body, out, 3) = TBERValue::Integer(1);
        F(body, out, 11) = TBERValue::Integer(ref);
        return ReplyPdu(pdu, kAccountResponse, std::move(body));
    }
    // The fees concerned: one fee (level 1), a category, or the account.
    struct TFee {
        // A picture of the fee as it was before the command. The updates below do not refresh it,
        // and setState and the receipt lines count on that.
        int64_t Id, Balance;
        int State, Category;
    };
    std::vector<TFee> fees;
    {
        TStatement find(db,
                        "SELECT f.id, f.amount - IFNULL((SELECT SUM(t.amount) FROM account_tx t WHERE t.fine = f.id"
                        " AND t.kind = 'payment'), 0), f.state, f.reason,"
                        " (SELECT COUNT(*) FROM loans l WHERE l.id = f.loan AND l.returned_at IS NULL)"
                        " FROM fines f WHERE f.patron = ? AND f.state IN (0, 1, 2) ORDER BY f.created_at, f.id");
        // Sorted oldest first, which decides the fee a payment settles first and the one a
        // modification changes.
        find.Bind(1, patron->Id);
        while (find.Step()) {
            TFee fee{find.Int(0), find.Int(1), static_cast<int>(find.Int(2)), 0};
            fee.Category = FeeCategory(fee.State, find.Text(3), find.Int(4) > 0);
            // Level 1 looks at the fee's id alone. Otherwise a category above 0 narrows the list,
            // and without one the whole account is concerned. The category already reflects the
            // state: a disputed overdue fee is 1, so a command for category 11 passes it by.
            if (level == 1 && fee.Id != fine) continue;
            if (level != 1 && category > 0 && fee.Category != category) continue;
            fees.push_back(fee);
        }
    }
    // For a category or the account an empty list is no error yet; the command then answers that
    // there was nothing to do.
    if (level == 1 && fees.empty()) return fail(kDiagNoItem, std::to_string(fine));
    TTransaction transaction(db);
    // Compares with the state read at the start, so when two calls follow each other a fee moved
    // by the first is not counted or moved again by the second. The number changed tells the
    // caller whether to fail.
    auto setState = [&](int from, int to) {
        int changed = 0;
        for (const TFee& fee : fees) {
            if (fee.State != from) continue;
            TStatement set(db, "UPDATE fines SET state = ? WHERE id = ?");
            set.Bind(1, int64_t{to}).Bind(2, fee.Id);
            set.Run();
            ++changed;
        }
        return changed;
    };
    int64_t paid = 0;
    std::vector<std::pair<TFee, int64_t>> paidFees;
    // The id the first payment row will get, as SQLite gives the highest id plus one; 1 for an
    // empty table. It must be read before the rows are inserted, and is handed on with the log
    // reference afterwards to mark where this payment begins.
    const int64_t firstPayment = [&] {
        TStatement next(db, "SELECT IFNULL(MAX(id), 0) + 1 FROM account_tx");
        return next.Step() ? next.Int(0) : 1;
    }();
    switch (command) {
    case kAcctPayment: {
        if (amount <= 0) return fail(kDiagCommand, "a payment needs an amount");
        // Spread over the owed fees, oldest first. With 1000 for fees of 640 and 1200, the first
        // takes 640 and is settled, the second takes 360 and keeps 840. With 2000 the two take
        // 1840 together; the remaining 160 are not booked, and the reply gives 1840 as paid.
        int64_t left = amount;
        for (const TFee& fee : fees) {
            if (fee.State != kFeeOwed || left <= 0) continue;
            const int64_t part = std::min(left, fee.Balance);
            // A card payment keeps the terminal's device [14], receipt [16] and card number [15].
            TStatement pay(db, "INSERT INTO account_tx(patron, fine, kind, amount, method, at, user, device,"
                               " terminal_receipt, card) VALUES (?, ?, 'payment', ?, ?, ?, ?, NULLIF(?, ''), NULLIF(?, ''),"
                               " NULLIF(?, -1))");
            pay.Bind(1, patron->Id).Bind(2, fee.Id).Bind(3, part).Bind(4, method).Bind(5, Stamp(now)).Bind(6, user);
            // The statement's NULLIF calls turn an empty device or receipt and a card number of -1
            // into NULL, so a payment without a terminal leaves these columns empty.
            pay.Bind(7, Text(request, in, 14)).Bind(8, Text(request, in, 16)).Bind(9, Int(request, in, 15, -1));
            pay.Run();
            // State 3 takes the fee out of the sum owed and out of the account record. A part
            // payment leaves it in state 0 with a smaller balance.
            if (part == fee.Balance) {
                TStatement settle(db, "UPDATE fines SET state = 3 WHERE id = ?");
                settle.Bind(1, fee.Id);
                settle.Run();
            }
            left -= part;
            paid += part;
            paidFees.push_back({fee, part});
        }
        // Reached when the fees concerned are all disputed or waived, or when there are none.
        if (paid == 0) return fail(kDiagCommand, "nothing is owed here");
        // Tested after the loop because the sum to draw is what was really booked, not what was
        // offered: 2000 offered on 1840 owed needs a deposit of 1840. The payment rows above are
        // not committed when this fails.
        if (method == kDepositPaymentMethod && paid > DepositBalance(db, patron->Id))
            return fail(kDiagCommand, "the deposit account holds too little");
        break;
    }
    case kAcctModify: {
        // The amount given becomes the balance of the oldest fee concerned.
        if (amount == 0) return fail(kDiagCommand, "a modification needs an amount");
        const TFee* target = nullptr;
        for (const TFee& fee : fees)
            if (fee.State == kFeeOwed) {
                target = &fee;
                break;
            }
        if (!target) return fail(kDiagCommand, "nothing to modify");
        // The new balance is reached by shifting the charged amount, as payments are subtracted
        // from it. A fee of 1200 with 500 paid has a balance of 700; a new balance of 300 shifts
        // it by -400 to 800, and 800 less 500 is 300. A negative amount is taken as 0, which
        // settles the fee.
        const int64_t newBalance = std::max<int64_t>(0, amount);
        TStatement set(db, "UPDATE fines SET amount = amount + ? WHERE id = ?");
        set.Bind(1, newBalance - target->Balance).Bind(2, target->Id);
        set.Run();
        if (newBalance == 0) {
            TStatement settle(db, "UPDATE fines SET state = 3 WHERE id = ?");
            settle.Bind(1, target->Id);
            settle.Run();
        }
        break;
    }
    case kAcctWaive:
        // Added and not joined with ||, which would skip the second call as soon as the first had
        // changed something.
        if (setState(kFeeDisputed, kFeeWaived) + setState(kFeeOwed, kFeeWaived) == 0)
            return fail(kDiagCommand, "nothing to waive");
        break;
    case kAcctDispute:
        if (!setState(kFeeOwed, kFeeDisputed)) return fail(kDiagCommand, "nothing to dispute");
        break;
    case kAcctReinstate:
        if (setState(kFeeDisputed, kFeeOwed) + setState(kFeeWaived, kFeeOwed) == 0)
            return fail(kDiagCommand, "nothing to reinstate");
        break;
    case kAcctDelete:
        // A fee has to be waived before it can be deleted, so owed and disputed ones among those
        // concerned are left alone. State 4 keeps the row but hides it from the lists and sums
        // here.
        if (!setState(kFeeWaived, kFeeDeleted)) return fail(kDiagCommand, "only waived fees are deleted");
        break;
    default:
        return fail(kDiagCommand, "account command " + std::to_string(command) + " is not supported");
    }
    // A payment chained to an earlier one of the same run keeps that one's
    // run number [13] and text [12] in its log row.
    std::string detail = "amount=" + std::to_string(paid);
    if (const int64_t run = Int(request, in, 13, -1); run >= 0) detail += " run=" + std::to_string(run);
    if (const std::string runText = Text(request, in, 12); !runText.empty()) detail += " runtext=" + runText;
    // Written before the steps below, since the payment rows and the draw on the deposit both take
    // its id as their reference.
    const int64_t ref = Log(db, user, "account " + std::to_string(command), patron->Id, 0, detail, now);
    if (command == kAcctPayment) {
        NoteAccountReference(db, patron->Id, firstPayment, ref);
        if (method == kDepositPaymentMethod) DrawOnDeposit(db, patron->Id, paid, user, ref, now);
        // The receipt number is "R" and the patron's highest account_tx id, read while the
        // transaction is still open. It has the form of a request number in the activity record
        // but counts other rows.
        TStatement tx(db, "SELECT MAX(id) FROM account_tx WHERE patron = ?");
        tx.Bind(1, patron->Id);
        F(body, out, 10) = TBERValue::Text("R" + std::to_string(tx.Step() ? tx.Int(0) : 0), TTagKind::TTbPChar);
        F(body, out, 7) = Amount(paid);
        F(body, out, 12) = TBERValue::Text(Stamp(now));
        // The fees paid, for the receipt's item lines: fine code [4], the
        // amount paid as a negative number [5], barcode and new balance.
        std::vector<TBERValue> entries;
        for (const auto& [fee, part] : paidFees) {
            TBERValue data = TBERValue::Sequence(bt::T202);
            TStatement item(db, "SELECT IFNULL(i.barcode, ''), display_title(r.marc), IFNULL(i.location, -1), IFNULL(i.shelf, -1),"
                                " IFNULL(i.call_number, '')"
                                " FROM fines f LEFT JOIN items i ON i.id = f.item LEFT JOIN records r ON r.id = i.record"
                                " WHERE f.id = ?");
            item.Bind(1, fee.Id);
            std::string barcode, title, callNumber;
            int64_t location = -1, shelf = -1;
            // The LEFT JOINs give a row even for a fee without an item; the barcode is then empty
            // and the location and shelf are -1.
            if (item.Step()) {
                barcode = item.Text(0);
                title = item.Text(1);
                location = item.Int(2);
                shelf = item.Int(3);
                callNumber = item.Text(4);
            }
            F(data, bt::T202, 1) = TBERValue::Text(barcode, TTagKind::TTbPChar);
            F(data, bt::T202, 5) = TBERValue::Integer(location);
            F(data, bt::T202, 6) = TBERValue::Integer(shelf);
            // The balance in the picture is the one before this payment, so the part is taken off
            // here: 1200 less 360 gives 840.
            F(data, bt::T202, 12) = Amount(fee.Balance - part);
            TBERValue entry = TBERValue::Sequence(bt::T203);
            if (!title.empty()) F(entry, bt::T203, 2) = TBERValue::Text(title, TTagKind::TTbPChar);
            if (!callNumber.empty()) F(entry, bt::T203, 3) = TBERValue::Text(callNumber, TTagKind::TTbPChar);
            F(entry, bt::T203, 4) = TBERValue::Integer(fee.Category);
            F(entry, bt::T203, 5) = TBERValue::Integer(-part);
            F(entry, bt::T203, 6) = std::move(data);
            entries.push_back(TBERValue::Choice(1, std::move(entry)));
        }
        if (!entries.empty()) F(body, out, 8) = TBERValue::SequenceOf(std::move(entries));
    }
    // By now the fee changes, the log row and any draw on the deposit are all written, so they
    // take effect together. The failures above return before this point.
    transaction.Commit();
    // 0 one fee, 1 a category, 2 the account.
    F(body, out, 5) = TBERValue::Integer(level == 1 ? 0 : category > 0 ? 1 : 2);
    // The sum is that of the whole account, even when the command concerned one fee.
    F(body, out, 6) = Amount(PatronFeesOwed(db, patron->Id));
    F(body, out, 3) = TBERValue::Integer(1);
    F(body, out, 11) = TBERValue::Integer(ref);
    return ReplyPdu(pdu, kAccountResponse, std::move(body));
}

// Works the fee block out anew in both directions, so it lifts the block as well as setting it.
// Neither operation above calls it; a caller that changes fees has to do so for the patron's
// record to follow. The error text is set only when the result is false.
bool RecomputePatronBlocks(sqlite3* db, const std::string& barcode, std::string& error)
{
    TStatement find(db, "SELECT id, marc FROM patrons WHERE barcode = ?");
    find.Bind(1, barcode);
    if (!find.Step()) {
        error = "patron " + barcode + " is not known";
        return false;
    }
    const int64_t id = find.Int(0);
    std::optional<TIsoRecord> record = ParseIso(find.Text(1));
    if (!record) {
        error = "the record of patron " + barcode + " does not read";
        return false;
    }
    const TIsoField* field = record->Find("007");
    // A copy, so the characters can be changed without touching the parsed record until Set. A
    // missing field starts out empty.
    std::string blocks = field ? field->Data : std::string();
    // A short field is filled up with '0' to 25 characters, which makes index 2 valid; a longer
    // one keeps its length. Only the third character is then changed, the other positions being
    // kept as they were. A sum equal to the limit already blocks.
    if (blocks.size() < 25) blocks.resize(25, '0');
    blocks[2] = PatronFeesOwed(db, id) >= kFeeBlockLimit ? '1' : '0';
    record->Set("007", blocks);
    TStatement store(db, "UPDATE patrons SET marc = ? WHERE id = ?");
    store.BindBlob(1, BuildIso(*record)).Bind(2, id);
    store.Run();
    return true;
}

}  // namespace halvex::server
