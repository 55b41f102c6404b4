#pragma once
// What the Check In window reaches outside the desk, behind small seams
// that the owning parts install: the "Session Payment" window, the request
// wrapper's printer, the circulation assistant that hears how each scan
// ended, and the clock the window reads "now" from. Until something is
// installed the payment and the wrapper do nothing, the assistant hears
// nothing and the clock is the computer's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class IWrapperPrinter;

// Brings "Session Payment" up for the patrons of a check-in session.
class ISessionPayment : public virtual IInterface {
public:
    virtual void ShowSessionPayment(const std::vector<std::string>& patronBarcodes) = 0;
};
void SetSessionPayment(std::shared_ptr<ISessionPayment> payment);
std::shared_ptr<ISessionPayment> GetSessionPayment();

// nullptr: no wrapper prints.
void SetCheckInWrapperPrinter(std::shared_ptr<IWrapperPrinter> printer);
std::shared_ptr<IWrapperPrinter> GetCheckInWrapperPrinter();

// How one scan ended. Every scan ends exactly once: re-sends for pieces or
// a normal check-in after a refused in-house use belong to their scan.
enum class TCheckInOutcome {
    CheckedIn,        // listed in the window
    MovedToSession,   // listed in a "Check In Session" window
    Refused,          // the server's diagnostics (or the operator said No)
    WrongReply,       // not a check-in response
    Failed,           // an exception while sending or handling
    PiecesCancelled,  // the operator cancelled the number of pieces
    FutureTime,       // the selected time lies ahead: nothing sent
};
class ICheckInOutcomeReporter : public virtual IInterface {
public:
    virtual void CheckInEnded(const std::string& itemBarcode, TCheckInOutcome outcome) = 0;
};
void SetCheckInOutcomeReporter(std::shared_ptr<ICheckInOutcomeReporter> reporter);
std::shared_ptr<ICheckInOutcomeReporter> GetCheckInOutcomeReporter();

// The window's "now"; nullptr restores the computer's clock.
using TCheckInClock = std::function<TDateTime()>;
void SetCheckInClock(TCheckInClock clock);
TDateTime CheckInNow();

}  // namespace halvex
