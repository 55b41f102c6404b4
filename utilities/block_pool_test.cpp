#include "utilities/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace halvex {
namespace {

// Every block holds the size asked for, whichever way it came: fresh, reused
// from a list, made while pooling was off and reused after, or freed by
// another thread and reused there.
TEST(BlockPool, EveryBlockHoldsItsSizeHoweverItCame) {
    const std::size_t sizes[] = {1, 15, 16, 17, 48, 100, 336, 511, 512, 513, 4000};
    std::vector<std::pair<void*, std::size_t>> blocks;
    const auto fill = [&](bool on) {
        SetBlockPooling(on);
        for (std::size_t size : sizes) {
            void* block = AllocateBlock(size);
            std::memset(block, 0xAB, size);
            blocks.emplace_back(block, size);
        }
        SetBlockPooling(true);
    };
    const auto check = [&] {
        for (const auto& [block, size] : blocks) {
            const auto* bytes = static_cast<const unsigned char*>(block);
            for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0xAB) << size;
        }
    };
    const auto release = [&] {
        for (const auto& [block, size] : blocks) FreeBlock(block, size);
        blocks.clear();
    };

    fill(false);  // heap blocks, freed into the lists below
    release();
    for (int round = 0; round < 3; ++round) {
        fill(true);
        // A block rounded up to its class serves the class's largest size.
        for (std::size_t size : {16, 32, 336, 512}) {
            void* block = AllocateBlock(size);
            std::memset(block, 0xAB, size);
            blocks.emplace_back(block, size);
        }
        check();
        if (round == 1) {
            std::thread other([&] { release(); });
            other.join();
        } else {
            release();
        }
    }
    FreeBlock(nullptr, 16);
}

}  // namespace
}  // namespace halvex
