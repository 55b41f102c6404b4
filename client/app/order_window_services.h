#pragma once
// The order window's links to the windows of other areas, as the program
// has them: the vendor editor, Account Management, the claims, and the order
// request window for "Copy" and a retrieval again (the others still open
// nothing); the order request window behind the Orders actions; and the
// record view's "Add to Purchase Order" over the open order windows, with
// "Select PO" when there are several.

namespace halvex {

void InstallOrderWindowServices();
void RemoveOrderWindowServices();

}  // namespace halvex
