// The activity category tabs: commands per category, tab texts, the
// placing of the command buttons right to left, and the date-time texts'
// comparison (by date, not by text; unreadable texts as 0).

#include <gtest/gtest.h>

#include "client/circ/patron_info/categ_info.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

// Compares whole vectors, so the order of the commands is checked as well as their presence; it
// decides where the buttons go. Categories 0 and 11 stand for those without commands.
TEST(ActivityCategories, CommandsAndTabTexts)
{
    struct TCase {
        int Category;
        std::vector<int> Commands;
        const char* Tab;
    } cases[] = {
        {0, {}, "Summary"},
        {1, {acInfo, acDispute, acRenew, acCheckIn, acExtractToFile, acBill, acDamaged, acLost, acChangeDueDate},
         "Checked Out"},
        {5, {acInfo, acDelete, acActive, acInactive, acChangeRequestPkupLocation, acChangeRequestExpireDate}, "Pending"},
        {7, {acInfo, acDelete}, "DDS"},
        {11, {}, "History"},
        {14, {acCancel, acRenew}, "Stack Requests"},
        {18, {acInfo, acDispute, acRenew, acCheckIn, acBill}, "Requested Overdue"},
        {19, {acInfo, acChangeRequestExpireDate}, "In Transit"},
    };
    for (const TCase& c : cases) {
        // A null connection will do, since neither the commands nor the tab text are taken from
        // it.
        TActivCategInfo info(nullptr, c.Category);
        EXPECT_EQ(info.GetCommands(), c.Commands) << c.Category;
        EXPECT_EQ(info.GetTabName(), c.Tab) << c.Category;
    }
}

// Category 0 appears with and without deposit accounts, as the flag matters there alone; 1 and 6
// are run with it set to show that their lists do not grow. Category 6 also stands for the default
// list.
TEST(AccountCategories, CommandsPerCategory)
{
    struct TCase {
        int Category;
        bool Deposit;
        std::vector<int> Commands;
        const char* Tab;
    } cases[] = {
        {0, false, {adAdjust, adPayment}, "Summary"},
        {0, true, {adAdjust, adPayment, adDepositAccount}, "Summary"},
        {1, true, {adInfo, adWaive, adReinstate}, "Dispute"},
        {2, false, {adInfo, adReinstate, adDelete}, "Waive"},
        {11, false, {adInfo, adAdjust}, "Checked Out Overdue"},
        {6, true, {adInfo, adDispute, adAdjust, adPayment}, "Overdue"},
        {-1, false, {adPayment}, nullptr},
    };
    for (const TCase& c : cases) {
        TAcctCategInfo info(nullptr, c.Category, c.Deposit);
        EXPECT_EQ(info.GetCommands(), c.Commands) << c.Category;
        // The row for -1 has no expected name, so only its commands are checked.
        if (c.Tab) { EXPECT_EQ(info.GetTabName(), c.Tab) << c.Category; }
    }
}

// The rows for -1, 1, 2 and 11 go through to the base class, 0 has a case of its own, and 6 and 13
// reach the default, where Dispute and Adjust are not offered.
TEST(AccountCategories, TheSessionWindowOffersFewerCommands)
{
    struct TCase {
        int Category;
        std::vector<int> Commands;
    } cases[] = {
        {-1, {adPayment}},
        {0, {adAdjust, adPayment}},
        {1, {adInfo, adWaive, adReinstate}},
        {2, {adInfo, adReinstate, adDelete}},
        {11, {adInfo, adAdjust}},
        {6, {adInfo, adPayment}},
        {13, {adInfo, adPayment}},
    };
    for (const TCase& c : cases) EXPECT_EQ(TAcctSessionCategInfo(nullptr, c.Category).GetCommands(), c.Commands) << c.Category;
}

class CategoryButtons : public ui::testing::TUiTest {};

TEST_F(CategoryButtons, PlacedRightToLeftOnlyWhenPermittedAndTheOldOnesHidden)
{
    auto* form = ui::Create<ui::TForm>(&ui::Application());
    form->SetBounds(0, 0, 600, 300);
    auto* page = new ui::TPanel(form);
    page->SetParent(form);
    page->SetBounds(0, 0, 500, 200);
    std::vector<ui::TButton*> buttons;
    // The index of a button is its command number, so 18 buttons cover acInfo (0) to
    // acChangeRequestPkupLocation (17). They start hidden, so one that is visible later was shown
    // by the placing.
    for (int i = 0; i < 18; ++i) {
        auto* b = new ui::TButton(form);
        b->SetParent(page);
        b->SetBounds(0, 0, 60, 25);
        b->Hide();
        buttons.push_back(b);
    }
    // Caption and Scale stay unset, which also runs the code without them: captions are kept and
    // the gap is exactly 8.
    TCategInfo::TButtonSource source;
    source.GetCommandButton = [&](int command) { return buttons[static_cast<size_t>(command)]; };
    // Category 2 lists Renew third, so refusing it tests a skip in the middle of the row and not
    // at its end.
    source.IsPermitted = [&](ui::TButton* b) { return b != buttons[acRenew]; };
    std::vector<int> clicked;
    std::vector<ui::TButton*> placed;
    // The category has seven commands, and six are left without Renew. The handler reads the
    // command back from Tag, which shows that the placing has set it.
    TActivCategInfo(nullptr, 2).PlaceCommandButtons(*page, placed, source, [&](ui::TButton* b) {
        clicked.push_back(static_cast<int>(b->GetTag()));
    });
    ASSERT_EQ(placed.size(), 6u);  // Renew is not permitted
    EXPECT_EQ(placed[0], buttons[acInfo]);
    // The first button ends one gap short of the right edge; the loop below then checks that each
    // later one ends one gap to the left of its neighbour, so a space kept for Renew would fail.
    EXPECT_EQ(placed[0]->GetLeft() + placed[0]->GetWidth(), page->GetClientWidth() - 8);
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_EQ(placed[i]->GetLeft() + placed[i]->GetWidth() + 8, placed[i - 1]->GetLeft()) << i;
    EXPECT_FALSE(buttons[acRenew]->GetVisible());
    // The second button placed is Dispute, so the click must report its command number.
    placed[1]->Click();
    EXPECT_EQ(clicked, std::vector<int>{acDispute});
    // Another category hides the first one's buttons.
    TActivCategInfo(nullptr, 10).PlaceCommandButtons(*page, placed, source, nullptr);
    // Dispute belongs to category 2 and not to 10, and Reinstate the other way round. The first
    // check therefore shows the hiding and the second the new placing. The same placed vector has
    // to be passed for the old buttons to be found.
    EXPECT_FALSE(buttons[acDispute]->GetVisible());
    EXPECT_TRUE(buttons[acReinstate]->GetVisible());
    form->Release();
}

// As texts, "1/10/2027" sorts before "12/20/2026" because '/' comes before '2'; by date it is the
// later one. The rows take the numbers as month, day, year, so they need a short date format in
// that order.
TEST(DateSorter, ComparesDatesNotTexts)
{
    struct TCase {
        const char* First;
        const char* Second;
        int Result;
    } cases[] = {
        {"12/20/2026 11:59:00 PM", "1/10/2027 11:59:00 PM", -1},
        {"1/10/2027", "12/20/2026", 1},
        {"12/20/2026 1:00 PM", "12/20/2026 11:00 AM", 1},
        {"12/20/2026 12:30 AM", "12/20/2026 1:00 AM", -1},
        {"12/20/2026 10:00 am", "12/20/2026 10:00 AM", 0},
        {"", "12/20/2026", -1},
        {"not a date", "", 0},
        {"13/45/2026", "1/1/1900", -1},
    };
    // Month 13 cannot be encoded, so that text counts as 0 and falls before even 1/1/1900. The two
    // rows with 12:30 AM and 1:00 PM would come out the other way round if the hours were compared
    // as written.
    for (const TCase& c : cases)
        EXPECT_EQ(TDateSorter::CompareDateTimeTexts(c.First, c.Second), c.Result) << c.First << " / " << c.Second;
}

}  // namespace
}  // namespace halvex
