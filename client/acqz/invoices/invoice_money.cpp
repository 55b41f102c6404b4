/*
 * Does the exact arithmetic on invoice amounts. ShareAt scales, divides and rounds once in 128-bit
 * integers, and Share fixes its result at four decimals. ValueIn brings an amount into a wanted
 * currency; the sums of two currency units go through it, so a total never changes currency. The
 * AddTo that takes a bare decimal converts nothing: its value must already be in the total's
 * currency.
 */
#include "client/acqz/invoices/invoice_money.h"

#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/shared/currency_conversion.h"
#include "utilities/exceptions.h"

namespace halvex::invoice_money {

namespace {

using InvWide = __int128;

// An exponent of 0 gives 1. The largest power of ten that fits is 10^38.
InvWide InvTenTo(int32_t exponent)
{
    InvWide result = 1;
    for (int32_t i = 0; i < exponent; ++i) result *= 10;
    return result;
}

}  // namespace

// Example: 10.00 * 2 / 3 at four decimals is 1000 * 2 * 100 / 3 = 66666, remainder 2; twice that
// is above 3, so the result is 66667, or 6.6667.
TDecimalAmount ShareAt(const TDecimalAmount& a, int64_t q, int64_t n, int32_t decimals)
{
    // A positive n keeps the denominator positive, which the rounding below relies on, and rules
    // out a division by zero.
    if (n <= 0) throw EIntOverflow("Integer overflow");
    // a = d / 10^s, so a * q / n at k decimals is d * q * 10^(k - s) / n.
    InvWide numerator = InvWide(a.Digits) * q;
    InvWide denominator = n;
    const int32_t shift = decimals - a.Scale;
    if (shift >= 0)
        numerator *= InvTenTo(shift);
    else
        denominator *= InvTenTo(-shift);
    InvWide quotient = numerator / denominator;
    const InvWide remainder = numerator % denominator;
    const InvWide twice = 2 * (remainder < 0 ? -remainder : remainder);
    // Division cuts toward zero, so rounding moves away from it. On an exact half only an odd
    // quotient moves: 3 / 2 becomes 2, 1 / 2 stays 0. The sign comes from the numerator because
    // the quotient may be 0, as in -2 / 3, which becomes -1.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += numerator < 0 ? -1 : 1;
    if (quotient > InvWide(INT64_MAX) || quotient < -InvWide(INT64_MAX)) throw EIntOverflow("Integer overflow");
    return TDecimalAmount{static_cast<int64_t>(quotient), decimals}.Normalized();
}

TDecimalAmount Share(const TDecimalAmount& a, int64_t q, int64_t n) { return ShareAt(a, q, n, kShareDecimals); }

std::unique_ptr<TCurrencyUnit> Zero(const std::string& currency)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(TDecimalAmount{});
    return unit;
}

std::unique_ptr<TCurrencyUnit> Copy(const TCurrencyUnit* amount)
{
    return TCurrencyUnit::CreateFrom(amount ? amount->GetIntUnitRecord() : nullptr);
}

TDecimalAmount ValueIn(const TCurrencyUnit& amount, const std::string& currency)
{
    const std::string code = amount.GetCurrencyCode();
    if (code == currency) return amount.GetValue();
    // As a converted amount would read back: normalized.
    return ConvertCurrencyValue(amount.GetValue(), code, currency).Normalized();
}

void AddTo(TCurrencyUnit& total, const TDecimalAmount& value)
{
    total.SetValue(po_decimal::Add(total.GetValue(), value));
}

void AddTo(TCurrencyUnit& total, const TCurrencyUnit& amount)
{
    AddTo(total, ValueIn(amount, total.GetCurrencyCode()));
}

// Nothing stops at zero: subtracting more than the total leaves it negative.
void SubtractFrom(TCurrencyUnit& total, const TCurrencyUnit& amount)
{
    total.SetValue(po_decimal::Subtract(total.GetValue(), ValueIn(amount, total.GetCurrencyCode())));
}

}  // namespace halvex::invoice_money
