#include "utilities/patron_ids/patron_barcode.h"

#include <gtest/gtest.h>

namespace halvex::patron_ids {
namespace {

TEST(PatronBarcodeRule, CheckDigitAndValidity) {
    const struct {
        const char* barcode;
        bool valid;
    } cases[] = {
        {"21234567890124", true},
        {"21234567890125", false},  // the wrong check digit
        {"00000000000000", true},   // sum 0: check 0, not 10
        {"00000000000018", true},   // the 13th place weighs 2: check 8
        {"0000000000000", false},   // 13 characters
        {"000000000000000", false},  // 15
        {"0000000000A000", false},
        {"2123456789012\xC3\xA4", false},  // a 14th byte that is no digit
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidBarcode(c.barcode), c.valid) << c.barcode;
    // A product above 9 counts its two digits: 9 at the first place gives
    // 18, which counts 9; 5 gives 10, which counts 1.
    EXPECT_EQ(BarcodeCheckDigit("9000000000000"), 1);
    EXPECT_EQ(BarcodeCheckDigit("5000000000000"), 9);
    EXPECT_EQ(BarcodeCheckDigit("0900000000000"), 1);
    EXPECT_EQ(BarcodeCheckDigit("2123456789012"), 4);
    EXPECT_EQ(BarcodeCheckDigit("212345678901"), -1);
    EXPECT_EQ(BarcodeCheckDigit("21234567890x2"), -1);
}

}  // namespace
}  // namespace halvex::patron_ids
