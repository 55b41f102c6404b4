/*
 * Moves a cursor one step at a time and stops it at the count, reads interface lists through an
 * index check, and takes commands off the stack, last pushed first.
 */
#include "utilities/iterators.h"

namespace halvex {

void TIterator::Next() {
    if (!IsDone()) ++position_;
}

bool TIterator::Skip(int count) {
    for (int i = 0; i < count && !IsDone(); ++i) Next();
    return IsDone();
}

TInterfaceListIterator::TInterfaceListIterator(std::shared_ptr<TInterfaceList> list)
    : list_(std::move(list)) {
    HX_ASSERT(list_, "ListIterator: nil list");
}

std::shared_ptr<IInterface> TInterfaceListIterator::InterfaceAt(int index) {
    CheckIndex("TInterfaceListIterator", index, DoGetCount());
    return (*list_)[static_cast<std::size_t>(index)];
}

std::shared_ptr<IInterface> TStackIterator::Pop() {
    if (items_.empty()) return nullptr;
    // Moved out first, because pop_back destroys the slot.
    auto item = std::move(items_.back());
    items_.pop_back();
    return item;
}

}  // namespace halvex
