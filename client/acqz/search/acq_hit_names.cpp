/*
 * Turns the ids found in acquisitions search hits into display names, and hit prices into text.
 * TAcqHitNames gathers its lists from one connection when it is built, and its lookups then search
 * them by id. The price functions stand apart: AcqOrderPrice takes the price out of a hit, and
 * AcqHitPriceText formats it through the shared currency controller.
 */
#include "client/acqz/search/acq_hit_names.h"

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "components/currency_controller.h"
#include "utilities/algorithms.h"

namespace halvex {

namespace {

// Strips blanks at both ends, so a padded code such as "EUR " becomes "EUR". An empty or all-blank
// code ends up empty.
std::string TrimmedCode(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

}  // namespace

// Vendors and condition codes come from their managers and may be null, which their lookups check.
// The other lists are created here and belong to this object. The three TAcqzStatuses differ only
// in their last argument, which must stay matched to its member.
TAcqHitNames::TAcqHitNames(IParameterSource* connection)
    : vendors_(TVendorManagerFactory::GetManager(connection)->GetVendors()),
      conditions_(TAcqConditionCodeManagerFactory::GetManager(connection)->GetConditionCodes()),
      orderStatuses_(std::make_unique<TAcqzStatuses>(connection, -1, 10002)),
      invoiceStatuses_(std::make_unique<TAcqzStatuses>(connection, -1, 10015)),
      receiptStatuses_(std::make_unique<TAcqzStatuses>(connection, -1, 10004)),
      groups_(std::make_unique<TPurchaseRequestGroups>(connection)),
      requestStatuses_(std::make_unique<TPurchaseRequestStatuses>(connection)),
      locations_(std::make_unique<TLocationList>(connection, -1)),
      fiscalYears_(std::make_unique<TFiscalYearManager>(connection))
{
}

// Defined here, where the includes make the list classes complete, as the unique_ptr members need
// for their destruction.
TAcqHitNames::~TAcqHitNames() = default;

// A missing vendor list and an unknown id both give an empty name, so a caller can't tell them
// apart.
std::string TAcqHitNames::VendorName(int32_t id) const
{
    TVendorMatch match(id);
    const auto vendor = vendors_ ? FirstMatch<IVendor>(vendors_, match) : nullptr;
    return vendor ? vendor->GetName() : "";
}

std::string TAcqHitNames::VendorSortName(int32_t id) const
{
    TVendorMatch match(id);
    const auto vendor = vendors_ ? FirstMatch<IVendor>(vendors_, match) : nullptr;
    return vendor ? vendor->GetSortName() : "";
}

std::string TAcqHitNames::ConditionName(int32_t id) const
{
    TAcqConditionCodeMatch match(id);
    const auto code = conditions_ ? FirstMatch<IAcqConditionCode>(conditions_, match) : nullptr;
    return code ? code->GetName() : "";
}

std::string TAcqHitNames::OrderStatusName(int32_t id) const { return orderStatuses_->FindStatus(id).Name; }
int32_t TAcqHitNames::OrderStatusType(int32_t id) const { return orderStatuses_->FindStatus(id).StatusType; }
std::string TAcqHitNames::InvoiceStatusName(int32_t id) const { return invoiceStatuses_->FindStatus(id).Name; }
std::string TAcqHitNames::ReceiptStatusName(int32_t id) const { return receiptStatuses_->FindStatus(id).Name; }
std::string TAcqHitNames::RequestStatusName(int32_t id) const { return requestStatuses_->FindStatus(id)->Name; }

std::string TAcqHitNames::LocationName(int32_t id) const
{
    const TLocationItem* location = locations_->FindLocation(id);
    return location ? location->Name : "";
}

std::string TAcqHitNames::FiscalYearName(int32_t id) const { return fiscalYears_->GetFiscalYearName(id); }

bool TAcqHitNames::HasGroups() const { return groups_->Count() > 0; }

// Unlike the other name lookups, this keeps an unknown group (nullopt) apart from a group whose
// name is empty.
std::optional<std::string> TAcqHitNames::GroupName(int32_t id) const
{
    const TPurchaseRequestGroup* group = groups_->FindGroup(id);
    if (!group) return std::nullopt;
    return group->Name;
}

std::optional<TAcqHitPrice> AcqOrderPrice(const TPOSearchResp& hit)
{
    // The unit lives only as long as this function, so its value and code are copied into the
    // result.
    const std::unique_ptr<TCurrencyUnit> unit = hit.GetPrice();
    if (!unit) return std::nullopt;
    return TAcqHitPrice{unit->GetValue(), unit->GetCurrencyCode()};
}

std::string AcqHitPriceText(const std::optional<TAcqHitPrice>& price, const std::string& currencyCode)
{
    if (!price) return "";
    // A given currencyCode replaces only the code of the price; the amount isn't converted. An
    // empty one keeps the price's own code.
    const std::string code = TrimmedCode(currencyCode.empty() ? price->CurrencyCode : currencyCode);
    TCurrencyController* controller = GetSharedCurrencyController();
    // Without a controller the bare number is shown, with no currency code.
    if (!controller) return price->Value.ToString();
    // FormatAmount is given the digits at four decimals whatever the price's own scale: 12.50,
    // held as 1250 with scale 2, is passed as 125000.
    return controller->FormatAmount(code, price->Value.Rescaled(4).Digits);
}

}  // namespace halvex
