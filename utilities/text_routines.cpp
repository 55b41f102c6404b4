/*
 * Pads, splits and cuts UTF-8 text by code points and turns amounts into money texts. The
 * character helpers find boundaries by skipping continuation bytes, without validating the text.
 * Money texts go to one process-wide formatter when it is installed, as ten-thousandths; otherwise
 * HundredthsText writes two decimals with the separator from the format settings.
 */
#include "utilities/text_routines.h"

#include <utility>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx. In "é" (C3 A9) the byte A9 is one, so C3 alone
// marks a character's start.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset of every character's start, and the text's size last:
// character i is [starts[i], starts[i + 1]).
std::vector<std::size_t> CharacterStarts(std::string_view s)
{
    std::vector<std::size_t> starts;
    starts.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!IsContinuationByte(s[i])) starts.push_back(i);
    // Stray continuation bytes at the start belong to the first character.
    if (starts.empty() && !s.empty()) starts.push_back(0);
    // Moves the first start back over leading stray bytes: for 80 61 the starts found are {1},
    // which become {0}, and with the size {0, 2}, one character.
    if (!starts.empty()) starts.front() = 0;
    starts.push_back(s.size());
    return starts;
}

// Must agree with CharacterStarts(s).size() - 1; text made up of continuation bytes alone
// therefore counts as one character here as well.
std::size_t CharacterCount(std::string_view s)
{
    std::size_t count = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++count;
    if (count == 0 && !s.empty()) count = 1;
    return count;
}

// Everything up to blank counts as white space, as the run time's Trim has it.
std::string_view Trimmed(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return s.substr(begin, end - begin);
}

// The static is built on first use, so the formatter can be set or read during static
// initialisation too. Until one is set it is empty and tests false.
TCurrencyAmountFormatter& AmountFormatter()
{
    static TCurrencyAmountFormatter formatter;
    return formatter;
}

// Hundredths with two decimals and the format settings' separator; unsigned
// arithmetic keeps INT64_MIN exact.
std::string HundredthsText(std::int64_t cents)
{
    const bool negative = cents < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction.insert(0, 1, '0');
    // The sign is written separately because the whole part can be zero: -99 gives magnitude 99,
    // whole part 0 and fraction "99", which would otherwise lose its minus.
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + FormatSettings().DecimalSeparator + fraction;
}

}  // namespace

std::string PadString(std::string_view s, char padChar, int width, bool atRight)
{
    if (padChar == '\0') padChar = '0';
    std::string result(s);
    const std::size_t length = CharacterCount(s);
    // The test for width <= 0 has to come first: a negative width cast to size_t would become
    // huge.
    if (width <= 0 || length >= static_cast<std::size_t>(width)) return result;
    // padChar is a single byte, so the number of missing characters is also the number of bytes to
    // add.
    const std::size_t missing = static_cast<std::size_t>(width) - length;
    if (atRight)
        result.append(missing, padChar);
    else
        result.insert(0, missing, padChar);
    return result;
}

// s must not view head's own storage, because head is assigned before tail is cut from the same
// view.
void SplitAtFirstSpace(std::string_view s, std::string& head, std::string& tail)
{
    const std::string_view text = Trimmed(s);
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        head = std::string(text);
        tail.clear();
        return;
    }
    head = std::string(Trimmed(text.substr(0, blank)));
    // With several blanks in a row the rest still begins with one: "ab  cd" splits at offset 2 and
    // leaves " cd", hence the second trim.
    tail = std::string(Trimmed(text.substr(blank + 1)));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // Skips the LF of a CR LF pair so that it does not end a second, empty line: "a\r\nb"
            // gives two lines, "a\n\nb" three.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string TruncateAtWordBoundary(std::string_view s, int maxLen)
{
    const std::vector<std::size_t> starts = CharacterStarts(s);
    const std::size_t length = starts.size() - 1;
    const std::size_t limit = maxLen < 0 ? 0 : static_cast<std::size_t>(maxLen);
    if (length <= limit) return std::string(s);
    // Character positions count from 1; a break at the first one would leave
    // nothing but the blank.
    for (std::size_t position = limit; position >= 2; --position) {
        // Position is 1-based, so its character begins at starts[position - 1] and ends before
        // starts[position]. "hello world" with limit 8 walks back to position 6, the blank, and
        // keeps 6 characters.
        const char c = s[starts[position - 1]];
        if (c == ' ' || c == '\r') return std::string(s.substr(0, starts[position]));
    }
    return std::string(s.substr(0, starts[limit]));
}

std::string ReplaceCaptionSegment(std::string_view caption, std::string_view text)
{
    const std::size_t first = caption.find('-');
    if (first == std::string_view::npos) return std::string(caption);
    const std::size_t last = caption.rfind('-');
    std::string result(caption.substr(0, first + 1));
    result += ' ';
    result.append(text);
    result += ' ';
    // With a single "-" first and last are the same, so the dash is written twice: "Client -
    // Server" becomes "Client -", " Branch " and "- Server".
    result.append(caption.substr(last));
    return result;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

void SetCurrencyAmountFormatter(TCurrencyAmountFormatter formatter)
{
    AmountFormatter() = std::move(formatter);
}

std::string FormatCurrencyAmount(const TDecimalAmount& amount)
{
    // Rescaled before the formatter is looked up, so an amount out of range raises with or without
    // a controller.
    const TDecimalAmount fixed = amount.Rescaled(4);
    if (const TCurrencyAmountFormatter& formatter = AmountFormatter()) return formatter(std::string(), fixed.Digits);
    return HundredthsText(fixed.Rescaled(2).Digits);
}

// The amount already has four decimals and reaches the controller unchanged. Without a controller
// the currency code has no effect on the text: 125000 gives 12 and 50 hundredths for any code.
std::string FormatCurrencyAmountIn(const std::string& currencyCode, std::int64_t amount)
{
    if (const TCurrencyAmountFormatter& formatter = AmountFormatter()) return formatter(currencyCode, amount);
    return HundredthsText(TDecimalAmount{amount, 4}.Rescaled(2).Digits);
}

std::string FormatCents(std::int64_t cents)
{
    if (const TCurrencyAmountFormatter& formatter = AmountFormatter())
        return formatter(std::string(), TDecimalAmount{cents, 2}.Rescaled(4).Digits);
    // No rescaling on this path, so the whole int64 range can be printed.
    return HundredthsText(cents);
}

}  // namespace halvex
