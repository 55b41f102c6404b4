#pragma once
// What the payment windows share in showing amounts and texts: the model's
// exact amounts at four decimals for the currency labels and rows, and the
// old messages' texts with their English defaults.

#include <cstdint>
#include <string>

#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyUnit;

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

}  // namespace payment_texts
}  // namespace halvex
