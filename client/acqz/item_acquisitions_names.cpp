/*
 * Turns a vendor or fee id into its name. Both lookups read the institution from the connection's
 * circulation parameters, take that institution's list from the connection's manager and pick the
 * first entry the id match accepts.
 */
#include "client/acqz/item_acquisitions_names.h"

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/vendors.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "utilities/algorithms.h"

namespace halvex {

std::optional<std::string> TAcqItemAcquisitionsLookup::VendorName(TConnection* connection, int32_t vendorId)
{
    if (!connection) return std::nullopt;
    const int32_t institution = connection->GetCirculationParameters().GetInstitution();
    TVendorMatch match(vendorId);
    const IVendorPtr vendor = FirstMatch<IVendor>(
        TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(institution), match);
    // An id outside the institution's list gives nullopt, as a null connection does, so a caller
    // can tell it from an empty name.
    if (!vendor) return std::nullopt;
    return vendor->GetName();
}

std::optional<std::string> TAcqItemAcquisitionsLookup::FeeName(TConnection* connection, int32_t feeId)
{
    if (!connection) return std::nullopt;
    const int32_t institution = connection->GetCirculationParameters().GetInstitution();
    TAcqFeeIdMatch match(feeId);
    const IAcqFeePtr fee = FirstMatch<IAcqFee>(
        TAcqFeeManagerFactory::GetManager(connection)->GetInstitutionLineFees(institution), match);
    if (!fee) return std::nullopt;
    return fee->GetName();
}

}  // namespace halvex
