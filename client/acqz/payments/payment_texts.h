#pragma once
// What the payment windows share in showing amounts and texts: the model's
// exact amounts at four decimals for the currency labels and rows, and the
// old messages' texts with their English defaults.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyUnit;
class TOvelCurrencyLabel;
namespace ui {
class TButton;
class TComponent;
class TGridLayout;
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
// Each label's caption beside its value, down columns of `perColumn` rows.
void AddMoneyRows(ui::TComponent* owner, ui::TGridLayout& grid,
                  const std::vector<std::pair<const char*, TOvelCurrencyLabel*>>& rows, int perColumn);

// A payable part (an entry, a line, an account list) paid in full or its
// payments taken back; its credits applied or taken back.
template <class TPayable>
void PayOrCancel(TPayable& part, bool pay)
{
    if (pay)
        part.PayInFull();
    else
        part.ClearPayments();
}
template <class TPayable>
void ApplyOrTakeBack(TPayable& part, bool apply)
{
    if (apply)
        part.ApplyCredits();
    else
        part.UnapplyCredits();
}

}  // namespace payment_texts
}  // namespace halvex
