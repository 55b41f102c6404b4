// The order request window's road on the real programs by keyboard: alice
// opens Acquisitions > Orders > "Add...", types a new order's number, goes
// on with Tab to the vendor, picks Demo Books Ltd with the arrows, and Enter
// (Retrieve) opens the new order in the order window under her number; she
// gives it up with "&Cancel". Then Orders > "Update...", a demo order's number and Enter open that order for
// update in the order window with its lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// What the vendor chooser of the active window shows.
std::string VendorShown(const std::vector<test_support::TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& text : w.TextsOf("VendorCombo"))
                if (!text.empty()) return text;
    return "";
}

TEST(OrderRequestRoad, ANewOrderAndADemoOrderForUpdateAreOpenedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&Add...");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "OrderPrefixCombo")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "OrderNumberEdit")) << Shown(road);
    road.Type("RD-5040");
    // Past the order and payment types.
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "VendorCombo")) << Shown(road);
    // Down through the vendors, each step waiting for the chooser to move.
    for (int i = 0; i < 12 && VendorShown(road.Windows()) != "Demo Books Ltd"; ++i) {
        const std::string before = VendorShown(road.Windows());
        road.Keys("Down");
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) { return VendorShown(windows) != before; },
            2000);
    }
    ASSERT_EQ(VendorShown(road.Windows()), "Demo Books Ltd") << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Add Order", "RD-5040")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM order_numbers WHERE number = ? AND prefix = -1", "RD-5040"),
              1);

    // "&Cancel" gives the new order up (its save is the order window's own):
    // No to saving the changes.
    road.Keys("alt+c");
    ASSERT_TRUE(road.WaitForShown("", "Do you want to save your changes to this purchase order?")) << road.Why()
                                                                                                 << Shown(road);
    road.Keys("alt+n");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Add Order", 0) == 0) return false;
        return true;
    })) << Shown(road);
    MainMenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&Update...");
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/100");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Order", "Dune")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Update Order", "The Old Man and the Sea")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
