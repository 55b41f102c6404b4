/*
 * Works out the replacement charge in exact reduced fractions and turns them into fixed-point
 * amounts at the end, so no intermediate rounding reaches the total. DivideHalfEven does the
 * rounding for both the conversion and the currency's decimals. The input check and the note keep
 * no state and work on values the caller supplies.
 */
#include "client/cat/items/lost_damaged_cost.h"

#include <cmath>
#include <numeric>

#include "utilities/exceptions.h"

namespace halvex {

namespace {

using i128 = __int128;

// An exact fraction; the denominator stays positive.
struct TFraction {
    i128 Num = 0;
    i128 Den = 1;
};

i128 Power10(int n)
{
    i128 value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

// Euclid on absolute values. It gives 1 when both are zero, so Reduce can always divide, and for a
// positive denominator the sign stays in the numerator.
i128 Gcd(i128 a, i128 b)
{
    if (a < 0) a = -a;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t < 0 ? -t : t;
    }
    return a == 0 ? 1 : a;
}

TFraction Reduce(TFraction f)
{
    const i128 g = Gcd(f.Num, f.Den);
    return {f.Num / g, f.Den / g};
}

// A positive scale counts decimals: digits 125 at scale 2 become 125/100, reduced to 5/4. A
// negative one multiplies: digits 5 at scale -1 become 50.
TFraction FromDecimal(const TDecimalAmount& value)
{
    if (value.Scale >= 0) return Reduce({value.Digits, Power10(value.Scale)});
    return {static_cast<i128>(value.Digits) * Power10(-value.Scale), 1};
}

TFraction FromAmount(TCurrencyAmount amount) { return Reduce({amount, Power10(CurrencyAmountScale)}); }

TFraction Mul(TFraction a, TFraction b) { return Reduce({a.Num * b.Num, a.Den * b.Den}); }
TFraction Add(TFraction a, TFraction b) { return Reduce({a.Num * b.Den + b.Num * a.Den, a.Den * b.Den}); }
TFraction Sub(TFraction a, TFraction b) { return Add(a, {-b.Num, b.Den}); }
// Cross-multiplying keeps the order only because both denominators are positive.
bool Greater(TFraction a, TFraction b) { return a.Num * b.Den > b.Num * a.Den; }
TFraction Percent(const TDecimalAmount& value) { return Mul(FromDecimal(value), {1, 100}); }

TCurrencyAmount ToAmount(TFraction f)
{
    return DivideHalfEven(f.Num * Power10(CurrencyAmountScale), f.Den);
}

}  // namespace

std::int64_t DivideHalfEven(__int128 numerator, __int128 denominator)
{
    HX_ASSERT(denominator != 0, "DivideHalfEven: zero denominator");
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // C++ division truncates toward zero. For -1250 / 100 it gives -12 remainder -50, which the
    // floor step turns into -13 remainder 50. That is an exact half on an odd quotient, so the
    // result is -12.
    i128 quotient = numerator / denominator;
    i128 remainder = numerator % denominator;
    if (remainder < 0) {
        // Floor division, so that the remainder is never negative.
        quotient -= 1;
        remainder += denominator;
    }
    const i128 twice = remainder * 2;
    // An odd negative quotient leaves -1 here, hence the comparison with 0 and not with 1.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
    if (quotient > INT64_MAX || quotient < INT64_MIN) throw EIntOverflow("Integer overflow");
    return static_cast<std::int64_t>(quotient);
}

TCurrencyAmount RoundAmountHalfEven(TCurrencyAmount amount, int decimals)
{
    if (decimals >= CurrencyAmountScale) return amount;
    if (decimals < 0) decimals = 0;
    // 0.125 is held as 1250; for 2 decimals the step is 100, and 12.5 steps round to 12, giving
    // 1200.
    const i128 step = Power10(CurrencyAmountScale - decimals);
    return static_cast<TCurrencyAmount>(DivideHalfEven(amount, step) * step);
}

int WholeYearsSince(TDateTime acquired, TDateTime now)
{
    const double days = now - acquired;
    if (days <= 0) return 0;
    return static_cast<int>(std::floor(days / 365.0));
}

TReplacementCost ComputeReplacementCost(const TReplacementCostInput& input)
{
    const TFraction price = Mul(FromDecimal(input.ExchangeRate), FromAmount(input.Price));
    const TFraction yearly = Percent(input.DepreciationRate);
    // A price of 100 at 10 % a year is worth 70 after 3 years and 20 after 8. With a maximum
    // depreciation of 50 % the floor is 50, so the unit price is 70 in the first case and 50 in
    // the second.
    const TFraction depreciated = Sub(price, Mul(Mul(yearly, {input.Years, 1}), price));
    const TFraction floor = Sub(price, Mul(price, Percent(input.MaxDepreciation)));
    const TFraction unitPrice = Greater(depreciated, floor) ? depreciated : floor;
    const TFraction subtotal =
        Add(Add(unitPrice, FromAmount(input.LaminationCost)), FromAmount(input.BindingCost));
    const TFraction surcharge = Mul(subtotal, Percent(input.Surcharge));
    const TFraction total = Add(subtotal, surcharge);

    TReplacementCost cost;
    cost.Price = ToAmount(price);
    cost.Depreciated = ToAmount(depreciated);
    cost.Floor = ToAmount(floor);
    cost.DepreciatedUnitPrice = ToAmount(unitPrice);
    cost.SurchargeAmount = ToAmount(surcharge);
    cost.Total = ToAmount(total);
    cost.KeptTotal = RoundAmountHalfEven(cost.Total, input.Decimals);
    return cost;
}

TLostDamagedCheck CheckLostDamagedInput(const TLostDamagedCheckInput& input)
{
    if (input.OriginalPriceShown && input.OriginalPrice == 0) return TLostDamagedCheck::NoOriginalPrice;
    if (input.LaminationStatus == 1 && input.BindingCost == 0) return TLostDamagedCheck::NoBindingCost;
    if (input.ShownTotal == 0) return TLostDamagedCheck::NoFee;
    // Whole days are compared, so a later hour of today passes.
    if (std::floor(input.AcquisitionDate) > std::floor(input.Today)) return TLostDamagedCheck::InvalidDate;
    if ((input.LaminationStatus == 2 || input.LaminationStatus == 3) && input.LaminationCost == 0)
        return TLostDamagedCheck::NoLaminationCost;
    return TLostDamagedCheck::Passed;
}

std::string BuildLostDamagedNote(const TLostDamagedNoteTexts& t)
{
    return t.LaminationCostLabel + t.LaminationCost + "\r\n" + t.BindingCostLabel + t.BindingCost + "\r\n" +
           t.SurchargeLabel + t.SurchargeAmount + "\r\n" + t.DepUnitPriceLabel + t.DepreciatedUnitPrice + "\r\n" +
           t.ReplacementCostLabel + t.Total;
}

}  // namespace halvex
