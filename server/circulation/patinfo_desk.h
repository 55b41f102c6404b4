#pragma once
// What the desk does for the patron information window. Renewals come as
// check-out requests with [15] set. The window sends one renewal per renewal key (element 111 of
// the activity record): the stand-in gives an item of a group its group's
// number as the key, and a renewal of one such loan renews the patron's
// other open loans of the group with it. Another patron's pending request
// for the item asks the operator first (message 14029, "View Patron"
// offered). A loan lent with fewer pieces than its item has asks for the
// number of pieces at its check-in (diagnostic 4104). Codes and rules: docs/server.md, "Patron activity and account".

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

struct sqlite3;

namespace halvex::server {

inline constexpr int kMessageRenewalRequested = 14029;

// The renewal key of an item: its group, 0 for an item of none.
int RenewalKeyOfItem(sqlite3* db, int64_t item);

// What the operator must see before a renewal from the patron information
// window goes through.
void AddPatronInformationRenewalMessages(sqlite3* db, int64_t patron, int64_t item, std::vector<TBERValue>& messages);

// Renews the patron's other open loans whose items share the item's key, to
// the same due date and kind, with a translog row each; the number renewed.
int RenewRenewalKeyPartners(sqlite3* db, int64_t patron, int64_t item, const std::string& dueStamp, int kind,
                            const std::string& user, const std::string& nowStamp);

}  // namespace halvex::server
