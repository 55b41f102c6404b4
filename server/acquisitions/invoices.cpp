/*
 * Serves the invoice desk: finds and presents invoices and the orders to invoice, and adds,
 * updates, deletes or unlocks an invoice. Searches return ids that the present functions turn into
 * records. A change goes through Modify, which checks existence, lock and draft; a save then
 * computes its booking with BookingOf, has FundRefusal test it, and stores and books in one
 * transaction. Accounts move by the difference from the invoice_bookings rows, so those rows, the
 * invoice and the accounts must change together. EnsureInvoices has to run before a save, and the
 * order tables must exist before order lines are loaded.
 */
#include "server/acquisitions/invoices.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_currency.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/acquisitions/orders.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the library is built in unity batches.
namespace invoice_desk {

constexpr int kAcquisitions = 4;
constexpr int kAddResponse = 1;
constexpr int kModifyInvoice = 5;
// Actions of a request, read from its tag 4. Modify refuses another value, but not before it has
// found the invoice.
enum : int { kAdd = 0, kUpdate = 1, kDelete = 2, kUnlock = 4 };
// What a sent line asks for, in the line's tag 0. Stored lines carry kLineKeep, and ChargesOf and
// BookingOf take a line without the tag as kept.
enum : int { kLineAdd = 0, kLineChange = 1, kLineDelete = 2, kLineKeep = 3 };

constexpr int kUseNumber = 5002;
constexpr int kUseVendor = 5057;
constexpr int kUseReference = 5063;
constexpr int kUsePO = 5009;
constexpr int kUsePOId = 5012;
constexpr int kUsePOLine = 5056;
constexpr int kUseFreight = 5093;
constexpr int64_t kLineFactor = 1000;

constexpr int kDiagLocked = 2;
constexpr int kDiagNoInvoice = 14;
constexpr int kDiagRefused = 224;
constexpr int kDiagNumberTaken = 3101;
constexpr int kDiagDraft = 3250;
constexpr int kDiagNumberFixed = 3281;
constexpr int kDiagAccountDisabled = 3216;
// The one fund condition that the request's override flag lifts; FundRefusal lets the others
// stand.
constexpr int kDiagConfirm = 18001;

constexpr int64_t kWholePercent = 1000000;  // 100 % as the lines' accounts carry it
constexpr int kInvoiceStatuses = 10015;
constexpr int64_t kDraftStatusType = 6;
constexpr int64_t kCancelledStatusType = 6;  // outside the customer database mode

// Order desk fields (order header tags from [0], line tags from [1]).
constexpr int kOrderVendor = 0, kOrderType = 9, kOrderPayment = 10, kOrderNumber = 11, kOrderCustomerAccount = 19,
              kOrderCurrency = 26, kOrderLocation = 27;
constexpr int kOLStandardNumber = 5, kOLPrice = 6, kOLLineNumber = 8, kOLStatus = 9, kOLBib = 10, kOLTitle = 12,
              kOLAccounts = 13, kOLReceived = 23, kOLVendorTitle = 24, kOLQuantity = 27, kOLVolumes = 36,
              kOLLocations = 46, kOLRequest = 47, kOLBranch = 52;

// Root entries for the blobs in the invoice and order tables. Encoding and decoding have to use
// the same entry, because rows already stored are read back through it.
const TTagEntry kInvoiceHeaderEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T292, nullptr, 0, 0};
const TTagEntry kInvoiceLineEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T291, nullptr, 0, 0};
const TTagEntry kOrderHeaderEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T273, nullptr, 0, 0};
const TTagEntry kOrderLineEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T276, nullptr, 0, 0};

// Get and Put address a slot by its tag number. Code that writes body[0] or pair[1] instead, as
// the replies do, uses the position, and the two are not interchangeable.
const TBERValue& Get(const TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::R(seq, table, tag); }
TBERValue& Put(TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::F(seq, table, tag); }
// The caller picks the value for a missing tag: -1 where an id is meant, 0 for a quantity, so that
// a line without a quantity charges no copies and releases nothing.
int64_t IntOf(const TBERValue& seq, const TTagTable& table, int tag, int64_t absent)
{
    return circ_wire::Int(seq, table, tag, absent);
}
std::string TextOf(const TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::Text(seq, table, tag); }
void SetInt(TBERValue& seq, const TTagTable& table, int tag, int64_t value)
{
    Put(seq, table, tag) = TBERValue::Integer(value);
}
void SetText(TBERValue& seq, const TTagTable& table, int tag, const std::string& text)
{
    // The text kind is looked up in the table's entry for the tag, so the value is of the kind
    // that slot is declared with.
    Put(seq, table, tag) = TBERValue::Text(text, table.Entries[SlotOfTag(table, tag)].Kind);
}

// Accepts 1 to 17 digits and no sign, which keeps the std::stoll calls on search terms clear of
// overflow and exceptions.
bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() < 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The date as one number, year first: 22 January 2026 is 20260122, the form ProtocolDay is given
// in this code.
int64_t Today()
{
    int year = 0, month = 0, day = 0;
    DecodeDate(halvex::Date(), year, month, day);
    return int64_t(year) * 10000 + month * 100 + day;
}

// --- replies -------------------------------------------------------------------------------

TBERValue AddBody(int64_t id, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    // A negative id is left out, which is how unlocking an invoice that was not found can still
    // answer with success.
    if (id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[4] = TBERValue::Text(text);
    return body;
}

// Failures go into slot 3 as the account list that FundRefusal prepares. The other refusals pass
// none, and the slot then stays absent.
TBERValue Refusal(int condition, const std::string& text, std::vector<TBERValue> failures = {})
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    if (!failures.empty()) body[3] = TBERValue::SequenceOf(std::move(failures));
    return body;
}

// Wraps a body as subsystem 4, response 1. The same response kind serves additions, updates,
// deletions, unlocks and refusals; the status in the body's slot 0 tells success from refusal.
TBERValue Reply(const TBERValue& privatePdu, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kAcquisitions, TBERValue::Choice(kAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// --- the tables ------------------------------------------------------------------------------

struct TInvoice {
    // Stays -1 until AddInvoice assigns an id; the demo invoices bring their own.
    int64_t Id = -1;
    int64_t Vendor = -1;
    std::string Number;
    // The server's own handle, 9000 plus the id for an invoice added at the desk. It is written to
    // header tag 6 as well, where InvoiceOf looks first.
    int64_t Reference = -1;
    // The decoded wire value as the client gets it. Vendor and reference are held a second time in
    // the fields above because they are table columns to search by.
    TBERValue Header;
    std::vector<TBERValue> Lines;
};

// Declared ahead because EnsureInvoices stores these rows when it makes the tables.
void AddDemoInvoices(sqlite3* db);
void AddDemoInvoicesOfOneNumber(sqlite3* db);
void AddDemoInvoiceDeskCases(sqlite3* db);

// Can be called before each use: the booking tables are made if missing, and an existing invoices
// table ends the work before a demo row is stored.
void EnsureInvoices(sqlite3* db)
{
    // What each invoice booked on each account: the encumbrance it gave back
    // and what it spent, so that a change or a deletion moves only the
    // difference (made apart, for a database of an older stand-in too).
    TStatement(db,
               "CREATE TABLE IF NOT EXISTS invoice_bookings(invoice_id INTEGER NOT NULL, account INTEGER NOT NULL, "
               "released INTEGER NOT NULL, spent INTEGER NOT NULL, PRIMARY KEY(invoice_id, account))")
        .Run();
    // The same given back per order line, which an order that cancels or
    // closes the line keeps (orders.cpp).
    TStatement(db,
               "CREATE TABLE IF NOT EXISTS invoice_line_releases(invoice_id INTEGER NOT NULL, order_id INTEGER NOT NULL, "
               "line_number INTEGER NOT NULL, account INTEGER NOT NULL, amount INTEGER NOT NULL, "
               "PRIMARY KEY(invoice_id, order_id, line_number, account))")
        .Run();
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'invoices'");
    if (exists.Step()) return;
    // Tables and demo rows are committed together. A table left behind without its rows would pass
    // the check above on the next call, and the demo would then not be stored.
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE invoices(id INTEGER PRIMARY KEY, vendor INTEGER NOT NULL, number TEXT NOT NULL, "
               "status INTEGER NOT NULL, location INTEGER NOT NULL, reference INTEGER NOT NULL, "
               "header BLOB NOT NULL, UNIQUE(vendor, number))")
        .Run();
    // The key lets several invoices bill the same order line, but holds that line once per
    // invoice.
    TStatement(db,
               "CREATE TABLE invoice_lines(invoice_id INTEGER NOT NULL, order_id INTEGER NOT NULL, "
               "line_number INTEGER NOT NULL, quantity INTEGER NOT NULL, line BLOB NOT NULL, "
               "PRIMARY KEY(invoice_id, order_id, line_number))")
        .Run();
    AddDemoInvoices(db);
    AddDemoInvoicesOfOneNumber(db);
    AddDemoInvoiceDeskCases(db);
    transaction.Commit();
}

// An unknown id gives nothing. Vendor, number and reference come from their columns and not from
// the header, which matters where the two are set separately, as in the demo.
std::optional<TInvoice> LoadInvoice(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT vendor, number, reference, header FROM invoices WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    TInvoice invoice;
    invoice.Id = id;
    invoice.Vendor = find.Int(0);
    invoice.Number = find.Text(1);
    invoice.Reference = find.Int(2);
    invoice.Header = DecodeValue(find.Text(3), kInvoiceHeaderEntry);
    // Sorted by order and line number, the same sequence in which UpdateInvoice's map leaves the
    // lines it keeps.
    TStatement lines(db, "SELECT line FROM invoice_lines WHERE invoice_id = ? ORDER BY order_id, line_number");
    lines.Bind(1, id);
    while (lines.Step()) invoice.Lines.push_back(DecodeValue(lines.Text(0), kInvoiceLineEntry));
    return invoice;
}

void StoreInvoice(sqlite3* db, const TInvoice& invoice)
{
    // REPLACE also removes a row that clashes on vendor and number, even when it belongs to
    // another invoice, so the number has to be checked with FindByNumber before a save.
    TStatement(db,
               "INSERT OR REPLACE INTO invoices(id, vendor, number, status, location, reference, header) "
               "VALUES(?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, invoice.Id)
        .Bind(2, invoice.Vendor)
        .Bind(3, invoice.Number)
        .Bind(4, IntOf(invoice.Header, bt::T292, 8, -1))
        .Bind(5, IntOf(invoice.Header, bt::T292, 16, -1))
        .Bind(6, invoice.Reference)
        .BindBlob(7, EncodeValue(invoice.Header, kInvoiceHeaderEntry))
        .Run();
    TStatement(db, "DELETE FROM invoice_lines WHERE invoice_id = ?").Bind(1, invoice.Id).Run();
    // The quantity column repeats line tag 6, because InvoicedQuantity and BookingOf add up copies
    // in SQL without decoding the lines. The two must stay equal.
    for (const TBERValue& line : invoice.Lines)
        TStatement(db,
                   "INSERT OR REPLACE INTO invoice_lines(invoice_id, order_id, line_number, quantity, line) "
                   "VALUES(?, ?, ?, ?, ?)")
            .Bind(1, invoice.Id)
            .Bind(2, IntOf(line, bt::T291, 1, -1))
            .Bind(3, IntOf(line, bt::T291, 2, -1))
            .Bind(4, IntOf(line, bt::T291, 6, 0))
            .BindBlob(5, EncodeValue(line, kInvoiceLineEntry))
            .Run();
}

// The table keeps vendor and number unique as a pair, so at most one row matches. A number alone
// may belong to several vendors, as INQ-8001 does in the demo.
std::optional<int64_t> FindByNumber(sqlite3* db, int64_t vendor, const std::string& number)
{
    TStatement find(db, "SELECT id FROM invoices WHERE vendor = ? AND number = ?");
    find.Bind(1, vendor).Bind(2, number);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

std::optional<int64_t> FindByReference(sqlite3* db, int64_t reference)
{
    TStatement find(db, "SELECT id FROM invoices WHERE reference = ?");
    find.Bind(1, reference);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

// --- notes --------------------------------------------------------------------------------

// The own notes sent become the stored ones: a note without an id gets one
// and today's date; the family notes are never kept.
void FileNotes(TBERValue& notes, int64_t& nextId)
{
    // An absent or empty notes value has no slot 0 to read, so it is left as it is.
    if (!notes.IsPresent() || notes.GetCount() == 0) return;
    TBERValue& own = notes[0];
    for (TBERValue& note : own.Items()) {
        // A note that has an id keeps both the id and its date, so saving an invoice again does
        // not redate its older notes.
        if (!Get(note, bt::T253, 2).IsPresent()) {
            // nextId is the caller's counter. It runs on from the header's notes to the lines'
            // notes within one save, so new notes of that save get different ids.
            Put(note, bt::T253, 2) = TBERValue::Integer(nextId++);
            Put(note, bt::T253, 1) = ProtocolDay(Today());
        }
    }
    if (notes.GetCount() > 1) notes[1].Clear();
}

// Starts at the thousand after the highest invoice id: with 223 as the highest, the first new note
// gets 224001, and on an empty table 1001.
int64_t NextNoteId(sqlite3* db)
{
    TStatement count(db, "SELECT COALESCE(MAX(id), 0) FROM invoices");
    count.Step();
    return (count.Int(0) + 1) * 1000 + 1;
}

// --- the orders for invoicing ------------------------------------------------------------------

struct TOrderRow {
    // The invoice desk's own view of an order, read from the order tables. It is not written back;
    // changes to an order's encumbrance go through RebookOrderEncumbrance.
    int64_t Id = -1;
    TBERValue Header;
    std::vector<TBERValue> Lines;
};

// Reads the order tables without making them, so they must exist by then. Lines come by stored
// position, which is why the callers look for a line by its number tag and not by its index.
std::optional<TOrderRow> LoadOrderRow(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT header FROM orders WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    TOrderRow order;
    order.Id = id;
    order.Header = DecodeValue(find.Text(0), kOrderHeaderEntry);
    TStatement lines(db, "SELECT line FROM order_lines WHERE order_id = ? ORDER BY position");
    lines.Bind(1, id);
    while (lines.Step()) order.Lines.push_back(DecodeValue(lines.Text(0), kOrderLineEntry));
    return order;
}

int64_t InvoicedQuantity(sqlite3* db, int64_t order, int64_t line)
{
    TStatement sum(db, "SELECT COALESCE(SUM(quantity), 0) FROM invoice_lines WHERE order_id = ? AND line_number = ?");
    sum.Bind(1, order).Bind(2, line);
    sum.Step();
    return sum.Int(0);
}

// The order desk makes its tables on its first search.
void EnsureOrderTables(TCatalogue& catalogue)
{
    // The search is made for its side effect and its result is dropped. The callers here run it
    // before they enter WithDatabase, not inside it.
    TTermQuery none;
    none.Use = kUseOrderId;
    none.Term = "0";
    (void)SearchOrders(catalogue, none);
}

// The issues a serial order line has had checked in, as the invoice line
// window lists them when invoicing by issue: the demo serial 5013 with two
// issues, a copy of each at Main and at the Branch.
struct TDemoIssueCopy {
    int64_t Id;
    int64_t Location;
    int64_t Number;
};
struct TDemoIssue {
    int64_t Order;
    int64_t Line;
    int64_t Id;
    const char* Data;
    int64_t PricePerCopy;  // hundredths of EUR
    std::vector<TDemoIssueCopy> Copies;
};

// Built on the first call and kept for the process. Beside the two issues of 5013 it lists one of
// order 5223, a single copy at 40.00 EUR.
const std::vector<TDemoIssue>& DemoIssues()
{
    static const std::vector<TDemoIssue> issues = {
        {5013, 1, 1301, "Vol. 151, no. 1 (Jan. 2026)", 1000, {{130101, 10000, 1}, {130102, 10001, 2}}},
        {5013, 1, 1302, "Vol. 151, no. 2 (Feb. 2026)", 1000, {{130201, 10000, 1}, {130202, 10001, 2}}},
        {5223, 1, 5231, "No. 1 (Spring 2026)", 4000, {{523101, 10001, 1}}},
    };
    return issues;
}

// A line without issues gives an empty list, and OrderLineForInvoice then leaves both issue tags
// out of the record.
std::vector<TBERValue> IssuesForInvoice(int64_t orderId, int64_t line)
{
    std::vector<TBERValue> issues;
    for (const TDemoIssue& demo : DemoIssues()) {
        if (demo.Order != orderId || demo.Line != line) continue;
        TBERValue issue = TBERValue::Sequence(bt::T264);
        SetInt(issue, bt::T264, 1, demo.Id);
        SetText(issue, bt::T264, 2, demo.Data);
        SetText(issue, bt::T264, 3, "");
        Put(issue, bt::T264, 4) = ProtocolMoney(demo.PricePerCopy, "EUR");
        std::vector<TBERValue> copies;
        for (const TDemoIssueCopy& c : demo.Copies) {
            TBERValue copy = TBERValue::Sequence(bt::T263);
            SetInt(copy, bt::T263, 1, c.Id);
            SetInt(copy, bt::T263, 2, c.Location);
            SetInt(copy, bt::T263, 3, c.Number);
            Put(copy, bt::T263, 4) = TBERValue::Boolean(true);
            copies.push_back(std::move(copy));
        }
        Put(issue, bt::T264, 5) = TBERValue::SequenceOf(std::move(copies));
        Put(issue, bt::T264, 6) = TBERValue::Boolean(true);
        Put(issue, bt::T264, 7) = TBERValue::Boolean(false);
        issues.push_back(std::move(issue));
    }
    return issues;
}

TBERValue OrderLineForInvoice(sqlite3* db, int64_t orderId, int64_t customerAccount, const TBERValue& ol)
{
    const TTagTable& t = bt::T265;
    // Builds the record from which an invoice line can be filled. Ordered, received and already
    // invoiced copies stand side by side; the invoiced count is read from the database at this
    // moment, so it follows saves made since the search.
    TBERValue line = TBERValue::Sequence(t);
    const int64_t number = IntOf(ol, bt::T276, kOLLineNumber, -1);
    SetInt(line, t, 1, number);
    SetText(line, t, 2, TextOf(ol, bt::T276, kOLTitle));
    SetInt(line, t, 3, IntOf(ol, bt::T276, kOLQuantity, 0));
    SetInt(line, t, 4, IntOf(ol, bt::T276, kOLReceived, 0));
    SetInt(line, t, 5, InvoicedQuantity(db, orderId, number));
    Put(line, t, 6) = Get(ol, bt::T276, kOLPrice);
    if (Get(ol, bt::T276, kOLBib).IsPresent()) SetInt(line, t, 7, IntOf(ol, bt::T276, kOLBib, -1));
    SetInt(line, t, 8, IntOf(ol, bt::T276, kOLStatus, -1));
    SetText(line, t, 9, TextOf(ol, bt::T276, kOLVendorTitle));
    // The account list is sent even when it is empty, whereas volume parts, locations and issues
    // are left out when there are none.
    Put(line, t, 11) = Get(ol, bt::T276, kOLAccounts).IsPresent() ? Get(ol, bt::T276, kOLAccounts)
                                                                  : TBERValue::SequenceOf({});
    Put(line, t, 12) = ProtocolDay(Today());
    SetText(line, t, 13, TextOf(ol, bt::T276, kOLStandardNumber));
    Put(line, t, 14) = TBERValue::Boolean(false);
    // Volume parts and locations as the invoice lines read them.
    std::vector<TBERValue> parts;
    for (const TBERValue& part : Get(ol, bt::T276, kOLVolumes).Items()) {
        TBERValue entry = TBERValue::Sequence(bt::T261);
        SetText(entry, bt::T261, 1, TextOf(part, bt::T257, 2));
        SetInt(entry, bt::T261, 2, IntOf(part, bt::T257, 1, 1));
        SetInt(entry, bt::T261, 3, IntOf(part, bt::T257, 4, 0));
        // No copy of the part is invoiced by this record yet. On an invoice line, ChargesOf reads
        // this tag as the part's invoiced copies.
        SetInt(entry, bt::T261, 4, 0);
        // The order's price for the part goes into both price tags; tag 6 is the one ChargesOf
        // charges by once the part is on an invoice.
        Put(entry, bt::T261, 5) = Get(part, bt::T257, 3);
        Put(entry, bt::T261, 6) = Get(part, bt::T257, 3);
        // Where the part goes, when the order names it.
        if (const int64_t shipTo = IntOf(part, bt::T257, 5, -1); shipTo != -1) SetInt(entry, bt::T261, 7, shipTo);
        if (const int64_t location = IntOf(part, bt::T257, 6, -1); location != -1)
            SetInt(entry, bt::T261, 8, location);
        parts.push_back(std::move(entry));
    }
    if (!parts.empty()) Put(line, t, 17) = TBERValue::SequenceOf(std::move(parts));
    // The order's customer account, whose terms the invoice applies to the line.
    if (customerAccount != -1) SetInt(line, t, 18, customerAccount);
    std::vector<TBERValue> locations;
    for (const TBERValue& copies : Get(ol, bt::T276, kOLLocations).Items()) {
        TBERValue entry = TBERValue::Sequence(bt::T259);
        SetInt(entry, bt::T259, 2, IntOf(copies, bt::T258, 2, -1));
        SetInt(entry, bt::T259, 3, IntOf(copies, bt::T258, 3, 0));
        SetInt(entry, bt::T259, 4, IntOf(copies, bt::T258, 4, 0));
        // Starts at zero, as the invoiced copies of the volume parts do above.
        SetInt(entry, bt::T259, 5, 0);
        locations.push_back(std::move(entry));
    }
    if (!locations.empty()) Put(line, t, 19) = TBERValue::SequenceOf(std::move(locations));
    SetText(line, t, 20, "English");
    std::vector<TBERValue> issues = IssuesForInvoice(orderId, number);
    if (!issues.empty()) {
        Put(line, t, 21) = TBERValue::SequenceOf(std::move(issues));
        SetInt(line, t, 22, 2);
    }
    // The line's discount and fee, which the customer's invoice shares per copy.
    if (Get(ol, bt::T276, 41).IsPresent()) Put(line, t, 23) = Get(ol, bt::T276, 41);
    if (Get(ol, bt::T276, 42).IsPresent()) Put(line, t, 24) = Get(ol, bt::T276, 42);
    if (Get(ol, bt::T276, kOLRequest).IsPresent()) SetInt(line, t, 25, IntOf(ol, bt::T276, kOLRequest, -1));
    SetText(line, t, 26, TextOf(ol, bt::T276, kOLBranch));
    return line;
}

// --- searching ---------------------------------------------------------------------------------

TRecordIds SearchInvoicesImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    // The column name comes from this fixed list and not from the request, which is why it may be
    // joined into the SQL text below. The term itself is bound as a value.
    const char* column = query.Use == kUseNumber      ? "number"
                         : query.Use == kUseVendor    ? "vendor"
                         : query.Use == kUseReference ? "reference"
                                                      : nullptr;
    // A search attribute outside the list is answered with an error, so the client can tell it
    // from a search that found nothing.
    if (!column) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    EnsureOrderTables(catalogue);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureInvoices(db);
        const std::string sql = std::string("SELECT id FROM invoices WHERE ") + column + " = ? ORDER BY id";
        TStatement find(db, sql.c_str());
        // An invoice number is compared as text, so leading zeros count. Vendor and reference need
        // a numeric term; other text finds nothing instead of failing in std::stoll.
        if (query.Use == kUseNumber)
            find.Bind(1, query.Term);
        else if (IsNumber(query.Term))
            find.Bind(1, std::stoll(query.Term));
        else
            return;
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

TRecordIds SearchInvoicePOsImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds found;
    // Adds the search ids for the given orders. An onlyLine below 0 sets no line filter, another
    // value takes the line with that number, and whole adds the id that stands for the order
    // itself. An order that cannot be loaded is passed over.
    auto withLines = [&](sqlite3* db, const TRecordIds& orders, int64_t onlyLine, bool whole) {
        for (const int64_t id : orders) {
            const std::optional<TOrderRow> order = LoadOrderRow(db, id);
            if (!order) continue;
            if (whole) found.push_back(id * kLineFactor);
            for (const TBERValue& line : order->Lines) {
                const int64_t number = IntOf(line, bt::T276, kOLLineNumber, -1);
                if (number > 0 && number < kLineFactor && (onlyLine < 0 || number == onlyLine))
                    found.push_back(id * kLineFactor + number);
            }
        }
    };
    TTermQuery orderQuery = query;
    switch (query.Use) {
    case kUsePO:
    case kUsePOId: {
        TRecordIds orders;
        orderQuery.Use = kUseOrderId;
        // The id search runs for a numeric term alone. For kUsePO the term is then tried as an
        // order number too, and an order found both ways is taken once.
        if (IsNumber(query.Term)) orders = SearchOrders(catalogue, orderQuery);
        if (query.Use == kUsePO) {
            orderQuery.Use = kUseOrderNumber;
            for (const int64_t id : SearchOrders(catalogue, orderQuery))
                if (std::find(orders.begin(), orders.end(), id) == orders.end()) orders.push_back(id);
        }
        catalogue.WithDatabase([&](sqlite3* db) { withLines(db, orders, -1, true); });
        break;
    }
    case kUsePOLine:
    case kUseFreight: {
        EnsureOrderTables(catalogue);
        // A line term that is no number becomes 0, which matches nothing because withLines takes
        // numbers above 0. Freight passes -1 and so sets no line filter.
        const int64_t line = query.Use == kUsePOLine ? (IsNumber(query.Term) ? std::stoll(query.Term) : 0) : -1;
        catalogue.WithDatabase([&](sqlite3* db) {
            TRecordIds orders;
            TStatement all(db, "SELECT id FROM orders ORDER BY id");
            while (all.Step()) orders.push_back(all.Int(0));
            // The freight term narrows nothing: every order may be invoiced for freight.
            withLines(db, orders, line, query.Use == kUseFreight);
        });
        break;
    }
    default:
        throw ESearchError(114, std::to_string(query.Use));
    }
    // Sorting puts an order's own id directly before those of its lines: 5001000, 5001001,
    // 5001002.
    std::sort(found.begin(), found.end());
    return found;
}

// Whole orders are collected in a first pass, so the outcome does not depend on the sequence of
// the ids: 5001002, 5001000 and 5003001 leave 5001000 and 5003001.
TRecordIds FinishInvoicePOsImpl(const TRecordIds& ids)
{
    // An order found whole stays whole; otherwise its one line stands.
    std::set<int64_t> whole;
    for (const int64_t id : ids)
        if (id % kLineFactor == 0) whole.insert(id / kLineFactor);
    TRecordIds kept;
    for (const int64_t id : ids)
        if (id % kLineFactor == 0 || !whole.count(id / kLineFactor)) kept.push_back(id);
    return kept;
}

// --- presenting -------------------------------------------------------------------------------------

TBERValue External(const char* oid, TBERValue record)
{
    // The result is alternative 1, a record. The present functions answer with alternative 2, a
    // diagnostic, when the row behind an id is gone.
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(oid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

// The id may come from an earlier search and the invoice may have been deleted since, so a missing
// row is answered with a diagnostic and not treated as an error of the server.
TBERValue PresentInvoiceImpl(TCatalogue& catalogue, int64_t id, const std::string& syntax)
{
    (void)syntax;
    std::optional<TInvoice> invoice;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureInvoices(db);
        invoice = LoadInvoice(db, id);
    });
    if (!invoice) return TBERValue::Choice(2, circ_wire::DiagRec(kDiagNoInvoice, "invoice " + std::to_string(id) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T294);
    SetText(record, bt::T294, 1, invoice->Number);
    Put(record, bt::T294, 2) = std::move(invoice->Header);
    if (!invoice->Lines.empty()) Put(record, bt::T294, 3) = TBERValue::SequenceOf(std::move(invoice->Lines));
    SetInt(record, bt::T294, 4, 0);
    return External(kInvoiceRecordOid, std::move(record));
}

TBERValue PresentInvoicePOImpl(TCatalogue& catalogue, int64_t id, const std::string& syntax)
{
    // The client's search names no syntax: the record comes in its own.
    (void)syntax;
    const int64_t orderId = id / kLineFactor, onlyLine = id % kLineFactor;
    TBERValue record;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureInvoices(db);
        const std::optional<TOrderRow> order = LoadOrderRow(db, orderId);
        // The record stays absent when the order is gone, and the test after the block turns that
        // into a diagnostic.
        if (!order) return;
        const TTagTable& t = bt::T266;
        record = TBERValue::Sequence(t);
        SetInt(record, t, 1, orderId);
        SetInt(record, t, 2, IntOf(order->Header, bt::T273, kOrderVendor, -1));
        const int64_t customerAccount = IntOf(order->Header, bt::T273, kOrderCustomerAccount, -1);
        std::vector<TBERValue> lines;
        for (const TBERValue& line : order->Lines)
            if (onlyLine == 0 || IntOf(line, bt::T276, kOLLineNumber, -1) == onlyLine)
                lines.push_back(OrderLineForInvoice(db, orderId, customerAccount, line));
        // If the one line asked for has left the order since the search, the record goes out with
        // an empty list; the order itself still exists.
        Put(record, t, 3) = TBERValue::SequenceOf(std::move(lines));
        SetText(record, t, 4, TextOf(order->Header, bt::T273, kOrderNumber));
        SetInt(record, t, 6, IntOf(order->Header, bt::T273, kOrderPayment, 0));
        SetInt(record, t, 7, IntOf(order->Header, bt::T273, kOrderLocation, -1));
        SetInt(record, t, 8, IntOf(order->Header, bt::T273, kOrderType, 0));
    });
    if (!record.IsPresent())
        return TBERValue::Choice(2, circ_wire::DiagRec(kDiagNoInvoice, "order " + std::to_string(orderId) + " is gone"));
    return External(kPOForInvoiceRecordOid, std::move(record));
}

// --- changing ---------------------------------------------------------------------------------

// The invoice a request is about: by its reference when the header has
// one, else by vendor and number.
std::optional<int64_t> InvoiceOf(sqlite3* db, const TBERValue& request)
{
    // A reference that finds no invoice falls through to vendor and number. When it does find one,
    // the number in the request may differ from the stored number, and UpdateInvoice takes that as
    // a change of number.
    const TBERValue& header = Get(request, bt::T293, 2);
    const int64_t reference = IntOf(header, bt::T292, 6, -1);
    if (reference >= 0)
        if (auto id = FindByReference(db, reference)) return id;
    return FindByNumber(db, IntOf(header, bt::T292, 1, -1), TextOf(request, bt::T293, 1));
}

// Returns copies, because AddInvoice and UpdateInvoice alter the lines before storing them while
// the request stays as it was sent.
std::vector<TBERValue> SentLines(const TBERValue& request)
{
    std::vector<TBERValue> lines;
    for (const TBERValue& line : Get(request, bt::T293, 3).Items()) lines.push_back(line);
    return lines;
}

// --- the fund rules and drafts ----------------------------------------------------------------

// The accounts a line charges: its own, or, when it sends only the
// placeholder (id -1: unchanged), those of its order line.
std::vector<TBERValue> AccountsOf(sqlite3* db, const TBERValue& line)
{
    // When neither the line nor its order line names an account the list stays empty, and
    // ChargesOf then puts the line's amount on no account.
    std::vector<TBERValue> accounts;
    for (const TBERValue& account : Get(line, bt::T291, 19).Items())
        if (IntOf(account, bt::T255, 1, -1) >= 0) accounts.push_back(account);
    if (!accounts.empty()) return accounts;
    const std::optional<TOrderRow> order = LoadOrderRow(db, IntOf(line, bt::T291, 1, -1));
    if (!order) return accounts;
    for (const TBERValue& ol : order->Lines)
        if (IntOf(ol, bt::T276, kOLLineNumber, -1) == IntOf(line, bt::T291, 2, -1))
            for (const TBERValue& account : Get(ol, bt::T276, kOLAccounts).Items()) accounts.push_back(account);
    return accounts;
}

// Account -> hundredths the kept lines charge: copies times the unit price
// (with volume parts, their invoiced copies times their invoice prices),
// spread over the line's accounts by their percents; in the home currency
// the accounts keep, as at the order desk.
std::map<int64_t, int64_t> ChargesOf(sqlite3* db, const TParameterTable* parameters,
                                     const std::vector<TBERValue>& lines)
{
    // Copies are multiplied before the conversion, so the exchange is done once on the sum and not
    // per copy. A missing or zero price, or no copies, returns before the currency is read from
    // the price.
    const auto home = [parameters](int64_t copies, const TBERValue& price) {
        const int64_t each = ProtocolHundredths(price);
        if (!price.IsPresent() || each == 0 || copies == 0) return int64_t{0};
        TIntUnitRecord record = IntUnitFromBER(price);
        return HomeHundredths(parameters, copies * each, TCurrencyUnit(&record).GetCurrencyCode());
    };
    std::map<int64_t, int64_t> charges;
    for (const TBERValue& line : lines) {
        if (IntOf(line, bt::T291, 0, kLineKeep) == kLineDelete) continue;
        int64_t total = home(IntOf(line, bt::T291, 6, 0), Get(line, bt::T291, 9));
        int64_t byParts = 0;
        for (const TBERValue& part : Get(line, bt::T291, 24).Items())
            byParts += home(IntOf(part, bt::T261, 4, 0), Get(part, bt::T261, 6));
        // Priced volume parts replace the line's own amount and are not added to it. The demo's
        // volume line has price 0 and one part copy at 40.00, so it charges 4000 before
        // conversion.
        if (byParts != 0) total = byParts;
        if (total == 0) continue;
        // Each share is cut toward zero: 4990 split as 333333 and 666667 of a million gives 1663
        // and 3326. SpendingOf picks up the missing cent when the header has a total.
        for (const TBERValue& account : AccountsOf(db, line))
            charges[IntOf(account, bt::T255, 1, -1)] += total * IntOf(account, bt::T255, 2, 0) / kWholePercent;
    }
    return charges;
}

// What the invoice spends: its lines' charges, and what its total holds
// beyond them (invoice fees and taxes less its discount, line fees, the
// cents the cut left) on the accounts of its first line, where a voucher
// paying the invoice as a whole pays it, the last account taking what the
// cut leaves. An invoice without a total spends its lines' charges.
std::map<int64_t, int64_t> SpendingOf(sqlite3* db, const TParameterTable* parameters, const TBERValue& header,
                                      const std::vector<TBERValue>& lines)
{
    std::map<int64_t, int64_t> spent = ChargesOf(db, parameters, lines);
    const TBERValue& total = Get(header, bt::T292, 4);
    if (!total.IsPresent()) return spent;
    const TBERValue* first = nullptr;
    // The first line is chosen by order and line number and not by its place in the list, so a new
    // invoice, in the sequence the client sent, and the same invoice loaded later use the same
    // accounts.
    const auto key = [](const TBERValue& line) {
        return std::make_pair(IntOf(line, bt::T291, 1, -1), IntOf(line, bt::T291, 2, -1));
    };
    for (const TBERValue& line : lines)
        if (IntOf(line, bt::T291, 0, kLineKeep) != kLineDelete && (!first || key(line) < key(*first))) first = &line;
    if (!first) return spent;
    const std::vector<TBERValue> accounts = AccountsOf(db, *first);
    if (accounts.empty()) return spent;
    // Total and charges are compared in the home currency. The extra is negative when a discount
    // brings the total below the line charges, and the accounts then spend less than their lines
    // charge.
    int64_t extra = HomeHundredths(parameters, total);
    for (const auto& [account, amount] : spent) extra -= amount;
    int64_t left = extra;
    for (size_t i = 0; i < accounts.size(); ++i) {
        // A total of 5824 over charges of 4990 leaves 834. With accounts of 60 and 40 percent the
        // first takes 500 and the last the remaining 334, so the shares add up to the extra.
        const int64_t share = i + 1 == accounts.size() ? left : extra * IntOf(accounts[i], bt::T255, 2, 0) / kWholePercent;
        spent[IntOf(accounts[i], bt::T255, 1, -1)] += share;
        left -= share;
    }
    return spent;
}

// Type (column 5) of an invoice status of 10015; -1 when unknown.
int64_t InvoiceStatusType(const TParameterTable* parameters, const std::string& profile, int64_t status)
{
    // Without parameters, without the table or without the status the answer is -1, so BookingOf
    // books the invoice as one that is not cancelled.
    const TBERValue* rows = parameters ? parameters->Find(1, kInvoiceStatuses, profile) : nullptr;
    if (!rows || rows->GetChoice() != 7) return -1;
    for (const TBERValue& item : rows->GetAlternative().Items()) {
        if (item.GetChoice() != 3) continue;
        const TBERValue& row = item.GetAlternative();
        // Reads a cell as a number. A cell that is missing or of another kind gives -1, so a short
        // row is no error.
        const auto number = [&row](size_t i) {
            return i < row.GetCount() && row[i].GetChoice() == 1 ? row[i].GetAlternative().GetInt() : int64_t{-1};
        };
        if (number(0) == status) return number(5);
    }
    return -1;
}

struct TBooking {
    int64_t Released = 0;  // encumbrance given back, hundredths
    int64_t Spent = 0;     // expenditure, hundredths
};

// Encumbrance given back on one account for one order line.
struct TLineRelease {
    // Kept per order line as well as per account, where TBooking sums an account over the whole
    // invoice. The order side needs the finer figure.
    int64_t Order = -1, Line = -1, Account = -1, Amount = 0;
};

// What an invoice books: each kept line spends what it charges (ChargesOf)
// and gives back its order line's encumbrance for the copies it invoices,
// beyond the copies other invoices took already. A cancelled invoice
// (status type 6) books nothing.
std::map<int64_t, TBooking> BookingOf(sqlite3* db, const TInvoiceDeskCaller& caller, int64_t invoiceId,
                                      const TBERValue& header, const std::vector<TBERValue>& lines,
                                      std::vector<TLineRelease>* releases = nullptr)
{
    // The copies and releases of invoiceId itself are left out of the sums over other invoices, so
    // an update is computed as if its stored version were not there. A new invoice passes the id
    // it is about to get.
    std::map<int64_t, TBooking> booking;
    if (InvoiceStatusType(caller.Parameters, caller.Profile, IntOf(header, bt::T292, 8, -1)) == kCancelledStatusType)
        return booking;
    // Spending is worked out for the invoice as a whole, because the header's total can put an
    // extra amount on the first line's accounts. The loop below then deals with releases alone.
    for (const auto& [account, amount] : SpendingOf(db, caller.Parameters, header, lines))
        booking[account].Spent += amount;
    for (const TBERValue& line : lines) {
        if (IntOf(line, bt::T291, 0, kLineKeep) == kLineDelete) continue;
        const int64_t orderId = IntOf(line, bt::T291, 1, -1), number = IntOf(line, bt::T291, 2, -1);
        const std::optional<TOrderRow> order = LoadOrderRow(db, orderId);
        // A line whose order is unknown has had its spending counted above, but there is no
        // encumbrance to give back.
        if (!order) continue;
        TStatement others(db, "SELECT COALESCE(SUM(quantity), 0) FROM invoice_lines "
                              "WHERE order_id = ? AND line_number = ? AND invoice_id != ?");
        others.Bind(1, orderId).Bind(2, number).Bind(3, invoiceId);
        others.Step();
        for (const TBERValue& ol : order->Lines) {
            if (IntOf(ol, bt::T276, kOLLineNumber, -1) != number) continue;
            const int64_t ordered = IntOf(ol, bt::T276, kOLQuantity, 0);
            // Copies beyond the order release nothing. With 3 ordered, 2 on other invoices and 2
            // on this one, before is 2 and copies is 1; if the others hold all 3, the line is
            // skipped.
            const int64_t before = std::min(others.Int(0), ordered);
            const int64_t copies = std::min(IntOf(line, bt::T291, 6, 0), ordered - before);
            if (copies <= 0) continue;
            // The encumbrance of n copies by account. Away from the last copies a release is the
            // step from before to before + copies, and not a price per copy, so cut cents fall the
            // same way each time it is computed.
            const auto upTo = [&](int64_t n) { return OrderLineEncumbrance(caller.Parameters, ol, n); };
            std::map<int64_t, int64_t> released = upTo(before + copies);
            // If one, two and three copies of a line encumbered 333, 666 and 1000, three invoices
            // of one copy would give back 333, 333 and, as the remainder, 334.
            if (before + copies >= ordered) {
                // The last copies give back what the others left, so that the
                // line's cut shares add up to its whole encumbrance.
                TStatement given(db, "SELECT account, SUM(amount) FROM invoice_line_releases "
                                     "WHERE order_id = ? AND line_number = ? AND invoice_id != ? GROUP BY account");
                given.Bind(1, orderId).Bind(2, number).Bind(3, invoiceId);
                while (given.Step()) released[given.Int(0)] -= given.Int(1);
            } else {
                for (const auto& [account, amount] : upTo(before)) released[account] -= amount;
            }
            for (const auto& [account, amount] : released) {
                booking[account].Released += amount;
                // Zero amounts stay out of the list, so invoice_line_releases names the orders on
                // which something was in fact given back.
                if (releases && amount != 0) releases->push_back({orderId, number, account, amount});
            }
        }
    }
    return booking;
}

// Empty for an invoice that was stored without booking, as the demo's are, and for one whose
// booking came to nothing, since rows of zeros are not written.
std::map<int64_t, TBooking> StoredBooking(sqlite3* db, int64_t invoiceId)
{
    std::map<int64_t, TBooking> booking;
    TStatement stored(db, "SELECT account, released, spent FROM invoice_bookings WHERE invoice_id = ?");
    stored.Bind(1, invoiceId);
    while (stored.Step()) booking[stored.Int(0)] = {stored.Int(1), stored.Int(2)};
    return booking;
}

void BookAccounts(sqlite3* db, int64_t invoiceId, const std::map<int64_t, TBooking>& now, const TMovementSource& by);

// Moves the accounts from what the invoice booked to what it books now;
// the orders it gave back on, before or now, follow (RebookOrderEncumbrance).
// Every move writes its audit row under the invoice's number and vendor.
void Book(sqlite3* db, const TParameterTable* parameters, int64_t invoiceId, const std::map<int64_t, TBooking>& now,
          const std::vector<TLineRelease>& releases, const TMovementSource& by)
{
    // The orders of the old releases are collected before those rows are deleted. An order whose
    // line has left the invoice must be rebooked too, and the new list no longer names it.
    std::set<int64_t> orders;
    TStatement before(db, "SELECT DISTINCT order_id FROM invoice_line_releases WHERE invoice_id = ?");
    before.Bind(1, invoiceId);
    while (before.Step()) orders.insert(before.Int(0));
    TStatement(db, "DELETE FROM invoice_line_releases WHERE invoice_id = ?").Bind(1, invoiceId).Run();
    for (const TLineRelease& r : releases) {
        // Amounts for the same order line and account are added together instead of failing on the
        // key.
        TStatement(db, "INSERT INTO invoice_line_releases(invoice_id, order_id, line_number, account, amount) "
                       "VALUES(?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET amount = amount + excluded.amount")
            .Bind(1, invoiceId)
            .Bind(2, r.Order)
            .Bind(3, r.Line)
            .Bind(4, r.Account)
            .Bind(5, r.Amount)
            .Run();
        orders.insert(r.Order);
    }
    // The new releases are already in place when the orders are rebooked, because an order keeps
    // account of what invoices gave back on its lines.
    BookAccounts(db, invoiceId, now, by);
    for (const int64_t order : orders) RebookOrderEncumbrance(db, order, parameters, by);
}

// The accounts part of Book.
void BookAccounts(sqlite3* db, int64_t invoiceId, const std::map<int64_t, TBooking>& now, const TMovementSource& by)
{
    // Starts from the new booking and subtracts the stored one, so an account the invoice no
    // longer uses appears with negative amounts and gets its money back. With 1850 released and
    // 2495 spent stored, and 3700 and 4990 now, encumbrance falls by 1850 and expenditure rises by
    // 2495.
    std::map<int64_t, TBooking> delta = now;
    for (const auto& [account, booked] : StoredBooking(db, invoiceId)) {
        delta[account].Released -= booked.Released;
        delta[account].Spent -= booked.Spent;
    }
    // Accounts without a difference are passed over, so saving a booked invoice unchanged writes
    // no movement.
    for (const auto& [account, change] : delta)
        if (change.Released != 0 || change.Spent != 0) {
            TStatement(db, "UPDATE accounts SET encumbrance = encumbrance - ?, expenditure = expenditure + ? "
                           "WHERE id = ?")
                .Bind(1, change.Released)
                .Bind(2, change.Spent)
                .Bind(3, account)
                .Run();
            // The movement has the sign of the change to the encumbrance, so a release is written
            // as a negative amount.
            AppendEncumbranceMovement(db, account, -change.Released, by);
            if (change.Spent != 0) AppendAccountMovement(db, account, kAuditExpenditure, change.Spent, by);
        }
    // The stored booking is replaced after the difference was taken from it. Cleared earlier, the
    // difference would be the full amount and the accounts would be charged a second time.
    TStatement(db, "DELETE FROM invoice_bookings WHERE invoice_id = ?").Bind(1, invoiceId).Run();
    for (const auto& [account, booked] : now)
        if (booked.Released != 0 || booked.Spent != 0)
            TStatement(db, "INSERT INTO invoice_bookings(invoice_id, account, released, spent) VALUES(?, ?, ?, ?)")
                .Bind(1, invoiceId)
                .Bind(2, account)
                .Bind(3, booked.Released)
                .Bind(4, booked.Spent)
                .Run();
}

// Account -> what the booking takes of the free balance.
std::map<int64_t, int64_t> NetOf(const std::map<int64_t, TBooking>& booking)
{
    // An invoice that spends 2495 and releases 1850 takes 645 from the free balance. The figure is
    // negative when it releases more than it spends.
    std::map<int64_t, int64_t> net;
    for (const auto& [account, booked] : booking) net[account] = booked.Spent - booked.Released;
    return net;
}

// The order desk's fund rules on what the save adds to each account over
// what the stored invoice charged: 3216 for a disabled or unknown account,
// 3209 beyond the free balance and its allowance (the override does not
// pass it), 18001 within the allowance until sent again with the override.
// Each failure names the account and the invoice's (order, line) pairs
// charging it. Nothing refused: an absent value.
TBERValue FundRefusal(sqlite3* db, const std::vector<TBERValue>& lines, std::map<int64_t, int64_t> added,
                      const std::map<int64_t, int64_t>& spentMore, bool overrideWarnings)
{
    // A disabled or unknown account may not spend more, whatever encumbrance
    // the invoice gives back on it.
    std::map<int64_t, int64_t> closed;
    for (const auto& [account, amount] : spentMore) {
        // An account that spends the same or less passes even when it is disabled; otherwise an
        // invoice could not be reduced once its account was closed.
        if (amount <= 0) continue;
        TStatement status(db, "SELECT status FROM accounts WHERE id = ?");
        status.Bind(1, account);
        if (!status.Step() || status.Int(0) == 0) closed[account] = amount;
    }
    // Closed accounts come before the balance test: if there are some, the check runs on them
    // alone and the failures name just those. Otherwise it runs on the net amounts, which count
    // the released encumbrance.
    TOrderAccountCheck check = CheckFundCharges(db, closed.empty() ? added : closed, false);
    if (check.Condition == 0 || (check.Condition == kDiagConfirm && overrideWarnings)) return TBERValue();
    // The check is given sums per account and cannot know which lines made them up, so the order
    // and line pairs are filled in here from the same AccountsOf that spread the charges.
    for (TBERValue& failure : check.Failures) {
        const int64_t account = IntOf(failure, bt::T268, 2, -1);
        std::vector<TBERValue> pairs;
        for (const TBERValue& line : lines) {
            if (IntOf(line, bt::T291, 0, kLineKeep) == kLineDelete) continue;
            for (const TBERValue& charged : AccountsOf(db, line)) {
                if (IntOf(charged, bt::T255, 1, -1) != account) continue;
                TBERValue pair = TBERValue::Sequence(bt::T267);
                pair[0] = TBERValue::Integer(IntOf(line, bt::T291, 1, -1));
                pair[1] = TBERValue::Integer(IntOf(line, bt::T291, 2, -1));
                pairs.push_back(std::move(pair));
                // Stops at the first match, so a line that names the account twice is listed once.
                break;
            }
        }
        Put(failure, bt::T268, 1) = TBERValue::SequenceOf(std::move(pairs));
    }
    const std::string text = check.Condition == kDiagConfirm ? "The invoice goes beyond an account's free balance"
                             : check.Condition == kDiagAccountDisabled ? "An account of the invoice cannot be charged"
                                                                       : "An account of the invoice has too little free balance";
    return Refusal(check.Condition, text, std::move(check.Failures));
}

// The first number of a parameter's value ("0 156 tree 1"); absent: 0.
int64_t FirstNumberOf(const TBERValue* value)
{
    if (!value || value->GetChoice() != 7) return 0;
    for (const TBERValue& item : value->GetAlternative().Items())
        if (item.GetChoice() == 1) return item.GetAlternative().GetInt();
    return 0;
}

// In the customer database mode (general parameter 156), an invoice of a
// status of type 6 is its recorder's draft: a user whose profile is denied
// "acquisitions.drafts.edit" may not change or delete another user's.
bool IsOthersDraft(const TInvoiceDeskCaller& caller, const TInvoice& invoice)
{
    const TParameterTable* parameters = caller.Parameters;
    // Without parameters, or with parameter 156 absent or 0, drafts have no protection and the
    // remaining tests are not made.
    if (!parameters || FirstNumberOf(parameters->Find(0, 156, caller.Profile)) == 0) return false;
    if (!parameters->IsPermissionDenied("acquisitions.drafts.edit", caller.Profile)) return false;
    // The recorder is the login AddInvoice wrote into header tag 17. UpdateInvoice carries it over
    // from the stored header, so a client does not change it by sending another name.
    if (TextOf(invoice.Header, bt::T292, 17) == caller.User) return false;
    const int64_t status = IntOf(invoice.Header, bt::T292, 8, -1);
    const TBERValue* rows = parameters->Find(1, kInvoiceStatuses, caller.Profile);
    if (!rows || rows->GetChoice() != 7) return false;
    for (const TBERValue& item : rows->GetAlternative().Items()) {
        if (item.GetChoice() != 3) continue;
        const TBERValue& row = item.GetAlternative();
        const auto number = [&row](size_t i) {
            return i < row.GetCount() && row[i].GetChoice() == 1 ? row[i].GetAlternative().GetInt() : int64_t{-1};
        };
        if (number(0) == status) return number(5) == kDraftStatusType;
    }
    return false;
}

// A missing flag counts as no override, so a first save that needs confirmation is refused with
// 18001.
bool OverrideWarnings(const TBERValue& request)
{
    const TBERValue& flag = Get(request, bt::T293, 5);
    return flag.IsPresent() && flag.GetBool();
}

// Stores the invoice, books its accounts as the caller's and logs the
// change (400 added, 401 changed), in the caller's transaction.
void StoreAndBook(sqlite3* db, const TInvoiceDeskCaller& caller, const TInvoice& invoice,
                  const std::map<int64_t, TBooking>& booking, const std::vector<TLineRelease>& releases, int change)
{
    StoreInvoice(db, invoice);
    // Carries the invoice's number and vendor into the account movements. After a change of number
    // they are written under the new one, because UpdateInvoice sets it before this call.
    const TMovementSource by{OperatorNumberOf(caller.User), "", invoice.Number, "", invoice.Vendor};
    Book(db, caller.Parameters, invoice.Id, booking, releases, by);
    AppendAcqChange(db, change, [&](TAcqTransLogRow& r) {
        r.InvoiceId = invoice.Number;
        r.Vendor = invoice.Vendor;
        r.Operator = by.Operator;
    });
}

TBERValue AddInvoice(sqlite3* db, const TInvoiceDeskCaller& caller, const TBERValue& request)
{
    TInvoice invoice;
    // A copy of the sent header, since reference, recorder and notes are set on it before it is
    // stored.
    invoice.Header = Get(request, bt::T293, 2);
    invoice.Number = TextOf(request, bt::T293, 1);
    invoice.Vendor = IntOf(invoice.Header, bt::T292, 1, -1);
    if (invoice.Number.empty()) return Refusal(kDiagRefused, "An invoice needs a number");
    if (FindByNumber(db, invoice.Vendor, invoice.Number))
        return Refusal(kDiagNumberTaken, "Invoice number " + invoice.Number + " is in use for vendor " +
                                             std::to_string(invoice.Vendor));
    TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM invoices");
    next.Step();
    // The id is fixed before the booking is computed, because BookingOf needs to know which
    // invoice's rows to leave out of its sums.
    const int64_t id = next.Int(0);
    std::vector<TLineRelease> releases;
    const std::map<int64_t, TBooking> booking =
        BookingOf(db, caller, id, invoice.Header, SentLines(request), &releases);
    std::map<int64_t, int64_t> spent;
    for (const auto& [account, booked] : booking) spent[account] = booked.Spent;
    // For a new invoice the whole booking is an addition, so its net and spent amounts go to the
    // check undiminished. A refusal returns before the invoice is stored.
    const TBERValue funds = FundRefusal(db, SentLines(request), NetOf(booking), spent, OverrideWarnings(request));
    if (funds.IsPresent()) return funds;
    TTransaction transaction(db);
    invoice.Id = id;
    // A reference sent by the client is overwritten. With the demo's highest id at 7534, the next
    // invoice is 7535 with reference 16535.
    invoice.Reference = 9000 + invoice.Id;
    SetInt(invoice.Header, bt::T292, 6, invoice.Reference);
    SetText(invoice.Header, bt::T292, 17, caller.User);
    int64_t noteId = NextNoteId(db);
    FileNotes(Put(invoice.Header, bt::T292, 7), noteId);
    for (TBERValue line : SentLines(request)) {
        // BookingOf passed over the lines marked as deleted as well, so what is stored and what is
        // booked stay in step.
        if (IntOf(line, bt::T291, 0, kLineAdd) == kLineDelete) continue;
        // Stored lines are marked as kept. With the deletion mark or none of their own they could
        // not be told apart from a client's wish on the next save.
        SetInt(line, bt::T291, 0, kLineKeep);
        FileNotes(Put(line, bt::T291, 11), noteId);
        invoice.Lines.push_back(std::move(line));
    }
    StoreAndBook(db, caller, invoice, booking, releases, 400);
    transaction.Commit();
    return AddBody(invoice.Id, invoice.Number);
}

// The stored invoice is the base, and the sent lines are merged into it by order and line number,
// so lines the client leaves out stay. Booking and fund check both work on the merged result, not
// on the request.
TBERValue UpdateInvoice(sqlite3* db, const TInvoiceDeskCaller& caller, TInvoice invoice, const TBERValue& request)
{
    const std::string number = TextOf(request, bt::T293, 1);
    TBERValue header = Get(request, bt::T293, 2);
    // A value above 0 in header tag 19 fixes the number, as on the demo's INV-7221, and so does
    // the denied permission. A save under the same number skips these tests, so such an invoice
    // can still be changed otherwise.
    if (number != invoice.Number) {
        const bool fixed = IntOf(invoice.Header, bt::T292, 19, 0) > 0;
        const bool denied =
            caller.Parameters && caller.Parameters->IsPermissionDenied("acquisitions.allowEditInvoiceId", caller.Profile);
        if (fixed || denied)
            return Refusal(kDiagNumberFixed, "The number of invoice " + invoice.Number + " may not change");
        if (FindByNumber(db, invoice.Vendor, number))
            return Refusal(kDiagNumberTaken, "Invoice number " + number + " is in use for vendor " +
                                                 std::to_string(invoice.Vendor));
        invoice.Number = number;
    }
    int64_t noteId = NextNoteId(db) + static_cast<int64_t>(invoice.Lines.size()) * 10;
    // A request without a header leaves the stored header as it is and can still change lines.
    if (header.IsPresent()) {
        // What the client carries unchanged stays the server's.
        SetInt(header, bt::T292, 6, invoice.Reference);
        Put(header, bt::T292, 17) = Get(invoice.Header, bt::T292, 17);
        FileNotes(Put(header, bt::T292, 7), noteId);
        invoice.Header = std::move(header);
    }
    // Copied before the loop below moves the lines into the map. The copy is needed later to work
    // out what an invoice that was not booked charged.
    const std::vector<TBERValue> stored = invoice.Lines;
    // Keyed by order and line number, so a changed line takes the place of the stored one and the
    // result comes out sorted.
    std::map<std::pair<int64_t, int64_t>, TBERValue> lines;
    for (TBERValue& line : invoice.Lines)
        lines[{IntOf(line, bt::T291, 1, -1), IntOf(line, bt::T291, 2, -1)}] = std::move(line);
    for (TBERValue line : SentLines(request)) {
        const std::pair<int64_t, int64_t> key{IntOf(line, bt::T291, 1, -1), IntOf(line, bt::T291, 2, -1)};
        // Deleting a line that is not there does nothing. Adding and changing do the same, writing
        // the sent line under its key, and a line sent as kept leaves the stored version standing
        // whatever else it carries.
        switch (IntOf(line, bt::T291, 0, kLineKeep)) {
        case kLineDelete:
            lines.erase(key);
            break;
        case kLineAdd:
        case kLineChange:
            SetInt(line, bt::T291, 0, kLineKeep);
            FileNotes(Put(line, bt::T291, 11), noteId);
            lines[key] = std::move(line);
            break;
        default:
            break;
        }
    }
    std::vector<TBERValue> kept;
    for (auto& [key, line] : lines) kept.push_back(std::move(line));
    std::vector<TLineRelease> releases;
    // Computed from the merged lines and the new header, so a changed status, total or quantity
    // counts at once in the check below.
    const std::map<int64_t, TBooking> booking = BookingOf(db, caller, invoice.Id, invoice.Header, kept, &releases);
    // What the stored invoice takes now: its booking, or, for an invoice
    // that never booked, what its lines charge.
    const std::map<int64_t, TBooking> booked = StoredBooking(db, invoice.Id);
    std::map<int64_t, int64_t> before = NetOf(booked), spentBefore;
    for (const auto& [account, entry] : booked) spentBefore[account] = entry.Spent;
    // With no booking nothing was released, so the line charges stand for both the net and the
    // spent amounts.
    if (booked.empty()) before = spentBefore = ChargesOf(db, caller.Parameters, stored);
    // Both maps hold the increase over the stored state. Raising a booked line from one copy at
    // 2495 to two makes the spending 4990 and spentMore 2495. An account the invoice leaves ends
    // up with a negative figure and is not treated as spending more.
    std::map<int64_t, int64_t> added = NetOf(booking), spentMore;
    for (const auto& [account, amount] : before) added[account] -= amount;
    for (const auto& [account, entry] : booking) spentMore[account] = entry.Spent;
    for (const auto& [account, amount] : spentBefore) spentMore[account] -= amount;
    const TBERValue funds = FundRefusal(db, kept, std::move(added), spentMore, OverrideWarnings(request));
    if (funds.IsPresent()) return funds;
    invoice.Lines = std::move(kept);
    TTransaction transaction(db);
    StoreAndBook(db, caller, invoice, booking, releases, 401);
    transaction.Commit();
    return AddBody(invoice.Id, invoice.Number);
}

// The sequence of tests decides the answer: an addition needs no stored invoice and an unlock
// succeeds without one, while the other actions must find the invoice, get past another session's
// lock and then pass the draft rule.
TBERValue Modify(sqlite3* db, TCatalogue& catalogue, const TInvoiceDeskCaller& caller, const TBERValue& request)
{
    const int action = static_cast<int>(IntOf(request, bt::T293, 4, -1));
    TRecordLocks& locks = catalogue.GetLocks();
    if (action == kAdd) return AddInvoice(db, caller, request);
    const std::optional<int64_t> id = InvoiceOf(db, request);
    if (action == kUnlock) {
        // Always succeeds, whether or not the invoice was held.
        if (id) locks.Unlock(TRecordLocks::TKind::Invoice, *id, caller.Session);
        return AddBody(id.value_or(-1), "");
    }
    if (!id) return Refusal(kDiagNoInvoice, "Invoice " + TextOf(request, bt::T293, 1) + " does not exist");
    // The holder's name is empty when no other session has the invoice, so the caller's own lock
    // does not stand in the way of its save.
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Invoice, *id, caller.Session);
    if (!holder.empty()) return Refusal(kDiagLocked, TRecordLocks::LockedText(*id, holder));
    std::optional<TInvoice> invoice = LoadInvoice(db, *id);
    if (IsOthersDraft(caller, *invoice))
        return Refusal(kDiagDraft, "Invoice " + invoice->Number + " is a draft of " +
                                       TextOf(invoice->Header, bt::T292, 17) + " and stays as it is");
    TBERValue body;
    switch (action) {
    case kDelete: {
        TTransaction transaction(db);
        // An empty booking makes the difference the reverse of what is stored, so spending is
        // taken back and the encumbrance returned. An invoice without booking rows moves no money
        // here.
        Book(db, caller.Parameters, *id, {}, {},
             {OperatorNumberOf(caller.User), "", invoice->Number, "", invoice->Vendor});
        TStatement(db, "DELETE FROM invoice_lines WHERE invoice_id = ?").Bind(1, *id).Run();
        TStatement(db, "DELETE FROM invoices WHERE id = ?").Bind(1, *id).Run();
        AppendAcqChange(db, 402, [&](TAcqTransLogRow& r) {
            r.InvoiceId = invoice->Number;
            r.Vendor = invoice->Vendor;
            r.Operator = OperatorNumberOf(caller.User);
        });
        transaction.Commit();
        body = AddBody(*id, invoice->Number);
        break;
    }
    case kUpdate:
        body = UpdateInvoice(db, caller, std::move(*invoice), request);
        break;
    default:
        // An unknown action returns at once and leaves the caller's lock as it was.
        return Refusal(kDiagRefused, "Action " + std::to_string(action) + " is not an invoice action");
    }
    // A refused save keeps the lock, so the client can correct the invoice or send it again with
    // the override. A save or deletion that succeeds releases it.
    if (SlotOf(body, 0).GetInt() == 0) locks.Unlock(TRecordLocks::TKind::Invoice, *id, caller.Session);
    return body;
}

// --- the demo ---------------------------------------------------------------------------------

TBERValue DemoFee(int64_t id, int64_t hundredths, const char* currency)
{
    TBERValue fee = TBERValue::Sequence(bt::T289);
    SetInt(fee, bt::T289, 1, id);
    Put(fee, bt::T289, 2) = ProtocolMoney(hundredths, currency);
    SetInt(fee, bt::T289, 3, 3);
    SetInt(fee, bt::T289, 4, -1);
    return fee;
}

TBERValue DemoTax(int64_t id, int64_t hundredths)
{
    TBERValue tax = TBERValue::Sequence(bt::T290);
    SetInt(tax, bt::T290, 1, id);
    Put(tax, bt::T290, 2) = ProtocolMoney(hundredths, "USD");
    SetInt(tax, bt::T290, 3, 80000);
    return tax;
}

TBERValue DemoNotes(int64_t id, const char* text, int64_t day)
{
    // Makes an own list with one note and no family notes. Id and day are set here because the
    // demo invoices are stored without passing through FileNotes.
    TBERValue note = TBERValue::Sequence(bt::T253);
    Put(note, bt::T253, 1) = ProtocolDay(day);
    SetInt(note, bt::T253, 2, id);
    SetText(note, bt::T253, 3, text);
    SetInt(note, bt::T253, 4, 0);
    TBERValue notes = TBERValue::Sequence(bt::T254);
    Put(notes, bt::T254, 1) = TBERValue::SequenceOf({std::move(note)});
    return notes;
}

struct TDemoLine {
    // A Bib of -1 stands for a title without a catalogue record, and DemoLine then leaves the tag
    // out.
    int64_t Order, Line, Bib;
    const char* Title;
    int64_t Quantity;
    int64_t Price;  // hundredths of USD
    int64_t OrderPrice;  // hundredths of EUR
};

TBERValue DemoLine(const TDemoLine& demo)
{
    // Gives the line one account, number 2, with the full share of 1000000, so ChargesOf would put
    // its whole amount there. Callers overwrite the tags that differ, such as the currency, the
    // order number or the account.
    const TTagTable& t = bt::T291;
    TBERValue line = TBERValue::Sequence(t);
    SetInt(line, t, 0, kLineKeep);
    SetInt(line, t, 1, demo.Order);
    SetInt(line, t, 2, demo.Line);
    if (demo.Bib != -1) SetInt(line, t, 3, demo.Bib);
    SetText(line, t, 5, demo.Title);
    SetInt(line, t, 6, demo.Quantity);
    SetInt(line, t, 7, 3);
    Put(line, t, 8) = ProtocolMoney(demo.OrderPrice, "EUR");
    Put(line, t, 9) = ProtocolMoney(demo.Price, "USD");
    // The last text belongs to order 5015. Callers with further orders replace tag 12 afterwards.
    SetText(line, t, 12, demo.Order == 5001 ? "AB/100" : demo.Order == 5003 ? "AB/D-03" : "AB/V-15");
    Put(line, t, 15) = ProtocolMoney(0, "USD");
    TBERValue account = TBERValue::Sequence(bt::T255);
    SetInt(account, bt::T255, 1, 2);
    SetInt(account, bt::T255, 2, 1000000);
    SetInt(account, bt::T255, 3, 0);
    SetInt(account, bt::T255, 4, 1);
    SetText(account, bt::T255, 5, "Books");
    Put(line, t, 19) = TBERValue::SequenceOf({std::move(account)});
    SetInt(line, t, 20, demo.Quantity);
    Put(line, t, 21) = TBERValue::Boolean(false);
    SetInt(line, t, 27, demo.Quantity);
    SetText(line, t, 28, "English");
    Put(line, t, 32) = ProtocolMoney(0, "USD");
    return line;
}

TBERValue DemoHeader(int64_t reference, int64_t day, bool supplemental, int64_t total)
{
    // Vendor 101, status 3 and the recorder alice are defaults. The vendor stands both in the
    // table's column and in header tag 1, so a caller with another vendor has to set the two
    // alike.
    const TTagTable& t = bt::T292;
    TBERValue header = TBERValue::Sequence(t);
    SetInt(header, t, 1, 101);
    Put(header, t, 3) = ProtocolDay(day);
    Put(header, t, 4) = ProtocolMoney(total, "USD");
    SetInt(header, t, 6, reference);
    SetInt(header, t, 8, 3);
    SetInt(header, t, 9, 1);
    Put(header, t, 12) = ProtocolMoney(0, "USD");
    SetInt(header, t, 15, supplemental ? 1 : 0);
    SetInt(header, t, 16, 10000);
    SetText(header, t, 17, "alice");
    Put(header, t, 18) = TBERValue::Boolean(true);
    SetInt(header, t, 19, 0);
    SetInt(header, t, 20, 0);
    return header;
}

// Vendor 101's invoices for order AB/100 line 2, as the title's acquisitions
// status names them (references 9001 to 9003).
void AddDemoInvoices(sqlite3* db)
{
    // These invoices go through StoreInvoice alone: no account is moved and no booking row
    // written. UpdateInvoice therefore falls back on the line charges when it compares one with
    // its new version.
    TInvoice first;
    first.Id = 1;
    first.Vendor = 101;
    first.Number = "INV-7001";
    first.Reference = 9001;
    // Two copies at 24.95 USD; shipping billed in EUR, and a tax.
    first.Header = DemoHeader(9001, 20260122, false, 4990 + 435 + 399);
    // The header's total of 5824 is made of 4990 for the copies, 435 for the 4.00 EUR shipping in
    // dollars, and 399 for the tax.
    Put(first.Header, bt::T292, 5) = TBERValue::SequenceOf({DemoFee(1, 400, "EUR")});
    Put(first.Header, bt::T292, 10) = TBERValue::SequenceOf({DemoTax(1, 399)});
    Put(first.Header, bt::T292, 7) = DemoNotes(1001, "Shipping charged in euros", 20260122);
    first.Lines.push_back(DemoLine({5001, 2, 3, "The Old Man and the Sea", 2, 2495, 1850}));
    StoreInvoice(db, first);

    TInvoice second;
    second.Id = 2;
    second.Vendor = 101;
    second.Number = "INV-7002";
    second.Reference = 9002;
    // Supplemental: a handling charge on the same line, no copies.
    second.Header = DemoHeader(9002, 20260125, true, 650);
    // Without copies the line itself charges nothing. If such an invoice is booked, SpendingOf
    // finds the 650 in the header's total and puts it on the line's account.
    TBERValue charge = DemoLine({5001, 2, 3, "The Old Man and the Sea", 0, 2495, 1850});
    Put(charge, bt::T291, 10) = TBERValue::SequenceOf({DemoFee(1, 650, "USD")});
    second.Lines.push_back(std::move(charge));
    StoreInvoice(db, second);

    TInvoice third;
    third.Id = 3;
    third.Vendor = 101;
    third.Number = "INV-7003";
    third.Reference = 9003;
    // The total of 8695 is the sum of the three lines below, so nothing is left over beyond the
    // line charges.
    third.Header = DemoHeader(9003, 20260205, false, 2495 + 2200 + 4000);
    third.Lines.push_back(DemoLine({5001, 2, 3, "The Old Man and the Sea", 1, 2495, 1850}));
    // A title deleted from the catalogue since it was ordered.
    third.Lines.push_back(DemoLine({5003, 1, -1, "Station Eleven", 1, 2200, 2200}));
    // Volume one of two, priced by the volume.
    TBERValue volumes = DemoLine({5015, 1, -1, "The Complete Sagas", 1, 0, 0});
    TBERValue part = TBERValue::Sequence(bt::T261);
    SetText(part, bt::T261, 1, "v. 1");
    SetInt(part, bt::T261, 2, 1);
    SetInt(part, bt::T261, 3, 1);
    SetInt(part, bt::T261, 4, 1);
    Put(part, bt::T261, 5) = ProtocolMoney(4000, "USD");
    // The line's own price is 0 and the amount stands in the part, one copy at 40.00, which is
    // what ChargesOf reads when a line has parts.
    Put(part, bt::T261, 6) = ProtocolMoney(4000, "USD");
    Put(volumes, bt::T291, 24) = TBERValue::SequenceOf({std::move(part)});
    third.Lines.push_back(std::move(volumes));
    StoreInvoice(db, third);

    // Vendor 102 is owed two invoices in USD and one in EUR, none paid yet.
    // Their order numbers are of no demo order, so the orders offered for
    // invoicing stay as they are.
    const struct {
        int64_t Id;
        const char* Number;
        int64_t Day;
        int64_t Quantity;
        int64_t Price;  // hundredths
        const char* Currency;
    } owed[] = {{4, "INV-7101", 20260402, 1, 3000, "USD"},
                {5, "INV-7102", 20260420, 2, 1250, "USD"},
                {6, "INV-7103", 20260505, 1, 4000, "EUR"}};
    // References come out as 9104 to 9106 and order ids as 5104 to 5106. The header's total is
    // quantity times price, so INV-7102 comes to 2500.
    for (const auto& o : owed) {
        TInvoice invoice;
        invoice.Id = o.Id;
        invoice.Vendor = 102;
        invoice.Number = o.Number;
        invoice.Reference = 9100 + o.Id;
        invoice.Header = DemoHeader(invoice.Reference, o.Day, false, 0);
        SetInt(invoice.Header, bt::T292, 1, 102);
        Put(invoice.Header, bt::T292, 4) = ProtocolMoney(o.Quantity * o.Price, o.Currency);
        Put(invoice.Header, bt::T292, 12) = ProtocolMoney(0, o.Currency);
        TBERValue line = DemoLine({5100 + o.Id, 1, -1, "Closing stock", o.Quantity, o.Price, o.Price});
        // DemoLine writes the price in USD. It is replaced here so that the line and the header's
        // total are in the invoice's own currency.
        Put(line, bt::T291, 9) = ProtocolMoney(o.Price, o.Currency);
        SetText(line, bt::T291, 12, std::string("CV/") + std::to_string(o.Id));
        invoice.Lines.push_back(std::move(line));
        StoreInvoice(db, invoice);
    }
    // The payment windows' vendor 250: two unpaid invoices in USD (one of
    // two lines) and one in EUR.
    const struct {
        int64_t Id;
        const char* Number;
        int64_t Day;
        std::vector<int64_t> Prices;  // hundredths, one copy a line
        const char* Currency;
    } riverside[] = {{7300, "INV-7300", 20260601, {1500, 2000}, "USD"},
                     {7301, "INV-7301", 20260610, {1200}, "USD"},
                     {7302, "INV-7302", 20260615, {1800}, "EUR"}};
    // Id, reference and order id are the same figure, 7300 to 7302. INV-7300 adds its two lines to
    // a total of 3500.
    for (const auto& r : riverside) {
        TInvoice invoice;
        invoice.Id = r.Id;
        invoice.Vendor = 250;
        invoice.Number = r.Number;
        invoice.Reference = r.Id;
        int64_t total = 0;
        for (const int64_t price : r.Prices) total += price;
        invoice.Header = DemoHeader(invoice.Reference, r.Day, false, 0);
        SetInt(invoice.Header, bt::T292, 1, 250);
        Put(invoice.Header, bt::T292, 4) = ProtocolMoney(total, r.Currency);
        Put(invoice.Header, bt::T292, 12) = ProtocolMoney(0, r.Currency);
        int64_t lineNumber = 1;
        for (const int64_t price : r.Prices) {
            // The lines of one invoice share the order id, so they need different line numbers;
            // with the same number the second would replace the first in invoice_lines.
            TBERValue line = DemoLine({r.Id, lineNumber, -1, "Riverside stock", 1, price, price});
            Put(line, bt::T291, 9) = ProtocolMoney(price, r.Currency);
            SetText(line, bt::T291, 12, std::string("RP/") + std::to_string(r.Id) + "-" + std::to_string(lineNumber));
            invoice.Lines.push_back(std::move(line));
            ++lineNumber;
        }
        StoreInvoice(db, invoice);
    }
}

// One number of two vendors (170, named as 101, and 171): a search by the
// number alone finds both.
void AddDemoInvoicesOfOneNumber(sqlite3* db)
{
    for (const int64_t vendor : {int64_t{170}, int64_t{171}}) {
        TInvoice invoice;
        // The ids 41 and 42 give the references 9041 and 9042. The shared number is allowed
        // because the table's unique pair includes the vendor.
        invoice.Id = vendor == 170 ? 41 : 42;
        invoice.Vendor = vendor;
        invoice.Number = "INQ-8001";
        invoice.Reference = 9000 + invoice.Id;
        // A handling charge without copies, so the order's invoiced copies stay as they are.
        const int64_t charge = vendor == 170 ? 650 : 1200;
        invoice.Header = DemoHeader(invoice.Reference, vendor == 170 ? 20260301 : 20260302, false, charge);
        SetInt(invoice.Header, bt::T292, 1, vendor);
        TBERValue line = DemoLine({5001, 2, 3, "The Old Man and the Sea", 0, 2495, 1850});
        Put(line, bt::T291, 10) = TBERValue::SequenceOf({DemoFee(1, charge, "USD")});
        invoice.Lines.push_back(std::move(line));
        StoreInvoice(db, invoice);
    }
}

// Order IN-5220's two copies invoiced, one on an invoice whose number is
// fixed; a freight invoice of the shipper 5 on the same order, and alice's
// draft (status 7, type 6) that the customer profile (dora) may not change.
void AddDemoInvoiceDeskCases(sqlite3* db)
{
    // Sets the vendor in the struct and again in header tag 1, which DemoHeader fills with 101.
    const auto invoiceOf = [](int64_t id, int64_t vendor, const char* number, int64_t day, int64_t total) {
        TInvoice invoice;
        invoice.Id = id;
        invoice.Vendor = vendor;
        invoice.Number = number;
        invoice.Reference = 9000 + id;
        invoice.Header = DemoHeader(invoice.Reference, day, false, total);
        SetInt(invoice.Header, bt::T292, 1, vendor);
        return invoice;
    };
    // The two invoices of vendor 185 pass 1 and bring the line to two invoiced copies. Freight and
    // draft pass 0, so they name the order without raising that count.
    const auto lineOf = [](int64_t quantity) {
        TBERValue line = DemoLine({5220, 1, -1, "Invoiced In Full", quantity, 1300, 1200});
        SetText(line, bt::T291, 12, "AB/IN-5220");
        return line;
    };
    TInvoice first = invoiceOf(220, 185, "INV-7220", 20261120, 1300);
    first.Lines.push_back(lineOf(1));
    StoreInvoice(db, first);

    TInvoice fixed = invoiceOf(221, 185, "INV-7221", 20261121, 1300);
    SetInt(fixed.Header, bt::T292, 19, 1);
    fixed.Lines.push_back(lineOf(1));
    StoreInvoice(db, fixed);

    // Freight (invoice type 1): the carriage of the order's copies, no copies of its own.
    TInvoice freight = invoiceOf(222, 5, "INV-7222", 20261122, 800);
    SetInt(freight.Header, bt::T292, 20, 1);
    TBERValue carriage = lineOf(0);
    Put(carriage, bt::T291, 10) = TBERValue::SequenceOf({DemoFee(1, 800, "USD")});
    freight.Lines.push_back(std::move(carriage));
    StoreInvoice(db, freight);

    TInvoice draft = invoiceOf(223, 185, "INV-7223", 20261123, 0);
    // Replaces the default status 3. IsOthersDraft looks up the type of this status in the
    // parameter table, so the draft rule depends on that table and not on the number 7.
    SetInt(draft.Header, bt::T292, 8, 7);
    draft.Lines.push_back(lineOf(0));
    StoreInvoice(db, draft);

    // Shipper 5's shipment invoices (a line a shipment, server/acquisitions/customer_pay.cpp):
    // two in EUR to pay line by line, one in USD charged to 1 General Fund
    // beyond its free balance (50000.00) within its allowance, and INV-7534,
    // which voucher V-8530 pays.
    const struct {
        int64_t Id;
        const char* Number;
        int64_t Order;
        std::vector<int64_t> Prices;  // hundredths, one copy a line
        const char* Currency;
        int64_t Account;
    } shipped[] = {{7530, "INV-7530", 5700, {60000, 40000}, "EUR", 2},
                   {7531, "INV-7531", 5701, {25000}, "EUR", 2},
                   {7532, "INV-7532", 5702, {5200000}, "USD", 1},
                   {7534, "INV-7534", 5703, {70000, 30000}, "EUR", 2}};
    // Prices are added up into the header's total, so INV-7530 and INV-7534 both come to 100000,
    // which is 1000.00 EUR.
    for (const auto& s : shipped) {
        int64_t total = 0;
        for (const int64_t price : s.Prices) total += price;
        TInvoice invoice = invoiceOf(s.Id, 5, s.Number, 20261128, 0);
        Put(invoice.Header, bt::T292, 4) = ProtocolMoney(total, s.Currency);
        Put(invoice.Header, bt::T292, 12) = ProtocolMoney(0, s.Currency);
        int64_t lineNumber = 1;
        for (const int64_t price : s.Prices) {
            TBERValue line = DemoLine({s.Order, lineNumber, -1, "Embassy shipment", 1, price, price});
            Put(line, bt::T291, 9) = ProtocolMoney(price, s.Currency);
            SetText(line, bt::T291, 12, std::string("SH/") + std::to_string(s.Order));
            // Takes the place of account 2, which DemoLine sets, because INV-7532 charges account
            // 1. One account carries the full share, so no cents are cut.
            TBERValue account = TBERValue::Sequence(bt::T255);
            SetInt(account, bt::T255, 1, s.Account);
            SetInt(account, bt::T255, 2, 1000000);
            SetInt(account, bt::T255, 3, 0);
            SetInt(account, bt::T255, 4, 1);
            SetText(account, bt::T255, 5, s.Account == 1 ? "General Fund" : "Books");
            Put(line, bt::T291, 19) = TBERValue::SequenceOf({std::move(account)});
            invoice.Lines.push_back(std::move(line));
            ++lineNumber;
        }
        StoreInvoice(db, invoice);
    }

    // The receiving vendor's AB/RV-5460, which voucher V-8460 pays.
    TInvoice received = invoiceOf(460, 220, "INV-7460", 20261125, 1000);
    // The order price is 0 while the invoice price is 10.00 USD, the same as the header's total.
    TBERValue ledger = DemoLine({5460, 1, -1, "Harbour Ledger", 1, 1000, 0});
    SetText(ledger, bt::T291, 12, "AB/RV-5460");
    received.Lines.push_back(std::move(ledger));
    StoreInvoice(db, received);
}

// A request for another desk or operation gets an absent value and not a refusal. Order and
// account tables are prepared before WithDatabase is entered, the invoice tables inside it and
// ahead of Modify, which reads them all.
TBERValue ReplyImpl(TCatalogue& catalogue, const TInvoiceDeskCaller& caller, const TBERValue& privatePdu)
{
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions || PrivateOperationOf(privatePdu) != kModifyInvoice)
        return TBERValue();
    EnsureOrderTables(catalogue);
    (void)AccountRows(catalogue);  // the accounts the fund rules read
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureInvoices(db);
        body = Modify(db, catalogue, caller, request);
    });
    return Reply(privatePdu, std::move(body));
}

std::string FirstInvoiceNumberOfImpl(sqlite3* db, int64_t orderId, int64_t lineNumber)
{
    EnsureInvoices(db);
    TStatement first(db, "SELECT i.number FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id"
                         " WHERE l.order_id = ? AND l.line_number = ? ORDER BY i.id LIMIT 1");
    first.Bind(1, orderId).Bind(2, lineNumber);
    return first.Step() ? first.Text(0) : std::string();
}

}  // namespace invoice_desk

// Returns account ids with their shares, 1000000 being the whole, from the first matching line; an
// orderId of -1 takes the invoice's first line. A missing table, an unknown invoice or an
// unmatched line gives an empty list. The metadata call without a column name tests whether the
// table exists, as EnsureInvoices would open a transaction of its own.
std::vector<std::pair<int64_t, int64_t>> InvoiceLineAccounts(sqlite3* db, int64_t vendor, const std::string& number,
                                                              int64_t orderId, int64_t lineNumber)
{
    using namespace invoice_desk;
    std::vector<std::pair<int64_t, int64_t>> accounts;
    // Asked inside other desks' transactions: the tables are read, not made.
    if (sqlite3_table_column_metadata(db, "main", "invoices", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return accounts;
    const std::optional<int64_t> id = FindByNumber(db, vendor, number);
    if (!id) return accounts;
    const std::optional<TInvoice> invoice = LoadInvoice(db, *id);
    for (const TBERValue& line : invoice->Lines) {
        if (orderId != -1 && (IntOf(line, bt::T291, 1, -1) != orderId || IntOf(line, bt::T291, 2, -1) != lineNumber))
            continue;
        for (const TBERValue& account : AccountsOf(db, line))
            accounts.emplace_back(IntOf(account, bt::T255, 1, -1), IntOf(account, bt::T255, 2, 0));
        break;
    }
    return accounts;
}

std::string FirstInvoiceNumberOf(sqlite3* db, int64_t orderId, int64_t lineNumber)
{
    return invoice_desk::FirstInvoiceNumberOfImpl(db, orderId, lineNumber);
}

TRecordIds SearchInvoices(TCatalogue& catalogue, const TTermQuery& query)
{
    return invoice_desk::SearchInvoicesImpl(catalogue, query);
}

// The last string has no name because it plays no part in presenting an invoice; PresentInvoicePO
// leaves its own unused in the same way.
TBERValue PresentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    return invoice_desk::PresentInvoiceImpl(catalogue, id, syntax);
}

TRecordIds SearchInvoicePOs(TCatalogue& catalogue, const TTermQuery& query)
{
    return invoice_desk::SearchInvoicePOsImpl(catalogue, query);
}

TRecordIds FinishInvoicePOs(const TRecordIds& ids) { return invoice_desk::FinishInvoicePOsImpl(ids); }

TBERValue PresentInvoicePO(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    return invoice_desk::PresentInvoicePOImpl(catalogue, id, syntax);
}

TBERValue InvoiceDeskReply(TCatalogue& catalogue, const TInvoiceDeskCaller& caller, const TBERValue& privatePdu)
{
    return invoice_desk::ReplyImpl(catalogue, caller, privatePdu);
}

}  // namespace halvex::server
