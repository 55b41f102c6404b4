/*
 * Turns footage into minutes and seconds through a table of frames per foot, and refuses unusable
 * input before either output is written.
 */
#include "client/cat/kamsy/reel_bib_runtime_calculator.h"

namespace halvex {

int TReelBibRuntimeCalculator::FramesPerFoot(const std::string& formatCode)
{
    if (formatCode == "16_" || formatCode == "9.5") return 40;
    if (formatCode == "35_") return 16;
    if (formatCode == "R8_") return 80;
    if (formatCode == "S8_") return 72;
    return -1;
}

bool TReelBibRuntimeCalculator::Calculate(const std::string& formatCode, long long footage, long long frameRate,
                                          std::string& minutes, std::string& seconds)
{
    const int frames = FramesPerFoot(formatCode);
    if (frames <= 0 || frameRate <= 0 || footage < 0) return false;
    // Beyond this the product would not fit in 64 bits.
    if (footage > (static_cast<long long>(1) << 56)) return false;
    // Multiplying before dividing keeps the fraction: 1200 feet of 16_ at 24 is 48000 / 24 = 2000
    // seconds, so 33 and 20.
    const long long total = footage * frames / frameRate;
    minutes = std::to_string(total / 60);
    seconds = std::to_string(total % 60);
    return true;
}

}  // namespace halvex
