#pragma once
// The customer's account assignment (private package
// 1.2.840.10003.9.1000.24.25): for a title and a participant location, the
// account that pays for the participant's copies, their binding treatment
// and shipping method. Kept in `qel_account_assignments(bib_id,
// location_id, account_id, treatment, ship_method_id)`; bib_id 0 stands
// for every title of that participant, a row of the title itself wins.
// A participant without a row is refused with diagnostic 3278 (success
// false, no account).

#include <cstdint>
#include <optional>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kQelAssignAccountPackageOid = "1.2.840.10003.9.1000.24.25";
// No account can be assigned to the participant for the title.
inline constexpr int kDiagUnableToAssignAccount = 3278;

// Creates the table with the demo rows, in one transaction, when it is missing.
void EnsureQelAccountAssignments(sqlite3* db);

// The taskPackage alternative of the reply, or nothing without a request part.
std::optional<TBERValue> QelAssignAccountResult(TCatalogue& catalogue, const TBERValue& request);

}  // namespace halvex::server
