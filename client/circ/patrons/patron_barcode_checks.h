#pragma once
// The 14-character barcodes with a mod-10 check digit that some libraries
// give their patrons and items: the check digit, the validity test, the next
// barcode of a series, the server's switch for the check and the check of
// every barcode of a patron record.

#include <string>

#include "utilities/exceptions.h"

namespace halvex {

class IParameterSource;
class TMARCRec;

HALVEX_EXCEPTION(EBarcodeTooLarge, Exception);

class TItemPatronBarcodeValidator {
public:
    // The check digit of the first 13 characters (doubled weights at odd
    // positions from the left, two-digit products summed digit by digit);
    // -1 when one of them is not a decimal digit or the text is shorter.
    static int ComputeCheckDigit(const std::string& barcode);
    // Exactly 14 characters whose 14th is the check digit of the first 13.
    static bool IsValid(const std::string& barcode);
    // The next barcode of a series; empty for an invalid one. Raises
    // EBarcodeTooLarge "Next barcode is no longer valid" after 13 nines.
    static std::string GetNextBarcode(const std::string& barcode);
};

// General parameter 180: the barcodes are checked (read from the given
// connection, the current one without).
class TCodabarMod10Validation {
public:
    static bool IsEnabled(IParameterSource* connection = nullptr);
};

class TPatronManager {
public:
    // With the check on: the first $a of every 015, then of every 016, must
    // be valid. An 015 without $a is invalid; a 016 without $a holds no
    // alternate barcode and is skipped.
    static bool CheckBarcodes(const TMARCRec& record, IParameterSource* connection = nullptr);
};

}  // namespace halvex
