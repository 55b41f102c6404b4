// Deposit accounts on the real programs by keyboard, as the cashier: her
// receipt setup from the Options menu and closed again; F2 for
// the demo's saver, Ctrl+Tab to her account, "Deposit Acct"; a cash deposit
// of 10.00 with 20.00 tendered shows the change; a withdrawal asks for its
// reason; then Circulation > "Deposit Account..." finds both by her
// barcode, and the withdrawal that paid her fee opens its audit trail.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

const std::string kPatronWindow = "Patron Information - Saver, Sigrid";

class DepositRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogInAs(road_, "tess", "deposits")) << road_.Why() << "\n" << Shown(road_);
    }
    long long Balance()
    {
        return ServerScalar(road_,
                            "SELECT balance FROM deposit_accounts WHERE patron = (SELECT id FROM patrons WHERE barcode = ?)",
                            "P0097");
    }
    // "Deposit Acct" on the saver's account page.
    void OpenDepositWindow()
    {
        FocusControl(road_, "AccountDepositAccountButton");
        road_.Keys("space");
        ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "DepositRadio")) << Shown(road_) << road_.ClientLog();
    }
    // The window of that caption is the active one again.
    bool BackTo(const std::string& caption)
    {
        return road_.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active && w.Caption.rfind(caption, 0) == 0) return true;
            return false;
        });
    }
    TRoad road_{Programs()};
};

TEST_F(DepositRoad, ADepositAWithdrawalAndBothFoundWithTheirAuditTrail)
{
    ASSERT_EQ(Balance(), 2000);
    // The cashier's profile shows Options > Circulation > the deposit receipt setup.
    MenuEntry(road_, "o", "&Circulation");
    RunOpenMenuEntry(road_, "Deposit Account Receipt Setup...");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account Receipt Setup", "StartingTextMemo")) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(BackTo("Halvex - ")) << Shown(road_);

    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0097");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, kPatronWindow, "PatronInfoPageControl")) << Shown(road_);
    road_.Keys("ctrl+Tab");
    OpenDepositWindow();
    // Cash, 10.00 with 20.00 tendered.
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "PaymentMethodCombo")) << Shown(road_);
    road_.Keys("c");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "AmountEdit")) << Shown(road_);
    road_.Type("10");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "TenderedEdit")) << Shown(road_);
    road_.Type("20");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("", "Change Due to Patron")) << Shown(road_) << road_.ClientLog();
    road_.Keys("Escape");
    ASSERT_TRUE(BackTo(kPatronWindow)) << Shown(road_);
    EXPECT_EQ(Balance(), 3000);

    // A withdrawal of 5.00 with a typed reason.
    OpenDepositWindow();
    road_.Keys("alt+w");
    // The radio button is checked a moment after its key.
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            for (const std::string& text : w.TextsOf("WithdrawalRadio"))
                if (text.rfind("(x)", 0) == 0) return true;
        return false;
    })) << Shown(road_);
    FocusControl(road_, "AmountEdit");
    road_.Type("5");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Add Withdrawal Reason")) << Shown(road_) << road_.ClientLog();
    road_.Keys("alt+o");
    FocusControl(road_, "ReasonMemo");
    road_.Type("Bus fare");
    road_.Keys("Return");
    ASSERT_TRUE(BackTo(kPatronWindow)) << Shown(road_);
    EXPECT_EQ(Balance(), 2500);
    EXPECT_EQ(ServerScalar(road_, "SELECT COUNT(*) FROM deposit_tx WHERE action = 2 AND reason_text = ?", "Bus fare"), 1);

    // Both in the search, with the demo's three before them.
    MenuEntry(road_, "c", "&Deposit Account");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "PatronBarcodeEdit")) << Shown(road_);
    road_.Type("P0097");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Deposit Account", "ResultTree")) << Shown(road_) << road_.ClientLog();
    int rows = 0;
    for (const std::string& text : road_.ActiveWindow()->TextsOf("ResultTree"))
        if (text.rfind("P0097", 0) == 0) ++rows;
    EXPECT_EQ(rows, 5) << Shown(road_);
    EXPECT_EQ(ServerScalar(road_, "SELECT COUNT(*) FROM deposit_search_terms WHERE use = 12126 AND term = ?", "P0097"), 1);
    // Down to the demo's withdrawal, known by its reason in the details.
    bool onWithdrawal = false;
    for (int step = 0; step < 5 && !onWithdrawal; ++step) {
        road_.Keys("Down");
        onWithdrawal = road_.WaitUntil(
            [](const std::vector<test_support::TShownWindow>& windows) {
                for (const auto& w : windows)
                    if (w.Active)
                        for (const std::string& text : w.TextsOf("DetailsView"))
                            if (text.find("Overdue fee paid from the deposit") != std::string::npos) return true;
                return false;
            },
            1500);
    }
    ASSERT_TRUE(onWithdrawal) << Shown(road_);
    road_.Keys("shift+F10");
    ASSERT_TRUE(road_.WaitForShown("", "Related Audit Trail")) << Shown(road_);
    RunOpenMenuEntry(road_, "Related Audit Trail");
    ASSERT_TRUE(road_.WaitForShown("Audit Trail", "P0097")) << Shown(road_) << road_.ClientLog();
}

}  // namespace
}  // namespace halvex::road
