// The account dialogs on a real X display, one screenshot each: "Add
// Adjustment Reason" with the demo's reasons, "Dispute/Waive/Reinstate
// Note" with a note, "Account Payment" for cash with amounts and for a card,
// and the wizard's Choice, Entry and Finish pages of a new charge.

#include <gtest/gtest.h>

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/add_activity_note_form.h"
#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/fine_wiz_dlg.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "components/currency_edit.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Logs in to a test desk and keeps the connection and the latest request in the fixture, because
// the dialogs are handed bare pointers to both.
class AccountsScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so without this check the
        // login would still run.
        if (IsSkipped()) return;
        link_ = patinfo_testing::PatInfoLogIn(desk_.Port());
        // Requested before a dialog is built. In accounts_test.cpp 133 switches the reason dialog
        // on, 134 lists the reasons and 20 lists the fine categories.
        link_->Connection().RequestParameters(0, {133, 134, 179});
        link_->Connection().RequestParameters(2, {20});
    }
    void TearDown() override
    {
        TScreenshotTest::TearDown();
        // After a skipped SetUp the pointer is null and the reset does nothing.
        link_.reset();
    }
    // Level 0 is a summary row and level 1 a single entry, a category of -1 means none, and the
    // amount is in cents, so 1200 is 12.00.
    TXarPatAcctRequest* Request(int level, int category, int amount)
    {
        request_ = std::make_unique<TXarPatAcctRequest>(&link_->Connection());
        request_->SetText(3, "P0021");
        request_->SetField(7, level);
        request_->SetField(3, category);
        request_->SetField(5, amount);
        request_->SetField(1, -1);
        return request_.get();
    }

    // Members are destroyed in reverse order, so the desk goes after the connection made to its
    // port.
    patinfo_testing::TPatInfoDesk desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
    std::unique_ptr<TXarPatAcctRequest> request_;
};

TEST_F(AccountsScreenshot, AdjustmentReasonAndNote)
{
    auto* reason = new TAcctAdjustReasonForm(&ui::Application(), &link_->Connection());
    // An empty list would show one notice line, so a count of 2 tells that the demo's reasons
    // arrived.
    ASSERT_EQ(reason->StandardReasonsCombo->GetItems().GetCount(), 2);
    Shoot(*reason, "acct_adjust_reason", 200, 120);
    ExpectTextsWhole({reason->StandardReasonRadioBtn, reason->UserReasonRadioBtn, reason->SaveBtn});
    reason->Release();
    auto* note = new TAddActivityNoteForm(&ui::Application());
    note->NoteMemo->SetText("The patron says the book was returned on Monday.");
    Shoot(*note, "add_activity_note", 300, 200);
    EXPECT_GE(note->GetWidth(), 365);
    note->Release();
}

TEST_F(AccountsScreenshot, AccountPaymentCashAndCard)
{
    auto* cash = new TCircPatPayDlg(&ui::Application(), Request(1, 6, 1200));
    cash->SetCaption("Account Payment for:P0021");
    cash->PayableTotal = 1200;
    cash->Show();
    // Index 1 is Cash. The change handler is called by hand so that the controls follow the index
    // set here.
    cash->PaymentMethodComboBox->SetItemIndex(1);
    cash->PaymentMethodComboBoxChange();
    cash->PartialRadio->SetChecked(true);
    // The currency edits count in ten-thousandths: 50000 is 5.00 paid in part, 200000 is 20.00
    // tendered.
    cash->AmountEdit->SetValue(50000);
    cash->TenderedEdit->SetValue(200000);
    Shoot(*cash, "account_payment_cash", 200, 150);
    ExpectTextsWhole({cash->PartialRadio, cash->TenderedLabel, cash->PaymentMethodLabel, cash->ReceiptCheck});
    cash->Release();
    auto* card = new TCircPatPayDlg(&ui::Application(), Request(0, 6, 1200));
    card->SetCaption("Account Payment for:P0021");
    card->PayableTotal = 1300;
    card->Show();
    card->PaymentMethodComboBox->SetItemIndex(0);
    card->PaymentMethodComboBoxChange();
    EXPECT_TRUE(card->OctopusPaymentButton->GetVisible());
    // A card payment ends through the terminal, so OK stays off and the payment button is the way
    // on.
    EXPECT_FALSE(card->OKBtn->GetEnabled());
    Shoot(*card, "account_payment_card", 200, 150);
    card->Release();
}

TEST_F(AccountsScreenshot, WizardChoiceEntryAndFinish)
{
    // A summary row without a category leaves a new charge as the one operation offered, so Next
    // leads from Choice straight to Entry.
    auto* wizard = new TCircFineWizDlg(&ui::Application(), Request(0, -1, 0));
    wizard->SetCaption("Fine Adjustment for: P0021");
    wizard->CurrentCategoryLabel->SetCaption("Current Category: \tSummary");
    wizard->PayableTotal = 1300;
    wizard->Show();
    Shoot(*wizard, "fine_wizard_choice", 250, 200);
    wizard->NextBtnClick();
    ASSERT_EQ(wizard->GetActivePage(), TCircFineWizDlg::pgEntry);
    wizard->ItemNumberEdit->SetText("31234000000019");
    // 75000 is 7.50. An amount of zero would be refused and the wizard would stay on Entry.
    wizard->CurrencyEdit->SetValue(75000);
    Shoot(*wizard, "fine_wizard_entry", 250, 200);
    ExpectTextsWhole({wizard->ItemNumberLabel, wizard->CategoryLabel, wizard->AmountLabel});
    wizard->NextBtnClick();
    ASSERT_EQ(wizard->GetActivePage(), TCircFineWizDlg::pgFinish);
    Shoot(*wizard, "fine_wizard_finish", 250, 200);
    EXPECT_EQ(wizard->NextBtn->GetCaption(), "Finish");
    wizard->Release();
}

}  // namespace
}  // namespace halvex
