/*
 * Supplies the default of each receipt string setting and passes reads and writes on to the
 * settings base class. GetString works out the default through StringDefault and hands it to
 * ReadString; SetString stores under any name, known or not.
 */
#include "client/circ/accounts/deposit_account_registry.h"

#include <utility>

namespace halvex {

namespace {

// The first text is the settings name and must match exactly, case included; a name missing here
// defaults to an empty label, which drops its line from the receipt.
const std::pair<const char*, const char*> kLabels[] = {
    {"PatronName", "Patron Name:"},
    {"PatronBarcode", "Patron Barcode:"},
    {"TransactionType", "Transaction Type:"},
    {"TransactionDate", "Transaction Date:"},
    {"PaymentMethod", "Payment Method:"},
    {"TransactionAmount", "Amount:"},
    {"NewBalance", "New Balance:"},
    {"WithdrawalReason", "Withdrawal Reason:"},
    {"TransactionReferenceNumber", "Transaction Reference Number:"},
};

}  // namespace

std::string TDepositAccountReceiptRegistryInterface::DefaultStartingText()
{
    return "Library Name\r\nStreet Address\r\nCity, Postal Code\r\n\r\nDeposit Account Receipt\r\n\r\n";
}

std::string TDepositAccountReceiptRegistryInterface::StringDefault(const std::string& name)
{
    if (name == "StartingText") return DefaultStartingText();
    if (name == "EndingText") return DefaultEndingText;
    for (const auto& [key, label] : kLabels)
        if (name == key) return label;
    return "";
}

std::string TDepositAccountReceiptRegistryInterface::GetString(const std::string& name) const
{
    return ReadString(name, StringDefault(name));
}

void TDepositAccountReceiptRegistryInterface::SetString(const std::string& name, const std::string& value)
{
    WriteString(name, value);
}

}  // namespace halvex
