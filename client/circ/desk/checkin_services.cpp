/*
 * Keeps the Check In window's three service pointers and its clock as process-wide state, each in
 * a function-local static created on first use. A holder returns a reference, so a setter assigns
 * to the very object its getter reads.
 */
#include "client/circ/desk/checkin_services.h"

#include "client/circ/receipts/checkin_slips.h"

namespace halvex {

namespace {
std::shared_ptr<ISessionPayment>& Payment()
{
    static std::shared_ptr<ISessionPayment> payment;
    return payment;
}
std::shared_ptr<IWrapperPrinter>& Wrapper()
{
    static std::shared_ptr<IWrapperPrinter> printer;
    return printer;
}
std::shared_ptr<ICheckInOutcomeReporter>& Reporter()
{
    static std::shared_ptr<ICheckInOutcomeReporter> reporter;
    return reporter;
}
TCheckInClock& Clock()
{
    static TCheckInClock clock;
    return clock;
}
}  // namespace

// The new pointer replaces the old one; callers that already took a copy keep the earlier object
// alive.
void SetSessionPayment(std::shared_ptr<ISessionPayment> payment) { Payment() = std::move(payment); }
std::shared_ptr<ISessionPayment> GetSessionPayment() { return Payment(); }
void SetCheckInWrapperPrinter(std::shared_ptr<IWrapperPrinter> printer) { Wrapper() = std::move(printer); }
std::shared_ptr<IWrapperPrinter> GetCheckInWrapperPrinter() { return Wrapper(); }
void SetCheckInOutcomeReporter(std::shared_ptr<ICheckInOutcomeReporter> reporter) { Reporter() = std::move(reporter); }
std::shared_ptr<ICheckInOutcomeReporter> GetCheckInOutcomeReporter() { return Reporter(); }
void SetCheckInClock(TCheckInClock clock) { Clock() = std::move(clock); }
// An empty function tests false, so nullptr leads to Now().
TDateTime CheckInNow() { return Clock() ? Clock()() : Now(); }

}  // namespace halvex
