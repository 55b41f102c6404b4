#pragma once
// Single-line edits for plain decimal numbers (quantities, rates, counts)
// with a fixed number of decimals, and for percentages (at most 100, shown
// with " %" while unfocused). They use the locale's decimal separator and no
// currency format; their keys follow the currency edit's pattern, except
// that a digit typed with nothing selected is inserted, too many integer
// digits and values beyond the limits are refused with a beep, "-" does
// nothing and the separator key only moves the caret.
//
// Values are exact decimals (TDecimalAmount).

#include <cstdint>
#include <string>

#include "platform/ui/std_ctrls.h"
#include "utilities/int_unit.h"

namespace halvex {

class TOvelNumericEdit : public ui::TEdit {
public:
    explicit TOvelNumericEdit(ui::TComponent* owner);

    int GetDecimalDigits() const { return decimalDigits_; }
    // A negative value is ignored.
    void SetDecimalDigits(int digits);
    // 0: no limit for typed digits.
    TDecimalAmount GetMaxValue() const { return maxValue_; }
    void SetMaxValue(const TDecimalAmount& value) { maxValue_ = value; }
    TDecimalAmount GetMinValue() const { return minValue_; }
    void SetMinValue(const TDecimalAmount& value) { minValue_ = value; }
    // Integer digits allowed while typing.
    int GetPrecision() const { return precision_; }
    void SetPrecision(int precision);
    // Reading reads the text back first.
    TDecimalAmount GetValue();
    void SetValue(const TDecimalAmount& value);
    // Value truncated toward zero; ERangeError outside the 32-bit range.
    std::int32_t GetAsInteger();
    void SetAsInteger(std::int32_t value);
    // While focused the text as typed, else the formatted value.
    std::string GetAsString();
    // EConvertError for a text that is no number.
    void SetAsString(const std::string& text);

    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void DoEnter() override;
    void DoExit() override;

    // The value's text by a pattern of "0" digit places, "." for the decimal
    // point and literal text after them.
    virtual std::string FormatText(bool focused, const std::string& pattern, const TDecimalAmount& value);
    void Redisplay();
    void ReadText();

private:
    std::string Pattern() const;
    std::u32string Separator() const;
    void Deleting(ui::TKey key);
    void Replacing(char32_t digit);
    // The number a text holds, as reading back takes it.
    TDecimalAmount NumberOf(const std::u32string& text) const;

    int decimalDigits_ = 2;
    TDecimalAmount maxValue_;
    TDecimalAmount minValue_;
    int precision_ = 7;
    TDecimalAmount value_;
    TDecimalAmount previousValue_;
};

class TOvelPercentEdit : public TOvelNumericEdit {
public:
    explicit TOvelPercentEdit(ui::TComponent* owner);
    std::string FormatText(bool focused, const std::string& pattern, const TDecimalAmount& value) override;
};

}  // namespace halvex
