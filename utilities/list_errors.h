#pragma once
// The fixed texts of collection errors. A collection names itself in them:
// "TIntegerList: Data out of range", "TXarAcqzPOAccount: Nil Constructor Data".

#include <cstdint>
#include <string>
#include <string_view>

namespace halvex {

std::string DataOutOfRangeText(std::string_view className);
std::string NilConstructorDataText(std::string_view className);

// Raises ERangeError "<className>: Data out of range".
[[noreturn]] void RaiseDataOutOfRange(std::string_view className);

// Raises ERangeError "<className>: Data out of range" unless 0 <= index < count.
inline void CheckIndex(std::string_view className, std::int64_t index, std::int64_t count) {
    if (index < 0 || index >= count) RaiseDataOutOfRange(className);
}

// Raises E (an exception class taking the message) with
// "<className>: Nil Constructor Data" when source is null: the check of a
// copy constructor given nothing to copy.
template <class E, class P>
void CheckConstructorData(std::string_view className, const P& source) {
    if (!source) throw E(NilConstructorDataText(className));
}

}  // namespace halvex
