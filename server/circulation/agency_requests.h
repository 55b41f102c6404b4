#pragma once
// Agency requests at the stand-in's desk: a library asks the other libraries
// of the system to send it copies of a title. The requests (agency_requests:
// the requesting location, the title, copies asked and sent, placed and
// expiry stamps) have their items (agency_request_items: state 0 pending,
// 1 in transit, 2 satisfying, with the location the state names) and the
// libraries that denied them (agency_denials).
//
// - "DEFAULT-AR_PREREQ" under use 12101 (a title number): the title's items,
//   whether an open request for it exists, its ISBN (schema .24.39).
// - "DEFAULT-ARPULL" under use 12 (a location): the location's pull list,
//   other libraries' open requests for titles with free items there (.24.42).
// - "DEFAULT-AGENCYREQUEST" under use 12 leaves ORed (requesting locations):
//   one record per request (.24.40).
// - "DEFAULT-ARITEM" under use 12 (a request id): its items (.24.41).
// - 1.2.840.10003.9.1000.24.19 places a request, .24.18 modifies, deletes or
//   denies one, each change one transaction.
// - A check-in at a library whose pull list names the item's title sends the
//   item; at the requesting library an item in transit turns satisfying.
// Rules and the demo: docs/server.md, "Agency requests".

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

class TCatalogue;
struct TServiceUser;

inline constexpr const char* kAgencyPlacePackageOid = "1.2.840.10003.9.1000.24.19";
inline constexpr const char* kAgencyServicesPackageOid = "1.2.840.10003.9.1000.24.18";

void CreateAgencyRequestTables(sqlite3* db);
// The County Library's two requests (Main titles, found by their 035 when
// the catalogue has them), one of them denied by Main; once.
void LoadAgencyDemoRows(sqlite3* db, TDateTime now);
// The rest of the demo: a County title with five copies, Main's request for
// five of them (two sent, one pending) and Main's expired request.
void AddDemoAgencyRequests(TCatalogue& catalogue);

// The open requests a library placed (what Loans/Pages counts).
int64_t AgencyRequestsWaiting(sqlite3* db, int64_t library, TDateTime now);

bool IsAgencyDatabase(const std::string& name);
// The NamePlusRecord values of a search on one of the four databases; terms
// are the (use, term) leaves, ORed. ESearchError for another use or shape.
std::vector<TBERValue> AgencyRecords(TCatalogue& catalogue, const std::string& database,
                                     const std::vector<std::pair<int, std::string>>& terms,
                                     const std::function<void(const std::string&)>& log);

struct TAgencyOutcome {
    TBERValue Result;  // the taskPackage alternative
    bool Refused = false;
};
// A placement or change for a user at a location; nullopt when the request
// part is missing.
std::optional<TAgencyOutcome> AgencyRequestService(TCatalogue& catalogue, const TServiceUser& user,
                                                   int64_t location, const TBERValue& request);

// What a check-in of an item at desk does to the agency requests: the
// check-in's agency part and where the item travels, when it was sent.
struct TAgencyCheckIn {
    TBERValue Part;  // T228: requesting location, expiry
    int64_t SendTo = 0;
};
std::optional<TAgencyCheckIn> AgencyCheckIn(sqlite3* db, int64_t item, int64_t desk, TDateTime now);

}  // namespace halvex::server
