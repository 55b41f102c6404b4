#pragma once
// The last fee receipt, kept for "Reprint Fine Receipt": one private text
// file in the user's data folder, replaced whole on every payment.

#include <optional>
#include <string>

namespace halvex {

// GetUserDataFolder() + "fee_receipt.txt".
std::string StoredFeeReceiptPath();

// Replaces the stored receipt: a temporary file beside it (mode 0600) renamed
// into place, so a reader never sees half a receipt. The folder is made when
// missing. False when it could not be written; the old receipt then stays.
bool StoreFeeReceipt(const std::string& text);

// The stored receipt's text; std::nullopt when there is none, or when the
// path is not a regular file of at most 1 MiB that can be read.
std::optional<std::string> ReadStoredFeeReceipt();

}  // namespace halvex
