#include "utilities/block_pool.h"

#include <new>

namespace halvex {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxPooledBlock / kGrain;
// Blocks kept per size: a large PDU's worth of one kind, within a byte limit.
constexpr std::size_t kMaxKept = 4096;
constexpr std::size_t kMaxKeptBytes = 512 * 1024;

// How many blocks of each class may be kept: at most kMaxKept, and fewer
// than would reach kMaxKeptBytes (worked out once, not at every free).
struct TKeptLimits {
    std::size_t Of[kClasses];
};
constexpr TKeptLimits kKeptLimit = [] {
    TKeptLimits limits{};
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t below = (kMaxKeptBytes - 1) / ((c + 1) * kGrain) + 1;
        limits.Of[c] = below < kMaxKept ? below : kMaxKept;
    }
    return limits;
}();

struct TFreeBlock {
    TFreeBlock* Next;
};

struct TPool {
    TFreeBlock* Head[kClasses];
    std::size_t Count[kClasses];
    bool Armed;
    bool Closed;  // the thread is ending (or pooling is off): blocks go to the heap
    bool Ending;
};

// Trivial, so that reaching it costs no initialisation check.
constinit thread_local TPool pool = {};

struct TPoolCleaner {
    ~TPoolCleaner() {
        pool.Closed = true;
        pool.Ending = true;
        for (TFreeBlock*& head : pool.Head)
            while (head) {
                TFreeBlock* next = head->Next;
                ::operator delete(head);
                head = next;
            }
    }
};

void Arm() {
    static thread_local TPoolCleaner cleaner;
    (void)cleaner;
    pool.Armed = true;
}

// 1-16 bytes: class 0, 17-32: class 1, ...; every block of a class has the
// class's full size, so any block of it serves any request of it.
inline std::size_t ClassOf(std::size_t bytes) { return (bytes - 1) / kGrain; }

}  // namespace

void* AllocateBlock(std::size_t bytes) {
    if (kPooling && bytes > 0 && bytes <= kMaxPooledBlock) {
        const std::size_t c = ClassOf(bytes);
        TFreeBlock* block = pool.Head[c];
        if (block && !pool.Closed) {
            pool.Head[c] = block->Next;
            --pool.Count[c];
            return block;
        }
        // Full size even while pooling is off: the block may join a list later.
        return ::operator new((c + 1) * kGrain);
    }
    return ::operator new(bytes);
}

void SetBlockPooling(bool on) {
    if (!pool.Ending) pool.Closed = !on;
}

namespace {

// A block the lists do not take, or the thread's first: kept out of the
// common path, so that freeing a block costs a few instructions.
[[gnu::noinline]] void FreeBlockSlow(void* block, std::size_t bytes) noexcept {
    if (kPooling && bytes > 0 && bytes <= kMaxPooledBlock) {
        const std::size_t c = ClassOf(bytes);
        if (!pool.Closed && pool.Count[c] < kKeptLimit.Of[c]) {
            if (!pool.Armed) Arm();
            auto* free = static_cast<TFreeBlock*>(block);
            free->Next = pool.Head[c];
            pool.Head[c] = free;
            ++pool.Count[c];
            return;
        }
    }
    ::operator delete(block);
}

}  // namespace

void FreeBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (kPooling && bytes > 0 && bytes <= kMaxPooledBlock) {
        const std::size_t c = ClassOf(bytes);
        if (pool.Armed && !pool.Closed && pool.Count[c] < kKeptLimit.Of[c]) [[likely]] {
            auto* free = static_cast<TFreeBlock*>(block);
            free->Next = pool.Head[c];
            pool.Head[c] = free;
            ++pool.Count[c];
            return;
        }
    }
    FreeBlockSlow(block, bytes);
}

}  // namespace halvex
