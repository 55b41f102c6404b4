/*
 * Keeps two acquisitions logs in SQLite, one of account money movements and one of changes in
 * general, and serves them as GRS-1 records. A desk calls an Append function on its own
 * connection, so the log row shares the transaction of the change it describes; the Add functions
 * wrap the same insert in a transaction of their own. A search returns row ids, and the present
 * functions read one row by id and build its record with TLogRecordBuilder. Insert and select
 * share one column list per table, so bind and read positions hang on the same order.
 */
#include "server/acquisitions/acq_audit.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/circulation/circ_history.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::server {

// Named, not anonymous: the unity build joins this file with others.
namespace acqlog {

constexpr int kUseStamp = 30;
// The order is binding: AppendAcqAudit binds its n-th value to the n-th name, and PresentAcqAudit
// reads that name at n - 1. The amount, sixth here, is bound at 6 and read with Int(5). A change
// here touches the table, the question marks, the binds and the reads.
constexpr const char* kAuditColumns =
    "stamp, action, account_number, account_name, fiscal_year, amount, currency, po_id, line, invoice_id,"
    " location, operator, vendor, machine, credit_number, shipment_id";
// The same rule holds for the transaction log: previous_status is bound at 19 and read at 18.
constexpr const char* kLogColumns =
    "stamp, action, account_number, po_id, line, invoice_id, operator, vendor, receipt, request, reason, bib,"
    " machine, voucher_id, credit_number, account_name, title, requestor, previous_status, status_reason,"
    " binding_list, binder, box_id, shipment_id";

// In this format mm is the month and nn the minutes. Year first and a fixed width make the text
// sort as time does, which lets SearchTable compare stamps as plain strings.
std::string NowStamp() { return FormatDateTime("yyyymmddhhnnss", halvex::Now()); }

// Turns "20260314083000" into the day 2026-03-14 plus 08:30:00. Eight to thirteen characters give
// the day alone; fewer than eight, or a date that TryEncodeDate refuses, give 0.
TDateTime StampTime(const std::string& stamp)
{
    const auto part = [&](size_t at, size_t n) { return std::stoi(stamp.substr(at, n)); };
    TDateTime day = 0, time = 0;
    // The length is tested first, since substr throws when it starts beyond the end of the string.
    if (stamp.size() < 8 || !TryEncodeDate(part(0, 4), part(4, 2), part(6, 2), day)) return 0;
    if (stamp.size() >= 14) TryEncodeTime(part(8, 2), part(10, 2), part(12, 2), 0, time);
    return day + time;
}

// Only the shape is checked: "20261399000000" passes and is compared as text. A day alone, such as
// "20260314", is refused, so a caller must add the time.
bool IsStamp(const std::string& term)
{
    return term.size() == 14 && std::all_of(term.begin(), term.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An id of the table whose stamps hold the relation to the term; every id with all.
TRecordIds SearchTable(TCatalogue& catalogue, const std::string& table, const TTermQuery& query)
{
    // A search for all records needs neither use nor term, so neither is checked. A refused search
    // throws here, before it could be noted in acq_log_terms.
    if (!query.AllRecords) {
        if (query.Use != kUseStamp) throw ESearchError(114, std::to_string(query.Use));
        if (!IsStamp(query.Term)) throw ESearchError(125, query.Term);
    }
    static const char* const kRelations[] = {"", "stamp < ?", "stamp <= ?", "stamp = ?", "stamp >= ?", "stamp > ?"};
    // A relation outside 1 to 5 is pulled to the nearest one: 0 searches as 1, 9 as 5. This keeps
    // the index inside kRelations, whose empty entry 0 only fills the place.
    const int relation = std::clamp(query.Relation, 1, 5);
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        TTransaction transaction(db);
        // The term is noted and committed before the select runs, so a search without hits is
        // noted too. All records is noted as 103, whatever query.Relation holds.
        TStatement note(db, "INSERT INTO acq_log_terms(db, use, relation, term) VALUES(?, ?, ?, ?)");
        note.Bind(1, table).Bind(2, int64_t{query.Use}).Bind(3, int64_t{query.AllRecords ? 103 : relation});
        note.Bind(4, query.Term).Run();
        transaction.Commit();
        // SQL cannot bind a table name, so it is joined into the text; the callers in this file
        // pass literals. Relation 4 on the audit gives "SELECT id FROM acq_audit WHERE stamp >= ?
        // ORDER BY id". Hits come by id, not by stamp: the demo's entry of yesterday is added last
        // and has the highest id of its batch.
        const std::string sql = "SELECT id FROM " + table +
                                (query.AllRecords ? std::string() : std::string(" WHERE ") + kRelations[relation]) +
                                " ORDER BY id";
        TStatement select(db, sql.c_str());
        // Without the WHERE clause there is no question mark to bind.
        if (!query.AllRecords) select.Bind(1, query.Term);
        while (select.Step()) ids.push_back(select.Int(0));
    });
    return ids;
}

// Builds the GRS-1 record of a log entry element by element.
class TLogRecordBuilder {
public:
    // Puts the schema's OID on the root first, ahead of the entry's own elements.
    explicit TLogRecordBuilder(int schema) : record_(kGRS1Oid, TBERValue::SequenceOf())
    {
        TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, record_.GetRoot());
    }
    // The log's elements share tag type 4 and differ by tag value alone. The caller owns the
    // element until it is moved into a parent, so it can be given children first.
    static std::unique_ptr<TXarTaggedElement> New(int32_t tag)
    {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        return element;
    }
    // Writes the value whatever it is. Fields where 0 has a meaning, such as action 0 for an
    // allocation, go through here and not through Number.
    static void Put(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
    {
        auto element = New(tag);
        element->SetContent(value);
        parent->AddElement(std::move(element));
    }
    // The parent is an argument because amounts sit both on the root and inside an order line's
    // element. 1999 with "EUR" becomes 19.99 EUR.
    static void Money(TXarTaggedElement* parent, int32_t tag, int64_t hundredths, const std::string& currency)
    {
        TCurrencyUnit amount;
        amount.SetValue(TDecimalAmount{hundredths, 2});
        amount.SetCurrencyCode(currency);
        auto element = New(tag);
        element->SetIntUnitContent(amount.GetIntUnitRecord());
        parent->AddElement(std::move(element));
    }
    // Texts only when not empty, numbers only when not 0.
    void Text(int32_t tag, const std::string& text)
    {
        if (!text.empty()) Put(Root(), tag, ElementValue(text));
    }
    void Number(int32_t tag, int64_t value)
    {
        // The value is narrowed to 32 bits, so what is passed here has to fit int32_t.
        if (value != 0) Put(Root(), tag, ElementValue(static_cast<int32_t>(value)));
    }
    // The element is added even when the stamp cannot be read as a date; it then carries the time
    // 0.
    void Stamp(int32_t tag, const std::string& stamp)
    {
        Put(Root(), tag, ElementValue::FromDateTime(StampTime(stamp)));
    }
    TXarTaggedElement* Root() { return record_.GetRoot(); }
    // Choice 1 marks a record, where Gone answers with Choice 2 and a diagnostic. The content is
    // the root's element list, not the root itself.
    TBERValue Finish()
    {
        TBERValue external = TBERValue::Sequence(ber_tables::T68);
        external[0] = TBERValue::ExternalValue(kGRS1Oid, *record_.GetRoot()->GetElementList());
        return TBERValue::Choice(1, std::move(external));
    }

private:
    TXarGenericRecord record_;
};

TBERValue Gone(int64_t id)
{
    return TBERValue::Choice(2, circ_wire::DiagRec(14, "record " + std::to_string(id) + " is gone"));
}

// Fills two neighbouring places, the amount and then its currency. Both are set or both stay NULL,
// so a reader needs to test the amount alone.
void BindMoney(TStatement& statement, int amountIndex, const std::optional<TLogMoney>& money)
{
    if (!money) return;  // unbound: NULL
    statement.Bind(amountIndex, money->Hundredths).Bind(amountIndex + 1, money->Currency);
}

}  // namespace acqlog

// May be called again at will. IF NOT EXISTS leaves a present table as it is, so a column added
// here does not reach a database that already has the table.
void EnsureAcqLogTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_audit(id INTEGER PRIMARY KEY, stamp TEXT NOT NULL,"
                   " action INTEGER NOT NULL, account_number TEXT NOT NULL, account_name TEXT NOT NULL,"
                   " fiscal_year TEXT NOT NULL, amount INTEGER, currency TEXT, po_id TEXT NOT NULL,"
                   " line INTEGER NOT NULL, invoice_id TEXT NOT NULL, location INTEGER NOT NULL,"
                   " operator INTEGER NOT NULL, vendor INTEGER NOT NULL, machine TEXT NOT NULL,"
                   " credit_number TEXT NOT NULL, shipment_id TEXT NOT NULL)")
        .Run();
    // previous_status and binder may be NULL, so that "none given" stays apart from the value 0.
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_translog(id INTEGER PRIMARY KEY, stamp TEXT NOT NULL,"
                   " action INTEGER NOT NULL, account_number TEXT NOT NULL, po_id TEXT NOT NULL,"
                   " line INTEGER NOT NULL, invoice_id TEXT NOT NULL, operator INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL, receipt INTEGER NOT NULL, request INTEGER NOT NULL,"
                   " reason TEXT NOT NULL, bib INTEGER NOT NULL, machine TEXT NOT NULL, voucher_id TEXT NOT NULL,"
                   " credit_number TEXT NOT NULL, account_name TEXT NOT NULL, title TEXT NOT NULL,"
                   " requestor TEXT NOT NULL, previous_status INTEGER, status_reason TEXT NOT NULL,"
                   " binding_list TEXT NOT NULL, binder INTEGER, box_id TEXT NOT NULL, shipment_id TEXT NOT NULL)")
        .Run();
    // The key is the entry and the place in its list, so the order of the lines is kept and one
    // order line may occur twice in an entry.
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_translog_pairs(log INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " po_id TEXT NOT NULL, line INTEGER NOT NULL, amount INTEGER, currency TEXT,"
                   " PRIMARY KEY(log, position))")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_log_terms(id INTEGER PRIMARY KEY, db TEXT NOT NULL,"
                   " use INTEGER NOT NULL, relation INTEGER NOT NULL, term TEXT NOT NULL)")
        .Run();
}

// Does not commit; that is left to the caller's transaction. An empty stamp becomes the present
// time, while a given one is stored unchecked.
void AppendAcqAudit(sqlite3* db, const TAcqAuditRow& row)
{
    EnsureAcqLogTables(db);
    const std::string sql = std::string("INSERT INTO acq_audit(") + acqlog::kAuditColumns +
                            ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    TStatement insert(db, sql.c_str());
    insert.Bind(1, row.Stamp.empty() ? acqlog::NowStamp() : row.Stamp)
        .Bind(2, int64_t{row.Action})
        .Bind(3, row.AccountNumber)
        .Bind(4, row.AccountName)
        .Bind(5, row.FiscalYear);
    // Takes places 6 and 7, which is why the next bind goes on at 8.
    acqlog::BindMoney(insert, 6, row.Amount);
    insert.Bind(8, row.POId)
        .Bind(9, row.Line)
        .Bind(10, row.InvoiceId)
        .Bind(11, row.Location)
        .Bind(12, row.Operator)
        .Bind(13, row.Vendor)
        .Bind(14, row.Machine)
        .Bind(15, row.CreditNumber)
        .Bind(16, row.ShipmentId);
    insert.Run();
}

// Writes the entry and then its order lines, which need the entry's id. Outside a transaction a
// failure between the two would leave an entry without its lines.
void AppendAcqTransLog(sqlite3* db, const TAcqTransLogRow& row)
{
    EnsureAcqLogTables(db);
    const std::string sql = std::string("INSERT INTO acq_translog(") + acqlog::kLogColumns +
                            ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    TStatement insert(db, sql.c_str());
    insert.Bind(1, row.Stamp.empty() ? acqlog::NowStamp() : row.Stamp)
        .Bind(2, int64_t{row.Action})
        .Bind(3, row.AccountNumber)
        .Bind(4, row.POId)
        .Bind(5, row.Line)
        .Bind(6, row.InvoiceId)
        .Bind(7, row.Operator)
        .Bind(8, row.Vendor)
        .Bind(9, row.Receipt)
        .Bind(10, row.Request)
        .Bind(11, row.Reason)
        .Bind(12, row.Bib)
        .Bind(13, row.Machine)
        .Bind(14, row.VoucherId)
        .Bind(15, row.CreditNumber)
        .Bind(16, row.AccountName)
        .Bind(17, row.Title)
        .Bind(18, row.Requestor);
    // Without a value the place stays unbound and so NULL; PresentAcqTransLog then leaves the
    // element out.
    if (row.PreviousRequestStatus) insert.Bind(19, *row.PreviousRequestStatus);
    insert.Bind(20, row.StatusChangeReason).Bind(21, row.BindingListName);
    if (row.Binder) insert.Bind(22, *row.Binder);
    insert.Bind(23, row.BoxId).Bind(24, row.ShipmentId);
    insert.Run();
    // Read before the pairs are inserted, because each of those inserts moves
    // sqlite3_last_insert_rowid on to its own row.
    const int64_t log = sqlite3_last_insert_rowid(db);
    int64_t position = 0;
    for (const TLogOrderLine& pair : row.Pairs) {
        TStatement line(db, "INSERT INTO acq_translog_pairs(log, position, po_id, line, amount, currency)"
                            " VALUES(?, ?, ?, ?, ?, ?)");
        // Positions count from 1, since the increment comes before the bind; PresentAcqTransLog
        // sorts by them.
        line.Bind(1, log).Bind(2, ++position).Bind(3, pair.POId).Bind(4, pair.Line);
        acqlog::BindMoney(line, 5, pair.Revenue);
        line.Run();
    }
}

std::string AccountNumberOf(sqlite3* db, int64_t account)
{
    TStatement find(db, "SELECT number FROM accounts WHERE id = ?");
    find.Bind(1, account);
    return find.Step() ? find.Text(0) : std::string();
}

std::string OrderNumberOf(sqlite3* db, int64_t order)
{
    TStatement find(db, "SELECT number FROM orders WHERE id = ?");
    find.Bind(1, order);
    return find.Step() ? find.Text(0) : std::to_string(order);
}

// A negative number from DeskUserNumber becomes 0, which TLogRecordBuilder::Number leaves out of
// the record.
int64_t OperatorNumberOf(const std::string& login) { return std::max(DeskUserNumber(login), 0); }

// Copies number, name and year into the audit row, so a later rename of the account does not alter
// the trail. No stamp is set, so AppendAcqAudit takes the present time; order line, location,
// machine and shipment keep their defaults.
void AppendAccountMovement(sqlite3* db, int64_t account, int action, int64_t hundredths,
                           const TMovementSource& source)
{
    // The LEFT JOIN keeps an account whose fiscal year has no row, and COALESCE then gives "", as
    // the fiscal_year column of acq_audit refuses NULL.
    TStatement find(db, "SELECT a.number, a.name, COALESCE(y.name, '') FROM accounts a"
                        " LEFT JOIN fiscal_years y ON y.id = a.fiscal_year WHERE a.id = ?");
    find.Bind(1, account);
    // For an unknown account no row is written and the caller is not told.
    if (!find.Step()) return;
    TAcqAuditRow row;
    row.Action = action;
    row.AccountNumber = find.Text(0);
    row.AccountName = find.Text(1);
    row.FiscalYear = find.Text(2);
    row.Amount = TLogMoney{hundredths, "EUR"};
    row.Operator = source.Operator;
    row.POId = source.POId;
    row.InvoiceId = source.InvoiceId;
    row.CreditNumber = source.CreditNumber;
    row.Vendor = source.Vendor;
    AppendAcqAudit(db, row);
}

// The change is the new encumbrance less the old. From 3000 to 4250 it is 1250, logged as 1250
// encumbered; the way back is -1250, logged as 1250 disencumbered. The stored amount is thus
// positive, and the action carries the direction.
void AppendEncumbranceMovement(sqlite3* db, int64_t account, int64_t change, const TMovementSource& source)
{
    if (change > 0) AppendAccountMovement(db, account, kAuditEncumbrance, change, source);
    if (change < 0) AppendAccountMovement(db, account, kAuditDisencumbrance, -change, source);
}

// For callers without an open transaction. The tables are made before it begins, so the same check
// inside AppendAcqAudit finds them in place.
void AddAcqAudit(TCatalogue& catalogue, const TAcqAuditRow& row)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        TTransaction transaction(db);
        AppendAcqAudit(db, row);
        transaction.Commit();
    });
}

// The one transaction covers the entry and its order lines together.
void AddAcqTransLog(TCatalogue& catalogue, const TAcqTransLogRow& row)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        TTransaction transaction(db);
        AppendAcqTransLog(db, row);
        transaction.Commit();
    });
}

void LoadDemoAcqLogs(TCatalogue& catalogue)
{
    // Once per data folder, whatever the desks have logged meanwhile.
    bool loaded = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        TStatement(db, "CREATE TABLE IF NOT EXISTS acq_log_demo(loaded INTEGER NOT NULL)").Run();
        TTransaction transaction(db);
        {
            // Any row in the table counts as the mark. Test and insert share one transaction, and
            // the block ends the life of the SELECT before the insert runs.
            TStatement mark(db, "SELECT 1 FROM acq_log_demo");
            loaded = mark.Step();
        }
        if (!loaded) TStatement(db, "INSERT INTO acq_log_demo(loaded) VALUES(1)").Run();
        transaction.Commit();
    });
    // The rows are added after the callback has returned, since AddAcqAudit and AddAcqTransLog
    // call WithDatabase themselves.
    if (loaded) return;
    const std::string day = FormatDateTime("yyyymmdd", halvex::Date());
    const std::string yesterday = FormatDateTime("yyyymmdd", halvex::Date() - 1);
    // Joins a time of day to today's date: "083000" completes a stamp of fourteen digits.
    const auto at = [&day](const char* time) { return day + time; };
    const TLogMoney euros{150000, "EUR"};
    // The braces fill TAcqAuditRow in the order of its declaration, so a field put in the middle
    // of that struct shifts the values here. In the first row 10000 is the location, 1 the
    // operator and 0 the vendor.
    std::vector<TAcqAuditRow> audit = {
        // A known operator and location, then unknown ones; action 11 is no action the client names.
        {at("083000"), 0, "GEN-BOOKS", "Books", "2026", euros, "", 0, "", 10000, 1, 0, "desk-1", "", ""},
        {at("091500"), 1, "GEN-BOOKS", "Books", "2026", TLogMoney{4250, "EUR"}, "5570", 2, "", 10000, 1, 1,
         "desk-1", "", ""},
        {at("093000"), 3, "GEN-BOOKS-FIC", "Fiction", "2026", TLogMoney{1999, "EUR"}, "5571", 1, "INV-7510", 4242, 77,
         235, "desk-7", "", ""},
        {at("100000"), 7, "GEN-BOOKS", "Books", "2026", TLogMoney{500, "EUR"}, "", 0, "", 0, 2, 1, "", "CR-8510",
         "SHIP-8510"},
        {at("103000"), 11, "GEN", "General Fund", "2026", std::nullopt, "", 0, "", 0, 0, 0, "", "", ""},
        {yesterday + "160000", 6, "GEN", "General Fund", "2026", TLogMoney{10000, "EUR"}, "", 0, "", 0, 1, 0,
         "desk-1", "", ""},
    };
    // Fields not set below keep their defaults, and the record leaves out those that are empty, 0
    // or absent.
    std::vector<TAcqTransLogRow> log(6);
    log[0].Stamp = at("090000");
    log[0].Action = 903;
    log[0].Request = 12;
    log[0].Operator = 1;
    log[0].Title = "The Demo Reader";
    log[0].Requestor = "Dora Dale";
    // A given 0 is not the same as no status: this entry's record carries element 19 with the
    // value 0.
    log[0].PreviousRequestStatus = 0;
    log[0].StatusChangeReason = "Over the year's budget\r\nAsk again in spring";
    log[0].Machine = "desk-1";
    log[1].Stamp = at("091000");
    log[1].Action = 401;
    log[1].InvoiceId = "INV-7511";
    log[1].Vendor = 1;
    log[1].Operator = 77;
    log[1].AccountNumber = "GEN-BOOKS";
    log[1].AccountName = "Books";
    // The second line has no money, so its element goes out without the amount.
    log[1].Pairs = {{"5570", 2, TLogMoney{1250, "EUR"}}, {"5571", 1, std::nullopt}};
    log[2].Stamp = at("092000");
    log[2].Action = 211;
    log[2].POId = "5570";
    log[2].Line = 10;
    log[2].Vendor = 235;
    log[2].Operator = 2;
    log[3].Stamp = at("092500");
    log[3].Action = 213;
    log[3].POId = "5570";
    log[3].Line = 2;
    log[3].Vendor = 1;
    log[3].Reason = "Out of print";
    log[4].Stamp = at("093000");
    log[4].Action = 11;
    log[4].VoucherId = "V-8510";
    log[4].Receipt = 0;
    log[5].Stamp = at("094000");
    log[5].Action = 2003;
    log[5].Binder = 4;
    log[5].BindingListName = "Spring binding";
    log[5].BoxId = "BOX-8511";
    log[5].ShipmentId = "SHIP-8511";
    log[5].Receipt = 8512;
    log[5].Bib = 3;
    // The rows get their ids in list order, which is also the order in which a search returns
    // them.
    for (const TAcqAuditRow& row : audit) AddAcqAudit(catalogue, row);
    for (const TAcqTransLogRow& row : log) AddAcqTransLog(catalogue, row);
}

// A search at or after a stamp reads "30 4 20260314090000". Terms come in the order of the
// searches, those of both databases mixed, as the db column is not read.
std::vector<std::string> AcqLogSearchTerms(TCatalogue& catalogue)
{
    std::vector<std::string> terms;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        TStatement select(db, "SELECT use, relation, term FROM acq_log_terms ORDER BY id");
        while (select.Step())
            terms.push_back(std::to_string(select.Int(0)) + " " + std::to_string(select.Int(1)) + " " + select.Text(2));
    });
    return terms;
}

TRecordIds SearchAcqAudit(TCatalogue& catalogue, const TTermQuery& query)
{
    return acqlog::SearchTable(catalogue, "acq_audit", query);
}

TRecordIds SearchAcqTransLog(TCatalogue& catalogue, const TTermQuery& query)
{
    return acqlog::SearchTable(catalogue, "acq_translog", query);
}

// Tags do not follow the columns: element 1 is the account number from column 2, and the stamp,
// column 0, is element 2. The syntax and element set name are ignored.
TBERValue PresentAcqAudit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::optional<TBERValue> made;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        const std::string sql = std::string("SELECT ") + acqlog::kAuditColumns + " FROM acq_audit WHERE id = ?";
        TStatement s(db, sql.c_str());
        s.Bind(1, id);
        // This leaves the callback only; made stays empty and the function answers with Gone.
        if (!s.Step()) return;
        acqlog::TLogRecordBuilder r(55);
        r.Text(1, s.Text(2));
        r.Stamp(2, s.Text(0));
        r.Text(3, s.Text(4));
        // A NULL amount leaves element 4 out, while a stored amount of 0 is still sent.
        if (!s.IsNull(5)) acqlog::TLogRecordBuilder::Money(r.Root(), 4, s.Int(5), s.Text(6));
        acqlog::TLogRecordBuilder::Put(r.Root(), 5, ElementValue(static_cast<int32_t>(s.Int(1))));
        r.Text(6, s.Text(7));
        r.Number(7, s.Int(8));
        r.Text(8, s.Text(9));
        r.Number(9, s.Int(10));
        r.Number(10, s.Int(11));
        r.Number(11, s.Int(12));
        r.Text(12, s.Text(13));
        r.Text(13, s.Text(3));
        r.Text(14, s.Text(14));
        r.Text(15, s.Text(15));
        made = r.Finish();
    });
    return made ? std::move(*made) : acqlog::Gone(id);
}

// Works as PresentAcqAudit does, with a second query for the entry's order lines. Here the action
// is element 1, and the account number moves to 3.
TBERValue PresentAcqTransLog(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::optional<TBERValue> made;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureAcqLogTables(db);
        const std::string sql = std::string("SELECT ") + acqlog::kLogColumns + " FROM acq_translog WHERE id = ?";
        TStatement s(db, sql.c_str());
        s.Bind(1, id);
        if (!s.Step()) return;
        acqlog::TLogRecordBuilder r(56);
        acqlog::TLogRecordBuilder::Put(r.Root(), 1, ElementValue(static_cast<int32_t>(s.Int(1))));
        r.Stamp(2, s.Text(0));
        r.Text(3, s.Text(2));
        r.Text(4, s.Text(3));
        r.Number(5, s.Int(4));
        r.Text(6, s.Text(5));
        r.Number(7, s.Int(6));
        r.Number(8, s.Int(7));
        r.Number(9, s.Int(8));
        r.Number(10, s.Int(9));
        r.Text(11, s.Text(10));
        r.Number(12, s.Int(11));
        r.Text(13, s.Text(12));
        r.Text(14, s.Text(13));
        r.Text(15, s.Text(14));
        r.Text(16, s.Text(15));
        r.Text(17, s.Text(16));
        r.Text(18, s.Text(17));
        // Absent when the change had no request status before.
        if (!s.IsNull(18))
            acqlog::TLogRecordBuilder::Put(r.Root(), 19, ElementValue(static_cast<int32_t>(s.Int(18))));
        r.Text(20, s.Text(19));
        // Each order line becomes its own element 21 on the root, holding the order number as 22,
        // the line as 23 and, if money was stored, the amount as 24. The line number is written
        // even when it is 0.
        TStatement pairs(db, "SELECT po_id, line, amount, currency FROM acq_translog_pairs WHERE log = ?"
                             " ORDER BY position");
        pairs.Bind(1, id);
        while (pairs.Step()) {
            auto pair = acqlog::TLogRecordBuilder::New(21);
            acqlog::TLogRecordBuilder::Put(pair.get(), 22, ElementValue(pairs.Text(0)));
            acqlog::TLogRecordBuilder::Put(pair.get(), 23, ElementValue(static_cast<int32_t>(pairs.Int(1))));
            if (!pairs.IsNull(2)) acqlog::TLogRecordBuilder::Money(pair.get(), 24, pairs.Int(2), pairs.Text(3));
            r.Root()->AddElement(std::move(pair));
        }
        // Tags 22 to 24 belong to the parts of an order line, so the root's own elements go on at
        // 25.
        r.Text(25, s.Text(20));
        if (!s.IsNull(21))
            acqlog::TLogRecordBuilder::Put(r.Root(), 26, ElementValue(static_cast<int32_t>(s.Int(21))));
        r.Text(27, s.Text(22));
        r.Text(28, s.Text(23));
        made = r.Finish();
    });
    return made ? std::move(*made) : acqlog::Gone(id);
}

}  // namespace halvex::server
