/*
 * Searches items by their first enumeration or chronology value and presents each hit as a GRS-1
 * record. The values are not columns but lists inside an item's details, so a search loads the
 * details of every item that has them and compares in memory. ElementOf and ValuesOf read those
 * lists for search and present alike, and EnumeratedDetails writes the same layout for the demo
 * items. Both kinds of search return ids in ascending order.
 */
#include "server/catalogue/item_units.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr int kUseUnitsTitle = 12101;
constexpr int kUseEnumeration = 12150;
constexpr int kUseChronology = 12151;
// ElementData alternatives.
constexpr int kString = -27;
constexpr int kSubtree = 6;

// The number of a tag of type 4, or -1 for another type or a tag that is not numeric. Slot 0 holds
// the type, slot 1 the tag and slot 3 the content.
int TagOf(const TBERValue& element)
{
    if (!element[0].IsPresent() || element[0].GetInt() != 4) return -1;
    const TBERValue& tag = element[1];
    return tag.IsPresent() && tag.GetChoice() == 2 ? static_cast<int>(tag.GetAlternative().GetInt()) : -1;
}

// The first element with the tag that has content. The pointer leads into the item's own details,
// so it is valid only while the item lives and its details stay unchanged.
const TBERValue* ElementOf(const TItemCopy& item, int tag)
{
    if (!item.Details) return nullptr;
    for (const TBERValue& element : item.Details->Elements)
        if (TagOf(element) == tag && element[3].IsPresent()) return &element;
    return nullptr;
}

// The text values of a list, in stored order. A missing element, content that is no subtree and
// children that are no strings add nothing, so callers have to expect an empty result.
std::vector<std::string> ValuesOf(const TItemCopy& item, int tag)
{
    std::vector<std::string> values;
    const TBERValue* list = ElementOf(item, tag);
    if (!list || list->operator[](3).GetChoice() != kSubtree) return values;
    // A subtree: a SEQUENCE whose first slot lists the children.
    for (const TBERValue& value : (*list)[3].GetAlternative()[0].Items())
        if (value[3].IsPresent() && value[3].GetChoice() == kString) values.push_back(value[3].GetAlternative().GetText());
    return values;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// At most 18 digits pass, which always fit a long long, so std::stoll cannot overflow in
// CompareUnitsValue. Longer numbers compare as text; an empty string is not a number.
bool AllDigits(const std::string& text)
{
    return !text.empty() && text.size() < 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The comparison is of the item's value against the term. For relation 4 and the term 2024, the
// value 2025 compares as 1 and holds, while 2023 compares as -1 and does not.
bool Holds(int relation, int comparison)
{
    switch (relation) {
    case 1: return comparison < 0;
    case 2: return comparison <= 0;
    case 3: return comparison == 0;
    case 4: return comparison >= 0;
    case 5: return comparison > 0;
    default: throw ESearchError(117, std::to_string(relation));
    }
}

// Every item with details (only they can carry units), in id order.
std::vector<int64_t> ItemsWithDetails(TCatalogue& catalogue)
{
    std::vector<int64_t> ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        // Without the table no item has details yet.
        if (sqlite3_prepare_v2(db, "SELECT item FROM item_details ORDER BY item", -1, &statement, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    });
    return ids;
}

// The item with what it carries beyond its columns; nullopt when gone.
std::optional<TItemCopy> ItemWithDetails(TCatalogue& catalogue, int64_t id)
{
    std::optional<TItemCopy> item = catalogue.GetItem(id);
    if (item) catalogue.WithDatabase([&](sqlite3* db) { ReadItemDetails(db, *item); });
    return item;
}

// Puts the values into one element as children that share a tag and are told apart by their
// occurrence, counted from 1. No values give an element with an empty subtree.
TBERValue ValueListElement(int tag, const std::vector<std::string>& values, int valueTag)
{
    std::vector<TBERValue> list;
    int occurrence = 0;
    for (const std::string& value : values) list.push_back(GrsElement(valueTag, ++occurrence, GrsText(value)));
    return GrsElement(tag, 1, GrsSubtree(std::move(list)));
}

// A diagnostic for one record: the Bib-1 diagnostic set's OID, the condition and a text.
// PresentItemUnits returns it in place of the record.
TBERValue UnitsDiagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

// Stores the item first because its id is needed for the two steps after it: the link to the
// holdings record, written straight to the items table, and the details.
int64_t StoreUnitsItem(TCatalogue& catalogue, int64_t title, int64_t holdings, const std::string& barcode, int copy,
                       std::vector<TBERValue> details)
{
    TItemCopy item;
    item.Barcode = barcode;
    item.Location = 10000;
    item.ShelfLocation = 10000;
    item.Copy = copy;
    item.CallNumber = "Z 671 .U56";
    item.ItemClass = 1;
    item.Flags = "YNNNN";
    item.LoanPeriod = 14;
    const int64_t id = catalogue.StoreItem(-1, title, item);
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement place(db, "UPDATE items SET holdings = ? WHERE id = ?");
        place.Bind(1, holdings).Bind(2, id).Run();
    });
    SetItemDetails(catalogue, id, details);
    return id;
}

// Tag 63 with 1 marks the item as enumerated, which SearchItemUnits requires. The volume goes to
// list 65 and the year to list 67, the two it searches; 66 and 68 stay empty. A negative order
// leaves out the display order, tag 169.
std::vector<TBERValue> EnumeratedDetails(const std::string& volume, const std::string& year, int order)
{
    std::vector<TBERValue> details{GrsElement(63, 1, GrsNumber(1)), GrsElement(64, 1, GrsNumber(1)),
                                   ValueListElement(65, {volume}, 69), ValueListElement(66, {}, 69),
                                   ValueListElement(67, {year}, 69), ValueListElement(68, {}, 69)};
    if (order >= 0) details.push_back(GrsElement(169, 1, GrsNumber(order)));
    return details;
}

// The text is a time of 14 digits: 20230615170000 is 15 June 2023, 17:00:00.
TBERValue DateValue(const std::string& text) { return TBERValue::Choice(-24, TBERValue::Text(text)); }

// (4, 162): the barcode (163), last (164) and first (165) used.
TBERValue OldBarcode(int occurrence, const std::string& barcode, const std::string& first, const std::string& last)
{
    return GrsElement(162, occurrence,
                      GrsSubtree({GrsElement(163, 1, GrsText(barcode)), GrsElement(164, 1, DateValue(last)),
                                  GrsElement(165, 1, DateValue(first))}));
}

}  // namespace

// Uses numbers only when both sides are digits: "9" is below "10" and "007" equals "7", but "10a"
// is below "9" because that pair compares as text.
int CompareUnitsValue(const std::string& a, const std::string& b)
{
    if (AllDigits(a) && AllDigits(b)) {
        const long long x = std::stoll(a), y = std::stoll(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return Lower(a).compare(Lower(b));
}

// Answers one term of a query. The enumeration and chronology uses look at the items of all
// titles, so a client narrows them to one title by joining them with use 12101.
TRecordIds SearchItemUnits(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use == kUseUnitsTitle) {
        TRecordIds ids;
        const int64_t title = NumberOf(query.Term);
        // A term that gives no positive title number is refused, not answered with zero hits.
        if (title <= 0) throw ESearchError(108, "no title " + query.Term);
        for (const TItemCopy& item : catalogue.GetCopies(title).Items) ids.push_back(item.Id);
        // Sorted to match the other branch, whose candidates already come in id order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    if (query.Use != kUseEnumeration && query.Use != kUseChronology) throw ESearchError(114, std::to_string(query.Use));
    const int tag = query.Use == kUseEnumeration ? 65 : 67;
    TRecordIds ids;
    const std::vector<int64_t> candidates = ItemsWithDetails(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) {
        for (int64_t id : candidates) {
            TItemCopy item;
            item.Id = id;
            ReadItemDetails(db, item);
            // Items whose tag 63 is missing or not 1 are left out, such as the demo's free-text
            // index with 2.
            if (ItemDetailNumber(item, 63, 0) != 1) continue;
            const std::vector<std::string> values = ValuesOf(item, tag);
            // Only the first value of the list counts; an item with an empty list matches no
            // relation.
            if (!values.empty() && Holds(query.Relation, CompareUnitsValue(values.front(), query.Term)))
                ids.push_back(id);
        }
    });
    return ids;
}

// Returns alternative 1 with the record or alternative 2 with a diagnostic. An item deleted after
// the search gives the latter, since the hit list holds only ids.
TBERValue PresentItemUnits(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    const std::optional<TItemCopy> item = ItemWithDetails(catalogue, id);
    if (!item) return TBERValue::Choice(2, UnitsDiagnostic(14, "item " + std::to_string(id) + " is gone"));
    // Stays empty for an item without a holdings record; element 9 is sent all the same.
    std::string holdings;
    if (item->Holdings > 0)
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement select(db, "SELECT marc FROM holdings WHERE id = ?");
            select.Bind(1, item->Holdings);
            if (select.Step()) holdings = select.Text(0);
        });
    std::vector<TBERValue> elements;
    // The schema OID and the item's id both have tag 1; the last argument alone keeps them apart.
    elements.push_back(GrsElement(1, 1, GrsText(kItemUnitsSchemaOid), 1));
    elements.push_back(GrsElement(1, 1, GrsNumber(id)));
    elements.push_back(GrsElement(2, 1, GrsText(item->Barcode)));
    // Tags 65 to 68 become 3 to 6, and their values get tag 7. Each list is sent even when it is
    // empty.
    for (int tag = 65; tag <= 68; ++tag) elements.push_back(ValueListElement(tag - 62, ValuesOf(*item, tag), 7));
    elements.push_back(GrsElement(8, 1, GrsNumber(ItemDetailNumber(*item, 64, 0))));
    elements.push_back(GrsElement(9, 1, GrsText(holdings)));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

// Stores the title, then the holdings record that names it in 004, then the items that need the
// ids of both.
TDemoUnitsSerial AddDemoUnitsSerial(TCatalogue& catalogue)
{
    TDemoUnitsSerial serial;
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"001", "hxunits1"});
    title.Fields.push_back({"008", "230101c20239999xx qr p       0   a0eng d"});
    title.Fields.push_back({"245", DataField("00", {{'a', "Journal of serial holdings."}})});
    serial.Title = catalogue.StoreRecord(-1, BuildIso(title));
    TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000un 4500";
    holdings.Set("004", std::to_string(serial.Title));
    holdings.Fields.push_back({"008", "2301010u    8   4001uueng0000000"});
    holdings.Fields.push_back({"852", DataField("0 ", {{'a', "1"}, {'b', "10000"}, {'h', "Z 671 .U56"}})});
    holdings.Fields.push_back({"853", DataField("20", {{'8', "1"}, {'a', "v."}, {'i', "(year)"}})});
    holdings.Fields.push_back({"853", DataField("20", {{'8', "2"}, {'a', "Bd."}, {'i', "(year)"}})});
    serial.Holdings = catalogue.StoreHoldings(-1, BuildIso(holdings));
    // The number runs over all the items and makes the barcodes unique. The order counts issues,
    // so the copies of one issue share it.
    int number = 0;
    int order = 0;
    for (const char* volume : {"1", "2"})
        for (const char* year : {"2023", "2024", "2025"}) {
            for (int copy = 1; copy <= 5; ++copy) {
                char barcode[32];
                // Title 42 gives 395100420001 for the first copy; the remainder keeps the title's
                // part at four digits.
                std::snprintf(barcode, sizeof barcode, "3951%04lld%04d", static_cast<long long>(serial.Title % 10000),
                              ++number);
                // The last copy of each 2025 issue has no display order yet.
                const bool ordered = copy < 5 || std::string(year) != "2025";
                std::vector<TBERValue> details = EnumeratedDetails(volume, year, ordered ? order : -1);
                if (number == 1) {
                    // Two barcodes the first copy had before.
                    details.push_back(OldBarcode(1, "39511OLD0001", "20230110090000", "20230615170000"));
                    details.push_back(OldBarcode(2, "39511old0002", "20230616090000", "20240105120000"));
                }
                serial.Items.push_back(StoreUnitsItem(catalogue, serial.Title, serial.Holdings, barcode, copy,
                                                      std::move(details)));
            }
            ++order;
        }
    // The loops leave the order at 6, so the index follows the last issue. Its 63 of 2 keeps it
    // out of enumeration and chronology searches, while a title search still finds it.
    serial.FreeTextItem = StoreUnitsItem(catalogue, serial.Title, serial.Holdings, "3951" + std::to_string(serial.Title % 10000) + "I",
                                         1,
                                         {GrsElement(63, 1, GrsNumber(2)), GrsElement(26, 1, GrsText("Index 2023-2025")),
                                          GrsElement(169, 1, GrsNumber(order))});
    return serial;
}

// For n = 23 the item gets volume 3, year 2003 and a barcode ending in 00024. The items have no
// display order, and a count of zero or less stores nothing.
std::vector<int64_t> AddUnitsItems(TCatalogue& catalogue, int64_t title, int64_t holdings, int count)
{
    std::vector<int64_t> ids;
    for (int n = 0; n < count; ++n) {
        char barcode[32];
        std::snprintf(barcode, sizeof barcode, "3952%04lld%05d", static_cast<long long>(title % 10000), n + 1);
        ids.push_back(StoreUnitsItem(catalogue, title, holdings, barcode, 1,
                                     EnumeratedDetails(std::to_string(n / 10 + 1), std::to_string(2000 + n % 10), -1)));
    }
    return ids;
}

}  // namespace halvex::server
