#pragma once
// The names the acquisitions search's hits show instead of their ids:
// vendors, statuses, conditions, request groups, locations and fiscal
// years, each list read once from the connection; and a hit's price as
// money.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/protocol/records/acquisitions/acq_search_resp.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
class TAcqzStatuses;
class TFiscalYearManager;
class TLocationList;
class TPurchaseRequestGroups;
class TPurchaseRequestStatuses;

class TAcqHitNames {
public:
    explicit TAcqHitNames(IParameterSource* connection);
    ~TAcqHitNames();

    std::string VendorName(int32_t id) const;
    std::string VendorSortName(int32_t id) const;
    std::string ConditionName(int32_t id) const;
    std::string OrderStatusName(int32_t id) const;
    // The status's type (5: on order); -1 for one the list lacks.
    int32_t OrderStatusType(int32_t id) const;
    std::string InvoiceStatusName(int32_t id) const;
    std::string ReceiptStatusName(int32_t id) const;
    std::string RequestStatusName(int32_t id) const;
    // Empty for a location or fiscal year the lists lack.
    std::string LocationName(int32_t id) const;
    std::string FiscalYearName(int32_t id) const;
    bool HasGroups() const;
    // None for a group the list lacks.
    std::optional<std::string> GroupName(int32_t id) const;

private:
    IListPtr vendors_;
    IListPtr conditions_;
    std::unique_ptr<TAcqzStatuses> orderStatuses_;
    std::unique_ptr<TAcqzStatuses> invoiceStatuses_;
    std::unique_ptr<TAcqzStatuses> receiptStatuses_;
    std::unique_ptr<TPurchaseRequestGroups> groups_;
    std::unique_ptr<TPurchaseRequestStatuses> requestStatuses_;
    std::unique_ptr<TLocationList> locations_;
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
};

class TPOSearchResp;
// An order line's price as a hit price.
std::optional<TAcqHitPrice> AcqOrderPrice(const TPOSearchResp& hit);

// The price through the shared currency controller in the given currency
// (trimmed; empty: the amount's own); empty without a price.
std::string AcqHitPriceText(const std::optional<TAcqHitPrice>& price, const std::string& currencyCode = "");

}  // namespace halvex
