#pragma once
// The last fee receipt of the user, kept for "Reprint Fine Receipt".

#include <optional>
#include <string>

namespace halvex {

// GetUserDataFolder() + "fee_receipt.txt".
std::string StoredFeeReceiptPath();
// Mode 0600, through a temporary file renamed into place; false when it
// could not be written.
bool StoreFeeReceipt(const std::string& text);
// std::nullopt when there is none.
std::optional<std::string> ReadStoredFeeReceipt();

}  // namespace halvex
