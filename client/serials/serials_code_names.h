#pragma once
// The codes of month, season and day values with their English names. The
// frames and the pattern editor use the codes; the names users see come
// from the month and season translators in the frame's language. Entry 0 of
// the months ("00") is never offered.

#include <array>

namespace halvex {

struct TSerialsCodeNamePair {
    const char* Code;
    const char* Name;
};

extern const std::array<TSerialsCodeNamePair, 13> SerialsMonthCodes;
extern const std::array<TSerialsCodeNamePair, 4> SerialsSeasonCodes;
extern const std::array<TSerialsCodeNamePair, 7> SerialsDayCodes;

}  // namespace halvex
