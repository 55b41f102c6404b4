// Running times: minutes and seconds to and from the playing time (306),
// and the running time of a film reel from its footage.

#include <gtest/gtest.h>

#include <string>

#include "client/cat/kamsy/reel_bib_runtime_calculator.h"
#include "client/cat/kamsy/run_time_converter.h"

namespace halvex {
namespace {

// The table covers the carry from minutes into hours at 60, seconds left uncarried at 75, and
// input that counts as 0, a negative number included. "1500" minutes show that hours run past 24.
TEST(RunTimeConverter, ToPlayingTime)
{
    struct TCase {
        std::string Minutes, Seconds, Expected;
    };
    const TCase cases[] = {
        {"95", "7", "013507"},  {"45", "30", "004530"}, {"", "", "000000"},    {"60", "", "010000"},
        {"59", "0", "005900"},  {"61", "00", "010100"}, {"0", "75", "000075"}, {"abc", "x5", "000000"},
        {"-5", "3", "000003"},  {"1500", "9", "250009"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRunTimeConverter::ToPlayingTime(c.Minutes, c.Seconds), c.Expected) << c.Minutes << "/" << c.Seconds;
}

// Seconds come back as text, so "07" keeps its zero and "ab" passes through, while minutes are a
// number: "xx10ab" has no readable hours and gives 10.
TEST(RunTimeConverter, FromPlayingTime)
{
    struct TCase {
        std::string PlayingTime, Minutes, Seconds;
    };
    const TCase cases[] = {
        {"013507", "95", "07"}, {"004530", "45", "30"}, {"000000", "0", "00"}, {"0130", "90", ""},
        {" 010205 ", "62", "05"}, {"", "0", ""},        {"xx10ab", "10", "ab"}, {"0", "0", ""},
    };
    for (const TCase& c : cases) {
        // Both outputs start with a stale text, so a case that expects "" fails if an output is
        // left unwritten.
        std::string minutes = "old", seconds = "old";
        TRunTimeConverter::FromPlayingTime(c.PlayingTime, minutes, seconds);
        EXPECT_EQ(minutes, c.Minutes) << c.PlayingTime;
        EXPECT_EQ(seconds, c.Seconds) << c.PlayingTime;
    }
}

TEST(ReelBibRuntimeCalculator, RunningTimeFromFootage)
{
    struct TCase {
        std::string Format;
        long long Footage, FrameRate;
        std::string Minutes, Seconds;
    };
    // At 40 frames per foot, 1200 feet of "16_" are 48000 frames; at 24 a second that is 2000
    // seconds, or 33 minutes 20. The "35_" case of 1000 feet comes to 666.67 seconds and expects
    // the fraction dropped: 11 minutes 6. Seconds are expected without a leading zero.
    const TCase cases[] = {
        {"16_", 1200, 24, "33", "20"},
        {"35_", 1000, 24, "11", "6"},
        {"S8_", 100, 18, "6", "40"},
        {"9.5", 30, 16, "1", "15"},
        {"R8_", 0, 16, "0", "0"},
        // 2^31 seconds: past what 32 bits hold.
        {"35_", 134217728, 1, "35791394", "8"},
    };
    for (const TCase& c : cases) {
        std::string minutes, seconds;
        // ASSERT ends the test at the first refused case, since the two texts would then hold no
        // result to compare.
        ASSERT_TRUE(TReelBibRuntimeCalculator::Calculate(c.Format, c.Footage, c.FrameRate, minutes, seconds))
            << c.Format << " " << c.Footage;
        EXPECT_EQ(minutes, c.Minutes) << c.Format << " " << c.Footage;
        EXPECT_EQ(seconds, c.Seconds) << c.Format << " " << c.Footage;
    }
}

TEST(ReelBibRuntimeCalculator, NoRunningTimeWithoutAGaugeOrAFrameRate)
{
    struct TCase {
        std::string Format;
        long long Footage, FrameRate;
    };
    // Zero and negative frame rates, unknown or empty formats and negative footage are refused.
    // The last case has a valid format and rate, but 2^60 feet at 16 frames per foot make 2^64
    // frames, more than a long long holds.
    const TCase cases[] = {
        {"16_", 1200, 0}, {"16_", 1200, -24}, {"XYZ", 1200, 24}, {"VHS", 1200, 24},
        {"", 1200, 24},   {"35_", -10, 24},   {"35_", 1LL << 60, 24},
    };
    for (const TCase& c : cases) {
        // A refused calculation must leave both outputs as they were, so that a caller keeps its
        // earlier values.
        std::string minutes = "kept", seconds = "kept";
        EXPECT_FALSE(TReelBibRuntimeCalculator::Calculate(c.Format, c.Footage, c.FrameRate, minutes, seconds))
            << c.Format << " " << c.Footage << " " << c.FrameRate;
        EXPECT_EQ(minutes, "kept");
        EXPECT_EQ(seconds, "kept");
    }
    EXPECT_EQ(TReelBibRuntimeCalculator::FramesPerFoot("16_"), 40);
    // The code counts in full, trailing underscore included; an unknown one answers -1.
    EXPECT_EQ(TReelBibRuntimeCalculator::FramesPerFoot("16"), -1);
}

}  // namespace
}  // namespace halvex
