#pragma once
// The user's settings of the eight receipts and slips of the circulation
// desk, one settings section each, and the defaults the formatters read
// them with. The receipt and slip setup windows write these values.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

enum class TReceiptKind {
    CheckOutRenew,       // CO
    CheckIn,             // CI
    InTransit,           // IT
    InTransitRequested,  // ITR
    SatisfiedRequest,    // SR
    BilledMaterial,      // BM
    AgencyRequest,       // AR
    Fine,                // FR
};

class TCheckOutRenewReceiptSetupRegistryInterface : public TRegistryInterface {
public:
    TCheckOutRenewReceiptSetupRegistryInterface() : TRegistryInterface("CheckOutRenewReceiptSetup") {}
};
class TCheckInReceiptSetupRegistryInterface : public TRegistryInterface {
public:
    TCheckInReceiptSetupRegistryInterface() : TRegistryInterface("CheckInReceiptSetup") {}
};
class TInTransitSlipSetupRegistryInterface : public TRegistryInterface {
public:
    TInTransitSlipSetupRegistryInterface() : TRegistryInterface("InTransitSlipSetup") {}
};
class TInTransitRequestedSlipSetupRegistryInterface : public TRegistryInterface {
public:
    TInTransitRequestedSlipSetupRegistryInterface() : TRegistryInterface("InTransitRequestedSlipSetup") {}
};
class TSatisfiedRequestSlipSetupRegistryInterface : public TRegistryInterface {
public:
    TSatisfiedRequestSlipSetupRegistryInterface() : TRegistryInterface("SatisfiedRequestSlipSetup") {}
};
class TBilledMaterialSlipSetupRegistryInterface : public TRegistryInterface {
public:
    TBilledMaterialSlipSetupRegistryInterface() : TRegistryInterface("BilledMaterialSlipSetup") {}
};
class TAgencyRequestSlipSetupRegistryInterface : public TRegistryInterface {
public:
    TAgencyRequestSlipSetupRegistryInterface() : TRegistryInterface("AgencyRequestSlipSetup") {}
};
class TFineReceiptSetupRegistryInterface : public TRegistryInterface {
public:
    TFineReceiptSetupRegistryInterface() : TRegistryInterface("FineReceiptSetup") {}
};

// The settings section of a kind, opened.
std::unique_ptr<TRegistryInterface> CreateReceiptSettings(TReceiptKind kind);
// The heading title of the default starting text ("Check-Out Receipt").
std::string ReceiptHeadingTitle(TReceiptKind kind);

// The default texts (lines separated by CR LF).
std::string DefaultStartingText(TReceiptKind kind);
inline constexpr const char* ThankYouEndingText = "\r\n\r\nThank you for your patronage!\r\n";
inline constexpr const char* SlipEndingText = "\r\n\r\nHave a nice day!\r\n";
inline constexpr const char* SignatureEndingText =
    "\r\n\r\n________________________________________\r\nSignature\r\n\r\nThank you for your patronage!\r\n";
std::string DefaultEndingText(TReceiptKind kind);

// The default of a value of a kind's section; false when the kind does not
// read that value (then the caller's own default stands).
bool ReceiptStringDefault(TReceiptKind kind, const std::string& name, std::string& value);
bool ReceiptBoolDefault(TReceiptKind kind, const std::string& name, bool& value);
bool ReceiptIntegerDefault(TReceiptKind kind, const std::string& name, std::int32_t& value);

// A value of a kind's section read with the kind's default (empty, false or
// 0 for a value the kind does not read).
std::string ReadReceiptString(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name);
bool ReadReceiptBool(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name);
std::int32_t ReadReceiptInteger(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name);

}  // namespace halvex
