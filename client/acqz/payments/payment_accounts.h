#pragma once
// The lowest layer of the payment model of vouchers: amounts owed or paid on
// one account of one fiscal year, the vendor credits set against them, and
// the link between an account entry and the credits applied to it.
//
// Wire elements (slot = tag - 1), as the voucher and possible-payments
// records and the add-voucher request carry them:
//   account entry { [1] account, [2] fiscal year, [3] amount, [4] credits?,
//                   [5] payment now? }
//   credit { [1] record id, [2] credit id, [3] date?, [4] amount,
//            [5] used?, [6] bound account? }
//
// Credits are shared objects (std::shared_ptr): every list, applied credit
// and copy that refers to a credit sees one used amount, and a credit lives
// as long as anything refers to it. A credit's used amount stays within 0
// and its amount. Sums are exact decimals of the amounts' values, added as
// they are (no conversion between currencies).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

namespace payment_money {

// Decimal digits of the currency's format in the shared currency controller;
// 2 without a controller or a format.
int32_t CurrencyDecimals(const std::string& currencyCode);
// a / n at the given decimals, halves to even; n above 0.
TDecimalAmount DivideHalfEven(const TDecimalAmount& a, int64_t n, int32_t decimals);
// DivideHalfEven(a, 1, decimals).
TDecimalAmount RoundHalfEven(const TDecimalAmount& a, int32_t decimals);
std::string TrimTrailingBlanks(const std::string& text);
TDecimalAmount Add(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount Subtract(const TDecimalAmount& a, const TDecimalAmount& b);
inline bool Positive(const TDecimalAmount& a) { return a.Digits > 0; }
inline bool IsZero(const TDecimalAmount& a) { return a.Digits == 0; }

}  // namespace payment_money

// What a balance needs of a payable part, added up in one walk over its
// entries instead of one walk for each.
struct TXarAcqzPaySums {
    TDecimalAmount Total;
    TDecimalAmount PreviouslyPaid;
    TDecimalAmount Payment;

    void Add(const TXarAcqzPaySums& other)
    {
        Total = payment_money::Add(Total, other.Total);
        PreviouslyPaid = payment_money::Add(PreviouslyPaid, other.PreviouslyPaid);
        Payment = payment_money::Add(Payment, other.Payment);
    }
};

// An amount held in place with its record: a vendor's reply holds tens of
// thousands of them, and a unit made on its own costs three allocations.
// Starts as a unit made with no record (the defaults).
class TXarAcqzPayAmount {
public:
    TXarAcqzPayAmount() : unit_(&record_) {}
    TXarAcqzPayAmount(const TXarAcqzPayAmount&) = delete;
    TXarAcqzPayAmount& operator=(const TXarAcqzPayAmount&) = delete;
    // Moves the record; the unit goes on wrapping this amount's own one, so
    // that the lists can hold their entries in place.
    TXarAcqzPayAmount(TXarAcqzPayAmount&& other) : unit_(&record_) { record_ = std::move(other.record_); }
    TXarAcqzPayAmount& operator=(TXarAcqzPayAmount&& other)
    {
        record_ = std::move(other.record_);
        return *this;
    }

    TCurrencyUnit& operator*() { return unit_; }
    const TCurrencyUnit& operator*() const { return unit_; }
    TCurrencyUnit* operator->() { return &unit_; }
    const TCurrencyUnit* operator->() const { return &unit_; }

    // What invoice_money::Copy of the source holds.
    void CopyFrom(const TCurrencyUnit& source);
    // On a new amount: what invoice_wire::Money of the slot holds.
    void Read(const TBERValue* element, size_t slot);
    // On a new amount: what invoice_money::Zero of the code holds.
    void MakeZero(const std::string& currencyCode);

private:
    TIntUnitRecord record_;
    TCurrencyUnit unit_;
};

class TXarAcqzPaymentCreditRecord;
class TXarAcqzAppliedCredits;
using TXarAcqzCreditPtr = std::shared_ptr<TXarAcqzPaymentCreditRecord>;

class TXarAcqzPaymentCreditRecord : public TObject {
public:
    // A decoded credit; EInvalidPointer "TXarAcqzPaymentCreditRecord: nil
    // constructor data" for nullptr or an absent element.
    explicit TXarAcqzPaymentCreditRecord(const TBERValue* data);
    ~TXarAcqzPaymentCreditRecord() override;
    // Same ids, date, amount, used amount and account; not assigned.
    static TXarAcqzCreditPtr CreateCopy(const TXarAcqzPaymentCreditRecord& source);

    int32_t GetRecordId() const { return recordId_; }
    const std::string& GetCreditId() const { return creditId_; }
    TDateTime GetDate() const { return date_; }
    const TCurrencyUnit& GetAmount() const { return *amount_; }
    const TCurrencyUnit& GetUsed() const { return *used_; }
    int32_t GetAccountId() const { return accountId_; }
    bool GetAssigned() const { return assigned_; }
    void SetAssigned(bool assigned) { assigned_ = assigned; }

    // Amount minus used.
    TDecimalAmount GetAvailable() const;
    // The amount's code without trailing blanks.
    std::string GetCurrencyCode() const;
    // Kept within 0 and the amount.
    void SetUsed(const TDecimalAmount& value);
    void AddUsed(const TDecimalAmount& value);
    void SubtractUsed(const TDecimalAmount& value);

private:
    TXarAcqzPaymentCreditRecord() = default;

    int32_t recordId_ = 0;
    std::string creditId_;
    TDateTime date_ = 0;
    std::unique_ptr<TCurrencyUnit> amount_;
    std::unique_ptr<TCurrencyUnit> used_;
    int32_t accountId_ = -1;
    bool assigned_ = false;
};

// An ordered list of credits. A list made from wire data or shared from
// another list refers to credits it did not make; a deep copy holds fresh
// credits of its own (IsOwning).
class TXarAcqzPaymentCredits : public TObject {
public:
    TXarAcqzPaymentCredits() = default;
    ~TXarAcqzPaymentCredits() override;
    TXarAcqzPaymentCredits(TXarAcqzPaymentCredits&&) = default;
    TXarAcqzPaymentCredits& operator=(TXarAcqzPaymentCredits&&) = default;
    // One new credit per element of the decoded SEQUENCE OF (nullptr or an
    // absent list: none).
    static std::unique_ptr<TXarAcqzPaymentCredits> Create(const TBERValue* list);
    // The same credit objects (nullptr: an empty list).
    static std::unique_ptr<TXarAcqzPaymentCredits> CreateShared(const TXarAcqzPaymentCredits* source);
    // Fresh copies of the source's credits (nullptr: an empty list).
    static std::unique_ptr<TXarAcqzPaymentCredits> CreateCopy(const TXarAcqzPaymentCredits* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzPaymentCredits: Data out of range".
    const TXarAcqzCreditPtr& GetCredit(int index) const;
    // Position of the credit (by identity), -1 when absent.
    int IndexOf(const TXarAcqzPaymentCreditRecord* credit) const;
    bool IsOwning() const { return owning_; }
    void SetOwning(bool owning) { owning_ = owning; }

    TDecimalAmount GetTotal() const;
    TDecimalAmount GetApplied() const;
    TDecimalAmount GetAvailable() const;
    std::string GetCurrencyCode() const;
    // Distinct codes without trailing blanks, in order of first appearance.
    std::vector<std::string> GetCurrencyCodes() const;

    // Appends what is not in the list yet (by identity); nullptr does nothing.
    void Add(const TXarAcqzCreditPtr& credit);
    void AddCredits(const TXarAcqzPaymentCredits* other);
    void AddFromApplied(const TXarAcqzAppliedCredits* applied);

private:
    std::vector<TXarAcqzCreditPtr> items_;
    bool owning_ = false;
};

// One credit set against one account entry.
class TXarAcqzAppliedCreditRecord : public TObject {
public:
    // With takeUsed the applied amount starts as the credit's used amount (a
    // credit that came with the entry, whose use is this entry's); else at 0
    // (a vendor credit attached on offer, used elsewhere so far).
    TXarAcqzAppliedCreditRecord(TXarAcqzCreditPtr credit, bool takeUsed);
    ~TXarAcqzAppliedCreditRecord() override;
    TXarAcqzAppliedCreditRecord(TXarAcqzAppliedCreditRecord&&) = default;
    TXarAcqzAppliedCreditRecord& operator=(TXarAcqzAppliedCreditRecord&&) = default;
    static std::unique_ptr<TXarAcqzAppliedCreditRecord> CreateCopy(const TXarAcqzAppliedCreditRecord& source);

    const TXarAcqzCreditPtr& GetCredit() const { return credit_; }
    const TCurrencyUnit& GetApplied() const { return *applied_; }
    void SetApplied(const TDecimalAmount& value) { applied_->SetValue(value); }
    // The applied amount goes back to the credit; applied becomes 0.
    void Unapply();

private:
    TXarAcqzCreditPtr credit_;
    TXarAcqzPayAmount applied_;
};

// The credits of one account entry, in the order of their dates (undated
// last, equal dates in arrival order). Never empty: made with its first.
class TXarAcqzAppliedCredits : public TObject {
public:
    // EInvalidPointer "TXarAcqzAppliedCredits: nil constructor data".
    // Room for expected entries at once (at least the first).
    TXarAcqzAppliedCredits(TXarAcqzCreditPtr first, bool takeUsed, size_t expected = 4);
    ~TXarAcqzAppliedCredits() override;
    TXarAcqzAppliedCredits(TXarAcqzAppliedCredits&&) = default;
    TXarAcqzAppliedCredits& operator=(TXarAcqzAppliedCredits&&) = default;
    // Copies referring to the same credits; nullptr raises the same.
    static std::unique_ptr<TXarAcqzAppliedCredits> CreateCopy(const TXarAcqzAppliedCredits* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzAppliedCredits: Data out of range".
    TXarAcqzAppliedCreditRecord& GetEntry(int index) const;
    // Ordered insert; nullptr does nothing.
    void Add(TXarAcqzCreditPtr credit, bool takeUsed);
    int IndexOf(const TXarAcqzPaymentCreditRecord* credit) const;
    TDecimalAmount GetTotal() const;
    // The available amounts of the referred credits.
    TDecimalAmount GetAvailable() const;
    void UnapplyAll();

private:
    TXarAcqzAppliedCredits() = default;
    // In place, not one block each: an entry of a large vendor's list is
    // offered every open credit. Filled while the entry is made, so the
    // entries do not move afterwards; mutable as the pointers it replaced.
    mutable std::vector<TXarAcqzAppliedCreditRecord> items_;
};

// One account entry of a payable part (an invoice's fees or taxes, a line).
class TXarAcqzPaymentAccountRecord : public TObject {
public:
    // The decoded entry. Its own [4] credits and the owner's credits (those
    // not assigned yet) are attached as they come; without either, every
    // possible credit of the entry's currency and account that still has
    // something unused (at the currency's decimals) is offered, applied 0.
    // EInvalidPointer "TXarAcqzPaymentAccountRecord: nil constructor data".
    TXarAcqzPaymentAccountRecord(const TBERValue* data, const TXarAcqzPaymentCredits* possibleCredits,
                                 const TXarAcqzPaymentCredits* ownCredits);
    ~TXarAcqzPaymentAccountRecord() override;
    TXarAcqzPaymentAccountRecord(TXarAcqzPaymentAccountRecord&&) = default;
    TXarAcqzPaymentAccountRecord& operator=(TXarAcqzPaymentAccountRecord&&) = default;
    // Deep copy; the applied credits refer to the same credits. nullptr
    // raises the same message.
    static std::unique_ptr<TXarAcqzPaymentAccountRecord> CreateCopy(const TXarAcqzPaymentAccountRecord* source);

    int32_t GetAccountId() const { return accountId_; }
    int32_t GetFiscalYearId() const { return fiscalYearId_; }
    const TCurrencyUnit& GetAmount() const { return *amount_; }
    const TCurrencyUnit& GetPayment() const { return *payment_; }
    void SetPayment(const TDecimalAmount& value) { payment_->SetValue(value); }
    // nullptr when none was distributed here (counts 0).
    const TCurrencyUnit* GetPreviouslyPaid() const { return previouslyPaid_ ? &**previouslyPaid_ : nullptr; }
    TDecimalAmount GetPreviouslyPaidValue() const;
    // A copy of the amount is kept (nullptr: none).
    void SetPreviouslyPaid(std::unique_ptr<TCurrencyUnit> amount);
    // The same as a zero amount of the currency set to the value.
    void SetPreviouslyPaid(const std::string& currencyCode, const TDecimalAmount& value);
    // nullptr when no credit is set against the entry.
    TXarAcqzAppliedCredits* GetAppliedCredits() const { return appliedCredits_ ? &*appliedCredits_ : nullptr; }
    TDecimalAmount GetAppliedTotal() const;

private:
    TXarAcqzPaymentAccountRecord() = default;
    // Only while the entry is made: a list's credit list then holds every
    // credit of its entries. expected: room for that many credits when the
    // first is attached.
    void Attach(const TXarAcqzCreditPtr& credit, bool takeUsed, size_t expected);

    int32_t accountId_ = 0;
    int32_t fiscalYearId_ = 0;
    TXarAcqzPayAmount amount_;
    TXarAcqzPayAmount payment_;
    // In place: a large vendor's list has thousands of entries. Mutable as
    // the pointer it replaced: a const entry hands out its credits to change.
    std::optional<TXarAcqzPayAmount> previouslyPaid_;
    mutable std::optional<TXarAcqzAppliedCredits> appliedCredits_;
};

class TXarAcqzPaymentAccounts : public TObject {
public:
    TXarAcqzPaymentAccounts() = default;
    ~TXarAcqzPaymentAccounts() override;
    // One entry per element of the decoded SEQUENCE OF (nullptr: none); the
    // previously paid amount, when given, shared out over the entries in
    // the order of the list (see the .cpp); with possible credits the credit
    // list is built.
    TXarAcqzPaymentAccounts(const TBERValue* list, const TCurrencyUnit* previouslyPaid,
                            const TXarAcqzPaymentCredits* possibleCredits, const TXarAcqzPaymentCredits* ownCredits);
    // Deep copy of every entry over the same credits (nullptr: empty).
    static std::unique_ptr<TXarAcqzPaymentAccounts> CreateCopy(const TXarAcqzPaymentAccounts* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzPaymentAccounts: Data out of range".
    TXarAcqzPaymentAccountRecord& GetEntry(int index) const;
    // nullptr unless built with possible credits (or BuildCreditList found some).
    TXarAcqzPaymentCredits* GetCreditList() const { return creditList_ ? &*creditList_ : nullptr; }

    TDecimalAmount GetTotal() const;
    TDecimalAmount GetPayment() const;
    TDecimalAmount GetPreviouslyPaid() const;
    // The three above.
    TXarAcqzPaySums GetSums() const;
    TDecimalAmount GetCredits() const;
    // Total minus payment minus previously paid.
    TDecimalAmount GetNewBalance() const;
    TDecimalAmount GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const;
    std::string GetCurrencyCode() const;

    void BuildCreditList();
    void PayInFull();
    void ClearPayments();
    // The credits against the payments, oldest credit first; the caller
    // unapplies before applying again. Both need the credit list. Nothing
    // is looked at once none of the list's credits has anything left.
    void ApplyCredits();
    void UnapplyCredits();
    // One credit against the entries that refer to it, never more on an
    // entry than its payment minus what is applied there.
    void ApplyCredit(TXarAcqzPaymentCreditRecord* credit);
    void RemoveCredit(TXarAcqzPaymentCreditRecord* credit);

private:
    // In place; the list is filled once, so an entry keeps its address.
    // Mutable as the pointers it replaced: a const list hands out its
    // entries to change.
    mutable std::vector<TXarAcqzPaymentAccountRecord> items_;
    mutable std::optional<TXarAcqzPaymentCredits> creditList_;
};

// One account amount of a voucher without invoices.
class TXarAcqzAccountAmountRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzAccountAmountRecord: nil constructor data".
    TXarAcqzAccountAmountRecord(const TBERValue* data, bool withCredits);
    // A new entry of amount 0 in the currency, with an empty credit list.
    TXarAcqzAccountAmountRecord(int32_t accountId, int32_t fiscalYearId, const std::string& currency);
    ~TXarAcqzAccountAmountRecord() override;
    // The same message for nullptr; the credits are shared.
    static std::unique_ptr<TXarAcqzAccountAmountRecord> CreateCopy(const TXarAcqzAccountAmountRecord* source);

    int32_t GetAccountId() const { return accountId_; }
    int32_t GetFiscalYearId() const { return fiscalYearId_; }
    const TCurrencyUnit& GetAmountUnit() const { return *amount_; }
    TCurrencyUnit& GetAmountUnit() { return *amount_; }
    TDecimalAmount GetAmount() const { return amount_->GetValue(); }
    void SetAmount(const TDecimalAmount& value) { amount_->SetValue(value); }
    TXarAcqzPaymentCredits* GetCredits() const { return credits_.get(); }

private:
    TXarAcqzAccountAmountRecord() = default;

    int32_t accountId_ = 0;
    int32_t fiscalYearId_ = 0;
    std::unique_ptr<TCurrencyUnit> amount_;
    std::unique_ptr<TXarAcqzPaymentCredits> credits_;
};

class TXarAcqzAccountAmounts : public TObject {
public:
    TXarAcqzAccountAmounts() = default;
    // One entry per element (nullptr: none).
    TXarAcqzAccountAmounts(const TBERValue* list, bool withCredits);
    ~TXarAcqzAccountAmounts() override;
    // EInvalidPointer "TXarAcqzAccountAmounts: nil constructor data".
    static std::unique_ptr<TXarAcqzAccountAmounts> CreateCopy(const TXarAcqzAccountAmounts* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzAccountAmounts: Data out of range".
    TXarAcqzAccountAmountRecord& GetEntry(int index) const;
    TDecimalAmount GetTotal() const;
    std::string GetCurrencyCode() const;
    void SetCurrencyCode(const std::string& code);
    void AddAccount(int32_t accountId, int32_t fiscalYearId);
    void Delete(int index);

private:
    std::vector<std::unique_ptr<TXarAcqzAccountAmountRecord>> items_;
};

// The used amounts of a credit list as they stood when the ledger was
// made. A modal editor works on the model; when it is cancelled (or its
// copy is thrown away) the ledger puts every used amount back, so other
// vouchers' view of the credits is as before. Keep() forgets the record.
class TXarAcqzCreditLedger {
public:
    explicit TXarAcqzCreditLedger(const TXarAcqzPaymentCredits* credits);
    // Puts the used amounts back unless Keep() or Restore() was called.
    ~TXarAcqzCreditLedger();
    TXarAcqzCreditLedger(const TXarAcqzCreditLedger&) = delete;
    TXarAcqzCreditLedger& operator=(const TXarAcqzCreditLedger&) = delete;

    void Restore();
    void Keep() { entries_.clear(); }

private:
    std::vector<std::pair<TXarAcqzCreditPtr, TDecimalAmount>> entries_;
};

}  // namespace halvex
