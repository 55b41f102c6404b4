/*
 * Keeps the reminders in two tables of the catalogue's database and answers searches over them in
 * three steps. SearchZunReminders turns one term into row numbers, FinishZunReminders folds the
 * joined row numbers into a single integer with one bit per row, and PresentZunReminders unfolds
 * that integer into one nested GRS-1 record. Because the integer is the whole result, row numbers
 * must stay within 1 to 62, which AddZunReminder enforces. The entry points that touch the tables
 * create them first if needed, so no separate set-up call is required. Searching also writes: it
 * stores the term for ZunReminderSearchTerms.
 */
#include "server/catalogue/zun_reminders.h"

#include <sqlite3.h>

#include <functional>
#include <utility>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr int kZunUseExpected = 30;
constexpr int kZunUseGovernment = 12167;
constexpr int kZunUseLanguage = 12168;
// Row n is bit n - 1 of a signed 64-bit id, so 62 rows use bits 0 to 61 and the id never turns
// negative.
constexpr int64_t kZunMaxRow = 62;

// Only zun_reminders is looked for, yet it vouches for both tables, because they are created in
// one transaction. A table added here later would not appear in a database that already has
// zun_reminders. Call it before opening a transaction, as it may open one itself.
void EnsureZunReminders(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'zun_reminders'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE zun_reminders(id INTEGER PRIMARY KEY, authority INTEGER NOT NULL,"
                   " periodical INTEGER NOT NULL, issue TEXT NOT NULL, pattern TEXT NOT NULL,"
                   " language TEXT NOT NULL, raw INTEGER NOT NULL, received INTEGER, expected TEXT NOT NULL,"
                   " government INTEGER NOT NULL, language_position INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE zun_reminder_terms(id INTEGER PRIMARY KEY, use INTEGER NOT NULL,"
                   " relation INTEGER NOT NULL, term TEXT NOT NULL)")
        .Run();
    transaction.Commit();
}

// Runs a select whose first column is the row number; bind must fill each placeholder of sql
// before the first step. No match gives an empty list.
TRecordIds RowsWhere(TCatalogue& catalogue, const char* sql, const std::function<void(TStatement&)>& bind)
{
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        TStatement select(db, sql);
        bind(select);
        while (select.Step()) ids.push_back(select.Int(0));
    });
    return ids;
}

void AddPeriodical(TCatalogue& catalogue, const char* number, const std::string& title, const std::string& publisher)
{
    // The control number makes the call repeatable: a record already loaded under it is left as it
    // is, even if its title or publisher differs.
    if (catalogue.RecordOfControlNumber(number) >= 0) return;
    TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", number});
    record.Fields.push_back({"008", "260101c20209999ch qr p       0   a0chi d"});
    record.Fields.push_back({"245", DataField("00", {{'a', title}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Beijing :"}, {'b', publisher}, {'c', "2020-"}})});
    catalogue.LoadRecords(BuildIso(record));
}

void AddBook(TCatalogue& catalogue, const char* number, const std::string& title, const std::string& isbn,
             const std::string& date)
{
    // As with the periodicals, a known control number ends the call, so a second start adds no
    // duplicate book.
    if (catalogue.RecordOfControlNumber(number) >= 0) return;
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", number});
    record.Fields.push_back({"008", "260101s2019    ch            000 0 eng d"});
    record.Fields.push_back({"020", DataField("  ", {{'a', isbn}})});
    record.Fields.push_back({"245", DataField("00", {{'a', title}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Beijing :"}, {'b', "Lotus Press,"}, {'c', date}})});
    catalogue.LoadRecords(BuildIso(record));
}

}  // namespace

// Throws once the new number passes 62, before the commit, so a row that could not be given a bit
// is not committed. The caller gets the number SQLite assigned.
int64_t AddZunReminder(TCatalogue& catalogue, const TZunReminderRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        TTransaction transaction(db);
        TStatement insert(db, "INSERT INTO zun_reminders(authority, periodical, issue, pattern, language, raw,"
                              " received, expected, government, language_position)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, row.Authority).Bind(2, row.Periodical).Bind(3, row.Issue).Bind(4, row.Pattern);
        insert.Bind(5, row.Language).Bind(6, int64_t(row.Raw));
        // An unknown count is left unbound, which SQLite stores as NULL. PresentZunReminders then
        // omits the element, whereas a count of 0 is stored and sent as 0.
        if (row.Received >= 0) insert.Bind(7, int64_t(row.Received));
        insert.Bind(8, row.Expected).Bind(9, int64_t(row.Government)).Bind(10, int64_t(row.LanguagePosition));
        insert.Run();
        // Read inside the same database call as the insert, since SQLite keeps the last row number
        // per connection and a later insert would replace it.
        id = sqlite3_last_insert_rowid(db);
        if (id > kZunMaxRow) throw Exception("zun_reminders holds at most 62 rows");
        transaction.Commit();
    });
    return id;
}

// The bibliographic records are guarded one by one by their control numbers, the reminder rows
// together by the table being empty. A single existing row, demo or not, therefore keeps all the
// demo rows out.
void AddDemoZunReminders(TCatalogue& catalogue)
{
    AddDemoPublisherAuthorities(catalogue);
    AddPeriodical(catalogue, kLateLotusQuarterly, "LATE Lotus Quarterly", "Lotus Press,");
    AddPeriodical(catalogue, kLateLotusScience, "LATE Lotus Science Monthly", "Lotus Press,");
    AddPeriodical(catalogue, kLateHarbourReview, "LATE Harbour Review", "Harbour House,");
    AddPeriodical(catalogue, kMissingBambooJournal, "MISSING Bamboo Journal", "竹林书局,");
    // Registered books the publisher has not delivered.
    AddBook(catalogue, "882001", "MISSING Lanterns of Spring", "9787020002207", "c2019.");
    AddBook(catalogue, "882002", "MISSING Rivers of Gold", "9787530212004", "2018.");
    bool present = false;
    // The check has its own database call, finished before AddZunReminder opens one for each row.
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        present = TStatement(db, "SELECT 1 FROM zun_reminders").Step();
    });
    if (present) return;
    // 0x1F is the subfield delimiter of ISO 2709, so M + "a12" is subfield a with the value 12.
    const std::string M(1, '\x1f');
    const std::string numbered = "20" + M + "81" + M + "av." + M + "bno." + M + "u4" + M + "vr" + M + "i(year)" +
                                 M + "j(month)" + M + "wq";
    // Owed one to three days before the server started.
    const auto daysAgo = [](int days) { return FormatDateTime("yyyymmdd", Date() - days) + "000000"; };
    // The values follow the member order of TZunReminderRow. Rows 1 and 2 share publisher and
    // periodical, so an answer with both nests two issues under one periodical. Row 5 alone is a
    // government publication, so term "0" on Use 12167 leaves it out.
    const std::vector<TZunReminderRow> rows = {
        {880001, 881001, M + "a12" + M + "b3" + M + "i2026" + M + "j07", numbered, "eng", false, 2, daysAgo(2), false, 3},
        {880001, 881001, M + "a12" + M + "b4" + M + "i2026" + M + "j10", numbered, "eng", false, -1, daysAgo(1), false, 3},
        {880001, 881002, M + "a5" + M + "b1" + M + "i2026" + M + "j01", numbered, "chi", false, 7, daysAgo(2), false, 0},
        {880004, 881003, "Autumn special", "", "eng", true, 0, daysAgo(3), false, 4},
        {880003, 881004, M + "a8" + M + "b2" + M + "i2026" + M + "j04", numbered, "chi", false, 1, daysAgo(1), true, 0},
        // Long overdue: found only through its language.
        {880004, 881003, M + "a3" + M + "b1" + M + "i2025" + M + "j01", numbered, "eng", false, 0, "20250110000000", false, 6},
    };
    // Each row is committed by itself, in list order, and that order decides the row numbers and
    // so the order of the answer.
    for (const TZunReminderRow& row : rows) AddZunReminder(catalogue, row);
}

std::vector<std::string> ZunReminderSearchTerms(TCatalogue& catalogue)
{
    std::vector<std::string> terms;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        TStatement select(db, "SELECT use, relation, term FROM zun_reminder_terms ORDER BY id");
        while (select.Step())
            terms.push_back(std::to_string(select.Int(0)) + " " + std::to_string(select.Int(1)) + " " +
                            select.Text(2));
    });
    return terms;
}

// The term is stored before it is checked, so a search that ends in ESearchError still shows up in
// ZunReminderSearchTerms.
TRecordIds SearchZunReminders(TCatalogue& catalogue, const TTermQuery& query)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        TStatement(db, "INSERT INTO zun_reminder_terms(use, relation, term) VALUES (?, ?, ?)")
            .Bind(1, int64_t(query.Use))
            .Bind(2, int64_t(query.Relation))
            .Bind(3, query.Term)
            .Run();
    });
    switch (query.Use) {
    case kZunUseExpected:
        // Dates are compared as text. That matches time order because the stored form has a fixed
        // width with the year first: "20250110000000" sorts before "20260101000000". Both bounds
        // are inclusive.
        if (query.Relation == 4)
            return RowsWhere(catalogue, "SELECT id FROM zun_reminders WHERE expected >= ? ORDER BY id",
                             [&](TStatement& s) { s.Bind(1, query.Term); });
        if (query.Relation == 2)
            return RowsWhere(catalogue, "SELECT id FROM zun_reminders WHERE expected <= ? ORDER BY id",
                             [&](TStatement& s) { s.Bind(1, query.Term); });
        throw ESearchError(117, std::to_string(query.Relation));
    case kZunUseGovernment:
        if (query.Term != "0" && query.Term != "1") throw ESearchError(121, query.Term);
        // With "1" the second condition holds for every row and the flag no longer matters; with
        // "0" only rows whose flag is 0 remain.
        return RowsWhere(catalogue, "SELECT id FROM zun_reminders WHERE government = 0 OR ? = '1' ORDER BY id",
                         [&](TStatement& s) { s.Bind(1, query.Term); });
    case kZunUseLanguage:
        // The length and range tests come first because the position is taken from the single
        // character: "3" gives '3' - '0' = 3, while "7", "12" and an empty term are refused.
        if (query.Term.size() != 1 || query.Term[0] < '0' || query.Term[0] > '6') throw ESearchError(121, query.Term);
        return RowsWhere(catalogue, "SELECT id FROM zun_reminders WHERE language_position = ? ORDER BY id",
                         [&](TStatement& s) { s.Bind(1, int64_t(query.Term[0] - '0')); });
    default:
        throw ESearchError(114, std::to_string(query.Use));
    }
}

// Rows 1 and 3 become 1 | 4 = 5, one id for the whole answer. A repeated row sets the same bit
// again and changes nothing, and numbers outside 1 to 62 are dropped. With no bit set the list is
// empty rather than holding a 0, so an empty search has no record to present.
TRecordIds FinishZunReminders(const TRecordIds& ids)
{
    int64_t rows = 0;
    for (int64_t id : ids)
        if (id >= 1 && id <= kZunMaxRow) rows |= int64_t{1} << (id - 1);
    return rows == 0 ? TRecordIds() : TRecordIds{rows};
}

// The id is the bit set made by FinishZunReminders, so 5 selects rows 1 and 3. Rows are read
// afresh here, and a bit whose row no longer exists adds nothing.
TBERValue PresentZunReminders(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    // An empty syntax counts as GRS-1; another one is answered with a diagnostic in place of the
    // record, not an exception.
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    // Publisher, then periodical, in the order their first row came.
    std::vector<std::pair<int64_t, std::vector<std::pair<int64_t, std::vector<TBERValue>>>>> publishers;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureZunReminders(db);
        TStatement select(db, "SELECT id, authority, periodical, issue, pattern, language, raw, received"
                              " FROM zun_reminders ORDER BY id");
        while (select.Step()) {
            const int64_t row = select.Int(0);
            // The range test must precede the shift, as shifting by a negative count or by 64 or
            // more is undefined in C++.
            if (row < 1 || row > kZunMaxRow || !(id & (int64_t{1} << (row - 1)))) continue;
            auto publisher = publishers.begin();
            while (publisher != publishers.end() && publisher->first != select.Int(1)) ++publisher;
            // The insert can move the vector's storage, so the iterator is replaced by the one
            // insert returns. The reference to the periodicals is taken only after this, and lives
            // for one row.
            if (publisher == publishers.end()) publisher = publishers.insert(publishers.end(), {select.Int(1), {}});
            auto& periodicals = publisher->second;
            auto periodical = periodicals.begin();
            while (periodical != periodicals.end() && periodical->first != select.Int(2)) ++periodical;
            if (periodical == periodicals.end()) periodical = periodicals.insert(periodicals.end(), {select.Int(2), {}});
            std::vector<TBERValue> issue{GrsElement(6, 1, GrsText(select.Text(3))),
                                         GrsElement(7, 1, GrsText(select.Text(4))),
                                         GrsElement(8, 1, GrsText(select.Text(5))),
                                         GrsElement(9, 1, GrsFlag(select.Int(6) != 0))};
            if (!select.IsNull(7)) issue.push_back(GrsElement(10, 1, GrsNumber(select.Int(7))));
            // Occurrences start at 1 again for each periodical, so the count is taken before the
            // issue is added.
            const int occurrence = int(periodical->second.size()) + 1;
            periodical->second.push_back(GrsElement(5, occurrence, GrsSubtree(std::move(issue))));
        }
    });
    std::vector<TBERValue> elements;
    // The schema element shares tag 1 with the publisher elements; the extra last argument sets it
    // apart from them.
    elements.push_back(GrsElement(1, 1, GrsText(kZunReminderSchemaOid), 1));
    int reminderNo = 0;
    for (auto& [authority, periodicals] : publishers) {
        std::vector<TBERValue> reminder{GrsElement(2, 1, GrsNumber(authority))};
        int periodicalNo = 0;
        for (auto& [bib, issues] : periodicals) {
            std::vector<TBERValue> periodical{GrsElement(4, 1, GrsNumber(bib))};
            // The issues are moved out, so publishers is spent after this loop and must not be
            // read again.
            for (TBERValue& issue : issues) periodical.push_back(std::move(issue));
            reminder.push_back(GrsElement(3, ++periodicalNo, GrsSubtree(std::move(periodical))));
        }
        elements.push_back(GrsElement(1, ++reminderNo, GrsSubtree(std::move(reminder))));
    }
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace halvex::server
