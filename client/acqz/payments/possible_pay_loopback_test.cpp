// Saving a voucher from the pay list over the real connection to the
// stand-in's payment desk: the save checks in their order, a voucher id in
// use cleared with the payments kept, a success fetched back and handed to
// the record printer with the voucher template, "Repeat This Function"
// opening a new request, and a currency change answered Yes giving the
// vendor's credits back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_output.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/add_response.h"
#include "client/shell/window_registry.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Runs the pay list window against an in-process server. SetUp starts the server, logs a session
// in and swaps the record output for a recorder. The tests drive the window's public controls and
// handlers directly, then read the window, the recorder and the record objects. Dialogs are
// answered by the Responder, so each expected one must be announced before the call that raises
// it.
class PossiblePayLoopbackTest : public ui::testing::TUiTest {
protected:
    // The server comes first because the session needs its port. A failed login stops SetUp before
    // the recorder exists; gtest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        // The pointer is shared, so what was printed can still be read from output_ after the pay
        // list has closed.
        SetRecordOutput(output_);
    }
    // Teardown goes in reverse dependency order: windows, then the session whose connection they
    // were given, then the server. Pending events are processed while the session still exists, so
    // a closing window can finish with its connection valid.
    void TearDown() override
    {
        SetRecordOutput(nullptr);
        // Each pass looks the window up again by name, so several open windows of one class are
        // closed in turn. The loop ends only when the lookup returns null, which relies on Close
        // taking the window out of the registry.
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
    // Vendor 250's pay list on USD: INV-7300 (35.00) and INV-7301 (12.00).
    TAcqzPossiblePayForm* OpenUSD()
    {
        auto* request = new TPaymentRequestForm(&ui::Application());
        request->SetConnection(&session_->Connection());
        // The empty invoice id means no invoice is paid on opening; the vendor id alone chooses
        // the list.
        request->RequestForInvoice("", 250);
        auto* list = dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
        EXPECT_NE(list, nullptr);
        // A gtest ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded by EXPECT and null is returned. Callers therefore check the result with
        // ASSERT_NE before using it.
        if (!list) return nullptr;
        EXPECT_EQ(list->CurrencyCombo->GetItems()[1], "USD");
        // Item 0 is "All", under which nothing may be paid, so USD is item 1. The change handler
        // is called by hand after the index is set.
        list->CurrencyCombo->SetItemIndex(1);
        list->CurrencyComboChange();
        return list;
    }
    static TAcqzPossiblePayForm* PayList()
    {
        return dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
    }
    // What the vendor's credits have been used for, in hundredths.
    static int64_t UsedCredits(const TAcqzPossiblePayForm& list)
    {
        const TXarAcqzPaymentCredits* credits = list.GetPossiblePayments()->GetCredits();
        int64_t used = 0;
        for (int i = 0; credits && i < credits->GetCount(); ++i)
            used += credits->GetCredit(i)->GetUsed().GetValue().Rescaled(2).Digits;
        return used;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
};

TEST_F(PossiblePayLoopbackTest, TheSaveChecksComeInTheirOrder)
{
    auto* request = new TPaymentRequestForm(&ui::Application());
    request->SetConnection(&session_->Connection());
    request->RequestForInvoice("", 250);
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsAllCurrencies());
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        std::string Refusal;
    };
    // The cases build on one another in the same window: each Prepare mends what the previous case
    // was refused for and leaves the later faults in place. Nothing is paid in any of them, so the
    // first three refusals also show that those checks come before the one for changes. Reordering
    // or removing a case breaks those after it.
    const TCase cases[] = {
        {"all currencies", [] {}, "A payment must have only one currency."},
        {"no voucher id",
         [list] {
             list->CurrencyCombo->SetItemIndex(1);
             list->CurrencyComboChange();
         },
         "Invalid voucher ID."},
        {"no payment date",
         [list] {
             list->VoucherEdit->SetText("V-8302");
             // The date is cleared on the header itself, behind the picker's back; the next case
             // sets one through the picker, which shows that the picker's date reaches the check.
             list->GetPaymentHeader()->SetPaymentDate(0);
         },
         "Invalid payment date."},
        {"nothing paid", [list] { list->PayDatePicker->SetDateTime(46000); }, "There are no changes to save."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.Refusal);
        list->SaveBtnClick();
        // Verifying inside the loop ties each refusal to its own case, so an unanswered
        // expectation cannot be met by a later save.
        Responder().VerifyAndClear();
        EXPECT_EQ(PayList(), list);
    }
    EXPECT_TRUE(output_->Calls.empty());
}

TEST_F(PossiblePayLoopbackTest, AVoucherIdInUseIsClearedAndThePaymentsStay)
{
    TAcqzPossiblePayForm* list = OpenUSD();
    ASSERT_NE(list, nullptr);
    // Pays both USD invoices in full: 35.00 + 12.00 = 47.00. The currency label holds four
    // decimals, hence the 470000 expected below.
    list->PayBtnClick(true);
    list->VoucherEdit->SetText("V-8001");
    // This refusal is an error dialog, unlike the information dialogs of the window's own checks,
    // because it answers a voucher that passed them and went to the desk.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Duplicate Voucher ID.");
    list->SaveBtnClick();
    Responder().VerifyAndClear();
    ASSERT_EQ(PayList(), list);
    EXPECT_EQ(list->VoucherEdit->GetText(), "");
    EXPECT_EQ(list->PaymentLabel->GetValue(), 470000);
    EXPECT_TRUE(output_->Calls.empty());
}

TEST_F(PossiblePayLoopbackTest, ASavedVoucherIsFetchedBackAndPrintedThroughItsTemplate)
{
    TAcqzPossiblePayForm* list = OpenUSD();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetPrintVoucher());
    // Vendor 250's language, "SV", names no template: the English one is
    // chosen though the Swedish one is there.
    EXPECT_NE(list->PrintFileCombo->GetItems().IndexOf("SWEprintvoucher.utf"), -1);
    EXPECT_EQ(list->PrintFileCombo->GetText(), "ENGprintvoucher.utf");
    list->ExitRadioButton->SetChecked(true);
    // INV-7300 in full and nothing of INV-7301.
    list->InvoiceMCListBox->SetItemIndex(0);
    // Caret and selection are set separately, and both are put on the same row: with one row
    // selected, the payment acts on the caret row.
    list->InvoiceMCListBox->SetSelected(0, true);
    list->InvoicePayBtnClick(true);
    list->VoucherEdit->SetText("V-8303");
    // The institution's default Payment SAP code goes with the voucher.
    ASSERT_TRUE(list->PaymentSAPCombo->GetVisible());
    // Read before saving, since the window and its header are gone afterwards. The check against
    // -1 keeps the later comparison from passing with no code on either side.
    const int32_t sap = list->GetPaymentHeader()->GetSAPCodeId();
    EXPECT_NE(sap, -1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    // Saving with the exit option leaves neither the pay list nor a request window, including the
    // one OpenUSD started from.
    EXPECT_EQ(FindOpenWindow("TPaymentRequestForm"), nullptr);
    ASSERT_EQ(output_->Kinds(), (std::vector<std::string>{"print"}));
    auto* data = dynamic_cast<TExportVoucherRecord*>(output_->Calls[0].Data.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTemplateName(), "ENGprintvoucher.utf");
    auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(data->GetVoucher());
    ASSERT_NE(voucher, nullptr);
    ASSERT_NE(voucher->GetPaymentRecord(), nullptr);
    EXPECT_EQ(voucher->GetPaymentRecord()->GetVoucherId(), "V-8303");
    EXPECT_EQ(voucher->GetPaymentRecord()->GetSAPCodeId(), sap);
    ASSERT_NE(voucher->GetPaymentRecord()->GetInvoices(), nullptr);
    // An invoice left unpaid in the list does not go onto the voucher, so INV-7301 is absent.
    ASSERT_EQ(voucher->GetPaymentRecord()->GetInvoices()->GetCount(), 1);
    EXPECT_EQ(voucher->GetPaymentRecord()->GetInvoices()->GetInvoice(0).GetInvoiceId(), "INV-7300");
    // The vendor's name heads the address block.
    ASSERT_FALSE(voucher->GetPaymentRecord()->GetAddressLines().empty());
    EXPECT_EQ(voucher->GetPaymentRecord()->GetAddressLines()[0], "Riverside Paper Books");
    // The vendor's payment note goes with it to be printed.
    EXPECT_EQ(voucher->GetPaymentRecord()->GetPrintNote(), "Payment Note:  Quote the voucher id on the remittance.");

    // The desk has it: INV-7300 is paid and no longer offered.
    auto* request = new TPaymentRequestForm(&ui::Application());
    // A new request loads the list from the server again, so what it offers reflects the stored
    // voucher and not the closed window's state.
    request->SetConnection(&session_->Connection());
    request->RequestForInvoice("", 250);
    TAcqzPossiblePayForm* again = PayList();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPossiblePayments()->GetInvoices()->FindInvoice("INV-7300"), nullptr);
    EXPECT_NE(again->GetPossiblePayments()->GetInvoices()->FindInvoice("INV-7301"), nullptr);
}

TEST_F(PossiblePayLoopbackTest, RepeatThisFunctionOpensANewRequest)
{
    TAcqzPossiblePayForm* list = OpenUSD();
    ASSERT_NE(list, nullptr);
    list->RepeatRadioButton->SetChecked(true);
    list->PayBtnClick(true);
    list->VoucherEdit->SetText("V-8304");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    // The same opening followed by an exit leaves no request window, so one found here was opened
    // by the repeat option.
    auto* next = dynamic_cast<TPaymentRequestForm*>(FindOpenWindow("TPaymentRequestForm"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->GetVisible());
}

TEST_F(PossiblePayLoopbackTest, ACurrencyChangeAnsweredYesGivesTheCreditsBack)
{
    TAcqzPossiblePayForm* list = OpenUSD();
    ASSERT_NE(list, nullptr);
    // The baseline is taken after USD is chosen and before anything is paid; the comparison is
    // with this figure, not with zero.
    const int64_t before = UsedCredits(*list);
    list->PayBtnClick(true);
    list->CreditsBtnClick(true);
    // Without this, the equality at the end would also hold if no credit had been applied at all.
    ASSERT_GT(UsedCredits(*list), before);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation,
                              "All changes to the current invoice list will be removed. Do you want to continue "
                              "with the currency change?");
    list->CurrencyCombo->SetItemIndex(2);
    list->CurrencyComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(list->CurrencyCombo->GetText(), "EUR");
    EXPECT_EQ(UsedCredits(*list), before);
    EXPECT_EQ(list->PaymentLabel->GetValue(), 0);
}

TEST_F(PossiblePayLoopbackTest, TheDesksFundAnswersKeepTheWindowUnlessTheQuestionIsAccepted)
{
    // INV-7301 (12.00) charges account 2, left 10.00 free: within a 100 %
    // allowance the desk asks (18001), without one it refuses (3209).
    const struct {
        const char* Name;
        int64_t OverPercent;
        std::function<void()> Expect;
        bool Saved;
    } cases[] = {
        {"asked and declined", 100,
         [] { ui::testing::Responder().ExpectForm("TAcqMsgDispForm", mrNo); }, false},
        {"refused beyond the allowance", 0,
         [] {
             ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                                       "An account of the voucher has too little free balance");
         },
         false},
        {"asked and accepted: sent again confirmed", 100,
         [] {
             ui::testing::Responder().ExpectForm("TAcqMsgDispForm", mrYes);
             ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (server::TAccountRow row : server::AccountRows(server_->Catalogue()))
            if (row.Id == 2) {
                // Amounts here are in hundredths: 1000 on top of what is already committed leaves
                // 10.00 free whatever the account held. Paying 12.00 then goes 2.00 over. The row
                // is a copy, so it takes effect only through SaveAccount.
                row.Allocation = row.Encumbrance + row.Expenditure + 1000;
                row.OverEncumbrancePercent = c.OverPercent;
                server::SaveAccount(server_->Catalogue(), row);
            }
        TAcqzPossiblePayForm* list = OpenUSD();
        ASSERT_NE(list, nullptr);
        list->ExitRadioButton->SetChecked(true);
        list->InvoiceMCListBox->SetItemIndex(1);
        list->InvoiceMCListBox->SetSelected(1, true);
        list->InvoicePayBtnClick(true);
        list->VoucherEdit->SetText("V-8306");
        // The accepted case announces two dialogs for a single click: the question, then the
        // success message once the voucher has been sent again as confirmed.
        c.Expect();
        list->SaveBtnClick();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        if (c.Saved) {
            EXPECT_EQ(PayList(), nullptr);
            // The recorder is shared by the cases, so exactly one print also shows that the two
            // unsaved passes printed nothing.
            EXPECT_EQ(output_->Kinds(), (std::vector<std::string>{"print"}));
            // After a successful save the window is closed, so list must not be touched again.
            continue;
        }
        ASSERT_EQ(PayList(), list);
        EXPECT_EQ(list->VoucherEdit->GetText(), "V-8306");
        EXPECT_EQ(list->PaymentLabel->GetValue(), 120000);
        EXPECT_TRUE(output_->Calls.empty());
        // Closed by hand so that the next pass, which finds the pay list by class name, gets its
        // own window and not this one.
        list->SetVisible(false);
        list->Close();
        ui::testing::ProcessEvents();
    }
}

}  // namespace
}  // namespace halvex
