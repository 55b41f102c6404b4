/*
 * Lets libraries ask other libraries for copies of a title and follows each copy until it arrives.
 * A placed request is open while copies are left to send and its expiry lies ahead; pull lists,
 * the waiting count and check-in all work from that one condition. AgencyRecords answers the four
 * search databases, AgencyRequestService places, modifies, deletes or denies requests, and
 * AgencyCheckIn moves items along as they cross a desk. All of them share the tables
 * agency_requests, agency_request_items and agency_denials, which CreateAgencyRequestTables must
 * have made first. Times are stored as DeskStamp text and compared as text, so each stamp that is
 * compared must come from DeskStamp.
 */
#include "server/circulation/agency_requests.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "server/circulation/circ_search_support.h"
#include "server/circulation/circulation.h"
#include "client/protocol/optional_fields.h"
#include "server/circ_wire.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"
#include "utilities/exceptions.h"

namespace halvex::server {

// Inside a named namespace: the unity build joins this file to others.
namespace agency_desk {

namespace bt = ber_tables;
using circ_wire::F;

constexpr const char* kAgencyPrerequisiteSchema = "1.2.840.10003.13.1000.24.39";
constexpr const char* kAgencyManageSchema = "1.2.840.10003.13.1000.24.40";
constexpr const char* kAgencyDetailSchema = "1.2.840.10003.13.1000.24.41";
constexpr const char* kAgencyPullListSchema = "1.2.840.10003.13.1000.24.42";

constexpr int kAgencyUseLocation = 12, kAgencyUseTitle = 12101;
// The state of one item in a request, moving from 0 to 1 to 2. Several SQL strings below spell
// these numbers out, so a change here must be made there too.
constexpr int kAgencyPending = 0, kAgencyInTransit = 1, kAgencySatisfying = 2;
constexpr int64_t kAgencyMain = 10000, kAgencyCounty = 20000;

enum : int {
    kAgencyDiagNoItems = 8101, kAgencyDiagOpen = 8102, kAgencyDiagCopies = 8103, kAgencyDiagExpiry = 8104,
    kAgencyDiagNoTitle = 4002, kAgencyDiagNoRequest = 14012, kAgencyDiagAction = 14019,
};
// The choice numbers of the action in a services package; another number is answered with
// kAgencyDiagAction.
enum : int { kAgencyModify = 1, kAgencyDelete = 2, kAgencyDeny = 3 };

// An empty or unreadable stamp becomes 0 instead of an exception, so a bad stored date does not
// stop a check-in.
TDateTime AgencyStampTime(const std::string& text)
{
    if (text.empty()) return 0;
    try {
        return DateTimeStringToDateTime(text, 0);
    } catch (const Exception&) {
        return 0;
    }
}

// A request still waiting: copies to send and not expired.
constexpr const char* kAgencyOpen = "sent < copies AND expires_at > ?";

// One row of agency_requests. AgencyRowOf fills it by position, so the members, kAgencyColumns and
// the column indexes must keep the same order.
struct TAgencyRow {
    int64_t Id = 0, Requesting = 0, Record = 0, Copies = 0, Sent = 0;
    std::string RequestedAt, ExpiresAt;
};

// Ends in a space because callers append their WHERE or ORDER BY directly.
constexpr const char* kAgencyColumns =
    "SELECT id, requesting, record, copies, sent, requested_at, expires_at FROM agency_requests ";

TAgencyRow AgencyRowOf(TStatement& s)
{
    return {s.Int(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4), s.Text(5), s.Text(6)};
}

std::optional<TAgencyRow> FindAgencyRequest(sqlite3* db, int64_t id)
{
    TStatement find(db, (std::string(kAgencyColumns) + "WHERE id = ?").c_str());
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return AgencyRowOf(find);
}

// Binds the values to the placeholders from left to right and answers the first column of the
// first row. No row reads as 0, so a caller cannot tell it from a stored 0.
int64_t AgencyScalar(sqlite3* db, const char* sql, std::initializer_list<int64_t> values)
{
    TStatement s(db, sql);
    int index = 0;
    for (int64_t v : values) s.Bind(++index, v);
    return s.Step() ? s.Int(0) : 0;
}

// The record of a demo title by its 035, -1 when the catalogue lacks it.
int64_t AgencyDemoRecord(sqlite3* db, const char* key)
{
    // Searches the raw record text, not the parsed 035 field, so the key would match anywhere in a
    // record; the lowest id wins.
    TStatement find(db, "SELECT id FROM records WHERE instr(marc, ?) > 0 ORDER BY id LIMIT 1");
    find.Bind(1, std::string(key));
    return find.Step() ? find.Int(0) : -1;
}

// Exists tells a missing record apart from one whose fields are simply empty.
struct TAgencyTitle {
    bool Exists = false;
    std::string Title, Author, ISBN, CallNumber;
};

TAgencyTitle AgencyTitle(sqlite3* db, int64_t record)
{
    TAgencyTitle facts;
    TStatement find(db, "SELECT marc FROM records WHERE id = ?");
    find.Bind(1, record);
    if (!find.Step()) return facts;
    facts.Exists = true;
    const std::string marc = find.Text(0);
    const TDisplayForms forms = DisplayForms(marc);
    facts.Title = forms.Title;
    facts.Author = forms.Author;
    // A record that does not parse still counts as existing and only lacks its ISBN.
    if (const std::optional<TIsoRecord> iso = ParseIso(marc)) facts.ISBN = iso->Subfield("020", 'a');
    // The item with the lowest id speaks for the title; without items the call number stays empty.
    TStatement call(db, "SELECT call_number FROM items WHERE record = ? ORDER BY id LIMIT 1");
    call.Bind(1, record);
    if (call.Step()) facts.CallNumber = call.Text(0);
    return facts;
}

int64_t AgencyItemCount(sqlite3* db, int64_t record)
{
    return AgencyScalar(db, "SELECT COUNT(*) FROM items WHERE record = ?", {record});
}

// Items of a title at a location that no waiting request has taken yet, in
// id order. A lent one counts: its check-in there sends it.
std::vector<int64_t> AgencyFreeItems(sqlite3* db, int64_t record, int64_t location, const std::string& now)
{
    // An item counts as taken while the request that holds it has not expired, whatever the item's
    // state, so one that has arrived is still held. Expiry or deletion of the request frees it
    // without touching the item.
    TStatement find(db, "SELECT i.id FROM items i WHERE i.record = ? AND i.location = ?"
                        " AND NOT EXISTS (SELECT 1 FROM agency_request_items a JOIN agency_requests r"
                        "   ON r.id = a.request WHERE a.item = i.id AND r.expires_at > ?)"
                        " ORDER BY i.id");
    find.Bind(1, record).Bind(2, location).Bind(3, now);
    std::vector<int64_t> items;
    while (find.Step()) items.push_back(find.Int(0));
    return items;
}

int64_t AgencyPendingOf(sqlite3* db, int64_t request)
{
    // Counts chosen items that have not left yet. Items in transit or arrived are left out because
    // the request's sent count already covers them.
    return AgencyScalar(db, "SELECT COUNT(*) FROM agency_request_items WHERE request = ? AND state = 0", {request});
}

bool AgencyDeniedBy(sqlite3* db, int64_t request, int64_t library)
{
    return AgencyScalar(db, "SELECT COUNT(*) FROM agency_denials WHERE request = ? AND library = ?", {request, library}) > 0;
}

// How many copies library is to pull for request: what is still needed,
// limited by its free items; 0 when it denied the request.
int64_t AgencyToPull(sqlite3* db, const TAgencyRow& r, int64_t library, const std::string& now)
{
    if (r.Requesting == library || AgencyDeniedBy(db, r.Id, library)) return 0;
    // Pending items are promised and must not be asked for twice. For 5 copies with 2 sent and 1
    // pending, 5 - 2 - 1 = 2 are needed; a library with 6 free items pulls 2, one with a single
    // free item pulls 1.
    const int64_t needed = r.Copies - r.Sent - AgencyPendingOf(db, r.Id);
    if (needed <= 0) return 0;
    return std::min<int64_t>(needed, static_cast<int64_t>(AgencyFreeItems(db, r.Record, library, now).size()));
}

TBERValue AgencyDateElement(int tag, const std::string& stamp) { return GrsElement(tag, 1, GrsDate(stamp)); }

// Puts the schema element in front of the caller's elements, so callers number their own tags from
// 1 without regard to it.
TBERValue Record(const std::string& database, const char* schema, std::vector<TBERValue> elements)
{
    elements.insert(elements.begin(), GrsElement(1, 1, GrsText(schema), 1));
    return NamedCircRecord(database, kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
}

int64_t AgencyNumber(const std::string& term)
{
    char* end = nullptr;
    const long long value = std::strtoll(term.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so the whole term has been read only if
    // end is at its terminator: "12a" is refused. An empty term also ends there and needs its own
    // test.
    if (term.empty() || *end != '\0') throw ESearchError(121, term);
    return value;
}

// A title that does not exist gives no record; one without items gives a record with count 0. The
// flag covers open requests of every library, matching the rule that refuses a second open request
// for a title.
std::vector<TBERValue> AgencyPrerequisites(sqlite3* db, const std::string& database, int64_t record, TDateTime now)
{
    const TAgencyTitle facts = AgencyTitle(db, record);
    if (!facts.Exists) return {};
    TStatement open(db, (std::string("SELECT COUNT(*) FROM agency_requests WHERE record = ? AND ") + kAgencyOpen).c_str());
    open.Bind(1, record).Bind(2, DeskStamp(now));
    const bool requested = open.Step() && open.Int(0) > 0;
    std::vector<TBERValue> elements;
    elements.push_back(GrsElement(1, 1, GrsNumber(AgencyItemCount(db, record))));
    elements.push_back(GrsElement(2, 1, GrsFlag(requested)));
    // Left out rather than sent empty, so its presence means there is a value.
    if (!facts.ISBN.empty()) elements.push_back(GrsElement(3, 1, GrsText(facts.ISBN)));
    std::vector<TBERValue> records;
    records.push_back(Record(database, kAgencyPrerequisiteSchema, std::move(elements)));
    return records;
}

std::vector<TBERValue> AgencyOpenRequests(sqlite3* db, const std::string& now, std::vector<TAgencyRow>& rows)
{
    // Requests come by id, oldest first, the same order in which check-in serves them. The rows
    // are appended to the caller's list, so the statement is finished before the caller queries
    // further.
    TStatement list(db, (std::string(kAgencyColumns) + "WHERE " + kAgencyOpen + " ORDER BY id").c_str());
    list.Bind(1, now);
    while (list.Step()) rows.push_back(AgencyRowOf(list));
    return {};
}

// Builds one record with a subtree per request, unlike the management list, which makes a record
// per request. Each entry carries the request number, which is what a later denial has to name.
std::vector<TBERValue> AgencyPullList(sqlite3* db, const std::string& database, int64_t library, const std::string& now)
{
    std::vector<TAgencyRow> rows;
    AgencyOpenRequests(db, now, rows);
    std::vector<TBERValue> elements;
    int occurrence = 0;
    for (const TAgencyRow& r : rows) {
        const int64_t pull = AgencyToPull(db, r, library, now);
        // Zero covers the library's own requests, those it denied, those already covered by sent
        // and pending copies, and titles of which it has no free item.
        if (pull <= 0) continue;
        const TAgencyTitle facts = AgencyTitle(db, r.Record);
        std::vector<TBERValue> entry;
        entry.push_back(GrsElement(1, 1, GrsNumber(r.Record)));
        entry.push_back(GrsElement(2, 1, GrsText(facts.CallNumber)));
        entry.push_back(GrsElement(3, 1, GrsText(facts.Author)));
        entry.push_back(GrsElement(4, 1, GrsText(facts.Title)));
        entry.push_back(AgencyDateElement(5, r.RequestedAt));
        entry.push_back(AgencyDateElement(6, r.ExpiresAt));
        entry.push_back(GrsElement(7, 1, GrsNumber(pull)));
        entry.push_back(GrsElement(8, 1, GrsNumber(r.Id)));
        elements.push_back(GrsElement(9, ++occurrence, GrsSubtree(std::move(entry))));
    }
    // Nothing to pull: no record at all.
    if (elements.empty()) return {};
    std::vector<TBERValue> records;
    records.push_back(Record(database, kAgencyPullListSchema, std::move(elements)));
    return records;
}

// Lists the requests that the given locations placed, including expired and completed ones, since
// the open condition is not applied. The order is by request id, not by the order of the
// locations.
std::vector<TBERValue> AgencyManageRows(sqlite3* db, const std::string& database, const std::vector<int64_t>& locations)
{
    std::vector<TBERValue> records;
    TStatement list(db, (std::string(kAgencyColumns) + "ORDER BY id").c_str());
    while (list.Step()) {
        const TAgencyRow r = AgencyRowOf(list);
        // Filtered here and not in SQL because the number of locations varies. A location named
        // twice still gives each request once.
        if (std::find(locations.begin(), locations.end(), r.Requesting) == locations.end()) continue;
        const TAgencyTitle facts = AgencyTitle(db, r.Record);
        std::vector<TBERValue> elements;
        elements.push_back(GrsElement(1, 1, GrsNumber(r.Id)));
        elements.push_back(GrsElement(2, 1, GrsNumber(r.Requesting)));
        elements.push_back(GrsElement(3, 1, GrsText(facts.CallNumber)));
        elements.push_back(GrsElement(4, 1, GrsText(facts.Author)));
        elements.push_back(GrsElement(5, 1, GrsText(facts.Title)));
        elements.push_back(GrsElement(6, 1, GrsNumber(r.Copies)));
        elements.push_back(GrsElement(7, 1, GrsNumber(r.Sent)));
        elements.push_back(AgencyDateElement(8, r.RequestedAt));
        elements.push_back(AgencyDateElement(9, r.ExpiresAt));
        elements.push_back(GrsElement(10, 1, GrsNumber(r.Record)));
        records.push_back(Record(database, kAgencyManageSchema, std::move(elements)));
    }
    return records;
}

// A missing request gives no record, while a request without items gives a record that holds just
// its schema. That lets a client tell the two apart.
std::vector<TBERValue> AgencyDetailOf(sqlite3* db, const std::string& database, int64_t request)
{
    if (!FindAgencyRequest(db, request)) return {};
    TStatement list(db, "SELECT i.call_number, i.barcode, i.location, a.sent_at, a.state, a.pending"
                        " FROM agency_request_items a JOIN items i ON i.id = a.item WHERE a.request = ?"
                        " ORDER BY a.id");
    list.Bind(1, request);
    std::vector<TBERValue> elements;
    int occurrence = 0;
    while (list.Step()) {
        std::vector<TBERValue> entry;
        entry.push_back(GrsElement(1, 1, GrsText(list.Text(0))));
        entry.push_back(GrsElement(2, 1, GrsText(list.Text(1))));
        entry.push_back(GrsElement(3, 1, GrsNumber(list.Int(2))));
        // A pending item has an empty sent stamp, so its date element is left out.
        if (!list.IsNull(3) && !list.Text(3).empty()) entry.push_back(AgencyDateElement(4, list.Text(3)));
        entry.push_back(GrsElement(5, 1, GrsNumber(list.Int(4))));
        entry.push_back(GrsElement(6, 1, GrsNumber(list.Int(5))));
        elements.push_back(GrsElement(7, ++occurrence, GrsSubtree(std::move(entry))));
    }
    std::vector<TBERValue> records;
    records.push_back(Record(database, kAgencyDetailSchema, std::move(elements)));
    return records;
}

// The caller needs the returned id to attach items with InsertAgencyItem.
int64_t InsertAgencyRequest(sqlite3* db, int64_t requesting, int64_t record, int64_t copies, int64_t sent,
                      const std::string& requestedAt, const std::string& expiresAt)
{
    TStatement insert(db, "INSERT INTO agency_requests(requesting, record, copies, sent, requested_at, expires_at)"
                          " VALUES (?, ?, ?, ?, ?, ?)");
    insert.Bind(1, requesting).Bind(2, record).Bind(3, copies).Bind(4, sent).Bind(5, requestedAt).Bind(6, expiresAt);
    insert.Run();
    return sqlite3_last_insert_rowid(db);
}

// Adding an item does not raise the request's sent count. A caller that inserts one as already
// sent must update the count itself, as AgencyCheckIn does.
void InsertAgencyItem(sqlite3* db, int64_t request, int64_t item, int state, int64_t pending, const std::string& sentAt)
{
    TStatement insert(db, "INSERT INTO agency_request_items(request, item, state, pending, sent_at) VALUES (?, ?, ?, ?, ?)");
    insert.Bind(1, request).Bind(2, item).Bind(3, static_cast<int64_t>(state)).Bind(4, pending).Bind(5, sentAt);
    insert.Run();
}

using TAgencyDiagnostics = std::vector<std::pair<int, std::string>>;

// What a placement or a modify must meet: items, copies within them, an
// expiry after now.
void CheckAgencyCopiesAndExpiry(sqlite3* db, int64_t record, int64_t copies, TDateTime expires, TDateTime now,
                          TAgencyDiagnostics& diagnostics)
{
    const int64_t items = AgencyItemCount(db, record);
    // Without items the allowed range would read 1 to 0, so this is the only complaint. Otherwise
    // copies and expiry are both checked, and one answer can report both.
    if (items <= 0) {
        diagnostics.emplace_back(kAgencyDiagNoItems, "the title has no items");
        return;
    }
    if (copies < 1 || copies > items)
        diagnostics.emplace_back(kAgencyDiagCopies, "copies must be 1 to " + std::to_string(items));
    if (expires <= now) diagnostics.emplace_back(kAgencyDiagExpiry, "the expiry is not after now");
}

// Turns the collected diagnostics into the reply: an empty list means success, and the second
// member of the outcome is true on failure.
TAgencyOutcome AgencyPlaceResult(const TAgencyDiagnostics& diagnostics)
{
    TBERValue result = TBERValue::Sequence(bt::T461);
    result[0] = TBERValue::Boolean(diagnostics.empty());
    if (!diagnostics.empty()) result[1] = stack_wire::DiagnosticList(diagnostics);
    return {stack_wire::WrappedResult(std::move(result), bt::T463, bt::T465), !diagnostics.empty()};
}

// The same shape as the placement result, but built on the services package's own tables.
TAgencyOutcome AgencyServiceResult(const TAgencyDiagnostics& diagnostics)
{
    TBERValue result = TBERValue::Sequence(bt::T472);
    result[0] = TBERValue::Boolean(diagnostics.empty());
    if (!diagnostics.empty()) result[1] = stack_wire::DiagnosticList(diagnostics);
    return {stack_wire::WrappedResult(std::move(result), bt::T474, bt::T476), !diagnostics.empty()};
}

}  // namespace agency_desk

void CreateAgencyRequestTables(sqlite3* db)
{
    using namespace agency_desk;
    DeskExec(db, "CREATE TABLE IF NOT EXISTS agency_requests(id INTEGER PRIMARY KEY, requesting INTEGER NOT NULL,"
                 " record INTEGER NOT NULL, copies INTEGER NOT NULL, sent INTEGER NOT NULL DEFAULT 0,"
                 " requested_at TEXT NOT NULL, expires_at TEXT NOT NULL)");
    DeskExec(db, "CREATE TABLE IF NOT EXISTS agency_request_items(id INTEGER PRIMARY KEY, request INTEGER NOT NULL,"
                 " item INTEGER NOT NULL, state INTEGER NOT NULL, pending INTEGER NOT NULL, sent_at TEXT)");
    // The composite key allows one denial per library and request, which is what lets a repeated
    // denial be ignored.
    DeskExec(db, "CREATE TABLE IF NOT EXISTS agency_denials(request INTEGER NOT NULL, library INTEGER NOT NULL,"
                 " PRIMARY KEY(request, library))");
}

void LoadAgencyDemoRows(sqlite3* db, TDateTime now)
{
    using namespace agency_desk;
    // A single request from the county library, whoever made it, stops the demo rows from being
    // added again.
    if (AgencyScalar(db, "SELECT COUNT(*) FROM agency_requests WHERE requesting = ?", {kAgencyCounty}) > 0) return;
    // Flooring drops the time of day, so the expiry falls on midnight 30 days on: 46000.6 gives
    // 46030.0.
    const std::string expires = DeskStamp(std::floor(now) + 30);
    // Two copies of the title with two items at Main.
    InsertAgencyRequest(db, kAgencyCounty, AgencyDemoRecord(db, "hxb50004"), 2, 0, DeskStamp(now - 2), expires);
    // One copy of the relinking title, which Main denied.
    const int64_t denied = InsertAgencyRequest(db, kAgencyCounty, AgencyDemoRecord(db, "hxb50003"), 1, 0, DeskStamp(now - 1), expires);
    TStatement deny(db, "INSERT INTO agency_denials(request, library) VALUES (?, ?)");
    deny.Bind(1, denied).Bind(2, kAgencyMain).Run();
}

// Adds a title with five county items and a half-served request from Main. The title's own key
// serves as the mark that this has been done, so the requests are not restored if only they are
// removed.
void AddDemoAgencyRequests(TCatalogue& catalogue)
{
    using namespace agency_desk;
    bool loaded = false;
    catalogue.WithDatabase([&](sqlite3* db) { loaded = AgencyDemoRecord(db, "hxb50005") >= 0; });
    if (loaded) return;
    const TDateTime now = catalogue.Circulation().Now();
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"008", "061215s2026    xx            000 0 eng d"});
    record.Fields.push_back({"020", DataField("  ", {{'a', "9789520000053"}})});
    record.Fields.push_back({"035", DataField("  ", {{'a', "hxb50005"}})});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Moorland, Agnes"}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Lending across the county"}})});
    // The record and its items are stored through the catalogue's own calls before the block below
    // opens its transaction, because the request rows need their ids.
    const int64_t title = catalogue.StoreRecord(-1, BuildIso(record));
    if (title < 0) return;
    std::vector<int64_t> items;
    for (int n = 1; n <= 5; ++n) {
        TItemCopy item;
        item.Copy = n;
        // Barcodes run from 39550001 to 39550005, one for each copy.
        item.Barcode = "3955000" + std::to_string(n);
        item.Location = item.ShelfLocation = kAgencyCounty;
        item.CallNumber = "HE 1 .M66 2026";
        item.ItemClass = 1;
        item.LoanPeriod = 28;
        items.push_back(catalogue.StoreItem(-1, title, item));
    }
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // The sent count of 2 matches the arrived and the travelling item below. With the third
        // item pending, 5 - 2 - 1 = 2 copies remain, exactly the two items still free, so the
        // county's pull list shows 2.
        const int64_t request =
            InsertAgencyRequest(db, kAgencyMain, title, 5, 2, DeskStamp(now - 5), DeskStamp(std::floor(now) + 20));
        InsertAgencyItem(db, request, items[0], kAgencySatisfying, kAgencyMain, DeskStamp(now - 4));
        InsertAgencyItem(db, request, items[1], kAgencyInTransit, kAgencyMain, DeskStamp(now - 1));
        InsertAgencyItem(db, request, items[2], kAgencyPending, kAgencyMain, "");
        // Expired yesterday.
        InsertAgencyRequest(db, kAgencyMain, AgencyDemoRecord(db, "hxb50002"), 1, 0, DeskStamp(now - 40), DeskStamp(now - 1));
        transaction.Commit();
    });
}

// Counts the open requests that the library itself placed, not those it should send copies for.
int64_t AgencyRequestsWaiting(sqlite3* db, int64_t library, TDateTime now)
{
    using namespace agency_desk;
    TStatement count(db, (std::string("SELECT COUNT(*) FROM agency_requests WHERE requesting = ? AND ") + kAgencyOpen).c_str());
    count.Bind(1, library).Bind(2, DeskStamp(now));
    return count.Step() ? count.Int(0) : 0;
}

bool IsAgencyDatabase(const std::string& name)
{
    return IsDatabaseNamed(name, {"DEFAULT-AR_PREREQ", "DEFAULT-ARPULL", "DEFAULT-AGENCYREQUEST", "DEFAULT-ARITEM"});
}

std::vector<TBERValue> AgencyRecords(TCatalogue& catalogue, const std::string& database,
                                     const std::vector<std::pair<int, std::string>>& terms,
                                     const std::function<void(const std::string&)>& log)
{
    using namespace agency_desk;
    // The upper-case copy serves the comparisons and the log; records carry the name as the client
    // wrote it.
    std::string upper = database;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool manage = upper == "DEFAULT-AGENCYREQUEST";
    // The location use has two meanings: a library number on the pull and management lists, but a
    // request number on DEFAULT-ARITEM, where it reaches AgencyDetailOf.
    const int wanted = upper == "DEFAULT-AR_PREREQ" ? kAgencyUseTitle : kAgencyUseLocation;
    if (terms.empty()) throw ESearchError(108, "no term on " + database);
    // Several terms are read as OR, which only the management list supports. The other searches
    // use numbers[0] alone, so a second term is refused instead of being dropped.
    if (!manage && terms.size() != 1) throw ESearchError(108, "one term is searched on " + database);
    std::vector<int64_t> numbers;
    for (const auto& [use, term] : terms) {
        // Every term is checked before the database is touched or a line is logged, so one bad
        // term fails the whole search.
        if (use != wanted) throw ESearchError(114, std::to_string(use));
        numbers.push_back(AgencyNumber(term));
    }
    if (log) {
        std::string line = "agency search " + upper + ":";
        for (size_t i = 0; i < numbers.size(); ++i) line += (i ? " OR " : " ") + std::to_string(numbers[i]);
        log(line);
    }
    // The desk's clock, not the system's, decides what has expired, so searches agree with
    // placement.
    const TDateTime now = catalogue.Circulation().Now();
    std::vector<TBERValue> records;
    catalogue.WithDatabase([&](sqlite3* db) {
        if (upper == "DEFAULT-AR_PREREQ") records = AgencyPrerequisites(db, database, numbers[0], now);
        else if (upper == "DEFAULT-ARPULL") records = AgencyPullList(db, database, numbers[0], DeskStamp(now));
        else if (manage) records = AgencyManageRows(db, database, numbers);
        else records = AgencyDetailOf(db, database, numbers[0]);
    });
    return records;
}

// Gives no value when the request holds neither package, leaving it to the caller. Failures that
// concern the title or the request come back as diagnostics inside a normal result.
std::optional<TAgencyOutcome> AgencyRequestService(TCatalogue& catalogue, const TServiceUser& user,
                                                   int64_t location, const TBERValue& request)
{
    using namespace agency_desk;
    const std::string oid = SlotOf(request, 2).GetText();
    // Any other package id is tried as a services package, and PackageFields decides whether it
    // fits.
    const bool place = oid == kAgencyPlacePackageOid;
    const TBERValue* found = stack_wire::PackageFields(request, place ? kAgencyPlacePackageOid : kAgencyServicesPackageOid);
    if (!found) return std::nullopt;
    const TBERValue& fields = *found;
    const TDateTime now = catalogue.Circulation().Now();
    TAgencyDiagnostics diagnostics;
    if (place) {
        const int64_t record = SlotOf(fields, 0).GetInt();
        const int64_t copies = SlotOf(fields, 1).GetInt();
        const TDateTime expires = stack_wire::DateTimeOf(SlotOf(fields, 2));
        if (user.Log)
            user.Log("agency request: title " + std::to_string(record) + ", copies " + std::to_string(copies) +
                     ", location " + std::to_string(location));
        catalogue.WithDatabase([&](sqlite3* db) {
            TTransaction transaction(db);
            // Stops at once, as the remaining checks need a title. Leaving the lambda here skips
            // the commit, and the same holds for the other early returns below.
            if (!AgencyTitle(db, record).Exists) {
                diagnostics.emplace_back(kAgencyDiagNoTitle, "title " + std::to_string(record));
                return;
            }
            CheckAgencyCopiesAndExpiry(db, record, copies, expires, now, diagnostics);
            // The requesting library is not part of the condition, so one open request blocks the
            // title for all libraries until it is filled, expires or is deleted. The check shares
            // a transaction with the insert.
            TStatement open(db, (std::string("SELECT COUNT(*) FROM agency_requests WHERE record = ? AND ") + kAgencyOpen).c_str());
            open.Bind(1, record).Bind(2, DeskStamp(now));
            if (open.Step() && open.Int(0) > 0)
                diagnostics.emplace_back(kAgencyDiagOpen, "an agency request for the title is open");
            if (!diagnostics.empty()) return;
            InsertAgencyRequest(db, location, record, copies, 0, DeskStamp(now), DeskStamp(expires));
            transaction.Commit();
        });
        return AgencyPlaceResult(diagnostics);
    }
    const int64_t id = SlotOf(fields, 0).GetInt();
    const TBERValue& action = SlotOf(fields, 1);
    // An absent action becomes 0, which is none of the three known kinds, and is logged as such.
    const int kind = action.IsPresent() ? action.GetChoice() : 0;
    if (user.Log)
        user.Log("agency request service: request " + std::to_string(id) + ", action " + std::to_string(kind));
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        const std::optional<TAgencyRow> row = FindAgencyRequest(db, id);
        if (!row) {
            diagnostics.emplace_back(kAgencyDiagNoRequest, std::to_string(id));
            return;
        }
        const TBERValue& part = action.GetAlternative();
        if (kind == kAgencyModify) {
            const int64_t copies = SlotOf(part, 0).GetInt();
            const TDateTime expires = stack_wire::DateTimeOf(SlotOf(part, 1));
            // Checked against the request's own record, as the package names only the request. The
            // open-request check is left out here, because the request being changed would itself
            // trip it.
            CheckAgencyCopiesAndExpiry(db, row->Record, copies, expires, now, diagnostics);
            if (!diagnostics.empty()) return;
            TStatement change(db, "UPDATE agency_requests SET copies = ?, expires_at = ? WHERE id = ?");
            change.Bind(1, copies).Bind(2, DeskStamp(expires)).Bind(3, id).Run();
        } else if (kind == kAgencyDelete) {
            // All three statements take the request id as their single parameter and share one
            // transaction, so no item or denial is left pointing at a deleted request. Items it
            // held become free for others.
            for (const char* sql : {"DELETE FROM agency_request_items WHERE request = ?",
                                    "DELETE FROM agency_denials WHERE request = ?", "DELETE FROM agency_requests WHERE id = ?"}) {
                TStatement drop(db, sql);
                drop.Bind(1, id).Run();
            }
        } else if (kind == kAgencyDeny) {
            // A second denial by the same library is a no-op and still answers success. The
            // request itself stays open for other libraries.
            TStatement deny(db, "INSERT OR IGNORE INTO agency_denials(request, library) VALUES (?, ?)");
            deny.Bind(1, id).Bind(2, SlotOf(part, 0).GetInt()).Run();
        } else {
            diagnostics.emplace_back(kAgencyDiagAction, std::to_string(kind));
            return;
        }
        transaction.Commit();
    });
    return AgencyServiceResult(diagnostics);
}

// Decides whether a checked-in item must travel for a request. An item already chosen is handled
// first; only an item without such a claim is matched against open requests. An answer means the
// item is to be sent to SendTo, no value means it is not. It opens no transaction, so its paired
// updates are atomic only if the caller holds one.
std::optional<TAgencyCheckIn> AgencyCheckIn(sqlite3* db, int64_t item, int64_t desk, TDateTime now)
{
    using namespace agency_desk;
    const std::string stamp = DeskStamp(now);
    // Counts the copy as sent and builds the reply. The row was read before the update, which does
    // no harm because only the requesting library and the expiry are used from it.
    const auto sent = [&](int64_t request, const TAgencyRow& r) {
        TStatement more(db, "UPDATE agency_requests SET sent = sent + 1 WHERE id = ?");
        more.Bind(1, request).Run();
        TAgencyCheckIn answer;
        answer.Part = TBERValue::Sequence(bt::T228);
        F(answer.Part, bt::T228, 1) = TBERValue::Integer(r.Requesting);
        F(answer.Part, bt::T228, 2) = stack_wire::DateTime(AgencyStampTime(r.ExpiresAt));
        answer.SendTo = r.Requesting;
        return answer;
    };
    // An item already chosen for a waiting request: pending, it is sent now;
    // in transit, it arrives at the requesting library.
    TStatement chosen(db, "SELECT a.id, a.state, a.request FROM agency_request_items a JOIN agency_requests r"
                          " ON r.id = a.request WHERE a.item = ? AND a.state IN (0, 1) AND r.expires_at > ?"
                          " ORDER BY a.id LIMIT 1");
    chosen.Bind(1, item).Bind(2, stamp);
    if (chosen.Step()) {
        const int64_t entry = chosen.Int(0);
        const int64_t state = chosen.Int(1);
        const std::optional<TAgencyRow> r = FindAgencyRequest(db, chosen.Int(2));
        if (!r) return std::nullopt;
        // The item row turns to in transit and the request's count rises together. Doing one
        // without the other would make AgencyToPull count the copy twice or not at all.
        if (state == kAgencyPending) {
            TStatement send(db, "UPDATE agency_request_items SET state = 1, pending = ?, sent_at = ? WHERE id = ?");
            send.Bind(1, r->Requesting).Bind(2, stamp).Bind(3, entry).Run();
            return sent(r->Id, *r);
        }
        // Only the requesting library's desk ends the journey; at another desk the item stays in
        // transit. The sent count is not raised, as that happened when the item left.
        if (desk == r->Requesting) {
            TStatement arrive(db, "UPDATE agency_request_items SET state = 2 WHERE id = ?");
            arrive.Bind(1, entry).Run();
        }
        return std::nullopt;
    }
    // A free item of a title on this library's pull list goes to the oldest request.
    TStatement copy(db, "SELECT record, location FROM items WHERE id = ?");
    copy.Bind(1, item);
    // An item is offered only at its home location, because the pull list counts free items by
    // location. A visiting item is passed over.
    if (!copy.Step() || copy.Int(1) != desk) return std::nullopt;
    const int64_t record = copy.Int(0);
    TStatement open(db, (std::string(kAgencyColumns) + "WHERE record = ? AND " + kAgencyOpen + " ORDER BY id").c_str());
    open.Bind(1, record).Bind(2, stamp);
    while (open.Step()) {
        const TAgencyRow r = AgencyRowOf(open);
        // Skips requests this library placed or denied and those already covered, then tries the
        // next oldest.
        if (AgencyToPull(db, r, desk, stamp) <= 0) continue;
        // The item skips the pending state, as it is in hand and leaves now. With a request for 2
        // copies and two free items here, the first check-in finds 2 needed and raises sent to 1,
        // the second finds 1 and raises it to 2, and the request is no longer open.
        InsertAgencyItem(db, r.Id, item, kAgencyInTransit, r.Requesting, stamp);
        return sent(r.Id, r);
    }
    return std::nullopt;
}

}  // namespace halvex::server
