#pragma once
// Records saved for a depositor or from a vendor's MARC order file: the
// Update's action qualifier carries element (4, 21) with the depositor or
// vendor (4, 22), the workflow (4, 23: 1 orders, 2 purchase requests),
// whether the record is to be masked (4, 24) and where it was to go (4, 25).
// The server keeps the depositor of each such record (table
// `record_depositors`) and applies the masking where the user may mask.
// With workflow 1 or 2 the vendor must be an active one (or none: 0 or -1),
// else the record is refused before it is stored; a stored record gets its
// order or purchase-request row in table `imported_orders`. The OPAC record
// of a record with a depositor carries an acquisitions entry (4, 100) whose
// order part (4, 101) names the depositor as its vendor (4, 107).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TParameterTable;

class TCatalogue;

struct TDepositorQualifier {
    int64_t Depositor = 0;
    std::optional<bool> Masked;
    int64_t Workflow = 0;
    int64_t Destination = 0;
};
inline constexpr int64_t kImportedOrderWorkflow = 1;
inline constexpr int64_t kImportedRequestWorkflow = 2;
// nullopt unless the qualifier (the toKeep slot's EXTERNAL) holds (4, 21)
// with a depositor.
std::optional<TDepositorQualifier> ReadDepositorQualifier(const TBERValue& qualifier);

// Why the record may not be stored; empty when it may: a workflow of 1 or
// 2 names a vendor that is unknown or not active among the user's vendors
// (a profile's own vendor line, as the archive's depositors, else the
// vendors table).
std::string DepositorRefusal(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                             const TDepositorQualifier& depositor);

// After a successful save: note is the reply's "<id> <what>"; mayMask: the
// user is not denied "recordAccess.bibliographicMasking.alter".
void KeepDepositor(TCatalogue& catalogue, const std::string& note, const TDepositorQualifier& depositor,
                   bool mayMask, const std::string& user);
std::optional<int64_t> DepositorOf(TCatalogue& catalogue, int64_t record);
// The depositor of a stored record, as a save for it keeps it (the demo's
// own deposits).
void SetDepositor(TCatalogue& catalogue, int64_t record, int64_t depositor);
// Appends the record's acquisitions entry to a brief or full OPAC record's
// element list; nothing for a record without a depositor.
void AppendDepositorStatus(TCatalogue& catalogue, int64_t record, TBERValue& elements);

// The order or purchase-request row of an imported record.
struct TImportedOrder {
    int64_t Record = 0;
    int64_t Vendor = 0;  // as sent: 0 or -1 for none
    int64_t Workflow = 0;
    bool Masked = false;
    int64_t Destination = 0;
    std::string User;
};
// In the order they were made.
std::vector<TImportedOrder> ImportedOrders(TCatalogue& catalogue);

}  // namespace halvex::server
