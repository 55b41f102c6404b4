// A vendor's EDIFACT exchange on the real programs by keyboard: alice opens
// vendor 241, Kestrel EDI Books, from the search window's "Vendor ID", edits
// it and presses "Configure" on its EDIFACT page; in "Configure EDIFACT" she
// switches on "Download Invoices", names its sub-directory and schedules it
// every two hours, closes with OK and saves the vendor: the server holds the
// invoice job's scheduler record for the vendor. The same vendor's MARC order
// mappings and load options, saved by keys, are what the stand-in loads its
// MARC order file by.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// Back in the vendor window once the dialog closed: Save, and the vendor shows.
void SaveTheVendor(TRoad& road)
{
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return w.Caption.rfind("Edit Vendor - ID 241", 0) == 0;
        return false;
    })) << road.Why() << Shown(road);
    FocusControl(road, "SaveButton");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID 241")) << road.Why() << Shown(road);
}

// Vendor 241 from the search, edited, "Configure" on its EDIFACT page.
void OpenConfigureEdifact(TRoad& road)
{
    OpenVendorFromSearch(road, "241");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 241", "PrimaryNameEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab ctrl+Tab");
    FocusControl(road, "ConfigureButton");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "InvoiceSwitch")) << road.Why() << Shown(road);
}

TEST(ConfigureEdifactRoad, AnExchangeSwitchedOnScheduledAndSavedByKeys)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    OpenConfigureEdifact(road);
    if (HasFatalFailure()) return;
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
    SaveTheVendor(road);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(road.WaitUntil([&road](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM schedulers WHERE program = 'Murbel.exe' AND vendor = 241") == 1;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The vendor's MARC orders by keys: "Download MARC Orders" on, the order
// number mapped to 961 $i on "MARC Orders", a duplicate test typed into the
// load options, OK and Save; then "Download" on the tracker's MARC tab has
// the stand-in load the vendor's file into orders by those numbers.
TEST(ConfigureEdifactRoad, MARCOrderMappingsSavedAndTheVendorsFileLoadsByThem)
{
    TRoad road(Programs());
    road.ServerOptions = {"--run-edi-jobs"};
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    OpenConfigureEdifact(road);
    if (HasFatalFailure()) return;
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "MARCOrderSwitch")) << road.Why() << Shown(road);
    road.Keys("space ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Configure EDIFACT", "PONumberTagEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("961");
    road.Keys("Tab ctrl+a");
    road.Type("i");
    FocusControl(road, "OptionsButton");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "MARC Orders Load Options", "LoadOptionsFileCheckBox")) << road.Why() << Shown(road);
    // Past the file controls (disabled), "Duplicate Tests", "Merges" and "Character Set:".
    road.Keys("Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "MARC Orders Load Options", "OtherOptionsEdit")) << road.Why() << Shown(road);
    road.Type("-x020{1}");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Configure EDIFACT", "-x020{1}")) << road.Why() << Shown(road);
    FocusControl(road, "OKButton");
    road.Keys("space");
    SaveTheVendor(road);
    if (HasFatalFailure()) return;

    // The vendor's file waits in its folder; the tracker's Download has it loaded.
    namespace fs = std::filesystem;
    const fs::path incoming = fs::path(road.ServerData()) / "edi" / "in" / "241";
    fs::create_directories(incoming);
    fs::copy_file(fs::path(HALVEX_SOURCE_DIR) / "server" / "demo" / "edi" / "marc-orders-111.mrc",
                  incoming / "marc-orders.mrc");
    FocusControl(road, "CloseButton");
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("View Vendor - ID 241", 0) == 0) return false;
        return true;
    })) << Shown(road);
    MainMenuEntry(road, "a", "EDIFACT Tracker");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Request", "VendorCombo")) << road.Why() << Shown(road);
    ASSERT_TRUE(ChooseEdifactVendor(road, "Kestrel EDI Books")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Kestrel EDI Books", "InvoiceTree")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab ctrl+Tab ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Kestrel EDI Books", "MARCOrdersTree")) << road.Why() << Shown(road);
    FocusControl(road, "DownloadButton");
    road.Keys("space");
    EXPECT_TRUE(road.WaitForShown("EDIFACT Tracker - Kestrel EDI Books", "ZEN-12")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM orders WHERE number IN ('ZEN-5', 'ZEN-10', 'ZEN-12')"), 3);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
