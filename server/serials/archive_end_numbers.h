#pragma once
// The film archive's end numbers. A holdings record saved with a 999 $a
// "HALVEXENDNUMBERNEEDED" (a viewing copy without end number or host) gets
// the next end number of its archive status, format and location: one more
// than the highest fourth part of the 852 $j "status/format/location/N" of
// every stored holdings record with the same first three parts (1 for the
// first). The 999 goes; every other field stays.

#include <string>

#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kEndNumberNeeded = "HALVEXENDNUMBERNEEDED";

// The record as it is to be stored; unchanged without the request.
std::string AssignArchiveEndNumber(TCatalogue& catalogue, const std::string& iso);

}  // namespace halvex::server
