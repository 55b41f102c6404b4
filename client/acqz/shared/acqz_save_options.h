#pragma once
// What a user chose last in the acquisitions windows (the default vendor,
// order type, addresses and the rest) and what the order, receipt, invoice,
// payment and box windows do after a save, kept in the user's settings store
// per connection and location: the section is the connection's name, "#"
// and the location number ("Lib1#10000"), so that no two pairs share one.
// Reads never fail (a missing value gives its default: -1 for an id, 0 for
// a save option, empty for the account name); writes go to the store at
// once. Callers make one for a batch of reads or writes and free it.

#include <cstdint>
#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TAcqzSaveOptions {
public:
    TAcqzSaveOptions(const std::string& connectionName, std::int32_t locationNumber);

    // The section of a connection and location.
    static std::string SectionName(const std::string& connectionName, std::int32_t locationNumber);

    std::int32_t GetPurchaseOrderSaveOption() const { return Read("PurchaseOrderSaveOption", 0); }
    void SetPurchaseOrderSaveOption(std::int32_t value) { Write("PurchaseOrderSaveOption", value); }
    std::int32_t GetUserDefaultVendorId() const { return Read("UserDefaultVendorId", -1); }
    void SetUserDefaultVendorId(std::int32_t value) { Write("UserDefaultVendorId", value); }
    std::int32_t GetUserDefaultOrderTypeId() const { return Read("UserDefaultOrderTypeId", -1); }
    void SetUserDefaultOrderTypeId(std::int32_t value) { Write("UserDefaultOrderTypeId", value); }
    std::int32_t GetUserDefaultPaymentTypeId() const { return Read("UserDefaultPaymentTypeId", -1); }
    void SetUserDefaultPaymentTypeId(std::int32_t value) { Write("UserDefaultPaymentTypeId", value); }
    std::int32_t GetUserDefaultShipToId() const { return Read("UserDefaultShipToId", -1); }
    void SetUserDefaultShipToId(std::int32_t value) { Write("UserDefaultShipToId", value); }
    std::int32_t GetUserDefaultShipMethodId() const { return Read("UserDefaultShipMethodId", -1); }
    void SetUserDefaultShipMethodId(std::int32_t value) { Write("UserDefaultShipMethodId", value); }
    std::int32_t GetUserDefaultBillToId() const { return Read("UserDefaultBillToId", -1); }
    void SetUserDefaultBillToId(std::int32_t value) { Write("UserDefaultBillToId", value); }
    std::int32_t GetUserDefaultBillMethodId() const { return Read("UserDefaultBillMethodId", -1); }
    void SetUserDefaultBillMethodId(std::int32_t value) { Write("UserDefaultBillMethodId", value); }
    std::int32_t GetUserDefaultSubjectId() const { return Read("UserDefaultSubjectId", -1); }
    void SetUserDefaultSubjectId(std::int32_t value) { Write("UserDefaultSubjectId", value); }
    std::int32_t GetUserDefaultStatusId() const { return Read("UserDefaultStatusId", -1); }
    void SetUserDefaultStatusId(std::int32_t value) { Write("UserDefaultStatusId", value); }
    std::int32_t GetUserDefaultLocationId() const { return Read("UserDefaultLocationId", -1); }
    void SetUserDefaultLocationId(std::int32_t value) { Write("UserDefaultLocationId", value); }
    std::int32_t GetUserDefaultSubLocationId() const { return Read("UserDefaultSubLocationId", -1); }
    void SetUserDefaultSubLocationId(std::int32_t value) { Write("UserDefaultSubLocationId", value); }
    std::int32_t GetUserDefaultAccountId() const { return Read("UserDefaultAccountId", -1); }
    void SetUserDefaultAccountId(std::int32_t value) { Write("UserDefaultAccountId", value); }
    std::int32_t GetUserDefaultFiscalYear() const { return Read("UserDefaultFiscalYear", -1); }
    void SetUserDefaultFiscalYear(std::int32_t value) { Write("UserDefaultFiscalYear", value); }
    std::string GetUserDefaultAccountName() const { return section_.ReadString("UserDefaultAccountName", ""); }
    void SetUserDefaultAccountName(const std::string& text) { section_.WriteString("UserDefaultAccountName", text); }
    std::int32_t GetUserDefaultCollectionCodeId() const { return Read("UserDefaultCollectionCodeId", -1); }
    void SetUserDefaultCollectionCodeId(std::int32_t value) { Write("UserDefaultCollectionCodeId", value); }
    std::int32_t GetUserDefaultMaterialTypeId() const { return Read("UserDefaultMaterialTypeId", -1); }
    void SetUserDefaultMaterialTypeId(std::int32_t value) { Write("UserDefaultMaterialTypeId", value); }

    // 0, 1 or 2 (payments: 0 or 1); any other value is stored as 0.
    std::int32_t GetReceiptSaveOption() const { return Read("ReceiptSaveOption", 0); }
    void SetReceiptSaveOption(std::int32_t value) { WriteOption("ReceiptSaveOption", value, 2); }
    std::int32_t GetInvoiceSaveOption() const { return Read("InvoiceSaveOption", 0); }
    void SetInvoiceSaveOption(std::int32_t value) { WriteOption("InvoiceSaveOption", value, 2); }
    std::int32_t GetPaymentSaveOption() const { return Read("PaymentSaveOption", 0); }
    void SetPaymentSaveOption(std::int32_t value) { WriteOption("PaymentSaveOption", value, 1); }
    std::int32_t GetBoxSaveOption() const { return Read("BoxSaveOption", 0); }
    void SetBoxSaveOption(std::int32_t value) { WriteOption("BoxSaveOption", value, 2); }

private:
    std::int32_t Read(const char* name, std::int32_t defaultValue) const
    {
        return section_.ReadInteger(name, defaultValue);
    }
    void Write(const char* name, std::int32_t value) { section_.WriteInteger(name, value); }
    // Compared unsigned, so a negative value is out of range too.
    void WriteOption(const char* name, std::int32_t value, std::uint32_t highest)
    {
        Write(name, static_cast<std::uint32_t>(value) <= highest ? value : 0);
    }

    TRegistryInterface section_;
};

}  // namespace halvex
