/*
 * Answers heading searches from an in-memory table that joins the indexed terms of titles with the
 * headings of authority records. Table() keeps one such table per catalogue and builds it again
 * when the record count or the authority stamp has moved. A result id is a row's position plus
 * one, so it has meaning only for the table it was found in: searches check that the table is
 * current, while HeadingProximity and PresentHeading take the cached one. The link searches lead
 * from a heading id to titles or authorities, and PresentedAuthority writes title counts into
 * outgoing authority records.
 */
#include "server/catalogue/heading_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue/authority_store.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// The row's result id is added to this, so a fifth row without an authority gets 500000005. Such
// an id follows the row's position and can change when the table is built again.
constexpr int64_t kOwnIdBase = 500000000;
constexpr int kUseHeadingId = 12;
// Term "1": the headings that have an authority record of their own; "0":
// those that have none.
constexpr int kUseHasAuthority = 12172;
constexpr int kUsePrinter = 12164;
constexpr int kUseUserDefined = 2009;
// Optional first byte of a term that holds an id; IdOfTerm strips it.
constexpr char kCodedTerm = '\x01';
// SearchHeadings compares this with the normalized term, so it has to be spelled as NormalizeTerm
// leaves it.
constexpr const char* kPlaceholder = "bztzq";
// The heading uses and the index each one reads (0: none on the stand-in).
constexpr std::pair<int, int> kHeadingIndexes[] = {
    {kUseAuthor, kUseAuthor}, {kUseTitle, kUseTitle},   {kUseSubject, kUseSubject},
    {kUsePublisherOwn, kUsePublisher}, {kUsePrinter, 0}, {kUseUserDefined, 0},
};

using TSubfields = std::vector<std::pair<char, std::string>>;

// A surrogate diagnostic record of the Bib-1 set.
TBERValue HeadingDiagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

// Splits field data at each 0x1f: the byte after it is the code, the rest up to the next 0x1f the
// value. What precedes the first one, the indicators, is dropped. Two blanks, 0x1f, "aShips",
// 0x1f, "xHistory" give ('a', "Ships") and ('x', "History").
TSubfields SubfieldsOf(const std::string& data)
{
    TSubfields out;
    size_t at = data.find('\x1f');
    while (at != std::string::npos && at + 1 < data.size()) {
        const size_t next = data.find('\x1f', at + 1);
        // The loop condition guarantees a code byte, so at + 2 is at most data.size(), which
        // substr accepts; a code at the very end gets an empty value.
        out.emplace_back(data[at + 1], data.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
    }
    return out;
}

// The subfields of the codes (every one when codes is empty), joined; a
// subject's subdivisions by "--".
std::string JoinedText(const std::string& data, const char* codes, const char* separator, const char* skipped = "wi568")
{
    // The skipped codes are left out even when codes names them. Headings use the default list,
    // while notes pass "568" and so keep their $w and $i.
    std::string text;
    for (const auto& [code, value] : SubfieldsOf(data)) {
        if (*codes && !std::strchr(codes, code)) continue;
        if (std::strchr(skipped, code)) continue;
        // Closing blanks, commas and full stops go from each part, so "Ships," and "History." join
        // as "Ships--History". A part with nothing else in it adds no separator either.
        std::string part = value;
        while (!part.empty() && (part.back() == ' ' || part.back() == ',' || part.back() == '.')) part.pop_back();
        if (part.empty()) continue;
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// A missing subfield and an empty one look the same to the caller.
std::string FirstSubfield(const std::string& data, char code)
{
    for (const auto& [c, value] : SubfieldsOf(data))
        if (c == code) return value;
    return "";
}

// What ReadAuthority takes from one authority record. Use stays 0 until a supported 1XX field is
// found, and a record that ends with 0 is not kept.
struct TAuthority {
    int64_t Id = 0;
    int Use = 0;
    // A publisher heading leaves this blank.
    char Level = ' ';  // the bibliographic level the client browses by
    std::string Key;
    std::string Display;
    // The raw data of a 1XX field, subfield marks included; PresentHeading sends it as element 11.
    std::string FieldText;
    std::string Control;
    std::vector<std::string> SeeFrom;  // display forms
    std::vector<std::string> Related;  // keys of the 5XX headings
    std::vector<std::string> Notes;
    std::vector<std::string> SeeAlsoNotes;
    std::string Source;
    std::string SubjectSource;
};

// One line of the heading index. Authority points into the Authorities map of the same table, so a
// row may be used only while that table is held. A see-only row has the authority and heading id
// of the heading it leads to, but no titles of its own.
struct THeadingRow {
    int Use = 0;
    std::string Sort;
    std::string Display;
    int64_t HeadingId = 0;
    const TAuthority* Authority = nullptr;
    bool SeeOnly = false;
    // Set on see-only rows alone: the heading they lead to has no titles.
    bool Blind = false;
    // Ascending and without duplicates, so its size is the title count.
    TRecordIds Titles;
};

// Filled by BuildTable and then shared as const, so readers need no lock once they hold the
// pointer.
struct THeadingTable {
    int64_t RecordCount = -1;
    int64_t Stamp = -1;
    std::vector<THeadingRow> Rows;  // the result id of row i is i + 1
    std::map<int64_t, TAuthority> Authorities;
    std::map<int64_t, size_t> RowOfHeadingId;  // headings in use, not see-only forms
    // When two authorities have the same control number, the first one read keeps it.
    std::map<std::string, int64_t> AuthorityOfControl;
};

std::string Trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// The first supported 1XX field decides type, level and display form, since each branch asks for
// Use == 0. Nothing is returned for data that does not parse, for a record without a supported
// heading, or for a heading that is empty once its punctuation is stripped.
std::optional<TAuthority> ReadAuthority(int64_t id, const std::string& iso)
{
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return std::nullopt;
    TAuthority authority;
    authority.Id = id;
    char subjectCode = ' ';
    for (const TIsoField& field : record->Fields) {
        // Tags are compared as numbers, so "001" is 1 and "040" is 40.
        const int tag = std::atoi(field.Tag.c_str());
        if (tag == 1) authority.Control = Trimmed(field.Data);
        if (tag == 8 && field.Data.size() > 11) subjectCode = field.Data[11];
        if (tag == 40) {
            authority.Source = FirstSubfield(field.Data, 'a');
            authority.SubjectSource = FirstSubfield(field.Data, 'f');
        }
        if (authority.Use == 0 && (tag == 100 || tag == 110 || tag == 111)) {
            authority.Use = kUseAuthor;
            authority.Level = 'x';
            // Only $a makes the display form and thus the key; the other subfields of a name stay
            // in FieldText.
            authority.Display = JoinedText(field.Data, "a", " ");
        } else if (authority.Use == 0 && tag == 130) {
            authority.Use = kUseTitle;
            authority.Level = 't';
            authority.Display = JoinedText(field.Data, "a", " ");
        } else if (authority.Use == 0 && (tag == 150 || tag == 151 || tag == 155)) {
            authority.Use = kUseSubject;
            authority.Level = 'd';
            authority.Display = JoinedText(field.Data, "", "--");
        } else if (authority.Use == 0 && tag == 160) {
            // A publisher of the registration office.
            authority.Use = kUsePublisherOwn;
            authority.Display = JoinedText(field.Data, "a", " ");
        } else if (authority.Use == 0 && tag >= 100 && tag < 200) {
            // Another 1XX tag, such as 148, leaves Use at 0, so a supported field further on can
            // still set the heading.
            authority.FieldText = field.Data;
            continue;
        }
        if (tag >= 100 && tag < 200 && authority.FieldText.empty()) authority.FieldText = field.Data;
        // Below 450 only $a counts, from 450 on all subfields but the skipped ones. This mirrors
        // how names and subjects get their own display forms, so the normalized references can
        // equal the keys of other headings.
        if (tag >= 400 && tag < 500) authority.SeeFrom.push_back(JoinedText(field.Data, tag < 450 ? "a" : "", "--"));
        if (tag >= 500 && tag < 600) authority.Related.push_back(JoinedText(field.Data, tag < 550 ? "a" : "", "--"));
        if (tag == 680 || tag == 667) authority.Notes.push_back(JoinedText(field.Data, "", " ", "568"));
        if (tag == 360) authority.SeeAlsoNotes.push_back(JoinedText(field.Data, "", " ", "568"));
    }
    if (authority.Use == 0 || authority.Display.empty()) return std::nullopt;
    // Publisher headings sort by the form their titles' terms take.
    const int index = authority.Use == kUsePublisherOwn ? kUsePublisher : authority.Use;
    // The key has to equal the term that titles have in the index, because BuildTable joins
    // authorities and titles by it.
    authority.Key = NormalizeTerm(authority.Display, index);
    for (std::string& related : authority.Related) related = NormalizeTerm(related, index);
    // Done after the loop, when both 008 and 040 have been seen in whatever order; a source named
    // in 040 $f takes precedence.
    if (authority.Use == kUseSubject && authority.SubjectSource.empty() && subjectCode == 'a')
        authority.SubjectSource = "lcsh";
    return authority;
}

// Builds the rows in three passes whose order matters: terms used by titles, then authority
// headings, which join the row of the same use and key or make a new one, and last the see-from
// forms, which are added only where no row exists yet.
std::shared_ptr<const THeadingTable> BuildTable(TCatalogue& catalogue, int64_t count, int64_t stamp)
{
    auto table = std::make_shared<THeadingTable>();
    table->RecordCount = count;
    table->Stamp = stamp;
    const std::vector<std::pair<int64_t, std::string>> authorities = AuthorityRecords(catalogue);
    std::map<std::pair<int, std::string>, TRecordIds> titles;  // (heading use, term) -> records
    std::map<std::pair<int, std::string>, std::string> written;  // the term as a title writes it
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement terms(db, "SELECT use, term, record, display FROM terms WHERE use IN (?, ?, ?, ?)");
        terms.Bind(1, int64_t{kUseAuthor}).Bind(2, int64_t{kUseTitle}).Bind(3, int64_t{kUseSubject});
        terms.Bind(4, int64_t{kUsePublisher});
        while (terms.Step()) {
            int use = static_cast<int>(terms.Int(0));
            // Titles index publishers under another use than publisher headings have; without this
            // change the two would never meet under one key.
            if (use == kUsePublisher) use = kUsePublisherOwn;
            const std::pair<int, std::string> key{use, terms.Text(1)};
            titles[key].push_back(terms.Int(2));
            const std::string display = terms.Text(3);
            std::string& kept = written[key];
            // The query sets no order, so the smallest spelling is kept to make the result
            // independent of it: of "Paris" and "paris", "Paris" stays.
            if (!display.empty() && (kept.empty() || display < kept)) kept = display;
        }
    });
    std::map<std::pair<int, std::string>, const TAuthority*> byKey;
    for (const auto& [id, iso] : authorities) {
        std::optional<TAuthority> authority = ReadAuthority(id, iso);
        if (!authority) continue;
        // Map nodes do not move, so this reference and the pointers made from it hold while more
        // authorities are added.
        const TAuthority& kept = table->Authorities.emplace(id, std::move(*authority)).first->second;
        // For two authorities with the same use and key the first keeps the row. The other remains
        // in Authorities but has no row, so its title count is 0.
        byKey.emplace(std::make_pair(kept.Use, kept.Key), &kept);
        if (!kept.Control.empty()) table->AuthorityOfControl.emplace(kept.Control, id);
    }
    // Rows by (use, sort form): every indexed term, every authority heading,
    // and the see-from forms that no title uses.
    std::map<std::pair<int, std::string>, THeadingRow> rows;
    for (auto& [key, records] : titles) {
        THeadingRow& row = rows[key];
        row.Use = key.first;
        row.Sort = key.second;
        const std::string& display = written[key];
        // Without a written form the normalized term is shown.
        row.Display = display.empty() ? key.second : display;
        row.Titles = records;
        // A record can have the same term more than once; unique drops only neighbours, hence the
        // sort.
        std::sort(row.Titles.begin(), row.Titles.end());
        row.Titles.erase(std::unique(row.Titles.begin(), row.Titles.end()), row.Titles.end());
    }
    for (const auto& [key, authority] : byKey) {
        THeadingRow& row = rows[key];
        row.Use = key.first;
        row.Sort = key.second;
        // The authority's spelling replaces the one taken from the titles.
        row.Display = authority->Display;
        row.Authority = authority;
    }
    // A pass of its own, because the test for an existing row needs all authority headings in
    // place. The lookup of rows[key] adds nothing here, as the pass before made each of these
    // rows.
    for (const auto& [key, authority] : byKey) {
        const bool blind = rows[key].Titles.empty();
        for (const std::string& form : authority->SeeFrom) {
            const int index = authority->Use == kUsePublisherOwn ? kUsePublisher : authority->Use;
            const std::pair<int, std::string> formKey{authority->Use, NormalizeTerm(form, index)};
            // A form that is already a heading stays one, and a form shared by two authorities
            // leads to the first.
            if (formKey.second.empty() || rows.count(formKey)) continue;
            THeadingRow& row = rows[formKey];
            row.Use = formKey.first;
            row.Sort = formKey.second;
            row.Display = form;
            row.Authority = authority;
            row.SeeOnly = true;
            row.Blind = blind;
        }
    }
    table->Rows.reserve(rows.size());
    // The map yields rows by use and then sort form, and this order fixes the result ids.
    for (auto& [key, row] : rows) {
        const int64_t resultId = static_cast<int64_t>(table->Rows.size()) + 1;
        row.HeadingId = row.Authority ? row.Authority->Id : kOwnIdBase + resultId;
        // See-only rows share their authority's id and are kept out, or they would replace the
        // heading's own row and hide its titles. The size is read before the push, so it is the
        // index of this row.
        if (!row.SeeOnly) table->RowOfHeadingId[row.HeadingId] = table->Rows.size();
        table->Rows.push_back(std::move(row));
    }
    return table;
}

// Made again when the catalogue's record count or its authorities change. Counting the
// records costs a table scan, so the presents of a result set use the
// table their search checked.
std::shared_ptr<const THeadingTable> Table(TCatalogue& catalogue, bool check = true)
{
    static std::mutex mutex;
    static std::map<const TCatalogue*, std::shared_ptr<const THeadingTable>> cache;
    {
        // Without a check the cached table is returned at once; if none exists yet, the call goes
        // on and builds one.
        std::lock_guard lock(mutex);
        const std::shared_ptr<const THeadingTable>& kept = cache[&catalogue];
        if (kept && !check) return kept;
    }
    // Both numbers are read before the build. If one of them changes in between, the table is
    // marked with the older value and the next checked call builds it again.
    const int64_t count = catalogue.GetRecordCount();
    const int64_t stamp = AuthorityStamp(catalogue);
    std::lock_guard lock(mutex);
    std::shared_ptr<const THeadingTable>& kept = cache[&catalogue];
    // The build runs under the lock, so a second caller waits for the table instead of building
    // its own. Callers that still hold the old table keep it alive through their shared pointer.
    if (!kept || kept->RecordCount != count || kept->Stamp != stamp) kept = BuildTable(catalogue, count, stamp);
    return kept;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A text shorter than the prefix compares unequal, so no length test is needed.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the heading's sort form matches the query's words.
bool Matches(const std::vector<std::string>& heading, const std::vector<std::string>& words, const TTermQuery& query)
{
    // Truncation applies to the last query word alone: "harbour pr#" wants the whole word
    // "harbour" and a word beginning with "pr".
    const auto wordMatches = [&](const std::string& have, const std::string& want, bool last) {
        return last && query.RightTruncation ? StartsWith(have, want) : have == want;
    };
    if (query.Phrase) {
        // With FirstInField only position 0 is tried. The phrase "harbour press" is found in
        // "halvex harbour press" from position 1, but not when it has to come first.
        const size_t starts = query.FirstInField ? std::min<size_t>(1, heading.size() + 1) : heading.size() + 1;
        for (size_t from = 0; from < starts && from + words.size() <= heading.size(); ++from) {
            bool all = true;
            for (size_t i = 0; i < words.size() && all; ++i)
                all = wordMatches(heading[from + i], words[i], i + 1 == words.size());
            if (all) return true;
        }
        return false;
    }
    // Without a phrase the words may stand in any order, and one heading word can answer several
    // query words.
    for (size_t i = 0; i < words.size(); ++i) {
        const bool last = i + 1 == words.size();
        if (std::none_of(heading.begin(), heading.end(),
                         [&](const std::string& have) { return wordMatches(have, words[i], last); }))
            return false;
    }
    return true;
}

// Reads the id from a term, or gives -1 when it holds none. "000000042 Phares" has a non-digit
// after nine digits and is cut to 42, whereas a number of ten digits is read whole.
int64_t IdOfTerm(const std::string& term)
{
    std::string digits = !term.empty() && term[0] == kCodedTerm ? term.substr(1) : term;
    // A scan line's term comes back as it went out: the id in nine digits,
    // then the heading's text.
    if (digits.size() > 9 && !::isdigit(static_cast<unsigned char>(digits[9])) &&
        std::all_of(digits.begin(), digits.begin() + 9, ::isdigit))
        digits.resize(9);
    // Eighteen digits always fit in 64 bits, so stoll cannot overflow.
    if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
    return std::stoll(digits);
}

// Null for an unknown id and for an authority whose key another one holds. The pointer lasts as
// long as the table does.
const THeadingRow* RowOfHeading(const THeadingTable& table, int64_t headingId)
{
    const auto found = table.RowOfHeadingId.find(headingId);
    return found == table.RowOfHeadingId.end() ? nullptr : &table.Rows[found->second];
}

int TitleCount(const THeadingTable& table, int64_t authorityId)
{
    const THeadingRow* row = RowOfHeading(table, authorityId);
    return row ? static_cast<int>(row->Titles.size()) : 0;
}

TRecordIds Sorted(TRecordIds ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

// Tries the heading id first, then the authority test, then uses that are no heading type and act
// as filters, and last the match by words. Rows are walked in order, so the ids come out
// ascending.
TRecordIds SearchHeadings(TCatalogue& catalogue, const TTermQuery& query)
{
    const std::shared_ptr<const THeadingTable> table = Table(catalogue);
    TRecordIds ids;
    if (query.Use == kUseHeadingId) {
        const THeadingRow* row = RowOfHeading(*table, IdOfTerm(query.Term));
        // The distance from the first row plus one is the result id.
        if (row) ids.push_back(row - table->Rows.data() + 1);
        return ids;
    }
    if (query.Use == kUseHasAuthority) {
        const std::string term = Trimmed(query.Term);
        if (term != "0" && term != "1") return ids;
        for (size_t i = 0; i < table->Rows.size(); ++i) {
            const THeadingRow& row = table->Rows[i];
            // A see-only row has an authority too but is not authorised itself, so term "0" finds
            // it and "1" does not.
            const bool authorised = row.Authority && !row.SeeOnly;
            if (authorised == (term == "1")) ids.push_back(static_cast<int64_t>(i) + 1);
        }
        return ids;
    }
    const auto heading = std::find_if(std::begin(kHeadingIndexes), std::end(kHeadingIndexes),
                                      [&](const auto& entry) { return entry.first == query.Use; });
    if (heading == std::end(kHeadingIndexes)) {
        // A filter: the headings of the titles (or the authorities) that pass it.
        const TRecordIds passing = catalogue.Search(query);
        // Title and authority ids share one set, since both are record ids of the catalogue.
        std::set<int64_t> passes(passing.begin(), passing.end());
        for (const int64_t authority : SearchAuthorities(catalogue, query)) passes.insert(authority);
        for (size_t i = 0; i < table->Rows.size(); ++i) {
            const THeadingRow& row = table->Rows[i];
            const bool authority = row.Authority && passes.count(row.Authority->Id);
            // A see-only form stands for the titles of its heading.
            const THeadingRow* target = row.SeeOnly && row.Authority ? RowOfHeading(*table, row.Authority->Id) : &row;
            // A see-only row has no titles, so those of the heading it leads to are tested
            // instead.
            const TRecordIds& titles = target ? target->Titles : row.Titles;
            if (authority || std::any_of(titles.begin(), titles.end(), [&](int64_t t) { return passes.count(t); }))
                ids.push_back(static_cast<int64_t>(i) + 1);
        }
        return ids;
    }
    if (heading->second == 0) return ids;
    // The query is normalized by the same index as the sort forms; for publishers that is the
    // index of the titles, not the heading use.
    const std::string term = NormalizeTerm(query.Term, heading->second);
    // An empty term finds all headings of the asked type, not those of the other types.
    const bool everything = term == kPlaceholder || term.empty();
    const std::vector<std::string> words = Words(term);
    for (size_t i = 0; i < table->Rows.size(); ++i) {
        const THeadingRow& row = table->Rows[i];
        if (row.Use != query.Use) continue;
        if (everything || Matches(Words(row.Sort), words, query)) ids.push_back(static_cast<int64_t>(i) + 1);
    }
    return ids;
}

// Narrows the candidates to headings in which both words occur at the wanted distance, and keeps
// the candidates' order.
TRecordIds HeadingProximity(TCatalogue& catalogue, const TTermQuery& left, const TTermQuery& right, int distance,
                            int relation, bool ordered, const TRecordIds& candidates)
{
    const auto indexOf = [](int use) {
        const auto heading = std::find_if(std::begin(kHeadingIndexes), std::end(kHeadingIndexes),
                                          [&](const auto& entry) { return entry.first == use; });
        return heading == std::end(kHeadingIndexes) ? 0 : heading->second;
    };
    const int index = indexOf(left.Use);
    // Index 0 covers both a use that is no heading type and a type without an index. Relation 1
    // means fewer words between than distance, 2 at most that many, 3 exactly that many.
    if (index == 0 || left.Use != right.Use || relation < 1 || relation > 3) throw ESearchError(129, "");
    // One word each, the first of its term; a truncated one matches a word's beginning.
    const auto wordOf = [index](const TTermQuery& query) {
        const std::vector<std::string> words = Words(NormalizeTerm(query.Term, index));
        return words.empty() ? std::string() : words.front();
    };
    const std::string leftWord = wordOf(left), rightWord = wordOf(right);
    if (leftWord.empty() || rightWord.empty()) return {};
    const auto near = [&](int leftPosition, int rightPosition) {
        // Two truncated terms can match the same word, which does not count as being near itself.
        if (leftPosition == rightPosition || (ordered && rightPosition < leftPosition)) return false;
        // Neighbours have 0 words between them. Positions 0 and 3 have 2, so distance 2 passes
        // with relations 2 and 3 but not with 1.
        const int between = std::abs(rightPosition - leftPosition) - 1;
        return relation == 1 ? between < distance : relation == 2 ? between <= distance : between == distance;
    };
    // Candidates are row positions, so the table is taken unchecked; a new one could have moved
    // the rows.
    const std::shared_ptr<const THeadingTable> table = Table(catalogue, false);
    TRecordIds ids;
    for (const int64_t key : candidates) {
        if (key < 1 || key > static_cast<int64_t>(table->Rows.size())) continue;
        const THeadingRow& row = table->Rows[static_cast<size_t>(key - 1)];
        if (row.Use != left.Use) continue;
        const std::vector<std::string> words = Words(row.Sort);
        // A word can occur more than once, so all positions are gathered and one fitting pair is
        // enough.
        std::vector<int> lefts, rights;
        for (size_t i = 0; i < words.size(); ++i) {
            const auto matches = [&](const std::string& wanted, bool truncated) {
                return truncated ? StartsWith(words[i], wanted) : words[i] == wanted;
            };
            if (matches(leftWord, left.RightTruncation)) lefts.push_back(static_cast<int>(i));
            if (matches(rightWord, right.RightTruncation)) rights.push_back(static_cast<int>(i));
        }
        const bool found = std::any_of(lefts.begin(), lefts.end(), [&](int l) {
            return std::any_of(rights.begin(), rights.end(), [&](int r) { return near(l, r); });
        });
        if (found) ids.push_back(key);
    }
    return ids;
}

TBERValue PresentHeading(TCatalogue& catalogue, int64_t key, const std::string& syntax, const std::string&)
{
    if (syntax != kGRS1Oid) return TBERValue::Choice(2, HeadingDiagnostic(239, syntax));
    const std::shared_ptr<const THeadingTable> table = Table(catalogue, false);
    // The cached table may be shorter than the one the key came from, so the range is tested
    // before indexing.
    if (key < 1 || key > static_cast<int64_t>(table->Rows.size()))
        return TBERValue::Choice(2, HeadingDiagnostic(14, "heading " + std::to_string(key) + " is gone"));
    const THeadingRow& row = table->Rows[static_cast<size_t>(key - 1)];
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kHeadingSchemaOid), 1));
    elements.push_back(GrsElement(1, 1, GrsNumber(row.HeadingId)));
    elements.push_back(GrsElement(2, 1, GrsText(row.Display)));
    const TAuthority* authority = row.Authority;
    // 'n' marks a heading without an authority, 's' a subject, 'u' a title and 'x' the remaining
    // types, authors and publishers.
    const char type = !authority ? 'n' : authority->Use == kUseSubject ? 's' : authority->Use == kUseTitle ? 'u' : 'x';
    elements.push_back(GrsElement(3, 1, GrsText(std::string(1, type))));
    if (!row.SeeOnly) elements.push_back(GrsElement(4, 1, GrsNumber(static_cast<int64_t>(row.Titles.size()))));
    elements.push_back(GrsElement(5, 1, TBERValue::Choice(-1, TBERValue::Boolean(row.Blind))));
    // A see-only form counts the one heading it leads to. Others add both kinds of reference, so
    // two see-from forms and one related heading give 3; with none the element is left out.
    if (row.SeeOnly)
        elements.push_back(GrsElement(6, 1, GrsNumber(1)));
    else if (authority && (!authority->SeeFrom.empty() || !authority->Related.empty()))
        elements.push_back(
            GrsElement(6, 1, GrsNumber(static_cast<int64_t>(authority->SeeFrom.size() + authority->Related.size()))));
    if (authority && !row.SeeOnly) {
        // The counter numbers the occurrences from 1 and starts again for the second kind of note.
        int n = 0;
        for (const std::string& note : authority->Notes) elements.push_back(GrsElement(7, ++n, GrsText(note)));
        n = 0;
        for (const std::string& note : authority->SeeAlsoNotes) elements.push_back(GrsElement(8, ++n, GrsText(note)));
    }
    if (authority && !authority->Source.empty()) elements.push_back(GrsElement(9, 1, GrsText(authority->Source)));
    if (authority && !authority->SubjectSource.empty())
        elements.push_back(GrsElement(10, 1, GrsText(authority->SubjectSource)));
    // Sent for see-only rows as well, where it is the field of the heading they lead to.
    if (authority && !authority->FieldText.empty()) elements.push_back(GrsElement(11, 1, GrsText(authority->FieldText)));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

bool IsHeadingLinkUse(int use)
{
    // Has to name the uses that SearchHeadingLink handles, because its default branch treats
    // whatever else arrives as kUseAuthorityTitles.
    return use == kUseHeadingTitles || use == kUseCrossReferences || use == kUseHeadingAuthority ||
           use == kUseAuthorityTitles;
}

// Empty unless the term is the id of a readable authority; a heading with an id of its own has no
// references to follow.
TRecordIds CrossReferenceOrder(TCatalogue& catalogue, const std::string& term)
{
    const std::shared_ptr<const THeadingTable> table = Table(catalogue);
    const auto found = table->Authorities.find(IdOfTerm(term));
    if (found == table->Authorities.end()) return {};
    const TAuthority& searched = found->second;
    TRecordIds ids{searched.Id};
    // An id keeps its first place, so two headings that refer to each other are listed once. The
    // linear search also keeps the order, which a set would lose.
    const auto add = [&ids](int64_t id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    // The headings it points to, then those that point to it.
    for (const std::string& related : searched.Related)
        for (const auto& [id, other] : table->Authorities)
            if (other.Key == related) add(id);
    for (const auto& [id, other] : table->Authorities)
        if (std::find(other.Related.begin(), other.Related.end(), searched.Key) != other.Related.end()) add(id);
    return ids;
}

TRecordIds SearchHeadingLink(TCatalogue& catalogue, const TTermQuery& query)
{
    const std::shared_ptr<const THeadingTable> table = Table(catalogue);
    switch (query.Use) {
    case kUseHeadingTitles: {
        const THeadingRow* row = RowOfHeading(*table, IdOfTerm(query.Term));
        return row ? row->Titles : TRecordIds{};
    }
    case kUseCrossReferences:
        // Results are handed out ascending here; the order with the authority first comes from
        // calling CrossReferenceOrder directly.
        return Sorted(CrossReferenceOrder(catalogue, query.Term));
    case kUseHeadingAuthority: {
        const int64_t id = IdOfTerm(query.Term);
        return table->Authorities.count(id) ? TRecordIds{id} : TRecordIds{};
    }
    default: {
        // A control number wins over an id: if "123" is the control number of authority 77, the
        // titles of 77 are returned.
        int64_t id = IdOfTerm(query.Term);
        if (const auto control = table->AuthorityOfControl.find(Trimmed(query.Term));
            control != table->AuthorityOfControl.end())
            id = control->second;
        // The test against Authorities keeps out headings that have only an id of their own.
        const THeadingRow* row = table->Authorities.count(id) ? RowOfHeading(*table, id) : nullptr;
        return row ? row->Titles : TRecordIds{};
    }
    }
}

// Rewrites 001 and the 999 system field of an authority and leaves its other fields as they are.
// Data that is no authority or does not parse is returned unchanged.
std::string PresentedAuthority(TCatalogue& catalogue, int64_t id, std::string iso)
{
    if (!IsAuthorityRecord(iso)) return iso;
    std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return iso;
    const std::shared_ptr<const THeadingTable> table = Table(catalogue);
    const auto authority = table->Authorities.find(id);
    char count[16];
    // A count of 37 becomes "000000037". Sixteen bytes hold even the longest int with its closing
    // zero.
    std::snprintf(count, sizeof count, "%09d", TitleCount(*table, id));
    record->Set("001", std::to_string(id));
    // The record's own system field keeps its data (15 positions, the 12th
    // the level) and gets the count in place of an old one.
    TIsoField* system = nullptr;
    // The pointer stays good because a field is appended only when none was found.
    for (TIsoField& field : record->Fields)
        if (field.Tag == "999" && FirstSubfield(field.Data, 'a').rfind("HALVEX", 0) == 0) system = &field;
    std::string data = system ? FirstSubfield(system->Data, 'a').substr(6) : std::string();
    // Cuts off an old count, so that repeated passes do not add a second one; without the marker
    // find gives npos and all data stays.
    data = data.substr(0, data.find("BIBCOUNT"));
    if (data.size() < 15) data.resize(15, ' ');
    // A level already in the record is kept, and only a blank one is filled. The resize above
    // makes sure that position 11 exists.
    if (data[11] == ' ' && authority != table->Authorities.end()) data[11] = authority->second.Level;
    const std::string field = DataField("  ", {{'a', "HALVEX" + data + "BIBCOUNT" + count}});
    if (system)
        system->Data = field;
    else
        record->Fields.push_back({"999", field});
    return BuildIso(*record);
}

}  // namespace halvex::server
