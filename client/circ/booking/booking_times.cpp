/*
 * Does the arithmetic of booking intervals, each a number with a unit, on times that are doubles
 * counted in days. Requested times come from rows of numbers or typed text, are added to or taken
 * off a time, and can be stepped down to a shorter duration. Two separate lookups choose a pickup
 * location and the year of a calendar month.
 */
#include "client/circ/booking/booking_times.h"

#include <cmath>
#include <cstdlib>

namespace halvex {

namespace {

constexpr double kMillisPerDay = 86400000.0;

// Fractions such as 1/24 are inexact, so sums are rounded to let equal moments compare equal.
TDateTime ToMillisecond(TDateTime value) { return std::round(value * kMillisPerDay) / kMillisPerDay; }

TBookingUnit UnitOf(std::int64_t number)
{
    // The cast relies on the units having the values 1 to 3; another number becomes None, which
    // counts as length 0.
    if (number >= 1 && number <= 3) return static_cast<TBookingUnit>(number);
    return TBookingUnit::None;
}

}  // namespace

std::optional<TRequestedTimes> FindBookingTimes(const std::vector<std::vector<std::int64_t>>& rows,
                                              std::int64_t location, std::int64_t itemClass)
{
    for (const std::vector<std::int64_t>& row : rows) {
        // Column 9 is the highest one read below, so shorter rows are skipped.
        if (row.size() < 10) continue;
        // Locations match without their last four digits: 120034 and 120000 both give 12. The
        // first matching row wins.
        if (row[0] / 10000 != location / 10000 || row[1] != itemClass) continue;
        TRequestedTimes times;
        times.Prep = {static_cast<int>(row[2]), UnitOf(row[3])};
        times.Inspect = {static_cast<int>(row[4]), UnitOf(row[5])};
        times.Duration = {static_cast<int>(row[6]), UnitOf(row[7])};
        times.MinDuration = {static_cast<int>(row[8]), UnitOf(row[9])};
        return times;
    }
    return std::nullopt;
}

double IntervalDays(const TBookingInterval& interval)
{
    switch (interval.Unit) {
    case TBookingUnit::Minutes: return interval.Number / 1440.0;
    case TBookingUnit::Hours: return interval.Number / 24.0;
    case TBookingUnit::Days: return interval.Number;
    default: return 0;
    }
}

TDateTime AddInterval(const TBookingInterval& interval, TDateTime at)
{
    return ToMillisecond(at + IntervalDays(interval));
}

TDateTime SubtractInterval(const TBookingInterval& interval, TDateTime at)
{
    return ToMillisecond(at - IntervalDays(interval));
}

bool ParseInterval(const std::string& numberText, TBookingUnit unit, TBookingInterval& interval)
{
    // Nine digits at most keep the value within int. Signs and spaces are refused too, and on
    // failure interval is left unchanged.
    if (numberText.empty() || numberText.size() > 9) return false;
    for (char c : numberText)
        if (c < '0' || c > '9') return false;
    interval = {std::atoi(numberText.c_str()), unit};
    return true;
}

void SplitInterval(TBookingInterval& interval, TDateTime later, TDateTime earlier)
{
    const double days = later - earlier;
    if (days < 0) return;
    const double dayFraction = days - std::floor(days);
    // A fraction just under 1 is a whole number that came out slightly low, hence lround instead
    // of cutting off. The largest unit that fits is taken: 1.5 days become 36 hours, 1.5 hours
    // become 90 minutes.
    if (dayFraction < 0.0001 || dayFraction > 0.9999) {
        interval = {static_cast<int>(std::lround(days)), TBookingUnit::Days};
        return;
    }
    const double hours = days * 24;
    const double hourFraction = hours - std::floor(hours);
    if (hourFraction < 0.001 || hourFraction > 0.9999) {
        interval = {static_cast<int>(std::lround(hours)), TBookingUnit::Hours};
        return;
    }
    interval = {static_cast<int>(std::lround(hours * 60)), TBookingUnit::Minutes};
}

bool GetShorterDuration(const TBookingInterval& duration, const TBookingInterval& minimum,
                        TBookingInterval& shorter)
{
    // One step down in the same unit, and below 1 to the next smaller unit: 2 days, 1 day, 23
    // hours, and later 1 hour, 59 minutes. After 1 minute nothing is left and shorter stays
    // untouched.
    TBookingInterval next{duration.Number - 1, duration.Unit};
    if (next.Number <= 0) {
        if (duration.Unit == TBookingUnit::Days)
            next = {23, TBookingUnit::Hours};
        else if (duration.Unit == TBookingUnit::Hours)
            next = {59, TBookingUnit::Minutes};
        else
            next = {0, TBookingUnit::None};
    }
    if (next.Number <= 0) return false;
    // Compared as lengths, so that 23 hours is below a minimum of 1 day too.
    if (minimum.Unit != TBookingUnit::None && IntervalDays(next) < IntervalDays(minimum) - 1e-9) return false;
    shorter = next;
    return true;
}

int FindPickupLocationIndex(const std::vector<std::int32_t>& locations, std::int32_t a)
{
    // The order of the loops is the priority. For 120034: that number itself, then 120000, then
    // the first entry in 120000 to 129999. The fallback 0 is also returned for an empty list.
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i] == a) return static_cast<int>(i);
    const std::int32_t base = a / 10000 * 10000;
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i] == base) return static_cast<int>(i);
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i] / 10000 == a / 10000) return static_cast<int>(i);
    return 0;
}

int CalendarYearOfMonth(int selectedYear, int selectedMonth, int month)
{
    // Gives each month the year that puts it near the selected one: with February selected, August
    // to December belong to the year before; with November, January to May belong to the next.
    if (month > selectedMonth + 5) return selectedYear - 1;
    if (month < selectedMonth - 5) return selectedYear + 1;
    return selectedYear;
}

}  // namespace halvex
