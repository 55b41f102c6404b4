/*
 * Registers the voucher request window, the voucher search window and the pay-without-invoices
 * window, and undoes this by putting null in their places. A window added to one function needs
 * its counterpart in the other.
 */
#include "client/acqz/vouchers/voucher_windows.h"

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/vouchers/pay_without_invoices_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/acqz/vouchers/voucher_search_form.h"
#include "client/shell/window_registry.h"

namespace halvex {

void RegisterVoucherWindows()
{
    TVoucherRequestForm::RegisterWindow();
    TVoucherSearchForm::RegisterWindow();
    RegisterPayWithoutInvoicesWindow();
}

void RemoveVoucherWindows()
{
    RegisterWindowFactory("TVoucherRequestForm", nullptr);
    RegisterWindowFactory("TVoucherSearchForm", nullptr);
    RegisterPayWithoutInvoicesOpener(nullptr);
}

}  // namespace halvex
