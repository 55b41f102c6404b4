/*
 * Keeps the request lines of each library's loan list, answers a search with that list as a single
 * record, and carries out the four operations on a line. A search runs from LoansRecords through
 * LoansSearch to LineOf, an operation from LoanReply to LoanOperation; the outer functions obtain
 * the database and the inner ones work on its handle. A line's state, 1 or 2, decides which
 * operations it accepts. Each successful operation also writes a translog row in the same
 * transaction, and the reply carries that row's id.
 */
#include "server/circulation/loans.h"

#include <sqlite3.h>

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circulation/agency_requests.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/circulation/circ_search_support.h"
#include "server/circ_wire.h"
#include "server/sql_statement.h"
#include "utilities/exceptions.h"

namespace halvex::server {

namespace bt = ber_tables;
using namespace circ_wire;

namespace {

constexpr int kLoanResponse = 14;
// Answers more than a missing line: an operation outside 1 to 4 and a line in the wrong state for
// the operation get the same code.
constexpr int kNoSuchLine = 14012;
constexpr int kNoSuchItem = 4002;

// LineOf reads these columns by position, 0 to 24, so a new column belongs at the end or the
// indexes there must change with it. The trailing space separates the table name from the WHERE
// clause that LoansSearch appends.
constexpr const char* kLineColumns =
    "SELECT id, state, denying, requesting, author, title, call_number, patron_name, patron_barcode,"
    " patron_type, id_kind, identifier, requested_at, pickup, level, expires_at, notes, shelf,"
    " group_key, group_request, collection, copies, switches, flagged_item, item_class FROM loan_lines ";

TBERValue LineOf(TStatement& row)
{
    // In the helpers below the first argument is the field's tag in T186 and the second the column
    // in kLineColumns. They run level up to tag 15 and part at tag 16, which carries the line's id
    // from column 0; tag 17 then reads column 16.
    TBERValue line = TBERValue::Sequence(bt::T186);
    const auto text = [&](int tag, int column, TTagKind kind = TTagKind::TTbPChar) {
        const std::string value = row.Text(column);
        if (!value.empty()) F(line, bt::T186, tag) = TBERValue::Text(value, kind);
    };
    const auto integer = [&](int tag, int column) { F(line, bt::T186, tag) = TBERValue::Integer(row.Int(column)); };
    // These columns store -1 for "none", which is also their default in the table. The field is
    // then absent from the line, not sent as -1.
    const auto optional = [&](int tag, int column) {
        if (row.Int(column) != -1) integer(tag, column);
    };
    integer(1, 1);
    optional(2, 2);
    text(3, 3);
    // Set directly and not through text(), so the field is present even when the column is empty.
    // The same holds for tags 8, 11, 12 and 15.
    F(line, bt::T186, 4) = TBERValue::Text(row.Text(4), TTagKind::TTbPChar);
    text(5, 5);
    text(6, 6);
    text(7, 7);
    F(line, bt::T186, 8) = TBERValue::Text(row.Text(8), TTagKind::TTbPChar);
    text(9, 9);
    integer(10, 10);
    F(line, bt::T186, 11) = TBERValue::Text(row.Text(11), TTagKind::TTbPChar);
    F(line, bt::T186, 12) = TBERValue::Text(row.Text(12), TTagKind::TTbString);
    integer(13, 13);
    integer(14, 14);
    F(line, bt::T186, 15) = TBERValue::Text(row.Text(15), TTagKind::TTbString);
    integer(16, 0);
    text(17, 16);
    integer(18, 17);
    optional(19, 18);
    integer(36, 19);
    text(37, 20);
    optional(38, 21);
    integer(40, 22);
    optional(41, 23);
    optional(42, 24);
    return line;
}

// The rows of kLines fill this by position, so members and initialisers must keep the same order.
struct TDemoLine {
    int Library, State, Denying;
    const char *Requesting, *Author, *Title, *CallNumber, *PatronName, *PatronBarcode, *PatronType;
    int IdKind;
    const char* Identifier;
    // DaysAgo is shifted by a part of a day when stored: 5 gives 5 % 3 = 2 tenths, so the line is
    // stamped 4.8 days before now, while 6 gives no shift.
    int DaysAgo, Pickup, Level;
    const char* Notes;
    int Shelf, GroupKey, GroupRequest;
    const char* Collection;
    int Copies;
    bool Flagged;
    int ItemClass;
};

TBERValue Failure(const TBERValue& pdu, int64_t loan, int64_t library, int64_t operation, int code,
                  const std::string& text)
{
    // Repeats the request's numbers, -1 where the request had none. Field 5 is 0 here and 1 on
    // success; a failure carries a diagnostic in field 6, a success the log row's id in field 8.
    TBERValue body = TBERValue::Sequence(bt::T189);
    F(body, bt::T189, 1) = TBERValue::Integer(loan);
    F(body, bt::T189, 2) = TBERValue::Integer(library);
    F(body, bt::T189, 3) = TBERValue::Integer(operation);
    F(body, bt::T189, 5) = TBERValue::Integer(0);
    F(body, bt::T189, 6) = TBERValue::SequenceOf({DiagRec(code, text)});
    return ReplyPdu(pdu, kLoanResponse, std::move(body));
}

}  // namespace

void CreateLoanTables(sqlite3* db)
{
    // The defaults matter to AddLoanLine, which names only some of the columns: a line added there
    // starts with no denying library, no copies, no notes and no switches.
    DeskExec(db,
             "CREATE TABLE IF NOT EXISTS loan_lines(id INTEGER PRIMARY KEY, library INTEGER NOT NULL,"
             " state INTEGER NOT NULL, denying INTEGER NOT NULL DEFAULT -1, requesting TEXT NOT NULL DEFAULT '',"
             " author TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '', call_number TEXT NOT NULL DEFAULT '',"
             " patron_name TEXT NOT NULL DEFAULT '', patron_barcode TEXT NOT NULL, patron_type TEXT NOT NULL DEFAULT '',"
             " id_kind INTEGER NOT NULL, identifier TEXT NOT NULL, requested_at TEXT NOT NULL, pickup INTEGER NOT NULL,"
             " level INTEGER NOT NULL, expires_at TEXT NOT NULL, notes TEXT NOT NULL DEFAULT '', shelf INTEGER NOT NULL,"
             " group_key INTEGER NOT NULL DEFAULT -1, group_request INTEGER NOT NULL DEFAULT 0,"
             " collection TEXT NOT NULL DEFAULT '', copies INTEGER NOT NULL DEFAULT -1,"
             " switches INTEGER NOT NULL DEFAULT 0, flagged_item INTEGER NOT NULL DEFAULT -1,"
             " item_class INTEGER NOT NULL DEFAULT -1, satisfied_by TEXT)");
    CreateAgencyRequestTables(db);
}

void LoadLoansDemo(sqlite3* db, TDateTime now)
{
    static const TDemoLine kLines[] = {
        {10000, 1, -1, "Branch Library", "Austen, Jane", "Emma", "823 AUS", "Lane, Lois", "P0150", "A", 101, "1",
         5, 10001, 1, "Needed for a class", 10000, 1, 0, "REF", 1, false, 1},
        {10000, 1, -1, "Branch Library", "Brontë, Charlotte", "Jane Eyre", "823 BRO", "Kent, Clark", "P0151", "A",
         127, "39430001", 4, 10001, 4, "", 10000, 1, 0, "", -1, true, 2},
        {10000, 1, -1, "County Library", "Carroll, Lewis", "Through the looking-glass", "823 CAR", "Prince, Diana",
         "P0152", "A", 104, "7", 3, 20000, 2, "", 10001, 2, 1, "CHI", 2, false, -1},
        {10000, 1, -1, "Branch Library", "Dickens, Charles", "Bleak House", "823 DIC", "Wayne, Bruce", "P0153", "A",
         101, "2", 2, 10001, 1, "", 10000, 1, 0, "", -1, false, -1},
        {10000, 2, 20000, "Branch Library", "Eliot, George", "Middlemarch", "823 ELI", "Allen, Barry", "P0154",
         "A", 101, "3", 6, 10001, 1, "", 10000, 2, 0, "", -1, false, -1},
        {10000, 2, 10001, "County Library", "Forster, E. M.", "Howards End", "823 FOR", "Jordan, Hal", "P0155", "A",
         101, "4", 7, 20000, 1, "", 10000, -1, 0, "", -1, false, -1},
        {20000, 1, -1, "Main Library", "Gaskell, Elizabeth", "North and South", "823 GAS", "Queen, Oliver",
         "P0156", "A", 101, "5", 2, 10000, 1, "", 20000, 2, 0, "", -1, false, -1},
        {20000, 2, 10000, "Main Library", "Hardy, Thomas", "Tess of the d'Urbervilles", "823 HAR", "Curry, Arthur",
         "P0157", "A", 101, "6", 3, 10000, 1, "", 20000, 2, 0, "", -1, false, -1},
        // A request whose title number finds no title: its slip prints without one.
        {10002, 1, -1, "Main Library", "Unknown, Author", "A title no longer held", "000 UNK", "Ghost, Gail",
         "P0158", "A", 101, "999999", 1, 10000, 1, "", 10002, -1, 0, "", -1, false, -1},
    };
    // Demo lines have the patron barcodes P0150 to P0158. If even one is still there, nothing is
    // loaded, the agency rows included, so a restart does not double the list. Once all of them
    // are gone, the next call loads them again.
    if (TStatement any(db, "SELECT COUNT(*) FROM loan_lines WHERE patron_barcode LIKE 'P015%'"); any.Step() &&
                                                                                                 any.Int(0) > 0)
        return;
    // Stays -1 when location 10000 has no items; LineOf then leaves the flagged item out.
    int64_t flagged = -1;
    {
        TStatement item(db, "SELECT id FROM items WHERE location = 10000 ORDER BY barcode LIMIT 1");
        if (item.Step()) flagged = item.Int(0);
    }
    TStatement insert(db,
                      "INSERT INTO loan_lines(library, state, denying, requesting, author, title, call_number,"
                      " patron_name, patron_barcode, patron_type, id_kind, identifier, requested_at, pickup, level,"
                      " expires_at, notes, shelf, group_key, group_request, collection, copies, switches,"
                      " flagged_item, item_class) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                      " ?, ?, ?, ?, ?, ?)");
    // One prepared statement serves all rows. Each pass binds all 25 parameters, so no value
    // carries over from the line before.
    for (const TDemoLine& l : kLines) {
        insert.Bind(1, l.Library).Bind(2, l.State).Bind(3, l.Denying).Bind(4, std::string(l.Requesting));
        insert.Bind(5, std::string(l.Author)).Bind(6, std::string(l.Title)).Bind(7, std::string(l.CallNumber));
        insert.Bind(8, std::string(l.PatronName)).Bind(9, std::string(l.PatronBarcode));
        insert.Bind(10, std::string(l.PatronType)).Bind(11, l.IdKind).Bind(12, std::string(l.Identifier));
        // Requests of one day apart at different hours: the display's day
        // order and the stamp's order differ for text sorting of "d/m/y".
        insert.Bind(13, DeskStamp(now - l.DaysAgo + (l.DaysAgo % 3) / 10.0)).Bind(14, l.Pickup).Bind(15, l.Level);
        insert.Bind(16, DeskStamp(now + 30)).Bind(17, std::string(l.Notes)).Bind(18, l.Shelf);
        insert.Bind(19, l.GroupKey).Bind(20, l.GroupRequest).Bind(21, std::string(l.Collection));
        insert.Bind(22, l.Copies).Bind(23, l.Flagged ? 1 : 0).Bind(24, l.Flagged ? flagged : -1);
        // Flagged sets two columns together: switches becomes 1 and flagged_item the item found
        // above, or 0 and -1 for an unflagged line.
        insert.Bind(25, l.ItemClass);
        insert.Run();
    }
    LoadAgencyDemoRows(db, now);
}

namespace {

// The demo's locations (general parameter 2 of the demo parameters).
std::string LocationName(int location)
{
    switch (location) {
    case 10000: return "Main Library";
    case 10001: return "Branch Library";
    case 10002: return "Rare Books Room";
    case 20000: return "County Library";
    // A location not listed is named by its number, so 30000 becomes "30000".
    default: return std::to_string(location);
    }
}

}  // namespace

int64_t AddLoanLine(sqlite3* db, const TNewLoanLine& l, TDateTime now)
{
    // A new line always begins in state 1, so it can be satisfied or denied at once but not
    // resubmitted or deleted. The requesting location is stored by name, not by number, and the id
    // returned is the one LoanOperation expects as the loan.
    TStatement insert(db,
                      "INSERT INTO loan_lines(library, state, requesting, author, title, call_number, patron_name,"
                      " patron_barcode, patron_type, id_kind, identifier, requested_at, pickup, level, expires_at,"
                      " shelf, group_key, flagged_item, item_class) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                      " ?, ?, ?, ?, ?)");
    insert.Bind(1, l.Library).Bind(2, LocationName(l.Requesting)).Bind(3, l.Author).Bind(4, l.Title);
    insert.Bind(5, l.CallNumber).Bind(6, l.PatronName).Bind(7, l.PatronBarcode).Bind(8, l.PatronType);
    insert.Bind(9, l.IdKind).Bind(10, l.Identifier).Bind(11, DeskStamp(now)).Bind(12, l.Pickup).Bind(13, l.Level);
    insert.Bind(14, l.Expires).Bind(15, l.Shelf).Bind(16, l.GroupKey).Bind(17, l.FlaggedItem).Bind(18, l.ItemClass);
    insert.Run();
    return sqlite3_last_insert_rowid(db);
}

bool IsLoansDatabase(const std::string& name) { return HasDatabaseSuffix(name, ":loans"); }

std::vector<TBERValue> LoansSearch(sqlite3* db, int given, const std::string& named, TDateTime now)
{
    const auto [use, term] = CircUseAndTerm(given, named);
    if (use != 205) throw ESearchError(114, std::to_string(use));
    char* end = nullptr;
    const long long library = std::strtoll(term.c_str(), &end, 10);
    // A location number below 0 names no library.
    if (term.empty() || *end != '\0' || library < 0) throw ESearchError(121, term);
    TBERValue record = TBERValue::Sequence(bt::T187);
    F(record, bt::T187, 1) = TBERValue::Integer(library);
    TBERValue lines = TBERValue::SequenceOf();
    // The id settles the order of lines requested at the same moment, so the list comes out the
    // same each time.
    TStatement list(db, (std::string(kLineColumns) + "WHERE library = ? ORDER BY requested_at, id").c_str());
    list.Bind(1, static_cast<int64_t>(library));
    while (list.Step()) lines.Items().push_back(LineOf(list));
    // A library without lines still gets its record, only without this field; the count of waiting
    // agency requests below is set in either case.
    if (lines.GetCount()) F(record, bt::T187, 2) = std::move(lines);
    F(record, bt::T187, 4) = TBERValue::Integer(AgencyRequestsWaiting(db, library, now));
    return {std::move(record)};
}

TBERValue LoanOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, const std::string& user,
                        TDateTime now)
{
    const TTagTable& in = bt::T188;
    // A field missing from the request reads as -1. For the operation that means refusal by the
    // range test below.
    const int64_t loan = Int(request, in, 1, -1);
    const int64_t library = Int(request, in, 2, -1);
    const int64_t operation = Int(request, in, 3, -1);
    const std::string barcode = Text(request, in, 5);
    const int64_t group = Int(request, in, 6, -1);
    const int64_t reference = Int(request, in, 7, -1);
    // This range test also guards the index into kActions further down.
    if (operation < 1 || operation > 4) return Failure(pdu, loan, library, operation, kNoSuchLine, std::to_string(loan));
    // The state is read inside the transaction, so the check and the change belong together. Every
    // failure below returns before the first write and before Commit.
    TTransaction transaction(db);
    // The id alone is not enough: a line that belongs to another library is answered as not found.
    TStatement line(db, "SELECT state, patron_barcode FROM loan_lines WHERE id = ? AND library = ?");
    line.Bind(1, loan).Bind(2, library);
    if (!line.Step()) return Failure(pdu, loan, library, operation, kNoSuchLine, std::to_string(loan));
    const int64_t state = line.Int(0);
    const std::string patronBarcode = line.Text(1);
    // Operations 1 and 2, satisfy and deny, need state 1; 3 and 4, resubmit and delete, need state
    // 2. Denying moves a line from 1 to 2 and resubmitting moves it back, so a second denial of
    // the same line finds state 2 and is refused.
    const int64_t wanted = operation <= 2 ? 1 : 2;
    if (state != wanted) return Failure(pdu, loan, library, operation, kNoSuchLine, std::to_string(loan));
    int64_t item = -1;
    if (operation == 1) {
        // Only satisfying a request names an item. An empty or unknown barcode is refused here,
        // before the line is touched, with the barcode as the diagnostic's text.
        TStatement find(db, "SELECT id FROM items WHERE barcode = ?");
        find.Bind(1, barcode);
        if (barcode.empty() || !find.Step())
            return Failure(pdu, loan, library, operation, kNoSuchItem, barcode);
        item = find.Int(0);
    }
    if (operation == 1 || operation == 4) {
        // A satisfied line and a deleted one both leave the table, so what remains of them is the
        // log row below. It uses the patron barcode copied before the deletion.
        TStatement drop(db, "DELETE FROM loan_lines WHERE id = ?");
        drop.Bind(1, loan);
        drop.Run();
    } else if (operation == 2) {
        // The library that denies is the list's own.
        TStatement deny(db, "UPDATE loan_lines SET state = 2, denying = ? WHERE id = ?");
        deny.Bind(1, library).Bind(2, loan);
        deny.Run();
    } else {
        // The group is bound twice, once for the test and once for the value: -1 keeps the line's
        // group key, anything else replaces it. Setting denying back to -1 makes LineOf leave that
        // field out again.
        TStatement resubmit(db, "UPDATE loan_lines SET state = 1, denying = -1,"
                                " group_key = CASE WHEN ? = -1 THEN group_key ELSE ? END WHERE id = ?");
        resubmit.Bind(1, group).Bind(2, group).Bind(3, loan);
        resubmit.Run();
    }
    // Indexed by the operation's number; the empty first entry fills slot 0, as operations start
    // at 1.
    static const char* const kActions[] = {"", "LoanSatisfied", "LoanDenied", "LoanResubmitted", "LoanDeleted"};
    // For a resubmission of loan 7 at library 10000 with group 2 and no reference, this gives
    // "loan=7 library=10000 ref=-1 group=2".
    std::string detail = "loan=" + std::to_string(loan) + " library=" + std::to_string(library) +
                         " ref=" + std::to_string(reference);
    if (operation == 1) detail += " item=" + barcode;
    if (operation == 3) detail += " group=" + std::to_string(group);
    // The log takes the patron's id, looked up from the barcode on the line; the subselect yields
    // NULL if no patron has that barcode.
    TStatement log(db, "INSERT INTO translog(at, user, action, patron, item, detail)"
                       " VALUES (?, ?, ?, (SELECT id FROM patrons WHERE barcode = ?), ?, ?)");
    log.Bind(1, DeskStamp(now)).Bind(2, user).Bind(3, std::string(kActions[operation])).Bind(4, patronBarcode);
    // For the other operations the parameter stays unbound, which SQLite stores as NULL.
    if (item >= 0) log.Bind(5, item);
    log.Bind(6, detail);
    log.Run();
    // Must be read before anything else is inserted on this connection, since it names the latest
    // row only; here that is the log row.
    const int64_t next = sqlite3_last_insert_rowid(db);
    transaction.Commit();
    TBERValue body = TBERValue::Sequence(bt::T189);
    F(body, bt::T189, 1) = TBERValue::Integer(loan);
    F(body, bt::T189, 2) = TBERValue::Integer(library);
    F(body, bt::T189, 3) = TBERValue::Integer(operation);
    F(body, bt::T189, 5) = TBERValue::Integer(1);
    F(body, bt::T189, 8) = TBERValue::Integer(next);
    return ReplyPdu(pdu, kLoanResponse, std::move(body));
}

std::vector<TBERValue> LoansRecords(TCatalogue& catalogue, const std::string& database, int use,
                                    const std::string& term)
{
    std::vector<TBERValue> contents;
    // The time comes from the circulation clock and not from the caller, whereas LoanReply is
    // handed its time. LoansSearch throws on a bad use or term, and the exception leaves through
    // this function.
    const TDateTime now = catalogue.Circulation().Now();
    catalogue.WithDatabase([&](sqlite3* db) { contents = LoansSearch(db, use, term, now); });
    std::vector<TBERValue> records;
    for (TBERValue& content : contents) records.push_back(NamedCircRecord(database, kLoansSyntax, std::move(content)));
    return records;
}

TBERValue LoanReply(TCatalogue& catalogue, const TBERValue& pdu, const TBERValue& request, const std::string& user,
                    TDateTime now)
{
    TBERValue reply;
    catalogue.WithDatabase([&](sqlite3* db) { reply = LoanOperation(db, pdu, request, user, now); });
    return reply;
}

}  // namespace halvex::server
