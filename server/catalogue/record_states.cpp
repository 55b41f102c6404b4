/*
 * Keeps records with a state in an SQLite table and lets them be searched, shown and deleted
 * together with the state records of the patron side. Outside this code a kept record is known by
 * kRecordStateIdBase plus its row number, so the size of a number tells which side it belongs to.
 * The base is added whenever a number is handed out and taken off before the table is asked.
 * Searches list the patron side's records first and the kept ones after them.
 */
#include "server/catalogue/record_states.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <sqlite3.h>

#include "server/customer/customer_patrons.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/circulation/patron_updates.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

void EnsureStateTable(sqlite3* db)
{
    // The statement does nothing once the table exists, so a column added here would not appear in
    // a database that already has the table. Every column refuses NULL, and missing text is stored
    // as an empty string.
    TStatement(db, "CREATE TABLE IF NOT EXISTS record_states(id INTEGER PRIMARY KEY, type TEXT NOT NULL,"
                   " record INTEGER NOT NULL, state INTEGER NOT NULL, user TEXT NOT NULL, at TEXT NOT NULL,"
                   " type_code TEXT NOT NULL, level TEXT NOT NULL, import_file TEXT NOT NULL,"
                   " rule TEXT NOT NULL, marc BLOB NOT NULL, xml TEXT NOT NULL, reason TEXT NOT NULL)").Run();
}

// Each access to the table goes through here, so a search or a count on a new catalogue meets an
// empty table and not an SQL error.
template <typename F>
void WithStateTable(TCatalogue& catalogue, F&& body)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureStateTable(db);
        body(db);
    });
}

// The code letters of a list term ("a, m" or "am").
std::string CodeLetters(const std::string& term)
{
    std::string letters;
    // The cast is needed because isalnum is undefined for a negative char, which bytes above 127
    // can be.
    for (char c : term)
        if (std::isalnum(static_cast<unsigned char>(c))) letters += c;
    return letters;
}

TRecordIds SearchRecordStates(TCatalogue& catalogue, const TTermQuery& query)
{
    // The term is bound and never pasted into the SQL. Each case must therefore add exactly one
    // question mark, as a single value is bound below.
    std::string sql = "SELECT id FROM record_states WHERE ";
    std::string term = query.Term;
    switch (query.Use) {
    case 7:
        // A term without a space is a type, such as "101". With a space it is a record number and
        // a type, such as "900002 101", compared with the two columns joined in the same way.
        if (term.find(' ') == std::string::npos) {
            sql += "type = ?";
        } else {
            sql += "(CAST(record AS TEXT) || ' ' || type) = ?";
        }
        break;
    case 1: sql += "user = ?"; break;
    case 2001: sql += "state = CAST(? AS INTEGER)"; break;
    case 2002:
        // The test is turned round: the stored letter is looked for in the term, so "a, m" becomes
        // "am" and matches rows with either letter.
        sql += "instr(?, level) > 0";
        term = CodeLetters(term);
        break;
    case 2003:
        sql += "instr(?, type_code) > 0";
        term = CodeLetters(term);
        break;
    case 2004: sql += "import_file = ?"; break;
    case 2005: sql += "rule = ?"; break;
    case 3: {
        // Relation picks the operator by its number, and clamp keeps it within 1 to 5, so 0 acts
        // as "<" and 9 as ">". The dates compare as text, which works because yyyymmdd sorts by
        // time: "20261208141500" counts as "20261208".
        static const char* relations[] = {"", "<", "<=", "=", ">=", ">"};
        sql += std::string("substr(at, 1, 8) ") + relations[std::clamp(query.Relation, 1, 5)] + " ?";
        break;
    }
    default:
        return {};  // the patron side refuses the use
    }
    sql += " ORDER BY id";
    TRecordIds ids;
    WithStateTable(catalogue, [&](sqlite3* db) {
        TStatement find(db, sql.c_str());
        find.Bind(1, term);
        while (find.Step()) ids.push_back(kRecordStateIdBase + find.Int(0));
    });
    return ids;
}

}  // namespace

int64_t KeepRecordState(TCatalogue& catalogue, const TRecordState& state)
{
    const std::optional<TIsoRecord> parsed = ParseIso(state.Iso);
    // Data that cannot be parsed gets a leader of 24 spaces, so the substr calls below stay in
    // range. It is stored with blanks for type and level, and since CodeLetters drops blanks,
    // searches by those codes do not find it. From "00000nam" the letters are a and m.
    const std::string leader = parsed ? parsed->Leader : std::string(24, ' ');
    int64_t id = -1;
    WithStateTable(catalogue, [&](sqlite3* db) {
        TStatement(db, "INSERT INTO record_states(type, record, state, user, at, type_code, level, import_file, rule,"
                       " marc, xml, reason) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, state.Type)
            .Bind(2, state.RecordId)
            .Bind(3, int64_t{state.State})
            .Bind(4, state.User)
            .Bind(5, state.At.empty() ? UtcTimestamp() : state.At)
            .Bind(6, leader.substr(6, 1))
            .Bind(7, leader.substr(7, 1))
            .Bind(8, state.ImportFile)
            .Bind(9, state.ValidationRule)
            .BindBlob(10, state.Iso)
            .Bind(11, state.Xml)
            .Bind(12, state.Reason)
            .Run();
        // The row number has to be read inside the callback, on the same connection and before
        // another insert replaces it.
        id = kRecordStateIdBase + sqlite3_last_insert_rowid(db);
    });
    return id;
}

int RecordStateCount(TCatalogue& catalogue)
{
    int count = 0;
    WithStateTable(catalogue, [&](sqlite3* db) {
        TStatement rows(db, "SELECT COUNT(*) FROM record_states");
        if (rows.Step()) count = static_cast<int>(rows.Int(0));
    });
    return count;
}

TRecordIds SearchKeptStateRecords(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds ids;
    // Uses the patron side finds nothing for (2002, 2004, 2005) answer empty
    // there; a use neither knows is the patron side's error.
    const bool ours = query.Use == 7 || query.Use == 1 || query.Use == 2001 || query.Use == 2002 ||
                      query.Use == 2003 || query.Use == 2004 || query.Use == 2005 || query.Use == 3;
    if (!ours) return SearchStateRecords(catalogue, query);
    ids = SearchStateRecords(catalogue, query);
    const TRecordIds kept = SearchRecordStates(catalogue, query);
    ids.insert(ids.end(), kept.begin(), kept.end());
    return ids;
}

TBERValue PresentKeptStateRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName)
{
    // Numbers below the base belong to the patron side. The base itself passes this test but finds
    // no row in a table numbered from 1.
    if (id < kRecordStateIdBase) return PresentStateRecord(catalogue, id, syntax, elementSetName);
    std::optional<TKeptUpdate> kept;
    WithStateTable(catalogue, [&](sqlite3* db) {
        TStatement find(db, "SELECT type, record, state, user, at, marc, xml, reason FROM record_states WHERE id = ?");
        find.Bind(1, id - kRecordStateIdBase);
        // Without a row kept stays empty, and KeptUpdateRecord is then given a null pointer
        // together with the number.
        if (!find.Step()) return;
        TKeptUpdate update;
        update.Action = 2;
        update.User = find.Text(3);
        update.Description = std::to_string(find.Int(2));
        update.CreatedAt = find.Text(4);
        // For the first demo record this reads "900001 101 Record kept in state 1". Description
        // must be filled before this line.
        update.Note = std::to_string(find.Int(1)) + " " + find.Text(0) + " Record kept in state " + update.Description;
        update.Record = find.Text(5);
        update.Xml = find.Text(6);
        update.Condition = 1;
        update.AddInfo = find.Text(7);
        kept = std::move(update);
    });
    return KeptUpdateRecord(kept ? &*kept : nullptr, id);
}

bool DeleteRecordStatePackage(TCatalogue& catalogue, const std::string& packageName)
{
    // The names are those of KeptPackageName, with the result id.
    const std::string prefix = KeptPackageName(0).substr(0, KeptPackageName(0).size() - 1);
    if (packageName.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = packageName.substr(prefix.size());
    // Signs and spaces, which stoll would accept, are refused here. The limit of 18 digits keeps
    // stoll from throwing, since each such number fits in 64 bits.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int64_t id = std::stoll(digits);
    // Kept rows start at the base plus 1, so the base and all below it are turned away without
    // touching the table.
    if (id <= kRecordStateIdBase) return false;
    bool deleted = false;
    WithStateTable(catalogue, [&](sqlite3* db) {
        TStatement(db, "DELETE FROM record_states WHERE id = ?").Bind(1, id - kRecordStateIdBase).Run();
        // The change count belongs to the latest statement on the connection, so it is read at
        // once. It is 0 when no row had this number.
        deleted = sqlite3_changes(db) > 0;
    });
    return deleted;
}

namespace {

std::string DemoStateRecord(const char* leader, const std::string& id, const std::vector<TIsoField>& fields)
{
    TIsoRecord record;
    record.Leader = leader;
    record.Set("001", id);
    for (const TIsoField& field : fields) record.Fields.push_back(field);
    return BuildIso(record);
}

}  // namespace

void AddDemoStateRecords(TCatalogue& catalogue)
{
    // Any row at all keeps the demo out, even one that is not part of it. Once all rows are
    // deleted, the next call adds the demo again.
    if (RecordStateCount(catalogue) > 0) return;
    constexpr const char* book = "00000nam a2200000 a 4500";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<record xmlns=\"http://www.loc.gov/MARC21/slim\">"
        "<leader>00000nam a2200000 a 4500</leader><controlfield tag=\"001\">900001</controlfield>"
        "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">Rivers of the north</subfield></datafield>"
        "</record>\n";
    // The rows differ so that searches can tell them apart: state 2 finds just 900004, and level
    // "s" just 900003. Reason is not given and stays empty.
    const std::vector<TRecordState> states = {
        {"101", 900001, 1, "alice", "20261201093000",
         DemoStateRecord(book, "900001", {{"245", DataField("10", {{'a', "Rivers of the north"}})}}), xml, "", ""},
        {"101", 900002, 1, "alice", "20261208141500",
         DemoStateRecord(book, "900002", {{"100", DataField("1 ", {{'a', "Lind, Eva."}})},
                                          {"245", DataField("10", {{'a', "Winter gardens"}})}}),
         "", "import-2026-12.mrc", "7"},
        {"101", 900003, 1, "carol", "20261209101000",
         DemoStateRecord("00000nas a2200000 a 4500", "900003", {{"245", DataField("00", {{'a', "Harbour news"}})}}),
         "", "", ""},
        {"101", 900004, 2, "bob", "20261210160000",
         DemoStateRecord(book, "900004", {{"245", DataField("10", {{'a', "Suppressed draft"}})}}), "", "", ""},
        {"102", 900005, 1, "alice", "20261210170000",
         DemoStateRecord("00000nz  a2200000n  4500", "900005", {{"150", DataField(" 0", {{'a', "Lighthouses"}})}}),
         "", "", ""},
        {"104", 900006, 1, "alice", "20261211080000",
         DemoStateRecord("00000nx  a2200000un 4500", "900006",
                         {{"004", "900002"}, {"852", DataField("0 ", {{'a', "3"}, {'b', "30000"}, {'h', "QK 1"}})}}),
         "", "", ""},
    };
    // The rows are stored in this order, and searches return them in it because they sort by row
    // number.
    for (const TRecordState& state : states) KeepRecordState(catalogue, state);
}

}  // namespace halvex::server
