// The payment road on the real programs by keyboard: alice opens
// Acquisitions > Invoices > "&Pay...", goes Down the vendors to vendor 250 and Enter
// opens its pay list; a voucher id, Tab to the currency (Down: USD) and on
// to the list. INV-7301 is paid in full (Pay Balance), INV-7300 line by
// line in the pay invoice window (its second line, Enter for OK). Apply
// Credit on the whole payment: Apply All, then Escape cancels the edit and
// every credit is there again; opened once more, the older credit
// (CR-9300) is applied and kept with Enter. Save adds the voucher, and the
// Print window prints it into the user's PDF.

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

// The active window's texts of one control contain `part`.
bool ControlShows(TRoad& road, const std::string& control, const std::string& part,
                  int timeoutMs = test_support::kRoadWaitMs)
{
    return road.WaitUntil(
        [&](const std::vector<TShownWindow>& windows) {
            for (const TShownWindow& w : windows)
                if (w.Active)
                    for (const std::string& text : w.TextsOf(control))
                        if (text.find(part) != std::string::npos) return true;
            return false;
        },
        timeoutMs);
}

TEST(PaymentRoad, TwoInvoicesPaidOneLineByLineTheOlderCreditKeptAndTheVoucherPrinted)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/voucher.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Pay...");
    ASSERT_TRUE(WaitForFocus(road, "Create Voucher Request", "VendorCombo")) << road.Why() << Shown(road);
    // Down through the vendors (alice sees every institution's, each with
    // its institution) to Riverside Paper Books.
    ASSERT_TRUE(PressUntil(road, "Down", 80, [](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active)
                for (const std::string& text : w.TextsOf("VendorCombo"))
                    if (text.find("Riverside Paper Books") != std::string::npos) return true;
        return false;
    })) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "VoucherEdit")) << road.Why() << Shown(road);
    road.Type("V-8305");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "PayDatePicker")) << Shown(road);
    // The date's day, month and year take a Tab each.
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "AccessionNumberEdit")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "CurrencyCombo")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(ControlShows(road, "CurrencyCombo", "USD")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "PrintFileCombo")) << Shown(road);
    EXPECT_TRUE(ControlShows(road, "PrintFileCombo", "ENGprintvoucher.utf")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "PaymentSAPCombo")) << Shown(road);
    // Into the list, Down to its second row: INV-7301 paid in full.
    road.Keys("Tab");
    road.Keys("Down");
    road.Keys("alt+b");
    ASSERT_TRUE(ControlShows(road, "PaymentLabel", "12.00")) << road.Why() << Shown(road);

    // Up to INV-7300, expanded: its second line paid, Enter for OK.
    road.Keys("Up");
    road.Keys("alt+x");
    ASSERT_TRUE(road.WaitForShown("Invoice:INV-7300 - Riverside Paper Books", "RP/7300-2")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("alt+b");
    ASSERT_TRUE(ControlShows(road, "PaymentLabel", "20.00")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Select Invoices for Payment")) << road.Why() << Shown(road);
    ASSERT_TRUE(ControlShows(road, "PaymentLabel", "32.00")) << road.Why() << Shown(road);

    // Apply All, then Cancel: the credits stay whole.
    road.Keys("alt+d");
    ASSERT_TRUE(road.WaitForShown("Apply Credits to Invoices", "CR-9300")) << road.Why() << Shown(road);
    road.Keys("alt+l");
    ASSERT_TRUE(ControlShows(road, "AppliedHereLabel", "8.00")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("Select Invoices for Payment")) << road.Why() << Shown(road);
    ASSERT_TRUE(ControlShows(road, "CreditsLabel", "0.00")) << Shown(road);

    // Again: all 8.00 there to apply; the older credit, CR-9300, is kept.
    road.Keys("alt+d");
    ASSERT_TRUE(road.WaitForShown("Apply Credits to Invoices", "CR-9300")) << road.Why() << Shown(road);
    ASSERT_TRUE(ControlShows(road, "CreditBalanceLabel", "8.00")) << road.Why() << Shown(road);
    road.Keys("Down Up");
    road.Keys("alt+a");
    ASSERT_TRUE(ControlShows(road, "AppliedHereLabel", "5.00")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Select Invoices for Payment")) << road.Why() << Shown(road);
    ASSERT_TRUE(ControlShows(road, "CreditsLabel", "5.00")) << road.Why() << Shown(road);

    // Saved, and printed through the Print window into the PDF.
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The voucher was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("V-8305") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    EXPECT_NE(text.find("INV-7300"), std::string::npos) << text;
    EXPECT_NE(text.find("INV-7301"), std::string::npos) << text;
    // The older credit used whole, the newer one not at all, so not on the
    // voucher: the cancelled Apply All left nothing behind.
    const auto lineOf = [&lines](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string();
    };
    const std::string older = lineOf("CR-9300");
    const size_t amount = older.find("$5.00");
    ASSERT_NE(amount, std::string::npos) << text;
    EXPECT_NE(older.find("$5.00", amount + 1), std::string::npos) << text;
    EXPECT_EQ(lineOf("CR-9301"), "") << text;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
