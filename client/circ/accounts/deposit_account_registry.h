#pragma once
// The user's settings of the deposit-account receipt: section
// "DepositAccountReceiptSetup" with its labels, texts, the time switch and
// the number of copies, each read with its default.

#include <cstdint>
#include <string>

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TDepositAccountReceiptRegistryInterface : public TRegistryInterface {
public:
    TDepositAccountReceiptRegistryInterface() : TRegistryInterface("DepositAccountReceiptSetup") {}

    static std::string DefaultStartingText();
    static constexpr const char* DefaultEndingText = "\r\n\r\nHave a nice day!\r\n";

    // The string values (StartingText, EndingText and the labels); the
    // default of the name for a missing value, empty for an unknown name.
    std::string GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);
    bool GetTransactionTime() const { return ReadBool("TransactionTime", true); }
    void SetTransactionTime(bool value) { WriteBool("TransactionTime", value); }
    std::int32_t GetCopiesToPrint() const { return ReadInteger("CopiesToPrint", 1); }
    void SetCopiesToPrint(std::int32_t value) { WriteInteger("CopiesToPrint", value); }

    // The default of a string value; empty for an unknown name.
    static std::string StringDefault(const std::string& name);
};

}  // namespace halvex
