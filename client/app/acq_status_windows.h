#pragma once
// The acquisitions windows behind the catalogue's acquisitions status frame
// and the other modules' openers, as the program has them: one service,
// each entry filled as its window comes (vouchers still open nothing).

namespace halvex {

void InstallAcqStatusWindows();
void RemoveAcqStatusWindows();

}  // namespace halvex
