// The receiving report on the real programs by keyboard: alice opens
// Acquisitions > Invoices > "Update...", types a demo invoice's number with
// the vendor "None", and Enter opens the invoice; Tab to "Receipt Report"
// and Space show the Print window, whose OK (Enter) prints the report, a
// table line per invoice line, into the user's PDF; Escape closes the
// invoice again.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// Drives the real server and client by keys alone and judges the result by the printed PDF, read
// back as text. Each key waits for the window or focus it needs, since a key sent too early would
// land in the wrong control.
TEST(ReceivingReportRoad, AnInvoicesReceivingReportIsPrintedByKeyboard)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    // Checked before anything starts, so a skipped run launches neither server nor client.
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/report.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    {
        // The printer must be in the settings before StartClient, because the client opens them
        // from this folder; OK in the Print window then writes to the PDF path.
        std::filesystem::create_directories(road.ConfigFolder());
        mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
        TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    }
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Update...");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7003");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "VendorCombo")) << Shown(road);
    road.Type("None");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Invoice", "AB/100-2")) << road.Why() << Shown(road);

    // At most 40 Tabs, each waiting up to two seconds for the focus to move, so a slow window is
    // not tabbed past the button. A timeout here is not a failure by itself; the assertion after
    // the loop decides.
    for (int i = 0; i < 40; ++i) {
        const auto active = road.ActiveWindow();
        if (active && active->Focus == "ReceiptReportButton") break;
        const std::string before = active ? active->Focus : std::string();
        road.Keys("Tab");
        road.WaitUntil(
            [&](const std::vector<TShownWindow>&) {
                const auto now = road.ActiveWindow();
                return now && now->Focus != before;
            },
            2000);
    }
    ASSERT_EQ(road.ActiveWindow() ? road.ActiveWindow()->Focus : "", "ReceiptReportButton") << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    // The file can exist before its content is complete, so the PDF is read again on each look
    // until the awaited text is in it. The last look leaves lines and text filled for the checks
    // below.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("ACCTG") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    EXPECT_NE(text.find("Receiving Report"), std::string::npos) << text;
    int comments = 0;
    // Adds one per matching line, however often the word occurs in it.
    for (const std::string& line : lines) comments += line.find("Comments:") != std::string::npos;
    EXPECT_EQ(comments, 3) << text;
    // Escape must reach the invoice window, so the focus has to be back on its button first.
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice", "ReceiptReportButton")) << Shown(road);

    road.Keys("Escape");
    // The prefix also matches "Update Invoice Request", so that window must be gone too.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Update Invoice", 0) == 0) return false;
        return true;
    })) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
