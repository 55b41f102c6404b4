#pragma once
// Tarvik's amount field: the amount as typed, a decimal number with an
// optional minus sign and the locale's decimal separator ("-5", "0.125",
// "12.5"), read back exactly from its text, at most 15 characters. Other
// keys, and a paste that would not leave a number, are refused with a
// message saying what an amount is.

#include "platform/ui/std_ctrls.h"
#include "utilities/int_unit.h"

namespace halvex::tarvik {

class TAmountEdit : public ui::TEdit {
public:
    explicit TAmountEdit(ui::TComponent* owner);

    // The typed value; 0 for an empty text, a lone "-" or separator.
    TDecimalAmount GetAmount() const;
    void SetAmount(const TDecimalAmount& amount);

    void KeyPress(char32_t& key) override;
};

// Whether the text is a number being typed: an optional "-", digits and at
// most one separator.
bool IsAmountText(const std::string& text, char separator);
// The value of such a text (0 when it holds no digit).
TDecimalAmount AmountOfText(const std::string& text, char separator);
// Why an amount cannot be recorded (not 0 but less than one hundredth);
// empty when it can.
std::string AmountRefusal(const TDecimalAmount& amount);

}  // namespace halvex::tarvik
