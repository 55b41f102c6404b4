#pragma once
// Section "ReceiptPrinting": which circulation receipts and slips print by
// themselves at the desk. The desk windows load these into their check
// boxes and radio buttons when they open and store a value as soon as its
// control changes; an instance is made for each read or write, so a change
// is seen by every window opened afterwards.
//
// The check-in names are spelt "Chekin" in the store; settings already kept
// under them must keep working, so they stay that way.

#include <cstdint>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TPrintOptions : public TRegistryInterface {
public:
    // The receipt types: after each item, or once at the end. A stored value
    // other than these reads unchanged; the windows take it as AfterAll.
    static constexpr std::int32_t ReceiptPerItem = 1;
    static constexpr std::int32_t ReceiptAfterAll = 2;

    TPrintOptions() : TRegistryInterface("ReceiptPrinting") {}

    // True when a receipt type selects "After Each Item" (only 1 does).
    static bool IsPerItemType(std::int32_t type) { return type == ReceiptPerItem; }

    bool GetCheckOutRenewPrintOption() const { return ReadBool("CheckOutRenewPrintOption", true); }
    void SetCheckOutRenewPrintOption(bool value) { WriteBool("CheckOutRenewPrintOption", value); }
    std::int32_t GetCkoutReceiptType() const { return ReadInteger("CkoutReceiptType", ReceiptPerItem); }
    void SetCkoutReceiptType(std::int32_t value) { WriteInteger("CkoutReceiptType", value); }
    bool GetRenewPrintOption() const { return ReadBool("RenewPrintOption", true); }
    void SetRenewPrintOption(bool value) { WriteBool("RenewPrintOption", value); }
    std::int32_t GetRenewReceiptType() const { return ReadInteger("RenewReceiptType", ReceiptPerItem); }
    void SetRenewReceiptType(std::int32_t value) { WriteInteger("RenewReceiptType", value); }

    bool GetCheckInPrintOption() const { return ReadBool("CheckInPrintOption", true); }
    void SetCheckInPrintOption(bool value) { WriteBool("CheckInPrintOption", value); }
    bool GetCheckInBilledMaterialPrintOption() const { return ReadBool("ChekinBilledMaterialPrintOption", true); }
    void SetCheckInBilledMaterialPrintOption(bool value) { WriteBool("ChekinBilledMaterialPrintOption", value); }
    bool GetCheckInInTransitPrintOption() const { return ReadBool("ChekinIntransitPrintOption", true); }
    void SetCheckInInTransitPrintOption(bool value) { WriteBool("ChekinIntransitPrintOption", value); }
    bool GetCheckInRequestedPrintOption() const { return ReadBool("ChekinRequestedPrintOption", true); }
    void SetCheckInRequestedPrintOption(bool value) { WriteBool("ChekinRequestedPrintOption", value); }
    bool GetCheckInRequestedInTransitPrintOption() const
    {
        return ReadBool("ChekinRequestedIntransitPrintOption", true);
    }
    void SetCheckInRequestedInTransitPrintOption(bool value)
    {
        WriteBool("ChekinRequestedIntransitPrintOption", value);
    }
    bool GetPrintRequestWrapper() const { return ReadBool("PrintRequestWrapper", false); }
    void SetPrintRequestWrapper(bool value) { WriteBool("PrintRequestWrapper", value); }
    bool GetPrintRequestWrapperAtAnyCheckInLocation() const
    {
        return ReadBool("PrintRequestWrapperAtAnyCheckInLocation", false);
    }
    void SetPrintRequestWrapperAtAnyCheckInLocation(bool value)
    {
        WriteBool("PrintRequestWrapperAtAnyCheckInLocation", value);
    }
    bool GetPrintAgencyRequestedSlip() const { return ReadBool("PrintAgencyRequestedSlip", false); }
    void SetPrintAgencyRequestedSlip(bool value) { WriteBool("PrintAgencyRequestedSlip", value); }

    bool GetPatronActivityRenewPrintOption() const { return ReadBool("PatronActivityRenewPrintOption", true); }
    void SetPatronActivityRenewPrintOption(bool value) { WriteBool("PatronActivityRenewPrintOption", value); }
    bool GetPatronAccountReceiptOption() const { return ReadBool("PatronAccountReceiptOption", true); }
    void SetPatronAccountReceiptOption(bool value) { WriteBool("PatronAccountReceiptOption", value); }
};

}  // namespace halvex
