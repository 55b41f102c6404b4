/*
 * Turns the text of $x into typed points of the year: the factory keeps the integer tokens and
 * hands each to the value constructor, which sorts it by length.
 */
#include "client/serials/serials_calendar_change.h"

#include "client/serials/serials_chrono_utils.h"
#include "utilities/list_errors.h"
#include "utilities/tokenizer.h"

namespace halvex {

TSerialsCalendarChangeValue::TSerialsCalendarChangeValue(const std::string& text)
{
    if (text.size() == 4) {
        Month = text.substr(0, 2);
        Day = text.substr(2);
        Kind = ccMonthDay;
    } else if (text.size() == 2) {
        long long number = 0;
        // "21" goes to Other and "12" to Month; two characters that are no integer also take the
        // month branch.
        if (ReadSerialsInteger(text, number) && number > 12) {
            Other = text;
            Kind = ccOther;
        } else {
            Month = text;
            Kind = ccMonth;
        }
    }
}

std::unique_ptr<TSerialsCalendarChange> TSerialsCalendarChange::CreateFromText(const std::string& text)
{
    auto change = std::make_unique<TSerialsCalendarChange>();
    TTokenizer tokens(text, {","});
    for (const std::string& token : tokens.GetTokens()) {
        long long number = 0;
        // The number serves as a test alone; the value is built from the token's text, so "06"
        // keeps its zero.
        if (ReadSerialsInteger(token, number)) change->Add(std::make_unique<TSerialsCalendarChangeValue>(token));
    }
    return change;
}

const TSerialsCalendarChangeValue& TSerialsCalendarChange::GetValue(int index) const
{
    CheckIndex("TSerialsCalendarChange", index, GetCount());
    return *values_[static_cast<size_t>(index)];
}

}  // namespace halvex
