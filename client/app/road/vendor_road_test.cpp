// The vendor editor's road on the real programs by keyboard: alice opens
// Acquisitions > "New Vendor...", types the vendor's name and its order
// address's contact, pages to "Customer Account", adds an account saved
// with Enter, and saves the vendor; the server lists it as an active vendor
// of her institution. She opens a demo vendor by its id from the search
// window's "Vendor ID", edits its name and lead time and saves it, and reads
// its account's fund summary for the current fiscal year.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(VendorRoad, ANewVendorWithAnAccountIsSavedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "New Vendor...");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "PrimaryNameEdit")) << road.Why() << Shown(road);
    road.Type("Road Test Supplies");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AddressEdit1")) << Shown(road);
    road.Type("Mr Road");
    for (int page = 0; page < 4; ++page) road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "CustomerAccountsTree")) << Shown(road);
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AccountNewButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AccountNameEdit")) << Shown(road);
    road.Type("Main");
    road.Keys("Tab");
    road.Type("RT-1");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Create New Vendor", "RT-1")) << road.Why() << Shown(road);
    // Past the account's buttons, its sub-pages and the two check boxes.
    road.Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID")) << road.Why() << Shown(road);

    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM vendors WHERE name = ? AND institution = 1 AND active = 1",
                           "Road Test Supplies"),
              1);
}

// Some text of a control of the active window starts with `text`.
bool ActiveShows(test_support::TRoad& road, const std::string& control, const std::string& text)
{
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const std::string& shown : w.TextsOf(control))
                    if (shown.rfind(text, 0) == 0) return true;
        return false;
    });
}

TEST(VendorRoad, ADemoVendorIsOpenedByIdEditedSavedAndItsFundSummaryRead)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    // F12 opens the search on its keyword page; Ctrl+Tab goes to "Control
    // Number", Shift+Tab back to its type.
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTypeCombo")) << Shown(road);
    road.Type("V");
    ASSERT_TRUE(ActiveShows(road, "CtlNumTypeCombo", "Vendor ID")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Type("1");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID 1", "EditButton")) << road.Why() << Shown(road);

    // Edit locks it and puts the keys in the vendor's name.
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "PrimaryNameEdit")) << road.Why() << Shown(road);
    road.Keys("End");
    road.Type(" Ltd");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "ClaimTransmissionCombo")) << Shown(road);
    road.Keys("Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "LeadTimeEdit")) << Shown(road);
    road.Type("12");
    road.Keys("Up");
    ASSERT_TRUE(ActiveShows(road, "LeadTimeEdit", "13")) << Shown(road);
    // Back to the page's first control, then back past the page tabs and
    // the Close and Delete buttons to Save.
    road.Keys("ctrl+shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "PrimaryNameEdit")) << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "ClaimTransmissionCombo")) << Shown(road);
    road.Keys("shift+Tab shift+Tab shift+Tab shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 1", "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID 1")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM vendors WHERE id = 1 AND name = ?", "Acme Library Supply Ltd"),
              1);

    // From "Acquisitions Info" three pages on: the first account, its
    // "Account Summary" sub-page, the current fiscal year and Apply.
    road.Keys("ctrl+Tab ctrl+Tab ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID 1", "CustomerAccountsTree")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID 1", "AccountPages")) << Shown(road);
    road.Keys("Right Right");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text == "Account Summary") return true;
        return false;
    })) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID 1", "FiscalYearListBox")) << Shown(road);
    road.Keys("Home space Tab");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID 1", "ApplyAcctSumButton")) << Shown(road);
    road.Keys("space");
    // The server's sums in euros, as the demo's currency table writes them.
    EXPECT_TRUE(ActiveShows(road, "TotalAllocationLabel", "8.000,00")) << Shown(road);
    EXPECT_TRUE(ActiveShows(road, "AccountBalanceLabel", "7.315,00")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
