// The bulk serials check-in road on the real programs by keyboard: dora,
// the customer's librarian, finds the demo title by keyword, opens "Bulk
// Serials Check-in" from its record view's pop-up menu, unticks the first
// order line with Space and turns to its received copies with Ctrl+Tab;
// then, in a window of its own, unticks two order lines, leaves a copy out
// in the Distribution tree, checks in the rest with "Check-In", says No to
// loading the binding data and finds the issue among the received; and
// from the window's pop-up "Bib Record" brings the title's record view back.
// She distributes one copy of each issue and claims a missing issue from
// the vendor of its holdings in "Claims - QEL".

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// dora's "Bulk Serials Check-in" of the demo title, focus in the Orders tree.
void OpenBulkCheckin(TRoad& road)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("gazette realm");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && (w.Caption.rfind("View Bibliographic Record", 0) == 0 ||
                             w.Caption.rfind("List of Titles", 0) == 0))
                return true;
        return false;
    })) << road.Why() << Shown(road);
    if (!road.WaitForShown("View Bibliographic Record", "", 2000)) road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "BULK Gazette of the realm.")) << Shown(road);

    FocusControl(road, "EditButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Menu");
    RunOpenMenuEntry(road, "Bulk Serials Check-in");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Bulk Serials Check-in", "OrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "5552-1")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "v. 31 no. 1   Jan. 2026")) << Shown(road);
}

TEST(BulkSerialsRoad, TheTitlesOrderLinesAndTheirReceivedCopies)
{
    TRoad road(Programs());
    STEP(OpenBulkCheckin(road));

    road.Keys("space");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "Ready for Binding")) << Shown(road);
    // One wait for either: a failed first wait would spend its whole time.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return std::any_of(windows.begin(), windows.end(), [](const TShownWindow& w) {
            return w.Active && w.Caption.rfind("Bulk Serials Check-in", 0) == 0 &&
                   (w.Shows("39100000055502") || w.Shows("v. 30 no. 12   Dec. 2025"));
        });
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(BulkSerialsRoad, TheCopiesOfOneOrderLineCheckedIn)
{
    TRoad road(Programs());
    STEP(OpenBulkCheckin(road));

    // 5551 and 5552 unticked; in the Distribution tree the special issue's copy.
    road.Keys("Down");
    road.Keys("space");
    road.Keys("Down");
    road.Keys("space");
    road.Keys("Tab");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Bulk Serials Check-in", "DistributionTree")) << road.Why() << Shown(road);
    road.Keys("End");
    road.Keys("Up");
    road.Keys("space");
    for (int i = 0; i < 4; ++i) road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Bulk Serials Check-in", "CheckinButton")) << road.Why() << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("", "Issues are ready for binding. Load binding data?")) << road.Why() << Shown(road);
    road.Keys("alt+n");
    // Gone from the expected issues, the issue is on the Received page now.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Bulk Serials Check-in", 0) == 0)
                return std::any_of(w.Texts.begin(), w.Texts.end(), [](const auto& shown) {
                    return shown.Control == "ReceivedIssuesTree" &&
                           shown.Text.find("v. 31 no. 1   Jan. 2026") != std::string::npos;
                });
        return false;
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(BulkSerialsRoad, BibRecordBringsBackTheTitlesRecordView)
{
    TRoad road(Programs());
    STEP(OpenBulkCheckin(road));

    road.Keys("Menu");
    RunOpenMenuEntry(road, "Bib Record");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return std::any_of(windows.begin(), windows.end(), [](const TShownWindow& w) {
            return w.Active && w.Caption.rfind("View Bibliographic Record", 0) == 0;
        });
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("View Bibliographic Record", "BULK Gazette of the realm.")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The text a control of the window shows; empty when none.
std::string ShownText(const std::vector<TShownWindow>& windows, const std::string& caption, const std::string& control)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(caption, 0) == 0)
            for (const auto& shown : w.Texts)
                if (shown.Control == control) return shown.Text;
    return {};
}

// One copy of each ticked issue of 5550 for the participants: "Distribute",
// a quantity, Enter; the Distribution tree keeps the server's copies.
TEST(BulkSerialsRoad, TheIssuesAreDistributedOneCopyEach)
{
    TRoad road(Programs());
    STEP(OpenBulkCheckin(road));

    road.Keys("Down");
    road.Keys("space");
    road.Keys("Down");
    road.Keys("space");
    FocusControl(road, "DistributionTree");
    if (::testing::Test::HasFatalFailure()) return;
    const std::string before = ShownText(road.Windows(), "Bulk Serials Check-in", "TotalData");
    FocusControl(road, "DistributeButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Quantity", "QuantityEdit")) << road.Why() << Shown(road);
    road.Type("1");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Bulk Serials Check-in", 0) == 0)
                return ShownText(windows, "Bulk Serials Check-in", "TotalData") != before;
        return false;
    })) << "Total stayed " << before << "\n" << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// A missing issue claimed from the vendor of its holdings: the highlighted
// expected issue's "Claims", "New Claim" there; the claim is stored.
TEST(BulkSerialsRoad, AMissingIssueIsClaimedFromItsVendor)
{
    TRoad road(Programs());
    STEP(OpenBulkCheckin(road));
    const std::string count =
        "SELECT COUNT(*) FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND holdings = "
        "(SELECT holdings FROM bulk_orders WHERE id = 5550)";
    const long long claims = ServerScalar(road, count);

    FocusControl(road, "DistributionTree");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("ctrl+Tab");
    FocusControl(road, "ExpectedIssuesTree");
    if (::testing::Test::HasFatalFailure()) return;
    // Moving onto the first issue highlights it.
    road.Keys("Down");
    road.Keys("Up");
    FocusControl(road, "ClaimsButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Claims - QEL", "ClaimsTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Claims - QEL", "Verso Serials Agency")) << Shown(road);
    FocusControl(road, "NewClaimBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return ServerScalar(road, count) == claims + 1; }))
        << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    FocusControl(road, "CloseBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Bulk Serials Check-in", "ClaimsButton")) << road.Why() << Shown(road);
}

}  // namespace
}  // namespace halvex::road
