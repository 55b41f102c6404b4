#pragma once
// What the acquisitions search window fills and the results window reads:
// the record kinds to search, the keyword rows and the filters, turned into
// one query for every kind and a readable description of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TAPISearch;
class TConnection;
class TXarQuery;

// The flags in their fixed order: the six record kinds, then the filters.
#define HALVEX_ACQ_SEARCH_FLAGS(X)                                                                                 \
    X(SearchPurchaseOrders) X(SearchReceipts) X(SearchInvoices) X(SearchPayments) X(SearchAccounts)               \
    X(SearchPurchaseRequests) X(FilterOrderType) X(FilterPOCurrency) X(FilterPaymentType) X(FilterPOFiscalYear)   \
    X(FilterSubjectCode) X(FilterOrderState) X(FilterOrderStatus) X(FilterShipToLocation) X(FilterMaterialType)   \
    X(FilterCollectionCode) X(FilterOrderPrefix) X(FilterAllOrderPrefixes) X(FilterLineNumber)                    \
    X(FilterEnumerationChronology) X(FilterFrequency) X(FilterPOPrice) X(FilterPOQuantity)                        \
    X(FilterLastModifiedDate) X(FilterDueDate) X(FilterOrderDate) X(FilterSubscriptionDate)                       \
    X(FilterCancellationDate) X(FilterAccountFiscalYear) X(FilterFundCode) X(FilterPRGroup) X(FilterPRStatus)     \
    X(FilterPRCategory) X(FilterConditionCode) X(FilterReceiptStatus) X(FilterReceiptQuantity)                    \
    X(FilterInvoiceState) X(FilterInvoiceStatus) X(FilterInvoiceCurrency) X(FilterInvoicePrice)                   \
    X(FilterInvoiceQuantity) X(FilterInvoiceCreateDate) X(FilterInvoiceFromVendorDate) X(FilterInvoiceApprovalDate)

enum class TAcqSearchFlag {
#define HALVEX_ACQ_FLAG_ENUM(name) name,
    HALVEX_ACQ_SEARCH_FLAGS(HALVEX_ACQ_FLAG_ENUM)
#undef HALVEX_ACQ_FLAG_ENUM
    Count
};

// A purchase-request group or status as the window lists it.
struct TAcqSearchNamedId {
    int32_t Id = -1;
    std::string Name;
};

class IAcqSearchesManager : public virtual IInterface {
public:
    virtual void Clear() = 0;
    // One node per filter that takes part, each put in front of the root by
    // AND; the filter description is built anew.
    virtual void BuildFilterQuery(TXarQuery& query) = 0;
    // conjunction: the item index of the row's conjunction box (-1 for none).
    virtual void AddKeywordTerm(int32_t useAttribute, const std::string& term, int conjunction) = 0;
    virtual void BuildKeywordQuery(TXarQuery& query) = 0;
    // The keyword description, "and", the filter description of the last BuildFilterQuery.
    virtual void DescribeQuery(TAPISearch& search) = 0;

    virtual bool GetFlag(TAcqSearchFlag flag) const = 0;
    virtual void SetFlag(TAcqSearchFlag flag, bool value) = 0;
#define HALVEX_ACQ_FLAG_GETTER(name) \
    bool Get##name() const { return GetFlag(TAcqSearchFlag::name); }
    HALVEX_ACQ_SEARCH_FLAGS(HALVEX_ACQ_FLAG_GETTER)
#undef HALVEX_ACQ_FLAG_GETTER
#define HALVEX_ACQ_FLAG_SETTER(name) \
    void Set##name(bool value) { SetFlag(TAcqSearchFlag::name, value); }
    HALVEX_ACQ_SEARCH_FLAGS(HALVEX_ACQ_FLAG_SETTER)
#undef HALVEX_ACQ_FLAG_SETTER

    // Lists are copied; texts of a text list that are empty are dropped.
    virtual void SetOrderTypes(const std::vector<std::string>& codes) = 0;
    virtual void SetPOCurrencies(const std::vector<std::string>& codes) = 0;
    virtual void SetPaymentTypes(const std::vector<std::string>& codes) = 0;
    virtual void SetPOFiscalYears(const std::vector<int32_t>& ids) = 0;
    virtual void SetSubjectCodes(const std::vector<int32_t>& ids) = 0;
    virtual void SetOrderStates(const std::vector<int32_t>& states) = 0;
    virtual void SetOrderStatuses(const std::vector<int32_t>& ids) = 0;
    virtual void SetShipToLocations(const std::vector<int32_t>& ids) = 0;
    virtual void SetMaterialTypes(const std::vector<int32_t>& types) = 0;
    virtual void SetCollectionCodes(const std::vector<int32_t>& codes) = 0;
    virtual void SetOrderPrefixes(const std::vector<int32_t>& ids) = 0;
    virtual void SetLineNumber(const std::string& text) = 0;
    virtual void SetEnumerationChronology(const std::string& text) = 0;
    virtual void SetFrequency(const std::string& text) = 0;
    // comparison: 0 <, 1 <=, 2 =, 3 >=, 4 >.
    virtual void SetPOPrice(const std::string& text, int comparison) = 0;
    virtual void SetPOQuantity(const std::string& text, int comparison) = 0;
    virtual void SetLastModifiedFrom(TDateTime date) = 0;
    virtual void SetLastModifiedTo(TDateTime date) = 0;
    virtual void SetDueDateFrom(TDateTime date) = 0;
    virtual void SetDueDateTo(TDateTime date) = 0;
    virtual void SetOrderDateFrom(TDateTime date) = 0;
    virtual void SetOrderDateTo(TDateTime date) = 0;
    virtual void SetSubscriptionDateFrom(TDateTime date) = 0;
    virtual void SetSubscriptionDateTo(TDateTime date) = 0;
    virtual void SetCancellationDateFrom(TDateTime date) = 0;
    virtual void SetCancellationDateTo(TDateTime date) = 0;
    virtual void SetAccountFiscalYears(const std::vector<int32_t>& ids) = 0;
    virtual void SetFundCode(const std::string& text) = 0;
    virtual void SetPRGroups(const std::vector<TAcqSearchNamedId>& groups) = 0;
    virtual void SetPRStatuses(const std::vector<TAcqSearchNamedId>& statuses) = 0;
    virtual void SetPRCategories(const std::vector<int32_t>& codes) = 0;
    virtual void SetConditionCodes(const std::vector<int32_t>& ids) = 0;
    virtual void SetReceiptStatuses(const std::vector<int32_t>& ids) = 0;
    virtual void SetReceiptQuantity(const std::string& text, int comparison) = 0;
    virtual void SetInvoiceStates(const std::vector<int32_t>& states) = 0;
    virtual void SetInvoiceStatuses(const std::vector<int32_t>& ids) = 0;
    virtual void SetInvoiceCurrencies(const std::vector<std::string>& codes) = 0;
    virtual void SetInvoicePrice(const std::string& text, int comparison) = 0;
    virtual void SetInvoiceQuantity(const std::string& text, int comparison) = 0;
    virtual void SetInvoiceCreateFrom(TDateTime date) = 0;
    virtual void SetInvoiceCreateTo(TDateTime date) = 0;
    virtual void SetInvoiceFromVendorFrom(TDateTime date) = 0;
    virtual void SetInvoiceFromVendorTo(TDateTime date) = 0;
    virtual void SetInvoiceApprovalFrom(TDateTime date) = 0;
    virtual void SetInvoiceApprovalTo(TDateTime date) = 0;

    // Any filter flag (the kinds aside) or a keyword row.
    virtual bool HasSearchCriteria() const = 0;
    // Names for the description are read on this connection (not owned).
    virtual void SetConnection(TConnection* connection) = 0;
};
using IAcqSearchesManagerPtr = std::shared_ptr<IAcqSearchesManager>;

}  // namespace halvex
