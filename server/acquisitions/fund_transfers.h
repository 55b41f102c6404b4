#pragma once
// Fund transfers, private acquisitions request 15, against the `accounts`
// table of acq_funds.h. An allocation (kind 0, no source) adds the amount to
// the target's allocation, or with a negative amount takes it away, no
// further than the target's available balance (allocation less
// expenditure); a transfer (kind 1) moves it from the source's allocation to
// the target's, in one transaction. The amount is taken as in the home
// currency, in hundredths (cut toward zero). An unknown or disabled (status
// 0) account, the same account as source and target, or accounts of two
// fiscal years fail with diagnostic 3216; an allocation of nothing, a
// transfer not above zero or more than the source's available balance fail
// with 3209. The answer is an add response with the target's id.

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

// The reply to a fund-transfer request; absent for any other request.
// user: the login whose audit rows the transfer writes.
TBERValue FundTransferReply(TCatalogue& catalogue, const TBERValue& privatePdu, const std::string& user);

}  // namespace halvex::server
