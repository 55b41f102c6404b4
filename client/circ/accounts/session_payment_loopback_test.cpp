// "Session Payment" against the stand-in's desk over a real, current
// connection: a barcode given twice, a family paid in one run (an account
// owing nothing skipped unsent, the later payment chained to the first by
// the server's run number and text, one receipt for both), a second run
// starting again at the first account, a refusal in the middle of a run,
// the checked-out overdue row, an entry that comes to nothing, waived
// entries deleted after the question and reinstated, and an entry of
// another institution.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/accounts/session_payment_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/parameters/circulation_parameters.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_edit.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/sql_statement.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using history_testing::THistoryDesk;
using Strings = std::vector<std::string>;

// These tests drive the real payment window over a logged-in connection and check it from three
// sides: what the window shows, what the desk's database holds, and what the recording printer
// received. A test usually seeds rows through Run, opens the window, queues the expected dialogs
// with the responder, presses a command button and then reads the log rows and print jobs. Seeding
// comes before Open or a refresh, because the window works from the accounts it has loaded; one
// test changes a row after loading to provoke a refusal. Amounts in the database and in the
// window's totals are whole cents.
class SessionPayment : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Parameters() is virtual and is called here rather than in a constructor, where a derived
        // fixture's override would not yet be in effect.
        desk_ = std::make_unique<THistoryDesk>(Parameters());
        connection_ = desk_->LogIn();
        ASSERT_NE(connection_, nullptr);
        connection_->RequestParameters(0, {20019, 63, 133, 134, 179});
        // A new recorder for each test makes the job counts start at zero. The fixture shares
        // ownership, so a test can still read the jobs after handing the printer over.
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        InstallPatronAccountDialogs();
    }
    void TearDown() override
    {
        // Dialog expectations are checked first, then the window is freed while its desk and
        // connection still exist, and the desk goes only after the dialogs and the printer are
        // uninstalled. Resetting the desk earlier would leave an open window on a connection whose
        // desk is gone.
        Responder().VerifyAndClear();
        if (TCircSessionPaymentForm* form = TCircSessionPaymentForm::OpenWindow()) TComponent::Free(form);
        RemovePatronAccountDialogs();
        SetReceiptPrinter(nullptr);
        desk_.reset();
        TUiTest::TearDown();
    }
    // Parameter lines of the desk beside the demo's.
    virtual std::string Parameters() const { return ""; }
    // Returns whichever window is open after the call. With one already open that is the old
    // window and the barcodes have no effect, so a test that needs other accounts must not call
    // this twice.
    TCircSessionPaymentForm* Open(const Strings& barcodes)
    {
        GetSessionPayment()->ShowSessionPayment(barcodes);
        return TCircSessionPaymentForm::OpenWindow();
    }
    // Reads the first column of the first row, or -1 when the query yields no row. An empty text
    // binds nothing, which suits queries without a parameter.
    int64_t Number(const std::string& sql, const std::string& text = "")
    {
        int64_t value = -1;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql.c_str());
            if (!text.empty()) statement.Bind(1, text);
            if (statement.Step()) value = statement.Int(0);
        });
        return value;
    }
    // The text is bound unconditionally, so the query needs exactly one parameter. Rows come back
    // in the query's own order, hence the ORDER BY in PaymentLog.
    Strings Rows(const std::string& sql, const std::string& text)
    {
        Strings rows;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql.c_str());
            statement.Bind(1, text);
            while (statement.Step()) rows.push_back(statement.Text(0));
        });
        return rows;
    }
    // The text goes to parameter 1 and the number to parameter 2. An empty text or a zero number
    // is left unbound, which SQLite reads as NULL, so a zero amount has to be written into the SQL
    // itself.
    void Run(const std::string& sql, const std::string& text, int64_t number = 0)
    {
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, sql.c_str());
            if (!text.empty()) statement.Bind(1, text);
            if (number) statement.Bind(2, number);
            statement.Run();
        });
    }
    // The payments' log rows of a patron, oldest first.
    Strings PaymentLog(const std::string& barcode)
    {
        // Tests compare the whole detail text, so an unexpected extra field fails them. A payment
        // without a chain reads "amount=500"; a chained one adds the run and runtext fields.
        return Rows("SELECT t.detail FROM translog t JOIN patrons p ON p.id = t.patron"
                    " WHERE p.barcode = ? AND t.action = 'account 1' ORDER BY t.id",
                    barcode);
    }
    std::string Printed() const
    {
        // Each draw becomes a line of its own, so a search finds only text drawn in one piece.
        // Jobs add up over a test: after two runs this holds both receipts.
        std::string printed;
        for (const auto& job : printer_->Jobs)
            for (const auto& draw : job.Draws) printed += draw.Text + "\n";
        return printed;
    }
    // "Account Payment" answered with cash.
    static void PayCash(TForm& window)
    {
        // The cast is to a reference, so a different form throws std::bad_cast instead of being
        // answered by mistake.
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        dialog.PaymentMethodComboBox->SetItemIndex(1);
        // The change handler is called by hand after the selection and before OK, so the dialog
        // has taken in the method when it is accepted.
        dialog.PaymentMethodComboBoxChange();
        dialog.OKBtn->Click();
    }

    // Members are destroyed in reverse order, so the user folders, declared first, outlast
    // everything declared below them.
    testing_support::TTemporaryUserFolders folders_{"session-payment"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<THistoryDesk> desk_;
    // Obtained from the desk's LogIn and not owned here; use it only while desk_ exists.
    TConnection* connection_ = nullptr;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

TEST_F(SessionPayment, ABarcodeGivenTwiceIsSearchedOnceAndAnOpenWindowIsReused)
{
    // Three barcodes give two accounts and three tabs, since the "Accounts" tab comes first. Tab n
    // therefore belongs to account n - 1.
    TCircSessionPaymentForm* form = Open({"P0094", "P0094", "P0096"});
    ASSERT_NE(form, nullptr);
    // rfind with position 0 tests for a prefix, so the caption may carry more text after the
    // title.
    EXPECT_EQ(form->GetCaption().rfind("Session Payment", 0), 0u) << form->GetCaption();
    ASSERT_EQ(form->GetAccountCount(), 2);
    ASSERT_EQ(form->SessionTabControl->GetTabCount(), 3);
    EXPECT_EQ(form->SessionTabControl->GetTabCaption(0), "Accounts");
    EXPECT_EQ(form->ItemsList->GetItems().GetCount(), 2);
    // The accounts page adds up both patrons, 500 + 250 = 750 cents, which the label shows as
    // 7.50. On the second patron's page the same getter gives that patron's 250 alone.
    EXPECT_EQ(form->GetPayableAmount(), 750);
    EXPECT_EQ(form->PayableFinesLabel->GetCaption(), "Total Payable: 7.50");
    EXPECT_TRUE(form->AccountPaymentButton->GetVisible());
    EXPECT_FALSE(form->AccountInfoButton->GetVisible());
    // Another session's pay button brings this window up unchanged.
    EXPECT_EQ(Open({"P0021"}), form);
    EXPECT_EQ(form->GetAccountCount(), 2);
    // Enter on a row opens that patron's page, its summary first.
    form->ItemsList->SetItemIndex(1);
    form->ItemsListDblClick();
    EXPECT_EQ(form->GetSessionAccount(), 1);
    EXPECT_EQ(form->GetCategory(), 0);
    EXPECT_TRUE(form->FinesTab->GetVisible());
    EXPECT_EQ(form->GetPayableAmount(), 250);
}

TEST_F(SessionPayment, PayAllPaysTheFamilyInOneRunWithOneReceipt)
{
    // The account owing nothing stands in the middle, so the run has to step over it and still
    // chain the third account to the first.
    TCircSessionPaymentForm* form = Open({"P0094", "P0095", "P0096"});
    ASSERT_EQ(form->GetAccountCount(), 3);
    // The answer is queued before the click because the dialog opens and is answered while the
    // click is being handled.
    Responder().ExpectForm("TCircPatPayDlg", [](TForm& window) {
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        EXPECT_EQ(dialog.GetCaption(), "Pay All Accounts");
        EXPECT_TRUE(dialog.MultiAccountPayment);
        EXPECT_EQ(dialog.PayableTotal, 750);
        PayCash(window);
    });
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    // Nothing was sent for the account owing nothing.
    EXPECT_TRUE(PaymentLog("P0095").empty());
    const Strings first = PaymentLog("P0094");
    const Strings third = PaymentLog("P0096");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(first[0], "amount=500") << "the run's first payment carries no chain";
    // The third carries the first answer's run number (its log row) and text (its receipt number).
    const int64_t firstRow = Number("SELECT MAX(t.id) FROM translog t JOIN patrons p ON p.id = t.patron"
                                    " WHERE p.barcode = ? AND t.action = 'account 1'",
                                    "P0094");
    // Both numbers are looked up because they depend on the rows the demo already has. If the
    // first payment's log row were 41 and its account_tx row 7, the later payment's log would read
    // "amount=250 run=41 runtext=R7".
    const int64_t firstTx = Number("SELECT MAX(a.id) FROM account_tx a JOIN patrons p ON p.id = a.patron"
                                   " WHERE p.barcode = ?",
                                   "P0094");
    EXPECT_EQ(third[0], "amount=250 run=" + std::to_string(firstRow) + " runtext=R" + std::to_string(firstTx));
    // Shows that the method chosen in the dialog reached the desk with the chained payment too,
    // not only with the first.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM account_tx a JOIN patrons p ON p.id = a.patron"
                     " WHERE p.barcode = ? AND a.method = 1",
                     "P0096"),
              1);
    ASSERT_EQ(printer_->Jobs.size(), 1u) << "one receipt for the run";
    const std::string printed = Printed();
    EXPECT_NE(printed.find("Fay Family"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Frida Family"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Finn Family"), std::string::npos) << printed;
    // Refreshed: nothing is left to pay.
    EXPECT_EQ(form->GetPayableAmount(), 0);
    // With nothing payable the button answers with this message alone; no payment dialog is
    // queued, as none should open.
    Responder().ExpectMessage(mrOk, "There are no fees to pay");
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();

    // New fees: a second run in the same window starts at the first account again.
    Run("INSERT INTO fines(patron, amount, reason, created_at) SELECT id, ?, 'Overdue', '20261215090000'"
        " FROM patrons WHERE barcode = 'P0094' OR barcode = 'P0096'",
        "120");
    // The new fees went straight into the database, so the window learns of them only by
    // refreshing: 120 for each of two patrons makes 240.
    form->RefreshButtonClick();
    ASSERT_EQ(form->GetPayableAmount(), 240);
    Responder().ExpectForm("TCircPatPayDlg", PayCash);
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    ASSERT_EQ(PaymentLog("P0094").size(), 2u);
    // Exact equality shows that no run number or text is carried over from the first run. The
    // later payment is checked by prefix only, as its run number differs from the first run's.
    EXPECT_EQ(PaymentLog("P0094")[1], "amount=120");
    ASSERT_EQ(PaymentLog("P0096").size(), 2u);
    EXPECT_EQ(PaymentLog("P0096")[1].rfind("amount=120 run=", 0), 0u) << PaymentLog("P0096")[1];
    EXPECT_EQ(printer_->Jobs.size(), 2u);
}

TEST_F(SessionPayment, ARefusalInTheMiddleOfARunPrintsWhatWasPaidAndListsTheRest)
{
    TCircSessionPaymentForm* form = Open({"P0094", "P0096", "P0092"});
    // The window now holds the second patron's fee as payable. Settling it in the database
    // afterwards makes the desk refuse a payment the window still believes is due.
    ASSERT_EQ(form->GetAccountCount(), 3);
    // Frida's fee is settled elsewhere after the window loaded it.
    Run("UPDATE fines SET state = 3 WHERE patron = (SELECT id FROM patrons WHERE barcode = ?)", "P0096");
    Strings unpaid;
    // The order matters: the one payment dialog for the whole run, then the refusal, then the list
    // of unpaid accounts.
    Responder()
        .ExpectForm("TCircPatPayDlg", PayCash)
        .ExpectMessage(mrOk, "")
        .ExpectForm("TMsgDispForm", [&](TForm& window) {
            // The messages are copied out while the form is open, into a local that outlives the
            // click, and compared afterwards.
            unpaid = dynamic_cast<TMsgDispForm&>(window).GetMessages();
            window.SetModalResult(mrOk);
        });
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    EXPECT_EQ(PaymentLog("P0094").size(), 1u);
    EXPECT_TRUE(PaymentLog("P0092").empty()) << "the run ends at the refusal";
    // The list names both the refused account and the one after it that was never tried, in
    // session order below a heading.
    EXPECT_EQ(unpaid, (Strings{"These accounts were not paid:", "Family, Frida (P0096)", "Price, Pia (P0092)"}));
    // The refusal does not cost the first patron the receipt: the payment already taken is still
    // printed.
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    EXPECT_NE(Printed().find("Fay Family"), std::string::npos) << Printed();
}

TEST_F(SessionPayment, OnePatronsCategoryIsPaidFromItsTab)
{
    TCircSessionPaymentForm* form = Open({"P0092"});
    form->SelectSessionTab(1);
    // SelectCategory returns false for a missing tab, so the assertion stops the test before it
    // could pay from another page.
    ASSERT_TRUE(form->SelectCategory(3));
    EXPECT_EQ(form->GetPayableAmount(), 2500);
    // A fee category offers Info and Payment only.
    EXPECT_TRUE(form->AccountInfoButton->GetVisible());
    EXPECT_TRUE(form->AccountPaymentButton->GetVisible());
    EXPECT_FALSE(form->AccountWaiveButton->GetVisible());
    Responder().ExpectForm("TCircPatPayDlg", [](TForm& window) {
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        EXPECT_EQ(dialog.GetCaption(), "Account Payment for: P0092");
        EXPECT_TRUE(dialog.CategoryTabPayment);
        dialog.PaymentMethodComboBox->SetItemIndex(1);
        dialog.PaymentMethodComboBoxChange();
        // The edit holds ten-thousandths of the currency unit, not cents: 300000 is 30.00. Against
        // the 25.00 due that leaves 5.00 change, the two figures looked for in the message below.
        dialog.TenderedEdit->SetValue(300000);
        dialog.TenderedEditChange();
        dialog.OKBtn->Click();
    });
    Strings change;
    Responder().ExpectForm("TMsgDispForm", [&](TForm& window) {
        change = dynamic_cast<TMsgDispForm&>(window).GetMessages();
        window.SetModalResult(mrOk);
    });
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    ASSERT_EQ(change.size(), 5u);
    EXPECT_NE(change[1].find("30.00"), std::string::npos) << change[1];
    EXPECT_NE(change[3].find("5.00"), std::string::npos) << change[3];
    // The desk logs the amount paid, 2500, not the 3000 tendered.
    EXPECT_EQ(PaymentLog("P0092"), (Strings{"amount=2500"}));
    EXPECT_EQ(printer_->Jobs.size(), 1u);
    // Refreshed on the patron's page: the other fees are still owed.
    EXPECT_EQ(form->GetSessionAccount(), 0);
    // The summary covers the whole account, so the payable total now shows the 400 left in the
    // other categories.
    form->SelectCategory(0);
    EXPECT_EQ(form->GetPayableAmount(), 400);
}

TEST_F(SessionPayment, TheCheckedOutOverdueRowCannotBePaid)
{
    // An overdue fee on a loan still out.
    Run("INSERT INTO loans(item, patron, out_at, due_at) SELECT (SELECT MAX(i.id) FROM items i WHERE i.id NOT IN"
        " (SELECT item FROM loans WHERE returned_at IS NULL)), id, '20261101100000', '20261201100000'"
        " FROM patrons WHERE barcode = ?",
        "P0094");
    // The fee hangs on the loan inserted just before, so the two statements cannot change places.
    // LIMIT 1 keeps it to one fee even if the patron has several loans out.
    Run("INSERT INTO fines(patron, loan, amount, reason, created_at)"
        " SELECT l.patron, l.id, 75, 'Overdue', '20261215090000' FROM loans l JOIN patrons p ON p.id = l.patron"
        " WHERE p.barcode = ? AND l.returned_at IS NULL LIMIT 1",
        "P0094");
    TCircSessionPaymentForm* form = Open({"P0094"});
    form->SelectSessionTab(1);
    TXarPatAccountRecord* record = form->GetAccount(0);
    int row = -1;
    // The summary lists one row per category in the record's order, so the category's index serves
    // as the row to select.
    for (int i = 0; i < record->GetCategoryCount(); ++i)
        if (record->GetCategory(i) == fcCheckedOutOverdue) row = i;
    ASSERT_GE(row, 0) << "the demo patron has a loan out";
    form->ItemsList->SetItemIndex(row);
    Responder().ExpectMessage(mrOk, "Fines on checked out items cannot be modified or paid.");
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    EXPECT_TRUE(PaymentLog("P0094").empty());
    // Its tab offers Info only: the window has no Adjust.
    ASSERT_TRUE(form->SelectCategory(fcCheckedOutOverdue));
    EXPECT_TRUE(form->AccountInfoButton->GetVisible());
    EXPECT_FALSE(form->AccountPaymentButton->GetVisible());
}

TEST_F(SessionPayment, AnEntryPaidInFullThatComesToNothingSendsNothing)
{
    // The zero is a literal because Run would leave a zero number unbound. The fee joins the
    // patron's existing one in the same category, which gives the two entries expected below.
    Run("INSERT INTO fines(patron, amount, reason, created_at) SELECT id, 0, 'Request R0', '20261215090000'"
        " FROM patrons WHERE barcode = ?",
        "P0096");
    TCircSessionPaymentForm* form = Open({"P0096"});
    form->SelectSessionTab(1);
    TXarPatAccountRecord* record = form->GetAccount(0);
    ASSERT_GT(record->GetCategoryCount(), 0);
    const int category = record->GetCategory(0);
    ASSERT_TRUE(form->SelectCategory(category));
    const auto entries = record->GetItemsOfCategory(category);
    ASSERT_EQ(entries.size(), 2u);
    int empty = -1;
    for (int row = 0; row < form->ItemsList->GetItems().GetCount(); ++row) {
        // A row's object slot holds no pointer but an index into GetItemsOfCategory, stored as a
        // pointer-sized integer. Rows must be mapped through it, as the list need not follow the
        // record's order.
        const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(form->ItemsList->GetItems().GetObject(row)));
        if (entries.at(index)->GetBalanceCents() == 0) empty = row;
    }
    ASSERT_GE(empty, 0);
    form->ItemsList->SetItemIndex(empty);
    Responder().ExpectForm("TCircPatPayDlg", [](TForm& window) {
        auto& dialog = dynamic_cast<TCircPatPayDlg&>(window);
        // Paying this item in full makes the amount the entry's own balance, which is 0, so
        // neither a log row nor a receipt may result even though the dialog was accepted.
        dialog.ItemRadio->SetChecked(true);
        dialog.FullRadio->SetChecked(true);
        PayCash(window);
    });
    form->AccountCommandButtonClick(form->AccountPaymentButton);
    Responder().VerifyAndClear();
    EXPECT_TRUE(PaymentLog("P0096").empty());
    EXPECT_TRUE(printer_->Jobs.empty());
}

TEST_F(SessionPayment, WaivedEntriesAreReinstatedOrDeletedAfterTheQuestion)
{
    // The amount comes before the barcode in the SQL, so the parameters are numbered; plain
    // question marks would bind them the wrong way round. State 2 puts the entries on the waived
    // tab.
    for (const char* amount : {"110", "220"})
        Run("INSERT INTO fines(patron, amount, reason, created_at, state) SELECT id, ?2, 'Overdue', '20261215090000', 2"
            " FROM patrons WHERE barcode = ?1",
            "P0095", std::stoll(amount));
    TCircSessionPaymentForm* form = Open({"P0095"});
    form->SelectSessionTab(1);
    ASSERT_TRUE(form->SelectCategory(fcWaive));
    EXPECT_TRUE(form->AccountReinstateButton->GetVisible());
    EXPECT_TRUE(form->AccountDeleteButton->GetVisible());
    EXPECT_FALSE(form->AccountPaymentButton->GetVisible());
    // The amounts differ, so an amount is enough to tell the patron's two entries apart. The
    // result is -1 if no such row is left.
    const auto stateOf = [this](const char* amount) {
        return Number("SELECT state FROM fines WHERE amount = ? AND patron = (SELECT id FROM patrons WHERE barcode = 'P0095')",
                      amount);
    };
    // No at the question sends nothing.
    Responder().ExpectMessage(mrNo, "Deleting will terminate the link between the item and the patron. Continue?");
    form->AccountCommandButtonClick(form->AccountDeleteButton);
    Responder().VerifyAndClear();
    EXPECT_EQ(stateOf("110"), 2);
    EXPECT_EQ(stateOf("220"), 2);
    // The first row's entry is deleted on Yes; the window refreshes to the same tab.
    TXarPatAccountRecord* record = form->GetAccount(0);
    // Which entry the first row shows is looked up rather than assumed: if its balance is 110,
    // that one must end in state 4 and the 220 entry must stay waived.
    const auto first = static_cast<size_t>(reinterpret_cast<intptr_t>(form->ItemsList->GetItems().GetObject(0)));
    const std::string deleted = record->GetItemsOfCategory(fcWaive).at(first)->GetBalanceCents() == 110 ? "110" : "220";
    const std::string other = deleted == "110" ? "220" : "110";
    Responder().ExpectMessage(mrYes, "Deleting will terminate the link between the item and the patron. Continue?");
    form->AccountCommandButtonClick(form->AccountDeleteButton);
    Responder().VerifyAndClear();
    EXPECT_EQ(stateOf(deleted.c_str()), 4);
    EXPECT_EQ(form->GetSessionAccount(), 0);
    // The tab is selected again and the account fetched anew after the refresh, instead of going
    // on with the record pointer taken before the deletion.
    ASSERT_TRUE(form->SelectCategory(fcWaive));
    ASSERT_EQ(form->ItemsList->GetItems().GetCount(), 1);
    // Reinstating asks no question, so nothing is queued. The entry returns to state 0 and counts
    // as owed again; as this patron owed nothing else, the outstanding total equals its amount.
    form->AccountCommandButtonClick(form->AccountReinstateButton);
    EXPECT_EQ(stateOf(other.c_str()), 0);
    EXPECT_EQ(form->GetAccount(0)->GetOutstandingTotal({}), std::stoll(other));
}

class SessionPaymentInstitutions : public SessionPayment {
protected:
    // Picked up by the inherited SetUp when it builds the desk, so the parameter is in place
    // before the login.
    std::string Parameters() const override { return "0 63 tree 1\n"; }
};

TEST_F(SessionPaymentInstitutions, AnotherInstitutionsEntryCannotBeChangedHere)
{
    const int here = connection_->GetCirculationParameters().GetLocation();
    ASSERT_GT(here, 0);
    // Integer division drops the last four digits, so the result falls in the next block of 10000.
    // For example, 20003 gives 2, then 3, then 30001.
    const int64_t elsewhere = (here / 10000 + 1) * 10000 + 1;
    // A fee on an item of another institution, waived there.
    Run("UPDATE items SET location = ?2 WHERE id = (SELECT MAX(id) FROM items)", "", elsewhere);
    Run("INSERT INTO fines(patron, item, amount, reason, created_at, state) SELECT id, (SELECT MAX(id) FROM items),"
        " 400, 'Overdue', '20261215090000', 2 FROM patrons WHERE barcode = ?",
        "P0094");
    // This second waived fee has no item and so no foreign location; it serves as the entry that
    // may be changed here.
    Run("INSERT INTO fines(patron, amount, reason, created_at, state) SELECT id, 300, 'Overdue', '20261215090000', 2"
        " FROM patrons WHERE barcode = ?",
        "P0094");
    TCircSessionPaymentForm* form = Open({"P0094"});
    form->SelectSessionTab(1);
    ASSERT_TRUE(form->SelectCategory(fcWaive));
    ASSERT_EQ(form->ItemsList->GetItems().GetCount(), 2);
    int foreign = -1, home = -1;
    TXarPatAccountRecord* record = form->GetAccount(0);
    const auto waived = record->GetItemsOfCategory(fcWaive);
    for (int row = 0; row < 2; ++row) {
        // The index in the row's object slot leads to the entry, and its location decides which of
        // the two variables receives the row. The assertions below fail if either kind is missing.
        const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(form->ItemsList->GetItems().GetObject(row)));
        (waived.at(index)->GetLocation() == elsewhere ? foreign : home) = row;
    }
    ASSERT_GE(foreign, 0);
    ASSERT_GE(home, 0);
    form->ItemsList->SetItemIndex(foreign);
    // The list's click handler is called by hand after the row is set, since the buttons are to be
    // judged for the newly selected entry. Information stays available for a foreign entry;
    // changing it does not.
    form->ItemsList->GetList().OnClick(&form->ItemsList->GetList());
    EXPECT_FALSE(form->AccountReinstateButton->GetEnabled());
    EXPECT_FALSE(form->AccountDeleteButton->GetEnabled());
    EXPECT_TRUE(form->AccountInfoButton->GetEnabled());
    // Going back to the home entry shows that the buttons follow the selected row and do not stay
    // disabled once a foreign entry has been visited.
    form->ItemsList->SetItemIndex(home);
    form->ItemsList->GetList().OnClick(&form->ItemsList->GetList());
    EXPECT_TRUE(form->AccountReinstateButton->GetEnabled());
    EXPECT_TRUE(form->AccountDeleteButton->GetEnabled());
}

}  // namespace
}  // namespace halvex
