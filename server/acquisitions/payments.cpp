/*
 * Keeps payment vouchers in SQLite and answers searches, presents and change requests for them as
 * BER values. A change enters through ReplyImpl, is decided in Modify and written by StoreVoucher,
 * which keeps the voucher's body as an encoded blob and, beside it, flat rows of what it pays and
 * which credits it applies. Presents decode the blob and add paid sums, copies and the vendor's
 * open credits, while the list of payable invoices is worked out from the flat rows. All database
 * work runs inside the catalogue's WithDatabase and starts with EnsurePayments, which creates the
 * tables and their demo rows on first use. The tables hold money as whole hundredths and days as
 * yyyymmdd integers.
 */
#include "server/acquisitions/payments.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_encoded.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "server/acquisitions/customer_pay.h"
#include "server/acquisitions/invoices.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the library is built in unity batches.
namespace payment_desk {

// ReplyImpl answers only a private PDU with subsystem 4 and operation 4; WrapReply nests the
// answer under subsystem 4 and then choice 1.
constexpr int kAcquisitions = 4;
constexpr int kAddResponse = 1;
constexpr int kAddVoucher = 4;
// The action numbers a request carries. Any other number, 3 among them, is refused by Modify, but
// only after the voucher was found and its lock checked.
enum : int { kAdd = 0, kUpdate = 1, kDelete = 2, kRelease = 4 };

// SearchVouchersImpl has a case for each of these attributes, SearchInvoicesForPaymentImpl takes
// kUseVendor alone. A new attribute needs its own SQL in that switch, or the search throws.
constexpr int kUseVoucherId = 5010, kUseInvoice = 5002, kUseVendor = 5057, kUseAccession = 5081,
              kUseMadeDay = 5082, kUseStatus = 5083, kUsePayerMonth = 5084, kUsePaymentOrder = 5092;

// Condition numbers of this desk's own refusals. Fund conditions are not among them:
// CheckFundCharges returns those and Modify passes them on unchanged.
constexpr int kDiagLocked = 2;
constexpr int kDiagNoVoucher = 14;
constexpr int kDiagRefused = 224;
constexpr int kDiagIdTaken = 3101;
// The stand-in's own: a voucher approved, paid or cancelled stays.
constexpr int kDiagVoucherClosed = 3102;

// Request slots and payment body slots (0-based, as the client builds them).
enum : size_t { kRqAction = 0, kRqVoucher, kRqConfirmed, kRqPayment, kRqReason };
// A slot is one less than the tag given in brackets in the comments: the payment [5] of an account
// entry is slot 4. SlotOf and operator[] take slots, while the circ_wire helpers take tags, so the
// two must not be mixed. The order here has to follow the T300 table.
enum : size_t {
    kBdVoucher = 0, kBdVendor, kBdDate, kBdPrefix, kBdAccession, kBdPayments, kBdNotes, kBdSAP, kBdPayerDate,
    kBdRate, kBdStatus,
};
// Slots of a credit (T295). The element has two uses: inside a voucher's account entry kCrAmount
// is what the voucher applies, in a vendor's list of credits it is the credit's whole amount, with
// kCrUsed beside it.
enum : size_t { kCrRecord = 0, kCrId, kCrDate, kCrAmount, kCrUsed, kCrAccount };

// Describes the body blob of the vouchers table. StoreVoucher encodes with it and VoucherRecord
// decodes with it, so a change of the T300 layout also concerns the bodies already stored.
const TTagEntry kPaymentBodyEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T300, nullptr, 0, 0};

// The statuses that refuse a delete. A voucher sent without a status is stored with 0 and can be
// deleted, like the pending ones with status 1.
bool IsClosedStatus(int64_t status) { return status == 4 || status == 7 || status == 8; }

int64_t Hundredths(const TBERValue& money)
{
    if (!money.IsPresent()) return 0;
    TIntUnitRecord record = IntUnitFromBER(money);
    TCurrencyUnit unit(&record);
    return unit.GetValue().Rescaled(2).Digits;
}

std::string CurrencyOf(const TBERValue& money)
{
    TIntUnitRecord record = IntUnitFromBER(money);
    TCurrencyUnit unit(&record);
    return unit.GetCurrencyCode();
}

// The way back from Hundredths: 1250 and "USD" give the element for 12.50 USD, the 2 being the
// number of decimal places.
TBERValue VoucherMoney(int64_t hundredths, const std::string& currency)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

// yyyymmdd of a protocol DateTime; 0 when there is none.
int64_t DayOf(const TBERValue& dateTime)
{
    if (!dateTime.IsPresent() || !SlotOf(dateTime, 0).IsPresent()) return 0;
    const TBERValue& date = SlotOf(SlotOf(dateTime, 0), 0);
    const TBERValue& monthAndDay = SlotOf(date, 1);
    if (!monthAndDay.IsPresent()) return SlotOf(date, 0).GetInt() * 10000;
    const TBERValue& md = monthAndDay.GetAlternative();
    return SlotOf(date, 0).GetInt() * 10000 + SlotOf(md, 0).GetInt() * 100 + SlotOf(md, 1).GetInt();
}

// Splits a yyyymmdd number into the nested date element: 20260412 gives year 2026 (day / 10000),
// month 4 (day / 100 % 100) and day 12 (day % 100). The parts are not checked, so 0 gives a date
// of zeros, which PresentInvoicesForPaymentImpl uses as a filler.
TBERValue VoucherDay(int64_t day)
{
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(day / 100 % 100);
    monthAndDay[1] = TBERValue::Integer(day % 100);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(day / 10000);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    return result;
}

// An absent slot reads as an empty string, so a caller cannot tell it from an empty text that was
// sent; Modify refuses both alike for the voucher id of a new voucher.
std::string BodyText(const TBERValue& body, size_t slot)
{
    const TBERValue& value = SlotOf(body, slot);
    return value.IsPresent() ? value.GetText() : std::string();
}
// The caller picks what an absent slot means: -1 for ids, accounts and the action, 0 for the
// status.
int64_t BodyInt(const TBERValue& body, size_t slot, int64_t absent)
{
    const TBERValue& value = SlotOf(body, slot);
    return value.IsPresent() ? value.GetInt() : absent;
}

// --- replies -------------------------------------------------------------------------------

TBERValue Done(int64_t id, const std::string& text)
{
    // A success reply: result 0, then the record number and the text. A negative id and an empty
    // text are left out, which is how a release that found no voucher still answers with a plain
    // success.
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    if (id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[4] = TBERValue::Text(text);
    return body;
}

// A refusal: result 1 with one diagnostic. failures is filled only for fund refusals, where it
// carries what CheckFundCharges reported; an empty list is left out altogether.
TBERValue Refused(int condition, const std::string& text, std::vector<TBERValue> failures = {})
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    if (!failures.empty()) body[3] = TBERValue::SequenceOf(std::move(failures));
    return body;
}

// Puts the answer into the same nesting as the request. The request's first element, when there is
// one, is copied back into the reply.
TBERValue WrapReply(const TBERValue& privatePdu, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kAcquisitions, TBERValue::Choice(kAddResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// --- the tables ------------------------------------------------------------------------------

struct TPaidPart {
    // Empty when the body pays accounts directly, without any invoice.
    std::string Invoice;
    // Order and line stay -1 when the part pays an invoice's own fees or taxes, or no invoice at
    // all. PayableLines relies on this: a stored row with order_id -1 tells it that the invoice
    // was paid as a whole.
    int64_t Order = -1;
    int64_t Line = -1;
    // -1 stands for an entry without a real account. ChargesOf leaves such a part out and
    // OnTheirAccounts tries to spread it over the invoice line's accounts.
    int64_t Account = -1;
    int64_t Amount = 0;  // hundredths
};

// What a body pays, part by part, and the applied amounts of credits by credit record.
void WalkPayments(const TBERValue& body, std::vector<TPaidPart>& parts, std::map<int64_t, int64_t>& applied)
{
    // Handles one list of account entries, wherever in the body it hangs; the caller supplies the
    // invoice, order and line it belongs to. Only slot 4, the payment, is counted, so a body whose
    // entries carry just an amount must pass through WithPaymentsShown first.
    auto accounts = [&](const TBERValue& list, const std::string& invoice, int64_t order, int64_t line) {
        if (!list.IsPresent()) return;
        for (const TBERValue& entry : list.Items()) {
            parts.push_back({invoice, order, line, BodyInt(entry, 0, -1), Hundredths(SlotOf(entry, 4))});
            // The same credit may be applied by several entries, so the amounts add up under its
            // record number; StoreVoucher then writes one row for each credit.
            if (const TBERValue& credits = SlotOf(entry, 3); credits.IsPresent())
                for (const TBERValue& credit : credits.Items())
                    applied[BodyInt(credit, kCrRecord, -1)] += Hundredths(SlotOf(credit, kCrAmount));
        }
    };
    const TBERValue& payments = SlotOf(body, kBdPayments);
    if (!payments.IsPresent()) return;
    // Choice 2 is a plain list of account entries without invoices; the other form, read below, is
    // a list of invoices.
    if (payments.GetChoice() == 2) {
        accounts(payments.GetAlternative(), "", -1, -1);
        return;
    }
    for (const TBERValue& invoice : payments.GetAlternative().Items()) {
        const std::string number = BodyText(invoice, 0);
        accounts(SlotOf(invoice, 1), number, -1, -1);
        accounts(SlotOf(invoice, 3), number, -1, -1);
        // Of a line detail, slot 3 holds the fees, 4 the items and 5 the taxes. All three become
        // parts of the same order and line.
        if (const TBERValue& details = SlotOf(invoice, 2); details.IsPresent())
            for (const TBERValue& detail : details.Items())
                for (size_t slot : {size_t(3), size_t(4), size_t(5)})
                    accounts(SlotOf(detail, slot), number, BodyInt(detail, 0, -1), BodyInt(detail, 1, -1));
    }
}

// The body as it is kept and presented: every account entry sent without
// its payment [5] shows its amount [3] as paid, so the client reads back
// what the voucher pays.
TBERValue WithPaymentsShown(TBERValue body)
{
    // Fills only what is absent: a payment that was sent stays as it is, even when it is zero or
    // differs from the amount. Running it twice therefore changes nothing.
    auto fill = [](TBERValue& list) {
        if (!list.IsPresent()) return;
        for (TBERValue& entry : list.Items())
            if (!SlotOf(entry, 4).IsPresent() && SlotOf(entry, 2).IsPresent()) entry[4] = entry[2];
    };
    if (!SlotOf(body, kBdPayments).IsPresent()) return body;
    TBERValue& payments = body[kBdPayments].GetAlternative();
    if (body[kBdPayments].GetChoice() == 2) {
        fill(payments);
        return body;
    }
    for (TBERValue& invoice : payments.Items()) {
        // SlotOf is asked before each operator[], so that looking for a list does not touch an
        // element that has none.
        for (size_t slot : {size_t(1), size_t(3)})
            if (SlotOf(invoice, slot).IsPresent()) fill(invoice[slot]);
        if (!SlotOf(invoice, 2).IsPresent()) continue;
        for (TBERValue& detail : invoice[2].Items())
            for (size_t slot : {size_t(3), size_t(4), size_t(5)})
                if (SlotOf(detail, slot).IsPresent()) fill(detail[slot]);
    }
    return body;
}

// Account -> hundredths the body pays; an entry without an account
// charges no fund.
std::map<int64_t, int64_t> ChargesOf(const TBERValue& body)
{
    // WithPaymentsShown comes first because a client may send amounts without payments, which
    // WalkPayments would count as 0 and so charge nothing. Several entries on one account are
    // summed, as the fund check needs one figure for each account: 2500 and 150 on account 2 give
    // 2650.
    std::vector<TPaidPart> parts;
    std::map<int64_t, int64_t> applied;
    WalkPayments(WithPaymentsShown(body), parts, applied);
    std::map<int64_t, int64_t> charges;
    for (const TPaidPart& part : parts)
        if (part.Account != -1) charges[part.Account] += part.Amount;
    return charges;
}

// Declared ahead because EnsurePayments loads the demo in the same transaction that creates the
// tables.
void AddDemoPayments(sqlite3* db);

// Creates the four tables on first use. Only the vouchers table is looked for, so it stands for
// the other three: they must be created together with it, and a table or column added here does
// not reach a database that already has vouchers. It may open a transaction, so it has to run
// before the caller opens one.
void EnsurePayments(sqlite3* db)
{
    // Asked before every voucher presented: a look-up in the loaded schema,
    // not a statement prepared each time.
    if (sqlite3_table_column_metadata(db, "main", "vouchers", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) ==
        SQLITE_OK)
        return;
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE vouchers(id INTEGER PRIMARY KEY, voucher TEXT NOT NULL UNIQUE, vendor INTEGER NOT NULL, "
               "status INTEGER NOT NULL, accession TEXT NOT NULL, payer_month TEXT NOT NULL, "
               "made INTEGER NOT NULL, body BLOB NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE voucher_payments(voucher_id INTEGER NOT NULL, invoice TEXT NOT NULL, "
               "order_id INTEGER NOT NULL, line_number INTEGER NOT NULL, account INTEGER NOT NULL, "
               "amount INTEGER NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE credits(id INTEGER PRIMARY KEY, number TEXT NOT NULL UNIQUE, vendor INTEGER NOT NULL, "
               "type INTEGER NOT NULL, currency TEXT NOT NULL, amount INTEGER NOT NULL, used INTEGER NOT NULL, "
               "account INTEGER NOT NULL, status INTEGER NOT NULL, made INTEGER NOT NULL, expires INTEGER NOT NULL, "
               "frozen INTEGER NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE voucher_credits(voucher_id INTEGER NOT NULL, credit_id INTEGER NOT NULL, "
               "amount INTEGER NOT NULL)")
        .Run();
    // Kept inside the transaction, so that the tables are not committed without their demo rows;
    // once vouchers exists the demo is not tried again.
    AddDemoPayments(db);
    transaction.Commit();
}

// Used amounts are the server's own: the sum of what the stored vouchers apply.
void RecountCredits(sqlite3* db)
{
    // Counts afresh from voucher_credits instead of adding and subtracting, so storing, changing
    // and deleting a voucher need no arithmetic of their own. MIN keeps used from going above the
    // credit's amount: 1200 applied to a credit of 1000 shows 1000. A credit no voucher applies
    // goes back to 0. It must run after the rows of voucher_credits have changed.
    TStatement(db,
               "UPDATE credits SET used = MIN(amount, COALESCE((SELECT SUM(amount) FROM voucher_credits "
               "WHERE credit_id = credits.id), 0))")
        .Run();
}

// A part on the placeholder account (-1) pays on its invoice line's
// accounts by their percents, the last one taking what the cut leaves, so
// the parts still add up to the cent.
std::vector<TPaidPart> OnTheirAccounts(sqlite3* db, int64_t vendor, const std::vector<TPaidPart>& parts)
{
    // Percents are whole numbers with 1000000 for the whole. A part of 1000 on three accounts of
    // 333333, 333333 and 333334 gives 333 and 333 by the rounding down, and the last takes the
    // remaining 334.
    std::vector<TPaidPart> placed;
    for (const TPaidPart& part : parts) {
        // Only a part without an account but with an invoice is looked up. A part that names its
        // account, or pays no invoice, is passed on as it is.
        const auto accounts = part.Account == -1 && !part.Invoice.empty()
                                  ? InvoiceLineAccounts(db, vendor, part.Invoice, part.Order, part.Line)
                                  : std::vector<std::pair<int64_t, int64_t>>{};
        if (accounts.empty()) {
            // With no accounts known for the line the part is kept on account -1, so its amount
            // still counts as paid on the invoice.
            placed.push_back(part);
            continue;
        }
        int64_t left = part.Amount;
        for (size_t i = 0; i < accounts.size(); ++i) {
            TPaidPart share = part;
            share.Account = accounts[i].first;
            share.Amount = i + 1 == accounts.size() ? left : part.Amount * accounts[i].second / 1000000;
            left -= share.Amount;
            placed.push_back(share);
        }
    }
    return placed;
}

// Writes a voucher and everything derived from it, for a new id as well as for an existing one. It
// opens no transaction, so the caller has to hold one: the row, its payments, its credits and the
// recount belong together. made is passed in because an update must keep the day the voucher was
// first stored.
void StoreVoucher(sqlite3* db, int64_t id, const TBERValue& sent, int64_t made)
{
    const TBERValue body = WithPaymentsShown(sent);
    std::vector<TPaidPart> parts;
    std::map<int64_t, int64_t> applied;
    WalkPayments(body, parts, applied);
    const std::string payer = BodyText(body, kBdPayerDate);
    // REPLACE also removes another row that has the same voucher text, because that column is
    // UNIQUE, and would leave that voucher's payment and credit rows behind. Modify therefore
    // looks the text up before it calls this.
    TStatement(db,
               "INSERT OR REPLACE INTO vouchers(id, voucher, vendor, status, accession, payer_month, made, body) "
               "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, BodyText(body, kBdVoucher))
        .Bind(3, BodyInt(body, kBdVendor, -1))
        .Bind(4, BodyInt(body, kBdStatus, 0))
        .Bind(5, BodyText(body, kBdAccession))
        .Bind(6, payer.substr(0, 6))
        .Bind(7, made)
        .BindBlob(8, EncodeValue(body, kPaymentBodyEntry))
        .Run();
    // The flat rows are rebuilt from the body on each store. Without these deletes an update would
    // leave the old payments beside the new ones and count them twice.
    TStatement(db, "DELETE FROM voucher_payments WHERE voucher_id = ?").Bind(1, id).Run();
    TStatement(db, "DELETE FROM voucher_credits WHERE voucher_id = ?").Bind(1, id).Run();
    // The split over accounts goes into the flat rows only; the stored body keeps the entries as
    // they were sent.
    for (const TPaidPart& part : OnTheirAccounts(db, BodyInt(body, kBdVendor, -1), parts))
        TStatement(db,
                   "INSERT INTO voucher_payments(voucher_id, invoice, order_id, line_number, account, amount) "
                   "VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, part.Invoice)
            .Bind(3, part.Order)
            .Bind(4, part.Line)
            .Bind(5, part.Account)
            .Bind(6, part.Amount)
            .Run();
    for (const auto& [credit, amount] : applied)
        TStatement(db, "INSERT INTO voucher_credits(voucher_id, credit_id, amount) VALUES(?, ?, ?)")
            .Bind(1, id)
            .Bind(2, credit)
            .Bind(3, amount)
            .Run();
    // Comes last, when this voucher's credit rows are in place; credits that an update no longer
    // applies are freed by it as well.
    RecountCredits(db);
}

// Finds the record number for a voucher text. The column is UNIQUE, so there is one match at most.
std::optional<int64_t> VoucherById(sqlite3* db, const std::string& voucher)
{
    TStatement find(db, "SELECT id FROM vouchers WHERE voucher = ?");
    find.Bind(1, voucher);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

// --- searching and presenting ---------------------------------------------------------------

bool IsDigits(const std::string& text)
{
    // At most 17 digits pass, which fit an int64_t, so std::stoll cannot throw on them. A sign, a
    // blank or an empty text fails. The lambda takes unsigned char because isdigit is undefined
    // for negative values.
    return !text.empty() && text.size() < 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Picks one SQL text with a single parameter for the attribute, then runs it. numeric decides how
// the term is bound: a text bound to a number column by way of std::stoll must be all digits, and
// a term that is not finds nothing instead of raising an error.
TRecordIds SearchVouchersImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    std::string sql;
    bool numeric = false;
    switch (query.Use) {
    case kUseVoucherId: sql = "SELECT id FROM vouchers WHERE voucher = ?"; break;
    case kUseInvoice:
        // One voucher may have many rows for the same invoice, so DISTINCT returns it once.
        sql = "SELECT DISTINCT voucher_id FROM voucher_payments WHERE invoice = ? ORDER BY voucher_id";
        break;
    case kUseAccession: sql = "SELECT id FROM vouchers WHERE accession = ?"; break;
    case kUsePayerMonth: sql = "SELECT id FROM vouchers WHERE payer_month = ?"; break;
    case kUseVendor: sql = "SELECT id FROM vouchers WHERE vendor = ?", numeric = true; break;
    case kUseStatus: sql = "SELECT id FROM vouchers WHERE status = ?", numeric = true; break;
    // The order window's way to the voucher paying its order.
    case kUsePaymentOrder:
        // The subselect serves the same end as DISTINCT: a voucher that pays several lines of the
        // order is found once.
        sql = "SELECT id FROM vouchers WHERE id IN (SELECT voucher_id FROM voucher_payments WHERE order_id = ?)";
        numeric = true;
        break;
    case kUseMadeDay:
        numeric = true;
        // Days are yyyymmdd integers, so comparing numbers compares dates: relation 4 with
        // 20260412 finds vouchers made on that day or later, relation 2 that day or earlier, any
        // other relation that day alone.
        sql = query.Relation == 4   ? "SELECT id FROM vouchers WHERE made >= ?"
              : query.Relation == 2 ? "SELECT id FROM vouchers WHERE made <= ?"
                                    : "SELECT id FROM vouchers WHERE made = ?";
        break;
    default: throw ESearchError(114, std::to_string(query.Use));
    }
    // The invoice query has no id column to sort by and already ends with its own ORDER BY.
    if (query.Use != kUseInvoice) sql += " ORDER BY id";
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePayments(db);
        TStatement find(db, sql.c_str());
        if (!numeric)
            find.Bind(1, query.Term);
        else if (IsDigits(query.Term))
            find.Bind(1, std::stoll(query.Term));
        else
            return;
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

// Reads its columns by position: id, number, currency, amount, used, account, made. Both queries
// that feed it must select them in this order. A date or used amount of 0 and an account of -1
// mean "none" and are left out of the element.
TBERValue CreditElement(TStatement& row)
{
    TBERValue credit = TBERValue::Sequence(bt::T295);
    credit[kCrRecord] = TBERValue::Integer(row.Int(0));
    credit[kCrId] = TBERValue::Text(row.Text(1));
    if (row.Int(6) > 0) credit[kCrDate] = VoucherDay(row.Int(6));
    credit[kCrAmount] = VoucherMoney(row.Int(3), row.Text(2));
    if (row.Int(4) > 0) credit[kCrUsed] = VoucherMoney(row.Int(4), row.Text(2));
    if (row.Int(5) != -1) credit[kCrAccount] = TBERValue::Integer(row.Int(5));
    return credit;
}

// In a voucher the previously paid sums of an invoice's fees and taxes ([9],
// [10]) and of a line's items, fees and taxes ([12]..[14]) are what this
// voucher paid on them; the client reads its paid figures from there.
TBERValue WithPaidSums(TBERValue body)
{
    // Only the invoice form, choice 1, has such sums; a voucher that pays accounts directly is
    // returned unchanged.
    if (!SlotOf(body, kBdPayments).IsPresent() || body[kBdPayments].GetChoice() != 1) return body;
    // Adds up the payments of a list and passes out the currency of the first one found; entries
    // without a payment count for nothing.
    const auto paid = [](const TBERValue& list, std::string& currency) {
        int64_t sum = 0;
        if (!list.IsPresent()) return sum;
        for (const TBERValue& entry : list.Items()) {
            const TBERValue& payment = SlotOf(entry, 4);
            if (!payment.IsPresent()) continue;
            sum += Hundredths(payment);
            if (currency.empty()) currency = CurrencyOf(payment);
        }
        return sum;
    };
    // Leaves a sum alone when the body already carries one, as the demo's shipment lines do with
    // their 0.00. A list without payments gives a sum of 0, written in USD because no payment
    // names a currency.
    const auto fill = [&](TBERValue& element, size_t listSlot, size_t sumSlot) {
        if (SlotOf(element, sumSlot).IsPresent() || !SlotOf(element, listSlot).IsPresent()) return;
        std::string currency;
        const int64_t sum = paid(element[listSlot], currency);
        element[sumSlot] = VoucherMoney(sum, currency.empty() ? "USD" : currency);
    };
    for (TBERValue& invoice : body[kBdPayments].GetAlternative().Items()) {
        // The list and the slot of its sum: V-8401 gets 5.00 for its invoice fee in slot 8 and, on
        // its line, 30.00 for items in slot 11, 2.00 for fees in 12 and 1.50 for taxes in 13.
        fill(invoice, 1, 8);
        fill(invoice, 3, 9);
        if (!SlotOf(invoice, 2).IsPresent()) continue;
        for (TBERValue& detail : invoice[2].Items()) {
            fill(detail, 4, 11);
            fill(detail, 3, 12);
            fill(detail, 5, 13);
        }
    }
    return body;
}

// The statements of a voucher's present, prepared once for each database and
// kept until it closes: a present of many vouchers spent most of its time
// preparing them again for every voucher. Used under the catalogue's lock;
// the table of databases has a lock of its own.
class TKeptStatement {
public:
    // Borrows the statement kept for this SQL text. Two live objects with the same database and
    // text would share one statement and disturb each other's rows, so nested uses need different
    // SQL.
    TKeptStatement(sqlite3* db, const char* sql) : statement_(Find(db, sql)) {}
    // Resets so that the next borrower starts from the beginning and no half-read statement keeps
    // a read open on the database after the present.
    ~TKeptStatement() { statement_.Reset(); }
    TKeptStatement(const TKeptStatement&) = delete;
    TKeptStatement& operator=(const TKeptStatement&) = delete;
    TStatement* operator->() { return &statement_; }
    TStatement& operator*() { return statement_; }

private:
    using TKept = std::map<std::string, std::unique_ptr<TStatement>>;

    // Guards the map of databases, not the statements: the guard is gone once Find returns, and
    // stepping a statement is covered by the catalogue's lock.
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    // Statements by connection and then by SQL text. The key is the connection's address, which a
    // later connection may get again, so an entry must not outlive its connection; Closing sees to
    // that.
    static std::map<sqlite3*, TKept>& Databases()
    {
        static std::map<sqlite3*, TKept> databases;
        return databases;
    }
    // Finalized as the database closes, before it checks for open statements.
    static int Closing(unsigned event, void*, void* db, void*)
    {
        if (event != SQLITE_TRACE_CLOSE) return 0;
        std::lock_guard guard(Lock());
        // Destroys the statements of this connection along with its entry. SQLite will not fully
        // close a connection that still has unfinalized statements.
        Databases().erase(static_cast<sqlite3*>(db));
        return 0;
    }
    static TStatement& Find(sqlite3* db, const char* sql)
    {
        std::lock_guard guard(Lock());
        auto [database, fresh] = Databases().try_emplace(db);
        // Done once, when the database is first seen. A connection has a single trace callback, so
        // another sqlite3_trace_v2 call on it would replace this one and the statements would no
        // longer be dropped at close.
        if (fresh) sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, &Closing, nullptr);
        // The reference stays good after the lock is released: std::map does not move its elements
        // when others are added, and the statement itself lives behind a unique_ptr.
        std::unique_ptr<TStatement>& statement = database->second[sql];
        if (!statement) statement = std::make_unique<TStatement>(db, sql);
        return *statement;
    }

    TStatement& statement_;
};

// What the vouchers of one present share, read once in its read transaction:
// a vendor's offered credits, an invoice's copies.
struct TPresentReads {
    // By vendor. An empty list is remembered too, so a vendor without credits is read once.
    std::map<int64_t, std::vector<TBERValue>> Credits;
    // By invoice number; nullopt records that the invoice has no lines to count, which saves
    // asking again. The object lives for one present only, since credits and invoices may change
    // between two of them.
    std::map<std::string, std::optional<int64_t>> Copies;
};

// A voucher is presented as .24.6 whatever syntax was asked for: its id, its
// body and the vendor's credits with their used amounts.
TBERValue WithInvoiceQuantities(sqlite3* db, TBERValue body, TPresentReads& reads);

// The voucher's record; absent when it is gone.
TBERValue VoucherRecord(sqlite3* db, int64_t id, TPresentReads& reads)
{
    TBERValue record;
    // Stays on its row until the function ends. The statements run in between have other SQL
    // texts, so the vendor can still be read from it below.
    TKeptStatement find(db, "SELECT body, vendor FROM vouchers WHERE id = ?");
    find->Bind(1, id);
    if (!find->Step()) return record;
    record = TBERValue::Sequence(bt::T304);
    record[0] = TBERValue::Integer(id);
    // Paid sums and quantities are worked out at each present and not written back to the stored
    // body.
    record[1] = WithInvoiceQuantities(db, WithPaidSums(DecodeValue(find->Text(0), kPaymentBodyEntry)), reads);
    const int64_t vendor = find->Int(1);
    // Credits are read for the first voucher of a vendor and reused for the rest of the same
    // present.
    auto [offered, fresh] = reads.Credits.try_emplace(vendor);
    if (fresh) {
        TKeptStatement rows(db,
                            "SELECT id, number, currency, amount, used, account, made FROM credits "
                            "WHERE vendor = ? AND status = 0 AND frozen = 0 ORDER BY made, id");
        rows->Bind(1, vendor);
        while (rows->Step()) offered->second.push_back(CreditElement(*rows));
    }
    // Copied, not moved: the list in reads still has to serve the vendor's next vouchers.
    if (!offered->second.empty()) record[2] = TBERValue::SequenceOf(offered->second);
    return record;
}

// encoded: the record written at once (a present of many).
TBERValue PresentedVoucher(int64_t id, TBERValue record, bool encoded)
{
    // A voucher deleted between search and present gives a diagnostic in its own place, so the
    // answers of PresentVouchersImpl still match the ids one for one.
    if (!record.IsPresent())
        return TBERValue::Choice(2, circ_wire::DiagRec(kDiagNoVoucher, "voucher " + std::to_string(id) + " is gone"));
    static const std::string oid = "1.2.840.10003.5.1000.24.6";
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = encoded ? EncodedExternal(oid, std::move(record)) : TBERValue::ExternalValue(oid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

TBERValue PresentVoucherImpl(TCatalogue& catalogue, int64_t id)
{
    TBERValue record;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePayments(db);
        TPresentReads reads;
        record = VoucherRecord(db, id, reads);
    });
    return PresentedVoucher(id, std::move(record), false);
}

// Under one hold of the database and in one read transaction: a present of
// many vouchers spent much of its time starting and ending one for each.
std::vector<TBERValue> PresentVouchersImpl(TCatalogue& catalogue, std::span<const int64_t> ids)
{
    std::vector<TBERValue> presented;
    presented.reserve(ids.size());
    catalogue.WithDatabase([&](sqlite3* db) {
        // Comes before the read transaction because it may open a transaction of its own to create
        // the tables.
        EnsurePayments(db);
        TReadTransaction read(db);
        TPresentReads reads;
        // reads is shared by the whole loop: ten vouchers of one vendor need one query for its
        // credits.
        for (const int64_t id : ids) presented.push_back(PresentedVoucher(id, VoucherRecord(db, id, reads), true));
    });
    return presented;
}

// --- the invoices a vendor may pay --------------------------------------------------------------

const TTagEntry kPayableHeaderEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T292, nullptr, 0, 0};
// The layouts in which the header and line blobs of the invoices and invoice_lines tables are read
// here.
const TTagEntry kPayableLineEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T291, nullptr, 0, 0};

// Asked for every invoice of every voucher presented: a look-up in the loaded
// schema, not a statement prepared each time.
bool HasInvoiceDesk(sqlite3* db)
{
    return sqlite3_table_column_metadata(db, "main", "invoices", nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

// One record id per vendor: the vendor's own.
TRecordIds SearchInvoicesForPaymentImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    // Vendor is the only attribute that makes sense here, as the record found is the vendor
    // itself.
    if (query.Use != kUseVendor) throw ESearchError(114, std::to_string(query.Use));
    if (!IsDigits(query.Term)) return {};
    const int64_t vendor = std::stoll(query.Term);
    // The invoice desk makes its tables on first use.
    TTermQuery invoices = query;
    // Called only so that the invoices table exists; its result is dropped. The query below names
    // that table and could not be prepared without it. The call stands before this function takes
    // the database itself.
    SearchInvoices(catalogue, invoices);
    bool any = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePayments(db);
        // A vendor with credits but no invoice is found as well, and so is one whose invoices are
        // all paid: what is still owed is worked out at the present.
        TStatement find(db,
                        "SELECT 1 FROM invoices WHERE vendor = ? UNION SELECT 1 FROM credits WHERE vendor = ?");
        find.Bind(1, vendor).Bind(2, vendor);
        any = find.Step();
    });
    // The vendor number doubles as the record id, which PresentInvoicesForPaymentImpl gets back as
    // its vendor.
    return any ? TRecordIds{vendor} : TRecordIds{};
}

// An invoice's lines as line details to pay one by one, each on its own
// account with what vouchers paid on that line before; none when the lines
// do not add up to the invoice's total or a voucher paid the invoice as a
// whole (it is then paid as a whole).
// The copies an invoice bills, its lines' quantities [6] added: what a
// payment's invoice entry carries as [11]. None for an invoice the invoice
// desk does not know.
std::optional<int64_t> InvoiceQuantity(const std::vector<TBERValue>& lines)
{
    // No lines gives nullopt and not 0, so that the element is left out instead of claiming zero
    // copies. Lines of 2 and 3 copies give 5; a line without a quantity adds 0.
    if (lines.empty()) return std::nullopt;
    int64_t copies = 0;
    for (const TBERValue& line : lines) copies += circ_wire::Int(line, bt::T291, 6, 0);
    return copies;
}

// Reads an invoice's lines by its number, in order and line sequence. The invoice tables are
// looked for first, because preparing the query without them would fail; the list is then empty.
std::vector<TBERValue> InvoiceLinesOf(sqlite3* db, const std::string& number)
{
    std::vector<TBERValue> lines;
    if (!HasInvoiceDesk(db)) return lines;
    TKeptStatement all(db,
                       "SELECT l.line FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id WHERE i.number = ? "
                       "ORDER BY l.order_id, l.line_number");
    all->Bind(1, number);
    while (all->Step()) lines.push_back(DecodeValue(all->Text(0), kPayableLineEntry));
    return lines;
}

// A kept voucher's invoice entries with their quantities: the client sends
// none ([11] absent), the letters print them.
TBERValue WithInvoiceQuantities(sqlite3* db, TBERValue body, TPresentReads& reads)
{
    if (!SlotOf(body, kBdPayments).IsPresent() || body[kBdPayments].GetChoice() != 1) return body;
    for (TBERValue& invoice : body[kBdPayments].GetAlternative().Items()) {
        // An entry that already has a quantity keeps it, and one without an invoice number has
        // nothing to look up.
        if (SlotOf(invoice, 10).IsPresent() || !SlotOf(invoice, 0).IsPresent()) continue;
        auto [copies, fresh] = reads.Copies.try_emplace(invoice[0].GetText());
        if (fresh) copies->second = InvoiceQuantity(InvoiceLinesOf(db, invoice[0].GetText()));
        if (copies->second) invoice[10] = TBERValue::Integer(*copies->second);
    }
    return body;
}

// The fee (T289) or tax (T290) entries of a list, their amounts [2] in hundredths.
std::vector<int64_t> ChargeAmounts(const TBERValue& list)
{
    // Fees and taxes are both read through the T289 table, which works because the amount sits
    // under tag 2 in both.
    std::vector<int64_t> amounts;
    if (!list.IsPresent()) return amounts;
    for (const TBERValue& entry : list.Items()) amounts.push_back(Hundredths(circ_wire::R(entry, bt::T289, 2)));
    return amounts;
}

// One account entry (T296) of a payable amount.
TBERValue PayableEntry(int64_t account, int64_t amount, const std::string& currency)
{
    // Slot 4, the payment, is left empty: this is an amount to pay, not one paid. If the client
    // sends the entry back like this, WithPaymentsShown takes the amount as paid in full.
    TBERValue entry = TBERValue::Sequence(bt::T296);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(1);
    entry[2] = VoucherMoney(amount, currency);
    return entry;
}

// charges: the invoice's own fees and taxes, in hundredths, which the lines'
// amounts with their own fees and taxes must make up the total with.
std::optional<TBERValue> PayableLines(sqlite3* db, const std::string& number, const std::vector<TBERValue>& lines,
                                      int64_t total, const std::string& currency, int64_t charges = 0)
{
    // nullopt means "do not offer the lines one by one", and the caller then tries another form.
    // charges has two modes: from 0 up, the lines' own fees and taxes are included and the
    // invoice's charges are added to the sum; at -1 only copies times price are counted.
    if (lines.empty()) return std::nullopt;
    // Rows with order_id -1 come from a payment on the invoice as a whole. It cannot be told which
    // lines they covered, so the lines are not offered separately.
    TStatement whole(db, "SELECT COUNT(*) FROM voucher_payments WHERE invoice = ? AND order_id = -1");
    whole.Bind(1, number);
    if (whole.Step() && whole.Int(0) > 0) return std::nullopt;
    std::vector<TBERValue> details;
    int64_t sum = 0;
    for (const TBERValue& line : lines) {
        const int64_t order = circ_wire::Int(line, bt::T291, 1, -1);
        const int64_t lineNumber = circ_wire::Int(line, bt::T291, 2, -1);
        // Copies times the price of one: 2 copies at 12.50 give 2500.
        const int64_t amount = circ_wire::Int(line, bt::T291, 6, 0) * Hundredths(circ_wire::R(line, bt::T291, 9));
        sum += amount;
        // The first of the line's accounts stands for the line. Without one it stays -1, which
        // OnTheirAccounts looks up again when the voucher is stored.
        int64_t account = -1;
        const TBERValue& accounts = circ_wire::R(line, bt::T291, 19);
        if (accounts.IsPresent() && !accounts.Items().empty())
            account = circ_wire::Int(accounts.Items().front(), bt::T255, 1, -1);
        // What stored vouchers paid on this very line, its items, fees and taxes together, as
        // voucher_payments does not tell them apart.
        TStatement paid(db, "SELECT COALESCE(SUM(amount), 0) FROM voucher_payments WHERE invoice = ? AND order_id = ? "
                            "AND line_number = ?");
        paid.Bind(1, number).Bind(2, order).Bind(3, lineNumber);
        const int64_t before = paid.Step() ? paid.Int(0) : 0;
        TBERValue entry = TBERValue::Sequence(bt::T296);
        entry[0] = TBERValue::Integer(account);
        entry[1] = TBERValue::Integer(1);
        entry[2] = VoucherMoney(amount, currency);
        TBERValue detail = TBERValue::Sequence(bt::T297);
        detail[0] = TBERValue::Integer(order);
        detail[1] = TBERValue::Integer(lineNumber);
        // The line is still offered with its full amount; what was paid on it before goes
        // separately into slot 11 below.
        detail[2] = TBERValue::Integer(0);
        detail[4] = TBERValue::SequenceOf({std::move(entry)});
        // The line's own fees [3] and taxes [5], on the line's account; a
        // line that was paid on before keeps them out (what was paid stays
        // on its items).
        if (before == 0 && charges >= 0)
            for (const auto& [tag, slot] : {std::pair{10, size_t(3)}, std::pair{14, size_t(5)}}) {
                // Fees under tag 10 go to slot 3 and taxes under tag 14 to slot 5. Each charge is
                // also added to sum, so that the comparison at the end takes it in.
                std::vector<TBERValue> entries;
                for (const int64_t charge : ChargeAmounts(circ_wire::R(line, bt::T291, tag))) {
                    entries.push_back(PayableEntry(account, charge, currency));
                    sum += charge;
                }
                if (!entries.empty()) detail[slot] = TBERValue::SequenceOf(std::move(entries));
            }
        detail[9] = TBERValue::Text(circ_wire::Text(line, bt::T291, 5));
        detail[10] = TBERValue::Integer(0);
        if (before > 0) detail[11] = VoucherMoney(before, currency);
        detail[14] = TBERValue::Text(circ_wire::Text(line, bt::T291, 12));
        detail[15] = VoucherMoney(amount, currency);
        detail[16] = TBERValue::Integer(0);
        if (const std::string shipment = ShipmentOfInvoiceLine(db, number, order, lineNumber); !shipment.empty())
            detail[17] = TBERValue::Text(shipment);
        details.push_back(std::move(detail));
    }
    // With charges of 300, a line of 2500 and a line fee of 100, the total must be 2900; with -1
    // the lines alone must make 2500. Any difference, even of a cent, drops the details, so the
    // client is not offered lines that do not come to the invoice's total.
    if (sum + std::max<int64_t>(charges, 0) != total) return std::nullopt;
    return TBERValue::SequenceOf(std::move(details));
}

// The invoices vouchers have not paid in full, each with its lines to pay
// one by one (or one fee entry of its total on the first line's account and
// what vouchers paid before), and the vendor's credits.
TBERValue PresentInvoicesForPaymentImpl(TCatalogue& catalogue, int64_t vendor)
{
    TBERValue record = TBERValue::Sequence(bt::T302);
    record[0] = TBERValue::Integer(vendor);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePayments(db);
        // Leaves the lambda only: the record then goes out with nothing but the vendor number.
        if (!HasInvoiceDesk(db)) return;
        std::vector<TBERValue> invoices;
        // Payments are matched by invoice number, as voucher_payments holds no invoice id. The sum
        // takes in all vouchers, whatever their status.
        TStatement rows(db,
                        "SELECT i.id, i.number, i.status, i.header, COALESCE((SELECT SUM(amount) FROM voucher_payments "
                        "WHERE invoice = i.number), 0) FROM invoices i WHERE i.vendor = ? ORDER BY i.id");
        rows.Bind(1, vendor);
        while (rows.Step()) {
            const TBERValue header = DecodeValue(rows.Text(3), kPayableHeaderEntry);
            const TBERValue& totalField = circ_wire::R(header, bt::T292, 4);
            const int64_t total = Hundredths(totalField);
            const int64_t paid = rows.Int(4);
            // Skips invoices that are paid in full or beyond, and those with a total of zero.
            if (total - paid <= 0) continue;
            std::string currency = "USD";
            if (totalField.IsPresent()) {
                TIntUnitRecord unit = IntUnitFromBER(totalField);
                currency = TCurrencyUnit(&unit).GetCurrencyCode();
            }
            // The account for the invoice's own charges, or for its whole total: the first account
            // of the first line, or -1 when there is none.
            int64_t account = -1;
            std::vector<TBERValue> lines;
            TStatement all(db, "SELECT line FROM invoice_lines WHERE invoice_id = ? ORDER BY order_id, line_number");
            all.Bind(1, rows.Int(0));
            while (all.Step()) lines.push_back(DecodeValue(all.Text(0), kPayableLineEntry));
            if (!lines.empty()) {
                const TBERValue& accounts = circ_wire::R(lines.front(), bt::T291, 19);
                if (accounts.IsPresent() && !accounts.Items().empty())
                    account = circ_wire::Int(accounts.Items().front(), bt::T255, 1, -1);
            }
            TBERValue invoice = TBERValue::Sequence(bt::T298);
            invoice[0] = TBERValue::Text(rows.Text(1));
            // The invoice's own fees [1] and taxes [3] apart from its lines,
            // on the first line's account, when nothing was paid on it yet.
            const std::vector<int64_t> fees = ChargeAmounts(circ_wire::R(header, bt::T292, 5));
            const std::vector<int64_t> taxes = ChargeAmounts(circ_wire::R(header, bt::T292, 10));
            int64_t charges = 0;
            for (const int64_t amount : fees) charges += amount;
            for (const int64_t amount : taxes) charges += amount;
            std::optional<TBERValue> details;
            // Three forms are tried in turn. The first, with fees and taxes apart, needs an
            // invoice nothing was paid on. The second takes the lines by their amounts alone. When
            // neither adds up, the total becomes one entry in the fee slot.
            if (paid == 0) details = PayableLines(db, rows.Text(1), lines, total, currency, charges);
            if (details) {
                invoice[2] = std::move(*details);
                const auto entries = [&](const std::vector<int64_t>& amounts) {
                    std::vector<TBERValue> list;
                    for (const int64_t amount : amounts) list.push_back(PayableEntry(account, amount, currency));
                    return TBERValue::SequenceOf(std::move(list));
                };
                if (!fees.empty()) invoice[1] = entries(fees);
                if (!taxes.empty()) invoice[3] = entries(taxes);
            } else if (std::optional<TBERValue> plain = PayableLines(db, rows.Text(1), lines, total, currency, -1)) {
                invoice[2] = std::move(*plain);
            } else {
                TBERValue entry = TBERValue::Sequence(bt::T296);
                entry[0] = TBERValue::Integer(account);
                entry[1] = TBERValue::Integer(1);
                entry[2] = VoucherMoney(total, currency);
                invoice[1] = TBERValue::SequenceOf({std::move(entry)});
                // The entry above carries the whole total, not the rest: for a total of 1000 with
                // 400 paid, it says 10.00 and this says 4.00.
                if (paid > 0) invoice[8] = VoucherMoney(paid, currency);
            }
            const TBERValue& day = circ_wire::R(header, bt::T292, 3);
            // The date is always filled: a header without one sends a date of zeros.
            invoice[5] = day.IsPresent() ? day : VoucherDay(0);
            invoice[6] = TBERValue::Integer(rows.Int(2));
            invoice[7] = TBERValue::Integer(0);
            if (const std::optional<int64_t> copies = InvoiceQuantity(lines)) invoice[10] = TBERValue::Integer(*copies);
            invoices.push_back(std::move(invoice));
        }
        if (!invoices.empty()) record[1] = TBERValue::SequenceOf(std::move(invoices));
        std::vector<TBERValue> credits;
        // The same columns, filter and order as in VoucherRecord, because CreditElement reads the
        // columns by position and both lists offer the same open credits.
        TStatement credit(db,
                          "SELECT id, number, currency, amount, used, account, made FROM credits "
                          "WHERE vendor = ? AND status = 0 AND frozen = 0 ORDER BY made, id");
        credit.Bind(1, vendor);
        while (credit.Step()) credits.push_back(CreditElement(credit));
        if (!credits.empty()) record[2] = TBERValue::SequenceOf(std::move(credits));
    });
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue("1.2.840.10003.5.1000.24.3", std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

// --- changing ---------------------------------------------------------------------------------

std::string FundRefusalText(int condition)
{
    // The default also covers 18001, the one condition that the client can get past by sending the
    // request again confirmed.
    switch (condition) {
    case 3216: return "An account of the voucher cannot be charged";
    case 3209: return "An account of the voucher has too little free balance";
    default: return "The voucher goes beyond an account's free balance";
    }
}

// Today in the server's local time zone. localtime_r counts years from 1900 and months from 0, so
// 126, 10 and 26 become 20261126.
int64_t TodayDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Decides one request and returns the reply body. Release and add are dealt with first, as neither
// needs a stored voucher; delete and update then share the look-up and the lock check. Refusals
// return before a transaction is opened, so nothing is written for them.
TBERValue Modify(sqlite3* db, TCatalogue& catalogue, const TPaymentDeskCaller& caller, const TBERValue& request)
{
    const int64_t action = BodyInt(request, kRqAction, -1);
    const TBERValue& body = SlotOf(request, kRqPayment);
    TRecordLocks& locks = catalogue.GetLocks();
    // The record number in the request wins; without it the voucher text in the body is looked up.
    // It stays empty when neither leads to a voucher.
    std::optional<int64_t> id;
    if (SlotOf(request, kRqVoucher).IsPresent())
        id = SlotOf(request, kRqVoucher).GetInt();
    else if (body.IsPresent())
        id = VoucherById(db, BodyText(body, kBdVoucher));
    if (action == kRelease) {
        // Always succeeds, whether or not the voucher was held.
        if (id) locks.Unlock(TRecordLocks::TKind::Voucher, *id, caller.Session);
        return Done(id.value_or(-1), "");
    }
    if (action == kAdd) {
        if (!body.IsPresent() || BodyText(body, kBdVoucher).empty())
            return Refused(kDiagRefused, "A voucher needs a voucher id");
        const std::string voucher = BodyText(body, kBdVoucher);
        // Has to come before StoreVoucher, whose INSERT OR REPLACE would otherwise take the place
        // of the voucher that has this text.
        if (VoucherById(db, voucher)) return Refused(kDiagIdTaken, "Voucher id " + voucher + " is in use");
        // The order desk's fund rules: 18001 asks, and the request sent
        // again confirmed goes on.
        const bool confirmed = SlotOf(request, kRqConfirmed).IsPresent() && SlotOf(request, kRqConfirmed).GetBool();
        // Charges are taken from the body as sent, before parts without an account are spread over
        // their lines' accounts.
        TOrderAccountCheck funds = CheckFundCharges(db, ChargesOf(body), confirmed);
        if (funds.Condition != 0) return Refused(funds.Condition, FundRefusalText(funds.Condition), std::move(funds.Failures));
        TTransaction transaction(db);
        // Gives 1 in an empty table, otherwise one above the highest id: with the demo's 532 as
        // the highest, the first new voucher gets 533. If the highest voucher is deleted, its
        // number is given out again.
        TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM vouchers");
        next.Step();
        const int64_t newId = next.Int(0);
        StoreVoucher(db, newId, body, TodayDay());
        // The log row is written in the same transaction, so the change and its record are
        // committed together; update and delete do the same.
        AppendAcqChange(db, 500, [&](TAcqTransLogRow& r) {
            r.VoucherId = voucher;
            r.Operator = OperatorNumberOf(caller.User);
        });
        transaction.Commit();
        return Done(newId, voucher);
    }
    if (!id) return Refused(kDiagNoVoucher, "The voucher does not exist");
    // Text, status and day are taken from the stored row, not from the request: the status decides
    // on a delete, the day is carried over by an update.
    TStatement stored(db, "SELECT voucher, status, made FROM vouchers WHERE id = ?");
    stored.Bind(1, *id);
    if (!stored.Step()) return Refused(kDiagNoVoucher, "Voucher " + std::to_string(*id) + " does not exist");
    const std::string voucher = stored.Text(0);
    const int64_t status = stored.Int(1);
    const int64_t made = stored.Int(2);
    // Empty when nobody else holds the voucher; a caller who holds it, or finds it unheld, goes
    // on.
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Voucher, *id, caller.Session);
    if (!holder.empty()) return Refused(kDiagLocked, TRecordLocks::LockedText(*id, holder));
    TBERValue reply;
    if (action == kDelete) {
        if (IsClosedStatus(status))
            return Refused(kDiagVoucherClosed, "Voucher " + voucher + " is approved, paid or cancelled and stays");
        TTransaction transaction(db);
        // The tables are not linked by foreign keys, so the payment and credit rows have to be
        // deleted by hand.
        TStatement(db, "DELETE FROM voucher_payments WHERE voucher_id = ?").Bind(1, *id).Run();
        TStatement(db, "DELETE FROM voucher_credits WHERE voucher_id = ?").Bind(1, *id).Run();
        TStatement(db, "DELETE FROM vouchers WHERE id = ?").Bind(1, *id).Run();
        // Gives back what the voucher applied: deleting the demo's V-8401 takes CR-9001 from 400
        // used back to 0.
        RecountCredits(db);
        AppendAcqChange(db, 503, [&](TAcqTransLogRow& r) {
            r.VoucherId = voucher;
            r.Operator = OperatorNumberOf(caller.User);
        });
        transaction.Commit();
        reply = Done(*id, voucher);
    } else if (action == kUpdate) {
        if (!body.IsPresent()) return Refused(kDiagRefused, "An update needs the voucher's payment");
        const std::string sent = BodyText(body, kBdVoucher);
        // The text may change as long as no other voucher has it. An unchanged text is not looked
        // up, since it would find this voucher itself.
        if (sent != voucher && VoucherById(db, sent)) return Refused(kDiagIdTaken, "Voucher id " + sent + " is in use");
        TTransaction transaction(db);
        // Keeps the record number and the day it was made; the body and all rows derived from it
        // are replaced.
        StoreVoucher(db, *id, body, made);
        AppendAcqChange(db, 502, [&](TAcqTransLogRow& r) {
            r.VoucherId = sent;
            r.Operator = OperatorNumberOf(caller.User);
        });
        transaction.Commit();
        reply = Done(*id, sent);
    } else {
        return Refused(kDiagRefused, "Action " + std::to_string(action) + " is not a voucher action");
    }
    // Reached only after a delete or update went through. A refusal returns earlier and leaves the
    // caller's lock in place, so the request can be corrected and sent again.
    locks.Unlock(TRecordLocks::TKind::Voucher, *id, caller.Session);
    return reply;
}

// --- the demo ---------------------------------------------------------------------------------

void AddDemoCredit(sqlite3* db, int64_t id, const char* number, int64_t vendor, const char* currency, int64_t amount,
                   int64_t account, int64_t made)
{
    // Status 0 and frozen 0 are what the credit queries ask for, so each demo credit is offered.
    // used starts at 0 and is left to RecountCredits; an account of -1 means the credit is bound
    // to none.
    TStatement(db,
               "INSERT INTO credits(id, number, vendor, type, currency, amount, used, account, status, made, expires, "
               "frozen) VALUES(?, ?, ?, 1, ?, ?, 0, ?, 0, ?, 0, 0)")
        .Bind(1, id)
        .Bind(2, std::string(number))
        .Bind(3, vendor)
        .Bind(4, std::string(currency))
        .Bind(5, amount)
        .Bind(6, account)
        .Bind(7, made)
        .Run();
}

// Amount and payment are set to the same value, so the entry counts as paid without help from
// WithPaymentsShown.
TBERValue DemoAccountPayment(int64_t account, int64_t hundredths, const char* currency)
{
    TBERValue entry = TBERValue::Sequence(bt::T296);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(1);
    entry[2] = VoucherMoney(hundredths, currency);
    entry[4] = VoucherMoney(hundredths, currency);
    return entry;
}

// Pays an invoice with one entry in its fee slot on account 2. It is stored with order -1, so
// PayableLines regards the invoice as paid as a whole.
TBERValue DemoInvoicePayment(const char* number, int64_t hundredths, int64_t day)
{
    TBERValue invoice = TBERValue::Sequence(bt::T298);
    invoice[0] = TBERValue::Text(number);
    invoice[1] = TBERValue::SequenceOf({DemoAccountPayment(2, hundredths, "USD")});
    invoice[5] = VoucherDay(day);
    invoice[6] = TBERValue::Integer(0);
    invoice[7] = TBERValue::Integer(0);
    return invoice;
}

TBERValue DemoVoucherNotes(const char* text)
{
    TBERValue note = TBERValue::Sequence(bt::T253);
    circ_wire::F(note, bt::T253, 1) = VoucherDay(20260412);
    circ_wire::F(note, bt::T253, 2) = TBERValue::Integer(8401);
    // The string kind is taken from the T253 table, so the text is encoded as the type that table
    // prescribes.
    circ_wire::F(note, bt::T253, 3) = TBERValue::Text(text, bt::T253.Entries[SlotOfTag(bt::T253, 3)].Kind);
    circ_wire::F(note, bt::T253, 4) = TBERValue::Integer(0);
    TBERValue notes = TBERValue::Sequence(bt::T254);
    circ_wire::F(notes, bt::T254, 1) = TBERValue::SequenceOf({std::move(note)});
    return notes;
}

TBERValue DemoPaidEntry(int64_t account, int64_t hundredths)
{
    return DemoAccountPayment(account, hundredths, "USD");
}

// Line 1 of an order, paid from Books' item account alone.
TBERValue DemoItemLine(int64_t order, const char* orderNumber, const char* title, int64_t hundredths)
{
    TBERValue detail = TBERValue::Sequence(bt::T297);
    detail[0] = TBERValue::Integer(order);
    detail[1] = TBERValue::Integer(1);
    detail[2] = TBERValue::Integer(1);
    detail[4] = TBERValue::SequenceOf({DemoPaidEntry(2, hundredths)});
    detail[9] = TBERValue::Text(title);
    detail[10] = TBERValue::Integer(0);
    detail[14] = TBERValue::Text(orderNumber);
    detail[15] = VoucherMoney(hundredths, "USD");
    detail[16] = TBERValue::Integer(0);
    return detail;
}

// The voucher windows' cases, all of vendor 101 (institution 1) in USD, on
// invoice numbers the invoice desk does not know, so what vendor 101 is owed
// stays as it was.
void AddDemoVoucherWindows(sqlite3* db)
{
    // The slots that the cases below have in common. Payments are left out, and each case adds its
    // own before the voucher is stored.
    const auto header = [](const char* voucher, int64_t day, int64_t status, const char* accession) {
        TBERValue body = TBERValue::Sequence(bt::T300);
        body[kBdVoucher] = TBERValue::Text(voucher);
        body[kBdVendor] = TBERValue::Integer(101);
        body[kBdDate] = VoucherDay(day);
        body[kBdPrefix] = TBERValue::Text("ENGprintvoucher.utf");
        body[kBdAccession] = TBERValue::Text(accession);
        body[kBdStatus] = TBERValue::Integer(status);
        return body;
    };
    // V-8400: pending, without invoices, on Books and Fiction of 2026.
    TBERValue accounts = header("V-8400", 20260410, 1, "ACC-8400");
    // Choice 2, account entries without invoices: 25.00 and 15.00 stored with an empty invoice
    // number and order -1.
    accounts[kBdPayments] = TBERValue::Choice(2, TBERValue::SequenceOf({DemoPaidEntry(2, 2500), DemoPaidEntry(3, 1500)}));
    StoreVoucher(db, 400, accounts, 20260410);

    // V-8401: pending, one invoice of one line (order 120 line 3, no order
    // number) with line fees and taxes and an invoice fee, 4.00 of CR-9001
    // applied to the line.
    TBERValue credit = TBERValue::Sequence(bt::T295);
    credit[kCrRecord] = TBERValue::Integer(1);
    credit[kCrId] = TBERValue::Text("CR-9001");
    credit[kCrAmount] = VoucherMoney(400, "USD");
    TBERValue item = DemoPaidEntry(2, 3000);
    // The credit hangs on the item entry. WalkPayments collects it from there, and storing the
    // voucher raises the used amount of credit 1 to 400.
    item[3] = TBERValue::SequenceOf({credit});
    TBERValue detail = TBERValue::Sequence(bt::T297);
    detail[0] = TBERValue::Integer(120);
    detail[1] = TBERValue::Integer(3);
    detail[2] = TBERValue::Integer(1);
    detail[3] = TBERValue::SequenceOf({DemoPaidEntry(2, 200)});
    detail[4] = TBERValue::SequenceOf({item});
    detail[5] = TBERValue::SequenceOf({DemoPaidEntry(2, 150)});
    detail[9] = TBERValue::Text("Harbour Lights");
    detail[10] = TBERValue::Integer(0);
    detail[15] = VoucherMoney(3000, "USD");
    detail[16] = TBERValue::Integer(0);
    TBERValue invoice = DemoInvoicePayment("INV-7401", 500, 20260405);
    invoice[2] = TBERValue::SequenceOf({detail});
    TBERValue withCredit = header("V-8401", 20260412, 1, "ACC-8401");
    withCredit[kBdPayments] = TBERValue::Choice(1, TBERValue::SequenceOf({invoice}));
    withCredit[kBdNotes] = DemoVoucherNotes("Paid early for the spring list.");
    StoreVoucher(db, 401, withCredit, 20260412);

    // V-8402: approved (status 4), paying INV-7402 with taxes but no fees.
    TBERValue taxed = TBERValue::Sequence(bt::T298);
    taxed[0] = TBERValue::Text("INV-7402");
    taxed[2] = TBERValue::SequenceOf({DemoItemLine(121, "AB/7402", "Tidewater Almanac", 2000)});
    taxed[3] = TBERValue::SequenceOf({DemoPaidEntry(2, 160)});
    taxed[5] = VoucherDay(20260415);
    taxed[6] = TBERValue::Integer(0);
    taxed[7] = TBERValue::Integer(0);
    TBERValue approved = header("V-8402", 20260420, 4, "ACC-8402");
    approved[kBdPayments] = TBERValue::Choice(1, TBERValue::SequenceOf({taxed}));
    StoreVoucher(db, 402, approved, 20260420);

    // V-8403: pending, paying INV-7403 in full: the one to delete.
    TBERValue pending = header("V-8403", 20260425, 1, "ACC-8403");
    pending[kBdPayments] =
        TBERValue::Choice(1, TBERValue::SequenceOf({DemoInvoicePayment("INV-7403", 1200, 20260422)}));
    StoreVoucher(db, 403, pending, 20260425);

    // V-8404: the customer database mode's voucher, paid in full (status 2)
    // in the embassy's May 2026, paying INV-7404 whose line came by a
    // shipment.
    TBERValue shipped = DemoItemLine(122, "AB/7404", "Embassy Atlas", 1800);
    shipped[17] = TBERValue::Text("SHP-8404");
    TBERValue shipment = TBERValue::Sequence(bt::T298);
    shipment[0] = TBERValue::Text("INV-7404");
    shipment[2] = TBERValue::SequenceOf({shipped});
    shipment[5] = VoucherDay(20260502);
    shipment[6] = TBERValue::Integer(0);
    shipment[7] = TBERValue::Integer(0);
    TBERValue customer = header("V-8404", 20260506, 2, "ACC-8404");
    customer[kBdPrefix] = TBERValue::Text("ENGprintvoucherQel.utf");
    // Six characters, so the whole text is the payer month that a search by kUsePayerMonth finds.
    customer[kBdPayerDate] = TBERValue::Text("202605");
    customer[kBdSAP] = TBERValue::Integer(1);
    customer[kBdPayments] = TBERValue::Choice(1, TBERValue::SequenceOf({shipment}));
    StoreVoucher(db, 404, customer, 20260506);

    // V-8405: status 10, which the customer's search opens for viewing only.
    TBERValue viewed = header("V-8405", 20260508, 10, "ACC-8405");
    viewed[kBdPayments] =
        TBERValue::Choice(1, TBERValue::SequenceOf({DemoInvoicePayment("INV-7405", 1250, 20260504)}));
    StoreVoucher(db, 405, viewed, 20260508);
}

void AddDemoPayments(sqlite3* db)
{
    // Vendor 101: CR-9001, and V-8001 paying its three invoices in full.
    AddDemoCredit(db, 1, "CR-9001", 101, "USD", 1000, -1, 20260301);
    TBERValue body = TBERValue::Sequence(bt::T300);
    body[kBdVoucher] = TBERValue::Text("V-8001");
    body[kBdVendor] = TBERValue::Integer(101);
    body[kBdDate] = VoucherDay(20260315);
    // 58.24, 6.50 and 86.95, together 151.69, each paid on its invoice as a whole.
    body[kBdPayments] = TBERValue::Choice(
        1, TBERValue::SequenceOf({DemoInvoicePayment("INV-7001", 5824, 20260122),
                                  DemoInvoicePayment("INV-7002", 650, 20260125),
                                  DemoInvoicePayment("INV-7003", 8695, 20260205)}));
    body[kBdPayerDate] = TBERValue::Text("20260320");
    body[kBdStatus] = TBERValue::Integer(4);
    StoreVoucher(db, 1, body, 20260315);
    AddDemoVoucherWindows(db);
    // Vendor 220: V-8460, approved, paying INV-7460 of the receiving order AB/RV-5460.
    TBERValue receiving = TBERValue::Sequence(bt::T300);
    receiving[kBdVoucher] = TBERValue::Text("V-8460");
    receiving[kBdVendor] = TBERValue::Integer(220);
    receiving[kBdDate] = VoucherDay(20261126);
    receiving[kBdPayments] =
        TBERValue::Choice(1, TBERValue::SequenceOf({DemoInvoicePayment("INV-7460", 1000, 20261125)}));
    receiving[kBdPayerDate] = TBERValue::Text("20261130");
    receiving[kBdStatus] = TBERValue::Integer(4);
    StoreVoucher(db, 460, receiving, 20261126);
    // Vendor 102 pays in USD and EUR: a credit from April and one from May bound to account 2.
    AddDemoCredit(db, 2, "CR-9101", 102, "USD", 2500, -1, 20260410);
    AddDemoCredit(db, 3, "CR-9102", 102, "USD", 1500, 2, 20260512);
    // Vendor 250: an older credit (March) and a newer one (May), both in USD.
    AddDemoCredit(db, 300, "CR-9300", 250, "USD", 500, -1, 20260310);
    AddDemoCredit(db, 301, "CR-9301", 250, "USD", 300, -1, 20260520);
    // And one in EUR that covers its EUR invoice whole.
    AddDemoCredit(db, 302, "CR-9302", 250, "EUR", 2000, -1, 20260401);
    // Shipper 5: a EUR credit of 50.00 for its shipment invoices.
    AddDemoCredit(db, 530, "CR-9530", 5, "EUR", 5000, -1, 20261110);
    // Shipper 5: V-8530, approved (type 4), paying INV-7534's two shipments
    // (700.00 and 300.00 EUR) at 1.25 US dollars the euro.
    const auto shipmentLine = [](int64_t line, int64_t hundredths, const char* shipment) {
        TBERValue detail = TBERValue::Sequence(bt::T297);
        detail[0] = TBERValue::Integer(5703);
        detail[1] = TBERValue::Integer(line);
        detail[2] = TBERValue::Integer(1);
        detail[4] = TBERValue::SequenceOf({DemoAccountPayment(2, hundredths, "EUR")});
        detail[9] = TBERValue::Text("Embassy shipment");
        detail[10] = TBERValue::Integer(0);
        // Nothing paid on it before this voucher.
        detail[11] = VoucherMoney(0, "EUR");
        detail[15] = VoucherMoney(hundredths, "EUR");
        detail[16] = TBERValue::Integer(0);
        detail[17] = TBERValue::Text(shipment);
        return detail;
    };
    TBERValue shipped = TBERValue::Sequence(bt::T298);
    shipped[0] = TBERValue::Text("INV-7534");
    // 700.00 and 300.00 EUR, which make the invoice's 1000.00.
    shipped[2] = TBERValue::SequenceOf({shipmentLine(1, 70000, "SHP-7534-A"), shipmentLine(2, 30000, "SHP-7534-B")});
    shipped[5] = VoucherDay(20261128);
    shipped[6] = TBERValue::Integer(0);
    shipped[7] = TBERValue::Integer(0);
    TBERValue euro = TBERValue::Sequence(bt::T300);
    euro[kBdVoucher] = TBERValue::Text("V-8530");
    euro[kBdVendor] = TBERValue::Integer(5);
    euro[kBdDate] = VoucherDay(20261201);
    euro[kBdAccession] = TBERValue::Text("ACC-8530");
    euro[kBdPayments] = TBERValue::Choice(1, TBERValue::SequenceOf({shipped}));
    euro[kBdSAP] = TBERValue::Integer(1);
    euro[kBdPayerDate] = TBERValue::Text("2026/12");
    euro[kBdRate] = VoucherMoney(125, "USD");
    euro[kBdStatus] = TBERValue::Integer(4);
    StoreVoucher(db, 530, euro, 20261201);
    // V-8532: sent to the payer (type 7), paying the shipment SHP-7535-A
    // (400.00 EUR) of an invoice the invoice desk does not know.
    TBERValue sent = TBERValue::Sequence(bt::T298);
    sent[0] = TBERValue::Text("INV-7535");
    sent[2] = TBERValue::SequenceOf({shipmentLine(1, 40000, "SHP-7535-A")});
    sent[5] = VoucherDay(20261129);
    sent[6] = TBERValue::Integer(0);
    sent[7] = TBERValue::Integer(0);
    // Starts from a copy of V-8530's body, so vendor, rate and payer date carry over and only the
    // slots set below differ.
    TBERValue payer = euro;
    payer[kBdVoucher] = TBERValue::Text("V-8532");
    payer[kBdAccession] = TBERValue::Text("ACC-8532");
    payer[kBdPayments] = TBERValue::Choice(1, TBERValue::SequenceOf({sent}));
    payer[kBdStatus] = TBERValue::Integer(7);
    StoreVoucher(db, 532, payer, 20261202);
}

TBERValue ReplyImpl(TCatalogue& catalogue, const TPaymentDeskCaller& caller, const TBERValue& privatePdu)
{
    // An absent value means that the request is none of this desk's, as opposed to a refusal,
    // which is a full reply.
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions || PrivateOperationOf(privatePdu) != kAddVoucher)
        return TBERValue();
    (void)AccountRows(catalogue);  // the accounts with their demo rows
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Runs before Modify, which reads the tables at once and opens transactions of its own.
        EnsurePayments(db);
        body = Modify(db, catalogue, caller, request);
    });
    return WrapReply(privatePdu, std::move(body));
}

}  // namespace payment_desk

TRecordIds SearchVouchers(TCatalogue& catalogue, const TTermQuery& query)
{
    return payment_desk::SearchVouchersImpl(catalogue, query);
}

// The two unnamed strings have no effect: a voucher goes out in its one format whatever they say.
TBERValue PresentVoucher(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return payment_desk::PresentVoucherImpl(catalogue, id);
}

// Unlike PresentVoucher, this returns records that are already encoded, in the order of ids.
std::vector<TBERValue> PresentVouchers(TCatalogue& catalogue, std::span<const int64_t> ids, const std::string&,
                                       const std::string&)
{
    return payment_desk::PresentVouchersImpl(catalogue, ids);
}

TRecordIds SearchInvoicesForPayment(TCatalogue& catalogue, const TTermQuery& query)
{
    return payment_desk::SearchInvoicesForPaymentImpl(catalogue, query);
}

TBERValue PresentInvoicesForPayment(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return payment_desk::PresentInvoicesForPaymentImpl(catalogue, id);
}

TBERValue PaymentDeskReply(TCatalogue& catalogue, const TPaymentDeskCaller& caller, const TBERValue& privatePdu)
{
    return payment_desk::ReplyImpl(catalogue, caller, privatePdu);
}

}  // namespace halvex::server
