// The arithmetic of booking times: splitting a period into a number and a
// unit, shortening, the rows of parameter 51 and the pickup location.

#include <gtest/gtest.h>

#include "client/circ/booking/booking_times.h"

namespace halvex {
namespace {

// Checks the booking arithmetic on plain values, with no window, server or stored state, so the
// tests can run in any order. Most of them walk a small table of inputs and expected results and
// name the failing input in the message. The values sit at the edges where a unit changes, a
// period crosses midnight or a search falls back to its next choice. Intervals are compared by
// number and unit together, so 90 minutes is not the same as an hour and a half in another unit.
TEST(BookingTimes, SplitInterval)
{
    const TDateTime start = EncodeDate(2027, 3, 1) + EncodeTime(9, 0, 0, 0);
    // 0.0104 of a day is 14.976 minutes and must give 15, and 0.99995 of a day is 1439.928 minutes
    // and must give a whole day, so a tiny shortfall may not fall to a smaller unit. One and a
    // half hours is no whole number of hours and stays 90 minutes.
    const struct {
        double Days;
        TBookingInterval Expected;
    } cases[] = {
        {0.5, {12, TBookingUnit::Hours}},   {0.0104, {15, TBookingUnit::Minutes}}, {2, {2, TBookingUnit::Days}},
        {1.0 / 24 * 1.5, {90, TBookingUnit::Minutes}}, {2.0 / 24, {2, TBookingUnit::Hours}},
        {0.99995, {1, TBookingUnit::Days}}, {0, {0, TBookingUnit::Days}},
    };
    for (const auto& c : cases) {
        // Starts at 7 hours, which no row expects, so a call that wrote nothing would fail.
        TBookingInterval interval{7, TBookingUnit::Hours};
        SplitInterval(interval, start + c.Days, start);
        EXPECT_EQ(interval, c.Expected) << c.Days;
    }
    TBookingInterval unchanged{7, TBookingUnit::Hours};
    SplitInterval(unchanged, start - 1, start);
    EXPECT_EQ(unchanged, (TBookingInterval{7, TBookingUnit::Hours}));
}

TEST(BookingTimes, AddAndSubtract)
{
    const TDateTime start = EncodeDate(2027, 3, 1) + EncodeTime(9, 0, 0, 0);
    EXPECT_EQ(AddInterval({90, TBookingUnit::Minutes}, start), EncodeDate(2027, 3, 1) + EncodeTime(10, 30, 0, 0));
    // Ten hours before 9:00 crosses both midnight and the month, and 2027 is no leap year, hence
    // 28 February at 23:00.
    EXPECT_EQ(SubtractInterval({10, TBookingUnit::Hours}, start), EncodeDate(2027, 2, 28) + EncodeTime(23, 0, 0, 0));
    EXPECT_EQ(AddInterval({3, TBookingUnit::Days}, start), EncodeDate(2027, 3, 4) + EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(AddInterval({3, TBookingUnit::None}, start), start);
}

TEST(BookingTimes, NumberFieldTexts)
{
    TBookingInterval interval;
    EXPECT_TRUE(ParseInterval("15", TBookingUnit::Minutes, interval));
    EXPECT_EQ(interval, (TBookingInterval{15, TBookingUnit::Minutes}));
    // A sign is refused as well as a fraction, and so is a ten-digit number that would still fit a
    // 32-bit int.
    for (const char* bad : {"", "1.5", "-2", "x", "1234567890"})
        EXPECT_FALSE(ParseInterval(bad, TBookingUnit::Hours, interval)) << bad;
}

TEST(BookingTimes, ShorterDuration)
{
    const TBookingInterval none{1, TBookingUnit::None};
    // The minimum is compared by length, not by number: 2 days may become 1 day with a minimum of
    // 20 hours, since 24 is enough, but not with a minimum of 30 hours.
    const struct {
        TBookingInterval Duration;
        TBookingInterval Minimum;
        bool Shortened;
        TBookingInterval Expected;
    } cases[] = {
        {{3, TBookingUnit::Days}, none, true, {2, TBookingUnit::Days}},
        {{1, TBookingUnit::Days}, none, true, {23, TBookingUnit::Hours}},
        {{1, TBookingUnit::Hours}, none, true, {59, TBookingUnit::Minutes}},
        {{1, TBookingUnit::Minutes}, none, false, {}},
        {{3, TBookingUnit::Hours}, {2, TBookingUnit::Hours}, true, {2, TBookingUnit::Hours}},
        {{2, TBookingUnit::Hours}, {2, TBookingUnit::Hours}, false, {}},
        // Not below the minimum in another unit either.
        {{1, TBookingUnit::Days}, {1, TBookingUnit::Days}, false, {}},
        {{2, TBookingUnit::Days}, {20, TBookingUnit::Hours}, true, {1, TBookingUnit::Days}},
        {{2, TBookingUnit::Days}, {30, TBookingUnit::Hours}, false, {}},
    };
    for (const auto& c : cases) {
        TBookingInterval shorter{};
        EXPECT_EQ(GetShorterDuration(c.Duration, c.Minimum, shorter), c.Shortened) << c.Duration.Number;
        // The result is compared only after a success; what a refusal leaves in it is not laid
        // down here.
        if (c.Shortened) {
            EXPECT_EQ(shorter, c.Expected) << c.Duration.Number;
        }
    }
}

TEST(BookingTimes, ParameterRows)
{
    const std::vector<std::vector<std::int64_t>> rows = {
        {20000, 5, 1, 1, 1, 1, 1, 1, 1, 1},
        {10000, 5, 90, 1, 2, 2, 4, 3, 1, 3},
        {10010, 5, 7, 2, 7, 2, 7, 3, 7, 3},
        {10000, 6, 1, 3},  // short: not read
    };
    // 10020 lies in block 1, so the row of 20000 is passed over and the row of 10000 wins over the
    // later 10010. Inspection stands before duration in a row: 2, 2 is two hours, 4, 3 is four
    // days.
    const std::optional<TRequestedTimes> times = FindBookingTimes(rows, 10020, 5);
    ASSERT_TRUE(times.has_value());
    EXPECT_EQ(times->Prep, (TBookingInterval{90, TBookingUnit::Minutes}));
    EXPECT_EQ(times->Inspect, (TBookingInterval{2, TBookingUnit::Hours}));
    EXPECT_EQ(times->Duration, (TBookingInterval{4, TBookingUnit::Days}));
    EXPECT_EQ(times->MinDuration, (TBookingInterval{1, TBookingUnit::Days}));
    EXPECT_FALSE(FindBookingTimes(rows, 10000, 6).has_value());
    EXPECT_FALSE(FindBookingTimes(rows, 30000, 5).has_value());
}

TEST(BookingTimes, PickupLocation)
{
    const std::vector<std::int32_t> list = {10000, 10010, 20000};
    const struct {
        std::int32_t Location;
        int Index;
    } cases[] = {{10020, 0}, {10010, 1}, {30000, 0}, {20000, 2}, {20050, 2}};
    for (const auto& c : cases) EXPECT_EQ(FindPickupLocationIndex(list, c.Location), c.Index) << c.Location;
    EXPECT_EQ(FindPickupLocationIndex({10010, 10020}, 10030), 0);
    // Block 1 has no base location in this list, so 10020 at position 1 is taken, ahead of the
    // list's first entry from another block.
    EXPECT_EQ(FindPickupLocationIndex({20010, 10020, 10030}, 10040), 1);
}

TEST(BookingTimes, CalendarYears)
{
    // January seen from a selected December belongs to the next year, and December seen from
    // January to the previous one.
    EXPECT_EQ(CalendarYearOfMonth(2027, 12, 1), 2028);
    EXPECT_EQ(CalendarYearOfMonth(2027, 1, 12), 2026);
    EXPECT_EQ(CalendarYearOfMonth(2027, 6, 11), 2027);
}

}  // namespace
}  // namespace halvex
