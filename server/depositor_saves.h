#pragma once
// Records saved for a depositor: the Update's action qualifier carries
// element (4, 21) with the depositor (4, 22) and whether the record is to be
// masked (4, 24). The server keeps the depositor of each such record (table
// `record_depositors`) and applies the masking.

#include <cstdint>
#include <optional>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

struct TDepositorQualifier {
    int64_t Depositor = 0;
    std::optional<bool> Masked;
};
// nullopt unless the qualifier (the toKeep slot's EXTERNAL) holds (4, 21)
// with a depositor.
std::optional<TDepositorQualifier> ReadDepositorQualifier(const TBERValue& qualifier);

// After a successful save: note is the reply's "<id> <what>".
void KeepDepositor(TCatalogue& catalogue, const std::string& note, const TDepositorQualifier& depositor);
std::optional<int64_t> DepositorOf(TCatalogue& catalogue, int64_t record);

}  // namespace halvex::server
