// The Account page's real dialogs against the stand-in's desk over a real
// connection: a partial cash payment with change, a card payment through
// the stand-in terminal (its receipt printed and kept, the card data on the
// server), a card payment the server refuses, a waive that needs a reason
// and a charge added through the wizard.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/fine_wiz_dlg.h"
#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_edit.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/printer.h"
#include "platform/ui/tab_control.h"
#include "server/sql_statement.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

using patinfo_testing::TPatInfoDeskTest;

// Drives the same dialogs without a keyboard: a test registers what to do with each expected
// window, presses a button on the account page and then checks the form, the printer and the
// server's database. Logging in is left to the tests, so that they can change the parameters or
// the user first.
class AccountsLoopback : public TPatInfoDeskTest<> {
protected:
    AccountsLoopback() : TPatInfoDeskTest("accounts-loopback") {}
    void SetUp() override
    {
        TPatInfoDeskTest::SetUp();
        SetPatronAccountDialogs(std::make_shared<TPatronAccountDialogs>());
        cardFolder_ = std::filesystem::path(folders_.Root()) / "card";
        // The payment dialog and the terminal process meet in this folder, so both must be given
        // the same path. Terminal() passes it on as --folder.
        TCIRCRegistryInterface().SetCardTerminalFolder(cardFolder_.string());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the dialogs are withdrawn while the base fixture
        // is still in place.
        SetPatronAccountDialogs(nullptr);
        TPatInfoDeskTest::TearDown();
    }
    void LogInAs(const std::string& user, const std::string& password = "secret")
    {
        // Replaces any earlier link. Forms made on the old connection have to be released before
        // this is called a second time.
        link_ = patinfo_testing::PatInfoLogIn(desk_->Port(), user, password);
        link_->Connection().RequestParameters(0, {20019, 63, 133, 134, 163, 179});
        link_->Connection().RequestParameters(2, {20});
    }
    TCircPatInfoForm* Account(const std::string& barcode)
    {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
        form->ShowPatronAccount(barcode, false);
        return form;
    }
    static bool ShowFeeCategory(TCircPatInfoForm& form, int category)
    {
        for (int i = 0; i < form.FinesTab->GetTabCount(); ++i) {
            form.FinesTab->SetTabIndex(i);
            // The category can be read only from the selected tab, hence the selection before the
            // test. False means that the account has no such tab, which the tests also use to show
            // that a category has emptied; the last tab is then left selected without its click
            // handler having run.
            if (form.GetAccountCategory() == category) {
                form.FinesTabClick(i);
                return true;
            }
        }
        return false;
    }
    std::string Printed() const
    {
        std::string printed;
        // Each drawn text ends in a newline, so a search finds wording within one draw but not
        // wording that is spread over two.
        for (const auto& job : printer_->Jobs)
            for (const auto& draw : job.Draws) printed += draw.Text + "\n";
        return printed;
    }
    // "Account Payment" by card: Octopus chosen, "Process Octopus" pressed,
    // the dialog's timer run until the exchange ends.
    static void PayByCard(ui::TForm& window)
    {
        // The cast to a reference throws on any other kind of window, so the code below can rely
        // on having the payment dialog.
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        dialog.PaymentMethodComboBox->SetItemIndex(0);
        // The handler is called by hand after the index is set, because the button checked next
        // depends on the method chosen.
        dialog.PaymentMethodComboBoxChange();
        // A failed ASSERT returns from this function only, and needs it to return void. The
        // calling test goes on, so it still reaches its join.
        ASSERT_TRUE(dialog.OctopusPaymentButton->GetVisible());
        dialog.OctopusPaymentButton->Click();
        // A limit in real time, so that a terminal that does not answer ends as a failed test and
        // not as an endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (dialog.GetModalResult() == ui::mrNone && std::chrono::steady_clock::now() < until) {
            // Two clocks are at work. The sleep gives the terminal process real time to answer,
            // and AdvanceTime moves the interface's own timers, without which the dialog would not
            // look for the answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ui::testing::AdvanceTime(200);
            ui::testing::ProcessEvents();
        }
    }
    // The stand-in terminal, answering one request in the background.
    std::thread Terminal(test_support::TProcessResult& result, std::vector<std::string> options = {})
    {
        std::vector<std::string> args{"--folder", cardFolder_.string(), "--timeout", "20"};
        args.insert(args.end(), options.begin(), options.end());
        // The arguments are copied into the thread because this function returns while it runs.
        // The result is held by reference, so the caller must keep it alive and may read it only
        // after join().
        return std::thread([&result, args] { result = test_support::RunProcess(HALVEX_CARD_TERMINAL, args); });
    }
    int64_t Count(const std::string& sql)
    {
        // Stays -1 if the query gives no row, so that a query without a result is not taken for a
        // count of 0.
        int64_t count = -1;
        desk_->Server().Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql.c_str());
            if (statement.Step()) count = statement.Int(0);
        });
        return count;
    }

    std::filesystem::path cardFolder_;
};

TEST_F(AccountsLoopback, APartialCashPaymentShowsTheChange)
{
    LogInAs("alice");
    TCircPatInfoForm* form = Account("P0021");
    ASSERT_EQ(form->GetPayableTotalCents(), 1300);
    // Answers are registered before the button is pressed, because the click runs the dialogs
    // through to their end. Everything after the click can therefore check the finished payment.
    Responder().ExpectForm("TCircPatPayDlg", [](ui::TForm& window) {
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        EXPECT_EQ(dialog.GetCaption(), "Account Payment for:P0021");
        EXPECT_TRUE(dialog.AcctRadio->GetChecked()) << "the summary row pays the account";
        dialog.PaymentMethodComboBox->SetItemIndex(1);
        dialog.PaymentMethodComboBoxChange();
        dialog.PartialRadio->SetChecked(true);
        dialog.PartialRadioClick();
        // Currency values are in ten-thousandths: 50000 is 5.00 and 200000 is 20.00. The summary
        // must then show 15.00 change and 8.00 left of the 13.00, which the form gives in cents as
        // 800.
        dialog.AmountEdit->SetValue(50000);
        dialog.TenderedEdit->SetValue(200000);
        dialog.TenderedEditChange();
        dialog.OKBtn->Click();
    });
    std::vector<std::string> summary;
    Responder().ExpectForm("TMsgDispForm", [&](ui::TForm& window) {
        // The messages are copied out while the window still exists, as the checks come after it
        // has closed.
        summary = dynamic_cast<TMsgDispForm&>(window).GetMessages();
        window.SetModalResult(ui::mrOk);
    });
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    Responder().VerifyAndClear();
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_NE(summary[1].find("20.00"), std::string::npos) << summary[1];
    EXPECT_NE(summary[2].find("5.00"), std::string::npos) << summary[2];
    EXPECT_NE(summary[3].find("15.00"), std::string::npos) << summary[3];
    EXPECT_NE(summary[4].find("8.00"), std::string::npos) << summary[4];
    EXPECT_EQ(form->GetPayableTotalCents(), 800);
    // The method stored is not always the position in the combo box: cash is item 1 and stored as
    // 1, but the card is item 0 and stored as 6.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM account_tx WHERE method = 1 AND amount > 0"), 1);
    EXPECT_EQ(printer_->Jobs.size(), 1u);
}

TEST_F(AccountsLoopback, ACardPaymentGoesThroughTheTerminalAndPrintsTheCardReceipt)
{
    LogInAs("alice");
    TCircPatInfoForm* form = Account("P0091");
    ASSERT_EQ(form->GetPayableTotalCents(), 600);
    test_support::TProcessResult terminal;
    // From here to join() there must be no ASSERT in the test body. It would return with the
    // thread still joinable, and the destructor of std::thread would then end the program.
    std::thread running = Terminal(terminal, {"--halves"});
    Responder().ExpectForm("TCircPatPayDlg", PayByCard);
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    // Waits for the terminal process to end, after which its exit code and output may be read.
    running.join();
    Responder().VerifyAndClear();
    EXPECT_EQ(terminal.ExitCode, 0) << terminal.Errors;
    // Overdue 4.50 and the request fee 1.50, the whole account.
    EXPECT_NE(terminal.Output.find("<OF_AMT>4.50</OF_AMT><RF_AMT>1.50</RF_AMT><RC_AMT>0.00</RC_AMT><MC_AMT>0.00</MC_AMT>"
                                   "<LIB_CARD_NO>P0091</LIB_CARD_NO>"),
              std::string::npos)
        << terminal.Output;
    EXPECT_EQ(form->GetPayableTotalCents(), 0);
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    bool fixedPitch = false;
    // The receipt number and the font must be found in the same draw; fixed-pitch text elsewhere
    // on the page does not count.
    for (const auto& draw : printer_->Jobs[0].Draws)
        fixedPitch = fixedPitch || (draw.Text.find("OC000123") != std::string::npos && draw.Font == ui::FixedPitchFontName());
    EXPECT_TRUE(fixedPitch) << "the card's body in the fixed-pitch font";
    const std::string printed = Printed();
    EXPECT_NE(printed.find("Receipt No.: OC000123"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Library Card No.: P****"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Device No.: DEV-7"), std::string::npos) << printed;
    const std::optional<std::string> kept = ReadStoredFeeReceipt();
    // Must stop the test when nothing was kept, since the next check dereferences the value.
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rfind("OCTOPUS\r\n", 0), 0u) << *kept;
    // The server keeps the terminal's device, receipt and card number.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM account_tx WHERE method = 6 AND device = 'DEV-7'"
                    " AND terminal_receipt = 'OC000123' AND card = 9876543210123"),
              2);
    EXPECT_FALSE(std::filesystem::exists(cardFolder_ / "trans_jw_oc.xml"));
    // The audit trail names the terminal on both fees' lines, and its receipt finds them.
    TXarAuditRequest audit(&link_->Connection());
    audit.SetText(4, "OC000123");
    auto reply = link_->Connection().SendRequest(audit);
    auto* trail = dynamic_cast<TXarAuditResponse*>(reply.get());
    // The cast gives null for a reply of another type, so this has to hold before the lines are
    // read. The pointer is a view into reply, which keeps the ownership.
    ASSERT_NE(trail, nullptr);
    // One line for each fee paid, the overdue 4.50 and the request fee 1.50, although the card was
    // charged once and gave one receipt number.
    ASSERT_EQ(trail->GetCount(1), 2);
    for (int i = 0; i < 2; ++i) {
        const TXarAuditData* line = trail->GetItem(i);
        EXPECT_EQ(line->GetText(11), "P0091");
        EXPECT_EQ(line->GetPaymentMethod(), 6);
        EXPECT_EQ(line->GetOctopusDeviceId(), "DEV-7");
        // The number does not fit in 32 bits, so a field cut short anywhere between the terminal
        // and the audit trail would show here.
        EXPECT_EQ(line->GetOctopusCardNumber(), 9876543210123);
        EXPECT_EQ(line->GetOctopusReceiptNumber(), "OC000123");
    }
}

// The user's window permissions decide whether "Process Octopus" comes up
// for a card payment: the demo's clerk profile hides it.
TEST_F(AccountsLoopback, TheCardButtonComesUpOnlyWhereTheUsersPermissionsShowIt)
{
    const struct {
        const char* user;
        const char* password;
        bool shown;
    } cases[] = {{"alice", "secret", true}, {"bob", "builder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // The windows of the previous user hang on the connection that LogInAs is about to
        // replace, so they are released first.
        patinfo_testing::ReleasePatInfoWindows();
        LogInAs(c.user, c.password);
        // The window permissions, which the program's log-on fetches.
        link_->Connection().RequestParameters(0, {1});
        TCircPatInfoForm* form = Account("P0091");
        ASSERT_EQ(form->GetPayableTotalCents(), 600);
        // Left empty if the dialog does not open, which keeps that case apart from a dialog that
        // opens with the button hidden.
        std::optional<bool> shown;
        Responder().ExpectForm("TCircPatPayDlg", [&shown](ui::TForm& window) {
            auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
            dialog.PaymentMethodComboBox->SetItemIndex(0);
            dialog.PaymentMethodComboBoxChange();
            shown = dialog.OctopusPaymentButton->GetVisible();
            // Cancelled in both cases, so nothing is paid and the second user finds the same 6.00
            // on the account as the first.
            dialog.CancelBtn->Click();
        });
        form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
        Responder().VerifyAndClear();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, c.shown);
        EXPECT_EQ(form->GetPayableTotalCents(), 600);
    }
}

TEST_F(AccountsLoopback, APaymentTheServerRefusesAfterTheCardPaidNamesTheTerminalsReceipt)
{
    LogInAs("alice");
    TCircPatInfoForm* form = Account("P0091");
    ASSERT_EQ(form->GetPayableTotalCents(), 600);
    // Paid elsewhere meanwhile: the server has nothing to take.
    desk_->Server().Catalogue().WithDatabase([](sqlite3* db) {
        // Changed straight in the database after the page was loaded. The form still shows 6.00
        // and so offers the payment, and the disagreement comes to light only when the server is
        // asked to record it.
        server::TStatement settle(db, "UPDATE fines SET state = 3 WHERE patron = (SELECT id FROM patrons WHERE barcode = 'P0091')");
        settle.Run();
    });
    test_support::TProcessResult terminal;
    std::thread running = Terminal(terminal);
    Responder().ExpectForm("TCircPatPayDlg", PayByCard);
    Responder().ExpectMessage(ui::mrOk);  // the server's refusal
    // Tried once more, refused again, then left.
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtError,
                              "The card terminal took 6.00 (receipt OC000123, device DEV-7) but the server did not "
                              "record the payment. Send the payment to the server again?");
    // The answers are used up in order: refusal, question answered Yes, second refusal, question
    // answered No. The Yes sends the payment again without a new card dialog, as only one is
    // registered.
    Responder().ExpectMessage(ui::mrOk);
    Responder().ExpectMessage(ui::mrNo);
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    running.join();
    Responder().VerifyAndClear();
    // No receipt is printed for a payment the server has not recorded, although the card was
    // charged.
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(terminal.Output.find("<TRANSACTION>"), 0u) << "one exchange only";
}

TEST_F(AccountsLoopback, AWaiveNeedsAReasonWhereTheProfileAsksForOne)
{
    // The demo asks only its clerks for a reason; here everyone.
    desk_->Server().Parameters().LoadText("0 133 tree 1\n", "reason-test");
    // Logged in only after the parameter is loaded, because LogInAs fetches 133 and the client's
    // flag is read from what was fetched.
    LogInAs("alice");
    TCircPatInfoForm* form = Account("P0021");
    // Checks the client's side of the setting first. Without the flag the reason form would not be
    // asked for and the failure below would be harder to place.
    ASSERT_TRUE(TAdjustReasonRequiredFlag::IsSet(&link_->Connection()));
    // The demo's disputed fee (6.40), waived from its tab.
    ASSERT_TRUE(ShowFeeCategory(*form, 1));
    ASSERT_EQ(form->AccountItems->GetItems().GetCount(), 1);
    form->AccountItems->SetItemIndex(0);
    // Cancelled: nothing goes to the server.
    Responder().ExpectForm("TAcctAdjustReasonForm", ui::mrCancel);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Transaction canceled. No adjustment made to patron account.");
    form->AccountCommandButtonClick(form->GetAccountButton(adWaive));
    Responder().VerifyAndClear();
    // The tab must still be there with the full 6.40, which shows that cancelling the reason left
    // the fee in dispute.
    ASSERT_TRUE(ShowFeeCategory(*form, 1));
    EXPECT_EQ(form->GetAccountTotalCents(), 640);
    // A standard reason: the inactive and the malformed rows are not offered.
    std::vector<std::string> offered;
    Responder().ExpectForm("TAcctAdjustReasonForm", [&](ui::TForm& window) {
        auto& reason = dynamic_cast<TAcctAdjustReasonForm&>(window);
        for (int i = 0; i < reason.StandardReasonsCombo->GetItems().GetCount(); ++i)
            offered.push_back(reason.StandardReasonsCombo->GetItems().Get(i));
        // Item 1 is the second reason offered, "Patron hardship". The handler is called by hand,
        // as after each selection made from code.
        reason.StandardReasonsCombo->SetItemIndex(1);
        reason.StandardReasonsComboChange();
        reason.SaveBtn->Click();
    });
    form->AccountCommandButtonClick(form->GetAccountButton(adWaive));
    Responder().VerifyAndClear();
    EXPECT_EQ(offered, (std::vector<std::string>{"Staff error", "Patron hardship"}));
    // The waived fee was the only disputed one, so its tab goes with it.
    EXPECT_FALSE(ShowFeeCategory(*form, 1)) << "nothing disputed any more";
    ASSERT_TRUE(ShowFeeCategory(*form, 2));
    // The waived 6.40 joins the 8.40 already in this category, which makes 1480 cents.
    EXPECT_EQ(form->GetAccountTotalCents(), 840 + 640);

    // Without a reason the server refuses the same change.
    TXarPatAcctRequest request(&link_->Connection());
    // Sent directly on the connection, past the page and its reason form, so that the refusal can
    // come only from the server's own check.
    request.SetText(3, "P0021");
    request.SetField(4, 4);
    request.SetField(7, 0);
    request.SetField(3, 2);
    request.SetField(4, 8);
    std::unique_ptr<TXarMessage> reply = link_->Connection().SendRequest(request);
    auto* response = dynamic_cast<TXarPatAcctResponse*>(reply.get());
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->IsSuccess());
}

// Goes through the wizard's three pages with its Next button: the choice of a new charge, the
// entry and the finish. No reason form is expected here, because this test leaves the demo's
// parameters as they are.
TEST_F(AccountsLoopback, AChargeAddedThroughTheWizardComesBackOnItsOwnTab)
{
    LogInAs("alice");
    TCircPatInfoForm* form = Account("P0091");
    ASSERT_EQ(form->GetPayableTotalCents(), 600);
    Responder().ExpectForm("TCircFineWizDlg", [](ui::TForm& window) {
        auto& wizard = dynamic_cast<TCircFineWizDlg&>(window);
        EXPECT_TRUE(wizard.AddNewRadio->GetChecked());
        wizard.NextBtnClick();
        // Checked with ASSERT, so that a wizard stuck on an earlier page is not filled in and sent
        // on; it leaves only this lambda.
        ASSERT_EQ(wizard.GetActivePage(), TCircFineWizDlg::pgEntry);
        // The category is looked up by its text, so the test does not depend on its position in
        // the box.
        wizard.CategoryCombo->SetItemIndex(wizard.CategoryCombo->GetItems().IndexOf("Item Price Fee"));
        // 75000 ten-thousandths are 7.50, or 750 cents on the form.
        wizard.CurrencyEdit->SetValue(75000);
        wizard.NextBtnClick();
        ASSERT_EQ(wizard.GetActivePage(), TCircFineWizDlg::pgFinish);
        EXPECT_FALSE(wizard.ReceiptCheck->GetVisible());
        wizard.NextBtnClick();
    });
    form->AccountCommandButtonClick(form->GetAccountButton(adAdjust));
    Responder().VerifyAndClear();
    // The 6.00 owed before and the new 7.50 together make 1350 cents, while the tab of the new
    // category holds the 750 alone.
    EXPECT_EQ(form->GetPayableTotalCents(), 1350);
    EXPECT_TRUE(ShowFeeCategory(*form, 3));
    EXPECT_EQ(form->GetAccountTotalCents(), 750);
}

}  // namespace
}  // namespace halvex
