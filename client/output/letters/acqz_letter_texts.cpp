/*
 * Turns messages, notes, lists and amounts into the strings that the claim and invoice letters
 * print, with no state of its own.
 */
#include "client/output/letters/acqz_letter_texts.h"

#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex::letter_text {

std::string Message(const std::string& unitName, const std::string& key, const std::string& defaultText)
{
    const std::string text = GetUnitMessage(unitName, key);
    // A lookup that merely echoes the key, bare or as built with its unit, counts as no
    // translation.
    if (text.empty() || text == key || text == GetUnitMessageKey(unitName, key)) return defaultText;
    return text;
}

std::string OneLine(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

std::string JoinWithCommas(const std::vector<std::string>& parts)
{
    std::string text = parts.empty() ? std::string() : parts.front();
    for (size_t i = 1; i < parts.size(); ++i) {
        // Empty parts vanish with their comma: "", "A", "", "B" give "A, B".
        if (!text.empty() && !parts[i].empty()) text += ", ";
        text += parts[i];
    }
    return text;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    // Empty parts keep their separator here: "A", "", "B" joined by ", " give "A, , B".
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? separator : std::string()) + parts[i];
    return text;
}

int64_t Amount(const TCurrencyUnit& unit) { return unit.GetValue().Rescaled(4).Digits; }

int64_t DivideRounded(int64_t value, int64_t divisor)
{
    if (divisor < 0) value = -value, divisor = -divisor;
    // Integer division truncates toward zero, so half is added to the magnitude first: -7 by 2
    // gives -((7 + 1) / 2) = -4.
    const int64_t half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

std::string Money(const std::string& currencyCode, int64_t amount)
{
    return FormatCurrencyAmountIn(currencyCode, amount);
}

std::string NotesText(const std::vector<std::string>& texts, const std::string& separator)
{
    std::string text;
    for (const std::string& note : texts) text += note + separator;
    return TStringWizard::TrimSpaces(text);
}

}  // namespace halvex::letter_text
