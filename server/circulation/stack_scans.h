#pragma once
// Scans of requested closed-stack items (extended service
// 1.2.840.10003.9.1000.24.7): each scan moves the item's request along its
// route (out of the stacks, through the way station, into the reading room,
// to a reader, back from the reader and back to the stacks) and answers
// with the item, where it goes next and what staff must decide. Rules:
// docs/server.md, "Closed-stack requests".

#include <optional>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/circulation/stack_requests.h"

namespace halvex::server {

inline constexpr const char* kStackScanPackageOid = "1.2.840.10003.9.1000.24.7";

// "stack scan: item <barcode>, location <n>, patron <barcode> (or none),
// no note (or note "..."), type <n>, overrides <a>,<b>"; empty when the
// request part is missing.
std::string StackScanLogLine(const TBERValue& request);

// The scan's result (the taskPackage alternative); nullopt when the request
// part is missing.
std::optional<TStackServiceOutcome> StackScan(TCatalogue& catalogue, const TParameterTable* parameters,
                                              const TServiceUser& user, const TBERValue& request);

// The requests waiting at each step of the routes for their scans (demo
// readers P0107-P0109); AddDemoStackRequests adds them.
void AddDemoStackScans(TCatalogue& catalogue);

}  // namespace halvex::server
