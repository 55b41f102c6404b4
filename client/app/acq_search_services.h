#pragma once
// "Search Acquisitions" in the program: the window for its action, and
// Search opening the results window with the hits of each ticked kind; the
// audit trail and transaction log windows for theirs.

namespace halvex {

void InstallAcqSearchServices();

}  // namespace halvex
