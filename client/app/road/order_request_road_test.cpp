// The order request window's road on the real programs by keyboard: alice
// opens Acquisitions > Orders > "Add...", types a new order's number, goes
// on with Tab to the vendor, picks Demo Books Ltd with the arrows, and Enter
// (Retrieve) opens the new order in the order window under her number; she
// gives it up with "&Cancel". Then Orders > "Update...", a demo order's number and Enter open that order for
// update in the order window with its lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/order_steps.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(OrderRequestRoad, ANewOrderAndADemoOrderForUpdateAreOpenedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    STEP(AddDemoBooksOrder(road, "RD-5040"));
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
