/*
 * Checks the parser from the outside by comparing the trees it builds, printed as PQF, and the
 * messages it shows. Most cases go through the fixture's Parse, which gives one string for either
 * outcome, so a table of texts and expected strings covers both valid and invalid queries. The
 * fixture collects messages through the process-wide handler and must reset it after each test,
 * because the last test depends on the message box being active.
 */
#include "client/opac/search/expert_search_parser.h"

#include <gtest/gtest.h>

#include "client/opac/opac_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
using opac_test::Pqf;

constexpr int kAny = 1016;

// The handler captures this, so it must not outlive the fixture; TearDown removes it before the
// object goes away.
class ExpertSearchParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TExpertSearchParser::SetSyntaxErrorHandler([this](const std::string& text) { Shown.push_back(text); });
    }
    void TearDown() override { TExpertSearchParser::SetSyntaxErrorHandler(nullptr); }

    // The tree as PQF, or the message shown.
    std::string Parse(const std::string& text, IParameterSource* connection = nullptr,
                      const std::vector<std::unique_ptr<TXarAttribute>>* extra = nullptr)
    {
        Shown.clear();
        TExpertSearchParser parser(connection, 11);
        const bool parsed = parser.ParseQuery(text, kAny, extra);
        if (!parsed) {
            // A refused query must leave no tree and show exactly one message. The "! " in front
            // keeps a message from being mistaken for a tree.
            EXPECT_EQ(parser.GetRoot(), nullptr);
            EXPECT_EQ(Shown.size(), 1u);
            return Shown.empty() ? "<nothing shown>" : "! " + Shown.front();
        }
        EXPECT_TRUE(Shown.empty());
        return Pqf(parser.GetRoot());
    }

    std::vector<std::string> Shown;
};

struct TCase {
    const char* Text;
    const char* Expected;  // PQF, or "! " and the message shown
};

// Word and phrase leaves of the default use attribute.
#define W "@attr 4=2 @attr 1=1016 "
#define TITLE "@attr 4=2 @attr 1=4 "
#define AUTHOR "@attr 4=2 @attr 1=1003 "
#define SUBJECT "@attr 4=2 @attr 1=21 "
// #n turns the argument into text, so PROX(5) gives "@prox 0 5 0 2 k 2 ". Like the other macros it
// ends in a blank, because neighbouring string literals are joined without one.
#define PROX(n) "@prox 0 " #n " 0 2 k 2 "

// Expected trees are in prefix form, which makes the grouping visible: "a - b - c" gives @not a
// @not b c, so the second operator belongs to the right side. Several rows pin down that a
// sequence which just misses being an operator or a code is searched as a word, such as "-b",
// "x:cat", "<1000:x" and "&101".
const TCase kCases[] = {
    // Operators, their blanks and their grouping.
    {"cat dog", "@and " W "cat " W "dog"},
    {"cat & dog", "@and " W "cat " W "dog"},
    {"a -b", "@and " W "a " W "-b"},
    {"a - b - c", "@not " W "a @not " W "b " W "c"},
    {"a + b & c", "@or " W "a @and " W "b " W "c"},
    {"(a + b) & c", "@and @or " W "a " W "b " W "c"},
    {"a(b)", "@and " W "a " W "b"},
    {"  cat  ", W "cat"},
    {"a &", "@and " W "a " W "&"},
    // Categories.
    {"a:writer + t:rabbit", "@or " AUTHOR "writer " TITLE "rabbit"},
    {"(a:poet + a:playwright) & t:legend", "@and @or " AUTHOR "poet " AUTHOR "playwright " TITLE "legend"},
    {"x:cat", W "x:cat"},
    {"nt:x", "@attr 4=2 @attr 1=63 x"},
    {"cat t:dog", "@and " W "cat " TITLE "dog"},
    {"a:\"big cat\"", "@attr 4=1 @attr 1=1003 \"big cat\""},
    {"a: \"big cat\"", "@attr 4=1 @attr 1=1003 \"big cat\""},
    {"\"\"", "@attr 4=1 @attr 1=1016 <null>"},
    // Unary operators.
    {"t:=:\"Little Women\"", "@attr 4=1 @attr 1=4 @attr 6=3 \"Little Women\""},
    {"s:<2:science", SUBJECT "@attr 8=2 science"},
    {"s:<:science", SUBJECT "@attr 8=0 science"},
    {"s:> 12 :science", SUBJECT "@attr 9=12 science"},
    {"s:^:History", SUBJECT "@attr 3=1 History"},
    {"s:<1000:x", SUBJECT "<1000:x"},
    {"s:^:=:x", SUBJECT "@attr 3=1 =:x"},
    // Truncation.
    {"lib**ary*", W "@attr 5=101 lib#ary#"},
    {"t:=:\"war*\"", "@attr 4=1 @attr 1=4 @attr 6=3 @attr 5=101 war#"},
    // Proximity.
    {"cat &5 dog", PROX(5) W "cat " W "dog"},
    {"cat &0 dog", PROX(0) W "cat " W "dog"},
    {"cat &100 dog", PROX(100) W "cat " W "dog"},
    {"cat &101 dog", "@and " W "cat @and " W "&101 " W "dog"},
    {"cat &99999999999999999999 dog", "@and " W "cat @and " W "&99999999999999999999 " W "dog"},
    {"s:x &5 s:y & t:z", "@and " PROX(5) SUBJECT "x " SUBJECT "y " TITLE "z"},
    {"a:x &5 t:y", "! Proximity Search can only be performed on two terms from the same category."},
    // Errors.
    {"", "! Invalid search term or expression"},
    {"   ", "! Invalid search term or expression"},
    {"()", "! Invalid search term or expression"},
    {"(cat", "! Missing a right parenthesis."},
    {"cat)", "! Misplaced parenthesis."},
    {")cat(", "! Misplaced parenthesis."},
    {"don\"t", "! Misplaced quote"},
    {"\"cat", "! Quote string missing terminating quote"},
    {"\"(\" cat", "@and @attr 4=1 @attr 1=1016 ( " W "cat"},
};

#undef W
#undef TITLE
#undef AUTHOR
#undef SUBJECT
#undef PROX

TEST_F(ExpertSearchParserTest, TreesAndMessagesWithTheBuiltInCategories)
{
    for (const TCase& c : kCases) {
        // Names the query in a failure, since all rows share one assertion.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Parse(c.Text), c.Expected);
    }
}

// With the server's category table only its codes count, and its use
// attributes are the ones searched.
TEST_F(ExpertSearchParserTest, TheServersCategoryTableReplacesTheBuiltInCodes)
{
    tp::TFakeParameterSource server;
    // Each item gives the use attribute first and the code second. The "bad" row has text where
    // the number belongs, so its code must count as unknown. The second "t" row, with 5, must
    // never be reached.
    server.Arrive(pkGeneral, {tp::Nested(11, {tp::TItem{1003, "au", 1}, tp::TItem{4, "t", 1},
                                              tp::TItem{"x", "bad", 1}, tp::TItem{5, "t", 1}})});
    // "nt" and "a" are built-in codes that this table lacks, so with the server they stay part of
    // the word.
    const TCase cases[] = {
        {"au:twain", "@attr 4=2 @attr 1=1003 twain"},
        {"t:huck", "@attr 4=2 @attr 1=4 huck"},  // the first row of a code
        {"nt:x", "@attr 4=2 @attr 1=1016 nt:x"},
        {"a:twain", "@attr 4=2 @attr 1=1016 a:twain"},
        {"bad:x", "@attr 4=2 @attr 1=1016 bad:x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Parse(c.Text, &server), c.Expected);
    }
}

// The first term also has a truncation attribute, which shows that the extras come after all of a
// leaf's own attributes and keep their given order. The second term shows that each leaf gets its
// own copies.
TEST_F(ExpertSearchParserTest, ExtraAttributesFollowEveryLeafsOwn)
{
    std::vector<std::unique_ptr<TXarAttribute>> extra;
    extra.push_back(TXarAttribute::CreateNumeric(11, 2));
    extra.push_back(TXarAttribute::CreateNumeric(2, 102));
    EXPECT_EQ(Parse("t:war* peace", nullptr, &extra),
              "@and @attr 4=2 @attr 1=4 @attr 5=101 @attr 11=2 @attr 2=102 war# "
              "@attr 4=2 @attr 1=1016 @attr 11=2 @attr 2=102 peace");
    EXPECT_EQ(extra.size(), 2u) << "the caller keeps its attributes";
}

// Queries nested deeper than the limit are refused instead of running the
// stack out; the limit itself parses.
TEST_F(ExpertSearchParserTest, DeepQueriesAreRefusedNotOverflowed)
{
    // A chain without any parenthesis nests as well, because each further term is parsed one level
    // below the one before it.
    auto chain = [](int terms) {
        std::string text;
        for (int i = 0; i < terms; ++i) text += "w" + std::to_string(i) + " ";
        return text;
    };
    {
        TExpertSearchParser parser(nullptr, 11);
        EXPECT_TRUE(parser.ParseQuery(chain(TExpertSearchParser::kMaxDepth), kAny));
        EXPECT_TRUE(Shown.empty());
    }
    // This chain of 502 terms passes the parenthesis check with depth 0, so the refusal has to
    // come from the grammar's own depth count.
    EXPECT_EQ(Parse(chain(TExpertSearchParser::kMaxDepth + 2)), "! Invalid search term or expression");
    // Here the loop that counts parentheses finds 100000 levels and the query is refused before
    // any recursion starts.
    const std::string nested = std::string(100000, '(') + "x" + std::string(100000, ')');
    EXPECT_EQ(Parse(nested), "! Invalid search term or expression");
}

TEST_F(ExpertSearchParserTest, JoiningRootsAndTheirProximityChecks)
{
    TExpertSearchParser parser(nullptr, 11);
    ASSERT_TRUE(parser.ParseQuery("t:cat", kAny));
    TExpertSearchParser other(nullptr, 11);
    ASSERT_TRUE(other.ParseQuery("t:dog", kAny));
    // Both roots are single terms with use 4, which is what proximity asks for. The distance comes
    // as text.
    parser.JoinRight(other.ReleaseRoot(), kOperatorProximity, "1");
    EXPECT_EQ(Pqf(parser.GetRoot()), "@prox 0 1 0 2 k 2 @attr 4=2 @attr 1=4 cat @attr 4=2 @attr 1=4 dog");

    ASSERT_TRUE(other.ParseQuery("a:x", kAny));
    // JoinLeft puts the new node first, and the empty distance does not matter for OR.
    parser.JoinLeft(other.ReleaseRoot(), kOperatorOr, "");
    EXPECT_EQ(Pqf(parser.GetRoot()),
              "@or @attr 4=2 @attr 1=1003 x @prox 0 1 0 2 k 2 @attr 4=2 @attr 1=4 cat @attr 4=2 @attr 1=4 dog");

    // Proximity needs two leaves of one category and a distance.
    ASSERT_TRUE(other.ParseQuery("t:y", kAny));
    try {
        // The root is an OR node by now, so it is no longer a term that proximity could use.
        parser.JoinRight(other.ReleaseRoot(), kOperatorProximity, "1");
        ADD_FAILURE() << "no exception";
    } catch (const ESearchProximity& e) {
        EXPECT_EQ(e.GetKey(), "InvalidProxTerm");
    }
    // ReleaseRoot hands the tree over, so it survives the parser that is local to the lambda.
    auto leaf = [&](const char* text) {
        TExpertSearchParser p(nullptr, 11);
        EXPECT_TRUE(p.ParseQuery(text, kAny));
        return p.ReleaseRoot();
    };
    try {
        // The uses are 4 for "t" and 1003 for "a", so the category check refuses the pair.
        TExpertSearchParser::CombineNodes(leaf("t:a"), leaf("a:b"), kOperatorProximity, "1");
        ADD_FAILURE() << "no exception";
    } catch (const ESearchProximity& e) {
        EXPECT_EQ(e.GetKey(), "InvalidProxCategory");
        EXPECT_STREQ(e.what(), "Proximity Search can only be performed on two terms from the same category.");
    }
    try {
        // The terms would fit here; the blank distance alone causes the error.
        TExpertSearchParser::CombineNodes(leaf("t:a"), leaf("t:b"), kOperatorProximity, "");
        ADD_FAILURE() << "no exception";
    } catch (const ESearchProximity& e) {
        EXPECT_STREQ(e.what(), "Unknown Proximity Search error.");
    }
}

// Without a handler the message is an error box with OK.
class ExpertSearchParserBoxTest : public ui::testing::TUiTest {};

TEST_F(ExpertSearchParserBoxTest, ShowsTheSyntaxErrorInAnErrorBox)
{
    // Sets the answer to the box in advance. This test installs no handler, so the message has to
    // arrive through the dialog.
    Responder().ExpectMessage(ui::mrOk, "Missing a right parenthesis.");
    TExpertSearchParser parser(nullptr, 11);
    EXPECT_FALSE(parser.ParseQuery("(cat", kAny));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages().front().type, ui::TMsgDlgType::mtError);
}

}  // namespace
}  // namespace halvex
