#pragma once
// The plan of one day for an item that can be booked: the rows the booking
// window lists, each either a booking's phases on that day or a free window
// in which a new booking of the requested times could be placed, and the
// rules that mark the days of the month calendars.
//
// A booking occupies the item from P (preparation start) to I (inspection
// end): preparation P..B, the booked period B..F, inspection F..I. Days are
// half-open, [00:00, next 00:00), so nothing falls between two days.

#include <string>
#include <vector>

#include "client/circ/booking/booking_times.h"
#include "utilities/date_time.h"

namespace halvex {

struct TBookingPeriod {
    TDateTime Prep = 0;    // P
    TDateTime Start = 0;   // B
    TDateTime End = 0;     // F
    TDateTime Inspect = 0; // I
};

enum class TPlanKind {
    Available = 0,
    Prep = 1,
    Booked = 2,
    Inspect = 3,
    InsufficientTime = 4,
    EarliestPrep = 5,
    LatestInspect = 6,
    CheckedOut = 7,
    Due = 8,
};

// "Available", "Prep", ...; empty for another value.
std::string PlanKindText(int kind);

struct TPlanEntry {
    TDateTime Time = 0;
    TPlanKind Kind = TPlanKind::Available;
    int Booking = -1;  // index into the bookings; -1 for a free window
    bool operator==(const TPlanEntry&) const = default;
};
using TPlanRow = std::vector<TPlanEntry>;

class TBookingPlanner {
public:
    // In the order the server returned them.
    std::vector<TBookingPeriod> Bookings;
    // The item's loan: check-out and due date, 0 when it is not on loan.
    TDateTime CheckOut = 0;
    TDateTime Due = 0;
    TRequestedTimes Times;
    // Allowed once after each reset of the requested times.
    bool AutoShorten = true;
    // The present: no free window starts before it, and a window that the
    // present has passed is offered no more. 0: no such limit.
    TDateTime Now = 0;

    // The requested times (from parameter 51 or the defaults); shortening
    // is allowed again.
    void ResetTimes(const TRequestedTimes& times);
    // The plan of the day that holds day. A window that is too short may
    // shorten Times.Duration (the window shows the new one) and the plan is
    // then made again from the start with it, until it fits or may not be
    // shortened any more.
    std::vector<TPlanRow> BuildPlan(TDateTime day);

    // The time column of an entry: "(All Day)" for a plan of one row of one
    // entry at midnight; the short time on the day; else the entry's date.
    static std::string EntryTimeText(const std::vector<TPlanRow>& plan, const TPlanEntry& entry, TDateTime day);
    // What the first entry of a row allows.
    static bool RowAllowsAdd(const TPlanRow& row);
    static bool RowAllowsChange(const TPlanRow& row);

    // The booking window's calendar: on loan that day, or a booking that
    // starts preparing that day or runs into it.
    bool IsMarkedInCalendar(TDateTime day) const;
    // The overview's calendars: the bookings only.
    bool IsMarkedInOverview(TDateTime day) const;

private:
    enum class TWindowPlace { BeforeOrBetween, FreeDay };
    // False when the plan must be made again (the duration was shortened).
    bool TryBuild(TDateTime day, std::vector<TPlanRow>& rows);
    // Keeps the window, shortens the duration (returning false), or makes it
    // the single "Insufficient Time" entry.
    bool TestWindow(TPlanRow& row, TWindowPlace place);
    // A free window's first entry moved up to the present; false when the
    // window is over before end (the row then says "Insufficient Time").
    bool StartFromNow(TPlanRow& row, TDateTime end) const;
    bool ShortenDuration();
};

}  // namespace halvex
