#pragma once
// The order desk's numbers: table `order_numbers(id, prefix, number)`, one
// row per order number handed out, unique per prefix (-1: no prefix). The
// demo reserves "100" with prefix 1 ("AB/100") and "100" without one.
// Private acquisitions request 13 reserves the typed number, or with none
// the next one of its prefix (1 + the highest all-digit number, 101 after
// the demo), and answers an add response with the row's id as the new id
// and the number as its text; a number already handed out fails with 3101.
// Request 18 gives a serial order's renewal the first free "<number>-<n>".

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

// The table with its demo numbers, made at first use (the order desk's
// tables name their orders by these rows).
void EnsureOrderNumbers(sqlite3* db);

// The reply to a private request of the order desk's numbers; absent for
// any other request.
TBERValue OrderNumberReply(TCatalogue& catalogue, const TBERValue& privatePdu);

}  // namespace halvex::server
