/*
 * Reads a voucher's account entries and a vendor's credits from decoded BER data and works out how
 * much of each credit pays for which entry. Credit records are shared by pointer, so the used
 * amount of a credit is common to the entries that were offered it, while an entry keeps its own
 * applied amount beside it. Payments are set first, because credits are applied only up to what an
 * entry pays. Copies of entries and lists go on sharing the same credits, unless the copy is made
 * by TXarAcqzPaymentCredits::CreateCopy. A ledger can note the used amounts beforehand and put
 * them back later.
 */
#include "client/acqz/payments/payment_accounts.h"

#include <algorithm>

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/protocol/protocol_errors.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace iw = invoice_wire;
namespace pm = payment_money;

namespace payment_money {

// The code may come padded with blanks, so it is trimmed before the lookup. Without a shared
// controller, or with a code it does not know, 2 decimals are assumed.
int32_t CurrencyDecimals(const std::string& currencyCode)
{
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (TCurrencyFormat* format = controller->FindFormat(TrimTrailingBlanks(currencyCode)))
            return format->GetDecimalDigits();
    return 2;
}

// Asks for one part in n of the amount: 10.00 over 3 at 2 decimals gives 3.33. The remainder is
// left to the caller, as in the sharing of earlier payments below.
TDecimalAmount DivideHalfEven(const TDecimalAmount& a, int64_t n, int32_t decimals)
{
    return invoice_money::ShareAt(a, 1, n, decimals);
}

TDecimalAmount RoundHalfEven(const TDecimalAmount& a, int32_t decimals)
{
    // A value with no more decimals than asked is its own rounding (the
    // quotient normalizes to it): most amounts are so, and the division is
    // wide arithmetic. The bound keeps the overflow the division raises.
    if (a.Scale >= 0 && a.Scale <= decimals && decimals - a.Scale <= 18) {
        int64_t limit = INT64_MAX;
        // The limit loses one digit for each decimal the value would gain. For 12.5 (digits 125,
        // scale 1) at 2 decimals it is divided by 10 once. With a gap of 18 it is still 9; a gap
        // of 19 would bring it to 0, hence the bound above.
        for (int32_t i = a.Scale; i < decimals; ++i) limit /= 10;
        // Comparing with the negated limit avoids negating the digits, which would overflow for
        // the smallest 64-bit number.
        if (a.Digits <= limit && a.Digits >= -limit) return a.Normalized();
    }
    return DivideHalfEven(a, 1, decimals);
}

std::string TrimTrailingBlanks(const std::string& text)
{
    // Only spaces at the end are dropped: "USD  " becomes "USD". An empty or all-blank text gives
    // an empty string.
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

TDecimalAmount Add(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Add(a, b); }
TDecimalAmount Subtract(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Subtract(a, b); }

}  // namespace payment_money

namespace {

// Credit slots.
enum : size_t { kPayCrRecord = 0, kPayCrId, kPayCrDate, kPayCrAmount, kPayCrUsed, kPayCrAccount };
// Account entry slots.
enum : size_t { kPayAcAccount = 0, kPayAcYear, kPayAcAmount, kPayAcCredits, kPayAcPayment };

template <typename T>
void PayCheckIndex(const std::vector<T>& items, int index, const char* message)
{
    // The size is turned into an int, not the index into an unsigned number, so -1 is refused for
    // being negative and an empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(items.size())) throw ERangeError(message);
}

// A null pointer and an element that is not present both count as an empty list, not as an error.
bool PayIsList(const TBERValue* list) { return list && list->IsPresent(); }

TDecimalAmount PayMin(const TDecimalAmount& a, const TDecimalAmount& b) { return b < a ? b : a; }

}  // namespace

// ---- amounts

void TXarAcqzPayAmount::CopyFrom(const TCurrencyUnit& source)
{
    // The copy replaces the whole record, whatever this one held.
    CopyIntUnitRecord(&record_, source.GetIntUnitRecord());
}

void TXarAcqzPayAmount::Read(const TBERValue* element, size_t slot)
{
    // An absent slot leaves the amount as it was, so a caller that needs a zero there has to call
    // MakeZero itself.
    if (const TBERValue* value = iw::At(element, slot)) {
        // The decoded record itself, completed as CopyIntUnitRecord would
        // complete a copy of it.
        TIntUnitRecord record = IntUnitFromBER(*value);
        // After a successful read the value, the unit type and the unit are filled, so later code
        // need not test for missing parts.
        if (!record.Value) record.Value.emplace();
        if (!record.Unit.UnitType) record.Unit.UnitType = NewStringOrNumeric("");
        if (!record.Unit.Unit) record.Unit.Unit = NewStringOrNumeric("");
        record_ = std::move(record);
    }
}

void TXarAcqzPayAmount::MakeZero(const std::string& currencyCode)
{
    unit_.SetCurrencyCode(currencyCode);
    unit_.SetValue(TDecimalAmount{});
}

// ---- credits

TXarAcqzPaymentCreditRecord::TXarAcqzPaymentCreditRecord(const TBERValue* data)
{
    // Missing data is refused at once, since the amount and its currency are needed for everything
    // below.
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzPaymentCreditRecord: nil constructor data");
    recordId_ = iw::Int(data, kPayCrRecord, 0);
    creditId_ = iw::Text(data, kPayCrId);
    date_ = iw::Date(data, kPayCrDate);
    amount_ = iw::Money(data, kPayCrAmount);
    used_ = iw::OptionalMoney(data, kPayCrUsed);
    // A credit sent without a used amount counts as unused, with a zero in its own currency. used_
    // is therefore set after construction, and the sums read it without a check.
    if (!used_) used_ = invoice_money::Zero(amount_->GetCurrencyCode());
    // The default -1 means that the credit is bound to no account and may be offered to any entry
    // in its currency.
    accountId_ = iw::Int(data, kPayCrAccount, -1);
}

TXarAcqzPaymentCreditRecord::~TXarAcqzPaymentCreditRecord() = default;

// The copy has amounts of its own, so using it does not touch the source. IndexOf compares
// addresses and will not find the copy where the source was listed.
TXarAcqzCreditPtr TXarAcqzPaymentCreditRecord::CreateCopy(const TXarAcqzPaymentCreditRecord& source)
{
    TXarAcqzCreditPtr copy(new TXarAcqzPaymentCreditRecord());
    copy->recordId_ = source.recordId_;
    copy->creditId_ = source.creditId_;
    copy->date_ = source.date_;
    copy->amount_ = invoice_money::Copy(source.amount_.get());
    copy->used_ = invoice_money::Copy(source.used_.get());
    copy->accountId_ = source.accountId_;
    return copy;
}

// This is what the credit has left over all its uses, including those by other entries and other
// vouchers.
TDecimalAmount TXarAcqzPaymentCreditRecord::GetAvailable() const
{
    return pm::Subtract(amount_->GetValue(), used_->GetValue());
}

std::string TXarAcqzPaymentCreditRecord::GetCurrencyCode() const
{
    return pm::TrimTrailingBlanks(amount_->GetCurrencyCode());
}

// Keeps the used amount between zero and the credit's amount. For a credit of 5.00, 7.00 becomes
// 5.00 and -1.00 becomes 0. The lower bound is applied last, so the result is not negative even if
// the amount is.
void TXarAcqzPaymentCreditRecord::SetUsed(const TDecimalAmount& value)
{
    const TDecimalAmount amount = amount_->GetValue();
    TDecimalAmount kept = value;
    if (amount < kept) kept = amount;
    if (kept < TDecimalAmount{}) kept = TDecimalAmount{};
    used_->SetValue(kept);
}

void TXarAcqzPaymentCreditRecord::AddUsed(const TDecimalAmount& value)
{
    // An excess is dropped without notice: 3.00 used plus 4.00 on a credit of 5.00 gives 5.00.
    // Callers therefore limit the share to what is available before they add it.
    SetUsed(pm::Add(used_->GetValue(), value));
}

void TXarAcqzPaymentCreditRecord::SubtractUsed(const TDecimalAmount& value)
{
    // Giving back more than was used ends at zero, by the same limits.
    SetUsed(pm::Subtract(used_->GetValue(), value));
}

TXarAcqzPaymentCredits::~TXarAcqzPaymentCredits() = default;

// A null or absent list gives an empty object, not a null pointer.
std::unique_ptr<TXarAcqzPaymentCredits> TXarAcqzPaymentCredits::Create(const TBERValue* list)
{
    auto credits = std::make_unique<TXarAcqzPaymentCredits>();
    if (PayIsList(list))
        for (const TBERValue& element : list->Items())
            credits->items_.push_back(std::make_shared<TXarAcqzPaymentCreditRecord>(&element));
    return credits;
}

// Only the list is new; its records are those of the source. A used amount changed through one
// list shows in the other, while credits added to one do not appear in the other.
std::unique_ptr<TXarAcqzPaymentCredits> TXarAcqzPaymentCredits::CreateShared(const TXarAcqzPaymentCredits* source)
{
    auto credits = std::make_unique<TXarAcqzPaymentCredits>();
    if (source) credits->items_ = source->items_;
    return credits;
}

// Here the records are copied too, so applying credits on the copy leaves the source unchanged. A
// null source gives an empty list.
std::unique_ptr<TXarAcqzPaymentCredits> TXarAcqzPaymentCredits::CreateCopy(const TXarAcqzPaymentCredits* source)
{
    auto credits = std::make_unique<TXarAcqzPaymentCredits>();
    credits->owning_ = true;
    if (source)
        for (const TXarAcqzCreditPtr& credit : source->items_)
            credits->items_.push_back(TXarAcqzPaymentCreditRecord::CreateCopy(*credit));
    return credits;
}

const TXarAcqzCreditPtr& TXarAcqzPaymentCredits::GetCredit(int index) const
{
    PayCheckIndex(items_, index, "TXarAcqzPaymentCredits: Data out of range");
    return items_[static_cast<size_t>(index)];
}

// Two records for the same credit id are different credits here, since the search is by address.
// The result is -1 when the record is not in the list.
int TXarAcqzPaymentCredits::IndexOf(const TXarAcqzPaymentCreditRecord* credit) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == credit) return static_cast<int>(i);
    return -1;
}

TDecimalAmount TXarAcqzPaymentCredits::GetTotal() const
{
    TDecimalAmount sum;
    for (const TXarAcqzCreditPtr& credit : items_) sum = pm::Add(sum, credit->GetAmount().GetValue());
    return sum;
}

TDecimalAmount TXarAcqzPaymentCredits::GetApplied() const
{
    TDecimalAmount sum;
    for (const TXarAcqzCreditPtr& credit : items_) sum = pm::Add(sum, credit->GetUsed().GetValue());
    return sum;
}

TDecimalAmount TXarAcqzPaymentCredits::GetAvailable() const { return pm::Subtract(GetTotal(), GetApplied()); }

// The first credit speaks for the whole list. When currencies may be mixed, GetCurrencyCodes gives
// each code once, in the order first met.
std::string TXarAcqzPaymentCredits::GetCurrencyCode() const
{
    return items_.empty() ? std::string() : items_.front()->GetCurrencyCode();
}

std::vector<std::string> TXarAcqzPaymentCredits::GetCurrencyCodes() const
{
    std::vector<std::string> codes;
    for (const TXarAcqzCreditPtr& credit : items_) {
        std::string code = credit->GetCurrencyCode();
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(std::move(code));
    }
    return codes;
}

void TXarAcqzPaymentCredits::Add(const TXarAcqzCreditPtr& credit)
{
    // A null or already listed credit is skipped. This matters for the sums: a credit offered to
    // three entries must count once in the total, not three times.
    if (credit && IndexOf(credit.get()) < 0) items_.push_back(credit);
}

void TXarAcqzPaymentCredits::AddCredits(const TXarAcqzPaymentCredits* other)
{
    if (!other) return;
    // Room at once for a first list: every line's and invoice's list is
    // gathered so.
    if (items_.empty()) items_.reserve(other->items_.size());
    for (const TXarAcqzCreditPtr& credit : other->items_) Add(credit);
}

void TXarAcqzPaymentCredits::AddFromApplied(const TXarAcqzAppliedCredits* applied)
{
    if (!applied) return;
    if (items_.empty()) items_.reserve(static_cast<size_t>(applied->GetCount()));
    // Takes the credits behind the applied records, not the applied amounts. Add drops those
    // already gathered from an earlier entry.
    for (int i = 0; i < applied->GetCount(); ++i) Add(applied->GetEntry(i).GetCredit());
}

// ---- applied credits

TXarAcqzAppliedCreditRecord::TXarAcqzAppliedCreditRecord(TXarAcqzCreditPtr credit, bool takeUsed)
    : credit_(std::move(credit))
{
    if (!credit_) throw EInvalidPointer("TXarAcqzAppliedCreditRecord: nil constructor data");
    applied_.MakeZero(credit_->GetAmount().GetCurrencyCode());
    // With takeUsed, all that the credit has used so far counts as applied by this entry: a credit
    // that arrives with 5.00 used starts with 5.00 applied. Without it the applied amount starts
    // at zero, and the earlier use belongs elsewhere.
    if (takeUsed && !pm::IsZero(credit_->GetUsed().GetValue())) applied_->SetValue(credit_->GetUsed().GetValue());
}

TXarAcqzAppliedCreditRecord::~TXarAcqzAppliedCreditRecord() = default;

std::unique_ptr<TXarAcqzAppliedCreditRecord> TXarAcqzAppliedCreditRecord::CreateCopy(
    const TXarAcqzAppliedCreditRecord& source)
{
    // False is passed so that the credit's used amount is not taken for the applied one, which is
    // copied next. The credit stays shared and its used amount is not raised for the copy, so the
    // same application must not be given back through both records.
    auto copy = std::make_unique<TXarAcqzAppliedCreditRecord>(source.credit_, false);
    copy->applied_.CopyFrom(*source.applied_);
    return copy;
}

void TXarAcqzAppliedCreditRecord::Unapply()
{
    if (pm::IsZero(applied_->GetValue())) return;
    // The credit gets its amount back before the applied amount is cleared, because that is where
    // the amount is read from. A second call finds zero and returns.
    credit_->SubtractUsed(applied_->GetValue());
    applied_->SetValue(TDecimalAmount{});
}

TXarAcqzAppliedCredits::TXarAcqzAppliedCredits(TXarAcqzCreditPtr first, bool takeUsed, size_t expected)
{
    // The list is created with its first credit, so an entry offered no credits has no list at all
    // instead of an empty one.
    if (!first) throw EInvalidPointer("TXarAcqzAppliedCredits: nil constructor data");
    // An entry is mostly offered the vendor's few credits: room for them at
    // once rather than growing one by one.
    items_.reserve(expected > 0 ? expected : 1);
    items_.emplace_back(std::move(first), takeUsed);
}

TXarAcqzAppliedCredits::~TXarAcqzAppliedCredits() = default;

std::unique_ptr<TXarAcqzAppliedCredits> TXarAcqzAppliedCredits::CreateCopy(const TXarAcqzAppliedCredits* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzAppliedCredits: nil constructor data");
    std::unique_ptr<TXarAcqzAppliedCredits> copy(new TXarAcqzAppliedCredits());
    copy->items_.reserve(source->items_.size());
    for (const auto& entry : source->items_)
        copy->items_.push_back(std::move(*TXarAcqzAppliedCreditRecord::CreateCopy(entry)));
    return copy;
}

// A const list still hands out a record that can be changed. The reference points into the vector
// and may not outlive an Add.
TXarAcqzAppliedCreditRecord& TXarAcqzAppliedCredits::GetEntry(int index) const
{
    PayCheckIndex(items_, index, "TXarAcqzAppliedCredits: Data out of range");
    return items_[static_cast<size_t>(index)];
}

void TXarAcqzAppliedCredits::Add(TXarAcqzCreditPtr credit, bool takeUsed)
{
    if (!credit) return;
    // The date is read before the pointer is moved away in the last line.
    const TDateTime date = credit->GetDate();
    auto at = items_.end();
    if (date != 0)
        at = std::find_if(items_.begin(), items_.end(), [date](const auto& entry) {
            const TDateTime other = entry.GetCredit()->GetDate();
            // The new record goes before the first later or undated one. With dates 10, 30 and
            // none, a credit of 20 goes second, and another of 10 goes after the first, so equal
            // dates keep their order. Undated credits go to the end. ApplyCredits walks this
            // order, so older credits are used up first.
            return other == 0 || other > date;
        });
    items_.emplace(at, std::move(credit), takeUsed);
}

int TXarAcqzAppliedCredits::IndexOf(const TXarAcqzPaymentCreditRecord* credit) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].GetCredit().get() == credit) return static_cast<int>(i);
    return -1;
}

TDecimalAmount TXarAcqzAppliedCredits::GetTotal() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetApplied().GetValue());
    return sum;
}

// Sums what the offered credits still have, not what this entry applied. The credits are shared,
// so the figure falls when another entry uses one of them.
TDecimalAmount TXarAcqzAppliedCredits::GetAvailable() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetCredit()->GetAvailable());
    return sum;
}

void TXarAcqzAppliedCredits::UnapplyAll()
{
    // A zero total is taken to mean that nothing is applied, which holds as long as no applied
    // amount is negative.
    if (pm::IsZero(GetTotal())) return;
    for (auto& entry : items_) entry.Unapply();
}

// ---- account entries

TXarAcqzPaymentAccountRecord::TXarAcqzPaymentAccountRecord(const TBERValue* data,
                                                           const TXarAcqzPaymentCredits* possibleCredits,
                                                           const TXarAcqzPaymentCredits* ownCredits)
{
    // An entry cannot be built without data; lists pass their elements here one by one.
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzPaymentAccountRecord: nil constructor data");
    accountId_ = iw::Int(data, kPayAcAccount, 0);
    fiscalYearId_ = iw::Int(data, kPayAcYear, 0);
    amount_.Read(data, kPayAcAmount);
    // An entry without a payment starts with a zero in the currency of its amount, so the amount
    // has to be read first.
    if (iw::At(data, kPayAcPayment))
        payment_.Read(data, kPayAcPayment);
    else
        payment_.MakeZero(amount_->GetCurrencyCode());

    // Set when the entry brings credits or the caller passes its own list, even an empty one. The
    // possible credits are then not offered.
    bool explicitCredits = false;
    const TBERValue* credits = iw::At(data, kPayAcCredits);
    if (credits || ownCredits) {
        explicitCredits = true;
        // Room for all at once: the applied credits are held in place.
        size_t expected = credits ? credits->Items().size() : 0;
        for (int i = 0; ownCredits && i < ownCredits->GetCount(); ++i)
            if (!ownCredits->GetCredit(i)->GetAssigned()) ++expected;
        if (credits)
            for (const TBERValue& element : credits->Items())
                Attach(std::make_shared<TXarAcqzPaymentCreditRecord>(&element), true, expected);
        for (int i = 0; ownCredits && i < ownCredits->GetCount(); ++i) {
            const TXarAcqzCreditPtr& credit = ownCredits->GetCredit(i);
            // A credit goes to one entry only. Entries are built in turn, so the first takes the
            // unassigned credits and marks them, and the later ones pass them over.
            if (credit->GetAssigned()) continue;
            Attach(credit, true, expected);
            credit->SetAssigned(true);
        }
    }
    if (possibleCredits && !explicitCredits) {
        const std::string currency = pm::TrimTrailingBlanks(amount_->GetCurrencyCode());
        const int32_t decimals = pm::CurrencyDecimals(currency);
        const auto offered = [&](const TXarAcqzPaymentCreditRecord& credit) {
            // Both codes are trimmed, so padding does not keep a credit from its entry.
            if (credit.GetCurrencyCode() != currency) return false;
            // A credit bound to an account fits only entries of that account; -1 fits any.
            if (credit.GetAccountId() != -1 && credit.GetAccountId() != accountId_) return false;
            // Compared at the currency's decimals, so a remainder too small to pay does not count:
            // with 4.999 used of 5.00 at 2 decimals, both sides are 5.00 and the credit is not
            // offered.
            return pm::RoundHalfEven(credit.GetUsed().GetValue(), decimals) <
                   pm::RoundHalfEven(credit.GetAmount().GetValue(), decimals);
        };
        // Counted first, so that the entry's credits get exactly their room;
        // a vendor's few credits are each looked at once.
        const int count = possibleCredits->GetCount();
        constexpr int kMarked = 64;
        uint64_t marked = 0;
        size_t expected = 0;
        for (int i = 0; i < count; ++i)
            if (offered(*possibleCredits->GetCredit(i))) {
                ++expected;
                // The mask has 64 bits and a shift by 64 or more is undefined, so credits from the
                // 65th on are not marked; the second loop tests them again.
                if (i < kMarked) marked |= uint64_t{1} << i;
            }
        for (int i = 0; expected > 0 && i < count; ++i) {
            const TXarAcqzCreditPtr& credit = possibleCredits->GetCredit(i);
            // Offered, not yet used here: what the credit has used so far
            // belongs to other vouchers.
            if (i < kMarked ? (marked >> i & 1) != 0 : offered(*credit)) Attach(credit, false, expected);
        }
    }
}

TXarAcqzPaymentAccountRecord::~TXarAcqzPaymentAccountRecord() = default;

std::unique_ptr<TXarAcqzPaymentAccountRecord> TXarAcqzPaymentAccountRecord::CreateCopy(
    const TXarAcqzPaymentAccountRecord* source)
{
    // Amounts, earlier payment and applied amounts become the copy's own, but the credits behind
    // them remain the same objects. Applying or giving back on the copy therefore changes the used
    // amounts the source sees.
    if (!source) throw EInvalidPointer("TXarAcqzPaymentAccountRecord: nil constructor data");
    std::unique_ptr<TXarAcqzPaymentAccountRecord> copy(new TXarAcqzPaymentAccountRecord());
    copy->accountId_ = source->accountId_;
    copy->fiscalYearId_ = source->fiscalYearId_;
    copy->amount_.CopyFrom(*source->amount_);
    copy->payment_.CopyFrom(*source->payment_);
    if (source->previouslyPaid_) copy->previouslyPaid_.emplace().CopyFrom(**source->previouslyPaid_);
    if (source->appliedCredits_)
        copy->appliedCredits_.emplace(std::move(*TXarAcqzAppliedCredits::CreateCopy(&*source->appliedCredits_)));
    return copy;
}

TDecimalAmount TXarAcqzPaymentAccountRecord::GetPreviouslyPaidValue() const
{
    return previouslyPaid_ ? (*previouslyPaid_)->GetValue() : TDecimalAmount{};
}

// A null amount clears what was noted before, and GetPreviouslyPaidValue then returns zero.
void TXarAcqzPaymentAccountRecord::SetPreviouslyPaid(std::unique_ptr<TCurrencyUnit> amount)
{
    if (!amount) {
        previouslyPaid_.reset();
        return;
    }
    previouslyPaid_.emplace().CopyFrom(*amount);
}

void TXarAcqzPaymentAccountRecord::SetPreviouslyPaid(const std::string& currencyCode, const TDecimalAmount& value)
{
    TXarAcqzPayAmount& paid = previouslyPaid_.emplace();
    paid.MakeZero(currencyCode);
    paid->SetValue(value);
}

TDecimalAmount TXarAcqzPaymentAccountRecord::GetAppliedTotal() const
{
    return appliedCredits_ ? appliedCredits_->GetTotal() : TDecimalAmount{};
}

void TXarAcqzPaymentAccountRecord::Attach(const TXarAcqzCreditPtr& credit, bool takeUsed, size_t expected)
{
    if (!credit) return;
    // The first credit creates the list, and only then does the expected count matter, as the room
    // to reserve. Later credits are placed by date.
    if (!appliedCredits_)
        appliedCredits_.emplace(credit, takeUsed, expected);
    else
        appliedCredits_->Add(credit, takeUsed);
}

// ---- account lists

TXarAcqzPaymentAccounts::TXarAcqzPaymentAccounts(const TBERValue* list, const TCurrencyUnit* previouslyPaid,
                                                 const TXarAcqzPaymentCredits* possibleCredits,
                                                 const TXarAcqzPaymentCredits* ownCredits)
{
    if (PayIsList(list)) {
        items_.reserve(list->GetCount());
        for (const TBERValue& element : list->Items()) items_.emplace_back(&element, possibleCredits, ownCredits);
    }

    // What was paid before is shared out over the entries in turn, each
    // share the rest over the entries left, at the currency's decimals, so
    // the shares add up to the whole.
    if (previouslyPaid) {
        const std::string currency = previouslyPaid->GetCurrencyCode();
        const int32_t decimals = pm::CurrencyDecimals(currency);
        TDecimalAmount rest = previouslyPaid->GetValue();
        const size_t count = items_.size();
        // A total of 10.00 over three entries gives 3.33, then 6.67 over 2 as 3.34, then 3.33. A
        // total of 0.01 gives 0.00, 0.00 and 0.01. The loop ends once nothing is left, so a zero
        // or negative total is not shared out, and entries without a share read as zero.
        for (size_t i = 0; i < count && pm::Positive(rest); ++i) {
            const TDecimalAmount share = pm::DivideHalfEven(rest, static_cast<int64_t>(count - i), decimals);
            items_[i].SetPreviouslyPaid(currency, share);
            rest = pm::Subtract(rest, share);
        }
    }
    // The list is gathered only when possible credits were passed. Without it ApplyCredits and
    // UnapplyCredits return at once, even if entries carry credits of their own.
    if (possibleCredits) BuildCreditList();
}

TXarAcqzPaymentAccounts::~TXarAcqzPaymentAccounts() = default;

std::unique_ptr<TXarAcqzPaymentAccounts> TXarAcqzPaymentAccounts::CreateCopy(const TXarAcqzPaymentAccounts* source)
{
    auto copy = std::make_unique<TXarAcqzPaymentAccounts>();
    // A null source gives an empty list here, whereas the copy of a single entry throws.
    if (!source) return copy;
    copy->items_.reserve(source->items_.size());
    for (const auto& entry : source->items_)
        copy->items_.push_back(std::move(*TXarAcqzPaymentAccountRecord::CreateCopy(&entry)));
    if (source->creditList_)
        copy->creditList_.emplace(std::move(*TXarAcqzPaymentCredits::CreateShared(&*source->creditList_)));
    return copy;
}

TXarAcqzPaymentAccountRecord& TXarAcqzPaymentAccounts::GetEntry(int index) const
{
    PayCheckIndex(items_, index, "TXarAcqzPaymentAccounts: Data out of range");
    return items_[static_cast<size_t>(index)];
}

TDecimalAmount TXarAcqzPaymentAccounts::GetTotal() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetAmount().GetValue());
    return sum;
}

TDecimalAmount TXarAcqzPaymentAccounts::GetPayment() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetPayment().GetValue());
    return sum;
}

TDecimalAmount TXarAcqzPaymentAccounts::GetPreviouslyPaid() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetPreviouslyPaidValue());
    return sum;
}

// Gathers in one walk the three sums that GetTotal, GetPreviouslyPaid and GetPayment would each
// walk the entries for.
TXarAcqzPaySums TXarAcqzPaymentAccounts::GetSums() const
{
    TXarAcqzPaySums sums;
    for (const auto& entry : items_) {
        sums.Total = pm::Add(sums.Total, entry.GetAmount().GetValue());
        sums.PreviouslyPaid = pm::Add(sums.PreviouslyPaid, entry.GetPreviouslyPaidValue());
        sums.Payment = pm::Add(sums.Payment, entry.GetPayment().GetValue());
    }
    return sums;
}

TDecimalAmount TXarAcqzPaymentAccounts::GetCredits() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry.GetAppliedTotal());
    return sum;
}

TDecimalAmount TXarAcqzPaymentAccounts::GetNewBalance() const
{
    // Applied credits are not subtracted, as they cover part of the payment and do not add to it.
    // For a total of 100.00 with 30.00 paid before and 50.00 now, the new balance is 20.00.
    return pm::Subtract(pm::Subtract(GetTotal(), GetPayment()), GetPreviouslyPaid());
}

TDecimalAmount TXarAcqzPaymentAccounts::GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) {
        const TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits();
        if (!applied) continue;
        // An entry that was not offered the credit gives -1 and adds nothing.
        const int at = applied->IndexOf(credit);
        if (at >= 0) sum = pm::Add(sum, applied->GetEntry(at).GetApplied().GetValue());
    }
    return sum;
}

std::string TXarAcqzPaymentAccounts::GetCurrencyCode() const
{
    return items_.empty() ? std::string() : pm::TrimTrailingBlanks(items_.front().GetAmount().GetCurrencyCode());
}

void TXarAcqzPaymentAccounts::BuildCreditList()
{
    TXarAcqzPaymentCredits& list = creditList_.emplace();
    for (auto& entry : items_) list.AddFromApplied(entry.GetAppliedCredits());
    // An empty list is dropped, so a set creditList_ means that there is at least one credit.
    if (list.GetCount() == 0) creditList_.reset();
}

void TXarAcqzPaymentAccounts::PayInFull()
{
    // Each entry pays what earlier payments left open: 100.00 with 30.00 paid before gives 70.00.
    // Credits are not applied here; that is a separate call made afterwards.
    for (auto& entry : items_)
        entry.SetPayment(pm::Subtract(entry.GetAmount().GetValue(), entry.GetPreviouslyPaidValue()));
}

void TXarAcqzPaymentAccounts::ClearPayments()
{
    for (auto& entry : items_) {
        entry.SetPayment(TDecimalAmount{});
        // Without a payment there is nothing for a credit to cover, so the applied amounts go back
        // to their credits.
        if (TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits()) applied->UnapplyAll();
    }
}

// Credits go to the entries in order, and within an entry from the oldest on. With nothing applied
// yet, payments of 20.00 and 10.00 and credits of 5.00 and 18.00, the first entry takes 5.00 and
// 15.00, and the second takes the last 3.00, with 7.00 left to pay without credit.
void TXarAcqzPaymentAccounts::ApplyCredits()
{
    if (!creditList_) return;
    // The credit list holds every credit of the entries: when none has
    // anything left, as on most lists of a large vendor, no entry could
    // take any, and the entries are not walked.
    bool left = false;
    for (int i = 0; !left && i < creditList_->GetCount(); ++i)
        left = pm::Positive(creditList_->GetCredit(i)->GetAvailable());
    if (!left) return;
    for (auto& entry : items_) {
        TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits();
        if (!applied) continue;
        // Once the credits are used up, as on most entries of a large
        // vendor's list, the entry's payment and applied amounts are not read.
        if (!pm::Positive(applied->GetAvailable())) continue;
        // What is already applied counts against the payment, so only the uncovered part is open
        // to further credits.
        TDecimalAmount remaining = pm::Subtract(entry.GetPayment().GetValue(), applied->GetTotal());
        for (int i = 0; i < applied->GetCount(); ++i) {
            if (!pm::Positive(remaining) || !pm::Positive(applied->GetAvailable())) break;
            TXarAcqzAppliedCreditRecord& record = applied->GetEntry(i);
            TDecimalAmount available = record.GetCredit()->GetAvailable();
            if (!pm::Positive(available)) continue;
            // The smaller of the two keeps both limits: no more than the credit has left, and no
            // more than the entry still has to cover.
            available = PayMin(available, remaining);
            record.SetApplied(available);
            record.GetCredit()->AddUsed(available);
            remaining = pm::Subtract(remaining, available);
        }
    }
}

void TXarAcqzPaymentAccounts::UnapplyCredits()
{
    if (!creditList_) return;
    for (auto& entry : items_)
        if (TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits()) applied->UnapplyAll();
}

// Spreads one credit over the entries that were offered it. With nothing applied yet, a credit of
// 5.00 over payments of 3.00 and 10.00 gives 3.00 to the first and 2.00 to the second. A credit no
// entry was offered changes nothing.
void TXarAcqzPaymentAccounts::ApplyCredit(TXarAcqzPaymentCreditRecord* credit)
{
    if (!credit) return;
    TDecimalAmount left = credit->GetAvailable();
    for (auto& entry : items_) {
        if (!pm::Positive(left)) break;
        TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits();
        const int at = applied ? applied->IndexOf(credit) : -1;
        if (at < 0) continue;
        TDecimalAmount share = credit->GetAvailable();
        if (!pm::Positive(share)) continue;
        share = PayMin(share, pm::Subtract(entry.GetPayment().GetValue(), applied->GetTotal()));
        // A zero or negative share means that the entry's payment is already covered, so the
        // credit moves on to the next entry.
        if (!pm::Positive(share)) continue;
        TXarAcqzAppliedCreditRecord& record = applied->GetEntry(at);
        // The share is added to what the entry already took from this credit, so repeated calls
        // build up.
        record.SetApplied(pm::Add(record.GetApplied().GetValue(), share));
        credit->AddUsed(share);
        left = pm::Subtract(left, share);
    }
}

void TXarAcqzPaymentAccounts::RemoveCredit(TXarAcqzPaymentCreditRecord* credit)
{
    if (!credit) return;
    for (auto& entry : items_) {
        // Each Unapply lowers the used amount. At zero no entry can have anything to give back,
        // and the walk ends. Use by other vouchers keeps it above zero, and then all entries are
        // visited.
        if (!pm::Positive(credit->GetUsed().GetValue())) break;
        TXarAcqzAppliedCredits* applied = entry.GetAppliedCredits();
        const int at = applied ? applied->IndexOf(credit) : -1;
        if (at >= 0) applied->GetEntry(at).Unapply();
    }
}

// ---- account amounts of a voucher without invoices

TXarAcqzAccountAmountRecord::TXarAcqzAccountAmountRecord(const TBERValue* data, bool withCredits)
{
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzAccountAmountRecord: nil constructor data");
    accountId_ = iw::Int(data, kPayAcAccount, 0);
    fiscalYearId_ = iw::Int(data, kPayAcYear, 0);
    amount_ = iw::Money(data, kPayAcAmount);
    // Without credits the pointer stays null, while the constructor for a new row sets an empty
    // list. Code that reads credits_ has to allow for both.
    if (withCredits) credits_ = TXarAcqzPaymentCredits::Create(iw::At(data, kPayAcCredits));
}

TXarAcqzAccountAmountRecord::TXarAcqzAccountAmountRecord(int32_t accountId, int32_t fiscalYearId,
                                                         const std::string& currency)
    : accountId_(accountId),
      fiscalYearId_(fiscalYearId),
      amount_(invoice_money::Zero(currency)),
      credits_(std::make_unique<TXarAcqzPaymentCredits>())
{
}

TXarAcqzAccountAmountRecord::~TXarAcqzAccountAmountRecord() = default;

std::unique_ptr<TXarAcqzAccountAmountRecord> TXarAcqzAccountAmountRecord::CreateCopy(
    const TXarAcqzAccountAmountRecord* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzAccountAmountRecord: nil constructor data");
    std::unique_ptr<TXarAcqzAccountAmountRecord> copy(new TXarAcqzAccountAmountRecord());
    copy->accountId_ = source->accountId_;
    copy->fiscalYearId_ = source->fiscalYearId_;
    copy->amount_ = invoice_money::Copy(source->amount_.get());
    // The amount above is copied, but the credit records stay shared with the source.
    if (source->credits_) copy->credits_ = TXarAcqzPaymentCredits::CreateShared(source->credits_.get());
    return copy;
}

TXarAcqzAccountAmounts::TXarAcqzAccountAmounts(const TBERValue* list, bool withCredits)
{
    if (PayIsList(list))
        for (const TBERValue& element : list->Items())
            items_.push_back(std::make_unique<TXarAcqzAccountAmountRecord>(&element, withCredits));
}

TXarAcqzAccountAmounts::~TXarAcqzAccountAmounts() = default;

std::unique_ptr<TXarAcqzAccountAmounts> TXarAcqzAccountAmounts::CreateCopy(const TXarAcqzAccountAmounts* source)
{
    // A null source throws here, unlike in TXarAcqzPaymentAccounts::CreateCopy, so callers have to
    // check first.
    if (!source) throw EInvalidPointer("TXarAcqzAccountAmounts: nil constructor data");
    auto copy = std::make_unique<TXarAcqzAccountAmounts>();
    for (const auto& entry : source->items_) copy->items_.push_back(TXarAcqzAccountAmountRecord::CreateCopy(entry.get()));
    return copy;
}

TXarAcqzAccountAmountRecord& TXarAcqzAccountAmounts::GetEntry(int index) const
{
    PayCheckIndex(items_, index, "TXarAcqzAccountAmounts: Data out of range");
    return *items_[static_cast<size_t>(index)];
}

TDecimalAmount TXarAcqzAccountAmounts::GetTotal() const
{
    TDecimalAmount sum;
    for (const auto& entry : items_) sum = pm::Add(sum, entry->GetAmount());
    return sum;
}

std::string TXarAcqzAccountAmounts::GetCurrencyCode() const
{
    // The code is returned as stored, without the trimming that the credit and payment lists do.
    return items_.empty() ? std::string() : items_.front()->GetAmountUnit().GetCurrencyCode();
}

void TXarAcqzAccountAmounts::SetCurrencyCode(const std::string& code)
{
    // Only the code is set on each row; no figure is converted.
    for (const auto& entry : items_) entry->GetAmountUnit().SetCurrencyCode(code);
}

void TXarAcqzAccountAmounts::AddAccount(int32_t accountId, int32_t fiscalYearId)
{
    // The first row starts in USD; later rows take the currency of the first, so the list stays in
    // one currency.
    const std::string currency = items_.empty() ? std::string("USD") : GetCurrencyCode();
    items_.push_back(std::make_unique<TXarAcqzAccountAmountRecord>(accountId, fiscalYearId, currency));
}

void TXarAcqzAccountAmounts::Delete(int index)
{
    PayCheckIndex(items_, index, "TXarAcqzAccountAmounts: Data out of range");
    // The rows behind the removed one move up, so an index kept from before then points at another
    // row.
    items_.erase(items_.begin() + index);
}

// ---- the ledger

TXarAcqzCreditLedger::TXarAcqzCreditLedger(const TXarAcqzPaymentCredits* credits)
{
    if (!credits) return;
    for (int i = 0; i < credits->GetCount(); ++i) {
        const TXarAcqzCreditPtr& credit = credits->GetCredit(i);
        // Notes the used amount as it stands now. The ledger has to be built before credits are
        // applied, or it would keep the changed amounts. A null list leaves it empty, with nothing
        // to restore.
        entries_.emplace_back(credit, credit->GetUsed().GetValue());
    }
}

// Leaving the scope puts back whatever is still noted, which also covers an early return or an
// exception.
TXarAcqzCreditLedger::~TXarAcqzCreditLedger() { Restore(); }

void TXarAcqzCreditLedger::Restore()
{
    // Only the used amounts of the credits go back. Applied amounts held by account entries are
    // not touched, so entries changed in the meantime no longer match their credits and should not
    // be used further.
    for (const auto& [credit, used] : entries_) credit->SetUsed(used);
    // With the notes cleared, a second call, such as the one from the destructor, does not
    // overwrite later changes.
    entries_.clear();
}

}  // namespace halvex
