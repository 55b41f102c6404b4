#pragma once
// Scans of requested closed-stack items (extended service
// 1.2.840.10003.9.1000.24.7): the log line of each scan; the answer itself is
// still the canned line.

#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

inline constexpr const char* kStackScanPackageOid = "1.2.840.10003.9.1000.24.7";

// "stack scan: item <barcode>, location <n>, patron <barcode> (or none),
// no note (or note "..."), type <n>, overrides <a>,<b>"; empty when the
// request part is missing.
std::string StackScanLogLine(const TBERValue& request);

}  // namespace halvex::server
