#pragma once
// An amount in another currency, by the conversion factors of the shared
// currency controller's formats: x = factor(source) / factor(target) *
// amount, then the fraction rounded half to even at the target format's
// decimal digits. A currency without a format counts with factor 1 and
// two decimals; without a controller the amount only changes its code.

#include <memory>
#include <string>

#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyController;

// A new amount (the caller owns it) in the target currency.
std::unique_ptr<TCurrencyUnit> ConvertCurrencyUnit(const TCurrencyUnit& amount, const std::string& targetCurrency);
std::unique_ptr<TCurrencyUnit> ConvertCurrencyUnit(const TCurrencyUnit& amount, const std::string& targetCurrency,
                                                   const TCurrencyController* controller);
// The converted value alone, at the target's decimal digits: what the new
// amount holds, without making one (a sum of many converted parts).
TDecimalAmount ConvertCurrencyValue(const TDecimalAmount& value, const std::string& sourceCurrency,
                                    const std::string& targetCurrency);
TDecimalAmount ConvertCurrencyValue(const TDecimalAmount& value, const std::string& sourceCurrency,
                                    const std::string& targetCurrency, const TCurrencyController* controller);

}  // namespace halvex
