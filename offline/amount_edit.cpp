#include "offline/amount_edit.h"

#include <algorithm>

#include "offline/transaction_texts.h"
#include "platform/ui/forms.h"
#include "utilities/date_time.h"

namespace halvex::tarvik {

namespace {

// Enough digits for any amount a desk takes, and few enough that its
// hundredths always fit.
constexpr int kAmountLength = 15;

char Separator() { return FormatSettings().DecimalSeparator; }

}  // namespace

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
    if (!IsAmountText(text, separator) || std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), separator, '.');
    const bool negative = !plain.empty() && plain[0] == '-';
    if (negative) plain.erase(0, 1);
    if (plain.front() == '.') plain.insert(0, 1, '0');
    if (plain.back() == '.') plain.pop_back();
    TDecimalAmount amount = TDecimalAmount::Parse(plain);
    if (negative) amount.Digits = -amount.Digits;
    return amount;
}

TAmountEdit::TAmountEdit(ui::TComponent* owner) : TEdit(owner) {
    SetMaxLength(kAmountLength);
    SetAlignment(ui::TAlignment::taRightJustify);
    SetText("0");
    OnPaste = [this](ui::TObject*, const std::string& pasted) {
        std::string text = GetText();
        const size_t start = std::min<size_t>(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
        text.replace(start, std::min<size_t>(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start),
                     pasted);
        if (IsAmountText(text, Separator()) && static_cast<int>(text.size()) <= kAmountLength) {
            SetSelText(pasted);
        } else {
            ui::Beep();
        }
    };
}

TDecimalAmount TAmountEdit::GetAmount() const { return AmountOfText(GetText(), Separator()); }

void TAmountEdit::SetAmount(const TDecimalAmount& amount) { SetText(AmountDisplay(amount)); }

void TAmountEdit::KeyPress(char32_t& key) {
    TEdit::KeyPress(key);
    // Backspace and the other control keys edit as usual.
    if (key == 0 || key < 0x20) return;
    std::string text = GetText();
    const size_t start = std::min<size_t>(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
    const size_t length = std::min<size_t>(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start);
    if (key < 0x80) text.replace(start, length, 1, static_cast<char>(key));
    if (key >= 0x80 || !IsAmountText(text, Separator())) {
        key = 0;
        ui::Beep();
    }
}

}  // namespace halvex::tarvik
