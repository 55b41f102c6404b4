// The pay invoice window on an invoice entry with fees and taxes at both
// levels, which the stand-in's invoices do not have: the fee and tax tabs,
// the fee credits in the Apply Credit window (modes 2 and 4) and the order
// column of a line without an order number.

#include "client/acqz/payments/pay_invoice_form.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/payment_accounts.h"
#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/circ/circ_wire.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using acq_test::Amount;
using ui::mrCancel;
using ui::mrOk;

// Amounts are digit strings in hundredths, so "400" becomes 4.00 USD. The form's currency labels
// count in ten-thousandths, so the same amount reads 40000 there.
TBERValue PayFormEntry(int account, const char* amount)
{
    TBERValue entry = TBERValue::Sequence(5);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(amount, "USD", 2);
    return entry;
}

TBERValue PayFormList(std::vector<TBERValue> items) { return TBERValue::SequenceOf(std::move(items)); }

// INV-9 (USD): an invoice fee of 4.00 and an invoice tax of 1.00; line
// 5001-2 without an order number: 30.00 on its item, a fee of 6.00, a tax
// of 2.00. A credit of 5.00 is offered to every entry.
class PayInvoiceFormTest : public ui::testing::TUiTest {
protected:
    // Builds one entry whose total is 4.00 + 1.00 + 30.00 + 6.00 + 2.00 = 43.00. The credit of
    // 5.00 lies between the two fees: it cannot cover the line's 6.00 but more than covers the
    // invoice's 4.00, so the tests see both a credit used up and one with a rest.
    void SetUp() override
    {
        TUiTest::SetUp();
        TBERValue credit = TBERValue::Sequence(6);
        credit[0] = TBERValue::Integer(1);
        credit[1] = TBERValue::Text("CR-1");
        credit[2] = CircZDateTimeValue(EncodeDate(2026, 2, 1));
        credit[3] = Amount("500", "USD", 2);
        const TBERValue credits = PayFormList({credit});
        possible_ = TXarAcqzPaymentCredits::Create(&credits);
        TBERValue detail = TBERValue::Sequence(18);
        // These two numbers come back joined as "5001-2" in the first column of the order list.
        detail[0] = TBERValue::Integer(5001);
        detail[1] = TBERValue::Integer(2);
        detail[2] = TBERValue::Integer(0);
        detail[3] = PayFormList({PayFormEntry(3, "600")});
        detail[4] = PayFormList({PayFormEntry(2, "3000")});
        detail[5] = PayFormList({PayFormEntry(4, "200")});
        detail[9] = TBERValue::Text("Das Kapital");
        detail[10] = TBERValue::Integer(0);
        detail[15] = Amount("3000", "USD", 2);
        detail[16] = TBERValue::Integer(0);
        TBERValue invoice = TBERValue::Sequence(11);
        invoice[0] = TBERValue::Text("INV-9");
        invoice[1] = PayFormList({PayFormEntry(3, "400")});
        invoice[2] = PayFormList({detail});
        invoice[3] = PayFormList({PayFormEntry(4, "100")});
        invoice[5] = CircZDateTimeValue(EncodeDate(2026, 3, 2));
        invoice[6] = TBERValue::Integer(0);
        invoice[7] = TBERValue::Integer(0);
        // The entry takes a plain pointer to the credits, so possible_ has to exist before it and
        // outlive it.
        entry_ = std::make_unique<TXarAcqzPaymentInvoiceRecord>(&invoice, possible_.get());
        form_ = ui::Create<TAcqzPayInvoiceForm>(&ui::Application());
        // The form gets a copy and entry_ stays with the fixture. The copy still draws on
        // possible_, which is why credits applied in the form can be read through Used(). If this
        // check fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(form_->ShowInvoice(true, "Demo Books Ltd", TXarAcqzPaymentInvoiceRecord::CreateCopy(entry_.get())));
        form_->OrderMCListBox->SetItemIndex(0);
        form_->OrderMCListBox->SetSelected(0, true);
        // The line tabs work on the caret line, so the only line gets the caret and the selection,
        // and the click handler is called directly before a test starts.
        form_->OrderMCListBoxClick();
    }
    // Frees in the reverse order of building: the form works on an entry tied to the credits, so
    // possible_ goes after both the form and entry_.
    void TearDown() override
    {
        ui::TComponent::Free(form_);
        entry_.reset();
        possible_.reset();
        TUiTest::TearDown();
    }
    // What is used of the only credit, in hundredths: 5.00 reads 500 here but 50000 in a label.
    int64_t Used() const { return possible_->GetCredit(0)->GetUsed().GetValue().Rescaled(2).Digits; }

    std::unique_ptr<TXarAcqzPaymentCredits> possible_;
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry_;
    TAcqzPayInvoiceForm* form_ = nullptr;
};

// The four tabs are paid one after another on the same form, so the payments add up: 4.00 + 6.00 +
// 1.00 + 2.00 = 13.00 when the loop ends.
TEST_F(PayInvoiceFormTest, TheTabsShowTheInvoicesAndTheCaretLinesFeesAndTaxes)
{
    EXPECT_EQ(form_->OrderMCListBox->GetCell(0, 0), "5001-2");
    EXPECT_EQ(form_->TotalLabel->GetValue(), 430000);
    const struct {
        const char* Name;
        // A pointer to member names the tab, so one loop can run the same checks on all four;
        // form_->*t.Tab finds it in the form.
        TAcqzPayInvoiceForm::TAccountsTab TAcqzPayInvoiceForm::*Tab;
        int64_t Total;
    } tabs[] = {{"invoice fees", &TAcqzPayInvoiceForm::InvFees, 40000},
                {"line fees", &TAcqzPayInvoiceForm::LineFees, 60000},
                {"invoice taxes", &TAcqzPayInvoiceForm::InvoiceTax, 10000},
                {"line taxes", &TAcqzPayInvoiceForm::LineTax, 20000}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.Name);
        const TAcqzPayInvoiceForm::TAccountsTab& tab = form_->*t.Tab;
        EXPECT_EQ(tab.Total->GetValue(), t.Total);
        // Nothing is paid on this tab yet, so the balance equals the total and there is no payment
        // to cancel. After the click the two swap: the balance is 0 and the cancel button comes
        // on.
        EXPECT_EQ(tab.Balance->GetValue(), t.Total);
        EXPECT_TRUE(tab.Pay->GetEnabled());
        EXPECT_FALSE(tab.PayCancel->GetEnabled());
        tab.Pay->Click();
        EXPECT_EQ(tab.Payment->GetValue(), t.Total);
        EXPECT_EQ(tab.Balance->GetValue(), 0);
        EXPECT_TRUE(tab.PayCancel->GetEnabled());
    }
    // Every part paid: the invoice's payment is their sum.
    EXPECT_EQ(form_->PaymentLabel->GetValue(), 130000);
    // Adds the line's own 30.00 to the 13.00 of fees and taxes, which reaches the full 43.00 and
    // leaves no balance.
    form_->LineItemPayBtnClick(true);
    EXPECT_EQ(form_->PaymentLabel->GetValue(), 430000);
    EXPECT_EQ(form_->NewBalanceLabel->GetValue(), 0);
}

// The steps share one credit, so each must give back what it used before the next begins. The two
// Used() checks for 0 guard that; a rest left in use would make the later amounts too small.
TEST_F(PayInvoiceFormTest, FeeCreditsAreAppliedOnTheirTabsAndInTheirModes)
{
    // The fee is paid first because credits go against a payment: 5.00 of the 6.00 is then covered
    // and the credit is used up.
    form_->LineFees.Pay->Click();
    ASSERT_TRUE(form_->LineFees.ApplyCredits->GetEnabled());
    form_->LineFees.ApplyCredits->Click();
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 50000);
    EXPECT_EQ(Used(), 500);
    // Unapply on the Line Fees tab takes back what the caret line's fees had.
    ASSERT_TRUE(form_->LineFees.UnapplyCredits->GetEnabled());
    form_->LineFees.UnapplyCredits->Click();
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 0);
    EXPECT_EQ(Used(), 0);

    // Mode 4 on the line's fees: applied, then cancelled: nothing stays.
    ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& form) {
        // The callback plays the user inside the modal window. It has to be queued before the
        // click that opens the window, and VerifyAndClear afterwards checks that it was used.
        auto& credits = dynamic_cast<TAcqzPayCreditForm&>(form);
        EXPECT_EQ(credits.GetCreditMode(), 4);
        EXPECT_EQ(credits.GetCaption(), "Apply Credits to Invoice Line Item Fees");
        credits.AllBtnClick(true);
        EXPECT_EQ(credits.AppliedHereLabel->GetValue(), 50000);
        // 6.00 paid less 5.00 applied leaves 1.00.
        EXPECT_EQ(credits.PaymentBalanceLabel->GetValue(), 10000);
        form.SetModalResult(mrCancel);
    });
    form_->LineFeesExpandCreditsBtnClick();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 0);

    // Mode 2 on the invoice's fees, kept with OK.
    form_->InvFees.Pay->Click();
    // The fee of 4.00 is smaller than the credit of 5.00, so applying everything stops at 4.00 and
    // 1.00 of the credit stays free.
    ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& form) {
        auto& credits = dynamic_cast<TAcqzPayCreditForm&>(form);
        EXPECT_EQ(credits.GetCreditMode(), 2);
        EXPECT_EQ(credits.GetCaption(), "Apply Credits to Invoice Fees");
        credits.AllBtnClick(true);
        form.SetModalResult(mrOk);
    });
    form_->InvFeesExpandCreditsBtnClick();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(form_->InvFees.Credits->GetValue(), 40000);
    // The invoice's credits equal those of this tab alone, since the line fee credits were taken
    // back above.
    EXPECT_EQ(form_->CreditsLabel->GetValue(), 40000);
    EXPECT_EQ(Used(), 400);
}

}  // namespace
}  // namespace halvex
