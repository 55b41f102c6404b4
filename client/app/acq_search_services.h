#pragma once
// "Search Acquisitions" in the program: the window for its action, and
// what Search shows until the results window lists the records: how many
// records each ticked kind's search found.

#include <string>

namespace halvex {

class TConnection;
class IAcqSearchesManager;

void InstallAcqSearchServices();

// "Purchase Order: 2" ..., a line per ticked kind ("failed" on a diagnostic).
std::string AcqSearchHitCounts(TConnection& connection, IAcqSearchesManager& manager);

}  // namespace halvex
