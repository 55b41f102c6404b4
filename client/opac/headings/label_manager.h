#pragma once
// The label text of a bibliographic field or subfield in the interface
// language, for rows the MARC editor adds in labels mode.

#include <string>

namespace halvex {

class TLabelManager {
public:
    // Empty when the label set has none (or cannot be read).
    static std::string GetLabel(int tagNumber, char subfieldCode);
};

}  // namespace halvex
