/*
 * Turns station transaction files into stored lines and, on a separate request, into lending
 * transactions. OfflineTransactionsResult unpacks the request and hands it to Receive, which
 * stores the text and its lines, or to Process, which applies the lines still open. The two meet
 * only in the database: an empty applied_at marks a line as still to be done, and ParseOfflineLine
 * decides for both what a readable line is. Both leave what went wrong in offline_findings, which
 * the search and present functions read back by kind. The tables are made on demand, so
 * EnsureOfflineTables comes first wherever the database is opened.
 */
#include "server/circulation/offline_transactions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/records/int_unit_ber.h"
#include "platform/net/sha256.h"
#include "server/circ_wire.h"
#include "server/circulation/circulation.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/circulation/patron_activity.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

constexpr int kOfflineDiagnostic = 100;
constexpr int kUseOfflineRecord = 12;
// The default user of processing when the request names none.
constexpr int kDefaultOfflineUser = 9;
// Diagnostics of one refusal: enough to find the lines, not a flood.
constexpr size_t kMostLineDiagnostics = 20;

// Brings an empty or an older database to the current layout and changes nothing when that is done
// already, so it can run before every use. The order matters: tables first, then the identity
// column, then the index on that column.
void EnsureOfflineTables(sqlite3* db)
{
    static const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS offline_uploads(id INTEGER PRIMARY KEY, station TEXT NOT NULL,"
        " received_at TEXT NOT NULL, checksum TEXT NOT NULL UNIQUE, user TEXT NOT NULL, text TEXT NOT NULL)",
        // identity: what makes a line one transaction wherever it comes
        // back (OfflineLineIdentity); NULL on lines kept before it existed.
        "CREATE TABLE IF NOT EXISTS offline_lines(id INTEGER PRIMARY KEY, upload INTEGER NOT NULL,"
        " number INTEGER NOT NULL, location INTEGER NOT NULL, line TEXT NOT NULL, applied_at TEXT, identity TEXT)",
        "CREATE INDEX IF NOT EXISTS offline_lines_open ON offline_lines(location) WHERE applied_at IS NULL",
        // kind 'E' error, 'W' warning; messages one per line.
        "CREATE TABLE IF NOT EXISTS offline_findings(id INTEGER PRIMARY KEY, kind TEXT NOT NULL,"
        " at TEXT NOT NULL, transaction_id TEXT NOT NULL, location INTEGER NOT NULL, user INTEGER NOT NULL,"
        " patron TEXT NOT NULL, item TEXT NOT NULL, type INTEGER NOT NULL, messages TEXT NOT NULL, paid INTEGER)",
    };
    const auto run = [&](const char* sql) {
        char* error = nullptr;
        // SQLite allocates the error text, so it is copied into a string and freed before the
        // throw; freeing a null pointer does nothing.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "unknown";
            sqlite3_free(error);
            throw Exception("SQL error: " + text);
        }
    };
    for (const char* sql : schema) run(sql);
    // A database kept from before lines had an identity gets the column.
    bool hasIdentity = false;
    {
        TStatement columns(db, "SELECT name FROM pragma_table_info('offline_lines')");
        while (columns.Step()) hasIdentity = hasIdentity || columns.Text(0) == "identity";
    }
    if (!hasIdentity) run("ALTER TABLE offline_lines ADD COLUMN identity TEXT");
    // This index stands apart from the schema list because an older offline_lines has no identity
    // column until the ALTER above has run. SQLite counts NULLs as distinct in a unique index, so
    // any number of old lines without an identity can stay.
    run("CREATE UNIQUE INDEX IF NOT EXISTS offline_lines_identity ON offline_lines(identity)");
}

// Wraps the outcome in the nested sequences of the reply. The diagnostics slot is left out when
// there are none; success and diagnostics do not exclude each other, as Receive answers true with
// remarks about single lines.
TBERValue Result(bool success, std::vector<TBERValue> diagnostics)
{
    TBERValue typed = TBERValue::Sequence(bt::T247);
    typed[0] = TBERValue::Boolean(success);
    if (!diagnostics.empty()) typed[1] = TBERValue::SequenceOf(std::move(diagnostics));
    TBERValue wrapped = TBERValue::Sequence(bt::T248);
    wrapped[0] = std::move(typed);
    TBERValue package = TBERValue::Sequence(bt::T249);
    package[0] = std::move(wrapped);
    return TBERValue::Choice(2, std::move(package));
}

TBERValue Refused(const std::string& text) { return Result(false, {circ_wire::DiagRec(kOfflineDiagnostic, text)}); }

// False when nothing is left to test from the given position on, so neither an empty field nor a
// lone "-" tested from 1 passes as a number.
bool AllDigits(const std::string& text, size_t from = 0)
{
    return from < text.size() && std::all_of(text.begin() + static_cast<long>(from), text.end(),
                                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Splits at every ';' and keeps empty fields, so the result has at least one entry and positions
// stay fixed: "1;;7" gives "1", "" and "7". Callers may therefore read field 0 without a size
// check, but no later one.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(';', start);
        // For the last field end is npos; the length then reaches past the text and substr cuts it
        // at the end.
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// "type;yyyymmddhhnnss;location;user[;data]" with a real time.
std::optional<TOfflineTransaction> ParseOfflineLine(const std::string& line)
{
    std::vector<std::string> f = SplitFields(line);
    // The count is tested first because the tests after it read fields 0 to 3. The rfind from
    // position 0 only asks whether the location starts with '-', in which case the digits are
    // checked from the next character, so "-1" is a location.
    if (f.size() < 4 || !AllDigits(f[0]) || f[0].size() > 2 || f[1].size() != 14 || !AllDigits(f[1]) ||
        !AllDigits(f[2], f[2].rfind('-', 0) == 0 ? 1 : 0) || f[2].size() > 10 || f[3].empty())
        return std::nullopt;
    const auto number = [&](size_t at, size_t n) { return std::stoi(f[1].substr(at, n)); };
    TDateTime at = 0, time = 0;
    // The digits alone do not make a time: 31 February has the right shape and is turned down
    // here.
    if (!TryEncodeDate(number(0, 4), number(4, 2), number(6, 2), at) ||
        !TryEncodeTime(number(8, 2), number(10, 2), number(12, 2), 0, time))
        return std::nullopt;
    TOfflineTransaction t;
    t.Type = std::stoi(f[0]);
    // A TDateTime counts days, with the time of day as the fraction, so date and time simply add
    // up.
    t.At = at + time;
    t.Location = std::stoi(f[2]);
    t.User = f[3];
    // The rest of the line goes on unchecked, and its meaning depends on the type.
    // "2;20240305143000;7;anna;P1;B1" gives type 2, location 7, user anna and the data "P1", "B1".
    t.Data.assign(f.begin() + 4, f.end());
    return t;
}

// Accepts both "\n" and "\r\n" ends. Blank lines inside the text stay as empty entries, so that
// index + 1 is the line's number in the file; a final line end adds no entry. PresentFindings uses
// it too, to take joined messages apart.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// General parameter 138 rows: [number, first name, last name, patron, login].
int StaffNumber(const TParameterTable* parameters, const std::string& profile, const std::string& login)
{
    const TBERValue* rows = parameters ? parameters->Find(0, 138, profile) : nullptr;
    if (!rows || rows->GetChoice() != 7) return -1;
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        // A row of another kind or with fewer than five cells is passed over, since cells 0 and 4
        // are read next.
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 5) continue;
        const TBERValue& number = row.GetAlternative()[0];
        const TBERValue& name = row.GetAlternative()[4];
        if (number.GetChoice() == 1 && name.GetChoice() == 2 &&
            lower(name.GetAlternative().GetText()) == lower(login))
            return static_cast<int>(number.GetAlternative().GetInt());
    }
    return -1;
}

// One transaction wherever its line comes back (a file restored from a
// backup, a file sent again with lines added): the station, the line as
// written (its type, time, location, user and data) and which of the
// file's equal lines it is.
std::string OfflineLineIdentity(const std::string& station, const std::string& line, int occurrence)
{
    // The line breaks keep the parts apart. Without them a line ending in "5" as occurrence 1 and
    // the same line without the "5" as occurrence 51 would hash alike. Changing this text in any
    // way would make lines already stored look new, and they would be applied a second time.
    return Sha256Hex(station + '\n' + line + '\n' + std::to_string(occurrence));
}

// The location a line that cannot be read was meant for: its own field
// when that is a number, else the nearest readable line's, else -1.
int LocationOfUnreadable(const std::vector<std::string>& fields, const std::vector<std::optional<int>>& readable,
                         size_t at)
{
    // At most nine characters are taken, which fits an int whatever the digits.
    if (fields.size() > 2 && AllDigits(fields[2], fields[2].rfind('-', 0) == 0 ? 1 : 0) && fields[2].size() <= 9)
        return std::stoi(fields[2]);
    for (size_t d = 1; d < readable.size(); ++d) {
        if (at >= d && readable[at - d]) return *readable[at - d];
        if (at + d < readable.size() && readable[at + d]) return *readable[at + d];
    }
    return -1;
}

// A damaged line's time "yyyymmdd[hh[nn[ss]]]" as a finding's, "yyyy-mm-dd
// hh:nn:ss"; empty when it is no time.
std::string ReadableLineTime(const std::string& text)
{
    if (text.size() < 8 || text.size() > 14 || text.size() % 2 != 0 || !AllDigits(text)) return {};
    // Missing parts count as zero: "2024030514" becomes "20240305140000" and is shown as
    // "2024-03-05 14:00:00". An odd length is refused above because it would cut a two-digit part
    // in half.
    const std::string full = text + std::string(14 - text.size(), '0');
    const auto part = [&](size_t at, size_t length) { return std::stoi(full.substr(at, length)); };
    if (part(4, 2) < 1 || part(4, 2) > 12 || part(6, 2) < 1 || part(6, 2) > 31 || part(8, 2) > 23 ||
        part(10, 2) > 59 || part(12, 2) > 59)
        return {};
    return full.substr(0, 4) + "-" + full.substr(4, 2) + "-" + full.substr(6, 2) + " " + full.substr(8, 2) + ":" +
           full.substr(10, 2) + ":" + full.substr(12, 2);
}

// Checks the whole text before the database is touched, then stores the upload, its lines and the
// findings for damaged lines in one transaction. The reply is built after that from before,
// repeated and remarks.
TBERValue Receive(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                  const TBERValue& request, const std::string& text)
{
    if (text.empty()) return Refused("The upload holds no transactions");
    const std::string checksum = Sha256Hex(text);
    const TBERValue& named = SlotOf(request, 3);
    if (named.IsPresent() && named.GetText() != checksum)
        return Refused("The upload's checksum does not match its text; nothing was kept");
    const std::string station = SlotOf(request, 7).IsPresent() ? SlotOf(request, 7).GetText() : "";
    std::vector<std::string> lines = SplitLines(text);
    // Runs parallel to lines; an entry without a value is a blank or an unreadable line.
    std::vector<std::optional<int>> locations(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (const auto parsed = ParseOfflineLine(lines[i])) locations[i] = parsed->Location;
    // Not one transaction in it: no station file, or a damaged one. It is
    // refused whole and stays at the station to be looked at.
    if (std::none_of(locations.begin(), locations.end(), [](const std::optional<int>& l) { return l.has_value(); })) {
        std::vector<TBERValue> bad;
        // Names at most kMostLineDiagnostics lines, and the closing remark comes on top of them. A
        // text of blank lines only gets just that remark.
        for (size_t i = 0; i < lines.size() && bad.size() < kMostLineDiagnostics; ++i)
            if (!lines[i].empty())
                bad.push_back(circ_wire::DiagRec(kOfflineUploadLineNotRead,
                                                 "Line " + std::to_string(i + 1) +
                                                     " could not be read as a transaction: " + lines[i]));
        bad.push_back(circ_wire::DiagRec(kOfflineUploadLineNotRead,
                                         "None of the file's lines is a transaction, so nothing of it was kept."));
        return Result(false, std::move(bad));
    }
    bool before = false;
    int repeated = 0;
    std::vector<TBERValue> remarks;
    const TDateTime now = catalogue.Circulation().Now();
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        TTransaction transaction(db);
        // Looks for the same text received earlier, whatever the station. The return leaves only
        // the lambda, with nothing inserted; the flag carries the result to the reply below.
        TStatement held(db, "SELECT 1 FROM offline_uploads WHERE checksum = ?");
        held.Bind(1, checksum);
        if (held.Step()) {
            before = true;
            return;
        }
        TStatement keep(db, "INSERT INTO offline_uploads(station, received_at, checksum, user, text)"
                            " VALUES (?, ?, ?, ?, ?)");
        keep.Bind(1, station).Bind(2, FormatDateTime("yyyymmddhhnnss", now)).Bind(3, checksum).Bind(4, user.Name);
        keep.Bind(5, text);
        keep.Run();
        // Must be read right after the upload's insert, because the inserts into offline_lines and
        // offline_findings change the last row id.
        const int64_t upload = sqlite3_last_insert_rowid(db);
        TStatement known(db, "SELECT 1 FROM offline_lines WHERE identity = ?");
        TStatement line(db, "INSERT INTO offline_lines(upload, number, location, line, identity, applied_at)"
                            " VALUES (?, ?, ?, ?, ?, ?)");
        TStatement failed(db, "INSERT INTO offline_findings(kind, at, transaction_id, location, user, patron, item,"
                              " type, messages) VALUES ('E', ?, ?, ?, ?, ?, ?, ?, ?)");
        // Counts equal lines within this file, from 1. If a file held a line twice and a later one
        // holds it three times, occurrences 1 and 2 are known and only the third is stored. The
        // count must therefore go up for known lines as well, before the lookup.
        std::map<std::string, int> seen;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;  // a blank line is no transaction
            const std::string identity = OfflineLineIdentity(station, lines[i], ++seen[lines[i]]);
            known.Bind(1, identity);
            const bool again = known.Step();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this has to come before the next line's identity is bound.
            known.Reset();
            if (again) {
                ++repeated;
                continue;
            }
            const std::string number = std::to_string(i + 1);
            // An unreadable line is kept as failed at once (never to be
            // applied), so that the rest of the file can go on.
            line.Bind(1, upload).Bind(2, static_cast<int64_t>(i + 1));
            line.Bind(3, locations[i] ? *locations[i] : LocationOfUnreadable(SplitFields(lines[i]), locations, i));
            line.Bind(4, lines[i]).Bind(5, identity);
            // A readable line must get NULL here, or Process would never pick it up. It is left
            // unbound for that, which relies on no value bound for an earlier damaged line staying
            // in the statement.
            if (!locations[i]) line.Bind(6, FormatDateTime("yyyymmddhhnnss", now));
            line.Run();
            // A readable line is finished here; whether it is refused shows only in Process. The
            // rest of the loop records a finding for a damaged one.
            if (locations[i]) continue;
            const std::vector<std::string> fields = SplitFields(lines[i]);
            // Type 0 stands for a type field that is not one or two digits.
            const int type = AllDigits(fields[0]) && fields[0].size() <= 2 ? std::stoi(fields[0]) : 0;
            const std::string what = "Line " + number + (station.empty() ? "" : " from station " + station) +
                                     " could not be read as a transaction and was not applied: " + lines[i];
            // What of the line can be read is listed with it: its time, else
            // the upload's, and its patron and item.
            const std::string at = ReadableLineTime(fields.size() > 1 ? fields[1] : "");
            failed.Bind(1, at.empty() ? FormatDateTime("yyyy-mm-dd hh:nn:ss", now) : at);
            failed.Bind(2, std::to_string(upload) + "." + number);
            // Its user as processing would name one, else the default user.
            const int staff = StaffNumber(parameters, user.Profile, fields.size() > 3 ? fields[3] : "");
            failed.Bind(3, LocationOfUnreadable(fields, locations, i)).Bind(4, staff >= 0 ? staff : kDefaultOfflineUser);
            const auto field = [&](size_t at) { return fields.size() > at ? fields[at] : std::string(); };
            // Positions count from the start of the line, so field 4 is the first data field.
            // Types 2 and 3 carry patron then item, type 5 a patron and type 1 an item; for other
            // types both stay empty.
            const bool loan = type == 2 || type == 3;
            failed.Bind(5, loan || type == 5 ? field(4) : std::string());
            failed.Bind(6, loan ? field(5) : type == 1 ? field(4) : std::string());
            failed.Bind(7, type).Bind(8, what);
            failed.Run();
            // Only the reply is limited; the finding has been stored for every damaged line by
            // now.
            if (remarks.size() < kMostLineDiagnostics)
                remarks.push_back(circ_wire::DiagRec(kOfflineUploadLineNotRead,
                                                     what + ". It is listed under View Failed Transactions."));
        }
        transaction.Commit();
    });
    if (before)
        return Result(false, {circ_wire::DiagRec(kOfflineUploadReceivedBefore,
                                                 "This transaction file was received before; it is not counted again")});
    if (repeated > 0)
        remarks.push_back(circ_wire::DiagRec(
            kOfflineUploadReceivedBefore,
            (repeated == 1 ? std::string("1 transaction of this file was")
                           : std::to_string(repeated) + " transactions of this file were") +
                " received before and " + (repeated == 1 ? "is" : "are") + " not counted again."));
    return Result(true, std::move(remarks));
}

// Applies the open lines of one location, or of all with -1. Refusals do not make the reply false:
// they end up in offline_findings and are looked up there.
TBERValue Process(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                  const TBERValue& fields)
{
    const auto number = [&](size_t slot, int64_t absent) {
        return SlotOf(fields, slot).IsPresent() ? SlotOf(fields, slot).GetInt() : absent;
    };
    const int64_t location = number(0, -1);
    // A request that leaves this slot out counts as forced, so the age limit works only when the
    // client sends 0.
    const bool force = number(1, 1) != 0;
    const int64_t days = number(2, 30);
    const int defaultUser = static_cast<int>(number(3, kDefaultOfflineUser));
    const bool userOverride = number(4, 0) != 0;
    const TDateTime now = catalogue.Circulation().Now();
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        CreatePatronActivityTables(db);
        // One transaction spans the whole run, so that a line's effects, its findings and its
        // applied_at stamp are committed together. A line applied but not stamped would be applied
        // again by the next run.
        TTransaction transaction(db);
        // Lines run in the order of receipt and then of the file, not by their own times, so a
        // loan and its return in one file keep their order.
        TStatement open(db, "SELECT id, upload, number, line FROM offline_lines WHERE applied_at IS NULL"
                            " AND (? = -1 OR location = ?) ORDER BY upload, number");
        open.Bind(1, location).Bind(2, location);
        struct TOpen {
            int64_t Id, Upload, Number;
            std::string Line;
        };
        // The open lines are read to the end first, because the loop below updates the very table
        // and column this query selects by.
        std::vector<TOpen> lines;
        while (open.Step()) lines.push_back({open.Int(0), open.Int(1), open.Int(2), open.Text(3)});
        TStatement applied(db, "UPDATE offline_lines SET applied_at = ? WHERE id = ?");
        TStatement finding(db, "INSERT INTO offline_findings(kind, at, transaction_id, location, user, patron, item,"
                               " type, messages, paid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const TOpen& open : lines) {
            const auto line = ParseOfflineLine(open.Line);
            if (!line) continue;  // kept only when whole
            TOfflineOutcome outcome;
            // With 30 days, a line exactly 30 days old still passes and one a second older is
            // refused. A refused line never reaches the lending rules, so its patron and item are
            // taken from the data here to be listed with the finding.
            if (!force && line->At < now - static_cast<double>(days)) {
                outcome.Errors.push_back("The transaction is older than " + std::to_string(days) + " days");
                const auto field = [&](size_t i) { return i < line->Data.size() ? line->Data[i] : std::string(); };
                if (line->Type == 1) {
                    outcome.Item = field(0);
                } else {
                    outcome.Patron = field(0);
                    if (line->Type == 2 || line->Type == 3) outcome.Item = field(1);
                }
            } else {
                outcome = ApplyOfflineTransaction(db, *line);
            }
            // With the override every finding goes to the default user; without it, only those
            // whose login has no staff number do.
            const int staff = userOverride ? -1 : StaffNumber(parameters, user.Profile, line->User);
            // Stores one finding per kind, so a line with both errors and warnings gives two rows
            // with the same transaction id. Messages are joined by line breaks, which
            // PresentFindings splits again; a message containing one would come back as two.
            const auto keep = [&](const char* kind, const std::vector<std::string>& messages) {
                if (messages.empty()) return;
                std::string text;
                for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
                finding.Bind(1, std::string(kind)).Bind(2, FormatDateTime("yyyy-mm-dd hh:nn:ss", line->At));
                finding.Bind(3, std::to_string(open.Upload) + "." + std::to_string(open.Number));
                finding.Bind(4, line->Location).Bind(5, staff >= 0 ? staff : defaultUser);
                finding.Bind(6, outcome.Patron).Bind(7, outcome.Item).Bind(8, line->Type).Bind(9, text);
                // A negative amount means none and leaves the column empty, while 0 is a payment
                // and is stored. Like the stamp in Receive, this needs the parameter to hold
                // nothing from an earlier finding.
                if (outcome.Paid >= 0) finding.Bind(10, outcome.Paid);
                finding.Run();
            };
            keep("E", outcome.Errors);
            keep("W", outcome.Warnings);
            // Refused lines are stamped as well, so they are not tried again; only their findings
            // remain to act on.
            applied.Bind(1, FormatDateTime("yyyymmddhhnnss", now)).Bind(2, open.Id);
            applied.Run();
        }
        transaction.Commit();
    });
    return Result(true, {});
}

// All findings of a kind form a single record, so the answer is either the one id 1 or nothing.
// Another Use attribute is an error, another term merely finds nothing.
TRecordIds SearchFindings(TCatalogue& catalogue, const TTermQuery& query, const char* kind)
{
    if (query.Use != kUseOfflineRecord) throw ESearchError(114, std::to_string(query.Use));
    if (query.Term != "0") return {};
    bool any = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        TStatement count(db, "SELECT 1 FROM offline_findings WHERE kind = ? LIMIT 1");
        count.Bind(1, std::string(kind));
        any = count.Step();
    });
    return any ? TRecordIds{1} : TRecordIds{};
}

// The amount stays a whole number of cents with a scale factor of 2, so 12.50 EUR goes out with
// the value "1250".
TBERValue Paid(int64_t cents)
{
    TIntUnitRecord amount;
    amount.Value = std::to_string(cents);
    amount.Unit.UnitSystem = "z3950";
    amount.Unit.UnitType = TStringOrNumeric{TStringOrNumeric::skString, "iso4217-1990", 0};
    amount.Unit.Unit = TStringOrNumeric{TStringOrNumeric::skString, "EUR", 0};
    amount.Unit.ScaleFactor = 2;
    return TBERValue::Choice(1, IntUnitToBER(amount));
}

// Builds one record with every finding of the kind, oldest first. Occurrence numbers start at 1
// and are given while reading, so they are positions in this answer and not lasting ids.
TBERValue PresentFindings(TCatalogue& catalogue, const char* kind)
{
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kOfflineFindingsSchemaOid), 1));
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        TStatement rows(db, "SELECT at, transaction_id, location, user, patron, item, type, messages, paid"
                            " FROM offline_findings WHERE kind = ? ORDER BY id");
        rows.Bind(1, std::string(kind));
        int occurrence = 0;
        while (rows.Step()) {
            std::vector<TBERValue> entry;
            entry.push_back(GrsElement(1, 1, GrsText(rows.Text(0))));
            entry.push_back(GrsElement(2, 1, GrsText(rows.Text(1))));
            entry.push_back(GrsElement(3, 1, GrsNumber(rows.Int(2))));
            entry.push_back(GrsElement(4, 1, GrsNumber(rows.Int(3))));
            // Patron, item and payment are left out when there are none, so a reader has to go by
            // the tags and not by an element's position in the entry.
            if (!rows.Text(4).empty()) entry.push_back(GrsElement(6, 1, GrsText(rows.Text(4))));
            if (!rows.Text(5).empty()) entry.push_back(GrsElement(7, 1, GrsText(rows.Text(5))));
            entry.push_back(GrsElement(8, 1, GrsNumber(rows.Int(6))));
            int message = 0;
            // Each message becomes its own occurrence of tag 9, numbered anew for each finding.
            for (const std::string& text : SplitLines(rows.Text(7)))
                entry.push_back(GrsElement(9, ++message, GrsText(text)));
            if (!rows.IsNull(8)) entry.push_back(GrsElement(11, 1, Paid(rows.Int(8))));
            elements.push_back(GrsElement(10, ++occurrence, GrsSubtree(std::move(entry))));
        }
    });
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace

TBERValue OfflineTransactionsResult(TCatalogue& catalogue, const TParameterTable* parameters,
                                    const TServiceUser& user, const TBERValue& request)
{
    // esRequest { [2] { [U16] { [1] CHOICE { [1] receive { text }, [2] process { ... } } } } }
    const TBERValue& external = SlotOf(request, 8);
    // The order of the tests matters: the content is only looked into once the external is
    // present, carries this package's OID and has been decoded.
    if (!external.IsPresent() || external.GetDirectReference() != kOfflinePackageOid || external.IsRawContent() ||
        external.GetContent().GetChoice() != 1)
        return Refused("The offline transaction request is missing");
    const TBERValue& choice = SlotOf(SlotOf(SlotOf(external.GetContent().GetAlternative(), 0), 0), 0);
    if (!choice.IsPresent()) return Refused("The offline transaction request is missing");
    const TBERValue& fields = choice.GetAlternative();
    // A receive request without a text passes on an empty one, which Receive refuses with its own
    // message.
    if (choice.GetChoice() == 1)
        return Receive(catalogue, parameters, user, request,
                       SlotOf(fields, 0).IsPresent() ? SlotOf(fields, 0).GetText() : "");
    if (choice.GetChoice() == 2) return Process(catalogue, parameters, user, fields);
    return Refused("Offline transaction request kind " + std::to_string(choice.GetChoice()) + " is not known");
}

TRecordIds SearchOfflineErrors(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchFindings(catalogue, query, "E");
}
TRecordIds SearchOfflineWarnings(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchFindings(catalogue, query, "W");
}
// The id is ignored because SearchFindings hands out just the one; syntax and element set name
// have no effect either, and the answer is GRS-1 in full.
TBERValue PresentOfflineErrors(TCatalogue& catalogue, int64_t, const std::string&, const std::string&)
{
    return PresentFindings(catalogue, "E");
}
TBERValue PresentOfflineWarnings(TCatalogue& catalogue, int64_t, const std::string&, const std::string&)
{
    return PresentFindings(catalogue, "W");
}

// A refused or repeated file leaves no row and so does not raise this count.
int64_t OfflineUploadCount(TCatalogue& catalogue)
{
    int64_t count = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        TStatement rows(db, "SELECT COUNT(*) FROM offline_uploads");
        if (rows.Step()) count = rows.Int(0);
    });
    return count;
}

// Counts stamped lines, which includes those refused in Process and the unreadable ones Receive
// stamped on arrival.
int64_t OfflineLinesApplied(TCatalogue& catalogue)
{
    int64_t count = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOfflineTables(db);
        TStatement rows(db, "SELECT COUNT(*) FROM offline_lines WHERE applied_at IS NOT NULL");
        if (rows.Step()) count = rows.Int(0);
    });
    return count;
}

}  // namespace halvex::server
