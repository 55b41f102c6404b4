/*
 * Keeps an edit field's text a valid amount while it is typed or pasted, and converts between that
 * text and a decimal value. KeyPress and the paste handler both work out the text that would
 * result, test it with IsAmountText and the length limit, and let the change through only if it
 * passes; otherwise Refuse explains why. AmountRefusal is a separate check on the finished value,
 * for amounts that are valid text but too small to record.
 */
#include "offline/amount_edit.h"

#include <algorithm>

#include "offline/dialog_layout.h"
#include "offline/transaction_texts.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"
#include "utilities/utf8.h"

namespace halvex::tarvik {

namespace {

// Enough digits for any amount a desk takes, and few enough that its
// hundredths always fit.
constexpr int kAmountLength = 15;

// Asked for at each use and not stored, so typing, reading and messages follow the current
// setting.
char Separator() { return FormatSettings().DecimalSeparator; }

}  // namespace

// Judges a text still being typed, so "", "-" and a lone separator pass. With "," as separator
// "12,5" passes, but "12,5,0" fails at the second comma and "1-2" at the misplaced sign.
bool IsAmountText(const std::string& text, char separator) {
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0) continue;
        if (c == separator && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

TDecimalAmount AmountOfText(const std::string& text, char separator) {
    // Requiring a digit here also means the text is not empty once the sign is gone, which front()
    // and back() below depend on.
    if (!IsAmountText(text, separator) || std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), separator, '.');
    const bool negative = !plain.empty() && plain[0] == '-';
    // The sign comes off first so that a leading point can be seen, and goes back on after
    // parsing. "-,5" becomes ".5", then "0.5", and its digits are negated; "12," becomes "12".
    if (negative) plain.erase(0, 1);
    if (plain.front() == '.') plain.insert(0, 1, '0');
    if (plain.back() == '.') plain.pop_back();
    TDecimalAmount amount = TDecimalAmount::Parse(plain);
    if (negative) amount.Digits = -amount.Digits;
    return amount;
}

namespace {

// Said when a key or a paste is refused: a beep alone lets "12,50" pass as
// 1250 unseen.
void Refuse(TAmountEdit& edit, const std::string& why) {
    ui::Beep();
    MessageFromWindow(edit, why, ui::TMsgDlgType::mtError);
    // What follows the refused key replaces the field: a correction typed
    // after the message must not join what was there.
    edit.SelectAll();
}

std::string NotAnAmount(const std::string& typed) {
    const std::string separator(1, Separator());
    return "\"" + typed + "\" is not part of an amount. Type the amount in digits, with \"" + separator +
           "\" before the hundredths and \"-\" first for a refund, for example 12" + separator + "50.";
}

std::string TooLong() {
    return "An amount has at most " + std::to_string(kAmountLength) + " characters.";
}

}  // namespace

std::string AmountRefusal(const TDecimalAmount& amount) {
    // Catches a value such as 0.001, which is not zero but comes to no hundredths. A true zero
    // passes.
    if (amount.Digits != 0 && AmountInHundredths(amount) == 0)
        return AmountDisplay(amount) + " is less than one hundredth and cannot be recorded.";
    return {};
}

TAmountEdit::TAmountEdit(ui::TComponent* owner) : TEdit(owner) {
    SetAlignment(ui::TAlignment::taRightJustify);
    SetText("0");
    OnPaste = [this](ui::TObject*, const std::string& pasted) {
        std::string text = GetText();
        // Start and length are clamped to the text because std::string::replace throws when the
        // start lies past the end.
        const size_t start = std::min<size_t>(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
        text.replace(start, std::min<size_t>(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start),
                     pasted);
        // Tests the whole resulting text and not just the pasted part: "-5" is an amount, but not
        // when pasted after "12".
        if (!IsAmountText(text, Separator()))
            Refuse(*this, "\"" + pasted + "\" is not an amount.");
        else if (static_cast<int>(text.size()) > kAmountLength)
            Refuse(*this, TooLong());
        else
            SetSelText(pasted);
    };
}

TDecimalAmount TAmountEdit::GetAmount() const { return AmountOfText(GetText(), Separator()); }

void TAmountEdit::SetAmount(const TDecimalAmount& amount) { SetText(AmountDisplay(amount)); }

void TAmountEdit::KeyPress(char32_t& key) {
    // The base class sees the key first; one it has set to 0 is already dealt with and is left
    // alone.
    TEdit::KeyPress(key);
    // Backspace and the other control keys edit as usual.
    if (key == 0 || key < 0x20) return;
    std::string text = GetText();
    const size_t start = std::min<size_t>(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
    const size_t length = std::min<size_t>(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start);
    // A key below 0x80 fits in one char. Others are not inserted, as the next condition refuses
    // them anyway.
    if (key < 0x80) text.replace(start, length, 1, static_cast<char>(key));
    if (key >= 0x80 || !IsAmountText(text, Separator())) {
        // The character is copied for the message before key is cleared; clearing it keeps the
        // refused key out of the field.
        std::string typed;
        AppendUTF8(typed, key);
        key = 0;
        Refuse(*this, NotAnAmount(typed));
    } else if (static_cast<int>(text.size()) > kAmountLength) {
        key = 0;
        Refuse(*this, TooLong());
    }
}

}  // namespace halvex::tarvik
