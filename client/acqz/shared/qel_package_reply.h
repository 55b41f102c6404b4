#pragma once
// How the replies of the customer's own extended services (the bound
// volume, the distribution) are reported, one way for all: a reply that is
// no extended-services response names its class in an error box; an aborted
// task package gives "A failure response was received without
// diagnostics."; a task package without the service's part shows why in an
// error box instead of raising out of the caller; otherwise every
// diagnostic of the part is listed once, in order, in a "Messages" window,
// and the part's success flag decides.

#include <functional>

namespace halvex {

class TXarESResult;
class TXarMessage;
class TXarTaskPackageRecord;

using TQelPackagePart = std::function<const TXarESResult&(const TXarTaskPackageRecord&)>;

// The service's part of the reply when its success flag is set, else
// nullptr (reported as above). The part stays the reply's.
const TXarESResult* QelPackageResult(const TXarMessage* reply, const TQelPackagePart& part);

}  // namespace halvex
