#pragma once
// A list of texts with a code each, as list and combo boxes show them (the
// code rides along as the entry's object there).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

struct TCodedName {
    std::string Name;
    int32_t Code = 0;
    bool operator==(const TCodedName&) const = default;
};

using TCodedNames = std::vector<TCodedName>;

// The first entry whose name equals text without regard to (ASCII) case, as
// string lists find their entries; -1 when none.
int IndexOfName(const TCodedNames& list, std::string_view text);
int IndexOfName(const std::vector<std::string>& list, std::string_view text);
// The first entry with that code; -1 when none.
int IndexOfCode(const TCodedNames& list, int32_t code);

}  // namespace halvex
