// The claim request road on the real programs by keyboard: alice opens
// Acquisitions > Serials > "Transmit Claims", keeps all locations and any
// type, chooses a vendor with nothing waiting by arrows, Tabs to Send and
// presses Enter: the server finds no waiting claim of that vendor in either
// claim database, and the window says so once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(ClaimRequestRoad, AVendorWithNothingWaitingIsToldSoOnce)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    road.Keys("alt+a");
    STEP(RunOpenMenuEntry(road, "S&erials"));
    STEP(RunOpenMenuEntry(road, "&Transmit Claims"));
    ASSERT_TRUE(road.WaitForShown("Claim Request", "All")) << road.Why() << Shown(road);
    // From the location list on to the vendors, then down to Demo Books Ltd.
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "TypeCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "VendorCombo")) << Shown(road);
    bool chosen = false;
    for (int i = 0; i < 12 && !chosen; ++i) {
        road.Keys("Down");
        chosen = road.WaitUntil(
            [](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active)
                        for (const std::string& text : w.TextsOf("VendorCombo"))
                            if (text.find("Demo Books") != std::string::npos) return true;
                return false;
            },
            1500);
    }
    ASSERT_TRUE(chosen) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "SendButton")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "no records were found that meet your search criteria")) << road.Why()
                                                                                                << Shown(road);
    road.Keys("Return");
    // The box goes (a busy machine closes it late), and no second one follows.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Shows("no records were found that meet your search criteria")) return false;
        return true;
    })) << Shown(road);
    EXPECT_FALSE(road.WaitForShown("", "no records were found", 2000)) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
