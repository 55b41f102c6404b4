#pragma once
// Running times of the archive: minutes and seconds as staff type them, and
// the six-digit playing time of MARC 306 (hhmmss). Seconds are not carried
// into minutes (75 seconds are written "75"), and reading takes what the
// text holds: "0130" gives 90 minutes and no seconds.

#include <string>

namespace halvex {

class TRunTimeConverter {
public:
    // Texts that are no whole number count as 0: empty gives "000000".
    static std::string ToPlayingTime(const std::string& minutes, const std::string& seconds);
    // Hours (characters 1-2) and minutes (3-4) into minutes; the seconds
    // (5-6) as they stand.
    static void FromPlayingTime(const std::string& playingTime, std::string& minutes, std::string& seconds);
};

}  // namespace halvex
