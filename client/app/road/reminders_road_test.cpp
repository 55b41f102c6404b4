// The reminders road on the real programs by keyboard: alice opens
// Acquisitions > Serials > "Re&minders...", asks for the acquisition
// reminders of the Main Library in March, opens the claims of a reminder of
// a whole order and the first one's order; then the serial reminders of March,
// pushes the first three on by a week (1, 5 and 9 March to 8, 12 and 16)
// and deletes one; and a user reminder added from View Holdings Record.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool ActiveShows(TRoad& road, const std::string& control, const std::string& part, int timeoutMs = 3000)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const std::string& shown : w.TextsOf(control))
                    if (shown.find(part) != std::string::npos) return true;
        return false;
    }, timeoutMs);
}

std::string SerialDay(TRoad& road, int id)
{
    std::string day;
    ServerQuery(road, ("SELECT date FROM serial_reminders WHERE id = " + std::to_string(id)).c_str(), nullptr,
                [&](sqlite3_stmt* row) { day = ColumnBytes(row, 0).substr(0, 8); });
    return day;
}

// From the open request window: the kind by arrows, the location typed,
// the dates of March typed, OK.
void AskForMarch(TRoad& road, int kind, const std::string& listCaption)
{
    ASSERT_TRUE(WaitForFocus(road, "General Reminders Request", "TypeButton0")) << road.Why() << Shown(road);
    for (int i = 0; i < kind; ++i) road.Keys("Down");
    ASSERT_TRUE(WaitForFocus(road, "General Reminders Request", "TypeButton" + std::to_string(kind))) << Shown(road);
    road.Keys("space");
    FocusControl(road, "LocationBox");
    road.Type("Main Library");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "General Reminders Request", "FromDateTime")) << Shown(road);
    // The picker moves on to the next part after two digits.
    road.Type("03012026");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "General Reminders Request", "ToDateTime")) << Shown(road);
    road.Type("03312026");
    ASSERT_TRUE(ActiveShows(road, "FromDateTime", "3/1/2026")) << Shown(road);
    ASSERT_TRUE(ActiveShows(road, "ToDateTime", "3/31/2026")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, listCaption, "ReminderTree")) << road.Why() << Shown(road);
}

TEST(RemindersRoad, MarchRemindersAreListedClaimedPushedOnAndDeleted)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    road.Keys("alt+a");
    STEP(RunOpenMenuEntry(road, "S&erials"));
    STEP(RunOpenMenuEntry(road, "Re&minders..."));
    STEP(AskForMarch(road, 4, "Acquisition Reminders"));
    ASSERT_TRUE(road.WaitForShown("Acquisition Reminders", "Claims Test Supply")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisition Reminders", "AB/CL-5120 - 1")) << Shown(road);
    // The claims of the third reminder's order (a reminder of the whole
    // order), closed again.
    road.Keys("Down Down");
    ASSERT_TRUE(road.WaitForShown("Acquisition Reminders", "Second claim due")) << Shown(road);
    STEP(FocusControl(road, "ClaimsBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Claims", "Sent")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Acquisition Reminders")) << road.Why() << Shown(road);
    // Enter on the list opens the order.
    STEP(FocusControl(road, "ReminderTree"));
    road.Keys("Up Up");
    ASSERT_TRUE(road.WaitForShown("Acquisition Reminders", "AB/CL-5120 - 1")) << Shown(road);
    road.Keys("Return");
    // The order was sent: the order window asks before it opens it.
    ASSERT_TRUE(road.WaitForShown("", "This order has been transmitted.")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Shows("CL-5120")) return w.Caption.rfind("Acquisition Reminders", 0) != 0;
        return false;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(RemindersRoad, SerialRemindersArePushedOnByAWeekAndOneIsDeleted)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long before = ServerScalar(road, "SELECT count(*) FROM serial_reminders");
    ASSERT_GT(before, 3);

    road.Keys("alt+a");
    STEP(RunOpenMenuEntry(road, "S&erials"));
    STEP(RunOpenMenuEntry(road, "Re&minders..."));
    STEP(AskForMarch(road, 0, "Serial Reminders"));
    ASSERT_TRUE(road.WaitForShown("Serial Reminders", "Claims monthly.")) << Shown(road);
    road.Keys("shift+Down shift+Down");
    road.Keys("alt+i");
    // Its focus is on one of the group's buttons, which have no names to wait on.
    ASSERT_TRUE(road.WaitForShown("Set Ignore Until Date")) << road.Why() << Shown(road);
    // Down to "Increment 1 week " and Space: nothing is chosen at first, so
    // the arrow only moves.
    road.Keys("Down space");
    ASSERT_TRUE(ActiveShows(road, "NewDateTime", "3/8/2026")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return SerialDay(road, 3) == "20260316"; }))
        << Shown(road);
    EXPECT_EQ(SerialDay(road, 1), "20260308");
    EXPECT_EQ(SerialDay(road, 2), "20260312");

    ASSERT_TRUE(WaitForFocus(road, "Serial Reminders", "ReminderTree")) << Shown(road);
    road.Keys("alt+d");
    ASSERT_TRUE(road.WaitForShown("", "Do you really want to delete this reminder?")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The reminder has been deleted.")) << Shown(road);
    road.Keys("Return");
    EXPECT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT count(*) FROM serial_reminders") == before - 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(RemindersRoad, AUserReminderIsAddedFromTheHoldingsView)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long holdings = ServerScalar(road, "SELECT holdings FROM serial_reminders LIMIT 1");
    ASSERT_GT(holdings, 0);
    const long long before = ServerScalar(road, "SELECT count(*) FROM serial_reminders");

    STEP(OpenHoldingsById(road, holdings));

    // The record's grid carries the view's pop-up menu.
    ASSERT_TRUE(WaitForFocus(road, "View Holdings Record", "ViewHoldingsRecordPageControl")) << Shown(road);
    STEP(FocusControl(road, "FullGrid"));
    road.Keys("Menu");
    STEP(RunOpenMenuEntry(road, "&Add Reminder"));
    ASSERT_TRUE(WaitForFocus(road, "Add Reminder", "RemarkEdit")) << road.Why() << Shown(road);
    road.Type("Ask about the index issue");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The reminder has been added.")) << Shown(road);
    road.Keys("Return");
    EXPECT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT count(*) FROM serial_reminders WHERE type = 2 AND issue = -1 AND remarks = ?",
                            "Ask about the index issue") == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM serial_reminders"), before + 1);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
