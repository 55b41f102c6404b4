/*
 * Connects the payment request, the voucher windows and the order window's voucher link to the
 * customer's pay list, invoice view and letters. Installing registers callbacks that build a
 * window or letter manager per call, and removing replaces them with empty ones.
 */
#include "client/app/customer_pay_services.h"

#include <string>
#include <utility>

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shipments/customer_pay_letters.h"
#include "client/acqz/shipments/customer_pay_list_form.h"
#include "client/acqz/shipments/voucher_invoice_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "platform/ui/forms.h"

namespace halvex {

bool OpenCustomerPayListOnVoucher(TConnection* connection, TPartialPtr<TXarRecAcqzVoucher> voucher)
{
    if (!connection || !voucher) return false;
    // The application owns the form, which stays open after this function returns.
    auto* list = new TAcqzPossiblePayQelForm(&ui::Application());
    list->SetConnection(connection);
    list->FormCreate();
    // The voucher is moved into the list, so the caller's pointer has been given up and must not
    // be used afterwards.
    list->LoadVoucher(std::move(voucher), kPayListOpened);
    return true;
}

void InstallCustomerPayServices()
{
    RegisterPossiblePayQelOpener([](TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                    const std::string& invoiceId) {
        // The opener reports only success, so the returned pointer is reduced to whether there is
        // one.
        return OpenCustomerPayList(connection, std::move(record), invoiceId) != nullptr;
    });
    TCustomerVoucherWindows windows;
    windows.OpenPayList = OpenCustomerPayListOnVoucher;
    windows.ShowShipmentInvoice = [](TConnection* connection, const std::string& captionPrefix,
                                     const TXarAcqzPaymentInvoiceRecord& entry) {
        auto* view = ui::Create<TAcqzQelVoucherInvoiceForm>(&ui::Application());
        view->SetConnection(connection);
        view->ShowInvoice(captionPrefix, &entry);
        // ShowModal returns once the view is closed, so it can be freed right after.
        view->ShowModal();
        ui::TComponent::Free(view);
    };
    windows.PrintLetter = [](TConnection* connection, const TXarRecAcqzVoucher& voucher) {
        TQelVoucherLetterManager letters;
        letters.PrintVoucherLetter(voucher, connection);
    };
    RegisterCustomerVoucherWindows(std::move(windows));
}

void RemoveCustomerPayServices()
{
    RegisterPossiblePayQelOpener(nullptr);
    RegisterCustomerVoucherWindows({});
}

}  // namespace halvex
