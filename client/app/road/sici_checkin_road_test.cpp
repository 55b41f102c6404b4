// The code check-in road on the real programs by keyboard: alice opens
// Acquisitions > Serials > "SICI Check-In" and scans codes one after
// another (a scanner types the code and Enter): a title of one holdings
// record, the ISSN two titles share (Page Down, Tab to the row, Enter) and
// the title with two copies (Down, Enter to the second). Each issue is
// received on the server and added to the window's history.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

long long Received(TRoad& road) { return ServerScalar(road, "SELECT count(*) FROM serial_issues WHERE status = 1"); }

TEST(SICICheckInRoad, ThreeIssuesAreCheckedInByTheirCodes)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long before = Received(road);

    road.Keys("alt+a");
    STEP(RunOpenMenuEntry(road, "S&erials"));
    STEP(RunOpenMenuEntry(road, "SICI Check-In"));
    ASSERT_TRUE(WaitForFocus(road, "SICI Check-In", "SICICodeEdit")) << road.Why() << Shown(road);

    road.Type("0066-4154(2026)45");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("SICI Check-In", "SICI Annual Review.")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return Received(road) == before + 1;
    })) << Shown(road);

    ASSERT_TRUE(WaitForFocus(road, "SICI Check-In", "SICICodeEdit")) << road.Why() << Shown(road);
    road.Type("1050-124X(202602)7:2");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Multiple Bib Records Found.", "CancelButton")) << road.Why() << Shown(road);
    road.Keys("Page_Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Multiple Bib Records Found.", "ResultRow0")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("SICI Check-In", "SICI Shared Bulletin (Supplement).")) << road.Why() << Shown(road);

    ASSERT_TRUE(WaitForFocus(road, "SICI Check-In", "SICICodeEdit")) << road.Why() << Shown(road);
    road.Type("0031-9228(202601)79:1");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Multiple Holdings Records Found.")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("SICI Check-In", "SICI Physics Letters.")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return Received(road) == before + 3;
    })) << Shown(road);
    // The second copy's issue, not the first's.
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM serial_issues WHERE data_863 LIKE ? ORDER BY holdings DESC",
                           "%a79%"),
              1);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM serial_issues WHERE data_863 LIKE ? ORDER BY holdings", "%a79%"),
              0);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
