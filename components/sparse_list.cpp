/*
 * Stores pointers by index in sections that are allocated when an item first lands in them.
 * TSparseList checks for negative indexes and keeps the count, while TSparsePointerArray finds the
 * slot, remembers the last lookup and tracks the highest used index.
 */
#include "components/sparse_list.h"

#include <string>

namespace halvex {

// The mask is computed from shift_, which must therefore stay declared before it. Small sections
// give 4 and 15: index 37 lies in section 2, slot 5.
TSparsePointerArray::TSparsePointerArray(TSPAQuantum quantum)
    : shift_(quantum == TSPAQuantum::SPASmall ? 4 : 8), mask_((1 << shift_) - 1) {}

void* TSparsePointerArray::Get(int index) const {
    if (index == cacheIndex_) return cacheItem_;
    void* item = nullptr;
    if (index >= 0) {
        size_t section = size_t(index) >> shift_;
        if (section < sections_.size() && sections_[section]) item = sections_[section][size_t(index & mask_)];
    }
    // Misses are remembered too, as nullptr, so Put has to refresh the entry when it stores at
    // this index.
    cacheIndex_ = index;
    cacheItem_ = item;
    return item;
}

void TSparsePointerArray::Put(int index, void* item) {
    if (index < 0 || index >= Capacity()) throw ERangeError("Range check error");
    size_t section = size_t(index) >> shift_;
    if (section >= sections_.size() || !sections_[section]) {
        if (!item) return;
        if (section >= sections_.size()) sections_.resize(section + 1);
        sections_[section] = std::make_unique<void*[]>(size_t(1) << shift_);   // zero-filled
    }
    sections_[section][size_t(index & mask_)] = item;
    if (index == cacheIndex_) cacheItem_ = item;
    if (item) {
        if (index > highBound_) highBound_ = index;
    } else if (index == highBound_) {
        // Only emptying the highest slot can lower the bound, so the backward search is limited to
        // this case.
        RecomputeHighBound();
    }
}

void TSparsePointerArray::RecomputeHighBound() {
    highBound_ = -1;
    for (int s = int(sections_.size()) - 1; s >= 0 && highBound_ < 0; --s) {
        if (!sections_[size_t(s)]) continue;
        for (int i = mask_; i >= 0; --i)
            if (sections_[size_t(s)][size_t(i)]) {
                highBound_ = (s << shift_) + i;
                break;
            }
    }
}

TSparseList::TSparseList(TSPAQuantum quantum)
    : quantum_(quantum), array_(std::make_unique<TSparsePointerArray>(quantum)) {}

void TSparseList::Error(int index) const {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void* TSparseList::Get(int index) const {
    if (index < 0) Error(index);
    return array_->Get(index);
}

void TSparseList::Put(int index, void* item) {
    if (index < 0) Error(index);
    array_->Put(index, item);
    count_ = array_->HighBound();
}

void TSparseList::Delete(int index) {
    if (index < 0 || index >= count_) return;
    // Going upward reads each slot before it is overwritten. The last slot is then emptied, or its
    // item would be there twice.
    for (int i = index; i < count_ - 1; ++i) array_->Put(i, array_->Get(i + 1));
    array_->Put(count_ - 1, nullptr);
    --count_;
}

void TSparseList::Clear() {
    // A new array also drops the remembered lookup and the high bound.
    array_ = std::make_unique<TSparsePointerArray>(quantum_);
    count_ = 0;
}

}  // namespace halvex
