#pragma once
// The demo's claims: a serial whose holdings records show each check of a
// new serial claim, and claims of the first of them in every status and
// transmit method.

#include <cstdint>

#include "server/catalogue.h"

namespace halvex::server {

struct TDemoClaimHoldings {
    int64_t Title = -1;
    int64_t Claimed = -1;        // vendor 1 (941 $a), at most 3 claims (941 $k), three claims already
    int64_t NoVendor = -1;       // no 941 $a
    int64_t UnknownAccount = -1; // EDIFACT vendor 2 with a 942 $a that is none of its accounts
    int64_t OtherInstitution = -1;  // vendor 3 of institution 2 at a location of institution 1
    int64_t Edifact = -1;        // vendor 2, its claims in the other statuses and methods
};
TDemoClaimHoldings AddDemoClaims(TCatalogue& catalogue);

}  // namespace halvex::server
