#include "utilities/tokenizer.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

using Tokens = std::vector<std::string>;

TEST(Tokenizer, SplitsAtSeparatorsAndOperators) {
    struct {
        const char* text;
        Tokens operators;
        Tokens expected;
    } const cases[] = {
        {"a  b,c", {","}, {"a", "b", ",", "c"}},
        {"a  b,c", {}, {"a", "b,c"}},
        {"ab\r\ncd", {}, {"ab\r", "cd"}},
        {"x<=y", {"<", "<="}, {"x", "<", "=y"}},
        {"x<=y", {"<=", "<"}, {"x", "<=", "y"}},
        {"IF x AND y", {"and"}, {"IF", "x", "AND", "y"}},
        {"\t\x01 \x1F", {}, {}},
        {"", {","}, {}},
        {",,", {","}, {",", ","}},
    };
    for (const auto& c : cases) {
        TTokenizer t(c.text, c.operators);
        EXPECT_EQ(t.GetTokens(), c.expected) << c.text;
        EXPECT_EQ(t.GetCount(), static_cast<int>(c.expected.size()));
    }
}

TEST(Tokenizer, SeparatorsAreControlsAndBlankButCR) {
    EXPECT_TRUE(TTokenizer::IsSeparator(' '));
    EXPECT_TRUE(TTokenizer::IsSeparator('\n'));
    EXPECT_TRUE(TTokenizer::IsSeparator('\x0C'));
    EXPECT_FALSE(TTokenizer::IsSeparator('\r'));
    EXPECT_FALSE(TTokenizer::IsSeparator('\0'));
    EXPECT_FALSE(TTokenizer::IsSeparator('!'));
}

TEST(Tokenizer, CursorMatchesSequences) {
    TTokenizer t("a c", {});
    EXPECT_FALSE(t.MatchSequence({"a", "b"}));
    EXPECT_EQ(t.GetCurrent(), "a");

    TTokenizer u("A b abc", {});
    EXPECT_TRUE(u.MatchSequence({"a", "B"}));
    EXPECT_TRUE(u.CurrentIs("ABC"));
    u.Next();
    EXPECT_TRUE(u.IsDone());
    EXPECT_EQ(u.GetCurrent(), "");
    EXPECT_FALSE(u.CurrentIs(""));
    u.Next();  // past the end is allowed
    EXPECT_TRUE(u.IsDone());
    EXPECT_FALSE(u.MatchSequence({"x"}));
    u.First();
    u.Next();
    u.Mark();
    u.Next();
    u.RestoreMark();
    EXPECT_EQ(u.GetCurrent(), "b");
}

TEST(Tokenizer, AcceptVisitsEveryTokenFromTheFirst) {
    TTokenizer t("x = 1", {"="});
    t.Next();
    t.Next();
    Tokens seen;
    t.Accept([&](const std::string& tok) { seen.push_back(tok); });
    EXPECT_EQ(seen, (Tokens{"x", "=", "1"}));
    EXPECT_TRUE(t.IsDone());
}

}  // namespace
}  // namespace halvex
