// Issue values: the splitting of combined issues and ranges, combining and
// comparing, reading them from holdings fields and item lists against the
// pattern, and writing them back into an 863.

#include "client/serials/serials_value.h"

#include <gtest/gtest.h>

#include "client/serials/serials_test_support.h"
#include "client/serials/serials_value_tag_builder.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using serials_test::Field;
using serials_test::Subfields;

// The first "-" parts start from end, and the first "/" in each part separates first from second.
// A text without "-" is all end, and a part without "/" is all second, so "1/2-3" gives start 1
// and 2, then an empty first and 3 for the end.
TEST(SerialsValue, RangesAndCombinedIssuesSplitAtTheFirstMarkOnly)
{
    struct TCase {
        const char* Text;
        const char* StartFirst;
        const char* StartSecond;
        const char* EndFirst;
        const char* EndSecond;
        const char* Shown;
    } const cases[] = {
        {"5", "", "", "", "5", "5"},
        {"1-3", "", "1", "", "3", "1-3"},
        {"1 - 3", "", "1", "", "3", "1-3"},
        {"1/2-3", "1", "2", "", "3", "1/2-3"},
        {"1/2-5/6", "1", "2", "5", "6", "1/2-5/6"},
        {"1-2-3", "", "1", "", "2-3", "1-2-3"},
        {"1/2/3", "", "", "1", "2/3", "1/2/3"},
        {" 7 ", "", "", "", " 7 ", " 7 "},  // without "/" the second stays untrimmed
        {"", "", "", "", "", ""},
    };
    for (const TCase& c : cases) {
        const TSerialsRangedLevelValue value(c.Text);
        EXPECT_EQ(value.GetStart().GetFirst(), c.StartFirst) << c.Text;
        EXPECT_EQ(value.GetStart().GetSecond(), c.StartSecond) << c.Text;
        EXPECT_EQ(value.GetEnd().GetFirst(), c.EndFirst) << c.Text;
        EXPECT_EQ(value.GetEnd().GetSecond(), c.EndSecond) << c.Text;
        // Checked apart from the four parts because the blanks round a dash are lost: "1 - 3"
        // shows as "1-3".
        EXPECT_EQ(value.GetText(), c.Shown) << c.Text;
    }
}

// The middle is dropped, so "1/2" with "3" gives "1/3", and equal ends collapse to one number. The
// numbers are not put in order: "3" with "1/2" gives "3/2".
TEST(SerialsValue, CombiningRunsFromTheOwnBeginningToTheOthersEnd)
{
    struct TCase {
        const char* Value;
        const char* Other;
        const char* Combined;
    } const cases[] = {
        {"1", "1", "1"}, {"1", "2", "1/2"}, {"1/2", "3", "1/3"}, {"1/2", "2", "1/2"}, {"3", "1/2", "3/2"},
    };
    for (const TCase& c : cases) {
        TSerialsCombinedLevelValue value(c.Value);
        // Combine changes the value in place, so each case starts from a fresh one.
        value.Combine(TSerialsCombinedLevelValue(c.Other));
        EXPECT_EQ(value.GetText(), c.Combined) << c.Value << " with " << c.Other;
    }
}

// The end of a range decides, which makes "1-12" equal to "12". No more than two digits count, so
// "100" ranks below "99"; a leading zero makes no difference and a text that is no number ranks as
// 0.
TEST(SerialsValue, ComparingReadsTwoDigitTexts)
{
    struct TCase {
        const char* A;
        const char* B;
        int Result;
    } const cases[] = {
        {"9", "10", -1}, {"100", "99", -1}, {"05", "5", 0}, {"x", "0", 0}, {"12", "1/3", 1}, {"1-12", "12", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TSerialsRangedLevelValue(c.A).Compare(TSerialsRangedLevelValue(c.B)), c.Result) << c.A << " " << c.B;
}

TEST(SerialsValue, EnumerationLevelsFromAFieldAndFromLists)
{
    // The two sources differ in what a missing level looks like: read from a field it is an empty
    // value, read from lists it is a null pointer. Code that walks the levels has to allow for
    // both.
    const auto holdings = Field(863, {{'8', "1.1"}, {'a', "12"}, {'b', "3-4"}, {'g', "27"}});
    const auto fromField = TSerialsEnumValues::CreateFromField(holdings.get());
    EXPECT_EQ(fromField->GetEnum(1)->GetText(), "12");
    EXPECT_EQ(fromField->GetEnum(2)->GetEnd().GetSecond(), "4");
    ASSERT_NE(fromField->GetEnum(6), nullptr);  // absent subfields give empty values
    EXPECT_EQ(fromField->GetEnum(6)->GetText(), "");
    EXPECT_EQ(fromField->GetAltEnum(1)->GetText(), "27");

    const auto fromLists = TSerialsEnumValues::CreateFromLists({"12", "3"}, {"27"});
    EXPECT_EQ(fromLists->GetEnum(2)->GetText(), "3");
    EXPECT_EQ(fromLists->GetEnum(3), nullptr);
    EXPECT_EQ(fromLists->GetAltEnum(2), nullptr);

    // There are six enumeration levels; a seventh entry throws instead of being dropped.
    EXPECT_THROW(TSerialsEnumValues::CreateFromLists({"1", "2", "3", "4", "5", "6", "7"}, {}), ERangeError);
    // A try block instead of EXPECT_THROW because the message is compared word for word;
    // ADD_FAILURE catches the run in which nothing is thrown.
    try {
        fromLists->GetEnum(7);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TSerialsValue.GetEnum: Index Out Of Range");
    }
    EXPECT_THROW(fromLists->GetEnum(0), ERangeError);
    try {
        TSerialsEnumValues values;
        // There are two alternative levels, so 3 is out of range even when the value to set is
        // null.
        values.SetAltEnum(3, nullptr);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TSerialsPattern.SetAltEnum: Index Out Of Range");
    }
}

TEST(SerialsValue, ChronologyIsRoutedByThePatternsCaptions)
{
    // The caption at a code in the 853 says what the 863 holds at the same code: "(month)" at $j
    // makes $j 03 the month.
    const auto pattern = Field(853, {{'a', "v."}, {'b', "no."}, {'i', "(year)"}, {'j', "(month)"}});
    const auto holdings = Field(863, {{'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "03"}});
    const auto values = TSerialsChronoValues::CreateFromField(holdings.get(), pattern.get());
    EXPECT_EQ(values->GetYear().GetText(), "2005");
    EXPECT_EQ(values->GetMonth().GetText(), "03");
    // $k and $l have no caption: one empty unclassified value each.
    ASSERT_EQ(values->GetUnclassified().size(), 2u);
    EXPECT_EQ(values->GetUnclassified()[0].GetText(), "");

    // Without enumeration the chronology sits in $a-$d, its alternative in $g.
    const auto chronologyOnly = Field(853, {{'a', "(year)"}, {'b', "(month)"}, {'g', "(season)"}});
    const auto issue = Field(863, {{'a', "2006"}, {'b', "01"}, {'g', "21"}, {'i', "9"}});
    const auto read = TSerialsChronoValues::CreateFromField(issue.get(), chronologyOnly.get());
    // The year comes from $a although $i holds a 9, as this pattern has no enumeration captions.
    EXPECT_EQ(read->GetYear().GetText(), "2006");
    EXPECT_EQ(read->GetMonth().GetText(), "01");
    EXPECT_EQ(read->GetAlternative().GetText(), "21");

    // A caption that is no chronology word keeps its value aside; a week has its own place.
    const auto odd = Field(853, {{'a', "v."}, {'i', "(year)"}, {'j', "part"}, {'k', "(week)"}});
    const auto oddIssue = Field(863, {{'a', "1"}, {'i', "2007"}, {'j', "B"}, {'k', "2"}});
    const auto oddValues = TSerialsChronoValues::CreateFromField(oddIssue.get(), odd.get());
    EXPECT_EQ(oddValues->GetWeek().GetText(), "2");
    // The two are "B" from $j, whose caption is "part", and an empty value for $l, which has no
    // caption; $k went to the week.
    ASSERT_EQ(oddValues->GetUnclassified().size(), 2u);
    EXPECT_EQ(oddValues->GetUnclassified()[0].GetText(), "B");

    // From an item's lists: entry p for the p-th code, weeks skipped.
    const auto listed = TSerialsChronoValues::CreateFromLists({"2007", "B", "2"}, odd.get(), {"x"});
    EXPECT_EQ(listed->GetYear().GetText(), "2007");
    EXPECT_EQ(listed->GetWeek().GetText(), "");
    // Read from a field, "B" under the caption "part" was kept aside; read from lists it is left
    // out.
    EXPECT_TRUE(listed->GetUnclassified().empty());
    EXPECT_EQ(listed->GetAlternative().GetText(), "x");
}

TEST(SerialsValue, ChronologyComparesYearSeasonMonthAndDay)
{
    const auto pattern = Field(853, {{'a', "v."}, {'i', "(year)"}, {'j', "(month)"}, {'k', "(day)"}});
    // The three texts go by position to $i, $j and $k, which the pattern names year, month and
    // day.
    const auto issue = [&](const char* year, const char* month, const char* day) {
        return TSerialsChronoValues::CreateFromLists({year, month, day}, pattern.get(), {});
    };
    EXPECT_EQ(issue("2005", "03", "01")->Compare(issue("2005", "04", "01").get()), -1);
    // The year outranks the rest: January 2006 comes after December 2005.
    EXPECT_EQ(issue("2006", "01", "01")->Compare(issue("2005", "12", "31").get()), 1);
    EXPECT_EQ(issue("2005", "3", "9")->Compare(issue("2005", "03", "09").get()), 0);
    // A missing issue ranks as the earlier one.
    EXPECT_EQ(issue("2005", "3", "9")->Compare(nullptr), 1);
}

TEST(SerialsValue, TheBuilderWritesLevelsWithoutGapsAndTheChronologyFromI)
{
    TSerialsEnumValues enumeration;
    enumeration.SetEnum(1, std::make_unique<TSerialsRangedLevelValue>("2"));
    enumeration.SetEnum(3, std::make_unique<TSerialsRangedLevelValue>("5"));
    // Two kinds of gap are tested: level 2 is never set and level 4 is set but empty.
    enumeration.SetEnum(4, std::make_unique<TSerialsRangedLevelValue>(""));
    enumeration.SetAltEnum(2, std::make_unique<TSerialsRangedLevelValue>("27"));
    TSerialsChronoValues chronology;
    chronology.SetYear(TSerialsRangedLevelValue("2005"));
    chronology.SetMonth(TSerialsRangedLevelValue("03"));
    chronology.SetWeek(TSerialsRangedLevelValue("2"));
    chronology.SetAlternative(TSerialsRangedLevelValue("21"));
    const auto field = TSerialsValueTagBuilder::Create(enumeration, chronology);
    EXPECT_EQ(field->GetTagNumber(), 863);
    // Level 3 moves up to $b, alternative level 2 to $g, and the month follows the year directly
    // because the season is empty. The week appears nowhere.
    EXPECT_EQ(Subfields(*field), "$a 2 $b 5 $g 27 $i 2005 $j 03 $m 21");
}

}  // namespace
}  // namespace halvex
