#pragma once
// The demo's claims: a serial whose holdings records show each check of a
// new serial claim, and claims of the first of them in every status and
// transmit method; and the order claims of two orders.

#include <cstdint>

#include "server/catalogue.h"

namespace halvex::server {

struct TDemoClaimHoldings {
    int64_t Title = -1;
    int64_t Claimed = -1;        // vendor 1 (941 $a), at most 3 claims (941 $k), three claims already
    int64_t ClaimedIssue = -1;   // its expected "no. 41 (March 2026)", which those three claim
    int64_t UnclaimedIssue = -1; // its expected "no. 42 (April 2026)", claimed by none
    int64_t NoVendor = -1;       // no 941 $a
    int64_t UnknownAccount = -1; // EDIFACT vendor 2 with a 942 $a that is none of its accounts
    int64_t OtherInstitution = -1;  // vendor 3 of institution 2 at a location of institution 1
    int64_t Edifact = -1;        // vendor 2, its claims in the other statuses and methods
};
TDemoClaimHoldings AddDemoClaims(TCatalogue& catalogue);

// The demo's order claims: vendor 130 allows two claims an order. Order 5120
// has both (sent and waiting), so a third asks to cancel the order; order
// 5121 has line claims of its first line in the other statuses the Claims
// window tells apart. Both are on order, each with one line that charges
// nothing.
struct TDemoOrderClaims {
    int64_t Vendor = 130;
    int64_t Claimed = -1;  // 5120
    int64_t LineClaims = -1;  // 5121
};
TDemoOrderClaims AddDemoOrderClaims(TCatalogue& catalogue);

// The serial claims 9101-9103 of vendor 111 (Zenith Quarterly v.4 no.1-3,
// created) behind the EDIFACT tracker's demo claim entries: 9101 and 9102
// go as EDIFACT, 9103 waits in the claim print queue for its letter.
void AddDemoEdifactClaims(TCatalogue& catalogue);

}  // namespace halvex::server
