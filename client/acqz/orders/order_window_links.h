#pragma once
// The windows the order window opens that belong to other areas: the line
// window and its customer variant, claims, reminders, the vendor editor,
// Account Management, the acquisitions search and the order request window
// (for "Copy" and "Save and Continue"). Each area plugs its window in when
// it has one; until then a link does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class IMultiplePORenewManager;
class IPODetailInfo;
class TConnection;
class TXarAcqzPODetail;
class TXarRecAcqzPO;
class TXarRecAcqzVoucher;
class TXarSendOrdersResponse;

// What a line window is opened with besides its line and order.
struct TOrderLineWindowContext {
    int Mode = 0;
    // The line is the line of a renewed order.
    bool Renewal = false;
    bool LimitedUpdate = false;
    bool CopiedOrder = false;
    bool UpdateRefused = false;
    // The line window asks the order window to cancel the line.
    std::function<void()> LineCancelRequested;
    // After every save: the quantity cancelled of the line (-1 and 0 when
    // nothing was) and the cancel date.
    std::function<void(int32_t quantity, TDateTime date)> LineSaved;
    // The line window closed: the order window takes the keyboard again.
    std::function<void()> Closed;
    // The customer line window cancels a serial line with issues received
    // by its issues: the order window's next split runs in partial-cancel mode.
    std::function<void()> SerialCancelMarked;
};

// What the send summary calls back: Succeeded when its orders were marked
// sent, Closed (when set) when it closes.
struct TSendSummaryCallbacks {
    std::function<void()> Succeeded;
    std::function<void()> Closed;
};

class IOrderWindowLinks : public virtual IInterface {
public:
    // The order line window; false when none could open (the order window
    // stays enabled).
    virtual bool OpenLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                          const TOrderLineWindowContext& context) = 0;
    // The customer database mode's line window.
    virtual bool OpenCustomerLine(TConnection* connection, TXarAcqzPODetail& line, TXarRecAcqzPO& order,
                                  const TOrderLineWindowContext& context) = 0;
    // The order's claims (acquisitions order claims); cancelRequested when
    // the claims window asks for the order to be cancelled.
    virtual void ShowClaims(TConnection* connection, const std::string& orderIdText, bool editable,
                            std::function<void()> cancelRequested) = 0;
    // The reminders of the order, of one line when lineNumber is not -1.
    virtual void ShowReminders(TConnection* connection, int32_t orderId, int32_t lineNumber) = 0;
    virtual void OpenVendor(TConnection* connection, const std::string& vendorIdText) = 0;
    virtual void ShowAccountManagement(TConnection* connection) = 0;
    virtual void SearchAcquisitions(TConnection* connection) = 0;
    // A new order request window for a copy of this order, in its add mode
    // with the number in its (disabled) number field.
    virtual void OpenCopyRequest(TConnection* connection, const std::string& orderNumber) = 0;
    // The order fetched again by its number in that mode and shown in the
    // open order window of that number.
    virtual void RetrieveOrder(TConnection* connection, const std::string& orderNumber, int mode) = 0;
    // "Repeat This Function": a new order request window in the mode.
    virtual void OpenOrderRequest(TConnection* connection, int mode) = 0;
    // The receipts request window for the order number, in its mode.
    virtual void OpenReceipts(TConnection* connection, const std::string& orderNumber, int mode) = 0;
    // The invoice request window for the order number.
    virtual void OpenInvoices(TConnection* connection, const std::string& orderNumber) = 0;
    // The send-orders summary of a successful send of one order; the window
    // copies what it keeps of the reply.
    virtual void ShowSendSummary(TConnection* connection, const TXarSendOrdersResponse& reply,
                                 TSendSummaryCallbacks callbacks) = 0;
    // The customer pay list of the order's voucher (a copy is taken).
    virtual void OpenCustomerPayList(TConnection* connection, const TXarRecAcqzVoucher& voucher) = 0;
    // Patron Information for a patron id (the requestors of cancelled lines).
    virtual void OpenPatron(TConnection* connection, const std::string& patronIdText) = 0;
    // The batch serial renewal window over the orders (not owned; they live
    // as long as the caller's search) and their (number, line) entries; it
    // renews through the manager.
    virtual void OpenBatchSerialRenewal(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders,
                                        const std::vector<std::shared_ptr<IPODetailInfo>>& entries,
                                        std::shared_ptr<IMultiplePORenewManager> renewer) = 0;
};

class TNoOrderWindowLinks : public IOrderWindowLinks {
public:
    bool OpenLine(TConnection*, TXarAcqzPODetail&, TXarRecAcqzPO&, const TOrderLineWindowContext&) override
    {
        return false;
    }
    bool OpenCustomerLine(TConnection*, TXarAcqzPODetail&, TXarRecAcqzPO&, const TOrderLineWindowContext&) override
    {
        return false;
    }
    void ShowClaims(TConnection*, const std::string&, bool, std::function<void()>) override {}
    void ShowReminders(TConnection*, int32_t, int32_t) override {}
    void OpenVendor(TConnection*, const std::string&) override {}
    void ShowAccountManagement(TConnection*) override {}
    void SearchAcquisitions(TConnection*) override {}
    void OpenCopyRequest(TConnection*, const std::string&) override {}
    void RetrieveOrder(TConnection*, const std::string&, int) override {}
    void OpenOrderRequest(TConnection*, int) override {}
    void OpenReceipts(TConnection*, const std::string&, int) override {}
    void OpenInvoices(TConnection*, const std::string&) override {}
    void ShowSendSummary(TConnection*, const TXarSendOrdersResponse&, TSendSummaryCallbacks) override {}
    void OpenCustomerPayList(TConnection*, const TXarRecAcqzVoucher&) override {}
    void OpenPatron(TConnection*, const std::string&) override {}
    void OpenBatchSerialRenewal(TConnection*, const std::vector<TXarRecAcqzPO*>&,
                                const std::vector<std::shared_ptr<IPODetailInfo>>&,
                                std::shared_ptr<IMultiplePORenewManager>) override
    {
    }
};

// nullptr restores TNoOrderWindowLinks.
void SetOrderWindowLinks(std::shared_ptr<IOrderWindowLinks> links);
IOrderWindowLinks& GetOrderWindowLinks();

}  // namespace halvex
