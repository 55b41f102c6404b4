// The claims road on the real programs by keyboard: alice opens a serial's
// holdings record by its "Holdings ID" from the search window, its Claims
// from View Holdings Record, chooses the waiting EDIFACT & Print claim with
// the arrows and transmits it with Alt+T: the claim stays waiting and the
// server's EDI claim job is scheduled for its vendor and claim.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(ClaimsRoad, AWaitingEdifactClaimIsHandedToTheServersJob)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    // The demo's EDIFACT vendor 2 holds the claims of one holdings record;
    // one of them is waiting to go as EDIFACT & Print.
    const long long holdings =
        ServerScalar(road, "SELECT holdings FROM grs1_records WHERE database = ? AND vendor = 2 LIMIT 1",
                     "DEFAULT-SCLAIM");
    const long long waiting = ServerScalar(
        road, "SELECT id FROM grs1_records WHERE database = ? AND vendor = 2 AND status = 2", "DEFAULT-SCLAIM");
    ASSERT_GT(holdings, 0);
    ASSERT_GT(waiting, 0);
    const long long jobsBefore = ServerScalar(road, "SELECT count(*) FROM schedulers WHERE program = ?", "Quorl.exe");

    STEP(OpenHoldingsById(road, holdings));

    STEP(WalkToHoldingsItems(road));
    STEP(FocusControl(road, "ClaimsBtn"));
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Claims", "ClaimRecordTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Claims", "EDIFACT & Print")) << road.Why() << Shown(road);
    // The claims in the order the server keeps them: the waiting one is the
    // eighth of vendor 2's.
    road.Keys("Home");
    for (int row = 1; row < 8; ++row) road.Keys("Down");
    road.Keys("alt+t");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT count(*) FROM schedulers WHERE program = ?", "Quorl.exe") == jobsBefore + 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM grs1_records WHERE id = " + std::to_string(waiting) +
                                     " AND database = ?",
                           "DEFAULT-SCLAIM"),
              2);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
