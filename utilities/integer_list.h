#pragma once
// A list of 32-bit integers.

#include <cstdint>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TIntegerList : public TObject {
public:
    // The index of the new entry.
    int Add(std::int32_t value);
    // ERangeError "TIntegerList: Data out of range" outside 0..GetCount-1.
    std::int32_t GetItem(int index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    // ERangeError "TIntegerList: Data out of range" outside 0..GetCount-1.
    void Delete(int index);
    // The first index holding value; -1 when none.
    int IndexOf(std::int32_t value) const;

private:
    std::vector<std::int32_t> items_;
};

}  // namespace halvex
