#pragma once
// The purchase requests (reader suggestions), database
// "DEFAULT-PURCHASE_REQUESTS": table `purchase_requests(id, record)` made
// with the demo requests on first use. A record is GRS-1, schema
// 1.2.840.10003.13.1000.24.10, as client/protocol/records/
// purchase_request_record.h reads it. Use 1016 with an empty term (the
// windows send relation 103) finds every request, in id order; use 12 the
// request of that id. At each present the server fills the sort forms of
// title, author and publisher (4, 40-42) and whether the user may update
// the request (4, 55): its status is permitted to the user's profile in
// general parameter 10018.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kPurchaseRequestsDatabase = "DEFAULT-PURCHASE_REQUESTS";

TRecordIds SearchPurchaseRequests(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentPurchaseRequest(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName, const TParameterTable* parameters,
                                 const std::string& profile);

}  // namespace halvex::server
