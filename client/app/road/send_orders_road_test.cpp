// Sending orders on the real programs by keyboard. alice opens
// Acquisitions > Orders > "&Send Orders...", Down twice to "By Vendor", Tab
// to the vendor, types the paper vendor and Enter sends: the summary prints
// its order into the user's PDF through the Print window, and OK marks it
// ordered. The e-mail vendor's two orders go out as one message from the
// E-mail Records window, addressed to the vendor's order address. Report
// lists the other e-mail vendor's order; Select All and Transmit hand it to
// the summary. Search By Vendor lists a vendor's orders and opens one.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool SendRoadContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Orders > "&Send Orders...", "By Vendor", the vendor typed.
void ChooseVendor(TRoad& road, const std::string& vendor)
{
    MainMenuEntry(road, "a", "&Orders");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Send Orders...");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("Send Orders", "All Outstanding")) << road.Why() << Shown(road);
    // The keys start on the first choice.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        const auto active = road.ActiveWindow();
        return active && active->Caption.rfind("Send Orders", 0) == 0;
    })) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Send Orders", "(x) Single Order")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Send Orders", "(x) By Vendor")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Send Orders", "VendorCombo")) << Shown(road);
    road.Type(vendor);
}

// OK in the summary and the message that the orders are marked.
void ConfirmSummary(TRoad& road)
{
    ASSERT_TRUE(road.WaitForShown("Send Orders Summary", "All orders have been sent.")) << road.Why() << Shown(road);
    FocusControl(road, "OkBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "All successfully transmitted orders set to 'ordered'.")) << road.Why()
                                                                                                 << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption == "Send Orders Summary") return false;
        return true;
    })) << Shown(road);
}

TEST(SendOrdersRoad, APaperVendorsOrderIsPrintedAnEmailVendorsMailedAndBothMarkedOrdered)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/orders.pdf";
    const std::string mailed = road.Folder() + "/mailed";
    mail_test::WriteFakeXdgEmail(road.Folder() + "/bin");
    const char* path = std::getenv("PATH");
    mail_test::TEnvironment fakeMail("PATH", road.Folder() + "/bin:" + (path ? path : "/usr/bin:/bin"));
    mail_test::TEnvironment mailOut("HALVEX_FAKE_MAIL_OUT", mailed);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    STEP(ChooseVendor(road, "Paper Lane Books"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("SO-5403") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    EXPECT_NE(text.find("Paper Order"), std::string::npos) << text;
    STEP(ConfirmSummary(road));
    EXPECT_EQ(ServerScalar(road, "SELECT states FROM orders WHERE id = 5403"), 0);

    STEP(ChooseVendor(road, "Quayside Mail Books"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("E-mail Records", "orders@quayside-mail.example")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return SendRoadContains(mail_test::FakeXdgArguments(mailed), "orders@quayside-mail.example");
    })) << road.Why() << Shown(road);
    const std::vector<std::string> arguments = mail_test::FakeXdgArguments(mailed);
    EXPECT_TRUE(SendRoadContains(arguments, "Mail Order One"));
    EXPECT_TRUE(SendRoadContains(arguments, "Mail Order Two"));
    STEP(ConfirmSummary(road));
    EXPECT_EQ(ServerScalar(road, "SELECT states FROM orders WHERE id = 5400"), 0);
    EXPECT_EQ(ServerScalar(road, "SELECT states FROM orders WHERE id = 5401"), 0);

    // Report: the entry listed and picked, then transmitted.
    STEP(ChooseVendor(road, "Lakeside Mail Books"));
    road.Keys("alt+r");
    ASSERT_TRUE(road.WaitForShown("Report Order Summary", "SO-5402")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "SelectAllButton"));
    road.Keys("Return");
    STEP(FocusControl(road, "TransmitButton"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("E-mail Records", "books@lakeside-mail.example")) << road.Why() << Shown(road);
    road.Keys("Return");
    STEP(ConfirmSummary(road));
    EXPECT_EQ(ServerScalar(road, "SELECT states FROM orders WHERE id = 5402"), 0);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// Orders > "Search By Vendor": the vendor typed, Enter searches; in the
// list Down to the second order and Enter opens it.
TEST(SendOrdersRoad, AVendorsOrdersAreListedAndOneIsOpened)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    STEP(MainMenuEntry(road, "a", "&Orders"));
    STEP(RunOpenMenuEntry(road, "Search By Vendor"));
    ASSERT_TRUE(WaitForFocus(road, "PO By Vendor Request Form", "VendorCombo")) << road.Why() << Shown(road);
    road.Type("Paper Lane Books");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("PO By Vendor - Paper Lane Books", "AB/SO-5405")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "PO By Vendor - Paper Lane Books", "POSearchRecordTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("Return");
    // Ordered only: the order opens to be viewed.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("View Order", 0) == 0) return true;
        return false;
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.WaitForShown("View Order", "Sent Before")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
