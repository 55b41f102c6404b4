// The serials check-in road on the real programs by keyboard: alice opens
// the monthly demo serial's holdings record, chooses "&Serials Check-In"
// from the record's pop-up menu, checks the first expected issue in (and
// declines to pull the Not Bound issues for binding), then adds the next
// regular issue from the issues' pop-up menu through the issue editor, and
// puts a note on the first expected issue from the same menu; the window's
// own menu in the main window's bar goes back to the holdings record.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

TEST(SerialsCheckInRoad, AnIssueIsCheckedInAndTheNextRegularIssueAdded)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long holdings =
        ServerScalar(road, "SELECT holdings FROM serial_issues WHERE special = 1 AND display = ?",
                     "Anniversary supplement");
    ASSERT_GT(holdings, 0);
    const std::string count = "SELECT count(*) FROM serial_issues WHERE holdings = " + std::to_string(holdings);
    const long long received = ServerScalar(road, count + " AND status = 1");
    const long long issues = ServerScalar(road, count);

    STEP(OpenSerialsCheckIn(road, holdings));
    // The header shows the title and the holdings record's call number.
    ASSERT_TRUE(road.WaitForShown("Serials Check-In", "Check-in monthly.")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Serials Check-In", "CHECKIN 1")) << Shown(road);

    // Into the expected issues, the first one selected, and Check-In.
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Serials Check-In", "ExpectedIssueTree")) << Shown(road);
    road.Keys("alt+c");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, count + " AND status = 1") == received + 1;
    })) << Shown(road);
    // Enough Not Bound issues: the window offers to pull them; not now.
    if (road.WaitForShown("", "received issues with the Not Bound status", 5000)) road.Keys("alt+n");
    ASSERT_TRUE(WaitForFocus(road, "Serials Check-In", "ExpectedIssueTree")) << Shown(road);

    // The next issue from the pop-up's Serials Issue > Add Regular.
    road.Keys("shift+F10");
    STEP(RunOpenMenuEntry(road, "Serials &Issue"));
    STEP(RunOpenMenuEntry(road, "Add &Regular"));
    ASSERT_TRUE(WaitForFocus(road, "Add Regular Expected Issue", "FirstLevelEnumerationCombo"))
        << road.Why() << Shown(road);
    road.Type("30");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Regular Expected Issue", "SecondLevelEnumerationCombo")) << Shown(road);
    road.Type("10");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, count) == issues + 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, count + " AND special = 0 AND link = 1 AND status = 0 AND substr(data_863, 1, 8) = ?",
                           "\x1f" "a30\x1f" "b10"),
              1);
    ASSERT_TRUE(road.WaitForShown("Serials Check-In", "v. 30 no. 10")) << Shown(road);

    // A note on the first expected issue from the pop-up's Add Issue Note
    // (Down and Up select it again after the lists were read).
    road.Keys("Down");
    road.Keys("Up");
    road.Keys("shift+F10");
    STEP(RunOpenMenuEntry(road, "&Add Issue Note"));
    ASSERT_TRUE(WaitForFocus(road, "Issue Notes", "NoteMemo")) << road.Why() << Shown(road);
    road.Type("Road note");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Issue Notes", "SaveBtn")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, count + " AND note = ?", "Road note") == 1;
    })) << Shown(road);

    // The window's menu in the main window's bar: back to the holdings record.
    ASSERT_TRUE(WaitForFocus(road, "Serials Check-In", "ExpectedIssueTree")) << Shown(road);
    MenuEntry(road, "l", "Holdings Recor&d");
    ASSERT_TRUE(WaitForFocus(road, "View Holdings Record", "FullGrid")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
