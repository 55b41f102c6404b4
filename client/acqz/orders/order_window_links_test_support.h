/*
 * Turns each window request into a short text appended to Calls, so a test can check what was
 * asked for and in which order. Callbacks, contexts and renewal data that come with a request are
 * kept in public fields for the test to use afterwards. Those fields hold the latest request only,
 * while Calls keeps growing until the test clears it. The connection argument is ignored
 * throughout.
 */
#pragma once
// The order window's links for its tests: every window asked for is
// written down as one line; line windows open (and report true) only when
// a test asks so, and the last line context is kept for the test to play
// the line window's part.

#include <string>
#include <vector>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_record.h"

namespace halvex::order_test {

class TRecordingOrderWindowLinks : public IOrderWindowLinks {
public:
    // The call and its context are recorded even when the answer is false. Both line windows store
    // into LastLine, so only the text in Calls tells which one was asked for.
    bool OpenLine(TConnection*, TXarAcqzPODetail& line, TXarRecAcqzPO&, const TOrderLineWindowContext& context) override
    {
        Calls.push_back("line " + std::to_string(line.LineNumber) + " mode " + std::to_string(context.Mode));
        LastLine = context;
        return LineWindowOpens;
    }
    bool OpenCustomerLine(TConnection*, TXarAcqzPODetail& line, TXarRecAcqzPO&,
                          const TOrderLineWindowContext& context) override
    {
        Calls.push_back("customer line " + std::to_string(line.LineNumber) + " mode " +
                        std::to_string(context.Mode));
        LastLine = context;
        return LineWindowOpens;
    }
    void ShowClaims(TConnection*, const std::string& orderIdText, bool editable,
                    std::function<void()> cancelRequested) override
    {
        Calls.push_back("claims " + orderIdText + (editable ? " editable" : " read only"));
        // Running this later plays the claims window asking for the order to be cancelled.
        ClaimsCancel = std::move(cancelRequested);
    }
    void ShowReminders(TConnection*, int32_t orderId, int32_t lineNumber) override
    {
        // A request for the whole order carries line number -1, so order 12 reads "reminders 12
        // -1".
        Calls.push_back("reminders " + std::to_string(orderId) + " " + std::to_string(lineNumber));
    }
    void OpenVendor(TConnection*, const std::string& vendorIdText) override { Calls.push_back("vendor " + vendorIdText); }
    void ShowAccountManagement(TConnection*) override { Calls.push_back("accounts"); }
    void SearchAcquisitions(TConnection*) override { Calls.push_back("search"); }
    void OpenCopyRequest(TConnection*, const std::string& orderNumber) override
    {
        Calls.push_back("copy " + orderNumber);
    }
    void RetrieveOrder(TConnection*, const std::string& orderNumber, int mode) override
    {
        Calls.push_back("retrieve " + orderNumber + " mode " + std::to_string(mode));
    }

    void OpenOrderRequest(TConnection*, int mode) override
    {
        Calls.push_back("request mode " + std::to_string(mode));
    }
    void OpenReceipts(TConnection*, const std::string& orderNumber, int mode) override
    {
        Calls.push_back("receipts " + orderNumber + " mode " + std::to_string(mode));
    }
    void OpenInvoices(TConnection*, const std::string& orderNumber) override
    {
        Calls.push_back("invoices " + orderNumber);
    }
    void ShowSendSummary(TConnection*, const TXarSendOrdersResponse&, TSendSummaryCallbacks callbacks) override
    {
        // The text has to be built before the callbacks are moved away, because it depends on
        // whether Closed is set.
        Calls.push_back(std::string("send summary") + (callbacks.Closed ? " closing" : ""));
        Summary = std::move(callbacks);
    }
    void OpenCustomerPayList(TConnection*, const TXarRecAcqzVoucher&) override { Calls.push_back("pay list"); }
    void OpenPatron(TConnection*, const std::string& patronIdText) override { Calls.push_back("patron " + patronIdText); }
    void OpenBatchSerialRenewal(TConnection*, const std::vector<TXarRecAcqzPO*>& orders,
                                const std::vector<std::shared_ptr<IPODetailInfo>>& entries,
                                std::shared_ptr<IMultiplePORenewManager> renewer) override
    {
        Calls.push_back("renewal of " + std::to_string(orders.size()) + " orders");
        // These are the caller's own orders, not copies, so a test may follow the pointers only
        // while the caller's list lives. The entries and the renewer are shared and stay alive
        // here.
        RenewalOrders = orders;
        RenewalEntries = entries;
        Renewer = std::move(renewer);
    }

    std::vector<std::string> Calls;
    TSendSummaryCallbacks Summary;
    // A test sets this to false to see how the order window acts when no line window could open.
    bool LineWindowOpens = true;
    // A full copy, so its callbacks, such as LineSaved and Closed, can still be called after the
    // open request has returned.
    TOrderLineWindowContext LastLine;
    std::function<void()> ClaimsCancel;
    std::vector<TXarRecAcqzPO*> RenewalOrders;
    std::vector<std::shared_ptr<IPODetailInfo>> RenewalEntries;
    std::shared_ptr<IMultiplePORenewManager> Renewer;
};

}  // namespace halvex::order_test
