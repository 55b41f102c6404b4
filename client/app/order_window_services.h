#pragma once
// The order window's links to the windows of other areas, as the program
// has them: the vendor editor (the others still open nothing); and the
// record view's "Add to Purchase Order" over the open order windows, with
// "Select PO" when there are several.

namespace halvex {

void InstallOrderWindowServices();
void RemoveOrderWindowServices();

}  // namespace halvex
