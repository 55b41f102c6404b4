/*
 * Builds the collection error texts by putting the caller's class name before a fixed ending, and
 * throws ERangeError with the range text.
 */
#include "utilities/list_errors.h"

#include "utilities/exceptions.h"

namespace halvex {

std::string DataOutOfRangeText(std::string_view className) {
    return std::string(className) + ": Data out of range";
}

std::string NilConstructorDataText(std::string_view className) {
    return std::string(className) + ": Nil Constructor Data";
}

void RaiseDataOutOfRange(std::string_view className) {
    throw ERangeError(DataOutOfRangeText(className));
}

}  // namespace halvex
