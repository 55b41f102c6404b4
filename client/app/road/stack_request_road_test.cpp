// The closed-stack road of the stacks librarian (sam), on the real programs
// by keyboard: the closed-stack title found by a keyword search, a free copy
// chosen on its Items tab, "Stack Request" pressed, the reader's barcode
// typed, the reading room picked with the arrows, Continue and Confirm; the
// window says when and where the copy will be ready and which request was
// placed, and the server holds that request for the reader.

#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const char* const kFreeCopy = "39800000000007";

// Logs sam in, finds the closed-stack title and places a request for
// P0101 on the free copy at the Branch, all by keyboard; the new request's
// id is left in `id`.
void PlaceRequestOnTheFreeCopy(TRoad& road, long long& id)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(road.WaitForWindow("Connect to Server")) << road.Why();
    ASSERT_TRUE(road.WaitForShown("Connect to Server", "Library server on this computer")) << road.Why();
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Halvex Access")) << road.Why();
    road.Type("sam");
    road.Keys("Tab");
    road.Type("shelves");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.find(" - Library server on this computer") != std::string::npos) return true;
        return false;
    })) << road.Why() << Shown(road);
    const long long before = ServerScalar(road, "SELECT COUNT(*) FROM stack_requests");

    // The closed-stack title: its only hit opens it.
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("Vellamo shoals");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Charts of the Vellamo shoals"))
        << road.Why() << Shown(road);

    // Ctrl+Tab to the tabs, on to Items, the free copy, Stack Request.
    PressAndWait(road, "ctrl+Tab");
    OpenItemsList(road);
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Home");
    ASSERT_TRUE(PressUntil(road, "Down", 12, [](const auto& windows) { return CurrentItemIn(windows, kFreeCopy); }))
        << Shown(road);
    FocusControl(road, "StackRequestButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");

    // The reader, then the room: Down to Reading Room North and Up back to
    // the Branch, which needs no seat.
    ASSERT_TRUE(road.WaitForShown("Enter Patron Info For Stack Request")) << road.Why() << Shown(road);
    road.Type("P0101");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("New Stack Request For Stackwell", "Branch Library")) << road.Why() << Shown(road);
    auto request = road.ActiveWindow();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Focus, "ReadingRoomComboBox") << request->Dump();
    EXPECT_TRUE(request->Shows(kFreeCopy)) << request->Dump();
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("New Stack Request For Stackwell", "Reading Room North")) << Shown(road);
    road.Keys("Up");
    FocusControl(road, "ContinueButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("New Stack Request For Stackwell",
                                  "The item will be delivered to Branch Library"))
        << road.Why() << Shown(road);
    request = road.ActiveWindow();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->Shows("The system can place your request, active as of")) << request->Dump();
    EXPECT_TRUE(request->Shows("You can collect it from there on ")) << request->Dump();

    FocusControl(road, "ConfirmRequestButton");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM stack_requests") == before + 1;
    })) << road.Why() << Shown(road);
    id = ServerScalar(road, "SELECT MAX(id) FROM stack_requests");
    ASSERT_TRUE(road.WaitForShown("New Stack Request For Stackwell",
                                  "Request " + std::to_string(id) + " has been placed."))
        << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT p.barcode = 'P0101' AND i.barcode = '" + std::string(kFreeCopy) +
                                     "' AND s.to_location = 10001 FROM stack_requests s JOIN patrons p ON p.id ="
                                     " s.patron JOIN items i ON i.id = s.item WHERE s.id = " + std::to_string(id)),
              1);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(StackRequestRoad, AReaderGetsAFreeCopyAtTheBranchByKeyboard)
{
    TRoad road(Programs());
    long long id = 0;
    PlaceRequestOnTheFreeCopy(road, id);
}

// On from the placed request: the copy's requests from the record view's
// pop-up menu, the request opened from the list with Return, and its slip
// printed again for the Branch from the details, by keyboard; the server
// writes the reprint to the request's events.
TEST(StackRequestRoad, TheCopysRequestIsOpenedAndItsSlipReprintedByKeyboard)
{
    TRoad road(Programs());
    long long id = 0;
    PlaceRequestOnTheFreeCopy(road, id);
    if (HasFatalFailure()) return;
    const std::string caption = "Stack Request Details - Request ID " + std::to_string(id);
    const std::string reprints = "SELECT COUNT(*) FROM stack_events WHERE request = " + std::to_string(id) +
                                 " AND type = 5";
    const long long before = ServerScalar(road, reprints);

    // Back in the record view with the copy still current.
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Charts of the Vellamo shoals"))
        << road.Why() << Shown(road);
    ASSERT_TRUE(CurrentItemIn(road.Windows(), kFreeCopy)) << Shown(road);
    FocusControl(road, "StackRequestButton");
    if (HasFatalFailure()) return;
    road.Keys("Menu");
    RunOpenMenuEntry(road, "View Item Stack Requests");
    if (HasFatalFailure()) return;

    // The copy's current requests: the new one, the list has the keyboard.
    ASSERT_TRUE(road.WaitForShown("Search Stack Requests", std::to_string(id))) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Focus == "RequestTree") return true;
        return false;
    })) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown(caption, "Stackwell")) << road.Why() << Shown(road);
    auto details = road.ActiveWindow();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->Shows(kFreeCopy)) << details->Dump();

    // Re-Print Slip: the first slip code and the Branch are offered; Print.
    FocusControl(road, "RePrintSlipBtn");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Re-Print Slip", "Branch Library")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, reprints) == before + 1;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForWindow(caption)) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// On from the placed request: the copy's Item Information from the record
// view, "View ASR Events..." from its pop-up menu, and the copy's events with
// the new request's placing among them, by keyboard.
TEST(StackRequestRoad, TheCopysEventsAreShownFromItemInformationByKeyboard)
{
    TRoad road(Programs());
    long long id = 0;
    PlaceRequestOnTheFreeCopy(road, id);
    if (HasFatalFailure()) return;
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Charts of the Vellamo shoals"))
        << road.Why() << Shown(road);
    ASSERT_TRUE(CurrentItemIn(road.Windows(), kFreeCopy)) << Shown(road);
    FocusControl(road, "ViewItemBtn");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Item Information", kFreeCopy)) << road.Why() << Shown(road);
    road.Keys("Menu");
    RunOpenMenuEntry(road, "View ASR Events...");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("ASR Event Details by Item", "Request Placed")) << road.Why() << Shown(road);
    auto events = road.ActiveWindow();
    ASSERT_TRUE(events);
    EXPECT_EQ(events->Focus, "EventLogTree") << events->Dump();
    EXPECT_TRUE(events->Shows("sam")) << events->Dump();
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("Item Information", kFreeCopy)) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
