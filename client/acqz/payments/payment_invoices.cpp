/*
 * Turns BER payment data into a tree of payment, invoices, detail lines and account lists, and
 * answers money questions over it. Amounts are summed upwards from the account lists, while steps
 * such as PayInFull or ApplyCredit are handed down to them. Constructors given possible credits
 * also gather credit lists bottom-up, so a level can be gathered only after the one below it.
 * Copies duplicate the account lists but take credit lists through CreateShared. A payment holds
 * either invoices or plain account amounts, and the same file fills in the vendor's address and
 * the rows for printing.
 */
#include "client/acqz/payments/payment_invoices.h"

#include <algorithm>

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/protocol_errors.h"
#include "components/currency_controller.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace iw = invoice_wire;
namespace pm = payment_money;

namespace {

// Line detail slots.
enum : size_t {
    // The enumerators are positions in the sequence, counted from 0, so inserting or moving one
    // shifts those after it. The number in a ValueN name counts from 1: kPayDtValue3 is slot 2 and
    // kPayDtValue17 is slot 16.
    kPayDtOrder = 0, kPayDtLine, kPayDtValue3, kPayDtFeeAccounts, kPayDtItemAccounts, kPayDtTaxAccounts,
    kPayDtItemCredits, kPayDtFeeCredits, kPayDtValue9, kPayDtTitle, kPayDtValue11, kPayDtPaidItem, kPayDtPaidFee,
    kPayDtPaidTax, kPayDtOrderNumber, kPayDtLineAmount, kPayDtValue17, kPayDtShipment,
};
// Invoice entry slots.
enum : size_t {
    // An account list and the amount already paid on it sit in separate slots and must be read as
    // a pair: fee accounts in 1 with 8, tax accounts in 3 with 9.
    kPayInId = 0, kPayInFeeAccounts, kPayInDetails, kPayInTaxAccounts, kPayInCredits, kPayInDate, kPayInValue7,
    kPayInValue8, kPayInPaidFee, kPayInPaidTax, kPayInValue11,
};
// Payment body slots.
enum : size_t {
    // kPayBdPayments holds a choice rather than a plain sequence; its alternative decides whether
    // the payment carries invoices or account amounts.
    kPayBdVoucher = 0, kPayBdVendor, kPayBdDate, kPayBdPrefix, kPayBdAccession, kPayBdPayments, kPayBdNotes,
    kPayBdSAP, kPayBdPayerDate, kPayBdRate, kPayBdStatus, kPayBdClassification,
};
// SetVendor passes 4 and then, if that yields nothing usable, 6 to FindAddressOfType; 5 goes to
// FindNoteType, a separate numbering.
enum : int32_t { kPayPaymentAddress = 4, kPayPaymentNote = 5, kPayDefaultAddress = 6 };

std::string PayDefaultCurrency()
{
    // Both a missing controller and an empty configured default fall through to USD, so callers
    // get a non-empty code to build zero amounts with.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (!controller->GetDefaultCurrency().empty()) return controller->GetDefaultCurrency();
    return "USD";
}

// Reads one account list together with its paid amount. An absent list gives null, which the rest
// of the code takes to mean that this kind of account does not occur here.
std::unique_ptr<TXarAcqzPaymentAccounts> PayAccountsAt(const TBERValue* data, size_t slot, size_t paidSlot,
                                                       const TXarAcqzPaymentCredits* possible,
                                                       const TXarAcqzPaymentCredits* own)
{
    const TBERValue* list = iw::At(data, slot);
    if (!list) return nullptr;
    // What invoice_wire::OptionalMoney reads, on the stack: it lives only
    // while the list shares it out.
    TXarAcqzPayAmount paid;
    // Presence is kept apart from value: with no paid slot the list is given null, not an amount
    // of zero.
    const bool hasPaid = iw::At(data, paidSlot) != nullptr;
    if (hasPaid) paid.Read(data, paidSlot);
    return std::make_unique<TXarAcqzPaymentAccounts>(list, hasPaid ? &*paid : nullptr, possible, own);
}

std::unique_ptr<TXarAcqzPaymentAccounts> PayCopyAccounts(const std::unique_ptr<TXarAcqzPaymentAccounts>& source)
{
    return source ? TXarAcqzPaymentAccounts::CreateCopy(source.get()) : nullptr;
}

// Credit lists are passed on through CreateShared, whereas PayCopyAccounts above uses CreateCopy.
// An absent list stays absent in both.
std::unique_ptr<TXarAcqzPaymentCredits> PayShare(const std::unique_ptr<TXarAcqzPaymentCredits>& source)
{
    return source ? TXarAcqzPaymentCredits::CreateShared(source.get()) : nullptr;
}

void PayShare(std::optional<TXarAcqzPaymentCredits>& into, const std::optional<TXarAcqzPaymentCredits>& source)
{
    // An empty source leaves the target as it was. The callers pass the field of a freshly made
    // copy, so it stays empty there.
    if (source) into.emplace(std::move(*TXarAcqzPaymentCredits::CreateShared(&*source)));
}

// The credits of the lists' credit lists, once each; none when there are none.
void PayGather(std::optional<TXarAcqzPaymentCredits>& into,
               std::initializer_list<const TXarAcqzPaymentCredits*> lists)
{
    // The old contents are destroyed before the lists are read, so none of the lists may be the
    // target itself. Resetting an empty result lets callers test for credits by presence alone.
    TXarAcqzPaymentCredits& gathered = into.emplace();
    for (const TXarAcqzPaymentCredits* list : lists) gathered.AddCredits(list);
    if (gathered.GetCount() == 0) into.reset();
}

const TXarAcqzPaymentCredits* PayCreditsOf(const TXarAcqzPaymentAccounts* accounts)
{
    // The null for a missing account list goes straight on to AddCredits through PayGather, so
    // AddCredits has to accept null.
    return accounts ? accounts->GetCreditList() : nullptr;
}

template <typename T>
void PayCheckRange(const std::vector<T>& items, int index, const char* message)
{
    // The size is cast to int so that the comparison stays signed. With three items, 0 to 2 pass,
    // while -1 and 3 throw ERangeError with the caller's message.
    if (index < 0 || index >= static_cast<int>(items.size())) throw ERangeError(message);
}

TDecimalAmount PayBalance(const TDecimalAmount& total, const TDecimalAmount& previouslyPaid)
{
    // A zero total counts as nothing owed, whatever was paid: total 0 with 25 paid gives 0, not
    // -25. Otherwise it is a plain difference, so 100 with 30 paid gives 70, and paying more than
    // the total gives a negative balance.
    return pm::IsZero(total) ? total : pm::Subtract(total, previouslyPaid);
}

TDecimalAmount BalanceOf(const TXarAcqzPaySums& sums)
{
    return PayBalance(sums.Total, sums.PreviouslyPaid);
}

TDecimalAmount NewBalanceOf(const TXarAcqzPaySums& sums)
{
    // What would remain after the payment now being entered: total 100, 30 paid before and a
    // payment of 20 leave 50. The zero rule covers only the first step, so total 0 with a payment
    // of 10 gives -10.
    return pm::Subtract(BalanceOf(sums), sums.Payment);
}

}  // namespace

// ---- line details

TXarAcqzPaymentDetailRecord::TXarAcqzPaymentDetailRecord(const TBERValue* data,
                                                         const TXarAcqzPaymentCredits* possibleCredits)
{
    // A detail line cannot be built from nothing, unlike the list classes, which read missing data
    // as an empty list.
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzPaymentDetailRecord: nil constructor data");
    orderId_ = iw::Int(data, kPayDtOrder, 0);
    lineNumber_ = iw::Int(data, kPayDtLine, 0);
    value3_ = iw::Int(data, kPayDtValue3, 0);
    // This field falls back to -1 where the other integers of the line fall back to 0, so an
    // absent slot can be told from a stored 0.
    value9_ = iw::Int(data, kPayDtValue9, -1);
    value11_ = iw::Int(data, kPayDtValue11, 0);
    value17_ = iw::Int(data, kPayDtValue17, 0);
    title_ = iw::Text(data, kPayDtTitle);
    orderNumber_ = iw::Text(data, kPayDtOrderNumber);
    shipmentId_ = iw::Text(data, kPayDtShipment);
    lineAmount_.Read(data, kPayDtLineAmount);
    // The line's own credits must be read before the account lists, because the fee and item lists
    // are constructed with pointers to them. Tax accounts have no credits of their own and get
    // null.
    if (const TBERValue* credits = iw::At(data, kPayDtFeeCredits)) feeCredits_ = TXarAcqzPaymentCredits::Create(credits);
    if (const TBERValue* credits = iw::At(data, kPayDtItemCredits))
        itemCredits_ = TXarAcqzPaymentCredits::Create(credits);
    feeAccounts_ = PayAccountsAt(data, kPayDtFeeAccounts, kPayDtPaidFee, possibleCredits, feeCredits_.get());
    taxAccounts_ = PayAccountsAt(data, kPayDtTaxAccounts, kPayDtPaidTax, possibleCredits, nullptr);
    itemAccounts_ = PayAccountsAt(data, kPayDtItemAccounts, kPayDtPaidItem, possibleCredits, itemCredits_.get());
    // The item list is the one list that must exist: Lists() adds it without a test and CreateCopy
    // hands it on as it is. A line without item data therefore gets an empty list.
    if (!itemAccounts_) itemAccounts_ = std::make_unique<TXarAcqzPaymentAccounts>();
    // Gathering comes last because it reads the credit lists of the three account lists built
    // above. Without possible credits the line keeps no gathered list.
    if (possibleCredits) BuildCreditList();
}

TXarAcqzPaymentDetailRecord::~TXarAcqzPaymentDetailRecord() = default;

std::unique_ptr<TXarAcqzPaymentDetailRecord> TXarAcqzPaymentDetailRecord::CreateCopy(
    const TXarAcqzPaymentDetailRecord* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzPaymentDetailRecord: nil constructor data");
    std::unique_ptr<TXarAcqzPaymentDetailRecord> copy(new TXarAcqzPaymentDetailRecord());
    copy->orderId_ = source->orderId_;
    copy->lineNumber_ = source->lineNumber_;
    copy->value3_ = source->value3_;
    copy->value9_ = source->value9_;
    copy->value11_ = source->value11_;
    copy->value17_ = source->value17_;
    copy->title_ = source->title_;
    copy->orderNumber_ = source->orderNumber_;
    copy->shipmentId_ = source->shipmentId_;
    copy->lineAmount_.CopyFrom(*source->lineAmount_);
    // Fee and tax lists may be null and go through the helper that keeps them so. The item list is
    // copied directly, relying on the constructor's promise that it exists.
    copy->feeAccounts_ = PayCopyAccounts(source->feeAccounts_);
    copy->taxAccounts_ = PayCopyAccounts(source->taxAccounts_);
    copy->itemAccounts_ = TXarAcqzPaymentAccounts::CreateCopy(source->itemAccounts_.get());
    copy->itemCredits_ = PayShare(source->itemCredits_);
    PayShare(copy->creditList_, source->creditList_);
    return copy;
}

void TXarAcqzPaymentDetailRecord::SetFeeAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts)
{
    // Null is ignored, so a list can be replaced but not removed. The gathered creditList_ still
    // describes the old accounts until BuildCreditList runs again.
    if (accounts) feeAccounts_ = std::move(accounts);
}

void TXarAcqzPaymentDetailRecord::SetItemAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts)
{
    // Ignoring null here also keeps the item list present, which Lists() depends on.
    if (accounts) itemAccounts_ = std::move(accounts);
}

TXarAcqzPaymentDetailRecord::TLists TXarAcqzPaymentDetailRecord::Lists() const
{
    // Returns the one to three account lists of the line in a fixed order: fees, taxes, items. The
    // sums do not depend on that order, but the payment and credit steps below visit the lists in
    // it, so fee accounts come first.
    TLists lists;
    if (feeAccounts_) lists.Items[lists.Count++] = feeAccounts_.get();
    if (taxAccounts_) lists.Items[lists.Count++] = taxAccounts_.get();
    lists.Items[lists.Count++] = itemAccounts_.get();
    return lists;
}

std::string TXarAcqzPaymentDetailRecord::GetCurrencyCode() const { return lineAmount_->GetCurrencyCode(); }

TDecimalAmount TXarAcqzPaymentDetailRecord::GetTotal() const
{
    // The default-constructed amount serves as the zero to add to. The other sums of this class
    // work the same way over Lists().
    TDecimalAmount sum;
    for (const TXarAcqzPaymentAccounts* list : Lists()) sum = pm::Add(sum, list->GetTotal());
    return sum;
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetPreviouslyPaid() const
{
    TDecimalAmount sum;
    for (const TXarAcqzPaymentAccounts* list : Lists()) sum = pm::Add(sum, list->GetPreviouslyPaid());
    return sum;
}

TXarAcqzPaySums TXarAcqzPaymentDetailRecord::GetSums() const
{
    // Collects total, previously paid and payment in one pass, so a balance does not need a
    // separate walk for each.
    TXarAcqzPaySums sums;
    for (const TXarAcqzPaymentAccounts* list : Lists()) sums.Add(list->GetSums());
    return sums;
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetBalance() const
{
    // The zero-total rule is applied to the line as a whole, not per list. Fees with total 0 and 5
    // paid plus items with total 40 and 10 paid give 40 - 15 = 25; adding up per-list balances
    // would give 30.
    return BalanceOf(GetSums());
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetNewBalance() const
{
    return NewBalanceOf(GetSums());
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetPayment() const
{
    TDecimalAmount sum;
    for (const TXarAcqzPaymentAccounts* list : Lists()) sum = pm::Add(sum, list->GetPayment());
    return sum;
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetCredits() const
{
    TDecimalAmount sum;
    for (const TXarAcqzPaymentAccounts* list : Lists()) sum = pm::Add(sum, list->GetCredits());
    return sum;
}

TDecimalAmount TXarAcqzPaymentDetailRecord::GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const
{
    TDecimalAmount sum;
    // The part of one given credit that is used on this line, over its fee, tax and item accounts.
    for (const TXarAcqzPaymentAccounts* list : Lists()) sum = pm::Add(sum, list->GetAppliedAmount(credit));
    return sum;
}

void TXarAcqzPaymentDetailRecord::BuildCreditList()
{
    PayGather(creditList_, {PayCreditsOf(itemAccounts_.get()), PayCreditsOf(feeAccounts_.get()),
                            PayCreditsOf(taxAccounts_.get())});
}

void TXarAcqzPaymentDetailRecord::PayInFull()
{
    for (TXarAcqzPaymentAccounts* list : Lists()) list->PayInFull();
}
void TXarAcqzPaymentDetailRecord::ClearPayments()
{
    for (TXarAcqzPaymentAccounts* list : Lists()) list->ClearPayments();
}
void TXarAcqzPaymentDetailRecord::ApplyCredits()
{
    for (TXarAcqzPaymentAccounts* list : Lists()) list->ApplyCredits();
}
void TXarAcqzPaymentDetailRecord::UnapplyCredits()
{
    for (TXarAcqzPaymentAccounts* list : Lists()) list->UnapplyCredits();
}
void TXarAcqzPaymentDetailRecord::ApplyCredit(TXarAcqzPaymentCreditRecord* credit)
{
    // The same credit object is offered to the lists in turn, so the fee accounts meet it before
    // the tax and item accounts do.
    for (TXarAcqzPaymentAccounts* list : Lists()) list->ApplyCredit(credit);
}
void TXarAcqzPaymentDetailRecord::RemoveCredit(TXarAcqzPaymentCreditRecord* credit)
{
    for (TXarAcqzPaymentAccounts* list : Lists()) list->RemoveCredit(credit);
}

TXarAcqzPaymentDetails::TXarAcqzPaymentDetails(const TBERValue* list, const TXarAcqzPaymentCredits* possibleCredits)
{
    // Null or absent data makes an empty list rather than an error; a bad element inside a present
    // list still throws from the record's constructor.
    if (list && list->IsPresent()) {
        items_.reserve(list->GetCount());
        for (const TBERValue& element : list->Items()) items_.emplace_back(&element, possibleCredits);
    }
    // Runs after the loop, since it collects what the individual lines have already gathered.
    if (possibleCredits) BuildCreditList();
}

TXarAcqzPaymentDetails::~TXarAcqzPaymentDetails() = default;

std::unique_ptr<TXarAcqzPaymentDetails> TXarAcqzPaymentDetails::CreateCopy(const TXarAcqzPaymentDetails* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzPaymentDetails: nil constructor data");
    auto copy = std::make_unique<TXarAcqzPaymentDetails>();
    copy->items_.reserve(source->items_.size());
    // CreateCopy returns a heap object, but this list stores its records by value, so the record
    // is moved out of the temporary. Reserving first keeps the vector from moving them again as it
    // grows.
    for (const auto& detail : source->items_)
        copy->items_.push_back(std::move(*TXarAcqzPaymentDetailRecord::CreateCopy(&detail)));
    PayShare(copy->creditList_, source->creditList_);
    return copy;
}

TXarAcqzPaymentDetailRecord& TXarAcqzPaymentDetails::GetDetail(int index) const
{
    // A const list still hands out an editable record. The reference points into the vector's own
    // storage, so it must not be kept across anything that resizes the vector.
    PayCheckRange(items_, index, "TXarAcqzPaymentDetails: Data out of range");
    return items_[static_cast<size_t>(index)];
}

std::string TXarAcqzPaymentDetails::GetCurrencyCode() const
{
    // The first line speaks for the whole list; later lines are not compared with it. Its line
    // amount is asked first with trailing blanks removed, so "USD " gives "USD", and an all-blank
    // code falls back to the line's item accounts. An empty list gives an empty code.
    if (items_.empty()) return std::string();
    const std::string code = pm::TrimTrailingBlanks(items_.front().GetCurrencyCode());
    return code.empty() ? items_.front().GetItemAccounts().GetCurrencyCode() : code;
}

TDecimalAmount TXarAcqzPaymentDetails::GetTotal() const
{
    TDecimalAmount sum;
    for (const auto& detail : items_) sum = pm::Add(sum, detail.GetTotal());
    return sum;
}
TDecimalAmount TXarAcqzPaymentDetails::GetPreviouslyPaid() const
{
    TDecimalAmount sum;
    for (const auto& detail : items_) sum = pm::Add(sum, detail.GetPreviouslyPaid());
    return sum;
}
TDecimalAmount TXarAcqzPaymentDetails::GetPayment() const
{
    TDecimalAmount sum;
    for (const auto& detail : items_) sum = pm::Add(sum, detail.GetPayment());
    return sum;
}
TXarAcqzPaySums TXarAcqzPaymentDetails::GetSums() const
{
    // Adds up the raw parts instead of the lines' balances, so the zero-total rule is left to the
    // invoice that asks for these sums.
    TXarAcqzPaySums sums;
    for (const auto& detail : items_) sums.Add(detail.GetSums());
    return sums;
}
TDecimalAmount TXarAcqzPaymentDetails::GetCredits() const
{
    TDecimalAmount sum;
    for (const auto& detail : items_) sum = pm::Add(sum, detail.GetCredits());
    return sum;
}
TDecimalAmount TXarAcqzPaymentDetails::GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const
{
    TDecimalAmount sum;
    for (const auto& detail : items_) sum = pm::Add(sum, detail.GetAppliedAmount(credit));
    return sum;
}

void TXarAcqzPaymentDetails::BuildCreditList()
{
    // Starts from a new list, so calling it again does not keep credits of earlier accounts. It
    // reads the lines' gathered lists as they stand and does not regather them; lines that changed
    // must be rebuilt first.
    TXarAcqzPaymentCredits& gathered = creditList_.emplace();
    for (const auto& detail : items_) gathered.AddCredits(detail.GetCreditList());
    if (gathered.GetCount() == 0) creditList_.reset();
}

void TXarAcqzPaymentDetails::PayInFull()
{
    for (auto& detail : items_) detail.PayInFull();
}
void TXarAcqzPaymentDetails::ClearPayments()
{
    for (auto& detail : items_) detail.ClearPayments();
}
void TXarAcqzPaymentDetails::ApplyCredits()
{
    for (auto& detail : items_) detail.ApplyCredits();
}
void TXarAcqzPaymentDetails::UnapplyCredits()
{
    for (auto& detail : items_) detail.UnapplyCredits();
}
void TXarAcqzPaymentDetails::ApplyCredit(TXarAcqzPaymentCreditRecord* credit)
{
    // Lines are visited in list order, and each one goes through its own fee, tax and item
    // accounts before the next line gets the credit.
    for (auto& detail : items_) detail.ApplyCredit(credit);
}
void TXarAcqzPaymentDetails::RemoveCredit(TXarAcqzPaymentCreditRecord* credit)
{
    for (auto& detail : items_) detail.RemoveCredit(credit);
}

// ---- invoice entries

TXarAcqzPaymentInvoiceRecord::TXarAcqzPaymentInvoiceRecord(const TBERValue* data,
                                                           const TXarAcqzPaymentCredits* possibleCredits)
{
    // A missing entry raises ERangeError here, while a missing detail line raises EInvalidPointer;
    // a handler for one does not name the other.
    if (!data || !data->IsPresent()) throw ERangeError("TXarAcqzPaymentInvoiceRecord: Data out of range");
    invoiceId_ = iw::Text(data, kPayInId);
    value7_ = iw::Int(data, kPayInValue7, 0);
    value8_ = iw::Int(data, kPayInValue8, 0);
    if (const TBERValue* details = iw::At(data, kPayInDetails)) {
        details_ = std::make_unique<TXarAcqzPaymentDetails>(details, possibleCredits);
        // An empty detail list is dropped, so after construction a non-null details_ has at least
        // one line.
        if (details_->GetCount() == 0) details_.reset();
    }
    invoiceDate_ = iw::Date(data, kPayInDate);
    // Has to precede the fee accounts, which receive these credits through GetCreditList() as
    // their own.
    if (const TBERValue* credits = iw::At(data, kPayInCredits))
        creditList_.emplace(std::move(*TXarAcqzPaymentCredits::Create(credits)));
    feeAccounts_ = PayAccountsAt(data, kPayInFeeAccounts, kPayInPaidFee, possibleCredits, GetCreditList());
    taxAccounts_ = PayAccountsAt(data, kPayInTaxAccounts, kPayInPaidTax, possibleCredits, nullptr);
    // With possible credits, the list read from the entry is replaced by what the fee, tax and
    // detail lists gathered. Without them, the credits read above stay in place.
    if (possibleCredits) BuildCreditList();
    // The currency is derived from the lists, so this must wait until they are built. If they name
    // none, the zero amounts take the default currency.
    const std::string currency = GetCurrencyCode();
    further1_.emplace().MakeZero(currency.empty() ? PayDefaultCurrency() : currency);
    further2_.emplace().MakeZero(currency.empty() ? PayDefaultCurrency() : currency);
    value11_ = iw::Int(data, kPayInValue11, -1);
}

TXarAcqzPaymentInvoiceRecord::~TXarAcqzPaymentInvoiceRecord() = default;

std::unique_ptr<TXarAcqzPaymentInvoiceRecord> TXarAcqzPaymentInvoiceRecord::CreateCopy(
    const TXarAcqzPaymentInvoiceRecord* source)
{
    if (!source) throw ERangeError("TXarAcqzPaymentInvoiceRecord: Data out of range");
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> copy(new TXarAcqzPaymentInvoiceRecord());
    copy->invoiceId_ = source->invoiceId_;
    copy->invoiceDate_ = source->invoiceDate_;
    copy->value7_ = source->value7_;
    copy->value8_ = source->value8_;
    copy->value11_ = source->value11_;
    // Details, fees and taxes may each be missing, and a missing part stays null in the copy.
    if (source->details_) copy->details_ = TXarAcqzPaymentDetails::CreateCopy(source->details_.get());
    copy->feeAccounts_ = PayCopyAccounts(source->feeAccounts_);
    copy->taxAccounts_ = PayCopyAccounts(source->taxAccounts_);
    PayShare(copy->creditList_, source->creditList_);
    return copy;
}

std::string TXarAcqzPaymentInvoiceRecord::GetCurrencyCode() const
{
    // Details are asked first, then taxes, then fees. If the details give an empty code and the
    // tax accounts give "EUR", the result is "EUR". The fee accounts come last, so their answer is
    // returned even when empty.
    if (details_) {
        std::string code = details_->GetCurrencyCode();
        if (!code.empty()) return code;
    }
    // A list without entries names no currency: the next one may.
    if (taxAccounts_) {
        std::string code = taxAccounts_->GetCurrencyCode();
        if (!code.empty()) return code;
    }
    if (feeAccounts_) return feeAccounts_->GetCurrencyCode();
    return std::string();
}

// Generates one getter that adds the same sum of the fee, tax and detail parts, skipping those
// that are null. An entry with none of the three gives a zero amount.
#define HALVEX_PAY_INVOICE_SUM(name, call)                                        \
    TDecimalAmount TXarAcqzPaymentInvoiceRecord::name() const                     \
    {                                                                             \
        TDecimalAmount sum;                                                       \
        if (feeAccounts_) sum = pm::Add(sum, feeAccounts_->call());              \
        if (taxAccounts_) sum = pm::Add(sum, taxAccounts_->call());              \
        if (details_) sum = pm::Add(sum, details_->call());                      \
        return sum;                                                               \
    }
HALVEX_PAY_INVOICE_SUM(GetTotal, GetTotal)
HALVEX_PAY_INVOICE_SUM(GetPreviouslyPaid, GetPreviouslyPaid)
HALVEX_PAY_INVOICE_SUM(GetPayment, GetPayment)
HALVEX_PAY_INVOICE_SUM(GetCredits, GetCredits)
#undef HALVEX_PAY_INVOICE_SUM

TXarAcqzPaySums TXarAcqzPaymentInvoiceRecord::GetSums() const
{
    // The detail lines contribute their summed parts, so the balance below applies the zero-total
    // rule once for the whole invoice.
    TXarAcqzPaySums sums;
    if (feeAccounts_) sums.Add(feeAccounts_->GetSums());
    if (taxAccounts_) sums.Add(taxAccounts_->GetSums());
    if (details_) sums.Add(details_->GetSums());
    return sums;
}

// Both from one walk: a large vendor's list asks every entry for them.
TDecimalAmount TXarAcqzPaymentInvoiceRecord::GetBalance() const
{
    return BalanceOf(GetSums());
}

TDecimalAmount TXarAcqzPaymentInvoiceRecord::GetNewBalance() const
{
    return NewBalanceOf(GetSums());
}

TDecimalAmount TXarAcqzPaymentInvoiceRecord::GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const
{
    TDecimalAmount sum;
    if (feeAccounts_) sum = pm::Add(sum, feeAccounts_->GetAppliedAmount(credit));
    if (taxAccounts_) sum = pm::Add(sum, taxAccounts_->GetAppliedAmount(credit));
    if (details_) sum = pm::Add(sum, details_->GetAppliedAmount(credit));
    return sum;
}

void TXarAcqzPaymentInvoiceRecord::SetFeeAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts)
{
    // As on a detail line, null leaves the present accounts alone, and creditList_ is not gathered
    // again by this call.
    if (accounts) feeAccounts_ = std::move(accounts);
}

void TXarAcqzPaymentInvoiceRecord::BuildCreditList()
{
    // The detail list supplies its gathered credits, not those of its single lines, so it must
    // have been gathered first.
    PayGather(creditList_, {PayCreditsOf(feeAccounts_.get()), PayCreditsOf(taxAccounts_.get()),
                            details_ ? details_->GetCreditList() : nullptr});
}

// Expands to three separate if statements without enclosing braces, so it is fit only as a
// function body: an unbraced condition placed before it would guard just the fee step. Fees come
// first, then taxes, then details. The variable arguments let steps with and without a credit
// share it.
#define HALVEX_PAY_INVOICE_STEP(name, ...)                 \
    if (feeAccounts_) feeAccounts_->name(__VA_ARGS__);     \
    if (taxAccounts_) taxAccounts_->name(__VA_ARGS__);     \
    if (details_) details_->name(__VA_ARGS__);

void TXarAcqzPaymentInvoiceRecord::PayInFull() { HALVEX_PAY_INVOICE_STEP(PayInFull) }
void TXarAcqzPaymentInvoiceRecord::ClearPayments() { HALVEX_PAY_INVOICE_STEP(ClearPayments) }
void TXarAcqzPaymentInvoiceRecord::ApplyCredits() { HALVEX_PAY_INVOICE_STEP(ApplyCredits) }
void TXarAcqzPaymentInvoiceRecord::UnapplyCredits() { HALVEX_PAY_INVOICE_STEP(UnapplyCredits) }
void TXarAcqzPaymentInvoiceRecord::ApplyCredit(TXarAcqzPaymentCreditRecord* credit)
{
    HALVEX_PAY_INVOICE_STEP(ApplyCredit, credit)
}
void TXarAcqzPaymentInvoiceRecord::RemoveCredit(TXarAcqzPaymentCreditRecord* credit)
{
    HALVEX_PAY_INVOICE_STEP(RemoveCredit, credit)
}
#undef HALVEX_PAY_INVOICE_STEP

// ---- invoice lists

TXarAcqzPaymentInvoices::TXarAcqzPaymentInvoices(const TBERValue* list, bool keepAll,
                                                 const TXarAcqzPaymentCredits* possibleCredits)
{
    if (list && list->IsPresent())
        for (const TBERValue& element : list->Items()) {
            // The entry is built completely before it is judged, because its balance comes from
            // its parsed account lists.
            auto entry = std::make_unique<TXarAcqzPaymentInvoiceRecord>(&element, possibleCredits);
            // Unless keepAll is set, only entries with something left to pay are kept. Total 100
            // with 30 paid stays; total 100 with 100 paid is dropped, and so is a zero total,
            // whose balance counts as 0.
            if (keepAll || pm::Positive(entry->GetBalance())) items_.push_back(std::move(entry));
        }
    // Gathered after the filter, so credits of dropped entries do not appear in the list.
    if (possibleCredits) BuildCreditList();
}

TXarAcqzPaymentInvoices::~TXarAcqzPaymentInvoices() = default;

std::unique_ptr<TXarAcqzPaymentInvoices> TXarAcqzPaymentInvoices::CreateCopy(const TXarAcqzPaymentInvoices* source)
{
    auto copy = std::make_unique<TXarAcqzPaymentInvoices>();
    // A null source gives an empty list here, whereas copying a null invoice or detail list
    // throws.
    if (!source) return copy;
    for (const auto& entry : source->items_) copy->items_.push_back(TXarAcqzPaymentInvoiceRecord::CreateCopy(entry.get()));
    copy->creditList_ = PayShare(source->creditList_);
    return copy;
}

std::unique_ptr<TXarAcqzPaymentInvoices> TXarAcqzPaymentInvoices::CreateForCurrency(
    const TXarAcqzPaymentInvoices* source, const std::string& currencyCode)
{
    auto copy = std::make_unique<TXarAcqzPaymentInvoices>();
    if (!source) return copy;
    // Only the requested code is trimmed here, so "USD  " selects entries whose code is "USD". A
    // blank request becomes empty and selects the entries that name no currency.
    const std::string wanted = pm::TrimTrailingBlanks(currencyCode);
    for (const auto& entry : source->items_)
        if (entry->GetCurrencyCode() == wanted) copy->items_.push_back(TXarAcqzPaymentInvoiceRecord::CreateCopy(entry.get()));
    // Gathered anew instead of shared with the source, whose list can also hold credits of
    // invoices in other currencies.
    copy->BuildCreditList();
    return copy;
}

TXarAcqzPaymentInvoiceRecord& TXarAcqzPaymentInvoices::GetInvoice(int index) const
{
    // Entries are held by pointer, so the returned reference survives growth of the vector; it
    // ends when the entry is replaced or removed.
    PayCheckRange(items_, index, "TXarAcqzPaymentInvoices: Data out of range");
    return *items_[static_cast<size_t>(index)];
}

TXarAcqzPaymentInvoiceRecord* TXarAcqzPaymentInvoices::FindInvoice(const std::string& invoiceId) const
{
    // Ids are compared exactly, including case and blanks. With duplicate ids the first entry
    // wins, and the list keeps ownership of the one returned.
    for (const auto& entry : items_)
        if (entry->GetInvoiceId() == invoiceId) return entry.get();
    return nullptr;
}

// The balances here are sums of the entries' own balances, so the zero-total rule works per
// invoice. One invoice with total 0 and 25 paid next to an unpaid one of 100 gives 100, although
// the list's total less its previously paid sum is 75.
#define HALVEX_PAY_INVOICES_SUM(name)                                            \
    TDecimalAmount TXarAcqzPaymentInvoices::name() const                         \
    {                                                                            \
        TDecimalAmount sum;                                                      \
        for (const auto& entry : items_) sum = pm::Add(sum, entry->name());      \
        return sum;                                                              \
    }
HALVEX_PAY_INVOICES_SUM(GetTotal)
HALVEX_PAY_INVOICES_SUM(GetPreviouslyPaid)
HALVEX_PAY_INVOICES_SUM(GetBalance)
HALVEX_PAY_INVOICES_SUM(GetNewBalance)
HALVEX_PAY_INVOICES_SUM(GetCredits)
HALVEX_PAY_INVOICES_SUM(GetPayment)
#undef HALVEX_PAY_INVOICES_SUM

TDecimalAmount TXarAcqzPaymentInvoices::GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry->GetAppliedAmount(credit));
    return sum;
}

std::vector<std::string> TXarAcqzPaymentInvoices::GetCurrencyCodes() const
{
    // Codes come in order of first appearance, each once: EUR, USD, EUR gives EUR, USD. Entries
    // without a currency contribute one empty string.
    std::vector<std::string> codes;
    for (const auto& entry : items_) {
        std::string code = entry->GetCurrencyCode();
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(std::move(code));
    }
    return codes;
}

void TXarAcqzPaymentInvoices::BuildCreditList()
{
    auto gathered = std::make_unique<TXarAcqzPaymentCredits>();
    for (const auto& entry : items_) gathered->AddCredits(entry->GetCreditList());
    // The new list takes the old one's place only once it is complete. No credits at all is stored
    // as null, not as an empty list.
    creditList_ = gathered->GetCount() > 0 ? std::move(gathered) : nullptr;
}

void TXarAcqzPaymentInvoices::Replace(int index, std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry)
{
    // A null entry or a bad index is ignored without an exception, unlike GetInvoice, and a
    // refused entry is destroyed with the argument.
    if (!entry || index < 0 || index >= GetCount()) return;
    // The old entry is destroyed here, so pointers to it from FindInvoice or AddCopy end with it.
    // The list's gathered credits are left as they were.
    items_[static_cast<size_t>(index)] = std::move(entry);
}

TXarAcqzPaymentInvoiceRecord* TXarAcqzPaymentInvoices::AddCopy(const TXarAcqzPaymentInvoiceRecord& entry)
{
    // The list owns the copy. The returned pointer lets the caller edit that copy, and later
    // additions do not move it.
    items_.push_back(TXarAcqzPaymentInvoiceRecord::CreateCopy(&entry));
    return items_.back().get();
}

void TXarAcqzPaymentInvoices::Remove(const TXarAcqzPaymentInvoiceRecord* entry)
{
    // Matches the object itself, not its invoice id, so of two entries with the same id only the
    // one passed goes. A null or foreign pointer matches nothing. After a match the caller's
    // pointer is dangling.
    auto at = std::find_if(items_.begin(), items_.end(), [entry](const auto& item) { return item.get() == entry; });
    if (at != items_.end()) items_.erase(at);
}

void TXarAcqzPaymentInvoices::ApplyCredits()
{
    for (const auto& entry : items_) entry->ApplyCredits();
}
void TXarAcqzPaymentInvoices::UnapplyCredits()
{
    for (const auto& entry : items_) entry->UnapplyCredits();
}
void TXarAcqzPaymentInvoices::ApplyCredit(TXarAcqzPaymentCreditRecord* credit)
{
    // Invoices meet the credit in list order, so changing the order of the entries changes which
    // one is offered it first.
    for (const auto& entry : items_) entry->ApplyCredit(credit);
}
void TXarAcqzPaymentInvoices::RemoveCredit(TXarAcqzPaymentCreditRecord* credit)
{
    for (const auto& entry : items_) entry->RemoveCredit(credit);
}

// ---- the payment record

TXarAcqzPaymentRecord::TXarAcqzPaymentRecord(const TBERValue* body, const TXarAcqzPaymentCredits* possibleCredits)
{
    // Without a body the result is a blank payment of the invoice kind: the invoice list exists
    // but is empty, so its total is zero and its currency code empty.
    if (!body || !body->IsPresent()) {
        invoices_ = std::make_unique<TXarAcqzPaymentInvoices>();
        conversionRate_ = invoice_money::Zero(PayDefaultCurrency());
        return;
    }
    voucherId_ = iw::Text(body, kPayBdVoucher);
    vendorId_ = iw::Int(body, kPayBdVendor, -1);
    paymentDate_ = iw::Date(body, kPayBdDate);
    printFilePrefix_ = iw::Text(body, kPayBdPrefix);
    accessionNumber_ = iw::Text(body, kPayBdAccession);
    conversionRate_ = iw::OptionalMoney(body, kPayBdRate);
    // An absent rate becomes zero in the default currency, so a loaded payment has a rate object
    // to read.
    if (!conversionRate_) conversionRate_ = invoice_money::Zero(PayDefaultCurrency());
    statusId_ = iw::Int(body, kPayBdStatus, -1);
    sapCodeId_ = iw::Int(body, kPayBdSAP, -1);
    payerPayDate_ = iw::Text(body, kPayBdPayerDate);
    accountClassificationText_ = iw::Text(body, kPayBdClassification);
    if (const TBERValue* notes = iw::At(body, kPayBdNotes)) notes_ = std::make_unique<TXarAcqzAttachedNotes>(notes);
    if (const TBERValue* payments = iw::At(body, kPayBdPayments)) {
        // Choice 1 means invoices, and any other choice is read as account amounts, so at most one
        // of the two members is set. If the payments slot is absent, neither is.
        const TBERValue& alternative = payments->GetAlternative();
        if (payments->GetChoice() == 1)
            invoices_ = std::make_unique<TXarAcqzPaymentInvoices>(&alternative, true, possibleCredits);
        else
            accountAmounts_ = std::make_unique<TXarAcqzAccountAmounts>(&alternative, true);
    }
}

TXarAcqzPaymentRecord::~TXarAcqzPaymentRecord() = default;

std::unique_ptr<TXarAcqzPaymentRecord> TXarAcqzPaymentRecord::CreateCopy(const TXarAcqzPaymentRecord& source)
{
    std::unique_ptr<TXarAcqzPaymentRecord> copy(new TXarAcqzPaymentRecord());
    copy->voucherId_ = source.voucherId_;
    copy->vendorId_ = source.vendorId_;
    copy->paymentDate_ = source.paymentDate_;
    copy->printFilePrefix_ = source.printFilePrefix_;
    copy->accessionNumber_ = source.accessionNumber_;
    // Whichever of the two payment forms the source holds is copied and the other stays null, so
    // the copy remains of the same kind.
    if (source.invoices_) copy->invoices_ = TXarAcqzPaymentInvoices::CreateCopy(source.invoices_.get());
    if (source.accountAmounts_) copy->accountAmounts_ = TXarAcqzAccountAmounts::CreateCopy(source.accountAmounts_.get());
    if (source.notes_) copy->notes_ = TXarAcqzAttachedNotes::CreateCopy(*source.notes_);
    copy->sapCodeId_ = source.sapCodeId_;
    copy->payerPayDate_ = source.payerPayDate_;
    copy->conversionRate_ = invoice_money::Copy(source.conversionRate_.get());
    copy->statusId_ = source.statusId_;
    copy->accountClassificationText_ = source.accountClassificationText_;
    copy->addressLines_ = source.addressLines_;
    copy->printNote_ = source.printNote_;
    return copy;
}

void TXarAcqzPaymentRecord::SetConversionRate(const TDecimalAmount& rate, const std::string& currencyCode)
{
    // An existing rate object is changed in place, so pointers to it stay valid and see the new
    // rate and currency.
    if (!conversionRate_) conversionRate_ = std::make_unique<TCurrencyUnit>();
    conversionRate_->SetValue(rate);
    conversionRate_->SetCurrencyCode(currencyCode);
}

std::string TXarAcqzPaymentRecord::GetCurrencyCode() const
{
    // The first invoice decides the currency. An invoice list that is present but empty gives an
    // empty code; the account amounts are consulted only when there is no invoice list.
    if (invoices_) return invoices_->GetCount() > 0 ? invoices_->GetInvoice(0).GetCurrencyCode() : std::string();
    if (accountAmounts_) return accountAmounts_->GetCurrencyCode();
    return std::string();
}

std::vector<TPrintVoucherInvoice> TXarAcqzPaymentRecord::GetPrintInvoices() const
{
    std::vector<TPrintVoucherInvoice> invoices;
    // The null test sits in the loop condition, so a payment by account amounts gives no rows.
    for (int i = 0; invoices_ && i < invoices_->GetCount(); ++i) {
        const TXarAcqzPaymentInvoiceRecord& invoice = invoices_->GetInvoice(i);
        // The printed total travels as an integer with four decimals implied: 12.5 becomes 125000.
        invoices.push_back({invoice.GetInvoiceId(), invoice.GetInvoiceDate(), invoice.GetTotal().Rescaled(4).Digits,
                            invoice.GetCurrencyCode()});
    }
    return invoices;
}

std::vector<TPrintAccount> TXarAcqzPaymentRecord::GetPrintAccountAmounts() const
{
    std::vector<TPrintAccount> accounts;
    for (int i = 0; accountAmounts_ && i < accountAmounts_->GetCount(); ++i) {
        const TXarAcqzAccountAmountRecord& entry = accountAmounts_->GetEntry(i);
        // The row borrows the address of the entry's amount instead of copying it, so the rows
        // must be used while this payment and its account amounts still exist.
        accounts.push_back({entry.GetAccountId(), entry.GetFiscalYearId(), &entry.GetAmountUnit()});
    }
    return accounts;
}

TDecimalAmount TXarAcqzPaymentRecord::GetTotal() const
{
    // The forms are checked in the same order as for the currency: invoices first, even when their
    // list is empty, then account amounts, then zero.
    if (invoices_) return invoices_->GetTotal();
    if (accountAmounts_) return accountAmounts_->GetTotal();
    return TDecimalAmount{};
}

void TXarAcqzPaymentRecord::SetVendor(TVendorRecord* vendor)
{
    // Cleared before the null test, so passing null removes the address of an earlier vendor.
    addressLines_.clear();
    if (!vendor) return;
    if (!vendor->GetName().empty()) addressLines_.push_back(vendor->GetName());

    const IVendorAddress* address = vendor->FindAddressOfType(kPayPaymentAddress);
    // A payment address whose three street lines hold nothing but white space is treated as
    // missing, so the default address is used. City, state and postal code play no part in that
    // test.
    if (address && (address->GetAddressLine1() + address->GetAddressLine2() + address->GetAddressLine3())
                           .find_first_not_of(" \t\r\n") == std::string::npos)
        address = nullptr;
    if (!address) address = vendor->FindAddressOfType(kPayDefaultAddress);

    auto notes = vendor->GetNotes();
    // The search comes first because GetCurrentNote is read only after FindNoteType has succeeded;
    // the text is taken only if that note is marked for printing.
    if (notes->FindNoteType(kPayPaymentNote) && notes->GetCurrentNote()->IsPrintNote())
        printNote_ = notes->GetCurrentNote()->GetText();

    if (address) {
        // The three street parts become one line, so the result has at most three lines: name,
        // street and city. The last reads like "Springfield, IL  62701", with two blanks before
        // the postal code.
        addressLines_.push_back(address->GetAddressLine1() + " " + address->GetAddressLine2() + " " +
                                address->GetAddressLine3());
        addressLines_.push_back(address->GetCity() + ", " + address->GetState() + "  " + address->GetPostalCode());
    }
}

// ---- without invoices, classifications

TXarAcqzPayWithoutInvoices::TXarAcqzPayWithoutInvoices(int32_t accountId, int32_t fiscalYearId, bool withCredits)
    : PaymentDate(Date())
{
    // Builds a single account entry in the form the parser reads, so TXarAcqzAccountAmounts needs
    // no other way to start with one account and a zero amount. The sequence has five slots, of
    // which only the first three are filled here.
    TBERValue entry = TBERValue::Sequence(5);
    entry[0] = TBERValue::Integer(accountId);
    entry[1] = TBERValue::Integer(fiscalYearId);
    const std::unique_ptr<TCurrencyUnit> zero = invoice_money::Zero(PayDefaultCurrency());
    entry[2] = iw::MoneyValue(zero.get());
    // The entry is moved into the list, so its slots must be filled before this point.
    const TBERValue list = TBERValue::SequenceOf({std::move(entry)});
    accountAmounts_ = std::make_unique<TXarAcqzAccountAmounts>(&list, withCredits);
}

TXarAcqzPayWithoutInvoices::~TXarAcqzPayWithoutInvoices() = default;

TXarAccountClassificationList::TXarAccountClassificationList(const TBERValue* list)
{
    if (!list || !list->IsPresent()) {
        // An absent list gives one placeholder with empty text and no amount, so there is an entry
        // 0 to read. A list that is present but empty gives no entries at all.
        items_.push_back(std::make_unique<TXarAccountClassificationRecord>(std::string(), nullptr));
        return;
    }
    // Slot 0 of an element is the classification text and slot 1 its amount; the amount may be
    // missing and is then null.
    for (const TBERValue& element : list->Items())
        items_.push_back(
            std::make_unique<TXarAccountClassificationRecord>(iw::Text(&element, 0), iw::OptionalMoney(&element, 1)));
}

TXarAccountClassificationList::~TXarAccountClassificationList() = default;

std::unique_ptr<TXarAccountClassificationList> TXarAccountClassificationList::CreateCopy(
    const TXarAccountClassificationList* source)
{
    // A null source throws EXarInvalidData; there is no empty list as a fallback here, unlike in
    // TXarAcqzPaymentInvoices::CreateCopy.
    if (!source) throw EXarInvalidData("TXarAccountClassificationList: Nil Constructor Data");
    std::unique_ptr<TXarAccountClassificationList> copy(new TXarAccountClassificationList());
    // The copy differs from its source in one way: an entry without an amount gets zero in the
    // default currency. The placeholder made for an absent list therefore has an amount once
    // copied.
    for (const auto& entry : source->items_)
        copy->items_.push_back(std::make_unique<TXarAccountClassificationRecord>(
            entry->GetClassification(),
            entry->GetAmount() ? invoice_money::Copy(entry->GetAmount()) : invoice_money::Zero(PayDefaultCurrency())));
    return copy;
}

const TXarAccountClassificationRecord& TXarAccountClassificationList::GetEntry(int index) const
{
    // Only reading is offered here: the entry comes back const, and a bad index throws ERangeError
    // instead of returning a placeholder.
    PayCheckRange(items_, index, "TXarAccountClassificationList: Data out of range");
    return *items_[static_cast<size_t>(index)];
}

}  // namespace halvex
