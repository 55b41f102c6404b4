// The serials toolkit: chronology words in captions, where a pattern keeps
// its chronology, days per level and frequency, the order of issue texts,
// and the traditional Chinese words looked up with the language restored.

#include "client/serials/serials_chrono_utils.h"

#include <gtest/gtest.h>

#include "client/serials/serials_test_support.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using serials_test::Field;
using serials_test::FieldText;

// Goes through ChronologyCaptionKind alone, which covers both normalisations: the one for either
// bracket and the one for quarter and week.
TEST(SerialsChronoUtils, CaptionWordsAfterTheirBracketsAreStripped)
{
    // "Y" and "(Month)" show the lower-casing. "Year." has no bracket, so its full stop stays and
    // the exact comparison fails. "(mois)" is stripped properly but is in no list, as the lists
    // hold English words.
    struct TCase {
        const char* Caption;
        int Kind;
    } const cases[] = {
        {"year", ckYear},      {"(year)", ckYear},     {"[yr]", ckYear},     {"Y", ckYear},
        {"Year.", ckNone},     {"(Month)", ckMonth},   {"mo", ckMonth},      {"[season]", ckSeason},
        {"(day)", ckDay},      {"dy", ckDay},          {"(qtr)", ckQuarter}, {"[quarter]", ckNone},
        {"(week)", ckWeek},    {"[week]", ckNone},     {"w", ckWeek},        {"v.", ckNone},
        {"", ckNone},          {"(year", ckNone},      {"x(y)", ckNone},     {"(mois)", ckNone},
    };
    for (const TCase& c : cases) EXPECT_EQ(ChronologyCaptionKind(c.Caption), c.Kind) << c.Caption;
}

// The four patterns are a normal one, one with $i alone, one with chronology words in $a, $b and
// $g, and one with no caption. The second counts as enumerated through its $i; the third does not,
// since "(season)" in $g is a chronology word like the others.
TEST(SerialsChronoUtils, APatternWithoutEnumerationKeepsItsChronologyInAToD)
{
    const auto enumerated = Field(853, {{'a', "v."}, {'b', "no."}, {'i', "(year)"}});
    const auto yearOnly = Field(853, {{'i', "(year)"}});
    const auto chronologyOnly = Field(853, {{'a', "(year)"}, {'b', "(month)"}, {'g', "(season)"}});
    const auto nothing = Field(853, {{'8', "1"}});
    EXPECT_TRUE(HasEnumeration(*enumerated));
    EXPECT_TRUE(HasEnumeration(*yearOnly));
    EXPECT_FALSE(HasEnumeration(*chronologyOnly));
    EXPECT_FALSE(HasEnumeration(*nothing));

    // In the first pattern $l, $k and $j are missing, so the search reaches $i. In the third it
    // runs over $d to $a and stops at $b, the month, before the year in $a.
    EXPECT_EQ(LowestChronologyCode(*enumerated), 'i');
    EXPECT_EQ(LowestChronologyCode(*chronologyOnly), 'b');
    // $j is there but "part" is no chronology word, so the year in $i is not reached.
    EXPECT_EQ(LowestChronologyCode(*Field(853, {{'a', "v."}, {'i', "(year)"}, {'j', "part"}})), ' ');
    EXPECT_EQ(LowestChronologyCode(*nothing), ' ');
}

// Numbers are divided and rounded down: "12" gives 30.4 and so 30, "24" gives 15.2 and so 15.
// Codes are matched with their case, so "A" is not the yearly "a" and ends as 1 day, like other
// text that is no number.
TEST(SerialsChronoUtils, DaysPerFrequencyAndLevel)
{
    struct TCase {
        const char* Code;
        int Days;
    } const cases[] = {
        {"a", 365}, {"m", 30}, {"w", 7}, {"q", 92}, {"12", 30}, {"52", 7}, {"24", 15},
        {"365", 1}, {"x", 1},  {"k", 1}, {"", 1},   {"0", 1},   {"-3", 1}, {"A", 1},
    };
    for (const TCase& c : cases) EXPECT_EQ(DaysPerFrequency(c.Code), c.Days) << c.Code;
    EXPECT_EQ(DaysPerChronologyLevel("(month)"), 30);
    EXPECT_EQ(DaysPerChronologyLevel("(qtr)"), 92);
    EXPECT_EQ(DaysPerChronologyLevel("v."), 1);
    EXPECT_TRUE(IsFrequencyShorterThanLevel("(month)", "w"));
    EXPECT_FALSE(IsFrequencyShorterThanLevel("(month)", "m"));
    EXPECT_TRUE(IsFrequencyShorterThanLevel("(year)", "12"));
}

// The second row would come out the other way if levels were compared as text, where "10" sorts
// before "2". In the fourth row "1-2" is cut to 1 and ties, so $i decides with 2005 over 2004. In
// the fifth "x" and an empty $a both count as -1.
TEST(SerialsChronoUtils, IssueTextsCompareLevelByLevel)
{
    const auto text = [](const serials_test::TSubfields& subfields) { return FieldText(subfields); };
    struct TCase {
        std::string A, B;
        int Result;
    } const cases[] = {
        {text({{'a', "1"}, {'b', "2"}}), text({{'a', "1"}, {'b', "10"}}), -1},
        {text({{'a', "2"}}), text({{'a', "10"}}), -1},
        {text({{'a', "1"}, {'b', "3/4"}}), text({{'a', "1"}, {'b', "3"}}), 0},
        {text({{'a', "1-2"}, {'i', "2005"}}), text({{'a', "1"}, {'i', "2004"}}), 1},
        {text({{'a', "x"}}), text({{'a', ""}}), 0},
        {text({{'a', "1"}}), text({{'a', "1"}, {'b', "1"}}), -1},
        {text({{'m', "2"}}), text({{'m', "1"}}), 1},
    };
    for (const TCase& c : cases) EXPECT_EQ(CompareIssueTexts(c.A, c.B), c.Result) << c.A << " / " << c.B;
}

TEST(SerialsChronoUtils, ChineseWordsComeFromTheTableAndTheLanguageIsRestored)
{
    // Must come first, since the lookups below read the language table it sets up.
    testing_support::TLanguageFixture fixture;
    // Holds the year and month words alone, so the day word 日 finds no entry and must be refused.
    fixture.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tChineseTrad\n"
                 "SerialsValueStrings\tSerialsYear\tCaption\t1\tyear\tyear\t年\n"
                 "SerialsValueStrings\tSerialsMonth\tCaption\t2\tmonth\tmonth\t月\n");
    // With English current, a match shows that the lookup used the ChineseTrad column; the last
    // check shows that the current language is unchanged afterwards.
    LanguageTable().LanguageName = "English";
    EXPECT_TRUE(IsChineseChronologyCaption("年"));
    EXPECT_TRUE(IsChineseChronologyCaption("月"));
    EXPECT_FALSE(IsChineseChronologyCaption("year"));
    EXPECT_FALSE(IsChineseChronologyCaption("日"));
    EXPECT_EQ(LanguageTable().LanguageName, "English");
}

}  // namespace
}  // namespace halvex
