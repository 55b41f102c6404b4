/*
 * Keeps the parts of an item that have no column in the items table as one encoded GRS-1 element
 * list per item, and carries out item inserts, replacements, deletions and special updates on top
 * of it. An update goes through UpdateItemRecord, which finds the item, checks its lock, raises
 * the refusals a client may confirm, then writes the columns, the element list and finally the
 * item's place under a title or holdings record. Reading takes the opposite path: ReadItemDetails
 * decodes the list and AppendItemDetails merges it into the elements to be presented. Side tables
 * hold deletion reasons, long overdue marks, demo requests and a forced diagnostic, and they are
 * created on demand. The demo builders at the end fill the catalogue through the same storing
 * functions.
 */
#include "server/item_records.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circulation/circulation.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// ElementData alternatives.
enum : int { kNumeric = -2, kDate = -24, kString = -27, kSubtree = 6 };

// The item tags the server keeps itself, whatever a client's item brings;
// 31 and 32 are the item's place, 193 and 202 only instructions.
const std::set<int> kServerTags = {1, 7, 8, 9, 10, 11, 12, 22, 23, 31, 32, 35, 135, 162, 193, 202};

// The patron in whose name AddDemoItemRequest files its requests.
constexpr const char* kDemoRequestPatron = "P0002";

// The element list type of a GRS-1 record. Stored details are encoded and decoded under this same
// type, so changing it would make rows already in item_details unreadable.
const TTagEntry& ElementListEntry() { return FindExternalType(kGRS1Oid)->Content; }

// Can be called before each access because every statement is IF NOT EXISTS. Functions that only
// read call it too, so that their query finds its table in a database that has never stored an
// item detail.
void EnsureTables(sqlite3* db)
{
    // The keys differ on purpose: item_details holds one list per item, item_deletions has no key
    // on item and so can hold several reasons for one id, and the CHECK on item_fixture limits
    // that table to a single row.
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS item_details(item INTEGER PRIMARY KEY, elements BLOB NOT NULL)",
                            "CREATE TABLE IF NOT EXISTS item_deletions(item INTEGER NOT NULL, reason TEXT NOT NULL)",
                            "CREATE TABLE IF NOT EXISTS item_long_overdue(item INTEGER PRIMARY KEY)",
                            "CREATE TABLE IF NOT EXISTS item_demo_requests(item INTEGER PRIMARY KEY)",
                            "CREATE TABLE IF NOT EXISTS item_fixture(id INTEGER PRIMARY KEY CHECK (id = 1),"
                            " diagnostic INTEGER NOT NULL)"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Exception(std::string("SQL error: ") + sqlite3_errmsg(db));
}

// The numeric tag of an element with tag type 4, or -1 for another tag type, a missing type or a
// tag that is not numeric. Callers compare the result with positive tags, so an element giving -1
// matches none of them.
int TagOf(const TBERValue& element)
{
    if (!element[0].IsPresent() || element[0].GetInt() != 4) return -1;
    const TBERValue& tag = element[1];
    return tag.IsPresent() && tag.GetChoice() == 2 ? static_cast<int>(tag.GetAlternative().GetInt()) : -1;
}

// The first element with the tag whose content is numeric. An element with the right tag but
// another content type is passed over, not converted, so a number sent as text counts as absent.
std::optional<int64_t> NumberOf(const TBERValue& fields, int tag)
{
    for (const TBERValue& element : fields.Items())
        if (TagOf(element) == tag && element[3].IsPresent() && element[3].GetChoice() == kNumeric)
            return element[3].GetAlternative().GetInt();
    return std::nullopt;
}

// The text counterpart of NumberOf, with the same rule: the first element with both the tag and
// string content wins.
std::optional<std::string> TextOf(const TBERValue& fields, int tag)
{
    for (const TBERValue& element : fields.Items())
        if (TagOf(element) == tag && element[3].IsPresent() && element[3].GetChoice() == kString)
            return element[3].GetAlternative().GetText();
    return std::nullopt;
}

// The text is stored as given, without a check. The dates in this file are written as year, month,
// day, hour, minute and second, for example 20261201100000.
TBERValue DateValue(const std::string& text) { return TBERValue::Choice(kDate, TBERValue::Text(text)); }

// Builds one status element (4,5): its code goes first as child 47, then the children given.
// Status(2, {{54, a}, {49, b}}, 1) yields the first occurrence of 5 with the children 47 = 2, 54 =
// a and 49 = b. StatusCodes reads the code back from child 47.
TBERValue Status(int code, std::vector<std::pair<int, TBERValue>> children, int occurrence)
{
    std::vector<TBERValue> list{GrsElement(47, 1, GrsNumber(code))};
    for (auto& [tag, value] : children) list.push_back(GrsElement(tag, 1, std::move(value)));
    return GrsElement(5, occurrence, GrsSubtree(std::move(list)));
}

// Puts the values under one tag as repeated children 69, numbered from 1 to keep their order:
// {"12", "1"} becomes 69 occurrence 1 = "12" and occurrence 2 = "1". An empty list still produces
// the outer element, with an empty subtree.
TBERValue ValueList(int tag, const std::vector<std::string>& values)
{
    std::vector<TBERValue> list;
    int occurrence = 0;
    for (const std::string& value : values) list.push_back(GrsElement(69, ++occurrence, GrsText(value)));
    return GrsElement(tag, 1, GrsSubtree(std::move(list)));
}

}  // namespace

// Fills item.Details from item.Id alone, so the id must be set before the call. Details is set
// even when nothing is stored, and its element list is then empty.
void ReadItemDetails(sqlite3* db, TItemCopy& item)
{
    auto details = std::make_shared<TItemDetails>();
    {
        TStatement title(db, "SELECT record FROM items WHERE id = ?");
        title.Bind(1, item.Id);
        if (title.Step()) details->Title = title.Int(0);
    }
    // The statement is prepared by hand because a failed prepare is an ordinary case here. It then
    // stays null, which sqlite3_finalize accepts.
    sqlite3_stmt* statement = nullptr;
    // Without the table no item has details yet.
    if (sqlite3_prepare_v2(db, "SELECT elements FROM item_details WHERE item = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, item.Id);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite returns a null pointer for a zero-length blob, and a std::string must not be
            // built from null, hence the empty literal.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            const std::string encoded(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            try {
                TBERValue list = DecodeValue(encoded, ElementListEntry());
                for (TBERValue& element : list.Items()) details->Elements.push_back(std::move(element));
            } catch (const std::exception&) {
                // A list that cannot be decoded counts as no details at all, so one damaged row
                // does not make the item unreadable.
                details->Elements.clear();
            }
        }
    }
    sqlite3_finalize(statement);
    item.Details = std::move(details);
}

// Merges the kept details into children that already hold the item's other elements. An item whose
// details were never read is left as it is.
void AppendItemDetails(std::vector<TBERValue>& children, const TItemCopy& item)
{
    if (!item.Details) return;
    // What the item keeps replaces what the demo made up for the same tags.
    std::set<int> own{31, 32, 35};
    for (const TBERValue& element : item.Details->Elements) own.insert(TagOf(element));
    std::erase_if(children, [&own](const TBERValue& element) { return own.count(TagOf(element)) != 0; });
    // For an item of title 5 under holdings record 12 this gives 31 = 104, 32 = 12 and 35 = 5.
    // Directly under the title it gives 31 = 101, 32 = 5 and 35 = 5.
    const bool underHoldings = item.Holdings >= 0;
    children.push_back(GrsElement(31, 1, GrsNumber(underHoldings ? 104 : 101)));
    children.push_back(GrsElement(32, 1, GrsNumber(underHoldings ? item.Holdings : item.Details->Title)));
    // The title's record id, under holdings too: the item's "Bibliographic
    // Record", its requests and notes go by it.
    if (item.Details->Title >= 0) children.push_back(GrsElement(35, 1, GrsNumber(item.Details->Title)));
    for (const TBERValue& element : item.Details->Elements) children.push_back(element);
}

// Works on details already read and does not touch the database. An item without details, a
// missing tag and a tag with other than numeric content all give the caller's absent value.
int64_t ItemDetailNumber(const TItemCopy& item, int tag, int64_t absent)
{
    if (!item.Details) return absent;
    for (const TBERValue& element : item.Details->Elements)
        if (TagOf(element) == tag && element[3].IsPresent() && element[3].GetChoice() == kNumeric)
            return element[3].GetAlternative().GetInt();
    return absent;
}

// Replaces the whole list of the item and merges nothing. A caller that wants to keep stored
// elements has to read them first and pass them in again, as KeptElements and the special update
// do.
void SetItemDetails(TCatalogue& catalogue, int64_t id, const std::vector<TBERValue>& elements)
{
    const std::string encoded = EncodeValue(TBERValue::SequenceOf(elements), ElementListEntry());
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement store(db, "INSERT OR REPLACE INTO item_details(item, elements) VALUES(?, ?)");
        store.Bind(1, id).BindBlob(2, encoded).Run();
    });
}

bool IsItemSearchUse(int use)
{
    return use == kUseItemIdentifier || use == kUseItemBarcode || use == kUseItemEPN || use == kUseItemAccession ||
           use == kUseItemSecondCallNumber;
}

namespace {

// The item whose kept text element tag equals term; -1 when none.
int64_t ItemByKeptText(sqlite3* db, int tag, const std::string& term)
{
    // Kept elements live inside an encoded blob that SQL cannot search, so this decodes the
    // details of one item after another until one matches. The cost grows with the number of
    // items. Ids are visited in ascending order, so the lowest id wins when several items share
    // the text.
    int64_t found = -1;
    TStatement all(db, "SELECT id FROM items ORDER BY id");
    std::vector<int64_t> ids;
    while (all.Step()) ids.push_back(all.Int(0));
    for (int64_t id : ids) {
        TItemCopy item;
        item.Id = id;
        ReadItemDetails(db, item);
        if (item.Details)
            if (const std::optional<std::string> text = TextOf(TBERValue::SequenceOf(item.Details->Elements), tag);
                text && *text == term) {
                found = id;
                break;
            }
    }
    return found;
}

}  // namespace

// Finds an item by one of the item search uses and returns the title it belongs to, not the item.
// With lock set, the item itself is locked for the session, and a lock that cannot be had becomes
// a search error naming the holder. Nothing is locked when no title is found.
TRecordIds SearchItemTitle(TCatalogue& catalogue, const std::string& term, bool lock, const void* session,
                           const std::string& user, int use)
{
    int64_t id = -1;
    if (use == kUseItemIdentifier) {
        // The whole term must be a number. For "12a" stoll stops after two characters, used is 2
        // and the term length 3, so the id falls back to -1. Terms that do not start with a number
        // or are out of range throw and end the same way.
        try {
            size_t used = 0;
            id = std::stoll(term, &used);
            if (used != term.size()) id = -1;
        } catch (const std::exception&) {
            id = -1;
        }
    }
    int64_t title = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        // An empty term is not looked up, since it would otherwise match an item whose barcode or
        // kept text is empty.
        if (use == kUseItemBarcode && !term.empty()) {
            TStatement find(db, "SELECT id FROM items WHERE barcode = ? ORDER BY id LIMIT 1");
            find.Bind(1, term);
            if (find.Step()) id = find.Int(0);
        } else if (use != kUseItemIdentifier && !term.empty()) {
            const int tag = use == kUseItemEPN ? 150 : use == kUseItemAccession ? 158 : 33;
            id = ItemByKeptText(db, tag, term);
        }
        // Covers both a lookup that found nothing (-1) and an identifier typed as zero or a
        // negative number.
        if (id <= 0) return;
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

// An empty result means that no other session holds the item. A lock held by the asking session
// itself is no refusal.
std::string ItemLockRefusal(TCatalogue& catalogue, int64_t id, const void* session)
{
    const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Item, id, session);
    return holder.empty() ? "" : TRecordLocks::LockedText(id, holder);
}

namespace {

std::vector<TBERValue> StoredElements(TCatalogue& catalogue, int64_t id)
{
    TItemCopy item;
    item.Id = id;
    catalogue.WithDatabase([&](sqlite3* db) { ReadItemDetails(db, item); });
    return item.Details ? item.Details->Elements : std::vector<TBERValue>{};
}

// What the item keeps of what it brought, beside the server's own tags.
std::vector<TBERValue> KeptElements(const TBERValue& fields, const std::vector<TBERValue>& stored,
                                    const std::string& oldBarcode, const std::string& now)
{
    // The new list is put together from two sources that do not overlap: the client's elements
    // without the server's tags, and the stored elements with only the server's tags. A stored
    // element outside the server's tags that the client leaves out is therefore dropped, which is
    // how a replacement removes it.
    std::vector<TBERValue> kept;
    for (const TBERValue& element : fields.Items())
        if (!kServerTags.count(TagOf(element))) kept.push_back(element);
    bool created = false;
    int oldBarcodes = 0;
    for (const TBERValue& element : stored) {
        const int tag = TagOf(element);
        // 22 is the creation date and is written once, so a stored one survives later updates. 23
        // is the date of the last change, so the stored one is skipped and a fresh one added
        // below.
        if (tag == 22) created = true;
        if (tag == 162) ++oldBarcodes;
        if (kServerTags.count(tag) && tag != 23) kept.push_back(element);
    }
    if (!created) kept.push_back(GrsElement(22, 1, DateValue(now)));
    kept.push_back(GrsElement(23, 1, DateValue(now)));
    // An update without a barcode element leaves the barcode alone, so it must not count as a
    // change. A real change adds the old barcode to the history under 162: with two entries
    // stored, going from "A" to "B" adds occurrence 3 holding "A". An empty old barcode, as on
    // insert, adds nothing.
    const std::string newBarcode = TextOf(fields, 25).value_or(oldBarcode);
    if (!oldBarcode.empty() && newBarcode != oldBarcode)
        kept.push_back(GrsElement(162, oldBarcodes + 1,
                                  GrsSubtree({GrsElement(163, 1, GrsText(oldBarcode)), GrsElement(164, 1, DateValue(now)),
                                              GrsElement(165, 1, DateValue(now))})));
    return kept;
}

// Places the item where its elements 31 and 32 say. 32 is the parent's id and 31 its kind, 104 for
// a holdings record and otherwise a title, which is also assumed when 31 is missing. With no
// usable parent, or one that does not exist, the item stays where it is.
void MoveItem(TCatalogue& catalogue, int64_t id, const TBERValue& fields)
{
    const std::optional<int64_t> parent = NumberOf(fields, 32);
    if (!parent || *parent <= 0) return;
    const bool holdings = NumberOf(fields, 31).value_or(101) == 104;
    // The record column holds the title even for an item under holdings, so the title of the
    // holdings record has to be looked up first.
    const int64_t title = holdings ? catalogue.TitleOfHoldings(*parent) : (catalogue.HasRecord(*parent) ? *parent : -1);
    if (title < 0) return;
    catalogue.WithDatabase([&](sqlite3* db) {
        if (holdings) {
            TStatement move(db, "UPDATE items SET record = ?, holdings = ? WHERE id = ?");
            move.Bind(1, title).Bind(2, *parent).Bind(3, id).Run();
        } else {
            // The holdings column is cleared as well, or the item would go on pointing at the
            // holdings record it was moved away from.
            TStatement move(db, "UPDATE items SET record = ?, holdings = NULL WHERE id = ?");
            move.Bind(1, title).Bind(2, id).Run();
        }
    });
}

}  // namespace

// Stores only the element list and the place, not the item's columns. Without replace it does
// nothing but release the session's lock.
void ApplyItemUpdate(TCatalogue& catalogue, int64_t id, const TBERValue& fields, const void* session, bool replace)
{
    if (!replace) {
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
        return;
    }
    // The stored elements are read before the list is overwritten, since the server's own tags
    // survive only by being carried over. The empty old barcode means that no barcode history
    // entry is made here.
    SetItemDetails(catalogue, id, KeptElements(fields, StoredElements(catalogue, id), "", UtcTimestamp()));
    MoveItem(catalogue, id, fields);
    catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
}

// Keeps the reason given in element 202, if there is one, and releases the lock in either case.
// The reason has its own table because it has to outlast the item's row.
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
        // An id may have several reasons, one for each recorded deletion, and the highest rowid is
        // the one added last.
        TStatement find(db, "SELECT reason FROM item_deletions WHERE item = ? ORDER BY rowid DESC LIMIT 1");
        find.Bind(1, id);
        if (find.Step()) reason = find.Text(0);
    });
    return reason;
}

namespace {

// The update actions. UpdateItemRecord answers an action outside this list with a refusal.
enum : int { kInsert = 1, kReplace = 2, kDelete = 3, kSpecialUpdate = 5 };
enum : int {
    kDiagTemporaryRefusal = 2,
    kDiagFailed = 224,
    kDiagLastItem = 5020,
    kDiagCancellable = 5021,
    kDiagCheckIn = 24047,
};
// The status code that makes an item unserviceable. The check for a title's last serviceable item
// rests on it.
constexpr int kUnserviceableStatus = 5702;
constexpr const char* kQualifierSyntax = "1.2.840.10003.10.1000.24.2";

struct TItemFlags {
    bool Holdings863 = false;      // 26
    bool LastItemConfirmed = false;  // 30
    bool CancelConfirmed = false;  // 31
    bool LongOverdue = false;      // 33
};

// Reads the confirmations and options a client sends along with an update. A missing qualifier,
// another syntax, another encoding or undecoded content gives all flags false, so the update is
// treated as unconfirmed.
TItemFlags ReadItemFlags(const TBERValue& qualifier)
{
    TItemFlags flags;
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kQualifierSyntax || qualifier.GetEncoding() != 0 ||
        qualifier.IsRawContent())
        return flags;
    // The presence of a tag is what sets its flag; the element's content is not looked at. Tags
    // not listed are ignored.
    for (const TBERValue& element : qualifier.GetContent().Items()) {
        switch (TagOf(element)) {
        case 26: flags.Holdings863 = true; break;
        case 30: flags.LastItemConfirmed = true; break;
        case 31: flags.CancelConfirmed = true; break;
        case 33: flags.LongOverdue = true; break;
        default: break;
        }
    }
    return flags;
}

// Copies the elements that have a column of their own into the item. An element that is absent
// leaves its field untouched, so the starting item decides the outcome: an insert passes a default
// item, a replacement passes the stored one and so keeps what the client did not send.
TItemCopy ItemColumns(const TBERValue& list, TItemCopy item)
{
    if (auto v = TextOf(list, 25)) item.Barcode = *v;
    if (auto v = NumberOf(list, 2)) item.Location = static_cast<int>(*v);
    if (auto v = NumberOf(list, 4)) item.ShelfLocation = static_cast<int>(*v);
    if (auto v = NumberOf(list, 3)) item.Copy = static_cast<int>(*v);
    if (auto v = TextOf(list, 27)) item.CallNumber = *v;
    if (auto v = NumberOf(list, 15)) item.ItemClass = static_cast<int>(*v);
    if (auto v = TextOf(list, 24)) item.Flags = *v;
    if (auto v = NumberOf(list, 6)) item.LoanPeriod = static_cast<int>(*v);
    return item;
}

// The status codes (4, 5)/(4, 47) of an element list.
std::set<int64_t> StatusCodes(const std::vector<TBERValue>& elements)
{
    // A set is enough, because callers only ask whether a code is present. Status elements without
    // a subtree or without a numeric code are left out.
    std::set<int64_t> codes;
    for (const TBERValue& element : elements) {
        if (TagOf(element) != 5 || !element[3].IsPresent() || element[3].GetChoice() != kSubtree) continue;
        const TBERValue& children = element[3].GetAlternative()[0];
        if (const std::optional<int64_t> code = NumberOf(children, 47)) codes.insert(*code);
    }
    return codes;
}

// The diagnostic set by SetItemDiagnostic, or 0 when none was set. None of the diagnostic codes is
// 0, so 0 forces nothing.
int ItemDiagnostic(TCatalogue& catalogue)
{
    int condition = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement find(db, "SELECT diagnostic FROM item_fixture WHERE id = 1");
        if (find.Step()) condition = static_cast<int>(find.Int(0));
    });
    return condition;
}

// Runs a counting query with exactly one parameter and returns its first column. It prepares the
// statement itself so that a failed prepare counts as zero.
int64_t Count(TCatalogue& catalogue, const char* sql, int64_t value)
{
    int64_t count = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        // A table that does not exist yet holds nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(statement, 1, value);
            if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    });
    return count;
}

// The title comes from the item's record column. A result of -1 also serves callers as the sign
// that the item does not exist.
int64_t TitleOfItem(TCatalogue& catalogue, int64_t id)
{
    int64_t title = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT record FROM items WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) title = find.Int(0);
    });
    return title;
}

bool TitleHasRequests(TCatalogue& catalogue, int64_t title)
{
    return title > 0 && Count(catalogue, "SELECT COUNT(*) FROM requests WHERE record = ?", title) > 0;
}

// Whether a status code's row in general 3 sets column 4 (its status
// qualifies requests for the unsatisfied-request cancellation).
bool CancelsRequests(const TParameterTable* parameters, int64_t code)
{
    // Without parameters, or without the expected table, no status is taken to cancel requests,
    // and the confirmation for cancellable requests is not asked for.
    const TBERValue* rows = parameters ? parameters->Find(0, 3) : nullptr;
    if (!rows || rows->GetChoice() != 7) return false;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        // Column 4 is counted from zero, so a row needs at least five cells before it can be read.
        // Shorter rows are skipped.
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 5) continue;
        const TBERValue& first = row.GetAlternative()[0];
        const TBERValue& flag = row.GetAlternative()[4];
        if (first.GetChoice() == 1 && first.GetAlternative().GetInt() == code && flag.GetChoice() == 1 &&
            flag.GetAlternative().GetInt() == 1)
            return true;
    }
    return false;
}

// Whether every other item of the title is unserviceable (or there is none).
bool IsLastServiceable(TCatalogue& catalogue, int64_t title, int64_t id)
{
    // Looks at the other items only; the item's own status is left to the caller. A single item
    // gives an empty list and thus true, so deleting a title's only item asks for confirmation.
    // The ids are collected first and the details of each are read after the query has ended.
    std::vector<int64_t> others;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement list(db, "SELECT id FROM items WHERE record = ? AND id <> ?");
        list.Bind(1, title).Bind(2, id);
        while (list.Step()) others.push_back(list.Int(0));
    });
    for (int64_t other : others)
        if (!StatusCodes(StoredElements(catalogue, other)).count(kUnserviceableStatus)) return false;
    return true;
}

// Success is not set here, while Saved sets it explicitly. The condition and text tell the client
// why nothing was stored.
TItemUpdateResult Refused(int condition, const std::string& text)
{
    TItemUpdateResult result;
    result.Condition = condition;
    result.AddInfo = text;
    return result;
}

TItemUpdateResult Saved(int64_t id, const std::string& what)
{
    TItemUpdateResult result;
    result.Success = true;
    result.Id = id;
    result.What = what;
    return result;
}

// Adds an enumeration field 863 to the holdings record an item belongs to. It does nothing when
// the holdings record is unknown or its stored data cannot be parsed.
void AddHoldings863(TCatalogue& catalogue, int64_t holdings, const TBERValue& fields)
{
    const int64_t title = catalogue.TitleOfHoldings(holdings);
    if (title < 0) return;
    for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings) {
        if (copy.Id != holdings) continue;
        std::optional<TIsoRecord> record = ParseIso(copy.Marc);
        if (!record) return;
        // Subfield 8 links the field to a caption pattern: element 64 = 2 gives "2.1", and a
        // missing element 64 gives "1.1".
        std::vector<std::pair<char, std::string>> subfields{{'8', std::to_string(NumberOf(fields, 64).value_or(1)) + ".1"}};
        // The field is appended and not written with Set, because Set would replace the first 863
        // already in the record.
        record->Fields.push_back({"863", DataField("40", subfields)});
        catalogue.StoreHoldings(holdings, BuildIso(*record));
        return;
    }
}

}  // namespace

// Finds the item's elements in what the client sent: the subtree under tag 82 or 6 if there is
// one, else the list itself when it carries a barcode (25) or an id (1). The subtree test matters
// for tag 6, which is a plain number, the loan period, inside a bare item. The pointer leads into
// list and is valid only as long as list lives; nullptr means no item was found.
const TBERValue* ItemUpdateFields(const TBERValue& list)
{
    for (const TBERValue& element : list.Items())
        if (element[0].IsPresent() && element[0].GetInt() == 4 && (TagOf(element) == 82 || TagOf(element) == 6) &&
            element[3].IsPresent() && element[3].GetChoice() == kSubtree && element[3].GetAlternative()[0].IsPresent())
            return &element[3].GetAlternative()[0];
    for (const TBERValue& element : list.Items())
        if (TagOf(element) == 25 || TagOf(element) == 1) return &list;
    return nullptr;
}

// Runs one item update from start to end. The refusals come before the first write, so a refused
// update leaves the item as it was. They also come before the unlock, so a session that has to
// confirm still holds its lock when it sends the update again.
TItemUpdateResult UpdateItemRecord(TCatalogue& catalogue, const TParameterTable* parameters, const void* session,
                                   int action, const std::string& recordId, const TBERValue& fields,
                                   const TBERValue& qualifier)
{
    const TItemFlags flags = ReadItemFlags(qualifier);
    const int forced = ItemDiagnostic(catalogue);
    int64_t id = -1;
    // An id inside the item itself takes precedence over recordId, which is used only when element
    // 1 is missing or not positive.
    if (auto own = NumberOf(fields, 1); own && *own > 0) id = *own;
    // A delete by barcode names the item by its barcode only; barcodes are
    // often all digits, so the barcode is looked up before the number.
    if (action == kDelete && id < 0 && !recordId.empty())
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement find(db, "SELECT id FROM items WHERE barcode = ?");
            find.Bind(1, recordId);
            if (find.Step()) id = find.Int(0);
        });
    if (action != kInsert && id < 0) id = server::NumberOf(recordId);
    // An insert has no item yet that could be locked, so the check is for the other actions.
    if (action != kInsert && id > 0)
        if (const std::string refusal = ItemLockRefusal(catalogue, id, session); !refusal.empty())
            return Refused(kDiagTemporaryRefusal, refusal);

    // The refusals a confirmation lifts (a fixture's forced one never lifts).
    const auto refusals = [&](int64_t title, bool lastItem, bool cancellable) {
        TItemUpdateResult result;
        std::vector<std::pair<int, std::string>> found;
        if ((lastItem && !flags.LastItemConfirmed) || forced == kDiagLastItem)
            found.emplace_back(kDiagLastItem, "the last serviceable item of title " + std::to_string(title));
        if ((cancellable && !flags.CancelConfirmed) || forced == kDiagCancellable)
            found.emplace_back(kDiagCancellable, "requests of title " + std::to_string(title) + " become cancellable");
        if (found.empty()) return std::optional<TItemUpdateResult>();
        // The conditions a confirmation lifts travel as the update's own diagnostics.
        result = Refused(kDiagFailed, "the item update needs confirmation");
        result.Diagnostics = std::move(found);
        return std::optional<TItemUpdateResult>(result);
    };

    switch (action) {
    case kInsert: {
        int64_t title = -1;
        const std::optional<int64_t> parent = NumberOf(fields, 32);
        if (parent && *parent > 0)
            title = NumberOf(fields, 31).value_or(101) == 104 ? catalogue.TitleOfHoldings(*parent)
                                                              : (catalogue.HasRecord(*parent) ? *parent : -1);
        // Without a usable parent in the elements, recordId is taken as the number of the title.
        if (title < 0) title = server::NumberOf(recordId);
        const int64_t stored = title < 0 ? -1 : catalogue.StoreItem(-1, title, ItemColumns(fields, TItemCopy()));
        if (stored < 0) return Refused(kDiagFailed, "the parent of the item does not exist");
        // With no stored elements both the creation date and the change date are set to now.
        SetItemDetails(catalogue, stored, KeptElements(fields, {}, "", UtcTimestamp()));
        // StoreItem was given the title only; this step adds the link to the holdings record.
        MoveItem(catalogue, stored, fields);
        if (flags.Holdings863 && NumberOf(fields, 31).value_or(0) == 104) AddHoldings863(catalogue, *parent, fields);
        TItemUpdateResult result = Saved(stored, "Item inserted");
        // The insert has succeeded at this point. The diagnostic travels with the success and asks
        // for the new copy to be checked in, since requests are waiting on its title.
        if (TitleHasRequests(catalogue, title) || forced == kDiagCheckIn)
            result.Diagnostics.emplace_back(kDiagCheckIn, "check item " + std::to_string(stored) + " in");
        return result;
    }
    case kReplace:
    case kSpecialUpdate: {
        const std::optional<TItemCopy> item = id < 0 ? std::nullopt : catalogue.GetItem(id);
        if (!item) return Refused(kDiagFailed, "item " + recordId + " does not exist");
        // A special update changes the masking and nothing else: the other stored elements, the
        // columns and the change date stay. The new 59 elements take the place of the old ones, so
        // sending none removes the masking.
        if (action == kSpecialUpdate) {
            // The item's masking (4,59) travels with every special update: a
            // mask change, and the release of a lock with the stored state.
            std::vector<TBERValue> kept = StoredElements(catalogue, id);
            kept.erase(std::remove_if(kept.begin(), kept.end(), [](const TBERValue& e) { return TagOf(e) == 59; }),
                       kept.end());
            for (const TBERValue& element : fields.Items())
                if (TagOf(element) == 59) kept.push_back(element);
            SetItemDetails(catalogue, id, kept);
            catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
            return Saved(id, "Item unlocked");
        }
        // Title, stored elements and old barcode are all taken before the first write, because the
        // checks and the barcode history compare the old state with the new one.
        const int64_t title = TitleOfItem(catalogue, id);
        const std::vector<TBERValue> stored = StoredElements(catalogue, id);
        const std::set<int64_t> before = StatusCodes(stored);
        const std::set<int64_t> after = StatusCodes(std::vector<TBERValue>(fields.Items().begin(), fields.Items().end()));
        // Only a status the update adds can raise the question. If the item already had the code,
        // as when 5710 is both before and after, saving it again asks for nothing.
        bool cancellable = false;
        for (int64_t code : after)
            if (!before.count(code) && CancelsRequests(parameters, code)) cancellable = true;
        const bool unserviceable = after.count(kUnserviceableStatus) && !before.count(kUnserviceableStatus);
        // The other items are searched only when this update makes the item unserviceable, as that
        // search decodes the details of each.
        if (auto refusal = refusals(title, unserviceable && IsLastServiceable(catalogue, title, id),
                                    cancellable && TitleHasRequests(catalogue, title)))
            return *refusal;
        // The columns start from the stored item, so a client may send just the elements it
        // changed. Details and place follow, and the lock is released only after the last write.
        catalogue.StoreItem(id, -1, ItemColumns(fields, *item));
        SetItemDetails(catalogue, id, KeptElements(fields, stored, item->Barcode, UtcTimestamp()));
        MoveItem(catalogue, id, fields);
        if (flags.Holdings863 && item->Holdings > 0) AddHoldings863(catalogue, item->Holdings, fields);
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Item, id, session);
        TItemUpdateResult result = Saved(id, "Item replaced");
        if (forced == kDiagCheckIn) result.Diagnostics.emplace_back(kDiagCheckIn, "check item " + std::to_string(id) + " in");
        return result;
    }
    case kDelete: {
        // The title must be read while the row still exists, as it is needed for the check on the
        // last serviceable item and for the text of the refusal.
        const int64_t title = id < 0 ? -1 : TitleOfItem(catalogue, id);
        if (title < 0) return Refused(kDiagFailed, "item " + recordId + " does not exist");
        if (auto refusal = refusals(title, IsLastServiceable(catalogue, title, id), false)) return *refusal;
        if (!catalogue.DeleteItem(id)) return Refused(kDiagFailed, "item " + recordId + " does not exist");
        // The mark is set only after the deletion has succeeded, and in a table of its own, so
        // that WasDeletedLongOverdue can still answer when the item is gone.
        if (flags.LongOverdue)
            catalogue.WithDatabase([&](sqlite3* db) {
                EnsureTables(db);
                TStatement mark(db, "INSERT OR REPLACE INTO item_long_overdue(item) VALUES(?)");
                mark.Bind(1, id).Run();
            });
        KeepItemDeletion(catalogue, id, fields, session);
        return Saved(id, "Item deleted");
    }
    default:
        return Refused(kDiagFailed, "action " + std::to_string(action) + " is not supported");
    }
}

// Forces a diagnostic on later item updates until another value is stored. The fixed id 1 makes
// each call overwrite the previous setting, and 0 switches the forcing off.
void SetItemDiagnostic(TCatalogue& catalogue, int condition)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement store(db, "INSERT OR REPLACE INTO item_fixture(id, diagnostic) VALUES(1, ?)");
        store.Bind(1, static_cast<int64_t>(condition)).Run();
    });
}

bool WasDeletedLongOverdue(TCatalogue& catalogue, int64_t id)
{
    return Count(catalogue, "SELECT COUNT(*) FROM item_long_overdue WHERE item = ?", id) > 0;
}

TRecordIds SearchItemDefaults(TCatalogue& catalogue, const TTermQuery& query)
{
    // Under a holdings record its own defaults, else the library's (id 0).
    if (query.Use == 12104) {
        // A term that names no existing holdings record finds nothing; it does not fall back to
        // the library's defaults.
        const int64_t holdings = server::NumberOf(query.Term);
        return holdings > 0 && catalogue.TitleOfHoldings(holdings) >= 0 ? TRecordIds{holdings} : TRecordIds{};
    }
    return {0};
}

// Defaults come as GRS-1 whatever syntax was asked for.
TBERValue PresentItemDefaults(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    // The order of this list matters: the location must stay at index 2, because the holdings
    // branch below overwrites children[2] with the location from the record's 852 subfield b.
    std::vector<TBERValue> children{GrsElement(1, 1, GrsNumber(0)), GrsElement(24, 1, GrsText("YNNNN")),
                                    GrsElement(2, 1, GrsNumber(10000)), GrsElement(4, 1, GrsNumber(10000)),
                                    GrsElement(15, 1, GrsNumber(1)), GrsElement(6, 1, GrsNumber(28)),
                                    GrsElement(59, 1, TBERValue::Choice(-1, TBERValue::Boolean(false)))};
    // Id 0 stands for the library's own defaults, which have no parent. A positive id is a
    // holdings record, and 31 and 32 then name it as the parent of the item to be made.
    if (id > 0) {
        children.push_back(GrsElement(31, 1, GrsNumber(104)));
        children.push_back(GrsElement(32, 1, GrsNumber(id)));
        for (const THoldingsCopy& copy : catalogue.GetCopies(catalogue.TitleOfHoldings(id)).Holdings)
            if (copy.Id == id)
                if (std::optional<TIsoRecord> record = ParseIso(copy.Marc))
                    if (const std::string location = record->Subfield("852", 'b'); !location.empty())
                        children[2] = GrsElement(2, 1, GrsNumber(std::atoll(location.c_str())));
    }
    // The item sits under tag 82, the same wrapper ItemUpdateFields looks for, so a client can
    // send the defaults back as a new item.
    std::vector<TBERValue> elements{GrsElement(1, 1, GrsText(kOPACSchemaOid), 1), GrsElement(85, 1, GrsNumber(1)),
                                    GrsElement(82, 1, GrsSubtree(std::move(children)))};
    TBERValue record = TBERValue::Sequence(ber_tables::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

// Stores the demo titles and their items and returns the titles' ids. Each call stores new
// records. It has to run before AddDemoItemRequest, which works from the row left in
// item_demo_requests.
TDemoItemTitles AddDemoItemRecords(TCatalogue& catalogue)
{
    TDemoItemTitles titles;
    // The leader's lengths may be zeros here because BuildIso computes them. A null author leaves
    // field 100 out.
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
    // The parent's id is part of the barcode, which keeps copies of different titles apart: copy 2
    // of title 7 gets 395000000702. The lambda compares parent with titles.Serial, so the titles
    // must be stored before the first item.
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
    // Two dates accompany this status, and the second, later one goes under tag 49.
    const int64_t out = item(titles.Monograph, 2, 10000, "YNNNN", 28);
    SetItemDetails(catalogue, out, {Status(2, {{54, DateValue("20261201100000")}, {49, DateValue("20261229235900")}}, 1)});
    const int64_t held = item(titles.Monograph, 3, 10001, "YNNNN", 28);
    SetItemDetails(catalogue, held, {Status(4705, {{53, DateValue("20261205090000")}}, 1)});
    const int64_t requested = item(titles.Monograph, 4, 10002, "YNNNN", 28);
    SetItemDetails(catalogue, requested, {Status(5710, {{53, DateValue("20261206090000")}}, 1)});
    // This copy has two statuses, so the second needs occurrence 2 to stand beside the first.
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

    // A title with one copy that a patron has requested.
    titles.Requested = title("hxitems4", "00000nam a2200000 a 4500", "Waiting lists explained /", "Ortiz, Lena");
    const int64_t waited = item(titles.Requested, 1, 10000, "YNNNN", 28);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // Only the item is noted here. The request itself is filed later by AddDemoItemRequest.
        TStatement keep(db, "INSERT INTO item_demo_requests(item) VALUES(?)");
        keep.Bind(1, waited).Run();
    });
    // A serial whose holdings record gives the captions of pattern 1.
    titles.Patterned = title("hxitems5", "00000nas a2200000 a 4500", "Caption and pattern review.", nullptr);
    TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000un 4500";
    // Field 004 ties the holdings record to its title by the title's record id.
    holdings.Set("004", std::to_string(titles.Patterned));
    holdings.Fields.push_back({"852", DataField("0 ", {{'a', "1"}, {'b', "10000"}, {'h', "Z 671 .C37"}})});
    // Pattern 2 is stored ahead of pattern 1 although the item below uses 1 in element 64.
    // Captions must therefore be chosen by subfield 8: the item's 12 and 3 go with "v." and "no.",
    // while taking the first 853 would give "Bd.".
    holdings.Fields.push_back({"853", DataField("20", {{'8', "2"}, {'a', "Bd."}, {'i', "(year)"}})});
    holdings.Fields.push_back({"853", DataField("20", {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'i', "(year)"}})});
    titles.PatternHoldings = catalogue.StoreHoldings(-1, BuildIso(holdings));
    const int64_t patterned = item(titles.Patterned, 1, 10000, "YNNNN", 14);
    catalogue.WithDatabase([&](sqlite3* db) {
        // StoreItem placed the item under the title, so the link to the holdings record is set
        // directly in the row.
        TStatement place(db, "UPDATE items SET holdings = ? WHERE id = ?");
        place.Bind(1, titles.PatternHoldings).Bind(2, patterned).Run();
    });
    SetItemDetails(catalogue, patterned,
                   {GrsElement(63, 1, GrsNumber(1)), GrsElement(64, 1, GrsNumber(1)), ValueList(65, {"12", "3"}),
                    ValueList(66, {}), ValueList(67, {"2024"}), ValueList(68, {})});
    return titles;
}

namespace {

// An amount (IntUnit) in hundredths of a currency.
TBERValue Money(const char* currency, int64_t cents)
{
    // Money("EUR", 2450) stands for 24.50 EUR: the value is the whole number 2450 as decimal text,
    // and the unit carries the currency and the 2 for its two decimal places.
    TBERValue unit = TBERValue::Sequence(ber_tables::T3);
    unit[2] = TBERValue::Choice(1, TBERValue::Text(currency, TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(2);
    TBERValue value = TBERValue::Sequence(ber_tables::T4);
    value[0] = TBERValue::Text(std::to_string(cents), TTagKind::TTbBigInt);
    value[1] = std::move(unit);
    return TBERValue::Choice(1, std::move(value));
}

}  // namespace

// Stores one title with a single item that has nearly every kind of element filled in, so that a
// full item report has something to show.
TDemoItemReport AddDemoItemReport(TCatalogue& catalogue)
{
    TDemoItemReport report;
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxitems7"});
    record.Fields.push_back({"008", "061215s2021    xx            000 0 eng d"});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Halloran, Edith"}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Ledgers of the acquisitions desk /"}, {'c', "Edith Halloran."}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Cork :"}, {'b', "Quayside Press,"}, {'c', "2021."}})});
    report.Title = catalogue.StoreRecord(-1, BuildIso(record));
    TItemCopy copy;
    copy.Barcode = kDemoItemReportBarcode;
    copy.Location = 10000;
    copy.ShelfLocation = 10001;
    copy.Copy = 2;
    copy.CallNumber = "Z 689 .H35 2021";
    copy.ItemClass = 1;
    copy.Flags = "YNYN";
    copy.LoanPeriod = 21;
    report.Item = catalogue.StoreItem(-1, report.Title, copy);
    // The list is stored directly and not through UpdateItemRecord, which would drop the server's
    // own tags such as the counters 7 to 12, the dates 22 and 23 and the barcode history 162. With
    // two history entries stored, the next barcode change becomes occurrence 3.
    SetItemDetails(
        catalogue, report.Item,
        {GrsElement(151, 1, GrsNumber(1)), GrsElement(40, 1, GrsText("2")),
         GrsElement(13, 1, GrsText("https://catalogue.example.org/items/ledgers")), GrsElement(16, 1, GrsNumber(2)),
         GrsElement(62, 1, TBERValue::Choice(-1, TBERValue::Boolean(true))), GrsElement(14, 1, GrsNumber(1250)),
         GrsElement(150, 1, GrsText("EPN-88120")), GrsElement(158, 1, GrsText("ACC-2021-0417")),
         GrsElement(159, 1, GrsNumber(2)), GrsElement(168, 1, GrsNumber(1)),
         GrsElement(33, 1, GrsText("HAL 2021")), GrsElement(63, 1, GrsNumber(2)), GrsElement(26, 1, GrsText("v.2")),
         GrsElement(36, 1, GrsNumber(3)), GrsElement(71, 1, TBERValue::Choice(-1, TBERValue::Boolean(true))),
         GrsElement(148, 1, GrsNumber(2)), GrsElement(28, 1, GrsText("Spine re-glued in 2024.")),
         GrsElement(17, 1, GrsText("Ask at the desk for the map supplement.")),
         GrsElement(29, 1, GrsText("Check the map supplement is inside.")),
         GrsElement(30, 1, GrsText("Count the supplement before shelving.")),
         GrsElement(22, 1, DateValue("20210304091500")), GrsElement(23, 1, DateValue("20260112143000")),
         GrsElement(43, 1, DateValue("20210305100000")), GrsElement(44, 1, GrsNumber(4711)),
         GrsElement(7, 1, GrsNumber(14)), GrsElement(8, 1, GrsNumber(3)), GrsElement(9, 1, GrsNumber(5)),
         GrsElement(10, 1, GrsNumber(1)), GrsElement(11, 1, GrsNumber(6)), GrsElement(12, 1, GrsNumber(2)),
         GrsElement(19, 1, DateValue("20250101000000")), GrsElement(20, 1, DateValue("20250201000000")),
         GrsElement(21, 1, DateValue("20250301000000")), GrsElement(42, 1, DateValue("20251115000000")),
         GrsElement(147, 1, DateValue("20251220000000")), GrsElement(153, 1, GrsNumber(4)),
         GrsElement(154, 1, GrsNumber(2)), GrsElement(155, 1, GrsNumber(3)), GrsElement(156, 1, GrsNumber(1)),
         Status(2, {{54, DateValue("20261201100000")}, {49, DateValue("20261222235900")}}, 1),
         Status(5700,
                {{53, DateValue("20261203080000")}, {51, GrsNumber(10000)}, {52, GrsNumber(10001)}, {55, GrsNumber(88)}},
                2),
         GrsElement(106, 1, GrsText("PO-2021-0042")), GrsElement(107, 1, GrsNumber(1)),
         GrsElement(109, 1, GrsText("INV-7781")), GrsElement(112, 1, GrsNumber(3)),
         GrsElement(121, 1, DateValue("20210302000000")), GrsElement(128, 1, Money("EUR", 2450)),
         GrsElement(160, 1, Money("EUR", 245)), GrsElement(161, 1, Money("EUR", 150)),
         GrsElement(175, 1, Money("GBP", 2099)),
         GrsElement(162, 1,
                    GrsSubtree({GrsElement(163, 1, GrsText("31234000000101")), GrsElement(164, 1, DateValue("20230601120000")),
                                GrsElement(165, 1, DateValue("20210305100000"))})),
         GrsElement(162, 2,
                    GrsSubtree({GrsElement(163, 1, GrsText("31234000000202")), GrsElement(164, 1, DateValue("20250110093000")),
                                GrsElement(165, 1, DateValue("20230601120000"))}))});
    return report;
}

// Files a request for each item noted by AddDemoItemRecords, and does nothing when none was noted.
// The join leaves out items that have been deleted since.
void AddDemoItemRequest(TCatalogue& catalogue)
{
    // The barcodes are gathered first and the requests filed afterwards, when the query and the
    // database callback have ended.
    std::vector<std::string> barcodes;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement find(db, "SELECT items.barcode FROM item_demo_requests JOIN items ON items.id = item_demo_requests.item");
        while (find.Step()) barcodes.push_back(find.Text(0));
    });
    for (const std::string& barcode : barcodes) catalogue.Circulation().AddRequest(kDemoRequestPatron, barcode, 10000);
}

}  // namespace halvex::server
