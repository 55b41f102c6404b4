#pragma once
// The exact arithmetic of order lines: percents of a line (four decimals,
// 100 the whole, on the wire as the digits of the four-decimal value, cut
// toward zero) and amounts, which keep their decimals (a quotient that does
// not end is rounded at kAmountScale decimals). Results that do not fit
// raise EIntOverflow.

#include <cstdint>

#include "utilities/int_unit.h"

namespace halvex::po_decimal {

constexpr int32_t kPercentScale = 4;
constexpr int32_t kAmountScale = 8;

TDecimalAmount Add(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount Subtract(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount Multiply(const TDecimalAmount& a, int64_t factor);
TDecimalAmount Multiply(const TDecimalAmount& a, const TDecimalAmount& b);
// a * numerator / denominator, rounded half away from zero at kAmountScale
// decimals and without trailing zeros; denominator above 0.
TDecimalAmount MulDiv(const TDecimalAmount& a, int64_t numerator, int64_t denominator);
TDecimalAmount MulDiv(const TDecimalAmount& a, const TDecimalAmount& numerator, const TDecimalAmount& denominator);

// 100 * numerator / denominator, cut toward zero at four decimals.
TDecimalAmount PercentOf(int64_t numerator, int64_t denominator);
TDecimalAmount PercentOf(const TDecimalAmount& numerator, const TDecimalAmount& denominator);
// The wire integer of a percent (its four-decimal digits, cut) and back.
int64_t PercentToWire(const TDecimalAmount& percent);
TDecimalAmount PercentFromWire(int64_t wire);
inline TDecimalAmount Whole() { return {100, 0}; }

}  // namespace halvex::po_decimal
