/*
 * Computes the check digit of a barcode and compares it with the digit at its end.
 */
#include "utilities/patron_ids/patron_barcode.h"

namespace halvex::patron_ids {

int BarcodeCheckDigit(const std::string& barcode) {
    if (barcode.size() < kDigitsBeforeCheck) return -1;
    int sum = 0;
    for (size_t i = 0; i < kDigitsBeforeCheck; ++i) {
        const char c = barcode[i];
        if (c < '0' || c > '9') return -1;
        // Index 0 is the 1st place, so even indexes weigh 2.
        int product = (c - '0') * (i % 2 == 0 ? 2 : 1);
        if (product > 9) product = product / 10 + product % 10;
        sum += product;
    }
    // For 2123456789012 the sum is 56, giving 4; the outer remainder turns 10 into 0.
    return (10 - sum % 10) % 10;
}

bool IsValidBarcode(const std::string& barcode) {
    if (barcode.size() != kBarcodeLength) return false;
    const int digit = BarcodeCheckDigit(barcode);
    return digit >= 0 && barcode[kDigitsBeforeCheck] == static_cast<char>('0' + digit);
}

}  // namespace halvex::patron_ids
