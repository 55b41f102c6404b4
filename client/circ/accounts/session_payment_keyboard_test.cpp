// "Session Payment" by keyboard alone on a real display (real key events),
// against the stand-in's desk on the current connection, opened as the desk
// windows' pay buttons open it: the window comes up on "Accounts" with the
// list focused, Tab to Payment, Enter, Enter in "Pay All Accounts", and the
// family's one receipt prints; then Enter on a patron's row opens the
// patron's page and Ctrl+PgUp steps back through the tabs to "Accounts".

#include <gtest/gtest.h>

#include <unistd.h>

#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/accounts/session_payment_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "components/currency_controller.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class SessionPaymentKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn();
        ASSERT_NE(connection_, nullptr);
        connection_->RequestParameters(0, {20019, 63, 133, 134, 179});
        // The amounts in the demo's home currency, as the program loads it.
        TCurrencyFormat* euro = controller_.GetFormats().Add();
        euro->SetCurrencyCode("EUR");
        euro->SetCurrencySymbol("");
        euro->SetDecimalSeparator(".");
        euro->SetThousandSeparator(",");
        euro->SetDecimalDigits(2);
        euro->SetGroupingSize(3);
        euro->SetLeadingZero(true);
        euro->SetCurrencyFormat(0);
        euro->SetNegativeCurrencyFormat(0);
        euro->SetConversionValue(1);
        euro->SetConversionScale(0);
        controller_.SetDefaultCurrency("EUR");
        InstallSharedCurrencyController(&controller_);
        InstallPatronAccountDialogs();
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        RemovePatronAccountDialogs();
        SetReceiptPrinter(nullptr);
        InstallSharedCurrencyController(nullptr);
        desk_.reset();
    }
    static TCircSessionPaymentForm* Window() { return TCircSessionPaymentForm::OpenWindow(); }

    testing_support::TTemporaryUserFolders folders_{"session-payment-keyboard"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
    TCurrencyController controller_;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

TEST_F(SessionPaymentKeyboard, PayAllFromTheAccountsPage)
{
    TKeyScript script;
    script.WaitForWindow("Session Payment")
        .WaitFor("the accounts list", [] { return Window() && Window()->ItemsList->GetList().Focused(); })
        .Keys("Tab")
        .ExpectFocus("AccountPaymentButton")
        .Keys("Return")
        .WaitForWindow("Pay All Accounts")
        .Keys("Return")
        .WaitFor("the receipt", [this] { return printer_->Jobs.size() == 1; })
        .WaitFor("the accounts paid", [] { return Window() && Window()->GetPayableAmount() == 0; })
        .WaitForWindow("Session Payment")
        .Do([] { Window()->ItemsList->GetList().SetFocus(); })
        .WaitFor("the list again", [] { return Window()->ItemsList->GetList().Focused(); })
        .Keys("Down Return")
        .WaitFor("Frida's page", [] { return Window()->GetSessionAccount() == 1 && Window()->GetCategory() == 0; })
        .Keys("ctrl+Prior")
        .WaitFor("Fay's page", [] { return Window()->GetSessionAccount() == 0; })
        .Keys("ctrl+Prior")
        .WaitFor("the accounts page", [] { return Window()->GetSessionAccount() == -1; });
    script.Start();
    GetSessionPayment()->ShowSessionPayment({"P0094", "P0096"});
    ASSERT_TRUE(script.Finish(150000));
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    std::string printed;
    for (const auto& draw : printer_->AllDraws()) printed += draw.Text + "\n";
    EXPECT_NE(printed.find("Fay Family"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Frida Family"), std::string::npos) << printed;
}

}  // namespace
}  // namespace halvex
