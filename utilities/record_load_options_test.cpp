/*
 * Tests the options string in both directions: fixed parts against the exact string they build,
 * hand-written strings against the parts they read as, and random parts through a full round trip.
 * The comparisons rest on the defaulted equality of the option structs, so every field counts.
 */
#include "utilities/record_load_options.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace halvex {
namespace {

TEST(RecordLoadOptions, BuildsTheStringOfItsParts)
{
    const struct {
        TRecordLoadOptions options;
        std::string built;
    } cases[] = {
        {{}, " "},
        {{"", {{"020&035", "1"}}, {{"M", "a/b/c"}}, 24}, " -x020&035{1} -rM{a/b/c} -d24"},
        {{"", {{"020", "M"}}, {{"M", "a/b"}}, -1}, " -x020{M} -rM{a/b}"},
        {{"-q -l5", {}, {}, 2}, "-q -l5  -d2"},
        {{"", {{"020", "0"}, {"245", "1"}}, {{"A", "x/y"}, {"B", "z"}}, -1}, " -x020{0}245{1} -rA{x/y}B{z}"},
    };
    // Each case is also read back. The doubled blank in "-q -l5  -d2" does no harm, since the
    // reader splits at whitespace runs.
    for (const auto& c : cases) {
        EXPECT_EQ(BuildRecordLoadOptions(c.options), c.built);
        EXPECT_EQ(ReadRecordLoadOptions(c.built), c.options) << c.built;
    }
}

TEST(RecordLoadOptions, ReadsOptionsWhereverTheyStandAndKeepsTheRest)
{
    const struct {
        std::string text;
        TRecordLoadOptions read;
    } cases[] = {
        // Free options after the recognised ones were lost before.
        {"-q -x020{1} -d13 -z9", {"-q -z9", {{"020", "1"}}, {}, 13}},
        // Several merges one after another, and one more -r later.
        {"-rA{a/b}B{c} -l -rC{d}", {"-l", {}, {{"A", "a/b"}, {"B", "c"}, {"C", "d"}}, -1}},
        // A -d without a number is free text; an unclosed test is dropped.
        {"-d -dx -x020{1}035", {"-d -dx", {{"020", "1"}}, {}, -1}},
        {"   ", {}},
    };
    // These strings are not built again: the order of their options is not the builder's, so the
    // text would differ.
    for (const auto& c : cases) EXPECT_EQ(ReadRecordLoadOptions(c.text), c.read) << c.text;
}

// Any string built reads back to the same parts and builds the same string.
TEST(RecordLoadOptions, WhatIsBuiltReadsBackTheSame)
{
    // The fixed seed makes each run draw the same values, so a failing round can be repeated.
    std::mt19937 random(20261220);
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    const std::vector<std::string> tags = {"020", "022", "035", "020&035", "245&100&260"};
    const std::vector<std::string> actions = {"0", "1", "2", "3", "4", "5", "6", "Title", "M"};
    // None of these may start with "-x", "-r" or "-d" or hold a blank, or the reader would sort or
    // split them differently.
    const std::vector<std::string> free = {"-q", "-l5", "-z", "--verbose", "a=b"};
    const auto count = [&random] { return std::uniform_int_distribution<int>(0, 3)(random); };
    for (int round = 0; round < 500; ++round) {
        TRecordLoadOptions options;
        // Joined with one blank, as the reader joins free options, so that Other compares equal.
        for (int n = count(); n > 0; --n) options.Other += (options.Other.empty() ? "" : " ") + pick(free);
        for (int n = count(); n > 0; --n) options.Tests.push_back({pick(tags), pick(actions)});
        for (int n = count(); n > 0; --n) options.Merges.push_back({pick(actions), pick({"a/b/c", "d", "x/y"})});
        // count() gives 0 to 3, so about half the rounds carry a character set; the others keep
        // -1. The range includes 0, the lowest number that is written.
        if (count() > 1) options.CharacterSet = std::uniform_int_distribution<int>(0, 40)(random);
        const std::string built = BuildRecordLoadOptions(options);
        const TRecordLoadOptions read = ReadRecordLoadOptions(built);
        EXPECT_EQ(read, options) << built;
        EXPECT_EQ(BuildRecordLoadOptions(read), built);
    }
}

}  // namespace
}  // namespace halvex
