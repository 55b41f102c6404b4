// The Account page on the real programs by keyboard: F2 for the demo's card
// patron, Ctrl+Tab from the activity to the Account page, Payment, Alt+P for a partial amount,
// the amount and the amount tendered, Enter; the change shows, Esc closes it
// and the server has the payment.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

class AccountRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    TRoad road_{Programs()};
};

TEST_F(AccountRoad, APartialCashPaymentShowsTheChange)
{
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0091");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Card, Cora", "PatronInfoPageControl")) << Shown(road_);
    // Patron Access opens the activity; the account is the next page.
    road_.Keys("ctrl+Tab");
    FocusControl(road_, "AccountPaymentButton");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Card, Cora", "AccountPaymentButton")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForWindow("Account Payment for:P0091")) << Shown(road_);
    road_.Keys("alt+p");
    ASSERT_TRUE(WaitForFocus(road_, "Account Payment for:P0091", "PartialRadio"))
        << Shown(road_);
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Account Payment for:P0091", "AmountEdit")) << Shown(road_);
    road_.Type("2");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Account Payment for:P0091", "TenderedEdit")) << Shown(road_);
    road_.Type("5");
    road_.Keys("Return");
    // Tendered 5.00 for 2.00: 3.00 back.
    ASSERT_TRUE(road_.WaitForShown("", "Change Due to Patron")) << Shown(road_) << road_.ClientLog();
    road_.Keys("Escape");
    // The road's display has no printer: the receipt's note is closed.
    ASSERT_TRUE(road_.WaitForShown("Messages", "The receipt could not be printed")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Patron Information - Card, Cora")) << Shown(road_);
    EXPECT_EQ(ServerScalar(road_,
                           "SELECT SUM(amount) FROM account_tx WHERE patron = (SELECT id FROM patrons WHERE barcode = ?)",
                           "P0091"),
              200);
}

}  // namespace
}  // namespace halvex::road
