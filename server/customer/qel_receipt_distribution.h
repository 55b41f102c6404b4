#pragma once
// The customer's receipt distribution (private package
// 1.2.840.10003.9.1000.24.26): the request carries the receipt line's id
// (order id * 1000 + line number, as the receipt desk gives it), the
// quantity received and the volume. The answer splits the quantity over the
// order line's location entries in their order, each up to what it still
// lacks (its copies less the copies of the volume the receipt desk's
// `receipt_copies` holds for the location, returns not counted); what is
// left goes to the first entry. Each entry comes back with the order line's
// values and the quantity it gets. A volume the line does not order, an
// unknown line or a quantity below 1 answers success false with diagnostic
// 3290. Two switch line ids answer as a failing server would:
// kReceiptDistributionAbortedId an aborted task package,
// kReceiptDistributionNoPartId a package that carries the
// account-assignment part instead of this service's.

#include <cstdint>
#include <optional>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "server/extended_services.h"

namespace halvex::server {

inline constexpr const char* kQelReceiptDistributionPackageOid = "1.2.840.10003.9.1000.24.26";
inline constexpr int kDiagReceiptDistribution = 3290;
inline constexpr int64_t kReceiptDistributionAbortedId = -3;
inline constexpr int64_t kReceiptDistributionNoPartId = -4;

struct TQelReceiptDistributionAnswer {
    TBERValue Result;  // the taskPackage alternative of the package's part
    bool Aborted = false;
    bool WithoutPart = false;
};

// Absent when the request has no part of this package.
std::optional<TQelReceiptDistributionAnswer> QelReceiptDistribution(TCatalogue& catalogue, const TServiceUser& user,
                                                                    const TBERValue& request);

}  // namespace halvex::server
