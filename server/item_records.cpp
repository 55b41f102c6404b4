#include "server/item_records.h"

#include <sqlite3.h>

#include <set>

#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// ElementData alternatives.
enum : int { kNumeric = -2, kDate = -24, kString = -27, kSubtree = 6 };

// The item tags a client's item brings that the items table has no column for.
const std::set<int> kKeptTags = {5, 13, 26, 34, 63, 65, 66, 67, 68, 136, 169, 201};

const TTagEntry& ElementListEntry() { return FindExternalType(kGRS1Oid)->Content; }

void EnsureTables(sqlite3* db)
{
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS item_details(item INTEGER PRIMARY KEY, elements BLOB NOT NULL)",
                            "CREATE TABLE IF NOT EXISTS item_deletions(item INTEGER NOT NULL, reason TEXT NOT NULL)"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Exception(std::string("SQL error: ") + sqlite3_errmsg(db));
}

int TagOf(const TBERValue& element)
{
    if (!element[0].IsPresent() || element[0].GetInt() != 4) return -1;
    const TBERValue& tag = element[1];
    return tag.IsPresent() && tag.GetChoice() == 2 ? static_cast<int>(tag.GetAlternative().GetInt()) : -1;
}

std::optional<int64_t> NumberOf(const TBERValue& fields, int tag)
{
    for (const TBERValue& element : fields.Items())
        if (TagOf(element) == tag && element[3].IsPresent() && element[3].GetChoice() == kNumeric)
            return element[3].GetAlternative().GetInt();
    return std::nullopt;
}

std::optional<std::string> TextOf(const TBERValue& fields, int tag)
{
    for (const TBERValue& element : fields.Items())
        if (TagOf(element) == tag && element[3].IsPresent() && element[3].GetChoice() == kString)
            return element[3].GetAlternative().GetText();
    return std::nullopt;
}

TBERValue DateValue(const std::string& text) { return TBERValue::Choice(kDate, TBERValue::Text(text)); }

TBERValue Status(int code, std::vector<std::pair<int, TBERValue>> children, int occurrence)
{
    std::vector<TBERValue> list{GrsElement(47, 1, GrsNumber(code))};
    for (auto& [tag, value] : children) list.push_back(GrsElement(tag, 1, std::move(value)));
    return GrsElement(5, occurrence, GrsSubtree(std::move(list)));
}

TBERValue ValueList(int tag, const std::vector<std::string>& values)
{
    std::vector<TBERValue> list;
    int occurrence = 0;
    for (const std::string& value : values) list.push_back(GrsElement(69, ++occurrence, GrsText(value)));
    return GrsElement(tag, 1, GrsSubtree(std::move(list)));
}

}  // namespace

void ReadItemDetails(sqlite3* db, TItemCopy& item)
{
    auto details = std::make_shared<TItemDetails>();
    {
        TStatement title(db, "SELECT record FROM items WHERE id = ?");
        title.Bind(1, item.Id);
        if (title.Step()) details->Title = title.Int(0);
    }
    sqlite3_stmt* statement = nullptr;
    // Without the table no item has details yet.
    if (sqlite3_prepare_v2(db, "SELECT elements FROM item_details WHERE item = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, item.Id);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            const std::string encoded(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            try {
                TBERValue list = DecodeValue(encoded, ElementListEntry());
                for (TBERValue& element : list.Items()) details->Elements.push_back(std::move(element));
            } catch (const std::exception&) {
                details->Elements.clear();
            }
        }
    }
    sqlite3_finalize(statement);
    item.Details = std::move(details);
}

void AppendItemDetails(std::vector<TBERValue>& children, const TItemCopy& item)
{
    if (!item.Details) return;
    // What the item keeps replaces what the demo made up for the same tags.
    std::set<int> own{31, 32};
    for (const TBERValue& element : item.Details->Elements) own.insert(TagOf(element));
    std::erase_if(children, [&own](const TBERValue& element) { return own.count(TagOf(element)) != 0; });
    const bool underHoldings = item.Holdings >= 0;
    children.push_back(GrsElement(31, 1, GrsNumber(underHoldings ? 104 : 101)));
    children.push_back(GrsElement(32, 1, GrsNumber(underHoldings ? item.Holdings : item.Details->Title)));
    for (const TBERValue& element : item.Details->Elements) children.push_back(element);
}

void SetItemDetails(TCatalogue& catalogue, int64_t id, const std::vector<TBERValue>& elements)
{
    const std::string encoded = EncodeValue(TBERValue::SequenceOf(elements), ElementListEntry());
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement store(db, "INSERT OR REPLACE INTO item_details(item, elements) VALUES(?, ?)");
        store.Bind(1, id).BindBlob(2, encoded).Run();
    });
}

TRecordIds SearchItemTitle(TCatalogue& catalogue, const std::string& term, bool lock, const void* session,
                           const std::string& user)
{
    int64_t id = -1;
    try {
        size_t used = 0;
        id = std::stoll(term, &used);
        if (used != term.size()) id = -1;
    } catch (const std::exception&) {
        id = -1;
    }
    int64_t title = -1;
    if (id > 0)
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement find(db, "SELECT record FROM items WHERE id = ?");
            find.Bind(1, id);
            if (find.Step()) title = find.Int(0);
        });
    if (title < 0) return {};
    std::string holder;
    if (lock && !catalogue.GetLocks().Lock(TRecordLocks::TKind::Item, id, session, user, holder))
        throw ESearchError(2, TRecordLocks::LockedText(id, holder));
    return {title};
}

std::string ItemLockRefusal(TCatalogue& catalogue, int64_t id, const void* session)
{
    const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Item, id, session);
    return holder.empty() ? "" : TRecordLocks::LockedText(id, holder);
}

void ApplyItemUpdate(TCatalogue& catalogue, int64_t id, const TBERValue& fields, const void* session, bool replace)
{
    if (!replace) {
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
        return;
    }
    std::vector<TBERValue> kept;
    for (const TBERValue& element : fields.Items())
        if (kKeptTags.count(TagOf(element))) kept.push_back(element);
    if (!kept.empty()) SetItemDetails(catalogue, id, kept);
    if (const std::optional<int64_t> parent = NumberOf(fields, 32); parent && *parent > 0) {
        const bool holdings = NumberOf(fields, 31).value_or(101) == 104;
        const int64_t title = holdings ? catalogue.TitleOfHoldings(*parent) : (catalogue.HasRecord(*parent) ? *parent : -1);
        if (title >= 0)
            catalogue.WithDatabase([&](sqlite3* db) {
                if (holdings) {
                    TStatement move(db, "UPDATE items SET record = ?, holdings = ? WHERE id = ?");
                    move.Bind(1, title).Bind(2, *parent).Bind(3, id).Run();
                } else {
                    TStatement move(db, "UPDATE items SET record = ?, holdings = NULL WHERE id = ?");
                    move.Bind(1, title).Bind(2, id).Run();
                }
            });
    }
    catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
}

void KeepItemDeletion(TCatalogue& catalogue, int64_t id, const TBERValue& fields, const void* session)
{
    if (const std::optional<std::string> reason = TextOf(fields, 202))
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsureTables(db);
            TStatement keep(db, "INSERT INTO item_deletions(item, reason) VALUES(?, ?)");
            keep.Bind(1, id).Bind(2, *reason).Run();
        });
    catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
}

std::optional<std::string> DeletionReasonOfItem(TCatalogue& catalogue, int64_t id)
{
    std::optional<std::string> reason;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement find(db, "SELECT reason FROM item_deletions WHERE item = ? ORDER BY rowid DESC LIMIT 1");
        find.Bind(1, id);
        if (find.Step()) reason = find.Text(0);
    });
    return reason;
}

TDemoItemTitles AddDemoItemRecords(TCatalogue& catalogue)
{
    TDemoItemTitles titles;
    const auto title = [&](const char* control, const char* leader, const char* name, const char* author) {
        TIsoRecord record;
        record.Leader = leader;
        record.Fields.push_back({"001", control});
        record.Fields.push_back({"008", "061215s2019    xx            000 0 eng d"});
        if (author) record.Fields.push_back({"100", DataField("1 ", {{'a', author}})});
        record.Fields.push_back({"245", DataField("10", {{'a', name}})});
        return catalogue.StoreRecord(-1, BuildIso(record));
    };
    titles.Monograph = title("hxitems1", "00000nam a2200000 a 4500", "Item lists in practice /", "Nordin, Alma");
    titles.Serial = title("hxitems2", "00000nas a2200000 a 4500", "Shelf and stack quarterly.", nullptr);
    titles.Destination = title("hxitems3", "00000nam a2200000 a 4500", "Relinking items : a handbook /",
                               "Varga, Imre");
    const auto item = [&](int64_t parent, int number, int location, const char* flags, int loanPeriod) {
        TItemCopy copy;
        char barcode[32];
        std::snprintf(barcode, sizeof barcode, "3950%06lld%02d", static_cast<long long>(parent), number);
        copy.Barcode = barcode;
        copy.Location = location;
        copy.ShelfLocation = location;
        copy.Copy = number;
        copy.CallNumber = parent == titles.Serial ? "Z 671 .S54" : "Z 678.9 .N67 2019";
        copy.ItemClass = 1;
        copy.Flags = flags;
        copy.LoanPeriod = loanPeriod;
        return catalogue.StoreItem(-1, parent, copy);
    };
    // The monograph: one of each status the item list counts.
    const int64_t available = item(titles.Monograph, 1, 10000, "YNNNN", 28);
    SetItemDetails(catalogue, available,
                   {GrsElement(13, 1, GrsText("https://catalogue.example.org/items/available"))});
    const int64_t out = item(titles.Monograph, 2, 10000, "YNNNN", 28);
    SetItemDetails(catalogue, out, {Status(2, {{54, DateValue("20261201100000")}, {49, DateValue("20261229235900")}}, 1)});
    const int64_t held = item(titles.Monograph, 3, 10001, "YNNNN", 28);
    SetItemDetails(catalogue, held, {Status(4705, {{53, DateValue("20261205090000")}}, 1)});
    const int64_t requested = item(titles.Monograph, 4, 10002, "YNNNN", 28);
    SetItemDetails(catalogue, requested, {Status(5710, {{53, DateValue("20261206090000")}}, 1)});
    const int64_t reserve = item(titles.Monograph, 5, 10000, "YNNNN", 2);
    SetItemDetails(catalogue, reserve,
                   {Status(9903, {{54, DateValue("20261210120000")}, {49, DateValue("20261212120000")}}, 1),
                    Status(2700, {{53, DateValue("20261201080000")}}, 2)});
    item(titles.Monograph, 6, 10001, "YNYNN", 0);
    // The serial: enumerated issues and a free-text index.
    const auto issue = [&](int number, const std::vector<std::string>& enumeration, const std::string& year) {
        const int64_t id = item(titles.Serial, number, 10000, "YNNNN", 14);
        SetItemDetails(catalogue, id,
                       {GrsElement(63, 1, GrsNumber(1)), ValueList(65, enumeration), ValueList(66, {}),
                        ValueList(67, {year}), ValueList(68, {})});
    };
    issue(1, {"12", "1"}, "2024");
    issue(2, {"11", "4"}, "2023");
    issue(3, {"12", "2"}, "2024");
    const int64_t index = item(titles.Serial, 4, 10000, "YNNNN", 14);
    SetItemDetails(catalogue, index,
                   {GrsElement(63, 1, GrsNumber(2)), GrsElement(26, 1, GrsText("Index 2020-2024")),
                    GrsElement(34, 1, GrsText("index 2020"))});
    return titles;
}

}  // namespace halvex::server
