// The customer order line on the real programs by keyboard: dora (the
// customer database mode) opens Acquisitions > Orders > "Update...", the demo
// order "AB/QL-5680" (four copies at 20.00, no participant yet); Space on its
// line opens "Order Line Editor - Qel" at "Unit Price:". Ctrl+Tab turns to
// "Locations", "Distribute" asks "Line Quantity" (4, Enter) and the server
// spreads the copies over North, South and East with their accounts; past
// Enriched Data the Account Information tab shows Books at 75.00 % (60.00)
// and Fiction at 25.00 % (20.00). Alt+S saves the line, OK saves the order,
// and the server's stored line grows by the three participants.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool LineWindowShows(const std::vector<TShownWindow>& windows, const std::string& tree, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Order Line Editor", 0) == 0)
            for (const auto& kind : {"current-item", "item"})
                for (const std::string& row : w.TextsOf(tree, kind))
                    if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST(CustomerOrderLineRoad, DoraSpreadsALineOverThreeParticipantsAndSavesIt)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    STEP(OpenFirstOrderLine(road, "AB/QL-5680", "UnitPriceEdit"));
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "Order Total:")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "DistributeButton"));
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Line Quantity", "LineQuantityEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("4");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return LineWindowShows(windows, "LineLocationTree", "North Participant Library") &&
               LineWindowShows(windows, "LineLocationTree", "South Participant Library") &&
               LineWindowShows(windows, "LineLocationTree", "East Participant Library");
    })) << Shown(road);

    // Past Enriched Data to the accounts the participants' assignments make.
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "Order Values")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return LineWindowShows(windows, "AccountSummaryTree", "| 75.00 | 60.00") &&
               LineWindowShows(windows, "AccountSummaryTree", "| 25.00 | 20.00");
    })) << Shown(road);

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) return false;
        return true;
    })) << Shown(road);

    const char* stored = "SELECT length(line) FROM order_lines WHERE order_id = 5680 AND position = 1";
    const long long before = ServerScalar(road, stored);
    ASSERT_GT(before, 0);
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: AB/QL-5680")) << road.Why() << Shown(road);
    road.Keys("Return");
    EXPECT_GT(ServerScalar(road, stored), before);
}

}  // namespace
}  // namespace halvex::road
