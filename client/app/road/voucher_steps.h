// The voucher roads' shared steps: a voucher without invoices for Demo
// Books Ltd from two accounts, and the shipper Harbour Freight Forwarding
// paid as dora, each up to its print.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {

inline bool CustomerCaptionShown(const std::vector<test_support::TShownWindow>& windows, const std::string& start)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(start, 0) == 0) return true;
    return false;
}

// A status chosen from the open list: the list opened, `moves` taken, Enter.
inline void CustomerChooseStatus(test_support::TRoad& road, const std::string& moves)
{
    road.Keys("alt+Down");
    road.Keys(moves);
    road.Keys("Return");
}

// Vouchers > "New..." for the shipper: INV-7530 on the draft voucher
// V-8536, saved; "Update...": ready, approved, paid with its total in
// dollars, saved, up to "Print Voucher Letter?".
inline void PayTheShippersVoucherUpToItsLetter(test_support::TRoad& road)
{
    using test_support::TShownWindow;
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
}

// Vouchers > "New..." with Demo Books Ltd typed into the chooser, up to the
// "From invoices" box.
inline void ChooseDemoBooksForANewVoucher(test_support::TRoad& road)
{
    MenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&New...");
    ASSERT_TRUE(WaitForFocus(road, "Create Voucher Request", "VendorCombo")) << road.Why() << Shown(road);
    // The chooser finds a vendor by its sort form (Demo Books Ltd's is "DEMO
    // BOOKS", before Demo Books Trading's); the list shows it labelled with
    // its institution.
    road.Type("Demo Books");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create Voucher Request", "FromInvoicesCheckBox")) << Shown(road);
}

// "From invoices" cleared, V-8414 paid 25.00 from the first account and
// 15.00 from the next, saved, up to the Print window.
inline void PayV8414FromTwoAccountsUpToItsPrint(test_support::TRoad& road)
{
    road.Keys("space");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Voucher Without Invoices", "VoucherEdit")) << road.Why() << Shown(road);
    road.Type("V-8414");
    ASSERT_TRUE(TabUntilFocus(road, "AmountCurrencyEdit")) << Shown(road);
    road.Type("25.00");
    road.Keys("alt+a");
    ASSERT_TRUE(TabUntilFocus(road, "AccountCombo", "shift+Tab")) << Shown(road);
    road.Keys("Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Voucher Without Invoices", "AmountCurrencyEdit")) << Shown(road);
    road.Type("15.00");
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The voucher was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    // Fetched back and printed: the Print window, then the user's PDF.
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
}

}  // namespace halvex::road
