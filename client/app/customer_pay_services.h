#pragma once
// The customer's pay list, shipment invoice view and voucher letters as the
// program has them: the payment request's customer pay list, the voucher
// windows' update, shipment invoice and letter seams, and the order
// window's pay list of its voucher.

#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TXarRecAcqzVoucher;

void InstallCustomerPayServices();
void RemoveCustomerPayServices();
// The customer pay list opened on the voucher (update mode); it owns it.
bool OpenCustomerPayListOnVoucher(TConnection* connection, TPartialPtr<TXarRecAcqzVoucher> voucher);

}  // namespace halvex
