/*
 * Carries out the desk's request operations: a client message is read into a TAsk, its target is
 * resolved to a title, holdings or item, and the action number picks the step whose result goes
 * back through TReply. A request is kept as a row in requests plus a row in request_queue, which
 * holds its queue, priority and options. The queries that list requests join the two, so
 * EnsureQueueRows has to run before them. The same rows also feed a search that shows the queue of
 * a target, and a demo queue can be loaded for it.
 */
#include "server/circulation/requests.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "server/circulation/circ_search_support.h"
#include "server/circ_wire.h"
#include "server/circulation/loans.h"
#include "server/sql_statement.h"
#include "utilities/exceptions.h"

namespace halvex::server {

namespace bt = ber_tables;
using namespace circ_wire;

namespace {

constexpr int kPlaceRequestResponse = 12;
// New requests are placed this far apart so that a move can land between two neighbours without
// renumbering: 15000 fits between 10000 and 20000.
constexpr int64_t kPriorityStep = 10000;

// The client shows a code's own text followed by the additional
// information (the particulars only); 14039 is the request fee it asks to
// confirm, with the amount in hundredths.
enum : int {
    // The first two go out through TReply::Ask as questions, and the reply still counts as a
    // success; the others go out through TReply::Fail.
    kAskRequestFee = 14039,
    kAskDeleteFees = 14043,
    kRefusedStep = 14014,
    kNoSuchPatron = 4001,
    kNoSuchRecord = 14018,
    kNoSuchRequest = 14012,
    kDateNeeded = 14013,
    kNoSuchAction = 14019,
};

// A recall costs the patron a fee, charged when it is placed.
constexpr int64_t kRecallFee = 150;

// Auto is stored when the client sends no type. A recall brings the fee, and a page or loan also
// adds a line to the Loans/Pages list.
enum : int { kTypeAuto = 0, kTypeHold = 1, kTypeRecall = 2, kTypeLoan = 3, kTypePage = 4 };


int64_t Count(sqlite3* db, const char* sql, int64_t a)
{
    // Returns the first column of the first row, or 0 without a row, so it serves for MAX queries
    // as well as for counts.
    TStatement s(db, sql);
    s.Bind(1, a);
    return s.Step() ? s.Int(0) : 0;
}

int64_t Count(sqlite3* db, const char* sql, int64_t a, int64_t b, int64_t c)
{
    TStatement s(db, sql);
    s.Bind(1, a).Bind(2, b).Bind(3, c);
    return s.Step() ? s.Int(0) : 0;
}

void Log(sqlite3* db, TDateTime now, const std::string& user, int type, int64_t patron, int64_t item,
         const std::string& detail)
{
    // Indexed by type minus 13, so type must lie between 13 and 18: 13 gives AddRequest and 18
    // gives DenyRequest. A new type needs its name added here in order.
    static const char* const kNames[] = {"AddRequest",    "ModifyRequest",  "DeleteRequest",
                                         "ResubmitRequest", "SatisfyRequest", "DenyRequest"};
    TStatement insert(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, ?, ?)");
    insert.Bind(1, DeskStamp(now)).Bind(2, user).Bind(3, std::string(kNames[type - 13]));
    insert.Bind(4, patron).Bind(5, item).Bind(6, std::to_string(type) + " " + detail);
    insert.Run();
}

// What a request names: the title, and the item for an item barcode.
struct TTarget {
    int64_t Record = -1;
    int64_t Item = -1;        // -1: title or holdings
    // Also set for an item that belongs to holdings, so code that tells the targets apart has to
    // test Item first.
    int64_t Holdings = -1;
    std::string Barcode;
};

std::optional<TTarget> ResolveTarget(sqlite3* db, int use, const std::string& identifier)
{
    // The use number says what the identifier is: 127 an item barcode, 101 a title's record id,
    // 104 a holdings id. Another use, or an identifier that is not found, gives no target.
    TTarget target;
    if (use == 127) {
        TStatement find(db, "SELECT id, record, IFNULL(holdings, -1), barcode FROM items WHERE barcode = ?");
        find.Bind(1, identifier);
        if (!find.Step()) return std::nullopt;
        target.Item = find.Int(0);
        target.Record = find.Int(1);
        target.Holdings = find.Int(2);
        target.Barcode = find.Text(3);
        return target;
    }
    // Text that does not start with a number becomes 0 and is then looked up like any other id.
    const int64_t number = std::atoll(identifier.c_str());
    if (use == 101) {
        if (Count(db, "SELECT COUNT(*) FROM records WHERE id = ?", number) == 0) return std::nullopt;
        target.Record = number;
        return target;
    }
    if (use == 104) {
        TStatement find(db, "SELECT record FROM holdings WHERE id = ?");
        find.Bind(1, number);
        if (!find.Step()) return std::nullopt;
        target.Record = find.Int(0);
        target.Holdings = number;
        return target;
    }
    return std::nullopt;
}

struct TPatron {
    int64_t Id = -1;
    std::string Barcode, Name, Type;
};

std::optional<TPatron> PatronByBarcode(sqlite3* db, const std::string& barcode)
{
    // The patron may be found by the alternate barcode, but the row returned carries the main one,
    // which is what replies and page lines then show.
    TStatement find(db, "SELECT id, barcode, name, type FROM patrons WHERE barcode = ? OR alternate = ?");
    find.Bind(1, barcode).Bind(2, barcode);
    if (!find.Step()) return std::nullopt;
    return TPatron{find.Int(0), find.Text(1), find.Text(2), find.Text(3)};
}

// The queue key of a request: the item's id, or minus the title's id.
int64_t QueueOf(int64_t item, int64_t record) { return item >= 0 ? item : -record; }

// Requests without a queue row (placed by the desk's other paths) join the
// end of their queue in the order they were placed.
void EnsureQueueRows(sqlite3* db)
{
    // The left join keeps requests that have no partner in request_queue, and the order by placing
    // time decides who stands first among those added together.
    TStatement missing(db, "SELECT q.id, IFNULL(q.item, -1), q.record FROM requests q"
                           " LEFT JOIN request_queue r ON r.request = q.id WHERE r.request IS NULL"
                           " ORDER BY q.placed_at, q.id");
    // The rows are collected before the first insert, so the query is not still reading
    // request_queue while the loop below adds to it.
    std::vector<std::tuple<int64_t, int64_t, int64_t>> rows;
    while (missing.Step()) rows.emplace_back(missing.Int(0), missing.Int(1), missing.Int(2));
    for (const auto& [id, item, record] : rows) {
        const int64_t queue = QueueOf(item, record);
        // Read anew for each request, since the previous turn may have added to the same queue:
        // two latecomers to an empty queue get 10000 and then 20000.
        const int64_t last = Count(db, "SELECT IFNULL(MAX(priority), 0) FROM request_queue WHERE queue = ?", queue);
        TStatement insert(db, "INSERT INTO request_queue(request, queue, priority) VALUES (?, ?, ?)");
        insert.Bind(1, id).Bind(2, queue).Bind(3, last + kPriorityStep);
        insert.Run();
    }
}

// Equal priorities in a queue are renumbered in steps; moved goes after
// the others of its priority.
void RenumberTies(sqlite3* db, int64_t queue, int64_t moved)
{
    // Counts the priorities that more than one request shares. With none, the queue keeps its
    // numbers and the gaps between them.
    const int64_t ties = Count(db,
                               "SELECT COUNT(*) FROM (SELECT priority FROM request_queue WHERE queue = ?"
                               " GROUP BY priority HAVING COUNT(*) > 1)",
                               queue);
    if (ties == 0) return;
    // The comparison request = ? yields 0 for the others and 1 for the moved one, so it sorts last
    // within its priority. With A at 10000 and B at 20000, moving A to 20000 gives B 10000 and A
    // 20000.
    TStatement order(db, "SELECT request FROM request_queue WHERE queue = ? ORDER BY priority, request = ?, request");
    order.Bind(1, queue).Bind(2, moved);
    // The order is read completely before the updates, because they change the priorities it sorts
    // by.
    std::vector<int64_t> ids;
    while (order.Step()) ids.push_back(order.Int(0));
    TStatement set(db, "UPDATE request_queue SET priority = ? WHERE request = ?");
    for (size_t i = 0; i < ids.size(); ++i) {
        set.Bind(1, static_cast<int64_t>(i + 1) * kPriorityStep).Bind(2, ids[i]);
        set.Run();
    }
}

struct TRequestRow {
    // An id of -1 means none: Item for a title or holdings request, Id for a request that is
    // planned but not yet stored.
    int64_t Id = -1, Patron = -1, Record = -1, Item = -1;
    int Type = 1, Level = 2, Status = 1, Pickup = 10000, Placed = 10000;
    std::string PlacedAt, Expires;
    int64_t Queue = 0, Priority = 0;
    // Here -1 stands for a NULL column, and Entry leaves such a field out.
    int MinPeriod = -1, Group = -1, FeeExempt = 0;
    bool Immediate = false, Active = true;
    std::string PatronBarcode, PatronName, PatronType, ItemBarcode, CallNumber;
    int64_t Holdings = -1;
};

// ReadRequest takes these columns by position, so a change of order or number has to be made in
// both. The plain join on request_queue drops requests without a queue row, while the left joins
// keep those without an item or flags. The text ends in a space so that callers can append their
// WHERE.
constexpr const char* kRequestColumns =
    "SELECT q.id, q.patron, q.record, IFNULL(q.item, -1), q.type, q.level, q.status, q.pickup, q.placed_at,"
    " q.expires, r.queue, r.priority, IFNULL(r.min_period, -1), IFNULL(r.request_group, -1), r.fee_exempt,"
    " r.immediate, r.placed_location, p.barcode, p.name, p.type, IFNULL(i.barcode, ''), IFNULL(i.call_number, ''),"
    " IFNULL(i.holdings, -1), IFNULL(f.inactive, 0)"
    " FROM requests q JOIN request_queue r ON r.request = q.id JOIN patrons p ON p.id = q.patron"
    " LEFT JOIN items i ON i.id = q.item LEFT JOIN request_flags f ON f.request = q.id ";

TRequestRow ReadRequest(TStatement& s)
{
    TRequestRow row;
    row.Id = s.Int(0);
    row.Patron = s.Int(1);
    row.Record = s.Int(2);
    row.Item = s.Int(3);
    row.Type = static_cast<int>(s.Int(4));
    row.Level = static_cast<int>(s.Int(5));
    row.Status = static_cast<int>(s.Int(6));
    row.Pickup = static_cast<int>(s.Int(7));
    row.PlacedAt = s.Text(8);
    row.Expires = s.Text(9);
    row.Queue = s.Int(10);
    row.Priority = s.Int(11);
    row.MinPeriod = static_cast<int>(s.Int(12));
    row.Group = static_cast<int>(s.Int(13));
    row.FeeExempt = static_cast<int>(s.Int(14));
    row.Immediate = s.Int(15) != 0;
    row.Placed = static_cast<int>(s.Int(16));
    row.PatronBarcode = s.Text(17);
    row.PatronName = s.Text(18);
    row.PatronType = s.Text(19);
    row.ItemBarcode = s.Text(20);
    row.CallNumber = s.Text(21);
    row.Holdings = s.Int(22);
    // The table stores the opposite, an inactive mark; a request without a row in request_flags
    // reads as 0 and is therefore active.
    row.Active = s.Int(23) == 0;
    return row;
}

std::optional<TRequestRow> RequestById(sqlite3* db, int64_t id)
{
    // Without this a request placed by another path would have no queue row, fall out of the join
    // and be reported as missing.
    EnsureQueueRows(db);
    TStatement find(db, (std::string(kRequestColumns) + "WHERE q.id = ?").c_str());
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return ReadRequest(find);
}

// Expiry texts are "yyyymmdd" or "yyyymmddhhnnss"; the entry carries the long form.
std::string LongStamp(const std::string& text)
{
    // A bare date counts to the end of its day: 20300131 becomes 20300131235900. Longer texts are
    // cut to 14 characters, and those of other lengths pass through unchanged.
    if (text.size() >= 14) return text.substr(0, 14);
    if (text.size() == 8) return text + "235900";
    return text;
}

TBERValue Entry(const TRequestRow& row)
{
    // Turns a row into the entry the client lists. Optional values are left out rather than sent
    // empty or as -1, so a title request has no item barcode and no call number.
    const TTagTable& t = bt::T190;
    TBERValue entry = TBERValue::Sequence(t);
    const auto text = [&](int tag, const std::string& value, TTagKind kind = TTagKind::TTbPChar) {
        F(entry, t, tag) = TBERValue::Text(value, kind);
    };
    const auto integer = [&](int tag, int64_t value) { F(entry, t, tag) = TBERValue::Integer(value); };
    text(1, row.PatronBarcode);
    if (!row.ItemBarcode.empty()) text(3, row.ItemBarcode);
    // For a planned request this is -1, since the id exists only after the insert.
    integer(4, row.Id);
    integer(5, row.Type);
    integer(6, row.Status);
    integer(7, row.Level);
    integer(8, row.Placed);
    integer(9, row.Pickup);
    text(11, LongStamp(row.PlacedAt), TTagKind::TTbString);
    text(15, LongStamp(row.Expires), TTagKind::TTbString);
    if (row.MinPeriod >= 0) integer(17, row.MinPeriod);
    if (row.Group >= 0) integer(18, row.Group);
    integer(20, row.Queue);
    integer(21, row.Priority);
    if (!row.CallNumber.empty()) text(22, row.CallNumber);
    text(23, row.PatronType);
    if (!row.PatronName.empty()) text(24, row.PatronName);
    integer(25, row.Record);
    if (row.Holdings >= 0) integer(33, row.Holdings);
    if (row.Immediate) F(entry, t, 35) = TBERValue::Boolean(true);
    integer(52, 0);
    integer(53, row.FeeExempt);
    F(entry, t, 54) = TBERValue::Boolean(row.Active);
    return entry;
}

// What the request asks, read from its fields.
struct TAsk {
    // Numbers the client did not send stay -1, so that 0 remains a real value: type 0 is Auto, and
    // a move to priority 0 is accepted.
    std::string Patron, Identifier, Item;
    int Level = -1, Target = -1, Type = -1, MinPeriod = -1, Pickup = -1, Action = -1, Group = -1, Reference = -1;
    int64_t Number = -1, Priority = -1;
    bool Immediate = false, Confirmed = false, FeeExempt = false;
    // Two flags, because an absent answer and a no differ: the first makes a deletion ask about
    // the fees, the second keeps them.
    bool DeleteFeesGiven = false, DeleteFees = false;
    // Zero means that no usable date was sent.
    TDateTime Expires = 0;
};

TDateTime DateAndTime(const TBERValue& v)
{
    // Year, month and day are required; hour and minute may be missing and then count as 0.
    if (!v.IsPresent() || v.GetCount() < 3) return 0;
    int parts[5] = {0, 0, 0, 0, 0};
    for (size_t i = 0; i < 5 && i < v.GetCount(); ++i)
        if (v.Items()[i].IsPresent()) parts[i] = static_cast<int>(v.Items()[i].GetInt());
    TDateTime result = 0;
    // An impossible date gives 0, the same as no date. An impossible time only loses the time, and
    // the date stands.
    if (!TryEncodeDate(parts[0], parts[1], parts[2], result)) return 0;
    TDateTime time = 0;
    if (TryEncodeTime(parts[3], parts[4], 0, 0, time)) result += time;
    return result;
}

TAsk ReadAsk(const TBERValue& request)
{
    // The numbers below are the field tags of the request in table T195; the last argument of Int
    // is the value taken when the field is absent.
    const TTagTable& t = bt::T195;
    TAsk a;
    a.Patron = Text(request, t, 1);
    a.Level = static_cast<int>(Int(request, t, 2, -1));
    a.Target = static_cast<int>(Int(request, t, 3, -1));
    a.Identifier = Text(request, t, 4);
    a.Type = static_cast<int>(Int(request, t, 5, -1));
    a.MinPeriod = static_cast<int>(Int(request, t, 6, -1));
    a.Immediate = Int(request, t, 7, 0) != 0;
    a.Expires = DateAndTime(R(request, t, 8));
    a.Item = Text(request, t, 9);
    a.Pickup = static_cast<int>(Int(request, t, 10, -1));
    a.Action = static_cast<int>(Int(request, t, 11, -1));
    a.Number = Int(request, t, 12, -1);
    a.Priority = Int(request, t, 14, -1);
    a.Group = static_cast<int>(Int(request, t, 15, -1));
    a.Reference = static_cast<int>(Int(request, t, 16, -1));
    a.Confirmed = Int(request, t, 17, 0) != 0;
    // Presence is read apart from the value, because Int would return 0 both for a missing field
    // and for a no.
    a.DeleteFeesGiven = R(request, t, 18).IsPresent();
    a.DeleteFees = Int(request, t, 18, 0) != 0;
    a.FeeExempt = Int(request, t, 19, 0) != 0;
    return a;
}

// Builds the reply step by step. The constructor echoes what the client asked and marks success;
// the other methods change or add fields and return the object, so calls can be chained. Pdu comes
// last and only once, because it moves the body out.
class TReply {
public:
    TReply(const TAsk& ask, int kind) : body_(TBERValue::Sequence(bt::T194))
    {
        const TTagTable& t = bt::T194;
        F(body_, t, 1) = TBERValue::Integer(ask.Target);
        F(body_, t, 2) = TBERValue::Text(ask.Identifier, TTagKind::TTbPChar);
        if (!ask.Patron.empty()) F(body_, t, 3) = TBERValue::Text(ask.Patron, TTagKind::TTbPChar);
        if (ask.Number >= 0) F(body_, t, 4) = TBERValue::Integer(ask.Number);
        if (ask.Level >= 0) F(body_, t, 5) = TBERValue::Integer(ask.Level);
        if (ask.Type >= 0) F(body_, t, 6) = TBERValue::Integer(ask.Type);
        F(body_, t, 7) = TBERValue::Integer(kind);
        // Success is assumed here, and Fail sets the field back to 0 along with its diagnostic.
        F(body_, t, 9) = TBERValue::Integer(1);
        // Stands for no reference until Reference replaces it.
        F(body_, t, 13) = TBERValue::Integer(-1);
    }
    TReply& Fail(int condition, const std::string& text)
    {
        F(body_, bt::T194, 9) = TBERValue::Integer(0);
        F(body_, bt::T194, 10) = TBERValue::SequenceOf({DiagRec(condition, text)});
        return *this;
    }
    TReply& Ask(int code, const std::string& text)
    {
        // The list is made for the first question and extended by later ones. The success field
        // stays at 1, so a question is not a failure.
        TBERValue& list = F(body_, bt::T194, 11);
        if (!list.IsPresent()) list = TBERValue::SequenceOf();
        list.Items().push_back(Message(code, text));
        return *this;
    }
    TReply& Payload(int kind, TBERValue content)
    {
        // The kind selects the branch of the choice and is separate from the kind given to the
        // constructor: a move answers with kind 5 and a payload of kind 3.
        F(body_, bt::T194, 8) = TBERValue::Choice(kind, std::move(content));
        return *this;
    }
    TReply& Number(int64_t number)
    {
        F(body_, bt::T194, 4) = TBERValue::Integer(number);
        return *this;
    }
    TReply& Reference(int64_t reference)
    {
        F(body_, bt::T194, 13) = TBERValue::Integer(reference);
        return *this;
    }
    TBERValue Pdu(const TBERValue& pdu) { return ReplyPdu(pdu, kPlaceRequestResponse, std::move(body_)); }

private:
    TBERValue body_;
};

int64_t ItemsOfTarget(sqlite3* db, const TTarget& target)
{
    // Goes from the narrowest target to the widest. An item target also carries its record and
    // often its holdings, so testing those first would count its neighbours too.
    if (target.Item >= 0) return 1;
    if (target.Holdings >= 0) return Count(db, "SELECT COUNT(*) FROM items WHERE holdings = ?", target.Holdings);
    return Count(db, "SELECT COUNT(*) FROM items WHERE record = ?", target.Record);
}

// Items of the target no open loan holds.
int64_t QualifyingItems(sqlite3* db, const TTarget& target)
{
    // A loan is open while returned_at is NULL; an item lent and brought back counts again. A
    // title with three items of which one is out gives 2.
    const char* base = "SELECT COUNT(*) FROM items i WHERE NOT EXISTS (SELECT 1 FROM loans l WHERE l.item = i.id"
                       " AND l.returned_at IS NULL) AND ";
    if (target.Item >= 0) return Count(db, (std::string(base) + "i.id = ?").c_str(), target.Item);
    if (target.Holdings >= 0) return Count(db, (std::string(base) + "i.holdings = ?").c_str(), target.Holdings);
    return Count(db, (std::string(base) + "i.record = ?").c_str(), target.Record);
}

int64_t RequestFees(sqlite3* db, int64_t request)
{
    TStatement s(db, "SELECT COUNT(*) FROM fines WHERE reason = ? AND state = 0");
    // Fines have no column for the request, so the reason text is the link: request 12 has the
    // reason Request R12. The code that charges and deletes these fees has to spell it the same
    // way. Only fines in state 0 count, and a deletion moves them to 4.
    s.Bind(1, "Request R" + std::to_string(request));
    return s.Step() ? s.Int(0) : 0;
}

void WriteOptions(sqlite3* db, int64_t id, const TAsk& ask)
{
    // Writes all four options at once. SQLite takes an unbound parameter as NULL, so a minimum
    // period or group that was not sent is cleared, and it reads back as -1. The queue row must
    // exist already, or the update touches nothing.
    TStatement set(db, "UPDATE request_queue SET min_period = ?, request_group = ?, fee_exempt = ?, immediate = ?"
                       " WHERE request = ?");
    if (ask.MinPeriod >= 0) set.Bind(1, ask.MinPeriod);
    if (ask.Group >= 0) set.Bind(2, ask.Group);
    set.Bind(3, ask.FeeExempt ? 1 : 0).Bind(4, ask.Immediate ? 1 : 0).Bind(5, id);
    set.Run();
}

std::string ExpiryOf(const TAsk& ask, TDateTime now)
{
    // Only the day is stored, and a time sent with it is dropped; LongStamp later adds 23:59.
    // Without a date the request runs for 30 days.
    return ask.Expires != 0 ? FormatDateTime("yyyymmdd", ask.Expires) : FormatDateTime("yyyymmdd", now + 30);
}

// The Loans/Pages line of a page or loan: the library that holds the item
// (a title's first item) fetches it.
void AddPageLine(sqlite3* db, const TRequestRow& placed, const TAsk& ask, int location, TDateTime now)
{
    TNewLoanLine line;
    TStatement find(db, "SELECT i.id, i.location, i.shelf, i.call_number, i.item_class, display_title(r.marc),"
                        " display_author(r.marc) FROM items i JOIN records r ON r.id = i.record"
                        " WHERE (i.id = ? OR (? < 0 AND i.record = ?)) ORDER BY i.id LIMIT 1");
    // A named item is found by its id. With Item at -1 the second branch applies and the lowest
    // item id of the title is taken.
    find.Bind(1, placed.Item).Bind(2, placed.Item).Bind(3, placed.Record);
    // The desk's own location stands in when the title has no items.
    int held = location;
    if (find.Step()) {
        // The line is tied to an item only if the request named one; for a title the item found
        // merely supplies the shelf, call number and similar details.
        if (placed.Item >= 0) line.FlaggedItem = find.Int(0);
        held = static_cast<int>(find.Int(1));
        line.Shelf = static_cast<int>(find.Int(2));
        line.CallNumber = find.Text(3);
        line.ItemClass = static_cast<int>(find.Int(4));
        line.Title = find.Text(5);
        line.Author = find.Text(6);
    }
    // Integer division cuts a location down to its library: 10001 becomes 10000, and 20003 becomes
    // 20000.
    line.Library = held / 10000 * 10000;
    line.Requesting = location;
    line.PatronName = placed.PatronName;
    line.PatronBarcode = placed.PatronBarcode;
    line.PatronType = placed.PatronType;
    line.IdKind = ask.Target;
    line.Identifier = ask.Identifier;
    line.Pickup = placed.Pickup;
    line.Level = placed.Level;
    line.GroupKey = placed.Group;
    line.Expires = LongStamp(placed.Expires);
    AddLoanLine(db, line, now);
}

}  // namespace

void CreateRequestQueueTables(sqlite3* db)
{
    // The request id is the primary key, so a request stands in one queue at one priority. The
    // defaults cover rows inserted with only those three values, as EnsureQueueRows and the demo
    // do.
    DeskExec(db, "CREATE TABLE IF NOT EXISTS request_queue(request INTEGER PRIMARY KEY, queue INTEGER NOT NULL,"
             " priority INTEGER NOT NULL, min_period INTEGER, request_group INTEGER,"
             " fee_exempt INTEGER NOT NULL DEFAULT 0, immediate INTEGER NOT NULL DEFAULT 0,"
             " placed_location INTEGER NOT NULL DEFAULT 10000)");
    // Serves the search for a queue's highest priority and reading a queue in order.
    DeskExec(db, "CREATE INDEX IF NOT EXISTS request_queue_order ON request_queue(queue, priority)");
    // Remembers the item the demo was built on, which also marks the demo as loaded.
    DeskExec(db, "CREATE TABLE IF NOT EXISTS request_demo(item INTEGER PRIMARY KEY)");
}

void LoadRequestQueueDemo(sqlite3* db, TDateTime now)
{
    if (Count(db, "SELECT COUNT(*) FROM request_demo WHERE item > ?", 0) > 0) return;
    // A lendable item of a title with at least two items that no other demo
    // row uses: not lent, requested or given a status, and not among the
    // first twelve items.
    TStatement pick(db, "SELECT i.id, i.record FROM items i WHERE i.id > (SELECT id FROM items ORDER BY id LIMIT 1 OFFSET 11)"
                        " AND NOT EXISTS (SELECT 1 FROM loans l WHERE l.item = i.id)"
                        " AND NOT EXISTS (SELECT 1 FROM requests q WHERE q.item = i.id OR q.record = i.record)"
                        " AND NOT EXISTS (SELECT 1 FROM item_status s WHERE s.item = i.id)"
                        " AND (SELECT COUNT(*) FROM items j WHERE j.record = i.record) >= 2"
                        " ORDER BY i.id LIMIT 1 OFFSET 8");
    // With too few suitable items nothing is written, not even the mark, so a later call tries
    // again.
    if (!pick.Step()) return;
    const int64_t item = pick.Int(0);
    const int64_t record = pick.Int(1);
    std::vector<int64_t> patrons;
    // The patrons P0031 to P0034 are looked up before the first insert; if one is missing the demo
    // is skipped as a whole instead of being left half built.
    for (int i = 1; i <= 4; ++i) {
        TStatement find(db, "SELECT id FROM patrons WHERE barcode = ?");
        find.Bind(1, "P003" + std::to_string(i));
        if (!find.Step()) return;
        patrons.push_back(find.Int(0));
    }
    TStatement request(db, "INSERT INTO requests(patron, record, item, type, level, status, pickup, placed_at, expires)"
                           " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)");
    TStatement queue(db, "INSERT INTO request_queue(request, queue, priority) VALUES (?, ?, ?)");
    // Gives four requests for one item at priorities 10000 to 40000, placed 10 to 7 days ago. The
    // second is a recall, and the pickup location alternates between 10000 and 10001.
    for (int i = 0; i < 4; ++i) {
        request.Bind(1, patrons[static_cast<size_t>(i)]).Bind(2, record).Bind(3, item);
        request.Bind(4, i == 1 ? kTypeRecall : kTypeHold).Bind(5, 2).Bind(6, i % 2 == 0 ? 10000 : 10001);
        request.Bind(7, DeskStamp(now - 10 + i)).Bind(8, FormatDateTime("yyyymmdd", now + 30 + i));
        request.Run();
        const int64_t id = sqlite3_last_insert_rowid(db);
        queue.Bind(1, id).Bind(2, QueueOf(item, record)).Bind(3, (i + 1) * kPriorityStep);
        queue.Run();
        // The third request gets an open fee, so deleting it brings up the question about fees.
        // The reason has to match the text RequestFees looks for.
        if (i == 2) {
            TStatement fee(db, "INSERT INTO fines(patron, item, amount, reason, created_at, state) VALUES (?, ?, 150, ?, ?, 0)");
            fee.Bind(1, patrons[2]).Bind(2, item).Bind(3, "Request R" + std::to_string(id)).Bind(4, DeskStamp(now - 8));
            fee.Run();
        }
    }
    // A title-level request of the first patron: the title's own queue.
    request.Bind(1, patrons[0]).Bind(2, record).Bind(4, kTypeHold).Bind(5, 1).Bind(6, 10000);
    request.Bind(7, DeskStamp(now - 3)).Bind(8, FormatDateTime("yyyymmdd", now + 40));
    request.Run();
    // QueueOf with no item gives minus the record id, so this request is first in a queue of its
    // own and does not stand behind the four above.
    queue.Bind(1, sqlite3_last_insert_rowid(db)).Bind(2, QueueOf(-1, record)).Bind(3, kPriorityStep);
    queue.Run();
    // Written last, after the rows it vouches for.
    TStatement keep(db, "INSERT INTO request_demo(item) VALUES (?)");
    keep.Bind(1, item);
    keep.Run();
}

std::string RequestQueueDemoItem(sqlite3* db)
{
    TStatement find(db, "SELECT i.barcode FROM request_demo d JOIN items i ON i.id = d.item");
    // Empty when the demo was not loaded.
    return find.Step() ? find.Text(0) : std::string();
}

bool IsViewRequestsDatabase(const std::string& name) { return HasDatabaseSuffix(name, ":viewreq"); }

std::vector<TBERValue> ViewRequestsSearch(sqlite3* db, const std::string& database, int given, const std::string& named)
{
    const auto [use, term] = CircUseAndTerm(given, named);
    // A use that ResolveTarget does not know is a search error, whereas a known use whose target
    // is not found below simply gives no records.
    if (use != 127 && use != 101 && use != 104) throw ESearchError(114, std::to_string(use));
    const auto target = ResolveTarget(db, use, term);
    if (!target) return {};
    EnsureQueueRows(db);
    // Each variant takes two parameters, so one Bind line serves them all. A search by item or
    // holdings also lists the title's requests that name no item, since those may be met by it; a
    // search by title repeats the record id to fill both places.
    std::string where;
    if (use == 127) where = "WHERE q.item = ? OR (q.item IS NULL AND q.record = ?)";
    else if (use == 104) where = "WHERE i.holdings = ? OR (q.item IS NULL AND q.record = ?)";
    else where = "WHERE q.record = ? OR q.record = ?";
    // Item queues have keys of 0 or more and title queues negative ones, so descending order puts
    // the item queues first. Within a queue the lowest priority number leads.
    TStatement list(db, (std::string(kRequestColumns) + where + " ORDER BY r.queue DESC, r.priority, q.id").c_str());
    list.Bind(1, use == 127 ? target->Item : use == 104 ? target->Holdings : target->Record).Bind(2, target->Record);
    TBERValue entries = TBERValue::SequenceOf();
    while (list.Step()) entries.Items().push_back(Entry(ReadRequest(list)));
    std::string title, author;
    {
        TStatement find(db, "SELECT display_author(marc), display_title(marc) FROM records WHERE id = ?");
        find.Bind(1, target->Record);
        if (find.Step()) {
            author = find.Text(0);
            title = find.Text(1);
        }
    }
    const TTagTable& t = bt::T196;
    TBERValue record = TBERValue::Sequence(t);
    if (!author.empty()) F(record, t, 1) = TBERValue::Text(author, TTagKind::TTbPChar);
    if (!title.empty()) F(record, t, 2) = TBERValue::Text(title, TTagKind::TTbPChar);
    F(record, t, 3) = TBERValue::Integer(use);
    F(record, t, 4) = TBERValue::Text(term, TTagKind::TTbPChar);
    // A target without requests still gives its record with author and title, only without the
    // list.
    if (entries.GetCount()) F(record, t, 5) = std::move(entries);
    return {NamedCircRecord(database, kViewRequestsSyntax, std::move(record))};
}

TBERValue PlaceRequestOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, const std::string& user,
                                int location, TDateTime now)
{
    // Runs one step of the request dialogue, chosen by the action: 1, 2 and 4 answer questions
    // about a target, 3 places a request, 5 modifies, 6 deletes and 8 moves one. Refusals and
    // questions return before the step's request, queue and fee rows are changed.
    const TAsk ask = ReadAsk(request);
    // A client that sent a reference gets it back; otherwise the next number after the highest log
    // id is used. The condition id > -1 is there only because Count needs a value to bind.
    const int64_t reference = ask.Reference >= 0 ? ask.Reference
                                                 : Count(db, "SELECT IFNULL(MAX(id), 0) + 1 FROM translog WHERE id > ?", -1);
    // Starts every reply of this function, so that the reference is set on failures and questions
    // too.
    const auto reply = [&](int kind) {
        TReply r(ask, kind);
        r.Reference(reference);
        return r;
    };
    // Without an action the reply only echoes the request; neither target nor patron is looked at.
    if (ask.Action == -1) return reply(0).Pdu(pdu);
    const auto target = ResolveTarget(db, ask.Target, ask.Identifier);
    // This comes ahead of the modify, delete and move steps too, so they need an identifier that
    // can be found as well as the request's number.
    if (!target) return reply(ask.Action).Fail(kNoSuchRecord, ask.Identifier).Pdu(pdu);
    // Has to come before a new priority is worked out, or a request that lacks its queue row would
    // later be put behind the one placed now.
    EnsureQueueRows(db);

    // Steps that change nothing.
    if (ask.Action == 1 || ask.Action == 2 || ask.Action == 4 || ask.Action == 3) {
        const auto patron = PatronByBarcode(db, ask.Patron);
        // These four actions need the patron; the later ones take the patron from the stored
        // request.
        if (!patron) return reply(ask.Action).Fail(kNoSuchPatron, ask.Patron).Pdu(pdu);
        if (ask.Action == 1) {
            TBERValue flags = TBERValue::Sequence(bt::T191);
            for (int tag = 1; tag <= 3; ++tag) F(flags, bt::T191, tag) = TBERValue::Boolean(false);
            return reply(1).Payload(1, std::move(flags)).Pdu(pdu);
        }
        // Every type of the wizard is offered; a page or loan fetches an
        // item for this patron, so not one that other patrons wait for.
        if ((ask.Action == 2 || ask.Action == 3) && (ask.Type == kTypePage || ask.Type == kTypeLoan) &&
            Count(db,
                  "SELECT COUNT(*) FROM requests WHERE patron <> ? AND (item = ? OR (item IS NULL AND record = ?))",
                  patron->Id, target->Item >= 0 ? target->Item : -1, target->Record) > 0) {
            // A title target passes -1 as the item, which matches no item, so only other patrons'
            // title requests count against it. For an item, requests for the item itself and for
            // its title both do. The refusal is logged as type 18.
            Log(db, now, user, 18, patron->Id, target->Item, "type " + std::to_string(ask.Type) + " refused");
            return reply(ask.Action).Fail(kRefusedStep, "other patrons' requests wait for it").Pdu(pdu);
        }
        const int64_t items = ItemsOfTarget(db, *target);
        // Offers one entry with the number of items the target has, lent or not; action 4 gives
        // the number not on loan.
        if (ask.Action == 2) {
            TBERValue entry = TBERValue::Sequence(bt::T192);
            F(entry, bt::T192, 5) = TBERValue::Integer(0);
            F(entry, bt::T192, 6) = TBERValue::Integer(items);
            F(entry, bt::T192, 7) = TBERValue::Boolean(true);
            return reply(2).Payload(2, TBERValue::SequenceOf({std::move(entry)})).Pdu(pdu);
        }
        // With no items to fetch a request needs an explicit last date, and the 30 days of
        // ExpiryOf are not assumed. The check covers both counting and placing.
        if (items == 0 && ask.Expires == 0)
            return reply(ask.Action).Fail(kDateNeeded, "").Pdu(pdu);
        // The last of the steps that only answer; from here on the action is 3.
        if (ask.Action == 4) return reply(4).Payload(4, TBERValue::Integer(QualifyingItems(db, *target))).Pdu(pdu);

        // Placing. The item of the request: the named one, or the barcode the client gave.
        int64_t item = target->Item;
        if (item < 0 && !ask.Item.empty()) {
            // A barcode that is not found leaves the item at -1, and the request is placed on the
            // title.
            if (const auto named = ResolveTarget(db, 127, ask.Item)) item = named->Item;
        }
        // Without a level from the client, 2 is used for a request with an item and 1 for one
        // without.
        const int level = ask.Level >= 0 ? ask.Level : (item >= 0 ? 2 : 1);
        // The whole request is put together before anything is stored, so the fee question below
        // can show the same entry that would be placed.
        TRequestRow planned;
        planned.Patron = patron->Id;
        planned.PatronBarcode = patron->Barcode;
        planned.PatronName = patron->Name;
        planned.PatronType = patron->Type;
        planned.Record = target->Record;
        planned.Item = item;
        planned.Type = ask.Type < 0 ? kTypeAuto : ask.Type;
        planned.Level = level;
        planned.Pickup = ask.Pickup >= 0 ? ask.Pickup : location;
        planned.Placed = location;
        planned.PlacedAt = DeskStamp(now);
        planned.Expires = ExpiryOf(ask, now);
        planned.MinPeriod = ask.MinPeriod;
        planned.Group = ask.Group;
        planned.FeeExempt = ask.FeeExempt ? 1 : 0;
        planned.Immediate = ask.Immediate;
        // The item chosen above decides the queue: item 45 queues under 45, and a request without
        // an item for record 45 under -45.
        planned.Queue = QueueOf(item, target->Record);
        planned.Holdings = target->Holdings;
        // A fee is placed only once the operator has confirmed it.
        const bool fee = planned.Type == kTypeRecall && !ask.FeeExempt;
        // Returns before the first insert, so an operator who declines leaves nothing behind. The
        // amount goes out in hundredths as 150, and the client sends the request again with the
        // confirmation set.
        if (fee && !ask.Confirmed)
            return reply(3).Ask(kAskRequestFee, std::to_string(kRecallFee)).Payload(3, Entry(planned)).Pdu(pdu);
        const int64_t last =
            Count(db, "SELECT IFNULL(MAX(priority), 0) FROM request_queue WHERE queue = ?", planned.Queue);
        TStatement insert(db, "INSERT INTO requests(patron, record, item, type, level, status, pickup, placed_at, expires)"
                              " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)");
        insert.Bind(1, planned.Patron).Bind(2, planned.Record);
        // Left unbound the column becomes NULL, which the queries read as a request for the title.
        if (item >= 0) insert.Bind(3, item);
        insert.Bind(4, planned.Type).Bind(5, planned.Level).Bind(6, planned.Pickup).Bind(7, planned.PlacedAt);
        insert.Bind(8, planned.Expires);
        insert.Run();
        // Taken right after the insert, because later inserts, such as the fine, replace the
        // connection's last row id.
        planned.Id = sqlite3_last_insert_rowid(db);
        // The request joins the end of its queue: after 30000 it gets 40000, and in an empty queue
        // 10000.
        planned.Priority = last + kPriorityStep;
        TStatement queue(db, "INSERT INTO request_queue(request, queue, priority, placed_location) VALUES (?, ?, ?, ?)");
        queue.Bind(1, planned.Id).Bind(2, planned.Queue).Bind(3, planned.Priority).Bind(4, location);
        queue.Run();
        // Updates the queue row, so it has to follow the insert above.
        WriteOptions(db, planned.Id, ask);
        if (fee) {
            TStatement charge(db, "INSERT INTO fines(patron, item, amount, reason, created_at, state) VALUES (?, ?, ?, ?, ?, 0)");
            charge.Bind(1, patron->Id);
            if (item >= 0) charge.Bind(2, item);
            // Carries the request's number in the reason, which is how a later deletion finds the
            // fee again.
            charge.Bind(3, kRecallFee).Bind(4, "Request R" + std::to_string(planned.Id)).Bind(5, DeskStamp(now));
            charge.Run();
        }
        if (planned.Type == kTypePage || planned.Type == kTypeLoan) AddPageLine(db, planned, ask, location, now);
        Log(db, now, user, 13, patron->Id, item, "request R" + std::to_string(planned.Id));
        // Read back so that the entry has the item's barcode and call number, which the planned
        // row lacks. The planned row is used if the request cannot be read.
        const auto placed = RequestById(db, planned.Id);
        return reply(3).Number(planned.Id).Payload(3, Entry(placed ? *placed : planned)).Pdu(pdu);
    }

    if (ask.Action != 5 && ask.Action != 6 && ask.Action != 8)
        return reply(ask.Action).Fail(kNoSuchAction, std::to_string(ask.Action)).Pdu(pdu);
    const auto existing = RequestById(db, ask.Number);
    if (!existing) return reply(ask.Action).Fail(kNoSuchRequest, std::to_string(ask.Number)).Pdu(pdu);

    if (ask.Action == 6) {
        // Asks only while the client has not answered and an open fee exists. The client then
        // repeats the deletion with the field set, and a no removes the request but leaves its
        // fees.
        if (!ask.DeleteFeesGiven && RequestFees(db, existing->Id) > 0)
            return reply(6).Ask(kAskDeleteFees, "").Pdu(pdu);
        if (ask.DeleteFees) {
            // The fines are kept with state 4 instead of being removed. Those no longer in state 0
            // are left as they are.
            TStatement fees(db, "UPDATE fines SET state = 4 WHERE reason = ? AND state = 0");
            fees.Bind(1, "Request R" + std::to_string(existing->Id));
            fees.Run();
        }
        TStatement drop(db, "DELETE FROM requests WHERE id = ?");
        drop.Bind(1, existing->Id);
        drop.Run();
        // The queue row has to go as well: EnsureQueueRows and RenumberTies read request_queue on
        // its own, so a leftover row would still take up a place.
        TStatement dropQueue(db, "DELETE FROM request_queue WHERE request = ?");
        dropQueue.Bind(1, existing->Id);
        dropQueue.Run();
        Log(db, now, user, 15, existing->Patron, existing->Item,
            "request R" + std::to_string(existing->Id) + (ask.DeleteFees ? " fees deleted" : ""));
        return reply(6).Number(existing->Id).Pdu(pdu);
    }
    if (ask.Action == 8) {
        // A priority that was not sent arrives as -1 and is refused here; 0 is accepted and puts
        // the request ahead of the usual numbers.
        if (ask.Priority < 0)
            return reply(8).Fail(kRefusedStep, "a move needs a priority").Pdu(pdu);
        TStatement set(db, "UPDATE request_queue SET priority = ? WHERE request = ?");
        set.Bind(1, ask.Priority).Bind(2, existing->Id);
        set.Run();
        // Runs after the update, since only then does a clash show. Moving to a free number such
        // as 15000 leaves the rest of the queue alone, while moving to a taken one puts the
        // request just behind its holder.
        RenumberTies(db, existing->Queue, existing->Id);
        Log(db, now, user, 16, existing->Patron, existing->Item,
            "request R" + std::to_string(existing->Id) + " priority " + std::to_string(ask.Priority));
        // Read again because renumbering may have given a priority other than the one asked for.
        const auto moved = RequestById(db, existing->Id);
        // A move that succeeds answers with kind 5, as a modification does, though its refusals
        // carry the action number 8.
        return reply(5).Number(existing->Id).Payload(3, Entry(*moved)).Pdu(pdu);
    }
    // Modify. Pages and loans are lines of the Loans/Pages list, placed as such.
    if ((ask.Type == kTypePage || ask.Type == kTypeLoan) && ask.Type != existing->Type) {
        // Only a change into a page or loan is refused. A request that already has the type may be
        // modified while keeping it.
        Log(db, now, user, 18, existing->Patron, existing->Item, "type " + std::to_string(ask.Type) + " refused");
        return reply(5).Fail(kRefusedStep, "a request does not become a page or loan").Pdu(pdu);
    }
    // A type, pickup, date or level that was not sent keeps its stored value. Item and queue are
    // not touched, so the request holds its place.
    TStatement update(db, "UPDATE requests SET type = ?, pickup = ?, expires = ?, level = ? WHERE id = ?");
    update.Bind(1, ask.Type >= 0 ? ask.Type : existing->Type).Bind(2, ask.Pickup >= 0 ? ask.Pickup : existing->Pickup);
    update.Bind(3, ask.Expires != 0 ? FormatDateTime("yyyymmdd", ask.Expires) : existing->Expires);
    update.Bind(4, ask.Level >= 0 ? ask.Level : existing->Level).Bind(5, existing->Id);
    update.Run();
    // Unlike the fields above, the options are not merged with the stored ones: what the client
    // leaves out is cleared or set to 0.
    WriteOptions(db, existing->Id, ask);
    Log(db, now, user, 14, existing->Patron, existing->Item, "request R" + std::to_string(existing->Id));
    // Read back so that the entry shows the stored values, both those kept and those changed.
    const auto modified = RequestById(db, existing->Id);
    return reply(5).Number(existing->Id).Payload(3, Entry(*modified)).Pdu(pdu);
}

std::vector<int64_t> RequestQueueOfItem(sqlite3* db, const std::string& itemBarcode)
{
    // Gives the ids in serving order. Requests that name only the title have no item to join and
    // are left out; an unknown barcode gives an empty list.
    EnsureQueueRows(db);
    TStatement list(db, "SELECT q.id FROM requests q JOIN request_queue r ON r.request = q.id JOIN items i ON i.id = q.item"
                        " WHERE i.barcode = ? ORDER BY r.priority, q.id");
    list.Bind(1, itemBarcode);
    std::vector<int64_t> ids;
    while (list.Step()) ids.push_back(list.Int(0));
    return ids;
}

}  // namespace halvex::server
