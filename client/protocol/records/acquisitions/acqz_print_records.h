#pragma once
// What the acquisitions letters read of records whose own classes live in
// the acquisitions module: the printers see only these operations, so a
// letter can be written from any record that offers them (the vendor
// record, a test's fixture).

#include <cstdint>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

// A postal address of a vendor; an absent element reads empty.
class IVendorAddress : public virtual IInterface {
public:
    virtual std::string GetAddressLine1() const = 0;
    virtual std::string GetAddressLine2() const = 0;
    virtual std::string GetAddressLine3() const = 0;
    virtual std::string GetCity() const = 0;
    virtual std::string GetState() const = 0;
    virtual std::string GetPostalCode() const = 0;
    virtual std::string GetCountry() const = 0;
};

class IVendorRecord : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    // The language code of the vendor's letters ("eng", "fre").
    virtual std::string GetLanguage() const = 0;
    // The vendor's first address of that type (1 order ... 6 default);
    // nullptr when it has none. Valid while the record lives.
    virtual const IVendorAddress* FindAddressOfType(int32_t type) = 0;
    virtual int32_t GetVendorId() const = 0;
    // The texts of the vendor's notes of that type marked for printing, in
    // their order.
    virtual std::vector<std::string> GetPrintNoteTexts(int32_t noteType) = 0;
};

// The print record of one received copy, as far as the receipt template's
// enriched fields read it: the receipt line's two enriched-value lists.
class IXarPrintReceipt : public virtual IInterface {
public:
    // list 1 or 2; -1 when the line has no such list.
    virtual int GetEnrichedValueCount(int list) const = 0;
    // The index-th value of a list (from 0): its enriched type and value ids.
    virtual int32_t GetEnrichedTypeId(int list, int index) const = 0;
    virtual int32_t GetEnrichedValueId(int list, int index) const = 0;
};

class TCurrencyUnit;
class TMARCRec;

// The notes attached to an order, a line, an invoice or a payment.
class IXarAcqzAttachedNotes : public virtual IInterface {
public:
    virtual int GetNoteCount() const = 0;
    virtual std::string GetNoteText(int index) const = 0;
    virtual bool IsTransmitToVendor(int index) const = 0;
};

// An account a line or a payment is charged to.
struct TPrintAccount {
    int32_t AccountId = -1;
    int32_t FiscalYearId = -1;
    // The amount of a payment against accounts; nullptr for a line's share.
    const TCurrencyUnit* Amount = nullptr;
};

struct TPrintVolumePart {
    std::string Designation;
    int32_t Quantity = 0;
    // nullptr: no price.
    const TCurrencyUnit* Price = nullptr;
    int32_t LocationId = -1;
    int32_t AddressId = -1;
};

struct TPrintLocation {
    int32_t LocationId = -1;
    int32_t AddressId = -1;
    int32_t OrderQuantity = 0;
    int32_t CancelQuantity = 0;
    int32_t ReceivedQuantity = 0;
    int32_t InvoicedQuantity = 0;
};

// One purchase-order line.
class IXarAcqzPODetail : public virtual IInterface {
public:
    virtual int32_t GetLineNumber() const = 0;
    virtual int32_t GetStatusId() const = 0;
    virtual int32_t GetBibId() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetVendorTitleId() const = 0;
    virtual int32_t GetQuantity() const = 0;
    virtual TDateTime GetDueDate() const = 0;
    virtual TDateTime GetSubscriptionBegin() const = 0;
    virtual TDateTime GetSubscriptionEnd() const = 0;
    virtual std::string GetCoverage() const = 0;
    virtual int32_t GetSourceOfSelectionId() const = 0;
    virtual int32_t GetMaterialType() const = 0;
    virtual std::string GetAddedAuthor() const = 0;
    virtual std::string GetBinding() const = 0;
    virtual std::string GetMusicNumber() const = 0;
    // nullptr where the line has none.
    virtual const TCurrencyUnit* GetUnitPriceAmount() const = 0;
    virtual const TCurrencyUnit* GetDiscountAmount() const = 0;
    virtual const TCurrencyUnit* GetSurchargeAmount() const = 0;
    virtual std::vector<TPrintAccount> GetPrintAccounts() const = 0;
    virtual std::vector<TPrintVolumePart> GetPrintVolumeParts() const = 0;
    virtual std::vector<TPrintLocation> GetPrintLocations() const = 0;
    virtual const IXarAcqzAttachedNotes* GetPrintNotes() const = 0;
};

// A purchase order (types 0 Monograph, 1 Serial, 2 Standing, 3 Monographic
// Set, 4 Planned, 5 Multi-Volume).
class IXarRecAcqzPO : public virtual IInterface {
public:
    virtual IVendorRecord* GetPrintVendor() const = 0;
    virtual int32_t GetOrderId() const = 0;
    virtual std::string GetOrderNumber() const = 0;
    virtual int32_t GetOrderType() const = 0;
    virtual std::string GetLanguageCode() const = 0;
    virtual bool IsRush() const = 0;
    // The catalogue record of an order without lines; -1 for none.
    virtual int32_t GetDescriptionBibId() const = 0;
    virtual std::string GetDescription() const = 0;
    // 1: e-mail.
    virtual int32_t GetTransmissionMethod() const = 0;
    virtual bool IsApprovalCopy() const = 0;
    virtual const IXarAcqzAttachedNotes* GetPrintNotes() const = 0;
    // -1: the order has no list of lines.
    virtual int GetPrintLineCount() const = 0;
    virtual const IXarAcqzPODetail* GetPrintLine(int index) const = 0;
};

// The bill-to and ship-to library of an order: text fields 1 to 13 of each.
class IXarRecLibraryBillShip : public virtual IInterface {
public:
    virtual std::string GetBillToElement(int element) const = 0;
    virtual std::string GetShipToElement(int element) const = 0;
};

// One claimed item of a claim.
class IClaimInfo : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetStandardNumber() const = 0;
    virtual std::string GetNationalControlNumber() const = 0;
    virtual std::string GetEditionStatement() const = 0;
    virtual std::string GetPublicationPart1() const = 0;
    virtual std::string GetPublicationPart2() const = 0;
    virtual std::string GetPublicationPart3() const = 0;
    virtual std::string GetPublisherNumber() const = 0;
    virtual std::string GetSeries() const = 0;
    virtual std::string GetTechnicalReportNumber() const = 0;
    virtual std::string GetISSNTag() const = 0;
    virtual std::string GetUniformTitleTag() const = 0;
    virtual std::string GetVendorTitleId() const = 0;
    virtual int32_t GetOrderLineNumber() const = 0;
    virtual int32_t GetCopyNumber() const = 0;
    virtual int32_t GetLineStatus() const = 0;
    virtual std::vector<std::string> GetHoldingsTexts() = 0;
};

class IClaimRecord : public virtual IInterface {
public:
    virtual int32_t GetClaimId() const = 0;
    virtual int32_t GetVendorId() const = 0;
    virtual int32_t GetReason() const = 0;
    // The entries in order; valid while the claim lives.
    virtual std::vector<IClaimInfo*> GetClaimEntries() = 0;
};

class IAcqzClaimRecord : public virtual IClaimRecord {
public:
    // 0 when none.
    virtual int32_t GetOrderId() const = 0;
    virtual std::string GetOrderNumber() const = 0;
    virtual std::string GetLanguage() const = 0;
    virtual int32_t GetOrderKind() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual bool IsLineClaim() const = 0;
};

class ISerialClaimRecord : public virtual IClaimRecord {
public:
    virtual std::string GetIssue() const = 0;
    virtual int32_t GetCopyNumber() const = 0;
    virtual int32_t GetNumberOfCopies() const = 0;
};

struct TPrintInvoiceIssues {
    bool Present = false;
    // Exact, in ten-thousandths.
    int64_t Amount = 0;
};

// One invoice line.
class IXarAcqzInvoiceLineItem : public virtual IInterface {
public:
    virtual std::string GetPONumber() const = 0;
    virtual int32_t GetPOId() const = 0;
    virtual int32_t GetPOLineNumber() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetVendorTitleId() const = 0;
    virtual int32_t GetQuantity() const = 0;
    virtual int32_t GetStatusId() const = 0;
    virtual const TCurrencyUnit* GetUnitPriceAmount() const = 0;
    // What the server computed; nullptr when none.
    virtual const TCurrencyUnit* GetComputedDiscount() const = 0;
    // A fixed discount; nullptr when none.
    virtual const TCurrencyUnit* GetFixedDiscount() const = 0;
    // Percent in ten-thousandths (10 % is 100000).
    virtual int64_t GetDiscountPercent() const = 0;
    virtual std::vector<const TCurrencyUnit*> GetFeeAmounts() const = 0;
    virtual std::vector<const TCurrencyUnit*> GetTaxAmounts() const = 0;
    // The detail issues of a serial line.
    virtual TPrintInvoiceIssues GetInvoicedIssues() const = 0;
    // Quantity is the part's quantity, else its default quantity.
    virtual std::vector<TPrintVolumePart> GetPrintVolumeParts() const = 0;
    virtual std::vector<TPrintLocation> GetPrintLocations() const = 0;
    virtual std::vector<TPrintAccount> GetPrintAccounts() const = 0;
    virtual const IXarAcqzAttachedNotes* GetPrintNotes() const = 0;
};

class IXarRecAcqzInvoice : public virtual IInterface {
public:
    virtual std::string GetInvoiceNumber() const = 0;
    virtual int32_t GetInvoiceVendorId() const = 0;
    virtual TDateTime GetInvoiceDate() const = 0;
    virtual int32_t GetPaymentMethodId() const = 0;
    virtual IVendorRecord* GetPrintVendor() const = 0;
    // The record must be a vendor record of the acquisitions module; not owned.
    virtual void SetPrintVendor(IVendorRecord* vendor) = 0;
    virtual const TCurrencyUnit* GetComputedDiscount() const = 0;
    virtual const TCurrencyUnit* GetFixedDiscount() const = 0;
    virtual int64_t GetDiscountPercent() const = 0;
    virtual std::vector<const TCurrencyUnit*> GetFeeAmounts() const = 0;
    virtual std::vector<const TCurrencyUnit*> GetTaxAmounts() const = 0;
    virtual int GetPrintLineCount() const = 0;
    virtual const IXarAcqzInvoiceLineItem* GetPrintLine(int index) const = 0;
    virtual const IXarAcqzAttachedNotes* GetPrintNotes() const = 0;
    // The amount in ten-thousandths of the currency, converted when its own
    // is another.
    virtual int64_t AmountIn(const TCurrencyUnit& amount, const std::string& currencyCode) const = 0;
};

struct TPrintVoucherInvoice {
    std::string Number;
    TDateTime Date = 0;
    // Ten-thousandths in Currency.
    int64_t Total = 0;
    std::string Currency;
};

struct TPrintCredit {
    std::string CreditId;
    const TCurrencyUnit* Amount = nullptr;
    const TCurrencyUnit* Applied = nullptr;
};

struct TPrintClassification {
    std::string Text;
    const TCurrencyUnit* Amount = nullptr;
};

// The payment a voucher makes.
class IXarAcqzPaymentRecord : public virtual IInterface {
public:
    virtual std::string GetVoucherNumber() const = 0;
    virtual TDateTime GetPaymentDate() const = 0;
    virtual std::string GetPaymentCurrency() const = 0;
    virtual std::vector<std::string> GetPayeeAddressLines() const = 0;
    virtual std::string GetPrintNoteText() const = 0;
    // -1 for none.
    virtual int32_t GetSAPCodeNumber() const = 0;
    virtual std::string GetOutsidePayerYearMonth() const = 0;
    virtual bool HasInvoices() const = 0;
    virtual std::vector<TPrintVoucherInvoice> GetPrintInvoices() const = 0;
    // A payment against accounts: each account with its amount.
    virtual std::vector<TPrintAccount> GetPrintAccountAmounts() const = 0;
    // Ten-thousandths in the payment's currency.
    virtual int64_t GetPaymentTotal() const = 0;
};

class IXarRecAcqzVoucher : public virtual IInterface {
public:
    // nullptr when the voucher carries no payment.
    virtual const IXarAcqzPaymentRecord* GetPrintPayment() const = 0;
    virtual std::vector<TPrintCredit> GetPrintCredits() const = 0;
    virtual std::vector<TPrintClassification> GetPrintClassifications() const = 0;
};

// A customer binding slip (one binding title of a binding list).
class IQelBindingSlip : public virtual IInterface {
public:
    virtual std::string GetLineNumberText() const = 0;
    virtual std::string GetControlNumber() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual std::string GetQelBindingType() const = 0;
    virtual std::string GetQelAttributes() const = 0;
    virtual std::string GetParticipantBindingType() const = 0;
    virtual std::string GetParticipantAttributes() const = 0;
    virtual std::string GetParticipantSummaryText() const = 0;
    virtual std::string GetNotes() const = 0;
    virtual std::string GetSpineLabel() const = 0;
};

}  // namespace halvex
