// The credit road on the real programs by keyboard: alice opens
// Acquisitions > Credits > "New...", types a new credit's number, Shift+Tab
// to the types, Down to "Specific" and Enter; in "Add Credit" she types an
// amount, Tabs through the fiscal year and account, types the vendor, and
// Enter saves; Enter answers "The credit was added successfully.". Then
// "Search Credits": the credit's number, Enter, Down, Enter opens it for
// update, and Escape with Yes gives it back.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool CaptionShown(const std::vector<TShownWindow>& windows, const std::string& start)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(start, 0) == 0) return true;
    return false;
}

// Tab until the control has the focus, else wait for it there.
bool TabTo(TRoad& road, const std::string& caption, const std::string& control)
{
    return TabUntilFocus(road, control) || WaitForFocus(road, caption, control);
}

TEST(CreditRoad, ASpecificCreditIsAddedByKeysAndFoundAgainForUpdate)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "C&redits");
    RunOpenMenuEntry(road, "&New...");
    ASSERT_TRUE(WaitForFocus(road, "Add Credit Request", "CreditIDEdit")) << road.Why() << Shown(road);
    road.Type("CR-9420");
    road.Keys("shift+Tab");
    road.Keys("Down");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Add Credit", "AmountEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Add Credit", "Specific")) << Shown(road);
    // In the home currency, the euro, whose decimals follow a comma.
    road.Type("12,34");
    ASSERT_TRUE(TabTo(road, "Add Credit", "FiscalYearCombo")) << Shown(road);
    ASSERT_TRUE(TabTo(road, "Add Credit", "AccountCombo")) << Shown(road);
    ASSERT_TRUE(TabTo(road, "Add Credit", "VendorCombo")) << Shown(road);
    road.Type("Quayside Books");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The credit was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Add Credit");
    })) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT amount FROM credits WHERE number = ?", "CR-9420"), 1234);
    EXPECT_EQ(ServerScalar(road, "SELECT vendor FROM credits WHERE number = ?", "CR-9420"), 171);
    EXPECT_EQ(ServerScalar(road, "SELECT type FROM credits WHERE number = ?", "CR-9420"), 1);
    EXPECT_EQ(ServerScalar(road, "SELECT currency = 'EUR' FROM credits WHERE number = ?", "CR-9420"), 1);

    MainMenuEntry(road, "a", "C&redits");
    RunOpenMenuEntry(road, "Search Credits");
    ASSERT_TRUE(WaitForFocus(road, "Credit Search", "CreditIdEdit")) << road.Why() << Shown(road);
    road.Type("CR-9420");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Credit Search", "CreditTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Credit Search", "Quayside Books")) << Shown(road);
    road.Keys("Down");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Credit", "CR-9420")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Update Credit", "OKBtn")) << Shown(road);
    // Escape asks; Yes gives the credit back and the window goes.
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("", "Do you want to cancel the current credit action ?")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Update Credit");
    })) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
