#pragma once
// Small text rules the letters to vendors share.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

class TCurrencyUnit;

namespace letter_text {

// The message of the unit through the language table; defaultText when the
// table has none.
std::string Message(const std::string& unitName, const std::string& key, const std::string& defaultText);
// Carriage returns and line feeds made blanks.
std::string OneLine(const std::string& text);
// Appends each part with ", " between, only when both sides are not empty.
std::string JoinWithCommas(const std::vector<std::string>& parts);
std::string Join(const std::vector<std::string>& parts, const std::string& separator);
// The amount in ten-thousandths, rounded.
int64_t Amount(const TCurrencyUnit& unit);
// value / divisor to the nearest, halves away from zero; divisor not 0.
int64_t DivideRounded(int64_t value, int64_t divisor);
// Ten-thousandths in the currency of the code.
std::string Money(const std::string& currencyCode, int64_t amount);
// Each text followed by the separator, the whole trimmed at both ends.
std::string NotesText(const std::vector<std::string>& texts, const std::string& separator);

}  // namespace letter_text
}  // namespace halvex
