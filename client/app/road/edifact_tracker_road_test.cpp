// The EDIFACT tracker on the real programs by keyboard: alice opens
// Acquisitions > "EDIFACT Tracker", walks the chooser down to Zenith EDI
// Books and presses Enter; the tracker shows the vendor's invoices, Ctrl+Tab
// goes to "Orders", Down and Shift+Down take the two approved orders and
// Alt+U asks the server for their upload; the server, running its EDI jobs
// as they come, stores them in an ORDERS interchange and the two leave the
// refreshed list. Two Ctrl+Tabs on, "Download" on the MARC tab has the
// vendor's MARC order file loaded into orders, whose entries arrive.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(EdifactTrackerRoad, AVendorsTrackerAndAnUploadByKeys)
{
    TRoad road(Programs());
    road.ServerOptions = {"--run-edi-jobs"};
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "EDIFACT Tracker");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Request", "VendorCombo")) << road.Why() << Shown(road);
    ASSERT_TRUE(ChooseEdifactVendor(road, "Zenith EDI Books")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "InvoiceTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("EDIFACT Tracker - Zenith EDI Books", "INV-7520")) << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "OrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("EDIFACT Tracker - Zenith EDI Books", "Needs Approval")) << Shown(road);
    road.Keys("Down shift+Down");
    road.Keys("alt+u");
    // The job ran as it was stored: gone from the schedule, its orders from the list.
    const auto shows = [](const std::vector<test_support::TShownWindow>& windows, const std::string& order) {
        for (const auto& w : windows)
            if (w.Caption == "EDIFACT Tracker - Zenith EDI Books")
                for (const auto& t : w.Texts)
                    if (t.Kind.find("item") != std::string::npos && t.Text.rfind(order + " |", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(road.WaitUntil([&shows](const std::vector<test_support::TShownWindow>& windows) {
        return !shows(windows, "5660") && !shows(windows, "5661") && shows(windows, "5662");
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM schedulers WHERE program = 'Plavo.exe' AND vendor = 111"), 0);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM edi_tracker WHERE schema = 20 AND vendor = 111"), 2);

    // The vendor's MARC order file waits in its folder; Download has it loaded.
    namespace fs = std::filesystem;
    const fs::path incoming = fs::path(road.ServerData()) / "edi" / "in" / "111";
    fs::create_directories(incoming);
    fs::copy_file(fs::path(HALVEX_SOURCE_DIR) / "server" / "demo" / "edi" / "marc-orders-111.mrc",
                  incoming / "marc-orders-111.mrc");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "PrintOrdersTree")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "MARCOrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "DownloadButton")) << Shown(road);
    road.Keys("space");
    EXPECT_TRUE(road.WaitUntil([&shows](const std::vector<test_support::TShownWindow>& windows) {
        return shows(windows, "ZEN-M1") && shows(windows, "ZEN-M2");
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM orders WHERE number IN ('ZEN-M1', 'ZEN-M2')"), 2);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The user's printer a PDF file; alice logged in, Zenith EDI Books' tracker
// opened from the menu on its invoices.
void OpenTrackerPrintingTo(TRoad& road, const std::string& pdf)
{
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    MenuEntry(road, "a", "EDIFACT Tracker");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Request", "VendorCombo")) << road.Why() << Shown(road);
    ASSERT_TRUE(ChooseEdifactVendor(road, "Zenith EDI Books")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "InvoiceTree")) << road.Why() << Shown(road);
}

// The order print queue by keyboard, the user's printer a PDF file: on
// "Print Orders" Down, Shift+Down and "Print" print the queued order (the
// other is gone from the desk) and Enter in the Print window; the printed
// order leaves the queue, the missing one stays.
TEST(EdifactTrackerRoad, TheQueuedOrdersArePrintedByKeys)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/letters.pdf";
    OpenTrackerPrintingTo(road, pdf);
    if (HasFatalFailure()) return;
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "OrdersTree")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "EDIFACT Tracker - Zenith EDI Books", "PrintOrdersTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("EDIFACT Tracker - Zenith EDI Books", "ED-5022")) << Shown(road);
    road.Keys("Down shift+Down");
    ASSERT_TRUE(TabUntilFocus(road, "PrintButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("ED-5022") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    EXPECT_TRUE(road.WaitUntil([&road](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM edi_tracker WHERE schema = 22 AND vendor = 111") == 1;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM edi_tracker WHERE schema = 22 AND vendor = 111 AND fields LIKE '%5669%'"), 1);

    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The claim print queue by keyboard: six Ctrl+Tabs to "Claims Print", Down
// on the queued claim and Alt+P; Enter in the Print window prints the
// vendor's claim letter, and Enter on "Did all letters print OK?" (Yes)
// marks the claim sent, which takes it off the queue.
TEST(EdifactTrackerRoad, TheQueuedClaimIsPrintedAndMarkedSentByKeys)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/claims.pdf";
    OpenTrackerPrintingTo(road, pdf);
    if (HasFatalFailure()) return;
    const std::string tracker = "EDIFACT Tracker - Zenith EDI Books";
    road.Keys("ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, tracker, "ClaimPrintTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(tracker, "Zenith Quarterly v.4 no.3")) << Shown(road);
    road.Keys("Down");
    road.Keys("alt+p");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Confirm",
                                  "Letters To 1 vendors were queued for printing. Did all letters print OK?"))
        << road.Why() << Shown(road);
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("Zenith Quarterly") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    // The letter to the vendor's address, the claimed issue in its row.
    EXPECT_NE(text.find("Zenith House"), std::string::npos) << text;
    EXPECT_NE(text.find("v.4 no.3"), std::string::npos) << text;
    road.Keys("Return");
    EXPECT_TRUE(road.WaitUntil([&road](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM edi_tracker WHERE schema = 29 AND vendor = 111") == 0;
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND id = 9103"), 3);
    EXPECT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption == tracker) return !w.Shows("Zenith Quarterly v.4 no.3");
        return false;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
