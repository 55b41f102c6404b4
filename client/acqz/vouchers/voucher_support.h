#pragma once
// What the voucher windows share: their texts, amounts as the currency
// controller shows them, the vendor fetched for a voucher, the voucher
// statuses and the close choice they remember.

#include <cstdint>
#include <string>

#include "client/acqz/payments/payment_records.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TVendorRecord;
struct TAcqzStatus;

namespace voucher_ui {

inline constexpr int kVoucherStatuses = 10016;
inline constexpr int kPrintCommand = 30;
inline constexpr const char* kUnknownData = "Unknown data returned from the server.";

// The text of an "OldMessagesModule" key, or the English one without an entry.
std::string OldText(const char* key, const char* english);
void Information(const std::string& text);
void Error(const std::string& text);
// A model amount as the labels take it: four decimals.
int64_t Fixed(const TDecimalAmount& amount);
// Formatted in the currency, blanks trimmed.
std::string Money(const std::string& code, const TDecimalAmount& amount);
std::string Trimmed(const std::string& text);
// The vendor's record (use 12 on "DEFAULT-VENDOR"); nullptr after the search
// said why (a failed search shows its errors, a missing or other record
// the given texts).
TPartialPtr<TVendorRecord> FetchVendorRecord(TConnection& connection, int32_t vendorId, const std::string& notFound);
// The name and institution of the vendor among the vendor manager's; false
// when none matches.
bool FindVendor(TConnection& connection, int32_t vendorId, std::string& name, int32_t& institution);
// The status type of a voucher status of the current location's institution;
// -1 when the status is not listed.
int32_t StatusType(TConnection& connection, int32_t statusId);
std::string StatusName(TConnection& connection, int32_t statusId);
// The close choice ("PaymentSaveOption"): true for "Repeat This Function".
bool ReadRepeatChoice(TConnection* connection);
void StoreRepeatChoice(TConnection* connection, bool repeat);
// "code description" of a Payment SAP code of the institution; empty when
// the code is not there.
std::string SAPCodeText(TConnection& connection, int32_t institution, int32_t sapId, const char* separator);
// Acquisitions parameter 10058 of the institution is 1.
bool UsesSAPCodes(TConnection& connection, int32_t institution);

}  // namespace voucher_ui
}  // namespace halvex
