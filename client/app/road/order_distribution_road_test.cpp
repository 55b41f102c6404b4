// Distribution groups on the real programs by keyboard: gail (whose profile
// orders monographs by distribution group) opens Acquisitions > Orders >
// "Update...", the demo order "AB/P-44", Space on its first line opens the
// line window; Tab to "Distribution" and Space opens the distribution
// window, where Down and Up pick "City Libraries", Tab to ">" and Space
// choose it, Tab to ">>" and Space take "Branch Readers"; Tab into the grid, Right to
// "Ordered", 2 and Enter, Tab to "&Save" and Enter. The line window then
// shows its accounts split by both groups' lists over 5 copies; Alt+S saves
// the line, OK the order, and the server charges each group's accounts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

bool ActiveShows(TRoad& road, const std::string& caption, const std::string& control, const std::string& text)
{
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind(caption, 0) == 0)
                for (const std::string& shown : w.TextsOf(control))
                    if (shown.find(text) != std::string::npos) return true;
        return false;
    });
}

TEST(OrderDistributionRoad, ALinesCopiesAreSpreadOverTwoLibrariesOfAGroup)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "gail", "groups")) << road.Why() << "\n" << Shown(road);

    STEP(OpenFirstOrderLine(road, "AB/P-44", "UnitPriceEdit"));

    FocusControl(road, "DistributionButton");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Update Distribution Groups", "UnselectedList")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("Up");
    ASSERT_TRUE(road.WaitForShown("Update Distribution Groups", "City Libraries")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Distribution Groups", "SelectButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(ActiveShows(road, "Update Distribution Groups", "SelectedList", "City Libraries")) << Shown(road);
    // The second group, the only one left unselected: ">>" takes what is left.
    ASSERT_TRUE(ActiveShows(road, "Update Distribution Groups", "UnselectedList", "Branch Readers")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Distribution Groups", "SelectAllButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(ActiveShows(road, "Update Distribution Groups", "SelectedList", "Branch Readers")) << Shown(road);
    STEP(FocusControl(road, "SelectLibraryGrid"));
    road.Keys("Right Right Right");
    road.Type("2");
    road.Keys("Return");
    // Main 2 and the Branch 1 of the city's group, the Branch 2 of its own.
    ASSERT_TRUE(ActiveShows(road, "Update Distribution Groups", "TotalOrderedValue", "5")) << Shown(road);
    STEP(FocusControl(road, "SaveButton"));
    road.Keys("Return");

    // Back in the line window on its accounts: five copies at 15.00, the
    // city's three split 60/40 (27.00 and 18.00), the Branch's two (30.00)
    // on the General Fund.
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "27,00")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Order Line Editor", "18,00")) << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Order Line Editor", "30,00")) << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) return false;
        return true;
    })) << Shown(road);
    ASSERT_TRUE(ActiveShows(road, "Update Order", "LineItemsTree", "| 5 |")) << Shown(road);

    // Saved, the server charges each account its share: the first line's
    // 27.00 Books, 18.00 Fiction and 30.00 General Fund beside the second
    // line's 20.00 Books.
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: AB/P-44")) << road.Why() << Shown(road);
    road.Keys("Return");
    const auto charged = [&road](int account) {
        return ServerScalar(road,
                            "SELECT coalesce(sum(amount), 0) FROM order_encumbrances WHERE order_id = 5144 AND "
                            "account = " + std::to_string(account));
    };
    EXPECT_EQ(charged(2), 4700);
    EXPECT_EQ(charged(3), 1800);
    EXPECT_EQ(charged(1), 3000);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
