#pragma once
// "Loans/Pages" as the program has it: "Deny By Status" gives the flagged
// item of a request a new special status through the item module's record
// manager and "Edit Item Status".

namespace halvex {

void InstallLoanPageServices();
void RemoveLoanPageServices();

}  // namespace halvex
