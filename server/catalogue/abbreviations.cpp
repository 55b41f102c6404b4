/*
 * Keeps a list of title words and their abbreviations in one table of the catalogue's SQLite file,
 * and answers searches, presents, sorts, scans and updates on it. Reads go through Rows, which
 * creates and fills the table on first use and copies every row out, so matching, grouping and
 * ordering happen in memory and not in SQL. Normalize folds the texts compared there, which keeps
 * search, sort and scan in agreement on what counts as the same word. Update checks the request
 * first and then writes in one transaction. Rows and RowOf take the store's lock themselves, so
 * neither may be called from inside a WithDatabase body.
 */
#include "server/catalogue/abbreviations.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/scan_messages.h"
#include "server/circ_wire.h"
#include "server/database_names.h"
#include "server/opac_records.h"
#include "server/scan_service.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the unity build joins this file with others whose
// anonymous helpers have the same names.
namespace zaziv {

constexpr int kSchema = 17;
// The two duplicate uses read no term: they report rows that share a word or an abbreviation. The
// last two are compared as dates, with the relation of the query.
constexpr int kUseWord = 6052, kUseAbbreviation = 6053, kUseAbbreviationLanguage = 6054, kUseComment = 6055,
              kUseDuplicateWords = 6056, kUseDuplicateAbbreviations = 6057, kUseKey = 6058, kUseCreated = 1011,
              kUseModified = 1012;
constexpr int kDiagExecutionFailed = 224;
// The action numbers Update accepts; another number is refused before the table is touched.
enum : int { kInsert = 1, kReplace = 2, kDelete = 3 };

// One row of the table. The field order matters, because Rows and the demo list fill it by
// position: the languages come last here but fourth in the table's columns.
struct TAbbreviationRow {
    int64_t Id = 0;
    // The two dates are texts such as "2024-03-05", which sort in date order as they stand.
    std::string Word, Abbreviation, Comment, Created, Modified;
    std::vector<int32_t> Languages;
};

// The base letters of U+00C0..U+00FF and U+0100..U+017F.
constexpr const char* kLatin1Bases = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr const char* kLatinABases =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuU"
    "uUuWwYyYZzZzZzs";
// Normalize indexes these tables by code point minus U+00C0 and minus U+0100, so up to 63 and 127.
// The checks stop an edit from changing a length, which would shift the letters after it or let a
// lookup run past the end.
static_assert(std::char_traits<char>::length(kLatin1Bases) == 64);
static_assert(std::char_traits<char>::length(kLatinABases) == 128);

// Declared ahead because Matches and SortKey use it before its definition.
std::string Normalize(const std::string& text, bool exact);

// Joins the ids for the single text column: {1, 2} becomes "1,2" and an empty list an empty text.
// LanguagesOf reverses it.
std::string Languages(const std::vector<int32_t>& ids)
{
    std::string text;
    for (int32_t id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Reads back what Languages wrote. Empty parts are skipped, so an empty column gives no languages;
// a part that does not begin with a number makes std::stol throw.
std::vector<int32_t> LanguagesOf(const std::string& text)
{
    std::vector<int32_t> ids;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) ids.push_back(static_cast<int32_t>(std::stol(part)));
    return ids;
}

// Inserts the row under the id it already carries. The caller picks a free id and holds the
// transaction.
void AddRow(sqlite3* db, const TAbbreviationRow& row)
{
    TStatement(db, "INSERT INTO abbreviations(id, word, abbreviation, languages, comment, created, modified)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, row.Id)
        .Bind(2, row.Word)
        .Bind(3, row.Abbreviation)
        .Bind(4, Languages(row.Languages))
        .Bind(5, row.Comment)
        .Bind(6, row.Created)
        .Bind(7, row.Modified)
        .Run();
}

// The demo list: words of serial titles in the languages of parameter 8120
// (1 eng, 2 fre, 3 ger, 4 ita, 5 jpn); "journal" and "annual" twice, and
// "Bull." stands for two words.
void AddDemoRows(sqlite3* db)
{
    // The ids are fixed and run from 1 to 28, so the first insert after the demo list gets 29.
    const TAbbreviationRow rows[] = {
        {1, "academy", "Acad.", "", "2024-01-10", "2024-01-10", {1}},
        {2, "american", "Am.", "", "2024-01-10", "2024-01-10", {1}},
        {3, "annales", "Ann.", "", "2024-01-12", "2024-01-12", {2}},
        {4, "annual", "Annu.", "", "2024-01-12", "2024-02-01", {1}},
        {5, "annual", "Ann.", "Older form, kept for records before 2000.", "2024-01-12", "2024-03-05", {1}},
        {6, "archives", "Arch.", "", "2024-02-03", "2024-02-03", {1, 2}},
        {7, "bulletin", "Bull.", "", "2024-02-03", "2024-02-03", {1, 2}},
        {8, "bollettino", "Boll.", "", "2024-02-05", "2024-02-05", {4}},
        {9, "bulletino", "Bull.", "Variant spelling.", "2024-02-05", "2024-02-05", {4}},
        {10, "chemistry", "Chem.", "", "2024-02-10", "2024-02-10", {1}},
        {11, "communications", "Commun.", "", "2024-02-10", "2024-02-10", {1}},
        {12, "études", "Étud.", "Plural and singular.", "2024-02-14", "2024-02-14", {2}},
        {13, "forschung", "Forsch.", "", "2024-02-20", "2024-02-20", {3}},
        {14, "gazette", "Gaz.", "", "2024-02-20", "2024-02-20", {1, 2}},
        {15, "geschichte", "Gesch.", "", "2024-02-21", "2024-02-21", {3}},
        {16, "international", "Int.", "", "2024-03-01", "2024-03-01", {1, 2, 3}},
        {17, "journal", "J.", "", "2024-03-01", "2024-03-01", {1, 2}},
        {18, "journal", "Journ.", "Do not use for new titles.", "2024-03-02", "2024-03-02", {2}},
        {19, "kenkyū", "Kenkyū", "No abbreviation.", "2024-03-04", "2024-03-04", {5}},
        {20, "library", "Libr.", "", "2024-03-10", "2024-03-10", {1}},
        {21, "magazine", "Mag.", "", "2024-03-10", "2024-03-10", {1}},
        {22, "mitteilungen", "Mitt.", "", "2024-03-15", "2024-03-15", {3}},
        {23, "quarterly", "Q.", "", "2024-03-20", "2024-03-20", {1}},
        {24, "review", "Rev.", "", "2024-03-20", "2024-03-20", {1}},
        {25, "revue", "Rev.", "", "2024-03-21", "2024-03-21", {2}},
        {26, "rivista", "Riv.", "", "2024-03-22", "2024-03-22", {4}},
        {27, "science", "Sci.", "", "2024-03-25", "2024-03-25", {1}},
        {28, "zeitschrift", "Z.", "", "2024-03-28", "2024-03-28", {3}},
    };
    for (const TAbbreviationRow& row : rows)
        AddRow(db, row);
}

// Makes the table ready; it must run inside WithDatabase and before the caller opens its own
// transaction, since it opens one itself.
void Ensure(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'abbreviations'");
    // An existing table is left alone even when it has no rows, so demo rows that were deleted do
    // not come back.
    if (exists.Step()) return;
    // The table and its demo rows are committed together. A table that became visible without them
    // would count as ready at the next call and stay empty.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE abbreviations(id INTEGER PRIMARY KEY, word TEXT NOT NULL, abbreviation TEXT NOT NULL,"
                   " languages TEXT NOT NULL, comment TEXT NOT NULL, created TEXT NOT NULL, modified TEXT NOT NULL)")
        .Run();
    AddDemoRows(db);
    transaction.Commit();
}

// Returns copies in id order, usable after the lock is released. Search relies on that order to
// list its hits by ascending id.
std::vector<TAbbreviationRow> Rows(TCatalogue& catalogue)
{
    std::vector<TAbbreviationRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        Ensure(db);
        TStatement select(db, "SELECT id, word, abbreviation, languages, comment, created, modified"
                              " FROM abbreviations ORDER BY id");
        while (select.Step())
            rows.push_back(TAbbreviationRow{select.Int(0), select.Text(1), select.Text(2), select.Text(4),
                                            select.Text(5), select.Text(6), LanguagesOf(select.Text(3))});
    });
    return rows;
}

// Reads the whole list and moves the one row out of that temporary copy; empty when no row has the
// id.
std::optional<TAbbreviationRow> RowOf(TCatalogue& catalogue, int64_t id)
{
    for (TAbbreviationRow& row : Rows(catalogue))
        if (row.Id == id) return std::move(row);
    return std::nullopt;
}

// Accepts the text only if all of it is a positive decimal number that fits: "12" gives 12, while
// "", "0", "-5", "12a" and an overflowing number give -1.
int64_t IdOf(const std::string& text)
{
    int64_t value = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value > 0 ? value : -1;
}

// Splits at the blanks Normalize leaves between words; an empty text gives no words.
std::vector<std::string> Words(const std::string& normalized)
{
    std::vector<std::string> words;
    std::stringstream in(normalized);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Every word of the term is a word of the field (a word's start with right
// truncation).
bool Matches(const std::string& field, const TTermQuery& query)
{
    const bool exact = query.ExactDiacritics;
    const std::vector<std::string> have = Words(Normalize(field, exact));
    const std::vector<std::string> want = Words(Normalize(query.Term, exact));
    // A term of punctuation alone folds to nothing, and all_of over no words would be true for
    // every row.
    if (want.empty()) return false;
    // Neither the order of the words nor their distance counts. With right truncation "ann" finds
    // both "annales" and "annual"; without it, neither.
    return std::all_of(want.begin(), want.end(), [&](const std::string& word) {
        return std::any_of(have.begin(), have.end(), [&](const std::string& w) {
            return query.RightTruncation ? w.rfind(word, 0) == 0 : w == word;
        });
    });
}

std::string Digits(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// Compares dates by their digits alone, so "2024-03-05" and "20240305" are equal. Both sides are
// year, month and day in fixed width, which makes text order the same as date order.
bool DateMatches(const std::string& stored, const TTermQuery& query)
{
    const std::string have = Digits(stored), want = Digits(query.Term);
    // A shorter term such as "2024" is refused, not read as a range.
    if (want.size() != 8) throw ESearchError(125, query.Term); // malformed term
    const int order = have.compare(want);
    switch (query.Relation) {
    case 1: return order < 0;
    case 2: return order <= 0;
    case 4: return order >= 0;
    case 5: return order > 0;
    // Relation 3 and any number not listed above mean equality.
    default: return order == 0;
    }
}

// The folded text that duplicates are grouped by and that sort and scan order by. Diacritics are
// always dropped here, so "études" stands at "etudes". A use other than word and abbreviation
// selects the comment.
std::string SortKey(const TAbbreviationRow& row, int use)
{
    const std::string& text = use == kUseWord ? row.Word : use == kUseAbbreviation ? row.Abbreviation : row.Comment;
    return Normalize(text, false);
}

// Scan keys are unique: the folded text, then the id.
std::string ScanKey(const TAbbreviationRow& row, int use)
{
    char id[16];
    // Normalize turns octet 1 into a blank, so it cannot occur in the folded text and marks where
    // the id begins. It also sorts below a blank, which puts "journal" before "journal of". Nine
    // padded digits keep rows with equal text in id order: "annual" with 000000004 comes before
    // "annual" with 000000005.
    std::snprintf(id, sizeof id, "\x01%09lld", static_cast<long long>(row.Id));
    return SortKey(row, use) + id;
}

// The server's local date in the form the table stores.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Builds the GRS-1 element list of a row: the schema identifier first, then elements of tag type
// 4, numbered 1 id, 2 word, 3 abbreviation, 4 language, 5 comment, 6 created and 7 modified.
// Update reads the same numbers back, so a change here needs one there.
TBERValue RecordOf(const TAbbreviationRow& row)
{
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kSchema)), 1, 1, -1, false, root);
    auto add = [&](int32_t tag, const ElementValue& value) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        element->SetContent(value);
        root->AddElement(std::move(element));
    };
    add(1, ElementValue(static_cast<int32_t>(row.Id)));
    // Empty texts are left out instead of being sent as empty elements; Update reads a missing
    // element as an empty text.
    if (!row.Word.empty()) add(2, ElementValue(row.Word));
    if (!row.Abbreviation.empty()) add(3, ElementValue(row.Abbreviation));
    // One element for each language, all with tag 4.
    for (int32_t language : row.Languages)
        add(4, ElementValue(language));
    if (!row.Comment.empty()) add(5, ElementValue(row.Comment));
    add(6, ElementValue(row.Created));
    add(7, ElementValue(row.Modified));
    // Returned by value, because the record that holds the list ends with this call.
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

// Folds text for comparison: ASCII letters in lower case, ASCII punctuation and blanks as single
// separators, none at either end. Without exact, accented letters of U+00C0 to U+017F also become
// their base letter, so "Kenkyū" gives "kenkyu" and "U.S.A." gives "u s a". With exact, sequences
// outside ASCII are copied unchanged.
std::string Normalize(const std::string& text, bool exact)
{
    std::string out;
    bool blank = false;
    // A separator is only remembered until the next piece arrives, so runs collapse to one blank
    // and leading or trailing ones are never written.
    auto put = [&](const std::string& piece) {
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += piece;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            if (std::isalnum(c))
                put(std::string(1, static_cast<char>(std::tolower(c))));
            else
                blank = true;
            continue;
        }
        // The lead octet tells the length of the UTF-8 sequence; an octet that cannot lead one
        // counts as a single piece. The limit on the next line keeps a sequence cut off at the end
        // of the text within bounds.
        size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        length = std::min(length, text.size() - i);
        const std::string piece = text.substr(i, length);
        i += length;
        if (!exact && length == 2) {
            // Puts the code point together from the two octets: C3 A9 gives 3 * 64 + 41 = 233,
            // U+00E9, whose entry 41 in the first table is "e".
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(piece[1]) & 0x3Fu);
            char base = 0;
            if (code >= 0xC0 && code <= 0xFF)
                base = kLatin1Bases[code - 0xC0];
            else if (code >= 0x100 && code <= 0x17F)
                base = kLatinABases[code - 0x100];
            // Code points outside both tables leave base at 0, and the division sign maps to "/";
            // neither is a letter, so their octets are kept as they are.
            if (std::isalpha(static_cast<unsigned char>(base))) {
                put(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(base)))));
                continue;
            }
        }
        put(piece);
    }
    return out;
}

bool IsDatabase(const std::string& name) { return IsDatabaseNamed(name, {kAbbreviationDatabase}); }

// Tests each row against the query's use; ESearchError 114 reports a use this database does not
// index.
TRecordIds Search(TCatalogue& catalogue, const TTermQuery& query)
{
    const std::vector<TAbbreviationRow> rows = Rows(catalogue);
    TRecordIds found;
    if (query.Use == kUseDuplicateWords || query.Use == kUseDuplicateAbbreviations) {
        // Grouped by the word (abbreviation) they share.
        const int use = query.Use == kUseDuplicateWords ? kUseWord : kUseAbbreviation;
        // The map orders the groups by folded text, and ids ascend within a group. On the demo
        // list the duplicate abbreviations are "ann" (3, 5), "bull" (7, 9) and "rev" (24, 25).
        std::map<std::string, std::vector<int64_t>> groups;
        for (const TAbbreviationRow& row : rows)
            groups[SortKey(row, use)].push_back(row.Id);
        for (const auto& [key, ids] : groups)
            if (ids.size() > 1) found.insert(found.end(), ids.begin(), ids.end());
        return found;
    }
    for (const TAbbreviationRow& row : rows) {
        bool match = false;
        switch (query.Use) {
        case kUseWord: match = Matches(row.Word, query); break;
        case kUseAbbreviation: match = Matches(row.Abbreviation, query); break;
        case kUseComment: match = Matches(row.Comment, query); break;
        case kUseAbbreviationLanguage: {
            // The term is one language id, compared as a number; a term that is no positive number
            // becomes -1.
            const int64_t id = IdOf(query.Term);
            match = std::find(row.Languages.begin(), row.Languages.end(), id) != row.Languages.end();
            break;
        }
        case kUseKey: match = IdOf(query.Term) == row.Id; break;
        case kUseCreated: match = DateMatches(row.Created, query); break;
        case kUseModified: match = DateMatches(row.Modified, query); break;
        default: throw ESearchError(114, std::to_string(query.Use));
        }
        if (match) found.push_back(row.Id);
    }
    return found;
}

// Gives the record as choice 1, or a diagnostic as choice 2 when the id is gone: a result set can
// still name a row that was deleted after the search.
TBERValue Present(TCatalogue& catalogue, int64_t id)
{
    const std::optional<TAbbreviationRow> row = RowOf(catalogue, id);
    if (!row)
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "abbreviation " + std::to_string(id) + " was deleted"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, RecordOf(*row));
    return TBERValue::Choice(1, std::move(record));
}

TRecordIds Sort(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    // Only the three text uses can be sorted by; others raise ESearchError 207.
    if (use != kUseWord && use != kUseAbbreviation && use != kUseComment) throw ESearchError(207, std::to_string(use));
    std::map<int64_t, std::string> keys;
    for (const TAbbreviationRow& row : Rows(catalogue))
        keys[row.Id] = SortKey(row, use);
    TRecordIds sorted = ids;
    // Descending swaps the operands instead of reversing the result, so rows with equal keys keep
    // their incoming order both ways. An id without a row gets an empty key and counts as the
    // lowest.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int64_t a, int64_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    return sorted;
}

// Answers a scan with one entry per row, not per distinct term, so "annual" shows up twice on the
// demo list. The word list is scanned unless the request names another use.
void Scan(TCatalogue& catalogue, const TBERValue& request, int maxTerms, TBERValue& response)
{
    const TBERValue& apt = SlotOf(request, 3);
    int use = kUseWord;
    for (const TBERValue& element : SlotOf(apt, 0).Items()) {
        const TBERValue& value = SlotOf(element, 2);
        // Only attribute type 1, the use, is read; if it is repeated, the last one counts.
        if (value.IsPresent() && value.GetChoice() == 121 && SlotOf(element, 1).GetInt() == 1)
            use = static_cast<int>(value.GetAlternative().GetInt());
    }
    std::vector<TAbbreviationRow> rows = Rows(catalogue);
    // Holds pointers into rows, so rows must not change or go out of scope while this is in use.
    std::vector<std::pair<std::string, const TAbbreviationRow*>> keyed;
    for (const TAbbreviationRow& row : rows)
        keyed.emplace_back(ScanKey(row, use), &row);
    std::sort(keyed.begin(), keyed.end());

    const std::string start = SlotOf(apt, 1).IsPresent() ? StartTermText(SlotOf(apt, 1)) : "";
    // "~" asks for the end of the list, and ScanPageWindow is told so.
    const bool bottom = start == "~";
    // A row's own term starts at that row; a typed term where its folded text stands.
    const std::string key = start.find('\x01') != std::string::npos ? start : Normalize(start, false);
    const int total = static_cast<int>(keyed.size());
    // The number of keys below the start, found by binary search. A typed "annual" is a prefix of
    // its rows' keys and sorts before them, so it lands on the first of the two; a full key lands
    // on its own row.
    const int before =
        static_cast<int>(std::lower_bound(keyed.begin(), keyed.end(), key,
                                          [](const auto& row, const std::string& k) { return row.first < k; }) -
                         keyed.begin());
    // The count asked for is held between 0 and the caller's maximum.
    const int count = std::clamp<int>(static_cast<int>(SlotOf(request, 5).GetInt()), 0, maxTerms);
    const TBERValue& preferredValue = SlotOf(request, 6);
    const int preferred = preferredValue.IsPresent() ? static_cast<int>(preferredValue.GetInt()) : 1;
    // A term after the last one has nothing to show.
    const auto [first, last] =
        !bottom && before >= total ? std::pair{0, 0} : ScanPageWindow(total, before, count, preferred, bottom);
    TBERValue list = TBERValue::SequenceOf();
    for (int i = first; i < last; ++i) {
        const TAbbreviationRow& row = *keyed[static_cast<size_t>(i)].second;
        TBERValue info = TBERValue::Sequence(bt::T94);
        // The entry's term is the scan key, not the readable text: sent back as a start term, it
        // leads to this very row even when others share the text. The readable form follows in
        // slot 1.
        info[0] = TBERValue::Choice(45, TBERValue::Text(keyed[static_cast<size_t>(i)].first, TTagKind::TTbOctets));
        info[1] = TBERValue::Text(use == kUseAbbreviation ? row.Abbreviation : row.Word, TTagKind::TTbPChar);
        info[4] = TBERValue::Integer(1);
        TBERValue units = TBERValue::SequenceOf();
        units.Items().push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.2", 0, std::to_string(row.Id)));
        units.Items().push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.5", 0, row.Word));
        units.Items().push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.6", 0, row.Abbreviation));
        for (int32_t language : row.Languages)
            units.Items().push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.7", 0, std::to_string(language)));
        if (!row.Comment.empty()) units.Items().push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.8", 0, row.Comment));
        info[6] = std::move(units);
        list.Items().push_back(TBERValue::Choice(1, std::move(info)));
    }
    FinishScanResponse(response, std::move(list), first, last, before);
}

// Inserts, replaces or deletes one row. Refusals come back as a failed result with a reason, not
// as an exception, and leave the table unchanged.
TAcqRecordUpdate Update(TCatalogue& catalogue, int action, const std::string& recordId, const TBERValue& list)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    int64_t id = IdOf(recordId);
    // When recordId holds no usable number, the id comes from the record itself, element 1 of tag
    // type 4, where RecordOf writes it. An insert skips this, since it gets a new number below.
    if (id < 0 && action != kInsert) id = TGRS1TagAdapter::GetInteger(-1, 4, 1, -1, false, root);
    if (action != kInsert && action != kReplace && action != kDelete)
        return Failed("action " + std::to_string(action) + " is not supported");
    if (action != kInsert && id < 0) return Failed("no abbreviation id");
    std::optional<TAbbreviationRow> existing;
    if (action != kInsert) {
        // Done before the lock is taken for writing, because RowOf takes that lock itself.
        existing = RowOf(catalogue, id);
        if (!existing) return Failed("abbreviation " + std::to_string(id) + " does not exist");
    }
    // Starts from an empty row, so a replace takes the whole content from the request: a text left
    // out is stored empty and does not keep its old value.
    TAbbreviationRow row;
    if (action != kDelete) {
        row.Word = TGRS1TagAdapter::GetString("", 4, 2, -1, false, root);
        row.Abbreviation = TGRS1TagAdapter::GetString("", 4, 3, -1, false, root);
        row.Comment = TGRS1TagAdapter::GetString("", 4, 5, -1, false, root);
        // Languages repeat under one tag, so the children are walked one by one; a content that is
        // not a number falls back to 0.
        for (int i = 0; i < root->GetChildCount(); ++i) {
            TXarTaggedElement* child = root->GetChild(i);
            if (child->GetTagType() == 4 && TGRS1TagAdapter::VariantToInteger(-1, child->GetTagValue()) == 4)
                row.Languages.push_back(TGRS1TagAdapter::VariantToInteger(0, child->GetContent()));
        }
        row.Modified = Today();
        // A replace keeps the day the row was first made; an insert has the same day in both
        // fields.
        row.Created = existing ? existing->Created : row.Modified;
    }
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Comes before the transaction below because it may open one of its own.
        Ensure(db);
        TTransaction transaction(db);
        if (action == kDelete) {
            TStatement(db, "DELETE FROM abbreviations WHERE id = ?").Bind(1, id).Run();
            transaction.Commit();
            result = Succeeded(id, "Record deleted");
            return;
        }
        if (action == kInsert) {
            // One past the highest id in the table, or 1 when it is empty. Reading it and
            // inserting happen under one hold of the lock, so two sessions cannot get the same
            // number.
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM abbreviations");
            next.Step();
            id = next.Int(0);
        } else {
            // A replace is a delete and an insert under the same id; the shared transaction keeps
            // the row from being lost between the two.
            TStatement(db, "DELETE FROM abbreviations WHERE id = ?").Bind(1, id).Run();
        }
        row.Id = id;
        AddRow(db, row);
        transaction.Commit();
        result = Succeeded(id, action == kInsert ? "Record inserted" : "Record replaced");
        // The stored row goes back to the client, which learns the new id and the dates set here.
        // A delete returns no record.
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, RecordOf(row));
    });
    return result;
}

} // namespace zaziv

// The functions from here on are the ones other code calls; each passes its arguments on to its
// namesake in the inner namespace.
std::string NormalizeAbbreviationText(const std::string& text, bool exact) { return zaziv::Normalize(text, exact); }
bool IsAbbreviationDatabase(const std::string& name) { return zaziv::IsDatabase(name); }
TRecordIds SearchAbbreviations(TCatalogue& catalogue, const TTermQuery& query)
{
    return zaziv::Search(catalogue, query);
}
// The two unnamed texts are ignored: the answer is the full GRS-1 record whatever they hold.
TBERValue PresentAbbreviation(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return zaziv::Present(catalogue, id);
}
TRecordIds SortAbbreviations(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    return zaziv::Sort(catalogue, ids, use, descending);
}
void AnswerAbbreviationScan(TCatalogue& catalogue, const TBERValue& request, int maxTerms, TBERValue& response)
{
    zaziv::Scan(catalogue, request, maxTerms, response);
}
TAcqRecordUpdate UpdateAbbreviation(TCatalogue& catalogue, int action, const std::string& recordId,
                                    const TBERValue& list)
{
    return zaziv::Update(catalogue, action, recordId, list);
}

} // namespace halvex::server
