#pragma once
// The account desk: private acquisitions request 6, the modify-account
// request of the account windows, against the `accounts` table of
// acq_funds.h. Action 0 adds an account (a new id; a number already taken
// in that fiscal year, an unknown fiscal year or parent fail), 1 modifies
// what a user may change (name, status, fund code, vendor and customer
// account, limits and deposit settings; the allocation moves only by fund
// transfers, and the encumbrance, expenditure and balances are the
// server's), 2 deletes an account without children, encumbrance or
// expenditure, 4 gives back an account fetched for update. Modify and
// delete need the account's lock (an account search with type 7 value 1);
// every action gives the lock free, and each change is one transaction.
// Each action writes one log line, "<user> <action> account <id>". The
// answer is an add response (the new or changed account's id), or a
// diagnostic 3217 with the reason.

#include <functional>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

struct TAccountDeskCaller {
    const void* Owner = nullptr;
    std::string User;
    std::function<void(const std::string& line)> Log;
};

// The reply to a modify-account request; absent for any other request.
TBERValue ModifyAccountReply(TCatalogue& catalogue, const TBERValue& privatePdu, const TAccountDeskCaller& caller);

}  // namespace halvex::server
