#pragma once
// The EDIFACT tracker's entries: read-only GRS-1 records, one class per
// tracker database, each getter one tag-type-4 element under the root. The
// server's EDI jobs fill them; the client only lists and deletes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"

namespace halvex {

inline constexpr int kEdifactInvoiceSchema = 19;
inline constexpr int kEdifactOrderSchema = 20;
inline constexpr int kEdifactPrintOrderSchema = 22;
inline constexpr int kEdifactMARCOrderSchema = 27;
inline constexpr int kEdifactClaimSchema = 28;
inline constexpr int kEdifactPrintClaimSchema = 29;
inline constexpr int kEdifactOrderResponseSchema = 38;

// The texts of the tracker's error codes, section "EDIStringModule": keys
// "Invoice", "Order", "MARC", "Claim" or "OrderResponse" and the code.
const TMessageTable& EDIStringMessages();

// An entry's description: empty for code -1; else the code's text, with
// ": " and the detail when there is one. A code without a text shows its key.
std::string EdifactErrorDescription(const std::string& kindPrefix, int32_t errorCode, const std::string& errorText);

// What every tracker entry reads the same way.
class TEdifactTrackerRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;

    int32_t GetVendorId() const { return Int(1, 0); }

protected:
    int32_t Int(int32_t tag, int32_t absent) const { return acq_grs1::Integer(GetRoot(), tag, absent); }
    std::string Text(int32_t tag) const { return acq_grs1::Text(GetRoot(), tag); }
    TDateTime Date(int32_t tag) const { return acq_grs1::DateTimeOr(GetRoot(), tag, 0); }
    std::string Description(const char* kind) const { return EdifactErrorDescription(kind, Int(5, -1), Text(6)); }
};

class TEdifactInvoiceRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    std::string GetInvoiceNumber() const { return Text(2); }
    int32_t GetErrorCode() const { return Int(5, -1); }
    std::string GetErrorText() const { return Text(6); }
    std::string GetInvoiceDate() const { return Text(7); }
    // 0 created successfully, 1 created with errors, 2 failed.
    int32_t GetStatus() const { return Int(10, 0); }
    std::string GetFileName() const { return Text(24); }
    int32_t GetTrackerId() const { return Int(28, -1); }
    std::string GetErrorDescription() const { return Description("Invoice"); }
};

class TEdifactOrderRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    int32_t GetOrderId() const { return Int(3, 0); }
    int32_t GetErrorCode() const { return Int(5, -1); }
    std::string GetErrorText() const { return Text(6); }
    TDateTime GetDate() const { return Date(8); }
    // 0 needs approval, 1 approved, 2 error sending.
    int32_t GetStatus() const { return Int(10, 0); }
    int32_t GetTrackerId() const { return Int(23, -1); }
    std::string GetOrderNumber() const { return Text(30); }
    std::string GetErrorDescription() const { return Description("Order"); }
};

class TEdifactPrintOrderRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    int32_t GetOrderId() const { return Int(3, 0); }
    TDateTime GetDate() const { return Date(8); }
    std::string GetOrderNumber() const { return Text(30); }
};

class TEdifactMARCOrderRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    int32_t GetOrderId() const { return Int(3, 0); }
    int32_t GetLineNumber() const { return Int(4, 0); }
    // 24: loading the bibliographic record failed.
    int32_t GetErrorCode() const { return Int(5, -1); }
    std::string GetErrorText() const { return Text(6); }
    TDateTime GetDate() const { return Date(8); }
    std::string GetTitle() const { return Text(9); }
    // 0 needs approval, 1 approved, 2 ordered, 3 created with errors, 4 failed.
    int32_t GetStatus() const { return Int(10, 0); }
    // -1: deleted or never made.
    int32_t GetBibId() const { return Int(14, -1); }
    std::string GetFileName() const { return Text(24); }
    int32_t GetTrackerId() const { return Int(29, -1); }
    std::string GetOrderNumber() const { return Text(30); }
    std::string GetErrorDescription() const { return Description("MARC"); }
};

class TEdifactClaimRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    int32_t GetErrorCode() const { return Int(5, -1); }
    std::string GetErrorText() const { return Text(6); }
    std::string GetTitle() const { return Text(9); }
    // 0 not transmitted, 1 error sending.
    int32_t GetStatus() const { return Int(10, 0); }
    int32_t GetClaimId() const { return Int(11, 0); }
    TDateTime GetDate() const { return Date(12); }
    std::string GetIssue() const { return Text(13); }
    int32_t GetTrackerId() const { return Int(23, -1); }
    std::string GetErrorDescription() const { return Description("Claim"); }
};

class TEdifactPrintClaimRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    std::string GetTitle() const { return Text(9); }
    int32_t GetClaimId() const { return Int(11, 0); }
    TDateTime GetDate() const { return Date(12); }
    std::string GetIssue() const { return Text(13); }
};

// One line of a vendor's order response. Quantities: -1 not reported.
class TEdifactOrderResponseRecord : public TEdifactTrackerRecord {
public:
    using TEdifactTrackerRecord::TEdifactTrackerRecord;
    int32_t GetOrderId() const { return Int(3, 0); }
    int32_t GetLineNumber() const { return Int(4, 0); }
    int32_t GetErrorCode() const { return Int(5, -1); }
    std::string GetErrorText() const { return Text(6); }
    std::string GetTitle() const { return Text(9); }
    // 0 rejected, 1 canceled, 2 change requested, 3 accepted, 4 failed.
    int32_t GetStatus() const { return Int(10, 0); }
    int32_t GetBibId() const { return Int(14, -1); }
    TDateTime GetDispatchDate() const { return Date(15); }
    TDateTime GetExpectedAvailabilityDate() const { return Date(16); }
    int32_t GetQuantityDispatched() const { return Int(17, -1); }
    int32_t GetTotalQuantityDispatched() const { return Int(18, -1); }
    int32_t GetQuantityBackordered() const { return Int(19, -1); }
    int32_t GetQuantityOnHand() const { return Int(20, -1); }
    // The non-empty notes in document order, read afresh on every call; the
    // list stays the record's.
    const std::vector<std::string>& GetNotes();
    int32_t GetMatchedEntryId() const { return Int(22, 0); }
    int32_t GetTrackerId() const { return Int(23, -1); }
    std::string GetFileName() const { return Text(24); }
    TDateTime GetDate() const { return Date(25); }
    int32_t GetQuantityOrdered() const { return Int(26, -1); }
    int32_t GetQuantityCanceled() const { return Int(27, -1); }
    std::string GetOrderNumber() const { return Text(30); }
    std::string GetErrorDescription() const { return Description("OrderResponse"); }

private:
    std::vector<std::string> notes_;
};

// Joins the seven classes to the GRS-1 factory by their schemas (once).
void RegisterEdifactTrackerRecordClasses();

}  // namespace halvex
