// A vendor's EDIFACT exchange on the real programs by keyboard: alice opens
// vendor 241, Kestrel EDI Books, from the search window's "Vendor ID", edits
// it and presses "Configure" on its EDIFACT page; in "Configure EDIFACT" she
// switches on "Download Invoices", names its sub-directory and schedules it
// every two hours, closes with OK and saves the vendor: the server holds the
// invoice job's scheduler record for the vendor.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(ConfigureEdifactRoad, AnExchangeSwitchedOnScheduledAndSavedByKeys)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    OpenVendorFromSearch(road, "241");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 241", "PrimaryNameEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab ctrl+Tab");
    FocusControl(road, "ConfigureButton");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "InvoiceSwitch")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Configure EDIFACT", "Kestrel EDI Books")) << Shown(road);
    road.Keys("space Tab");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "InvoiceSubDirectoryEdit")) << Shown(road);
    road.Type("kestrel");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "InvoiceScheduleButton")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Scheduler", "IntervalEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Scheduler", "Scheduling: Edifact Invoices")) << Shown(road);
    road.Type("2");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Scheduler", "UnitCombo")) << Shown(road);
    road.Keys("Down Up Return");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "InvoiceScheduleButton")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Configure EDIFACT", "Every 2 Hours")) << Shown(road);
    road.Keys("ctrl+Tab Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return w.Caption.rfind("Edit Vendor - ID 241", 0) == 0;
        return false;
    })) << road.Why() << Shown(road);
    FocusControl(road, "SaveButton");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID 241")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitUntil([&road](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM schedulers WHERE program = 'Murbel.exe' AND vendor = 241") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
