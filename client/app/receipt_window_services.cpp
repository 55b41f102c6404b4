/*
 * Connects the receipt windows to reminders, voucher status, volume parts and customer lines
 * through one links object. The two dialog methods share a pattern: create the window, give it the
 * connection, load it, show it modally, copy the result out, then free the window. Install and
 * Remove set and take back the links together with the request form's window registration.
 */
#include "client/app/receipt_window_services.h"

#include <memory>
#include <typeinfo>

#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/payments/voucher_search_filters.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shipments/qel_receipt_line_form.h"
#include "client/acqz/shipments/volume_parts_form.h"
#include "client/app/reminder_window_services.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

class TProgramReceiptWindowLinks : public TNoReceiptWindowLinks {
public:
    void ShowReminders(ui::TComponent* owner, TConnection* connection, int32_t poId, int32_t lineNumber) override
    {
        OpenAcqReminders(owner, connection, poId, lineNumber, -1, "");
    }
    std::optional<int32_t> VoucherStatusOf(TConnection* connection, int32_t vendorId,
                                           const std::string& invoiceNumber) override
    {
        // An empty optional means that no status is known: no connection, no invoice number, a
        // failed search, no voucher found, or a voucher without a payment record.
        if (!connection || invoiceNumber.empty()) return {};
        TVoucherSearchFiltersManager filters(connection);
        filters.SetUseVendor(true);
        // Vendor and invoice number filter together, since two vendors may use the same number.
        filters.SetVendorIds({vendorId});
        filters.SetInvoiceNumber(invoiceNumber);
        if (!filters.Search() || filters.GetVouchers().empty()) return {};
        // With several matching vouchers the first one alone decides the status.
        const TXarAcqzPaymentRecord* payment = filters.GetVouchers().front()->GetPaymentRecord();
        if (!payment) return {};
        return payment->GetStatusId();
    }
    std::optional<std::unique_ptr<TXarAcqzReceiptVolumePartList>>
    ChooseVolumeParts(ui::TComponent* owner, TConnection* connection, const TXarAcqzReceiptVolumePartList& unreceived,
                      int32_t lineId) override
    {
        auto* window = ui::Create<TVolumePartsForm>(owner);
        window->SetConnection(connection);
        std::unique_ptr<TXarAcqzReceiptVolumePartList> chosen;
        // The window works on its own copy, so the caller's list stays unchanged. If ShowParts
        // fails the window is never shown. The chosen parts are copied before the window is freed.
        if (window->ShowParts(TXarAcqzReceiptVolumePartList::CreateCopy(&unreceived), lineId) &&
            window->ShowModal() == ui::mrOk && window->GetToReceive())
            chosen = TXarAcqzReceiptVolumePartList::CreateCopy(window->GetToReceive());
        ui::TComponent::Free(window);
        // A cancelled window gives an optional that has a value, and that value is a null pointer;
        // callers need to test both levels.
        return chosen;
    }
    std::optional<std::unique_ptr<TXarReceiptLineItemRec>>
    OpenCustomerLine(ui::TComponent* owner, TConnection* connection, const TCustomerLineOpening& opening) override
    {
        auto* window = ui::Create<TAcqzExpandReceiptQelForm>(owner);
        window->SetConnection(connection);
        std::unique_ptr<TXarReceiptLineItemRec> edited;
        if (window->OpenLine(opening) && window->ShowModal() == ui::mrOk) {
            edited = TXarReceiptLineItemRec::CreateCopy(window->GetLine());
            // A copied row starts without its print request; the rows asked
            // to print in the window still ask, or the save prints nothing.
            const TXarReceivedCopies* asked = window->GetLine()->GetReceivedCopies();
            TXarReceivedCopies* copied = edited->GetReceivedCopies();
            // Rows are paired by position up to the shorter list: with three rows asked and two
            // copied, indexes 0 and 1 are carried over. If either list is null the loop does not
            // run.
            for (int i = 0; asked && copied && i < asked->GetCount() && i < copied->GetCount(); ++i)
                copied->GetCopy(i).PrintRequested = asked->GetCopy(i).PrintRequested;
        }
        ui::TComponent::Free(window);
        return edited;
    }
};

}  // namespace

void InstallReceiptWindowServices()
{
    SetReceiptWindowLinks(std::make_shared<TProgramReceiptWindowLinks>());
    TAcqzReceiptsRequestForm::RegisterWindow();
}

void RemoveReceiptWindowServices()
{
    // typeid compares the actual class of the installed links, so links of another class set in
    // the meantime stay in place.
    if (typeid(GetReceiptWindowLinks()) == typeid(TProgramReceiptWindowLinks)) SetReceiptWindowLinks(nullptr);
    RegisterWindowFactory("TAcqzReceiptsRequestForm", nullptr);
}

}  // namespace halvex
