/*
 * Keeps serial prediction patterns in an SQLite table and serves them as GRS-1 records that can be
 * searched, presented, inserted and deleted. Searching, presenting and updating call Ensure first,
 * so the table comes into being on first use, already holding its demo rows. Reads load the whole
 * table through Rows and filter in memory, while updates work on single rows inside a transaction.
 * RecordOf builds the record both for presenting and for the reply to an insert, with the same
 * element tags that Update reads. The demo holdings at the end are catalogue records and don't
 * touch this table.
 */
#include "server/serials/serial_patterns.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the unity build joins this file with others.
namespace patternstore {

// RecordOf adds the pattern element only to rows of this schema.
constexpr int kPatternSchema = 9;
constexpr int kUseAnyWord = 1016;
// Failed puts this one condition on every refused update, so only the added text tells the causes
// apart.
constexpr int kDiagExecutionFailed = 224;
constexpr size_t kMaxNameLength = 200;
enum : int { kInsert = 1, kDelete = 3 };

// Writes the id the caller chose, so a duplicate breaks the primary key.
void AddRow(sqlite3* db, const TSerialPatternRow& row)
{
    TStatement(db, "INSERT INTO serial_patterns(id, name, pattern, schema) VALUES(?, ?, ?, ?)")
        .Bind(1, row.Id)
        .Bind(2, row.Name)
        .Bind(3, row.Pattern)
        .Bind(4, static_cast<int64_t>(row.Schema))
        .Run();
}

// Three patterns staff reuse, and a record of another schema that lists as
// no pattern.
void AddDemoRows(sqlite3* db)
{
    // Kept as a separate string because a hex escape takes every hex digit after it: written
    // inline before "av.", the a would become part of the escape.
    const std::string sf = "\x1f";
    const TSerialPatternRow rows[] = {
        {1, "Monthly v./no.",
         "20" + sf + "av." + sf + "bno." + sf + "u12" + sf + "vr" + sf + "i(year)" + sf + "j(month)" + sf + "wm", 9},
        {2, "Quarterly seasons",
         "20" + sf + "av." + sf + "bno." + sf + "u4" + sf + "vr" + sf + "i(year)" + sf + "j(season)" + sf + "wq", 9},
        {3, "Weekly", "20" + sf + "ano." + sf + "i(year)" + sf + "j(month)" + sf + "k(day)" + sf + "ww", 9},
        {4, "Claim schedule", "", 17},
    };
    for (const TSerialPatternRow& row : rows) AddRow(db, row);
}

// Demo rows are added only when the table is created. A table emptied by deletions therefore stays
// empty and is not filled again.
void Ensure(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'serial_patterns'");
    if (exists.Step()) return;
    // Creation and filling commit together. Otherwise a failure between them could leave a table
    // without its rows, which the check above would take as finished.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE serial_patterns(id INTEGER PRIMARY KEY, name TEXT NOT NULL, pattern TEXT NOT NULL,"
                   " schema INTEGER NOT NULL DEFAULT 9)")
        .Run();
    AddDemoRows(db);
    transaction.Commit();
}

// Returns the rows of all schemas in id order, which is also the order of search results.
std::vector<TSerialPatternRow> Rows(TCatalogue& catalogue)
{
    std::vector<TSerialPatternRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        Ensure(db);
        TStatement select(db, "SELECT id, name, pattern, schema FROM serial_patterns ORDER BY id");
        while (select.Step())
            rows.push_back(TSerialPatternRow{select.Int(0), select.Text(1), select.Text(2),
                                             static_cast<int>(select.Int(3))});
    });
    return rows;
}

// Accepts a positive decimal number that fills the whole text, and gives -1 for anything else.
// "12" gives 12, while "", "0", "-3", "12x", " 12" and an overflowing number all give -1.
int64_t IdOf(const std::string& text)
{
    int64_t value = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value > 0 ? value : -1;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "é" is two
// bytes, 0xC3 0xA9, and counts as one.
size_t CodePoints(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every word of the term must equal a whole word of the name, in any order and ignoring case.
// Words are split at white space alone, so "v./no. monthly" finds "Monthly v./no." but "month" or
// "no." doesn't. A term of nothing but spaces matches no name.
bool NameHoldsWords(const std::string& name, const std::string& term)
{
    std::stringstream have(Lower(name)), want(Lower(term));
    std::vector<std::string> words;
    for (std::string word; have >> word;) words.push_back(word);
    bool any = false;
    for (std::string word; want >> word;) {
        any = true;
        bool found = false;
        for (const std::string& w : words) found = found || w == word;
        if (!found) return false;
    }
    return any;
}

TBERValue RecordOf(const TSerialPatternRow& row)
{
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    // The schema identifier goes in under tag type 1, apart from the row's own elements, which all
    // have tag type 4.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(row.Schema)), 1, 1, -1, false, root);
    auto add = [&](int32_t tag, const ElementValue& value) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        element->SetContent(value);
        root->AddElement(std::move(element));
    };
    add(1, ElementValue(static_cast<int32_t>(row.Id)));
    add(2, ElementValue(row.Name));
    // A row of another schema, such as demo row 4, carries just its id and name.
    if (row.Schema == kPatternSchema) add(3, ElementValue(row.Pattern));
    return *root->GetElementList();
}

TAcqRecordUpdate Failed(std::string addInfo)
{
    TAcqRecordUpdate result;
    result.Condition = kDiagExecutionFailed;
    result.AddInfo = std::move(addInfo);
    return result;
}

TAcqRecordUpdate Succeeded(int64_t id, std::string what)
{
    TAcqRecordUpdate result;
    result.Success = true;
    result.Id = id;
    result.What = std::move(what);
    return result;
}

// Checks the request before opening the database, so a malformed one changes nothing. An insert
// ignores any id sent with it and always makes a new row, even when the name is already in use.
TAcqRecordUpdate Update(TCatalogue& catalogue, int action, const std::string& recordId, const TBERValue& list)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    if (action != kInsert && action != kDelete)
        return Failed("action " + std::to_string(action) + " is not supported for stored patterns");
    int64_t id = IdOf(recordId);
    // The record's own id element counts only when recordId holds no usable number. A 0 found
    // there passes the next check and ends as "does not exist".
    if (id < 0 && action == kDelete) id = TGRS1TagAdapter::GetInteger(-1, 4, 1, -1, false, root);
    if (action == kDelete && id < 0) return Failed("no pattern id");
    TSerialPatternRow row;
    if (action == kInsert) {
        row.Name = TGRS1TagAdapter::GetString("", 4, 2, -1, false, root);
        row.Pattern = TGRS1TagAdapter::GetString("", 4, 3, -1, false, root);
        // Only the name is required; an empty pattern is stored as it is.
        if (row.Name.empty()) return Failed("a stored pattern needs a name");
        if (CodePoints(row.Name) > kMaxNameLength)
            return Failed("a pattern name has at most " + std::to_string(kMaxNameLength) + " characters");
    }
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Ensure may open a transaction of its own, so it has to finish before the one below
        // begins.
        Ensure(db);
        TTransaction transaction(db);
        if (action == kDelete) {
            // Looked up first because deleting an absent id is no error in SQL and would be
            // reported as a success.
            TStatement found(db, "SELECT 1 FROM serial_patterns WHERE id = ?");
            found.Bind(1, id);
            if (!found.Step()) {
                result = Failed("pattern " + std::to_string(id) + " does not exist");
                return;
            }
            TStatement(db, "DELETE FROM serial_patterns WHERE id = ?").Bind(1, id).Run();
            transaction.Commit();
            result = Succeeded(id, "Record deleted");
            return;
        }
        // One above the highest id, or 1 in an empty table. With the four demo rows the first
        // insert gets 5. If row 5 is then deleted, the next insert gets 5 again, so an id kept by
        // a client can come to mean another pattern.
        TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM serial_patterns");
        next.Step();
        row.Id = next.Int(0);
        AddRow(db, row);
        transaction.Commit();
        result = Succeeded(row.Id, "Record inserted");
        // Sends the stored row back, which is how the client learns the id it was given.
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, RecordOf(row));
    });
    return result;
}

}  // namespace patternstore

bool IsSerialPatternDatabase(const std::string& name)
{
    return patternstore::Lower(name) == patternstore::Lower(kSerialPatternDatabase);
}

std::vector<TSerialPatternRow> SerialPatternRows(TCatalogue& catalogue) { return patternstore::Rows(catalogue); }

TRecordIds SearchSerialPatterns(TCatalogue& catalogue, const TTermQuery& query)
{
    // Any other use attribute is refused with diagnostic 114, not answered with an empty result.
    if (query.Use != patternstore::kUseAnyWord) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    // An empty term lists every row, those of other schemas included.
    for (const TSerialPatternRow& row : patternstore::Rows(catalogue))
        if (query.Term.empty() || patternstore::NameHoldsWords(row.Name, query.Term)) found.push_back(row.Id);
    return found;
}

// The two unnamed parameters are the requested syntax and element set; the answer is a full GRS-1
// record whatever they say.
TBERValue PresentSerialPattern(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    for (const TSerialPatternRow& row : patternstore::Rows(catalogue)) {
        if (row.Id != id) continue;
        TBERValue record = TBERValue::Sequence(bt::T68);
        record[0] = TBERValue::ExternalValue(kGRS1Oid, patternstore::RecordOf(row));
        return TBERValue::Choice(1, std::move(record));
    }
    // Reached when the id is no longer in the table, as when a pattern is deleted between search
    // and present. The diagnostic takes the record's place instead of failing the whole call.
    return TBERValue::Choice(2, circ_wire::DiagRec(14, "pattern " + std::to_string(id) + " was deleted"));
}

TDemoPatternHoldings AddDemoPatternHoldings(TCatalogue& catalogue)
{
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"001", "hxpattern1"});
    title.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    title.Fields.push_back({"245", DataField("00", {{'a', "Pattern monthly."}})});
    // The title is stored first because each holdings record names its id in field 004.
    const int64_t bib = catalogue.StoreRecord(-1, BuildIso(title));
    const auto holdings = [&](const std::string& call, const std::vector<std::string>& patterns) {
        TIsoRecord record;
        record.Leader = "00000ny  a22000003  4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", std::to_string(bib)});
        record.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
        record.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', call}})});
        // Each link adds one 853 field, and the fields differ only in subfield 8. An empty list
        // gives holdings without any pattern.
        for (const std::string& link : patterns)
            record.Fields.push_back({"853", DataField("20", {{'8', link}, {'a', "v."}, {'b', "no."}, {'u', "12"},
                                                            {'v', "r"}, {'i', "(year)"}, {'j', "(month)"},
                                                            {'w', "m"}})});
        return catalogue.StoreHoldings(-1, BuildIso(record));
    };
    TDemoPatternHoldings demo;
    demo.TwoPatterns = holdings("PATTERN 1", {"1", "2"});
    demo.NoPattern = holdings("PATTERN 2", {});
    return demo;
}

TAcqRecordUpdate UpdateSerialPattern(TCatalogue& catalogue, int action, const std::string& recordId,
                                     const TBERValue& list)
{
    return patternstore::Update(catalogue, action, recordId, list);
}

}  // namespace halvex::server
