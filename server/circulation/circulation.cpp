/*
 * Sets up the circulation tables, answers the desk's circulation requests and loads a demo
 * library. Handle picks an operation by its number and hands the request on, with the open
 * database where the callee takes it. The row readers, rule lookup, log writer and reply builders
 * in circulation_detail work on a database handle they are given and open none themselves.
 * Database work runs inside catalogue_.WithDatabase, while mutex_ guards the clock and the
 * per-session maps. Results leave the database callbacks through captured variables, whose
 * starting values, such as -1 or an empty string, stand for nothing found.
 */
#include "server/circulation/circulation.h"
#include "server/circulation/circ_history.h"
#include "server/circulation/deposit_accounts.h"
#include "server/circulation/reserves.h"
#include "server/circulation/circulation_internal.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/circulation/agency_requests.h"
#include "server/circulation/checkin_cases.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/circulation/patron_activity.h"
#include "server/circulation/patinfo_desk.h"
#include "server/circulation/renewals.h"
#include "server/password.h"
#include "server/circulation/loans.h"
#include "server/circulation/requests.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace circulation_detail {

// Fixed width with the largest unit first, so comparing or sorting the text is the same as sorting
// by time; NextRequest orders by placed_at on that ground.
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }
TDateTime FromStamp(const std::string& text)
{
    try {
        return DateTimeStringToDateTime(text, 0);
    } catch (const Exception&) {
        // Text that does not parse gives 0, so a caller has to treat 0 as "no date" and not as a
        // day.
        return 0;
    }
}
// 23:59 of the day of value.
TDateTime EndOfDay(TDateTime value) { return std::floor(value) + EncodeTime(23, 59, 0, 0); }

std::string Cents(int64_t cents)
{
    // The remainder is padded to two digits: 1205 splits into 12 and 5 and gives "12.05".
    const int64_t whole = cents / 100, part = std::llabs(cents % 100);
    return std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

// yyyymmdd as yyyy-mm-dd: the additional information of a code whose date
// the client shows as it comes.
std::string ReadableDate(const std::string& stamp)
{
    // Text too short to hold a date comes back unchanged, an empty one included. A full stamp
    // loses its time: "20240131120000" gives "2024-01-31".
    if (stamp.size() < 8) return stamp;
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
}

std::string Lower(std::string text)
{
    // The step through unsigned char is needed because tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The wire helpers the desk's operations share (circ_wire.h).
using namespace circ_wire;

TBERValue NamePlusRecord(const std::string& database, const std::string& syntax, TBERValue content)
{
    // Built from the inside out: the content becomes an external value under its syntax, that
    // fills the T68 sequence, and the sequence goes in as alternative 1 beside the database name.
    // The content is moved, so the wrapping makes no copy of it here.
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(syntax, std::move(content));
    TBERValue named = TBERValue::Sequence(bt::T89);
    named[0] = TBERValue::Text(database, TTagKind::TTbPChar);
    named[1] = TBERValue::Choice(1, std::move(record));
    return named;
}

// The patron as a MARC record of the patron kind (no PIN: it is never sent).
std::string PatronMarc(const TPatronData& p, const std::string& today)
{
    TIsoRecord record;
    record.Leader = "00000nPa  2200000   4500";
    // One flag for each of the block codes 1 to 25, with code n at index n - 1: "01" sets the
    // first character. A code outside the range, or one that is no number, leaves all flags at 0,
    // though field 043 below still carries it.
    std::string blocks(25, '0');
    if (!p.BlockCode.empty()) {
        const int code = std::atoi(p.BlockCode.c_str());
        if (code >= 1 && code <= 25) blocks[static_cast<size_t>(code - 1)] = '1';
    }
    // Fields are added in ascending tag order, and a new one has to keep to it: WithTypeNames
    // finds its place for 245 by looking for the first higher tag.
    record.Fields.push_back({"007", blocks});
    record.Fields.push_back({"008", today + "000000000100"});
    record.Fields.push_back({"015", DataField("  ", {{'a', p.Barcode}, {'f', p.Expiry}})});
    // Optional fields are left out altogether when empty, so a reader never meets a 016 with an
    // empty $a.
    if (!p.Alternate.empty()) record.Fields.push_back({"016", DataField("  ", {{'a', p.Alternate}})});
    record.Fields.push_back({"030", DataField("  ", {{'a', p.Type}})});
    record.Fields.push_back({"042", DataField("  ", {{'a', today}, {'b', p.Expiry}})});
    if (!p.BlockCode.empty())
        record.Fields.push_back({"043", DataField("  ", {{'a', p.BlockCode}, {'b', p.BlockText}, {'d', today}})});
    // A name kept whole in $a ("surname, forename") has no $h.
    if (p.FirstName.empty()) record.Fields.push_back({"100", DataField("  ", {{'a', p.LastName}})});
    else record.Fields.push_back({"100", DataField("  ", {{'a', p.LastName}, {'h', p.FirstName}})});
    // Collects just the parts that are filled; with none of the three there is no 270 at all.
    std::vector<std::pair<char, std::string>> address;
    if (!p.Street.empty()) address.push_back({'a', p.Street});
    if (!p.City.empty()) address.push_back({'b', p.City});
    if (!p.Phone.empty()) address.push_back({'k', p.Phone});
    if (!address.empty()) record.Fields.push_back({"270", DataField("1 ", address)});
    if (!p.Email.empty()) record.Fields.push_back({"271", DataField("1 ", {{'a', p.Email}, {'m', "0"}})});
    return BuildIso(record);
}

// The desk reads the patron's type by institution from 245 ($a the type's
// name, $5 the institution), as the demo's patron types (general parameter
// 13) name them for institutions 1 and 2.
// The patron's number as the record's 001 ("ovel" and the id), as a
// client placing a stack request reads the patron from it; a record with a
// 001 of its own keeps it.
std::string WithPatronNumber(const std::string& marc, int64_t id)
{
    // A record that cannot be parsed goes back as it came, so the caller always has something to
    // send.
    std::optional<TIsoRecord> record = ParseIso(marc);
    if (!record || record->Find("001")) return marc;
    // 001 is put in front of all other fields, as the lowest tag. Patron 12 gets "ovel12".
    record->Fields.insert(record->Fields.begin(), TIsoField{"001", "ovel" + std::to_string(id)});
    return BuildIso(*record);
}

std::string WithTypeNames(const std::string& marc, const std::string& type)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"A", "Adult"}, {"C", "Child"}, {"S", "Staff"}, {"H", "HKID holder with guarantor"}};
    // Stays null for a type outside the table, and the record is then returned without a 245, the
    // same as when it cannot be parsed or already has one.
    const char* name = nullptr;
    for (const auto& [code, text] : kNames)
        if (type == code) name = text;
    std::optional<TIsoRecord> record = ParseIso(marc);
    if (!name || !record || record->Find("245")) return marc;
    // The list is rebuilt rather than inserted into, since adding to record->Fields would
    // invalidate the iterators of the loop that walks it.
    std::vector<TIsoField> fields;
    bool added = false;
    for (const TIsoField& field : record->Fields) {
        // Tags are compared as text, which orders three-digit tags correctly. With the fields of
        // PatronMarc the pair lands after 100 and before 270 or 271; added keeps it from being
        // written again at each later field.
        if (!added && field.Tag > "245") {
            for (const char* institution : {"1", "2"})
                fields.push_back({"245", DataField("  ", {{'a', name}, {'5', institution}})});
            added = true;
        }
        fields.push_back(field);
    }
    // No tag was above 245, as for a patron without address, phone and mail, so the pair goes at
    // the end.
    if (!added)
        for (const char* institution : {"1", "2"})
            fields.push_back({"245", DataField("  ", {{'a', name}, {'5', institution}})});
    record->Fields = std::move(fields);
    return BuildIso(*record);
}

// The column order is tied to the indexes in ReadPatron: change both together. The trailing space
// lets a WHERE clause be appended directly. pin_hash is not selected, so a TPatronRow read through
// here carries no PIN data.
constexpr const char* kPatronColumns =
    "SELECT id, barcode, IFNULL(alternate, ''), marc, type, expiry, block_code, block_text, name, phone, street, state"
    " FROM patrons ";

TPatronRow ReadPatron(TStatement& row)
{
    // Expects a statement that has already stepped onto a row and reads it without stepping
    // further.
    TPatronRow p;
    p.Id = row.Int(0);
    p.Barcode = row.Text(1);
    p.Alternate = row.Text(2);
    p.Marc = row.Text(3);
    p.Type = row.Text(4);
    p.Expiry = row.Text(5);
    p.BlockCode = row.Text(6);
    p.BlockText = row.Text(7);
    p.Name = row.Text(8);
    p.Phone = row.Text(9);
    p.Street = row.Text(10);
    p.State = static_cast<int>(row.Int(11));
    return p;
}

std::optional<TPatronRow> FindPatron(sqlite3* db, const char* where, const std::string& key)
{
    // where is pasted into the SQL, so it must be fixed text with a single placeholder; the value
    // from outside goes through Bind as key. Both columns searched this way, barcode and
    // alternate, are UNIQUE, so one Step is enough.
    TStatement find(db, (std::string(kPatronColumns) + where).c_str());
    find.Bind(1, key);
    if (!find.Step()) return std::nullopt;
    return ReadPatron(find);
}

std::optional<TPatronRow> PatronById(sqlite3* db, int64_t id)
{
    TStatement find(db, (std::string(kPatronColumns) + "WHERE id = ?").c_str());
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return ReadPatron(find);
}

// accessMode 2 and 3: the alternate barcode; otherwise the barcode, then the alternate one.
std::optional<TPatronRow> PatronByBarcode(sqlite3* db, const std::string& barcode, int accessMode)
{
    // In these modes the main barcode is not tried at all, so a number that is only somebody's
    // main barcode finds nobody.
    if (accessMode == 2 || accessMode == 3) return FindPatron(db, "WHERE alternate = ?", barcode);
    // The main barcode wins: if a number is one patron's barcode and another's alternate, the
    // first of the two is returned.
    auto found = FindPatron(db, "WHERE barcode = ?", barcode);
    return found ? found : FindPatron(db, "WHERE alternate = ?", barcode);
}
std::optional<TItemRow> ItemByBarcode(sqlite3* db, const std::string& barcode)
{
    // The outer joins keep an item that has no status row or no catalogue record; without a status
    // row it counts as one piece in no group. display_title and display_author are not SQLite's
    // own functions, so the connection must have them registered before this is prepared. The
    // column order matches the indexes read below.
    TStatement find(db,
                    "SELECT i.id, i.record, i.barcode, i.call_number, display_title(r.marc), display_author(r.marc),"
                    " i.location, i.copy, i.item_class, i.loan_period, IFNULL(s.pieces, 1), IFNULL(s.group_id, 0),"
                    " IFNULL(s.group_only, 0), IFNULL(s.pieces_text, '')"
                    " FROM items i LEFT JOIN records r ON r.id = i.record LEFT JOIN item_status s ON s.item = i.id"
                    " WHERE i.barcode = ?");
    find.Bind(1, barcode);
    if (!find.Step()) return std::nullopt;
    TItemRow item;
    item.Id = find.Int(0);
    item.Record = find.Int(1);
    item.Barcode = find.Text(2);
    item.CallNumber = find.Text(3);
    item.Title = find.Text(4);
    item.Author = find.Text(5);
    item.Location = static_cast<int>(find.Int(6));
    item.Copy = static_cast<int>(find.Int(7));
    item.ItemClass = static_cast<int>(find.Int(8));
    item.LoanPeriod = static_cast<int>(find.Int(9));
    item.Pieces = static_cast<int>(find.Int(10));
    item.Group = static_cast<int>(find.Int(11));
    item.GroupOnly = find.Int(12) != 0;
    item.PiecesText = find.Text(13);
    return item;
}
std::optional<TLoanRow> OpenLoanOf(sqlite3* db, int64_t item)
{
    // The partial unique index loans_open_item allows one row per item with returned_at NULL, so
    // the first row is the only one and no ordering is needed.
    TStatement find(db, "SELECT id, patron, out_at, due_at, renewals, kind, pieces FROM loans"
                        " WHERE item = ? AND returned_at IS NULL");
    find.Bind(1, item);
    if (!find.Step()) return std::nullopt;
    return TLoanRow{find.Int(0), find.Int(1), find.Text(2), find.Text(3), static_cast<int>(find.Int(4)),
                    static_cast<int>(find.Int(5)), static_cast<int>(find.Int(6))};
}

TLoanRule RuleFor(sqlite3* db, const std::string& patronType, int itemClass)
{
    // A comparison yields 0 or 1 in SQLite, so exact matches sort ahead of the wildcards, and the
    // patron type weighs more than the class. For type A and class 1 the order is (A,1), (A,0),
    // (*,1), (*,0), and LIMIT 1 takes the first that exists.
    TStatement find(db, "SELECT days, loan_limit, renewals, fine_per_day, fine_ceiling FROM circ_rules"
                        " WHERE patron_type IN (?, '*') AND item_class IN (?, 0)"
                        " ORDER BY patron_type = '*', item_class = 0 LIMIT 1");
    find.Bind(1, patronType).Bind(2, itemClass);
    TLoanRule rule;
    // The type and class asked for are kept in the result even when a wildcard row supplies the
    // numbers. If no row fits at all, the numbers stay at the defaults of TLoanRule.
    rule.PatronType = patronType;
    rule.ItemClass = itemClass;
    if (find.Step()) {
        rule.Days = static_cast<int>(find.Int(0));
        rule.Limit = static_cast<int>(find.Int(1));
        rule.Renewals = static_cast<int>(find.Int(2));
        rule.FinePerDay = find.Int(3);
        rule.FineCeiling = find.Int(4);
    }
    return rule;
}

int64_t Scalar(sqlite3* db, const char* sql, int64_t a, int64_t b)
{
    TStatement query(db, sql);
    // Both values are bound whatever the statement holds: OpenLoans has one placeholder and
    // LogCount none. Bind therefore has to put up with an index the statement lacks.
    query.Bind(1, a).Bind(2, b);
    // No row reads as 0, the same as a row holding 0.
    return query.Step() ? query.Int(0) : 0;
}

int64_t Owed(sqlite3* db, int64_t patron)
{
    // FinesOwed reads the debt through here as well, so the sum is figured in one place.
    return PatronFeesOwed(db, patron);
}

int LoansInClass(sqlite3* db, int64_t patron, int itemClass)
{
    // The class is matched exactly: here 0 counts items of class 0, whereas in circ_rules it
    // stands for every class. Returned loans do not count.
    return static_cast<int>(Scalar(db,
                                   "SELECT COUNT(*) FROM loans l JOIN items i ON i.id = l.item"
                                   " WHERE l.patron = ? AND l.returned_at IS NULL AND i.item_class = ?",
                                   patron, itemClass));
}

int64_t Log(sqlite3* db, TDateTime now, const std::string& user, const std::string& action, int64_t patron,
            int64_t item, const std::string& detail)
{
    // No transaction is opened here, so the entry stands or falls with the one the caller has
    // running.
    TStatement insert(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, ?, ?)");
    insert.Bind(1, Stamp(now)).Bind(2, user).Bind(3, action).Bind(4, patron).Bind(5, item).Bind(6, detail);
    insert.Run();
    // The row id is the connection's last insert, so it must be read before anything else is
    // inserted on db.
    return sqlite3_last_insert_rowid(db);
}

// The blocks of a check-out as the log keeps them: an overridden or denying
// patron block is condition 4004 with the block's text.
std::vector<std::pair<int, std::string>> LoggedBlocks(const std::vector<TBERValue>& blocks)
{
    std::vector<std::pair<int, std::string>> conditions;
    for (const TBERValue& block : blocks) {
        const TBERValue& diag = block.GetAlternative();
        // The count is checked before slot 2 is touched, because the text is optional and a
        // shorter diagnostic has no such slot. A block without text is still logged, with an empty
        // string, so the result has as many entries as blocks.
        conditions.emplace_back(4004, diag.GetCount() > 2 && diag[2].IsPresent() ? diag[2].GetText() : std::string());
    }
    return conditions;
}

// The item barcodes of a group, one a line.
std::string GroupLines(sqlite3* db, int group)
{
    // Sorted by item id so that the list comes out the same each time. Every barcode ends in CR
    // LF, the last one too, and a group without members gives an empty string.
    TStatement members(db, "SELECT i.barcode FROM item_status s JOIN items i ON i.id = s.item"
                           " WHERE s.group_id = ? ORDER BY i.id");
    members.Bind(1, group);
    std::string lines;
    while (members.Step()) lines += members.Text(0) + "\r\n";
    return lines;
}

// The first pending request on the item or its title by someone else than
// patron (-1: anyone).
std::optional<TRequestRow> NextRequest(sqlite3* db, const TItemRow& item, int64_t notPatron)
{
    // Matches a request for this very item, or one for its title that names no item; a request for
    // another copy of the same title is passed over. Stamps are exact to the second, so id settles
    // the order of two placed in the same second. expires is handed back but not compared here.
    TStatement find(db, "SELECT id, patron, pickup, expires FROM requests"
                        " WHERE status = 1 AND (item = ? OR (item IS NULL AND record = ?)) AND patron <> ?"
                        " ORDER BY placed_at, id LIMIT 1");
    // Patron ids are row ids that SQLite counts up from 1, so the value -1 excludes nobody.
    find.Bind(1, item.Id).Bind(2, item.Record).Bind(3, notPatron);
    if (!find.Step()) return std::nullopt;
    return TRequestRow{find.Int(0), find.Int(1), static_cast<int>(find.Int(2)), find.Text(3)};
}

TBERValue Failure(const TBERValue& request, int operation, int condition, const std::string& text,
                  const std::function<void(TBERValue&)>& more)
{
    // The two kinds of reply have different layouts. A check-out reply puts the diagnostics in
    // field 6 and an integer 0 in field 7; any other operation is built on T231, with the
    // diagnostics in field 9 and false in field 10.
    const TTagTable& table = operation == kCheckOutResponse ? bt::T235 : bt::T231;
    TBERValue body = TBERValue::Sequence(table);
    F(body, table, operation == kCheckOutResponse ? 6 : 9) = TBERValue::SequenceOf({DiagRec(condition, text)});
    if (operation == kCheckOutResponse) F(body, table, 7) = TBERValue::Integer(0);
    else F(body, table, 10) = TBERValue::Boolean(false);
    // Runs last, so the caller can add fields or replace those set above. An empty function is
    // allowed and skipped.
    if (more) more(body);
    return ReplyPdu(request, operation, std::move(body));
}

}  // namespace circulation_detail

using namespace circulation_detail;

// ---------------------------------------------------------------------------

TCirculation::TCirculation(TCatalogue& catalogue) : catalogue_(catalogue)
{
    // Runs at each start: IF NOT EXISTS makes it harmless on a filled database, but it also means
    // that a column added to a statement here does not reach a table that already exists.
    catalogue_.WithDatabase([](sqlite3* db) {
        // The order counts: an index comes after its table. The last statement indexes items,
        // which is not created here, so the catalogue must have its own tables in place before a
        // TCirculation is built on it.
        const char* schema[] = {
            "CREATE TABLE IF NOT EXISTS patrons(id INTEGER PRIMARY KEY, barcode TEXT NOT NULL UNIQUE,"
            " alternate TEXT UNIQUE, marc BLOB NOT NULL, type TEXT NOT NULL, expiry TEXT NOT NULL,"
            " state INTEGER NOT NULL DEFAULT 0, block_code TEXT NOT NULL DEFAULT '',"
            " block_text TEXT NOT NULL DEFAULT '', name TEXT NOT NULL, phone TEXT NOT NULL DEFAULT '',"
            " street TEXT NOT NULL DEFAULT '', pin_hash TEXT NOT NULL DEFAULT '')",
            "CREATE TABLE IF NOT EXISTS circ_rules(patron_type TEXT NOT NULL, item_class INTEGER NOT NULL,"
            " days INTEGER NOT NULL, loan_limit INTEGER NOT NULL, renewals INTEGER NOT NULL,"
            " fine_per_day INTEGER NOT NULL, fine_ceiling INTEGER NOT NULL, PRIMARY KEY(patron_type, item_class))",
            "CREATE TABLE IF NOT EXISTS item_status(item INTEGER PRIMARY KEY, status INTEGER NOT NULL DEFAULT 0,"
            " pieces INTEGER NOT NULL DEFAULT 1, pieces_text TEXT NOT NULL DEFAULT '',"
            " group_id INTEGER NOT NULL DEFAULT 0, group_only INTEGER NOT NULL DEFAULT 0,"
            " transit_to INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS loans(id INTEGER PRIMARY KEY, item INTEGER NOT NULL, patron INTEGER NOT NULL,"
            " out_at TEXT NOT NULL, due_at TEXT NOT NULL, returned_at TEXT, renewals INTEGER NOT NULL DEFAULT 0,"
            " kind INTEGER NOT NULL DEFAULT 0, pieces INTEGER NOT NULL DEFAULT 1)",
            // One open loan per item, also between two desks at once.
            "CREATE UNIQUE INDEX IF NOT EXISTS loans_open_item ON loans(item) WHERE returned_at IS NULL",
            "CREATE INDEX IF NOT EXISTS loans_by_patron ON loans(patron)",
            "CREATE TABLE IF NOT EXISTS requests(id INTEGER PRIMARY KEY, patron INTEGER NOT NULL,"
            " record INTEGER NOT NULL, item INTEGER, type INTEGER NOT NULL DEFAULT 1, level INTEGER NOT NULL DEFAULT 2,"
            " status INTEGER NOT NULL DEFAULT 1, pickup INTEGER NOT NULL, placed_at TEXT NOT NULL,"
            " expires TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS fines(id INTEGER PRIMARY KEY, patron INTEGER NOT NULL, item INTEGER,"
            " loan INTEGER, amount INTEGER NOT NULL, reason TEXT NOT NULL, created_at TEXT NOT NULL,"
            " state INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS translog(id INTEGER PRIMARY KEY, at TEXT NOT NULL, user TEXT NOT NULL,"
            " action TEXT NOT NULL, patron INTEGER, item INTEGER, detail TEXT NOT NULL DEFAULT '')",
            "CREATE INDEX IF NOT EXISTS items_by_barcode ON items(barcode)",
        };
        for (const char* sql : schema) {
            char* error = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
                // The text is copied before sqlite3_free releases SQLite's buffer. The first
                // failure ends the constructor, and the statements after it are not run.
                const std::string text = error ? error : "unknown";
                sqlite3_free(error);
                throw Exception("SQL error: " + text);
            }
        }
        CreatePatronActivityTables(db);
        CreateReserveTables(db);
        CreateRequestQueueTables(db);
        CreateLoanTables(db);
    });
}

TCirculation::~TCirculation() = default;

void TCirculation::SetClock(TDateTime now)
{
    std::lock_guard lock(mutex_);
    // 0 is the mark for "no fixed clock", so SetClock(0) goes back to the system time, and
    // clearing offset_ drops any earlier advance with it.
    fixedClock_ = now;
    offset_ = 0;
}

void TCirculation::AdvanceClock(double days)
{
    std::lock_guard lock(mutex_);
    // Moves whichever clock is in force. The unit is days, so 0.5 is twelve hours, and repeated
    // calls add up.
    if (fixedClock_ != 0) fixedClock_ += days;
    else offset_ += days;
}

TDateTime TCirculation::Now() const
{
    std::lock_guard lock(mutex_);
    // The qualified name is needed: a plain Now() would call this member again. The lock is taken
    // here, so callers need not hold mutex_.
    return fixedClock_ != 0 ? fixedClock_ : halvex::Now() + offset_;
}

// ---------------------------------------------------------------------------
// Setting up

int64_t TCirculation::AddPatron(const TPatronData& patron)
{
    const std::string today = FormatDateTime("yyyymmdd", Now());
    int64_t id = -1;
    // A ready hash wins over a plain PIN, and with neither an empty string is stored. The hashing
    // is slow on purpose, so it is done before the database callback starts.
    const std::string pinHash =
        !patron.PinHash.empty() ? patron.PinHash : patron.Pin.empty() ? std::string() : HashPassword(patron.Pin);
    catalogue_.WithDatabase([&](sqlite3* db) {
        TStatement insert(db, "INSERT INTO patrons(barcode, alternate, marc, type, expiry, state, block_code,"
                              " block_text, name, phone, street, pin_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, patron.Barcode);
        // An unbound parameter is stored as NULL. That is needed here, as the UNIQUE column
        // accepts any number of NULLs but only one empty string, and a second patron without an
        // alternate barcode would be refused.
        if (!patron.Alternate.empty()) insert.Bind(2, patron.Alternate);
        insert.BindBlob(3, PatronMarc(patron, today)).Bind(4, patron.Type).Bind(5, patron.Expiry);
        insert.Bind(6, patron.State).Bind(7, patron.BlockCode).Bind(8, patron.BlockText);
        // The display name puts the first name in front, "Ada Reader"; a patron with no first name
        // keeps the last name as it is, so "Lund, Erik" is stored whole.
        insert.Bind(9, patron.FirstName.empty() ? patron.LastName : patron.FirstName + " " + patron.LastName).Bind(10, patron.Phone).Bind(11, patron.Street);
        insert.Bind(12, pinHash);
        insert.Run();
        // id is set only once the row is in; it is the key that loans, requests and fines refer
        // to.
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

void TCirculation::SetRule(const TLoanRule& rule)
{
    catalogue_.WithDatabase([&](sqlite3* db) {
        // The primary key is the pair of patron type and item class, so setting a rule again
        // replaces the old row whole. No columns are named, so the values must be bound in the
        // order of the CREATE TABLE statement.
        TStatement insert(db, "INSERT OR REPLACE INTO circ_rules VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, rule.PatronType).Bind(2, rule.ItemClass).Bind(3, rule.Days).Bind(4, rule.Limit);
        insert.Bind(5, rule.Renewals).Bind(6, rule.FinePerDay).Bind(7, rule.FineCeiling);
        insert.Run();
    });
}

void TCirculation::SetItemPieces(const std::string& barcode, int pieces, const std::string& text)
{
    catalogue_.WithDatabase([&](sqlite3* db) {
        // Inserting from a SELECT turns the barcode into the item id, and an unknown barcode
        // selects nothing and so changes nothing. On conflict just the two piece columns are
        // updated; an INSERT OR REPLACE would reset the item's group and status to their defaults.
        // The WHERE also keeps SQLite from reading ON CONFLICT as a join condition.
        TStatement set(db, "INSERT INTO item_status(item, pieces, pieces_text) SELECT id, ?, ? FROM items"
                           " WHERE barcode = ? ON CONFLICT(item) DO UPDATE SET pieces = excluded.pieces,"
                           " pieces_text = excluded.pieces_text");
        set.Bind(1, pieces).Bind(2, text).Bind(3, barcode);
        set.Run();
    });
}

void TCirculation::SetItemGroup(const std::string& barcode, int group, bool groupOnly)
{
    catalogue_.WithDatabase([&](sqlite3* db) {
        // The mirror image of SetItemPieces: it leaves the pieces alone, so the two can be called
        // in either order for the same item. Group 0 is what an item without a status row reads
        // as.
        TStatement set(db, "INSERT INTO item_status(item, group_id, group_only) SELECT id, ?, ? FROM items"
                           " WHERE barcode = ? ON CONFLICT(item) DO UPDATE SET group_id = excluded.group_id,"
                           " group_only = excluded.group_only");
        set.Bind(1, group).Bind(2, groupOnly ? 1 : 0).Bind(3, barcode);
        set.Run();
    });
}

int64_t TCirculation::AddRequest(const std::string& patronBarcode, const std::string& itemBarcode, int pickup)
{
    const TDateTime now = Now();
    int64_t id = -1;
    catalogue_.WithDatabase([&](sqlite3* db) {
        const auto patron = FindPatron(db, "WHERE barcode = ?", patronBarcode);
        const auto item = ItemByBarcode(db, itemBarcode);
        // Either barcode being unknown leaves id at -1 and writes nothing. Only the patron's main
        // barcode is looked up, not the alternate one.
        if (!patron || !item) return;
        // Type, level and status are left to the column defaults; the default status 1 is the one
        // NextRequest looks for.
        TStatement insert(db, "INSERT INTO requests(patron, record, item, pickup, placed_at, expires)"
                              " VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, patron->Id).Bind(2, item->Record).Bind(3, item->Id).Bind(4, pickup);
        // The two dates differ in form: placed_at has the time, expires is a bare day thirty days
        // on. A request placed on 20240301 gets 20240331.
        insert.Bind(5, Stamp(now)).Bind(6, FormatDateTime("yyyymmdd", now + 30));
        insert.Run();
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

std::vector<std::string> TCirculation::ItemBarcodes(int count)
{
    std::vector<std::string> barcodes;
    catalogue_.WithDatabase([&](sqlite3* db) {
        // The order by id makes the pick repeatable, which the demo relies on when it refers to
        // items by position. Fewer than count come back when the catalogue holds fewer with a loan
        // period.
        TStatement list(db, "SELECT barcode FROM items WHERE loan_period > 0 ORDER BY id LIMIT ?");
        list.Bind(1, count);
        while (list.Step()) barcodes.push_back(list.Text(0));
    });
    return barcodes;
}

namespace {

// The demo PINs, hashed once beforehand: hashing them at every demo load
// cost more than the rest of the load, in every test that loads it.
std::string DemoPinHash(const std::string& pin)
{
    static const std::pair<const char*, const char*> hashes[] = {
        {"1111", "pbkdf2-sha256$100000$0726394b38df251e03346b87a2c9e4f9$2e75381928618f316133bed0611b626c04f439afb57e67ef215dbc65feee6ef4"},
        {"2222", "pbkdf2-sha256$100000$b679374f0df23b061209d636d8de0c0b$38779ccdc1fe8607bb45662a084a69fd0b27f45ca133b5f0e55f4fce235edae4"},
        {"3333", "pbkdf2-sha256$100000$3c96a5888a5438fb4b2d4b0d4352b2d3$31cbaae14a468de6f4dcb80925e365da56dbf4408026bda57b6be62fa2b40832"},
        {"4444", "pbkdf2-sha256$100000$c9dcfd28f0c84e1b0bda3a486ffc1fe1$daa6883ed467bf8181143f509aa088ef6540bd128390bb55b2a735cf8bfb5451"},
        {"5555", "pbkdf2-sha256$100000$a1d5fd6e1ca34306d77d94ba6fb8cee2$ba7efe3a32eea7fe8ea3a96eae099f78ebec51e064d7ac1e666f7f947a130176"},
        {"6666", "pbkdf2-sha256$100000$745842c964eccce58cd7a338ff363ea1$e6dc24c4da0686e520b04de3699636f9e1f9b0be567e24899b18ca011571b37e"},
        {"7777", "pbkdf2-sha256$100000$1a3bdf2ee598789cdeb177c73f8e556a$8dcfc055f6cf9b465b6a1ab58feb77c7ba9d2b9ed3eb40f0c2e0fc7e4667d942"},
    };
    for (const auto& [plain, hash] : hashes)
        if (pin == plain) return hash;
    // For a PIN not in the table the empty result makes AddPatron hash the plain PIN itself, which
    // is slower but gives a working PIN.
    return std::string();
}

}  // namespace

namespace {

// Four items no other part of the demo lends, out on four days at noon and
// due sixty days later, so that all four stay on the Checked Out tab.
void LoadDateRangeLoans(sqlite3* db, int64_t patron, TDateTime now)
{
    // Must have at least as many entries as the LIMIT below, since the loop uses one index for
    // both lists.
    static const int kDaysAgo[] = {40, 25, 10, 2};
    std::vector<int64_t> items;
    {
        // Same filter and order as ItemBarcodes, so this takes the 45th to the 48th item and stays
        // clear of the first twelve that LoadDemo uses. A smaller catalogue gives fewer loans or
        // none.
        TStatement pick(db, "SELECT id FROM items WHERE loan_period > 0 ORDER BY id LIMIT 4 OFFSET 44");
        while (pick.Step()) items.push_back(pick.Int(0));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // floor drops the time of day before noon is added. With now at 15:00 on 10 March, the
        // entry 2 gives 8 March 12:00, and the loan falls due on 7 May at 23:59.
        const TDateTime out = std::floor(now) - kDaysAgo[i] + EncodeTime(12, 0, 0, 0);
        TStatement loan(db, "INSERT INTO loans(item, patron, out_at, due_at) VALUES (?, ?, ?, ?)");
        loan.Bind(1, items[i]).Bind(2, patron).Bind(3, Stamp(out)).Bind(4, Stamp(EndOfDay(out + 60)));
        loan.Run();
    }
}

}  // namespace

// Returns the number of patrons it added through AddPatron, 34 for a full load, or 0 when the demo
// is already there. The steps are separate database calls and not one transaction; P0001 comes
// early, so once it is stored a later call adds nothing more.
int TCirculation::LoadDemo()
{
    // Other demos add patrons of their own: the desk's first patron tells
    // whether its demo is there.
    bool loaded = false;
    catalogue_.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT COUNT(*) FROM patrons WHERE barcode = ?");
        find.Bind(1, std::string("P0001"));
        loaded = find.Step() && find.Int(0) > 0;
    });
    if (loaded) return 0;
    // Rules: adults, children, staff by item class (1 book, 2 periodical, 3 audio-visual).
    const TLoanRule rules[] = {
        {"A", 1, 28, 10, 2, 20, 500},   {"A", 2, 7, 5, 1, 50, 1000},  {"A", 3, 14, 3, 1, 100, 1500},
        {"C", 1, 21, 3, 1, 10, 200},    {"C", 2, 7, 2, 0, 20, 400},   {"C", 3, 7, 1, 0, 50, 500},
        {"S", 1, 56, 50, 5, 0, 0},      {"S", 2, 14, 20, 3, 0, 0},    {"S", 3, 28, 10, 3, 0, 0},
        {"*", 0, 28, 10, 2, 20, 500},
    };
    // Each row reads type, class, days, loan limit, renewals, fine per day and fine ceiling. For
    // an adult's book, 20 a day reaches the ceiling of 500 after 25 days. The row with * and 0
    // catches each pair that has no row of its own.
    for (const TLoanRule& rule : rules) SetRule(rule);
    // Taken once, so the due dates and ages worked out below all count from the same moment.
    const TDateTime now = Now();
    const std::string valid = FormatDateTime("yyyymmdd", now + 730);
    TPatronData demo[] = {
        {"P0001", "A0001", "Reader", "Ada", "A", valid, "", "", "555-0101", "1 Library Lane", "Halvex City", "ada@example.org", "1111"},
        {"P0002", "", "Borrower", "Ben", "A", valid, "", "", "555-0102", "2 Stack Street", "Halvex City", "", "2222"},
        {"P0003", "", "Young", "Cleo", "C", valid, "", "", "555-0103", "3 Story Road", "Halvex City", "", "3333"},
        {"P0004", "", "Blocked", "Dan", "A", valid, "01", "Card reported lost", "555-0104", "4 Lost Row", "Halvex City", "", "4444"},
        {"P0005", "", "Expired", "Eve", "A", "20200101", "", "", "555-0105", "5 Old Way", "Halvex County", "", "5555"},
        {"P0006", "", "Owing", "Fay", "A", valid, "", "", "555-0106", "6 Fine Street", "Halvex City", "", "6666"},
        {"P0007", "A0007", "Staff", "Gus", "S", valid, "", "", "555-0107", "7 Desk Place", "Halvex City", "gus@example.org", "7777"},
    };
    int count = 0;
    for (TPatronData& p : demo) {
        // Filling PinHash first is what lets AddPatron skip the slow hashing.
        p.PinHash = DemoPinHash(p.Pin);
        AddPatron(p);
        ++count;
    }
    const char* names[][2] = {{"Hill", "Hana"}, {"Ives", "Ivo"},   {"Jonsson", "Jana"}, {"Kask", "Kai"},
                              {"Lind", "Lea"},  {"Moor", "Mats"},  {"Nagy", "Nora"},    {"Orav", "Olev"},
                              {"Pärn", "Piia"}, {"Quist", "Quinn"}, {"Rebane", "Rita"},  {"Saar", "Sten"},
                              {"Tamm", "Tiina"}};
    for (size_t i = 0; i < std::size(names); ++i) {
        TPatronData p;
        // Carries on from the seven patrons above: index 0 becomes P0008 and index 12 becomes
        // P0020.
        const int n = static_cast<int>(i) + 8;
        p.Barcode = std::string("P00") + (n < 10 ? "0" : "") + std::to_string(n);
        p.LastName = names[i][0];
        p.FirstName = names[i][1];
        // Every fourth one is a child: indexes 3, 7 and 11, which are P0011, P0015 and P0019.
        p.Type = i % 4 == 3 ? "C" : "A";
        p.Expiry = valid;
        // Four digits after the exchange, as the first seven have.
        p.Phone = std::string("555-01") + (n < 10 ? "0" : "") + std::to_string(n);
        p.City = "Halvex City";
        AddPatron(p);
        ++count;
    }
    // Items: the first ones of the catalogue.
    const std::vector<std::string> items = ItemBarcodes(12);
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Looked up by barcode because the loop above did not keep the ids AddPatron returned.
        const auto fay = FindPatron(db, "WHERE barcode = ?", "P0006");
        if (fay) {
            TStatement fine(db, "INSERT INTO fines(patron, amount, reason, created_at) VALUES (?, 1250, 'Overdue', ?)");
            // The amount is fixed in the SQL, so the two placeholders are the patron and the date.
            // 1250 is 12.50, set forty days back.
            fine.Bind(1, fay->Id).Bind(2, Stamp(now - 40));
            fine.Run();
        }
        const auto ben = FindPatron(db, "WHERE barcode = ?", "P0002");
        // Ben has two loans, the second overdue by three days.
        for (size_t i = 0; i < 2 && i < items.size() && ben; ++i) {
            const auto item = ItemByBarcode(db, items[i]);
            if (!item) continue;
            TStatement loan(db, "INSERT INTO loans(item, patron, out_at, due_at) VALUES (?, ?, ?, ?)");
            // The first loan is due two weeks ahead. Both fall due at 23:59, so the whole of the
            // due day still belongs to the loan.
            const TDateTime due = i == 0 ? EndOfDay(now + 14) : EndOfDay(now - 3);
            loan.Bind(1, item->Id).Bind(2, ben->Id).Bind(3, Stamp(now - 20)).Bind(4, Stamp(due));
            loan.Run();
        }
        transaction.Commit();
    });
    // The positions used below go up to 11, so all twelve items must be there; a smaller catalogue
    // gets no demo request, piece count or groups.
    if (items.size() >= 12) {
        // Hana (P0008) waits for the third item, at the branch.
        AddRequest("P0008", items[2], 10001);
        SetItemPieces(items[4], 3, "1 book, 2 discs");
        // A boxed set: lent only together; and a loose series offered as a group.
        for (size_t i = 9; i < 12; ++i) SetItemGroup(items[i], 1, true);
        // Positions 6 to 8 form group 2, whose members may also go out singly, and positions 9 to
        // 11 form group 1. Positions 0 and 1 are Ben's loans, 2 has the request and 4 the pieces,
        // so no item plays two parts here.
        for (size_t i = 6; i < 9; ++i) SetItemGroup(items[i], 2, false);
    }
    // The activity patron, over the last items of the catalogue (patron_activity.h).
    TPatronData activity;
    activity.Barcode = "P0021";
    activity.LastName = "Active";
    activity.FirstName = "Aino";
    activity.Expiry = valid;
    activity.Phone = "555-0121";
    activity.City = "Halvex City";
    // The id is kept for LoadPatronActivityDemo further down. No type is set on this patron, so
    // the default of TPatronData applies, as it does for the patrons added after this one.
    const int64_t activityId = AddPatron(activity);
    ++count;
    // A card that runs out ten days from now: the desk's expiry warning.
    TPatronData expiring;
    expiring.Barcode = "P0090";
    expiring.LastName = "Soon";
    expiring.FirstName = "Sara";
    expiring.Expiry = FormatDateTime("yyyymmdd", now + 10);
    expiring.Phone = "555-0190";
    expiring.City = "Halvex City";
    AddPatron(expiring);
    ++count;
    // The account payment patrons: Cora owes only overdue and request fees
    // (all payable by card), Pia an item price fee as well.
    const auto feePatron = [&](const char* barcode, const char* last, const char* first,
                               std::vector<std::pair<int64_t, std::string>> fees) {
        TPatronData p;
        p.Barcode = barcode;
        p.LastName = last;
        p.FirstName = first;
        p.Expiry = valid;
        p.City = "Halvex City";
        // The patron is stored before the database callback below begins, as AddPatron opens one
        // of its own.
        const int64_t id = AddPatron(p);
        ++count;
        catalogue_.WithDatabase([&](sqlite3* db) {
            // One prepared statement serves all the fees; each pass binds all four values anew
            // before running it.
            TStatement fee(db, "INSERT INTO fines(patron, amount, reason, created_at) VALUES (?, ?, ?, ?)");
            int age = 30;
            for (const auto& [amount, reason] : fees) {
                // age drops after each use, so the fees are dated 30, 29 and 28 days back and keep
                // the order of the list when sorted by date.
                fee.Bind(1, id).Bind(2, amount).Bind(3, reason).Bind(4, Stamp(now - age--));
                fee.Run();
            }
        });
    };
    // The amounts are in hundredths: Cora owes 4.50 and 1.50, 6.00 together, and Pia 29.00.
    feePatron("P0091", "Card", "Cora", {{450, "Overdue"}, {150, "Request R0"}});
    feePatron("P0092", "Price", "Pia", {{300, "Overdue"}, {100, "Request R0"}, {2500, "Category 3"}});
    // A family paying at one check-out session: 5.00, nothing and 2.50 owed.
    feePatron("P0094", "Family", "Fay", {{500, "Overdue"}});
    // The empty list adds the patron and no fees, the member of the family who owes nothing.
    feePatron("P0095", "Family", "Finn", {});
    feePatron("P0096", "Family", "Frida", {{250, "Request R0"}});
    // The saver: 20.00 on her deposit account (server/circulation/deposit_accounts.h).
    TPatronData saver;
    saver.Barcode = "P0097";
    saver.LastName = "Saver";
    saver.FirstName = "Sigrid";
    saver.Expiry = valid;
    saver.City = "Halvex City";
    const int64_t saverId = AddPatron(saver);
    ++count;
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Needs the saver's id, so the patron is added first; the callback runs in a transaction
        // of its own.
        LoadDepositAccountDemo(db, saverId, now);
        transaction.Commit();
    });
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        LoadPatronActivityDemo(db, activityId, now);
        LoadReservesDemo(db, now);
        std::string ignored;
        // Comes after the activity and reserves rows and inside the same transaction, so it works
        // on what they have just written. The string is there to fill the parameter; its content
        // is not used.
        RecomputePatronBlocks(db, activity.Barcode, ignored);
        transaction.Commit();
    });
    // The date-range patron: a name as "surname, forename", an address, and
    // loans taken out on four days (40, 25, 10 and 2 days ago).
    TPatronData ranged;
    ranged.Barcode = "P0022";
    // The first name stays empty on purpose: PatronMarc then writes field 100 with $a alone.
    ranged.LastName = "Lund, Erik";
    ranged.Expiry = valid;
    ranged.Phone = "555-0122";
    ranged.Street = "12 Harbour Road, Flat 3";
    ranged.City = "Halvex City";
    const int64_t rangedId = AddPatron(ranged);
    ++count;
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Takes the id from AddPatron, so the four loans hang on the patron just stored.
        LoadDateRangeLoans(db, rangedId, now);
        transaction.Commit();
    });
    // The transaction log's patron (circ_history.h).
    TPatronData history;
    history.Barcode = "P0023";
    history.LastName = "History";
    history.FirstName = "Hugo";
    history.Expiry = valid;
    history.City = "Halvex City";
    const int64_t historyId = AddPatron(history);
    ++count;
    catalogue_.WithDatabase([&](sqlite3* db) { LoadCircHistoryDemo(db, historyId, now); });
    // The request queue's patrons and their requests (requests.h).
    const char* queueNames[] = {"Quinn", "Rhea", "Sami", "Tove"};
    for (int i = 0; i < 4; ++i) {
        TPatronData queued;
        // Numbers the four P0031 to P0034.
        queued.Barcode = "P003" + std::to_string(i + 1);
        queued.LastName = "Queue";
        queued.FirstName = queueNames[i];
        queued.Expiry = valid;
        queued.City = "Halvex City";
        AddPatron(queued);
        ++count;
    }
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // Runs after the loop, when the four patrons are already stored. The queue's requests and
        // the loans demo share one transaction and are committed together.
        LoadRequestQueueDemo(db, now);
        LoadLoansDemo(db, now);
        transaction.Commit();
    });
    return count;
}

// ---------------------------------------------------------------------------
// Counts

int TCirculation::OpenLoans(const std::string& patronBarcode)
{
    int count = 0;
    catalogue_.WithDatabase([&](sqlite3* db) {
        const auto patron = FindPatron(db, "WHERE barcode = ?", patronBarcode);
        // An unknown barcode leaves the count at 0, so the caller cannot tell it from a patron
        // without loans. The alternate barcode is not tried.
        if (patron)
            count = static_cast<int>(
                Scalar(db, "SELECT COUNT(*) FROM loans WHERE patron = ? AND returned_at IS NULL", patron->Id));
    });
    return count;
}

std::string TCirculation::Borrower(const std::string& itemBarcode)
{
    std::string barcode;
    catalogue_.WithDatabase([&](sqlite3* db) {
        // Goes from item to open loan to patron. A break at any step leaves the result empty, so
        // an unknown item and one on the shelf look the same.
        const auto item = ItemByBarcode(db, itemBarcode);
        if (!item) return;
        const auto loan = OpenLoanOf(db, item->Id);
        if (!loan) return;
        const auto patron = PatronById(db, loan->Patron);
        if (patron) barcode = patron->Barcode;
    });
    return barcode;
}

int64_t TCirculation::FinesOwed(const std::string& patronBarcode)
{
    int64_t owed = 0;
    catalogue_.WithDatabase([&](sqlite3* db) {
        const auto patron = FindPatron(db, "WHERE barcode = ?", patronBarcode);
        // The sum is in hundredths, so Fay's demo fine of 12.50 reads 1250; an unknown patron
        // reads 0.
        if (patron) owed = Owed(db, patron->Id);
    });
    return owed;
}

int64_t TCirculation::LogCount()
{
    int64_t count = 0;
    catalogue_.WithDatabase([&](sqlite3* db) { count = Scalar(db, "SELECT COUNT(*) FROM translog", 0); });
    return count;
}

void TCirculation::EndSession(const void* session)
{
    // The pointer serves purely as a key and is never followed, so the session may already be half
    // torn down. The call must not be left out: a later session can get the same address and would
    // then find the old intents and overrides.
    std::lock_guard lock(mutex_);
    intents_.erase(session);
    overridden_.erase(session);
}

size_t TCirculation::PendingIntents()
{
    std::lock_guard lock(mutex_);
    size_t count = 0;
    // Adds up the intents of all sessions, not the number of sessions.
    for (const auto& [session, list] : intents_) count += list.size();
    return count;
}

// ---------------------------------------------------------------------------
// The operations

TBERValue TCirculation::Handle(const TBERValue& privatePdu, const TCircCaller& caller)
{
    const int subsystem = PrivateSubsystemOf(privatePdu);
    const int operation = PrivateOperationOf(privatePdu);
    // An empty value means "not handled here", so the caller can tell it from a reply, and a
    // request of another subsystem is turned away before its body is looked at.
    if (subsystem != kCirculation) return TBERValue();
    const TBERValue& pdu = privatePdu.GetAlternative();
    const TBERValue& body = PrivateOperationRecordOf(privatePdu);
    // Check-out and check-in are members and get the whole caller; they are called outside a
    // database callback, unlike the operations below that are handed db.
    if (operation == kCheckOutRequest) return CheckOut(pdu, body, caller);
    if (operation == kCheckInRequest) return CheckIn(pdu, body, caller);
    if (operation == 9 || operation == 15) {
        TBERValue reply;
        // The reply is built inside the callback, because db is valid for the callee there, and is
        // carried out through the captured variable.
        catalogue_.WithDatabase([&](sqlite3* db) {
            reply = operation == 9 ? AuditTrailOperation(db, pdu, body) : TransLogOperation(db, pdu, body);
        });
        return reply;
    }
    if (operation == 11) {
        TBERValue reply;
        // A caller without a location, 0, is taken to be at the main desk, so the request is
        // placed with a desk in any case.
        catalogue_.WithDatabase(
            [&](sqlite3* db) { reply = PlaceRequestOperation(db, pdu, body, caller.User, caller.Location == 0 ? kMainDesk : caller.Location, Now()); });
        return reply;
    }
    if (operation == 17 || operation == 19 || operation == 21) {
        TBERValue reply;
        // Now() takes mutex_ while this callback is running, so the order is database first and
        // mutex_ second. Code that holds mutex_ must not call WithDatabase, or two threads could
        // end up waiting for each other.
        catalogue_.WithDatabase([&](sqlite3* db) {
            reply = operation == 17   ? ReserveDueOperation(db, pdu, body)
                    : operation == 19 ? ReserveRequestOperation(db, pdu, body, Now())
                                      : ReserveOnOffOperation(db, pdu, body, Now());
        });
        return reply;
    }
    // Gets the catalogue itself instead of db, so it is called directly and not wrapped in
    // WithDatabase.
    if (operation == 13) return LoanReply(catalogue_, pdu, body, caller.User, Now());
    if (operation == 1 || operation == 7) {
        TBERValue reply;
        catalogue_.WithDatabase([&](sqlite3* db) {
            // Both are given the user and the time; the account operation is also told whether the
            // caller's setup demands a reason for an adjustment.
            reply = operation == 1 ? PatronActivityOperation(db, pdu, body, caller.User, Now())
                                   : PatronAccountOperation(db, pdu, body, caller.User, Now(), caller.AdjustReasonRequired);
        });
        return reply;
    }
    // A circulation operation with no branch above gets the same empty value as a foreign
    // subsystem.
    return TBERValue();
}

}  // namespace halvex::server
