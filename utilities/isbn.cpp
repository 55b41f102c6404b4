/*
 * Computes ISBN check digits, validates whole ISBNs and builds the ISBNs under a publisher prefix,
 * without keeping state. CheckDigit reduces its text to digits and picks the rule by the number of
 * hyphenated parts. The two listing methods get the title width from GetTitleDigits, pad the title
 * number to it and append what CheckDigit returns for that body. IsValidISBN checks the form
 * itself and then calls the two check digit rules directly.
 */
#include "utilities/isbn.h"

#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

const char* const CheckDigitFailure =
    "Invalid ISBN prefix supplied, cannot determine the check digit.";

std::string Digits(const std::string& s) {
    std::string out;
    for (char c : s)
        if (TStringWizard::IsDigit(c)) out += c;
    return out;
}

std::string ISBN13CheckDigit(const std::string& digits) {
    int odd = 0, even = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        (i % 2 == 0 ? odd : even) += digits[i] - '0';
    // Places count from one, so the first digit is odd with weight 1. For 978030640615 the sums
    // are 27 and 22: 27 + 66 = 93, which gives 7. A total divisible by 10 gives 10 here, written
    // as "0".
    const int n = 10 - (odd + 3 * even) % 10;
    return n == 10 ? "0" : std::to_string(n);
}

std::string TitleNumber(std::int64_t n, int digits) {
    return TStringWizard::PadLeft(std::to_string(n), digits, '0');
}

int RequireTitleDigits(const std::string& prefix) {
    const int digits = TISBNUtils::GetTitleDigits(prefix);
    if (digits < 1)
        throw EInvalidArgument("Invalid ISBN publisher prefix \"" + prefix +
                               "\": no digits remain for the title number.");
    return digits;
}

}  // namespace

std::string TISBNUtils::ISBN10CheckDigit(const std::string& prefix) {
    HX_ASSERT(prefix.size() == 9, CheckDigitFailure);
    int sum = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (!TStringWizard::IsDigit(prefix[i]))
            throw EConvertError("'" + prefix.substr(i, 1) + "' is not a valid integer value");
        sum += (prefix[i] - '0') * static_cast<int>(10 - i);
    }
    // The weights run from 10 down to 2. For 030640615 the sum is 130, 130 % 11 is 9 and the digit
    // is 2. The outer % 11 turns 11 into 0 when the sum divides evenly.
    const int n = (11 - sum % 11) % 11;
    return n == 10 ? "X" : std::to_string(n);
}

std::string TISBNUtils::CheckDigit(const std::string& isbn) {
    const std::string digits = Digits(isbn);
    if (TStringWizard::FieldCount(isbn, '-') == 3) {
        // Tested before the call, so that a wrong length raises EConvertError and not the
        // assertion.
        if (digits.size() != 9) throw EConvertError(CheckDigitFailure);
        return ISBN10CheckDigit(digits);
    }
    if (digits.size() != 12) throw EConvertError(CheckDigitFailure);
    return ISBN13CheckDigit(digits);
}

bool TISBNUtils::IsValidISBN(const std::string& isbn) {
    if (isbn.empty() || isbn.front() == '-' || isbn.back() == '-' || isbn.find("--") != std::string::npos) return false;
    std::string plain;
    for (char c : isbn)
        if (c != '-') plain += c;
    const auto digits = [&plain](size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (plain[i] < '0' || plain[i] > '9') return false;
        return true;
    };
    if (plain.size() == 10) {
        // Must come before ISBN10CheckDigit, which raises on a non-digit where this method has to
        // return false.
        if (!digits(9)) return false;
        const char last = plain[9] == 'x' ? 'X' : plain[9];
        return ISBN10CheckDigit(plain.substr(0, 9)) == std::string(1, last);
    }
    if (plain.size() != 13 || !digits(13)) return false;
    if (plain.compare(0, 3, "978") != 0 && plain.compare(0, 3, "979") != 0) return false;
    return ISBN13CheckDigit(plain.substr(0, 12)) == plain.substr(12);
}

std::string TISBNUtils::GetLastPart(const std::string& s) {
    return TStringWizard::GetLastField(s, '-');
}

bool TISBNUtils::HasFourParts(const std::string& s) {
    return TStringWizard::FieldCount(s, '-') == 4;
}

int TISBNUtils::GetTitleDigits(const std::string& prefix) {
    const int parts = TStringWizard::FieldCount(prefix, '-');
    if (parts != 2 && parts != 3) return 0;
    for (int i = 1; i <= parts; ++i) {
        const std::string part = TStringWizard::GetField(prefix, '-', i);
        if (part.empty() || !TStringWizard::IsNumeric(part)) return 0;
    }
    // An ISBN-13 prefix starts with its EAN prefix.
    if (parts == 3) {
        const std::string ean = TStringWizard::GetFirstField(prefix, '-');
        if (ean != "978" && ean != "979") return 0;
    }
    // "962-04" has 5 of 9 digits and leaves 4; "978-0-306" has 7 of 12 and leaves 5.
    const int left = (parts == 2 ? 9 : 12) - static_cast<int>(Digits(prefix).size());
    return left > 0 ? left : 0;
}

std::int64_t TISBNUtils::GetTitleCount(const std::string& prefix) {
    const int digits = GetTitleDigits(prefix);
    // Without this the loop would not run and the count would be 1.
    if (digits == 0) return 0;
    std::int64_t count = 1;
    for (int i = 0; i < digits; ++i) count *= 10;
    return count;
}

std::string TISBNUtils::GetFirstISBN(const std::string& prefix) {
    const std::string body = prefix + "-" + TitleNumber(0, RequireTitleDigits(prefix));
    return body + "-" + CheckDigit(body);
}

std::string TISBNUtils::GetAllISBNs(const std::string& prefix) {
    const int digits = RequireTitleDigits(prefix);
    const std::int64_t count = GetTitleCount(prefix);
    std::string out;
    for (std::int64_t n = 0; n < count; ++n) {
        const std::string body = prefix + "-" + TitleNumber(n, digits);
        out += body + "-" + CheckDigit(body) + "\r\n";
    }
    return out;
}

}  // namespace halvex
