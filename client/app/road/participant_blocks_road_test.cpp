// Participant blocks on the real programs by keyboard: dora (the customer
// profile) opens Acquisitions > Participant Blocks, ticks the block date
// and types 1 November to 10 December 2026, ticks "Participants" and picks
// both libraries with Space, and searches: four of the demo's five blocks.
// Into the list (on its first row), Down: she deletes Branch Library's
// "Seitseman veljesta" without a question; the server no longer has it and
// the list is searched again. Then Down from the first row again: she
// starts an order for Main Library's atlas, and the order request window
// opens as "Blocked Participant Request" on the blocked order's number.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kBlocks = "Participant Blocks - QEL";

bool Listed(TRoad& road, const std::string& text, bool shown = true)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(kBlocks, 0) == 0) {
                bool found = false;
                for (const std::string& row : w.TextsOf("ParticipantBlocksTree"))
                    if (row.find(text) != std::string::npos) found = true;
                return found == shown;
            }
        return false;
    });
}

TEST(ParticipantBlocksRoad, TwoParticipantsInARangeABlockDeletedAndAnOrderStarted)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "Participant Blocks");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "UseDateCheckBox")) << road.Why() << Shown(road);
    road.Keys("space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "StartDateTimePicker")) << Shown(road);
    // Each full section moves on to the next: month, day, year.
    road.Type("11012026");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "StopDateTimePicker")) << Shown(road);
    road.Type("12102026");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "ParticipantsCheckBox")) << Shown(road);
    road.Keys("space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "ParticipantsListBox")) << Shown(road);
    road.Keys("space Down space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "SearchBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(Listed(road, "Muumipeikko ja pyrstotahti")) << Shown(road);
    ASSERT_TRUE(Listed(road, "Kalevala")) << Shown(road);
    // 14 December is past the range.
    EXPECT_TRUE(Listed(road, "Sinuhe egyptilainen", false)) << Shown(road);

    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "ParticipantBlocksTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "DeleteBlockBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("", "Participant block has been deleted.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Listed(road, "Seitseman veljesta", false)) << Shown(road);
    EXPECT_TRUE(Listed(road, "Kalevala")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM participant_blocks WHERE id = 9002"), 0);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM participant_blocks"), 4);

    // Main Library's atlas from AB/D-06.
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "DeleteBlockBtn")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "ParticipantBlocksTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, kBlocks, "CreateOrderBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Blocked Participant Request", "AB/D-06")) << road.Why() << Shown(road);
}

}  // namespace
}  // namespace halvex::road
