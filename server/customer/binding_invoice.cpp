/*
 * Stores a binding invoice sent as tagged elements, or refuses it, and answers both ways with the
 * same acquisitions response. SaveBindingInvoice unpacks the elements into a TSavedInvoice, checks
 * its identity and the binding fund of its list, and opens a transaction only after the last
 * check, so that header, lines, flag and list status are written together. The element readers and
 * NextRow are shared with the list saves. The one piece of state held in memory is a mutex-guarded
 * test failure, which the save itself does not consult.
 */
#include "server/customer/binding.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/circulation/circ_search_support.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "server/customer/binding_internal.h"

namespace halvex::server {

using namespace binding_detail;

// --- saving an invoice -------------------------------------------------------

namespace {

namespace bwt = ber_tables;

constexpr int kInvoiceAcquisitions = 4;
constexpr int kInvoiceAddResponse = 1;
// Asks rather than refuses for good: the same invoice passes the allowance test once its qualifier
// carries the override. A disabled fund has no such answer.
constexpr int kInvoiceConfirm = 18001;
constexpr int kInvoiceFundDisabled = 3216;
constexpr int kInvoiceRefused = 1044;
// Kinds for field 5 of the fund failure record.
enum : int64_t { kInvoiceFailDisabled = 0, kInvoiceFailConfirm = 3 };

// The invoice as sent, before any look at the database. An element that was not sent leaves its
// default; an empty InvoiceId is refused later, an empty Currency is filled in.
struct TSavedInvoice {
    std::string InvoiceId, ListId, Currency;
    int64_t Binder = 0, Status = 0;
    bool AutoPayment = false;
    std::vector<TInvoiceLine> Lines;
};

// An invoice carries its currency as a unit, where a list sends plain text. Content of another
// kind gives an empty code.
std::string SavedCurrency(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    if (!content.IsPresent() || content.GetChoice() != 1) return "";
    TIntUnitRecord record = IntUnitFromBER(content.GetAlternative());
    return TCurrencyUnit(&record).GetCurrencyCode();
}

bool SavedFlag(const TBERValue& element)
{
    const TBERValue& content = SlotOf(element, 3);
    return content.IsPresent() && content.GetChoice() == -1 && content.GetAlternative().GetBool();
}

// A repeated tag overwrites the earlier value, except 28, which adds one attribute charge each
// time. The numbers hold for invoice lines alone: 30 is a charge's amount here but a copy's
// correction in ReadSavedCopy.
TInvoiceLine ReadSavedInvoiceLine(const TBERValue::TItems& elements)
{
    TInvoiceLine line;
    for (const TBERValue& e : elements) switch (SavedTag(e)) {
        case 14: line.OrderId = SavedText(e); break;
        case 15: line.LineNumber = SavedInt(e); break;
        case 17: line.Title = SavedText(e); break;
        case 18: line.Location = SavedInt(e); break;
        case 19: line.Type = SavedInt(e); break;
        case 20: line.Country = SavedText(e); break;
        case 21: line.Size = SavedInt(e); break;
        case 22: line.Colour = SavedInt(e); break;
        case 23: line.Sheets = SavedInt(e); break;
        case 24: line.SheetPrice = SavedMoney(e); break;
        case 25: line.Charge = SavedMoney(e); break;
        case 26: line.Correction = SavedMoney(e); break;
        case 28:
            if (const TBERValue::TItems* charge = SavedChildren(e)) {
                // Reset for each charge, so one sent without an amount is kept as 0. Attribute 7
                // with 1.50 becomes the pair (7, 150).
                int64_t attribute = 0, amount = 0;
                for (const TBERValue& c : *charge) {
                    if (SavedTag(c) == 29) attribute = SavedInt(c);
                    if (SavedTag(c) == 30) amount = SavedMoney(c);
                }
                line.Attributes.emplace_back(attribute, amount);
            }
            break;
        default: break;
        }
    return line;
}

// An absent invoice comes back empty and then fails the invoice id test. Lines keep the order
// sent, which gives them their stored numbers.
TSavedInvoice ReadSavedInvoice(const TBERValue& invoice)
{
    TSavedInvoice saved;
    if (!invoice.IsPresent()) return saved;
    for (const TBERValue& e : invoice.Items()) switch (SavedTag(e)) {
        case 2: saved.InvoiceId = SavedText(e); break;
        case 3: saved.Binder = SavedInt(e); break;
        case 4: saved.ListId = SavedText(e); break;
        case 5: saved.Status = SavedInt(e); break;
        case 6: saved.Currency = SavedCurrency(e); break;
        case 9: saved.AutoPayment = SavedFlag(e); break;
        case 12:
            if (const TBERValue::TItems* line = SavedChildren(e)) saved.Lines.push_back(ReadSavedInvoiceLine(*line));
            break;
        default: break;
        }
    return saved;
}

// (4,35) in the .24.2 qualifier: the user confirmed the fund warnings.
bool InvoiceOverride(const TBERValue& qualifier)
{
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != "1.2.840.10003.10.1000.24.2" ||
        qualifier.GetEncoding() != 0 || qualifier.IsRawContent())
        return false;
    // The first element 35 decides; later ones are not read.
    for (const TBERValue& e : qualifier.GetContent().Items())
        if (SavedTag(e) == 35) return SavedFlag(e) || SavedText(e) == "true" || SavedText(e) == "1";
    return false;
}

TBERValue InvoiceAddResponse(TBERValue body)
{
    TBERValue reply = TBERValue::Sequence(bwt::PrivatePDU);
    reply[1] = TBERValue::Choice(kInvoiceAcquisitions, TBERValue::Choice(kInvoiceAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// A 1 in slot 0 marks a refusal where a stored invoice has 0. Slot 3 stays absent unless a fund
// failure is given.
TBERValue InvoiceRefusal(int condition, const std::string& text, std::vector<TBERValue> failures = {})
{
    TBERValue body = TBERValue::Sequence(bwt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    if (!failures.empty()) body[3] = TBERValue::SequenceOf(std::move(failures));
    return InvoiceAddResponse(std::move(body));
}

// The failure of the invoice's fund, naming the orders its lines come from.
TBERValue InvoiceFundFailure(const TSavedInvoice& invoice, int64_t account, const std::string& name,
                             const std::string& number, int64_t kind, int64_t needed)
{
    TBERValue record = TBERValue::Sequence(bwt::T268);
    std::vector<TBERValue> pairs;
    // Several invoice lines can come from one order line, which is named once: 5590/1, 5590/1 and
    // 5590/2 give two pairs. An order id that is not a number goes in as -1.
    std::set<std::pair<int64_t, int64_t>> named;
    for (const TInvoiceLine& line : invoice.Lines) {
        const int64_t order = BindingNumber(line.OrderId).value_or(-1);
        if (!named.insert({order, line.LineNumber}).second) continue;
        TBERValue pair = TBERValue::Sequence(bwt::T267);
        pair[0] = TBERValue::Integer(order);
        pair[1] = TBERValue::Integer(line.LineNumber);
        pairs.push_back(std::move(pair));
    }
    circ_wire::F(record, bwt::T268, 1) = TBERValue::SequenceOf(std::move(pairs));
    circ_wire::F(record, bwt::T268, 2) = TBERValue::Integer(account);
    circ_wire::F(record, bwt::T268, 3) = TBERValue::Text(name);
    circ_wire::F(record, bwt::T268, 4) = TBERValue::Text(number);
    circ_wire::F(record, bwt::T268, 5) = TBERValue::Integer(kind);
    // A disabled fund passes 0 and gets no amount. Otherwise this is the excess: a total of 12000
    // against an allowance of 10000 gives 2000, or 20.00.
    if (needed > 0) circ_wire::F(record, bwt::T268, 6) = ProtocolMoney(needed, invoice.Currency);
    return record;
}

}  // namespace

namespace {

std::mutex& InvoiceSaveFailureGuard()
{
    static std::mutex guard;
    return guard;
}

// Hands out the shared value itself, so hold InvoiceSaveFailureGuard for as long as the reference
// is used.
std::optional<TBindingInvoiceSaveFailure>& InvoiceSaveFailure()
{
    static std::optional<TBindingInvoiceSaveFailure> failure;
    return failure;
}

}  // namespace

// The value stays until the next call here, as reading does not use it up; std::nullopt clears it.
void SetBindingInvoiceSaveFailure(std::optional<TBindingInvoiceSaveFailure> failure)
{
    const std::lock_guard<std::mutex> lock(InvoiceSaveFailureGuard());
    InvoiceSaveFailure() = std::move(failure);
}

// The copy is made while the lock is still held, so the caller can use it even if another thread
// then sets a new failure.
std::optional<TBindingInvoiceSaveFailure> BindingInvoiceSaveFailure()
{
    const std::lock_guard<std::mutex> lock(InvoiceSaveFailureGuard());
    return InvoiceSaveFailure();
}

bool IsBindingInvoiceDatabase(const std::string& name) { return IsDatabaseNamed(name, {kInvoiceDatabase}); }

// A return inside the lambda leaves just the lambda: reply is already set and the log line still
// follows. The two refusals before it touch no table and are not logged.
TBERValue SaveBindingInvoice(TCatalogue& catalogue, int action, const std::string& recordId, const TBERValue& invoice,
                             const TBERValue& qualifier, const std::string& user,
                             const std::function<void(const std::string&)>& log)
{
    if (action != 1 && action != 2)
        return InvoiceRefusal(kInvoiceRefused, "action " + std::to_string(action) + " is not supported");
    TSavedInvoice saved = ReadSavedInvoice(invoice);
    if (saved.InvoiceId.empty()) return InvoiceRefusal(kInvoiceRefused, "An invoice needs its invoice id");
    const bool confirmed = InvoiceOverride(qualifier);
    int64_t total = 0;
    for (const TInvoiceLine& line : saved.Lines) total += LineTotal(line);
    TBERValue reply;
    int64_t row = -1;
    bool stored = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBindingTables(db);
        if (action == 2) {
            // A record id that is not a number becomes -1 and is refused like an unknown one. The
            // statement named stored hides the outer flag within this block.
            row = BindingNumber(recordId).value_or(-1);
            TStatement stored(db, "SELECT currency FROM binding_invoices WHERE id = ?");
            stored.Bind(1, row);
            if (row <= 0 || !stored.Step()) {
                reply = InvoiceRefusal(kInvoiceRefused, "Binding invoice " + recordId + " does not exist");
                return;
            }
            // The stored currency is needed for the amount in a fund failure.
            if (saved.Currency.empty()) saved.Currency = stored.Text(0);
        } else {
            // An invoice id is unique per binder, so two binders may use the same one, while an
            // insert sent twice is refused the second time.
            TStatement taken(db, "SELECT 1 FROM binding_invoices WHERE invoice_id = ? AND binder = ?");
            taken.Bind(1, saved.InvoiceId).Bind(2, saved.Binder);
            if (taken.Step()) {
                reply = InvoiceRefusal(kInvoiceRefused, "Invoice " + saved.InvoiceId + " exists for binder " +
                                                            std::to_string(saved.Binder));
                return;
            }
            // The list's currency is the next choice; USD is used when no list has this id.
            if (saved.Currency.empty()) {
                TStatement list(db, "SELECT currency FROM binding_lists WHERE list_id = ?");
                list.Bind(1, saved.ListId);
                saved.Currency = list.Step() ? list.Text(0) : "USD";
            }
        }
        // A list without a row here has no fund limit, and its invoice goes straight on to be
        // stored.
        TStatement fund(db, "SELECT account, name, number, allowance, enabled FROM binding_invoice_funds"
                            " WHERE list_id = ?");
        fund.Bind(1, saved.ListId);
        if (fund.Step()) {
            // Tested before the allowance and without regard to confirmed, so the override does
            // not help against a disabled fund.
            if (fund.Int(4) == 0) {
                reply = InvoiceRefusal(kInvoiceFundDisabled, "The invoice's binding fund cannot be charged",
                                       {InvoiceFundFailure(saved, fund.Int(0), fund.Text(1), fund.Text(2),
                                                           kInvoiceFailDisabled, 0)});
                return;
            }
            // A total equal to the allowance passes: 10000 against 10000 is stored, 10001 asks.
            if (total > fund.Int(3) && !confirmed) {
                reply = InvoiceRefusal(kInvoiceConfirm, "The invoice goes beyond its binding fund's allowance",
                                       {InvoiceFundFailure(saved, fund.Int(0), fund.Text(1), fund.Text(2),
                                                           kInvoiceFailConfirm, total - fund.Int(3))});
                return;
            }
        }
        // Opened after the last refusal, so the returns above leave no transaction behind.
        TTransaction transaction(db);
        if (action == 1) {
            row = NextRow(db, "binding_invoices");
            TStatement(db, "INSERT INTO binding_invoices VALUES(?, ?, ?, ?, ?, ?)")
                .Bind(1, row)
                .Bind(2, saved.InvoiceId)
                .Bind(3, saved.Binder)
                .Bind(4, saved.ListId)
                .Bind(5, saved.Status)
                .Bind(6, saved.Currency)
                .Run();
        } else {
            // Of the header row a replace changes the status alone; invoice id, binder, list and
            // currency stay as first stored. Lines and attributes are deleted and written anew, so
            // a line left out of the sent invoice is gone.
            TStatement(db, "UPDATE binding_invoices SET status = ? WHERE id = ?").Bind(1, saved.Status).Bind(2, row).Run();
            TStatement(db, "DELETE FROM binding_invoice_lines WHERE invoice = ?").Bind(1, row).Run();
            TStatement(db, "DELETE FROM binding_invoice_line_attributes WHERE invoice = ?").Bind(1, row).Run();
        }
        int64_t number = 0;
        for (const TInvoiceLine& line : saved.Lines) {
            ++number;
            TStatement(db, "INSERT INTO binding_invoice_lines VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(1, row)
                .Bind(2, number)
                .Bind(3, line.OrderId)
                .Bind(4, line.LineNumber)
                .Bind(5, line.Title)
                .Bind(6, line.Location)
                .Bind(7, line.Type)
                .Bind(8, line.Country)
                .Bind(9, line.Size)
                .Bind(10, line.Colour)
                .Bind(11, line.Sheets)
                .Bind(12, line.SheetPrice)
                .Bind(13, line.Charge)
                .Bind(14, line.Correction)
                .Run();
            int64_t position = 0;
            for (const auto& [attribute, charge] : line.Attributes)
                TStatement(db, "INSERT INTO binding_invoice_line_attributes VALUES(?, ?, ?, ?, ?)")
                    .Bind(1, row)
                    .Bind(2, number)
                    .Bind(3, ++position)
                    .Bind(4, attribute)
                    .Bind(5, charge)
                    .Run();
        }
        // OR REPLACE, because the deletes above leave the flag row of the earlier save in place.
        TStatement(db, "INSERT OR REPLACE INTO binding_invoice_flags VALUES(?, ?)")
            .Bind(1, row)
            .Bind(2, int64_t{saved.AutoPayment ? 1 : 0})
            .Run();
        // Belongs in this transaction, so that a list does not become Invoiced without its
        // invoice. It runs for a replace too; an unknown list id matches no row.
        TStatement(db, "UPDATE binding_lists SET status = 5 WHERE list_id = ?").Bind(1, saved.ListId).Run();
        transaction.Commit();
        stored = true;
        TBERValue body = TBERValue::Sequence(bwt::T270);
        body[0] = TBERValue::Integer(0);
        // The row id goes back as the record id that a later replace has to name.
        body[1] = TBERValue::Integer(row);
        body[4] = TBERValue::Text(action == 1 ? "Record inserted" : "Record replaced");
        reply = InvoiceAddResponse(std::move(body));
    });
    if (log)
        log(user + (!stored ? " was refused binding invoice " : action == 1 ? " inserted binding invoice "
                                                                             : " replaced binding invoice ") +
            saved.InvoiceId + " with " + std::to_string(saved.Lines.size()) + " lines" +
            (confirmed ? " confirmed" : ""));
    return reply;
}

}  // namespace halvex::server
