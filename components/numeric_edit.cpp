/*
 * Keeps an exact decimal in step with the text of a single-line edit. Setting a value formats it
 * into the text; reading a value parses the text again, so the text decides and a value comes back
 * as rounded for display. Key handlers build the new text, place the caret and then read the value
 * back. Formatting goes through the virtual FormatText, which lets the percent edit add its suffix
 * while unfocused. The decimal separator is looked up in the currency locale at each use and is
 * not stored.
 */
#include "components/numeric_edit.h"

#include <algorithm>
#include <limits>

#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

using amount_text::Chars;
using amount_text::Utf8;

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsZero(const TDecimalAmount& value)
{
    return value.Digits == 0;
}

// Counts the digits that follow the separator and inserts the missing zeros behind them. With two
// decimals "12.5" has one digit and becomes "12.50"; surplus digits are left alone.
void PadDecimals(std::u32string& text, size_t at, size_t separatorLength, int digits)
{
    size_t end = at + separatorLength;
    while (end < text.size() && IsDigit(text[end])) ++end;
    const size_t have = end - at - separatorLength;
    if (have < static_cast<size_t>(digits)) text.insert(end, static_cast<size_t>(digits) - have, U'0');
}

}  // namespace

// --- TOvelNumericEdit ---------------------------------------------------------

TOvelNumericEdit::TOvelNumericEdit(ui::TComponent* owner) : ui::TEdit(owner)
{
    SetAlignment(ui::TAlignment::taRightJustify);
    Redisplay();
}

void TOvelNumericEdit::SetDecimalDigits(int digits)
{
    if (digits < 0 || digits == decimalDigits_) return;
    decimalDigits_ = digits;
    // Formats from value_ without reading the text. Going to 0 decimals shows 12.5 as "13", while
    // value_ stays 12.5 until the next read takes 13 from the text.
    Redisplay();
}

void TOvelNumericEdit::SetPrecision(int precision)
{
    if (precision == precision_) return;
    precision_ = precision;
    Redisplay();
}

TDecimalAmount TOvelNumericEdit::GetValue()
{
    ReadText();
    return value_;
}

void TOvelNumericEdit::SetValue(const TDecimalAmount& value)
{
    value_ = value;
    Redisplay();
}

std::int32_t TOvelNumericEdit::GetAsInteger()
{
    const TDecimalAmount value = GetValue();
    std::int64_t whole = value.Digits;
    // One division per decimal place: 129 with scale 1 becomes 12, and -129 becomes -12, because
    // integer division drops the remainder.
    for (int i = 0; i < value.Scale && whole != 0; ++i) whole /= 10;  // toward zero
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<std::int32_t>(whole);
}

void TOvelNumericEdit::SetAsInteger(std::int32_t value)
{
    SetValue(TDecimalAmount{value, 0});
}

std::string TOvelNumericEdit::GetAsString()
{
    if (Focused()) return GetText();
    return FormatText(false, Pattern(), GetValue());
}

void TOvelNumericEdit::SetAsString(const std::string& text)
{
    std::u32string chars = Chars(text);
    // For a text of blanks find_first_not_of gives npos, and the erase empties the string. The
    // next line then adds 1 to npos, which wraps to 0, and erases nothing more.
    chars.erase(0, chars.find_first_not_of(U' '));
    chars.erase(chars.find_last_not_of(U' ') + 1);
    const std::u32string separator = Separator();
    // Only the first locale separator is turned into a point. A point already in the text is kept,
    // so with a comma locale both "3,25" and "3.25" are accepted.
    if (!separator.empty() && separator != U".") {
        const size_t at = chars.find(separator);
        if (at != std::u32string::npos) chars.replace(at, separator.size(), U".");
    }
    std::int64_t digits = 0;
    // The digits are counted in billionths, so 3.25 is parsed as 3250000000 and then normalized.
    // Nine places in 64 bits leave room for whole parts up to about 9.2 billion. On failure the
    // exception leaves the old value and text untouched.
    if (!amount_text::ParseFixed(chars, 9, digits))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    SetValue(TDecimalAmount{digits, 9}.Normalized());
}

std::string TOvelNumericEdit::Pattern() const
{
    // With 0 decimals this gives "0.", which FormatText takes as no decimal places and prints
    // without a separator.
    return "0." + std::string(static_cast<size_t>(decimalDigits_), '0');
}

std::u32string TOvelNumericEdit::Separator() const
{
    return Chars(CurrencyLocale().DecimalSeparator);
}

// Splits the pattern into a number of decimals and a literal suffix: "0.00 %" means two decimals
// followed by " %". The value is rounded to that many places before its digits are turned into
// text.
std::string TOvelNumericEdit::FormatText(bool, const std::string& pattern, const TDecimalAmount& value)
{
    const size_t point = pattern.find('.');
    size_t digits = 0;
    size_t literal = point == std::string::npos ? pattern.find_first_not_of('0') : point + 1;
    if (point != std::string::npos)
        while (literal < pattern.size() && pattern[literal] == '0') ++digits, ++literal;
    const std::string suffix = literal == std::string::npos ? std::string() : pattern.substr(literal);

    const TDecimalAmount rounded = value.Rescaled(static_cast<std::int32_t>(digits));
    // The sign comes from the rounded amount, so -0.001 at two decimals prints as "0.00" without a
    // minus.
    const bool negative = rounded.Digits < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
    // signed type.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(rounded.Digits)
                                             : static_cast<std::uint64_t>(rounded.Digits);
    std::string text = std::to_string(magnitude);
    // Ensures a digit in front of the separator. For 0.05 at two decimals the digits are "5",
    // padded to "005" and then split into "0.05".
    if (text.size() <= digits) text.insert(0, digits + 1 - text.size(), '0');
    if (digits > 0) text.insert(text.size() - digits, CurrencyLocale().DecimalSeparator);
    return (negative ? "-" : "") + text + suffix;
}

// Overwrites the text from value_. Typed text that has not gone through ReadText before this is
// lost.
void TOvelNumericEdit::Redisplay()
{
    if (IsDestroying()) return;
    SetText(FormatText(Focused(), Pattern(), value_));
}

// Keeps digits and separators and skips other characters, so "12.50 %" reads as 12.5. A minus or a
// parenthesis anywhere makes the number negative: "(5.00)" gives -5. Text that cannot be parsed
// gives the empty amount instead of an exception.
TDecimalAmount TOvelNumericEdit::NumberOf(const std::u32string& text) const
{
    const std::u32string separator = Separator();
    bool negative = false;
    std::u32string kept;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (c == U'-' || c == U'(' || c == U')') negative = true;
        if (IsDigit(c)) {
            kept += c;
        } else if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
            kept += U'.';
            // The separator may be longer than one character, so the whole of it is skipped.
            i += separator.size();
            continue;
        }
        ++i;
    }
    std::int64_t digits = 0;
    if (!amount_text::ParseFixed(kept, 9, digits)) return {};
    return TDecimalAmount{negative ? -digits : digits, 9}.Normalized();
}

void TOvelNumericEdit::ReadText()
{
    value_ = NumberOf(Chars(GetText()));
}

void TOvelNumericEdit::DoEnter()
{
    // Saved before editing starts; this is the value Escape goes back to.
    previousValue_ = value_;
    ui::TEdit::DoEnter();
    // Formats again now that the edit has the focus, which removes the percent suffix. The
    // selection must follow, since it applies to the new text.
    Redisplay();
    SelectAll();
}

void TOvelNumericEdit::DoExit()
{
    // Read before the base class runs, so that code reached from there finds the typed value, and
    // before Redisplay replaces the text. Redisplay also tidies a text such as ".00" into "0.00".
    ReadText();
    ui::TEdit::DoExit();
    Redisplay();
}

void TOvelNumericEdit::KeyDown(ui::TKey& key, ui::TShiftState shift)
{
    ui::TEdit::KeyDown(key, shift);
    if (!key || GetReadOnly()) return;
    const int length = static_cast<int>(Chars(GetText()).size());
    const int start = GetSelStart();
    const bool selected = GetSelLength() > 0;
    switch (key) {
    case ui::vk::Delete:
        // The separator is located from the right. In "12.50" with two decimals it sits at 5 - 2 -
        // 1 = 2, and Delete there steps over it instead of removing it. Back does the same from
        // position 3.
        if (!selected && start == length - decimalDigits_ - 1)
            SetSelStart(start + 1);
        else
            Deleting(key);
        ReadText();
        key = 0;
        break;
    case ui::vk::Back:
        if (!selected && start == length - decimalDigits_)
            SetSelStart(std::max(start - 1, 0));
        else
            Deleting(key);
        ReadText();
        key = 0;
        break;
    case ui::vk::Escape:
        value_ = previousValue_;
        Redisplay();
        SelectAll();
        key = 0;
        break;
    default:
        break;
    }
}

// Removes the selection or a single character, then repairs the text: a lost separator is put back
// at the caret and the decimals are filled with zeros. Deleting "2.5" from "12.50" leaves "10",
// which becomes "1.0" and then "1.00".
void TOvelNumericEdit::Deleting(ui::TKey key)
{
    HX_ASSERT(key == ui::vk::Back || key == ui::vk::Delete, "Invalid keypress in DeleteSelection");
    std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    int start = std::clamp(GetSelStart(), 0, static_cast<int>(text.size()));
    const int end = std::clamp(start + GetSelLength(), start, static_cast<int>(text.size()));
    if (key == ui::vk::Back && end == start) {
        if (start > 0) {
            text.erase(static_cast<size_t>(start - 1), 1);
            --start;
        }
    } else {
        text.erase(static_cast<size_t>(start), static_cast<size_t>(std::max(end - start, 1)));
    }
    size_t separatorAt = text.find(separator);
    if (separatorAt == std::u32string::npos) {
        text.insert(static_cast<size_t>(start), separator);
        separatorAt = static_cast<size_t>(start);
    }
    // Deleting "12" from "12.50" leaves ".50", which becomes "0.50" with the caret moved along.
    // This runs before the padding, so a text emptied down to the separator does not get the zero.
    if (text.size() > 1 && separatorAt == 0) {
        text.insert(0, 1, U'0');
        ++start;
        ++separatorAt;
    }
    PadDecimals(text, separatorAt, separator.size(), decimalDigits_);
    SetText(Utf8(text));
    SetSelStart(start);
}

void TOvelNumericEdit::KeyPress(char32_t& key)
{
    ui::TEdit::KeyPress(key);
    if (!key || key == U'\t' || GetReadOnly()) return;  // Tab moves the focus on
    const std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    if (IsDigit(key)) {
        // With nothing selected and the caret at the very end, a digit is dropped without a beep.
        if (GetSelLength() > 0 || GetSelStart() < static_cast<int>(text.size())) {
            Replacing(key);
            ReadText();
        }
    } else if (!separator.empty() && key == separator[0]) {
        SetSelStart(std::max(static_cast<int>(text.size()) - decimalDigits_, 0));
    }
    // Every character except Tab is used up here, so the inherited edit cannot insert it a second
    // time.
    key = 0;
}

// Builds the changed text in a local copy and stores it only after the length and limit checks. A
// refused digit therefore leaves text and caret as they were.
void TOvelNumericEdit::Replacing(char32_t digit)
{
    HX_ASSERT(IsDigit(digit), "Invalid Keypress in ReplaceSelection");
    std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    int start = std::clamp(GetSelStart(), 0, static_cast<int>(text.size()));
    const int end = std::clamp(start + GetSelLength(), start, static_cast<int>(text.size()));
    if (start == 1 && !text.empty() && text[0] == U'0') start = 0;  // the lone zero is overwritten
    if (start != end) text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    ++start;
    text.insert(static_cast<size_t>(start - 1), 1, digit);
    size_t separatorAt = text.find(separator);
    if (separatorAt == std::u32string::npos) {
        text.insert(static_cast<size_t>(start), separator);
        separatorAt = static_cast<size_t>(start);
    }
    // Typing 5 at position 3 of "12.00" first gives "12.500"; the step below then removes the
    // digit after the new one, leaving "12.50".
    PadDecimals(text, separatorAt, separator.size(), decimalDigits_);
    // Typing in the decimals overwrites.
    if (end >= static_cast<int>(separatorAt) + 1 && static_cast<size_t>(end) + 1 < text.size())
        text.erase(static_cast<size_t>(end) + 1, 1);
    // Counts characters, not digits: with the defaults 7 + 2 + 1 = 10, so "1234567.00" just fits.
    // A minus sign takes up one of these places.
    if (static_cast<int>(text.size()) > precision_ + decimalDigits_ + static_cast<int>(separator.size())) {
        ui::Beep();
        return;
    }
    const TDecimalAmount number = NumberOf(text);
    // The limits apply to typed digits only; SetValue, SetAsString and deleting do not check them.
    // A number equal to a limit is accepted.
    if ((!IsZero(maxValue_) && maxValue_ < number) || (!IsZero(minValue_) && number < minValue_)) {
        ui::Beep();
        return;
    }
    SetText(Utf8(text));
    SetSelStart(start);
}

// --- TOvelPercentEdit ---------------------------------------------------------

TOvelPercentEdit::TOvelPercentEdit(ui::TComponent* owner) : TOvelNumericEdit(owner)
{
    SetMaxValue(TDecimalAmount{100, 0});
    // The base constructor has already formatted the text, but virtual calls made there do not
    // reach this class. Formatting again adds the suffix.
    Redisplay();
}

std::string TOvelPercentEdit::FormatText(bool focused, const std::string& pattern, const TDecimalAmount& value)
{
    return TOvelNumericEdit::FormatText(focused, focused ? pattern : pattern + " %", value);
}

}  // namespace halvex
