/*
 * Turns keystrokes into a fixed-point amount and shows it in the layout of a currency format. The
 * amount lives in value_: Redisplay writes it into the text and ReadText takes it back through
 * ReadAmount and ParseFixed, while writing_ keeps the first from triggering the second. KeyDown
 * and KeyPress edit the text themselves and clear the keys they handle. The format is borrowed
 * from the controller, so format_ must be renewed or dropped whenever the controller or its list
 * changes. The hint converts value_ to the default currency with MultiplyFixed.
 */
#include "components/currency_edit.h"

#include <algorithm>
#include <limits>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "utilities/exceptions.h"
#include "utilities/utf8.h"

namespace halvex {

// --- amount_text -------------------------------------------------------------

namespace amount_text {

// Editing works on whole characters, because carets and erasures counted in bytes could split a
// "€".
std::u32string Chars(const std::string& text)
{
    return UTF8ToUTF32(text);
}

std::string Utf8(const std::u32string& chars)
{
    return UTF32ToUTF8(chars);
}

// Reads an optional sign, digits and one point into an integer scaled by 10^scale. ".5" and "5."
// are accepted, but a lone point, blanks or other characters are not. The scale must not be
// negative. On failure value keeps its old content.
bool ParseFixed(const std::u32string& text, int scale, std::int64_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) negative = text[i++] == U'-';
    std::string whole;
    std::string fraction;
    while (i < text.size() && text[i] >= U'0' && text[i] <= U'9') whole += static_cast<char>(text[i++]);
    if (i < text.size() && text[i] == U'.') {
        ++i;
        while (i < text.size() && text[i] >= U'0' && text[i] <= U'9') fraction += static_cast<char>(text[i++]);
    }
    if (i != text.size() || (whole.empty() && fraction.empty())) return false;
    // Digits beyond the scale only decide the rounding.
    const bool roundUp = static_cast<int>(fraction.size()) > scale && fraction[static_cast<size_t>(scale)] >= '5';
    // Fills a short fraction with zeros and cuts a long one: at scale 4, "5" becomes "5000" and
    // "23456" becomes "2345", with the 6 rounding it up to 2346.
    fraction.resize(static_cast<size_t>(scale), '0');
    // This is 2^63, the magnitude of the smallest int64, which is one more than the largest
    // positive value.
    constexpr unsigned __int128 limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + 1;
    unsigned __int128 magnitude = 0;
    for (char c : whole + fraction) {
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        // Stopping here keeps a very long row of digits from overflowing the 128-bit sum too.
        if (magnitude > limit) return false;
    }
    if (roundUp) ++magnitude;
    // Checked again because rounding up can step over the limit. The limit itself is valid for
    // negative numbers alone.
    if (magnitude > limit || (!negative && magnitude == limit)) return false;
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Computes value * Digits / 10^Scale, rounded half away from zero: 120000 (12.00) times 108 with
// scale 2 gives 129600 (12.96). Returns false and leaves result alone if the scale is too large or
// the outcome does not fit.
bool MultiplyFixed(std::int64_t value, const TDecimalAmount& factor, std::int64_t& result)
{
    // Widened before multiplying, since the product can exceed 64 bits long before the division
    // brings it back.
    __int128 product = static_cast<__int128>(value) * factor.Digits;
    __int128 divisor = 1;
    for (int i = 0; i < factor.Scale; ++i) {
        divisor *= 10;
        // Lets scales up to 19 through and stops at 20, well before the divisor could overflow.
        if (divisor > static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) * 10) return false;
    }
    // Rounding works on the magnitude, so that -0.5 and 0.5 units round alike, away from zero.
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 quotient = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor) ++quotient;
    if (product < 0) quotient = -quotient;
    if (quotient > std::numeric_limits<std::int64_t>::max() || quotient < std::numeric_limits<std::int64_t>::min())
        return false;
    result = static_cast<std::int64_t>(quotient);
    return true;
}

}  // namespace amount_text

namespace {

using amount_text::Chars;
using amount_text::Utf8;

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Includes the no-break and narrow no-break spaces, which often group digits or set off a symbol.
bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U'\u202F' || c == U'\t';
}

// Inserts zeros after the digits that follow the separator at `at` until D
// of them follow it (a symbol after the number stays after them).
void PadDecimals(std::u32string& text, size_t at, size_t separatorLength, int digits)
{
    // With two digits wanted, "12,5 €" becomes "12,50 €". Surplus decimals are not cut here.
    size_t end = at + separatorLength;
    while (end < text.size() && IsDigit(text[end])) ++end;
    const size_t have = end - at - separatorLength;
    if (have < static_cast<size_t>(digits)) text.insert(end, static_cast<size_t>(digits) - have, U'0');
}

// The position of a caret in the text once every occurrence of `symbol` is
// taken out.
size_t WithoutSymbol(const std::u32string& text, const std::u32string& symbol, size_t caret)
{
    if (symbol.empty()) return caret;
    size_t removed = 0;
    // A caret inside a symbol loses just the part before it and lands where the symbol began: with
    // "kr12", caret 1 becomes 0 and caret 3 becomes 1.
    for (size_t at = text.find(symbol); at != std::u32string::npos && at < caret; at = text.find(symbol, at + symbol.size()))
        removed += std::min(symbol.size(), caret - at);
    return caret - removed;
}

}  // namespace

namespace amount_text {

// Brings a shown text down to plain digits and a point: thousands separators go first, then the
// decimal separator and the symbol are dealt with, then signs and blanks. Without a format only
// signs and blanks are stripped. On failure amount is left as it was.
bool ReadAmount(const std::string& shown, const TCurrencyFormat* format, TCurrencyAmount& amount)
{
    std::u32string text = Chars(shown);
    if (format) {
        const std::u32string thousands = Chars(format->GetThousandSeparator());
        const std::u32string separator = Chars(format->GetDecimalSeparator());
        // A point with at most the currency's decimals after it is the
        // decimal point in every format: "5.00" in euros is five, not 500.
        if (!separator.empty() && separator != U"." && text.find(separator) == std::u32string::npos) {
            const size_t point = text.rfind(U'.');
            if (point != std::u32string::npos) {
                // In euros with two decimals, "5.00" has two digits behind the point and becomes
                // "5,00". "1.234" has three, so its point stays and is removed as a thousands
                // separator.
                const auto after = std::count_if(text.begin() + static_cast<std::ptrdiff_t>(point) + 1, text.end(), IsDigit);
                if (after <= format->GetDecimalDigits()) text.replace(point, 1, separator);
            }
        }
        if (!thousands.empty()) {
            // Searches from the start each time, because erasing shifts the positions behind it.
            for (size_t at = text.find(thousands); at != std::u32string::npos; at = text.find(thousands)) {
                // With one character for both roles, the digits behind it decide. In "1.234.50"
                // grouped by three, five digits follow the first point, so it goes; two follow the
                // second, so it stays.
                if (thousands == separator) {
                    const auto digits = std::count_if(text.begin() + static_cast<std::ptrdiff_t>(at + thousands.size()),
                                                      text.end(), IsDigit);
                    if (digits < format->GetGroupingSize()) break;  // the decimal separator
                }
                text.erase(at, thousands.size());
            }
        }
        // Both found before either changes.
        const std::u32string symbol = Chars(format->GetCurrencySymbol());
        const size_t separatorAt = separator.empty() ? std::u32string::npos : text.find(separator);
        const size_t symbolAt = symbol.empty() ? std::u32string::npos : text.find(symbol);
        auto replaceSeparator = [&] {
            if (separatorAt != std::u32string::npos) text.replace(separatorAt, separator.size(), U".");
        };
        auto removeSymbol = [&] {
            if (symbolAt != std::u32string::npos) text.erase(symbolAt, symbol.size());
        };
        // The later of the two is changed first. Changing the earlier one could shift the text and
        // make the other position wrong.
        if (separatorAt != std::u32string::npos && symbolAt != std::u32string::npos && symbolAt > separatorAt) {
            removeSymbol();
            replaceSeparator();
        } else {
            replaceSeparator();
            removeSymbol();
        }
    }
    // The layout's own negative forms read back: a minus anywhere or
    // parentheses make the amount negative.
    bool negative = false;
    std::u32string number;
    for (char32_t c : text) {
        if (c == U'-' || c == U'(' || c == U')') negative = true;
        else if (!IsBlank(c)) number += c;
    }
    std::int64_t value = 0;
    if (!amount_text::ParseFixed(number, CurrencyAmountScale, value)) return false;
    // The minus was taken out above, so value is not negative here and its negation cannot
    // overflow.
    amount = negative ? -value : value;
    return true;
}

}  // namespace amount_text

// --- TOvelCurrencyEdit --------------------------------------------------------

TOvelCurrencyEdit::TOvelCurrencyEdit(ui::TComponent* owner) : ui::TEdit(owner)
{
    SetAlignment(ui::TAlignment::taRightJustify);
    SetShowHint(true);
    button_ = new ui::TButton(this);
    // Tab moves on to the next control instead of stopping at the button.
    button_->SetTabStop(false);
    button_->OnClick = [this](TObject*) { ButtonClick(); };
    // Width 0 keeps the button out of view until SetShowButton gives it room.
    SetInnerControl(button_, 0);
    menu_ = new ui::TPopupMenu(this);
    Redisplay();
}

TOvelCurrencyEdit::~TOvelCurrencyEdit()
{
    // Detached as writing nullptr does, without a redisplay: the window's
    // handlers may reach controls that are gone already.
    going_ = true;
    // Takes this edit off the controller's client list. Redisplay and RebuildMenu, which it also
    // calls, return at once because going_ is set.
    SetController(nullptr);
    // The handler captures this edit, so it must not fire once the edit's own part is destroyed.
    if (button_) button_->OnClick = nullptr;
}

// Leaves the old controller completely before joining the new one, so the edit is registered with
// one at a time.
void TOvelCurrencyEdit::SetController(TCurrencyController* controller)
{
    if (controller == controller_) return;
    if (controller_) {
        controller_->RemoveClient(this);
        RemoveFreeNotification(controller_);
    }
    controller_ = controller;
    if (controller_) {
        FreeNotification(controller_);
        controller_->AddClient(this);
    }
    // The code is still read from the old format here, so the new controller is asked for the same
    // currency. Without an old format the code is empty, which leads to the default. The old
    // controller must therefore still exist at this point.
    format_ = controller_ ? controller_->FindFormat(GetCurrencyCode()) : nullptr;
    if (format_ && button_->GetCaption().empty()) button_->SetCaption(format_->GetCurrencyCode());
    Redisplay();
    RebuildMenu();
}

void TOvelCurrencyEdit::Notification(ui::TComponent* component, ui::TOperation operation)
{
    ui::TEdit::Notification(component, operation);
    if (operation == ui::TOperation::opRemove && component == controller_) {
        // The formats go with their controller, so both pointers are cleared together. The text
        // stays as it was shown.
        controller_ = nullptr;
        format_ = nullptr;
    }
}

std::string TOvelCurrencyEdit::GetCurrencyCode() const
{
    return format_ ? format_->GetCurrencyCode() : std::string();
}

// Changes the layout, not the amount: 12.50 stays 12.50 in the new currency. Without a controller
// the call does nothing.
void TOvelCurrencyEdit::SetCurrencyCode(const std::string& code)
{
    if (!controller_) return;
    format_ = controller_->FindFormat(code);
    button_->SetCaption(format_ ? code : std::string());
    Redisplay();
}

void TOvelCurrencyEdit::SetShowButton(bool show)
{
    showButton_ = show;
    SetInnerControl(button_, show ? ButtonWidth : 0);
}

void TOvelCurrencyEdit::SetValue(TCurrencyAmount value)
{
    value_ = value;
    Redisplay();
}

void TOvelCurrencyEdit::SetUseAltConversionFactor(bool use)
{
    useAltConversionFactor_ = use;
    UpdateHint();
}

// The format stays, but the hint names the default currency, and Redisplay renews it too.
void TOvelCurrencyEdit::DefaultCurrencyChanged(TCurrencyController*)
{
    Redisplay();
}

void TOvelCurrencyEdit::FormatChanged(TCurrencyController*, const std::string& currencyCode)
{
    if (format_ && format_->GetCurrencyCode() == currencyCode) Redisplay();
}

// The list may have lost the format that format_ points to, so it is looked up anew without
// reading the old one. The empty code means that the edit goes back to the default currency.
void TOvelCurrencyEdit::ControllerChanged(TCurrencyController* sender)
{
    RebuildMenu();
    format_ = sender ? sender->FindFormat("") : nullptr;
    // Must come after the new lookup, because GetCurrencyCode reads through format_.
    button_->SetCaption(GetCurrencyCode());
    Redisplay();
}

void TOvelCurrencyEdit::RebuildMenu()
{
    if (going_) return;
    // Old entries are freed from the last to the first, so the indexes of the remaining ones hold.
    ui::TMenuItem* root = menu_->GetItems();
    while (root->GetCount() > 0) ui::TComponent::Free(root->GetItem(root->GetCount() - 1));
    if (!controller_) return;
    const TCurrencyFormats& formats = controller_->GetFormats();
    for (int i = 0; i < formats.GetCount(); ++i) {
        const TCurrencyFormat* format = formats.GetItem(i);
        ui::TMenuItem* item = root->AddItem(format->GetDescription() + "\t" + format->GetCurrencyCode(), i);
        item->OnClick = [this](TObject* sender) {
            // The tag is the index from when the menu was built, so it is checked against the
            // present list at the click.
            const auto index = static_cast<ui::TMenuItem*>(sender)->GetTag();
            if (controller_ && index >= 0 && index < controller_->GetFormats().GetCount())
                SetCurrencyCode(controller_->GetFormats().GetItem(static_cast<int>(index))->GetCurrencyCode());
        };
    }
}

// Writes value_ into the text in the format's layout, or "0.00" without a format whatever value_
// is. It does nothing while the edit is being destroyed.
void TOvelCurrencyEdit::Redisplay()
{
    if (going_ || IsDestroying()) return;
    // Without this flag, Change would read the formatted text back, and value_ would lose the
    // decimals that the text leaves out.
    writing_ = true;
    try {
        SetText(format_ ? format_->FormatValue(GetCurrencyCode(), value_) : std::string("0.00"));
    } catch (...) {
        // A flag left set after an exception would keep later typing from being read.
        writing_ = false;
        throw;
    }
    writing_ = false;
    UpdateHint();
}

void TOvelCurrencyEdit::ReadText()
{
    // A text that reads as no amount is none.
    if (!amount_text::ReadAmount(GetText(), format_, value_)) value_ = 0;
    UpdateHint();
}

void TOvelCurrencyEdit::UpdateHint()
{
    std::string hint;
    if (controller_ && format_) {
        // An alternative factor with zero digits, as in a new format, counts as not given, and the
        // normal one applies.
        const TDecimalAmount alternative = format_->GetAltConversionFactor();
        const TDecimalAmount factor =
            useAltConversionFactor_ && alternative.Digits > 0 ? alternative : format_->GetConversionFactor();
        TCurrencyAmount home = 0;
        // If the converted amount does not fit, the hint stays empty.
        if (amount_text::MultiplyFixed(value_, factor, home)) {
            const std::string& code = controller_->GetDefaultCurrency();
            hint = controller_->GetHomeCurrencyLabel() + " " + controller_->FormatAmount(code, home) + " " + code;
        }
    }
    // Compared first because this also runs on each mouse move, mostly without a change.
    if (hint != GetHint()) SetHint(hint);
}

void TOvelCurrencyEdit::MouseMove(ui::TShiftState shift, int x, int y)
{
    // Conversion factors can change without a report to clients, so the hint is worked out again
    // when it may be about to show.
    UpdateHint();
    ui::TEdit::MouseMove(shift, x, y);
}

void TOvelCurrencyEdit::DoEnter()
{
    entered_ = true;
    // Kept for Escape, which returns to this amount.
    previousValue_ = value_;
    Redisplay();
    // Comes after Redisplay, since the selection has to cover the new text.
    SelectAll();
    ui::TEdit::DoEnter();
}

void TOvelCurrencyEdit::DoExit()
{
    entered_ = false;
    // Reading and then writing brings the text into its full layout: "12,5" becomes "12,50 €". The
    // base class is called last, so its exit handling meets the finished text.
    ReadText();
    Redisplay();
    ui::TEdit::DoExit();
}

void TOvelCurrencyEdit::Change()
{
    // The amount is read before the base class runs, so change handlers see it up to date.
    if (!writing_) ReadText();
    ui::TEdit::Change();
}

void TOvelCurrencyEdit::ButtonClick()
{
    // Taking the focus first records the amount for Escape, even if the edit turns out to be
    // read-only and no menu opens.
    if (!Focused()) SetFocus();
    if (GetReadOnly()) return;
    ReadText();
    const ui::TPoint at = ClientToScreen(ui::TPoint{GetWidth(), GetHeight()});
    menu_->SetPopupComponent(this);
    menu_->Popup(at.X, at.Y);
}

std::u32string TOvelCurrencyEdit::Separator() const
{
    return format_ ? Chars(format_->GetDecimalSeparator()) : std::u32string();
}

std::u32string TOvelCurrencyEdit::Symbol() const
{
    return format_ ? Chars(format_->GetCurrencySymbol()) : std::u32string();
}

int TOvelCurrencyEdit::DecimalDigits() const
{
    return format_ ? format_->GetDecimalDigits() : 0;
}

// Sets the text without writing_, so a change counts as typing and is read into value_. The caret
// is held within the new text.
void TOvelCurrencyEdit::ShowText(const std::u32string& text, int caret)
{
    SetText(Utf8(text));
    SetSelStart(std::clamp(caret, 0, static_cast<int>(text.size())));
}

void TOvelCurrencyEdit::KeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // The focus a window gives as it maps comes without an enter: the first
    // key enters then, so typing starts over the whole text.
    if (!entered_ && Focused()) DoEnter();
    ui::TEdit::KeyDown(key, shift);
    // The base class clears a key that was dealt with already, and such a key must not edit a
    // second time.
    if (!key || !format_ || GetReadOnly()) return;
    const std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    const size_t separatorAt = separator.empty() ? std::u32string::npos : text.rfind(separator);
    const int start = GetSelStart();
    const bool selected = GetSelLength() > 0;
    switch (key) {
    case ui::vk::Delete:
        // Delete in front of the separator steps over it, so the whole and the decimal part cannot
        // run together. Backspace behind it does the same to the left.
        if (!selected && separatorAt != std::u32string::npos && start == static_cast<int>(separatorAt))
            SetSelStart(start + static_cast<int>(separator.size()));  // over the separator
        else
            Deleting(key);
        key = 0;
        break;
    case ui::vk::Back:
        if (!selected && separatorAt != std::u32string::npos &&
            start == static_cast<int>(separatorAt + separator.size()))
            SetSelStart(static_cast<int>(separatorAt));  // back over the separator
        else
            Deleting(key);
        // Clearing the key keeps the base class from deleting again.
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

// Removes the selection or one character and then repairs the number. Backspace behind the 5 in
// "12,50" leaves "12,0", which is padded to "12,00" with the caret behind the separator.
void TOvelCurrencyEdit::Deleting(ui::TKey key)
{
    HX_ASSERT(key == ui::vk::Back || key == ui::vk::Delete, "Assertion failure");
    std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    const int digits = DecimalDigits();
    int start = std::clamp(GetSelStart(), 0, static_cast<int>(text.size()));
    const int end = std::clamp(start + GetSelLength(), start, static_cast<int>(text.size()));
    if (key == ui::vk::Back && end == start) {
        if (start > 0) {
            text.erase(static_cast<size_t>(start - 1), 1);
            --start;
        }
    } else {
        // Delete without a selection takes one character; at the end of the text nothing is there
        // to take.
        text.erase(static_cast<size_t>(start), static_cast<size_t>(std::max(end - start, 1)));
    }
    size_t separatorAt = separator.empty() ? std::u32string::npos : text.rfind(separator);
    // A selection can take the separator along. Deleting all of "12,50 €" leaves nothing, then
    // ",", then "0,", and padding makes it "0,00". The symbol returns with the next Redisplay.
    if (separatorAt == std::u32string::npos && !separator.empty()) {
        text.insert(static_cast<size_t>(start), separator);
        separatorAt = static_cast<size_t>(start);
    }
    if (separatorAt == 0 && !separator.empty()) {
        text.insert(0, 1, U'0');
        ++start;
        ++separatorAt;
    }
    if (separatorAt != std::u32string::npos) PadDecimals(text, separatorAt, separator.size(), digits);
    ShowText(text, start);
    ReadText();
}

void TOvelCurrencyEdit::KeyPress(char32_t& key)
{
    if (!format_ || GetReadOnly()) {
        ui::TEdit::KeyPress(key);
        return;
    }
    // Runs first, so that a key handler can change the key or clear it.
    ui::TEdit::KeyPress(key);
    if (!key || key == U'\t') return;  // Tab moves the focus on
    const std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    if (IsDigit(key)) {
        // With nothing selected and the caret at the very end, behind the last decimal or the
        // symbol, a digit is ignored.
        if (GetSelLength() > 0 || GetSelStart() < static_cast<int>(text.size())) TypeDigit(key);
    } else if (!separator.empty() && (key == separator[0] || key == U'.')) {
        // The point key is the decimal separator whatever the format's is.
        if (format_->GetCurrencyFormat() == 1) {
            TypeSeparator();
        } else {
            // Moves the caret behind the separator that is already there: in "12,50 €" it goes to
            // 3, and the next digit overwrites the decimals.
            const size_t at = text.rfind(separator);
            SetSelStart(at == std::u32string::npos ? static_cast<int>(text.size()) - DecimalDigits()
                                                   : static_cast<int>(at + separator.size()));
        }
    } else if (key == U'-') {
        ToggleSign();
    }
    ReadText();
    // The key is cleared whatever it was, so letters and other signs do not enter the text.
    key = 0;
}

// Puts a digit at the caret and rebuilds the number around it. Without a selection everything
// behind the caret is replaced: 9 typed at caret 1 of "123,45" gives "19,00". The symbol is left
// out until the next Redisplay.
void TOvelCurrencyEdit::TypeDigit(char32_t digit)
{
    HX_ASSERT(IsDigit(digit), "Assertion failure");
    const std::u32string shown = Chars(GetText());
    const std::u32string symbol = Symbol();
    const std::u32string separator = Separator();
    const int digits = DecimalDigits();
    // The caret and the selection in the text without the symbol.
    std::u32string text;
    for (size_t i = 0; i < shown.size();) {
        if (!symbol.empty() && shown.compare(i, symbol.size(), symbol) == 0) {
            i += symbol.size();
            continue;
        }
        text += shown[i++];
    }
    const int selStart = std::clamp(GetSelStart(), 0, static_cast<int>(shown.size()));
    const int selEnd = std::clamp(selStart + GetSelLength(), selStart, static_cast<int>(shown.size()));
    int start = static_cast<int>(WithoutSymbol(shown, symbol, static_cast<size_t>(selStart)));
    int end = selEnd == selStart ? static_cast<int>(text.size())
                                 : static_cast<int>(WithoutSymbol(shown, symbol, static_cast<size_t>(selEnd)));
    // A 5 typed behind the zero of "0,00" thus gives "5,00" and not "05,00".
    if (start == 1 && !text.empty() && text[0] == U'0') start = 0;  // a lone leading zero is overwritten
    if (start != end) text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    ++start;
    text.insert(static_cast<size_t>(start - 1), 1, digit);
    size_t separatorAt = separator.empty() ? std::u32string::npos : text.rfind(separator);
    // Cutting off the rest usually takes the separator along, so it is put back right behind the
    // new digit.
    if (separatorAt == std::u32string::npos && !separator.empty()) {
        text.insert(static_cast<size_t>(start), separator);
        separatorAt = static_cast<size_t>(start);
    }
    if (separatorAt != std::u32string::npos) {
        PadDecimals(text, separatorAt, separator.size(), digits);
        // With a selection inside the decimals, their count stays.
        if (end >= static_cast<int>(separatorAt) + 1 && static_cast<size_t>(end) + 1 < text.size())
            text.erase(static_cast<size_t>(end) + 1, 1);
    }
    // An amount with more integer digits than Precision would leave the range.
    const size_t integerEnd = separatorAt == std::u32string::npos ? text.size() : separatorAt;
    // Counts digits alone, so grouping separators do not use up the precision. A refused digit
    // leaves the old text and caret in place.
    if (std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(integerEnd), IsDigit) > precision_) {
        ui::Beep();
        return;
    }
    ShowText(text, start);
}

// Used for the layout with the symbol directly behind the number. Without a selection the caret
// moves one place on. With all of "12.50$" selected, the text becomes ".00" with the caret at 1.
void TOvelCurrencyEdit::TypeSeparator()
{
    std::u32string text = Chars(GetText());
    const std::u32string separator = Separator();
    const int digits = DecimalDigits();
    int start = std::clamp(GetSelStart(), 0, static_cast<int>(text.size()));
    const int end = std::clamp(start + GetSelLength(), start, static_cast<int>(text.size()));
    if (start == end) {
        SetSelStart(std::min(start + 1, static_cast<int>(text.size())));
        return;
    }
    if (start == 1 && !text.empty() && text[0] == U'0') start = 0;
    text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start) + Symbol().size());
    ++start;
    text.insert(static_cast<size_t>(start - 1), separator);
    // The search succeeds because the separator was inserted just above; KeyPress calls this with
    // a separator that is not empty.
    const size_t separatorAt = text.find(separator);
    PadDecimals(text, separatorAt, separator.size(), digits);
    if (end >= static_cast<int>(separatorAt) + 1 && static_cast<size_t>(end) + 1 < text.size())
        text.erase(static_cast<size_t>(end) + 1, 1);
    // The length allows for the integer digits, the separator and the decimals. A longer text is
    // dropped and the old one stays.
    if (static_cast<int>(text.size()) <= digits + precision_ + 1) ShowText(text, start);
}

// Removes whatever marks the amount as negative, or puts a minus in front. "(12,50 €)" with caret
// 3 becomes "12,50 €" with caret 2, since one mark stood before it. The format's own negative form
// returns with the next Redisplay.
void TOvelCurrencyEdit::ToggleSign()
{
    std::u32string text = Chars(GetText());
    const int caret = GetSelStart();
    const auto marks = [](char32_t c) { return c == U'-' || c == U'(' || c == U')'; };
    if (std::any_of(text.begin(), text.end(), marks)) {
        std::u32string plain;
        int removedBefore = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (marks(text[i])) {
                if (static_cast<int>(i) < caret) ++removedBefore;
                continue;
            }
            plain += text[i];
        }
        ShowText(plain, caret - removedBefore);
    } else {
        ShowText(U"-" + text, caret + 1);
    }
}

}  // namespace halvex
