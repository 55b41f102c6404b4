// The EDIFACT tracker on the real programs by keyboard: alice opens
// Acquisitions > "EDIFACT Tracker", walks the chooser down to Zenith EDI
// Books and presses Enter; the tracker shows the vendor's invoices, Ctrl+Tab
// goes to "Orders", Down and Shift+Down take the two approved orders and
// Alt+U asks the server for their upload, which it stores as a one-off job.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(EdifactTrackerRoad, AVendorsTrackerAndAnUploadByKeys)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "EDIFACT Tracker");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Request", "VendorCombo")) << road.Why() << Shown(road);
    const auto chosen = [&road] {
        return road.WaitUntil(
            [](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Caption.rfind("EDIFACT Request", 0) == 0)
                        for (const auto& t : w.Texts)
                            if (t.Kind == "combo" && t.Text == "Zenith EDI Books") return true;
                return false;
            },
            500);
    };
    for (int i = 0; i < 40 && !chosen(); ++i) road.Keys("Down");
    ASSERT_TRUE(chosen()) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "InvoiceTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("EDIFACT Tracker - Zenith EDI Books", "INV-7520")) << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "OrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("EDIFACT Tracker - Zenith EDI Books", "Needs Approval")) << Shown(road);
    road.Keys("Down shift+Down");
    road.Keys("alt+u");
    EXPECT_TRUE(road.WaitUntil([&road](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM schedulers WHERE program = 'Plavo.exe' AND vendor = 111") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
