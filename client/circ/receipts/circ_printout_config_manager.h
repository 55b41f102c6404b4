#pragma once
// Finds the server's layout of a printout kind: the first row of that kind
// in general parameter 111 of the connection, read anew on every call (the
// manager keeps nothing). No connection, no parameter, no row of the kind
// or a value that does not convert: no configuration, and the printout
// uses the user's settings.

#include <memory>
#include <string>

#include "client/circ/receipts/circ_printout_config.h"

namespace halvex {

class IParameterSource;

class ICircPrintoutConfigManager {
public:
    virtual ~ICircPrintoutConfigManager() = default;
    virtual ICircPrintoutConfigPtr GetCheckOutReceiptConfig() = 0;
    virtual ICircPrintoutConfigPtr GetCheckInReceiptConfig() = 0;
    virtual ICircPrintoutConfigPtr GetFineReceiptConfig() = 0;
    virtual ICircPrintoutConfigPtr GetInTransitSlipConfig() = 0;
    virtual ICircPrintoutConfigPtr GetBilledMaterialSlipConfig() = 0;
    virtual ICircPrintoutConfigPtr GetInTransitRequestedSlipConfig() = 0;
    virtual ICircPrintoutConfigPtr GetSatisfiedRequestSlipConfig() = 0;
    virtual ICircPrintoutConfigPtr GetLoanPageConfig() = 0;
    virtual ICircPrintoutConfigPtr GetAgencyRequestedSlipConfig() = 0;
    virtual ICircPrintoutConfigPtr GetDepositAccountReceiptConfig() = 0;
    // The text without its final "#" when it ends in a blank and "#".
    virtual std::string StripTrailingNumberSign(const std::string& text) const = 0;
};

class TCircPrintoutConfigManager : public ICircPrintoutConfigManager {
public:
    // connection: the window's; nullptr for none.
    explicit TCircPrintoutConfigManager(IParameterSource* connection);

    ICircPrintoutConfigPtr GetCheckOutReceiptConfig() override { return GetConfig(pkCheckOutReceipt); }
    ICircPrintoutConfigPtr GetCheckInReceiptConfig() override { return GetConfig(pkCheckInReceipt); }
    ICircPrintoutConfigPtr GetFineReceiptConfig() override { return GetConfig(pkFineReceipt); }
    ICircPrintoutConfigPtr GetInTransitSlipConfig() override { return GetConfig(pkInTransitSlip); }
    ICircPrintoutConfigPtr GetBilledMaterialSlipConfig() override { return GetConfig(pkBilledMaterialSlip); }
    ICircPrintoutConfigPtr GetInTransitRequestedSlipConfig() override { return GetConfig(pkInTransitRequestedSlip); }
    ICircPrintoutConfigPtr GetSatisfiedRequestSlipConfig() override { return GetConfig(pkSatisfiedRequestSlip); }
    ICircPrintoutConfigPtr GetLoanPageConfig() override { return GetConfig(pkLoanPage); }
    ICircPrintoutConfigPtr GetAgencyRequestedSlipConfig() override { return GetConfig(pkAgencyRequestedSlip); }
    ICircPrintoutConfigPtr GetDepositAccountReceiptConfig() override { return GetConfig(pkDepositAccountReceipt); }
    std::string StripTrailingNumberSign(const std::string& text) const override;

    // The configuration of any kind; nullptr as above.
    ICircPrintoutConfigPtr GetConfig(std::int32_t kind);

private:
    IParameterSource* connection_;
};

using ICircPrintoutConfigManagerPtr = std::shared_ptr<ICircPrintoutConfigManager>;

class TCircPrintoutConfigManagerFactory {
public:
    // A new manager on the given connection (the window's); nullptr means
    // the current connection at the time of the call.
    static ICircPrintoutConfigManagerPtr GetManager(IParameterSource* connection = nullptr);
};

}  // namespace halvex
