/*
 * Builds the rows of one day's plan from the bookings, the loan and the requested times, and tells
 * which rows and calendar days qualify for what. BuildPlan repeats TryBuild until it returns true.
 * TryBuild walks the bookings in list order and passes a free window through StartFromNow and,
 * where a booking follows it, TestWindow. When TestWindow shortens Times.Duration, the rows made
 * so far are out of date, so false travels back and the day starts over. The shorter duration and
 * the cleared AutoShorten stay in the planner until ResetTimes.
 */
#include "client/circ/booking/booking_plan.h"

#include <algorithm>
#include <cmath>

namespace halvex {

namespace {

// Indexed by the value of TPlanKind, so the order must follow the enum, and the bound in
// PlanKindText must be its last value.
const char* const kKindTexts[] = {"Available",     "Prep",           "Booked",      "Inspect", "Insufficient Time",
                                  "Earliest Prep", "Latest Inspect", "Checked Out", "Due"};

bool InDay(TDateTime value, TDateTime start, TDateTime next) { return value >= start && value < next; }

// The next whole minute at or after a time.
TDateTime CeilToMinute(TDateTime value)
{
    // The allowance of a millionth of a minute keeps a whole minute that floating point left a
    // hair too high from becoming the next one; 12:49:01 still gives 12:50.
    const double minutes = std::ceil(value * 1440.0 - 1e-6);
    return minutes / 1440.0;
}

}  // namespace

std::string PlanKindText(int kind)
{
    if (kind < 0 || kind > 8) return "";
    return kKindTexts[kind];
}

void TBookingPlanner::ResetTimes(const TRequestedTimes& times)
{
    Times = times;
    AutoShorten = true;
}

std::vector<TPlanRow> TBookingPlanner::BuildPlan(TDateTime day)
{
    // A loop, not recursion: each round shortens the duration once, and the
    // duration cannot shrink forever.
    std::vector<TPlanRow> rows;
    while (!TryBuild(day, rows)) {
    }
    return rows;
}

bool TBookingPlanner::ShortenDuration()
{
    TBookingInterval shorter;
    if (!GetShorterDuration(Times.Duration, Times.MinDuration, shorter)) return false;
    Times.Duration = shorter;
    AutoShorten = false;
    return true;
}

bool TBookingPlanner::TestWindow(TPlanRow& row, TWindowPlace place)
{
    // The row must end in the window's start, Available and Latest Inspect; with fewer than three
    // entries this subtraction would wrap around.
    const size_t first = row.size() - 3;
    const TDateTime available = row[first + 1].Time;
    const TDateTime latest = row[first + 2].Time;
    // Preparation is already added to available and inspection already taken off latest, so only
    // the duration has to fit: between 01:00 and 23:30, 23 hours do not, 22 do.
    if (AddInterval(Times.Duration, available) <= latest) return true;
    // Beside a booking on the day, a successful shortening uses up AutoShorten: 3 days become 2,
    // and if the next round is still too short the window is refused. A free day ignores the flag
    // and goes on down to the minimum.
    if (place == TWindowPlace::BeforeOrBetween) {
        if (AutoShorten) {
            if (ShortenDuration()) return false;
            return true;
        }
    } else if (ShortenDuration()) {
        return false;
    }
    // Copied before the resize drops the entry it is read from.
    const TPlanEntry start{row[first].Time, TPlanKind::InsufficientTime, -1};
    row.resize(first);
    row.push_back(start);
    return true;
}

bool TBookingPlanner::StartFromNow(TPlanRow& row, TDateTime end) const
{
    TPlanEntry& start = row.front();
    if (Now == 0 || start.Time >= Now) return true;
    const TDateTime from = CeilToMinute(Now);
    // The end is exclusive. At 19:45, a window whose latest inspection is 19:30 shrinks to one
    // refused entry, and false tells the caller to append nothing more.
    if (from >= end) {
        row = {{start.Time, TPlanKind::InsufficientTime, -1}};
        return false;
    }
    start.Time = from;
    return true;
}

bool TBookingPlanner::TryBuild(TDateTime day, std::vector<TPlanRow>& rows)
{
    rows.clear();
    const TDateTime S = std::floor(day);
    const TDateTime next = S + 1;
    // A returned reference is good only until a later call grows rows, so each block fetches its
    // own.
    auto rowAt = [&rows](size_t r) -> TPlanRow& {
        if (rows.size() <= r) rows.resize(r + 1);
        return rows[r];
    };
    size_t r = 0;
    int phase = 0;
    TDateTime N = 0;
    // Needed only when no booking touches the day; N stays 0 if none follows. The first match is
    // the nearest one only while the list is in order of time.
    for (const TBookingPeriod& booking : Bookings)
        if (booking.Prep > S) {
            N = booking.Prep;
            break;
        }

    for (size_t k = 0; k < Bookings.size(); ++k) {
        const TBookingPeriod& b = Bookings[k];
        const int id = static_cast<int>(k);
        int n = 0;
        if (InDay(b.Prep, S, next)) {
            // With no row made yet, the stretch before this preparation becomes row 0 and the
            // booking's phases go into row 1.
            if (r == 0) {
                TPlanEntry start{S, TPlanKind::EarliestPrep, -1};
                if (Due != 0 && std::floor(Due) == S) start = {Due, TPlanKind::Due, -1};
                TPlanRow& window = rowAt(r);
                window.push_back(start);
                const TDateTime latest = SubtractInterval(Times.Inspect, b.Prep);
                if (StartFromNow(window, latest)) {
                    window.push_back({AddInterval(Times.Prep, window.front().Time), TPlanKind::Available, -1});
                    window.push_back({latest, TPlanKind::LatestInspect, -1});
                    if (!TestWindow(window, TWindowPlace::BeforeOrBetween)) return false;
                }
                ++r;
            }
            rowAt(r).push_back({b.Prep, TPlanKind::Prep, id});
            ++n;
            phase = 1;
        }
        if (InDay(b.Start, S, next)) {
            rowAt(r).push_back({b.Start, TPlanKind::Booked, id});
            ++n;
            phase = 2;
        }
        if (InDay(b.End, S, next)) {
            rowAt(r).push_back({b.End, TPlanKind::Inspect, id});
            ++n;
            phase = 3;
        }
        if (n > 0) ++r;

        const bool last = k + 1 == Bookings.size();
        // When the next preparation begins at the moment this inspection ends, there is no gap and
        // no window row.
        const bool roomAfter = last || Bookings[k + 1].Prep > b.Inspect;
        if (roomAfter && InDay(b.Inspect, S, next)) {
            TPlanRow& window = rowAt(r);
            window.push_back({b.Inspect, TPlanKind::EarliestPrep, -1});
            phase = 0;
            // After the last booking the window is open, so midnight serves only as the limit for
            // Now; no Latest Inspect is added and the duration is not tested.
            const TDateTime latest = last ? next : SubtractInterval(Times.Inspect, Bookings[k + 1].Prep);
            if (StartFromNow(window, latest)) {
                window.push_back({AddInterval(Times.Prep, window.front().Time), TPlanKind::Available, -1});
                if (!last) {
                    window.push_back({latest, TPlanKind::LatestInspect, -1});
                    if (!TestWindow(window, TWindowPlace::BeforeOrBetween)) return false;
                }
            }
            ++r;
        }

        // A phase that covers the whole day has no boundary in it, so the tests above miss it. For
        // a booking from Monday 10:00 to Wednesday 10:00, Tuesday gets phase 2 and a single Booked
        // row. The numbers must match TPlanKind because of the cast below.
        if (b.Prep < S && b.Start >= next)
            phase = 1;
        else if (b.Start < S && b.End >= next)
            phase = 2;
        else if (b.End < S && b.Inspect >= next)
            phase = 3;
        if (phase != 0 && r == 0) {
            rowAt(0) = {{S, static_cast<TPlanKind>(phase), id}};
            ++r;
        }
    }

    // No booking touches the day, so the loan decides: due later gives one Checked Out row, due
    // today starts the window at Due, otherwise it starts at midnight.
    if (r == 0) {
        TPlanEntry start{S, TPlanKind::EarliestPrep, -1};
        if (Due != 0 && Due >= S) {
            start = {Due, TPlanKind::Due, -1};
            if (Due >= next) {
                rowAt(0) = {{S, TPlanKind::CheckedOut, -1}};
                ++r;
            }
        }
        if (Due != 0 && Due >= next) return true;
        TPlanRow& window = rowAt(r);
        window.push_back(start);
        // The latest inspection may lie beyond this day, so the check against Now is capped at
        // midnight while the entry keeps its real time.
        const TDateTime latest = N == 0 ? next : SubtractInterval(Times.Inspect, N);
        if (!StartFromNow(window, std::min(latest, next))) return true;
        window.push_back({AddInterval(Times.Prep, window.front().Time), TPlanKind::Available, -1});
        if (N == 0) return true;
        window.push_back({latest, TPlanKind::LatestInspect, -1});
        if (!TestWindow(window, TWindowPlace::FreeDay)) return false;
    }
    return true;
}

std::string TBookingPlanner::EntryTimeText(const std::vector<TPlanRow>& plan, const TPlanEntry& entry, TDateTime day)
{
    const TDateTime S = std::floor(day);
    // The size checks matter: a refused window at midnight reads "12:00 AM" when booking rows
    // follow it.
    if (plan.size() <= 1 && (plan.empty() || plan[0].size() <= 1) && entry.Time == std::floor(entry.Time))
        return "(All Day)";
    if (InDay(entry.Time, S, S + 1)) return FormatDateTime("t", entry.Time);
    return FormatDateTime("ddddd", entry.Time);
}

bool TBookingPlanner::RowAllowsAdd(const TPlanRow& row)
{
    if (row.empty()) return false;
    const TPlanKind kind = row[0].Kind;
    return kind == TPlanKind::Available || kind == TPlanKind::EarliestPrep || kind == TPlanKind::Due;
}

bool TBookingPlanner::RowAllowsChange(const TPlanRow& row)
{
    if (row.empty()) return false;
    const TPlanKind kind = row[0].Kind;
    return kind == TPlanKind::Prep || kind == TPlanKind::Booked || kind == TPlanKind::Inspect;
}

bool TBookingPlanner::IsMarkedInCalendar(TDateTime day) const
{
    const TDateTime S = std::floor(day);
    const TDateTime next = S + 1;
    if (Due != 0 && S <= Due && CheckOut < next) return true;
    for (const TBookingPeriod& b : Bookings) {
        if (InDay(b.Prep, S, next)) return true;
        // Strictly after S: an inspection that ends at midnight leaves the new day unmarked here,
        // whereas IsMarkedInOverview marks it.
        if (b.Prep < S && b.Inspect > S) return true;
    }
    return false;
}

bool TBookingPlanner::IsMarkedInOverview(TDateTime day) const
{
    const TDateTime S = std::floor(day);
    const TDateTime next = S + 1;
    for (const TBookingPeriod& b : Bookings) {
        if (InDay(b.Prep, S, next)) return true;
        if (b.Prep < S && b.Inspect >= S) return true;
    }
    return false;
}

}  // namespace halvex
