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
#include <optional>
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

// A selection list's title sent to "DEFAULT" with the qualifier (4, 3):
// (4, 4) the vendor (-1 none chosen, 0 the empty entry: neither is stored),
// (4, 5) the request category, the import cases (4, 6) new, (4, 7)
// overwrites an existing record, (4, 8) discarded as a duplicate, (4, 9)
// put into the error state, and (4, 10) masked.
struct TSelectionListImport {
    int32_t Vendor = -1;
    int32_t Category = 0;
    bool IsNew = false;
    bool Overwrites = false;
    bool Discarded = false;
    bool InErrorState = false;
    bool Masked = false;
};
std::optional<TSelectionListImport> ReadSelectionListQualifier(const TBERValue& qualifier);

// What the record loader did with a selection list's title.
enum class TSelectionCase { scNone, scNew, scOverwrites, scDiscarded, scInErrorState };

// When the import chose the case: a request submitted for review, linked to
// the title (the stored one, or the duplicate a discarded record matched),
// with the record's title (245 $a $b), author (100 $a), publisher and place
// (260 or 264 $b, $a), ISBN (020 $a) and ISSN (022 $a), the import's vendor
// and category, the error flag of the error state and the user as its
// creator. The request's id, -1 when none was made.
int64_t AddSelectionListRequest(TCatalogue& catalogue, const TSelectionListImport& import, TSelectionCase what,
                                int64_t titleId, const std::string& iso, const std::string& userName);

// A vendor's MARC request ("Fendle.exe -p 1"): what the vendor's mappings
// found in the record besides the title's own fields.
struct TVendorMARCRequestLine {
    std::string OrderNumber;     // the vendor's, kept in the remarks
    int64_t Quantity = 1;
    std::string Notes;           // notes to the vendor
    std::string SupplierNumber;  // the vendor's title id
};
// A request of the loaded title for the vendor, submitted for review like a
// selection list's new title, by the job's user. Its id, -1 when the record
// is no MARC record or the title was not stored.
int64_t AddVendorMARCRequest(TCatalogue& catalogue, int64_t titleId, const std::string& iso, int32_t vendor,
                             const TVendorMARCRequestLine& line, const std::string& userName);

TRecordIds SearchPurchaseRequests(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentPurchaseRequest(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName, const TParameterTable* parameters,
                                 const std::string& profile);

}  // namespace halvex::server
