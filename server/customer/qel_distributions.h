#pragma once
// The customer's distribution of a title over its participants (private
// package 1.2.840.10003.9.1000.24.24): for a title, the participant
// locations with their copies, each with the account, treatment and
// shipping method of `qel_account_assignments` and the reference id of its
// row. Kept in `qel_distributions(bib_id, position, location_id, copies,
// reference_id)`; titles bound
// by their publisher in `qel_publisher_bound(bib_id)`. With the flag on the
// answer is one entry without location for a title not bound by its
// publisher, none for one that is.

#include <optional>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kQelDistributePackageOid = "1.2.840.10003.9.1000.24.24";

// Creates the tables with the demo rows, in one transaction, when missing.
void EnsureQelDistributions(sqlite3* db);

// The taskPackage alternative of the reply, or nothing without a request part.
std::optional<TBERValue> QelDistributeResult(TCatalogue& catalogue, const TBERValue& request);

}  // namespace halvex::server
