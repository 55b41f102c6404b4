#pragma once
// What the item window's Acquisitions tab needs of the acquisitions
// modules: the names of vendors, acquisitions fees and reader-suggestion
// statuses of the workstation's institution, and the invoice, purchase
// order and vendor windows. The program installs the modules' lookup; until
// then nothing is found and nothing opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;

class IItemAcquisitionsLookup : public virtual IInterface {
public:
    virtual std::optional<std::string> VendorName(TConnection* connection, int32_t vendorId) = 0;
    virtual std::optional<std::string> FeeName(TConnection* connection, int32_t feeId) = 0;
    virtual std::optional<std::string> ReaderSuggestionStatusName(TConnection* connection, int32_t status) = 0;
    // "Add/View/Update" in view mode on the vendor's invoice.
    virtual void OpenInvoice(TConnection* connection, int32_t vendorId, const std::string& invoiceNumber) = 0;
    virtual void OpenPurchaseOrder(TConnection* connection, const std::string& orderNumber, int requestMode,
                                   int context) = 0;
    virtual void OpenVendor(TConnection* connection, const std::string& vendorId, int mode) = 0;
};

class TNoItemAcquisitionsLookup : public IItemAcquisitionsLookup {
public:
    std::optional<std::string> VendorName(TConnection*, int32_t) override { return std::nullopt; }
    std::optional<std::string> FeeName(TConnection*, int32_t) override { return std::nullopt; }
    std::optional<std::string> ReaderSuggestionStatusName(TConnection*, int32_t) override { return std::nullopt; }
    void OpenInvoice(TConnection*, int32_t, const std::string&) override {}
    void OpenPurchaseOrder(TConnection*, const std::string&, int, int) override {}
    void OpenVendor(TConnection*, const std::string&, int) override {}
};

// nullptr restores TNoItemAcquisitionsLookup.
void SetItemAcquisitionsLookup(std::shared_ptr<IItemAcquisitionsLookup> lookup);
IItemAcquisitionsLookup& GetItemAcquisitionsLookup();

// A rate in hundredths of a percent as the tab shows it: the quotient with
// no trailing zeros and the decimal separator given, then "%" (1250 ->
// "12.5%", 0 -> "0%").
std::string DepreciationText(int32_t hundredths, char decimalSeparator);

}  // namespace halvex
