#pragma once
// ISBN-10 and ISBN-13 check digits and the ISBNs of a publisher prefix.
// Parts of an ISBN are separated by "-": a three-part text without its check
// digit (group-publisher-title) is an ISBN-10, a four-part one (EAN prefix
// first) an ISBN-13. A publisher prefix is group-publisher or
// EAN-group-publisher.

#include <cstdint>
#include <string>

namespace halvex {

class TISBNUtils {
public:
    TISBNUtils() = delete;

    // The check character of 9 digits ("0"-"9" or "X"). Another length fails
    // the assertion "Invalid ISBN prefix supplied, cannot determine the check
    // digit."; a non-digit raises EConvertError.
    static std::string ISBN10CheckDigit(const std::string& prefix);
    // The check digit of a hyphenated ISBN without it; non-digits are dropped.
    // Three parts: the ISBN-10 rule on 9 digits; otherwise the ISBN-13 rule on
    // 12 digits. Another number of digits raises EConvertError.
    static std::string CheckDigit(const std::string& isbn);
    // A whole ISBN, with or without hyphens: 10 characters (9 digits and a
    // digit or "X") or 13 digits (EAN prefix 978 or 979), its last one the
    // check character the rules above give; no empty part, no other character.
    static bool IsValidISBN(const std::string& isbn);
    static std::string GetLastPart(const std::string& s);
    static bool HasFourParts(const std::string& s);
    // Digits left for the title number after a publisher prefix (9 or 12
    // digits less the prefix's); 0 for a prefix that leaves none or is
    // malformed (empty or non-digit parts, other than 2 or 3 parts, an EAN
    // prefix other than 978 or 979).
    static int GetTitleDigits(const std::string& prefix);
    // 10 ^ GetTitleDigits, or 0 when no digits remain.
    static std::int64_t GetTitleCount(const std::string& prefix);
    // Prefix-title-check for title number 0. A prefix leaving no title digits
    // raises EInvalidArgument.
    static std::string GetFirstISBN(const std::string& prefix);
    // Every ISBN of the prefix, one a line, each ended by CR LF; raises as
    // GetFirstISBN does.
    static std::string GetAllISBNs(const std::string& prefix);
};

}  // namespace halvex
