/*
 * Routes requests to open an order, receipts, an invoice, a voucher, a credit or a purchase
 * request to the window classes that do the work, so callers need to know only the service
 * interface. The service object has no fields; installing puts it in a shared slot and removing
 * takes it out again. Four of the entries do nothing on a null connection, while the receipts and
 * invoice entries hand the connection on as given.
 */
#include "client/app/acq_status_windows.h"

#include <memory>

#include "client/acqz/credits/credit_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/opac/record_view/record_view_seams.h"

namespace halvex {

namespace {

class TProgramAcqStatusWindows : public IAcqStatusWindowService {
public:
    // The caller context is the use the order is searched by (5001 number,
    // 5012 id).
    void OpenPurchaseOrder(ui::TComponent*, TConnection* connection, const std::string& orderId, int mode,
                           int callerContext) override
    {
        if (!connection) return;
        // Only a context equal to kUseOrderId searches by id; any other value falls back to the
        // order number. The mode is narrowed to eight bits, so it has to stay within 0 to 255: 256
        // would arrive as 0.
        TAcqzPORequestForm::OpenOrderWindow(connection, orderId, static_cast<uint8_t>(mode),
                                            callerContext == TAcqzPORequestForm::kUseOrderId
                                                ? TAcqzPORequestForm::kUseOrderId
                                                : TAcqzPORequestForm::kUseOrderNumber);
    }
    void RequestReceiptsByPOId(TConnection* connection, const std::string& orderId, bool forViewing,
                               int lineNumber) override
    {
        TAcqzReceiptsRequestForm::OpenByPOId(connection, orderId,
                                             forViewing ? TAcqzReceiptsRequestForm::kView
                                                        : TAcqzReceiptsRequestForm::kAddUpdate,
                                             lineNumber);
    }
    // The invoice request window finds the invoice and opens it.
    void OpenInvoice(TConnection* connection, int mode, int vendorId, const std::string& invoiceId, int reference,
                     bool update) override
    {
        TAcqzInvoiceRequestForm::OpenFound(connection, mode, vendorId, invoiceId, reference, update);
    }
    // The voucher request window finds the voucher and opens it.
    void OpenVoucher(ui::TComponent*, TConnection* connection, const std::string& voucherId, int mode) override
    {
        if (connection) TVoucherRequestForm::RequestVoucherById(connection, voucherId, mode);
    }
    // The open credit window takes the credit (after giving back its own).
    void OpenCredit(TConnection* connection, const std::string& creditId, int mode, int last) override
    {
        // The result of FindOrCreate is used at once, so it must yield a window for a connection
        // that is not null.
        if (connection) TAcqzCreditForm::FindOrCreate(connection)->OpenCredit(creditId, mode, last);
    }
    void OpenPurchaseRequest(TConnection* connection, const TMARCRec& record) override
    {
        if (connection) TAcqzPORequestForm::OpenRecordWindow(connection, record);
    }
};

}  // namespace

void InstallAcqStatusWindows() { SetAcqStatusWindowService(std::make_shared<TProgramAcqStatusWindows>()); }

void RemoveAcqStatusWindows()
{
    // The cast succeeds only for the service installed here, so a different one set in the
    // meantime stays in place. An empty slot also fails the cast, which makes a second removal
    // harmless.
    if (std::dynamic_pointer_cast<TProgramAcqStatusWindows>(GetAcqStatusWindowService()))
        SetAcqStatusWindowService(nullptr);
}

}  // namespace halvex
