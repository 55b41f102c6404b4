#pragma once
// Per-thread free lists for small blocks. Reading a record file or a decoded
// PDU makes and frees the same few object sizes thousands of times, more
// than malloc's own per-thread cache keeps, so its bins dominated the time.
//
// A block may be freed on another thread than the one that made it (it then
// joins that thread's list). Blocks above kMaxPooledBlock go straight to the
// heap; with AddressSanitizer every block does, so that it sees each one.

#include <cstddef>
#include <type_traits>

namespace halvex {

inline constexpr std::size_t kMaxPooledBlock = 1280;

void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;
// Off: this thread's blocks come from and go to the heap (a measurement of
// what objects really hold); on again by default.
void SetBlockPooling(bool on);

// For std::allocate_shared and the containers.
template <class T>
struct TBlockAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    TBlockAllocator() = default;
    template <class U>
    TBlockAllocator(const TBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace halvex
