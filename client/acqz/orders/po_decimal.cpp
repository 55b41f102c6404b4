/*
 * Calculates with decimal amounts held as integer digits and a scale, where the value is the
 * digits divided by ten to the scale. Operands are first brought to a non-negative scale, the work
 * is done in 128-bit integers, and Narrow checks the digits before they go back into 64 bits.
 * Quotients of amounts are rounded, while percents are cut, so the two kinds of division must not
 * be exchanged.
 */
#include "client/acqz/orders/po_decimal.h"

#include <algorithm>
#include <iterator>

#include "utilities/exceptions.h"

namespace halvex::po_decimal {

namespace {

using Wide = __int128;

// The accepted range is symmetric: INT64_MIN raises the overflow too, although it would fit in
// int64_t.
const Wide kLimit = Wide(INT64_MAX);

int64_t Narrow(Wide value)
{
    if (value > kLimit || value < -kLimit) throw EIntOverflow("Integer overflow");
    return int64_t(value);
}

Wide Power(int32_t exponent)
{
    // The usual exponents from a table: far below the limit.
    static constexpr int64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                        1000000000, 10000000000, 100000000000, 1000000000000,
                                        10000000000000, 100000000000000, 1000000000000000,
                                        10000000000000000, 100000000000000000, 1000000000000000000};
    if (exponent >= 0 && exponent < int32_t(std::size(kTens))) return kTens[exponent];
    Wide result = 1;
    for (int32_t i = 0; i < exponent; ++i) {
        result *= 10;
        // Checked after each step, long before the 128-bit value itself could overflow. Ten to the
        // 21st still passes; exponent 22 raises the exception.
        if (result > kLimit * 1000) throw EIntOverflow("Integer overflow");
    }
    return result;
}

// The digits of value at the scale (cut when the scale is smaller).
Wide DigitsAt(const TDecimalAmount& value, int32_t scale)
{
    // 12.5 is {125, 1} and gives 125000 at scale 4. Going down, {12999, 3} gives 1299 at scale 2,
    // with the last digit cut and not rounded.
    if (scale >= value.Scale) return Wide(value.Digits) * Power(scale - value.Scale);
    return Wide(value.Digits) / Power(value.Scale - scale);
}

// Non-negative scale: a negative one multiplies.
TDecimalAmount Plain(const TDecimalAmount& value)
{
    if (value.Scale >= 0) return value;
    // {5, -2} stands for 500 and becomes {500, 0}.
    return {Narrow(Wide(value.Digits) * Power(-value.Scale)), 0};
}

Wide DivideRounded(Wide numerator, Wide denominator)
{
    // Moves the sign to the numerator, so the rounding below can rely on a positive denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) remainder = -remainder;
    // Half rounds away from zero: 7 / 2 has quotient 3 and remainder 1, giving 4, and -7 / 2 gives
    // -4. The sign comes from the numerator because the quotient can be 0, as in -1 / 2, which
    // gives -1.
    if (remainder * 2 >= denominator) quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

}  // namespace

TDecimalAmount Add(const TDecimalAmount& a, const TDecimalAmount& b)
{
    // Sums of amounts mostly add values of one scale, or a value to a zero
    // of fewer decimals: nothing to rescale. A zero far below the other's
    // scale takes the general path, which raises its overflow.
    if (a.Scale >= 0 && b.Scale >= 0) {
        const int32_t gap = b.Scale - a.Scale;
        if (gap == 0 || (a.Digits == 0 && gap > 0 && gap <= 18) || (b.Digits == 0 && gap < 0 && gap >= -18))
            return TDecimalAmount{Narrow(Wide(a.Digits) + b.Digits), std::max(a.Scale, b.Scale)}.Normalized();
    }
    const TDecimalAmount x = Plain(a), y = Plain(b);
    const int32_t scale = std::max(x.Scale, y.Scale);
    // 1.5 + 0.25 is added at scale 2 as 150 + 25 and gives {175, 2}.
    return TDecimalAmount{Narrow(DigitsAt(x, scale) + DigitsAt(y, scale)), scale}.Normalized();
}

TDecimalAmount Subtract(const TDecimalAmount& a, const TDecimalAmount& b)
{
    // Negated as a Wide because the negative of INT64_MIN has no int64_t value; Narrow then raises
    // the overflow.
    return Add(a, TDecimalAmount{Narrow(-Wide(b.Digits)), b.Scale});
}

TDecimalAmount Multiply(const TDecimalAmount& a, int64_t factor)
{
    const TDecimalAmount x = Plain(a);
    return TDecimalAmount{Narrow(Wide(x.Digits) * factor), x.Scale}.Normalized();
}

TDecimalAmount Multiply(const TDecimalAmount& a, const TDecimalAmount& b)
{
    // Dropping trailing zeros first keeps the product small: 2.50 * 4.00 is worked out as 25 * 4
    // at scale 1, which is 10.
    const TDecimalAmount x = Plain(a).Normalized(), y = Plain(b).Normalized();
    return TDecimalAmount{Narrow(Wide(x.Digits) * y.Digits), x.Scale + y.Scale}.Normalized();
}

TDecimalAmount MulDiv(const TDecimalAmount& a, int64_t numerator, int64_t denominator)
{
    if (denominator <= 0) throw EIntOverflow("Division by zero");
    const TDecimalAmount x = Plain(a).Normalized();
    // Scaled up before dividing so that the quotient keeps its decimals: 10 * 1 / 3 divides
    // 1000000000 by 3 and gives 3.33333333.
    const Wide scaled = DigitsAt(x, kAmountScale) * numerator;
    return TDecimalAmount{Narrow(DivideRounded(scaled, denominator)), kAmountScale}.Normalized();
}

TDecimalAmount MulDiv(const TDecimalAmount& a, const TDecimalAmount& numerator, const TDecimalAmount& denominator)
{
    const TDecimalAmount n = Plain(numerator).Normalized(), d = Plain(denominator).Normalized();
    if (d.Digits <= 0) throw EIntOverflow("Division by zero");
    // a * (n / 10^ns) / (d / 10^ds) = a * n * 10^ds / (d * 10^ns)
    const TDecimalAmount x = Plain(a).Normalized();
    const Wide top = DigitsAt(x, kAmountScale) * n.Digits * Power(d.Scale);
    const Wide bottom = Wide(d.Digits) * Power(n.Scale);
    return TDecimalAmount{Narrow(DivideRounded(top, bottom)), kAmountScale}.Normalized();
}

TDecimalAmount PercentOf(int64_t numerator, int64_t denominator)
{
    if (denominator <= 0) throw EIntOverflow("Division by zero");
    // Integer division does the cutting: 2 of 3 is 2000000 / 3 = 666666, which is 66.6666 and not
    // 66.6667.
    const Wide digits = Wide(numerator) * 100 * Power(kPercentScale) / denominator;
    return TDecimalAmount{Narrow(digits), kPercentScale}.Normalized();
}

TDecimalAmount PercentOf(const TDecimalAmount& numerator, const TDecimalAmount& denominator)
{
    const TDecimalAmount n = Plain(numerator).Normalized(), d = Plain(denominator).Normalized();
    if (d.Digits <= 0) throw EIntOverflow("Division by zero");
    // Each scale moves to the opposite side of the fraction. For 1.5 of 4 the top is 15 * 100 *
    // 10000 and the bottom 4 * 10, giving 375000, or 37.5 percent.
    const Wide top = Wide(n.Digits) * 100 * Power(kPercentScale) * Power(d.Scale);
    const Wide bottom = Wide(d.Digits) * Power(n.Scale);
    return TDecimalAmount{Narrow(top / bottom), kPercentScale}.Normalized();
}

// 12.5 percent travels as 125000, and PercentFromWire turns that back into 12.5.
int64_t PercentToWire(const TDecimalAmount& percent) { return Narrow(DigitsAt(Plain(percent), kPercentScale)); }

TDecimalAmount PercentFromWire(int64_t wire) { return TDecimalAmount{wire, kPercentScale}.Normalized(); }

}  // namespace halvex::po_decimal
