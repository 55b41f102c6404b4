/*
 * Answers scan requests by building one sorted list of rows and cutting a page out of it.
 * AnswerScan reads the attributes, hands scan tables to AnswerTableScan, and for other indexes
 * merges the counted terms of the database with the headings and see-from forms that Authorities
 * caches. DecodeStart turns the start term into text and filters, ScanPageWindow picks the page
 * and FinishScanResponse writes it out. Rows have to stay in byte order of their terms, because
 * merging and the start position rely on binary search. The authority cache is shared between
 * calls and is filled under a mutex.
 */
#include "server/scan_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/scan_messages.h"
#include "server/catalogue/authority_store.h"
#include "server/catalogue.h"
#include "server/catalogue/scan_tables.h"
#include "server/sql_statement.h"
#include "utilities/partial_interface.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// These two serve as keys of TAuthorities::ByUse, which AnswerScan searches with the result of
// IndexOfUse, so they have to be the numbers IndexOfUse gives for the author and subject indexes.
constexpr int kUseAuthorIndex = 1003;
constexpr int kUseSubjectIndex = 21;
// Marks a term that carries an authority id. AnswerScan writes it in front of heading terms and
// DecodeStart looks for it, so a term taken from one page works as the start of another.
constexpr char kCodedTerm = '\x01';
constexpr const char* kReferenceCountOid = "1.2.840.10003.1.1000.24.1";
constexpr const char* kHeadingInfoOid = "1.2.840.10003.1.1000.24.3";
constexpr const char* kBlindOid = "1.2.840.10003.1.1000.24.4";

struct THeading {
    int64_t Id = 0;
    std::string Display;
    char Level = ' ';  // 008/33, level of establishment
    int References = 0;
};

// The authority headings of one index, by their normalized form, and the
// see-from forms pointing at them.
struct TAuthorityIndex {
    std::map<std::string, THeading> Headings;
    // Both see-from maps share their keys: this one leads to the authority's id, the next one to
    // the wording to show.
    std::map<std::string, int64_t> SeeFrom;
    std::map<std::string, std::string> SeeFromDisplay;  // as the authority writes it
};

struct TAuthorities {
    // -1 differs from a real count, so a new cache entry does not match and is read on first use.
    int64_t RecordCount = -1;
    int64_t Stamp = -1;
    std::map<int, TAuthorityIndex> ByUse;
    // The ids of the accepted authorities, even where a heading's key was already taken by another
    // record. DecodeStart checks coded terms against them.
    std::set<int64_t> Ids;
};

// Strips commas, spaces and full stops from the end in any mix, so "Smith, John., " becomes
// "Smith, John"; a text of nothing else becomes empty.
std::string TrimHeading(std::string text)
{
    while (!text.empty() && (text.back() == ',' || text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

// Read once per catalogue content (the count of records and the
// authorities' stamp tell a change).
const TAuthorities& Authorities(TCatalogue& catalogue)
{
    static std::mutex mutex;
    static std::map<const TCatalogue*, TAuthorities> cache;
    std::lock_guard lock(mutex);
    TAuthorities& kept = cache[&catalogue];
    const int64_t count = catalogue.GetRecordCount();
    const int64_t stamp = AuthorityStamp(catalogue);
    if (kept.RecordCount == count && kept.Stamp == stamp) return kept;
    // The new content is built apart and moved in at the end, so an exception while reading leaves
    // the old content with its old stamp and the next call tries again.
    TAuthorities fresh;
    fresh.RecordCount = count;
    fresh.Stamp = stamp;
    for (const auto& [id, iso] : AuthorityRecords(catalogue)) {
        auto rec = MakePartial<TMARCRec>();
        ParseRecord(*rec, iso);
        const std::string leader = rec->GetLeader();
        if (leader.size() < 7 || leader[6] != 'z') continue;
        THeading heading;
        heading.Id = id;
        if (const TMARCTag* fixed = rec->FindTag(8, 0)) {
            const std::string data = fixed->GetRawData();
            // Position 33 needs 34 characters. A shorter 008 leaves the level a space, which the
            // type 10 filter counts as permanent.
            if (data.size() > 33) heading.Level = data[33];
        }
        // 0 until a main heading is met; the first 1XX field handled below decides the index and
        // later ones are ignored. The 4XX forms are only collected in the loop, since normalizing
        // them needs the final use.
        int use = 0;
        std::vector<std::string> seeFrom;
        for (int i = 0; i < rec->GetTagCount(); ++i) {
            const TMARCTag* tag = rec->GetTag(i);
            if (!tag) continue;
            const int number = tag->GetTagNumber();
            if (use == 0 && (number == 100 || number == 110 || number == 111)) {
                use = kUseAuthorIndex;
                heading.Display = TrimHeading(SubfieldText(*tag, "a"));
            } else if (use == 0 && (number == 150 || number == 151)) {
                use = kUseSubjectIndex;
                heading.Display = TrimHeading(SubfieldText(*tag, ""));
            } else if (use == 0 && number == 160) {
                // A publisher of the registration office.
                use = kUsePublisher;
                heading.Display = TrimHeading(SubfieldText(*tag, "a"));
            } else if (number >= 400 && number < 500) {
                seeFrom.push_back(TrimHeading(SubfieldText(*tag, number < 450 ? "a" : "")));
            }
        }
        // Without a main heading the record contributes nothing, not even its id, so a coded start
        // term that names it is refused with 228.
        if (use == 0 || heading.Display.empty()) continue;
        const std::string key = NormalizeTerm(heading.Display, use);
        if (key.empty()) continue;
        TAuthorityIndex& index = fresh.ByUse[use];
        for (const std::string& form : seeFrom) {
            const std::string formKey = NormalizeTerm(form, use);
            // A form that normalizes to the heading itself would refer a term to itself.
            if (formKey.empty() || formKey == key) continue;
            // emplace keeps the first entry: a form shared by two authorities belongs to the one
            // read first, in both maps alike, so id and wording stay together.
            index.SeeFrom.emplace(formKey, id);
            index.SeeFromDisplay.emplace(formKey, form);
        }
        // Counts the 4XX fields, not the entries made from them: two fields with the same
        // normalized form count as 2.
        heading.References = static_cast<int>(seeFrom.size());
        index.Headings.emplace(key, heading);
        fresh.Ids.insert(id);
    }
    kept = std::move(fresh);
    return kept;
}

// A filter of a filtered start term: the records that have one of the
// values under the use (a flag has the value 1).
struct TScanFilter {
    int Use;
    std::vector<std::string> Values;
};

struct TStart {
    std::string Text;
    std::vector<TScanFilter> Filters;
};

// The filters' places in the filtered term and the indexes that answer them.
struct TFilterSlot {
    size_t Slot;
    int Use;
    bool Flag;
};
// A row ties a slot of the filtered term to the index that answers it. A slot with Flag holds a
// boolean, searched as "1" when true; the others hold a list of integers, searched as their
// decimal text.
constexpr TFilterSlot kFilterSlots[] = {
    {1, kUseLocation, false},        {7, kUseFonds, true},           {8, kUseCollectionGroup, false},
    {9, kUseSubjectThesaurus, false}, {10, kUseNoOrders, true},       {11, kUseNoCirculars, true},
    {12, kUseCircularStatus, false},  {13, kUseItemClass, false},
};

bool IsFilteredTerm(const TBERValue& term) { return term.IsPresent() && term.GetChoice() == 219; }

// The text of a start term, a filtered one's inner term.
std::string PlainStartText(const TBERValue& term)
{
    // Only one level is unwrapped: a filtered term inside a filtered term reaches StartTermText as
    // choice 219 and is refused with diagnostic 229.
    const TBERValue& plain = IsFilteredTerm(term) ? SlotOf(term.GetAlternative().GetContent(), 0) : term;
    return plain.IsPresent() ? StartTermText(plain) : "";
}

TStart DecodeStart(const TBERValue& term, const TAuthorities& authorities)
{
    TStart start;
    start.Text = PlainStartText(term);
    if (IsFilteredTerm(term)) {
        // The filtered term: the inner term, then one list or flag per filter.
        const TBERValue& content = term.GetAlternative().GetContent();
        for (const TFilterSlot& slot : kFilterSlots) {
            const TBERValue& value = SlotOf(content, slot.Slot);
            if (!value.IsPresent()) continue;
            TScanFilter filter{slot.Use, {}};
            if (slot.Flag) {
                // A false flag adds no value and the filter is dropped below, so false means no
                // restriction, not the titles without the flag. An empty list is treated the same
                // way.
                if (value.GetBool()) filter.Values.push_back("1");
            } else {
                for (const TBERValue& item : value.Items()) filter.Values.push_back(std::to_string(item.GetInt()));
            }
            if (!filter.Values.empty()) start.Filters.push_back(std::move(filter));
        }
    }
    if (!start.Text.empty() && start.Text[0] == kCodedTerm) {
        // A coded term is the mark, nine digits and the sort form: "\x01000000042smith john" gives
        // id 42 and the text "smith john". substr returns fewer characters when the text is short,
        // hence the size check before stoll.
        const std::string digits = start.Text.substr(1, 9);
        const bool numeric = digits.size() == 9 && std::all_of(digits.begin(), digits.end(), ::isdigit);
        if (!numeric || !authorities.Ids.count(std::stoll(digits))) throw ESearchError(228, start.Text.substr(1));
        start.Text = start.Text.substr(10);
    }
    return start;
}

// One entry of the list. AnswerScan keeps the rows sorted by Term, one row per term; Count is the
// number of titles and is 0 for entries that come from an authority alone.
struct TRow {
    std::string Term;
    int64_t Count = 0;
    bool SeeOnly = false;
    bool Blind = false;  // a see-from form whose heading has no titles (here)
    std::string Display;  // the term as a title writes it; empty: none known
};

// Where a start term lands: at itself when the index holds it, else at the
// term whose heading as a title shows it reads the same (a person's name
// with its fuller form and dates is indexed as the name alone), so a heading
// a view shows is found by its own text.
std::string IndexFormOfShownHeading(TCatalogue& catalogue, int index, const std::string& term,
                                    const std::vector<TRow>& rows)
{
    const auto exact = std::lower_bound(rows.begin(), rows.end(), term,
                                        [](const TRow& row, const std::string& t) { return row.Term < t; });
    if (term.empty() || (exact != rows.end() && exact->Term == term)) return term;
    std::string found;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Reads the index in term order, regardless of filters, and stops at the first match, so
        // among several terms that read alike the lowest wins. The term found may have been
        // filtered out of rows; the caller then lands at the next row after its place.
        TStatement select(db, "SELECT DISTINCT term, display FROM terms WHERE use = ? ORDER BY term");
        select.Bind(1, static_cast<int64_t>(index));
        while (found.empty() && select.Step())
            if (NormalizeTerm(select.Text(1), index) == term) found = select.Text(0);
    });
    return found.empty() ? term : found;
}

constexpr const char* kReserveNumberOid = "1.2.840.10003.1.1000.24.2";

// The rows first..last-1 of total that a page of count terms shows: from the
// bottom, or with the start term (before rows lie ahead of it) at the
// preferred position.
void AnswerTableScan(TCatalogue& catalogue, int use, const std::string& startText, int count, int preferred,
                     TBERValue& response)
{
    const std::vector<TScanTableRow> rows = ScanTableRows(catalogue, use);
    const bool bottom = startText == "~";
    const std::string key = bottom ? "" : ScanTableKey(use, startText);
    const int total = static_cast<int>(rows.size());
    // The number of rows with a lower key: 0 when the start lies before the first row, total when
    // it lies after the last.
    const int before = static_cast<int>(
        std::lower_bound(rows.begin(), rows.end(), key, [](const TScanTableRow& row, const std::string& k) {
            return row.Key < k;
        }) -
        rows.begin());
    const auto [first, last] = ScanPageWindow(total, before, count, preferred, bottom);
    TBERValue list = TBERValue::SequenceOf();
    for (int i = first; i < last; ++i) {
        const TScanTableRow& row = rows[static_cast<size_t>(i)];
        TBERValue info = TBERValue::Sequence(bt::T94);
        info[0] = TBERValue::Choice(45, TBERValue::Text(row.Term, TTagKind::TTbOctets));
        info[1] = TBERValue::Text(row.Display, TTagKind::TTbPChar);
        info[4] = TBERValue::Integer(row.Count);
        // The reserve number goes out in slot 6 under its own OID; without one the slot is not set
        // at all, rather than set to an empty list.
        if (row.ReserveNumber > 0) {
            TBERValue units = TBERValue::SequenceOf();
            units.Items().push_back(ScanEntryInfo(kReserveNumberOid, row.ReserveNumber, ""));
            info[6] = std::move(units);
        }
        list.Items().push_back(TBERValue::Choice(1, std::move(info)));
    }
    FinishScanResponse(response, std::move(list), first, last, before);
}

}  // namespace

// With total 100, before 40, count 10 and preferred 3 the page is [38, 48), the start term third.
// Near the top the window is shifted, not shortened: before 1 and preferred 5 give -3, raised to
// 0, and still 10 rows.
std::pair<int, int> ScanPageWindow(int total, int before, int count, int preferred, bool bottom)
{
    int first = bottom ? total - count : before - (preferred - 1);
    // The last row stays in reach when the start lies after it: total 100 and before 100 with
    // preferred 1 give [99, 100). max keeps the upper bound at 0 for an empty list, since
    // std::clamp needs its bounds in order.
    first = std::clamp(first, 0, std::max(0, total - 1));
    return {first, std::min(total, first + count)};
}

void FinishScanResponse(TBERValue& response, TBERValue list, int first, int last, int before)
{
    const int returned = last - first;
    response[2] = TBERValue::Integer(0);
    response[3] = TBERValue::Integer(returned);
    // Positions count from 1: before 40 on a page from 38 gives 3. Clamping covers a start beyond
    // the page, such as before 100 on [99, 100), where 2 becomes 1. An empty page gets no
    // position, as the bounds 1 and 0 would be invalid for std::clamp.
    if (returned > 0) response[4] = TBERValue::Integer(std::clamp(before - first + 1, 1, returned));
    TBERValue listEntries = TBERValue::Sequence(bt::T96);
    listEntries[0] = std::move(list);
    response[5] = std::move(listEntries);
}

std::string StartTermText(const TBERValue& term)
{
    switch (term.GetChoice()) {
    case 45:
    case 216:
        return term.GetAlternative().GetText();
    case 215:
        return std::to_string(term.GetAlternative().GetInt());
    case 221:
        return "";
    default:
        throw ESearchError(229, std::to_string(term.GetChoice()));
    }
}

// The order of the steps matters: rows are counted under the filters, joined by the authority
// entries, then thinned by type 10, and only after that are total and the start position taken, so
// the page refers to the final list. The errors thrown here come before response is written to.
void AnswerScan(TCatalogue& catalogue, const TBERValue& request, int defaultUse, int maxTerms, TBERValue& response)
{
    const TBERValue& apt = SlotOf(request, 3);
    int use = defaultUse;
    // Type 10: 1 permanent authorities only, 2 provisional ones only.
    int authorityFilter = 0;
    for (const TBERValue& element : SlotOf(apt, 0).Items()) {
        const TBERValue& value = SlotOf(element, 2);
        // Only integer values (choice 121) are read; of several elements with the same type the
        // last one wins.
        if (!value.IsPresent() || value.GetChoice() != 121) continue;
        const int type = static_cast<int>(SlotOf(element, 1).GetInt());
        if (type == 1) use = static_cast<int>(value.GetAlternative().GetInt());
        if (type == 10) authorityFilter = static_cast<int>(value.GetAlternative().GetInt());
    }
    const int index = IndexOfUse(use);
    const int count = std::clamp<int>(static_cast<int>(SlotOf(request, 5).GetInt()), 0, maxTerms);
    const TBERValue& preferredValue = SlotOf(request, 6);
    const int preferred = preferredValue.IsPresent() ? static_cast<int>(preferredValue.GetInt()) : 1;
    // A scan table is answered before the authorities are read. Only the inner text of a filtered
    // start term is used for it; the filters and type 10 have no effect here.
    if (IsScanTable(use)) {
        AnswerTableScan(catalogue, use, PlainStartText(SlotOf(apt, 1)), count, preferred, response);
        return;
    }
    // The diagnostic names the use the request asked for, not the index it was mapped to.
    if (!IsIndexedUse(index) || index == kUseAny) throw ESearchError(114, std::to_string(use));
    const TAuthorities& authorities = Authorities(catalogue);
    const TStart start = DecodeStart(SlotOf(apt, 1), authorities);
    const bool bottom = start.Text == "~";
    const std::string term = bottom ? "" : NormalizeTerm(start.Text, index);

    const auto found = authorities.ByUse.find(index);
    const TAuthorityIndex* authority = found == authorities.ByUse.end() ? nullptr : &found->second;

    // The titles the filters leave: each filter one of its values, all filters.
    std::optional<std::set<int64_t>> allowed;
    // Values widen a filter, filters narrow each other: values 3 and 5 under one and a flag under
    // another leave the titles with (3 or 5) and the flag. Without filters allowed holds no set,
    // which differs from an empty set: that one lets no title through.
    for (const TScanFilter& filter : start.Filters) {
        std::set<int64_t> passing;
        for (const std::string& value : filter.Values) {
            TTermQuery query;
            query.Use = filter.Use;
            query.Term = value;
            for (const int64_t id : catalogue.Search(query))
                if (!allowed || allowed->count(id)) passing.insert(id);
        }
        allowed = std::move(passing);
    }

    // The index's terms with their counts (of the titles the filters leave)
    // and the see-only forms, in term order.
    std::vector<TRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Without filters the database does the counting. The binary searches further down need
        // ORDER BY term to agree with the byte by byte comparison of std::string.
        if (!allowed) {
            TStatement select(db,
                              "SELECT term, COUNT(DISTINCT record), MIN(display) FROM terms WHERE use = ?"
                              " GROUP BY term ORDER BY term");
            select.Bind(1, static_cast<int64_t>(index));
            while (select.Step()) rows.push_back(TRow{select.Text(0), select.Int(1), false, false, select.Text(2)});
            return;
        }
        TStatement select(db,
                          "SELECT term, record, MIN(display) FROM terms WHERE use = ? GROUP BY term, record"
                          " ORDER BY term, display");
        select.Bind(1, static_cast<int64_t>(index));
        while (select.Step()) {
            if (!allowed->count(select.Int(1))) continue;
            std::string text = select.Text(0);
            // Results of one term are adjacent thanks to ORDER BY term, so comparing with the last
            // row is enough. The query gives one result per term and record, so a title counts
            // once however many displays it has.
            if (!rows.empty() && rows.back().Term == text) ++rows.back().Count;
            else rows.push_back(TRow{std::move(text), 1, false, false, select.Text(2)});
        }
    });
    if (authority) {
        // The headings in use: an authority's own heading row exists only
        // when titles (that pass the filters) carry it.
        // An authority heading without such titles is listed with no hits.
        std::set<int64_t> inUse;
        // This loop must finish before the see-from loop, which needs the full inUse set to tell
        // blind forms. Inserting at the lower bound keeps the rows sorted.
        for (const auto& [key, heading] : authority->Headings) {
            const auto at = std::lower_bound(rows.begin(), rows.end(), key,
                                             [](const TRow& row, const std::string& t) { return row.Term < t; });
            if (at != rows.end() && at->Term == key) inUse.insert(heading.Id);
            else rows.insert(at, TRow{key, 0, false});
        }
        for (const auto& [form, id] : authority->SeeFrom) {
            const auto at = std::lower_bound(rows.begin(), rows.end(), form,
                                             [](const TRow& row, const std::string& t) { return row.Term < t; });
            // A form that is already a title's term or a heading keeps that row and gets no
            // see-only entry.
            if (at != rows.end() && at->Term == form) continue;
            rows.insert(at, TRow{form, 0, true, !inUse.count(id)});
        }
    }
    if (authorityFilter == 1 || authorityFilter == 2) {
        // By the level of establishment (008/33): c and d are provisional.
        std::map<int64_t, char> levels;
        if (authority)
            for (const auto& [key, heading] : authority->Headings) levels[heading.Id] = heading.Level;
        // A see-only row takes the level of the authority it points to. A term without an
        // authority keeps id -1, finds no level and is dropped, so type 10 leaves nothing but
        // authority entries.
        auto passes = [&](const TRow& row) {
            int64_t id = -1;
            if (!authority) return false;
            if (row.SeeOnly) {
                const auto form = authority->SeeFrom.find(row.Term);
                if (form != authority->SeeFrom.end()) id = form->second;
            } else if (const auto h = authority->Headings.find(row.Term); h != authority->Headings.end()) {
                id = h->second.Id;
            }
            const auto level = levels.find(id);
            if (level == levels.end()) return false;
            const bool provisional = level->second == 'c' || level->second == 'd';
            // Value 2 keeps the provisional ones, value 1 the rest: level c under 1 compares true
            // with false and is dropped, a space compares false with false and stays.
            return provisional == (authorityFilter == 2);
        };
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const TRow& row) { return !passes(row); }),
                   rows.end());
    }
    const int total = static_cast<int>(rows.size());
    // For the bottom the term is empty, so before becomes 0 and a page with entries reports
    // position 1.
    const std::string at = bottom ? term : IndexFormOfShownHeading(catalogue, index, term, rows);
    const int before = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), at,
                                                         [](const TRow& row, const std::string& t) {
                                                             return row.Term < t;
                                                         }) -
                                        rows.begin());
    const auto [first, last] = ScanPageWindow(total, before, count, preferred, bottom);

    TBERValue list = TBERValue::SequenceOf();
    for (int i = first; i < last; ++i) {
        const TRow& row = rows[static_cast<size_t>(i)];
        TBERValue info = TBERValue::Sequence(bt::T94);
        TBERValue units = TBERValue::SequenceOf();
        const THeading* heading = nullptr;
        if (authority) {
            const auto h = authority->Headings.find(row.Term);
            if (h != authority->Headings.end()) heading = &h->second;
        }
        // authority is not null here, because see-only rows are made only when there is one. These
        // entries carry no title count in slot 4.
        if (row.SeeOnly) {
            info[0] = TBERValue::Choice(45, TBERValue::Text(row.Term, TTagKind::TTbOctets));
            if (const auto display = authority->SeeFromDisplay.find(row.Term); display != authority->SeeFromDisplay.end())
                info[1] = TBERValue::Text(display->second, TTagKind::TTbPChar);
            units.Items().push_back(ScanEntryInfo(kReferenceCountOid, 1, ""));
            if (row.Blind) units.Items().push_back(ScanEntryInfo(kBlindOid, 1, ""));
        } else if (heading) {
            char id[16];
            // Padded to the nine digits that DecodeStart cuts off again: id 42 and the row "smith
            // john" give "\x01000000042smith john". Ids up to 999999999 survive this round trip.
            std::snprintf(id, sizeof id, "%09lld", static_cast<long long>(heading->Id));
            info[0] = TBERValue::Choice(45, TBERValue::Text(std::string(1, kCodedTerm) + id + row.Term,
                                                            TTagKind::TTbOctets));
            info[1] = TBERValue::Text(heading->Display, TTagKind::TTbPChar);
            info[4] = TBERValue::Integer(row.Count);
            if (heading->References > 0) units.Items().push_back(ScanEntryInfo(kReferenceCountOid, heading->References, ""));
            units.Items().push_back(ScanEntryInfo(kHeadingInfoOid, 3, index == kUseSubjectIndex ? "s" : "x"));
        } else {
            info[0] = TBERValue::Choice(45, TBERValue::Text(row.Term, TTagKind::TTbOctets));
            if (!row.Display.empty()) info[1] = TBERValue::Text(row.Display, TTagKind::TTbPChar);
            info[4] = TBERValue::Integer(row.Count);
        }
        if (!units.Items().empty()) info[6] = std::move(units);
        list.Items().push_back(TBERValue::Choice(1, std::move(info)));
    }
    FinishScanResponse(response, std::move(list), first, last, before);
}

}  // namespace halvex::server
