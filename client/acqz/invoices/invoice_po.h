#pragma once
// A purchase order as the server offers it for invoicing (record syntax
// 1.2.840.10003.5.1000.24.22, database "DEFAULT-INVOICEPOS"): { [1] order id,
// [2] vendor, [3] lines, [4] number, [5] notes?, [6] payment type,
// [7] location, [8] order type }, each line { [1] line number, [2] title,
// [3] ordered, [4] received, [5] invoiced, [6] price, [7] bib?, [8] status,
// [9] vendor title id?, [10] notes?, [11] accounts, [12] line date,
// [13] standard number?, [14] enriched read only, [15] [16] enriched
// values?, [17] volume parts?, [18] customer account?, [19] locations?,
// [20] language name?, [21] issues?, [22] copies per issue?, [23] line
// discount?, [24] line fee?, [25] purchase request?, [26] branch
// reference? }. The invoice window turns the chosen lines into invoice lines.
//
// A line's discount and fee are dropped while the patron editor's switch
// (general parameter 141) is on: OrderLineSharesDropped says so in one place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class IParameterSource;

inline constexpr const char* kPOForInvoiceSyntax = "1.2.840.10003.5.1000.24.22";
inline constexpr const char* kInvoicePOsDatabase = "DEFAULT-INVOICEPOS";
inline constexpr int kUseInvoicePOId = 5009;
inline constexpr int kUseInvoicePOLine = 5056;
inline constexpr int kUseInvoiceFreight = 5093;
// The order's payment type whose serial issues are never read.
inline constexpr int32_t kPaymentTypeNoIssues = 3;
inline constexpr int32_t kSerialOrder = 1;

// True while order lines offered for invoicing lose their discount and fee.
bool OrderLineSharesDropped(IParameterSource* connection);

class TXarAcqzPOLineForInvoiceRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzPOLineForInvoiceRecord: nil constructor data".
    TXarAcqzPOLineForInvoiceRecord(const TBERValue* data, int32_t paymentType, int32_t orderType,
                                   IParameterSource* connection = nullptr);
    ~TXarAcqzPOLineForInvoiceRecord() override;
    // The same error for nullptr.
    static std::unique_ptr<TXarAcqzPOLineForInvoiceRecord> CreateCopy(const TXarAcqzPOLineForInvoiceRecord* source);

    int32_t GetEffectiveOrderedQuantity() const;
    int32_t GetQuantityNotInvoiced() const;
    int32_t GetDefaultQuantityToInvoice() const;
    void SetVolumeParts(std::unique_ptr<TXarInvoiceVolumePartList> list) { VolumeParts = std::move(list); }

    int32_t POLineNumber = -1;
    std::string Title;
    int32_t OrderedQuantity = 0;
    int32_t ReceivedQuantity = 0;
    int32_t InvoicedQuantity = 0;
    std::unique_ptr<TCurrencyUnit> Price;
    int32_t BibId = -1;
    int32_t StatusId = -1;
    std::string VendorTitleId;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    std::unique_ptr<TXarAcqzInvoiceAccountList> Accounts;
    TDateTime OrderLineDate = 0;
    std::string StandardNumber;
    bool EnrichedValuesReadOnly = false;
    std::unique_ptr<TXarAcqzEnrichedValueList> EnrichedOrderValues;
    std::unique_ptr<TXarAcqzEnrichedValueList> EnrichedInvoiceValues;
    std::unique_ptr<TXarInvoiceVolumePartList> VolumeParts;
    int32_t CustomerAccountId = -1;
    std::unique_ptr<TXarAcqzInvMultipleLocationList> Locations;
    std::string LanguageName;
    std::unique_ptr<TXarAcqzInvoiceDetailIssueList> Issues;
    int32_t CopiesPerIssue = -1;
    std::unique_ptr<TCurrencyUnit> LineDiscount;
    std::unique_ptr<TCurrencyUnit> LineFee;
    int32_t PurchaseRequestId = -1;
    std::string BranchReference;

    bool Include = false;
    std::unique_ptr<TCurrencyUnit> InvoicePrice;
    int32_t QuantityToInvoice = 0;
    int32_t InvoiceStatusId = -1;
    int32_t ReceiveQuantity = 0;
    bool ReceiveQuantityEntered = false;
    int32_t EffectiveOrderedQuantity = -1;
    TDecimalAmount DiscountPerUnit;
    TDecimalAmount FeePerUnit;

private:
    TXarAcqzPOLineForInvoiceRecord() = default;
    bool IncludeByQuantities() const;
};

class TXarAcqzPOLineForInvoiceList : public TObject {
public:
    // The order's line chain ([3]); EInvalidPointer
    // "TXarAcqzPOLineForInvoiceList: nil constructor data" without one.
    TXarAcqzPOLineForInvoiceList(const TBERValue* order, IParameterSource* connection = nullptr);
    ~TXarAcqzPOLineForInvoiceList() override;
    static std::unique_ptr<TXarAcqzPOLineForInvoiceList> CreateCopy(const TXarAcqzPOLineForInvoiceList* source);
    int GetCount() const { return static_cast<int>(lines_.size()); }
    // ERangeError "Acqz PO Line For Invoice List: Data out of range" (also DeleteLine).
    TXarAcqzPOLineForInvoiceRecord& GetLine(int index) const;
    void DeleteLine(int index);

private:
    TXarAcqzPOLineForInvoiceList() = default;
    std::vector<std::unique_ptr<TXarAcqzPOLineForInvoiceRecord>> lines_;
};

class TXarAcqzPOForInvoice : public TXarGeneralRecord {
public:
    // EInvalidPointer "TXarAcqzPOForInvoice: nil constructor data" for an
    // absent record or one without lines. The connection gives the
    // parameters that reading a line asks (nullptr: the current one).
    TXarAcqzPOForInvoice(std::string recordSyntax, TBERValue data, IParameterSource* connection = nullptr);
    ~TXarAcqzPOForInvoice() override;
    static std::unique_ptr<TXarAcqzPOForInvoice> CreateCopy(const TXarAcqzPOForInvoice* source);
    // The currency of the first line's price; empty without lines.
    std::string GetCurrencyCode() const;

    int32_t POId = -1;
    int32_t VendorId = -1;
    std::unique_ptr<TXarAcqzPOLineForInvoiceList> Lines;
    std::string PONumber;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    int32_t PaymentType = -1;
    int32_t LocationId = -1;
    int32_t OrderType = -1;

private:
    TXarAcqzPOForInvoice();
};

// The search for an order offered for invoicing: one record at first,
// the order id (or the term under useAttribute; -1: 5009).
class TXarAcqzPOForInvoiceRequest {
public:
    static TAPISearchPtr Create(ISearchConnectionPtr connection, int useAttribute, const std::string& term);
    // AND the order line number (5056).
    static void AddLineNumberTerm(TAPISearch& search, const std::string& text);
};
// AND "1" (a freight invoice) or "0" under 5093.
void AddFreightTerm(TAPISearch& search, bool isFreight);

}  // namespace halvex
