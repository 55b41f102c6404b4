// The routing list road on the real programs by keyboard: alice opens the
// demo serial "ROUTING 3", which has no routing list, by its "Holdings ID",
// its "Routing List" from the pop-up of View Holdings Record, adds a patron
// by barcode with Alt+A and saves with Alt+S: the server keeps the list.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(RoutingRoad, APatronAddedToAnEmptyRoutingListIsSaved)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long holdings =
        ServerScalar(road, "SELECT id FROM holdings WHERE CAST(marc AS TEXT) LIKE '%' || ? || '%'", "ROUTING 3");
    const long long patron = ServerScalar(road, "SELECT id FROM patrons WHERE barcode = ?", "RT0004");
    ASSERT_GT(holdings, 0);
    ASSERT_GT(patron, 0);
    const std::string entries = "SELECT count(*) FROM routing_entries WHERE holdings = " + std::to_string(holdings);
    ASSERT_EQ(ServerScalar(road, entries), 0);

    STEP(OpenHoldingsById(road, holdings));
    ASSERT_TRUE(WaitForFocus(road, "View Holdings Record", "ViewHoldingsRecordPageControl")) << Shown(road);
    // The pop-up belongs to the Full page's grid.
    STEP(FocusControl(road, "FullGrid"));
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "Routing &List"));
    ASSERT_TRUE(WaitForFocus(road, "Holdings Routing List", "RoutingHalvexGrid")) << road.Why() << Shown(road);

    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "New Patron", "BarcodeEdit")) << road.Why() << Shown(road);
    road.Type("RT0004");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Holdings Routing List", "Routing, Dora")) << road.Why() << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("Information", "The routing list has been saved.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, entries) == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT patron FROM routing_entries WHERE holdings = " + std::to_string(holdings)),
              patron);
    // The saved list is read back from the server, header and all.
    EXPECT_TRUE(road.WaitForShown("Holdings Routing List", "Routing monthly.")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
