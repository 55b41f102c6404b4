/*
 * Answers two history requests from the desk's SQLite tables: the transaction log and the audit
 * trail of fees, payments and account commands. The writing side adds side rows: NoteTransaction
 * stores facts under a translog row's id, NoteAccountReference ties account rows to a reference,
 * and the operations join these back, with defaults for log rows that have none.
 * CreateCircHistoryTables has to run before both. Both operations refuse an unknown barcode,
 * filter the rows and send what is left as a list. Times are kept as yyyymmddhhnnss text, which
 * filters and sorting compare directly.
 */
#include "server/circulation/circ_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/circulation/patron_activity.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;
using namespace circ_wire;

constexpr int kTransLogResponse = 16, kAuditResponse = 10;
// Used where no location was recorded: NoteTransaction stores it for a location of 0,
// TransLogOperation reports it for rows without facts, and audit lines carry it throughout.
constexpr int kMainDesk = 10000;
enum : int { kDiagNoPatron = 4001, kDiagNoItem = 4002 };
// Audit actions: what happened to a fee.
enum : int { kAuditAssessed = 1, kAuditPayment = 2, kAuditDispute = 3, kAuditReinstate = 4, kAuditWaive = 5,
             kAuditDelete = 6 };

// Fixed width with the year first, so comparing two stamps as text compares the times. In this
// format nn is the minute, since mm is the month.
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

// Gives 0 for text that holds no valid date, so 0 also serves as the test for that. Time parts the
// text is too short for count as 0: 20240305 is midnight and 2024030514 is 14:00.
TDateTime FromStamp(const std::string& text)
{
    if (text.size() < 8) return 0;
    auto part = [&](size_t at, size_t n) {
        return at + n <= text.size() ? std::atoi(text.substr(at, n).c_str()) : 0;
    };
    TDateTime day = 0;
    if (!TryEncodeDate(part(0, 4), part(4, 2), part(6, 2), day)) return 0;
    return day + (part(8, 2) * 3600 + part(10, 2) * 60 + part(12, 2)) / 86400.0;
}

TBERValue StampText(const std::string& stamp) { return TBERValue::Text(stamp, TTagKind::TTbString); }

// The period's end takes in the whole minute it names.
std::string PeriodEnd(std::string to)
{
    // Seconds are overwritten, so 202403051430 and 20240305143010 both become 20240305143059; a
    // bare day such as 20240305 becomes 20240305235959. Text of another length, such as 10 digits,
    // is returned unchanged.
    if (to.size() >= 12) to = to.substr(0, 12) + "59";
    else if (to.size() == 8) to += "235959";
    return to;
}

std::vector<int64_t> Locations(const TBERValue& list)
{
    std::vector<int64_t> numbers;
    if (list.IsPresent())
        for (const TBERValue& n : list.Items())
            if (n.IsPresent()) numbers.push_back(n.GetInt());
    return numbers;
}

bool InLocations(const std::vector<int64_t>& wanted, int64_t location)
{
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), location) != wanted.end();
}

// Packs the conditions into one text column, a line each with a tab after the code. Tabs and line
// breaks inside the info become spaces because DecodeConditions splits on them; a line break left
// in would cut the text short there.
std::string EncodeConditions(const std::vector<std::pair<int, std::string>>& conditions)
{
    std::string text;
    for (const auto& [code, info] : conditions) {
        std::string clean = info;
        std::replace(clean.begin(), clean.end(), '\n', ' ');
        std::replace(clean.begin(), clean.end(), '\t', ' ');
        text += std::to_string(code) + "\t" + clean + "\n";
    }
    return text;
}

std::vector<TBERValue> DecodeConditions(const std::string& text)
{
    std::vector<TBERValue> diagnostics;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        diagnostics.push_back(DiagRec(std::atoi(line.substr(0, tab).c_str()), line.substr(tab + 1)));
    }
    return diagnostics;
}

// The type of a log row the desk wrote without facts.
int TypeOfAction(const std::string& action)
{
    static const std::map<std::string, int> types = {
        {"checkout", kTransCheckOut},       {"renew", kTransRenewal},           {"checkin", kTransCheckIn},
        {"request deleted", kTransDeleteRequest}, {"delete request", kTransDeleteRequest},
        {"dispute", kTransDispute},         {"waive", kTransWaive},             {"reinstate", kTransReinstate},
        {"bill", kTransManualBill},         {"due date", kTransDueDateChanged},
    };
    // An action outside the table gives 0, and TransLogOperation drops such a row unless it has
    // facts.
    const auto found = types.find(action);
    return found == types.end() ? 0 : found->second;
}

// Works for both operations because their reply tables agree on fields 1 to 3: the success flag,
// diagnostics and lines. With no lines field 3 is left out, and the reply still counts as a
// success.
TBERValue Reply(const TBERValue& pdu, int operation, const TTagTable& table, std::vector<TBERValue> lines)
{
    TBERValue body = TBERValue::Sequence(table);
    F(body, table, 1) = TBERValue::Integer(1);
    if (!lines.empty()) F(body, table, 3) = TBERValue::SequenceOf(std::move(lines));
    return ReplyPdu(pdu, operation, std::move(body));
}

TBERValue Refusal(const TBERValue& pdu, int operation, const TTagTable& table, int condition, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(table);
    F(body, table, 1) = TBERValue::Integer(0);
    F(body, table, 2) = TBERValue::SequenceOf({DiagRec(condition, text)});
    return ReplyPdu(pdu, operation, std::move(body));
}

// The statement must take the barcode as its one parameter; a returned row means that it exists.
// The operations call this first, as an unknown barcode would otherwise look like one without
// history.
bool Known(sqlite3* db, const char* sql, const std::string& barcode)
{
    TStatement find(db, sql);
    find.Bind(1, barcode);
    return find.Step();
}

}  // namespace

void RunSchema(sqlite3* db, std::initializer_list<const char*> statements)
{
    for (const char* sql : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message has to be copied before sqlite3_free releases it, as the exception needs
            // it afterwards. A failing statement ends the run, with those before it already
            // executed.
            const std::string text = error ? error : "unknown";
            sqlite3_free(error);
            throw Exception("SQL error: " + text);
        }
    }
}

// log and tx are primary keys, so a log or account row has at most one side row. The -1 defaults
// mean that no value was given. A table that exists is left as it is: a column added here does not
// reach a database created earlier.
void CreateCircHistoryTables(sqlite3* db)
{
    RunSchema(db, {
        "CREATE TABLE IF NOT EXISTS translog_facts(log INTEGER PRIMARY KEY, type INTEGER NOT NULL,"
        " location INTEGER NOT NULL, date1 TEXT, date2 TEXT, date3 TEXT, n1 INTEGER NOT NULL DEFAULT 0,"
        " n2 INTEGER NOT NULL DEFAULT 0, n3 INTEGER NOT NULL DEFAULT 0, n4 INTEGER NOT NULL DEFAULT -1,"
        " text1 TEXT NOT NULL DEFAULT '', denied INTEGER NOT NULL DEFAULT 0,"
        " override_user INTEGER NOT NULL DEFAULT -1, conditions TEXT NOT NULL DEFAULT '',"
        " channel INTEGER NOT NULL DEFAULT 5, notes TEXT NOT NULL DEFAULT '',"
        " rolled_back INTEGER NOT NULL DEFAULT 0, prev_due TEXT)",
        "CREATE TABLE IF NOT EXISTS account_tx_refs(tx INTEGER PRIMARY KEY, ref INTEGER NOT NULL)",
    });
}

// Call it after the translog row exists, with that row's id. A second call for the same row
// replaces all its facts rather than merging them.
void NoteTransaction(sqlite3* db, int64_t logRow, const TTransFacts& facts)
{
    TStatement note(db, "INSERT OR REPLACE INTO translog_facts(log, type, location, date1, date2, date3, n1, n2, n3,"
                        " n4, text1, denied, override_user, conditions, channel, notes, rolled_back, prev_due)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    note.Bind(1, logRow).Bind(2, int64_t{facts.Type}).Bind(3, int64_t{facts.Location ? facts.Location : kMainDesk});
    if (facts.FirstDate != 0) note.Bind(4, Stamp(facts.FirstDate));
    if (facts.SecondDate != 0) note.Bind(5, Stamp(facts.SecondDate));
    if (facts.ThirdDate != 0) note.Bind(6, Stamp(facts.ThirdDate));
    note.Bind(7, int64_t{facts.FirstNumber}).Bind(8, int64_t{facts.SecondNumber}).Bind(9, int64_t{facts.ThirdNumber});
    note.Bind(10, int64_t{facts.FourthNumber}).Bind(11, facts.FirstText).Bind(12, int64_t{facts.Denied ? 1 : 0});
    note.Bind(13, int64_t{facts.OverrideUser}).Bind(14, EncodeConditions(facts.Conditions));
    note.Bind(15, int64_t{facts.Channel}).Bind(16, facts.Notes).Bind(17, int64_t{facts.RolledBack ? 1 : 0});
    if (facts.PreviousDueDate != 0) note.Bind(18, Stamp(facts.PreviousDueDate));
    note.Run();
}

// Call it right after a payment's rows are written: it takes all of the patron's account rows from
// firstRow on, including unrelated ones added by then. With rows 51 to 53 and reference 900, the
// three share 900 and the audit trail names the receipt R53.
void NoteAccountReference(sqlite3* db, int64_t patron, int64_t firstRow, int64_t ref)
{
    TStatement note(db, "INSERT OR REPLACE INTO account_tx_refs(tx, ref)"
                        " SELECT id, ? FROM account_tx WHERE patron = ? AND id >= ?");
    note.Bind(1, ref).Bind(2, patron).Bind(3, firstRow);
    note.Run();
}

namespace {

// The note tags by note type 0-8, as the patron editor numbers them.
constexpr const char* kNoteTags[] = {"500", "501", "502", "506", "515", "541", "551", "503", "504"};

// The position in kNoteTags is the note type: 506 gives 3. A field with another tag gives -1 and
// is passed over by NotesOf.
int NoteTypeOf(const std::string& tag)
{
    for (int i = 0; i < static_cast<int>(std::size(kNoteTags)); ++i)
        if (tag == kNoteTags[i]) return i;
    return -1;
}

// The note's text: its $a, else everything after the indicators.
std::string NoteText(const std::string& data)
{
    // The literal is split because a hex escape takes as many hex digits as follow, and a is one;
    // joined, it would no longer be the delimiter and a letter.
    const size_t a = data.find("\x1f" "a");
    if (a == std::string::npos) return data.size() > 2 ? data.substr(2) : std::string();
    const size_t end = data.find('\x1f', a + 2);
    return data.substr(a + 2, end == std::string::npos ? std::string::npos : end - a - 2);
}

std::vector<std::pair<int, std::string>> NotesOf(const TIsoRecord& record)
{
    std::vector<std::pair<int, std::string>> notes;
    for (const TIsoField& field : record.Fields)
        if (const int type = NoteTypeOf(field.Tag); type >= 0) notes.emplace_back(type, NoteText(field.Data));
    return notes;
}

}  // namespace

void NotePatronNoteChanges(sqlite3* db, int64_t patron, const std::string& user, const TIsoRecord& before,
                           const TIsoRecord& after, TDateTime now)
{
    std::vector<std::pair<int, std::string>> old = NotesOf(before), added = NotesOf(after), deleted;
    // What both hold is unchanged; the rest of the old ones went, the rest of the new ones came.
    for (const auto& note : old) {
        // A note is matched by type and text together, and a match removes a single copy, so
        // duplicates are counted. Old A, A, B against new A, C logs A and B as deleted and C as
        // added. An edited note therefore shows as one deletion and one addition.
        const auto same = std::find(added.begin(), added.end(), note);
        if (same != added.end()) added.erase(same);
        else deleted.push_back(note);
    }
    auto log = [&](int type, const std::pair<int, std::string>& note) {
        TStatement insert(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, NULL, ?)");
        insert.Bind(1, Stamp(now)).Bind(2, user).Bind(3, std::string(type == kTransPatronNoteAdded ? "note added" : "note deleted"));
        insert.Bind(4, patron).Bind(5, std::to_string(note.first));
        insert.Run();
        // TypeOfAction does not know these two actions, so without the facts the rows would not
        // appear in the transaction log.
        TTransFacts facts;
        facts.Type = type;
        facts.FirstNumber = note.first;
        facts.Notes = note.second;
        // The row id is that of the latest insert on this connection, so no other insert may come
        // between the log row and this call.
        NoteTransaction(db, sqlite3_last_insert_rowid(db), facts);
    };
    for (const auto& note : deleted) log(kTransPatronNoteDeleted, note);
    for (const auto& note : added) log(kTransPatronNoteAdded, note);
}

// A login outside the table gives -1, for which the log reply leaves the user out.
int DeskUserNumber(const std::string& login)
{
    // As general parameter 138 of server/demo/parameters.txt numbers them.
    static const std::map<std::string, int> numbers = {
        {"alice", 1}, {"bob", 2}, {"carol", 3}, {"dora", 4}, {"iris", 5}, {"tess", 6},
    };
    const auto found = numbers.find(login);
    return found == numbers.end() ? -1 : found->second;
}

// ---------------------------------------------------------------------------
// Operation 15

TBERValue TransLogOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request)
{
    const TTagTable& in = bt::T184;
    const TTagTable& out = bt::T185;
    const TTagTable& line = bt::T183;
    const std::string patron = Text(request, in, 1);
    const std::string item = Text(request, in, 2);
    const std::string from = Text(request, in, 3);
    const std::string to = Text(request, in, 4);
    const std::vector<int64_t> locations = Locations(R(request, in, 5));
    const int64_t reference = Int(request, in, 6, -1);
    const bool deniedOnly = Int(request, in, 7, 0) == 1;
    const bool patronInitiatedOnly = Int(request, in, 8, 0) == 1;
    if (!patron.empty() && !Known(db, "SELECT 1 FROM patrons WHERE barcode = ?", patron))
        return Refusal(pdu, kTransLogResponse, out, kDiagNoPatron, patron);
    if (!item.empty() && !Known(db, "SELECT 1 FROM items WHERE barcode = ?", item))
        return Refusal(pdu, kTransLogResponse, out, kDiagNoItem, item);

    // Empty text or a negative reference switches its condition off. The LEFT JOINs keep rows
    // without facts, patron or item. Columns are read by position below, with rolled_back and
    // prev_due at 29 and 30, so a new column belongs at the end of the list.
    TStatement rows(db,
                    "SELECT t.id, t.at, t.user, t.action, t.detail, f.type, f.location, f.date1, f.date2, f.date3,"
                    " f.n1, f.n2, f.n3, f.n4, f.text1, f.denied, f.override_user, f.conditions, f.channel, f.notes,"
                    " p.id, p.barcode, p.type, i.barcode, i.record, i.call_number, i.item_class, i.location, i.shelf,"
                    " f.rolled_back, f.prev_due"
                    " FROM translog t LEFT JOIN translog_facts f ON f.log = t.id"
                    " LEFT JOIN patrons p ON p.id = t.patron LEFT JOIN items i ON i.id = t.item"
                    " WHERE (?1 = '' OR p.barcode = ?1) AND (?2 = '' OR i.barcode = ?2)"
                    " AND (?3 = '' OR t.at >= ?3) AND (?4 = '' OR t.at <= ?4) AND (?5 < 0 OR t.id = ?5)"
                    " ORDER BY t.at, t.id");
    // The start needs no padding: 20240305 sorts before each longer stamp of that day, so the
    // whole day is included.
    rows.Bind(1, patron).Bind(2, item).Bind(3, from).Bind(4, to.empty() ? to : PeriodEnd(to)).Bind(5, reference);
    std::vector<TBERValue> lines;
    while (rows.Step()) {
        // translog_facts.type is NOT NULL, so NULL here means that no facts row was joined.
        const bool noted = !rows.IsNull(5);
        const int type = noted ? static_cast<int>(rows.Int(5)) : TypeOfAction(rows.Text(3));
        if (type <= 0) continue;
        // Location, denied and channel are filtered here and not in SQL, because rows without
        // facts get their defaults first: main desk, not denied, channel 5.
        const int64_t location = noted ? rows.Int(6) : kMainDesk;
        const bool denied = noted && rows.Int(15) == 1;
        const int channel = noted ? static_cast<int>(rows.Int(18)) : 5;
        if (!InLocations(locations, location)) continue;
        if (deniedOnly && !denied) continue;
        // Channels 1 to 4 count as the patron's own doing, which excludes the default 5.
        if (patronInitiatedOnly && (channel < 1 || channel > 4)) continue;

        TBERValue entry = TBERValue::Sequence(line);
        F(entry, line, 1) = TBERValue::Integer(type);
        F(entry, line, 2) = TBERValue::Integer(0);
        F(entry, line, 3) = StampText(rows.Text(1));
        F(entry, line, 4) = TBERValue::Integer(location);
        if (const int user = DeskUserNumber(rows.Text(2)); user >= 0) F(entry, line, 5) = TBERValue::Integer(user);
        F(entry, line, 6) = TBERValue::Integer(rows.IsNull(24) ? 0 : rows.Int(24));
        if (!rows.IsNull(21)) F(entry, line, 8) = TBERValue::Text(rows.Text(21), TTagKind::TTbPChar);
        if (!rows.IsNull(23)) F(entry, line, 10) = TBERValue::Text(rows.Text(23), TTagKind::TTbPChar);
        if (!rows.IsNull(22)) F(entry, line, 11) = TBERValue::Text(rows.Text(22), TTagKind::TTbPChar);
        if (!rows.IsNull(25) && !rows.Text(25).empty())
            F(entry, line, 12) = TBERValue::Text(rows.Text(25), TTagKind::TTbPChar);
        if (noted) {
            // Columns 7 to 9 go to fields 13 to 15, so a missing first date does not move the
            // others up.
            for (int d = 0; d < 3; ++d)
                if (!rows.IsNull(7 + d)) F(entry, line, 13 + d) = StampText(rows.Text(7 + d));
        } else if (type == kTransCheckOut || type == kTransRenewal) {
            // The desk's own row: the detail is the due date.
            if (FromStamp(rows.Text(4)) != 0) F(entry, line, 13) = StampText(rows.Text(4));
        }
        F(entry, line, 16) = TBERValue::Integer(noted ? rows.Int(10) : 0);
        F(entry, line, 17) = TBERValue::Integer(noted ? rows.Int(11) : 0);
        F(entry, line, 18) = TBERValue::Integer(noted ? rows.Int(12) : 0);
        if (noted && rows.Int(13) != -1) F(entry, line, 19) = TBERValue::Integer(rows.Int(13));
        if (noted && !rows.Text(14).empty()) F(entry, line, 21) = TBERValue::Text(rows.Text(14), TTagKind::TTbPChar);
        F(entry, line, 24) = TBERValue::Integer(denied ? 1 : 0);
        F(entry, line, 25) = TBERValue::Integer(rows.Int(0));
        F(entry, line, 28) = TBERValue::Integer(channel);
        if (noted && !rows.Text(19).empty()) F(entry, line, 29) = TBERValue::Text(rows.Text(19), TTagKind::TTbPChar);
        if (noted && rows.Int(16) >= 0) F(entry, line, 30) = TBERValue::Integer(rows.Int(16));
        if (noted) {
            std::vector<TBERValue> diagnostics = DecodeConditions(rows.Text(17));
            if (!diagnostics.empty()) F(entry, line, 31) = TBERValue::SequenceOf(std::move(diagnostics));
        }
        if (noted && !rows.IsNull(30)) F(entry, line, 27) = StampText(rows.Text(30));
        F(entry, line, 36) = TBERValue::Integer(noted && rows.Int(29) == 1 ? 1 : 0);
        if (!rows.IsNull(26)) F(entry, line, 37) = TBERValue::Integer(rows.Int(26));
        if (!rows.IsNull(27)) F(entry, line, 38) = TBERValue::Integer(rows.Int(27));
        if (!rows.IsNull(28)) F(entry, line, 39) = TBERValue::Integer(rows.Int(28));
        F(entry, line, 40) = TBERValue::Integer(rows.IsNull(20) ? -1 : rows.Int(20));
        lines.push_back(std::move(entry));
    }
    return Reply(pdu, kTransLogResponse, out, std::move(lines));
}

// ---------------------------------------------------------------------------
// Operation 9

namespace {

// One audit line, filled from a fee, a payment or a log row. In the numbers that start at -1 that
// value means unknown, which keeps 0 free as a real value.
struct TAuditLine {
    std::string At;
    int Action = 0;
    int64_t Amount = 0, Original = 0, Balance = 0;
    int FeeCode = -1;
    int64_t Fine = -1, Row = -1, Reference = -1, PatronId = -1;
    int Method = -1;
    std::string Patron, Item, Reason, User, Receipt;
    // A card payment's terminal: device, card number, its receipt (also the
    // line's electronic reference).
    std::string Device, TerminalReceipt;
    int64_t Card = -1;
};

TBERValue AuditLineValue(const TAuditLine& a)
{
    const TTagTable& t = bt::T197;
    TBERValue entry = TBERValue::Sequence(t);
    if (!a.Item.empty()) F(entry, t, 1) = TBERValue::Text(a.Item, TTagKind::TTbPChar);
    if (a.FeeCode >= 0) F(entry, t, 2) = TBERValue::Integer(a.FeeCode);
    if (a.Original != 0) F(entry, t, 3) = Amount(a.Original);
    F(entry, t, 4) = StampText(a.At);
    F(entry, t, 5) = Amount(a.Amount);
    F(entry, t, 6) = Amount(a.Balance);
    if (!a.User.empty()) F(entry, t, 7) = TBERValue::Integer(DeskUserNumber(a.User));
    if (a.Row >= 0) F(entry, t, 8) = TBERValue::Integer(a.Row);
    F(entry, t, 10) = TBERValue::Integer(a.Action);
    F(entry, t, 11) = TBERValue::Text(a.Patron, TTagKind::TTbPChar);
    F(entry, t, 13) = TBERValue::Integer(kMainDesk);
    if (!a.Receipt.empty()) F(entry, t, 14) = TBERValue::Text(a.Receipt, TTagKind::TTbPChar);
    F(entry, t, 15) = TBERValue::Integer(0);
    if (a.Method >= 0) F(entry, t, 16) = TBERValue::Integer(a.Method);
    if (a.Reference >= 0) F(entry, t, 18) = TBERValue::Integer(a.Reference);
    if (!a.Device.empty()) F(entry, t, 20) = TBERValue::Text(a.Device, TTagKind::TTbPChar);
    if (a.Card >= 0) F(entry, t, 21) = TBERValue::Integer(a.Card);
    if (!a.TerminalReceipt.empty()) {
        F(entry, t, 22) = TBERValue::Text(a.TerminalReceipt, TTagKind::TTbPChar);
        F(entry, t, 25) = TBERValue::Text(a.TerminalReceipt, TTagKind::TTbPChar);
    }
    F(entry, t, 24) = TBERValue::Integer(a.Fine >= 0 ? a.Fine : 0);
    return entry;
}

// The -1 matters: the query lets through actions that start with "account ", and those not listed
// here are skipped by the caller. Fees and payments are absent because they are read from tables
// of their own.
int AuditActionOf(const std::string& action)
{
    static const std::map<std::string, int> actions = {
        {"waive", kAuditWaive},         {"account 4", kAuditWaive},    {"account 5", kAuditDelete},
        {"account 6", kAuditDispute},   {"account 8", kAuditReinstate},
    };
    const auto found = actions.find(action);
    return found == actions.end() ? -1 : found->second;
}

}  // namespace

TBERValue AuditTrailOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request)
{
    // Three queries gather fees, payments and account commands into one list, which is then
    // sorted, given balances and encoded. Balances have to come after the sort, since each one
    // builds on the earlier lines of its fee.
    const TTagTable& in = bt::T198;
    const TTagTable& out = bt::T199;
    const std::string patron = Text(request, in, 1);
    const std::string item = Text(request, in, 2);
    const std::string from = Text(request, in, 3);
    const std::string to = Text(request, in, 4).empty() ? std::string() : PeriodEnd(Text(request, in, 4));
    const std::vector<int64_t> locations = Locations(R(request, in, 7));
    const std::string receipt = Text(request, in, 8);
    const int64_t reference = Int(request, in, 9, -1);
    const std::string electronic = Text(request, in, 10);
    if (!patron.empty() && !Known(db, "SELECT 1 FROM patrons WHERE barcode = ?", patron))
        return Refusal(pdu, kAuditResponse, out, kDiagNoPatron, patron);
    if (!item.empty() && !Known(db, "SELECT 1 FROM items WHERE barcode = ?", item))
        return Refusal(pdu, kAuditResponse, out, kDiagNoItem, item);
    // Audit lines all carry the main desk, so a filter without it can match none; the answer is an
    // empty success.
    if (!InLocations(locations, kMainDesk)) return Reply(pdu, kAuditResponse, out, {});

    std::vector<TAuditLine> found;
    // A line that lacks the value asked for is dropped: fee lines have no receipt, so asking for
    // R53 leaves only payments. Times compare as text.
    auto keep = [&](const TAuditLine& a) {
        if (!from.empty() && a.At < from) return;
        if (!to.empty() && a.At > to) return;
        if (!receipt.empty() && a.Receipt != receipt) return;
        if (reference >= 0 && a.Reference != reference) return;
        if (!electronic.empty() && a.TerminalReceipt != electronic) return;
        found.push_back(a);
    };
    // Appended to all three queries, so each has to call the patrons p and the items i, and bind
    // the patron's barcode as ?1 and the item's as ?2.
    const char* kWho = " WHERE (?1 = '' OR p.barcode = ?1) AND (?2 = '' OR i.barcode = ?2)";
    {
        const std::string sql = std::string("SELECT f.id, f.amount, f.reason, f.created_at, p.id, p.barcode,"
                                            " IFNULL(i.barcode, ''), i.record FROM fines f JOIN patrons p ON p.id = f.patron"
                                            " LEFT JOIN items i ON i.id = f.item") + kWho;
        TStatement fees(db, sql.c_str());
        fees.Bind(1, patron).Bind(2, item);
        while (fees.Step()) {
            TAuditLine a;
            a.Fine = fees.Int(0);
            a.Amount = a.Original = fees.Int(1);
            a.Reason = fees.Text(2);
            a.FeeCode = FeeCodeOfReason(a.Reason);
            a.At = fees.Text(3);
            a.PatronId = fees.Int(4);
            a.Patron = fees.Text(5);
            a.Item = fees.Text(6);
            a.Action = kAuditAssessed;
            keep(a);
        }
    }
    {
        // The receipt subquery finds the last account row under the same reference: rows 51 to 53
        // under 900 all give 53. For a payment without a reference it yields NULL, and the row's
        // own id is used.
        const std::string sql =
            std::string("SELECT t.id, t.amount, t.method, t.at, t.user, p.id, p.barcode, IFNULL(i.barcode, ''),"
                        " f.id, f.amount, f.reason, IFNULL(r.ref, -1),"
                        " IFNULL((SELECT MAX(o.tx) FROM account_tx_refs o WHERE o.ref = r.ref), t.id),"
                        " IFNULL(t.device, ''), IFNULL(t.terminal_receipt, ''), IFNULL(t.card, -1)"
                        " FROM account_tx t JOIN patrons p ON p.id = t.patron LEFT JOIN fines f ON f.id = t.fine"
                        " LEFT JOIN items i ON i.id = f.item LEFT JOIN account_tx_refs r ON r.tx = t.id") +
            kWho + " AND t.kind = 'payment'";
        TStatement payments(db, sql.c_str());
        payments.Bind(1, patron).Bind(2, item);
        while (payments.Step()) {
            TAuditLine a;
            a.Row = payments.Int(0);
            a.Amount = payments.Int(1);
            a.Method = static_cast<int>(payments.Int(2));
            a.At = payments.Text(3);
            a.User = payments.Text(4);
            a.PatronId = payments.Int(5);
            a.Patron = payments.Text(6);
            a.Item = payments.Text(7);
            // A payment need not belong to a fee; then Fine stays -1 and the balance loop passes
            // the line over.
            if (!payments.IsNull(8)) {
                a.Fine = payments.Int(8);
                a.Original = payments.Int(9);
                a.Reason = payments.Text(10);
                a.FeeCode = FeeCodeOfReason(a.Reason);
            }
            a.Reference = payments.Int(11);
            // The receipt the payment's reply named: its last row.
            a.Receipt = "R" + std::to_string(payments.Int(12));
            a.Device = payments.Text(13);
            a.TerminalReceipt = payments.Text(14);
            a.Card = payments.Int(15);
            a.Action = kAuditPayment;
            keep(a);
        }
    }
    {
        const std::string sql = std::string("SELECT t.id, t.at, t.user, t.action, t.detail, p.id, p.barcode,"
                                            " IFNULL(i.barcode, '') FROM translog t JOIN patrons p ON p.id = t.patron"
                                            " LEFT JOIN items i ON i.id = t.item") +
                                kWho + " AND (t.action = 'waive' OR t.action LIKE 'account %')";
        TStatement commands(db, sql.c_str());
        commands.Bind(1, patron).Bind(2, item);
        while (commands.Step()) {
            const int action = AuditActionOf(commands.Text(3));
            if (action < 0) continue;
            TAuditLine a;
            // The reference is the log row's id, the number the transaction log reply sends in
            // field 25.
            a.Reference = commands.Int(0);
            a.At = commands.Text(1);
            a.User = commands.Text(2);
            a.Action = action;
            const std::string detail = commands.Text(4);
            // Skips the 7 characters of the prefix, so amount=250 gives 250. With another detail
            // the amount stays 0.
            if (detail.rfind("amount=", 0) == 0) a.Amount = std::atoll(detail.c_str() + 7);
            a.PatronId = commands.Int(5);
            a.Patron = commands.Text(6);
            a.Item = commands.Text(7);
            keep(a);
        }
    }
    // Stable, so lines of the same second stay in the order gathered: a fee paid in the second it
    // was charged still comes before its payment.
    std::stable_sort(found.begin(), found.end(), [](const TAuditLine& a, const TAuditLine& b) { return a.At < b.At; });
    // Each line's balance: what was left of its fee after it.
    std::map<int64_t, int64_t> left;
    for (TAuditLine& a : found) {
        if (a.Fine < 0) continue;
        // try_emplace sets the start only at a fee's first line. A fee of 500 with payments of 200
        // and 300 gives the balances 500, 300 and 0.
        auto [at, fresh] = left.try_emplace(a.Fine, a.Original);
        if (a.Action == kAuditPayment) at->second -= a.Amount;
        else if (a.Action == kAuditWaive || a.Action == kAuditDelete) at->second = 0;
        a.Balance = at->second;
    }
    std::vector<TBERValue> lines;
    for (const TAuditLine& a : found) lines.push_back(AuditLineValue(a));
    return Reply(pdu, kAuditResponse, out, std::move(lines));
}

}  // namespace halvex::server
