#pragma once
// The vendor's invoice as the server keeps it (record syntax
// 1.2.840.10003.5.1000.24.5): { [1] number, [2] header, [3] lines?,
// [4] trailer value }, the header and the line being exactly those of the
// modify-invoice request. The invoice window edits one TXarRecAcqzInvoice,
// the line window one line, and the modify-invoice request writes it back.
//
// Totals are exact and in one currency: the line list's total is in the
// currency of its first line's unit price, and a fee, tax or discount in
// another currency is converted into the total's currency before it is
// added (an invoice with EUR fees on USD lines totals in USD).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class IParameterSource;
class TVendorRecord;
class TXarAcqzPOForInvoice;
class TXarAcqzPOLineForInvoiceRecord;

inline constexpr const char* kInvoiceSyntax = "1.2.840.10003.5.1000.24.5";

// Line actions (and the invoice's RecordState).
enum : int32_t { kInvoiceLineAdded = 0, kInvoiceLineChanged = 1, kInvoiceLineDeleted = 2, kInvoiceLineUnchanged = 3 };

class TXarAcqzInvoiceLineItem : public TObject, public IXarAcqzInvoiceLineItem {
public:
    // One decoded line (the chain element); EInvalidPointer
    // "TXarAcqzInvoiceLineItem: nil constructor data" for nullptr.
    explicit TXarAcqzInvoiceLineItem(const TBERValue* data);
    ~TXarAcqzInvoiceLineItem() override;
    // EXarInvalidData "TXarAcqzInvoiceLineItem: Nil Constructor Data".
    static std::unique_ptr<TXarAcqzInvoiceLineItem> CreateCopy(const TXarAcqzInvoiceLineItem* source);
    // A new line from an order line offered for invoicing. The institution
    // gives the default invoice status and the default fee.
    static std::unique_ptr<TXarAcqzInvoiceLineItem> CreateFromPO(int32_t poId, int32_t invoiceType, bool byIssue,
                                                                 bool supplemental, IParameterSource* connection,
                                                                 int32_t paymentType, const std::string& poNumber,
                                                                 int32_t statusId, int32_t institution,
                                                                 const TXarAcqzPOLineForInvoiceRecord& line);

    // A copy of the list.
    void SetAccounts(const TXarAcqzInvoiceAccountList& accounts);
    // Each frees the current list and takes the given one.
    void SetEnrichedOrderValues(std::unique_ptr<TXarAcqzEnrichedValueList> list);
    void SetEnrichedInvoiceValues(std::unique_ptr<TXarAcqzEnrichedValueList> list);
    void SetVolumeParts(std::unique_ptr<TXarInvoiceVolumePartList> list);
    void SetIssues(std::unique_ptr<TXarAcqzInvoiceDetailIssueList> list);
    // A rebuilt copy of the given list; nullptr leaves none.
    void ReplaceFees(const TXarAcqzFeeList* fees);
    void ReplaceTaxes(const TXarAcqzTaxList* taxes);
    // One fee of the institution's default fee type for a copy of amount.
    void SetSingleFee(const TCurrencyUnit& amount, int32_t institution, IParameterSource* connection = nullptr);
    // With an amount above 0, the first fee of the default type gets it.
    void SetDefaultFeeAmount(int32_t institution, const TCurrencyUnit& amount, IParameterSource* connection = nullptr);
    void SelectAllIssues();
    // Over the selected issues: price per copy x selected copies.
    TDecimalAmount GetIssuesTotal() const;

    // The line element of the modify-invoice request. A line with volume
    // parts goes out at unit price 0; the line itself is not changed.
    TBERValue Write(bool clearReceipts) const;

    // What the letters read.
    std::string GetPONumber() const override { return PONumber; }
    int32_t GetPOId() const override { return POId; }
    int32_t GetPOLineNumber() const override { return POLineNumber; }
    std::string GetTitle() const override { return Title; }
    std::string GetVendorTitleId() const override { return VendorTitleId; }
    int32_t GetQuantity() const override { return Quantity; }
    int32_t GetStatusId() const override { return StatusId; }
    const TCurrencyUnit* GetUnitPriceAmount() const override { return UnitPrice.get(); }
    const TCurrencyUnit* GetComputedDiscount() const override { return Discount.get(); }
    const TCurrencyUnit* GetFixedDiscount() const override { return DiscountAmount.get(); }
    int64_t GetDiscountPercent() const override { return DiscountPercent.Rescaled(4).Digits; }
    std::vector<const TCurrencyUnit*> GetFeeAmounts() const override;
    std::vector<const TCurrencyUnit*> GetTaxAmounts() const override;
    TPrintInvoiceIssues GetInvoicedIssues() const override;
    std::vector<TPrintVolumePart> GetPrintVolumeParts() const override;
    std::vector<TPrintLocation> GetPrintLocations() const override;
    std::vector<TPrintAccount> GetPrintAccounts() const override;
    const IXarAcqzAttachedNotes* GetPrintNotes() const override { return Notes.get(); }

    int32_t LineAction = kInvoiceLineAdded;
    int32_t POId = -1;
    int32_t POLineNumber = -1;
    int32_t BibId = -1;
    std::string LineText;
    std::string Title;
    int32_t Quantity = 0;
    int32_t StatusId = -1;
    std::unique_ptr<TCurrencyUnit> OrderPrice;
    std::unique_ptr<TCurrencyUnit> UnitPrice;
    std::unique_ptr<TXarAcqzFeeList> Fees;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    std::string PONumber;
    std::string VendorTitleId;
    std::unique_ptr<TXarAcqzTaxList> Taxes;
    std::unique_ptr<TCurrencyUnit> DiscountAmount;
    TDecimalAmount DiscountPercent;
    std::unique_ptr<TCurrencyUnit> Discount;
    int32_t LineSAPCode = -1;
    int32_t DiscountSAPCode = -1;
    bool AccountsChanged = false;
    std::unique_ptr<TXarAcqzInvoiceAccountList> Accounts;
    TDateTime OrderLineDate = 0;
    int32_t ReceivedQuantity = 0;
    bool ReceiveQuantityEntered = false;
    bool EnrichedValuesReadOnly = false;
    std::unique_ptr<TXarAcqzEnrichedValueList> EnrichedOrderValues;
    std::unique_ptr<TXarAcqzEnrichedValueList> EnrichedInvoiceValues;
    std::unique_ptr<TXarInvoiceVolumePartList> VolumeParts;
    int32_t CustomerAccountId = -1;
    std::unique_ptr<TXarAcqzInvMultipleLocationList> Locations;
    int32_t OrderedQuantity = 0;
    std::string LanguageName;
    std::unique_ptr<TXarAcqzInvoiceDetailIssueList> Issues;
    int32_t PurchaseRequestId = -1;
    std::string BranchReference;
    std::unique_ptr<TCurrencyUnit> IssuePrice;

private:
    TXarAcqzInvoiceLineItem();
};

class TXarAcqzInvoiceLineItemList : public TObject {
public:
    // EInvalidPointer "TXarAcqzInvoiceLineItemList: nil constructor data".
    explicit TXarAcqzInvoiceLineItemList(const TBERValue* chain);
    ~TXarAcqzInvoiceLineItemList() override;
    // The included lines of an order offered for invoicing.
    static std::unique_ptr<TXarAcqzInvoiceLineItemList> CreateFromPO(const TXarAcqzPOForInvoice* po,
                                                                     int32_t invoiceType, int32_t institution,
                                                                     bool byIssue, bool supplemental,
                                                                     IParameterSource* connection, bool receivedOnly,
                                                                     int32_t statusId);
    // Appends every included order line, without the status and received rules.
    void AppendPOLines(const TXarAcqzPOForInvoice& po, int32_t statusId, int32_t invoiceType, bool byIssue,
                       bool supplemental, IParameterSource* connection, int32_t institution);

    int GetCount() const { return static_cast<int>(lines_.size()); }
    // ERangeError "Acqz Invoice Line List: Data out of range." (also DeleteLine).
    TXarAcqzInvoiceLineItem& GetLine(int index) const;
    void DeleteLine(int index);
    int IndexOf(const TXarAcqzInvoiceLineItem* line) const;
    TXarAcqzInvoiceLineItem& Append(std::unique_ptr<TXarAcqzInvoiceLineItem> line);
    // The currency of the first line's unit price; empty without lines.
    std::string GetCurrencyCode() const;
    // Recomputed on every call; owned by the list.
    TCurrencyUnit& GetTotal();
    static TDecimalAmount GetVolumePartsTotal(const TXarAcqzInvoiceLineItem& line);

    int32_t InvoiceType = 0;

private:
    TXarAcqzInvoiceLineItemList();
    std::vector<std::unique_ptr<TXarAcqzInvoiceLineItem>> lines_;
    std::unique_ptr<TCurrencyUnit> total_;
};

class TXarRecAcqzInvoice : public TXarGeneralRecord, public IXarRecAcqzInvoice {
public:
    // Over a decoded invoice, or a new invoice for an absent one. The
    // decoded structure is released once read.
    TXarRecAcqzInvoice(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzInvoice() override;

    // The values of a new invoice.
    void InitEmpty();
    // Recomputed; owned by the invoice.
    TCurrencyUnit& GetTotal();
    void AddPOLines(const TXarAcqzPOForInvoice* po, int32_t statusId, int32_t institution, bool byIssue,
                    bool supplemental, IParameterSource* connection, bool receivedOnly);
    // Removes and frees the line (by identity), the list with its last
    // line, and takes its price x quantity off the total. ERangeError "Acqz
    // Invoice Line List: Data out of range." without lines, "Acqz Invoice
    // Line List: Data not found." for a line not in the list.
    void DropLine(const TXarAcqzInvoiceLineItem* line);
    void ReplaceFees(const TXarAcqzFeeList* fees);
    void ReplaceTaxes(const TXarAcqzTaxList* taxes);

    // The header element (request [2], record [2]); the total recomputed.
    TBERValue WriteHeader();

    // What the letters read.
    std::string GetInvoiceNumber() const override { return InvoiceNumber; }
    int32_t GetInvoiceVendorId() const override { return VendorId; }
    TDateTime GetInvoiceDate() const override { return InvoiceDate; }
    int32_t GetPaymentMethodId() const override { return PaymentMethodId; }
    IVendorRecord* GetPrintVendor() const override;
    void SetPrintVendor(IVendorRecord* vendor) override;
    const TCurrencyUnit* GetComputedDiscount() const override { return Discount.get(); }
    const TCurrencyUnit* GetFixedDiscount() const override { return DiscountAmount.get(); }
    int64_t GetDiscountPercent() const override { return DiscountPercent.Rescaled(4).Digits; }
    std::vector<const TCurrencyUnit*> GetFeeAmounts() const override;
    std::vector<const TCurrencyUnit*> GetTaxAmounts() const override;
    int GetPrintLineCount() const override { return LineItems ? LineItems->GetCount() : 0; }
    const IXarAcqzInvoiceLineItem* GetPrintLine(int index) const override;
    const IXarAcqzAttachedNotes* GetPrintNotes() const override { return Notes.get(); }
    int64_t AmountIn(const TCurrencyUnit& amount, const std::string& currencyCode) const override;

    std::string InvoiceNumber;
    int32_t VendorId = -1;
    TDateTime InvoiceDate = 0;
    std::unique_ptr<TXarAcqzFeeList> Fees;
    int32_t ReferenceId = -1;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    int32_t StatusId = -1;
    int32_t PaymentMethodId = -1;
    std::unique_ptr<TXarAcqzTaxList> Taxes;
    int32_t InvoiceSAPCode = -1;
    std::unique_ptr<TCurrencyUnit> DiscountAmount;
    TDecimalAmount DiscountPercent;
    std::unique_ptr<TCurrencyUnit> Discount;
    int32_t DiscountSAPCode = -1;
    int32_t Supplemental = 0;
    int32_t LocationId = -1;
    std::string HeaderText;
    bool AutoPaymentAllowed = true;
    int32_t InvoiceNumberFixed = -1;
    int32_t InvoiceType = 0;
    std::unique_ptr<TXarAcqzInvoiceLineItemList> LineItems;
    int32_t TrailerValue = -1;
    int32_t RecordState = kInvoiceLineAdded;
    // Set by the invoice window; not owned.
    TVendorRecord* VendorRecord = nullptr;

private:
    void FromData(const TBERValue& data);
    std::unique_ptr<TCurrencyUnit> total_;
};

// The invoice price variance check of acquisitions parameter 10053; true:
// the price must not be taken. Asks or tells the user when exceeded.
bool InvoicePriceExceedsVariance(const TCurrencyUnit& invoicePrice, const TCurrencyUnit& orderPrice,
                                 IParameterSource* connection);

// Joins the retrieval-record factory (program start): the invoice and the
// order offered for invoicing.
void RegisterInvoiceRecordClasses();

}  // namespace halvex
