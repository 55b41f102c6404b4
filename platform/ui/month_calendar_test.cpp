/*
 * Drives the calendar with simulated keys on a shown form, and checks the marks through IsMarked
 * without showing the form.
 */
#include "platform/ui/month_calendar.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

class MonthCalendarTest : public testing::TUiTest {};

TEST_F(MonthCalendarTest, ArrowKeysChooseDaysNotBeforeTheMinimum)
{
    TForm form(nullptr);
    auto* calendar = new TMonthCalendar(&form);
    calendar->SetParent(&form);
    std::vector<TDateTime> chosen;
    calendar->OnChange = [&](TObject*) { chosen.push_back(calendar->GetDate()); };
    // Each page is stored as one number, so April 2026 is 202604.
    std::vector<int> pages;
    calendar->OnGetMonthInfo = [&](TObject*, int year, int month) { pages.push_back(year * 100 + month); };

    calendar->SetMinDate(EncodeDate(2026, 3, 10));
    // The 0.75 is a time of 18:00, which must not reach GetDate.
    calendar->SetDate(EncodeDate(2026, 3, 31) + 0.75);
    EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 3, 31));
    EXPECT_TRUE(chosen.empty());
    form.Show();
    calendar->SetFocus();
    // Right crosses into April: the page turns and the window is asked.
    testing::PressKey(calendar, vk::Right);
    // Right went from 31 March to 1 April and Down adds a week, to 8 April. The second step stays
    // on the same page, so one page is recorded for two choices.
    testing::PressKey(calendar, vk::Down);
    EXPECT_EQ(chosen, (std::vector<TDateTime>{EncodeDate(2026, 4, 1), EncodeDate(2026, 4, 8)}));
    EXPECT_EQ(calendar->GetShownMonth(), 4);
    EXPECT_EQ(calendar->GetShownYear(), 2026);
    EXPECT_EQ(pages, (std::vector<int>{202604}));
    // Back past the minimum stops at it.
    calendar->SetDate(EncodeDate(2026, 3, 12));
    // A week before 12 March is the 5th, earlier than the minimum, so the 10th is chosen.
    testing::PressKey(calendar, vk::Up);
    EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 3, 10));
    calendar->SetDate(EncodeDate(2026, 1, 1));
    EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 3, 10));
}

TEST_F(MonthCalendarTest, MarksAreKeptPerMonth)
{
    TForm form(nullptr);
    auto* calendar = new TMonthCalendar(&form);
    std::vector<bool> april(30, false);
    // The first and last day: index 0 is 1 April, index 29 is 30 April.
    april[0] = april[29] = true;
    calendar->SetMonthMarks(2026, 4, april);
    // Two entries are enough: 3 to 31 May count as unmarked.
    calendar->SetMonthMarks(2026, 5, {false, true});
    EXPECT_TRUE(calendar->IsMarked(EncodeDate(2026, 4, 1) + 0.5));
    EXPECT_TRUE(calendar->IsMarked(EncodeDate(2026, 4, 30)));
    EXPECT_FALSE(calendar->IsMarked(EncodeDate(2026, 4, 2)));
    EXPECT_TRUE(calendar->IsMarked(EncodeDate(2026, 5, 2)));
    // A month given again replaces its own marks only.
    calendar->SetMonthMarks(2026, 4, {});
    EXPECT_FALSE(calendar->IsMarked(EncodeDate(2026, 4, 1)));
    EXPECT_TRUE(calendar->IsMarked(EncodeDate(2026, 5, 2)));
    calendar->ClearMarks();
    EXPECT_FALSE(calendar->IsMarked(EncodeDate(2026, 5, 2)));
}

}  // namespace
}  // namespace halvex::ui
