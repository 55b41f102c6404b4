#pragma once
// The customer's participant blocks: order lines held back for a
// participant that is inactive (reason 0) or whose funds are used up (1),
// in `participant_blocks`, answered from "DEFAULT-BLOCKED_PARTICIPANTS" as
// GRS-1 records of schema .24.58. Searches: use 1016 (with relation 103
// and an empty term) finds every block, use 12 a participant's, use 30
// with relation 4 or 2 the blocks on or after, on or before a "yyyymmdd"
// day. The private package 1.2.840.10003.9.1000.24.28 deletes a block by
// its id, in one transaction: an unknown id gives success false with
// diagnostic 3290; a block's kept warnings (`warnings`, one a line) come
// back as diagnostics 3291 of the success. Two switch ids answer as a failing
// server would: kBlockDeleteAbortedId an aborted task package,
// kBlockDeleteNoPartId one that carries another service's part.

#include <cstdint>
#include <optional>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "server/extended_services.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kBlockedParticipantsRoute = "DEFAULT-BLOCKED_PARTICIPANTS";
inline constexpr const char* kParticipantBlockPackageOid = "1.2.840.10003.9.1000.24.28";
inline constexpr int kUseAllBlocks = 1016;
inline constexpr int kUseBlockParticipant = 12;
inline constexpr int kUseBlockDate = 30;
inline constexpr int kDiagUnknownBlock = 3290;
inline constexpr int kDiagBlockWarning = 3291;
inline constexpr int64_t kBlockDeleteAbortedId = -3;
inline constexpr int64_t kBlockDeleteNoPartId = -4;

// Creates the table with the demo rows, in one transaction, when it is missing.
void EnsureParticipantBlocks(sqlite3* db);

TRecordIds SearchParticipantBlocks(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentParticipantBlock(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&);

struct TParticipantBlockAnswer {
    // The taskPackage alternative (another service's when WithoutPart).
    TBERValue Result;
    bool Aborted = false;
    bool WithoutPart = false;
};

// Nothing without a request part. Each deletion is logged ("<user> deleted
// participant block 9001").
std::optional<TParticipantBlockAnswer> ParticipantBlockDeletion(TCatalogue& catalogue, const TServiceUser& user,
                                                                const TBERValue& request);

}  // namespace halvex::server
