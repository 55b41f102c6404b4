// The voucher road on the real programs by keyboard: alice opens
// Acquisitions > Vouchers > "New...", clears "Create From Available
// Invoices" and pays Demo Books Ltd straight from two accounts in "Voucher
// Without Invoices"; the saved voucher is printed into the user's PDF.
// "Search Vouchers" finds it by its id and Enter opens it. "View..." shows
// V-8401 with its invoice, the invoice's lines and the applied credits.
// "Update..." and "Delete..." are on the menu in the customer database mode
// only: dora deletes the pending V-8403 with a reason, and the approved
// V-8402 is refused and its window closed.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/voucher_steps.h"
#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool VoucherCaptionShown(const std::vector<TShownWindow>& windows, const std::string& start)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(start, 0) == 0) return true;
    return false;
}

TEST(VoucherRoad, AVendorIsPaidFromTwoAccountsTheVoucherFoundAndAnotherViewedWithItsParts)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/voucher.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    // Vouchers > "New...": the vendor, the box cleared, Enter.
    STEP(ChooseDemoBooksForANewVoucher(road));
    ASSERT_EQ(road.ActiveWindow()->TextsOf("VendorCombo", "edit"), std::vector<std::string>{"(HCL) Demo Books Ltd"})
        << Shown(road);
    STEP(PayV8414FromTwoAccountsUpToItsPrint(road));
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("V-8414") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "Voucher Without Invoices");
    })) << Shown(road);

    // "Search Vouchers": the voucher id, Enter, Down, Enter.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "Search Vouchers");
    ASSERT_TRUE(WaitForFocus(road, "Voucher Search", "VoucherIdEdit")) << road.Why() << Shown(road);
    road.Type("V-8414");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Voucher Search", "VoucherTree")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher Without Invoices", "V-8414")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "Display Voucher Without Invoices");
    })) << Shown(road);
    road.Keys("Escape");

    // "View...": V-8401, its invoice expanded and its credits.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View Voucher Request", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8401");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7401")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "InvoiceTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("alt+i");
    ASSERT_TRUE(road.WaitForShown("V-8401Invoice: INV-7401", "120-3")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "V-8401Invoice");
    })) << Shown(road);
    road.Keys("alt+c");
    ASSERT_TRUE(road.WaitForShown("Voucher Credits List", "CR-9001")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(WaitForFocus(road, "Display Voucher", "InvoiceTree")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "Display Voucher");
    })) << Shown(road);

    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(VoucherRoad, InTheCustomerModeAPendingVoucherIsDeletedWithAReasonAndAnApprovedOneIsNot)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "Delete...");
    ASSERT_TRUE(WaitForFocus(road, "Delete Voucher", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8403");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7403")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "Pending")) << road.Why() << Shown(road);
    road.Keys("alt+d");
    ASSERT_TRUE(road.WaitForShown("", "Do you really want to delete this voucher?")) << road.Why() << Shown(road);
    road.Keys("alt+y");
    ASSERT_TRUE(WaitForFocus(road, "Deletion Reason", "DeleteReasonCombo")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "Voucher Deleted")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "Display Voucher");
    })) << Shown(road);
    // Gone from the server.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View Voucher Request", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8403");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "no records were found")) << road.Why() << Shown(road);
    road.Keys("Return");
    road.Keys("Escape");

    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "Delete...");
    ASSERT_TRUE(WaitForFocus(road, "Delete Voucher", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8402");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7402")) << road.Why() << Shown(road);
    road.Keys("alt+d");
    ASSERT_TRUE(road.WaitForShown("", "Cannot delete a voucher with a status of Approved, Sent to Payer or Paid."))
        << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(TabUntilFocus(road, "OKBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !VoucherCaptionShown(windows, "Display Voucher");
    })) << Shown(road);
    // Released on closing: opened for deletion again, it comes.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "Delete...");
    ASSERT_TRUE(WaitForFocus(road, "Delete Voucher", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8402");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7402")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
