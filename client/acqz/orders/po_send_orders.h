#pragma once
// Sending purchase orders: the send-orders request (private acquisitions
// operation 12: which orders, ordered or cancelled ones), the server's
// answer with one result per order (operation 14), and the set-ordered
// request (operation 16) that says which of the sent orders are marked as
// ordered. The server answers the last with an add response.
//
// Selection codes: 1 all outstanding, 2 single order, 3 by vendor, 4 rush
// orders (always kind 0), 6 by date, 7 by user. The logon location is left
// out when -1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ovel_request.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarDiagRec;

enum : int { kSendOrdersRequest = 12, kSendOrdersResponse = 14, kSetOrderedRequest = 16 };
enum : int32_t { kSendOrdered = 0, kSendCancelled = 1 };

class TXarSendOrdersRequest : public TXarOvelRequest {
public:
    // The private request of subsystem 4 without a body; one builder sets it.
    explicit TXarSendOrdersRequest(TObject* connection);

    void SelectAllOutstanding(int32_t kind, int32_t location);
    void SelectOrder(int32_t kind, int32_t location, const std::string& orderNumber);
    void SelectVendor(int32_t vendorId, int32_t kind, int32_t location);
    void SelectRushOrders(int32_t location);
    void SelectDateRange(int32_t kind, int32_t location, TDateTime start, TDateTime stop);
    void SelectUser(int32_t kind, int32_t location);

private:
    void Select(int32_t kind, int32_t selection, TBERValue value, int32_t location);
};

// One order's result; the decoded element stays with the response.
class TXarOrdersSentData : public TObject {
public:
    // EXarInvalidData "TXarOrdersSentData: Invalid pointer" for nullptr;
    // the diagnostic is taken out of the element.
    explicit TXarOrdersSentData(TBERValue* element);
    ~TXarOrdersSentData() override;

    int32_t GetOrderId() const;
    bool IsTransmitted() const;
    int32_t GetTransmissionMethod() const;
    // The diagnostic's message; empty without one.
    std::string GetMessage() const;
    std::string GetOrderNumber() const;
    int32_t GetVendorId() const;
    // New units the caller owns: the total, 0 "USD" when absent; the same in
    // the shared currency controller's default currency.
    std::unique_ptr<TCurrencyUnit> GetOrderTotal() const;
    std::unique_ptr<TCurrencyUnit> GetOrderTotalInDefaultCurrency() const;

    // For the summary windows.
    bool Ticked = false;
    bool Transmitted = false;

private:
    const TBERValue* element_;
    TPartialPtr<TXarDiagRec> diagnostic_;
};

class TXarOrdersSentDataList : public TObject {
public:
    // EXarInvalidData "TXarOrdersSendDataList: Invalid pointer" for a
    // missing chain.
    explicit TXarOrdersSentDataList(TBERValue* chain);
    ~TXarOrdersSentDataList() override;

    int Count() const { return static_cast<int>(orders_.size()); }
    // ERangeError "TXarOrdersSentDataList: Data out of range." outside 0..Count-1.
    TXarOrdersSentData* GetOrder(int index) const;

private:
    std::vector<std::unique_ptr<TXarOrdersSentData>> orders_;
};

class TXarSendOrdersResponse : public TXarOvelResponse {
public:
    TXarSendOrdersResponse(TObject* connection, TBERValue record);
    ~TXarSendOrdersResponse() override;

    bool Succeeded() const;
    bool HasDiagnostic() const { return diagnostic_ != nullptr; }
    std::string GetDiagnosticMessage() const;
    int GetDiagnosticCondition() const;
    // nullptr when the status was not 0.
    TXarOrdersSentDataList* OrdersSent() const { return orders_.get(); }

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
    std::unique_ptr<TXarOrdersSentDataList> orders_;
};

// One pair of the set-ordered request: flag 0 marks the order as ordered, 1 leaves it.
class TXarOrdersToSetData : public TObject {
public:
    TXarOrdersToSetData(int32_t orderId, int32_t flag) : OrderId(orderId), Flag(flag) {}
    int32_t OrderId;
    int32_t Flag;
};

// The request's chain of pairs, in the list's order. The entries are taken
// out of the list (it is empty afterwards) and stay with the caller.
class TXarOrdersToSetList : public TObject {
public:
    explicit TXarOrdersToSetList(std::vector<TXarOrdersToSetData*>& list);
    const TBERValue& GetChain() const { return chain_; }
    TBERValue TakeChain() { return std::move(chain_); }

private:
    TBERValue chain_;
};

class TXarSetOrderedPORequest : public TXarOvelRequest {
public:
    // An empty list sends an empty SEQUENCE OF.
    TXarSetOrderedPORequest(TObject* connection, int32_t kind, std::vector<TXarOrdersToSetData*>& list);
};

// Joins the response to the private family's factory (subsystem 4,
// operation 14); the program calls it once at start.
void RegisterSendOrdersResponse();

}  // namespace halvex
