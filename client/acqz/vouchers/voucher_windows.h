#pragma once
// Joins the voucher windows to the program: the module's voucher actions
// and "Search Vouchers", and the payment request's voucher without invoices.

namespace halvex {

class TConnection;

void RegisterVoucherWindows();
void RemoveVoucherWindows();

}  // namespace halvex
