/*
 * Converts voucher payments between wire elements and objects, and runs the searches that fetch
 * them. Incoming records are read slot by slot, the credits first, because the invoices are built
 * with that list at hand. For an outgoing request, SetPayment or SetPaymentWithoutInvoices lays
 * down the payment body, after which SetInvoices and SetNotes fill slots inside it. The invoice
 * lists carry just what has a positive payment, and one writer shares its kept unit and date trees
 * across a whole SetInvoices call. A stored voucher notes its applied credits while it is being
 * read, and printing uses those notes later.
 */
#include "client/acqz/payments/payment_records.h"

#include <algorithm>
#include <functional>

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/search_messages.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "client/protocol/present_messages.h"

namespace halvex {

namespace iw = invoice_wire;
namespace pm = payment_money;
namespace bt = ber_tables;

namespace {

// Each credit set against an entry of the voucher's invoices.
void WalkAppliedCredits(const TXarAcqzPaymentRecord* payment,
                        const std::function<void(const TXarAcqzAppliedCreditRecord&)>& visit)
{
    // A null payment, or one made of account amounts, has no invoices, and the walk then visits
    // nothing.
    const TXarAcqzPaymentInvoices* invoices = payment ? payment->GetInvoices() : nullptr;
    // Null lists are passed over, and entries without a credit are left out, so a visitor may
    // dereference GetCredit() without a check of its own.
    const auto take = [&](const TXarAcqzPaymentAccounts* accounts) {
        for (int e = 0; accounts && e < accounts->GetCount(); ++e) {
            const TXarAcqzAppliedCredits* applied = accounts->GetEntry(e).GetAppliedCredits();
            for (int a = 0; applied && a < applied->GetCount(); ++a)
                if (applied->GetEntry(a).GetCredit()) visit(applied->GetEntry(a));
        }
    };
    // The order is fees, taxes, then line by line items, fees and taxes. GetPrintCredits lists
    // credits in the order of their first visit, so a change here reorders the printed lines.
    for (int i = 0; invoices && i < invoices->GetCount(); ++i) {
        const TXarAcqzPaymentInvoiceRecord& invoice = invoices->GetInvoice(i);
        take(invoice.GetFeeAccounts());
        take(invoice.GetTaxAccounts());
        const TXarAcqzPaymentDetails* details = invoice.GetDetails();
        for (int d = 0; details && d < details->GetCount(); ++d) {
            const TXarAcqzPaymentDetailRecord& detail = details->GetDetail(d);
            take(&detail.GetItemAccounts());
            take(detail.GetFeeAccounts());
            take(detail.GetTaxAccounts());
        }
    }
}

// Possible-payments and voucher record slots.
enum : size_t { kPayPpVendor = 0, kPayPpInvoices, kPayPpCredits };
// These values are positions in the sequence received, counted from 0. A name put in the middle
// would shift the ones after it onto other slots.
enum : size_t { kPayVrId = 0, kPayVrBody, kPayVrCredits, kPayVrPossible, kPayVrClassifications };
// Request body slots.
enum : size_t { kPayRqAction = 0, kPayRqVoucher, kPayRqConfirmed, kPayRqPayment, kPayRqReason };
// Payment body slots.
enum : size_t {
    // The payments are slot 5 and the status slot 10. SetPayment, SetPaymentWithoutInvoices,
    // SetInvoices and SetNotes all share these positions.
    kPayWrVoucher = 0, kPayWrVendor, kPayWrDate, kPayWrPrefix, kPayWrAccession, kPayWrPayments, kPayWrNotes,
    kPayWrSAP, kPayWrPayerDate, kPayWrRate, kPayWrStatus, kPayWrClassification,
};

// Leaves the slot absent for empty text, so the element does not carry an empty string.
void PayPutTextUnlessEmpty(TBERValue& element, size_t slot, const std::string& text)
{
    if (!text.empty()) element[slot] = TBERValue::Text(text);
}

// A date of 0 means that none was given, and the slot stays absent.
void PayPutDate(TBERValue& element, size_t slot, TDateTime date)
{
    if (date != 0) element[slot] = CircZDateTimeValue(date);
}

void PayWriteNotes(TBERValue& element, size_t slot, const TXarAcqzAttachedNotes* notes)
{
    // The slot is cleared before anything is built, so null or empty notes remove those written by
    // an earlier call.
    element[slot].Clear();
    std::unique_ptr<TAcqNoteChain> chain;
    BuildNoteLines(chain, notes, false);
    if (!chain) return;
    TBERValue data = TBERValue::Sequence(bt::T254);
    data[0] = TBERValue::SequenceOf(std::vector<TBERValue>(chain->Notes.begin(), chain->Notes.end()));
    element[slot] = std::move(data);
}

// An empty SEQUENCE OF with room for count items, filled in place: an item
// built where it stays is not built in a vector of its own and moved over.
TBERValue PayListWithRoom(size_t count)
{
    TBERValue list = TBERValue::SequenceOf();
    // The count is an upper bound: callers skip entries without a payment, which leaves spare room
    // but no empty items.
    list.Items().reserve(count);
    return list;
}

// The amounts and dates of one request, each written from a copy of the
// last tree made for its unit (or date): a large vendor's thousands of
// amounts share one or two units, and copying a unit's tree costs far less
// than building its parts and moving them in. The trees are exactly those
// invoice_wire::PutMoney and CircZDateTimeValue make.
class TPayRequestWriter {
public:
    void PutMoney(TBERValue& element, size_t slot, const TCurrencyUnit* amount)
    {
        const TIntUnitRecord* record = amount ? amount->GetIntUnitRecord() : nullptr;
        // A record missing a part is completed by a copy, as PutMoney does.
        if (!record || !record->Value || !record->Unit.UnitType || !record->Unit.Unit) {
            // A null amount takes this way too, so what is written for it is left to
            // invoice_wire::PutMoney.
            iw::PutMoney(element, slot, amount);
            return;
        }
        // The sequence is put in its slot first and filled there through the reference.
        TBERValue& value = element[slot] = TBERValue::Sequence(bt::IntUnit);
        value[0] = TBERValue::Text(*record->Value, TTagKind::TTbBigInt);
        // The unit has to be copied at once: UnitOf returns a reference into units_, which its
        // next call may move or erase.
        value[1] = UnitOf(record->Unit);
    }

    void PutDate(TBERValue& element, size_t slot, TDateTime date)
    {
        if (date == 0) return;
        // Just the last date is kept, so equal dates gain when they follow each other. The dates
        // A, A, B, A are built three times.
        if (!date_ || lastDate_ != date) {
            date_ = CircZDateTimeValue(date);
            lastDate_ = date;
        }
        element[slot] = date_;
    }

private:
    // Finds the unit by comparing the whole record, not the currency code alone, and builds its
    // tree when it is new. The reference returned holds until the next call.
    const TBERValue& UnitOf(const TUnitRecord& unit)
    {
        for (const TKnownUnit& known : units_)
            if (known.Unit == unit) return known.Value;
        // Amounts of the same currency differ in their scale factor: a few
        // units are kept, the oldest making room.
        if (units_.size() == kKeptUnits) units_.erase(units_.begin());
        TIntUnitRecord shape;
        shape.Value.emplace("0");
        shape.Unit = unit;
        TBERValue built = IntUnitToBER(shape);
        units_.push_back({unit, std::move(built[1])});
        return units_.back().Value;
    }

    // The ninth distinct unit pushes out the first. If the first then comes back, it is built
    // again and pushes out the second; the order is that of insertion, not of last use.
    static constexpr size_t kKeptUnits = 8;
    struct TKnownUnit {
        TUnitRecord Unit;
        TBERValue Value;
    };
    std::vector<TKnownUnit> units_;
    TDateTime lastDate_ = 0;
    TBERValue date_;
};

TBERValue PayCreditList(const TXarAcqzAppliedCredits* credits, TPayRequestWriter& writer)
{
    // The absent value returned here is assigned to the caller's slot, which leaves the credits
    // out altogether.
    if (!credits || !pm::Positive(credits->GetTotal())) return TBERValue();
    TBERValue list = PayListWithRoom(static_cast<size_t>(credits->GetCount()));
    TBERValue::TItems& elements = list.Items();
    for (int i = 0; i < credits->GetCount(); ++i) {
        const TXarAcqzAppliedCreditRecord& applied = credits->GetEntry(i);
        const TXarAcqzPaymentCreditRecord& credit = *applied.GetCredit();
        // The rounding decides whether the credit is sent; the amount written below is the
        // unrounded one. With two decimals, 0.006 becomes 0.01 and is sent, while 0.004 becomes 0
        // and is left out, as is 0.005, because a half goes to the even neighbour.
        const int32_t decimals = pm::CurrencyDecimals(applied.GetApplied().GetCurrencyCode());
        if (!pm::Positive(pm::RoundHalfEven(applied.GetApplied().GetValue(), decimals))) continue;
        TBERValue& element = elements.emplace_back(TBERValue::Sequence(bt::T295));
        element[0] = TBERValue::Integer(credit.GetRecordId());
        element[1] = TBERValue::Text(credit.GetCreditId());
        writer.PutDate(element, 2, credit.GetDate());
        writer.PutMoney(element, 3, &applied.GetApplied());
        if (pm::Positive(credit.GetUsed().GetValue())) writer.PutMoney(element, 4, &credit.GetUsed());
        // An account id of -1 stands for none, and the slot stays absent.
        if (credit.GetAccountId() != -1) element[5] = TBERValue::Integer(credit.GetAccountId());
    }
    // A positive total may still leave no entries: two credits of 0.004 add up to 0.008, yet each
    // rounds to 0. An absent value is returned then, not an empty list.
    if (elements.empty()) return TBERValue();
    return list;
}

TBERValue PayAccountList(const TXarAcqzPaymentAccounts* accounts, TPayRequestWriter& writer)
{
    if (!accounts) return TBERValue();
    // The list's payment is added up on the way, not in a walk of its own.
    TDecimalAmount payment;
    TBERValue list = PayListWithRoom(static_cast<size_t>(accounts->GetCount()));
    TBERValue::TItems& elements = list.Items();
    for (int i = 0; i < accounts->GetCount(); ++i) {
        const TXarAcqzPaymentAccountRecord& entry = accounts->GetEntry(i);
        const TDecimalAmount entryPayment = entry.GetPayment().GetValue();
        // The sum takes in each entry, also those skipped on the next line. Payments of 5 and -5
        // give 0, so the whole list is dropped at the end although one element was built.
        payment = pm::Add(payment, entryPayment);
        if (!pm::Positive(entryPayment)) continue;
        TBERValue& element = elements.emplace_back(TBERValue::Sequence(bt::T296));
        element[0] = TBERValue::Integer(entry.GetAccountId());
        element[1] = TBERValue::Integer(entry.GetFiscalYearId());
        // The payment decides whether the entry is sent; the amount sent is the entry's
        // GetAmount().
        writer.PutMoney(element, 2, &entry.GetAmount());
        element[3] = PayCreditList(entry.GetAppliedCredits(), writer);
    }
    // This can be decided only after the loop, when the sum is complete.
    if (!pm::Positive(payment)) return TBERValue();
    return list;
}

TBERValue PayDetailList(const TXarAcqzPaymentDetails* details, TPayRequestWriter& writer)
{
    if (!details) return TBERValue();
    // As for the accounts: the payment added up on the way.
    TDecimalAmount payment;
    TBERValue list = PayListWithRoom(static_cast<size_t>(details->GetCount()));
    TBERValue::TItems& elements = list.Items();
    for (int i = 0; i < details->GetCount(); ++i) {
        const TXarAcqzPaymentDetailRecord& detail = details->GetDetail(i);
        // Kept in a variable because it is needed both for the sum and for the check.
        const TDecimalAmount detailPayment = detail.GetPayment();
        payment = pm::Add(payment, detailPayment);
        if (!pm::Positive(detailPayment)) continue;
        TBERValue& element = elements.emplace_back(TBERValue::Sequence(bt::T297));
        element[0] = TBERValue::Integer(detail.GetOrderId());
        element[1] = TBERValue::Integer(detail.GetLineNumber());
        element[2] = TBERValue::Integer(detail.GetValue3());
        // Fees go to slot 3, items to 4 and taxes to 5. The slots are addressed by number, so the
        // order of these three calls does not affect the layout. A list without a positive payment
        // comes back absent.
        element[3] = PayAccountList(detail.GetFeeAccounts(), writer);
        element[5] = PayAccountList(detail.GetTaxAccounts(), writer);
        element[4] = PayAccountList(&detail.GetItemAccounts(), writer);
        // -1 is what GetValue9() gives when the slot was absent on reading, so it is left absent
        // on writing as well.
        if (detail.GetValue9() != -1) element[8] = TBERValue::Integer(detail.GetValue9());
        element[9] = TBERValue::Text(detail.GetTitle());
        element[10] = TBERValue::Integer(detail.GetValue11());
        const TDecimalAmount paid = detail.GetPreviouslyPaid();
        if (pm::Positive(paid)) {
            // A zero unit of the line's currency, as invoice_money::Zero makes
            // one, but on the stack: it lives only to be written.
            TIntUnitRecord record;
            // The unit works on the record above, which must be declared first so that it is
            // destroyed after the unit.
            TCurrencyUnit unit(&record);
            // The sum paid before is a bare number, so its currency is taken from the line's
            // amount.
            unit.SetCurrencyCode(detail.GetLineAmount().GetCurrencyCode());
            unit.SetValue(paid);
            writer.PutMoney(element, 11, &unit);
        }
        element[14] = TBERValue::Text(detail.GetOrderNumber());
        writer.PutMoney(element, 15, &detail.GetLineAmount());
        element[16] = TBERValue::Integer(detail.GetValue17());
        element[17] = TBERValue::Text(detail.GetShipmentId());
    }
    if (!pm::Positive(payment)) return TBERValue();
    return list;
}

// Shows the class name along with the message, and the request functions below carry on after it
// instead of passing the exception to their callers.
void PayShowException(const Exception& e)
{
    ui::MessageDlg("Exception " + std::string(e.ClassName()) + " has been raised: " + e.what(),
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

}  // namespace

// ---- records

TXarRecAcqzPossiblePayments::TXarRecAcqzPossiblePayments(std::string recordSyntax)
    : TXarGeneralRecord(std::move(recordSyntax), TBERValue())
{
}

TXarRecAcqzPossiblePayments::TXarRecAcqzPossiblePayments(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Read through GetData(), because the parameter was moved into the base class and no longer
    // holds the element.
    const TBERValue& record = GetData();
    if (!record.IsPresent()) throw EInvalidPointer("TXarRecAcqzPossiblePayments: nil constructor data");
    // A missing vendor reads as -1, the value RequestPossiblePayments refuses to search for.
    vendorId_ = iw::Int(&record, kPayPpVendor, -1);
    // The credits have to be read before the invoices, whose constructor receives this list.
    // Without credits in the record it receives null.
    if (const TBERValue* credits = iw::At(&record, kPayPpCredits)) {
        credits_ = TXarAcqzPaymentCredits::Create(credits);
        credits_->SetOwning(true);
    }
    // Passing false keeps just the invoices with something left to pay, so the list may be present
    // and yet empty.
    if (const TBERValue* invoices = iw::At(&record, kPayPpInvoices))
        invoices_ = std::make_unique<TXarAcqzPaymentInvoices>(invoices, false, credits_.get());
}

TXarRecAcqzPossiblePayments::~TXarRecAcqzPossiblePayments() = default;

TPartialPtr<TXarRecAcqzPossiblePayments> TXarRecAcqzPossiblePayments::CreateCopy(
    const TXarRecAcqzPossiblePayments* source)
{
    // Null is refused, so a caller with an optional record has to check it first, as the voucher's
    // CreateCopy does.
    if (!source) throw EInvalidPointer("TXarRecAcqzPossiblePayments: nil constructor data");
    // The constructor without data is used, so nothing is decoded again and the copy carries no
    // wire element. A member added to the class has to be copied here by hand.
    TPartialPtr<TXarRecAcqzPossiblePayments> copy =
        MakePartial<TXarRecAcqzPossiblePayments>(std::string(kPossiblePaymentsSyntax));
    copy->vendorId_ = source->vendorId_;
    copy->credits_ = TXarAcqzPaymentCredits::CreateCopy(source->credits_.get());
    // Copying a null invoice list gives an empty one, so a source without invoices yields a copy
    // whose GetInvoices() is not null.
    copy->invoices_ = TXarAcqzPaymentInvoices::CreateCopy(source->invoices_.get());
    return copy;
}

TXarRecAcqzVoucher::TXarRecAcqzVoucher(std::string recordSyntax)
    : TXarGeneralRecord(std::move(recordSyntax), TBERValue())
{
}

TXarRecAcqzVoucher::TXarRecAcqzVoucher(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    const TBERValue& record = GetData();
    if (!record.IsPresent()) throw EInvalidPointer("TXarRecAcqzVoucher: nil constructor data");
    voucherRecordId_ = iw::Int(&record, kPayVrId, 0);
    // Marks a voucher read from a reply. GetPrintCredits depends on it to choose between the
    // credits noted below and the current entries.
    fromServer_ = true;
    // The list has to exist before the payment body is read, because the body's invoices are given
    // it.
    if (const TBERValue* credits = iw::At(&record, kPayVrCredits)) credits_ = TXarAcqzPaymentCredits::Create(credits);
    if (const TBERValue* body = iw::At(&record, kPayVrBody))
        paymentRecord_ = std::make_unique<TXarAcqzPaymentRecord>(body, credits_.get());
    // The credits the stored voucher names come as copies of the vendor's
    // (the offered ones are the vendor's own), each carrying as its amount
    // what this voucher applies.
    WalkAppliedCredits(paymentRecord_.get(), [this](const TXarAcqzAppliedCreditRecord& entry) {
        const TXarAcqzPaymentCreditRecord& credit = *entry.GetCredit();
        // A credit found in credits_ is merely on offer and does not belong to the stored voucher.
        // IndexOf is given the object, not its id, so a copy with the same id still counts as
        // applied.
        if (credits_ && credits_->IndexOf(&credit) >= 0) return;
        // Values are noted, not pointers, so later changes to the credits of the invoices do not
        // alter them. If the vendor's credit is 30 and the voucher uses 10, the 10 is noted.
        storedApplied_.push_back(
            {credit.GetCreditId(), credit.GetAmount().GetValue(), credit.GetAmount().GetCurrencyCode()});
    });
    if (const TBERValue* possible = iw::At(&record, kPayVrPossible))
        possiblePayments_ = MakePartial<TXarRecAcqzPossiblePayments>(std::string(kPossiblePaymentsSyntax), *possible);
    if (const TBERValue* classifications = iw::At(&record, kPayVrClassifications))
        classifications_ = std::make_unique<TXarAccountClassificationList>(classifications);
}

TXarRecAcqzVoucher::~TXarRecAcqzVoucher() = default;

TPartialPtr<TXarRecAcqzVoucher> TXarRecAcqzVoucher::CreateCopy(const TXarRecAcqzVoucher& source, bool deepCredits)
{
    TPartialPtr<TXarRecAcqzVoucher> copy = MakePartial<TXarRecAcqzVoucher>(std::string(kVoucherSyntax));
    copy->voucherRecordId_ = source.voucherRecordId_;
    copy->fromServer_ = source.fromServer_;
    // Goes together with fromServer_: a copy marked as read from a reply but lacking these notes
    // would print no credits.
    copy->storedApplied_ = source.storedApplied_;
    if (source.paymentRecord_) copy->paymentRecord_ = TXarAcqzPaymentRecord::CreateCopy(*source.paymentRecord_);
    // The checks are needed here and for the classifications, because both copy functions throw on
    // null.
    if (source.possiblePayments_)
        copy->possiblePayments_ = TXarRecAcqzPossiblePayments::CreateCopy(source.possiblePayments_.get());
    if (source.classifications_)
        copy->classifications_ = TXarAccountClassificationList::CreateCopy(source.classifications_.get());
    // With deepCredits the copy gets a credit list made by CreateCopy, otherwise one made by
    // CreateShared. A voucher without a list leaves the copy without one.
    if (source.credits_)
        copy->credits_ = deepCredits ? TXarAcqzPaymentCredits::CreateCopy(source.credits_.get())
                                     : TXarAcqzPaymentCredits::CreateShared(source.credits_.get());
    return copy;
}

TDecimalAmount TXarRecAcqzVoucher::GetAppliedCredits() const
{
    // A voucher without a credit list counts as having applied zero.
    return credits_ ? credits_->GetApplied() : TDecimalAmount{};
}

std::vector<TPrintCredit> TXarRecAcqzVoucher::GetPrintCredits() const
{
    // The vendor's open credits come with the voucher; only those this
    // voucher applies are its own, at what it applies, one line a credit.
    std::vector<TPrintCredit> credits;
    // The entries returned point to units held in printApplied_. Another call frees those units,
    // so a result may be used until the next call and no longer than the voucher lives.
    printApplied_.clear();
    const auto add = [&](const std::string& id, const TCurrencyUnit* whole, const TDecimalAmount& amount,
                         const std::string& currency) {
        // The sign of the amount is that of its digits, so zero and negative amounts get no line.
        if (amount.Digits <= 0) return;
        // A credit spread over several accounts becomes one line: 10 on a fee and 20 on an item
        // give 30. The position found serves for both lists, which must therefore grow together.
        auto same = std::find_if(credits.begin(), credits.end(), [&](const TPrintCredit& c) { return c.CreditId == id; });
        if (same != credits.end()) {
            TCurrencyUnit& sum = *printApplied_[static_cast<size_t>(same - credits.begin())];
            sum.SetValue(pm::Add(sum.GetValue(), amount));
            return;
        }
        auto unit = std::make_unique<TCurrencyUnit>();
        unit->SetValue(amount);
        unit->SetCurrencyCode(currency);
        // When the whole credit is not known, the applied amount stands in for it. The raw
        // pointers stay good after the move below, since moving a unique_ptr does not move its
        // object.
        credits.push_back({id, whole ? whole : unit.get(), unit.get()});
        printApplied_.push_back(std::move(unit));
    };
    // A stored voucher prints what was noted when it was read; one being made is walked afresh, so
    // its current entries count.
    if (fromServer_) {
        for (const TStoredCredit& stored : storedApplied_) {
            const TCurrencyUnit* whole = nullptr;
            // The stored credit is a copy, so it is matched by id. If several credits share the
            // id, the last one is used, and without a match the whole amount stays null.
            for (int c = 0; credits_ && c < credits_->GetCount(); ++c)
                if (credits_->GetCredit(c)->GetCreditId() == stored.Id) whole = &credits_->GetCredit(c)->GetAmount();
            add(stored.Id, whole, stored.Applied, stored.Currency);
        }
        return credits;
    }
    WalkAppliedCredits(paymentRecord_.get(), [&](const TXarAcqzAppliedCreditRecord& entry) {
        const TXarAcqzPaymentCreditRecord& credit = *entry.GetCredit();
        add(credit.GetCreditId(), &credit.GetAmount(), entry.GetApplied().GetValue(),
            credit.GetAmount().GetCurrencyCode());
    });
    return credits;
}

std::vector<TPrintClassification> TXarRecAcqzVoucher::GetPrintClassifications() const
{
    // A list that is null gives no entries. An entry with a classification but no amount is still
    // listed, and so is the reverse; both must be missing for it to be left out.
    std::vector<TPrintClassification> entries;
    for (int i = 0; classifications_ && i < classifications_->GetCount(); ++i) {
        const TXarAccountClassificationRecord& entry = classifications_->GetEntry(i);
        // The placeholder of a voucher without classifications is no entry.
        if (entry.GetClassification().empty() && !entry.GetAmount()) continue;
        entries.push_back({entry.GetClassification(), entry.GetAmount()});
    }
    return entries;
}

// ExtractPossiblePayments casts the reply to its class, so the classes have to be registered
// before replies are read.
void RegisterPaymentRecordClasses()
{
    RegisterRecordClassOf<TXarRecAcqzPossiblePayments>(kPossiblePaymentsSyntax);
    RegisterRecordClassOf<TXarRecAcqzVoucher>(kVoucherSyntax);
}

// ---- searches

TAPISearchPtr TXarAcqzPaymentRequest::Create(ISearchConnectionPtr connection, int useAttribute,
                                             const std::string& term, bool voucherSearch)
{
    // For vouchers, an attribute of 0 selects the search by voucher id. The search for payable
    // invoices goes by vendor and ignores useAttribute.
    if (voucherSearch)
        return TAPISearch::CreateTermSearch(std::move(connection), kVouchersDatabase, 1,
                                            useAttribute == 0 ? kUseVoucherId : useAttribute, term);
    return TAPISearch::CreateTermSearch(std::move(connection), kInvoicesForPaymentDatabase, 5, kUsePaymentVendor, term);
}

TAPISearchPtr MakeVoucherSearch(ISearchConnectionPtr connection, const std::string& term, int viewMode,
                                int useAttribute)
{
    TAPISearchPtr search = TXarAcqzPaymentRequest::Create(std::move(connection), useAttribute, term, true);
    // View mode 2 gives lock 1 and mode 3 gives lock 2. Any other mode gives 0, and the query is
    // left as it is.
    const int lock = viewMode == 2 ? 1 : viewMode == 3 ? 2 : 0;
    // The attribute is added to the root when that is a single term node, which the cast checks;
    // for any other query nothing is added.
    if (lock != 0)
        if (auto* leaf = dynamic_cast<TXarAttrTermQueryNode*>(search->GetSearchRequest().GetQuery().GetRoot()))
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, lock));
    return search;
}

bool RequestVoucher(const std::string& term, THalvexForm* window, int viewMode, int useAttribute)
{
    // False means that nothing was tried, for want of a term, a window or a connection. A search
    // that fails is shown to the user and still returns true.
    if (term.empty() || !window || !window->GetConnection()) return false;
    try {
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(*window->GetConnection()), term, viewMode,
                                                 useAttribute);
        // The search is run before it is handed on. If this throws, it still belongs to the smart
        // pointer and is freed.
        search->Execute();
        // The window's handler owns the search from here on.
        window->DispatchAPIMessage(window, *search.release());
    } catch (const Exception& e) {
        PayShowException(e);
    }
    return true;
}

bool RequestPossiblePayments(int32_t vendorId, THalvexForm* window)
{
    // As for vouchers, false means that no search was started; -1 stands for no vendor.
    if (vendorId == -1 || !window || !window->GetConnection()) return false;
    try {
        // The attribute of 0 has no effect here, because the last argument selects the search by
        // vendor.
        TAPISearchPtr search = TXarAcqzPaymentRequest::Create(SearchConnectionOf(*window->GetConnection()), 0,
                                                              std::to_string(vendorId), false);
        search->ExecuteAndNotify(
            [](TObject* target, TObject*, TAPISearch* done) {
                // The cast fits because the target handed over with this function is the window, a
                // THalvexForm.
                auto* form = static_cast<THalvexForm*>(target);
                form->DispatchAPIMessage(form, *done);
            },
            window);
    } catch (const Exception& e) {
        PayShowException(e);
    }
    return true;
}

// Returns null when the record is of another class or holds no invoice to pay. The record is then
// freed with its smart pointer, so the search no longer has it either.
TPartialPtr<TXarRecAcqzPossiblePayments> ExtractPossiblePayments(TAPISearch& search)
{
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    auto* possible = dynamic_cast<TXarRecAcqzPossiblePayments*>(record.get());
    if (!possible || !possible->GetInvoices() || possible->GetInvoices()->GetCount() == 0) return nullptr;
    // Ownership is given up here and taken over by the pointer on the next line, so the record has
    // one owner and is freed once.
    record.release();
    return TPartialPtr<TXarRecAcqzPossiblePayments>(possible);
}

// ---- the add-voucher request

TXarAcqzAddVoucherRequest::TXarAcqzAddVoucherRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    // The request starts with action -1 and not confirmed. The other slots stay absent until their
    // setters are called.
    TBERValue body = TBERValue::Sequence(bt::T301);
    body[kPayRqAction] = TBERValue::Integer(-1);
    body[kPayRqConfirmed] = TBERValue::Boolean(false);
    SetOperation(kAddVoucherRequest, std::move(body));
}

void TXarAcqzAddVoucherRequest::SetAction(int32_t action)
{
    GetOperationRecord()[kPayRqAction] = TBERValue::Integer(action);
}

void TXarAcqzAddVoucherRequest::SetVoucherId(int32_t voucherRecordId)
{
    TBERValue& field = GetOperationRecord()[kPayRqVoucher];
    // -1 removes the voucher id, so an id set earlier does not linger in the request.
    if (voucherRecordId == -1)
        field.Clear();
    else
        field = TBERValue::Integer(voucherRecordId);
}

void TXarAcqzAddVoucherRequest::SetConfirmed(bool confirmed)
{
    GetOperationRecord()[kPayRqConfirmed] = TBERValue::Boolean(confirmed);
}

void TXarAcqzAddVoucherRequest::SetDeletionReason(const std::string& text)
{
    TBERValue& field = GetOperationRecord()[kPayRqReason];
    // Empty text takes away a reason set before.
    if (text.empty())
        field.Clear();
    else
        field = TBERValue::Text(text);
}

void TXarAcqzAddVoucherRequest::SetPayment(const TXarAcqzPaymentRecord* record)
{
    // Null leaves the request unchanged, including a payment set earlier.
    if (!record) return;
    // The body is built aside and replaces the old one whole at the end, so invoices and notes put
    // into the earlier body are lost. Call SetInvoices after this.
    TBERValue body = TBERValue::Sequence(bt::T300);
    // The voucher id is written even when empty, unlike the prefix and the accession number below.
    body[kPayWrVoucher] = TBERValue::Text(record->GetVoucherId());
    body[kPayWrVendor] = TBERValue::Integer(record->GetVendorId());
    PayPutDate(body, kPayWrDate, record->GetPaymentDate());
    PayPutTextUnlessEmpty(body, kPayWrPrefix, record->GetPrintFilePrefix());
    PayPutTextUnlessEmpty(body, kPayWrAccession, record->GetAccessionNumber());
    // An empty invoice list is put in from the start, so the body has its payments choice even if
    // SetInvoices is not called.
    body[kPayWrPayments] = TBERValue::Choice(1, TBERValue::SequenceOf());
    PayWriteNotes(body, kPayWrNotes, record->GetNotes());
    if (record->GetSAPCodeId() != -1) body[kPayWrSAP] = TBERValue::Integer(record->GetSAPCodeId());
    body[kPayWrPayerDate] = TBERValue::Text(record->GetPayerPayDate());
    iw::PutMoney(body, kPayWrRate, &record->GetConversionRate());
    body[kPayWrStatus] = TBERValue::Integer(record->GetStatusId());
    PayPutTextUnlessEmpty(body, kPayWrClassification, record->GetAccountClassificationText());
    GetOperationRecord()[kPayRqPayment] = std::move(body);
}

// This and the two builders below each use a writer of their own, so kept units are not shared
// between calls. The elements are the same ones SetInvoices builds.
TBERValue TXarAcqzAddVoucherRequest::BuildCreditList(const TXarAcqzAppliedCredits* credits)
{
    TPayRequestWriter writer;
    return PayCreditList(credits, writer);
}

TBERValue TXarAcqzAddVoucherRequest::BuildAccountList(const TXarAcqzPaymentAccounts* accounts)
{
    TPayRequestWriter writer;
    return PayAccountList(accounts, writer);
}

TBERValue TXarAcqzAddVoucherRequest::BuildDetailList(const TXarAcqzPaymentDetails* details)
{
    TPayRequestWriter writer;
    return PayDetailList(details, writer);
}

void TXarAcqzAddVoucherRequest::SetInvoices(const TXarAcqzPaymentInvoices* invoices)
{
    if (!invoices) return;
    // SetPayment has to come first: this is the body it made, and the list goes into one slot of
    // it.
    TBERValue& body = GetOperationRecord()[kPayRqPayment];
    // Room for all at once: growing in steps made malloc sort its free
    // lists at each larger step.
    TBERValue list = PayListWithRoom(static_cast<size_t>(invoices->GetCount()));
    TBERValue::TItems& elements = list.Items();
    // Shared by all invoices, so a unit built for the first is copied for the others.
    TPayRequestWriter writer;
    for (int i = 0; i < invoices->GetCount(); ++i) {
        const TXarAcqzPaymentInvoiceRecord& invoice = invoices->GetInvoice(i);
        // An invoice with nothing paid on it now is left out completely.
        if (!pm::Positive(invoice.GetPayment())) continue;
        TBERValue& element = elements.emplace_back(TBERValue::Sequence(bt::T298));
        element[0] = TBERValue::Text(invoice.GetInvoiceId());
        // Slot 4 is not written: applied credits travel inside the account entries, in slot 3 of
        // each.
        element[1] = PayAccountList(invoice.GetFeeAccounts(), writer);
        element[2] = PayDetailList(invoice.GetDetails(), writer);
        element[3] = PayAccountList(invoice.GetTaxAccounts(), writer);
        writer.PutDate(element, 5, invoice.GetInvoiceDate());
        element[6] = TBERValue::Integer(invoice.GetValue7());
        element[7] = TBERValue::Integer(invoice.GetValue8());
        if (invoice.GetFurtherAmount1()) writer.PutMoney(element, 8, invoice.GetFurtherAmount1());
        if (invoice.GetFurtherAmount2()) writer.PutMoney(element, 9, invoice.GetFurtherAmount2());
    }
    // Replaces the empty list left by SetPayment, under the same choice 1.
    body[kPayWrPayments] = TBERValue::Choice(1, std::move(list));
}

void TXarAcqzAddVoucherRequest::SetPaymentWithoutInvoices(const TXarAcqzPayWithoutInvoices* payment,
                                                          const TXarAcqzAttachedNotes* notes)
{
    if (!payment) return;
    // The layout is that of SetPayment, but payer date, rate and classification are not filled in
    // here.
    TBERValue body = TBERValue::Sequence(bt::T300);
    body[kPayWrVoucher] = TBERValue::Text(payment->VoucherId);
    body[kPayWrVendor] = TBERValue::Integer(payment->VendorId);
    PayPutDate(body, kPayWrDate, payment->PaymentDate);
    PayPutTextUnlessEmpty(body, kPayWrPrefix, payment->PrintFilePrefix);
    PayPutTextUnlessEmpty(body, kPayWrAccession, payment->AccessionNumber);
    std::vector<TBERValue> amounts;
    const TXarAcqzAccountAmounts& list = payment->GetAccountAmounts();
    // Each account amount is sent, zero ones too; there is no check for a positive payment as in
    // the invoice lists.
    for (int i = 0; i < list.GetCount(); ++i) {
        const TXarAcqzAccountAmountRecord& entry = list.GetEntry(i);
        TBERValue element = TBERValue::Sequence(bt::T296);
        element[0] = TBERValue::Integer(entry.GetAccountId());
        element[1] = TBERValue::Integer(entry.GetFiscalYearId());
        iw::PutMoney(element, 2, &entry.GetAmountUnit());
        amounts.push_back(std::move(element));
    }
    // Choice 2 tells the reader that the list holds account amounts and not invoices.
    body[kPayWrPayments] = TBERValue::Choice(2, TBERValue::SequenceOf(std::move(amounts)));
    PayWriteNotes(body, kPayWrNotes, notes);
    if (payment->SAPCodeId != -1) body[kPayWrSAP] = TBERValue::Integer(payment->SAPCodeId);
    body[kPayWrStatus] = TBERValue::Integer(payment->StatusId);
    GetOperationRecord()[kPayRqPayment] = std::move(body);
}

void TXarAcqzAddVoucherRequest::SetNotes(const TXarAcqzAttachedNotes* notes)
{
    TBERValue& body = GetOperationRecord()[kPayRqPayment];
    // Notes live inside the payment body, so without one this does nothing. Given null,
    // PayWriteNotes clears the notes already there.
    if (!body.IsPresent()) return;
    PayWriteNotes(body, kPayWrNotes, notes);
}

}  // namespace halvex
