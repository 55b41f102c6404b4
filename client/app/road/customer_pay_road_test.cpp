// The customer pay road on the real programs by keyboard, as dora (the
// customer database mode): Vouchers > "New..." for the shipper Harbour
// Freight Forwarding opens "Select Invoices for Payment - Qel"; its alert
// note is shown, the euro invoices chosen and INV-7530 put on a draft
// voucher that is saved. "Update..." opens it again: it goes through ready
// and approved to paid with its total in US dollars, is saved, and its
// voucher letter printed from the ODF templates through a stand-in soffice
// into the user's PDF printer. "View..." shows the paid voucher's shipment
// lines in "Voucher Invoice Information".

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool CustomerCaptionShown(const std::vector<TShownWindow>& windows, const std::string& start)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(start, 0) == 0) return true;
    return false;
}

// A status chosen from the open list: the list opened, `moves` taken, Enter.
void CustomerChooseStatus(TRoad& road, const std::string& moves)
{
    road.Keys("alt+Down");
    road.Keys(moves);
    road.Keys("Return");
}

class CustomerPayRoad : public ::testing::Test {
protected:
    TRoad road{Programs()};
    // soffice stood in for on the client's PATH while the test runs.
    wordproc_testing::TFakePrograms fakes{road.Folder()};
};

TEST_F(CustomerPayRoad, AShipperIsPaidTheVoucherApprovedInDollarsItsLetterPrintedAndItsLinesViewed)
{
    const std::string pdf = road.Folder() + "/letter.pdf";
    fakes.Office();
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&New...");
    ASSERT_TRUE(WaitForFocus(road, "Create Voucher Request", "VendorCombo")) << road.Why() << Shown(road);
    for (int i = 0; i < 80 && !ActiveControlShows(road, "VendorCombo", "Harbour Freight Forwarding", 300); ++i)
        road.Keys("Down");
    ASSERT_TRUE(ActiveControlShows(road, "VendorCombo", "Harbour Freight Forwarding")) << Shown(road);
    road.Keys("Return");
    // The vendor's alert, then the new voucher's id.
    ASSERT_TRUE(road.WaitForShown("Messages", "Shipments are billed in euros.")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "VoucherEdit")) << road.Why() << Shown(road);
    road.Type("V-8536");
    ASSERT_TRUE(TabUntilFocus(road, "CurrencyCombo")) << Shown(road);
    road.Keys("Down Down");
    ASSERT_TRUE(ActiveControlShows(road, "CurrencyCombo", "EUR")) << Shown(road);
    // The invoice list is the control before "Add To Voucher".
    ASSERT_TRUE(TabUntilFocus(road, "AddToVoucherBtn")) << Shown(road);
    road.Keys("shift+Tab");
    road.Keys("Down Up");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "AddToVoucherBtn")) << Shown(road);
    road.Keys("space");
    // The voucher's list takes it (its row after the button), paid in full.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows) {
            if (!w.Active) continue;
            bool afterButton = false;
            for (const auto& text : w.Texts) {
                if (text.Control == "AddToVoucherBtn") afterButton = true;
                if (afterButton && text.Text.rfind("INV-7530\t", 0) == 0) return true;
            }
        }
        return false;
    })) << road.Why() << Shown(road);
    // Draft, six down the list.
    ASSERT_TRUE(TabUntilFocus(road, "StatusCombo", "shift+Tab")) << Shown(road);
    CustomerChooseStatus(road, "Down Down Down Down Down");
    ASSERT_TRUE(ActiveControlShows(road, "StatusCombo", "Draft")) << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The voucher was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CustomerCaptionShown(windows, "Select Invoices for Payment");
    })) << Shown(road);

    // "Update...": ready, approved, paid, the total in dollars, saved.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "Update...");
    ASSERT_TRUE(WaitForFocus(road, "", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8536");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Messages", "Shipments are billed in euros.")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Select Invoices for Payment", "INV-7530")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "StatusCombo")) << Shown(road);
    CustomerChooseStatus(road, "Down");
    ASSERT_TRUE(ActiveControlShows(road, "StatusCombo", "Ready for Approval")) << Shown(road);
    CustomerChooseStatus(road, "Up Up Up");
    ASSERT_TRUE(ActiveControlShows(road, "StatusCombo", "Sent to Payer")) << Shown(road);
    CustomerChooseStatus(road, "Down");
    ASSERT_TRUE(ActiveControlShows(road, "StatusCombo", "Paid")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "TotalInUSDEdit")) << Shown(road);
    road.Type("1300.00");
    road.Keys("Tab");
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("Information", "The voucher was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "Print Voucher Letter?")) << road.Why() << Shown(road);
    road.Keys("alt+y");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return std::filesystem::exists(pdf); }))
        << road.Why() << Shown(road);
    ASSERT_TRUE(std::filesystem::exists(fakes.Log() + "/converted.odt"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CustomerCaptionShown(windows, "Select Invoices for Payment");
    })) << Shown(road);

    // "View...": the paid voucher's shipment lines.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View Voucher Request", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8536");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7530")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "InvoiceTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("alt+i");
    ASSERT_TRUE(road.WaitForShown("V-8536Invoice:INV-7530", "SHP-7530-A")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CustomerCaptionShown(windows, "V-8536Invoice");
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
