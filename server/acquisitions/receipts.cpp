/*
 * Answers the receipt desk: it finds orders by number or id, presents an order as a receipt
 * record, and saves or releases a receipt under update. What was ordered comes from the order's
 * own record, while what came in, its distribution among libraries and further values lie in three
 * receipt tables keyed by order and line number. SearchReceipts yields order ids, PresentReceipt
 * turns one into a record, and ReceiptDeskReply takes the changed receipt back. A save needs the
 * order already locked, replaces the order's stored entries with those of the request, and ends by
 * unlocking.
 */
#include "server/acquisitions/receipts.h"

#include <sqlite3.h>

#include <cctype>
#include <map>
#include <optional>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "server/acquisitions/acq_audit.h"
#include "server/circ_wire.h"
#include "server/acquisitions/invoices.h"
#include "server/iso_record.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace receipt_desk {

namespace bt = ber_tables;
using circ_wire::F;
using circ_wire::Int;
using circ_wire::R;

constexpr int kAcquisitions = 4;
constexpr int kAddResponse = 1;
constexpr int kModifyReceipt = 3;
constexpr int kSave = 1;
constexpr int kRelease = 4;
// Answers both lock refusals: the order is held by another session, or it is not locked at all.
constexpr int kDiagLocked = 2;
constexpr int kDiagNoOrder = 14;
constexpr int kDiagBadOperation = 224;
constexpr int kRequestWaiting = 1;
// The two results of the account check are treated differently: 3216 refuses the save, 17003 lets
// it through and goes back with the success answer.
constexpr int kReceiptDiagAccountDisabled = 3216;
constexpr int kReceiptDiagLowFunds = 17003;

// Dates and notes are kept as encoded blobs, and the same entry serves to write and to read them.
// Changing an entry would leave the rows already stored undecodable. The demo receipts encode
// their dates with an entry of the same values, so the two must stay alike.
const TTagEntry kDateEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T63, nullptr, 0, 0};
const TTagEntry kNotesEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T254, nullptr, 0, 0};

// Looks the name up in SQLite's own schema table, so a caller can ask before it prepares a
// statement on a table that may not have been made yet.
bool ReceiptTableExists(sqlite3* db, const char* name)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, std::string(name));
    return exists.Step();
}

// Makes the three receipt tables with their demo rows on first use. It opens a transaction of its
// own when they are missing, so a caller that wants a transaction calls this first and opens its
// own afterwards, as the save does.
void EnsureReceipts(TCatalogue& catalogue, sqlite3* db)
{
    (void)catalogue;
    // One table answers for all three, which holds because they are created in a single
    // transaction. A table added to the list below would not appear in a database that already has
    // receipt_copies.
    if (ReceiptTableExists(db, "receipt_copies")) return;
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE receipt_copies(id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL, line INTEGER NOT NULL, "
               "quantity INTEGER NOT NULL, status INTEGER NOT NULL, received BLOB, new_book_list INTEGER NOT NULL, "
               "condition INTEGER NOT NULL, notes BLOB, volume TEXT, ship_to INTEGER, location INTEGER, "
               "order_quantity INTEGER NOT NULL, shipping_method INTEGER, treatment INTEGER, direct INTEGER NOT NULL, "
               "print_file TEXT)")
        .Run();
    TStatement(db,
               "CREATE TABLE receipt_distribution(order_id INTEGER NOT NULL, line INTEGER NOT NULL, "
               "library INTEGER NOT NULL, ordered INTEGER NOT NULL, distributed INTEGER NOT NULL, "
               "grp INTEGER NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE receipt_values(order_id INTEGER NOT NULL, line INTEGER NOT NULL, position INTEGER NOT NULL, "
               "type INTEGER NOT NULL, value INTEGER NOT NULL)")
        .Run();
    // Comes after the CREATE statements because it fills both receipt_copies and
    // receipt_distribution, and before the commit so that tables and demo rows appear together.
    AddDemoReceiptCopies(db);
    transaction.Commit();
}

// The order as the order desk presents it: its record (header [2], lines [3]).
std::optional<TBERValue> ReceiptOrderRecord(TCatalogue& catalogue, int64_t id)
{
    // Goes through the order desk's own present, so receipts see the order just as that desk gives
    // it out. Any answer other than choice 1, the record, becomes nullopt, which callers treat as
    // no order.
    TBERValue presented = PresentOrder(catalogue, id, kOrderRecordOid, "F", nullptr, "");
    if (presented.GetChoice() != 1) return std::nullopt;
    return presented.GetAlternative()[0].GetAlternative();
}

// A NULL column leaves the element absent instead of sending 0, so the client can tell "not given"
// from a real zero.
void ReceiptSetOptionalInt(TBERValue& seq, const TTagTable& table, int tag, sqlite3_int64 value, bool isNull)
{
    if (!isNull) F(seq, table, tag) = TBERValue::Integer(value);
}

// Builds the received entries of one order line, oldest first by row id. The column numbers below
// follow the SELECT list, so a column added in the middle shifts them all.
std::vector<TBERValue> ReceiptCopiesOf(sqlite3* db, int64_t orderId, int64_t line)
{
    const TTagTable& t = bt::T283;
    std::vector<TBERValue> copies;
    TStatement rows(db,
                    "SELECT quantity, status, received, new_book_list, condition, id, notes, volume, ship_to, location, "
                    "order_quantity, shipping_method, treatment, direct FROM receipt_copies "
                    "WHERE order_id = ? AND line = ? ORDER BY id");
    rows.Bind(1, orderId).Bind(2, line);
    while (rows.Step()) {
        TBERValue copy = TBERValue::Sequence(t);
        F(copy, t, 1) = TBERValue::Integer(rows.Int(0));
        F(copy, t, 2) = TBERValue::Integer(rows.Int(1));
        // The date element is filled even when none is stored: a NULL becomes an empty date
        // sequence, unlike the notes and volume, which are then left out.
        F(copy, t, 3) = rows.IsNull(2) ? TBERValue::Sequence(bt::T63) : DecodeValue(rows.Text(2), kDateEntry);
        F(copy, t, 4) = TBERValue::Boolean(rows.Int(3) != 0);
        F(copy, t, 5) = TBERValue::Integer(rows.Int(4));
        // The row id travels to the client as element 6 and comes back in a save as element 7 of
        // the request's copy, where it decides between update and insert.
        F(copy, t, 6) = TBERValue::Integer(rows.Int(5));
        if (!rows.IsNull(6)) F(copy, t, 7) = DecodeValue(rows.Text(6), kNotesEntry);
        if (!rows.IsNull(7)) F(copy, t, 8) = TBERValue::Text(rows.Text(7));
        ReceiptSetOptionalInt(copy, t, 9, rows.Int(8), rows.IsNull(8));
        ReceiptSetOptionalInt(copy, t, 10, rows.Int(9), rows.IsNull(9));
        F(copy, t, 12) = TBERValue::Integer(rows.Int(10));
        ReceiptSetOptionalInt(copy, t, 13, rows.Int(11), rows.IsNull(11));
        ReceiptSetOptionalInt(copy, t, 14, rows.Int(12), rows.IsNull(12));
        F(copy, t, 15) = TBERValue::Boolean(rows.Int(13) != 0);
        copies.push_back(std::move(copy));
    }
    return copies;
}

// Counts the title's requests in status 1 only. A line without a title (id -1) and a database that
// has no requests table yet both give 0.
int64_t ReceiptRequestsWaiting(sqlite3* db, int64_t bibId)
{
    if (bibId < 0 || !ReceiptTableExists(db, "requests")) return 0;
    TStatement count(db, "SELECT COUNT(*) FROM requests WHERE record = ? AND status = ?");
    count.Bind(1, bibId).Bind(2, int64_t{kRequestWaiting});
    return count.Step() ? count.Int(0) : 0;
}

// One receipt line from an order line (T276) and the receipt tables.
TBERValue ReceiptLine(sqlite3* db, int64_t orderId, int64_t position, const TBERValue& order)
{
    const TTagTable& o = bt::T276;
    const TTagTable& t = bt::T284;
    // The line's number is its own element 8 or, when that is absent, its place in the order
    // counted from 1. The receipt tables are keyed by this number, so the print list applies the
    // same fallback.
    const int64_t number = Int(order, o, 8, position);
    TBERValue line = TBERValue::Sequence(t);
    F(line, t, 1) = TBERValue::Integer(number);
    if (R(order, o, 5).IsPresent()) F(line, t, 2) = TBERValue::Text(R(order, o, 5).GetText(), TTagKind::TTbPChar);
    F(line, t, 3) = TBERValue::Integer(Int(order, o, 27, 0));
    F(line, t, 4) = TBERValue::Integer(Int(order, o, 28, -1));
    const int64_t bib = Int(order, o, 10, -1);
    if (bib != -1) F(line, t, 5) = TBERValue::Integer(bib);
    F(line, t, 6) = TBERValue::Text(circ_wire::Text(order, o, 12));
    F(line, t, 7) = TBERValue::Integer(Int(order, o, 9, -1));
    std::vector<TBERValue> copies = ReceiptCopiesOf(db, orderId, number);
    // Sums the quantities for each volume before the copies are moved into the line. Entries of
    // status 7, returned to the vendor, are left out but not subtracted: an entry of 2 received
    // and a later one of 2 returned still sum to 2. Entries without a volume gather under the
    // empty text.
    std::map<std::string, int64_t> receivedOfVolume;
    for (const TBERValue& copy : copies)
        if (Int(copy, bt::T283, 2, -1) != 7)
            receivedOfVolume[circ_wire::Text(copy, bt::T283, 8)] += Int(copy, bt::T283, 1, 0);
    if (!copies.empty()) F(line, t, 8) = TBERValue::SequenceOf(std::move(copies));
    if (R(order, o, 24).IsPresent()) F(line, t, 9) = TBERValue::Text(R(order, o, 24).GetText());
    std::vector<TBERValue> groups;
    TStatement dist(db, "SELECT library, ordered, distributed, grp FROM receipt_distribution "
                        "WHERE order_id = ? AND line = ? ORDER BY rowid");
    dist.Bind(1, orderId).Bind(2, number);
    while (dist.Step()) {
        TBERValue group = TBERValue::Sequence(bt::T274);
        // The four selected columns go straight into the group's first four slots, so the order of
        // the SELECT list is part of the record's layout.
        for (int i = 0; i < 4; ++i) group[static_cast<size_t>(i)] = TBERValue::Integer(dist.Int(i));
        groups.push_back(std::move(group));
    }
    if (!groups.empty()) {
        F(line, t, 10) = TBERValue::Integer(static_cast<int64_t>(groups.size()));
        F(line, t, 11) = TBERValue::SequenceOf(std::move(groups));
    }
    F(line, t, 12) = TBERValue::Integer(ReceiptRequestsWaiting(db, bib));
    F(line, t, 13) = TBERValue::Boolean(false);
    std::vector<TBERValue> values;
    TStatement kept(db, "SELECT type, value FROM receipt_values WHERE order_id = ? AND line = ? ORDER BY position");
    kept.Bind(1, orderId).Bind(2, number);
    while (kept.Step()) {
        TBERValue value = TBERValue::Sequence(bt::T256);
        value[0] = TBERValue::Integer(kept.Int(0));
        value[1] = TBERValue::Integer(kept.Int(1));
        values.push_back(std::move(value));
    }
    if (!values.empty()) F(line, t, 15) = TBERValue::SequenceOf(std::move(values));
    // Volume parts: what was ordered of each volume and what came of it.
    if (const TBERValue& parts = R(order, o, 36); parts.IsPresent() && parts.GetCount() > 0) {
        // One entry for each volume ordered, in the order's sequence. With volumes "10" and "9"
        // and one copy of "9" received, the received figures are 0 and 1. A received volume that
        // the order does not list shows up only among the copies.
        std::vector<TBERValue> volumes;
        for (const TBERValue& part : parts.Items()) {
            const std::string designation = circ_wire::Text(part, bt::T257, 2);
            TBERValue volume = TBERValue::Sequence(bt::T260);
            volume[0] = TBERValue::Text(designation);
            volume[1] = TBERValue::Integer(Int(part, bt::T257, 1, 1));
            // Indexing the map gives 0 for a volume of which nothing has come in.
            volume[2] = TBERValue::Integer(receivedOfVolume[designation]);
            volume[7] = TBERValue::Boolean(false);
            volumes.push_back(std::move(volume));
        }
        F(line, t, 16) = TBERValue::SequenceOf(std::move(volumes));
    }
    if (const TBERValue& locations = R(order, o, 46); locations.IsPresent() && locations.GetCount() > 0)
        F(line, t, 18) = locations;
    if (R(order, o, 11).IsPresent()) F(line, t, 19) = TBERValue::Text(R(order, o, 11).GetText());
    if (R(order, o, 34).IsPresent()) F(line, t, 20) = TBERValue::Text(R(order, o, 34).GetText());
    // The invoice that bills the line, for the voucher status of the receipts.
    if (const std::string invoice = FirstInvoiceNumberOf(db, orderId, number); !invoice.empty())
        F(line, t, 21) = TBERValue::Text(invoice);
    F(line, t, 22) = TBERValue::Integer(orderId * 1000 + number);
    if (R(order, o, 6).IsPresent()) F(line, t, 23) = R(order, o, 6);
    F(line, t, 27) = TBERValue::Boolean(R(order, o, 49).IsPresent() && R(order, o, 49).GetBool());
    if (const int64_t request = Int(order, o, 47, -1); request != -1) F(line, t, 28) = TBERValue::Integer(request);
    return line;
}

// Joins the order's header and its receipt lines into the body of the receipt record. The caller
// reads the order record beforehand and passes it in; without one the result is nullopt. An order
// without lines still gets an empty line list.
std::optional<TBERValue> ReceiptBody(TCatalogue& catalogue, sqlite3* db, int64_t id,
                                     const std::optional<TBERValue>& record)
{
    if (!record) return std::nullopt;
    const TBERValue& header = R(*record, bt::T278, 2);
    const TBERValue& lines = R(*record, bt::T278, 3);
    const TTagTable& t = bt::T285;
    TBERValue body = TBERValue::Sequence(t);
    F(body, t, 1) = TBERValue::Integer(id);
    F(body, t, 2) = TBERValue::Integer(Int(header, bt::T273, 0, -1));
    std::vector<TBERValue> receiptLines;
    // Starts at 1 and advances with each order line, giving ReceiptLine the number to use for a
    // line that carries none.
    int64_t position = 1;
    if (lines.IsPresent())
        for (const TBERValue& line : lines.Items()) receiptLines.push_back(ReceiptLine(db, id, position++, line));
    F(body, t, 3) = TBERValue::SequenceOf(std::move(receiptLines));
    F(body, t, 4) = TBERValue::Text(circ_wire::Text(header, bt::T273, 11));
    F(body, t, 6) = TBERValue::Integer(Int(header, bt::T273, 9, 0));
    F(body, t, 7) = TBERValue::Integer(Int(header, bt::T273, 27, -1));
    (void)catalogue;
    return body;
}

// The last word of an order number ("AB / 1200" -> "1200").
std::string ReceiptLastWord(const std::string& number)
{
    // For "AB / 1200" the last character that is no blank is at 8 and the blank before the word at
    // 4, so four characters from 5 on are returned. Trailing blanks are ignored, a number of one
    // word comes back whole, and a blank or empty one gives the empty text.
    const size_t end = number.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    const size_t start = number.find_last_of(' ', end);
    return number.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// The desk's numbers join their prefix without a blank: "AB/100" -> "100".
std::string ReceiptAfterPrefix(const std::string& number)
{
    // A number with no slash, or with a blank anywhere, is returned unchanged; blank-separated
    // numbers such as "AB / 1200" are left to ReceiptLastWord. Only the first slash divides, so
    // "AB/1/2" gives "1/2".
    const size_t slash = number.find('/');
    return slash == std::string::npos || number.find(' ') != std::string::npos ? number : number.substr(slash + 1);
}

// Compares byte by byte without regard to case. The casts matter because toupper is undefined for
// a negative char, which bytes above 127 can be.
bool ReceiptSameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The success answer: status 0 and the order's id. A save may still add a fund warning in slots 2
// and 3 and print entries in slot 5.
TBERValue ReceiptAddBody(int64_t id)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    body[1] = TBERValue::Integer(id);
    return body;
}

// The refusal answer: status 1 with its diagnostic in slot 2. Slot 3 takes the accounts that
// failed and stays absent when there are none.
TBERValue ReceiptRefusal(int condition, const std::string& text, std::vector<TBERValue> failures = {})
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    if (!failures.empty()) body[3] = TBERValue::SequenceOf(std::move(failures));
    return body;
}

// Wraps an answer in the private PDU and copies back the first element of the request when it has
// one.
TBERValue ReceiptReply(const TBERValue& privatePdu, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kAcquisitions, TBERValue::Choice(kAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// Makes the order's stored entries equal to the request's list: entries are updated or inserted
// first, then those not named are deleted. The request must therefore carry every entry that is to
// stay; an absent list deletes them all. It runs inside the caller's transaction.
void SaveCopies(sqlite3* db, int64_t orderId, const TBERValue& request)
{
    const TTagTable& t = bt::T286;
    std::vector<int64_t> kept;
    const TBERValue& copies = R(request, bt::T288, 4);
    if (copies.IsPresent()) {
        for (const TBERValue& copy : copies.Items()) {
            const int64_t ref = Int(copy, t, 7, -1);
            // A reference of -1 marks a new entry. Both statements number their first 14
            // placeholders alike, so one set of binds serves them. A new entry gets order_quantity
            // and direct as 0, while an update leaves both columns as stored.
            TStatement write(db, ref == -1
                                     ? "INSERT INTO receipt_copies(order_id, line, quantity, status, received, "
                                       "new_book_list, condition, notes, volume, ship_to, location, order_quantity, "
                                       "shipping_method, treatment, direct, print_file) "
                                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?)"
                                     : "UPDATE receipt_copies SET order_id = ?, line = ?, quantity = ?, status = ?, "
                                       "received = ?, new_book_list = ?, condition = ?, notes = ?, volume = ?, "
                                       "ship_to = ?, location = ?, shipping_method = ?, treatment = ?, "
                                       "print_file = ? WHERE id = ? AND order_id = ?");
            write.Bind(1, orderId).Bind(2, Int(copy, t, 1, 0)).Bind(3, Int(copy, t, 2, 0)).Bind(4, Int(copy, t, 3, -1));
            write.BindBlob(5, EncodeValue(R(copy, t, 4), kDateEntry));
            write.Bind(6, int64_t{R(copy, t, 5).IsPresent() && R(copy, t, 5).GetBool()});
            write.Bind(7, Int(copy, t, 6, -1));
            // An optional element that is absent stays unbound, which SQLite stores as NULL. An
            // update thus clears earlier notes, volume, location and the like when the request
            // omits them.
            if (R(copy, t, 8).IsPresent()) write.BindBlob(8, EncodeValue(R(copy, t, 8), kNotesEntry));
            if (R(copy, t, 9).IsPresent()) write.Bind(9, R(copy, t, 9).GetText());
            // Placeholder and request element happen to coincide here: ship_to, location, shipping
            // method and treatment. In the presented copy the same columns are elements 9, 10, 13
            // and 14, so the two layouts must not be mixed up.
            for (const auto& [slot, tag] : {std::pair{10, 10}, {11, 11}, {12, 12}, {13, 13}})
                if (R(copy, t, tag).IsPresent()) write.Bind(slot, R(copy, t, tag).GetInt());
            if (R(copy, t, 15).IsPresent()) write.Bind(14, R(copy, t, 15).GetText());
            // The order id in the WHERE clause keeps a reference to another order's entry from
            // changing that entry; such an update matches no row.
            if (ref != -1) write.Bind(15, ref).Bind(16, orderId);
            write.Run();
            // The new row's id has to be read before another insert on this connection. Without it
            // in the list, the deletion below would remove the entry just added.
            kept.push_back(ref == -1 ? sqlite3_last_insert_rowid(db) : ref);
        }
    }
    // The order's entries the request no longer names are dropped.
    std::vector<int64_t> gone;
    TStatement all(db, "SELECT id FROM receipt_copies WHERE order_id = ?");
    all.Bind(1, orderId);
    // Ids are gathered first and deleted in a second loop, so rows are not removed from the table
    // while this SELECT is still stepping through it.
    while (all.Step())
        if (std::find(kept.begin(), kept.end(), all.Int(0)) == kept.end()) gone.push_back(all.Int(0));
    for (const int64_t id : gone) TStatement(db, "DELETE FROM receipt_copies WHERE id = ?").Bind(1, id).Run();
}

// Replaces the order's distribution and value rows with those of the request, inside the caller's
// transaction. As with the copies, an absent list leaves none.
void SaveDistributionsAndValues(sqlite3* db, int64_t orderId, const TBERValue& request)
{
    // The request sends what is distributed; what was ordered stays the stored figure.
    std::map<std::pair<int64_t, int64_t>, int64_t> ordered;
    TStatement stored(db, "SELECT line, library, ordered FROM receipt_distribution WHERE order_id = ?");
    stored.Bind(1, orderId);
    while (stored.Step()) ordered[{stored.Int(0), stored.Int(1)}] = stored.Int(2);
    TStatement(db, "DELETE FROM receipt_distribution WHERE order_id = ?").Bind(1, orderId).Run();
    const TBERValue& groups = R(request, bt::T288, 5);
    if (groups.IsPresent())
        for (const TBERValue& group : groups.Items()) {
            const int64_t line = Int(group, bt::T287, 1, 0), library = Int(group, bt::T287, 3, -1);
            TStatement(db, "INSERT INTO receipt_distribution(order_id, line, library, ordered, distributed, grp) "
                           "VALUES(?, ?, ?, ?, ?, ?)")
                .Bind(1, orderId)
                .Bind(2, line)
                .Bind(3, library)
                .Bind(4, ordered[{line, library}])
                .Bind(5, Int(group, bt::T287, 2, 0))
                .Bind(6, Int(group, bt::T287, 4, -1))
                .Run();
        }
    TStatement(db, "DELETE FROM receipt_values WHERE order_id = ?").Bind(1, orderId).Run();
    const TBERValue& entries = R(request, bt::T288, 6);
    if (!entries.IsPresent()) return;
    for (const TBERValue& entry : entries.Items()) {
        const TBERValue& values = R(entry, bt::T262, 2);
        // Positions restart at 1 for each entry and keep the request's order, by which ReceiptLine
        // reads the values back.
        int64_t position = 1;
        if (values.IsPresent())
            for (const TBERValue& value : values.Items())
                TStatement(db, "INSERT INTO receipt_values(order_id, line, position, type, value) VALUES(?, ?, ?, ?, ?)")
                    .Bind(1, orderId)
                    .Bind(2, Int(entry, bt::T262, 1, 0))
                    .Bind(3, position++)
                    .Bind(4, Int(value, bt::T256, 1, -1))
                    .Bind(5, Int(value, bt::T256, 2, -1))
                    .Run();
    }
}

// What a print entry tells of the title's catalogue record: its LCCN (010
// $a), its MARC format (leader 06 and 07: type of record and bibliographic
// level) and its country of publication (008/15-17); blanks trimmed, empty
// without a record.
struct TPrintedTitle {
    std::string Lccn, Format, Country;
};

// Cuts blanks and the MARC fill character "|" from the end but only blanks from the front, so a
// country of "xx " becomes "xx" and one of "|||" becomes empty.
std::string PrintTrimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '|')) text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}

// Reads the three fields from the title's MARC record. Without a title or a readable record they
// stay empty, and the print entry then omits them.
TPrintedTitle PrintedTitle(TCatalogue& catalogue, int64_t bib)
{
    TPrintedTitle title;
    if (bib < 0) return title;
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(bib));
    if (!record) return title;
    title.Lccn = PrintTrimmed(record->Subfield("010", 'a'));
    // The length is tested first because substr throws when it starts past the end. A leader
    // beginning "00000nam" gives "am".
    if (record->Leader.size() >= 8) title.Format = PrintTrimmed(record->Leader.substr(6, 2));
    if (const TIsoField* fixed = record->Find("008"); fixed && fixed->Data.size() >= 18)
        title.Country = PrintTrimmed(fixed->Data.substr(15, 3));
    return title;
}

// The line's barcodes ([54], "," between them) go to its copies in the order
// the request lists them, as many to a copy as it has copies.
std::vector<std::string> PrintBarcodesOf(const std::string& text)
{
    // Empty pieces are kept, so they still take a place when barcodes are handed to copies:
    // "B1,,B3" gives three. An empty text gives none, and the last piece is added after the loop
    // since no comma follows it.
    std::vector<std::string> barcodes;
    std::string piece;
    for (const char c : text) {
        if (c == ',') {
            barcodes.push_back(PrintTrimmed(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!text.empty()) barcodes.push_back(PrintTrimmed(piece));
    return barcodes;
}

// The customer's receipt print entries (T269) of the copies the request asks
// to print ([14]), from the order's lines: title, record id and standard
// number of the copy's line, its barcodes, the LCCN, MARC format and country
// of the title's record, the copy's location (else the order's) as the
// participant, continuation for a standing order, the copy's print file and
// volume when it has them.
std::vector<TBERValue> CustomerPrintList(TCatalogue& catalogue, int64_t orderId, const TBERValue& request)
{
    std::vector<TBERValue> entries;
    const TBERValue& copies = R(request, bt::T288, 4);
    if (!copies.IsPresent()) return entries;
    const std::optional<TBERValue> record = ReceiptOrderRecord(catalogue, orderId);
    if (!record) return entries;
    const TBERValue& header = R(*record, bt::T278, 2);
    const TBERValue& lines = R(*record, bt::T278, 3);
    const TTagTable& c = bt::T286;
    const TTagTable& o = bt::T276;
    const TTagTable& t = bt::T269;
    // Remembers for each order line how many of its barcodes have been handed out, because several
    // of the request's copies may belong to the same line.
    std::map<const TBERValue*, size_t> barcodesGiven;
    for (const TBERValue& copy : copies.Items()) {
        // Finds the order line by number, using the place as the number where the line has none.
        // The place counts on through every candidate, matching or not. A copy whose line the
        // order does not have gets no entry.
        const TBERValue* line = nullptr;
        int64_t position = 1;
        if (lines.IsPresent())
            for (const TBERValue& candidate : lines.Items())
                if (Int(candidate, o, 8, position++) == Int(copy, c, 1, 0)) line = &candidate;
        if (!line) continue;
        const std::vector<std::string> barcodes = PrintBarcodesOf(circ_wire::Text(*line, o, 54));
        size_t& given = barcodesGiven[line];
        std::string barcode;
        // Barcodes are used up before the print flag is tested, so copies that are not printed
        // take their share too. With "B1,B2,B3", an unprinted copy of quantity 2 takes the first
        // two and the next printed one gets B3. When they run out, the remaining copies go
        // without.
        for (int64_t n = 0; n < Int(copy, c, 2, 0) && given < barcodes.size(); ++n, ++given)
            barcode += (barcode.empty() ? "" : ",") + barcodes[given];
        if (!R(copy, c, 14).IsPresent() || !R(copy, c, 14).GetBool()) continue;
        TBERValue entry = TBERValue::Sequence(t);
        if (!barcode.empty()) F(entry, t, 1) = TBERValue::Text(barcode);
        F(entry, t, 2) = TBERValue::Text(circ_wire::Text(*line, o, 12));
        const int64_t bib = Int(*line, o, 10, -1);
        F(entry, t, 3) = TBERValue::Text(bib == -1 ? std::string() : std::to_string(bib));
        if (const std::string number = circ_wire::Text(*line, o, 5); !number.empty())
            F(entry, t, 4) = TBERValue::Text(number);
        const TPrintedTitle title = PrintedTitle(catalogue, bib);
        if (!title.Lccn.empty()) F(entry, t, 5) = TBERValue::Text(title.Lccn);
        // The copy's own location wins over the order's; when neither is given the text is "-1".
        F(entry, t, 6) = TBERValue::Text(std::to_string(Int(copy, c, 11, Int(header, bt::T273, 27, -1))));
        if (!title.Format.empty()) F(entry, t, 7) = TBERValue::Text(title.Format);
        if (!title.Country.empty()) F(entry, t, 8) = TBERValue::Text(title.Country);
        F(entry, t, 9) = TBERValue::Boolean(Int(header, bt::T273, 9, 0) == 2);
        if (R(copy, c, 15).IsPresent()) F(entry, t, 10) = TBERValue::Text(R(copy, c, 15).GetText());
        if (R(copy, c, 9).IsPresent()) F(entry, t, 11) = TBERValue::Text(R(copy, c, 9).GetText());
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace receipt_desk

// Finds orders by id or by number; another Use raises diagnostic 114. Numbers match without regard
// to case, whole, by their last word or by the part after the prefix, so "1200" finds both "AB /
// 1200" and "CD / 1200".
TRecordIds SearchReceipts(TCatalogue& catalogue, const TTermQuery& query)
{
    using namespace receipt_desk;
    if (query.Use != kUseReceiptOrderNumber && query.Use != kUseReceiptOrderId)
        throw ESearchError(114, std::to_string(query.Use));
    (void)OrderSummary(catalogue, -1);  // the order desk's tables, with its demo orders
    // The receipt tables must exist before AddDemoReceiptOrders runs, since that inserts into
    // receipt_copies.
    catalogue.WithDatabase([&](sqlite3* db) { EnsureReceipts(catalogue, db); });
    AddDemoReceiptOrders(catalogue);
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureReceipts(catalogue, db);
        // Every order is read and compared here, because the forms of a number are worked out in
        // code and not stored. The id is compared as text, so a term with leading zeros finds
        // nothing.
        TStatement all(db, "SELECT id, number FROM orders ORDER BY id");
        while (all.Step()) {
            const std::string number = all.Text(1);
            const bool hit = query.Use == kUseReceiptOrderId
                                 ? std::to_string(all.Int(0)) == query.Term
                                 : ReceiptSameText(number, query.Term) || ReceiptSameText(ReceiptLastWord(number), query.Term) ||
                                       ReceiptSameText(ReceiptAfterPrefix(number), query.Term);
            if (hit) found.push_back(all.Int(0));
        }
    });
    return found;
}

// Accepts an empty syntax or the receipt's own and answers any other with diagnostic 239. The
// element set name has no influence. An order that can no longer be read gives diagnostic 14 in
// place of a record.
TBERValue PresentReceipt(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    using namespace receipt_desk;
    if (!syntax.empty() && syntax != kReceiptRecordOid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    const std::optional<TBERValue> record = ReceiptOrderRecord(catalogue, id);
    std::optional<TBERValue> body;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureReceipts(catalogue, db);
        body = ReceiptBody(catalogue, db, id, record);
    });
    if (!body) return TBERValue::Choice(2, circ_wire::DiagRec(kDiagNoOrder, "order " + std::to_string(id) + " is gone"));
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kReceiptRecordOid, std::move(*body));
    return TBERValue::Choice(1, std::move(external));
}

// Handles the modify operation of the acquisitions subsystem and returns an empty value for any
// other, so the caller can tell that the request was not meant for it. A refusal returns before
// the unlock at the end, so the order stays locked and the client can try again.
TBERValue ReceiptDeskReply(TCatalogue& catalogue, const TReceiptDeskCaller& caller, const TBERValue& privatePdu)
{
    using namespace receipt_desk;
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions || PrivateOperationOf(privatePdu) != kModifyReceipt)
        return TBERValue();
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    const int64_t operation = Int(request, bt::T288, 1, -1);
    const int64_t orderId = Int(request, bt::T288, 2, -1);
    TRecordLocks& locks = catalogue.GetLocks();
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Order, orderId, caller.Session);
    // This test and the next together establish that the order is locked, and by no session other
    // than the caller's. Saving and releasing both depend on that.
    if (!holder.empty()) return ReceiptReply(privatePdu, ReceiptRefusal(kDiagLocked, OrderLockedText(catalogue, orderId, holder)));
    if (!locks.IsLocked(TRecordLocks::TKind::Order, orderId))
        return ReceiptReply(privatePdu, ReceiptRefusal(kDiagLocked, "receipt " + std::to_string(orderId) + " is not open for update"));
    if (operation != kSave && operation != kRelease)
        return ReceiptReply(privatePdu, ReceiptRefusal(kDiagBadOperation, "operation " + std::to_string(operation)));
    TBERValue answer = ReceiptAddBody(orderId);
    // A release skips this whole block: nothing is written and only the lock is given up.
    if (operation == kSave) {
        (void)OrderSummary(catalogue, -1);
        // Checked before anything is written, so a disabled account refuses the save with the
        // stored receipt unchanged.
        TOrderAccountCheck accounts = CheckOrderAccounts(catalogue, orderId, caller.Parameters);
        if (accounts.Condition == kReceiptDiagAccountDisabled)
            return ReceiptReply(privatePdu, ReceiptRefusal(accounts.Condition, accounts.Text, std::move(accounts.Failures)));
        if (accounts.Condition == kReceiptDiagLowFunds) {
            answer[2] = circ_wire::DiagRec(accounts.Condition, accounts.Text);
            answer[3] = TBERValue::SequenceOf(std::move(accounts.Failures));
        }
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsureReceipts(catalogue, db);
            TTransaction transaction(db);
            TStatement received(db, "SELECT 1 FROM receipt_copies WHERE order_id = ?");
            received.Bind(1, orderId);
            // Must be read before SaveCopies changes the rows. It decides whether the log gets
            // 300, for an order with no entries until now, or 301, for one that had some.
            const bool before = received.Step();
            SaveCopies(db, orderId, request);
            SaveDistributionsAndValues(db, orderId, request);
            // The log row is written in the same transaction as the receipt, so both are committed
            // together.
            AppendAcqChange(db, before ? 301 : 300, [&](TAcqTransLogRow& r) {
                r.POId = OrderNumberOf(db, orderId);
                r.Operator = OperatorNumberOf(caller.User);
            });
            transaction.Commit();
        });
        // Print entries are made only for this mode and after the commit. They come from the
        // request's copies, so entries that are saved but not marked for printing do not appear.
        if (caller.CustomerMode)
            if (std::vector<TBERValue> prints = CustomerPrintList(catalogue, orderId, request); !prints.empty())
                answer[5] = TBERValue::SequenceOf(std::move(prints));
    }
    // Reached by a release and by a completed save alike.
    locks.Unlock(TRecordLocks::TKind::Order, orderId, caller.Session);
    return ReceiptReply(privatePdu, std::move(answer));
}

}  // namespace halvex::server

namespace halvex::server {

// Lets other code use the receipt tables without a search having run first. Unlike SearchReceipts,
// it does not add the further demo orders.
void EnsureReceiptDesk(TCatalogue& catalogue)
{
    (void)OrderSummary(catalogue, -1);  // the order desk's tables, with its demo orders
    catalogue.WithDatabase([&](sqlite3* db) { receipt_desk::EnsureReceipts(catalogue, db); });
}

}  // namespace halvex::server
