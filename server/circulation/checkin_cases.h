#pragma once
// The check-in desk's demonstration items: barcodes beginning "CIN-" that
// the stand-in answers from a fixed table, one item for each way a return
// can go (notes for the patron, an item that was not on loan, a request
// here or elsewhere, a booking, an item going home, a bill, an agency
// request, two pieces, an in-house use of a lent item, a group). They hold
// no loans: the same scan gives the same answer every time. docs/server.md
// lists them.

#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

namespace halvex::server {

inline constexpr const char* kCheckInCasePrefix = "CIN-";

// The case barcodes, in the order docs/server.md lists them.
std::vector<std::string> CheckInCaseBarcodes();

// The reply to a check-in of a case item (request: the operation's body,
// pdu: the private PDU's record for its reference id); nullopt for any
// other barcode. now: the desk's clock; desk: the caller's location.
std::optional<TBERValue> CheckInCaseReply(const TBERValue& pdu, const TBERValue& request, TDateTime now, int desk);

}  // namespace halvex::server
