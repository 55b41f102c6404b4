#pragma once
// Amounts between the library's currencies by the conversion factors of the
// currency controller's formats (home-currency units per unit), exactly, with
// the result rounded to the target's decimals, halves to even.

#include <optional>
#include <string>

#include "components/currency_controller.h"

namespace halvex {

class TCurrencyUnit;

class TCurrencyConverter {
public:
    TCurrencyConverter() = delete;

    // amount × factor(code) / factor("USD"), rounded to the decimals of "USD".
    static TCurrencyAmount Convert(TCurrencyController& controller, const std::string& currencyCode,
                                   TCurrencyAmount amount);
    // The money's amount times factor (none: the default currency's factor),
    // rounded to the default currency's decimals; text is it written in the
    // default currency. Returns the rounded amount.
    static TCurrencyAmount FormatInDefaultCurrency(TCurrencyController& controller, const TCurrencyUnit& money,
                                                   std::optional<TDecimalAmount> factor, std::string& text);
    // What one unit of `from` is worth in `to` by the alternative factors
    // (the main ones where an alternative is unset), to six decimals.
    static TDecimalAmount ExchangeRate(TCurrencyController& controller, const std::string& from,
                                       const std::string& to);

    // The decimals of a currency's format (2 without one).
    static int DecimalsOf(TCurrencyController& controller, const std::string& currencyCode);
    // A unit's value as a fixed-point amount (rounded halves to even past
    // four decimals).
    static TCurrencyAmount AmountOf(const TDecimalAmount& value);
};

}  // namespace halvex
