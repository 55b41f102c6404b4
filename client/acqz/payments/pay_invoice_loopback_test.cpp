// The pay invoice and Apply Credit windows opened from the pay list over
// the real connection to the stand-in's payment desk (vendor 250: INV-7300
// of two lines, 15.00 and 20.00, INV-7301 of 12.00, INV-7302 of EUR 18.00;
// credits CR-9300 USD 5.00 from March, CR-9301 USD 3.00 from May, CR-9302
// EUR 20.00). What is kept with OK, what a Cancel gives back, and the
// Apply Credit window's buttons and balances in each mode the desk reaches.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/pay_invoice_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/shell/window_registry.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Each test gets its own server and its own logged-in session, so payments and credits changed in
// one test cannot reach the next. Tests get the pay list from Open, queue answers for the modal
// windows with the Responder, and then call the button handlers directly. Labels count in
// ten-thousandths (15.00 is 150000), while Used counts in hundredths (5.00 is 500).
class PayInvoiceLoopbackTest : public ui::testing::TUiTest {
protected:
    // The record classes are registered before the session exists, so they are in place for the
    // first answer that comes over the connection. The server comes before the session because the
    // session needs its port.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    // The order matters: windows that use the session's connection are closed first, pending
    // events are run while the session is still there, and only then do the session and its server
    // go.
    void TearDown() override
    {
        // Several windows of one name may be open, so each name is looked up again until none is
        // found. The loop ends only because a closed window no longer turns up in FindOpenWindow.
        for (const char* name : {"TPaymentRequestForm", "TAcqzPossiblePayForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                form->Close();
            }
        ui::testing::ProcessEvents();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Vendor 250's pay list, on the currency given ("" keeps "All").
    TAcqzPossiblePayForm* Open(const std::string& currency)
    {
        // The form is handed to the application as its owner and is not deleted here; TearDown
        // closes it if it is still open.
        auto* request = new TPaymentRequestForm(&ui::Application());
        request->SetConnection(&session_->Connection());
        request->RequestForInvoice("", 250);
        // The list is looked up by its window name as soon as the request returns, so an older
        // list must be closed before Open is called again in the same test.
        auto* list = dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
        // gtest's ASSERT macros need a function returning void, so this only records the failure.
        // Callers must check the result for null before using it.
        EXPECT_NE(list, nullptr);
        if (!list || currency.empty()) return list;
        const int index = list->CurrencyCombo->GetItems().IndexOf(currency);
        // IndexOf gives -1 for a currency that is not offered, so this fails both on a missing
        // currency and on one found in the first row.
        EXPECT_GE(index, 1);
        list->CurrencyCombo->SetItemIndex(index);
        // The handler is called directly after the new index is set, so the list is on the chosen
        // currency when Open returns.
        list->CurrencyComboChange();
        return list;
    }
    // Sets the caret as well as the selection because the windows tell them apart: with several
    // rows selected, expanding follows the caret. Clearing the other rows first keeps an earlier
    // selection from bringing up the question about several rows.
    static void SelectOnly(TMultiColumnListBox* box, int row)
    {
        for (int i = 0; i < box->GetItems().GetCount(); ++i) box->SetSelected(i, false);
        box->SetItemIndex(row);
        box->SetSelected(row, true);
    }
    // Finds a credit by the id in column 0, so the tests need not rely on the order of the rows.
    // It gives -1 when the id is missing, which callers must rule out before selecting the row.
    static int RowOf(const TAcqzPayCreditForm& form, const std::string& creditId)
    {
        for (int row = 0; row < form.CreditMCListBox->GetItems().GetCount(); ++row)
            if (form.CreditMCListBox->GetCell(row, 0) == creditId) return row;
        return -1;
    }
    // The used amounts of the vendor's credits, in hundredths, by credit id.
    static std::map<std::string, int64_t> Used(const TAcqzPossiblePayForm& list)
    {
        std::map<std::string, int64_t> used;
        const TXarAcqzPaymentCredits* credits = list.GetPossiblePayments()->GetCredits();
        // Without credits the loop does not run and the map stays empty. Keying by id lets a test
        // compare all credits at once with an earlier map, whatever their order.
        for (int i = 0; credits && i < credits->GetCount(); ++i)
            used[credits->GetCredit(i)->GetCreditId()] = credits->GetCredit(i)->GetUsed().GetValue().Rescaled(2).Digits;
        return used;
    }
    // The rule each state of the Apply Credit window must keep: 12.00 paid with 5.00 applied here
    // leaves a balance of 7.00. It also holds when all labels are 0.
    static void ExpectBalance(const TAcqzPayCreditForm& form)
    {
        EXPECT_EQ(form.PaymentBalanceLabel->GetValue(), form.PaymentLabel->GetValue() - form.AppliedHereLabel->GetValue());
    }

    // Declared before session_, so that even without TearDown the session would be destroyed
    // before the server it talks to.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// Follows an edit from the invoice window back to the list: 15.00 + 20.00 are paid in the window,
// and OK puts the edited entry in place of the old one.
TEST_F(PayInvoiceLoopbackTest, TwoLinesPaidInTheInvoiceWindowReplaceTheEntryWithOK)
{
    TAcqzPossiblePayForm* list = Open("USD");
    ASSERT_NE(list, nullptr);
    SelectOnly(list->InvoiceMCListBox, 0);
    ui::testing::Responder().ExpectForm("TAcqzPayInvoiceForm", [](ui::TForm& form) {
        auto& pay = dynamic_cast<TAcqzPayInvoiceForm&>(form);
        EXPECT_EQ(pay.GetCaption(), "Invoice:INV-7300 - Riverside Paper Books");
        ASSERT_EQ(pay.OrderMCListBox->GetItems().GetCount(), 2);
        EXPECT_EQ(pay.TotalLabel->GetValue(), 350000);
        // No fees or taxes: the tabs show zeros and their buttons are off.
        EXPECT_EQ(pay.InvFees.Total->GetValue(), 0);
        EXPECT_FALSE(pay.InvFees.Pay->GetEnabled());
        EXPECT_FALSE(pay.InvoiceTax.Pay->GetEnabled());
        EXPECT_TRUE(pay.ExpandCreditsBtn->GetEnabled());
        // No line is selected yet, so paying must bring up this message and leave the payment at
        // 0. The answer is queued first because the message appears during the click.
        ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select a line in the table.");
        pay.LineItemPayBtnClick(true);
        EXPECT_EQ(pay.PaymentLabel->GetValue(), 0);
        // Both lines, the caret on the second.
        pay.OrderMCListBox->SetItemIndex(1);
        // Selection and caret are set apart on purpose: both lines are to be paid, and the caret
        // must still be on the second one afterwards.
        pay.OrderMCListBox->SetSelected(0, true);
        pay.OrderMCListBox->SetSelected(1, true);
        pay.LineItemPayBtnClick(true);
        EXPECT_EQ(pay.OrderMCListBox->GetItemIndex(), 1);
        EXPECT_EQ(pay.PaymentLabel->GetValue(), 350000);
        EXPECT_EQ(pay.NewBalanceLabel->GetValue(), 0);
        // With the second line paid in full, columns 6 and 2 show the same text.
        EXPECT_EQ(pay.OrderMCListBox->GetCell(1, 6), pay.OrderMCListBox->GetCell(1, 2));
        form.SetModalResult(mrOk);
    });
    list->ExpandInvoiceBtnClick();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(list->PaymentLabel->GetValue(), 350000);
    // The edited entry sits at index 0, the place of the one it replaced, so the order of the
    // invoices is unchanged.
    EXPECT_EQ(list->GetWorkingInvoices()->GetInvoice(0).GetInvoiceId(), "INV-7300");
    EXPECT_TRUE(list->SaveBtn->GetEnabled());
}

// Four ways to apply credits and then cancel, run one after another on the same list. After each
// one the credits, the credit total and the payment must be as they were, so a case that keeps
// something fails by itself and does not pass unseen into the next.
TEST_F(PayInvoiceLoopbackTest, ACancelledEditGivesEveryCreditBack)
{
    TAcqzPossiblePayForm* list = Open("USD");
    ASSERT_NE(list, nullptr);
    // Everything is paid before the snapshot, because credits can only be applied against a
    // payment. The USD invoices come to 15.00 + 20.00 + 12.00 = 47.00, more than the credits
    // together, so no credit is held back for want of a payment.
    list->PayBtnClick(true);
    const std::map<std::string, int64_t> before = Used(*list);
    const int64_t payment = list->PaymentLabel->GetValue();
    const struct {
        const char* Name;
        // A std::function, since each case is a different lambda that captures the list. Edit
        // queues its own answers and then opens the window.
        std::function<void()> Edit;
    } cases[] = {
        {"the pay invoice window",
         [list] {
             SelectOnly(list->InvoiceMCListBox, 0);
             ui::testing::Responder().ExpectForm("TAcqzPayInvoiceForm", [](ui::TForm& form) {
                 dynamic_cast<TAcqzPayInvoiceForm&>(form).CreditsBtnClick(true);
                 form.SetModalResult(mrCancel);
             });
             list->ExpandInvoiceBtnClick();
         }},
        {"Apply Credit inside the pay invoice window, then that window",
         [list] {
             SelectOnly(list->InvoiceMCListBox, 0);
             ui::testing::Responder().ExpectForm("TAcqzPayInvoiceForm", [](ui::TForm& form) {
                 auto& pay = dynamic_cast<TAcqzPayInvoiceForm&>(form);
                 // Queued from inside the outer window's callback, because the credit window is
                 // only opened there, while the invoice window is still up.
                 ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& credits) {
                     dynamic_cast<TAcqzPayCreditForm&>(credits).AllBtnClick(true);
                     // OK keeps the credits in the invoice window, but the Cancel of that window
                     // further down must still undo them.
                     credits.SetModalResult(mrOk);
                 });
                 pay.ExpandCreditsBtnClick();
                 // Makes sure that credits really reached the invoice window; otherwise the Cancel
                 // would have nothing to give back and the case would prove nothing.
                 EXPECT_GT(pay.CreditsLabel->GetValue(), 0);
                 form.SetModalResult(mrCancel);
             });
             list->ExpandInvoiceBtnClick();
         }},
        {"Apply Credit on the whole payment",
         [list] {
             ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& form) {
                 dynamic_cast<TAcqzPayCreditForm&>(form).AllBtnClick(true);
                 form.SetModalResult(mrCancel);
             });
             list->ExpandCreditsBtnClick();
         }},
        {"Apply Credit on one invoice",
         [list] {
             // The second row is used here, so giving credits back is tested on an invoice other
             // than the first.
             SelectOnly(list->InvoiceMCListBox, 1);
             ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& form) {
                 dynamic_cast<TAcqzPayCreditForm&>(form).AllBtnClick(true);
                 form.SetModalResult(mrCancel);
             });
             list->InvoiceExpandCreditsBtnClick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Edit();
        ui::testing::Responder().VerifyAndClear();
        // Compares the whole map, so a credit used in place of another is noticed even when the
        // sum is the same.
        EXPECT_EQ(Used(*list), before);
        EXPECT_EQ(list->CreditsLabel->GetValue(), 0);
        EXPECT_EQ(list->PaymentLabel->GetValue(), payment);
    }
    // What was given back is there for the voucher: both USD credits apply.
    list->CreditsBtnClick(true);
    // 5.00 + 3.00 = 8.00. The amounts must be free to apply again, not just shown as unused.
    EXPECT_EQ(list->CreditsLabel->GetValue(), 80000);
}

// One credit is applied by hand and kept, in contrast to the cancelled edits above. The pay list
// must then show the same 5.00 that the window showed, and the other credit must stay unused.
TEST_F(PayInvoiceLoopbackTest, ApplyCreditTakesTheOlderCreditFirstAndKeepsItWithOK)
{
    TAcqzPossiblePayForm* list = Open("USD");
    ASSERT_NE(list, nullptr);
    SelectOnly(list->InvoiceMCListBox, 1);
    // Pays the 12.00 of the second invoice, which gives the credit window a payment to work
    // against.
    list->InvoicePayBtnClick(true);
    ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [this](ui::TForm& form) {
        auto& credits = dynamic_cast<TAcqzPayCreditForm&>(form);
        EXPECT_EQ(credits.GetCaption(), "Apply Credits to Invoice");
        EXPECT_EQ(credits.GetCreditMode(), 1);
        ASSERT_EQ(credits.CreditMCListBox->GetItems().GetCount(), 2);
        EXPECT_EQ(credits.PaymentLabel->GetValue(), 120000);
        // The amount on offer is 5.00 + 3.00 = 8.00, less than the 12.00 paid, so credits alone
        // cannot cover this invoice.
        EXPECT_EQ(credits.AmountLabel->GetValue(), 80000);
        // The window opens with no credit selected, so the first Apply must only bring up this
        // message.
        ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select a credit record.");
        credits.ApplyBtnClick(true);
        const int older = RowOf(credits, "CR-9300");
        ASSERT_GE(older, 0);
        SelectOnly(credits.CreditMCListBox, older);
        // The buttons are brought up to date by a direct call after the selection changes. Before
        // anything is applied, Apply is on and its cancel button is off.
        credits.UpdateCreditButtons();
        EXPECT_TRUE(credits.ApplyBtn->GetEnabled());
        EXPECT_FALSE(credits.CancelApplyBtn->GetEnabled());
        credits.ApplyBtnClick(true);
        EXPECT_EQ(credits.AppliedHereLabel->GetValue(), 50000);
        // 12.00 - 5.00 = 7.00 is still open.
        EXPECT_EQ(credits.PaymentBalanceLabel->GetValue(), 70000);
        EXPECT_TRUE(credits.CancelApplyBtn->GetEnabled());
        ExpectBalance(credits);
        form.SetModalResult(mrOk);
    });
    list->InvoiceExpandCreditsBtnClick();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(list->CreditsLabel->GetValue(), 50000);
    // With OK the amount is taken from the vendor's shared credits, so it can be read from the
    // list after the window has closed.
    EXPECT_EQ(Used(*list).at("CR-9300"), 500);
    EXPECT_EQ(Used(*list).at("CR-9301"), 0);
}

// Runs a table of situations through one sequence: open the list in a currency, prepare it, open
// the credit window, check it, cancel. The final Cancel lets a check change credits freely without
// keeping them.
TEST_F(PayInvoiceLoopbackTest, TheApplyCreditWindowsButtonsFollowItsModeAndTarget)
{
    struct TCase {
        const char* Name;
        const char* Currency;
        // Brings the list into the state the case needs before the credit window opens. An empty
        // lambda leaves the list as opened, with nothing paid.
        std::function<void(TAcqzPossiblePayForm&)> Prepare;
        // Queues the Apply Credit window's answer (expect) just before it opens.
        std::function<void(TAcqzPossiblePayForm&, const std::function<void()>& expect)> Expand;
        std::function<void(TAcqzPayCreditForm&)> Check;
    };
    // Shared by the cases that open the credit window straight from the list. It calls expect
    // first, since the window is modal and is answered during the click.
    const auto wholePayment = [](TAcqzPossiblePayForm& list, const std::function<void()>& expect) {
        expect();
        list.ExpandCreditsBtnClick();
    };
    const TCase cases[] = {
        {"read only in all currencies, credits in two currencies", "", [](TAcqzPossiblePayForm&) {}, wholePayment,
         [](TAcqzPayCreditForm& credits) {
             EXPECT_FALSE(credits.GetEditable());
             // With no currency chosen, the USD credits and the EUR credit are listed together:
             // two and one.
             ASSERT_EQ(credits.CreditMCListBox->GetItems().GetCount(), 3);
             // A row is selected before the buttons are checked, so they are off because the
             // window is read only and not because nothing is selected.
             credits.CreditMCListBox->SetItemIndex(0);
             credits.CreditMCListBox->SetSelected(0, true);
             credits.UpdateCreditButtons();
             for (ui::TButton* b : {credits.OKBtn, credits.ApplyAllBtn, credits.CancelAllBtn, credits.ApplyBtn,
                                    credits.CancelApplyBtn})
                 EXPECT_FALSE(b->GetEnabled()) << b->GetName();
             EXPECT_TRUE(credits.CancelBtn->GetEnabled());
             // No one currency: every balance label 0 without a code; the
             // rows keep each credit's own figures.
             for (TOvelCurrencyLabel* label : {credits.PaymentLabel, credits.AmountLabel, credits.AppliedHereLabel,
                                                credits.TotalAppliedLabel, credits.CreditBalanceLabel,
                                                credits.PaymentBalanceLabel}) {
                 EXPECT_EQ(label->GetValue(), 0) << label->GetName();
                 EXPECT_EQ(label->GetCurrencyCode(), "") << label->GetName();
             }
             // The row is found by id, and its own amount must still be there although the labels
             // give no sum over two currencies.
             const int euro = RowOf(credits, "CR-9302");
             ASSERT_GE(euro, 0);
             EXPECT_NE(credits.CreditMCListBox->GetCell(euro, 1).find("20"), std::string::npos);
         }},
        {"a payment fully covered", "EUR",
         [](TAcqzPossiblePayForm& list) {
             // The order counts: the 18.00 is paid first, then the credit of 20.00 is applied to
             // it. That uses 18.00 and leaves 2.00.
             list.PayBtnClick(true);
             list.CreditsBtnClick(true);
         },
         wholePayment,
         [](TAcqzPayCreditForm& credits) {
             EXPECT_EQ(credits.GetCaption(), "Apply Credits to Invoices");
             EXPECT_TRUE(credits.GetEditable());
             SelectOnly(credits.CreditMCListBox, 0);
             credits.UpdateCreditButtons();
             // Both apply buttons are off although 2.00 of the credit is free, because no payment
             // is left to cover. Both cancel buttons are on, since there is something to take
             // back.
             EXPECT_FALSE(credits.ApplyAllBtn->GetEnabled());
             EXPECT_FALSE(credits.ApplyBtn->GetEnabled());
             EXPECT_TRUE(credits.CancelAllBtn->GetEnabled());
             EXPECT_TRUE(credits.CancelApplyBtn->GetEnabled());
             EXPECT_EQ(credits.PaymentLabel->GetValue(), 180000);
             EXPECT_EQ(credits.AppliedHereLabel->GetValue(), 180000);
             EXPECT_EQ(credits.CreditBalanceLabel->GetValue(), 20000);
             EXPECT_EQ(credits.PaymentBalanceLabel->GetValue(), 0);
             EXPECT_EQ(credits.PaymentLabel->GetCurrencyCode(), "EUR");
             // Passing false takes all credits back, so the balance returns to the full 18.00 and
             // applying is possible again.
             credits.AllBtnClick(false);
             EXPECT_TRUE(credits.ApplyAllBtn->GetEnabled());
             EXPECT_EQ(credits.PaymentBalanceLabel->GetValue(), 180000);
         }},
        {"nothing paid yet: read only", "USD", [](TAcqzPossiblePayForm&) {}, wholePayment,
         [](TAcqzPayCreditForm& credits) {
             EXPECT_FALSE(credits.GetEditable());
             EXPECT_FALSE(credits.ApplyAllBtn->GetEnabled());
             // The credits on offer are shown even though there is no payment to apply them to:
             // 5.00 + 3.00 = 8.00.
             EXPECT_EQ(credits.AmountLabel->GetValue(), 80000);
         }},
        {"one line item of the pay invoice window", "USD",
         [](TAcqzPossiblePayForm& list) { SelectOnly(list.InvoiceMCListBox, 0); },
         [](TAcqzPossiblePayForm& list, const std::function<void()>& expect) {
             // expect is captured by reference, which works because the invoice window opens and
             // closes within ExpandInvoiceBtnClick, while expect still exists.
             ui::testing::Responder().ExpectForm("TAcqzPayInvoiceForm", [&expect](ui::TForm& form) {
                 auto& pay = dynamic_cast<TAcqzPayInvoiceForm&>(form);
                 SelectOnly(pay.OrderMCListBox, 1);
                 // Only the second line is paid, so the credit window must show its 20.00 and not
                 // the invoice's 35.00.
                 pay.LineItemPayBtnClick(true);
                 // Called only now, directly before the credit window opens, because the answer
                 // for the invoice window has to come first.
                 expect();
                 pay.LineItemExpandCreditsBtnClick();
                 form.SetModalResult(mrCancel);
             });
             list.ExpandInvoiceBtnClick();
         },
         [](TAcqzPayCreditForm& credits) {
             EXPECT_EQ(credits.GetCaption(), "Apply Credits to Invoice Line Item");
             EXPECT_EQ(credits.GetCreditMode(), 3);
             EXPECT_EQ(credits.PaymentLabel->GetValue(), 200000);
             credits.AllBtnClick(true);
             // The older credit first, then the newer: 8.00 of 20.00.
             EXPECT_EQ(credits.AppliedHereLabel->GetValue(), 80000);
             // 20.00 - 8.00 = 12.00 is still open, while the credits themselves are down to 0.
             EXPECT_EQ(credits.PaymentBalanceLabel->GetValue(), 120000);
             EXPECT_EQ(credits.CreditBalanceLabel->GetValue(), 0);
             // Nothing left to apply, but the payment is not covered.
             EXPECT_TRUE(credits.ApplyAllBtn->GetEnabled());
             SelectOnly(credits.CreditMCListBox, 0);
             credits.UpdateCreditButtons();
             // Apply looks at the selected credit, which is used up, while the button for all
             // credits follows the payment that is still open.
             EXPECT_FALSE(credits.ApplyBtn->GetEnabled());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAcqzPossiblePayForm* list = Open(c.Currency);
        ASSERT_NE(list, nullptr);
        c.Prepare(*list);
        // The case decides when this lambda runs. Both lambdas refer to c, which stays alive
        // because the window is closed again before Expand returns.
        c.Expand(*list, [&c] {
            ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [&c](ui::TForm& form) {
                auto& credits = dynamic_cast<TAcqzPayCreditForm&>(form);
                c.Check(credits);
                // Checked after Check has run, so the balance rule is also tested on whatever the
                // case applied or took back.
                ExpectBalance(credits);
                form.SetModalResult(mrCancel);
            });
        });
        ui::testing::Responder().VerifyAndClear();
        // Closes this list before the next case, since Open looks for a list by name and could
        // otherwise find this one. Running the events finishes the closing first.
        list->SetVisible(false);
        list->Close();
        ui::testing::ProcessEvents();
    }
}

// Each expand button is tried twice with two rows selected, once answered No and once Yes. Both
// rows are paid beforehand, so the amount shown tells which invoice was opened.
TEST_F(PayInvoiceLoopbackTest, WithSeveralRowsSelectedOnlyTheCaretOneIsExpandedAfterAYes)
{
    TAcqzPossiblePayForm* list = Open("USD");
    ASSERT_NE(list, nullptr);
    list->PayBtnClick(true);
    const struct {
        const char* Question;
        const char* Window;
        std::function<void()> Expand;
    } cases[] = {
        {"Only one invoice can be expanded at a time. Only the last selected invoice will be expanded. Continue?",
         "TAcqzPayInvoiceForm", [list] { list->ExpandInvoiceBtnClick(); }},
        {"Only one invoice's credit list can be expanded at a time. Only the last selected invoice will have its "
         "credit list displayed. Continue?",
         "TAcqzPayCreditForm", [list] { list->InvoiceExpandCreditsBtnClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        // The caret and both selections are set again for each case, so the second does not depend
        // on what the first left behind. The caret is on the second row, which makes that the one
        // to be expanded.
        list->InvoiceMCListBox->SetItemIndex(1);
        list->InvoiceMCListBox->SetSelected(0, true);
        list->InvoiceMCListBox->SetSelected(1, true);
        // For No only the message is queued and no window, so the click must end at the question.
        ui::testing::Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation, c.Question);
        c.Expand();
        ui::testing::Responder().VerifyAndClear();
        // Yes: the caret row's, INV-7301.
        ui::testing::Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, c.Question);
        // One callback serves both windows: the pointer form of dynamic_cast gives null for the
        // wrong type, so just the matching block runs. The callback sets no result of its own;
        // mrCancel is passed along as the answer.
        ui::testing::Responder().ExpectForm(c.Window, [](ui::TForm& form) {
            if (auto* pay = dynamic_cast<TAcqzPayInvoiceForm*>(&form)) {
                EXPECT_EQ(pay->GetInvoice()->GetInvoiceId(), "INV-7301");
            }
            if (auto* credits = dynamic_cast<TAcqzPayCreditForm*>(&form)) {
                // 12.00 is the payment of INV-7301 alone; the first row would show 35.00.
                EXPECT_EQ(credits->PaymentLabel->GetValue(), 120000);
            }
        }, mrCancel);
        c.Expand();
        ui::testing::Responder().VerifyAndClear();
    }
    // All USD invoices are still paid, 35.00 + 12.00 = 47.00, as neither No nor a cancelled window
    // may change the payment.
    EXPECT_EQ(list->PaymentLabel->GetValue(), 470000);
}

// With all currencies shown nothing can be edited, and this must carry on through each window
// opened from the list: first the invoice window, then the credit window inside it.
TEST_F(PayInvoiceLoopbackTest, ReadOnlyInAllCurrenciesTheInvoiceWindowOnlyShows)
{
    TAcqzPossiblePayForm* list = Open("");
    ASSERT_NE(list, nullptr);
    // Stops here if a currency was already chosen, because the read-only checks below would then
    // fail for the wrong reason.
    ASSERT_TRUE(list->IsAllCurrencies());
    SelectOnly(list->InvoiceMCListBox, 0);
    ui::testing::Responder().ExpectForm("TAcqzPayInvoiceForm", [](ui::TForm& form) {
        auto& pay = dynamic_cast<TAcqzPayInvoiceForm&>(form);
        SelectOnly(pay.OrderMCListBox, 0);
        // A line has the caret and is selected, so the line buttons cannot be off merely for want
        // of a line.
        pay.OrderMCListBoxClick();
        for (ui::TButton* b : {pay.OKBtn, pay.PayInvoiceBtn, pay.PayCancelBtn, pay.ApplyCreditsBtn,
                               pay.UnapplyCreditsBtn, pay.LineItemPayBtn, pay.LineItemCancelPayBtn,
                               pay.LineItemApplyCreditsBtn, pay.LineItemUnapplyCreditsBtn})
            EXPECT_FALSE(b->GetEnabled()) << b->GetName();
        // Expanding stays possible because it only shows the credits.
        EXPECT_TRUE(pay.ExpandCreditsBtn->GetEnabled());
        EXPECT_TRUE(pay.LineItemExpandCreditsBtn->GetEnabled());
        // Its credits open read only.
        ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& credits) {
            EXPECT_FALSE(dynamic_cast<TAcqzPayCreditForm&>(credits).OKBtn->GetEnabled());
        }, mrCancel);
        pay.ExpandCreditsBtnClick();
        form.SetModalResult(mrCancel);
    });
    list->ExpandInvoiceBtnClick();
    ui::testing::Responder().VerifyAndClear();
    // Nothing was paid at any point, so the list still shows 0 after the windows are closed.
    EXPECT_EQ(list->PaymentLabel->GetValue(), 0);
}

}  // namespace
}  // namespace halvex
