#pragma once
// The customer's determine-bound-volume service (private package
// 1.2.840.10003.9.1000.24.31): the request part is the list of issue ids
// of one bound copy; the answer names them "v.<volume> no.<first>-<last>"
// ("v.12 no.3" for one issue, "v.12-13 no.11-2" across volumes) from
// `qel_bound_issues(issue_id, volume, number)`, with the volume (the first
// one) and the ids. An unknown id makes success false with diagnostic
// 3280 naming it (the known ones still named); an issue flagged late adds
// the warning diagnostic 3281 to a success. Two switch ids answer as a
// failing server would: kBoundVolumeAbortedId an aborted task package,
// kBoundVolumeNoPartId a task package that carries the account-assignment
// part instead of this service's.

#include <cstdint>
#include <optional>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "server/extended_services.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kQelBoundVolumePackageOid = "1.2.840.10003.9.1000.24.31";
inline constexpr int kDiagUnknownIssue = 3280;
inline constexpr int kDiagLateIssue = 3281;
inline constexpr int64_t kBoundVolumeAbortedId = -3;
inline constexpr int64_t kBoundVolumeNoPartId = -4;

// Creates the table with the demo rows, in one transaction, when it is missing.
void EnsureQelBoundIssues(sqlite3* db);

struct TQelBoundVolumeAnswer {
    // The taskPackage alternative of the package's part (of the
    // account-assignment package when WithoutPart).
    TBERValue Result;
    bool Aborted = false;
    bool WithoutPart = false;
};

// The answer to a request; nothing without a request part. Each request is
// logged ("<user> asked for the bound volume of issues 1 2 3").
std::optional<TQelBoundVolumeAnswer> QelBoundVolumeAnswer(TCatalogue& catalogue, const TServiceUser& user,
                                                          const TBERValue& request);

}  // namespace halvex::server
