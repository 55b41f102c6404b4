/*
 * Keeps records, holdings, copies and users in one SQLite database and answers searches, scans and
 * sorts over them. LoadRecords and StoreRecord bring a record in; IndexData turns its text into
 * word columns, exact terms and sort keys, which Index writes and Unindex takes out by computing
 * them again from the stored text. Methods that reach the database take mutex_ and write within a
 * TTransaction, while Index, Unindex, AddItem and RecordOfControlNumberLocked rely on their caller
 * for both. Terms pass through NormalizeTerm when stored and when searched, so a change to it, to
 * kRules or to IndexData needs a new kIndexVersion.
 */
#include "server/catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "server/catalogue/authority_store.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/catalogue/holdings_records.h"
#include "server/item_records.h"
#include "server/sql_statement.h"
#include "utilities/partial_interface.h"

namespace halvex::server {
namespace {

// A control field's text as the record holds it. Whoever shares the tag
// factory decides the class: a client in the same process (the tests) that
// registered its typed tags keeps the first character of 006 and 007 apart
// as their display type.
std::string ControlFieldText(const TMARCTag& tag)
{
    // Puts together again what the tag class split into prefix and data. The prefix's first
    // character is left out, and substr(1) needs the prefix to have at least that one character.
    return tag.GetFieldPrefix().substr(1) + tag.GetRawData();
}

// The terminator ISO 2709 puts at the end of a record; LoadRecords cuts its input there.
constexpr char kRecordEnd = '\x1D';

// The demo copies' locations and the institution of each.
constexpr int kDemoLocations[] = {10000, 10001, 20000};
// Runs in step with kDemoLocations: SearchCopies and AddDemoCopies use one position for both
// arrays, so they must stay equally long and in the same order.
constexpr int kDemoInstitutions[] = {1, 1, 2};

// The indexes and the FTS5 column of each.
struct TIndexDef {
    int Use;
    const char* Column;
};
// The order here is the order of the columns in the words table, of TIndexData::Columns and of the
// bound parameters in Index and Unindex. An existing words table isn't altered by CREATE ... IF
// NOT EXISTS, so a new entry takes effect on an old database only through a higher kIndexVersion.
constexpr TIndexDef kIndexes[] = {
    {kUsePersonalName, "u1"}, {kUseCorporateName, "u2"}, {kUseTitle, "u4"},     {kUseIsbn, "u7"},
    {kUseIssn, "u8"},         {kUseLocalNumber, "u12"},  {kUseSubject, "u21"},  {kUseDate, "u31"},
    {kUsePlace, "u59"},       {kUseAuthor, "u1003"},     {kUseIdentifier, "u1007"}, {kUseAny, "u1016"},
    {kUsePublisher, "u1018"}, {kUseLccn, "u9"}, {kUseCallNumber, "u20"}, {kUseSeriesTitle, "u12162"},
    {kUseNote, "u63"},
};

// The version of the index layout; a database made by an older one is
// indexed again when opened.
constexpr int kIndexVersion = 5;

// Uses whose terms are codes of the leader and the fixed fields: exact
// terms (and relations), no words.
constexpr int kCodeUses[] = {kUseTypeOfRecord, kUseBibLevel,   kUseCategoryOfMaterial, kUseFormOfItem,
                             kUseLanguage,     kUseNatureOfContents, kUseSubjectThesaurus, kUseCreateDate,
                             kUseModifyDate,   kUseContextYear, kUseNoOrders, kUseNoCirculars, kUseFonds,
                             kUseIssnCountry,  kUseFrequency,   kUseMedium,   kUseIssnCentre,  kUsePublicationStatus};
// Codes kept as they stand (lower case, outer blanks trimmed): "|" is a
// frequency of its own and "_0" a centre.
constexpr int kVerbatimCodeUses[] = {kUseIssnCountry, kUseFrequency, kUseMedium, kUseIssnCentre,
                                     kUsePublicationStatus};
// Uses answered from the copies of the titles.
constexpr int kCopyUses[] = {kUseLocation, kUseCollectionGroup, kUseItemClass, kUseCircularStatus};

template <size_t N>
bool IsOneOf(const int (&uses)[N], int use)
{
    return std::find(std::begin(uses), std::end(uses), use) != std::end(uses);
}

// nullptr marks a use without a word column; IsIndexedUse, Search, Scan and Proximity use the
// answer as a test as well as for the name.
const char* ColumnOf(int use)
{
    for (const TIndexDef& def : kIndexes)
        if (def.Use == use) return def.Column;
    return nullptr;
}

// Which field texts go to which index: tag and subfield codes ("" all letters).
struct TFieldRule {
    int Use;
    int Tag;
    const char* Codes;
};
// One field may feed several indexes: 100 $a goes to the personal names and to the authors, 440 $a
// to the titles and to the series. The rules of a use add up, so both $a and $l of field 022 land
// in the ISSN index, where IndexOfUse also sends a search for kUseIssnL.
constexpr TFieldRule kRules[] = {
    {kUseTitle, 245, "abnp"}, {kUseTitle, 246, "ab"}, {kUseTitle, 130, "a"}, {kUseTitle, 240, "a"},
    {kUseTitle, 440, "a"},    {kUseTitle, 490, "a"},  {kUseTitle, 740, "a"},
    {kUsePersonalName, 100, "a"}, {kUsePersonalName, 700, "a"}, {kUsePersonalName, 600, "a"},
    {kUseCorporateName, 110, "a"}, {kUseCorporateName, 710, "a"}, {kUseCorporateName, 610, "a"},
    {kUseAuthor, 100, "a"}, {kUseAuthor, 110, "a"}, {kUseAuthor, 111, "a"}, {kUseAuthor, 700, "a"},
    {kUseAuthor, 710, "a"}, {kUseAuthor, 711, "a"},
    {kUseSubject, 600, ""}, {kUseSubject, 610, ""}, {kUseSubject, 611, ""}, {kUseSubject, 630, ""},
    {kUseSubject, 650, ""}, {kUseSubject, 651, ""}, {kUseSubject, 653, ""},
    {kUseIsbn, 20, "a"}, {kUseIssn, 22, "a"}, {kUseIdentifier, 20, "a"}, {kUseIdentifier, 22, "a"},
    {kUseIdentifier, 24, "a"},
    {kUseDate, 260, "c"}, {kUseDate, 264, "c"},
    {kUsePlace, 260, "a"}, {kUsePlace, 264, "a"}, {kUsePublisher, 260, "b"}, {kUsePublisher, 264, "b"},
    {kUseLccn, 10, "a"}, {kUseCallNumber, 50, "ab"}, {kUseCallNumber, 90, "ab"}, {kUseIssn, 22, "l"},
    {kUseSeriesTitle, 440, "a"}, {kUseSeriesTitle, 490, "a"}, {kUseSeriesTitle, 830, "a"},
    {kUseNote, 500, ""}, {kUseNote, 501, ""}, {kUseNote, 504, ""}, {kUseNote, 505, ""}, {kUseNote, 520, ""},
    {kUseNote, 546, ""}, {kUseNote, 590, ""},
    // The note key of item and holdings notes ("OVELNOTEI" and the id): one word.
    {kUseLocalNumber, 35, "a"},
};

// An item of a row whose first ten columns are id, holdings, barcode,
// location, shelf, copy, call_number, item_class, flags, loan_period.
TItemCopy ReadItem(TStatement& row)
{
    TItemCopy item;
    item.Id = row.Int(0);
    // A copy without holdings is NULL in the table and -1 in TItemCopy; GetCopies then finds no
    // holdings record for it.
    item.Holdings = row.IsNull(1) ? -1 : row.Int(1);
    item.Barcode = row.Text(2);
    item.Location = static_cast<int>(row.Int(3));
    item.ShelfLocation = static_cast<int>(row.Int(4));
    item.Copy = static_cast<int>(row.Int(5));
    item.CallNumber = row.Text(6);
    item.ItemClass = static_cast<int>(row.Int(7));
    item.Flags = row.Text(8);
    item.LoanPeriod = static_cast<int>(row.Int(9));
    return item;
}

// Whether the query (one id parameter) finds a row.
bool Exists(sqlite3* db, const char* sql, int64_t id)
{
    TStatement select(db, sql);
    select.Bind(1, id);
    return select.Step();
}

// Runs each statement (one id parameter) with the id.
void RunWithId(sqlite3* db, std::initializer_list<const char*> statements, int64_t id)
{
    for (const char* sql : statements) {
        TStatement statement(db, sql);
        statement.Bind(1, id).Run();
    }
}


// An FTS5 string: the word in double quotes, inner quotes doubled.
std::string QuoteWord(const std::string& word)
{
    // Within the quotes FTS5 reads the text as a plain string and not as query syntax; a"b becomes
    // "a""b".
    std::string out = "\"";
    for (char c : word) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Splits at white space and yields no empty words; a blank text gives an empty list.
std::vector<std::string> SplitWords(const std::string& normalized)
{
    std::vector<std::string> words;
    std::istringstream in(normalized);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// LIKE pattern text with its wildcards escaped by '\'.
std::string EscapeLike(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // The escape character itself needs escaping too, and it must be the one named in Search's
        // ESCAPE clause. The centre code "_0" becomes "\_0"; unescaped, its "_" would match any
        // character.
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Joins the wanted subfields with single blanks in the record's order, not in the order of codes:
// 245 $a Cats $c Smith $b a guide with "abnp" gives "Cats a guide". With empty codes digit
// subfields such as $2 are left out, which keeps source codes out of the word index.
std::string FieldText(const TMARCTag& tag, const char* codes)
{
    std::string text;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) {
        const char code = tag.GetSubfieldCodeAt(i);
        const bool wanted = *codes ? std::string(codes).find(code) != std::string::npos
                                   : std::isalpha(static_cast<unsigned char>(code)) != 0;
        if (!wanted) continue;
        if (!text.empty()) text += ' ';
        text += tag.GetSubfieldAt(i);
    }
    return text;
}

// The first four ASCII digits in a row, wherever they stand: "c1998." gives "1998", while "19uu"
// has no such run and gives "". Writing the bound as i + 4 <= size keeps texts shorter than four
// characters from underflowing.
std::string YearOf(const std::string& text)
{
    for (size_t i = 0; i + 4 <= text.size(); ++i)
        if (std::all_of(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(i) + 4,
                        [](char c) { return c >= '0' && c <= '9'; }))
            return text.substr(i, 4);
    return "";
}

}  // namespace

std::string SubfieldText(const TMARCTag& tag, const char* codes) { return FieldText(tag, codes); }

// Several uses share one index. Search, Scan, Proximity and IsIndexedUse map the use first, since
// the tables and kIndexes know just the mapped number.
int IndexOfUse(int use)
{
    switch (use) {
    case kUseIssnL:
        return kUseIssn;
    case kUsePublisherOwn:
        return kUsePublisher;
    case kUseName:
        return kUseAuthor;
    case kUseTitleSeries:
        return kUseSeriesTitle;
    default:
        return use;
    }
}

// True also for uses without a word column: the record numbers and the parallel authorities, the
// codes, and the filters on copies.
bool IsIndexedUse(int use)
{
    use = IndexOfUse(use);
    return use == kUseBibId || use == kUseAuthId || use == kUseHoldingsId || use == kUseParallelAuthority || ColumnOf(use) != nullptr ||
           IsOneOf(kCodeUses, use) || IsOneOf(kCopyUses, use);
}

// The form in which terms are stored and looked up, so both sides must use the same rules for the
// same use. There are three: verbatim codes, ISBN and ISSN, and words. An empty result means the
// text holds nothing to search for; IndexData drops such texts, and Search answers with all
// titles.
std::string NormalizeTerm(const std::string& text, int use)
{
    std::string out;
    if (IsOneOf(kVerbatimCodeUses, use)) {
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return out;
        const size_t last = text.find_last_not_of(' ');
        for (char c : text.substr(first, last + 1 - first))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    // Hyphens and other signs drop out, and x is kept as a check digit in lower case. Leading
    // blanks are skipped because out is still empty; the first blank after that ends the number.
    // "0-19-853453-X (pbk.)" becomes "019853453x".
    if (use == kUseIsbn || use == kUseIssn) {
        for (char c : text) {
            if (c >= '0' && c <= '9') out += c;
            else if (c == 'x' || c == 'X') out += 'x';
            else if (c == ' ' && !out.empty()) break;  // "0312 (pbk.)"
        }
        return out;
    }
    // blank remembers a gap and is written out only when another kept character follows, so gaps
    // shrink to one blank and none is left at the end: "Smith, J.-P." becomes "smith j p". Bytes
    // from 0x80 up are kept unchanged, which leaves UTF-8 sequences whole but doesn't fold their
    // case.
    bool blank = false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = u >= 0x80 || std::isalnum(u);
        if (!keep) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
    }
    return out;
}

namespace {

// A heading's closing ISBD punctuation (" /", " :", ",") goes; a full stop stays.
std::string WithoutClosingPunctuation(std::string text)
{
    while (!text.empty() && std::string(" /:;,=").find(text.back()) != std::string::npos) text.pop_back();
    return text;
}

// The desk's title and heading: also without a statement of responsibility
// (" / ...") and a closing full stop, unless that ends an initial ("J.") or
// an ellipsis.
std::string DeskForm(std::string text, bool title)
{
    // "Cats / by J. Smith." is cut to "Cats" when it is a title. Names skip this step and keep
    // their slash.
    if (title)
        if (const size_t cut = text.find(" / "); cut != std::string::npos) text.erase(cut);
    text = WithoutClosingPunctuation(text);
    const size_t n = text.size();
    // The letter before the last character must be a capital standing alone, after a blank, after
    // a stop or at the very start. So "Smith, J." keeps its stop, while "About NATO." loses it
    // because a T stands before the O.
    const bool initial = n >= 2 && std::isupper(static_cast<unsigned char>(text[n - 2])) &&
                         (n == 2 || text[n - 3] == ' ' || text[n - 3] == '.');
    if (n > 0 && text[n - 1] == '.' && !initial && (n < 2 || text[n - 2] != '.')) text.pop_back();
    // Dropping the stop can uncover punctuation the first pass couldn't reach: "Cats /." becomes
    // "Cats /" and then "Cats".
    return WithoutClosingPunctuation(text);
}

// Common body of the two SQL functions. SQLite gives a null pointer for NULL and for an empty
// blob, and both are taken as an empty text. The blob is asked for before its size, so the size
// belongs to that form of the value. SQLITE_TRANSIENT makes SQLite copy the result, which is
// needed because forms ends with this call.
void SqlDisplayForm(sqlite3_context* context, int, sqlite3_value** args, bool title)
{
    const void* blob = sqlite3_value_blob(args[0]);
    const int size = sqlite3_value_bytes(args[0]);
    const TDisplayForms forms =
        DisplayForms(blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(size)) : std::string());
    const std::string& text = title ? forms.Title : forms.Author;
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Takes the first 245 and the first 100, 110 or 111 that give a text. A record that can't be
// parsed gives empty forms instead of an exception; SqlDisplayForm depends on that, as it is
// called from within SQLite's C code.
TDisplayForms DisplayForms(const std::string& isoText)
{
    TDisplayForms forms;
    if (isoText.empty()) return forms;
    auto rec = MakePartial<TMARCRec>();
    try {
        ParseRecord(*rec, isoText);
    } catch (const std::exception&) {
        return forms;
    }
    for (int i = 0; i < rec->GetTagCount(); ++i) {
        const TMARCTag* tag = rec->GetTag(i);
        if (!tag) continue;
        const int number = tag->GetTagNumber();
        if (number == 245 && forms.Title.empty()) forms.Title = DeskForm(FieldText(*tag, "abnp"), true);
        if ((number == 100 || number == 110 || number == 111) && forms.Author.empty())
            forms.Author = DeskForm(FieldText(*tag, number == 110 ? "ab" : "a"), false);
    }
    return forms;
}

TCatalogue::TCatalogue(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw Exception("Cannot open the database " + path + ": " + error);
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // display_title(marc), display_author(marc): what the desk's windows show
    // (records.title and author are sort keys).
    sqlite3_create_function_v2(
        db_, "display_title", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* c, int n, sqlite3_value** v) { SqlDisplayForm(c, n, v, true); }, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        db_, "display_author", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* c, int n, sqlite3_value** v) { SqlDisplayForm(c, n, v, false); }, nullptr, nullptr, nullptr);
    // With the write-ahead log readers go on while a writer works. Together with
    // synchronous=NORMAL a power cut may lose the latest commits but leaves the database
    // consistent.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, marc BLOB NOT NULL,"
         " title TEXT, author TEXT, date TEXT)");
    // display: the term as the record writes it, for scan lists.
    Exec("CREATE TABLE IF NOT EXISTS terms(use INTEGER NOT NULL, term TEXT NOT NULL, record INTEGER NOT NULL,"
         " display TEXT)");
    Exec("CREATE INDEX IF NOT EXISTS terms_by_term ON terms(use, term)");
    std::string fts = "CREATE VIRTUAL TABLE IF NOT EXISTS words USING fts5(";
    for (const TIndexDef& def : kIndexes) fts += std::string(def.Column) + ", ";
    // An empty content option makes FTS5 keep the index without the texts, so a row can be found
    // here but its words can't be read back; Unindex and Proximity compute them from the record.
    fts += "content='', tokenize='unicode61 remove_diacritics 2')";
    Exec(fts.c_str());
    Exec("CREATE INDEX IF NOT EXISTS terms_by_record ON terms(record)");
    Exec("CREATE TABLE IF NOT EXISTS holdings(id INTEGER PRIMARY KEY, record INTEGER NOT NULL, marc BLOB NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS holdings_by_record ON holdings(record)");
    Exec("CREATE TABLE IF NOT EXISTS items(id INTEGER PRIMARY KEY, record INTEGER NOT NULL, holdings INTEGER,"
         " barcode TEXT NOT NULL, location INTEGER NOT NULL, shelf INTEGER NOT NULL, copy INTEGER NOT NULL,"
         " call_number TEXT NOT NULL, item_class INTEGER NOT NULL, flags TEXT NOT NULL, loan_period INTEGER NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS items_by_record ON items(record)");
    Exec("CREATE TABLE IF NOT EXISTS masked(record INTEGER PRIMARY KEY)");
    Exec("CREATE TABLE IF NOT EXISTS masked_holdings(holdings INTEGER PRIMARY KEY)");
    Exec("CREATE TABLE IF NOT EXISTS users(name TEXT PRIMARY KEY, hash TEXT NOT NULL,"
         " must_change INTEGER NOT NULL DEFAULT 0, profile TEXT NOT NULL DEFAULT '')");
    // These tables must exist before UpgradeIndexes, because indexing a record starts with
    // IndexAuthority.
    CreateAuthorityTables(db_);
    UpgradeIndexes();
}

// Rebuilds the words and terms of all records when the database carries an older version. A new
// database has user_version 0 and takes the same path with no records to index, which stamps it
// with the current version.
void TCatalogue::UpgradeIndexes()
{
    {
        // The block ends the statement before the table is dropped; SQLite refuses a DROP TABLE
        // while another statement on the connection is still reading.
        TStatement version(db_, "PRAGMA user_version");
        if (version.Step() && version.Int(0) >= kIndexVersion) return;
    }
    // The word table's columns are fixed when it is made: it is made again.
    TTransaction transaction(db_);
    Exec("DROP TABLE IF EXISTS words");
    std::string fts = "CREATE VIRTUAL TABLE words USING fts5(";
    for (const TIndexDef& def : kIndexes) fts += std::string(def.Column) + ", ";
    fts += "content='', tokenize='unicode61 remove_diacritics 2')";
    Exec(fts.c_str());
    Exec("DELETE FROM terms");
    // An older terms table may lack the display column, and CREATE TABLE IF NOT EXISTS in the
    // constructor doesn't add it. SQLite has no ADD COLUMN IF NOT EXISTS, hence the look at the
    // column list.
    bool display = false;
    {
        TStatement columns(db_, "PRAGMA table_info(terms)");
        while (columns.Step()) display = display || columns.Text(1) == "display";
    }
    if (!display) Exec("ALTER TABLE terms ADD COLUMN display TEXT");
    // The records are read in full first, because Index updates the records table and would
    // otherwise write to the table a running SELECT walks through. All MARC texts are in memory
    // meanwhile.
    std::vector<std::pair<int64_t, std::string>> records;
    {
        TStatement all(db_, "SELECT id, marc FROM records ORDER BY id");
        while (all.Step()) records.emplace_back(all.Int(0), all.Text(1));
    }
    for (const auto& [id, marc] : records) Index(id, marc);
    Exec(("PRAGMA user_version = " + std::to_string(kIndexVersion)).c_str());
    transaction.Commit();
}

TCatalogue::~TCatalogue()
{
    // The circulation object was made on this catalogue, so it goes first, while the connection is
    // still open.
    circulation_.reset();
    sqlite3_close(db_);
}

TCirculation& TCatalogue::Circulation()
{
    // Made at the first call; threads calling at the same moment wait and get the same object. The
    // flag is separate from mutex_, so the circulation's constructor can use catalogue methods
    // that lock.
    std::call_once(circulationMade_, [this] { circulation_ = std::make_unique<TCirculation>(*this); });
    return *circulation_;
}

// Lends the connection to code outside the class. The lock is held until body returns or throws,
// so body should use the handle it is given and not call back into methods that lock. No
// transaction is opened here; a body with several writes that belong together needs its own.
void TCatalogue::WithDatabase(const std::function<void(sqlite3* db)>& body)
{
    std::lock_guard lock(mutex_);
    body(db_);
}

void TCatalogue::Exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and freed before the throw.
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw Exception("SQL error: " + text);
    }
}

int TCatalogue::LoadFile(const std::string& path)
{
    // Binary mode matters: the lengths and offsets inside ISO 2709 count octets, and a translated
    // line end would shift them.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception("Cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadRecords(text);
}

namespace {

// The record whose own 001 reads as the text; -1 when none does.
int64_t OwnControlNumber(sqlite3* db, const std::string& text)
{
    // Compares normalized forms, so differences of case and punctuation don't count. The caller
    // must hold the lock.
    const std::string term = NormalizeTerm(text, kUseLocalNumber);
    if (term.empty()) return -1;
    // 035 $a shares the index with 001: only the record's own 001 counts.
    TStatement own(db, "SELECT DISTINCT terms.record, records.marc FROM terms JOIN records"
                       " ON records.id = terms.record WHERE terms.use = ? AND terms.term = ? ORDER BY terms.record");
    own.Bind(1, static_cast<int64_t>(kUseLocalNumber)).Bind(2, term);
    // Goes through the candidates in order of their ids, since the first may owe its term to an
    // 035. Parsing the stored record and reading its 001 settles it.
    while (own.Step()) {
        const std::optional<TIsoRecord> record = ParseIso(own.Text(1));
        const TIsoField* control = record ? record->Find("001") : nullptr;
        if (control && NormalizeTerm(control->Data, kUseLocalNumber) == term) return own.Int(0);
    }
    return -1;
}

}  // namespace

// Cuts the text at the record terminators, then stores and indexes each piece. All pieces share
// one transaction with a single commit at the end. Returns the number of records stored; skipped
// pieces don't count.
int TCatalogue::LoadRecords(const std::string& isoText)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    TStatement insert(db_, "INSERT INTO records(marc) VALUES(?)");
    int count = 0;
    size_t start = 0;
    while (start < isoText.size()) {
        const size_t end = isoText.find(kRecordEnd, start);
        if (end == std::string::npos) break;  // a truncated tail is no record
        std::string record = isoText.substr(start, end + 1 - start);
        start = end + 1;
        // Line ends and padding between records are no part of them.
        const size_t first = record.find_first_not_of("\r\n \t");
        // A 24-character leader and the terminator make 25 octets, the least a record can have;
        // shorter pieces and mere padding are passed over.
        if (first == std::string::npos || record.size() - first < 25) continue;
        record.erase(0, first);
        insert.BindBlob(1, record).Run();
        const int64_t id = sqlite3_last_insert_rowid(db_);
        // A control number names one record: a second record loaded with a
        // number already held (the same title in two demo files) gets its
        // own, as the library's server numbers the records it is given.
        std::optional<TIsoRecord> parsed = ParseIso(record);
        const TIsoField* control = parsed ? parsed->Find("001") : nullptr;
        // The new row isn't indexed yet, so this lookup can't find the record itself; it has to
        // stay ahead of Index. If the number 123 is taken and the new row's id is 57, the 001
        // becomes 57.
        if (control && !control->Data.empty() && OwnControlNumber(db_, control->Data) >= 0) {
            parsed->Set("001", std::to_string(id));
            record = BuildIso(*parsed);
            TStatement renumber(db_, "UPDATE records SET marc = ? WHERE id = ?");
            renumber.BindBlob(1, record).Bind(2, id).Run();
        }
        // Index must get exactly the text that is now in the marc column, because Unindex later
        // computes the entries again from that column.
        Index(id, record);
        ++count;
    }
    transaction.Commit();
    return count;
}

namespace {

// What a record puts into the indexes: the FTS column texts, the distinct
// terms per index and the sort keys.
struct TIndexData {
    std::vector<std::string> Columns;  // in kIndexes order
    // Pairs of use and normalized term, each pair once a record.
    std::vector<std::pair<int, std::string>> Terms;
    // The first text of the record that gave a term, as written there.
    std::map<std::pair<int, std::string>, std::string> Displays;
    // Title and author are normalized; the date is a four-digit year or empty.
    std::string Title, Author, Date;
};

// A field's text as a list shows it: without the closing punctuation of
// the description (" /", " :", ",", ".").
std::string DisplayForm(std::string text)
{
    while (!text.empty() && std::string_view(" /:;,.=").find(text.back()) != std::string_view::npos) text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A subject field's subfields as a heading writes them: form, general,
// chronological and geographic subdivisions ($v $x $y $z) after "--".
std::string SubjectDisplay(const TMARCTag& tag)
{
    // Subfields stay in the record's order and each loses its closing punctuation first: $a Cats
    // $x Behavior $z France. gives "Cats--Behavior--France". A piece of nothing but punctuation is
    // left out together with its separator.
    std::string text;
    for (int i = 0; i < tag.GetSubfieldCount(); ++i) {
        const char code = tag.GetSubfieldCodeAt(i);
        if (!std::isalpha(static_cast<unsigned char>(code))) continue;
        const std::string piece = DisplayForm(tag.GetSubfieldAt(i));
        if (piece.empty()) continue;
        if (!text.empty()) text += std::string_view("vxyz").find(code) != std::string_view::npos ? "--" : " ";
        text += piece;
    }
    return text;
}

// "yymmdd" of 008/00-05 as "yyyymmdd0000" (years 50-99 in the 1900s).
std::string EnteredDate(const std::string& fixed)
{
    // "061215" gives "200612150000" and "850101" gives "198501010000". These are twelve digits, as
    // many as CodeTerms keeps of an 005, so dates of creation and of change have the same shape
    // and compare correctly as text.
    if (fixed.size() < 6 || !std::all_of(fixed.begin(), fixed.begin() + 6, ::isdigit)) return "";
    const int year = std::stoi(fixed.substr(0, 2));
    return (year >= 50 ? "19" : "20") + fixed.substr(0, 6) + "0000";
}

// Blank, fill character and "#" stand for "nothing coded" and would only add useless terms.
bool IsCode(char c) { return c != ' ' && c != '|' && c != '#'; }

// The ISSN register's record categories: the digit at leader/07 and the
// abbreviation the search window's category limit sends.
const char* IssnCategoryAbbreviation(char digit)
{
    // The position is the digit: '3' gives "wrk". There is no entry for '7', which gives nullptr
    // just as a letter does.
    static const char* const kAbbreviations[] = {"fre", "leg", "val", "wrk", "reg", "can", "sup", nullptr, "req", "cnd"};
    return digit >= '0' && digit <= '9' ? kAbbreviations[digit - '0'] : nullptr;
}

// The code terms of a record (kCodeUses): leader/05-07, 007/00, 008 and 005,
// and the thesaurus (second indicator) of its subject fields.
std::vector<std::pair<int, std::string>> CodeTerms(const TMARCRec& rec, std::string& placeCode)
{
    // placeCode is a second result, set from an 008 that is long enough and otherwise left as the
    // caller had it. It isn't added to the terms because IndexData files it with the words of the
    // place.
    std::vector<std::pair<int, std::string>> terms;
    // Normalizes the code and skips empty and repeated ones, so callers below can add freely; an
    // 008 that names the same kind of contents twice gives one term.
    auto add = [&](int use, const std::string& text) {
        const std::string normalized = NormalizeTerm(text, use);
        if (normalized.empty()) return;
        for (const auto& [u, t] : terms)
            if (u == use && t == normalized) return;
        terms.emplace_back(use, normalized);
    };
    const std::string leader = rec.GetLeader();
    // Continuing resources: serials, integrating resources and the ISSN register's records.
    bool continuing = false;
    // Covers all the leader positions read below, of which 07 is the last.
    if (leader.size() >= 8) {
        if (IsCode(leader[6])) add(kUseTypeOfRecord, std::string(1, leader[6]));
        if (IsCode(leader[7])) add(kUseBibLevel, std::string(1, leader[7]));
        // An ISSN register record gets two terms for its level, the digit itself and the
        // abbreviation: '3' is found as "3" and as "wrk".
        if (const char* category = IssnCategoryAbbreviation(leader[7])) add(kUseBibLevel, category);
        continuing = leader[7] == 's' || leader[7] == 'i' || IssnCategoryAbbreviation(leader[7]) != nullptr;
        // These three filters are stored as a term "1" when they apply, so Search needs no special
        // case: asking for "1" is an ordinary exact match.
        if (leader[5] != 'p') add(kUseNoOrders, "1");
        if (leader[7] != 's') add(kUseNoCirculars, "1");
        if (leader[7] == 'a' || leader[7] == 'c' || leader[7] == 'm') add(kUseFonds, "1");
    }
    for (int i = 0; i < rec.GetTagCount(); ++i) {
        const TMARCTag* tag = rec.GetTag(i);
        if (!tag) continue;
        const int number = tag->GetTagNumber();
        if (number == 5 || number == 7 || number == 8) {
            const std::string raw = ControlFieldText(*tag);
            // Keeps year, month, day, hour and minute; the seconds are cut off. An 005 with
            // anything but digits in these twelve places gives no term.
            if (number == 5 && raw.size() >= 12 && std::all_of(raw.begin(), raw.begin() + 12, ::isdigit))
                add(kUseModifyDate, raw.substr(0, 12));
            if (number == 7 && !raw.empty() && IsCode(raw[0])) add(kUseCategoryOfMaterial, std::string(1, raw[0]));
            if (number == 7 && raw.size() >= 2 && IsCode(raw[0]) && IsCode(raw[1])) add(kUseMedium, raw.substr(0, 2));
            // The language at 35 to 37 is the last position read, so 38 characters cover all the
            // fixed offsets below, and an 008 that lost its last two is still used.
            if (number == 8 && raw.size() >= 38) {
                add(kUseCreateDate, EnteredDate(raw));
                // The second date counts when all four places are digits; "19uu" or blanks give no
                // term.
                const std::string date2 = raw.substr(11, 4);
                if (std::all_of(date2.begin(), date2.end(), ::isdigit)) add(kUseContextYear, date2);
                std::string place;
                // Drops the padding of two-letter codes: "fr " becomes "fr", "xxu" stays.
                for (char c : raw.substr(15, 3))
                    if (IsCode(c)) place += c;
                placeCode = place;
                // Up to four codes stand side by side here, and each becomes a term of its own.
                for (char c : raw.substr(24, 4))
                    if (IsCode(c)) add(kUseNatureOfContents, std::string(1, c));
                if (IsCode(raw[23])) add(kUseFormOfItem, std::string(1, raw[23]));
                add(kUseLanguage, raw.substr(35, 3));
                if (continuing) {
                    if (IsCode(raw[6])) add(kUsePublicationStatus, std::string(1, raw[6]));
                    // Tests for a blank and not with IsCode, which would throw away the "|" that
                    // is a value here.
                    if (raw[18] != ' ') add(kUseFrequency, std::string(1, raw[18]));
                }
            }
        } else if (number == 22 || number == 44) {
            // The ISSN centre of an ISSN, the ISO code of a country of publication.
            const char wanted = number == 22 ? '2' : 'c';
            for (int s = 0; s < tag->GetSubfieldCount(); ++s)
                if (tag->GetSubfieldCodeAt(s) == wanted)
                    add(number == 22 ? kUseIssnCentre : kUseIssnCountry, tag->GetSubfieldAt(s));
        } else if (number >= 600 && number < 700) {
            const std::string indicators = tag->GetIndicators();
            if (indicators.size() == 2 && std::isdigit(static_cast<unsigned char>(indicators[1])))
                add(kUseSubjectThesaurus, std::string(1, indicators[1]));
        }
    }
    return terms;
}

// Depends on the record text and the tables above alone. Index, Unindex and Proximity count on
// getting the same result for the same text. A record that can't be parsed raises an exception.
TIndexData IndexData(const std::string& isoText)
{
    auto rec = MakePartial<TMARCRec>();
    ParseRecord(*rec, isoText);
    std::map<int, std::vector<std::string>> fields;  // use -> field texts
    // Keyed by use and field text, the two things at hand when the terms are made below.
    std::map<std::pair<int, std::string>, std::string> written;  // a field text's display, where it differs
    TIndexData data;
    std::string title, author, date;
    for (int i = 0; i < rec->GetTagCount(); ++i) {
        const TMARCTag* tag = rec->GetTag(i);
        if (!tag) continue;
        const int number = tag->GetTagNumber();
        if (number < 10) {
            const std::string raw = ControlFieldText(*tag);
            if (number == 1) fields[kUseLocalNumber].push_back(raw);
            // 008/07-10 is the first choice for the sort date. Field 260 or 264 supplies it only
            // if no year was found before, so an 008 with 1998 and a 260 $c of "c1999" sort under
            // 1998.
            if (number == 8 && raw.size() >= 11 && date.empty()) date = YearOf(raw.substr(7, 4));
            continue;
        }
        for (const TFieldRule& rule : kRules) {
            if (rule.Tag != number) continue;
            std::string text = FieldText(*tag, rule.Codes);
            if (rule.Use == kUseDate) text = YearOf(text);
            if (text.empty()) continue;
            fields[rule.Use].push_back(text);
            // A subject as catalogued: its subdivisions after "--".
            if (rule.Use == kUseSubject) written[{rule.Use, text}] = SubjectDisplay(*tag);
            // A person's heading shows the name with its numbers, titles and
            // dates; the index keeps the name alone.
            if ((number == 100 || number == 700 || number == 600) && rule.Use != kUseSubject &&
                written.find({rule.Use, text}) == written.end())
                written[{rule.Use, text}] = FieldText(*tag, "abcdq");
            // The first 245 with text gives the sort key; later ones are still indexed.
            if (rule.Use == kUseTitle && number == 245 && title.empty()) title = text;
            if (rule.Use == kUseAuthor && author.empty() && (number == 100 || number == 110 || number == 111))
                author = text;
            if (rule.Use == kUseDate && date.empty()) date = text;
        }
        // The index over everything takes the lettered subfields of fields 100 and up; numbers
        // such as 010 or 020 have indexes of their own.
        if (number >= 100) {
            const std::string all = FieldText(*tag, "");
            if (!all.empty()) fields[kUseAny].push_back(all);
        }
    }
    // Makes the sort date searchable as well: in the example of 1998 and 1999 a search finds the
    // record under either year. If the date came from a 260 it is now listed twice, which the
    // check for seen texts below evens out.
    if (!date.empty()) fields[kUseDate].push_back(date);
    std::string placeCode;
    data.Terms = CodeTerms(*rec, placeCode);
    // The country of publication is searched beside the place's words.
    if (!placeCode.empty()) fields[kUsePlace].push_back(placeCode);
    // Pushes a column for every index, even an empty one, so that a position in Columns equals the
    // position in kIndexes.
    for (const TIndexDef& def : kIndexes) {
        std::string body;
        std::vector<std::string> seen;
        for (const std::string& text : fields[def.Use]) {
            const std::string normalized = NormalizeTerm(text, def.Use);
            if (normalized.empty()) continue;
            // One line a field. The word index treats the line end as a separator, and Proximity
            // splits the column at it to get the fields back.
            body += normalized + "\n";
            // A repeated text stays in the word column but makes no second term.
            if (std::find(seen.begin(), seen.end(), normalized) != seen.end()) continue;
            seen.push_back(normalized);
            // Whole records' texts are no use as terms: Search answers this use from the words
            // alone, and Scan refuses it.
            if (def.Use == kUseAny) continue;
            data.Terms.emplace_back(def.Use, normalized);
            const auto shown = written.find({def.Use, text});
            // emplace keeps an existing entry, so the first field to give a term also decides how
            // it is shown.
            data.Displays.emplace(std::make_pair(def.Use, normalized),
                                  DisplayForm(shown == written.end() ? text : shown->second));
        }
        data.Columns.push_back(std::move(body));
    }
    data.Title = NormalizeTerm(title, kUseTitle);
    data.Author = NormalizeTerm(author, kUseAuthor);
    data.Date = date;
    return data;
}

// "INSERT INTO words(<first>, u1, ...) VALUES(?, ?, ...)": a row, or with
// first "words, rowid" and 'delete' the removal of one (the table keeps no
// content, so a removal names the values the row was made with).
std::string WordsStatement(bool remove)
{
    // In both forms parameter 1 is the row id and the columns begin at 2, so Index and Unindex
    // bind alike.
    std::string sql = remove ? "INSERT INTO words(words, rowid" : "INSERT INTO words(rowid";
    std::string values = remove ? "'delete', ?" : "?";
    for (const TIndexDef& def : kIndexes) {
        sql += std::string(", ") + def.Column;
        values += ", ?";
    }
    return sql + ") VALUES(" + values + ")";
}

}  // namespace

// Writes a record's entries without clearing older ones: for a record already indexed, Unindex
// must come first or its terms would be there twice. The caller holds the lock and, so that the
// tables change together, a transaction.
void TCatalogue::Index(int64_t id, const std::string& isoText)
{
    // A record the authority index takes gets no words, terms or sort keys here.
    if (IndexAuthority(db_, id, isoText)) return;
    const TIndexData data = IndexData(isoText);
    TStatement term(db_, "INSERT INTO terms(use, term, record, display) VALUES(?, ?, ?, ?)");
    for (const auto& [use, text] : data.Terms) {
        // Code terms have no display text and are shown as they are stored.
        const auto display = data.Displays.find({use, text});
        term.Bind(1, use).Bind(2, text).Bind(3, id).Bind(4, display == data.Displays.end() ? text : display->second).Run();
    }
    TStatement words(db_, WordsStatement(false).c_str());
    words.Bind(1, id);
    for (size_t c = 0; c < data.Columns.size(); ++c) words.Bind(static_cast<int>(c) + 2, data.Columns[c]);
    words.Run();
    TStatement keys(db_, "UPDATE records SET title = ?, author = ?, date = ? WHERE id = ?");
    keys.Bind(1, data.Title).Bind(2, data.Author).Bind(3, data.Date).Bind(4, id).Run();
}

// Must run while the marc column still holds the text that was indexed, so before the UPDATE or
// DELETE of the record. A missing record is passed over.
void TCatalogue::Unindex(int64_t id)
{
    TStatement select(db_, "SELECT marc FROM records WHERE id = ?");
    select.Bind(1, id);
    if (!select.Step() || UnindexAuthority(db_, id)) return;
    // A contentless FTS5 table must be told the very values a row was made with; other values
    // leave wrong entries in the index. That is why a change in what IndexData returns needs a
    // rebuild through kIndexVersion.
    const TIndexData data = IndexData(select.Text(0));
    TStatement words(db_, WordsStatement(true).c_str());
    words.Bind(1, id);
    for (size_t c = 0; c < data.Columns.size(); ++c) words.Bind(static_cast<int>(c) + 2, data.Columns[c]);
    words.Run();
    TStatement terms(db_, "DELETE FROM terms WHERE record = ?");
    terms.Bind(1, id).Run();
}

int64_t TCatalogue::GetRecordCount()
{
    std::lock_guard lock(mutex_);
    // Counts all rows, authorities included, so it may be higher than the size of AllRecords.
    TStatement count(db_, "SELECT COUNT(*) FROM records");
    return count.Step() ? count.Int(0) : 0;
}

TRecordIds TCatalogue::AllRecords()
{
    std::lock_guard lock(mutex_);
    TStatement all(db_, "SELECT id FROM records WHERE id NOT IN (SELECT id FROM authorities) ORDER BY id");
    TRecordIds ids;
    while (all.Step()) ids.push_back(all.Int(0));
    return ids;
}

// Sends the query to the index that can answer it: record numbers first, then authorities and
// holdings, then the copies, and last the terms or words tables. Results come from SQL in order of
// record id. A use or relation that can't be served raises ESearchError; a query that merely finds
// nothing gives an empty list.
TRecordIds TCatalogue::Search(const TTermQuery& original)
{
    TTermQuery query = original;
    query.Use = IndexOfUse(query.Use);
    if (query.Use == kUseBibId || query.Use == kUseAuthId) {
        int64_t id = -1;
        {
            // The lock covers the lookup alone and is released before SearchAuthorities gets the
            // catalogue.
            std::lock_guard lock(mutex_);
            id = RecordOfControlNumberLocked(query.Term);
        }
        // An authority's 001 is in the authorities' own index.
        if (id < 0 && query.Use == kUseAuthId) return SearchAuthorities(*this, query);
        return id < 0 ? TRecordIds() : TRecordIds{id};
    }
    if (query.Use == kUseParallelAuthority) return SearchAuthorities(*this, query);
    if (query.Use == kUseHoldingsId) {
        // The record's own number: the digits at the end of the term ("ocm4711" is 4711).
        size_t start = query.Term.size();
        while (start > 0 && std::isdigit(static_cast<unsigned char>(query.Term[start - 1]))) --start;
        const std::string digits = query.Term.substr(start);
        // Any number of 18 digits fits into 64 bits, so stoll can't overflow.
        if (digits.empty() || digits.size() > 18) return {};
        std::lock_guard lock(mutex_);
        TStatement select(db_, query.Use == kUseHoldingsId ? "SELECT record FROM holdings WHERE id = ?"
                                                           : "SELECT id FROM records WHERE id = ?");
        select.Bind(1, static_cast<int64_t>(std::stoll(digits)));
        TRecordIds ids;
        if (select.Step()) ids.push_back(select.Int(0));
        return ids;
    }
    // The relation is used below as a position in kRelations, so it is checked here. The record
    // number searches above don't look at it.
    if (query.Relation < 1 || query.Relation > 5) throw ESearchError(117, std::to_string(query.Relation));
    if (IsOneOf(kCopyUses, query.Use)) return SearchCopies(query);
    const bool code = IsOneOf(kCodeUses, query.Use);
    const char* column = ColumnOf(query.Use);
    if (!column && !code) throw ESearchError(114, std::to_string(original.Use));
    const std::string term = NormalizeTerm(query.Term, query.Use);
    // A term of punctuation alone finds all titles. This stands before the lock because AllRecords
    // takes it itself.
    if (term.empty()) return AllRecords();

    std::lock_guard lock(mutex_);
    TRecordIds ids;
    // The terms table holds whole field texts and serves whatever concerns the field as a whole:
    // its beginning, its full text, a mask on the left, less or greater. Codes, numbers and dates
    // are compared whole too. Plain word searches and the index over everything go to the words
    // table.
    const bool useTerms = code || (query.Use != kUseAny &&
                          (query.FirstInField || query.CompleteField || query.LeftTruncation || query.Relation != 3 ||
                           query.Use == kUseIsbn || query.Use == kUseIssn || query.Use == kUseDate));
    if (useTerms) {
        std::string sql = "SELECT DISTINCT record FROM terms WHERE use = ? AND ";
        std::string operand = term;
        // The position is the query's relation; the empty entry fills position 0, which the check
        // above keeps out.
        static const char* kRelations[] = {"", "term < ?", "term <= ?", "term = ?", "term >= ?", "term > ?"};
        if (query.Relation != 3) {
            sql += kRelations[query.Relation];
        } else if (query.LeftTruncation || query.RightTruncation || (query.FirstInField && !query.CompleteField)) {
            sql += "term LIKE ? ESCAPE '\\'";
            // Examples for the term cats: first in field gives "cats%", a mask on the left gives
            // "%cats%", and the same with the complete field wanted gives "%cats", which must then
            // end there.
            operand = (query.LeftTruncation ? "%" : "") + EscapeLike(term) +
                      (query.RightTruncation || !query.CompleteField ? "%" : "");
        } else {
            sql += kRelations[3];
        }
        sql += " ORDER BY record";
        TStatement select(db_, sql.c_str());
        select.Bind(1, query.Use).Bind(2, operand);
        while (select.Step()) ids.push_back(select.Int(0));
        return ids;
    }
    // Only the index over everything gets here with a mask on the left, and FTS5 can match the
    // beginning of a word but not its end.
    if (query.LeftTruncation) throw ESearchError(120, "");
    std::vector<std::string> words = SplitWords(term);
    std::string match;
    // For "black cats" on the title with right truncation a phrase gives u4 : "black cats" *, and
    // single words give u4 : "black" AND u4 : "cats" *. The star applies to the last word alone,
    // and without a phrase the words may stand anywhere in the column.
    if (query.Phrase) {
        match = std::string(column) + " : " + QuoteWord(term) + (query.RightTruncation ? " *" : "");
    } else {
        for (size_t i = 0; i < words.size(); ++i) {
            if (i) match += " AND ";
            match += std::string(column) + " : " + QuoteWord(words[i]);
            if (query.RightTruncation && i + 1 == words.size()) match += " *";
        }
    }
    TStatement select(db_, "SELECT rowid FROM words WHERE words MATCH ? ORDER BY rowid");
    select.Bind(1, match);
    while (select.Step()) ids.push_back(select.Int(0));
    return ids;
}

// The filters on copies: the item's location, its collection group (the
// institution of its location), its item class and its circular status (1
// for use in the library, loan period 0; 2 for lending).
TRecordIds TCatalogue::SearchCopies(const TTermQuery& query)
{
    if (query.Relation != 3) throw ESearchError(117, std::to_string(query.Relation));
    const std::string digits = NormalizeTerm(query.Term, query.Use);
    // Values are plain numbers of at most nine digits; anything else matches no copy and is no
    // error.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return {};
    const int64_t value = std::stoll(digits);
    std::string sql = "SELECT DISTINCT record FROM items WHERE ";
    std::vector<int64_t> operands;
    switch (query.Use) {
    case kUseLocation:
        sql += "location = ?";
        operands.push_back(value);
        break;
    case kUseCollectionGroup:
        // The -1 keeps the list valid SQL when no location belongs to the institution. Institution
        // 1 gives "location IN (-1, ?, ?)" with 10000 and 10001.
        sql += "location IN (-1";
        for (size_t i = 0; i < std::size(kDemoLocations); ++i) {
            if (kDemoInstitutions[i] != value) continue;
            sql += ", ?";
            operands.push_back(kDemoLocations[i]);
        }
        sql += ")";
        break;
    case kUseItemClass:
        sql += "item_class = ?";
        operands.push_back(value);
        break;
    default:  // circular status
        if (value != 1 && value != 2) return {};
        sql += value == 1 ? "loan_period = 0" : "loan_period > 0";
        break;
    }
    // Operands were gathered in the order of their question marks, which is the order they are
    // bound in below.
    sql += " ORDER BY record";
    std::lock_guard lock(mutex_);
    TStatement select(db_, sql.c_str());
    for (size_t i = 0; i < operands.size(); ++i) select.Bind(static_cast<int>(i) + 1, operands[i]);
    TRecordIds ids;
    while (select.Step()) ids.push_back(select.Int(0));
    return ids;
}

// Narrows candidates to the records where the two words stand close enough within one field. The
// word index can't tell positions back, so each candidate is read and its columns are computed
// again; the cost grows with the number of candidates. Their order is kept.
TRecordIds TCatalogue::Proximity(const TTermQuery& left, const TTermQuery& right, int distance, int relation,
                                 bool ordered, const TRecordIds& candidates)
{
    const int use = IndexOfUse(left.Use);
    const char* column = ColumnOf(use);
    // Both words must belong to the same index after mapping; a title word near an author word is
    // refused.
    if (!column || use != IndexOfUse(right.Use) || relation < 1 || relation > 3) throw ESearchError(129, "");
    // Position in kIndexes, which is also the position in TIndexData::Columns.
    const size_t columnIndex = static_cast<size_t>(std::find_if(std::begin(kIndexes), std::end(kIndexes),
                                                                [&](const TIndexDef& d) { return d.Use == use; }) -
                                                   std::begin(kIndexes));
    // One word each (the first of the term); a trailing mask or right
    // truncation matches the word's beginning.
    auto wordOf = [use](const TTermQuery& query) {
        const std::vector<std::string> words = SplitWords(NormalizeTerm(query.Term, use));
        return words.empty() ? std::string() : words.front();
    };
    const std::string leftWord = wordOf(left), rightWord = wordOf(right);
    if (leftWord.empty() || rightWord.empty()) return {};
    auto matches = [](const std::string& word, const std::string& wanted, bool truncated) {
        return truncated ? word.compare(0, wanted.size(), wanted) == 0 : word == wanted;
    };
    // Counts the words in between: in "black and white cats" black is at 0 and white at 2, so one
    // word lies between them. Relation 1 wants fewer than distance, 2 at most and 3 exactly that
    // many; neighbours have 0.
    auto near = [&](int leftPosition, int rightPosition) {
        if (ordered && rightPosition <= leftPosition) return false;
        const int between = std::abs(rightPosition - leftPosition) - 1;
        return relation == 1 ? between < distance : relation == 2 ? between <= distance : between == distance;
    };
    TRecordIds ids;
    for (int64_t id : candidates) {
        const std::string iso = GetRecord(id);
        // The lock is taken anew for each record, so one may have been deleted since the search;
        // it is passed over.
        if (iso.empty()) continue;
        const TIndexData data = IndexData(iso);
        std::istringstream fields(data.Columns[columnIndex]);
        bool found = false;
        // Each line is one field, so the end of one and the beginning of the next don't count as
        // near.
        for (std::string field; !found && std::getline(fields, field);) {
            const std::vector<std::string> words = SplitWords(field);
            std::vector<int> lefts, rights;
            for (size_t i = 0; i < words.size(); ++i) {
                if (matches(words[i], leftWord, left.RightTruncation)) lefts.push_back(static_cast<int>(i));
                if (matches(words[i], rightWord, right.RightTruncation)) rights.push_back(static_cast<int>(i));
            }
            // One word can match both sides, such as "cats" for a truncated "cat" and for "cats";
            // unequal positions are demanded so that a word isn't near itself.
            for (int l : lefts)
                for (int r : rights)
                    if (l != r && near(l, r)) found = true;
        }
        if (found) ids.push_back(id);
    }
    return ids;
}

std::string TCatalogue::GetRecord(int64_t id)
{
    std::lock_guard lock(mutex_);
    TStatement select(db_, "SELECT marc FROM records WHERE id = ?");
    select.Bind(1, id);
    // An empty text means there is no such record; GetRecordText and Proximity test for that.
    return select.Step() ? select.Text(0) : std::string();
}

std::string TCatalogue::GetRecordText(int64_t id)
{
    // GetRecord takes and releases the lock itself, so it comes before the lock below.
    const std::string iso = GetRecord(id);
    if (iso.empty()) return "";
    std::lock_guard lock(mutex_);
    auto rec = MakePartial<TMARCRec>();
    ParseRecord(*rec, iso);
    std::string text = rec->GetLeader() + "\n";
    for (int i = 0; i < rec->GetTagCount(); ++i) {
        const TMARCTag* tag = rec->GetTag(i);
        if (!tag) continue;
        // A data field reads "245 10 $a Cats", a control field the tag, a blank and its text.
        std::string line = tag->GetTagCode() + " ";
        if (tag->GetTagNumber() < 10) {
            line += ControlFieldText(*tag);
        } else {
            line += tag->GetIndicators();
            for (int s = 0; s < tag->GetSubfieldCount(); ++s)
                line += std::string(" $") + tag->GetSubfieldCodeAt(s) + " " + tag->GetSubfieldAt(s);
        }
        text += line + "\n";
    }
    return text;
}

// Returns up to before terms ahead of the start and fills up to count with the terms from the
// start on, in ascending order with the number of records of each.
std::vector<TScanEntry> TCatalogue::Scan(int requestedUse, const std::string& start, int before, int count,
                                         int& position)
{
    const int use = IndexOfUse(requestedUse);
    if (!ColumnOf(use) || use == kUseAny) throw ESearchError(114, std::to_string(requestedUse));
    const std::string term = NormalizeTerm(start, use);
    std::lock_guard lock(mutex_);
    std::vector<TScanEntry> entries;
    if (before > 0) {
        // Reading downwards makes LIMIT pick the nearest terms; inserting each at the front turns
        // them round again.
        TStatement select(db_,
                          "SELECT term, COUNT(DISTINCT record) FROM terms WHERE use = ? AND term < ?"
                          " GROUP BY term ORDER BY term DESC LIMIT ?");
        select.Bind(1, use).Bind(2, term).Bind(3, before);
        while (select.Step()) entries.insert(entries.begin(), TScanEntry{select.Text(0), select.Int(1)});
    }
    // Counted from 1, the place of the first term not below the start. With before 2, count 5 and
    // a single earlier term, position is 2 and four terms are asked for next. If nothing follows,
    // it points one past the last entry.
    position = static_cast<int>(entries.size()) + 1;
    const int after = count - static_cast<int>(entries.size());
    if (after > 0) {
        TStatement select(db_,
                          "SELECT term, COUNT(DISTINCT record) FROM terms WHERE use = ? AND term >= ?"
                          " GROUP BY term ORDER BY term LIMIT ?");
        select.Bind(1, use).Bind(2, term).Bind(3, after);
        while (select.Step()) entries.push_back(TScanEntry{select.Text(0), select.Int(1)});
    }
    return entries;
}

TRecordIds TCatalogue::Sort(const TRecordIds& ids, TSortKey key, bool descending)
{
    std::lock_guard lock(mutex_);
    const char* sql = key == TSortKey::Title        ? "SELECT title FROM records WHERE id = ?"
                      : key == TSortKey::Author     ? "SELECT author FROM records WHERE id = ?"
                      : key == TSortKey::CallNumber ? "SELECT u20 FROM words WHERE rowid = ?"
                                                    : "SELECT date FROM records WHERE id = ?";
    TStatement select(db_, sql);
    std::vector<std::pair<std::string, int64_t>> keyed;
    keyed.reserve(ids.size());
    for (int64_t id : ids) {
        select.Bind(1, id);
        // A record that has gone gets an empty key and stays in the list.
        keyed.emplace_back(select.Step() ? select.Text(0) : std::string(), id);
        // A statement must be reset before SQLite accepts new values for it.
        select.Reset();
    }
    // Equal keys keep the order they came in, in both directions, so sorting by one key after
    // another works. The comparison is by octets; titles and authors are stored in lower case, so
    // capitals don't matter for ASCII letters.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    TRecordIds sorted;
    for (const auto& item : keyed) sorted.push_back(item.second);
    return sorted;
}

namespace {

// The record with the number in 001; empty when the octets are no record.
std::string WithControlNumber(const std::string& isoText, const std::string& number)
{
    // StoreRecord and StoreHoldings have parsed the text before they call this, so they don't
    // store the empty result.
    std::optional<TIsoRecord> record = ParseIso(isoText);
    if (!record) return "";
    record->Set("001", number);
    return BuildIso(*record);
}

// The title a holdings record belongs to: the number in its 004.
int64_t LinkedTitle(const std::string& isoText)
{
    // Gathers all digits of the field, so "ocm 4711" gives 4711. The result is taken as a record
    // id, and -1 stands for no field, no digits or more than 18.
    std::optional<TIsoRecord> record = ParseIso(isoText);
    const TIsoField* link = record ? record->Find("004") : nullptr;
    if (!link) return -1;
    std::string digits;
    for (char c : link->Data)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() || digits.size() > 18 ? -1 : std::stoll(digits);
}

}  // namespace

int64_t TCatalogue::RecordOfControlNumber(const std::string& text)
{
    std::lock_guard lock(mutex_);
    return RecordOfControlNumberLocked(text);
}

// Tries three readings in turn: a record whose own 001 reads as the text, then the record with the
// id at the end of the text, then a 001 that begins with the number. The order matters: for "12" a
// record whose 001 is 12 goes before the record with id 12. The caller holds the lock.
int64_t TCatalogue::RecordOfControlNumberLocked(const std::string& text)
{
    const std::string term = NormalizeTerm(text, kUseLocalNumber);
    if (const int64_t own = OwnControlNumber(db_, text); own >= 0) return own;
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    const std::string digits = text.substr(start);
    if (digits.empty() || digits.size() > 18) return -1;
    TStatement select(db_, "SELECT id FROM records WHERE id = ?");
    select.Bind(1, static_cast<int64_t>(std::stoll(digits)));
    if (select.Step()) return select.Int(0);
    // A loaded record keeps a control number such as "95008884 /AC", of
    // which an order line keeps the number in front as its record's number:
    // that number names the record too.
    if (term != digits) return -1;
    TStatement led(db_, "SELECT DISTINCT terms.record, records.marc FROM terms JOIN records"
                        " ON records.id = terms.record WHERE terms.use = ? AND terms.term >= ? AND terms.term < ?"
                        " ORDER BY terms.record");
    // The character after the blank is "!", so this range holds just the terms that begin with the
    // number and a blank. "95008884 /AC" is stored as "95008884 ac" and is found, while
    // "950088841" is not.
    led.Bind(1, static_cast<int64_t>(kUseLocalNumber)).Bind(2, term + " ").Bind(3, term + "!");
    while (led.Step()) {
        const std::optional<TIsoRecord> record = ParseIso(led.Text(1));
        const TIsoField* control = record ? record->Find("001") : nullptr;
        // An 035 puts terms into the same index, so the record's 001 is checked again.
        if (control && NormalizeTerm(control->Data, kUseLocalNumber).rfind(term + " ", 0) == 0) return led.Int(0);
    }
    return -1;
}

bool TCatalogue::HasRecord(int64_t id)
{
    std::lock_guard lock(mutex_);
    TStatement select(db_, "SELECT 1 FROM records WHERE id = ?");
    select.Bind(1, id);
    return select.Step();
}

// Adds a record when id is negative, else replaces the one with that id; returns the id, or -1
// when there is nothing to replace. The 001 is chosen in this order: the one the old record has,
// with keepControlNumber the one in the text, and last the id.
int64_t TCatalogue::StoreRecord(int64_t id, const std::string& isoText, bool keepControlNumber)
{
    // Refused by exception before the lock and the transaction are taken.
    if (!ParseIso(isoText)) throw ESearchError(1, "the record is no ISO 2709 record");
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    // A replaced record keeps the control number it has: others name it by
    // that number (an order line, a holdings record's 004, a publisher's
    // reminders), and a record sent again after a lost answer still finds it.
    std::string number;
    if (id < 0) {
        // The row is made first because its id may become the control number; the final text
        // follows in the UPDATE below.
        TStatement insert(db_, "INSERT INTO records(marc) VALUES(?)");
        insert.BindBlob(1, isoText).Run();
        id = sqlite3_last_insert_rowid(db_);
    } else {
        TStatement select(db_, "SELECT marc FROM records WHERE id = ?");
        select.Bind(1, id);
        if (!select.Step()) return -1;
        const std::optional<TIsoRecord> old = ParseIso(select.Text(0));
        if (const TIsoField* control = old ? old->Find("001") : nullptr) number = control->Data;
        // Has to happen now, while the old text is still in the table.
        Unindex(id);
    }
    if (number.empty() && keepControlNumber) {
        const std::optional<TIsoRecord> parsed = ParseIso(isoText);
        if (const TIsoField* control = parsed ? parsed->Find("001") : nullptr) number = control->Data;
    }
    // With id 57, a new record gets 57 as its 001 unless keepControlNumber is set and the text
    // brings a number.
    const std::string stored = WithControlNumber(isoText, number.empty() ? std::to_string(id) : number);
    TStatement update(db_, "UPDATE records SET marc = ? WHERE id = ?");
    update.BindBlob(1, stored).Bind(2, id).Run();
    Index(id, stored);
    transaction.Commit();
    return id;
}

bool TCatalogue::DeleteRecord(int64_t id)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    if (!Exists(db_, "SELECT 1 FROM records WHERE id = ?", id)) return false;
    // Reads the record's text, so it goes before the deletion.
    Unindex(id);
    // The statements run in this order. The marks of the holdings are found through the holdings
    // table and must go before its rows do.
    RunWithId(db_, {"DELETE FROM records WHERE id = ?",
                    "DELETE FROM masked_holdings WHERE holdings IN (SELECT id FROM holdings WHERE record = ?)",
                    "DELETE FROM holdings WHERE record = ?",
                    "DELETE FROM items WHERE record = ?", "DELETE FROM masked WHERE record = ?"}, id);
    transaction.Commit();
    return true;
}

// The title comes from the record's own 004, not from the caller. Returns -1 when that title
// doesn't exist or when there are no holdings with the id given. Unlike in StoreRecord, the 001 is
// the holdings id in every case.
int64_t TCatalogue::StoreHoldings(int64_t id, const std::string& isoText)
{
    if (!ParseIso(isoText)) throw ESearchError(1, "the record is no ISO 2709 record");
    const int64_t title = LinkedTitle(isoText);
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    if (title < 0 || !Exists(db_, "SELECT 1 FROM records WHERE id = ?", title)) return -1;
    if (id < 0) {
        // The column may not be NULL, so an empty text holds the place until the id is known.
        TStatement insert(db_, "INSERT INTO holdings(record, marc) VALUES(?, '')");
        insert.Bind(1, title).Run();
        id = sqlite3_last_insert_rowid(db_);
    } else {
        if (!Exists(db_, "SELECT 1 FROM holdings WHERE id = ?", id)) return -1;
    }
    TStatement update(db_, "UPDATE holdings SET record = ?, marc = ? WHERE id = ?");
    update.Bind(1, title).BindBlob(2, WithControlNumber(isoText, std::to_string(id))).Bind(3, id).Run();
    // If the new 004 names another title, the copies move there with their holdings.
    TStatement items(db_, "UPDATE items SET record = ? WHERE holdings = ?");
    items.Bind(1, title).Bind(2, id).Run();
    transaction.Commit();
    return id;
}

bool TCatalogue::DeleteHoldings(int64_t id)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    if (!Exists(db_, "SELECT 1 FROM holdings WHERE id = ?", id)) return false;
    // Removes the copies that hang on these holdings; copies of the title without holdings stay.
    RunWithId(db_, {"DELETE FROM holdings WHERE id = ?", "DELETE FROM items WHERE holdings = ?",
                    "DELETE FROM masked_holdings WHERE holdings = ?"}, id);
    transaction.Commit();
    return true;
}

namespace {

// Sets or clears a mark row of an existing record, in one transaction.
bool SetMark(sqlite3* db, const char* existsSql, const char* insertSql, const char* deleteSql, int64_t id, bool set)
{
    // Setting a mark twice or clearing one that isn't set changes nothing and still returns true;
    // false means the record or holdings don't exist.
    TTransaction transaction(db);
    if (!Exists(db, existsSql, id)) return false;
    TStatement change(db, set ? insertSql : deleteSql);
    change.Bind(1, id).Run();
    transaction.Commit();
    return true;
}

}  // namespace

bool TCatalogue::SetMasked(int64_t id, bool masked)
{
    std::lock_guard lock(mutex_);
    return SetMark(db_, "SELECT 1 FROM records WHERE id = ?", "INSERT OR IGNORE INTO masked(record) VALUES(?)",
                   "DELETE FROM masked WHERE record = ?", id, masked);
}

int64_t TCatalogue::TitleOfHoldings(int64_t id)
{
    std::lock_guard lock(mutex_);
    TStatement select(db_, "SELECT record FROM holdings WHERE id = ?");
    select.Bind(1, id);
    return select.Step() ? select.Int(0) : -1;
}

bool TCatalogue::SetHoldingsMasked(int64_t id, bool masked)
{
    std::lock_guard lock(mutex_);
    return SetMark(db_, "SELECT 1 FROM holdings WHERE id = ?", "INSERT OR IGNORE INTO masked_holdings(holdings) VALUES(?)",
                   "DELETE FROM masked_holdings WHERE holdings = ?", id, masked);
}

// Gathers all there is about a title's copies under one lock, so holdings and items fit together.
// An unknown title gives an empty result, not an error.
TTitleCopies TCatalogue::GetCopies(int64_t id)
{
    std::lock_guard lock(mutex_);
    TTitleCopies copies;
    TStatement masked(db_, "SELECT 1 FROM masked WHERE record = ?");
    masked.Bind(1, id);
    copies.Masked = masked.Step();
    TStatement holdings(db_,
                        "SELECT id, marc, id IN (SELECT holdings FROM masked_holdings) FROM holdings"
                        " WHERE record = ? ORDER BY id");
    holdings.Bind(1, id);
    // Holds positions, not pointers, because the vector moves its elements as it grows.
    std::map<int64_t, size_t> byId;
    while (holdings.Step()) {
        byId[holdings.Int(0)] = copies.Holdings.size();
        copies.Holdings.push_back({holdings.Int(0), holdings.Text(1), {}, holdings.Int(2) != 0});
    }
    ReadHoldingsStates(db_, copies.Holdings);
    TStatement items(db_,
                     "SELECT id, holdings, barcode, location, shelf, copy, call_number, item_class, flags,"
                     " loan_period FROM items WHERE record = ? ORDER BY id");
    items.Bind(1, id);
    while (items.Step()) {
        TItemCopy item = ReadItem(items);
        ReadItemDetails(db_, item);
        // The item goes into the title's full list and, as a second copy, under its holdings. One
        // without holdings, or whose holdings belong to no entry here, appears in the full list
        // alone.
        copies.Items.push_back(item);
        const auto found = byId.find(item.Holdings);
        if (found != byId.end()) copies.Holdings[found->second].Items.push_back(item);
    }
    return copies;
}

// Takes neither lock nor transaction; StoreItem and AddDemoCopies hold both when they call it. The
// holdings number is written as given, so a negative one needs the correction made in StoreItem.
int64_t TCatalogue::AddItem(int64_t record, int64_t holdings, const TItemCopy& item)
{
    TStatement insert(db_,
                      "INSERT INTO items(record, holdings, barcode, location, shelf, copy, call_number, item_class,"
                      " flags, loan_period) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, record).Bind(2, holdings).Bind(3, item.Barcode).Bind(4, item.Location);
    insert.Bind(5, item.ShelfLocation).Bind(6, item.Copy).Bind(7, item.CallNumber).Bind(8, item.ItemClass);
    insert.Bind(9, item.Flags).Bind(10, item.LoanPeriod).Run();
    return sqlite3_last_insert_rowid(db_);
}

// Adds a copy when id is negative, else rewrites the one with that id. When rewriting, title isn't
// used: the copy stays with its title and its holdings even if the location changes.
int64_t TCatalogue::StoreItem(int64_t id, int64_t title, const TItemCopy& item)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    if (id < 0) {
        if (!Exists(db_, "SELECT 1 FROM records WHERE id = ?", title)) return -1;
        int64_t holdings = -1;
        // A new copy joins the holdings that another copy of the title at the same location
        // already has, the lowest number first.
        TStatement place(db_,
                         "SELECT holdings FROM items WHERE record = ? AND location = ? AND holdings IS NOT NULL"
                         " ORDER BY holdings LIMIT 1");
        place.Bind(1, title).Bind(2, item.Location);
        if (place.Step()) holdings = place.Int(0);
        id = AddItem(title, holdings, item);
        if (holdings < 0) {
            // AddItem wrote -1, and it must become NULL: the search for holdings above skips NULL,
            // while a -1 would sort first there and hide the real number.
            TStatement none(db_, "UPDATE items SET holdings = NULL WHERE id = ?");
            none.Bind(1, id).Run();
        }
    } else {
        TStatement update(db_,
                          "UPDATE items SET barcode = ?, location = ?, shelf = ?, copy = ?, call_number = ?,"
                          " item_class = ?, flags = ?, loan_period = ? WHERE id = ?");
        update.Bind(1, item.Barcode).Bind(2, item.Location).Bind(3, item.ShelfLocation).Bind(4, item.Copy);
        update.Bind(5, item.CallNumber).Bind(6, item.ItemClass).Bind(7, item.Flags).Bind(8, item.LoanPeriod);
        update.Bind(9, id).Run();
        // SQLite counts the rows matched, even if their values stay the same, so 0 means there is
        // no such item.
        if (sqlite3_changes(db_) == 0) return -1;
    }
    transaction.Commit();
    return id;
}

bool TCatalogue::DeleteItem(int64_t id)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    TStatement remove(db_, "DELETE FROM items WHERE id = ?");
    remove.Bind(1, id).Run();
    // Taken straight after the DELETE, as the count is that of the latest change on the
    // connection.
    const bool removed = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return removed;
}

std::optional<TItemCopy> TCatalogue::GetItem(int64_t id)
{
    std::lock_guard lock(mutex_);
    TStatement items(db_,
                     "SELECT id, holdings, barcode, location, shelf, copy, call_number, item_class, flags,"
                     " loan_period, record FROM items WHERE id = ?");
    items.Bind(1, id);
    if (!items.Step()) return std::nullopt;
    // Fills in the columns of the items table alone; GetCopies adds to that with ReadItemDetails.
    return ReadItem(items);
}

// Gives holdings and copies to titles that have none, so a second run leaves them alone. All
// values follow from the record id, which makes the demo data the same each time. Returns the
// number of titles supplied.
int TCatalogue::AddDemoCopies()
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    TStatement titles(db_, "SELECT id, marc FROM records WHERE id NOT IN (SELECT record FROM holdings)"
                           " AND id NOT IN (SELECT id FROM authorities) ORDER BY id");
    TStatement insert(db_, "INSERT INTO holdings(record, marc) VALUES(?, ?)");
    TStatement update(db_, "UPDATE holdings SET marc = ? WHERE id = ?");
    int count = 0;
    while (titles.Step()) {
        const int64_t id = titles.Int(0);
        const std::optional<TIsoRecord> bib = ParseIso(titles.Text(1));
        std::string callNumber = bib ? bib->Subfield("050", 'a') + " " + bib->Subfield("050", 'b') : "";
        // Joining two missing subfields leaves a single blank, hence the test for one character or
        // less. After 050 comes 090 $a, and then a made-up number such as "DEMO 3".
        if (callNumber.size() <= 1) callNumber = bib ? bib->Subfield("090", 'a') : "";
        if (callNumber.size() <= 1) callNumber = "DEMO " + std::to_string(id);
        // Worked for id 3: two holdings, at positions 0 and 1 and so at 10000 and 10001, with one
        // and two items; the copies are numbered 1 to 3 across both.
        const int holdingsCount = 1 + static_cast<int>(id % 2);
        int copy = 0;
        for (int h = 0; h < holdingsCount; ++h) {
            const size_t place = static_cast<size_t>(id + h) % std::size(kDemoLocations);
            const int location = kDemoLocations[place];
            // The MARC text names the holdings id in its 001, so the row is made empty and filled
            // in below.
            insert.Bind(1, id).BindBlob(2, "").Run();
            const int64_t holdingsId = sqlite3_last_insert_rowid(db_);
            TIsoRecord marc;
            marc.Leader = "00000nx  a2200000un 4500";
            marc.Set("001", std::to_string(holdingsId));
            marc.Set("004", std::to_string(id));
            marc.Set("008", "0612150u    8   4001uueng0000000");
            marc.Fields.push_back({"852", DataField("0 ", {{'a', std::to_string(kDemoInstitutions[place])},
                                                           {'b', std::to_string(location)},
                                                           {'h', callNumber}})});
            update.BindBlob(1, BuildIso(marc)).Bind(2, holdingsId).Run();
            const int items = 1 + static_cast<int>((id + h) % 3);
            for (int n = 0; n < items; ++n) {
                TItemCopy item;
                item.Copy = ++copy;
                char barcode[32];
                // Two digits, the id with seven places and the copy with two: id 3, copy 2 gives
                // "39000000302". As copy counts on through all holdings of a title, two of its
                // items don't share a barcode.
                std::snprintf(barcode, sizeof barcode, "39%07lld%02d", static_cast<long long>(id), item.Copy);
                item.Barcode = barcode;
                item.Location = location;
                item.ShelfLocation = location;
                item.CallNumber = callNumber;
                item.ItemClass = 1 + static_cast<int>((id + n) % 3);
                // A period of 0 makes the copies at 20000 the ones for use in the library, which
                // SearchCopies finds as status 1; the others lend for 28 and are status 2.
                item.LoanPeriod = location == 20000 ? 0 : 28;
                item.Flags = location == 20000 ? "NNYNN" : "YNNNN";
                AddItem(id, holdingsId, item);
            }
        }
        ++count;
    }
    transaction.Commit();
    return count;
}

// Adds the user or, if the name exists, replaces the other three values. The hash is stored as it
// comes; making it is the caller's part.
void TCatalogue::SetUser(const TUser& user)
{
    std::lock_guard lock(mutex_);
    TTransaction transaction(db_);
    TStatement upsert(db_,
                      "INSERT INTO users(name, hash, must_change, profile) VALUES(?, ?, ?, ?)"
                      " ON CONFLICT(name) DO UPDATE SET hash = excluded.hash,"
                      " must_change = excluded.must_change, profile = excluded.profile");
    upsert.Bind(1, user.Name).Bind(2, user.PasswordHash).Bind(3, user.MustChangePassword ? 1 : 0).Bind(4, user.Profile);
    upsert.Run();
    transaction.Commit();
}

std::optional<TUser> TCatalogue::FindUser(const std::string& name)
{
    std::lock_guard lock(mutex_);
    // Names compare octet by octet, so upper and lower case are different users.
    TStatement select(db_, "SELECT name, hash, must_change, profile FROM users WHERE name = ?");
    select.Bind(1, name);
    if (!select.Step()) return std::nullopt;
    return TUser{select.Text(0), select.Text(1), select.Int(2) != 0, select.Text(3)};
}

}  // namespace halvex::server
