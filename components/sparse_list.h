#pragma once
// A list of borrowed pointers by index that uses room only where items are:
// a directory of sections allocated on the first store into them. The grid
// columns keep their cell objects by row in one; most rows have none.
//
// The small quantum has 16 slots a section, the large one 256; the directory
// holds at most 4,096 sections, so a small list serves indexes 0 to 65,535
// and a large one 0 to 1,048,575. The list never frees its items.

#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/exceptions.h"

namespace halvex {

enum class TSPAQuantum { SPASmall, SPALarge };

// The directory of sections. Slots never stored read as nullptr; storing
// nullptr into a section that was never allocated allocates nothing.
class TSparsePointerArray {
public:
    explicit TSparsePointerArray(TSPAQuantum quantum);
    void* Get(int index) const;
    // ERangeError past the capacity.
    void Put(int index, void* item);
    // One past the highest index that holds an item, or 0.
    int HighBound() const { return highBound_ + 1; }
    int Capacity() const { return int(MaxSections) << shift_; }
    static constexpr int MaxSections = 4096;

private:
    void RecomputeHighBound();
    int shift_;
    int mask_;
    std::vector<std::unique_ptr<void*[]>> sections_;
    int highBound_ = -1;
    mutable int cacheIndex_ = -1;
    mutable void* cacheItem_ = nullptr;
};

class TSparseList {
public:
    explicit TSparseList(TSPAQuantum quantum = TSPAQuantum::SPASmall);
    virtual ~TSparseList() = default;

    // nullptr where nothing was put; a negative index calls Error.
    void* Get(int index) const;
    // Storing nullptr frees nothing; afterwards Count is one past the highest
    // index that holds an item.
    void Put(int index, void* item);
    // Ignored outside 0 .. Count - 1; later items move down one.
    void Delete(int index);
    void Clear();
    int Count() const { return count_; }

protected:
    // EListError "List index out of bounds (<index>)".
    [[noreturn]] virtual void Error(int index) const;

private:
    TSPAQuantum quantum_;
    std::unique_ptr<TSparsePointerArray> array_;
    int count_ = 0;
};

}  // namespace halvex
