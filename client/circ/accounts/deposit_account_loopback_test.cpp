// Deposit-account transactions against the stand-in's deposit service over a
// real, current connection, logged in as a cashier (deposit accounts on):
// what the manager makes of the server's answers, the receipt's lines on
// the recording printer, and the receipt setup window's copies check.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/deposit_account_form.h"
#include "client/circ/accounts/deposit_account_receipt_form.h"
#include "client/circ/accounts/deposit_account_receipt_formatter.h"
#include "client/circ/accounts/deposit_account_registry.h"
#include "client/circ/accounts/deposit_account_transaction_manager.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/protocol/cat/extended_services.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_edit.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/sql_statement.h"
#include "utilities/language/language_test_support.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using history_testing::THistoryDesk;
using Strings = std::vector<std::string>;

class DepositAccounts : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
        RegisterExtendedServicesClasses();
        connection_->RequestParameters(0, {2, 4, 134, 179});
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        // The tests address the patron by database id, so the id is looked up by barcode here, and
        // a reseeded database with other ids still works. Were the barcode absent, the id would be
        // -1.
        saver_ = static_cast<int>(Number("SELECT id FROM patrons WHERE barcode = 'P0097'"));
    }
    void TearDown() override
    {
        // Message windows left open by a test are closed here, so that Shown() in the next test
        // doesn't pick up their lines. This and the printer reset come before the desk goes, since
        // the connection was obtained from it.
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TMsgDispForm*>(form)) TComponent::Free(form);
        Responder().VerifyAndClear();
        SetReceiptPrinter(nullptr);
        desk_.reset();
        TUiTest::TearDown();
    }
    // Runs the SQL directly on the server's database and returns the first column of the first
    // row; further rows are ignored. The result is -1 when the query yields no row, so a misspelt
    // condition shows up as -1 and not as 0.
    int64_t Number(const std::string& sql)
    {
        int64_t value = -1;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql.c_str());
            if (statement.Step()) value = statement.Int(0);
        });
        return value;
    }
    // Read from the database on each call, so it is independent of the balance the manager says it
    // got.
    int64_t Balance() { return Number("SELECT balance FROM deposit_accounts WHERE patron = " + std::to_string(saver_)); }
    // The lines of the message windows open now.
    static Strings Shown()
    {
        Strings lines;
        for (TForm* form : Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form))
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
        return lines;
    }
    Strings Printed() const
    {
        Strings lines;
        for (const auto& draw : printer_->AllDraws()) lines.push_back(draw.Text);
        return lines;
    }
    // The whole line must be equal, label included; HasValue is the looser check that ignores the
    // label.
    static bool Has(const Strings& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // A labelled line with that value (the labels are the server's layout's).
    static bool HasValue(const Strings& lines, const std::string& value)
    {
        // The line must end in a blank and the value: for "Type: Cash" and "Cash" the comparison
        // starts at 10 - 4 - 1 = 5 and finds " Cash". The size test comes first because that
        // unsigned subtraction would wrap round for a line no longer than the value.
        for (const std::string& line : lines)
            if (line.size() > value.size() && line.compare(line.size() - value.size() - 1, std::string::npos,
                                                           " " + value) == 0)
                return true;
        return false;
    }

    testing_support::TTemporaryUserFolders folders_{"deposit-accounts"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<THistoryDesk> desk_;
    // Obtained from the desk and not freed here; it must not be used once desk_ is reset.
    TConnection* connection_ = nullptr;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
    int saver_ = 0;
};

TEST_F(DepositAccounts, ADepositDoneByTheServerSucceedsWithItsBalanceAndOneReceipt)
{
    // The other tests count from this seeded 20.00 without checking it again, so a changed seed
    // shows here first.
    ASSERT_EQ(Balance(), 2000);
    TDepositAccountTransactionManager manager(connection_);
    // A manager that has sent nothing yet counts as not succeeded.
    EXPECT_FALSE(manager.Succeeded());
    manager.Deposit(saver_, 1000, 1, "Saver, Sigrid", true);
    EXPECT_TRUE(manager.Succeeded());
    EXPECT_EQ(manager.GetNewBalance(), 3000);
    EXPECT_EQ(Balance(), 3000);
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    const Strings printed = Printed();
    // The receipt must carry the reference number the server gave this deposit; the highest one is
    // the latest, as nothing else is writing to this database.
    const int64_t ref = Number("SELECT MAX(ref) FROM deposit_tx");
    for (const std::string& value : {std::string("Saver, Sigrid"), std::string("Deposit"), std::string("Cash"),
                                     FormatCents(1000), FormatCents(3000), std::to_string(ref)})
        EXPECT_TRUE(HasValue(printed, value)) << value << "\n" << ::testing::PrintToString(printed);
    // The server keeps what the deposit carried.
    EXPECT_EQ(Number("SELECT method FROM deposit_tx WHERE ref = " + std::to_string(ref)), 1);
}

// The account goes from 2000 to 2500 with the first deposit, then 99900 is asked for. The refusal
// must leave both the database and the manager's last known balance at 2500. The first deposit is
// sent with its receipt flag off, so the empty job list at the end proves that the refused
// withdrawal printed nothing.
TEST_F(DepositAccounts, AWithdrawalAboveTheBalanceFailsWithTheServersMessageAndNoReceipt)
{
    TDepositAccountTransactionManager manager(connection_);
    manager.Deposit(saver_, 500, 2, "Saver, Sigrid", false);
    ASSERT_TRUE(manager.Succeeded());
    // A refusal after a success: the success of the last call does not stay.
    manager.Withdraw(saver_, 99900, -1, "Moving away", "Saver, Sigrid", true);
    EXPECT_FALSE(manager.Succeeded());
    EXPECT_EQ(manager.GetNewBalance(), 2500);
    EXPECT_EQ(Balance(), 2500);
    const Strings shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("4174"), std::string::npos) << shown[0];
    EXPECT_TRUE(printer_->Jobs.empty());
}

// Here the task itself is aborted, unlike a withdrawal that the server answers with a refusal. The
// manager is reused on purpose: a success flag left over from the first deposit would show up as a
// false success.
TEST_F(DepositAccounts, ARefusedTaskAfterASuccessIsAFailure)
{
    TDepositAccountTransactionManager manager(connection_);
    manager.Deposit(saver_, 100, 1, "Saver, Sigrid", false);
    ASSERT_TRUE(manager.Succeeded());
    manager.Deposit(987654, 100, 1, "Nobody", true);  // no such patron: the task is aborted
    EXPECT_FALSE(manager.Succeeded());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(printer_->Jobs.empty());
}

TEST_F(DepositAccounts, AWithdrawalsReceiptGivesItsReasonByNumberOrByText)
{
    struct TCase {
        int Number;
        std::string Text;
        std::string Printed;  // the reason line; empty: none
    };
    // A reason goes either as a standard number with empty text or as free text with -1 for the
    // number. The row without a printed reason must stay last, because it is measured against the
    // line count taken from the rows before it.
    const TCase cases[] = {
        {2, "", "Patron hardship"},
        {-1, "Moving away", "Moving away"},
        {99, "", ""},  // no standard reason of that number: one line fewer
    };
    TDepositAccountTransactionManager manager(connection_);
    size_t lines = 0;
    for (const TCase& c : cases) {
        // The manager is shared by the rounds, but the recorded jobs are dropped so that each
        // round looks at its own receipt.
        printer_->Jobs.clear();
        manager.Withdraw(saver_, 100, c.Number, c.Text, "Saver, Sigrid", true);
        ASSERT_TRUE(manager.Succeeded()) << c.Number;
        const Strings printed = Printed();
        EXPECT_TRUE(HasValue(printed, "Withdrawal")) << c.Number;
        // A withdrawal has no payment method line, so "Cash" must not end any line of it.
        EXPECT_FALSE(HasValue(printed, "Cash")) << c.Number;
        if (c.Printed.empty()) EXPECT_EQ(printed.size(), lines) << c.Number;
        else EXPECT_TRUE(HasValue(printed, c.Printed)) << c.Number;
        // A receipt with a reason has exactly one line more than the same receipt without one, so
        // its size less one is what the 99 row has to match.
        if (!c.Printed.empty()) lines = printed.size() - 1;
    }
    // Three withdrawals of 100 went through, including the one with the unknown reason number:
    // 2000 - 300 = 1700.
    EXPECT_EQ(Balance(), 1700);
}

// Drives the formatter directly, without a transaction, so balance and reference can be given
// values of the test's choosing. The third row passes -1 and "-1", which stand for "not known" and
// must drop their lines. The last row hands in a layout, whose own labels, texts and copies take
// the place of the user's settings.
TEST_F(DepositAccounts, ReceiptLinesFollowTheLabelsTheLayoutAndWhatTheServerSent)
{
    // Differs from the 1 expected for the layout row, so GetCopies() shows which of the two
    // sources it used.
    TDepositAccountReceiptRegistryInterface().SetCopiesToPrint(3);
    TPrintoutValues values;
    values[1].Text = "Borrower:";
    values[39].Text = "Deposits desk";
    values[40].Text = "Keep this receipt";
    values[53].Text = "7";
    const ICircPrintoutConfigPtr layout = TCircPrintoutConfigFactory::CreateDepositAccountReceiptConfig(9, values);
    const TDateTime at = EncodeDateTime(2026, 12, 15, 10, 30, 0, 0);
    struct TCase {
        const char* Name;
        ICircPrintoutConfigPtr Layout;
        const char* NameLabel;  // nullptr: the default
        int Balance;
        const char* Ref;
        Strings Present, Absent;
        int Copies;
    };
    const TCase cases[] = {
        {"the user's labels", nullptr, nullptr, 3000, "42",
         {"Halvex City Library - Main Library", "Patron Name: Saver, Sigrid", "Patron Barcode: 7",
          "New Balance: " + FormatCents(3000), "Transaction Reference Number: 42", "Have a nice day!"},
         {"Deposit Account Receipt"}, 3},
        {"an empty name label", nullptr, "", 3000, "42", {"Transaction Type: Deposit"},
         {"Patron Name: Saver, Sigrid", "Patron Barcode: 7"}, 3},
        {"no balance, no reference", nullptr, nullptr, -1, "-1", {"Amount: " + FormatCents(1000)},
         {"New Balance: " + FormatCents(-1), "Transaction Reference Number: -1"}, 3},
        {"a layout", layout, nullptr, 3000, "42",
         {"Halvex City Library - Main Library", "Deposits desk", "Borrower: Saver, Sigrid", "Keep this receipt"},
         {"Have a nice day!", "Patron Name: Saver, Sigrid"}, 1},
    };
    for (const TCase& c : cases) {
        TDepositAccountReceiptRegistryInterface settings;
        // Settings outlive a round, so the default label is written back each time; otherwise the
        // empty label of the second row would also remove the name line from the third.
        settings.SetString("PatronName", c.NameLabel ? c.NameLabel : "Patron Name:");
        printer_->Jobs.clear();
        TDepositAccountReceiptFormatter formatter(connection_, "7", "Saver, Sigrid", c.Layout);
        formatter.PrintDepositReceipt(1, 1000, at, c.Balance, c.Ref);
        const Strings printed = Printed();
        for (const std::string& line : c.Present) EXPECT_TRUE(Has(printed, line)) << c.Name << ": " << line;
        for (const std::string& line : c.Absent) EXPECT_FALSE(Has(printed, line)) << c.Name << ": " << line;
        ASSERT_EQ(printer_->Jobs.size(), 1u) << c.Name;
        EXPECT_EQ(formatter.GetCopies(), c.Copies) << c.Name;
    }
}

// With a null connection there is no location to ask for a heading, and with a null layout the
// labels come from the settings. The default starting text then opens the receipt, its first line
// at index 0 and its title at index 4. The empty reason must leave no reason line, although its
// label is set.
TEST_F(DepositAccounts, WithoutTheLocationsHeadingTheUsersStartingTextHeadsTheReceipt)
{
    TDepositAccountReceiptFormatter formatter(nullptr, "7", "Saver, Sigrid", nullptr);
    formatter.PrintWithdrawalReceipt(500, 1500, "9", "", EncodeDate(2026, 12, 15));
    const Strings& lines = formatter.GetLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Library Name");
    EXPECT_EQ(lines[4], "Deposit Account Receipt");
    for (const std::string& line : lines) EXPECT_NE(line.rfind("Withdrawal Reason:", 0), 0u) << line;
}

TEST_F(DepositAccounts, TheSetupWindowSavesADigitCountAndRefusesOthers)
{
    struct TCase {
        const char* Typed;
        bool Saved;
    };
    for (const TCase& c : {TCase{"2", true}, TCase{"", false}, TCase{"2a", false}}) {
        // Both settings are put back before each round, because the accepted "2" leaves changed
        // values behind that the refused rounds would otherwise read as their own.
        TDepositAccountReceiptRegistryInterface().SetCopiesToPrint(1);
        TDepositAccountReceiptRegistryInterface().SetString("PatronName", "Patron Name:");
        auto* form = Create<TDepositAccountReceiptSetupForm>(&Application());
        // Called directly to load the fields, so the window is never run modally and the test
        // keeps control.
        form->FormShow();
        EXPECT_EQ(form->CopiesToPrintEdit->GetText(), "1");
        form->PatronNameEdit->SetText("Name:");
        form->CopiesToPrintEdit->SetText(c.Typed);
        // The expectation has to be in place before OK is pressed, as the message box is opened
        // from within OKButtonClick().
        if (!c.Saved)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                                      "You must correctly specify the number of copies to print.");
        EXPECT_EQ(form->OKButtonClick(), c.Saved) << c.Typed;
        Responder().VerifyAndClear();
        const TDepositAccountReceiptRegistryInterface settings;
        // The label was changed along with the copies, so finding the old label after a refusal
        // proves that nothing at all was written, not only that the copies were kept.
        EXPECT_EQ(settings.GetCopiesToPrint(), c.Saved ? 2 : 1) << c.Typed;
        EXPECT_EQ(settings.GetString("PatronName"), c.Saved ? "Name:" : "Patron Name:") << c.Typed;
        TComponent::Free(form);
    }
}

// --- the "Deposit Account" window ------------------------------------------------

class TCountingDisplay : public IDepositAccountDisplay {
public:
    // Stands in for the patron's window; the count tells whether a transaction asked for a reload,
    // and how often.
    void Refresh() override { ++Refreshed; }
    int Refreshed = 0;
};

// Adds the window itself to the fixture. The tests fill its public fields and call its handlers,
// then judge by the database, by the display's counter and by whether the window still exists.
class DepositAccountWindow : public DepositAccounts {
protected:
    // Each call makes a new display, so Refreshed starts at 0 for each window opened. The opening
    // call returns no form, so events are processed and the window is then looked up on the
    // screen.
    TDepositAccountForm* Open()
    {
        display_ = std::make_shared<TCountingDisplay>();
        ShowDepositAccountWindow("Saver, Sigrid", saver_, display_, &Application(), connection_);
        ProcessEvents();
        return OpenWindow();
    }
    // Gives the first such window on the screen, or nullptr when there is none, which the tests
    // also use as proof that the window closed. Two open at once would be ambiguous, so loops free
    // one before opening the next.
    static TDepositAccountForm* OpenWindow()
    {
        for (TForm* form : Screen().GetForms())
            if (auto* window = dynamic_cast<TDepositAccountForm*>(form)) return window;
        return nullptr;
    }
    // A window left open by a failed test goes first, because it was opened with the connection
    // that the base class is about to tear down.
    void TearDown() override
    {
        if (TDepositAccountForm* form = OpenWindow()) TComponent::Free(form);
        DepositAccounts::TearDown();
    }
    // An unchanged count shows that no transaction was stored, which an unchanged balance alone
    // would not prove.
    int64_t Transactions() { return Number("SELECT COUNT(*) FROM deposit_tx"); }
    std::shared_ptr<TCountingDisplay> display_;
};

TEST_F(DepositAccountWindow, ADepositWithMoreTenderedShowsTheChangeRefreshesAndCloses)
{
    TDepositAccountForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCaption().rfind("Deposit Account", 0), 0u) << form->GetCaption();
    EXPECT_TRUE(form->DepositRadio->GetChecked());
    form->PaymentMethodCombo->SetItemIndex(0);
    // Currency edits count in ten-thousandths, the server in cents: 100000 is 10.00 or 1000 cents,
    // and 200000 tendered is 2000 cents. That leaves 1000 cents of change.
    form->AmountEdit->SetValue(100000);
    form->TenderedEdit->SetValue(200000);
    Strings summary;
    // The lines are copied while the summary is open, since the window can't be relied on after it
    // has been answered. It must be registered before OK, which opens it.
    Responder().ExpectForm("TMsgDispForm", [&](TForm& window) {
        summary = dynamic_cast<TMsgDispForm&>(window).GetMessages();
        window.SetModalResult(mrOk);
    });
    form->OKBtnClick();
    ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_EQ(Balance(), 3000);
    // In order: the title, a blank line, the amount, the tendered sum, the change and the new
    // balance.
    ASSERT_EQ(summary.size(), 6u);
    EXPECT_EQ(summary[0], "Deposit");
    EXPECT_NE(summary[2].find(FormatCents(1000)), std::string::npos) << summary[2];
    EXPECT_EQ(summary[3].rfind("Amount Tendered: \t", 0), 0u) << summary[3];
    EXPECT_NE(summary[3].find(FormatCents(2000)), std::string::npos);
    EXPECT_EQ(summary[4].rfind("Change Due to Patron: \t", 0), 0u) << summary[4];
    EXPECT_NE(summary[4].find(FormatCents(1000)), std::string::npos);
    EXPECT_NE(summary[5].find(FormatCents(3000)), std::string::npos) << summary[5];
    EXPECT_EQ(display_->Refreshed, 1);
    EXPECT_EQ(OpenWindow(), nullptr);
}

// Setting the text, unlike SetValue, leaves the typed "7" as it would stand in the middle of an
// edit. It must still arrive as 700 cents, so 2000 becomes 2700.
TEST_F(DepositAccountWindow, EnterStraightAfterTypingTheAmountSendsIt)
{
    TDepositAccountForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->PaymentMethodCombo->SetItemIndex(1);
    // Typed, the field not left: OK reads the text itself.
    form->AmountEdit->SetFocus();
    form->AmountEdit->SetText("7");
    form->OKBtnClick();
    ProcessEvents();
    EXPECT_EQ(Balance(), 2700);
    // The second entry of the combo is stored as method 2: the window's index counts from 0, while
    // the method codes of the entries used here start at 1.
    EXPECT_EQ(Number("SELECT method FROM deposit_tx ORDER BY id DESC LIMIT 1"), 2);
    // Nothing tendered: no summary, but the patron's window is reloaded.
    EXPECT_EQ(display_->Refreshed, 1);
    EXPECT_EQ(OpenWindow(), nullptr);
}

TEST_F(DepositAccountWindow, IncompleteOrShortInputSendsNothingAndKeepsTheWindow)
{
    struct TCase {
        const char* Name;
        int Method;  // combo index, -1 none
        const char* Amount;
        const char* Tendered;
        const char* Message;
    };
    const TCase cases[] = {
        {"too little tendered", 0, "10", "5", "The tendered amount is too little."},
        {"no payment method", -1, "10", "", "Deposits and withdrawals require an amount greater than zero. "
                                             "Deposits also require a payment method."},
        {"no amount", 0, "", "", "Deposits and withdrawals require an amount greater than zero. "
                                 "Deposits also require a payment method."},
    };
    // Taken once for the whole loop, as no round may add a transaction.
    const int64_t before = Transactions();
    for (const TCase& c : cases) {
        TDepositAccountForm* form = Open();
        ASSERT_NE(form, nullptr) << c.Name;
        form->PaymentMethodCombo->SetItemIndex(c.Method);
        // Whole units become ten-thousandths, so "10" is set as 100000. An empty string leaves the
        // field as the window opened it.
        if (*c.Amount) form->AmountEdit->SetValue(std::stoll(c.Amount) * 10000);
        if (*c.Tendered) form->TenderedEdit->SetValue(std::stoll(c.Tendered) * 10000);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Message);
        form->OKBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(Transactions(), before) << c.Name;
        // The same window must still be there, not merely some window, so the cashier's input
        // isn't lost.
        EXPECT_EQ(OpenWindow(), form) << c.Name;
        EXPECT_EQ(display_->Refreshed, 0) << c.Name;
        TComponent::Free(form);
    }
}

// The money handed over for a deposit is never below nothing: the minus
// key does nothing in "Amount tendered".
TEST_F(DepositAccountWindow, TheAmountTenderedTakesNoMinus)
{
    TDepositAccountForm* form = Open();
    ASSERT_NE(form, nullptr);
    ui::testing::GiveTabFocus(form->TenderedEdit);
    ui::testing::Type(form->TenderedEdit, "-5");
    // Only the 5 gets through, and 5.00 is 50000 ten-thousandths.
    EXPECT_EQ(form->TenderedEdit->GetValue(), 50000);
    EXPECT_EQ(form->TenderedEdit->GetText().find('-'), std::string::npos) << form->TenderedEdit->GetText();
}

TEST_F(DepositAccountWindow, AWithdrawalEmptiesTheDepositFieldsAndAsksForAReason)
{
    TDepositAccountForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->PaymentMethodCombo->SetItemIndex(0);
    form->TenderedEdit->SetValue(200000);
    form->WithdrawalRadio->SetChecked(true);
    // The handler is called explicitly after the button is checked, so the fields are switched
    // whether or not SetChecked raises a click.
    form->WithdrawalRadioClick();
    EXPECT_FALSE(form->PaymentMethodCombo->GetEnabled());
    EXPECT_EQ(form->PaymentMethodCombo->GetItemIndex(), -1);
    EXPECT_FALSE(form->TenderedEdit->GetEnabled());
    EXPECT_EQ(form->TenderedEdit->GetValue(), 0);
    // 5.00, or 500 cents. It is entered once and serves both attempts below, so the cancelled one
    // must leave it in place.
    form->AmountEdit->SetValue(50000);
    const int64_t before = Transactions();
    // Cancelled: nothing is sent and the window stays.
    Responder().ExpectForm("TAcctAdjustReasonForm", mrCancel);
    // Cancelling the reason is followed by a message box, which has to be answered before
    // OKBtnClick() returns.
    Responder().ExpectMessage(mrOk);
    form->OKBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Transactions(), before);
    ASSERT_EQ(OpenWindow(), form);
    // Given: the withdrawal goes with its reason.
    Responder().ExpectForm("TAcctAdjustReasonForm", [](TForm& window) {
        auto& reason = dynamic_cast<TAcctAdjustReasonForm&>(window);
        reason.UserReasonRadioBtn->SetChecked(true);
        reason.ReasonMemo->SetText("Moving away");
        reason.SaveBtn->Click();
    });
    form->OKBtnClick();
    ProcessEvents();
    Responder().VerifyAndClear();
    // Only the second attempt counts: 2000 - 500 = 1500.
    EXPECT_EQ(Balance(), 1500);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM deposit_tx WHERE reason_text = 'Moving away' AND action = 2"), 1);
    EXPECT_EQ(display_->Refreshed, 1);
}

// Needs no desk or connection, since the lines are computed from the figures alone; only the
// language fixture is set up for the texts. Amounts are in cents here. With 950 due and 1000
// tendered the change of 50 gets no line, which leaves five, and a withdrawal has neither a
// tendered nor a change line, which leaves four.
TEST(DepositSummary, AmountsLineUpAndSmallChangeIsLeftOut)
{
    testing_support::TLanguageFixture language;
    struct TCase {
        const char* Name;
        bool Deposit;
        int64_t Amount, Tendered, Change, Balance;
        size_t Lines;
    };
    const TCase cases[] = {
        {"change listed", true, 1000, 2000, 1000, 3000, 6},
        {"change of 0.50 left out", true, 950, 1000, 50, 2950, 5},
        {"a withdrawal", false, 500, 0, 0, 1500, 4},
    };
    for (const TCase& c : cases) {
        const Strings lines = DepositSummaryLines(c.Deposit, c.Amount, c.Tendered, c.Change, c.Balance);
        ASSERT_EQ(lines.size(), c.Lines) << c.Name;
        EXPECT_EQ(lines[1], " ") << c.Name;
        // Every amount ends its line at the same column.
        const auto end = [](const std::string& line) {
            const size_t tab = line.find('\t');
            // The length from the tab to the end of the line, tab included.
            return line.size() - tab;
        };
        // From the fourth line on, the part after the tab must be as long as in the last line. The
        // amount line at index 2 is compared by the position of its tab only.
        for (size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(end(lines[i]), end(lines.back())) << c.Name << " " << i;
        EXPECT_EQ(lines[2].find('\t'), lines.back().find('\t')) << c.Name;
    }
}

}  // namespace
}  // namespace halvex
