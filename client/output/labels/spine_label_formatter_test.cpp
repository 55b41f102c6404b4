// The label lines of a value (SplitWords, BreakCallNumber) and the token
// list: its order decides which token a template word is.

#include "client/output/labels/spine_label_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "utilities/tokenizer.h"

namespace halvex {
namespace {

TEST(SpineLabelFormatter, BreakCallNumber)
{
    const struct {
        const char* Call;
        TLabelLines Lines;
    } cases[] = {
        {"QA76.73 .J38 1999", {"x QA", "76", ".73", ".J38", "1999"}},
        // A leading digit: its first part starts a line of its own.
        {"813.54 B12", {"x ", "813", ".54", "B12"}},
        // Only the first word's points; the last character is left as it is.
        {"PZ7.S5 A.B", {"x PZ", "7", ".S5", "A.B"}},
        {"QA76.", {"x QA", "76."}},
        {"PQ", {"x PQ"}},
        {"", {"x "}},
    };
    for (const auto& c : cases) {
        TSpineLabelFormatter formatter(false);
        TLabelLines lines{"x "};
        formatter.BreakCallNumber(c.Call, lines);
        EXPECT_EQ(lines, c.Lines) << c.Call;
    }
}

TEST(SpineLabelFormatter, SplitWords)
{
    const struct {
        const char* Text;
        TLabelLines Start;
        TLabelLines Lines;
    } cases[] = {
        {"PZ7 .S5", {}, {"PZ7", ".S5"}},
        {"Main\t\tLibrary  Annex", {"at "}, {"at Main", "Library", "Annex"}},
        // A value ending with a blank ends with an empty line.
        {"Z 671 ", {"a", "b"}, {"a", "bZ", "671", ""}},
        {"", {}, {""}},
    };
    for (const auto& c : cases) {
        TSpineLabelFormatter formatter(false);
        TLabelLines lines = c.Start;
        formatter.SplitWords(c.Text, lines);
        EXPECT_EQ(lines, c.Lines) << c.Text;
    }
}

TEST(SpineLabelFormatter, TheFirstTokenThatMatchesWins)
{
    TSpineLabelFormatter formatter(false);
    const std::vector<std::string>& tokens = formatter.GetTokens();
    ASSERT_EQ(tokens.size(), 32u);
    EXPECT_EQ(tokens.back(), " ");
    const TTokenizer split("CALLBREAKOUT CALL COPYZEROPAD COPY ITEMCALLBREAKOUT call", tokens);
    EXPECT_EQ(split.GetTokens(), (std::vector<std::string>{"CALLBREAKOUT", " ", "CALL", " ", "COPYZEROPAD", " ",
                                                           "COPY", " ", "ITEMCALLBREAKOUT", " ", "call"}));
    // The publisher tokens only in the registration office's mode.
    EXPECT_EQ(std::count(tokens.begin(), tokens.end(), "ENGLISH_MAIN_ADDRESS"), 0);
    TSpineLabelFormatter office(true);
    ASSERT_EQ(office.GetTokens().size(), 46u);
    EXPECT_EQ(office.GetTokens()[31], "CHINESE_PUBLISHER_NAME");
    EXPECT_EQ(office.GetTokens()[45], " ");
}

}  // namespace
}  // namespace halvex
