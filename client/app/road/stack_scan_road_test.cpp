// The scanning road of the stacks librarian (sam), on the real programs by
// keyboard: at Main Closed Stacks a requested copy is dispatched, at the
// Courtyard Way Station the next one passes on, and at Reading Room North a
// copy is received from the stacks for a reader and Scan All gives him it
// and his two other waiting items; then another
// reader's three items come back, two kept at the room and the third sent
// back towards the stacks. Each place is chosen with Change Location and the
// window opened from Options > ASR Options > Scan.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kScanWindow = " Automated Stack Request Scan";

std::string Copy(int n) { return std::string("398000000002") + (n < 10 ? "0" : "") + std::to_string(n); }

long long Status(TRoad& road, int request)
{
    return ServerScalar(road, "SELECT status FROM stack_requests WHERE id = " + std::to_string(request));
}

bool StatusBecomes(TRoad& road, int request, long long status)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>&) { return Status(road, request) == status; });
}

// Options > ASR Options > Scan at the location; the window opens on the
// item field, its pages named for the place.
void OpenScanWindow(TRoad& road, const std::string& location, const std::string& firstPage)
{
    ASSERT_TRUE(AtLocation(road, location)) << Shown(road);
    MainMenuEntry(road, "o", "&ASR Options");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, "Scan");
    ASSERT_TRUE(WaitForFocus(road, kScanWindow, "BarcodeEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.ends_with(" - " + location))
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text == firstPage) return true;
        return false;
    })) << Shown(road);
}

void ScanBarcode(TRoad& road, const std::string& barcode)
{
    road.Type(barcode);
    road.Keys("Return");
}

// Ctrl+Tab until the page is current.
void TurnTo(TRoad& road, const std::string& page)
{
    const auto current = [&] {
        const auto active = road.ActiveWindow();
        for (const auto& t : active ? active->Texts : std::vector<test_support::TShownText>{})
            if (t.Kind == "current-tab" && t.Text == page) return true;
        return false;
    };
    for (int i = 0; i < 4 && !current(); ++i) {
        road.Keys("ctrl+Tab");
        road.WaitUntil([&](const std::vector<TShownWindow>&) { return current(); }, 2000);
    }
    ASSERT_TRUE(current()) << Shown(road);
}

TEST(StackScanRoad, RequestedItemsGoFromTheStacksToReadersAndBackByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "sam", "shelves")) << road.Why() << Shown(road);

    // The closed stacks: 5201's copy leaves for Reading Room North.
    ChangeLocation(road, "Main Library", "Main Closed Stacks");
    if (HasFatalFailure()) return;
    OpenScanWindow(road, "Main Closed Stacks", "Dispatch from Stacks");
    if (HasFatalFailure()) return;
    ScanBarcode(road, Copy(1));
    ASSERT_TRUE(road.WaitForShown(kScanWindow, "Reading Room North")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM stack_events WHERE request = 5201 AND type = 7"), 1);

    // The way station: 5202's copy passes on.
    ChangeLocation(road, "Main Closed Stacks", "Courtyard Way Station");
    if (HasFatalFailure()) return;
    OpenScanWindow(road, "Courtyard Way Station", "To Reading Room");
    if (HasFatalFailure()) return;
    ScanBarcode(road, Copy(2));
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM stack_events WHERE request = 5202 AND type = 8") == 1;
    })) << Shown(road);

    // The reading room: 5203's copy arrives for Otto Sextant (P0108).
    ChangeLocation(road, "Courtyard Way Station", "Reading Room North");
    if (HasFatalFailure()) return;
    OpenScanWindow(road, "Reading Room North", "Receive from Stacks");
    if (HasFatalFailure()) return;
    ScanBarcode(road, Copy(3));
    ASSERT_TRUE(StatusBecomes(road, 5203, 5)) << Shown(road);

    // Issue to Reader: everything waiting for him, with Scan All.
    TurnTo(road, "Issue to Reader");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, kScanWindow, "PatronBarcodeEdit")) << Shown(road);
    road.Type("P0108");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kScanWindow, "BarcodeEdit")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kScanWindow, "Sextant")) << road.Why() << Shown(road);
    FocusControl(road, "ScanAllButton");
    if (HasFatalFailure()) return;
    road.Keys("space");
    // The copy just received waits for him too: three go out.
    ASSERT_TRUE(StatusBecomes(road, 5203, 3) && StatusBecomes(road, 5204, 3) && StatusBecomes(road, 5205, 3))
        << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kScanWindow, Copy(5))) << road.Why() << Shown(road);

    // Receive from Reader: Mira Lantern (P0107) brings one of her three;
    // all come back, two retained, the last returned with Escape.
    TurnTo(road, "Receive from Reader");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, kScanWindow, "BarcodeEdit")) << Shown(road);
    ScanBarcode(road, Copy(6));
    ASSERT_TRUE(road.WaitForShown("Confirm", "This patron has 2 other item(s) currently issued to them."))
        << road.Why() << Shown(road);
    road.Keys("Return");
    for (const char* key : {"Return", "Return", "Escape"}) {
        ASSERT_TRUE(road.WaitForShown("ASR Receive From Requestor", "Do you wish to retain, renew, or return to stacks?"))
            << road.Why() << Shown(road);
        ASSERT_TRUE(WaitForFocus(road, "ASR Receive From Requestor", "RetainButton")) << Shown(road);
        const long long back = ServerScalar(
            road, "SELECT COUNT(*) FROM stack_events WHERE request IN (5206, 5207, 5208) AND type IN (13, 15)");
        road.Keys(key);
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
            return ServerScalar(road, "SELECT COUNT(*) FROM stack_events WHERE request IN (5206, 5207, 5208)"
                                      " AND type IN (13, 15)") == back + 1;
        })) << Shown(road);
    }
    ASSERT_TRUE(WaitForFocus(road, kScanWindow, "BarcodeEdit")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM stack_requests WHERE id IN (5206, 5207, 5208) AND status = 5"),
              2);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM stack_requests WHERE id IN (5206, 5207, 5208) AND status = 10"),
              1);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
