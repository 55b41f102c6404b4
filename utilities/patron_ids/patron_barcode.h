#pragma once
// The 14-character patron and item barcodes with a mod-10 check digit: 13
// decimal digits and the check digit of them. The staff client's barcode
// checks and Tarvik's customer mode both answer by this rule.

#include <string>

namespace halvex::patron_ids {

inline constexpr size_t kBarcodeLength = 14;
inline constexpr size_t kDigitsBeforeCheck = 13;

// The check digit of the first 13 characters: weight 2 at odd positions
// (1st, 3rd, ...) and 1 at even ones, a two-digit product summed digit by
// digit, then (10 - sum mod 10) mod 10. -1 when the text is shorter or one
// of them is not a decimal digit.
int BarcodeCheckDigit(const std::string& barcode);

// Exactly 14 characters whose 14th is the check digit of the first 13.
bool IsValidBarcode(const std::string& barcode);

}  // namespace halvex::patron_ids
