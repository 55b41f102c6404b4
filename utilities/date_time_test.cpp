/*
 * Pins the behaviour of the date-time functions with fixed values: the day count in both
 * directions, rejection of impossible input, rounding to the millisecond and the format letters.
 * Most cases are tables walked by a loop, and a failing row of a streamed check prints its own
 * input. Formatting calls without explicit settings rely on the US English defaults, so a change
 * to the shared settings earlier in the same process would alter the expected texts.
 */
#include "utilities/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Whole days are exact in a double, so plain equality is right here. The rows cover both ends of
// the range, day zero and its two neighbours, and a leap day.
TEST(DateTime, EncodesTheSystemsDayCount) {
    struct {
        int y, m, d;
        double expected;
    } const cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},     {1900, 1, 1, 2},
        {1899, 12, 29, -1},      {2000, 1, 1, 36526},   {2024, 2, 29, 45351},
        {1, 1, 1, -693593},      {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.expected, y, m, d);
        // Packing the date into one number compares all three parts at once: 2024-02-29 becomes
        // 20240229 on both sides.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(DateTime, RejectsInvalidDatesAndTimes) {
    struct {
        int y, m, d;
    } const bad[] = {{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31},
                     {0, 1, 1},     {10000, 1, 1}, {2024, 1, 0}, {1900, 2, 29}};
    for (const auto& c : bad) {
        // 123 is a marker: a failed Try call must leave the caller's variable as it was, not zero
        // it.
        TDateTime r = 123;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, r)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(r, 123);
        EXPECT_THROW(EncodeDate(c.y, c.m, c.d), EConvertError);
    }
    TDateTime r = 0;
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, r));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, r));
    EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
    int y, m, d;
    // NaN makes every ordered comparison false, so a range check that only asks "below the minimum
    // or above the maximum" would let it through.
    EXPECT_THROW(DecodeDate(std::numeric_limits<double>::quiet_NaN(), y, m, d), EConvertError);
    EXPECT_THROW(DecodeDate(1e300, y, m, d), EConvertError);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not.
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(DateTime, TimeRoundTripsToTheMillisecond) {
    // The last millisecond of a leap day: rounding up by one more would spill into March 1. A
    // millisecond is about 1.2e-8 of a day, far above the spacing of doubles near 45351.
    const TDateTime t = EncodeDateTime(2024, 2, 29, 23, 59, 59, 999);
    int y, mo, d, h, mi, s, ms;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}),
              (std::vector<int>{2024, 2, 29, 23, 59, 59, 999}));
    // Before day zero the fraction is still the time of day.
    DecodeTime(-1.25, h, mi, s, ms);
    // The day is cut toward zero, giving -1. Rounding down would give -2, which is 1899-12-28.
    DecodeDate(-1.25, y, mo, d);
    EXPECT_EQ((std::vector<int>{y, mo, d, h}), (std::vector<int>{1899, 12, 29, 6}));
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 29)), 5);  // a Thursday
    EXPECT_EQ(DayOfWeek(0), 7);                        // 1899-12-30, a Saturday
}

TEST(DateTime, NowIsTodayAndDateIsMidnight) {
    const TDateTime now = Now();
    const TDateTime today = Date();
    EXPECT_EQ(today, std::floor(today));
    EXPECT_GE(now, today - 1);  // tolerate a midnight between the calls
    EXPECT_LT(now - today, 1.0 + 1e-6);
    EXPECT_GT(today, EncodeDate(2020, 1, 1));
}

TEST(DateTime, FormatLetters) {
    // Single-digit month, day, minute and second show which letters pad; 14 hours and 42
    // milliseconds do the same for the 12-hour clock and zzz. The other value, half past midnight,
    // shows hour 0 written as 12.
    const TDateTime t = EncodeDateTime(2024, 2, 9, 14, 5, 7, 42);
    const TDateTime morning = EncodeDateTime(2024, 12, 25, 0, 30, 0, 0);
    struct {
        const char* format;
        TDateTime value;
        const char* expected;
    } const cases[] = {
        {"yyyymmddhhnnss", t, "20240209140507"},
        {"yyyymmdd", t, "20240209"},
        {"yymmdd", t, "240209"},
        {"y", t, "24"},
        {"yyy", t, "2024"},
        {"yyyymmdd.hhnn", t, "20240209.1405"},
        {"yyyy/mm/dd hh:mm", t, "2024/02/09 14:05"},  // mm after hh is minutes
        {"h:m", t, "14:5"},
        {"d m", t, "9 2"},
        {"mmm mmmm", t, "Feb February"},
        {"ddd dddd", t, "Fri Friday"},
        {"mmmm d, yyyy", t, "February 9, 2024"},
        {"mmmm dd, yyyy", t, "February 09, 2024"},
        {"ddddd", t, "2/9/2024"},
        {"dddddd", t, "Friday, February 9, 2024"},
        {"ddddd tt", t, "2/9/2024 2:05:07 PM"},
        {"ddddd t", t, "2/9/2024 2:05 PM"},
        {"ddddd hh:nn:ss", t, "2/9/2024 14:05:07"},
        {"c", t, "2/9/2024 2:05:07 PM"},
        {"c", EncodeDate(2024, 2, 9), "2/9/2024"},
        {"", t, "2/9/2024 2:05:07 PM"},
        {"hh:nn am/pm", t, "02:05 pm"},
        {"hh:nn AM/PM", morning, "12:30 AM"},
        {"h a/p", t, "2 p"},
        {"h ampm", morning, "12 AM"},
        {"zzz z", t, "042 42"},
        {"\"yyyy\" 'mm' yyyy", t, "yyyy mm 2024"},
        {"aaaa", t, "Friday"},
        {"hh 'am/pm'", t, "14 am/pm"},  // a quoted am/pm makes no 12-hour clock
        {"x-y", t, "x-24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

TEST(DateTime, FormatUsesTheGivenSettings) {
    TFormatSettings de;
    de.DateSeparator = '.';
    // The slash stands for DateSeparator, so this format gives 05.03.2024 with the dot set above.
    de.ShortDateFormat = "dd/mm/yyyy";
    de.LongTimeFormat = "hh:nn:ss";
    de.LongMonthNames[2] = "M\xC3\xA4rz";
    const TDateTime t = EncodeDateTime(2024, 3, 5, 9, 8, 7, 0);
    EXPECT_EQ(FormatDateTime("ddddd tt", t, de), "05.03.2024 09:08:07");
    EXPECT_EQ(FormatDateTime("d. mmmm yyyy", t, de), "5. M\xC3\xA4rz 2024");
}

TEST(DateTime, FormatOfAnUnencodableValueRaises) {
    EXPECT_THROW(FormatDateTime("yyyy", std::numeric_limits<double>::infinity()), EConvertError);
}

}  // namespace
}  // namespace halvex
