#pragma once
// The order window's links to the windows of other areas, as the program
// has them: the vendor editor. The others still open nothing.

namespace halvex {

void InstallOrderWindowServices();
void RemoveOrderWindowServices();

}  // namespace halvex
