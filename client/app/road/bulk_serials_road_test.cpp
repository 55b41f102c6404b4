// The bulk serials check-in road on the real programs by keyboard: dora,
// the customer's librarian, finds the demo title by keyword, opens "Bulk
// Serials Check-in" from its record view's pop-up menu, unticks the first
// order line with Space and turns to its received copies with Ctrl+Tab.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

TEST(BulkSerialsRoad, TheTitlesOrderLinesAndTheirReceivedCopies)
{
    TRoad road(Programs());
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

    STEP(FocusControl(road, "EditButton"));
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "Bulk Serials Check-in"));
    ASSERT_TRUE(WaitForFocus(road, "Bulk Serials Check-in", "OrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "5552-1")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "v. 31 no. 1   Jan. 2026")) << Shown(road);

    road.Keys("space");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "Ready for Binding")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Bulk Serials Check-in", "39100000055502") ||
                road.WaitForShown("Bulk Serials Check-in", "v. 30 no. 12   Dec. 2025"))
        << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
