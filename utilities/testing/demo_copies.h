#pragma once
// The roads' copies of a loaded demo (utilities/testing/road.cpp): each is
// made for one server program as built and one day, so a copy whose
// program was rebuilt since, or whose day has passed, can never serve a
// road again and is removed.

#include <ctime>
#include <string>

namespace halvex::test_support {

// "<year>-<day of year>.<mtime s>.<mtime ns>.<size>" of `server` on `day`;
// "" when the program cannot be read.
std::string DemoCopyStamp(const std::string& server, std::time_t day);

// Removes the copies under `folder` (a sub-folder and its ".lock" each)
// whose "ready" file names a stamp other than its server's now, but for
// `keep` and any copy another road holds locked. Returns how many went.
int PruneStaleDemoCopies(const std::string& folder, const std::string& keep, std::time_t now);

}  // namespace halvex::test_support
