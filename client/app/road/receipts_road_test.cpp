// The receiving road on the real programs by keyboard: rita (the receiving
// profile, whose receipts are distributed) opens Acquisitions > Receipts >
// "Add/Update...", types the demo order's number and Enter; the vendor's
// receipt alert shows. Enter on the first line opens it; three copies typed
// into "Received" and Enter save the line (Yes to the quantity question).
// "Express Receive" takes the two copies still to come, "Distribution" gives
// three to Main and two to the Branch, and Alt+S with "Exit This Window"
// saves the receipt: its copies and distribution are then on the server.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// shift+Tab until the control has the focus. Each step waits for the focus
// to move, so a slow window is not tabbed past the control.
void FocusBackTo(TRoad& road, const std::string& name)
{
    for (int i = 0; i < 12; ++i) {
        auto active = road.ActiveWindow();
        if (active && active->Focus == name) return;
        const std::string before = active ? active->Focus : std::string();
        road.Keys("shift+Tab");
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& window : windows)
                    if (window.Active) return window.Focus != before;
                return false;
            },
            2000);
    }
}

TEST(ReceiptsRoad, ADemoOrderIsReceivedDistributedAndSavedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "rita", "received")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Receipts");
    RunOpenMenuEntry(road, "&Add/Update...");
    ASSERT_TRUE(WaitForFocus(road, "Add/Update Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type("RV-5260");
    road.Keys("Return");
    // The vendor's receipt alert comes over the receipt; Enter closes it.
    ASSERT_TRUE(road.WaitForShown("Messages", "Receipt Note: Check the spines for water damage.")) << road.Why()
                                                                                                  << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("Receipts", "Orchard Keeping")) << Shown(road);

    // The first line, copy by copy: three of its five.
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << road.Why() << Shown(road);
    road.Type("3");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Line Item Receipt Information", "Quantity Expected:")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The quantity received differs from the quantity ordered. Do you wish to continue?"))
        << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);

    // The two still to come, with Express Receive.
    FocusBackTo(road, "ExpressBtn");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "ExpressBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);

    // Three for Main, two for the Branch.
    FocusBackTo(road, "DistributionButton");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "DistributionButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Distribution Groups", "SelectLibraryGrid")) << road.Why() << Shown(road);
    road.Type("3");
    road.Keys("Return");
    road.Keys("Down");
    road.Type("2");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Edit Distribution Groups", "5")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Edit Distribution Groups", "SelectLibraryGrid")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);

    // Saved, with "Exit This Window" chosen.
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The receipts have been updated.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Receipts", 0) == 0) return false;
        return true;
    })) << Shown(road);

    EXPECT_EQ(ServerScalar(road, "SELECT sum(quantity) FROM receipt_copies WHERE order_id = 5260 AND line = 1"), 5);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM receipt_copies WHERE order_id = 5260 AND line = 1"), 2);
    EXPECT_EQ(ServerScalar(road, "SELECT distributed FROM receipt_distribution WHERE order_id = 5260 AND library = 10000"),
              3);
    EXPECT_EQ(ServerScalar(road, "SELECT distributed FROM receipt_distribution WHERE order_id = 5260 AND library = 10001"),
              2);
    // Saved and given free: the order may be opened for update again.
    MainMenuEntry(road, "a", "&Receipts");
    RunOpenMenuEntry(road, "&Add/Update...");
    ASSERT_TRUE(WaitForFocus(road, "Add/Update Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type("RV-5260");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Messages")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
}

}  // namespace
}  // namespace halvex::road
