// Distribution groups on the real programs by keyboard: gail (whose profile
// orders monographs by distribution group) opens Acquisitions > Orders >
// "Update...", the demo order "AB/P-44", Space on its first line opens the
// line window; Tab to "Distribution" and Space opens the distribution
// window, where Down and Up pick "City Libraries", Tab to ">" and Space
// choose it, Tab into the grid, Right to "Ordered", 2 and Enter, Tab to
// "&Save" and Enter. The line window then shows its accounts split by the
// group's list over 3 copies; Alt+S saves the line and the order window
// shows them.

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

    MenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&Update...");
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/P-44");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Update Order", "LineItemsTree")) << road.Why() << Shown(road);
    road.Keys("Home");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "UnitPriceEdit")) << road.Why() << Shown(road);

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
    FocusControl(road, "SelectLibraryGrid");
    road.Keys("Right Right Right");
    road.Type("2");
    road.Keys("Return");
    ASSERT_TRUE(ActiveShows(road, "Update Distribution Groups", "TotalOrderedValue", "3")) << Shown(road);
    FocusControl(road, "SaveButton");
    road.Keys("Return");

    // Back in the line window on its accounts: three copies at 15.00 split
    // 60/40 by the group's list.
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "60\t27,00")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Order Line Editor", "40\t18,00")) << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) return false;
        return true;
    })) << Shown(road);
    ASSERT_TRUE(ActiveShows(road, "Update Order", "LineItemsTree", "| 3 |")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
