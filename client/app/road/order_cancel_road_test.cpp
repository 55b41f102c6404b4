// Cancelling the outstanding copies of a partly received line on the real
// programs by keyboard: alice opens Acquisitions > Orders > "Ca&ncel...",
// types the demo order "AB/PO6-40" (a line of 5 copies with 2 received
// beside a line with nothing received) and Enter opens it in the order
// window; Tab to "Cancel All", Space, then Alt+S (the window's OK) and
// Enter on Yes. The server then holds three lines: the received part, the
// whole cancelled line and the cancelled part; viewing the order again
// shows them.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// The order lines the active window's grid shows, one text a row.
std::vector<std::string> GridRows(const std::vector<test_support::TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Active) {
            std::vector<std::string> rows;
            for (const char* kind : {"current-item", "item"})
                for (const std::string& text : w.TextsOf("LineItemsTree", kind))
                    rows.push_back(text.substr(text.find_first_not_of('*')));  // "**" marks the selected row
            std::sort(rows.begin(), rows.end());
            return rows;
        }
    return {};
}

TEST(OrderCancelRoad, CancelAllKeepsTheReceivedCopiesAndCancelsTheRest)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    ASSERT_EQ(ServerScalar(road, "SELECT count(*) FROM order_lines WHERE order_id = 5240"), 2);

    MenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "Ca&ncel...");
    ASSERT_TRUE(WaitForFocus(road, "Cancel PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/PO6-40");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Cancel Order", "PO6-40")) << road.Why() << Shown(road);
    ASSERT_EQ(GridRows(road.Windows()).size(), 2u) << Shown(road);

    FocusControl(road, "CancelAllBtn");
    road.Keys("space");
    // The split shows at once: 2 copies stay on order, the second line and
    // a third one of 3 copies are cancelled.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        return GridRows(windows).size() == 3;
    })) << Shown(road);
    const std::vector<std::string> rows = GridRows(road.Windows());
    EXPECT_NE(rows[0].find("On Order"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("| 2 |"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("Cancelled"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("Cancelled"), std::string::npos) << rows[2];
    EXPECT_NE(rows[2].find("| 3 |"), std::string::npos) << rows[2];

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "Do you want to proceed with cancellation?")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "Line Item is canceled.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Cancel Order", 0) == 0) return false;
        return true;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM order_lines WHERE order_id = 5240"), 3);
    // The order waits for its cancellation to be sent (process state 6).
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM orders WHERE id = 5240 AND states LIKE '%6%'"), 1);

    // Viewed again: the received part on order, the cancelled ones cancelled.
    MainMenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/PO6-40");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Order", "PO6-40")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        return GridRows(windows).size() == 3;
    })) << Shown(road);
    const std::vector<std::string> stored = GridRows(road.Windows());
    EXPECT_NE(stored[0].find("On Order"), std::string::npos) << stored[0];
    EXPECT_NE(stored[2].find("Cancelled"), std::string::npos) << stored[2];
    EXPECT_NE(stored[2].find("| 3 |"), std::string::npos) << stored[2];
}

}  // namespace
}  // namespace halvex::road
