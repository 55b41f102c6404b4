#include "client/app/order_window_services.h"

#include <memory>
#include <typeinfo>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/claims/claims_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/po_window.h"
#include "client/acqz/orders/send/send_order_form.h"
#include "client/acqz/orders/send/send_order_summary_form.h"
#include "client/acqz/orders/vendor/po_by_vendor_forms.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/serials/serial_renew_batch_form.h"
#include "client/acqz/shipments/qel_order_line_form.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/app/customer_pay_services.h"
#include "client/app/reminder_window_services.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/shell/window_registry.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// The line windows, claims, reminders, the search and the order request
// window plug in here as their windows come.
class TProgramOrderWindowLinks : public TNoOrderWindowLinks {
public:
    // The module's own "Search Acquisitions" on the window's connection.
    void SearchAcquisitions(TConnection* connection) override
    {
        const TWindowRequest* action = TAcqModule::FindRequest("AcqSearchAction");
        if (!action) return;
        TWindowRequest request = *action;
        request.Connection = connection;
        OpenModuleWindow(request);
    }
    // The customer pay list on a copy of the order's voucher.
    void OpenCustomerPayList(TConnection* connection, const TXarRecAcqzVoucher& voucher) override
    {
        OpenCustomerPayListOnVoucher(connection, TXarRecAcqzVoucher::CreateCopy(voucher, true));
    }
    // The order's claims; the window fetches the order itself. The first
    // show is modal, so the window made here goes when it is closed.
    void ShowClaims(TConnection* connection, const std::string& orderIdText, bool editable,
                    std::function<void()> cancelRequested) override
    {
        if (!connection) return;
        const bool made = !FindFormByClass("TClaimsForm");
        TClaimsForm* window = TClaimsForm::FindOrCreate(&ui::Application(), connection);
        if (made)
            window->SetCancelCallback([cancelRequested](TClaimsForm*) {
                if (cancelRequested) cancelRequested();
            });
        window->ShowClaims(orderIdText, "", TClaimsForm::kKindAcquisitions, editable);
        if (made) ui::TComponent::Free(window);
    }
    // The order's acquisition reminders, of one line unless -1.
    void ShowReminders(TConnection* connection, int32_t orderId, int32_t lineNumber) override
    {
        OpenAcqReminders(&ui::Application(), connection, orderId, lineNumber, -1, "");
    }
    // The line window works on the order window's line and frees itself
    // when it closes.
    bool OpenLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                  const TOrderLineWindowContext& context) override
    {
        return TAcqzPO_DtlForm::OpenForOrderWindow(connection, line, order, context);
    }
    // In the customer database mode: "Order Line Editor - Qel".
    bool OpenCustomerLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                          const TOrderLineWindowContext& context) override
    {
        return TAcqzPO_Dtl_QelForm::OpenForOrderWindow(connection, line, order, context);
    }
    void OpenVendor(TConnection* connection, const std::string& vendorIdText) override
    {
        if (connection) TVendorEditForm::OpenVendor(connection, vendorIdText);
    }
    // "Send Orders Summary" prints or e-mails the order and marks it
    // ordered; it keeps its own copy of the reply.
    void ShowSendSummary(TConnection* connection, const TXarSendOrdersResponse& reply,
                         TSendSummaryCallbacks callbacks) override
    {
        if (!connection) return;
        auto* summary = ui::Create<TAcqzSendOrderSummaryForm>(&ui::Application());
        summary->SetConnection(connection);
        summary->OnSucceeded = std::move(callbacks.Succeeded);
        summary->OnClosedCallback = std::move(callbacks.Closed);
        summary->ShowResults(std::make_unique<TXarSendOrdersResponse>(reply.GetConnection(), reply.GetPDURecord()),
                             true, kSendOrdered, 0, "");
    }
    // "Serial Order Renewal" over copies of the orders the search found.
    void OpenBatchSerialRenewal(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders,
                                const std::vector<std::shared_ptr<IPODetailInfo>>& entries,
                                std::shared_ptr<IMultiplePORenewManager> renewer) override
    {
        TSerialRenewBatchForm::ShowForConnection(connection, orders, entries, std::move(renewer));
    }
    // A requestor of a cancelled line by its patron id.
    void OpenPatron(TConnection* connection, const std::string& patronIdText) override
    {
        if (!connection || patronIdText.empty()) return;
        if (TCircPatInfoForm* window = TCircPatInfoForm::CreateFor(connection))
            window->ShowPatronByRecordNumber(patronIdText);
    }
    // The invoice request window with the order offered for invoicing.
    void OpenInvoices(TConnection* connection, const std::string& orderNumber) override
    {
        TAcqzInvoiceRequestForm::OpenForOrder(connection, orderNumber);
    }
    // "Repeat This Function": a new order request window in the mode (the
    // window modes are the order window's).
    void OpenOrderRequest(TConnection* connection, int mode) override
    {
        if (!connection) return;
        TWindowRequest request;
        request.ClassName = "TAcqzPORequestForm";
        request.Mode = mode;
        request.Connection = connection;
        OpenModuleWindow(request);
    }
    // The order's receipts by its number: mode 0 add/update, 1 view, 4
    // print them all.
    void OpenReceipts(TConnection* connection, const std::string& orderNumber, int mode) override
    {
        if (!connection) return;
        if (mode == TAcqzReceiptsRequestForm::kPrint) TAcqzReceiptsRequestForm::OpenForPrint(orderNumber);
        else TAcqzReceiptsRequestForm::OpenByPOId(connection, orderNumber, mode, -1);
    }
    // One Account Management window, as the acquisitions "Setup..." opens it.
    void ShowAccountManagement(TConnection* connection) override
    {
        if (!connection) return;
        TWindowRequest request;
        request.ClassName = "TAcqzAcctSumForm";
        request.Pattern = 'S';
        request.Connection = connection;
        OpenModuleWindow(request);
    }
    // "Copy": the order request window's copy layout with the number given.
    void OpenCopyRequest(TConnection* connection, const std::string& orderNumber) override
    {
        if (connection) TAcqzPORequestForm::OpenCopyWindow(connection, orderNumber);
    }
    // The order fetched again by number; the request window shows it in the
    // open order window of that order.
    void RetrieveOrder(TConnection* connection, const std::string& orderNumber, int mode) override
    {
        if (connection)
            TAcqzPORequestForm::OpenOrderWindow(connection, orderNumber, static_cast<uint8_t>(mode),
                                                TAcqzPORequestForm::kUseOrderNumber);
    }
};

// The open order windows behind the record view; bulk check-in stays with
// the service installed before.
class TProgramRecordViewOrders : public IRecordViewModuleService {
public:
    explicit TProgramRecordViewOrders(std::shared_ptr<IRecordViewModuleService> previous)
        : previous_(std::move(previous))
    {
    }
    void StartBulkCheckIn(TConnection* connection, const std::string& controlNumber) override
    {
        if (previous_) previous_->StartBulkCheckIn(connection, controlNumber);
    }
    std::vector<std::string> OpenPurchaseOrders() override
    {
        std::vector<std::string> numbers;
        for (IPurchaseOrderWindow* window : OpenPurchaseOrderWindows()) numbers.push_back(window->GetOrderNumber());
        return numbers;
    }
    int SelectPurchaseOrder(const std::vector<std::string>&) override
    {
        return TSelectPOForm::ChooseOrderWindow(OpenPurchaseOrderWindows());
    }
    void AddToPurchaseOrder(int order, TConnection*, const TMARCRec& record) override
    {
        const std::vector<IPurchaseOrderWindow*> windows = OpenPurchaseOrderWindows();
        if (order >= 0 && order < static_cast<int>(windows.size())) windows[static_cast<size_t>(order)]->AddRecord(&record);
    }
    std::shared_ptr<IRecordViewModuleService> Previous() const { return previous_; }

private:
    std::shared_ptr<IRecordViewModuleService> previous_;
};

}  // namespace

void InstallOrderWindowServices()
{
    SetOrderWindowLinks(std::make_shared<TProgramOrderWindowLinks>());
    // The acquisitions Orders actions open the order request window.
    TAcqzPORequestForm::RegisterWindow();
    // "&Send Orders..." and "Search By Vendor".
    TAcqzSendOrderForm::RegisterWindow();
    TPOByVendorRequestForm::RegisterWindow();
    const std::shared_ptr<IRecordViewModuleService> current = GetRecordViewModuleService();
    if (!std::dynamic_pointer_cast<TProgramRecordViewOrders>(current))
        SetRecordViewModuleService(std::make_shared<TProgramRecordViewOrders>(current));
}

void RemoveOrderWindowServices()
{
    if (typeid(GetOrderWindowLinks()) == typeid(TProgramOrderWindowLinks)) SetOrderWindowLinks(nullptr);
    RegisterWindowFactory("TAcqzPORequestForm", nullptr);
    RegisterWindowFactory("TAcqzSendOrderForm", nullptr);
    RegisterWindowFactory("TPOByVendorRequestForm", nullptr);
    if (const auto orders = std::dynamic_pointer_cast<TProgramRecordViewOrders>(GetRecordViewModuleService()))
        SetRecordViewModuleService(orders->Previous());
}

}  // namespace halvex
