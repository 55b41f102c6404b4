// The pay invoice and Apply Credit windows on a real X server (run under
// xvfb-run) over the stand-in's payment desk: a screenshot of each, and by
// keyboard alone from vendor 250's pay list (the voucher id's edit, Tab to
// the currency and the list): Expand Invoice, Down to a line, Pay Balance,
// Enter for OK; Expand Credits, Down to a credit, Apply Credit, Enter for
// OK.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/pay_invoice_form.h"
#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Both test names below are aliases of this fixture. Each test gets its own server, login, user
// folders and currency format. The global hooks are given pointers to its members, so TearDown has
// to clear them while those members still exist.
class PayInvoiceXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // The tests wait on windows and on a server, so one that never answers would hang the run.
        // The alarm signal ends the process after 90 seconds unless TearDown cancels it first.
        alarm(90);
        folders_.emplace("pay-invoice-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        // The general currency controller as program start installs it.
        controller_ = std::make_unique<TCurrencyController>();
        // USD is the one format loaded. CurrencyDecimals in the payment code looks for its digits
        // here, and falls back to 2 when a code has no format.
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        // The shared slot gets a bare pointer while controller_ keeps the ownership, so the slot
        // must be emptied before the fixture is destroyed.
        InstallSharedCurrencyController(controller_.get());
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The login needs the server's port, so the server has to be started before this line.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with its windows still open. They are looked up by
        // class name, and the search repeats until it finds none.
        for (const char* name : {"TPaymentRequestForm", "TAcqzPossiblePayForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                form->Close();
            }
        // Events left over from closing the windows run here, while the connection and its handler
        // are still in place.
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        InstallSharedCurrencyController(nullptr);
        // The pointer is still null when SetUp ended before the login. The connection is given
        // back before its server goes down.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Vendor 250's pay list on USD.
    TAcqzPossiblePayForm* OpenUSD()
    {
        auto* request = new TPaymentRequestForm(&ui::Application());
        request->SetConnection(connection_);
        request->RequestForInvoice("", 250);
        auto* list = PayList();
        if (!list) return nullptr;
        // The change handler is called by hand after the index is set, so the list takes up the
        // currency whether or not setting it from code raises the event.
        list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("USD"));
        list->CurrencyComboChange();
        return list;
    }
    static TAcqzPossiblePayForm* PayList()
    {
        // The result is null when no such window is open, so callers check it before use.
        return dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::unique_ptr<TCurrencyController> controller_;
};

using PayInvoiceScreenshot = PayInvoiceXvfb;
using PayInvoiceKeyboard = PayInvoiceXvfb;

// The modal window of that class on the screen.
template <class TWindow>
TWindow* ShownForm()
{
    // Returns the first match in the screen's own order, or null. The script's conditions can run
    // before the window is up, which is why they test the result first.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* found = dynamic_cast<TWindow*>(form)) return found;
    return nullptr;
}

std::string PayShotPath(const char* name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

TEST_F(PayInvoiceScreenshot, PayInvoiceAndApplyCredit)
{
    TAcqzPossiblePayForm* list = OpenUSD();
    ASSERT_NE(list, nullptr);
    list->PayBtnClick(true);
    auto* pay = Create<TAcqzPayInvoiceForm>(&ui::Application());
    pay->SetConnection(connection_);
    // The form gets a copy of the first working invoice, so what is done to it here does not alter
    // the record held by the list.
    ASSERT_TRUE(pay->ShowInvoice(true, "Riverside Paper Books",
                                 TXarAcqzPaymentInvoiceRecord::CreateCopy(&list->GetWorkingInvoices()->GetInvoice(0))));
    ASSERT_TRUE(ui::testing::ShowAndWait(*pay));
    // Events run a little longer after the window is shown, to give its controls time to paint
    // before the snapshot.
    ui::testing::PumpFor(300);
    const ui::TBitmap payShot = pay->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(payShot));
    EXPECT_TRUE(payShot.SaveToFile(PayShotPath("pay_invoice")));
    // The window is only hidden, not freed, because the credit form below works on the invoice it
    // holds.
    pay->SetVisible(false);

    auto* credits = Create<TAcqzPayCreditForm>(&ui::Application());
    credits->SetConnection(connection_);
    ASSERT_TRUE(credits->ShowInvoiceCredits(true, pay->GetInvoice()));
    credits->AllBtnClick(true);
    ASSERT_TRUE(ui::testing::ShowAndWait(*credits));
    ui::testing::PumpFor(300);
    const ui::TBitmap creditShot = credits->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(creditShot));
    EXPECT_TRUE(creditShot.SaveToFile(PayShotPath("apply_credit")));
    // The credit form goes first, as it was given the invoice of the other form.
    ui::TComponent::Free(credits);
    ui::TComponent::Free(pay);
}

TEST_F(PayInvoiceKeyboard, ALinePaidAndACreditAppliedByKeys)
{
    // OpenUSD is not used here, because choosing the currency is itself one of the steps done by
    // key.
    auto* request = new TPaymentRequestForm(&ui::Application());
    request->SetConnection(connection_);
    request->RequestForInvoice("", 250);
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    TKeyScript script;
    // The chain only records steps; they run from Start on. Each key that changes something is
    // followed by a wait for its visible effect, so the next key does not arrive too early. The
    // conditions on the list hold its pointer, while the later windows do not exist yet and are
    // looked up anew at each check.
    script.WaitForWindow("Select Invoices for Payment")
        .ExpectFocus("VoucherEdit")
        .Keys("Tab")
        .ExpectFocus("PayDatePicker")
        .Keys("Tab Tab Tab")
        .ExpectFocus("AccessionNumberEdit")
        .Keys("Tab")
        .ExpectFocus("CurrencyCombo")
        .Keys("Down")
        .WaitFor("USD chosen", [list] { return list->CurrencyCombo->GetText() == "USD"; })
        .Keys("Tab")
        .ExpectFocus("PrintFileCombo")
        .Keys("Tab")
        .ExpectFocus("PaymentSAPCombo")
        .Keys("Tab")
        // Down takes the second row, Up the first: INV-7300.
        .Keys("Down")
        .WaitFor("INV-7301 selected", [list] { return list->InvoiceMCListBox->GetItemIndex() == 1; })
        .Keys("Up")
        .WaitFor("INV-7300 selected",
                 [list] { return list->InvoiceMCListBox->GetItemIndex() == 0 && list->InvoiceMCListBox->GetSelCount() == 1; })
        .Keys("alt+x")
        .WaitForWindow("Invoice:INV-7300 - Riverside Paper Books")
        .Keys("Down")
        .WaitFor("a line selected",
                 [] {
                     auto* pay = ShownForm<TAcqzPayInvoiceForm>();
                     // Exactly one selected line is required, so that the payment which follows is
                     // for that line alone.
                     return pay && pay->OrderMCListBox->GetSelCount() == 1;
                 })
        .Keys("alt+b")
        .WaitFor("the line paid",
                 [] {
                     auto* pay = ShownForm<TAcqzPayInvoiceForm>();
                     return pay && pay->PaymentLabel->GetValue() > 0;
                 })
        .Keys("Return")
        .WaitFor("the entry replaced", [list] { return list->PaymentLabel->GetValue() > 0; })
        .WaitForWindow("Select Invoices for Payment")
        .Keys("alt+d")
        .WaitForWindow("Apply Credits to Invoices")
        .Keys("Down Up")
        .WaitFor("a credit selected",
                 [] {
                     auto* credits = ShownForm<TAcqzPayCreditForm>();
                     // The button must be enabled as well as the row selected, since the next key
                     // is meant for that button.
                     return credits && credits->CreditMCListBox->GetItemIndex() == 0 &&
                            credits->CreditMCListBox->GetSelCount() == 1 && credits->ApplyBtn->GetEnabled();
                 })
        .Keys("alt+a")
        .WaitFor("the credit applied",
                 [] {
                     auto* credits = ShownForm<TAcqzPayCreditForm>();
                     return credits && credits->AppliedHereLabel->GetValue() > 0;
                 })
        .Keys("Return")
        .WaitFor("the credit kept", [list] { return list->CreditsLabel->GetValue() > 0; });
    script.Start();
    // The labels are compared only after the script has finished, when the last window has handed
    // back its result.
    EXPECT_TRUE(script.Finish());
    // The list opens on its first row, Down takes the second: INV-7300's
    // second line, 20.00; Down and Up the first credit, the older CR-9300
    // of 5.00.
    EXPECT_EQ(list->PaymentLabel->GetValue(), 200000);
    EXPECT_EQ(list->CreditsLabel->GetValue(), 50000);
}

}  // namespace
}  // namespace halvex
