/*
 * Builds both views of a title hierarchy by searching the catalogue on demand: a link is the key
 * in a child's 004 that equals the key of another record. LoadTitle parses a record, ParentOf and
 * Children follow the links up and down, and UpElement and DownElement recurse over them to nest
 * the GRS-1 elements. Table child_links adds what the records do not hold, an order and levels,
 * which the Store functions write after checking the child against Children, and which Children
 * then applies. The records may link in a circle, so the walks are bounded.
 */
#include "server/catalogue/linked_records.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "client/protocol/ber/z3950_tables.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

constexpr char kSubfieldMark = '\x1F';
// Limits the recursion of both views and is also the highest level StoreChildDepth accepts.
constexpr int kMaxDepth = 64;  // a hierarchy deeper than this is a loop

enum : int {
    kWorkTag = 1,
    kExpressionTag = 2,
    kManifestationTag = 3,
    kBibTag = 4,
};

struct TLinkedTitle {
    int64_t Id = -1;
    TIsoRecord Record;
    char Kind = ' ';  // W, E, M or blank
};

// Every subfield with the code of a data field's data, in order.
std::vector<std::string> Subfields(const std::string& data, char code)
{
    std::vector<std::string> values;
    // A mark in the last place has no code after it, so the loop ends there. With "10", a mark,
    // "aParis", a mark and "b1871", the marks are at 2 and 9, so $a is the 9 - 2 - 2 = 5
    // characters from 4, "Paris".
    for (size_t at = data.find(kSubfieldMark); at != std::string::npos && at + 1 < data.size();) {
        const size_t next = data.find(kSubfieldMark, at + 1);
        if (data[at + 1] == code) values.push_back(data.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
    }
    return values;
}

// Trailing ISBD punctuation and blanks off a field text (a full stop may
// end an abbreviation and stays).
std::string Clean(std::string text)
{
    while (!text.empty() && std::string(" /:;,=").find(text.back()) != std::string::npos) text.pop_back();
    size_t first = 0;
    while (first < text.size() && text[first] == ' ') ++first;
    return text.substr(first);
}

// The first 999 $a that starts with HALVEX decides, and later ones are not looked at. The letter
// is raised to upper case but not checked, so "HALVEXe" gives E and "HALVEXx" gives X, which
// ElementTag treats like an unmarked title.
char EntityKindOf(const TIsoRecord& record)
{
    for (const TIsoField& field : record.Fields) {
        if (field.Tag != "999") continue;
        for (const std::string& a : Subfields(field.Data, 'a'))
            if (a.rfind("HALVEX", 0) == 0)
                return a.size() > 6 ? static_cast<char>(std::toupper(static_cast<unsigned char>(a[6]))) : ' ';
    }
    return ' ';
}

// Nullopt covers both an empty answer from the catalogue and octets that do not parse, so callers
// cannot tell the two apart.
std::optional<TLinkedTitle> LoadTitle(TCatalogue& catalogue, int64_t id)
{
    const std::string iso = catalogue.GetRecord(id);
    std::optional<TIsoRecord> parsed = iso.empty() ? std::nullopt : ParseIso(iso);
    if (!parsed) return std::nullopt;
    TLinkedTitle title;
    title.Id = id;
    title.Record = std::move(*parsed);
    title.Kind = EntityKindOf(title.Record);
    return title;
}

// The text a child's 004 must hold to point to this record. A missing 001, or one that Clean
// leaves empty, falls back to the record number, so the key is never empty.
std::string KeyOf(const TIsoRecord& record, int64_t id)
{
    const TIsoField* control = record.Find("001");
    const std::string key = control ? Clean(control->Data) : "";
    return key.empty() ? std::to_string(id) : key;
}

// The parent's key of a 004 and the level after it (-1 when none).
std::pair<std::string, int> LinkOf(const TIsoRecord& record)
{
    const TIsoField* link = record.Find("004");
    if (!link) return {"", -1};
    std::string data = link->Data;
    while (!data.empty() && data.front() == ' ') data.erase(0, 1);
    // "17 2" gives the key 17 and level 2. A plain "17" has no blank, so the whole text is the key
    // and the level stays -1.
    const size_t blank = data.find(' ');
    const std::string key = data.substr(0, blank);
    int level = -1;
    if (blank != std::string::npos) {
        const std::string rest = Clean(data.substr(blank + 1));
        // At most five digits are taken, which keeps std::stoi within range; other text after the
        // blank, as in "17 2a", leaves the level at -1 but keeps the key.
        if (!rest.empty() && rest.size() < 6 && std::all_of(rest.begin(), rest.end(), ::isdigit)) level = std::stoi(rest);
    }
    return {key, level};
}

// The stored order and levels live beside the records.
void WithLinks(TCatalogue& catalogue, const std::function<void(sqlite3* db)>& body)
{
    // The table is created on each use, so a body can read or write it even in a catalogue where
    // no order was ever stored. The child is the primary key, so a child has one row and one
    // parent in it.
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS child_links(child INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
                     " position INTEGER, depth INTEGER)",
                     nullptr, nullptr, nullptr);
        body(db);
    });
}

// The records whose octets hold the text; the caller checks each.
std::vector<std::pair<int64_t, std::string>> RecordsHolding(TCatalogue& catalogue, const std::string& text)
{
    std::vector<std::pair<int64_t, std::string>> found;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Only a coarse filter: for the key 17 it also returns a record with 1701 or with 17 in
        // its title, so callers must parse each record and compare the whole key. The order by id
        // matters too, as Children keeps it for children without a position.
        TStatement select(db, "SELECT id, marc FROM records WHERE instr(marc, ?) > 0 ORDER BY id");
        select.BindBlob(1, text);
        while (select.Step()) found.emplace_back(select.Int(0), select.Text(1));
    });
    return found;
}

// Returns the lowest numbered record whose own key equals the key in the title's 004, or -1 when
// there is no link or no such record. The title itself is skipped, so a 004 that names its own
// record counts as no parent.
int64_t ParentOf(TCatalogue& catalogue, const TLinkedTitle& title)
{
    const std::string key = LinkOf(title.Record).first;
    if (key.empty()) return -1;
    for (const auto& [id, iso] : RecordsHolding(catalogue, key)) {
        if (id == title.Id) continue;
        const std::optional<TIsoRecord> record = ParseIso(iso);
        if (record && KeyOf(*record, id) == key) return id;
    }
    return -1;
}

// Order and level are stored separately, so either may be missing: a child that was only given a
// level has no position, and the other way round.
struct TStoredLink {
    std::optional<int64_t> Position;
    std::optional<int64_t> Depth;
};

// Rows are chosen by parent, so a row stored under another parent has no effect here after a
// child's 004 has changed.
std::map<int64_t, TStoredLink> StoredLinks(TCatalogue& catalogue, int64_t parent)
{
    std::map<int64_t, TStoredLink> links;
    WithLinks(catalogue, [&](sqlite3* db) {
        TStatement select(db, "SELECT child, position, depth FROM child_links WHERE parent = ?");
        select.Bind(1, parent);
        while (select.Step()) {
            TStoredLink& link = links[select.Int(0)];
            if (!select.IsNull(1)) link.Position = select.Int(1);
            if (!select.IsNull(2)) link.Depth = select.Int(2);
        }
    });
    return links;
}

// The children in their order, each with its level.
std::vector<std::pair<TLinkedTitle, int>> Children(TCatalogue& catalogue, const TLinkedTitle& parent)
{
    const std::string key = KeyOf(parent.Record, parent.Id);
    std::vector<std::pair<TLinkedTitle, int>> children;
    for (const auto& [id, iso] : RecordsHolding(catalogue, key)) {
        if (id == parent.Id) continue;
        std::optional<TIsoRecord> record = ParseIso(iso);
        if (!record) continue;
        const auto [link, level] = LinkOf(*record);
        if (link != key) continue;
        TLinkedTitle child;
        child.Id = id;
        // The kind must be read before the next line moves the record away.
        child.Kind = EntityKindOf(*record);
        child.Record = std::move(*record);
        // LinkOf gives -1 for a 004 without a level, which becomes 0 here.
        children.emplace_back(std::move(child), std::max(level, 0));
    }
    const std::map<int64_t, TStoredLink> stored = StoredLinks(catalogue, parent.Id);
    const auto position = [&](int64_t id) {
        const auto found = stored.find(id);
        return found != stored.end() && found->second.Position ? *found->second.Position : INT64_MAX;
    };
    // A stored level replaces the one from the 004, even when it is 0.
    for (auto& [child, level] : children) {
        const auto found = stored.find(child.Id);
        if (found != stored.end() && found->second.Depth) level = static_cast<int>(*found->second.Depth);
    }
    // Children without a position count as INT64_MAX and go last, and the stable sort keeps them
    // in number order. With children 11, 12 and 13, where 13 has position 0 and 11 has position 1,
    // the result is 13, 11, 12.
    std::stable_sort(children.begin(), children.end(), [&](const auto& a, const auto& b) {
        return position(a.first.Id) < position(b.first.Id);
    });
    return children;
}

std::string FirstSubfield(const TIsoRecord& record, const std::string& tag, char code)
{
    return Clean(record.Subfield(tag, code));
}

// Every subfield with one of the codes of every field with one of the tags.
std::vector<std::string> AllSubfields(const TIsoRecord& record, const std::vector<std::string>& tags,
                                      const std::string& codes)
{
    // Values come in record order, not in the order of tags or codes, and those empty after Clean
    // are dropped. A 260 with $a "Paris :", $b "Hetzel," and $c "1871" gives Paris, Hetzel and
    // 1871 for the codes "abc".
    std::vector<std::string> values;
    for (const TIsoField& field : record.Fields) {
        if (std::find(tags.begin(), tags.end(), field.Tag) == tags.end()) continue;
        for (size_t at = field.Data.find(kSubfieldMark); at != std::string::npos && at + 1 < field.Data.size();) {
            const size_t next = field.Data.find(kSubfieldMark, at + 1);
            if (codes.find(field.Data[at + 1]) != std::string::npos) {
                const std::string text =
                    Clean(field.Data.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
                if (!text.empty()) values.push_back(text);
            }
            at = next;
        }
    }
    return values;
}

// Positions count from 0. The answer is empty unless the 008 holds the whole range, so the three
// characters from 35 need at least 38.
std::string FixedText(const TIsoRecord& record, size_t from, size_t length)
{
    const TIsoField* fixed = record.Find("008");
    return fixed && fixed->Data.size() >= from + length ? fixed->Data.substr(from, length) : "";
}

// An empty text adds no element, so callers can pass a missing field without a check.
void AddText(std::vector<TBERValue>& out, int tag, const std::string& text, int occurrence = 1)
{
    if (!text.empty()) out.push_back(GrsElement(tag, occurrence, GrsText(text)));
}

// Occurrences count from 1 and rise for empty texts as well; AllSubfields has already dropped
// those, so its lists are numbered without gaps.
void AddTexts(std::vector<TBERValue>& out, int tag, const std::vector<std::string>& texts)
{
    int occurrence = 0;
    for (const std::string& text : texts) AddText(out, tag, text, ++occurrence);
}

int ElementTag(char kind)
{
    switch (kind) {
    case 'W': return kWorkTag;
    case 'E': return kExpressionTag;
    case 'M': return kManifestationTag;
    default: return kBibTag;
    }
}

// The entity's own elements (no children).
std::vector<TBERValue> EntityFields(const TLinkedTitle& title, int tag, int level)
{
    // The tag picks the fields, not the title's own kind: a title marked W but shown in a bib tree
    // gets 245 $a and $b like the other titles there.
    const TIsoRecord& r = title.Record;
    std::vector<TBERValue> out;
    out.push_back(GrsElement(5, 1, GrsNumber(title.Id)));
    if (r.Leader.size() > 7) {
        AddText(out, 6, std::string(1, r.Leader[6]));
        AddText(out, 7, std::string(1, r.Leader[7]));
    }
    out.push_back(GrsElement(19, 1, GrsNumber(level)));
    switch (tag) {
    case kWorkTag:
        AddText(out, 9, FirstSubfield(r, "245", 'a'));
        AddText(out, 10, FirstSubfield(r, "100", 'a'));
        break;
    case kExpressionTag:
        // A blank in 008/23 is treated as no value, so element 8 is left out.
        AddText(out, 8, FixedText(r, 23, 1) == " " ? "" : FixedText(r, 23, 1));
        AddText(out, 11, Clean(FixedText(r, 35, 3)));
        AddText(out, 12, FirstSubfield(r, "250", 'a'));
        AddTexts(out, 13, AllSubfields(r, {"505"}, "t"));
        AddTexts(out, 14, AllSubfields(r, {"382"}, "a"));
        AddTexts(out, 20, AllSubfields(r, {"381"}, "a"));
        break;
    case kManifestationTag:
        AddText(out, 9, FirstSubfield(r, "245", 'a'));
        AddText(out, 17, FirstSubfield(r, "250", 'a'));
        AddTexts(out, 15, AllSubfields(r, {"260", "264"}, "abc"));
        AddTexts(out, 16, AllSubfields(r, {"028"}, "a"));
        break;
    default:
        AddText(out, 9, FirstSubfield(r, "245", 'a'));
        AddText(out, 10, FirstSubfield(r, "245", 'b'));
        break;
    }
    return out;
}

// The normal view's element of a title and everything below it.
TBERValue DownElement(TCatalogue& catalogue, const TLinkedTitle& title, int tag, int level, int occurrence, int depth)
{
    std::vector<TBERValue> children = EntityFields(title, tag, level);
    // At the limit the title still appears, but without children. This is what ends the recursion
    // when titles link in a circle.
    if (depth < kMaxDepth) {
        std::map<int, int> seen;
        for (const auto& [child, childLevel] : Children(catalogue, title)) {
            // An FRBR tree holds entities; a bib tree every child as a bib.
            const int childTag = tag == kBibTag ? kBibTag : ElementTag(child.Kind);
            // A work takes works and expressions, an expression takes manifestations, and a
            // manifestation takes nothing. A child that does not fit is left out with everything
            // below it.
            const bool fits = tag == kBibTag || (tag == kWorkTag && (childTag == kWorkTag || childTag == kExpressionTag)) ||
                              (tag == kExpressionTag && childTag == kManifestationTag);
            if (!fits) continue;
            // Occurrences are counted per tag among siblings: a work with one work and two
            // expressions below it numbers them 1, 1 and 2.
            children.push_back(DownElement(catalogue, child, childTag, childLevel, ++seen[childTag], depth + 1));
        }
    }
    return GrsElement(tag, occurrence, GrsSubtree(std::move(children)));
}

// The reverse view: the title, then its parent inside it, and so on up.
TBERValue UpElement(TCatalogue& catalogue, const TLinkedTitle& title, int tag, int depth)
{
    std::vector<TBERValue> children = EntityFields(title, tag, 0);
    // The kinds allowed on the way up are fixed: a manifestation leads to an expression, and an
    // expression or a work leads to a work.
    const int parentTag = tag == kManifestationTag ? kExpressionTag : kWorkTag;
    const int64_t parent = depth < kMaxDepth ? ParentOf(catalogue, title) : -1;
    if (parent >= 0) {
        // A parent of another kind ends the chain, so a manifestation placed directly under a work
        // is shown without that work.
        if (const std::optional<TLinkedTitle> up = LoadTitle(catalogue, parent); up && ElementTag(up->Kind) == parentTag)
            children.push_back(UpElement(catalogue, *up, parentTag, depth + 1));
    }
    return GrsElement(tag, 1, GrsSubtree(std::move(children)));
}

TRecordIds FindTitle(TCatalogue& catalogue, const TTermQuery& query, bool manifestationOnly)
{
    // Only the trailing digits of the term are used, so "HALVEX123" finds record 123 and "12ab"
    // finds nothing.
    if (query.Use != kUseBibId) throw ESearchError(114, std::to_string(query.Use));
    size_t start = query.Term.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(query.Term[start - 1]))) --start;
    const std::string digits = query.Term.substr(start);
    // A number of 18 digits always fits int64_t while one of 19 may not, so longer ones are
    // answered as not found before std::stoll could throw.
    if (digits.empty() || digits.size() > 18) return {};
    const int64_t id = std::stoll(digits);
    const std::optional<TLinkedTitle> title = LoadTitle(catalogue, id);
    if (!title || (manifestationOnly && title->Kind != 'M')) return {};
    return {id};
}

TBERValue Present(TCatalogue& catalogue, int64_t id, bool reverse)
{
    TBERValue record = TBERValue::Sequence(ber_tables::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, LinkedRecordElements(catalogue, id, reverse));
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace

TBERValue LinkedRecordElements(TCatalogue& catalogue, int64_t id, bool reverse)
{
    std::vector<TBERValue> elements;
    // The schema element comes first and is sent even when the title is unknown or does not suit
    // the view; the list then holds nothing else.
    elements.push_back(GrsElement(1, 1, GrsText(reverse ? kLinkedReverseSchemaOid : kLinkedNormalSchemaOid), 1));
    std::optional<TLinkedTitle> title = LoadTitle(catalogue, id);
    if (title && reverse) {
        if (title->Kind == 'M') elements.push_back(UpElement(catalogue, *title, kManifestationTag, 0));
    } else if (title) {
        // Up to the top of the hierarchy.
        std::set<int64_t> visited{title->Id};
        // Stops at a title without a parent or at one already visited. If 5 points to 7 and 7 back
        // to 5, a request for 5 moves up to 7, meets 5 again and takes 7 as the top.
        for (int64_t parent = ParentOf(catalogue, *title); parent >= 0 && visited.insert(parent).second;
             parent = ParentOf(catalogue, *title)) {
            std::optional<TLinkedTitle> up = LoadTitle(catalogue, parent);
            if (!up) break;
            title = std::move(up);
        }
        // Only the top decides the form of the tree: if it is not a work, the whole hierarchy is
        // shown as bib titles, marked entities included.
        elements.push_back(DownElement(catalogue, *title, title->Kind == 'W' ? kWorkTag : kBibTag, 0, 1, 0));
    }
    return TBERValue::SequenceOf(std::move(elements));
}

TRecordIds SearchLinked(TCatalogue& catalogue, const TTermQuery& query) { return FindTitle(catalogue, query, false); }
TRecordIds SearchReverseFRBR(TCatalogue& catalogue, const TTermQuery& query)
{
    return FindTitle(catalogue, query, true);
}

TBERValue PresentLinked(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return Present(catalogue, id, false);
}

TBERValue PresentReverseFRBR(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return Present(catalogue, id, true);
}

std::vector<int64_t> ChildrenOf(TCatalogue& catalogue, int64_t parent)
{
    std::vector<int64_t> ids;
    if (const std::optional<TLinkedTitle> title = LoadTitle(catalogue, parent))
        for (const auto& [child, level] : Children(catalogue, *title)) ids.push_back(child.Id);
    return ids;
}

// The level is looked up among the parent's children rather than in the 004, because only Children
// applies a stored level. A title that is unknown or has no parent gives 0.
int ChildLevel(TCatalogue& catalogue, int64_t child)
{
    const std::optional<TLinkedTitle> title = LoadTitle(catalogue, child);
    const int64_t parent = title ? ParentOf(catalogue, *title) : -1;
    if (parent < 0) return 0;
    for (const auto& [sibling, level] : Children(catalogue, *LoadTitle(catalogue, parent)))
        if (sibling.Id == child) return level;
    return 0;
}

std::string StoreChildOrder(TCatalogue& catalogue, int64_t parent, const std::vector<int64_t>& children)
{
    const std::optional<TLinkedTitle> title = LoadTitle(catalogue, parent);
    if (!title) return "record " + std::to_string(parent) + " is not known";
    // The whole list is checked before anything is written, so a refused order leaves the stored
    // one as it was. A number listed twice is refused because a child has one row and so only one
    // position.
    std::set<int64_t> known;
    for (const auto& [child, level] : Children(catalogue, *title)) known.insert(child.Id);
    std::set<int64_t> listed;
    for (int64_t child : children) {
        if (!known.count(child)) return "record " + std::to_string(child) + " is not a child of " + std::to_string(parent);
        if (!listed.insert(child).second) return "record " + std::to_string(child) + " is listed twice";
    }
    WithLinks(catalogue, [&](sqlite3* db) {
        TTransaction transaction(db);
        // Old positions go first, so children missing from the new list fall back to number order
        // behind the listed ones; an empty list resets the order entirely. Levels are not touched.
        // The transaction joins this step with the inserts below.
        TStatement clear(db, "UPDATE child_links SET position = NULL WHERE parent = ?");
        clear.Bind(1, parent).Run();
        TStatement store(db,
                         "INSERT INTO child_links(child, parent, position) VALUES(?, ?, ?)"
                         " ON CONFLICT(child) DO UPDATE SET parent = excluded.parent, position = excluded.position");
        int64_t position = 0;
        // Positions start at 0 in list order: for the list 13, 11 they are 0 for 13 and 1 for 11.
        for (int64_t child : children) store.Bind(1, child).Bind(2, parent).Bind(3, position++).Run();
        transaction.Commit();
    });
    return "";
}

std::string StoreChildDepth(TCatalogue& catalogue, int64_t parent, int64_t child, int64_t depth)
{
    const std::optional<TLinkedTitle> title = LoadTitle(catalogue, parent);
    if (!title) return "record " + std::to_string(parent) + " is not known";
    // Levels 0 to 64 are accepted, both ends included.
    if (depth < 0 || depth > kMaxDepth) return "level " + std::to_string(depth) + " is out of range";
    bool isChild = false;
    for (const auto& [sibling, level] : Children(catalogue, *title)) isChild = isChild || sibling.Id == child;
    if (!isChild) return "record " + std::to_string(child) + " is not a child of " + std::to_string(parent);
    WithLinks(catalogue, [&](sqlite3* db) {
        // On an existing row only the parent and the level change, so a position set by
        // StoreChildOrder survives.
        TStatement store(db,
                         "INSERT INTO child_links(child, parent, depth) VALUES(?, ?, ?)"
                         " ON CONFLICT(child) DO UPDATE SET parent = excluded.parent, depth = excluded.depth");
        store.Bind(1, child).Bind(2, parent).Bind(3, depth).Run();
    });
    return "";
}

namespace {

std::string DemoTitle(const std::string& typeAndLevel, const std::string& link, const std::string& mark,
                      const std::vector<std::pair<std::string, std::string>>& fields)
{
    TIsoRecord record;
    // The first part is six characters long, so typeAndLevel lands in leader/06 and /07, which
    // EntityFields reads; it must be exactly two characters.
    record.Leader = "00000n" + typeAndLevel + " a2200000 a 4500";
    if (!link.empty()) record.Set("004", link);
    for (const auto& [tag, data] : fields) record.Fields.push_back({tag, data});
    if (!mark.empty()) record.Fields.push_back({"999", DataField("  ", {{'a', "HALVEX" + mark}})});
    // Callers may give the fields in any order; they are sorted by tag here, and fields with the
    // same tag keep the order given.
    std::stable_sort(record.Fields.begin(), record.Fields.end(),
                     [](const TIsoField& a, const TIsoField& b) { return a.Tag < b.Tag; });
    return BuildIso(record);
}

// Writes the form to 008/23 and the language to 008/35-37. The form must be one character and the
// language three, or later positions shift.
std::string Fixed(const std::string& form, const std::string& language)
{
    std::string data = "990101s1990    xx            000 0 eng d";
    data.replace(23, 1, form);
    data.replace(35, 3, language);
    return data;
}

}  // namespace

std::pair<int64_t, int64_t> AddDemoLinkedRecords(TCatalogue& catalogue)
{
    // Parents are stored before their children, because a child's 004 needs the number StoreRecord
    // returns. DemoTitle writes no 001, and KeyOf falls back to that same number.
    const auto store = [&](const std::string& iso) { return catalogue.StoreRecord(-1, iso); };
    const int64_t work = store(DemoTitle("am", "", "W",
                                         {{"100", DataField("1 ", {{'a', "Verne, Jules"}})},
                                          {"245", DataField("10", {{'a', "Vingt mille lieues sous les mers"}})}}));
    const std::string workKey = std::to_string(work);
    const int64_t french = store(DemoTitle("am", workKey, "E",
                                           {{"008", Fixed(" ", "fre")},
                                            {"245", DataField("10", {{'a', "Vingt mille lieues sous les mers"}})},
                                            {"381", DataField("  ", {{'a', "Original text"}})}}));
    const int64_t english = store(DemoTitle("am", workKey, "E",
                                            {{"008", Fixed(" ", "eng")},
                                             {"245", DataField("10", {{'a', "Twenty thousand leagues under the sea"}})},
                                             {"381", DataField("  ", {{'a', "Translation"}})},
                                             {"250", DataField("  ", {{'a', "Abridged"}})}}));
    store(DemoTitle("am", std::to_string(french), "M",
                    {{"245", DataField("10", {{'a', "Vingt mille lieues sous les mers"}})},
                     {"260", DataField("  ", {{'a', "Paris :"}, {'b', "Hetzel,"}, {'c', "1871"}})}}));
    store(DemoTitle("am", std::to_string(english), "M",
                    {{"245", DataField("10", {{'a', "Twenty thousand leagues under the sea"}})},
                     {"250", DataField("  ", {{'a', "Large print ed."}})},
                     {"260", DataField("  ", {{'a', "London :"}, {'b', "Sampson Low,"}, {'c', "1873"}})}}));

    const int64_t parent = store(DemoTitle("ac", "", "",
                                           {{"245", DataField("10", {{'a', "Collected papers"}, {'b', "the series"}})}}));
    const std::string parentKey = std::to_string(parent);
    // The second value is the level put after the parent's key, so Volume B is linked one level
    // deeper than the others although all four have the same parent.
    const std::pair<const char*, const char*> children[] = {
        {"Volume A", "1"}, {"Volume B", "2"}, {"Volume C", "1"}, {"Volume D", "1"}};
    for (const auto& [title, level] : children)
        store(DemoTitle("am", parentKey + " " + level, "", {{"245", DataField("10", {{'a', title}})}}));
    return {work, parent};
}

bool HasLinkedTitles(TCatalogue& catalogue, int64_t id)
{
    const std::optional<TLinkedTitle> title = LoadTitle(catalogue, id);
    if (!title) return false;
    // The parent is looked for first, so the search for children runs only for a title without
    // one.
    return ParentOf(catalogue, *title) >= 0 || !Children(catalogue, *title).empty();
}

std::pair<int64_t, int64_t> AddDemoGapRecords(TCatalogue& catalogue)
{
    const auto group = [&](const char* title, const std::vector<const char*>& levels) {
        const int64_t parent =
            catalogue.StoreRecord(-1, DemoTitle("ac", "", "", {{"245", DataField("10", {{'a', title}})}}));
        // The part number is the index plus one, while the level comes from the list: in the first
        // group part 5 has level 2.
        for (size_t i = 0; i < levels.size(); ++i)
            catalogue.StoreRecord(-1, DemoTitle("am", std::to_string(parent) + " " + levels[i], "",
                                                {{"245", DataField("10", {{'a', std::string(title) + ", part " +
                                                                                    std::to_string(i + 1)}})}}));
        return parent;
    };
    const int64_t shared = group("Gap rows shared", {"0", "1", "1", "0", "2"});
    const int64_t separate = group("Gap rows separate", {"0", "1", "0", "1", "1"});
    return {shared, separate};
}

}  // namespace halvex::server
