#pragma once
// What the bulk serials check-in window shows: the bulk serials record
// flattened into one list of small entries per tree, the ticks saved by id
// between searches, the issue and holdings pair of a claim, and the issue
// text of an issue through its pattern.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TMARCTag;

// One issue of one order line (Expected issues and Binding issues trees).
class IBulkSerialsExpectedIssuesInterface : public virtual IInterface {
public:
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual std::string GetNote() const = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual std::string GetIssueData() const = 0;
    virtual bool GetOrderUnselected() const = 0;
    virtual void SetOrderUnselected(bool unselected) = 0;
    virtual int32_t GetIssueId() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual int32_t GetHoldingsId() const = 0;
    virtual int32_t GetLinkingNumber() const = 0;
    virtual int32_t GetExpectedIssueCount() const = 0;
};

// One copy to distribute (Distribution tree).
class IBulkSerialsExpectedCopiesInterface : public virtual IInterface {
public:
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual std::string GetIssueData() const = 0;
    virtual TDateTime GetExpectedDate() const = 0;
    virtual int32_t GetStatus() const = 0;
    virtual int32_t GetParticipant() const = 0;
    virtual int32_t GetCopyNumber() const = 0;
    virtual int32_t GetShippingMethodId() const = 0;
    virtual int32_t GetTreatment() const = 0;
    virtual bool GetIssueUnselected() const = 0;
    virtual void SetIssueUnselected(bool unselected) = 0;
    virtual int32_t GetCopyId() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual int32_t GetLinkingNumber() const = 0;
};

// One received issue (Received issues tree).
class IBulkSerialsReceivedIssuesInterface : public virtual IInterface {
public:
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual std::string GetNote() const = 0;
    virtual std::string GetIssueData() const = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual int32_t GetVendorId() const = 0;
    virtual int32_t GetQuantityOrdered() const = 0;
    virtual int32_t GetQuantityReceived() const = 0;
    virtual void SetQuantityReceived(int32_t quantity) = 0;
    virtual int32_t GetIssueId() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual int32_t GetLinkingNumber() const = 0;
};

// One copy of a received issue (Copies tree).
class IBulkSerialsReceivedCopiesInterface : public virtual IInterface {
public:
    virtual int32_t GetParticipant() const = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual std::string GetIssueData() const = 0;
    virtual int32_t GetShippingMethodId() const = 0;
    // -1 when the order line has no treatment.
    virtual int32_t GetTreatment() const = 0;
    virtual int32_t GetStatus() const = 0;
    virtual std::string GetReason() const = 0;
    virtual TDateTime GetExpectedDate() const = 0;
    virtual TDateTime GetReceivedDate() const = 0;
    virtual bool GetIssueUnselected() const = 0;
    virtual void SetIssueUnselected(bool unselected) = 0;
    virtual int32_t GetCopyId() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual std::string GetBarcode() const = 0;
    virtual int32_t GetLinkingNumber() const = 0;
};

// One copy on the Binding page.
class IBulkSerialsBindingCopiesInterface : public virtual IInterface {
public:
    virtual bool GetSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual std::string GetOrderLineNumber() const = 0;
    virtual std::string GetIssueData() const = 0;
    virtual int32_t GetStatus() const = 0;
    virtual int32_t GetParticipant() const = 0;
    virtual int32_t GetCopyNumber() const = 0;
    virtual int32_t GetShippingMethodId() const = 0;
    virtual TDateTime GetExpectedDate() const = 0;
    virtual TDateTime GetReceivedDate() const = 0;
    virtual bool GetIssueUnselected() const = 0;
    virtual void SetIssueUnselected(bool unselected) = 0;
    virtual int32_t GetCopyId() const = 0;
    virtual bool IsSpecial() const = 0;
    virtual int32_t GetLinkingNumber() const = 0;
};

using IBulkSerialsExpectedIssuesPtr = std::shared_ptr<IBulkSerialsExpectedIssuesInterface>;
using IBulkSerialsExpectedCopiesPtr = std::shared_ptr<IBulkSerialsExpectedCopiesInterface>;
using IBulkSerialsReceivedIssuesPtr = std::shared_ptr<IBulkSerialsReceivedIssuesInterface>;
using IBulkSerialsReceivedCopiesPtr = std::shared_ptr<IBulkSerialsReceivedCopiesInterface>;
using IBulkSerialsBindingCopiesPtr = std::shared_ptr<IBulkSerialsBindingCopiesInterface>;

// The factories take the fields in the order of their entry's getters
// (the expected issue's note first).
struct TBulkSerialsExpectedIssuesInterfaceFactory {
    static IBulkSerialsExpectedIssuesPtr CreateExpectedIssue(const std::string& note, bool selected,
                                                             const std::string& orderLineNumber,
                                                             const std::string& issueData, bool orderUnselected,
                                                             int32_t issueId, bool special, int32_t holdingsId,
                                                             int32_t linkingNumber, int32_t expectedIssueCount);
};
struct TBulkSerialsExpectedCopiesInterfaceFactory {
    static IBulkSerialsExpectedCopiesPtr CreateExpectedCopy(bool selected, const std::string& orderLineNumber,
                                                            const std::string& issueData, TDateTime expectedDate,
                                                            int32_t status, int32_t participant, int32_t copyNumber,
                                                            int32_t shippingMethodId, int32_t treatment,
                                                            bool issueUnselected, int32_t copyId, bool special,
                                                            int32_t linkingNumber);
};
struct TBulkSerialsReceivedIssuesInterfaceFactory {
    static IBulkSerialsReceivedIssuesPtr CreateReceivedIssue(bool selected, const std::string& note,
                                                             const std::string& issueData,
                                                             const std::string& orderLineNumber, int32_t vendorId,
                                                             int32_t quantityOrdered, int32_t quantityReceived,
                                                             int32_t issueId, bool special, int32_t linkingNumber);
};
struct TBulkSerialsReceivedCopiesInterfaceFactory {
    static IBulkSerialsReceivedCopiesPtr CreateReceivedCopy(int32_t participant, const std::string& orderLineNumber,
                                                            const std::string& issueData, int32_t shippingMethodId,
                                                            int32_t treatment, int32_t status,
                                                            const std::string& reason, TDateTime expectedDate,
                                                            TDateTime receivedDate, bool issueUnselected,
                                                            int32_t copyId, bool special, const std::string& barcode,
                                                            int32_t linkingNumber);
};
struct TBulkSerialsBindingCopiesInterfaceFactory {
    static IBulkSerialsBindingCopiesPtr CreateBindingCopy(bool selected, const std::string& orderLineNumber,
                                                          const std::string& issueData, int32_t status,
                                                          int32_t participant, int32_t copyNumber,
                                                          int32_t shippingMethodId, TDateTime expectedDate,
                                                          TDateTime receivedDate, bool issueUnselected,
                                                          int32_t copyId, bool special, int32_t linkingNumber);
};

// A tick kept by id (order line, issue or copy) from one search to the next.
class IBulkSerialsSavedSelection : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual bool GetSelected() const = 0;
};
class IBulkSerialsSavedOrderSelections : public IBulkSerialsSavedSelection {};
class IBulkSerialsSavedIssueSelections : public IBulkSerialsSavedSelection {};
class IBulkSerialsSavedCopySelections : public IBulkSerialsSavedSelection {};
struct TBulkSerialsSavedOrderSelectionsFactory {
    static std::shared_ptr<IBulkSerialsSavedOrderSelections> CreateSelection(int32_t id, bool selected);
};
struct TBulkSerialsSavedIssueSelectionsFactory {
    static std::shared_ptr<IBulkSerialsSavedIssueSelections> CreateSelection(int32_t id, bool selected);
};
struct TBulkSerialsSavedCopySelectionsFactory {
    static std::shared_ptr<IBulkSerialsSavedCopySelections> CreateSelection(int32_t id, bool selected);
};

// The issue and holdings of one claim the user asks for.
class IBulkSerialsIssueHoldingsIDRecord : public virtual IInterface {
public:
    virtual int32_t GetIssueId() const = 0;
    virtual int32_t GetHoldingsId() const = 0;
};
struct TBulkSerialsIssueHoldingsIDRecordFactory {
    static std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord> CreateIssueHoldingsId(int32_t issueId,
                                                                                  int32_t holdingsId);
};

// True for the received issue of one issue id.
class TBulkSerialsReceivedIssueIdMatch {
public:
    explicit TBulkSerialsReceivedIssueIdMatch(int32_t issueId) : issueId_(issueId) {}
    bool operator()(const IBulkSerialsReceivedIssuesPtr& entry) const { return entry && entry->GetIssueId() == issueId_; }

private:
    int32_t issueId_;
};

// The linking number of an issue's text: 1 when absent or no number.
int32_t BulkSerialsLinkingNumber(const std::string& text);

struct TSerialsDisplayUtils {
    // An 853 made from the field's text; the caller owns it.
    static std::unique_ptr<TMARCTag> MakePatternTag(const std::string& text);
    // The issue through its pattern: the enumeration, three blanks and the
    // chronology. Blank data, no pattern or a special issue give the data
    // as it stands.
    static std::string GetIssueDisplay(const std::string& issueData, const TMARCTag* patternTag,
                                       const std::string& language, bool isSpecial);
};

}  // namespace halvex
