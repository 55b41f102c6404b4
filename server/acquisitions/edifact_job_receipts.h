#pragma once
// Receiving by job: the MARC order job of a vendor whose MARC order
// configuration says "Auto Receive" (element 84) places each order it makes
// and receives its lines in full, so that the receipt desk shows them in.

#include <cstdint>
#include <vector>

#include "server/catalogue.h"

namespace halvex::server {

// The order set as ordered (as PlaceOrderByJob) and one received entry per
// line (status 1 "Received", today, the line's copies), in one transaction.
// copiesOfLines holds the copies of lines 1, 2, ... False, and nothing
// changed, when the order is not there.
bool ReceiveOrderByJob(TCatalogue& catalogue, int64_t orderId, const std::vector<int64_t>& copiesOfLines);

}  // namespace halvex::server
