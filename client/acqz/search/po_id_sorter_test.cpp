// The purchase-order id order: the examples staff expect, and a total order
// that sorts shuffled lists the same way every time.
#include "client/acqz/search/po_id_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace halvex {
namespace {

// Compare promises a sign, not a size, so results are reduced to -1, 0 or 1 before they are
// checked: 7 gives 1 - 0 = 1, and -4 gives 0 - 1 = -1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(POIdSorter, PairsInOrder)
{
    // Two kinds of row are easy to break. "PO007" against "PO7" has equal numbers but different
    // text, so it must not give 0. The twenty nines exceed the largest unsigned 64-bit value, so
    // digit runs can't be compared by parsing them into a built-in integer.
    const struct {
        const char* id1;
        int line1;
        const char* id2;
        int line2;
        int expected;
    } cases[] = {
        {"PO9", 1, "PO12", 1, -1},
        {"123", 1, "ABC", 1, -1},
        {"", 5, "123", 1, -1},
        {"", 1, "ABC", 1, -1},
        {"5500", 2, "5500", 10, -1},
        {"9", 1, "10", 2, -1},
        {"91", 1, "102", 1, -1},
        {"1", 23, "12", 3, -1},
        {"12A", 1, "12B", 1, -1},
        {"12B", 1, "12A", 1, 1},
        {"ED / 5500", 1, "ED / 5510", 1, -1},
        {"PO12", 1, "PO12A", 1, -1},
        {"PO007", 1, "PO7", 1, -1},
        {"007", 1, "7", 1, -1},
        {"99999999999999999999", 1, "100000000000000000000", 1, -1},
        {"5500", 3, "5500", 3, 0},
        {"", 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id1) + "/" + std::to_string(c.line1) + " vs " + c.id2 + "/" +
                     std::to_string(c.line2));
        EXPECT_EQ(Sign(TPOIdSorter::Compare(c.id1, c.line1, c.id2, c.line2)), c.expected);
        // The swapped call must give the opposite sign; a row expecting 0 must give 0 both ways.
        EXPECT_EQ(Sign(TPOIdSorter::Compare(c.id2, c.line2, c.id1, c.line1)), -c.expected);
    }
}

TEST(POIdSorter, ATotalOrderThatSortsShuffledLists)
{
    using TEntry = std::pair<std::string, int>;
    // Keep this list in the expected order and free of duplicates, since the sorted copies are
    // compared with it entry by entry. "a" stands last because its character code is above that of
    // "P".
    const std::vector<TEntry> sorted = {
        {"", 1},    {"", 2},     {"7", 1},    {"9", 1},     {"10", 2},   {"12", 3},    {"91", 1},
        {"102", 1}, {"5500", 2}, {"5500", 10}, {"ABC", 1},  {"ED / 5500", 1}, {"PO9", 1}, {"PO12", 1},
        {"PO12A", 1}, {"PO12B", 1}, {"a", 1}};
    const auto less = [](const TEntry& a, const TEntry& b) {
        return TPOIdSorter::Compare(a.first, a.second, b.first, b.second) < 0;
    };
    // Antisymmetric and transitive over every triple: what a sort relies on.
    for (const TEntry& a : sorted)
        for (const TEntry& b : sorted) {
            EXPECT_EQ(Sign(TPOIdSorter::Compare(a.first, a.second, b.first, b.second)),
                      -Sign(TPOIdSorter::Compare(b.first, b.second, a.first, a.second)));
            for (const TEntry& c : sorted)
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a.first << " " << b.first << " " << c.first;
                }
        }
    // A fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    std::mt19937 random(150);
    for (int round = 0; round < 20; ++round) {
        std::vector<TEntry> shuffled = sorted;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end(), less);
        EXPECT_EQ(shuffled, sorted);
    }
}

}  // namespace
}  // namespace halvex
