/*
 * Keeps 32-bit integers in a vector in the order added; positions passed in go through CheckIndex
 * before the vector is touched.
 */
#include "utilities/integer_list.h"

#include "utilities/list_errors.h"

namespace halvex {

int TIntegerList::Add(std::int32_t value) {
    items_.push_back(value);
    return GetCount() - 1;
}

std::int32_t TIntegerList::GetItem(int index) const {
    CheckIndex("TIntegerList", index, GetCount());
    return items_[static_cast<std::size_t>(index)];
}

// Later entries move down, so their indexes drop by one.
void TIntegerList::Delete(int index) {
    CheckIndex("TIntegerList", index, GetCount());
    items_.erase(items_.begin() + index);
}

int TIntegerList::IndexOf(std::int32_t value) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == value) return static_cast<int>(i);
    return -1;
}

}  // namespace halvex
