#pragma once
// Library symbols of bibliographic records: the private cataloguing request
// (PDU 200, subsystem 6, operation 0: action 1 add or 0 delete, record
// number, symbol) answered with operation 1: true when the record's symbol
// list changed, else false with a diagnostic (an unknown record, a symbol
// the record already has, a symbol it does not have). The symbols live in
// table `symbols`; changing them needs recordAccess.update.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;
class TParameterTable;

// The reply for a private PDU's record (reference id, subsystem CHOICE)
// of subsystem 6, operation 0; absent for anything else.
TBERValue LibrarySymbolReply(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                             const TBERValue& request);

// A record's symbols in the order they were added.
std::vector<std::string> LibrarySymbolsOf(TCatalogue& catalogue, int64_t record);

}  // namespace halvex::server
