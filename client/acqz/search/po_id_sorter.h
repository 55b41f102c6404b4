#pragma once
// The order of purchase-order ids with their line numbers in the
// acquisitions lists: the empty id first, all-digit ids next by their value,
// the others after, their digit runs compared as numbers and other
// characters by code; then the line. It is a total order (0 only for the
// same id and line), so any sort accepts it.

#include <string>

namespace halvex {

class TPOIdSorter {
public:
    TPOIdSorter() = delete;
    // Negative, 0 or positive.
    static int Compare(const std::string& poId1, int lineNumber1, const std::string& poId2, int lineNumber2);
};

}  // namespace halvex
