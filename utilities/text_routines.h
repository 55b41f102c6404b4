#pragma once
// Small text routines used all over the client (filling to a width,
// splitting at the first blank, cutting at a word boundary, the location
// segment of the main window's caption) and money texts through the shared
// currency controller. Widths and lengths count characters (code points), so
// a cut never splits a UTF-8 sequence.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

struct TDecimalAmount;

// PadChar is added on the left (on the right when atRight) until s is width
// characters long; '\0' pads with "0". A longer text stays whole.
std::string PadString(std::string_view s, char padChar, int width, bool atRight);

// s is trimmed (everything up to blank); without a blank head is all of it
// and tail empty, else head is the part before the first blank and tail the
// part after it, both trimmed.
void SplitAtFirstSpace(std::string_view s, std::string& head, std::string& tail);

// s when it has at most maxLen characters. Otherwise cut after the last
// blank or carriage return at character 2 to maxLen (that character stays at
// the end), or after maxLen characters when there is none.
std::string TruncateAtWordBoundary(std::string_view s, int maxLen);

// The lines of a text as a string list reads them (CR LF, LF or CR); a last
// line without its end counts, an empty one after the last end does not.
std::vector<std::string> SplitLines(const std::string& text);

// The caption up to and including its first "-", a blank, text, a blank and
// the caption from its last "-" on: "Client - Main Desk - Server" with
// "Branch" gives "Client - Branch - Server". A caption without "-" has no
// segment to replace and stays as it is.
std::string ReplaceCaptionSegment(std::string_view caption, std::string_view text);

int Min(int a, int b);
int Max(int a, int b);

// The currency controller's FormatAmount: currencyCode empty for the default
// currency, amount in fixed point with four decimals (12.5 is 125000). The
// shell installs the controller's; nullptr removes it.
using TCurrencyAmountFormatter = std::function<std::string(const std::string& currencyCode, std::int64_t amount)>;
void SetCurrencyAmountFormatter(TCurrencyAmountFormatter formatter);

// Amount in the default currency: passed to the controller rounded to four
// decimals (half away from zero). Without a controller: two decimals and the
// format settings' decimal separator. An amount beyond the fixed-point range
// raises EIntOverflow.
std::string FormatCurrencyAmount(const TDecimalAmount& amount);
// The same for a whole number of hundredths.
std::string FormatCents(std::int64_t cents);
// An amount in ten-thousandths in the currency of that code, the same way.
std::string FormatCurrencyAmountIn(const std::string& currencyCode, std::int64_t amount);

}  // namespace halvex
