#pragma once
// The receiving windows in the program: the acquisitions "Receipts"
// actions, the voucher lookup of the receipts request and the reminders
// link of "Receipts".

namespace halvex {

void InstallReceiptWindowServices();
void RemoveReceiptWindowServices();

}  // namespace halvex
