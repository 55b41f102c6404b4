#pragma once
// What the payment windows share in showing amounts and texts: the model's
// exact amounts at four decimals for the currency labels and rows, and the
// old messages' texts with their English defaults.

#include <cstdint>
#include <functional>
#include <string>

#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyUnit;
class TOvelCurrencyLabel;
namespace ui {
class TButton;
class TComponent;
}  // namespace ui

namespace payment_texts {

// Four decimals, halves to even.
int64_t Fixed(const TDecimalAmount& amount);
// Through the shared currency controller in the code's format.
std::string Money(const std::string& code, const TDecimalAmount& amount);
// With the amount's own currency unit.
std::string Unit(const TCurrencyUnit& amount);
bool Positive(const TDecimalAmount& amount);
bool Zero(const TDecimalAmount& amount);
bool Same(const TDecimalAmount& a, const TDecimalAmount& b);
// The old messages' text of the key, else the English one.
std::string OldText(const char* key, const char* english);
void Information(const std::string& text);
void Error(const std::string& text);
// A balance label on the shared currency controller, zero shown.
TOvelCurrencyLabel* NewMoneyLabel(ui::TComponent* owner, const std::string& name);
// A button whose click runs `click` (none: no handler).
ui::TButton* NewButton(ui::TComponent* owner, const std::string& name, const std::string& caption,
                       std::function<void()> click);

}  // namespace payment_texts
}  // namespace halvex
