#pragma once
// One entry of the acquisitions transaction log as the server sends it
// (GRS-1 schema .24.56, tag type 4 elements under the root), the order
// lines it touched, and the detached copy the window keeps:
//
//   1 action   2 date   3 account number   4 PO id   5 line   6 invoice id
//   7 operator   8 vendor   9 receipt id   10 purchase request id
//   11 reason   12 bib id   13 machine   14 voucher id   15 credit number
//   16 account name   17 title   18 requestor   19 previous request status
//   (-1 when absent)   20 status change reason   21 an order line (repeated
//   subtree: 22 PO id, 23 line, 24 revenue amount)   25 binding list name
//   26 binder (-1 when absent)   27 box id   28 shipment id
//
// Other absent numbers read 0, texts empty, the date 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/credits/credit_records.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TCurrencyUnit;

inline constexpr int kAcqTransLogResponseSchema = 56;

using TOrderLinePairList = std::vector<std::shared_ptr<IOrderLinePair>>;
using TOrderLinePairListPtr = std::shared_ptr<const TOrderLinePairList>;

// A pair read from the log: its setters change nothing.
class TOrderLinePair : public IOrderLinePair {
public:
    TOrderLinePair(std::string poId, int32_t lineNumber, std::unique_ptr<TCurrencyUnit> amount);
    ~TOrderLinePair() override;

    std::string GetPONumber() const override { return poId_; }
    int32_t GetLineNumber() const override { return lineNumber_; }
    // A zero amount when the pair has none (HasAmount).
    const TCurrencyUnit& GetAmount() const override;
    void SetPONumber(const std::string&) override {}
    void SetLineNumber(int32_t) override {}
    void SetAmount(std::unique_ptr<TCurrencyUnit>) override {}
    bool HasAmount() const { return amount_ != nullptr; }

private:
    std::string poId_;
    int32_t lineNumber_;
    std::unique_ptr<TCurrencyUnit> amount_;
};

// The pair's amount; nullptr for a log pair without one.
const TCurrencyUnit* OrderLinePairAmount(const IOrderLinePair& pair);

class TOrderLinePairFactory {
public:
    TOrderLinePairFactory() = delete;
    // From a tag 21 subtree: 22 PO id (empty), 23 line (0), 24 amount (none).
    static std::shared_ptr<IOrderLinePair> CreateFromElement(const TXarTaggedElement* element);
};

class IAcqTransLogResponse : public virtual IInterface {
public:
    virtual int32_t GetAction() const = 0;
    virtual TDateTime GetDate() const = 0;
    virtual std::string GetAccountNumber() const = 0;
    virtual std::string GetPOId() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual std::string GetInvoiceId() const = 0;
    virtual int32_t GetOperatorId() const = 0;
    virtual int32_t GetVendorId() const = 0;
    virtual int32_t GetReceiptId() const = 0;
    virtual int32_t GetPurchaseRequestId() const = 0;
    virtual std::string GetReason() const = 0;
    virtual int32_t GetBibId() const = 0;
    virtual std::string GetMachineName() const = 0;
    virtual std::string GetVoucherId() const = 0;
    virtual std::string GetCreditNumber() const = 0;
    virtual std::string GetAccountName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetPRRequestor() const = 0;
    virtual int32_t GetPreviousPRStatusId() const = 0;
    virtual std::string GetPRStatusChangeReason() const = 0;
    virtual TOrderLinePairListPtr GetOrderLinePairs() const = 0;
    virtual std::string GetBindingListName() const = 0;
    virtual int32_t GetBinderId() const = 0;
    virtual std::string GetBoxId() const = 0;
    virtual std::string GetShipmentId() const = 0;
};
using IAcqTransLogResponsePtr = std::shared_ptr<IAcqTransLogResponse>;

class TAcqTransLogResponse : public TXarGenericRecord, public IAcqTransLogResponse {
public:
    // Builds the pair list once, in the order of the tag 21 elements.
    TAcqTransLogResponse(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    int32_t GetAction() const override;
    TDateTime GetDate() const override;
    std::string GetAccountNumber() const override;
    std::string GetPOId() const override;
    int32_t GetLineNumber() const override;
    std::string GetInvoiceId() const override;
    int32_t GetOperatorId() const override;
    int32_t GetVendorId() const override;
    int32_t GetReceiptId() const override;
    int32_t GetPurchaseRequestId() const override;
    std::string GetReason() const override;
    int32_t GetBibId() const override;
    std::string GetMachineName() const override;
    std::string GetVoucherId() const override;
    std::string GetCreditNumber() const override;
    std::string GetAccountName() const override;
    std::string GetTitle() const override;
    std::string GetPRRequestor() const override;
    int32_t GetPreviousPRStatusId() const override;
    std::string GetPRStatusChangeReason() const override;
    TOrderLinePairListPtr GetOrderLinePairs() const override { return pairs_; }
    std::string GetBindingListName() const override;
    int32_t GetBinderId() const override;
    std::string GetBoxId() const override;
    std::string GetShipmentId() const override;

private:
    TOrderLinePairListPtr pairs_;
};

// The 25 values of a log entry.
struct TAcqTransLogValues {
    int32_t Action = 0;
    TDateTime Date = 0;
    std::string AccountNumber;
    std::string POId;
    int32_t LineNumber = 0;
    std::string InvoiceId;
    int32_t OperatorId = 0;
    int32_t VendorId = 0;
    int32_t ReceiptId = 0;
    int32_t PurchaseRequestId = 0;
    std::string Reason;
    int32_t BibId = 0;
    std::string MachineName;
    std::string VoucherId;
    std::string CreditNumber;
    std::string AccountName;
    std::string Title;
    std::string PRRequestor;
    int32_t PreviousPRStatusId = -1;
    std::string PRStatusChangeReason;
    TOrderLinePairListPtr OrderLinePairs;
    std::string BindingListName;
    int32_t BinderId = -1;
    std::string BoxId;
    std::string ShipmentId;
};

class TAcqTransLogResponseRecord : public IAcqTransLogResponse {
public:
    explicit TAcqTransLogResponseRecord(TAcqTransLogValues values);

    int32_t GetAction() const override { return v_.Action; }
    TDateTime GetDate() const override { return v_.Date; }
    std::string GetAccountNumber() const override { return v_.AccountNumber; }
    std::string GetPOId() const override { return v_.POId; }
    int32_t GetLineNumber() const override { return v_.LineNumber; }
    std::string GetInvoiceId() const override { return v_.InvoiceId; }
    int32_t GetOperatorId() const override { return v_.OperatorId; }
    int32_t GetVendorId() const override { return v_.VendorId; }
    int32_t GetReceiptId() const override { return v_.ReceiptId; }
    int32_t GetPurchaseRequestId() const override { return v_.PurchaseRequestId; }
    std::string GetReason() const override { return v_.Reason; }
    int32_t GetBibId() const override { return v_.BibId; }
    std::string GetMachineName() const override { return v_.MachineName; }
    std::string GetVoucherId() const override { return v_.VoucherId; }
    std::string GetCreditNumber() const override { return v_.CreditNumber; }
    std::string GetAccountName() const override { return v_.AccountName; }
    std::string GetTitle() const override { return v_.Title; }
    std::string GetPRRequestor() const override { return v_.PRRequestor; }
    int32_t GetPreviousPRStatusId() const override { return v_.PreviousPRStatusId; }
    std::string GetPRStatusChangeReason() const override { return v_.PRStatusChangeReason; }
    // The same list the server record built.
    TOrderLinePairListPtr GetOrderLinePairs() const override { return v_.OrderLinePairs; }
    std::string GetBindingListName() const override { return v_.BindingListName; }
    int32_t GetBinderId() const override { return v_.BinderId; }
    std::string GetBoxId() const override { return v_.BoxId; }
    std::string GetShipmentId() const override { return v_.ShipmentId; }

private:
    TAcqTransLogValues v_;
};

class TAcqTransLogResponseFactory {
public:
    TAcqTransLogResponseFactory() = delete;
    static IAcqTransLogResponsePtr CreateRecord(TAcqTransLogValues values);
    static TAcqTransLogValues ValuesOf(const IAcqTransLogResponse& entry);
};

}  // namespace halvex
