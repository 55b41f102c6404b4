// "Deposit Account" and its receipt setup by keyboard alone on a real
// display (real key events), against the stand-in's deposit service on the
// current connection: from Deposit, where the window puts the focus, Cash
// is chosen, 10 and 20 typed, Enter sends the deposit, the summary shows the
// change and Esc closes it; in the receipt setup a label is typed and Enter
// saves it.

#include <gtest/gtest.h>

#include <unistd.h>

#include "client/circ/accounts/deposit_account_form.h"
#include "client/circ/accounts/deposit_account_receipt_form.h"
#include "client/circ/accounts/deposit_account_registry.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/sql_statement.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets a fresh desk, a login and a euro currency controller that is shared with the
// whole program while the test runs. A test queues its keys in a TKeyScript, opens the window,
// lets Finish play the script out and then checks what was stored. Window and Summary find the
// open forms for the script's conditions.
class DepositAccountKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process by default, so even an event loop that never returns is
        // stopped; TearDown cancels the alarm.
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
        RegisterExtendedServicesClasses();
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
        // Must name the code of the format added above.
        controller_.SetDefaultCurrency("EUR");
        // Done before any window is opened, because the deposit form picks its controller in its
        // constructor and would make one of its own if none were shared.
        InstallSharedCurrencyController(&controller_);
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
    }
    void TearDown() override
    {
        alarm(0);
        // The windows go first, while the controller and the connection they use still exist.
        // TearDown also runs when SetUp stopped at its assertion, so each step has to work with a
        // half-built fixture.
        ui::Application().FreeComponents();
        SetReceiptPrinter(nullptr);
        // controller_ is a member of the fixture, so the shared pointer would dangle after the
        // test.
        InstallSharedCurrencyController(nullptr);
        desk_.reset();
    }
    // Reads the balance in hundredths straight from the database, so the test sees what was stored
    // and not what the window shows. -1 means that the patron has no account row.
    int64_t Balance()
    {
        int64_t value = -1;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, "SELECT a.balance FROM deposit_accounts a JOIN patrons p"
                                             " ON p.id = a.patron WHERE p.barcode = 'P0097'");
            if (statement.Step()) value = statement.Int(0);
        });
        return value;
    }
    int SaverId()
    {
        int64_t value = -1;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, "SELECT id FROM patrons WHERE barcode = 'P0097'");
            if (statement.Step()) value = statement.Int(0);
        });
        return static_cast<int>(value);
    }
    // Searches anew on each call instead of keeping a pointer, since the form is freed once
    // dismissed; nullptr therefore also tells the script that the summary has gone.
    static TMsgDispForm* Summary()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form)) return messages;
        return nullptr;
    }
    static TDepositAccountForm* Window()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TDepositAccountForm*>(form)) return window;
        return nullptr;
    }

    // Declared first, so it is set up before the other members and removed after them.
    testing_support::TTemporaryUserFolders folders_{"deposit-account-keyboard"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
    TCurrencyController controller_;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

// Return is pressed while the tendered field still has the focus, so this also covers OKBtnClick
// reading text from a field that was never left.
TEST_F(DepositAccountKeyboard, ACashDepositWithTheChangeDue)
{
    // Filled by the script while the summary is open, because the form no longer exists when the
    // checks below run.
    std::vector<std::string> summary;
    TKeyScript script;
    script.WaitForWindow("Deposit Account")
        .ExpectFocus("DepositRadio")
        .Keys("Tab")
        .ExpectFocus("PaymentMethodCombo")
        .Keys("c")
        .WaitFor("Cash", [] { return Window() && Window()->PaymentMethodCode() == 1; })
        .Keys("Tab")
        .ExpectFocus("AmountEdit")
        .Type("10")
        .Keys("Tab")
        .ExpectFocus("TenderedEdit")
        .Type("20")
        .Keys("Return")
        .WaitFor("the summary", [] { return Summary() != nullptr; })
        // Made is not yet focused: an Escape sent before then went to the window below.
        .WaitForWindow("Messages")
        .Do([&summary] { summary = Summary()->GetMessages(); })
        .Keys("Escape")
        .WaitFor("the summary closed", [] { return Summary() == nullptr; })
        .WaitFor("the window closed", [] { return Window() == nullptr; });
    // Started before the window exists; its first step waits for the window to appear.
    script.Start();
    ShowDepositAccountWindow("Saver, Sigrid", SaverId(), nullptr, &ui::Application(), connection_);
    ASSERT_TRUE(script.Finish(150000));
    // The 10 typed is 1000 hundredths, so the account has to start at 2000. The 20 tendered
    // affects only the change.
    EXPECT_EQ(Balance(), 3000);
    ASSERT_GE(summary.size(), 5u);
    EXPECT_EQ(summary[0], "Deposit");
    // Searching backwards from position 0 can only match at the start, which makes this a test for
    // the prefix; the padded figure after it is left open.
    EXPECT_EQ(summary[4].rfind("Change Due to Patron:", 0), 0u) << summary[4];
}

// Select-all before typing replaces the label's present text, so the stored value can be compared
// whole.
TEST_F(DepositAccountKeyboard, TheReceiptSetupSavesALabelOnEnter)
{
    TKeyScript script;
    script.WaitForWindow("Deposit Account Receipt Setup")
        .ExpectFocus("StartingTextMemo")
        .Keys("ctrl+Tab")
        .WaitFor("the field labels",
                 [] {
                     // Waits until the labels page is the active one, so that the keys that follow
                     // do not land on the page before it.
                     for (ui::TForm* form : ui::Screen().GetForms())
                         if (auto* setup = dynamic_cast<TDepositAccountReceiptSetupForm*>(form))
                             return setup->ReceiptPageControl->GetActivePage() == setup->LabelsTabSheet;
                     return false;
                 })
        // The page's first field takes the focus.
        .ExpectFocus("PatronNameEdit")
        .Keys("ctrl+a")
        .Type("Borrower:")
        .Keys("Return")
        .WaitFor("the window closed", [] {
            // The window counts as closed once no setup form is left on the screen.
            for (ui::TForm* form : ui::Screen().GetForms())
                if (dynamic_cast<TDepositAccountReceiptSetupForm*>(form)) return false;
            return true;
        });
    script.Start();
    ShowDepositAccountReceiptSetup();
    ASSERT_TRUE(script.Finish(150000));
    // Reads through a new registry object, so the check covers the stored value and not the edit's
    // text.
    EXPECT_EQ(TDepositAccountReceiptRegistryInterface().GetString("PatronName"), "Borrower:");
}

}  // namespace
}  // namespace halvex
