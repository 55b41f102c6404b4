#pragma once
// What the acquisitions desks write alike: a day's protocol DateTime and an
// amount in hundredths.

#include <cstdint>
#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "utilities/int_unit.h"

namespace halvex::server {

// A day (yyyymmdd) at local midnight.
inline TBERValue ProtocolDay(int64_t day)
{
    namespace bt = ber_tables;
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(day / 100 % 100);
    monthAndDay[1] = TBERValue::Integer(day % 100);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(day / 10000);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue time = TBERValue::Sequence(bt::T60);
    time[0] = TBERValue::Integer(0);
    time[1] = TBERValue::Integer(0);
    time[2] = TBERValue::Integer(0);
    time[4] = TBERValue::Choice(1, TBERValue::Null());
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    result[1] = TBERValue::Sequence(bt::T62);
    result[1][0] = std::move(time);
    return result;
}

// An amount of hundredths in that currency.
inline TBERValue ProtocolMoney(int64_t hundredths, const std::string& currency)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode(currency);
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

// An amount as hundredths of its currency (half away from zero); 0 when absent.
inline int64_t ProtocolHundredths(const TBERValue& money)
{
    if (!money.IsPresent()) return 0;
    TIntUnitRecord record = IntUnitFromBER(money);
    return TCurrencyUnit(&record).GetValue().Rescaled(2).Digits;
}

}  // namespace halvex::server
