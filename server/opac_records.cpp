/*
 * Builds the GRS-1 element tree of a title from its MARC record, items and holdings, and reads the
 * element set names that choose how much of it is sent. ParseElementSetName turns a name into a
 * kind with ranges, and OPACRecord switches on that kind to assemble the list. Items are subtrees
 * that sit either directly in the record or inside a holdings subtree, and both places use the
 * same helpers. The Grs functions near the end lend those helpers to other code, so elements built
 * elsewhere are encoded alike. Nothing here keeps state between calls.
 */
#include "server/opac_records.h"

#include <algorithm>
#include <cctype>

#include "client/protocol/ber/z3950_tables.h"
#include "server/database_names.h"
#include "server/catalogue/holdings_records.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/catalogue/opac_record_extras.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

// Where copies are fetched from closed stacks on request: the county's
// store and the Main Closed Stacks of the stack-request demo.
constexpr int kClosedStackLocations[] = {20000, 10005};
// Upper limit for numbers in element set names. ReadNumber tests it before taking each further
// digit, so the value reaches at most 10000009 and cannot overflow an int.
constexpr int kMaxNumber = 1000000;

// ElementData alternatives.
enum : int { kOctets = -4, kNumeric = -2, kDate = -24, kString = -27, kBoolean = -1, kSubtree = 6 };

// Fills the element by position: tag type, tag, occurrence, content. The tag is wrapped as the
// numeric alternative of a choice, so readers must go through GetAlternative, as the lookup in
// AddDemoItemDetails does. Tag type 4 is the default; only the schema identifier in OPACRecord is
// given 1 here.
TBERValue Element(int tag, int occurrence, TBERValue content, int tagType = 4)
{
    TBERValue element = TBERValue::Sequence(bt::T152);
    element[0] = TBERValue::Integer(tagType);
    element[1] = TBERValue::Choice(2, TBERValue::Integer(tag));
    element[2] = TBERValue::Integer(occurrence);
    element[3] = std::move(content);
    return element;
}

TBERValue Number(int64_t value) { return TBERValue::Choice(kNumeric, TBERValue::Integer(value)); }
TBERValue Text(const std::string& text) { return TBERValue::Choice(kString, TBERValue::Text(text)); }
// A GeneralizedTime as the client reads it: yyyymmddhhnnss.
TBERValue Date(const std::string& text) { return TBERValue::Choice(kDate, TBERValue::Text(text)); }
TBERValue Flag(bool value) { return TBERValue::Choice(kBoolean, TBERValue::Boolean(value)); }
TBERValue Octets(const std::string& octets)
{
    // The octet string tag keeps the bytes from being sent as character text, which matters for a
    // MARC record with its control characters.
    return TBERValue::Choice(kOctets, TBERValue::Text(octets, TTagKind::TTbOctStr));
}
TBERValue Subtree(std::vector<TBERValue> children)
{
    TBERValue tree = TBERValue::Sequence(bt::T150);
    tree[0] = TBERValue::SequenceOf(std::move(children));
    return TBERValue::Choice(kSubtree, std::move(tree));
}

// What item lists show beyond the stored columns, for some demo copies, by
// the item number: a web address (13), the row mark (135), a group (194),
// free-text units (63, 26), a non-parameterized shelf location (148,
// general parameter 101), a collection code (168, general parameter 23) and
// a booking (167) with its date and time (199).
void AddDemoItemDetails(std::vector<TBERValue>& children, const TItemCopy& item)
{
    // The choices depend only on the item number and copy, so an item shows the same details each
    // time. Item 15 as a first copy gets a web address (15 % 5 = 0), shelf location 2 (1 + 15 % 2)
    // and a booking (15 % 10 = 5).
    if (item.Id % 5 == 0) children.push_back(Element(13, 1, Text("https://catalogue.example.org/copies/" + item.Barcode)));
    if (item.Id % 7 == 0) children.push_back(Element(135, 1, Flag(true)));
    // A group the item carries, or any save through the client (which
    // stamps 23), replaces the demo one.
    const auto stored = [&item](int tag) {
        // An item without stored details counts as having none of the tags.
        if (!item.Details) return false;
        for (const TBERValue& element : item.Details->Elements)
            if (element[1].GetAlternative().GetInt() == tag) return true;
        return false;
    };
    // AppendItemDetails sends the stored elements later, so without this check an item with its
    // own group would carry 194 twice.
    if (item.Id % 6 == 0 && !stored(194) && !stored(23)) children.push_back(Element(194, 1, Number(1)));
    if (item.Copy > 1) {
        children.push_back(Element(63, 1, Number(2)));
        children.push_back(Element(26, 1, Text("v." + std::to_string(item.Copy))));
    }
    if (item.Id % 3 == 0) children.push_back(Element(148, 1, Number(1 + item.Id % 2)));
    if (item.Id % 4 == 0) children.push_back(Element(168, 1, Number(1 + item.Id % 3)));
    if (item.Id % 10 == 5) {
        // The result lies between 1 and 28, a valid day in any month; item 15 gives 16. The zero
        // put before a single digit below keeps the stamp at fourteen characters.
        const int day = static_cast<int>(1 + item.Id % 28);
        children.push_back(Element(167, 1, Flag(true)));
        children.push_back(Element(199, 1, Date("202703" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "143000")));
    }
}

TBERValue ItemContent(const TItemCopy& item)
{
    // Stored columns come first, then the demo details, then the item's own elements with its
    // parent. The children are sent in the order they are pushed.
    std::vector<TBERValue> children;
    children.push_back(Element(1, 1, Number(item.Id)));
    children.push_back(Element(25, 1, Text(item.Barcode)));
    children.push_back(Element(2, 1, Number(item.Location)));
    children.push_back(Element(4, 1, Number(item.ShelfLocation)));
    children.push_back(Element(3, 1, Number(item.Copy)));
    children.push_back(Element(27, 1, Text(item.CallNumber)));
    children.push_back(Element(15, 1, Number(item.ItemClass)));
    children.push_back(Element(24, 1, Text(item.Flags)));
    children.push_back(Element(6, 1, Number(item.LoanPeriod)));
    children.push_back(Element(59, 1, Flag(false)));
    AddDemoItemDetails(children, item);
    AppendItemDetails(children, item);
    return Subtree(std::move(children));
}

TBERValue ItemElement(const TItemCopy& item, int occurrence) { return Element(82, occurrence, ItemContent(item)); }

// Items first to last (1-based, inclusive) of a list, with the count first.
void AddItems(std::vector<TBERValue>& out, const std::vector<TItemCopy>& items, int first, int last)
{
    // The count is that of the whole list, not of the range, so a client fetching items in
    // portions learns the total from any of them.
    out.push_back(Element(85, 1, Number(static_cast<int64_t>(items.size()))));
    const int count = static_cast<int>(items.size());
    // The range is cut to the list: 4 to 9 of five items sends items 4 and 5. Occurrences are
    // positions in the full list, so an item keeps its number whichever range brings it.
    for (int n = std::max(first, 1); n <= std::min(last, count); ++n)
        out.push_back(ItemElement(items[static_cast<size_t>(n - 1)], n));
}

// The first item's location; a holdings record without items, its 852 $b.
int HoldingsLocation(const THoldingsCopy& holdings)
{
    if (!holdings.Items.empty()) return holdings.Items.front().Location;
    // A record that cannot be parsed yields an empty shelf and so location 0, which is not among
    // the closed stacks.
    const auto record = ParseIso(holdings.Marc);
    const std::string shelf = record ? record->Subfield("852", 'b') : std::string();
    // Only one to nine digits reach std::stoi, which therefore neither throws nor exceeds an int.
    // "10005" gives 10005, while a shelf code with letters gives 0.
    return shelf.empty() || !std::all_of(shelf.begin(), shelf.end(), [](unsigned char c) { return std::isdigit(c); }) ||
                   shelf.size() > 9
               ? 0
               : std::stoi(shelf);
}

bool IsClosedStackLocation(int location)
{
    return std::find(std::begin(kClosedStackLocations), std::end(kClosedStackLocations), location) !=
           std::end(kClosedStackLocations);
}

TBERValue HoldingsElement(const THoldingsCopy& holdings, int occurrence, bool withRecord, int first, int last)
{
    // Without withRecord the subtree holds just the item count and the range of items, for a
    // client that asks for more items of a holdings record.
    std::vector<TBERValue> children;
    if (withRecord) {
        children.push_back(Element(70, 1, HoldingsRecordContent(holdings)));
        children.push_back(Element(59, 1, Flag(holdings.Masked)));
        children.push_back(Element(135, 1, Flag(false)));
        children.push_back(Element(139, 1, Flag(false)));
        // 2: the copies are fetched from closed stacks on request.
        children.push_back(Element(149, 1, Number(IsClosedStackLocation(HoldingsLocation(holdings)) ? 2 : 1)));
    }
    AddItems(children, holdings.Items, first, last);
    return Element(83, occurrence, Subtree(std::move(children)));
}

// Reads digits from at and leaves at on the first character not taken. No digits, zero and values
// above kMaxNumber are refused, so an accepted number is at least 1 and callers may subtract 1 to
// index a list.
bool ReadNumber(const std::string& text, size_t& at, int& value)
{
    const size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value <= kMaxNumber)
        value = value * 10 + (text[at++] - '0');
    return at > start && value >= 1 && value <= kMaxNumber;
}

// "<n>" or "<n>-<m>" from at to the end.
bool ReadRange(const std::string& text, size_t at, int& first, int& last)
{
    if (!ReadNumber(text, at, first)) return false;
    // A single number is a range of one: "I3" asks for item 3 alone.
    last = first;
    if (at == text.size()) return true;
    if (text[at++] != '-' || !ReadNumber(text, at, last)) return false;
    // Refuses trailing text and reversed ranges such as "7-3".
    return at == text.size() && last >= first;
}

}  // namespace

// Names are matched without regard to case, and a name that fits no form gives nullopt. The order
// of the tests matters: plain "HI" is taken as a full record before the branch for names starting
// with H can refuse it.
std::optional<TElementSetName> ParseElementSetName(const std::string& original)
{
    std::string name;
    for (char c : original) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TElementSetName set;
    // "UF": a full record in its combined form (frbr_records.h).
    if (name.empty() || name == "F" || name == "FA" || name == "HI" || name == "UF") return set;
    if (name == "B") {
        set.Kind = TElementSetName::Brief;
        return set;
    }
    // "B I1": the brief record with a range of its items (the item window's parent record).
    if (name.rfind("B I", 0) == 0) {
        set.Kind = TElementSetName::Brief;
        // Reading starts after the three characters "B I", so "B I1-20" gives 1 and 20.
        if (ReadRange(name, 3, set.First, set.Last)) return set;
        return std::nullopt;
    }
    if (name[0] == 'I') {
        set.Kind = TElementSetName::Items;
        if (ReadRange(name, 1, set.First, set.Last)) return set;
        return std::nullopt;
    }
    if (name[0] != 'H') return std::nullopt;
    // The blank tells the two H forms apart: "H2-4" asks for holdings 2 to 4, "H2 HI1-5" for items
    // 1 to 5 of holdings 2.
    const size_t blank = name.find(" HI");
    if (blank == std::string::npos) {
        set.Kind = TElementSetName::Holdings;
        if (ReadRange(name, 1, set.First, set.Last)) return set;
        return std::nullopt;
    }
    set.Kind = TElementSetName::HoldingsItems;
    size_t at = 1;
    // The number must end exactly at the blank. In "H2-3 HI1" reading stops at the hyphen, so a
    // range of holdings combined with items is refused.
    if (!ReadNumber(name, at, set.HoldingsNumber) || at != blank) return std::nullopt;
    if (ReadRange(name, blank + 3, set.First, set.Last)) return set;
    return std::nullopt;
}

TBERValue OPACRecord(const std::string& marc, const TTitleCopies& copies, const TElementSetName& set)
{
    std::vector<TBERValue> elements;
    elements.push_back(Element(1, 1, Text(kOPACSchemaOid), 1));
    const int holdingsCount = static_cast<int>(copies.Holdings.size());
    switch (set.Kind) {
    case TElementSetName::Brief:
    case TElementSetName::Full: {
        const bool full = set.Kind == TElementSetName::Full;
        elements.push_back(Element(81, 1, Octets(marc)));
        elements.push_back(Element(59, 1, Flag(copies.Masked)));
        elements.push_back(Element(60, 1, Flag(false)));
        elements.push_back(Element(87, 1, Number(0)));
        elements.push_back(Element(88, 1, Number(0)));
        // A full record sends every item, a brief one only the range asked for. Without a range
        // the brief record passes 1 to 0, which is empty, so the count goes out alone.
        if (full) AddItems(elements, copies.Items, 1, static_cast<int>(copies.Items.size()));
        else if (set.Last > 0) AddItems(elements, copies.Items, set.First, set.Last);
        else AddItems(elements, copies.Items, 1, 0);
        elements.push_back(Element(86, 1, Number(holdingsCount)));
        if (full)
            for (int h = 1; h <= holdingsCount; ++h) {
                const THoldingsCopy& holdings = copies.Holdings[static_cast<size_t>(h - 1)];
                elements.push_back(
                    HoldingsElement(holdings, h, true, 1, static_cast<int>(holdings.Items.size())));
            }
        break;
    }
    case TElementSetName::Items:
        AddItems(elements, copies.Items, set.First, set.Last);
        break;
    case TElementSetName::Holdings:
        elements.push_back(Element(86, 1, Number(holdingsCount)));
        // First comes from ReadNumber and is at least 1, so h - 1 is a valid index. A First beyond
        // the last holdings record leaves only the count.
        for (int h = set.First; h <= std::min(set.Last, holdingsCount); ++h) {
            const THoldingsCopy& holdings = copies.Holdings[static_cast<size_t>(h - 1)];
            elements.push_back(HoldingsElement(holdings, h, true, 1, static_cast<int>(holdings.Items.size())));
        }
        break;
    case TElementSetName::HoldingsItems:
        elements.push_back(Element(86, 1, Number(holdingsCount)));
        // A holdings number past the end is no error: the answer is the schema and the count.
        if (set.HoldingsNumber <= holdingsCount)
            elements.push_back(HoldingsElement(copies.Holdings[static_cast<size_t>(set.HoldingsNumber - 1)],
                                               set.HoldingsNumber, false, set.First, set.Last));
        break;
    }
    TBERValue list = TBERValue::SequenceOf(std::move(elements));
    // The extras are added to the finished list, and only for whole records; the item and holdings
    // portions go without them.
    if (set.Kind == TElementSetName::Brief || set.Kind == TElementSetName::Full)
        AppendOPACRecordExtras(list, marc, set.Kind == TElementSetName::Full);
    return list;
}

TBERValue GrsElement(int tag, int occurrence, TBERValue content, int tagType)
{
    return Element(tag, occurrence, std::move(content), tagType);
}
TBERValue GrsNumber(int64_t value) { return Number(value); }
TBERValue GrsText(const std::string& text) { return Text(text); }
TBERValue GrsDate(const std::string& stamp) { return TBERValue::Choice(-24, TBERValue::Text(stamp)); }
TBERValue GrsFlag(bool value) { return TBERValue::Choice(-1, TBERValue::Boolean(value)); }
TBERValue GrsSubtree(std::vector<TBERValue> children) { return Subtree(std::move(children)); }
TBERValue GrsItemContent(const TItemCopy& item) { return ItemContent(item); }

// Two neighbouring holdings ids share one number: 10 and 11 both give 1005. HoldingsOfASN undoes
// this and must change together with it.
int64_t ASNOfHoldings(int64_t holdingsId) { return 1000 + holdingsId / 2; }

TRecordIds HoldingsOfASN(TCatalogue& catalogue, int64_t asn)
{
    TRecordIds ids;
    // The bounds keep the doubling below far from overflow. A number outside them returns an empty
    // list before the kept ones are looked up.
    if (asn < 1000 || asn > 1000 + (int64_t{1} << 40)) return ids;
    // Tries both ids that share the number, 10 and 11 for 1005, and keeps those that belong to a
    // title. For 1000 the pair is 0 and 1, and 0 is skipped.
    for (int64_t id = (asn - 1000) * 2; id <= (asn - 1000) * 2 + 1; ++id)
        if (id > 0 && catalogue.TitleOfHoldings(id) >= 0) ids.push_back(id);
    AddKeptASNHoldings(catalogue, asn, ids);
    return ids;
}

bool IsCatalogueDatabase(const std::string& name) { return name.empty() || IsDatabaseNamed(name, {"DEFAULT"}); }

}  // namespace halvex::server
