#pragma once
// What the letters to vendors look up besides their records: names of
// accounts, locations, addresses, statuses and codes, and the server's
// switches. The acquisitions managers live above this folder, so program
// start installs them here behind one interface; without one every name is
// empty and every switch off.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;

class IAcqzLetterServices : public virtual IInterface {
public:
    virtual std::string GetAccountCode(TConnection* connection, int32_t accountId, int32_t fiscalYearId) = 0;
    virtual std::string GetAccountName(TConnection* connection, int32_t accountId, int32_t fiscalYearId) = 0;
    virtual std::string GetFiscalYearName(TConnection* connection, int32_t fiscalYearId) = 0;
    virtual std::string GetLocationName(TConnection* connection, int32_t locationId) = 0;
    virtual std::string GetAddressName(TConnection* connection, int32_t addressId) = 0;
    virtual std::string GetSourceOfSelectionName(TConnection* connection, int32_t id) = 0;
    // The type of an order line's status (acquisitions statuses, 10002); -1
    // when unknown.
    virtual int32_t GetStatusType(TConnection* connection, int32_t statusId) = 0;
    // The name of an invoice line's status (10015).
    virtual std::string GetInvoiceStatusName(TConnection* connection, int32_t statusId) = 0;
    virtual std::string GetPaymentMethodName(TConnection* connection, int32_t methodId) = 0;
    virtual std::string GetClaimReasonText(TConnection* connection, int32_t reason) = 0;
    virtual bool AllowsMultipleLocations(TConnection* connection) = 0;
    // Whether vouchers print their SAP code (10058 maps 0 to 1), and its text.
    virtual bool PrintsVoucherSAPCode(TConnection* connection) = 0;
    virtual std::string GetSAPCodeText(TConnection* connection, int32_t sapCode) = 0;
    virtual bool IsCustomerDatabase() = 0;
};
using IAcqzLetterServicesPtr = std::shared_ptr<IAcqzLetterServices>;

void SetAcqzLetterServices(IAcqzLetterServicesPtr services);
// nullptr until program start installs them.
IAcqzLetterServices* GetAcqzLetterServices();

}  // namespace halvex
