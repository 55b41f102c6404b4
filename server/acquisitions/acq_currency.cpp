/*
 * Converts amounts in hundredths to the home currency by the rates of general parameter 5. The
 * overload for wire amounts brings the amount to hundredths and passes it on with its currency
 * code to the other, which scans the parameter's rows for the source rate and the home rate. The
 * arithmetic stays in whole numbers until a single rounding at the end.
 */
#include "server/acquisitions/acq_currency.h"

#include "server/acquisitions/acq_wire.h"
#include "server/parameter_table.h"

namespace halvex::server {

namespace {

using Wide = __int128;

struct TRate {
    int64_t Value = 1;  // one unit is worth Value / 10^Scale of the home currency
    int64_t Scale = 0;
};

Wide Power(int64_t exponent)
{
    Wide result = 1;
    for (int64_t i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// Rows of general parameter 5: [code, value, scale, description, symbol,
// decimals, ..., 1 for the home currency (slot 12), ...].
const TBERValue* Formats(const TParameterTable* parameters)
{
    const TBERValue* value = parameters ? parameters->Find(0, 5) : nullptr;
    return value && value->GetChoice() == 7 ? value : nullptr;
}

bool RateOfRow(const TBERValue& item, TRate& rate, std::string& code, bool& home)
{
    if (item.GetChoice() != 3) return false;
    const TBERValue& row = item.GetAlternative();
    const auto number = [&row](size_t i) {
        return i < row.GetCount() && row[i].GetChoice() == 1 ? row[i].GetAlternative().GetInt() : int64_t{-1};
    };
    if (row.GetCount() < 3 || row[0].GetChoice() != 2) return false;
    code = row[0].GetAlternative().GetText();
    // A missing or non-integer column reads as -1 and falls back to value 1 or scale 0 here, so
    // the value is at least 1 and the divisor built from it is never zero.
    rate.Value = number(1) > 0 ? number(1) : 1;
    rate.Scale = number(2) > 0 ? number(2) : 0;
    home = number(12) == 1;
    return true;
}

}  // namespace

int64_t HomeHundredths(const TParameterTable* parameters, int64_t hundredths, const std::string& currency)
{
    const TBERValue* formats = Formats(parameters);
    if (!formats || hundredths == 0) return hundredths;
    TRate source, target;
    bool known = false, homeKnown = false;
    for (const TBERValue& item : formats->GetAlternative().Items()) {
        TRate rate;
        std::string code;
        bool home = false;
        if (!RateOfRow(item, rate, code, home)) continue;
        // The first row with the code wins, as does the first home row. Without a home row the
        // target stays at 1 / 10^0.
        if (code == currency && !known) source = rate, known = true;
        if (home && !homeKnown) target = rate, homeKnown = true;
    }
    if (!known) return hundredths;
    // hundredths * source / target, exactly, then half to even.
    const Wide numerator = Wide(hundredths) * source.Value * Power(target.Scale);
    const Wide denominator = Wide(target.Value) * Power(source.Scale);
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide twice = 2 * (remainder < 0 ? -remainder : remainder);
    // Division cuts toward zero, so the correction steps away from zero by the numerator's sign.
    // With value 85, scale 2 and a home rate of 1, 1050 gives 89250 / 100: quotient 892, remainder
    // 50, a tie that stays at the even 892. 1030 gives 875 and the same tie, and becomes 876.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += numerator < 0 ? -1 : 1;
    return static_cast<int64_t>(quotient);
}

int64_t HomeHundredths(const TParameterTable* parameters, const TBERValue& money)
{
    if (!money.IsPresent()) return 0;
    TIntUnitRecord record = IntUnitFromBER(money);
    const TCurrencyUnit amount(&record);
    return HomeHundredths(parameters, amount.GetValue().Rescaled(2).Digits, amount.GetCurrencyCode());
}

}  // namespace halvex::server
