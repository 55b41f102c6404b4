// A multi-volume set at a set price on the real programs by keyboard: alice
// opens Acquisitions > Orders > "Update...", the demo order "AB/PO6-44" (a
// multi-volume set whose line has no volumes yet); Space on its line opens
// the line window on its volumes at "Set": Space, Tab to the price and 90,
// Tab to From 1 and To 3, Tab to Apply and Enter add three volumes at 30.00
// each; Alt+S saves the line and the order window shows its three copies;
// OK saves the order, and the server charges the set's 90.00 and keeps it
// when the order is opened again.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(OrderVolumesRoad, ThreeVolumesAtASetPriceAreAddedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    STEP(OpenFirstOrderLine(road, "AB/PO6-44", "SetCheckBox"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "Set Price:")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "VolumeUnitPriceEdit")) << Shown(road);
    road.Type("90");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "FromEdit")) << Shown(road);
    road.Keys("ctrl+a");
    road.Type("1");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "ToEdit")) << Shown(road);
    road.Keys("ctrl+a");
    road.Type("3");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "ApplyBtn")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Order Line Editor", 0) == 0) {
                int rows = 0;
                for (const auto& kind : {"current-item", "item"})
                    for (const std::string& text : w.TextsOf("VolumeTree", kind))
                        if (text.find("30,00") != std::string::npos) ++rows;
                return rows == 3;
            }
        return false;
    })) << Shown(road);

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) return false;
        return true;
    })) << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Update Order", 0) == 0)
                for (const std::string& text : w.TextsOf("TotalQuantityLabelData"))
                    if (text == "3") return true;
        return false;
    })) << Shown(road);

    // Saved: the server charges three copies at 30.00 to the line's account.
    ASSERT_EQ(ServerScalar(road, "SELECT coalesce(sum(amount), 0) FROM order_encumbrances WHERE order_id = 5244"), 0);
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: AB/PO6-44")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Update Order", 0) == 0) return false;
        return true;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT sum(amount) FROM order_encumbrances WHERE order_id = 5244"), 9000);

    // Opened again, the line has its three volumes.
    MainMenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/PO6-44");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("View Order", 0) == 0)
                for (const std::string& text : w.TextsOf("LineItemsTree", "current-item"))
                    if (text.find("| 3 |") != std::string::npos) return true;
        return false;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
