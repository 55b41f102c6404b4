/*
 * Converts amounts between currencies with 128-bit integers and a single division, so rounding
 * happens just once, at the end. The overloads without a controller pass on the shared one, and
 * the unit form wraps the value form, which does all the arithmetic. It takes each currency's
 * factor and decimals from FactorOf and lets Plain remove negative scales before the powers of ten
 * are built.
 */
#include "client/acqz/shared/currency_conversion.h"

#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

using Wide = __int128;

// The exponent must not be negative: the loop would not run and the result would be 1.
Wide Power(int32_t exponent)
{
    Wide result = 1;
    for (int32_t i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// Non-negative scale.
TDecimalAmount Plain(const TDecimalAmount& value)
{
    if (value.Scale >= 0) return value;
    // Digits 5 at scale -2 mean 500 and become {500, 0}.
    return {static_cast<int64_t>(Wide(value.Digits) * Power(-value.Scale)), 0};
}

struct TFactor {
    TDecimalAmount Value{1, 0};
    int32_t Decimals = 2;
};

TFactor FactorOf(const TCurrencyController* controller, const std::string& code)
{
    TFactor factor;
    if (!controller) return factor;
    if (const TCurrencyFormat* format = controller->FindFormat(code)) {
        const TDecimalAmount value = format->GetConversionFactor();
        // A zero or negative factor leaves 1 in place, as the target's factor is a divisor below;
        // the format's decimals count all the same.
        if (value.Digits > 0) factor.Value = value;
        factor.Decimals = format->GetDecimalDigits();
    }
    return factor;
}

}  // namespace

std::unique_ptr<TCurrencyUnit> ConvertCurrencyUnit(const TCurrencyUnit& amount, const std::string& targetCurrency)
{
    return ConvertCurrencyUnit(amount, targetCurrency, GetSharedCurrencyController());
}

std::unique_ptr<TCurrencyUnit> ConvertCurrencyUnit(const TCurrencyUnit& amount, const std::string& targetCurrency,
                                                   const TCurrencyController* controller)
{
    auto result = std::make_unique<TCurrencyUnit>();
    result->SetCurrencyCode(targetCurrency);
    result->SetValue(ConvertCurrencyValue(amount.GetValue(), amount.GetCurrencyCode(), targetCurrency, controller));
    return result;
}

TDecimalAmount ConvertCurrencyValue(const TDecimalAmount& amount, const std::string& sourceCurrency,
                                    const std::string& targetCurrency)
{
    return ConvertCurrencyValue(amount, sourceCurrency, targetCurrency, GetSharedCurrencyController());
}

TDecimalAmount ConvertCurrencyValue(const TDecimalAmount& amount, const std::string& sourceCurrency,
                                    const std::string& targetCurrency, const TCurrencyController* controller)
{
    const TFactor source = FactorOf(controller, sourceCurrency);
    const TFactor target = FactorOf(controller, targetCurrency);
    const TDecimalAmount value = Plain(amount);
    const TDecimalAmount s = Plain(source.Value), t = Plain(target.Value);
    // x = value * s / t as numerator / denominator, exactly.
    const Wide numerator = Wide(value.Digits) * s.Digits * Power(t.Scale) * Power(target.Decimals);
    // 10.00 from factor 1.25 to factor 1 with two decimals: 1000 * 125 * 1 * 100 over 1 * 100 *
    // 100 gives 1250, which is 12.50.
    const Wide denominator = Wide(t.Digits) * Power(s.Scale) * Power(value.Scale);
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    // Half to even on what the decimals leave.
    const Wide twice = 2 * (remainder < 0 ? -remainder : remainder);
    // At equal factors 12.345 leaves 1234 and exactly a half, and stays 12.34 as 1234 is even;
    // 12.355 goes to 12.36. Negative amounts step away from zero likewise.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += numerator < 0 ? -1 : 1;
    if (quotient > Wide(INT64_MAX) || quotient < -Wide(INT64_MAX)) throw EIntOverflow("Integer overflow");
    return TDecimalAmount{static_cast<int64_t>(quotient), target.Decimals};
}

}  // namespace halvex
