// The first road: the programs as the README starts them, a new user's
// configuration, and a login by keyboard alone.

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(LoginRoad, ConnectsToTheServerOnThisComputerAndLogsIn) {
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road) << road.ClientLog();
    auto main = road.ActiveWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Caption.rfind("Halvex", 0), 0u) << main->Caption;
    // The window system sees the same caption (Qt adds the program's name).
    bool listed = false;
    std::string titles;
    for (const auto& title : road.TopLevelTitles()) {
        titles += "\"" + title + "\" ";
        if (title.rfind(main->Caption, 0) == 0) listed = true;
    }
    EXPECT_TRUE(listed) << main->Caption << " among " << titles;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);

    // Alt+X asks before leaving; Return says Yes and the program ends well.
    road.Keys("alt+x");
    ASSERT_TRUE(road.WaitForWindow("Confirm")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForClientExit()) << Shown(road);
    EXPECT_EQ(road.ClientExitCode(), 0) << road.ClientLog();
}

}  // namespace
}  // namespace halvex::road
