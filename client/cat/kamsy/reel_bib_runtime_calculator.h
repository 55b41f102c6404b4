#pragma once
// The running time of a film reel from its footage, gauge and projection
// speed (the reel window's "Calculate Running Time").

#include <string>

namespace halvex {

class TReelBibRuntimeCalculator {
public:
    // 16_ and 9.5: 40; 35_: 16; R8_: 80; S8_: 72; any other code -1.
    static int FramesPerFoot(const std::string& formatCode);
    // footage x frames per foot / frame rate seconds, as whole minutes and
    // the seconds left over (no leading zero). False, with nothing set, for
    // a frame rate of 0 or below, a negative (or absurdly long) footage or
    // a format that is no film gauge: the caller shows its message instead.
    static bool Calculate(const std::string& formatCode, long long footage, long long frameRate, std::string& minutes,
                          std::string& seconds);
};

}  // namespace halvex
