// The fund accounts' road on the real programs by keyboard: alice opens
// Acquisitions > Accounts > "Setup...", browses the current year's tree,
// renames an account, adds one under the General Fund (with a vendor's
// customer account) and deletes it again,
// allocates funds and moves money between two accounts; the server's
// accounts table holds each change.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// A message box answered with Return once it has the focus.
bool Acknowledge(TRoad& road, const std::string& caption, const std::string& text)
{
    if (!road.WaitForShown(caption, text)) return false;
    road.Keys("Return");
    return true;
}

long long Allocation(TRoad& road, const std::string& number)
{
    return ServerScalar(road, "SELECT allocation FROM accounts WHERE number = ?", number);
}

TEST(FundAccountsRoad, AccountsAreBrowsedChangedFundedAndTransferredByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long general = Allocation(road, "GEN"), branch = Allocation(road, "BRA");

    // Acquisitions > A&ccounts > &Setup... (the menus show their captions with the marks).
    MenuEntry(road, "a", "A&ccounts");
    RunOpenMenuEntry(road, "&Setup");
    ASSERT_TRUE(WaitForFocus(road, "Account Management", "fiscalBox")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Account Management", "AccountsTreeView")) << Shown(road);
    // The General Fund, selected, opens one level (the rows below the top
    // are not on the observation's list): Down is then its first child,
    // Books, which Modify opens.
    road.Keys("Right");
    ASSERT_TRUE(WaitForFocus(road, "Account Management", "AccountsTreeView")) << Shown(road);
    road.Keys("Down");
    road.Keys("alt+m");
    ASSERT_TRUE(WaitForFocus(road, "Modify Account", "NameEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Modify Account", "GEN-BOOKS")) << Shown(road);
    road.Keys("End");
    road.Type(" and Media");
    road.Keys("Return");
    ASSERT_TRUE(Acknowledge(road, "Information", "The account has been modified.")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Account Management", "AccountsTreeView")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM accounts WHERE id = 2 AND name = ?", "Books and Media"), 1);

    // A letter typed in the tree starts a new account under the selection.
    road.Type("n");
    ASSERT_TRUE(WaitForFocus(road, "Add Account", "IDEdit")) << road.Why() << Shown(road);
    road.Type("GEN-ROAD");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Account", "NameEdit")) << Shown(road);
    road.Type("Road Fund");
    // The first vendor (Acme), then its one enabled customer account.
    road.Keys("Tab Tab Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Account", "VendorCombo")) << Shown(road);
    road.Keys("Home");
    ASSERT_TRUE(road.WaitForShown("Add Account", "No Customer Account")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Account", "CustomerAcctCombo")) << Shown(road);
    road.Keys("Up");
    ASSERT_TRUE(road.WaitForShown("Add Account", "Main account")) << Shown(road);
    road.Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Account", "NameEdit")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Acknowledge(road, "Information", "A new account is added.")) << Shown(road);
    EXPECT_EQ(ServerScalar(road,
                           "SELECT count(*) FROM accounts WHERE number = ? AND parent = 1 AND vendor = 1"
                           " AND customer_account = 1",
                           "GEN-ROAD"),
              1);

    // The new account is the General Fund's last child, just above the Branch Fund.
    ASSERT_TRUE(WaitForFocus(road, "Account Management", "AccountsTreeView")) << Shown(road);
    road.Keys("End Up");
    road.Keys("alt+d");
    ASSERT_TRUE(Acknowledge(road, "Warning", "Do you really want to delete the account?")) << Shown(road);
    ASSERT_TRUE(Acknowledge(road, "Information", "The account has been deleted.")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM accounts WHERE number = ?", "GEN-ROAD"), 0);

    // Funds for the General Fund, then 25 of them to the Branch Fund.
    ASSERT_TRUE(road.WaitForShown("Account Management", "General Fund")) << Shown(road);
    FocusControl(road, "AccountsTreeView");
    road.Keys("Home");
    road.Keys("alt+a");
    ASSERT_TRUE(WaitForFocus(road, "Account Allocation", "AllocateEdit")) << road.Why() << Shown(road);
    road.Type("100");
    road.Keys("Return");
    ASSERT_TRUE(Acknowledge(road, "Information", "The account has been updated.")) << Shown(road);
    ASSERT_TRUE(road.WaitForWindow("Account Management")) << Shown(road);
    EXPECT_EQ(Allocation(road, "GEN"), general + 10000);

    road.Keys("alt+f");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "AmountEdit")) << road.Why() << Shown(road);
    road.Type("25");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "AccountsTreeView")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "SourceBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Fund Transfer", "GEN")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "AccountsTreeView")) << Shown(road);
    road.Keys("Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "SourceBtn")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "TargetBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Fund Transfer", "BRA")) << Shown(road);
    for (const char* back : {"TargetBtn", "SourceBtn", "AccountsTreeView"}) {
        ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", back)) << Shown(road);
        road.Keys("shift+Tab");
    }
    ASSERT_TRUE(WaitForFocus(road, "Fund Transfer", "AmountEdit")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Acknowledge(road, "Information", "The fund transfer was completed successfully! ")) << Shown(road);
    ASSERT_TRUE(road.WaitForWindow("Account Management")) << Shown(road);
    EXPECT_EQ(Allocation(road, "GEN"), general + 10000 - 2500);
    EXPECT_EQ(Allocation(road, "BRA"), branch + 2500);
}

}  // namespace
}  // namespace halvex::road
