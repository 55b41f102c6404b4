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
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kPurchaseRequestsDatabase = "DEFAULT-PURCHASE_REQUESTS";

// Saves come to "DEFAULT-SELECTION" (the request window) and
// "DEFAULT-PURCHASE_REQUESTS" (the list's status changes and deletes).
bool IsPurchaseRequestUpdateDatabase(const std::string& name);

inline constexpr int kDiagDuplicateRequest = 18000;
inline constexpr int kDiagDuplicateRequestOrOrder = 18003;
inline constexpr const char* kDuplicateOverridePermission = "acquisitions.addDuplicatePurchaseRequestOverride";

struct TPurchaseRequestUpdate {
    bool Success = false;
    int64_t Id = -1;
    std::string What;
    int Condition = 0;          // on failure
    std::string AddInfo;
    int Warning = 0;            // the duplicate diagnostic after a refusal
    std::string WarningText;
    std::vector<int64_t> TitlesToDelete;  // a delete with (4, 29): the caller removes them
};

// action 1 insert, 2 replace, 3 delete; list: the request's element list;
// qualifier: the supplemental record (an EXTERNAL of .10.1000.24.2) or absent.
// Insert: a request whose bibliographic id, ISBN or ISSN another request has
// is refused with the failure and 18000 (18003 for a profile of the customer
// database mode) unless (4, 28) is given and the profile has the override
// permission. Replace: the stored status must be permitted to the profile
// (general 10018) and so must the new one; the server's own elements (the
// link, the anonymous requester, the sort forms) stay as stored. Delete:
// with (4, 29) the request's title and every request of that title go too.
TPurchaseRequestUpdate UpdatePurchaseRequest(TCatalogue& catalogue, const TParameterTable* parameters,
                                             const std::string& userName, const std::string& profile, int action,
                                             const std::string& recordId, const TBERValue& list,
                                             const TBERValue& qualifier);

TRecordIds SearchPurchaseRequests(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentPurchaseRequest(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName, const TParameterTable* parameters,
                                 const std::string& profile);

}  // namespace halvex::server
