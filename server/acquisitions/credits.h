#pragma once
// The credit desk: the vendors' credits (record syntax
// 1.2.840.10003.5.1000.24.2) kept in the payment desk's table `credits`
// (the columns vouchers read) and `credit_details` (the order number and
// the whole credit as the client last sent it).
//
//   "DEFAULT-CREDITS" use 5004 the credit number, 5001 the order number,
//                     5057 the vendor, 5080 the status, 5078 the day made
//                     and 5079 the expiration day (yyyymmdd; relations 4,
//                     2). Attribute 7 = 1 locks a single hit.
//
// Private acquisitions request 7 adds (3284 for a number in use), modifies
// (3285 when a frozen credit's money changes, 3286 when the amount falls
// below what vouchers used), deletes (3287 for a used credit) and cancels
// (gives the lock back); it is answered with the add response. A credit
// gives its amount back to the expenditure of its account or of its order
// lines' accounts, in the home currency (none while a draft or cancelled);
// a change books the difference, a deletion gives it all back. The rules
// and the demo are in docs/server.md ("The credit desk").

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kCreditsDatabase = "DEFAULT-CREDITS";

TRecordIds SearchCredits(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentCredit(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                        const std::string& elementSetName);

class TParameterTable;

struct TCreditDeskCaller {
    const void* Session = nullptr;  // the lock owner
    std::string User;
    std::string Profile;
    const TParameterTable* Parameters = nullptr;
};

// The reply to private acquisitions request 7; absent for any other request.
TBERValue CreditDeskReply(TCatalogue& catalogue, const TCreditDeskCaller& caller, const TBERValue& privatePdu);

// For tests of long lists: count Specific credits "CR-G<id>" of vendor 101,
// 1.00 USD each, made on the day (yyyymmdd), after the highest id; the
// first one's id.
int64_t AddGeneratedCredits(TCatalogue& catalogue, int count, int64_t madeOn);

}  // namespace halvex::server
