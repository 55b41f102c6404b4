/*
 * Converts amounts by exact integer fractions: each calculation builds a numerator and denominator
 * in 128 bits from decimal factors and divides at the end with halves going to even. Factors come
 * from the controller's currency formats, and the amounts are then rounded to the target
 * currency's decimals. Keeping multiplication ahead of division avoids losing digits midway.
 */
#include "client/cat/items/currency_converter.h"

#include "client/cat/items/lost_damaged_cost.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

// Expects n of zero or more; a negative n gives 1, so callers negate a negative scale first.
__int128 Power10(int n)
{
    __int128 value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

// value × factor as num / den.
void Scale(const TDecimalAmount& factor, __int128& num, __int128& den)
{
    // A factor is Digits divided by ten to the power Scale: {125, 2} is 1.25 and {5, -2} is 500. A
    // negative scale therefore goes into the numerator.
    if (factor.Scale >= 0) {
        num *= factor.Digits;
        den *= Power10(factor.Scale);
    } else {
        num *= static_cast<__int128>(factor.Digits) * Power10(-factor.Scale);
    }
}

TDecimalAmount FactorOf(TCurrencyController& controller, const std::string& code, bool alternative)
{
    const TCurrencyFormat* format = controller.FindFormat(code);
    // A currency without a format counts as one home unit.
    if (!format) return {1, 0};
    // Zero digits mark an alternative factor as unset, so the main factor is used.
    if (alternative && format->GetAltConversionFactor().Digits != 0) return format->GetAltConversionFactor();
    return format->GetConversionFactor();
}

}  // namespace

int TCurrencyConverter::DecimalsOf(TCurrencyController& controller, const std::string& currencyCode)
{
    const TCurrencyFormat* format = controller.FindFormat(currencyCode);
    return format ? format->GetDecimalDigits() : 2;
}

TCurrencyAmount TCurrencyConverter::AmountOf(const TDecimalAmount& value)
{
    __int128 num = value.Digits, den = 1;
    if (value.Scale >= 0) {
        num *= Power10(CurrencyAmountScale);
        den = Power10(value.Scale);
    } else {
        num *= Power10(CurrencyAmountScale - value.Scale);
    }
    // For {12345, 5}, or 0.12345, the fraction is 123450000 / 100000 = 1234.5; the tie goes to the
    // even 1234, which is 0.1234.
    return DivideHalfEven(num, den);
}

TCurrencyAmount TCurrencyConverter::Convert(TCurrencyController& controller, const std::string& currencyCode,
                                            TCurrencyAmount amount)
{
    // With a currency factor of 1.5 and a USD factor of 2, an amount of 100000 (10.0000) becomes
    // 1500000 / 20 = 75000, or 7.5000.
    __int128 num = amount, den = 1;
    Scale(FactorOf(controller, currencyCode, false), num, den);
    const TDecimalAmount usd = FactorOf(controller, "USD", false);
    // Divide by the USD factor: multiply by its reciprocal.
    if (usd.Scale >= 0) {
        num *= Power10(usd.Scale);
        den *= usd.Digits;
    } else {
        den *= static_cast<__int128>(usd.Digits) * Power10(-usd.Scale);
    }
    return RoundAmountHalfEven(DivideHalfEven(num, den), DecimalsOf(controller, "USD"));
}

TCurrencyAmount TCurrencyConverter::FormatInDefaultCurrency(TCurrencyController& controller,
                                                            const TCurrencyUnit& money,
                                                            std::optional<TDecimalAmount> factor, std::string& text)
{
    const std::string home = controller.GetDefaultCurrency();
    __int128 num = AmountOf(money.GetValue()), den = 1;
    Scale(factor ? *factor : FactorOf(controller, home, false), num, den);
    const TCurrencyAmount amount = RoundAmountHalfEven(DivideHalfEven(num, den), DecimalsOf(controller, home));
    text = controller.FormatAmount(home, amount);
    return amount;
}

TDecimalAmount TCurrencyConverter::ExchangeRate(TCurrencyController& controller, const std::string& from,
                                                const std::string& to)
{
    constexpr int kRateDecimals = 6;
    // Starting from a million makes the quotient a count of millionths. A factor of 1.25 against 1
    // gives 125000000 / 100 = 1250000, which with scale 6 normalizes to 1.25.
    __int128 num = Power10(kRateDecimals), den = 1;
    Scale(FactorOf(controller, from, true), num, den);
    const TDecimalAmount target = FactorOf(controller, to, true);
    if (target.Scale >= 0) {
        num *= Power10(target.Scale);
        den *= target.Digits;
    } else {
        den *= static_cast<__int128>(target.Digits) * Power10(-target.Scale);
    }
    return TDecimalAmount{DivideHalfEven(num, den), kRateDecimals}.Normalized();
}

}  // namespace halvex
