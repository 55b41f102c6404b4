#pragma once
// What acts on several orders at once, started from the result lists of
// other windows: cancelling order lines (one purchase-order cancel service
// per line, the answers shown in "Canceled Orders Summary"), merging order
// lines into a new order (the server builds it from the lines' ids), and
// renewing serial orders in a batch (the orders fetched, each line of them
// listed, renewed one by one). Every exchange goes over the caller's
// connection.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TComponent;
}
class TConnection;
class TVendorRecord;
class TXarRecAcqzPO;

// --- cancelling lines ---

class IPurchaseOrderCancel : public virtual IInterface {
public:
    virtual std::string GetPONumber() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual int32_t GetQuantityCanceled() const = 0;
    virtual bool GetSuccess() const = 0;
    virtual std::string GetBibRequestorName() const = 0;
    // A patron id; -1 none.
    virtual int32_t GetBibRequestorId() const = 0;
    virtual std::string GetPurchaseRequestorName() const = 0;
    virtual int32_t GetPurchaseRequestorId() const = 0;
    // -1 none.
    virtual int32_t GetErrorCode() const = 0;
};
using IPurchaseOrderCancelPtr = std::shared_ptr<IPurchaseOrderCancel>;

struct TPurchaseOrderCancelValues {
    std::string PONumber;
    int32_t LineNumber = 0;
    int32_t QuantityCanceled = 0;
    bool Success = false;
    std::string BibRequestorName;
    int32_t BibRequestorId = -1;
    std::string PurchaseRequestorName;
    int32_t PurchaseRequestorId = -1;
    int32_t ErrorCode = -1;
};

class TPurchaseOrderCancelResult : public IPurchaseOrderCancel {
public:
    explicit TPurchaseOrderCancelResult(TPurchaseOrderCancelValues values) : values_(std::move(values)) {}
    std::string GetPONumber() const override { return values_.PONumber; }
    int32_t GetLineNumber() const override { return values_.LineNumber; }
    int32_t GetQuantityCanceled() const override { return values_.QuantityCanceled; }
    bool GetSuccess() const override { return values_.Success; }
    std::string GetBibRequestorName() const override { return values_.BibRequestorName; }
    int32_t GetBibRequestorId() const override { return values_.BibRequestorId; }
    std::string GetPurchaseRequestorName() const override { return values_.PurchaseRequestorName; }
    int32_t GetPurchaseRequestorId() const override { return values_.PurchaseRequestorId; }
    int32_t GetErrorCode() const override { return values_.ErrorCode; }

protected:
    TPurchaseOrderCancelValues values_;
};

// Sends the cancel of one line (package 1.2.840.10003.9.1000.24.23) and
// reads its answer. A task that failed without diagnostics keeps the number
// and line asked for, nothing cancelled; a foreign reply is reported.
class TPurchaseOrderCancel : public TPurchaseOrderCancelResult {
public:
    TPurchaseOrderCancel(TConnection* connection, const std::string& orderNumber, int32_t lineNumber);
};

class TPurchaseOrderCancelResponseFactory {
public:
    static IPurchaseOrderCancelPtr CreateResult(const std::string& orderNumber, int32_t lineNumber,
                                                int32_t quantityCanceled, bool success,
                                                const std::string& bibRequestorName, int32_t bibRequestorId,
                                                const std::string& purchaseRequestorName,
                                                int32_t purchaseRequestorId, int32_t errorCode);
};

// One cancel per (order number, line number), in order; the results are
// shown in "Canceled Orders Summary" (owner: owner) when there are any.
std::vector<IPurchaseOrderCancelPtr> CancelOrderLines(TConnection* connection,
                                                      const std::vector<std::pair<std::string, int32_t>>& lines,
                                                      ui::TComponent* owner);

// --- merging lines ---

class IPOMergeDetailInfo : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual void SetId(int32_t id) = 0;
};

class TPOMergeDetailInfo : public IPOMergeDetailInfo {
public:
    explicit TPOMergeDetailInfo(int32_t id) : id_(id) {}
    int32_t GetId() const override { return id_; }
    void SetId(int32_t id) override { id_ = id; }

private:
    int32_t id_;
};

class IPOMergeSearchManager : public virtual IInterface {
public:
    virtual void AddLine(int32_t orderLineId) = 0;
    // The order the server builds from the lines, opened in a new order
    // request window to become a new order.
    virtual void Execute() = 0;
};
using IPOMergeSearchManagerPtr = std::shared_ptr<IPOMergeSearchManager>;

class TPOMergeSearchManager : public IPOMergeSearchManager {
public:
    explicit TPOMergeSearchManager(TConnection* connection) : connection_(connection) {}
    void AddLine(int32_t orderLineId) override;
    void Execute() override;
    const TAPISearch* GetSearch() const { return search_.get(); }

private:
    TConnection* connection_;
    std::vector<std::shared_ptr<IPOMergeDetailInfo>> lines_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
};

// --- renewing serial orders ---

class IPODetailInfo : public virtual IInterface {
public:
    virtual std::string GetNumber() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual void SetLineNumber(int32_t lineNumber) = 0;
};
using IPODetailInfoPtr = std::shared_ptr<IPODetailInfo>;

class TPODetailInfo : public IPODetailInfo {
public:
    TPODetailInfo(std::string number, int32_t lineNumber) : number_(std::move(number)), lineNumber_(lineNumber) {}
    std::string GetNumber() const override { return number_; }
    int32_t GetLineNumber() const override { return lineNumber_; }
    void SetLineNumber(int32_t lineNumber) override { lineNumber_ = lineNumber; }

private:
    std::string number_;
    int32_t lineNumber_;
};

// True for the entry of the kept number and line.
class TPODetailInfoMatch {
public:
    TPODetailInfoMatch(std::string number, int32_t lineNumber) : number_(std::move(number)), lineNumber_(lineNumber) {}
    bool Execute(const IPODetailInfo& entry) const
    {
        return entry.GetNumber() == number_ && entry.GetLineNumber() == lineNumber_;
    }

private:
    std::string number_;
    int32_t lineNumber_;
};

class TPOFinder {
public:
    // The first order whose number is the text exactly; nullptr when none.
    static TXarRecAcqzPO* FindByNumber(const std::string& number, const std::vector<TXarRecAcqzPO*>& orders);
};

class IMultiplePORenewManager : public virtual IInterface {
public:
    // Each order renewed on the connection, in order.
    virtual void RenewOrders(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders) = 0;
};
using IMultiplePORenewManagerPtr = std::shared_ptr<IMultiplePORenewManager>;

class TMultiplePORenewManager : public IMultiplePORenewManager {
public:
    void RenewOrders(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders) override;
    // The requests sent in the last batch (a confirmed resend counts).
    int GetRequestsSent() const { return sent_; }

private:
    int sent_ = 0;
};

class IMultiplePOSearchManager : public virtual IInterface {
public:
    virtual void AddDetail(const std::string& number, int32_t lineNumber) = 0;
    // The orders fetched, the entries completed with the orders' other
    // lines, and the batch serial renewal window opened with them.
    virtual void Execute() = 0;
};
using IMultiplePOSearchManagerPtr = std::shared_ptr<IMultiplePOSearchManager>;

class TMultiplePOSearchManager : public IMultiplePOSearchManager {
public:
    explicit TMultiplePOSearchManager(TConnection* connection) : connection_(connection) {}
    void AddDetail(const std::string& number, int32_t lineNumber) override;
    void Execute() override;

    const std::vector<IPODetailInfoPtr>& GetEntries() const { return entries_; }
    const std::vector<TXarRecAcqzPO*>& GetOrders() const { return orders_; }

private:
    TConnection* connection_;
    std::vector<IPODetailInfoPtr> entries_;
    // The search owns the orders it fetched.
    std::vector<TXarRecAcqzPO*> orders_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
};

class TVendorSearch {
public:
    // The vendor record of that id; nullptr when there is none.
    static TPartialPtr<TVendorRecord> FindVendor(TConnection* connection, const std::string& vendorIdText);
};

}  // namespace halvex
