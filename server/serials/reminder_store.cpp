/*
 * Keeps two kinds of reminder: acquisition reminders as encoded GRS-1 records in the shared
 * grs1_records table, and serial reminders as plain rows of serial_reminders. A search or sort
 * reads the whole kind from the database into TReminderFacts, and one matcher and one sorter then
 * work on those facts in memory, so both kinds follow the same rules. Presenting goes back to the
 * stored row by id and builds the wire form from it. Acquisition reminders are written through
 * UpdateAcqReminder, which the demo data uses as well; serial reminders change through the private
 * PDU handled in SerialReminderReply. A reminder can disappear between search, sort and present,
 * and each step copes with an id that is gone.
 */
#include "server/serials/reminder_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/circ_wire.h"
#include "server/acquisitions/claim_store.h"
#include "server/database_names.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// 114 is thrown as a search error, 224 is returned in a TAcqRecordUpdate, and 1001 goes into the
// diagnostic of a serial reply, for refusals and for warnings alike.
constexpr int kReminderUnsupportedUse = 114;
constexpr int kReminderExecutionFailed = 224;
constexpr int kReminderUnknown = 1001;
constexpr const char* kSerialReminderOid = "1.2.840.10003.5.1000.24.18";
// The action numbers UpdateAcqReminder accepts; it refuses others before it touches the database.
enum : int { kReminderInsert = 1, kReminderReplace = 2, kReminderDelete = 3 };
// Named apart from the catalogue's uses: in a unity batch a file-local
// kUseLocation hid the catalogue's and sent the scan's location filter as 5053.
enum : int { kReminderUseType = 5052, kReminderUseLocation = 5053, kReminderUseDate = 5054,
             kReminderUseOrder = 5055, kReminderUseLine = 5056, kReminderUseVendor = 5057,
             kReminderUseOrderType = 5062, kReminderUseHoldings = 12104, kReminderUseAll = 1016 };
// Sort keys are a separate number space from the search uses, with one overlap: a sort by type is
// asked for with kReminderUseType.
enum : int { kReminderSortTitle = 4, kReminderSortVendor = 2005, kReminderSortClaims = 6202,
             kReminderSortDate = 30, kReminderSortLocation = 8999 };

// AcqStoredForm encodes with this entry and AcqListOf decodes with it. Rows already in the table
// depend on it, so a change here has to keep them readable.
const TTagEntry kReminderRecordEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

// Accepts only text that is a decimal number from first to last character, with an optional minus
// sign. "12" passes; "", " 12", "+12", "12a" and a number too large for 64 bits fail. After a
// failure the value is not to be used: "12a" has already set it to 12.
bool ReminderNumber(const std::string& text, int64_t& value)
{
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last;
}

// What the searches and sorts read of a reminder of either kind.
struct TReminderFacts {
    int64_t Id = -1;
    // -1 means the reminder has no such value. Serial reminders leave Order, Line and OrderType at
    // -1, acquisition reminders leave Holdings.
    int64_t Type = -1, Location = -1, Order = -1, Line = -1, Vendor = -1, OrderType = -1, Holdings = -1;
    int64_t Claims = 0;
    // May carry a time after the eight date digits. Searches cut it off, while the date sort
    // compares the whole text, so reminders of one day are ordered by time.
    std::string Day;  // yyyymmdd...
    std::string Title, VendorName;
};

// Expects a use that CheckUse has let through; here an unknown use simply matches nothing. A use
// added to one of the two functions has to be added to the other.
bool Matches(const TReminderFacts& facts, const TTermQuery& query, bool serial)
{
    if (query.Use == kReminderUseAll) return true;
    if (query.Use == kReminderUseDate) {
        // Year-first digits of equal length compare as text in date order, so no date parsing is
        // needed. A stored "20260301143000" is cut to "20260301" and equals the term "20260301".
        // An undated reminder has an empty day, which is less than any full term, so relations 1
        // and 2 find it.
        const std::string day = facts.Day.substr(0, 8), term = query.Term.substr(0, 8);
        if (term.size() != 8) return false;
        switch (query.Relation) {
        case 1: return day < term;
        case 2: return day <= term;
        case 4: return day >= term;
        case 5: return day > term;
        // Equality also serves a query with no relation or with one not handled above.
        default: return day == term;
        }
    }
    // The uses from here on compare numbers, so a term that is not a number finds nothing instead
    // of raising an error.
    int64_t wanted = 0;
    if (!ReminderNumber(query.Term, wanted)) return false;
    switch (query.Use) {
    case kReminderUseType: return facts.Type == wanted;
    case kReminderUseLocation: return facts.Location == wanted;
    case kReminderUseVendor: return facts.Vendor == wanted;
    default: break;
    }
    // Holdings exist only for serial reminders, order, line and order type only for acquisition
    // ones, hence the split after the shared uses.
    if (serial) return query.Use == kReminderUseHoldings && facts.Holdings == wanted;
    switch (query.Use) {
    case kReminderUseOrder: return facts.Order == wanted;
    case kReminderUseLine: return facts.Line == wanted;
    case kReminderUseOrderType: return facts.OrderType == wanted;
    default: return false;
    }
}

// Called before the rows are read, so an unsupported use is reported even when there are no
// reminders at all. The diagnostic text is the refused use number.
void CheckUse(const TTermQuery& query, bool serial)
{
    static const int acq[] = {kReminderUseAll, kReminderUseDate, kReminderUseType, kReminderUseLocation, kReminderUseVendor, kReminderUseOrder, kReminderUseLine, kReminderUseOrderType};
    static const int ser[] = {kReminderUseAll, kReminderUseDate, kReminderUseType, kReminderUseLocation, kReminderUseVendor, kReminderUseHoldings};
    const bool known = serial ? std::find(std::begin(ser), std::end(ser), query.Use) != std::end(ser)
                              : std::find(std::begin(acq), std::end(acq), query.Use) != std::end(acq);
    if (!known) throw ESearchError(kReminderUnsupportedUse, std::to_string(query.Use));
}

// Returns the given ids in the new order. An id with no reminder behind it any more is dropped, so
// the result can be shorter than the input.
TRecordIds SortFacts(std::vector<TReminderFacts> facts, const TRecordIds& ids, int use, bool descending)
{
    const auto lower = [](std::string text) {
        // The cast to unsigned char is required: std::tolower is undefined for the negative values
        // that bytes above 127 have where char is signed.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // These point into the facts parameter, which must not grow or be reordered until the ids have
    // been copied out.
    std::vector<const TReminderFacts*> order;
    for (int64_t id : ids)
        for (const TReminderFacts& f : facts)
            if (f.Id == id) order.push_back(&f);
    const auto less = [&](const TReminderFacts* a, const TReminderFacts* b) {
        switch (use) {
        case kReminderSortTitle: return lower(a->Title) < lower(b->Title);
        case kReminderSortVendor: return lower(a->VendorName) < lower(b->VendorName);
        case kReminderUseType: return a->Type < b->Type;
        case kReminderSortClaims: return a->Claims < b->Claims;
        case kReminderSortDate: return a->Day < b->Day;
        case kReminderSortLocation: return a->Location < b->Location;
        default: throw ESearchError(207, std::to_string(use));
        }
    };
    std::stable_sort(order.begin(), order.end(), [&](const TReminderFacts* a, const TReminderFacts* b) {
        // Descending swaps the operands instead of reversing the result, so equal reminders keep
        // their incoming order both ways. Ids 7, 8, 9 with 2, 0, 2 claims give 7, 9, 8 when
        // descending; a reversed ascending list would give 9, 7, 8.
        return descending ? less(b, a) : less(a, b);
    });
    TRecordIds sorted;
    for (const TReminderFacts* f : order) sorted.push_back(f->Id);
    return sorted;
}

// --- acquisition reminders ------------------------------------------------------

TBERValue AcqListOf(const std::string& stored) { return DecodeValue(stored, kReminderRecordEntry).GetContent(); }

// The inverse of AcqListOf: the element list is wrapped as an external value under the GRS-1 OID
// before it is encoded, and AcqListOf takes that wrapper off again.
std::string AcqStoredForm(const TBERValue& list)
{
    return EncodeValue(TBERValue::ExternalValue(kGRS1Oid, list), kReminderRecordEntry);
}

// Reads an integer element of tag type 4, the type all reminder fields use. The absent value
// passes through 32 bits, so it has to be a small marker such as -1 or 0.
int64_t AcqInt(const TXarTaggedElement* root, int32_t tag, int64_t absent)
{
    return TGRS1TagAdapter::GetInteger(static_cast<int32_t>(absent), 4, tag, -1, false, root);
}

// Gives fourteen digits, the form serial reminders store as text, so both kinds sort and search
// alike. A missing element, or one that does not hold a date, gives an empty day.
std::string AcqDay(const TXarTaggedElement* root)
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(4, 6, -1, false, root);
    if (!element || element->GetContent().GetType() != ElementValue::TType::DateTime) return {};
    return FormatDateTime("yyyymmddhhnnss", element->GetContent().GetDateTime());
}

void WriteAcq(TXarTaggedElement* root, int32_t tag, const ElementValue& value)
{
    TGRS1TagAdapter::SetValue(value, 4, tag, -1, false, root);
}

struct TAcqStored {
    int64_t Id = -1;
    // Comes from the table's vendor column, because the record itself carries only the vendor's
    // name (tag 10). A null column becomes -1.
    int64_t Vendor = -1;
    std::string Record;
};

// The table is shared with other databases, so the filter on the database name is essential. The
// order by id is what makes search results come out in ascending id order.
std::vector<TAcqStored> AcqStoredRows(TCatalogue& catalogue)
{
    std::vector<TAcqStored> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureGRS1RecordsTable(db);
        TStatement find(db, "SELECT id, vendor, record FROM grs1_records WHERE database = ? ORDER BY id");
        find.Bind(1, std::string(kAcqRemindersDatabase));
        while (find.Step()) rows.push_back({find.Int(0), find.IsNull(1) ? -1 : find.Int(1), find.Text(2)});
    });
    return rows;
}

// Decodes every stored record on each call. A missing order or line reads as -1, but a missing
// type, location, order type or claim count reads as 0, so a search for type 0 also finds records
// without a type.
std::vector<TReminderFacts> AcqFacts(TCatalogue& catalogue)
{
    std::vector<TReminderFacts> facts;
    for (const TAcqStored& row : AcqStoredRows(catalogue)) {
        TXarGenericRecord record(kGRS1Oid, AcqListOf(row.Record));
        const TXarTaggedElement* root = record.GetRoot();
        TReminderFacts f;
        f.Id = row.Id;
        f.Order = AcqInt(root, 2, -1);
        f.Line = AcqInt(root, 3, -1);
        f.Type = AcqInt(root, 5, 0);
        f.Location = AcqInt(root, 7, 0);
        f.OrderType = AcqInt(root, 13, 0);
        f.Claims = AcqInt(root, 14, 0);
        f.Vendor = row.Vendor;
        f.Day = AcqDay(root);
        f.Title = TGRS1TagAdapter::GetString("", 4, 4, -1, false, root);
        f.VendorName = TGRS1TagAdapter::GetString("", 4, 10, -1, false, root);
        facts.push_back(std::move(f));
    }
    return facts;
}

TAcqRecordUpdate AcqFailed(int condition, std::string addInfo)
{
    TAcqRecordUpdate result;
    result.Condition = condition;
    result.AddInfo = std::move(addInfo);
    return result;
}

// --- serial reminders -------------------------------------------------------------

void EnsureSerialReminders(sqlite3* db)
{
    // As an INTEGER PRIMARY KEY the id is SQLite's rowid, which is why AddSerialReminder can take
    // it from sqlite3_last_insert_rowid. No column may be null, so empty text stands for a value
    // that is not there.
    TStatement(db, "CREATE TABLE IF NOT EXISTS serial_reminders(id INTEGER PRIMARY KEY, holdings INTEGER NOT NULL,"
                   " issue INTEGER NOT NULL, title TEXT NOT NULL, info TEXT NOT NULL, status INTEGER NOT NULL,"
                   " type INTEGER NOT NULL, date TEXT NOT NULL, location INTEGER NOT NULL, copy TEXT NOT NULL,"
                   " remarks TEXT NOT NULL, claims INTEGER NOT NULL, vendor INTEGER NOT NULL,"
                   " warning TEXT NOT NULL)")
        .Run();
}

// Fills ids in step with the returned rows: ids[i] belongs to row i. It appends without clearing,
// so the caller has to pass an empty vector.
std::vector<TDemoSerialReminder> SerialRowsWithIds(TCatalogue& catalogue, std::vector<int64_t>& ids)
{
    std::vector<TDemoSerialReminder> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialReminders(db);
        TStatement find(db, "SELECT id, holdings, issue, title, info, status, type, date, location, copy, remarks,"
                            " claims, vendor, warning FROM serial_reminders ORDER BY id");
        while (find.Step()) {
            ids.push_back(find.Int(0));
            TDemoSerialReminder row;
            row.Holdings = find.Int(1);
            row.Issue = find.Int(2);
            row.Title = find.Text(3);
            row.Info = find.Text(4);
            row.Status = static_cast<int32_t>(find.Int(5));
            row.Type = static_cast<int32_t>(find.Int(6));
            row.Date = find.Text(7);
            row.Location = static_cast<int32_t>(find.Int(8));
            row.Copy = find.Text(9);
            row.Remarks = find.Text(10);
            row.Claims = static_cast<int32_t>(find.Int(11));
            row.Vendor = find.Int(12);
            row.Warning = find.Text(13);
            rows.push_back(std::move(row));
        }
    });
    return rows;
}

// VendorName stays empty because a row stores only the vendor's number. All reminders are then
// equal in a sort by vendor name, which keeps the given order.
std::vector<TReminderFacts> SerialFacts(TCatalogue& catalogue)
{
    std::vector<int64_t> ids;
    const std::vector<TDemoSerialReminder> rows = SerialRowsWithIds(catalogue, ids);
    std::vector<TReminderFacts> facts;
    for (size_t i = 0; i < rows.size(); ++i) {
        TReminderFacts f;
        f.Id = ids[i];
        f.Holdings = rows[i].Holdings;
        f.Type = rows[i].Type;
        f.Location = rows[i].Location;
        f.Vendor = rows[i].Vendor;
        f.Claims = rows[i].Claims;
        f.Day = rows[i].Date;
        f.Title = rows[i].Title;
        facts.push_back(std::move(f));
    }
    return facts;
}

// Builds the reply for the add, change and delete requests alike. The first member is 0 for
// success and 1 for failure. The diagnostic depends on the text alone, so a success can carry one
// too, and the condition is ignored when the text is empty.
TBERValue ReminderAddResponse(const TBERValue& privatePdu, bool succeeded, int64_t id, int condition,
                              const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(succeeded ? 0 : 1);
    if (succeeded && id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[2] = circ_wire::DiagRec(condition, text);
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    // The request's own first member is sent back in the reply when it came with one.
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(4, TBERValue::Choice(1, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// Takes the title from 245 $a of the bibliographic record. Holdings without a title, or a record
// that cannot be parsed, give an empty string.
std::string HoldingsTitle(TCatalogue& catalogue, int64_t holdings)
{
    const int64_t title = catalogue.TitleOfHoldings(holdings);
    if (title < 0) return {};
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(title));
    return record ? record->Subfield("245", 'a') : std::string();
}

}  // namespace

bool IsAcqReminderDatabase(const std::string& name)
{
    return IsDatabaseNamed(name, {kAcqRemindersDatabase, "ACQREMINDER"});
}

TRecordIds SearchAcqReminders(TCatalogue& catalogue, const TTermQuery& query)
{
    CheckUse(query, false);
    TRecordIds found;
    for (const TReminderFacts& facts : AcqFacts(catalogue))
        if (Matches(facts, query, false)) found.push_back(facts.Id);
    return found;
}

// The requested syntax and element set are ignored; the answer is GRS-1 in any case. A reminder
// that no longer exists is answered with a diagnostic in place of the record, not with an
// exception.
TBERValue PresentAcqReminder(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::string stored;
    for (const TAcqStored& row : AcqStoredRows(catalogue))
        if (row.Id == id) stored = row.Record;
    if (stored.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "reminder " + std::to_string(id) + " was deleted"));
    TXarGenericRecord record(kGRS1Oid, AcqListOf(stored));
    TXarTaggedElement* root = record.GetRoot();
    // The order's own number and claims, as they are now.
    const int64_t order = AcqInt(root, 2, -1);
    // Reminders without an order hold -1 here and are presented as stored. For the others the
    // number and claim count are refreshed in the answer only; the stored row stays as it is.
    if (order > 0) {
        const TOrderSummary summary = OrderSummary(catalogue, order);
        if (summary.Id == order && !summary.Number.empty()) WriteAcq(root, 9, ElementValue(summary.Number));
        int32_t claims = 0;
        // Adds one for each claim row of this order: rows of orders 5120, 5121 and 5120 give 2 for
        // order 5120. With no rows the stored tag 14, if any, is left standing.
        for (const TClaimRow& claim : ClaimRows(catalogue, kAcqClaimsDatabase)) claims += claim.Order == order;
        if (claims > 0) WriteAcq(root, 14, ElementValue(claims));
    }
    TBERValue answer = TBERValue::Sequence(bt::T68);
    answer[0] = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    return TBERValue::Choice(1, std::move(answer));
}

TRecordIds SortAcqReminders(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    return SortFacts(AcqFacts(catalogue), ids, use, descending);
}

// Checks the action, the id and the schema before opening the transaction, then inserts, replaces
// or deletes one row. The changed record goes back in Returned for an insert or a replace; a
// delete reports only the id.
TAcqRecordUpdate UpdateAcqReminder(TCatalogue& catalogue, int action, const std::string& recordId,
                                   const TBERValue& list)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    int64_t id = -1;
    // The id given beside the record wins over the one inside it (tag 1). "17" gives 17; "", "0"
    // or text that is not a number falls back to tag 1, and to -1 when that is missing too. An
    // insert discards the result and takes a new id further down.
    if (!ReminderNumber(recordId, id) || id < 1) id = AcqInt(root, 1, -1);
    if (action != kReminderInsert && action != kReminderReplace && action != kReminderDelete)
        return AcqFailed(kReminderExecutionFailed, "action " + std::to_string(action) + " is not supported");
    if (action != kReminderInsert && id < 1) return AcqFailed(kReminderExecutionFailed, "no reminder id");
    const std::string schema = TXarGenericRecord::GetSchemaIdentifier(*root);
    // A delete is exempt because it needs only the id and never reads the rest of the record.
    if (action != kReminderDelete && schema != SchemaOid(30))
        return AcqFailed(kReminderExecutionFailed, "a reminder has the schema " + SchemaOid(30));
    // A new reminder of an order takes the order's vendor, and the line's
    // title and the vendor's name when it came without them.
    int64_t orderVendor = -1;
    if (action == kReminderInsert && AcqInt(root, 2, -1) > 0) {
        const TOrderSummary order = OrderSummary(catalogue, AcqInt(root, 2, -1));
        if (order.Id != -1) {
            orderVendor = order.Vendor;
            const auto title = order.LineTitles.find(AcqInt(root, 3, -1));
            if (title != order.LineTitles.end() && !title->second.empty() &&
                TGRS1TagAdapter::GetString("", 4, 4, -1, false, root).empty())
                WriteAcq(root, 4, ElementValue(title->second));
            if (TGRS1TagAdapter::GetString("", 4, 10, -1, false, root).empty())
                for (const TVendorRow& row : VendorRows(catalogue))
                    if (row.Id == orderVendor) WriteAcq(root, 10, ElementValue(row.Name));
        }
    }
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureGRS1RecordsTable(db);
        TTransaction transaction(db);
        int64_t vendor = orderVendor;
        if (action != kReminderInsert) {
            TStatement find(db, "SELECT vendor FROM grs1_records WHERE database = ? AND id = ?");
            find.Bind(1, std::string(kAcqRemindersDatabase)).Bind(2, id);
            // Nothing has been written at this point, so leaving without a commit loses nothing.
            if (!find.Step()) {
                result = AcqFailed(kReminderExecutionFailed, "reminder " + std::to_string(id) + " does not exist");
                return;
            }
            // A replacement writes a whole new row and the record holds no vendor number, so the
            // stored one is carried over. Without this step a replaced reminder would lose its
            // vendor and drop out of vendor searches.
            vendor = find.IsNull(0) ? -1 : find.Int(0);
        }
        if (action == kReminderDelete) {
            TStatement(db, "DELETE FROM grs1_records WHERE database = ? AND id = ?")
                .Bind(1, std::string(kAcqRemindersDatabase))
                .Bind(2, id)
                .Run();
            transaction.Commit();
            result.Success = true;
            result.Id = id;
            result.What = "Record deleted";
            return;
        }
        if (action == kReminderInsert) {
            // COALESCE gives the first reminder id 1. Ids are counted per database, and the number
            // is read in the same transaction that uses it. After the highest id is deleted it is
            // given out again: with 1, 2, 3 and 3 deleted, the next is 3.
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM grs1_records WHERE database = ?");
            next.Bind(1, std::string(kAcqRemindersDatabase));
            next.Step();
            id = next.Int(0);
        }
        // Has to come before the record is encoded, so that the stored and the returned record
        // both carry the final id.
        WriteAcq(root, 1, ElementValue(static_cast<int32_t>(id)));
        // The columns after the record repeat values from it; status receives the reminder's type
        // (tag 5). Only the vendor column is read back in this code, the other facts come from the
        // record, so a new field has to go into the record to be found.
        TStatement(db, "INSERT OR REPLACE INTO grs1_records(database, id, schema, record, status, vendor, location,"
                       " order_id, line) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, std::string(kAcqRemindersDatabase))
            .Bind(2, id)
            .Bind(3, schema)
            .BindBlob(4, AcqStoredForm(*root->GetElementList()))
            .Bind(5, AcqInt(root, 5, 0))
            .Bind(6, vendor)
            .Bind(7, AcqInt(root, 7, 0))
            .Bind(8, AcqInt(root, 2, -1))
            .Bind(9, AcqInt(root, 3, -1))
            .Run();
        transaction.Commit();
        result.Success = true;
        result.Id = id;
        result.What = action == kReminderInsert ? "Record inserted" : "Record replaced";
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    });
    return result;
}

TRecordIds SearchSerialReminders(TCatalogue& catalogue, const TTermQuery& query)
{
    CheckUse(query, true);
    TRecordIds found;
    for (const TReminderFacts& facts : SerialFacts(catalogue))
        if (Matches(facts, query, true)) found.push_back(facts.Id);
    return found;
}

// The row is found by its position in ids, which runs parallel to rows.
TBERValue PresentSerialReminder(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::vector<int64_t> ids;
    const std::vector<TDemoSerialReminder> rows = SerialRowsWithIds(catalogue, ids);
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "reminder " + std::to_string(id) + " was deleted"));
    const TDemoSerialReminder& row = rows[static_cast<size_t>(at - ids.begin())];
    TBERValue body = TBERValue::Sequence(bt::T370);
    body[0] = TBERValue::Integer(row.Holdings);
    body[1] = TBERValue::Integer(row.Issue);
    body[2] = TBERValue::Text(row.Title);
    // Empty info, empty remarks and a zero claim count are left out of the answer. A reminder
    // without an issue still sends its issue member, as -1.
    if (!row.Info.empty()) body[3] = TBERValue::Text(row.Info);
    body[4] = TBERValue::Integer(row.Status);
    body[5] = TBERValue::Integer(row.Type);
    body[6] = TBERValue::Text(row.Date);
    body[7] = TBERValue::Integer(row.Location);
    body[8] = TBERValue::Text(row.Copy);
    body[9] = TBERValue::Integer(id);
    if (!row.Remarks.empty()) body[12] = TBERValue::Text(row.Remarks);
    if (row.Claims != 0) body[13] = TBERValue::Integer(row.Claims);
    TBERValue answer = TBERValue::Sequence(bt::T68);
    answer[0] = TBERValue::ExternalValue(kSerialReminderOid, std::move(body));
    return TBERValue::Choice(1, std::move(answer));
}

TRecordIds SortSerialReminders(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    return SortFacts(SerialFacts(catalogue), ids, use, descending);
}

// Handles operations 8 (add), 9 (change the date) and 10 (delete) of subsystem 7. For any other
// PDU it returns an absent value, which tells the caller that the request was not for reminders.
TBERValue SerialReminderReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const int operation = subsystem.GetAlternative().GetChoice();
    if (operation < 8 || operation > 10) return TBERValue();
    const TBERValue& request = subsystem.GetAlternative().GetAlternative();
    if (operation == 8) {
        TDemoSerialReminder added;
        // An unknown holdings id is refused before anything is stored; AddSerialReminder itself
        // does not check it.
        added.Holdings = SlotOf(request, 0).GetInt();
        if (added.Holdings < 0 || catalogue.TitleOfHoldings(added.Holdings) < 0)
            return ReminderAddResponse(privatePdu, false, -1, kReminderUnknown,
                                       "There is no holdings record " + std::to_string(added.Holdings));
        // Requests that name no issue store -1, the same marker the demo reminders use.
        added.Issue = SlotOf(request, 4).IsPresent() ? SlotOf(request, 4).GetInt() : -1;
        added.Type = 2;
        added.Title = HoldingsTitle(catalogue, added.Holdings);
        // A date from the client is stored as it was sent. Without one the current time is used in
        // fourteen digits, for example "20260309143000".
        added.Date = SlotOf(request, 2).IsPresent() ? SlotOf(request, 2).GetText()
                                                    : FormatDateTime("yyyymmddhhnnss", Now());
        added.Remarks = SlotOf(request, 3).GetText();
        return ReminderAddResponse(privatePdu, true, AddSerialReminder(catalogue, added), 0, "");
    }
    // For operations 9 and 10 the first member is the reminder's id, not a holdings id as it is
    // for operation 8.
    const int64_t id = SlotOf(request, 0).GetInt();
    bool known = false;
    std::string warning;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialReminders(db);
        TTransaction transaction(db);
        TStatement find(db, "SELECT warning FROM serial_reminders WHERE id = ?");
        find.Bind(1, id);
        // Leaves known false, which turns into the refusal after the transaction.
        if (!find.Step()) return;
        known = true;
        warning = find.Text(0);
        if (operation == 9)
            TStatement(db, "UPDATE serial_reminders SET date = ? WHERE id = ?")
                .Bind(1, SlotOf(request, 1).GetText())
                .Bind(2, id)
                .Run();
        else
            TStatement(db, "DELETE FROM serial_reminders WHERE id = ?").Bind(1, id).Run();
        transaction.Commit();
    });
    if (!known)
        return ReminderAddResponse(privatePdu, false, -1, kReminderUnknown,
                                   "There is no reminder " + std::to_string(id));
    // A date change succeeds and still passes on the reminder's stored warning. For a reminder
    // with the warning "The volume is still at the bindery." the reply has result 0, the id, and a
    // diagnostic 1001 with that text. A delete drops the warning.
    return ReminderAddResponse(privatePdu, true, id, kReminderUnknown, operation == 9 ? warning : std::string());
}

// Builds a complete record and stores it as a client's insert would be, so it gets the same
// checks, id and values filled in from the order. Returns -1 when the insert is refused.
int64_t AddAcqReminder(TCatalogue& catalogue, const TDemoAcqReminder& reminder)
{
    TXarGenericRecord record(kGRS1Oid);
    TXarTaggedElement* root = record.GetRoot();
    // Without the schema identifier UpdateAcqReminder would refuse the record.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(30)), 1, 1, -1, false, root);
    WriteAcq(root, 2, ElementValue(static_cast<int32_t>(reminder.Order)));
    WriteAcq(root, 3, ElementValue(reminder.Line));
    if (!reminder.Title.empty()) WriteAcq(root, 4, ElementValue(reminder.Title));
    WriteAcq(root, 5, ElementValue(reminder.Type));
    // Splits yyyymmdd by arithmetic: 20260309 / 10000 is 2026, 20260309 / 100 % 100 is 3 and
    // 20260309 % 100 is 9. The date has to start with digits, since std::stoll throws on empty or
    // other text.
    const int64_t day = std::stoll(reminder.Date);
    WriteAcq(root, 6, ElementValue::FromDateTime(EncodeDate(static_cast<int>(day / 10000),
                                                            static_cast<int>(day / 100 % 100),
                                                            static_cast<int>(day % 100))));
    WriteAcq(root, 7, ElementValue(reminder.Location));
    WriteAcq(root, 8, ElementValue(reminder.Quantity));
    if (!reminder.Vendor.empty()) WriteAcq(root, 10, ElementValue(reminder.Vendor));
    if (!reminder.Remarks.empty()) WriteAcq(root, 11, ElementValue(reminder.Remarks));
    if (!reminder.User.empty()) WriteAcq(root, 12, ElementValue(reminder.User));
    WriteAcq(root, 13, ElementValue(reminder.OrderType));
    WriteAcq(root, 15, ElementValue(reminder.Renewal));
    const TAcqRecordUpdate stored = UpdateAcqReminder(catalogue, kReminderInsert, "", *root->GetElementList());
    if (!stored.Success) return -1;
    // The insert has set the vendor column from the order, or to -1 without one. The caller's
    // vendor id replaces it here, in a separate step after the insert is committed.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "UPDATE grs1_records SET vendor = ? WHERE database = ? AND id = ?")
            .Bind(1, reminder.VendorId)
            .Bind(2, std::string(kAcqRemindersDatabase))
            .Bind(3, stored.Id)
            .Run();
    });
    return stored.Id;
}

int64_t AddSerialReminder(TCatalogue& catalogue, const TDemoSerialReminder& r)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialReminders(db);
        TTransaction transaction(db);
        TStatement(db, "INSERT INTO serial_reminders(holdings, issue, title, info, status, type, date, location, copy,"
                       " remarks, claims, vendor, warning) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, r.Holdings)
            .Bind(2, r.Issue)
            .Bind(3, r.Title)
            .Bind(4, r.Info)
            .Bind(5, static_cast<int64_t>(r.Status))
            .Bind(6, static_cast<int64_t>(r.Type))
            .Bind(7, r.Date)
            .Bind(8, static_cast<int64_t>(r.Location))
            .Bind(9, r.Copy)
            .Bind(10, r.Remarks)
            .Bind(11, static_cast<int64_t>(r.Claims))
            .Bind(12, r.Vendor)
            .Bind(13, r.Warning)
            .Run();
        // Has to be read on the same connection straight after the insert, before another insert
        // changes it.
        id = sqlite3_last_insert_rowid(db);
        transaction.Commit();
    });
    return id;
}

void AddDemoReminders(TCatalogue& catalogue, int64_t serialHoldings)
{
    const std::string title = "Station Eleven", vendor = "Claims Test Supply";
    // The fourth reminder is dated before the third, so sorting by date gives a different order
    // than sorting by id. The one for order 5003 has no vendor name and gets it from the order
    // when that order has a vendor on file.
    const std::vector<TDemoAcqReminder> acq = {
        {0, 5120, 1, "20260301", 10000, title, vendor, "", "", 1, 0, false, 130},
        {0, 5121, 1, "20260305", 10000, title, vendor, "", "", 1, 0, false, 130},
        {1, 5120, -1, "20260309", 10000, title, vendor, "Second claim due", "", 1, 0, false, 130},
        {2, -1, -1, "20260307", 10000, "Spring catalogue", "", "Ask about the spring catalogue", "alice", -1, 0,
         false, -1},
        {3, 5001, 1, "20260312", 10000, "Dune", "Dune Books", "", "", 2, 1, true, 101},
        {0, 5003, 1, "20260310", 10001, title, "", "", "", 1, 0, false, -1},
        {1, 5440, 1, "20260402", 10000, "Partly Claimed Reader", "Demo Books Ltd", "", "", 5, 0, false, 101},
    };
    for (const TDemoAcqReminder& reminder : acq) AddAcqReminder(catalogue, reminder);
    const std::string serial = "Claims monthly.";
    // Covers types 0 to 5, then type 0 again at a second location with an earlier date, so that
    // filters and sorts have something to tell apart. One row carries a warning, which a date
    // change sends back.
    const std::vector<TDemoSerialReminder> serials = {
        {serialHoldings, -1, serial, "v.12 no.3", 0, 0, "20260301000000", 10000, "1", "", 0, 1, ""},
        {serialHoldings, -1, serial, "v.12 no.2", 0, 1, "20260305000000", 10000, "1", "", 2, 1, ""},
        {serialHoldings, -1, serial, "", 0, 2, "20260309000000", 10000, "1", "Check the index issue", 0, 1, ""},
        {serialHoldings, -1, serial, "v.12 no.1", 2, 3, "20260311143000", 10000, "1", "", 3, 1, ""},
        {serialHoldings, -1, serial, "v.11", 0, 4, "20260320000000", 10000, "2", "", 0, 1,
         "The volume is still at the bindery."},
        {serialHoldings, -1, serial, "", 0, 5, "20260325000000", 10000, "1", "", 0, 1, ""},
        {serialHoldings, -1, serial, "v.12 no.3", 0, 0, "20260302000000", 10001, "3", "", 0, 1, ""},
    };
    for (const TDemoSerialReminder& reminder : serials) AddSerialReminder(catalogue, reminder);
}

// Day is the full text with its time, not cut to eight digits, and is empty for a record without a
// date.
std::vector<TReminderRow> AcqReminderRows(TCatalogue& catalogue)
{
    std::vector<TReminderRow> rows;
    for (const TReminderFacts& facts : AcqFacts(catalogue)) rows.push_back({facts.Id, facts.Day});
    return rows;
}

// Here the day is the stored text unchanged, in whatever length the add or date change request
// gave it.
std::vector<TReminderRow> SerialReminderRows(TCatalogue& catalogue)
{
    std::vector<TReminderRow> rows;
    for (const TReminderFacts& facts : SerialFacts(catalogue)) rows.push_back({facts.Id, facts.Day});
    return rows;
}

}  // namespace halvex::server
