// The shipment invoice payment window on entries the stand-in's shipper
// invoices do not have: shipment lines with their own fees against a
// shared credit, several lines against one credit list, and an invoice
// whose total is 0 after earlier payments.

#include "client/acqz/shipments/customer_pay_invoice_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
using ui::mrNo;
using ui::mrYes;
using ui::TMsgDlgType;

// One account list with a single entry, whose amount is given in hundredths: "600" is EUR 6.00.
TBERValue ShipAccounts(int account, const char* hundredths)
{
    TBERValue entry = TBERValue::Sequence(5);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(hundredths, "EUR", 2);
    return TBERValue::SequenceOf({entry});
}

// One invoice line as a test writes it. The amounts are digit strings, so "3000" is 30.00, and a
// nullptr leaves the element out of the encoded line, which is not the same as sending "0".
struct TShipLine {
    const char* Shipment;
    const char* Item;     // hundredths
    const char* Fee;      // hundredths, nullptr for no fee accounts
    const char* PaidItem; // paid on the item before, nullptr for nothing
};

// Builds the encoded invoice from which Show makes its record. The lines are numbered from 1 in
// the order given, which is also the order of the rows that the tests address from 0.
TBERValue ShipEntry(const std::vector<TShipLine>& lines)
{
    std::vector<TBERValue> details;
    int number = 1;
    for (const TShipLine& l : lines) {
        TBERValue detail = TBERValue::Sequence(18);
        detail[0] = TBERValue::Integer(5700);
        detail[1] = TBERValue::Integer(number++);
        detail[2] = TBERValue::Integer(0);
        // Without a fee the element stays unset, so the line has no fee accounts at all.
        if (l.Fee) detail[3] = ShipAccounts(3, l.Fee);
        // The item price goes in twice, as the account list here and as the plain amount in
        // element 15; the two must agree.
        detail[4] = ShipAccounts(2, l.Item);
        detail[9] = TBERValue::Text("Embassy shipment");
        detail[10] = TBERValue::Integer(0);
        if (l.PaidItem) detail[11] = Amount(l.PaidItem, "EUR", 2);
        detail[15] = Amount(l.Item, "EUR", 2);
        detail[16] = TBERValue::Integer(0);
        detail[17] = TBERValue::Text(l.Shipment);
        details.push_back(std::move(detail));
    }
    TBERValue invoice = TBERValue::Sequence(11);
    invoice[0] = TBERValue::Text("INV-S1");
    invoice[2] = TBERValue::SequenceOf(std::move(details));
    invoice[5] = CircZDateTimeValue(EncodeDate(2026, 11, 28));
    invoice[6] = TBERValue::Integer(0);
    invoice[7] = TBERValue::Integer(0);
    return invoice;
}

// Shows the window on an invoice built from TShipLine values, with one credit of 5.00 shared by
// all its lines. The form works on a copy of entry_, yet Used() reads possible_ and sees what the
// form applied, because the copy draws on the same credits.
class ShipmentPayInvoiceFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // CR-1: EUR 5.00, offered to every account list of the entry.
        TBERValue credit = TBERValue::Sequence(6);
        credit[0] = TBERValue::Integer(1);
        credit[1] = TBERValue::Text("CR-1");
        credit[2] = CircZDateTimeValue(EncodeDate(2026, 11, 1));
        credit[3] = Amount("500", "EUR", 2);
        const TBERValue credits = TBERValue::SequenceOf({credit});
        possible_ = TXarAcqzPaymentCredits::Create(&credits);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: the form first, then the entry, and last
        // the credit list the entry was given a pointer to.
        if (form_) ui::TComponent::Free(form_);
        entry_.reset();
        possible_.reset();
        TUiTest::TearDown();
    }
    // Needs possible_ from SetUp. A test that calls it again must free the earlier form first, as
    // form_ and entry_ are simply overwritten.
    void Show(const std::vector<TShipLine>& lines)
    {
        const TBERValue invoice = ShipEntry(lines);
        entry_ = std::make_unique<TXarAcqzPaymentInvoiceRecord>(&invoice, possible_.get());
        form_ = ui::Create<TShipmentPayInvoiceForm>(&ui::Application());
        ASSERT_TRUE(form_->ShowInvoice(true, "Harbour Freight Forwarding",
                                       TXarAcqzPaymentInvoiceRecord::CreateCopy(entry_.get())));
    }
    // Makes row the only selected one and the caret row, then runs the click handler, after which
    // the tests read the line's amounts. The list box keeps selection and caret apart, so both
    // have to be set.
    void Caret(int row)
    {
        for (int i = 0; i < form_->OrderMCListBox->GetItems().GetCount(); ++i)
            form_->OrderMCListBox->SetSelected(i, false);
        form_->OrderMCListBox->SetItemIndex(row);
        form_->OrderMCListBox->SetSelected(row, true);
        form_->OrderMCListBoxClick();
    }
    // The used part of the credit in hundredths, while the form's labels count in ten-thousandths:
    // 4.00 is 400 here and 40000 there.
    int64_t Used() const { return possible_->GetCredit(0)->GetUsed().GetValue().Rescaled(2).Digits; }

    std::unique_ptr<TXarAcqzPaymentCredits> possible_;
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> entry_;
    TShipmentPayInvoiceForm* form_ = nullptr;
};

// Two fees compete for one credit: SHP-B takes 4.00 of the 5.00 and SHP-A the remaining 1.00.
// Taking back SHP-A's share must leave 4.00 used, not 0.
TEST_F(ShipmentPayInvoiceFormTest, UnapplyOnLineFeesTakesBackOnlyTheCaretLinesFeeCredits)
{
    // SHP-A: 30.00 with a fee of 6.00; SHP-B: 20.00 with a fee of 4.00.
    Show({{"SHP-A", "3000", "600", nullptr}, {"SHP-B", "2000", "400", nullptr}});
    EXPECT_EQ(form_->OrderMCListBox->GetCell(0, 0), "SHP-A");
    // SHP-B's fee paid and credited first: 4.00 of the 5.00.
    Caret(1);
    EXPECT_EQ(form_->LineFees.Total->GetValue(), 40000);
    form_->LineFees.Pay->Click();
    ASSERT_TRUE(form_->LineFees.ApplyCredits->GetEnabled());
    form_->LineFees.ApplyCredits->Click();
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 40000);
    // SHP-A's fee of 6.00 gets the 1.00 left.
    Caret(0);
    EXPECT_EQ(form_->LineFees.Total->GetValue(), 60000);
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 0);
    form_->LineFees.Pay->Click();
    form_->LineFees.ApplyCredits->Click();
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 10000);
    EXPECT_EQ(Used(), 500);
    // The label covers the whole invoice, 4.00 and 1.00 together, whereas LineFees shows the caret
    // line alone.
    EXPECT_EQ(form_->CreditsLabel->GetValue(), 50000);

    ASSERT_TRUE(form_->LineFees.UnapplyCredits->GetEnabled());
    form_->LineFees.UnapplyCredits->Click();
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 0);
    EXPECT_FALSE(form_->LineFees.UnapplyCredits->GetEnabled());
    // The 1.00 given back can be applied again, so the button is on.
    EXPECT_TRUE(form_->LineFees.ApplyCredits->GetEnabled());
    // The other line keeps its credit, and so does its row.
    EXPECT_EQ(Used(), 400);
    EXPECT_EQ(form_->CreditsLabel->GetValue(), 40000);
    // Column 4 is "Credits".
    EXPECT_EQ(form_->OrderMCListBox->GetCell(0, 4), "0.00");
    EXPECT_EQ(form_->OrderMCListBox->GetCell(1, 4), "4.00");
    Caret(1);
    EXPECT_EQ(form_->LineFees.Credits->GetValue(), 40000);
}

TEST_F(ShipmentPayInvoiceFormTest, ExpandingOneOfSeveralLinesCreditListsAsksFirst)
{
    Show({{"SHP-A", "3000", nullptr, nullptr}, {"SHP-B", "2000", nullptr, nullptr}});
    // Caret on SHP-B with both rows selected, which Caret() cannot set up because it leaves one
    // row selected.
    form_->OrderMCListBox->SetItemIndex(1);
    form_->OrderMCListBox->SetSelected(0, true);
    form_->OrderMCListBox->SetSelected(1, true);
    form_->LineItemPayBtnClick(true);
    const std::string question =
        "Only one line item's credit list can be expanded at a time. Only the last selected line item will have its "
        "credit list displayed. Continue?";
    // No: no credit list opens.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation, question);
    // Only the question is expected here, no form.
    form_->LineItemExpandCreditsBtnClick();
    Responder().VerifyAndClear();
    // Yes: the caret line's item credits (kind 3); a Cancel keeps nothing.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, question);
    // The amount tells which line was expanded: 200000 is SHP-B's 20.00, where SHP-A would give
    // 300000. "All" is pressed before the cancel, so the zeros checked afterwards show that the
    // choice was dropped.
    Responder().ExpectForm("TAcqzPayCreditForm", [](ui::TForm& form) {
        auto& credits = dynamic_cast<TAcqzPayCreditForm&>(form);
        EXPECT_EQ(credits.GetCreditMode(), 3);
        EXPECT_EQ(credits.PaymentLabel->GetValue(), 200000);
        credits.AllBtnClick(true);
        form.SetModalResult(mrCancel);
    });
    form_->LineItemExpandCreditsBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(form_->CreditsLabel->GetValue(), 0);
    EXPECT_TRUE(form_->OrderMCListBox->GetSelected(0));
    EXPECT_TRUE(form_->OrderMCListBox->GetSelected(1));
}

// With a total of 0 the 5.00 paid before must not turn into a balance of -5.00. The second case
// shows the usual sum, 30.00 less 5.00 giving 25.00.
TEST_F(ShipmentPayInvoiceFormTest, AZeroTotalShowsNoBalanceWhateverWasPaidBefore)
{
    const struct {
        const char* Name;
        TShipLine Line;
        int64_t Total, Previously, Balance;
        const char* RowBalance;
    } cases[] = {
        {"a total of 0, 5.00 paid before", {"SHP-Z", "0", nullptr, "500"}, 0, 50000, 0, "0.00"},
        {"30.00, 5.00 paid before", {"SHP-P", "3000", nullptr, "500"}, 300000, 50000, 250000, "25.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (form_) ui::TComponent::Free(form_);
        // Cleared so that TearDown cannot free the old form a second time if Show ends before it
        // sets a new one.
        form_ = nullptr;
        Show({c.Line});
        EXPECT_EQ(form_->TotalLabel->GetValue(), c.Total);
        EXPECT_EQ(form_->PreviousPaidLabel->GetValue(), c.Previously);
        EXPECT_EQ(form_->BalanceLabel->GetValue(), c.Balance);
        EXPECT_EQ(form_->NewBalanceLabel->GetValue(), c.Balance);
        // Column 6 is "Balance".
        EXPECT_EQ(form_->OrderMCListBox->GetCell(0, 6), c.RowBalance);
        // Nothing is left to pay on a total of 0.
        ASSERT_EQ(form_->PayInvoiceBtn->GetEnabled(), c.Balance > 0);
        if (!form_->PayInvoiceBtn->GetEnabled()) continue;
        form_->PayInvoiceBtn->Click();
        // Paying takes what is still open, 25.00 and not the total of 30.00, and so brings the new
        // balance to 0.
        EXPECT_EQ(form_->PaymentLabel->GetValue(), c.Balance);
        EXPECT_EQ(form_->NewBalanceLabel->GetValue(), 0);
    }
}

}  // namespace
}  // namespace halvex
