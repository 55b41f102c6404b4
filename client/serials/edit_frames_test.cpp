// The enumeration and chronology frames without a display: boxes by the
// pattern's levels, rows in the fixed order, lists by kind, values shown,
// picked and read back, the year's up-down, and a fifth chronology level.

#include <gtest/gtest.h>

#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_test_support.h"
#include "client/serials/serials_value.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using serials_test::Field;
using serials_test::TSubfields;

// Works out the year the same way the frame does for its default, so the expected values hold in
// whatever year the tests run.
std::string ThisYear()
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    return std::to_string(year);
}

// Holds both frames on one form. The chronology frame takes its pattern over, while the
// enumeration frame is given only a pointer, so that pattern has to live here.
class EditFrames : public ui::testing::TUiTest {
protected:
    void SetChronology(const TSubfields& subfields)
    {
        const auto field = Field(853, subfields);
        chronology_->SetPattern(std::make_unique<TSerialsChronoPattern>(field.get()));
    }
    void SetEnumeration(const TSubfields& subfields)
    {
        const auto field = Field(853, subfields);
        pattern_ = std::make_unique<TSerialsPattern>(field.get());
        // The address is of a part of pattern_, which is why the pattern is a member and not a
        // local of this helper.
        enumeration_->SetPattern(&pattern_->GetEnumPattern());
    }

    // Must come before the frames: members are initialised in the order they are declared, and
    // both frames are created with form_.get().
    std::unique_ptr<ui::TForm> form_ = std::make_unique<ui::TForm>(nullptr);
    TChronologyEditFrame* chronology_ = new TChronologyEditFrame(form_.get());
    TEnumerationEditFrame* enumeration_ = new TEnumerationEditFrame(form_.get());
    std::unique_ptr<TSerialsPattern> pattern_;
};

TEST_F(EditFrames, YearAndMonthTakeTheFirstRowsWithTheirLists)
{
    // The enumeration caption in $a takes no chronology row, so the year is row 0 and the month
    // row 1.
    SetChronology({{'a', "v."}, {'i', "(year)"}, {'j', "(month)"}});
    EXPECT_EQ(chronology_->RowLabel(0)->GetCaption(), "year");
    EXPECT_EQ(chronology_->FirstLevelChronologyCombo->GetText(), ThisYear());
    EXPECT_EQ(chronology_->FirstLevelChronologyCombo->GetItems().GetCount(), 0);
    EXPECT_TRUE(chronology_->YearUpDown->GetVisible());
    EXPECT_EQ(chronology_->RowLabel(1)->GetCaption(), "month");
    ui::TComboBox& month = *chronology_->SecondLevelChronologyCombo;
    ASSERT_EQ(month.GetItems().GetCount(), 12);
    EXPECT_EQ(month.GetItemIndex(), 0);
    EXPECT_EQ(month.GetItems()[2], "Mar.");
    // Rows without a level keep their design captions; rows count from 0 and captions from 1, so
    // row 2 is "Level 3".
    for (int row = 2; row < TChronologyEditFrame::kRows; ++row) {
        EXPECT_FALSE(chronology_->RowBox(row)->GetEnabled()) << row;
        EXPECT_EQ(chronology_->RowLabel(row)->GetCaption(), "Level " + std::to_string(row + 1));
    }
    EXPECT_FALSE(chronology_->AlternativeChronologyCombo->GetEnabled());
    EXPECT_EQ(chronology_->GetFinestCaption(), "month");

    // Showing values picks the list's items by name or number.
    struct TCase {
        // The month text handed to LoadValues.
        const char* Month;
        // The position expected to be picked, or -1 where the text is to stay as typed.
        int Index;
        // What GetValues should return for the month afterwards.
        const char* Read;
    } const cases[] = {{"03", 2, "3"}, {"3", 2, "3"}, {"Mar.", 2, "3"}, {"March", -1, "March"}, {"13", -1, "13"}};
    for (const TCase& c : cases) {
        chronology_->LoadValues({"2005", c.Month});
        // Applies the frame's own rule for a pick: an index counts only while its item equals the
        // text in the box.
        EXPECT_EQ(month.GetItemIndex() >= 0 && month.GetItems()[month.GetItemIndex()] == month.GetText()
                      ? month.GetItemIndex()
                      : -1,
                  c.Index)
            << c.Month;
        EXPECT_EQ(chronology_->GetValues(), (std::vector<std::string>{"2005", c.Read})) << c.Month;
    }
    // An empty year leaves the year row as it is; the month stays in row 2.
    chronology_->FirstLevelChronologyCombo->SetText("1999");
    chronology_->LoadValues({"", "04"});
    EXPECT_EQ(chronology_->FirstLevelChronologyCombo->GetText(), "1999");
    EXPECT_EQ(month.GetText(), "Apr.");
    // "Apr." is item 3, which reads back as 3 + 1 = 4.
    EXPECT_EQ(chronology_->GetLastValue(), "4");
}

TEST_F(EditFrames, DaysSeasonsAndTheAlternativeRow)
{
    // With no month or week the day moves up to the third box; $m gives the alternative row a
    // season list.
    SetChronology({{'a', "v."}, {'i', "(year)"}, {'j', "(season)"}, {'k', "(day)"}, {'m', "(season)"}});
    ui::TComboBox& season = *chronology_->SecondLevelChronologyCombo;
    ui::TComboBox& day = *chronology_->ThirdLevelChronologyCombo;
    ASSERT_EQ(season.GetItems().GetCount(), 4);
    EXPECT_EQ(season.GetItems()[0], "Spring");
    ASSERT_EQ(day.GetItems().GetCount(), 31);
    EXPECT_TRUE(chronology_->AlternativeChronologyCombo->GetEnabled());
    // Index kRows is the alternative row, and 2 is the season kind.
    EXPECT_EQ(chronology_->RowKind(TChronologyEditFrame::kRows), 2);

    // "23" is a season code and picks item 2, "Autumn"; "07" matches day "7" with its one leading
    // zero.
    chronology_->LoadValues({"2005", "23", "07"});
    chronology_->LoadAlternativeValue({"24"});
    EXPECT_EQ(season.GetText(), "Autumn");
    EXPECT_EQ(day.GetText(), "7");
    // This reference is good only until ReadValues is called again below, so its checks come
    // first. GetAlternativeValues reads the box directly and does not disturb it.
    const TSerialsChronoValues& read = chronology_->ReadValues();
    EXPECT_EQ(read.GetSeason().GetText(), "23");
    EXPECT_EQ(read.GetDay().GetText(), "7");
    EXPECT_EQ(chronology_->GetAlternativeValues(), std::vector<std::string>{"24"});

    // Typed over a pick: the text as it stands.
    season.SetText("Late summer");
    day.SetText("1-3");
    chronology_->AlternativeChronologyCombo->SetText("Midwinter");
    const TSerialsChronoValues& typed = chronology_->ReadValues();
    EXPECT_EQ(typed.GetSeason().GetText(), "Late summer");
    // The typed range is kept whole, and its end can be asked for separately.
    EXPECT_EQ(typed.GetDay().GetEnd().GetText(), "3");
    EXPECT_EQ(chronology_->GetAlternativeValues(), std::vector<std::string>{"Midwinter"});
    chronology_->AlternativeChronologyCombo->SetText("");
    // A blank row gives no entries at all, not one empty string.
    EXPECT_TRUE(chronology_->GetAlternativeValues().empty());
}

TEST_F(EditFrames, TheYearUpDownStepsFromTheBoxText)
{
    // Both the first level and the alternative are years, so each row shows an up-down of its own.
    SetChronology({{'a', "v."}, {'i', "(year)"}, {'m', "(year)"}});
    ui::TComboBox& year = *chronology_->FirstLevelChronologyCombo;
    struct TCase {
        // What the box holds before the click: a range, a single year, nothing, or text that is no
        // year.
        const char* Text;
        ui::TUDBtnType Button;
        std::string Result;
    } const cases[] = {
        {"2001-2002", ui::TUDBtnType::btNext, "2003"},
        {"2005", ui::TUDBtnType::btPrev, "2004"},
        {"", ui::TUDBtnType::btNext, std::to_string(std::stoi(ThisYear()) + 1)},
        {"unknown", ui::TUDBtnType::btPrev, std::to_string(std::stoi(ThisYear()) - 1)},
    };
    // The cases share one box, but each sets the text first, so no result depends on the case
    // before it.
    for (const TCase& c : cases) {
        year.SetText(c.Text);
        chronology_->YearUpDownClick(c.Button);
        EXPECT_EQ(year.GetText(), c.Result) << c.Text;
    }
    // Left by the last case, which stepped down from the current year; the position follows the
    // text as long as it is within limits.
    EXPECT_EQ(chronology_->YearUpDown->GetPosition(), std::stoi(ThisYear()) - 1);
    EXPECT_TRUE(chronology_->AltYearUpDown->GetVisible());
    // The up-down still stands at the current year here, so a result of 2000 shows that the step
    // starts from the text.
    chronology_->AlternativeChronologyCombo->SetText("1999");
    chronology_->AltYearUpDownClick(ui::TUDBtnType::btNext);
    EXPECT_EQ(chronology_->AlternativeChronologyCombo->GetText(), "2000");
}

TEST_F(EditFrames, AFifthChronologyLevelGetsAFifthRow)
{
    // An 853 field has only $i to $l for regular chronology levels, which is four, so the levels
    // after the year are set directly to reach five.
    auto pattern = std::make_unique<TSerialsChronoPattern>(Field(853, {{'a', "v."}, {'i', "(year)"}}).get());
    pattern->SetSeasonLevel(std::make_unique<TSerialsPatternLevel>("(season)"));
    pattern->SetMonthLevel(std::make_unique<TSerialsPatternLevel>("(month)"));
    pattern->SetWeekLevel(std::make_unique<TSerialsPatternLevel>("(week)"));
    pattern->SetDayLevel(std::make_unique<TSerialsPatternLevel>("(day)"));
    chronology_->SetPattern(std::move(pattern));
    const char* const captions[] = {"year", "season", "month", "week", "day"};
    // The kinds of year, season, month, week and day in row order; their numbers do not rise with
    // the rows.
    const int kinds[] = {4, 2, 1, 6, 3};
    for (int row = 0; row < TChronologyEditFrame::kRows; ++row) {
        EXPECT_TRUE(chronology_->RowBox(row)->GetEnabled()) << row;
        EXPECT_EQ(chronology_->RowLabel(row)->GetCaption(), captions[row]);
        EXPECT_EQ(chronology_->RowKind(row), kinds[row]);
    }
    // The fourth row is the week, whose list runs from 1 to 5.
    EXPECT_EQ(chronology_->FourthLevelChronologyCombo->GetItems().GetCount(), 5);
    chronology_->LoadValues({"2005", "22", "07", "2", "15"});
    // Season "22" goes to item 1 and back to 1 + 21 = 22, while month "07" comes back as "7".
    EXPECT_EQ(chronology_->GetValues(), (std::vector<std::string>{"2005", "22", "7", "2", "15"}));
    EXPECT_EQ(chronology_->GetFinestCaption(), "day");
    EXPECT_EQ(chronology_->FifthLevelChronologyCombo->GetText(), "15");
}

TEST_F(EditFrames, EnumerationBoxesFollowThePatternsLevels)
{
    SetEnumeration({{'a', "v."}, {'b', "no."}, {'g', "(no.)"}, {'i', "(year)"}});
    EXPECT_EQ(enumeration_->LevelLabel(0)->GetCaption(), "v.");
    EXPECT_EQ(enumeration_->LevelLabel(1)->GetCaption(), "no.");
    EXPECT_TRUE(enumeration_->SecondLevelEnumerationCombo->GetEnabled());
    EXPECT_FALSE(enumeration_->ThirdLevelEnumerationCombo->GetEnabled());
    EXPECT_EQ(enumeration_->LevelLabel(2)->GetCaption(), "Level 3");
    EXPECT_TRUE(enumeration_->AlternativeFirstLevelEnumerationCombo->GetEnabled());
    // Labels 0 to 5 belong to the six regular levels, so 6 is the first alternative level. Its
    // caption is shown without the brackets.
    EXPECT_EQ(enumeration_->LevelLabel(6)->GetCaption(), "no.");
    EXPECT_EQ(enumeration_->AlternativeFirstLevelEnumerationCombo->GetColor(), ui::clWindow);
    EXPECT_EQ(enumeration_->AlternativeSecondLevelEnumerationCombo->GetColor(), ui::clBtnFace);

    // One leading zero goes before a digit; a lone "0" is kept.
    struct TCase {
        // The text loaded into the first level.
        const char* Value;
        // The text the box should then show: "007" loses just one zero, and "0a" keeps its zero
        // because no digit follows.
        const char* Shown;
    } const cases[] = {{"05", "5"}, {"007", "07"}, {"0", "0"}, {"10", "10"}, {"0a", "0a"}};
    for (const TCase& c : cases) {
        enumeration_->LoadValues({c.Value});
        EXPECT_EQ(enumeration_->FirstLevelEnumerationCombo->GetText(), c.Shown) << c.Value;
    }
    // The blank second value is accepted but left out when reading, so three values come back as
    // two.
    enumeration_->LoadValues({"12", "", "3"});
    enumeration_->LoadAlternativeValues({"27"});
    EXPECT_EQ(enumeration_->GetValues(), (std::vector<std::string>{"12", "3"}));
    EXPECT_EQ(enumeration_->GetAlternativeValues(), std::vector<std::string>{"27"});

    // A seventh value is refused before anything is shown.
    try {
        enumeration_->LoadValues({"1", "2", "3", "4", "5", "6", "7"});
        // Reached only if LoadValues returns without raising.
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TSerialsPattern.SetEnum: Index Out Of Range");
    }
    // Still the value loaded earlier; had the refused call begun to fill the boxes, this would be
    // "1".
    EXPECT_EQ(enumeration_->FirstLevelEnumerationCombo->GetText(), "12");

    // Another pattern: levels it lacks are emptied, the designer captions back.
    SetEnumeration({{'a', "Bd."}});
    EXPECT_EQ(enumeration_->LevelLabel(1)->GetCaption(), "Level 2");
    EXPECT_EQ(enumeration_->ThirdLevelEnumerationCombo->GetText(), "");
    // The first level exists in both patterns, so its text survives the change while the third box
    // is emptied.
    EXPECT_EQ(enumeration_->GetValues(), std::vector<std::string>{"12"});
    enumeration_->SetPattern(nullptr);
    EXPECT_FALSE(enumeration_->FirstLevelEnumerationCombo->GetEnabled());
}

}  // namespace
}  // namespace halvex
