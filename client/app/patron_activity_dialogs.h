#pragma once
// The dialogs of other modules that Patron Information's activity page
// opens, as the program has them: "Check Out Date Range" for Extract To
// File, the stack-request renew and cancel windows, and the cancel manager
// for a reservation.

namespace halvex {

void InstallPatronActivityDialogs();
void RemovePatronActivityDialogs();

}  // namespace halvex
