#pragma once
// The exact arithmetic of invoices. Amounts are TCurrencyUnit values read
// as TDecimalAmount; sums and products keep every decimal. A share that
// does not end (a discount per copy, a fee share) is taken from the exact
// numerator, a * q / n, and kept to four decimals with halves to even: the
// fixed point of the money controls. An amount in another currency is
// converted (ConvertCurrencyUnit) before it joins a sum, so a sum is always
// in one currency.

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/int_unit.h"

namespace halvex::invoice_money {

constexpr int32_t kShareDecimals = 4;

// a * q / n at four decimals, halves to even; n above 0.
TDecimalAmount Share(const TDecimalAmount& a, int64_t q, int64_t n);
// The same at the given decimals (a currency's, for amounts to pay).
TDecimalAmount ShareAt(const TDecimalAmount& a, int64_t q, int64_t n, int32_t decimals);

// A new zero amount in the currency.
std::unique_ptr<TCurrencyUnit> Zero(const std::string& currency);
// A copy of the amount (its own record); a zero in USD for nullptr.
std::unique_ptr<TCurrencyUnit> Copy(const TCurrencyUnit* amount);
// The amount's value in the currency: as it is when the codes agree, else
// converted.
TDecimalAmount ValueIn(const TCurrencyUnit& amount, const std::string& currency);
// total += amount (in total's currency); total -= amount.
void AddTo(TCurrencyUnit& total, const TCurrencyUnit& amount);
void SubtractFrom(TCurrencyUnit& total, const TCurrencyUnit& amount);
void AddTo(TCurrencyUnit& total, const TDecimalAmount& value);

}  // namespace halvex::invoice_money
