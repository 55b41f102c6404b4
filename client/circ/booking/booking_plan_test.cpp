// The day plan of a bookable item: the free windows, the phases of the
// bookings, the shortening of a duration that does not fit, the texts of
// the time column and the marked days.

#include <gtest/gtest.h>

#include "client/circ/booking/booking_plan.h"

namespace halvex {
namespace {

// Monday 2027-03-01.
const TDateTime kBpMonday = EncodeDate(2027, 3, 1);

TDateTime BpAt(int dayOffset, int hour, int minute = 0)
{
    return kBpMonday + dayOffset + EncodeTime(hour, minute, 0, 0);
}

// "hh:nn Kind" per entry, rows joined by " | ".
std::string BpDescribe(const std::vector<TPlanRow>& plan, TDateTime day)
{
    std::string text;
    for (const TPlanRow& row : plan) {
        if (!text.empty()) text += " | ";
        std::string line;
        for (const TPlanEntry& entry : row) {
            if (!line.empty()) line += ", ";
            line += TBookingPlanner::EntryTimeText(plan, entry, day) + " " + PlanKindText(static_cast<int>(entry.Kind));
        }
        text += line;
    }
    return text;
}

// The booking of the examples: prep from 09:00, booked Monday 10:00
// to Wednesday 10:00, inspected until 10:30.
TBookingPeriod BpMondayBooking() { return {BpAt(0, 9), BpAt(0, 10), BpAt(2, 10), BpAt(2, 10, 30)}; }

struct TBpCase {
    const char* Name;
    std::vector<TBookingPeriod> Bookings;
    TDateTime CheckOut;
    TDateTime Due;
    TBookingInterval Duration;
    int Day;
    const char* Plan;
    TBookingInterval DurationAfter;
};

TEST(BookingPlan, Examples)
{
    const TBookingInterval threeDays{3, TBookingUnit::Days};
    const TBpCase cases[] = {
        {"free day", {}, 0, 0, threeDays, 0, "12:00 AM Earliest Prep, 1:00 AM Available", threeDays},
        {"due on the day", {}, BpAt(-7, 9), BpAt(0, 14), threeDays, 0, "2:00 PM Due, 3:00 PM Available", threeDays},
        {"on loan past the day", {}, BpAt(-7, 9), BpAt(3, 14), threeDays, 0, "(All Day) Checked Out", threeDays},
        {"inside a booking", {BpMondayBooking()}, 0, 0, threeDays, 1, "(All Day) Booked", threeDays},
        // Too short for 3 days: shortened once to 2 days, still too short.
        {"before a booking",
         {BpMondayBooking()},
         0,
         0,
         threeDays,
         0,
         "12:00 AM Insufficient Time | 9:00 AM Prep, 10:00 AM Booked",
         {2, TBookingUnit::Days}},
        // The inspection ends the booking; the window after it is open.
        {"end of a booking",
         {BpMondayBooking()},
         0,
         0,
         threeDays,
         2,
         "10:00 AM Inspect | 10:30 AM Earliest Prep, 11:30 AM Available",
         threeDays},
        // The free Wednesday before a booking prepared from Thursday 00:00:
        // 1 day does not fit the window up to 23:30, nor 23 hours; 22 do.
        {"free day before a booking",
         {{BpAt(3, 0), BpAt(3, 1), BpAt(4, 1), BpAt(4, 1, 30)}},
         0,
         0,
         {1, TBookingUnit::Days},
         2,
         "12:00 AM Earliest Prep, 1:00 AM Available, 11:30 PM Latest Inspect",
         {22, TBookingUnit::Hours}},
    };
    for (const TBpCase& c : cases) {
        TBookingPlanner planner;
        planner.Bookings = c.Bookings;
        planner.CheckOut = c.CheckOut;
        planner.Due = c.Due;
        TRequestedTimes times;
        times.Duration = c.Duration;
        planner.ResetTimes(times);
        const TDateTime day = kBpMonday + c.Day;
        EXPECT_EQ(BpDescribe(planner.BuildPlan(day), day), c.Plan) << c.Name;
        EXPECT_EQ(planner.Times.Duration, c.DurationAfter) << c.Name;
    }
}

TEST(BookingPlan, ShortensOnlyOnceBetweenBookingsUntilReset)
{
    TBookingPlanner planner;
    planner.Bookings = {BpMondayBooking()};
    planner.ResetTimes(TRequestedTimes{});
    planner.BuildPlan(kBpMonday);
    EXPECT_FALSE(planner.AutoShorten);
    planner.BuildPlan(kBpMonday);
    EXPECT_EQ(planner.Times.Duration, (TBookingInterval{2, TBookingUnit::Days}));
    planner.ResetTimes(TRequestedTimes{});
    EXPECT_TRUE(planner.AutoShorten);
    EXPECT_EQ(planner.Times.Duration, (TBookingInterval{3, TBookingUnit::Days}));
}

TEST(BookingPlan, FreeDayStopsAtTheMinimum)
{
    TBookingPlanner planner;
    planner.Bookings = {{BpAt(1, 1), BpAt(1, 2), BpAt(2, 2), BpAt(2, 3)}};
    TRequestedTimes times;
    times.Duration = {1, TBookingUnit::Days};
    times.MinDuration = {20, TBookingUnit::Hours};
    planner.ResetTimes(times);
    // 01:00 to 00:30 the next day leaves 23:30: 23 hours fit.
    EXPECT_EQ(BpDescribe(planner.BuildPlan(kBpMonday), kBpMonday),
              "12:00 AM Earliest Prep, 1:00 AM Available, 3/2/2027 Latest Inspect");
    EXPECT_EQ(planner.Times.Duration, (TBookingInterval{23, TBookingUnit::Hours}));

    // Five hours of preparation and ten of inspection before a booking at
    // midnight leave nine hours: the minimum of 20 hours stops the
    // shortening and the window is refused.
    TBookingPlanner tight;
    tight.Bookings = {{BpAt(0, 0), BpAt(0, 1), BpAt(1, 1), BpAt(1, 2)}};
    times.Prep = {5, TBookingUnit::Hours};
    times.Inspect = {10, TBookingUnit::Hours};
    tight.ResetTimes(times);
    const TDateTime sunday = kBpMonday - 1;
    EXPECT_EQ(BpDescribe(tight.BuildPlan(sunday), sunday), "(All Day) Insufficient Time");
    EXPECT_EQ(tight.Times.Duration, (TBookingInterval{20, TBookingUnit::Hours}));
}

TEST(BookingPlan, DaysAreHalfOpen)
{
    // A booking whose inspection ends at midnight: the next day is free
    // from midnight, and the midnight belongs to it alone.
    TBookingPlanner planner;
    planner.Bookings = {{BpAt(0, 8), BpAt(0, 9), BpAt(0, 23), BpAt(1, 0)}};
    planner.ResetTimes(TRequestedTimes{});
    EXPECT_EQ(BpDescribe(planner.BuildPlan(kBpMonday + 1), kBpMonday + 1),
              "12:00 AM Earliest Prep, 1:00 AM Available");
    EXPECT_TRUE(planner.IsMarkedInCalendar(kBpMonday));
    EXPECT_FALSE(planner.IsMarkedInCalendar(kBpMonday + 1));
    // The overview counts an inspection that ends at the day's start.
    EXPECT_TRUE(planner.IsMarkedInOverview(kBpMonday + 1));
    EXPECT_FALSE(planner.IsMarkedInOverview(kBpMonday + 2));
}

TEST(BookingPlan, MarkedDays)
{
    TBookingPlanner planner;
    planner.Bookings = {BpMondayBooking()};
    planner.CheckOut = BpAt(5, 10);
    planner.Due = BpAt(7, 10);
    const struct {
        int Day;
        bool Calendar;
        bool Overview;
    } days[] = {{-1, false, false}, {0, true, true}, {1, true, true}, {2, true, true}, {3, false, false},
                {4, false, false},  {5, true, false}, {7, true, false}, {8, false, false}};
    for (const auto& d : days) {
        EXPECT_EQ(planner.IsMarkedInCalendar(kBpMonday + d.Day), d.Calendar) << d.Day;
        EXPECT_EQ(planner.IsMarkedInOverview(kBpMonday + d.Day), d.Overview) << d.Day;
    }
}

TEST(BookingPlan, RowsAllowByTheirFirstEntry)
{
    for (int kind = 0; kind <= 8; ++kind) {
        const TPlanRow row{{kBpMonday, static_cast<TPlanKind>(kind), -1}};
        EXPECT_EQ(TBookingPlanner::RowAllowsAdd(row), kind == 0 || kind == 5 || kind == 8) << kind;
        EXPECT_EQ(TBookingPlanner::RowAllowsChange(row), kind >= 1 && kind <= 3) << kind;
    }
    EXPECT_FALSE(TBookingPlanner::RowAllowsAdd({}));
    EXPECT_EQ(PlanKindText(9), "");
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST(BookingPlan, NothingIsOfferedBeforeNow)
{
    struct TCase {
        const char* Name;
        std::vector<TBookingPeriod> Bookings;
        int Day;
        TDateTime Now;
        const char* Plan;
    };
    const TCase cases[] = {
        {"a free day, at 12:49 PM", {}, 0, BpAt(0, 12, 49), "12:49 PM Earliest Prep, 1:49 PM Available"},
        {"a second past the minute", {}, 0, BpAt(0, 12, 49) + 1.0 / 86400,
         "12:50 PM Earliest Prep, 1:50 PM Available"},
        {"a free day that is over", {}, 0, BpAt(1, 8), "(All Day) Insufficient Time"},
        {"a free day still ahead", {}, 1, BpAt(0, 12, 49), "12:00 AM Earliest Prep, 1:00 AM Available"},
        {"after a booking's inspection",
         {BpMondayBooking()},
         2,
         BpAt(2, 12, 49),
         "10:00 AM Inspect | 12:49 PM Earliest Prep, 1:49 PM Available"},
        {"before a booking, with the window passed",
         {{BpAt(0, 20), BpAt(0, 21), BpAt(1, 21), BpAt(1, 22)}},
         0,
         BpAt(0, 19, 45),
         "12:00 AM Insufficient Time | 8:00 PM Prep, 9:00 PM Booked"},
    };
    for (const TCase& c : cases) {
        TBookingPlanner planner;
        planner.Bookings = c.Bookings;
        planner.ResetTimes(TRequestedTimes{});
        planner.Now = c.Now;
        const TDateTime day = kBpMonday + c.Day;
        EXPECT_EQ(BpDescribe(planner.BuildPlan(day), day), c.Plan) << c.Name;
    }
}

}  // namespace
}  // namespace halvex
