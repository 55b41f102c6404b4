// Letters printed through the real programs to a private CUPS queue, each
// read back from the PDF the queue printed: alice's paper order sent from
// Acquisitions > Orders > "Send Orders..." by vendor through the Print
// window; the claim waiting to be printed for Claims Test Supply, from
// Acquisitions > Serials > "Transmit Claims"; a voucher paying Demo Books
// Ltd from two accounts, printed once saved; the voucher letter of dora's
// paid voucher to Harbour Freight Forwarding, filled from its ODF templates
// and turned into PDF by the real soffice; wren's reminder letter to a new publisher from Zun, filled from
// its ODF template and turned into PDF by the real soffice.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/letter_road_support.h"
#include "client/app/road/real_print_support.h"
#include "client/app/road/voucher_steps.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;


class PrintLettersRoad : public RealPrintRoad {
protected:
    TRoad road{Programs()};
};

TEST_F(PrintLettersRoad, APaperVendorsPurchaseOrderComesOutOfTheQueue)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    STEP(MainMenuEntry(road, "a", "&Orders"));
    STEP(RunOpenMenuEntry(road, "&Send Orders..."));
    ASSERT_TRUE(road.WaitForShown("Send Orders", "All Outstanding")) << road.Why() << Shown(road);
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
    road.Type("Paper Lane Books");
    road.Keys("Return");
    // No printer chosen: the system's default printer, the queue.
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road);
    const std::vector<std::string> page = cups.JobText(0);
    // The vendor's address, the order, its line with the quantity, and where it goes.
    for (const char* line : {"Purchase Order", "Paper Lane Books", "Orders, 3 Paper Lane", "Millbrook 33300",
                             "Order:AB/SO-5403, Order Type Monograph", "Ship To:"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    const std::vector<std::string> lines = LinesWith(page, "Paper Order");
    ASSERT_EQ(lines.size(), 1u) << Joined(page);
    EXPECT_EQ(lines[0].rfind("1 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("Quill, Ada"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" 2 "), std::string::npos) << lines[0];
    EXPECT_EQ(cups.Jobs().size(), 1u);
    ASSERT_TRUE(road.WaitForShown("Send Orders Summary", "All orders have been sent.")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST_F(PrintLettersRoad, AClaimLetterToTheVendorComesOutOfTheQueue)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    road.Keys("alt+a");
    STEP(RunOpenMenuEntry(road, "S&erials"));
    STEP(RunOpenMenuEntry(road, "&Transmit Claims"));
    ASSERT_TRUE(road.WaitForShown("Claim Request", "All")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "TypeCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "VendorCombo")) << Shown(road);
    bool chosen = false;
    for (int i = 0; i < 40 && !chosen; ++i) {
        road.Keys("Down");
        chosen = road.WaitUntil(
            [](const std::vector<TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active)
                        for (const std::string& text : w.TextsOf("VendorCombo"))
                            if (text.find("Claims Test Supply") != std::string::npos) return true;
                return false;
            },
            1500);
    }
    ASSERT_TRUE(chosen) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Claim Request", "SendButton")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road);
    const std::vector<std::string> page = cups.JobText(0);
    // One letter to the vendor for its waiting print claim.
    ASSERT_FALSE(page.empty()) << cups.Why();
    EXPECT_EQ(page[0], "Claim") << Joined(page);
    for (const char* line : {"Claims Test Supply", "Claim:2", "Dear Sir or Madam: the following have not reached us."})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    // The claim is of the whole order: its one line is listed, with its title.
    EXPECT_EQ(LinesWith(page, "Station Eleven").size(), 1u) << Joined(page);
    EXPECT_EQ(cups.Jobs().size(), 1u);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST_F(PrintLettersRoad, AVoucherPaidFromTwoAccountsComesOutOfTheQueue)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    // Vouchers > "New...": the vendor, "Create From Available Invoices" cleared, Enter.
    STEP(ChooseDemoBooksForANewVoucher(road));
    STEP(PayV8414FromTwoAccountsUpToItsPrint(road));
    road.Keys("Return");
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road);
    const std::vector<std::string> page = cups.JobText(0);
    // Whom it pays, from which accounts, and the sum (euros, decimal comma).
    for (const char* line : {"Payment Voucher", "Voucher: V-8414", "Demo Books Ltd", "Currency: EUR", "Net Pay"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    const std::vector<std::string> general = LinesWith(page, "General Fund");
    ASSERT_EQ(general.size(), 1u) << Joined(page);
    EXPECT_NE(general[0].find("25,00 €"), std::string::npos) << general[0];
    std::vector<std::string> books;
    for (const std::string& line : page)
        if (line.rfind("Books ", 0) == 0) books.push_back(line);
    ASSERT_EQ(books.size(), 1u) << Joined(page);
    EXPECT_NE(books[0].find("15,00 €"), std::string::npos) << books[0];
    const auto net = std::find(page.begin(), page.end(), "Net Pay");
    ASSERT_NE(net, page.end()) << Joined(page);
    ASSERT_NE(net + 1, page.end()) << Joined(page);
    EXPECT_EQ(*(net + 1), "40,00 €") << Joined(page);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST_F(PrintLettersRoad, AQelVoucherLetterComesOutOfTheQueue)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    // A draft voucher for INV-7530 of Harbour Freight Forwarding, then
    // ready, approved and paid with its total in dollars.
    STEP(PayTheShippersVoucherUpToItsLetter(road));
    road.Keys("alt+y");
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road) << road.ClientLog();
    const std::vector<std::string> page = cups.JobText(0);
    // Whom it pays, the invoice it pays and the total, on one page.
    for (const char* line : {"Payment Voucher", "Voucher: V-8536", "Currency: EUR", "Harbour Freight Forwarding",
                             "Accounts, 5 Harbour Road", "Total: 1.000,00 €", "Page 1 of 1"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    const std::vector<std::string> invoice = LinesWith(page, "Invoice ID INV-7530");
    ASSERT_EQ(invoice.size(), 1u) << Joined(page);
    EXPECT_NE(invoice[0].find("1.000,00 €"), std::string::npos) << invoice[0];
    // Its quantity: the two shipments it bills, a copy each.
    EXPECT_EQ(invoice[0].find("-1"), std::string::npos) << invoice[0];
    EXPECT_NE(invoice[0].find(" 2 "), std::string::npos) << invoice[0];
    EXPECT_EQ(cups.Jobs().size(), 1u);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST_F(PrintLettersRoad, AReminderLetterToANewPublisherComesOutOfTheQueue)
{
    ASSERT_TRUE(road.StartServer()) << road.Why();
    WriteLetterMailSettings(road.ConfigFolder());
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);
    MenuEntry(road, "z", "Generate Reminder Letter for New Publisher");
    const std::string form = "Generate Letter For Missing/Incorrect Book";
    ASSERT_TRUE(WaitForFocus(road, form, "ReasonListBox")) << road.Why() << Shown(road);
    road.Keys("space Down Down space");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, form, "TitleEdit")) << Shown(road);
    road.Type("MISSING Lanterns of Spring");
    road.Keys("Tab");
    road.Type("9787020002207");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, form, "LetterRefNoEdit")) << Shown(road);
    road.Type("MB-7");
    // English and Print stay as they are.
    road.Keys("Return");
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road) << road.ClientLog();
    const std::vector<std::string> page = cups.JobText(0);
    for (const char* line : {"Your ref.: MB-7", "Title: MISSING Lanterns of Spring", "ISBN: 9787020002207",
                             "Publisher Name Discrepancy", "Missing Signature"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    EXPECT_TRUE(LinesWith(page, "ISBN Discrepancy").empty()) << Joined(page);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
