#pragma once
// What a voucher pays: invoice entries with their line details, the list of
// entries with its sums, and the payment record that heads a voucher.
//
// Built from a possible-payments record, an account entry's amount is what
// is owed, its previously paid what earlier vouchers paid and its payment
// what this voucher is going to pay; built from a voucher record, the
// previously paid amounts are what that voucher paid.
//
// Wire elements (slot = tag - 1):
//   line detail { [1] order?, [2] line?, [3] value, [4] fee accounts?,
//     [5] item accounts?, [6] tax accounts?, [7] item credits?,
//     [8] fee credits?, [9] value?, [10] title?, [11] value,
//     [12]..[14] previously paid on item, fee, tax accounts?,
//     [15] order number?, [16] line amount, [17] value, [18] shipment id? }
//   invoice entry { [1] id, [2] fee accounts?, [3] details?,
//     [4] tax accounts?, [5] credits?, [6] date, [7] value, [8] value,
//     [9], [10] previously paid on fee, tax accounts?, [11] value? }
//   payment body { [1] voucher id, [2] vendor, [3] payment date,
//     [4] print file prefix?, [5] accession number?,
//     [6] CHOICE { [1] invoice entries, [2] account entries }?, [7] notes?,
//     [8] SAP code?, [9] payer pay date?, [10] conversion rate?,
//     [11] status, [12] account classification text? }
//
// Balances: the total when the total is 0, else total minus previously
// paid; the new balance is the balance minus the payment (applied credits
// are part of the payment).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/payments/payment_accounts.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

class TVendorRecord;

class TXarAcqzPaymentDetailRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzPaymentDetailRecord: nil constructor data".
    TXarAcqzPaymentDetailRecord(const TBERValue* data, const TXarAcqzPaymentCredits* possibleCredits);
    ~TXarAcqzPaymentDetailRecord() override;
    TXarAcqzPaymentDetailRecord(TXarAcqzPaymentDetailRecord&&) = default;
    TXarAcqzPaymentDetailRecord& operator=(TXarAcqzPaymentDetailRecord&&) = default;
    // Account lists copied, the item credits and the credit list shared;
    // the fee credits are not carried over. nullptr raises the same.
    static std::unique_ptr<TXarAcqzPaymentDetailRecord> CreateCopy(const TXarAcqzPaymentDetailRecord* source);

    int32_t GetOrderId() const { return orderId_; }
    int32_t GetLineNumber() const { return lineNumber_; }
    // The line values carried through: [3], [9] (-1 absent), [11], [17].
    int32_t GetValue3() const { return value3_; }
    int32_t GetValue9() const { return value9_; }
    int32_t GetValue11() const { return value11_; }
    int32_t GetValue17() const { return value17_; }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetOrderNumber() const { return orderNumber_; }
    const std::string& GetShipmentId() const { return shipmentId_; }
    const TCurrencyUnit& GetLineAmount() const { return *lineAmount_; }
    TXarAcqzPaymentAccounts* GetFeeAccounts() const { return feeAccounts_.get(); }
    TXarAcqzPaymentAccounts& GetItemAccounts() const { return *itemAccounts_; }
    TXarAcqzPaymentAccounts* GetTaxAccounts() const { return taxAccounts_.get(); }
    // An edited copy in place of the list; nullptr does nothing.
    void SetFeeAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts);
    void SetItemAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts);
    TXarAcqzPaymentCredits* GetItemCredits() const { return itemCredits_.get(); }
    TXarAcqzPaymentCredits* GetFeeCredits() const { return feeCredits_.get(); }
    TXarAcqzPaymentCredits* GetCreditList() const { return creditList_ ? &*creditList_ : nullptr; }

    std::string GetCurrencyCode() const;
    TDecimalAmount GetTotal() const;
    TDecimalAmount GetPreviouslyPaid() const;
    TDecimalAmount GetBalance() const;
    TDecimalAmount GetNewBalance() const;
    TDecimalAmount GetPayment() const;
    // Total, previously paid and payment in one walk.
    TXarAcqzPaySums GetSums() const;
    TDecimalAmount GetCredits() const;
    TDecimalAmount GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const;
    void BuildCreditList();
    // Each on the fee accounts, the tax accounts, then the item accounts.
    void PayInFull();
    void ClearPayments();
    void ApplyCredits();
    void UnapplyCredits();
    void ApplyCredit(TXarAcqzPaymentCreditRecord* credit);
    void RemoveCredit(TXarAcqzPaymentCreditRecord* credit);

private:
    TXarAcqzPaymentDetailRecord() = default;
    // Fee, tax, item: the lists that are there. On the stack, since every
    // sum of a line asks for them.
    struct TLists {
        TXarAcqzPaymentAccounts* Items[3];
        size_t Count = 0;
        TXarAcqzPaymentAccounts* const* begin() const { return Items; }
        TXarAcqzPaymentAccounts* const* end() const { return Items + Count; }
    };
    TLists Lists() const;

    int32_t orderId_ = 0;
    int32_t lineNumber_ = 0;
    int32_t value3_ = 0;
    int32_t value9_ = -1;
    int32_t value11_ = 0;
    int32_t value17_ = 0;
    std::string title_;
    std::string orderNumber_;
    std::string shipmentId_;
    TXarAcqzPayAmount lineAmount_;
    std::unique_ptr<TXarAcqzPaymentAccounts> feeAccounts_;
    std::unique_ptr<TXarAcqzPaymentAccounts> itemAccounts_;
    std::unique_ptr<TXarAcqzPaymentAccounts> taxAccounts_;
    std::unique_ptr<TXarAcqzPaymentCredits> itemCredits_;
    std::unique_ptr<TXarAcqzPaymentCredits> feeCredits_;
    // In place, as every line of a large vendor's list has one; mutable as
    // the pointer it replaced.
    mutable std::optional<TXarAcqzPaymentCredits> creditList_;
};

class TXarAcqzPaymentDetails : public TObject {
public:
    TXarAcqzPaymentDetails() = default;
    TXarAcqzPaymentDetails(const TBERValue* list, const TXarAcqzPaymentCredits* possibleCredits);
    ~TXarAcqzPaymentDetails() override;
    // EInvalidPointer "TXarAcqzPaymentDetails: nil constructor data".
    static std::unique_ptr<TXarAcqzPaymentDetails> CreateCopy(const TXarAcqzPaymentDetails* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzPaymentDetails: Data out of range".
    TXarAcqzPaymentDetailRecord& GetDetail(int index) const;
    TXarAcqzPaymentCredits* GetCreditList() const { return creditList_ ? &*creditList_ : nullptr; }
    // The first line amount's code, else its item accounts'.
    std::string GetCurrencyCode() const;
    TDecimalAmount GetTotal() const;
    TDecimalAmount GetPreviouslyPaid() const;
    TDecimalAmount GetPayment() const;
    TXarAcqzPaySums GetSums() const;
    TDecimalAmount GetCredits() const;
    TDecimalAmount GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const;
    void BuildCreditList();
    void PayInFull();
    void ClearPayments();
    void ApplyCredits();
    void UnapplyCredits();
    void ApplyCredit(TXarAcqzPaymentCreditRecord* credit);
    void RemoveCredit(TXarAcqzPaymentCreditRecord* credit);

private:
    // In place; filled once, so a line keeps its address. Mutable as the
    // pointers they replaced: a const list hands out its lines to change.
    mutable std::vector<TXarAcqzPaymentDetailRecord> items_;
    mutable std::optional<TXarAcqzPaymentCredits> creditList_;
};

class TXarAcqzPaymentInvoiceRecord : public TObject {
public:
    // ERangeError "TXarAcqzPaymentInvoiceRecord: Data out of range" for
    // nullptr (the entry's own way of saying so).
    TXarAcqzPaymentInvoiceRecord(const TBERValue* data, const TXarAcqzPaymentCredits* possibleCredits);
    ~TXarAcqzPaymentInvoiceRecord() override;
    // The two further amounts are not copied; the credit list is shared.
    static std::unique_ptr<TXarAcqzPaymentInvoiceRecord> CreateCopy(const TXarAcqzPaymentInvoiceRecord* source);

    const std::string& GetInvoiceId() const { return invoiceId_; }
    TDateTime GetInvoiceDate() const { return invoiceDate_; }
    int32_t GetValue7() const { return value7_; }
    int32_t GetValue8() const { return value8_; }
    int32_t GetValue11() const { return value11_; }
    TXarAcqzPaymentDetails* GetDetails() const { return details_.get(); }
    TXarAcqzPaymentAccounts* GetFeeAccounts() const { return feeAccounts_.get(); }
    TXarAcqzPaymentAccounts* GetTaxAccounts() const { return taxAccounts_.get(); }
    // An edited copy in place of the fee accounts; nullptr does nothing.
    void SetFeeAccounts(std::unique_ptr<TXarAcqzPaymentAccounts> accounts);
    TXarAcqzPaymentCredits* GetCreditList() const { return creditList_ ? &*creditList_ : nullptr; }
    // nullptr in a copy.
    const TCurrencyUnit* GetFurtherAmount1() const { return further1_ ? &**further1_ : nullptr; }
    const TCurrencyUnit* GetFurtherAmount2() const { return further2_ ? &**further2_ : nullptr; }

    // The details' code, else the tax accounts', else the fee accounts'.
    std::string GetCurrencyCode() const;
    TDecimalAmount GetTotal() const;
    TDecimalAmount GetPreviouslyPaid() const;
    TDecimalAmount GetBalance() const;
    TDecimalAmount GetNewBalance() const;
    TDecimalAmount GetPayment() const;
    // Total, previously paid and payment in one walk.
    TXarAcqzPaySums GetSums() const;
    TDecimalAmount GetCredits() const;
    TDecimalAmount GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const;
    void BuildCreditList();
    // Each on the fee accounts, the tax accounts, then every detail.
    void PayInFull();
    void ClearPayments();
    void ApplyCredits();
    void UnapplyCredits();
    void ApplyCredit(TXarAcqzPaymentCreditRecord* credit);
    void RemoveCredit(TXarAcqzPaymentCreditRecord* credit);

private:
    TXarAcqzPaymentInvoiceRecord() = default;

    std::string invoiceId_;
    TDateTime invoiceDate_ = 0;
    int32_t value7_ = 0;
    int32_t value8_ = 0;
    int32_t value11_ = -1;
    std::unique_ptr<TXarAcqzPaymentDetails> details_;
    std::unique_ptr<TXarAcqzPaymentAccounts> feeAccounts_;
    std::unique_ptr<TXarAcqzPaymentAccounts> taxAccounts_;
    // In place, as in the lines; mutable as the pointer it replaced.
    mutable std::optional<TXarAcqzPaymentCredits> creditList_;
    std::optional<TXarAcqzPayAmount> further1_;
    std::optional<TXarAcqzPayAmount> further2_;
};

class TXarAcqzPaymentInvoices : public TObject {
public:
    TXarAcqzPaymentInvoices() = default;
    // Every element in order; without keepAll only the entries whose
    // balance is above 0 stay.
    TXarAcqzPaymentInvoices(const TBERValue* list, bool keepAll, const TXarAcqzPaymentCredits* possibleCredits);
    ~TXarAcqzPaymentInvoices() override;
    // nullptr: an empty list.
    static std::unique_ptr<TXarAcqzPaymentInvoices> CreateCopy(const TXarAcqzPaymentInvoices* source);
    // Copies of the entries in the currency (trailing blanks ignored).
    static std::unique_ptr<TXarAcqzPaymentInvoices> CreateForCurrency(const TXarAcqzPaymentInvoices* source,
                                                                      const std::string& currencyCode);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzPaymentInvoices: Data out of range".
    TXarAcqzPaymentInvoiceRecord& GetInvoice(int index) const;
    // Exactly equal ids (case counts); nullptr when none.
    TXarAcqzPaymentInvoiceRecord* FindInvoice(const std::string& invoiceId) const;
    TXarAcqzPaymentCredits* GetCreditList() const { return creditList_.get(); }

    TDecimalAmount GetTotal() const;
    TDecimalAmount GetPreviouslyPaid() const;
    TDecimalAmount GetBalance() const;
    TDecimalAmount GetNewBalance() const;
    TDecimalAmount GetCredits() const;
    TDecimalAmount GetPayment() const;
    TDecimalAmount GetAppliedAmount(const TXarAcqzPaymentCreditRecord* credit) const;
    std::vector<std::string> GetCurrencyCodes() const;
    void BuildCreditList();
    // Nothing for nullptr or an index outside the list.
    void Replace(int index, std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry);
    TXarAcqzPaymentInvoiceRecord* AddCopy(const TXarAcqzPaymentInvoiceRecord& entry);
    void Remove(const TXarAcqzPaymentInvoiceRecord* entry);
    void ApplyCredits();
    void UnapplyCredits();
    void ApplyCredit(TXarAcqzPaymentCreditRecord* credit);
    void RemoveCredit(TXarAcqzPaymentCreditRecord* credit);

private:
    std::vector<std::unique_ptr<TXarAcqzPaymentInvoiceRecord>> items_;
    std::unique_ptr<TXarAcqzPaymentCredits> creditList_;
};

// The payment part of a voucher.
class TXarAcqzPaymentRecord : public TObject, public IXarAcqzPaymentRecord {
public:
    // nullptr: an empty record (vendor -1, an empty invoice list, status -1).
    TXarAcqzPaymentRecord(const TBERValue* body, const TXarAcqzPaymentCredits* possibleCredits);
    ~TXarAcqzPaymentRecord() override;
    static std::unique_ptr<TXarAcqzPaymentRecord> CreateCopy(const TXarAcqzPaymentRecord& source);

    const std::string& GetVoucherId() const { return voucherId_; }
    void SetVoucherId(const std::string& id) { voucherId_ = id; }
    int32_t GetVendorId() const { return vendorId_; }
    void SetVendorId(int32_t id) { vendorId_ = id; }
    TDateTime GetPaymentDate() const override { return paymentDate_; }
    void SetPaymentDate(TDateTime date) { paymentDate_ = date; }
    const std::string& GetPrintFilePrefix() const { return printFilePrefix_; }
    void SetPrintFilePrefix(const std::string& name) { printFilePrefix_ = name; }
    const std::string& GetAccessionNumber() const { return accessionNumber_; }
    void SetAccessionNumber(const std::string& number) { accessionNumber_ = number; }
    TXarAcqzPaymentInvoices* GetInvoices() const { return invoices_.get(); }
    void SetInvoices(std::unique_ptr<TXarAcqzPaymentInvoices> invoices) { invoices_ = std::move(invoices); }
    TXarAcqzAccountAmounts* GetAccountAmounts() const { return accountAmounts_.get(); }
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    int32_t GetSAPCodeId() const { return sapCodeId_; }
    void SetSAPCodeId(int32_t id) { sapCodeId_ = id; }
    const std::string& GetPayerPayDate() const { return payerPayDate_; }
    const TCurrencyUnit& GetConversionRate() const { return *conversionRate_; }
    int32_t GetStatusId() const { return statusId_; }
    void SetStatusId(int32_t id) { statusId_ = id; }
    const std::string& GetAccountClassificationText() const { return accountClassificationText_; }
    const std::vector<std::string>& GetAddressLines() const { return addressLines_; }
    const std::string& GetPrintNote() const { return printNote_; }
    void SetPrintNote(const std::string& text) { printNote_ = text; }
    void SetPayerPayDate(const std::string& text) { payerPayDate_ = text; }
    void SetAccountClassificationText(const std::string& text) { accountClassificationText_ = text; }
    // The exchange unit: the rate into the currency of the code.
    void SetConversionRate(const TDecimalAmount& rate, const std::string& currencyCode);

    std::string GetCurrencyCode() const;
    TDecimalAmount GetTotal() const;

    // What the voucher letters read.
    std::string GetVoucherNumber() const override { return voucherId_; }
    std::string GetPaymentCurrency() const override { return GetCurrencyCode(); }
    std::vector<std::string> GetPayeeAddressLines() const override { return addressLines_; }
    std::string GetPrintNoteText() const override { return printNote_; }
    int32_t GetSAPCodeNumber() const override { return sapCodeId_; }
    std::string GetOutsidePayerYearMonth() const override { return payerPayDate_; }
    bool HasInvoices() const override { return invoices_ && invoices_->GetCount() > 0; }
    std::vector<TPrintVoucherInvoice> GetPrintInvoices() const override;
    std::vector<TPrintAccount> GetPrintAccountAmounts() const override;
    int64_t GetPaymentTotal() const override { return GetTotal().Rescaled(4).Digits; }
    // The name, then the payment address (type 4) when its first three
    // lines are not blank, else the default address (type 6): its three
    // lines joined by blanks and "city, state  postal code". The vendor's
    // payment note (type 5) when it is to be printed.
    void SetVendor(TVendorRecord* vendor);

private:
    TXarAcqzPaymentRecord() = default;

    std::string voucherId_;
    int32_t vendorId_ = -1;
    TDateTime paymentDate_ = 0;
    std::string printFilePrefix_;
    std::string accessionNumber_;
    std::unique_ptr<TXarAcqzPaymentInvoices> invoices_;
    std::unique_ptr<TXarAcqzAccountAmounts> accountAmounts_;
    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    int32_t sapCodeId_ = -1;
    std::string payerPayDate_;
    std::unique_ptr<TCurrencyUnit> conversionRate_;
    int32_t statusId_ = -1;
    std::string accountClassificationText_;
    std::vector<std::string> addressLines_;
    std::string printNote_;
};

// The payment object of a voucher without invoices: one account amount of 0
// to begin with, paid today.
class TXarAcqzPayWithoutInvoices : public TObject {
public:
    TXarAcqzPayWithoutInvoices(int32_t accountId, int32_t fiscalYearId, bool withCredits);
    ~TXarAcqzPayWithoutInvoices() override;

    std::string VoucherId;
    int32_t VendorId = -1;
    TDateTime PaymentDate = 0;
    std::string PrintFilePrefix;
    std::string AccessionNumber;
    int32_t SAPCodeId = -1;
    int32_t StatusId = 0;
    TXarAcqzAccountAmounts& GetAccountAmounts() const { return *accountAmounts_; }

private:
    std::unique_ptr<TXarAcqzAccountAmounts> accountAmounts_;
};

class TXarAccountClassificationRecord : public TObject {
public:
    TXarAccountClassificationRecord(std::string classification, std::unique_ptr<TCurrencyUnit> amount)
        : classification_(std::move(classification)), amount_(std::move(amount))
    {
    }
    const std::string& GetClassification() const { return classification_; }
    // nullptr for the placeholder made without a list.
    const TCurrencyUnit* GetAmount() const { return amount_.get(); }

private:
    std::string classification_;
    std::unique_ptr<TCurrencyUnit> amount_;
};

class TXarAccountClassificationList : public TObject {
public:
    // One entry per { [1] classification, [2] amount }; without a list one
    // entry with an empty text and no amount.
    explicit TXarAccountClassificationList(const TBERValue* list);
    ~TXarAccountClassificationList() override;
    // An entry without amount gets a zero amount. EXarInvalidData
    // "TXarAccountClassificationList: Nil Constructor Data".
    static std::unique_ptr<TXarAccountClassificationList> CreateCopy(const TXarAccountClassificationList* source);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAccountClassificationList: Data out of range".
    const TXarAccountClassificationRecord& GetEntry(int index) const;

private:
    TXarAccountClassificationList() = default;
    std::vector<std::unique_ptr<TXarAccountClassificationRecord>> items_;
};

}  // namespace halvex
