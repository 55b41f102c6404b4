// What a receipt prints, on the real programs by keyboard, into the user's
// PDF: alice opens Acquisitions > Receipts > "View..." of a demo order with
// received copies, Tab to "Print All" and Space show the Print window, whose
// OK (Enter) prints the copies' receipt slips; and Invoices > "Update..." of
// a demo invoice with the vendor "None", Tab to "Receipt Report" and Space,
// then Enter in the Print window, print its receiving report, a table line
// per invoice line. Cancel (Alt+C) and Escape close the windows again.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The programs started with the user's printer a PDF file, alice logged in.
bool StartPrintingInto(TRoad& road, const std::string& pdf)
{
    if (!road.StartServer()) return false;
    PrintToFile(road, pdf);
    return road.StartClient() && LogIn(road);
}

// The PDF's text once it holds the text.
bool PrintedWith(TRoad& road, const std::string& pdf, const std::string& pdftotext, const std::string& wanted,
                 std::vector<std::string>& lines, std::string& text)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find(wanted) != std::string::npos;
    });
}

TEST(ReceiptOutputRoad, ASavedReceiptsSlipsArePrintedByKeyboard)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/slips.pdf";
    ASSERT_TRUE(StartPrintingInto(road, pdf)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Receipts");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type("AB/D-04");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Receipts", "A Field Guide to Lichens")) << road.Why() << Shown(road);
    TabUntilFocus(road, "PrintAllButton");
    ASSERT_EQ(road.ActiveWindow() ? road.ActiveWindow()->Focus : "", "PrintAllButton") << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(PrintedWith(road, pdf, pdftotext, "A Field Guide to Lichens", lines, text))
        << road.Why() << Shown(road) << text;
    EXPECT_NE(text.find("Received:"), std::string::npos) << text;
    EXPECT_NE(text.find("AB/D-04"), std::string::npos) << text;
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "PrintAllButton")) << Shown(road);
    road.Keys("alt+c");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Receipts", 0) == 0) return false;
        return true;
    })) << Shown(road);
}

TEST(ReceiptOutputRoad, AnInvoicesReceivingReportIsPrintedByKeyboard)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/report.pdf";
    ASSERT_TRUE(StartPrintingInto(road, pdf)) << road.Why() << "\n" << Shown(road);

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

    TabUntilFocus(road, "ReceiptReportButton");
    ASSERT_EQ(road.ActiveWindow() ? road.ActiveWindow()->Focus : "", "ReceiptReportButton") << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(PrintedWith(road, pdf, pdftotext, "ACCTG", lines, text)) << road.Why() << Shown(road) << text;
    EXPECT_NE(text.find("Receiving Report"), std::string::npos) << text;
    int comments = 0;
    for (const std::string& line : lines) comments += line.find("Comments:") != std::string::npos;
    EXPECT_EQ(comments, 3) << text;
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice", "ReceiptReportButton")) << Shown(road);

    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Update Invoice", 0) == 0) return false;
        return true;
    })) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
