#pragma once
// The small parts of an invoice line, each a record and a list that owns its
// records: the accounts charged, volume parts, locations, serial issues with
// their copies, fees and taxes. Lists are read from a decoded chain (a
// missing chain gives one placeholder record, fee lists excepted), copied
// when a window edits a copy of a line, and written back by the
// modify-invoice request. The orders offered for invoicing use the account,
// volume-part, location and issue lists too.
//
// Wire elements (slot = tag - 1):
//   account   { id, percent in ten-thousandths, 0, fiscal year, name? }
//   volume    { volume?, ordered, received, invoiced, price, invoice price,
//               ship-to?, location? }
//   location  { ship-to?, location?, ordered, received, invoiced }
//   issue     { id, data, pattern?, price per copy, copies, selected, display }
//   copy      { id, location, copy number, selected }
//   fee       { id, amount, action, reference, SAP code? }
//   tax       { id, amount, rate in millionths, SAP code? }

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

// Change marks of fees (and of taxes, on the client).
enum : int32_t { kFeeAdded = 0, kFeeChanged = 1, kFeeDeleted = 2, kFeeUnchanged = 3 };

// --- accounts ---

class TXarAcqzInvoiceAccount : public TObject {
public:
    // nullptr: the placeholder (id -1, 100 %, fiscal year -1, no name), which
    // as a line's only account tells the server its accounts are unchanged.
    explicit TXarAcqzInvoiceAccount(const TBERValue* data = nullptr);
    // EXarInvalidData "TXarAcqzInvoiceAccount: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvoiceAccount> CreateCopy(const TXarAcqzInvoiceAccount* source);
    TBERValue Write() const;

    int32_t AccountId = -1;
    TDecimalAmount Percent{100, 0};
    int32_t FiscalYearId = -1;
    std::string AccountName;
};

class TXarAcqzInvoiceAccountList : public TObject {
public:
    explicit TXarAcqzInvoiceAccountList(const TBERValue* chain);
    // EXarInvalidData "TXarAcqzInvoiceAccountList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvoiceAccountList> CreateCopy(const TXarAcqzInvoiceAccountList* source);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzInvoiceAccountList: Data out of range".
    TXarAcqzInvoiceAccount& GetAccount(int index) const;
    // By identity; nothing when absent.
    void DeleteAccount(const TXarAcqzInvoiceAccount* account);
    TXarAcqzInvoiceAccount& Add(std::unique_ptr<TXarAcqzInvoiceAccount> account);

private:
    TXarAcqzInvoiceAccountList() = default;
    std::vector<std::unique_ptr<TXarAcqzInvoiceAccount>> items_;
};

// --- volume parts ---

class TXarInvoiceVolumeRecord : public TObject {
public:
    // fromOrder: read for an order line offered for invoicing; nothingReceived:
    // nothing was received on that line.
    TXarInvoiceVolumeRecord(const TBERValue* data, bool fromOrder, bool nothingReceived);
    // EXarInvalidData "TXarInvoiceVolumeRecord: Nil Constructor Data".
    static std::unique_ptr<TXarInvoiceVolumeRecord> CreateCopy(const TXarInvoiceVolumeRecord* source);
    // The request's element: received 0 when receipts are cleared; the
    // quantity is InvoiceQuantity unless that is 0 or the part was applied.
    TBERValue Write(bool clearReceipts) const;

    std::string Volume;
    int32_t OrderedQuantity = 0;
    int32_t ReceivedQuantity = 0;
    int32_t InvoicedQuantity = 0;
    std::unique_ptr<TCurrencyUnit> Price;
    std::unique_ptr<TCurrencyUnit> InvoicePrice;
    int32_t InvoiceQuantity = 0;
    int32_t ShipToAddressId = 0;
    int32_t LocationId = 0;
    bool Include = true;
    bool Applied = false;

private:
    TXarInvoiceVolumeRecord() = default;
};

class TXarInvoiceVolumePartList : public TObject {
public:
    TXarInvoiceVolumePartList(const TBERValue* chain, bool fromOrder, bool nothingReceived);
    // EXarInvalidData "TXarInvoiceVolumePartList: Nil Constructor Data" (both).
    static std::unique_ptr<TXarInvoiceVolumePartList> CreateCopy(const TXarInvoiceVolumePartList* source);
    // The included parts, or all with allParts or keepAll; allParts (a
    // supplemental invoice) invoices each part's ordered quantity (its
    // invoiced one when it ordered none) at its price.
    static std::unique_ptr<TXarInvoiceVolumePartList> CreateFiltered(const TXarInvoiceVolumePartList* source,
                                                                     bool allParts, bool keepAll);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarInvoiceVolumePartList: Data out of range".
    TXarInvoiceVolumeRecord& GetPart(int index) const;
    void DeletePart(const TXarInvoiceVolumeRecord* part);

private:
    TXarInvoiceVolumePartList() = default;
    std::vector<std::unique_ptr<TXarInvoiceVolumeRecord>> items_;
};

// --- locations ---

class TXarAcqzInvMultipleLocationRecord : public TObject {
public:
    TXarAcqzInvMultipleLocationRecord(const TBERValue* data, bool fromOrder, bool nothingReceived);
    // EXarInvalidData "TXarAcqzInvMultipleLocationRecord: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvMultipleLocationRecord> CreateCopy(
        const TXarAcqzInvMultipleLocationRecord* source);
    // The request's element: InvoiceQuantity as the invoiced quantity.
    TBERValue Write(bool clearReceipts) const;

    int32_t ShipToAddressId = 0;
    int32_t LocationId = 0;
    int32_t OrderedQuantity = 0;
    int32_t ReceivedQuantity = 0;
    int32_t InvoicedQuantity = 0;
    bool Include = true;
    int32_t InvoiceQuantity = 0;
};

class TXarAcqzInvMultipleLocationList : public TObject {
public:
    TXarAcqzInvMultipleLocationList(const TBERValue* chain, bool fromOrder, bool nothingReceived);
    // EXarInvalidData "TXarAcqzInvMultipleLocationList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvMultipleLocationList> CreateCopy(const TXarAcqzInvMultipleLocationList* source);
    static std::unique_ptr<TXarAcqzInvMultipleLocationList> CreateFiltered(
        const TXarAcqzInvMultipleLocationList* source, bool allLocations, bool keepAll);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzInvMultipleLocationList: Data out of range".
    TXarAcqzInvMultipleLocationRecord& GetLocation(int index) const;

private:
    TXarAcqzInvMultipleLocationList() = default;
    std::vector<std::unique_ptr<TXarAcqzInvMultipleLocationRecord>> items_;
};

// --- issues and their copies ---

class TXarAcqzInvoiceDetailIssueCopyRecord : public TObject {
public:
    TXarAcqzInvoiceDetailIssueCopyRecord(const TBERValue* data, int32_t issueId);
    static std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyRecord> CreateCopy(
        const TXarAcqzInvoiceDetailIssueCopyRecord& source);
    TBERValue Write() const;

    int32_t CopyId = -1;
    int32_t LocationId = -1;
    int32_t CopyNumber = -1;
    int32_t IssueId = -1;
    bool Selected = false;
};

class TXarAcqzInvoiceDetailIssueCopyList : public TObject {
public:
    TXarAcqzInvoiceDetailIssueCopyList(const TBERValue* chain, int32_t issueId);
    // EXarInvalidData "TXarAcqzInvoiceDetailIssueCopyList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyList> CreateCopy(
        const TXarAcqzInvoiceDetailIssueCopyList* source);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzInvoiceDetailIssueCopyList: Data out of range".
    TXarAcqzInvoiceDetailIssueCopyRecord& GetCopy(int index) const;
    // Appends a copy of the copy; returns the new entry.
    TXarAcqzInvoiceDetailIssueCopyRecord& AddCopy(const TXarAcqzInvoiceDetailIssueCopyRecord& copy);
    void Clear() { items_.clear(); }
    int CountSelected() const;

private:
    TXarAcqzInvoiceDetailIssueCopyList() = default;
    std::vector<std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyRecord>> items_;
};

class TXarAcqzInvoiceDetailIssueRecord : public TObject {
public:
    explicit TXarAcqzInvoiceDetailIssueRecord(const TBERValue* data);
    static std::unique_ptr<TXarAcqzInvoiceDetailIssueRecord> CreateCopy(const TXarAcqzInvoiceDetailIssueRecord& source);
    TBERValue Write() const;

    int32_t IssueId = -1;
    std::string IssueData;
    std::string PatternText;
    std::unique_ptr<TCurrencyUnit> PricePerCopy;
    std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyList> Copies;
    bool Selected = false;
    bool DisplayFlag = false;

private:
    TXarAcqzInvoiceDetailIssueRecord() = default;
};

class TXarAcqzInvoiceDetailIssueList : public TObject {
public:
    explicit TXarAcqzInvoiceDetailIssueList(const TBERValue* chain);
    // EXarInvalidData "TXarAcqzInvoiceDetailIssueList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvoiceDetailIssueList> CreateCopy(const TXarAcqzInvoiceDetailIssueList* source);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "TXarAcqzInvoiceDetailIssueList: Data out of range".
    TXarAcqzInvoiceDetailIssueRecord& GetIssue(int index) const;

    int32_t CopiesPerIssue = -1;

private:
    TXarAcqzInvoiceDetailIssueList() = default;
    std::vector<std::unique_ptr<TXarAcqzInvoiceDetailIssueRecord>> items_;
};

// --- fees ---

class TXarAcqzFeeRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzFeeRecord: nil constructor data".
    explicit TXarAcqzFeeRecord(const TBERValue* data);
    // A new fee: id -1, a zero amount, added, reference -1, no SAP code.
    static std::unique_ptr<TXarAcqzFeeRecord> CreateNew(int32_t scaleFactor, const std::string& currencyCode);
    static std::unique_ptr<TXarAcqzFeeRecord> CreateCopy(const TXarAcqzFeeRecord& source);
    TBERValue Write() const;

    int32_t FeeId = -1;
    std::unique_ptr<TCurrencyUnit> Amount;
    int32_t FeeAction = kFeeAdded;
    int32_t FeeRef = -1;
    int32_t FeeSAPCode = -1;

private:
    TXarAcqzFeeRecord() = default;
};

class TXarAcqzFeeList : public TObject {
public:
    // EInvalidPointer "TXarAcqzFeeList: nil constructor data" (no placeholder).
    explicit TXarAcqzFeeList(const TBERValue* chain);
    // A list of a copy of the fee; the same error for nullptr.
    static std::unique_ptr<TXarAcqzFeeList> CreateFromFee(const TXarAcqzFeeRecord* fee);
    // EXarInvalidData "TXarAcqzFeeList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzFeeList> CreateCopy(const TXarAcqzFeeList* source);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "Acqz Fee List: Data out of range".
    TXarAcqzFeeRecord& GetFee(int index) const;
    // The fees not marked deleted, in CurrencyCode; owned by the list.
    TCurrencyUnit& GetTotal();
    // Written out and read back; nullptr for an empty list.
    std::unique_ptr<TXarAcqzFeeList> Rebuild() const;
    void AddFee(std::unique_ptr<TXarAcqzFeeRecord> fee);
    // EInvalidPointer "TXarAcqzFeeList: Invalid fee to delete".
    void DeleteFee(const TXarAcqzFeeRecord* fee);
    // The chain of every fee, deleted ones too.
    TBERValue Write() const;

    std::string CurrencyCode;

private:
    TXarAcqzFeeList();
    std::vector<std::unique_ptr<TXarAcqzFeeRecord>> items_;
    std::unique_ptr<TCurrencyUnit> total_;
};

// --- taxes ---

class TXarAcqzTaxRecord : public TObject {
public:
    // nullptr: the placeholder (id -1, SAP -1, rate 0, zero, action 0); read
    // from the server: action 3. The action is the client's and never sent.
    explicit TXarAcqzTaxRecord(const TBERValue* data);
    // EXarInvalidData "TXarAcqzTaxRecord: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzTaxRecord> CreateCopy(const TXarAcqzTaxRecord* source);
    TBERValue Write() const;

    int32_t TaxId = -1;
    std::unique_ptr<TCurrencyUnit> Amount;
    int32_t Rate = 0;
    int32_t TaxSAPCode = -1;
    std::string TaxName;
    int32_t TaxAction = kFeeAdded;
};

class TXarAcqzTaxList : public TObject {
public:
    // nullptr: one placeholder tax.
    explicit TXarAcqzTaxList(const TBERValue* chain);
    // EXarInvalidData "TXarAcqzTaxList: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzTaxList> CreateCopy(const TXarAcqzTaxList* source);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // ERangeError "Acqz Tax List: Data out of range".
    TXarAcqzTaxRecord& GetTax(int index) const;
    // A new amount in CurrencyCode, the caller's.
    std::unique_ptr<TCurrencyUnit> GetTotal() const;
    // GetTotal's value in the currency (invoice_money::ValueIn), summed in an
    // amount the list keeps: an invoice's total reads every line's taxes.
    TDecimalAmount GetTotalIn(const std::string& currency) const;
    std::unique_ptr<TXarAcqzTaxList> Rebuild() const;
    TXarAcqzTaxRecord& AddPlaceholder();
    // EInvalidPointer "TXarAcqzTaxList: Invalid tax to delete".
    void DeleteTax(const TXarAcqzTaxRecord* tax);
    TBERValue Write() const;

    std::string CurrencyCode;

private:
    TXarAcqzTaxList() = default;
    std::vector<std::unique_ptr<TXarAcqzTaxRecord>> items_;
    mutable std::unique_ptr<TCurrencyUnit> sum_;
};

}  // namespace halvex
