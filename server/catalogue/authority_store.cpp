/*
 * Keeps a separate search index for authority records in the catalogue's SQLite database: one
 * table of their ids, one of (use, term, record) rows, and a single-row change counter. Indexing
 * starts by removing the record's old rows, then takes terms from its headings, see-from forms,
 * numbers and dates. A search puts its operand through the same normalization as the stored terms
 * and compares the two as text. Each removal or addition of an authority raises the counter, so
 * cached readings can be recognised as stale.
 */
#include "server/catalogue/authority_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "server/iso_record.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// The heading text of a 1XX or 4XX: a name's $a, a subject's subfields
// (without the control subfields).
std::string HeadingText(const std::string& data, bool nameOnly)
{
    // For " 0", \x1f, "aColonization", \x1f, "xHistory" the result is "Colonization History", or
    // just "Colonization" with nameOnly. What precedes the first \x1f, the indicators, is skipped,
    // and a trailing \x1f with no code after it ends the loop.
    std::string text;
    size_t at = data.find('\x1f');
    while (at != std::string::npos && at + 1 < data.size()) {
        const size_t next = data.find('\x1f', at + 1);
        const char code = data[at + 1];
        const std::string value = data.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        // The conditional binds last, so the letter tests apply to subjects only; isalpha also
        // drops the digit codes such as $0 and $2.
        if (nameOnly ? code == 'a' : std::isalpha(static_cast<unsigned char>(code)) && code != 'w' && code != 'i')
            text += (text.empty() ? "" : " ") + value;
        at = next;
    }
    return text;
}

// Every value of the subfield code.
std::vector<std::string> SubfieldValues(const std::string& data, char code)
{
    std::vector<std::string> values;
    for (size_t at = data.find('\x1f'); at != std::string::npos && at + 1 < data.size();) {
        const size_t next = data.find('\x1f', at + 1);
        if (data[at + 1] == code)
            values.push_back(data.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
    }
    return values;
}

// The index a heading tag belongs to: names to authors, uniform titles to
// titles, topical and geographic terms to subjects; 0 for none.
int IndexOfHeadingTag(int tag)
{
    // The last two digits give the kind, so 151 and 451 both reach the subjects.
    switch (tag % 100) {
    case 0:
    case 10:
    case 11:
        return kUseAuthor;
    case 30:
        return kUseTitle;
    case 50:
    case 51:
    case 55:
        return kUseSubject;
    default:
        return 0;
    }
}

// "yymmdd" of 008/00-05 as "yyyymmdd0000" (years 50-99 in the 1900s), as
// the titles' entered date is kept.
std::string EnteredDate(const std::string& fixed)
{
    if (fixed.size() < 6 || !std::all_of(fixed.begin(), fixed.begin() + 6, ::isdigit)) return "";
    // "850312" becomes "198503120000" and "490101" becomes "204901010000". The padding gives the
    // same twelve digits as the changed date, so comparing as text is comparing by time.
    return (std::stoi(fixed.substr(0, 2)) >= 50 ? "19" : "20") + fixed.substr(0, 6) + "0000";
}

void Bump(sqlite3* db)
{
    TStatement(db, "UPDATE authority_stamp SET n = n + 1").Run();
}

}  // namespace

// The size test keeps a text shorter than seven characters from being read past its end.
bool IsAuthorityRecord(const std::string& isoText) { return isoText.size() > 6 && isoText[6] == 'z'; }

void CreateAuthorityTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS authorities(id INTEGER PRIMARY KEY)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS authority_terms(use INTEGER NOT NULL, term TEXT NOT NULL,"
                   " record INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS authority_terms_by_term ON authority_terms(use, term)").Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS authority_terms_by_record ON authority_terms(record)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS authority_stamp(n INTEGER NOT NULL)").Run();
    // Bump only updates, so the row must exist beforehand; a counter already there keeps its value
    // when this runs again.
    TStatement(db, "INSERT INTO authority_stamp(n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM authority_stamp)").Run();
}

bool UnindexAuthority(sqlite3* db, int64_t id)
{
    TStatement(db, "DELETE FROM authority_terms WHERE record = ?").Bind(1, id).Run();
    TStatement(db, "DELETE FROM authorities WHERE id = ?").Bind(1, id).Run();
    // sqlite3_changes reports the latest completed statement, so the delete from authorities has
    // to come last. A title has no row there, and the counter then stays as it is.
    if (sqlite3_changes(db) == 0) return false;
    Bump(db);
    return true;
}

bool IndexAuthority(sqlite3* db, int64_t id, const std::string& isoText)
{
    // Done before the type test, so a record saved again as a title loses its authority entries
    // too. Replacing an authority raises the counter twice, which does no harm to a comparison for
    // equality.
    UnindexAuthority(db, id);
    if (!IsAuthorityRecord(isoText)) return false;
    TStatement(db, "INSERT INTO authorities(id) VALUES(?)").Bind(1, id).Run();
    Bump(db);
    const std::optional<TIsoRecord> record = ParseIso(isoText);
    if (!record) return true;  // kept, found by its number only
    TStatement insert(db, "INSERT INTO authority_terms(use, term, record) VALUES(?, ?, ?)");
    const auto add = [&](int use, const std::string& term) {
        if (!term.empty()) insert.Bind(1, int64_t{use}).Bind(2, term).Bind(3, id).Run();
    };
    // Stays 0 until the first 1XX of a known kind. Fields are taken in record order, so a 4XX
    // counts only after that heading.
    int headingIndex = 0;
    for (const TIsoField& field : record->Fields) {
        const int tag = std::atoi(field.Tag.c_str());
        // 005 goes on to seconds and a fraction; the first twelve digits, down to the minute, are
        // kept.
        if (tag == 5 && field.Data.size() >= 12 && std::all_of(field.Data.begin(), field.Data.begin() + 12, ::isdigit))
            add(kUseModifyDate, field.Data.substr(0, 12));
        if (tag == 8) add(kUseCreateDate, EnteredDate(field.Data));
        if (tag >= 100 && tag < 200 && headingIndex == 0) headingIndex = IndexOfHeadingTag(tag);
        // The heading and its see-from forms under the heading's index.
        const bool heading = tag >= 100 && tag < 200 && IndexOfHeadingTag(tag) == headingIndex;
        // The see-from form's own kind is not consulted: under a 100 heading, a 430 also goes to
        // the authors, by its $a alone.
        const bool seeFrom = tag >= 400 && tag < 500 && headingIndex != 0;
        if (headingIndex != 0 && (heading || seeFrom))
            add(headingIndex, NormalizeTerm(HeadingText(field.Data, headingIndex == kUseAuthor), headingIndex));
        // The record's own number, and the record of the other language
        // that a linking entry names.
        if (tag == 1) add(kUseAuthId, NormalizeTerm(field.Data, kUseLocalNumber));
        // Linked numbers are normalized exactly as the 001 is, the form SearchAuthorities gives
        // its operand for both number uses.
        if (tag >= 700 && tag < 800)
            for (const std::string& linked : SubfieldValues(field.Data, '0'))
                add(kUseParallelAuthority, NormalizeTerm(linked, kUseLocalNumber));
    }
    return true;
}

std::vector<std::pair<int64_t, std::string>> AuthorityRecords(TCatalogue& catalogue)
{
    std::vector<std::pair<int64_t, std::string>> records;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement select(db, "SELECT r.id, r.marc FROM authorities a JOIN records r ON r.id = a.id ORDER BY r.id");
        while (select.Step()) records.emplace_back(select.Int(0), select.Text(1));
    });
    return records;
}

int64_t AuthorityStamp(TCatalogue& catalogue)
{
    int64_t stamp = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement select(db, "SELECT n FROM authority_stamp");
        if (select.Step()) stamp = select.Int(0);
    });
    return stamp;
}

TRecordIds SearchAuthorities(TCatalogue& catalogue, const TTermQuery& query)
{
    const int use = IndexOfUse(query.Use);
    const bool date = use == kUseCreateDate || use == kUseModifyDate;
    const bool number = use == kUseParallelAuthority || use == kUseAuthId;
    const bool publisher = number;
    // This comes before the relation test, so an unsupported use gives an empty result even when
    // the relation is invalid too.
    if (!date && !publisher && use != kUseAuthor && use != kUseTitle && use != kUseSubject) return {};
    if (query.Relation < 1 || query.Relation > 5) throw ESearchError(117, std::to_string(query.Relation));
    // Indexed by the relation itself, with slot 0 unused; the range check above keeps the index
    // within the array.
    static const char* const kRelations[] = {"", "term < ?", "term <= ?", "term = ?", "term >= ?", "term > ?"};
    // Dates are compared as given, so an operand needs the stored yyyymmddhhmm form.
    const std::string operand = date ? query.Term
                                : NormalizeTerm(query.Term, number ? kUseLocalNumber : use);
    // Truncation counts only with relation 3 (equal); the other relations ignore it.
    const bool truncated = query.Relation == 3 && query.RightTruncation;
    // With truncation "zym" finds "zymurgy". Comparing by substr rather than LIKE leaves % and _
    // as ordinary characters. DISTINCT is needed because a heading and its see-from forms may all
    // match for one record.
    const std::string sql = std::string("SELECT DISTINCT record FROM authority_terms WHERE use = ?1 AND ") +
                            (truncated ? "substr(term, 1, length(?2)) = ?2" : kRelations[query.Relation]) +
                            " ORDER BY record";
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement select(db, sql.c_str());
        select.Bind(1, int64_t{use}).Bind(2, operand);
        while (select.Step()) ids.push_back(select.Int(0));
    });
    return ids;
}

}  // namespace halvex::server
