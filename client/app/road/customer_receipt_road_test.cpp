// The customer's receiving road on the real programs by keyboard: dora (the
// customer database mode) opens Acquisitions > Receipts > "Add/Update...",
// types "QR-5720" (six copies over three participants, nothing in) and
// Enter; Enter on its line opens "Line Item Receipt Information - Qel" with
// a row per participant. "Distribute" with 6 has the server give each its
// two; Save, then Alt+S on "Receipts" saves the receipt: three rows of two
// copies are then on the server.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

TEST(CustomerReceiptRoad, DoraReceivesALineForThreeParticipantsWithTheServersDistribution)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Receipts");
    RunOpenMenuEntry(road, "&Add/Update...");
    ASSERT_TRUE(WaitForFocus(road, "Add/Update Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type("QR-5720");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && (w.Caption.rfind("Receipts", 0) == 0 || w.Caption.rfind("Messages", 0) == 0)) return true;
        return false;
    })) << road.Why() << Shown(road);
    if (auto active = road.ActiveWindow(); active && active->Caption.rfind("Messages", 0) == 0) road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Receipts", "Three Participants Reader")) << Shown(road);

    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Line Item Receipt Information", "County Library")) << Shown(road);
    STEP(FocusControl(road, "DistributeBtn"));
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Line Quantity", "LineQuantityEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("6");
    road.Keys("Return");
    // The server's rows: two for each participant, six received.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Line Item Receipt Information", 0) == 0)
                for (const std::string& text : w.TextsOf("ReceivedLabel"))
                    if (text == "6") return true;
        return false;
    })) << road.Why() << Shown(road);
    STEP(FocusControl(road, "SaveBtn"));
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The receipts have been updated.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Receipts", 0) == 0) return false;
        return true;
    })) << Shown(road);

    EXPECT_EQ(ServerScalar(road, "SELECT sum(quantity) FROM receipt_copies WHERE order_id = 5720 AND line = 1"), 6);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM receipt_copies WHERE order_id = 5720 AND line = 1 AND quantity = 2"),
              3);
}

}  // namespace
}  // namespace halvex::road
