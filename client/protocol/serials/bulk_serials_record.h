#pragma once
// The bulk serials view of one title (GRS-1, schema .24.57): the title's
// data, its publication patterns and its serial order lines, each order
// line with its issues and each issue with its copies. Read-only but for
// the selection flag the bulk check-in window keeps on orders, issues and
// copies; the lists are built once, so a flag stays for the record's life.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TXarTaggedElement;

class IBulkSerialsPatternRecord : public virtual IInterface {
public:
    // The 853 as field text with 0x1F before each subfield.
    virtual std::string GetPattern() const = 0;
    virtual std::string GetLinkingNumber() const = 0;
};

// Copy statuses.
enum : int32_t {
    kBulkCopyExpected = 0,
    kBulkCopyReceived = 1,
    kBulkCopyClaimed = 2,
    kBulkCopyReadyForBinding = 3,
    kBulkCopyBeingBound = 4,
    kBulkCopyBound = 5,
};

class IBulkSerialsCopyRecord : public virtual IInterface {
public:
    virtual int32_t GetCopyId() const = 0;
    virtual TDateTime GetExpectedDate() const = 0;
    virtual int32_t GetStatus() const = 0;
    // The location number that receives the copy.
    virtual int32_t GetParticipant() const = 0;
    virtual int32_t GetCopyNumber() const = 0;
    virtual int32_t GetShippingMethodId() const = 0;
    // -1 when the order line has no treatment.
    virtual int32_t GetTreatment() const = 0;
    virtual TDateTime GetReceivedDate() const = 0;
    virtual std::string GetReason() const = 0;
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual std::string GetBarcode() const = 0;
};
using TBulkSerialsCopyList = std::vector<std::shared_ptr<IBulkSerialsCopyRecord>>;

class IBulkSerialsIssueRecord : public virtual IInterface {
public:
    virtual int32_t GetIssueId() const = 0;
    virtual std::string GetNote() const = 0;
    // The 863's subfields without indicators, 0x1F before each.
    virtual std::string GetIssueData() const = 0;
    // Empty when the issue names no pattern.
    virtual std::string GetLinkingNumber() const = 0;
    virtual int32_t GetQuantityReceived() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual const TBulkSerialsCopyList& GetCopies() = 0;
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
};
using TBulkSerialsIssueList = std::vector<std::shared_ptr<IBulkSerialsIssueRecord>>;

class IBulkSerialsOrderRecord : public virtual IInterface {
public:
    virtual std::string GetOrderLineNumber() const = 0;
    virtual int32_t GetOrderLineId() const = 0;
    virtual int32_t GetVendorId() const = 0;
    virtual TDateTime GetOrderDate() const = 0;
    virtual int32_t GetQuantity() const = 0;
    virtual int32_t GetIssuesRemaining() const = 0;
    virtual int32_t GetHoldingsId() const = 0;
    virtual const TBulkSerialsIssueList& GetIssues() = 0;
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    // -1 when none is set.
    virtual int32_t GetExpectedIssueCount() const = 0;
    virtual std::string GetPurchaseOrderId() const = 0;
    virtual int32_t GetPurchaseOrderLineId() const = 0;
    virtual int32_t GetIssuesToBind() const = 0;
};
using TBulkSerialsOrderList = std::vector<std::shared_ptr<IBulkSerialsOrderRecord>>;
using TBulkSerialsPatternList = std::vector<std::shared_ptr<IBulkSerialsPatternRecord>>;

class IBulkSerialsRecord : public virtual IInterface {
public:
    virtual std::string GetTitle() const = 0;
    virtual std::string GetPublisher() const = 0;
    virtual std::string GetLCCN() const = 0;
    virtual std::string GetISSN() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual std::string GetFrequency() const = 0;
    virtual std::string GetBinNumber() const = 0;
    // The name of the MARC language code ("English" for a blank one).
    virtual std::string GetLanguage() const = 0;
    virtual const TBulkSerialsPatternList& GetPatterns() const = 0;
    virtual const TBulkSerialsOrderList& GetOrders() const = 0;
    // Leader positions 06 and 07.
    virtual std::string GetRecordTypeAndLevel() const = 0;
    virtual std::string GetPublicationCountry() const = 0;
    virtual bool IsContinuingResource() const = 0;
};

inline constexpr int kBulkSerialsSchema = 57;

class TBulkSerialsRecord : public TXarGenericRecord, public IBulkSerialsRecord {
public:
    TBulkSerialsRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);

    std::string GetTitle() const override;
    std::string GetPublisher() const override;
    std::string GetLCCN() const override;
    std::string GetISSN() const override;
    std::string GetCallNumber() const override;
    std::string GetFrequency() const override;
    std::string GetBinNumber() const override;
    std::string GetLanguage() const override;
    const TBulkSerialsPatternList& GetPatterns() const override { return patterns_; }
    const TBulkSerialsOrderList& GetOrders() const override { return orders_; }
    std::string GetRecordTypeAndLevel() const override;
    std::string GetPublicationCountry() const override;
    bool IsContinuingResource() const override;

private:
    TBulkSerialsPatternList patterns_;
    TBulkSerialsOrderList orders_;
};

// The views over one element of the record's tree (not owned). Each raises
// EXarInvalidData "BulkSerials...List: Constructor was given NIL tag
// pointer" for no element.
struct TBulkSerialsPatternFactory {
    static std::shared_ptr<IBulkSerialsPatternRecord> CreatePatternRecord(TXarTaggedElement* element);
};
struct TBulkSerialsOrderFactory {
    static std::shared_ptr<IBulkSerialsOrderRecord> CreateOrderRecord(TXarTaggedElement* element);
};
struct TBulkSerialsIssueFactory {
    static std::shared_ptr<IBulkSerialsIssueRecord> CreateIssueRecord(TXarTaggedElement* element);
};
struct TBulkSerialsCopyFactory {
    static std::shared_ptr<IBulkSerialsCopyRecord> CreateCopyRecord(TXarTaggedElement* element);
};

// Gives schema .24.57 its class, so searches deliver TBulkSerialsRecord.
// Idempotent.
void RegisterBulkSerialsRecordClass();

}  // namespace halvex
