/*
 * Computes a patron's check-out limit records on request instead of storing them. A search
 * generates record ids from the patrons and circ_rules tables, packing kind, patron, scope and
 * item class into each id, and keeps those that fit the criterion. Presenting a record unpacks the
 * id, counts the patron's open loans and looks up the limit, so the id alone carries state from
 * one step to the other. Both steps run their SQL inside the catalogue's WithDatabase.
 */
#include "server/circulation/checkout_limits.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

constexpr int kLimitUseKind = 12133;
constexpr int kLimitUsePatron = 12126;
constexpr int kLimitUseLocation = 8999;
constexpr int kLimitUseGroup = 12132;

// These values lead the record id and are compared with the number a kind criterion gives, so
// renumbering them changes what a query finds and what an id means.
enum : int {
    kTypeAndLocation = 1,
    kTypeItemAndLocation = 2,
    kType = 3,
    kTypeAndItem = 4,
    kTypeAndGroup = 5,
};

// The libraries of the demo's locations (general parameter 2): a location
// belongs to the library of its ten-thousand.
constexpr int kLibraries[] = {10000, 20000};
// ItemClassesOfGroup must know each group listed here: for an unknown one it returns an empty
// list, which Loans takes as all classes.
constexpr int kGroups[] = {1, 2};

// id = kind * 10^13 + patron * 10^7 + scope * 100 + item class.
constexpr int64_t kKindUnit = 10'000'000'000'000;
// Each unit leaves room for the part below it: item class under 100, scope under 100,000, patron
// id under 1,000,000. A larger value would spill into its neighbour and Decode would return
// another key.
constexpr int64_t kPatronUnit = 10'000'000;
constexpr int64_t kScopeUnit = 100;

struct TLimitKey {
    int Kind = 0;
    int64_t Patron = 0;
    int Scope = 0;
    int ItemClass = 0;
};

// Kind 2, patron 7, library 20000 and class 3 give 20,000,072,000,003.
int64_t Encode(const TLimitKey& key)
{
    return key.Kind * kKindUnit + key.Patron * kPatronUnit + key.Scope * kScopeUnit + key.ItemClass;
}

TLimitKey Decode(int64_t id)
{
    TLimitKey key;
    key.Kind = static_cast<int>(id / kKindUnit);
    key.Patron = (id % kKindUnit) / kPatronUnit;
    key.Scope = static_cast<int>((id % kPatronUnit) / kScopeUnit);
    key.ItemClass = static_cast<int>(id % kScopeUnit);
    return key;
}

struct TPatron {
    int64_t Id = 0;
    std::string Type;
};

std::vector<TPatron> Patrons(sqlite3* db, const std::string* barcode)
{
    std::vector<TPatron> patrons;
    TStatement select(db, barcode ? "SELECT id, type FROM patrons WHERE barcode = ?"
                                  : "SELECT id, type FROM patrons ORDER BY id");
    if (barcode) select.Bind(1, *barcode);
    while (select.Step()) patrons.push_back({select.Int(0), select.Text(1)});
    return patrons;
}

// Class 0 is left out since in circ_rules it stands for all classes and in a record id for no
// class. Rules of the type '*' apply to each patron, so their classes count too.
std::vector<int> ItemClasses(sqlite3* db, const std::string& patronType)
{
    std::vector<int> classes;
    TStatement select(db, "SELECT DISTINCT item_class FROM circ_rules WHERE patron_type IN (?, '*')"
                          " AND item_class > 0 ORDER BY item_class");
    select.Bind(1, patronType);
    while (select.Step()) classes.push_back(static_cast<int>(select.Int(0)));
    return classes;
}

// Every limit record of the patrons (one patron when barcode is given).
TRecordIds AllLimits(sqlite3* db, const std::string* barcode)
{
    TRecordIds ids;
    for (const TPatron& patron : Patrons(db, barcode)) {
        const std::vector<int> classes = ItemClasses(db, patron.Type);
        // With three item classes a patron gets 14 records: 1 for the type, 3 by class, 4 for each
        // of the two libraries and 2 for the groups.
        ids.push_back(Encode({kType, patron.Id, 0, 0}));
        for (int itemClass : classes) ids.push_back(Encode({kTypeAndItem, patron.Id, 0, itemClass}));
        for (int library : kLibraries) {
            ids.push_back(Encode({kTypeAndLocation, patron.Id, library, 0}));
            for (int itemClass : classes) ids.push_back(Encode({kTypeItemAndLocation, patron.Id, library, itemClass}));
        }
        for (int group : kGroups) ids.push_back(Encode({kTypeAndGroup, patron.Id, group, 0}));
    }
    // The ids were built patron by patron, but kind is their leading part, so they are out of
    // order until sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int LimitOf(sqlite3* db, const std::string& patronType, int itemClass)
{
    // A type without a limit of its own over all classes has the sum of its classes'.
    if (itemClass == 0) {
        // An aggregate query returns one row even when nothing matches, hence the count check.
        // Rules of 5 for class 1 and 3 for class 2 without a class 0 rule give 8; with a class 0
        // rule, or no rule of the type's own, the lookup below decides.
        TStatement own(db, "SELECT COUNT(*), IFNULL(SUM(loan_limit), 0), IFNULL(SUM(item_class = 0), 0) FROM circ_rules"
                           " WHERE patron_type = ?");
        own.Bind(1, patronType);
        if (own.Step() && own.Int(0) > 0 && own.Int(2) == 0) return static_cast<int>(own.Int(1));
    }
    // The comparisons in ORDER BY yield 0 or 1, so the type's own rules come before those of '*',
    // and within each the exact class before class 0. A class 0 rule of the type thus beats a '*'
    // rule for the exact class. Without a matching rule the limit is 10.
    TStatement find(db, "SELECT loan_limit FROM circ_rules WHERE patron_type IN (?, '*') AND item_class IN (?, 0)"
                        " ORDER BY patron_type = '*', item_class = 0 LIMIT 1");
    find.Bind(1, patronType).Bind(2, itemClass);
    return find.Step() ? static_cast<int>(find.Int(0)) : 10;
}

// Open loans of the patron, of the classes given (all when empty), at the
// library given (anywhere for 0).
int Loans(sqlite3* db, int64_t patron, const std::vector<int>& classes, int library)
{
    TStatement select(db, "SELECT i.item_class, i.location FROM loans l JOIN items i ON i.id = l.item"
                          " WHERE l.patron = ? AND l.returned_at IS NULL");
    select.Bind(1, patron);
    int count = 0;
    while (select.Step()) {
        const int itemClass = static_cast<int>(select.Int(0));
        const int location = static_cast<int>(select.Int(1));
        if (!classes.empty() && std::find(classes.begin(), classes.end(), itemClass) == classes.end()) continue;
        // Integer division leaves the ten-thousand: location 20150 and library 20000 both give 2.
        if (library != 0 && location / 10000 != library / 10000) continue;
        ++count;
    }
    return count;
}

TBERValue LimitDiagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(-16, std::move(diag));
}

}  // namespace

std::vector<int> ItemClassesOfGroup(int group)
{
    if (group == 1) return {1, 2};
    if (group == 2) return {3};
    return {};
}

TRecordIds SearchCheckOutLimits(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kLimitUseKind && query.Use != kLimitUsePatron && query.Use != kLimitUseLocation && query.Use != kLimitUseGroup)
        throw ESearchError(114, std::to_string(query.Use));
    // Text that is no number becomes 0, which equals no kind, library or group in use, so such a
    // query finds nothing.
    const int number = std::atoi(query.Term.c_str());
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        ids = AllLimits(db, query.Use == kLimitUsePatron ? &query.Term : nullptr);
    });
    if (query.Use == kLimitUsePatron) return ids;
    TRecordIds kept;
    for (int64_t id : ids) {
        const TLimitKey key = Decode(id);
        const bool byLibrary = key.Kind == kTypeAndLocation || key.Kind == kTypeItemAndLocation;
        if ((query.Use == kLimitUseKind && key.Kind == number) ||
            (query.Use == kLimitUseLocation && byLibrary && key.Scope == number) ||
            (query.Use == kLimitUseGroup && key.Kind == kTypeAndGroup && key.Scope == number))
            kept.push_back(id);
    }
    return kept;
}

TBERValue PresentCheckOutLimit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    // The id may be older than the data: a patron deleted since the search, or a kind outside the
    // five, ends in a diagnostic in place of a record.
    const TLimitKey key = Decode(id);
    std::string type;
    bool found = false;
    int loans = 0, limit = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement select(db, "SELECT type FROM patrons WHERE id = ?");
        select.Bind(1, key.Patron);
        if (!select.Step()) return;
        found = true;
        type = select.Text(0);
        switch (key.Kind) {
        case kType:
            loans = Loans(db, key.Patron, {}, 0);
            limit = LimitOf(db, type, 0);
            break;
        case kTypeAndItem:
        case kTypeItemAndLocation:
            loans = Loans(db, key.Patron, {key.ItemClass}, key.Kind == kTypeItemAndLocation ? key.Scope : 0);
            limit = LimitOf(db, type, key.ItemClass);
            break;
        case kTypeAndLocation:
            loans = Loans(db, key.Patron, {}, key.Scope);
            limit = LimitOf(db, type, 0);
            break;
        case kTypeAndGroup:
            // A group's limit is the sum over its classes: limits of 5 and 3 make 8 for group 1.
            for (int itemClass : ItemClassesOfGroup(key.Scope)) limit += LimitOf(db, type, itemClass);
            loans = Loans(db, key.Patron, ItemClassesOfGroup(key.Scope), 0);
            break;
        default:
            found = false;
        }
    });
    if (!found) return TBERValue::Choice(2, LimitDiagnostic(14, "limit record " + std::to_string(id) + " is gone"));
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsText(kCheckOutLimitSchemaOid), 1));
    if (key.ItemClass > 0) elements.push_back(GrsElement(1, 1, GrsNumber(key.ItemClass)));
    elements.push_back(GrsElement(2, 1, GrsNumber(loans)));
    elements.push_back(GrsElement(3, 1, GrsNumber(limit)));
    // The desk lends no reserve items: the patron type's view counts none
    // against no limit; the location view leaves them out.
    if (key.Kind == kType) {
        elements.push_back(GrsElement(4, 1, GrsNumber(0)));
        elements.push_back(GrsElement(5, 1, GrsNumber(0)));
    }
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace halvex::server
