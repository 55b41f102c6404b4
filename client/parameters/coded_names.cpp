/*
 * Finds positions in name lists by scanning from the front, with both IndexOfName overloads
 * sharing one comparison that ignores ASCII case.
 */
#include "client/parameters/coded_names.h"

namespace halvex {

namespace {

// Folds only A to Z by hand, so the result does not depend on the locale: "Branch" equals
// "branch", while bytes outside ASCII must match exactly. Two empty texts are equal.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int IndexOfName(const TCodedNames& list, std::string_view text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameText(list[i].Name, text)) return static_cast<int>(i);
    return -1;
}

int IndexOfName(const std::vector<std::string>& list, std::string_view text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameText(list[i], text)) return static_cast<int>(i);
    return -1;
}

int IndexOfCode(const TCodedNames& list, int32_t code) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Code == code) return static_cast<int>(i);
    return -1;
}

}  // namespace halvex
