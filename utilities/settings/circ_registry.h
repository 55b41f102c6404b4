#pragma once
// Section "CIRC": the per-user choices of the circulation windows (check-out
// and renewal types used last, check-in options, sorting, the patron
// information window, the payment method, the upload of offline
// transactions). The check-out types are 0-3 and the renewal types 6-9.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/date_time.h"
#include "utilities/settings/registry_interface.h"

namespace halvex {

class TCIRCRegistryInterface {
public:
    TCIRCRegistryInterface();
    ~TCIRCRegistryInterface();
    TCIRCRegistryInterface(const TCIRCRegistryInterface&) = delete;
    TCIRCRegistryInterface& operator=(const TCIRCRegistryInterface&) = delete;

    // The local date of today at midnight, as a day count.
    static TDateTime TodayAtMidnight();

    bool GetCheckInSkipFinesNotificationOption() const { return registry_->ReadBool("CheckInSkipFinesNotificationOption", true); }
    void SetCheckInSkipFinesNotificationOption(bool value) { registry_->WriteBool("CheckInSkipFinesNotificationOption", value); }
    std::int32_t GetDefaultCheckoutType() const { return registry_->ReadInteger("DefaultCheckoutType", 0); }
    void SetDefaultCheckoutType(std::int32_t value) { registry_->WriteInteger("DefaultCheckoutType", value); }
    // Today at midnight when never stored, computed at every call.
    TDateTime GetSelectedTimeCheckoutTypeDateTime() const { return registry_->ReadDateTime("SelectedTimeCheckoutTypeDateTime", TodayAtMidnight()); }
    void SetSelectedTimeCheckoutTypeDateTime(TDateTime value) { registry_->WriteDateTime("SelectedTimeCheckoutTypeDateTime", value); }
    bool GetRememberCheckoutType() const { return registry_->ReadBool("RememberCheckoutType", false); }
    void SetRememberCheckoutType(bool value) { registry_->WriteBool("RememberCheckoutType", value); }
    bool GetSkipRequestedActivity() const { return registry_->ReadBool("SkipRequestedActivity", false); }
    void SetSkipRequestedActivity(bool value) { registry_->WriteBool("SkipRequestedActivity", value); }
    bool GetCheckInInHouseUsageOption() const { return registry_->ReadBool("CheckInInHouseUsageOption", false); }
    void SetCheckInInHouseUsageOption(bool value) { registry_->WriteBool("CheckInInHouseUsageOption", value); }
    bool GetCheckInWarnIfAvailableOption() const { return registry_->ReadBool("CheckInWarnIfAvailableOption", true); }
    void SetCheckInWarnIfAvailableOption(bool value) { registry_->WriteBool("CheckInWarnIfAvailableOption", value); }
    bool GetSortPatronAccount() const { return registry_->ReadBool("SortPatronAccount", true); }
    void SetSortPatronAccount(bool value) { registry_->WriteBool("SortPatronAccount", value); }
    bool GetAutoPopulateBarcode() const { return registry_->ReadBool("AutoPopulateBarcode", false); }
    void SetAutoPopulateBarcode(bool value) { registry_->WriteBool("AutoPopulateBarcode", value); }
    bool GetSuppressNotesAtCheckin() const { return registry_->ReadBool("SuppressNotesAtCheckin", false); }
    void SetSuppressNotesAtCheckin(bool value) { registry_->WriteBool("SuppressNotesAtCheckin", value); }
    std::int32_t GetPaymentMethodIndex() const { return registry_->ReadInteger("PaymentMethodIndex", -1); }
    void SetPaymentMethodIndex(std::int32_t value) { registry_->WriteInteger("PaymentMethodIndex", value); }
    bool GetZavoDavizezidIntegration() const { return registry_->ReadBool("ZavoDavizezidIntegration", false); }
    void SetZavoDavizezidIntegration(bool value) { registry_->WriteBool("ZavoDavizezidIntegration", value); }
    bool GetAllowPatInfoResize() const { return registry_->ReadBool("AllowPatInfoResize", false); }
    void SetAllowPatInfoResize(bool value) { registry_->WriteBool("AllowPatInfoResize", value); }
    std::int32_t GetPatInfoHeight() const { return registry_->ReadInteger("PatInfoHeight", 0); }
    void SetPatInfoHeight(std::int32_t value) { registry_->WriteInteger("PatInfoHeight", value); }
    std::int32_t GetPatInfoWidth() const { return registry_->ReadInteger("PatInfoWidth", 0); }
    void SetPatInfoWidth(std::int32_t value) { registry_->WriteInteger("PatInfoWidth", value); }
    bool GetTarvikForce() const { return registry_->ReadBool("TarvikForce", true); }
    void SetTarvikForce(bool value) { registry_->WriteBool("TarvikForce", value); }
    std::int32_t GetTarvikDays() const { return registry_->ReadInteger("TarvikDays", 30); }
    void SetTarvikDays(std::int32_t value) { registry_->WriteInteger("TarvikDays", value); }
    std::int32_t GetTarvikUser() const { return registry_->ReadInteger("TarvikUser", 9); }
    void SetTarvikUser(std::int32_t value) { registry_->WriteInteger("TarvikUser", value); }
    bool GetTarvikUserOverride() const { return registry_->ReadBool("TarvikUserOverride", false); }
    void SetTarvikUserOverride(bool value) { registry_->WriteBool("TarvikUserOverride", value); }
    bool GetSortCkoutRenewReceiptItems() const { return registry_->ReadBool("SortCkoutRenewReceiptItems", false); }
    void SetSortCkoutRenewReceiptItems(bool value) { registry_->WriteBool("SortCkoutRenewReceiptItems", value); }
    bool GetSkipCheckinRequestedActivityInfo() const { return registry_->ReadBool("SkipCheckinRequestedActivityInfo", false); }
    void SetSkipCheckinRequestedActivityInfo(bool value) { registry_->WriteBool("SkipCheckinRequestedActivityInfo", value); }
    bool GetTransLogShowDenied() const { return registry_->ReadBool("TransLogShowDenied", false); }
    void SetTransLogShowDenied(bool value) { registry_->WriteBool("TransLogShowDenied", value); }
    bool GetSortRenewReceiptItems() const { return registry_->ReadBool("SortRenewReceiptItems", false); }
    void SetSortRenewReceiptItems(bool value) { registry_->WriteBool("SortRenewReceiptItems", value); }
    bool GetRememberRenewalType() const { return registry_->ReadBool("RememberRenewalType", false); }
    void SetRememberRenewalType(bool value) { registry_->WriteBool("RememberRenewalType", value); }
    std::int32_t GetDefaultRenewalType() const { return registry_->ReadInteger("DefaultRenewalType", 6); }
    void SetDefaultRenewalType(std::int32_t value) { registry_->WriteInteger("DefaultRenewalType", value); }
    // Today at midnight when never stored, computed at every call.
    TDateTime GetSelectedTimeRenewalTypeDateTime() const { return registry_->ReadDateTime("SelectedTimeRenewalTypeDateTime", TodayAtMidnight()); }
    void SetSelectedTimeRenewalTypeDateTime(TDateTime value) { registry_->WriteDateTime("SelectedTimeRenewalTypeDateTime", value); }
    bool GetSkipRenewRequestedActivityInfo() const { return registry_->ReadBool("SkipRenewRequestedActivityInfo", false); }
    void SetSkipRenewRequestedActivityInfo(bool value) { registry_->WriteBool("SkipRenewRequestedActivityInfo", value); }
    bool GetSuppressInTransit() const { return registry_->ReadBool("SuppressInTransit", false); }
    void SetSuppressInTransit(bool value) { registry_->WriteBool("SuppressInTransit", value); }
    // The circulation assistant's private marker folder; empty: the default
    // under the user's runtime folder.
    std::string GetFCAFolder() const { return registry_->ReadString("FCAFolder", ""); }
    void SetFCAFolder(const std::string& value) { registry_->WriteString("FCAFolder", value); }
    // The card terminal's exchange folder (empty: the default) and its wait.
    std::string GetCardTerminalFolder() const { return registry_->ReadString("CardTerminalFolder", ""); }
    void SetCardTerminalFolder(const std::string& value) { registry_->WriteString("CardTerminalFolder", value); }
    std::int32_t GetCardTerminalTimeout() const { return registry_->ReadInteger("CardTerminalTimeout", 120); }
    void SetCardTerminalTimeout(std::int32_t value) { registry_->WriteInteger("CardTerminalTimeout", value); }

private:
    std::unique_ptr<TRegistryInterface> registry_;
};

}  // namespace halvex
