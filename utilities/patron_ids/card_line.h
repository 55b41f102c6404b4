#pragma once
// The line the identity-card reader client types for a card: entries of a
// prefix and a value separated by "+", the whole closed by a separator and
// "END", for example "HKID-A1234563+DOI-20190301+END". The entries are read
// from the last one back, so that the card number, which the reader types
// first, ends the scan; an error entry ends it too. The staff client's
// patron windows and Tarvik's patron access read a card by this rule.

#include <optional>
#include <string>

namespace halvex::patron_ids {

struct TCardLine {
    std::string CardNumber;   // "HKID-"
    std::string DateOfIssue;  // "DOI-"
    std::string DateOfBirth;  // "DOB-"
    std::string EnglishName;  // "ENG-"
    std::string ChineseName;  // "CHI-": the one nearest the end
    std::string Error;        // "ERR-"
    // What lies before the entry that ended the scan.
    std::string Remaining;
};

// Whether the reader has finished: the text, blanks and line breaks around
// it left out, ends in "END" with a separator before it.
bool IsCardLineComplete(const std::string& text);

// The entries of a finished line; none while it is not finished. Entries of
// other prefixes are passed over; absent ones stay empty.
std::optional<TCardLine> ParseCardLine(const std::string& text);

}  // namespace halvex::patron_ids
