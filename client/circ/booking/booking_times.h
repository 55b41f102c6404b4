#pragma once
// The times of an item booking: the requested preparation, duration and
// inspection as a number and a unit, the booking times of the server's
// general parameter 51, the date arithmetic on them, the shortening of a
// duration that does not fit and the choice of the pickup location.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/date_time.h"

namespace halvex {

// One numbering on both sides: the server's parameter and the unit boxes
// (whose list position is the value less one). None only for a duration
// shortened below one minute.
enum class TBookingUnit { None = 0, Minutes = 1, Hours = 2, Days = 3 };

struct TBookingInterval {
    int Number = 0;
    TBookingUnit Unit = TBookingUnit::Days;
    bool operator==(const TBookingInterval&) const = default;
};

struct TRequestedTimes {
    TBookingInterval Prep{1, TBookingUnit::Hours};
    TBookingInterval Duration{3, TBookingUnit::Days};
    TBookingInterval Inspect{30, TBookingUnit::Minutes};
    // Without booking times the minimum counts as 1 of no unit.
    TBookingInterval MinDuration{1, TBookingUnit::None};
};

// The first row of parameter 51 (columns: location, item class, prep, unit,
// inspect, unit, duration, unit, minimum duration, unit) in the block of
// 10000 of the location with the item class; none when no row matches.
std::optional<TRequestedTimes> FindBookingTimes(const std::vector<std::vector<std::int64_t>>& rows,
                                              std::int64_t location, std::int64_t itemClass);

// The interval's length in days.
double IntervalDays(const TBookingInterval& interval);
// at plus or minus the interval, to the millisecond (another unit changes nothing).
TDateTime AddInterval(const TBookingInterval& interval, TDateTime at);
TDateTime SubtractInterval(const TBookingInterval& interval, TDateTime at);
// The number field's text as an interval; false for a text that is not a
// whole number (an empty field among them).
bool ParseInterval(const std::string& numberText, TBookingUnit unit, TBookingInterval& interval);

// later - earlier as whole days, else whole hours, else minutes; a negative
// difference leaves interval as it is.
void SplitInterval(TBookingInterval& interval, TDateTime later, TDateTime earlier);

// The next shorter duration: one less of its unit (1 day is 23 hours, 1 hour
// 59 minutes, 1 minute nothing), not below the minimum in the same unit.
// False when it may not be shortened any more.
bool GetShorterDuration(const TBookingInterval& duration, const TBookingInterval& minimum,
                        TBookingInterval& shorter);

// The position of the best pickup location for location a: the same
// number, else the block's base location, else the first in the same block
// of 10000, else the first.
int FindPickupLocationIndex(const std::vector<std::int32_t>& locations, std::int32_t a);

// The year a month calendar shows a month in, for the selected date.
int CalendarYearOfMonth(int selectedYear, int selectedMonth, int month);

}  // namespace halvex
