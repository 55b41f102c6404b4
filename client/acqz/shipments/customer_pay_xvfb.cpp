// The customer's pay list, shipment invoice payment and "Voucher Invoice
// Information" on a real X server (run under xvfb-run) over the stand-in's
// payment desk as dora: a screenshot of each, and by keyboard alone: a
// draft voucher of shipper 5 built and saved from the voucher id's edit;
// V-8530 paid and its letter printed; the shipment lines paid from the
// line list; the invoice information closed with Esc.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/acqz/payments/payment_invoices.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/customer_pay_invoice_form.h"
#include "client/acqz/shipments/customer_pay_list_form.h"
#include "client/acqz/shipments/voucher_invoice_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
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
#include "platform/wordproc/odf_test_support.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets a fresh server, user folders and a logged-in connection. SetUp also hands the
// program process-wide pointers and callbacks that lead back into this fixture, so whatever it
// installs there TearDown has to take out again before the fixture is destroyed.
class CustomerPayXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process if a test hangs: a modal window or a wait that never comes true
        // would otherwise block the run. TearDown cancels it with alarm(0), so the 120 seconds
        // count per test.
        alarm(120);
        folders_.emplace("customer-pay-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        // The program gets a bare pointer while controller_ keeps the ownership, hence the reset
        // to nullptr in TearDown.
        InstallSharedCurrencyController(controller_.get());
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user must be known to the running server before LogIn below can succeed with that
        // name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        // The connection is made current before the parameters are loaded through it and before a
        // window asks for it.
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda holds this and reads connection_ when called, not now. Left installed after
        // the test it would point at a destroyed fixture.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // As the program has it (client/app/customer_pay_services.cpp).
        RegisterPossiblePayQelOpener([](TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                        const std::string& invoiceId) {
            // The record is moved on to the pay list, and the opener reports only whether a window
            // came of it.
            return OpenCustomerPayList(connection, std::move(record), invoiceId) != nullptr;
        });
    }
    // The order is the reverse of use: callbacks out, windows freed, pending events handled, then
    // the connection, the server and the folders. googletest runs this even after a fatal failure
    // in SetUp, so members may still be empty here.
    void TearDown() override
    {
        RegisterPossiblePayQelOpener(nullptr);
        SetCurrentConnectionProvider(nullptr);
        // A failed test can leave several windows of one name open, so the inner loop searches
        // again after each Free until none is found.
        for (const char* name : {"TPaymentRequestForm", "TAcqzPossiblePayQelForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Events still queued by the windows just freed are handled while the connection and the
        // server exist.
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        InstallSharedCurrencyController(nullptr);
        // The connection is given back to its handler while the server is still up. The pointer is
        // null if SetUp never reached the login.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static TAcqzPossiblePayQelForm* PayList()
    {
        // The cast of a null pointer is null, so "no such window" and "closed" give the same
        // answer; the key scripts use that to wait for the list to close.
        return dynamic_cast<TAcqzPossiblePayQelForm*>(FindOpenWindow("TAcqzPossiblePayQelForm"));
    }
    // Shipper 5's pay list; its alert (the Messages window) closed.
    TAcqzPossiblePayQelForm* OpenShipper()
    {
        // The request form is not freed here; TearDown finds it by its name.
        auto* request = new TPaymentRequestForm(&ui::Application());
        request->SetConnection(connection_);
        request->RequestForInvoice("", 5);
        ui::testing::ProcessEvents();
        if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
        TAcqzPossiblePayQelForm* list = PayList();
        // The focus is set after the alert is gone, so that a key script can start from a known
        // control.
        if (list) list->VoucherEdit->SetFocus();
        return list;
    }
    // Asks the server for the voucher instead of reading a window, so a test sees what was really
    // stored. A failed search, an empty result and a record of another type all give nullptr.
    TPartialPtr<TXarRecAcqzVoucher> Stored(const std::string& voucherId, int viewMode)
    {
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(*connection_), voucherId, viewMode, kUseVoucherId);
        search->Execute();
        if (search->Failed() || search->GetResultCount() < 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The type is checked before the ownership moves. If the cast fails, record still owns the
        // object and deletes it; after release() the new pointer is the only owner.
        auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
        if (!voucher) return nullptr;
        record.release();
        return TPartialPtr<TXarRecAcqzVoucher>(voucher);
    }
    // An unpaid copy of a payable invoice of shipper 5.
    std::unique_ptr<TXarAcqzPaymentInvoiceRecord> Unpaid(TAcqzPossiblePayQelForm* list, const std::string& invoiceId)
    {
        // The entry found belongs to the list. The payments are cleared on a copy, so the list's
        // own invoice keeps its state.
        const TXarAcqzPaymentInvoiceRecord* entry = list->GetInvoiceList()->FindInvoice(invoiceId);
        if (!entry) return nullptr;
        std::unique_ptr<TXarAcqzPaymentInvoiceRecord> copy = TXarAcqzPaymentInvoiceRecord::CreateCopy(entry);
        copy->ClearPayments();
        return copy;
    }

    // Optional, so that SetUp decides when the folders and the server start and TearDown when they
    // end.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Not owned: handler_ frees it in TearDown.
    TConnection* connection_ = nullptr;
    std::unique_ptr<TCurrencyController> controller_;
};

using CustomerPayScreenshot = CustomerPayXvfb;
using CustomerPayKeyboard = CustomerPayXvfb;

template <class TWindow>
TWindow* CustomerShownForm()
{
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* found = dynamic_cast<TWindow*>(form); found && found->GetVisible()) return found;
    return nullptr;
}

// "customer_pay_list" becomes HALVEX_SCREENSHOT_DIR/customer_pay_list.png.
std::string CustomerShotPath(const char* name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

TEST_F(CustomerPayScreenshot, PayListShipmentPaymentAndVoucherInvoice)
{
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("EUR"));
    // The index was set from code, so the test calls the change handler itself.
    list->CurrencyComboChange();
    list->InvoiceTree->SetItemIndex(0);
    list->InvoiceTree->SetSelected(0, true);
    // Puts the selected invoice on the voucher, which is where GetVoucherList()->GetInvoice(0)
    // further down gets its entry.
    list->AddToVoucherBtnClick();
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    // Gives the window time to finish painting before the snapshot is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap listShot = list->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(listShot));
    EXPECT_TRUE(listShot.SaveToFile(CustomerShotPath("customer_pay_list")));

    auto* pay = ui::Create<TShipmentPayInvoiceForm>(&ui::Application());
    pay->SetConnection(connection_);
    ASSERT_TRUE(pay->ShowInvoice(true, "Harbour Freight Forwarding",
                                 TXarAcqzPaymentInvoiceRecord::CreateCopy(&list->GetVoucherList()->GetInvoice(0))));
    ASSERT_TRUE(ui::testing::ShowAndWait(*pay));
    ui::testing::PumpFor(300);
    const ui::TBitmap payShot = pay->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(payShot));
    EXPECT_TRUE(payShot.SaveToFile(CustomerShotPath("shipment_pay_invoice")));
    ui::TComponent::Free(pay);

    // The view is given a pointer into this voucher, so the voucher stays in scope until the view
    // has been freed.
    TPartialPtr<TXarRecAcqzVoucher> voucher = Stored("V-8530", 1);
    ASSERT_NE(voucher, nullptr);
    auto* view = ui::Create<TAcqzQelVoucherInvoiceForm>(&ui::Application());
    view->ShowInvoice("V-8530", &voucher->GetPaymentRecord()->GetInvoices()->GetInvoice(0));
    ASSERT_TRUE(ui::testing::ShowAndWait(*view));
    ui::testing::PumpFor(300);
    const ui::TBitmap viewShot = view->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(viewShot));
    EXPECT_TRUE(viewShot.SaveToFile(CustomerShotPath("voucher_invoice_information")));
    ui::TComponent::Free(view);
}

TEST_F(CustomerPayKeyboard, ADraftVoucherIsBuiltAndSavedByKeys)
{
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    TKeyScript script;
    // ExpectFocus fixes the tab order, so moving a control breaks the test. The status is checked
    // by type, not by place in the list: Draft is sixth and has type 5, while Paid in the next
    // test is fifth and has type 8. The last wait asks PayList() and not list, because the window
    // may be gone by then.
    script.WaitForWindow("Select Invoices for Payment")
        .ExpectFocus("VoucherEdit")
        .Type("V-8537")
        .Keys("Tab")
        .ExpectFocus("PayDatePicker")
        .Keys("Tab Tab Tab")
        .ExpectFocus("AccessionNumberEdit")
        .Keys("Tab")
        .ExpectFocus("CurrencyCombo")
        // All, USD, then EUR.
        .Keys("Down Down")
        .WaitFor("EUR chosen", [list] { return list->CurrencyCombo->GetText() == "EUR"; })
        .Keys("Tab")
        .ExpectFocus("StatusCombo")
        // Pending is first; Draft sixth, chosen from the open list.
        .Keys("alt+Down")
        .Keys("Down Down Down Down Down Return")
        .WaitFor("Draft chosen", [list] { return list->CurrentStatusType() == 5; })
        .Keys("Tab")
        .ExpectFocus("PaymentSAPCombo")
        .Keys("Tab")
        .ExpectFocus("PayerPayDateEdit")
        .Type("2026/12")
        .Keys("Tab")
        .ExpectFocus("AccountClassMemo")
        .Keys("Tab")
        .WaitFor("the invoice list focused", [list] { return ui::testing::FocusedControl() == &list->InvoiceTree->GetList(); })
        .Keys("Down Up")
        .WaitFor("INV-7530 selected", [list] { return list->InvoiceTree->GetSelCount() == 1; })
        .Keys("Tab")
        .ExpectFocus("AddToVoucherBtn")
        .Keys("space")
        .WaitFor("on the voucher", [list] { return list->PaymentTree->GetItems().GetCount() == 1; })
        .Keys("alt+s")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("saved and closed", [] { return PayList() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Read back from the server after the window has closed, so the check doesn't depend on what
    // the form held.
    TPartialPtr<TXarRecAcqzVoucher> stored = Stored("V-8537", 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetPaymentRecord()->GetPayerPayDate(), "2026/12");
}

TEST_F(CustomerPayKeyboard, AVoucherSentToThePayerIsPaidAndItsLetterPrintedByKeys)
{
    wordproc_testing::TFakePrograms fakes(folders_->Root());
    fakes.Office();
    fakes.Lp();
    TPartialPtr<TXarRecAcqzVoucher> voucher = Stored("V-8532", 2);
    ASSERT_NE(voucher, nullptr);
    auto* list = new TAcqzPossiblePayQelForm(&ui::Application());
    // The list is built by hand here, without the request form: connection first, then FormCreate,
    // then the voucher, which is moved into the list.
    list->SetConnection(connection_);
    list->FormCreate();
    list->LoadVoucher(std::move(voucher), kPayListOpened);
    ui::testing::ProcessEvents();
    if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
    list->StatusCombo->SetFocus();
    TKeyScript script;
    // Two windows follow the save, Information and then Confirm, and Return answers both. The
    // letter is awaited before the closing of the list.
    script.WaitForWindow("Select Invoices for Payment")
        .ExpectFocus("StatusCombo")
        // Sent to Payer (fourth) to Paid (fifth).
        .Keys("alt+Down")
        .Keys("Down Return")
        .WaitFor("Paid chosen", [list] { return list->CurrentStatusType() == 8; })
        .Keys("alt+s")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the letter printed", [&fakes] { return std::filesystem::exists(fakes.Log() + "/printed"); })
        .WaitFor("closed", [] { return PayList() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(CustomerPayKeyboard, ShipmentLinesArePaidFromTheLineList)
{
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("EUR"));
    list->CurrencyComboChange();
    auto* pay = ui::Create<TShipmentPayInvoiceForm>(&ui::Application());
    pay->SetConnection(connection_);
    // The invoice comes without payments, so the sum checked later comes from the lines paid in
    // this test.
    ASSERT_TRUE(pay->ShowInvoice(true, "Harbour Freight Forwarding", Unpaid(list, "INV-7530")));
    TKeyScript script;
    // Show returns at once, unlike ShowModal. The key for the second line is worked out when its
    // step runs: from index 0 it is shift+Down, otherwise shift+Up.
    pay->Show();
    // Down takes a line, Shift and an arrow the other one as well.
    script.WaitForWindow("Invoice:INV-7530")
        .Keys("Down")
        .WaitFor("a line selected", [pay] { return pay->OrderMCListBox->GetSelCount() == 1; })
        .Keys("the other line", [pay] { return std::string(pay->OrderMCListBox->GetItemIndex() == 0 ? "shift+Down" : "shift+Up"); })
        .WaitFor("both lines selected", [pay] { return pay->OrderMCListBox->GetSelCount() == 2; })
        .Keys("Tab")
        .ExpectFocus("LineItemPayBtn")
        .Keys("space")
        .WaitFor("both lines paid", [pay] { return pay->PaymentLabel->GetValue() == 10000000; })
        ;
    // Tab on to OK, however many controls lie between, and Space on it.
    ui::TControl* before = nullptr;
    // Shared by reference between the steps queued below, so it must live until Finish has
    // returned.
    bool pressed = false;
    // The number of Tabs isn't known when the script is built, so 30 rounds are queued and each
    // decides when it runs. With OK three Tabs away, rounds 1 to 3 send Tab, round 4 sends space
    // and the other 26 do nothing of note. More than 29 Tabs away, OK would not be pressed.
    for (int i = 0; i < 30; ++i)
        script
            .Keys("Tab towards OK",
                  [&before, &pressed, pay] {
                      // A step has to return some key; Shift alone doesn't press the button a
                      // second time.
                      if (pressed) return std::string("Shift_L");
                      before = ui::testing::FocusedControl();
                      if (before != pay->OKBtn) return std::string("Tab");
                      pressed = true;
                      return std::string("space");
                  })
            .WaitFor("the focus moved", [&before, &pressed] {
                // Without this wait the next round could read the old focus before the Tab has
                // taken effect. Once OK is pressed there is nothing left to wait for.
                return pressed || ui::testing::FocusedControl() != before;
            });
    // Either sign will do: the modal result, or the form already hidden.
    script.WaitFor("OK", [pay] { return pay->GetModalResult() == ui::mrOk || !pay->GetVisible(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(pay->GetInvoice(), nullptr);
    // 100000 digits at two decimals are 1000.00, which agrees with the label's 10000000 when that
    // is read with four decimals.
    EXPECT_EQ(pay->GetInvoice()->GetPayment().Rescaled(2).Digits, 100000);
    ui::TComponent::Free(pay);
}

TEST_F(CustomerPayKeyboard, VoucherInvoiceInformationClosesWithEscape)
{
    TPartialPtr<TXarRecAcqzVoucher> voucher = Stored("V-8530", 1);
    ASSERT_NE(voucher, nullptr);
    // A reference into the voucher, used again after the view has closed.
    const TXarAcqzPaymentInvoiceRecord& entry = voucher->GetPaymentRecord()->GetInvoices()->GetInvoice(0);
    auto* view = ui::Create<TAcqzQelVoucherInvoiceForm>(&ui::Application());
    view->ShowInvoice("V-8530", &entry);
    TKeyScript script;
    script.WaitForWindow("V-8530Invoice:INV-7534").Keys("Escape");
    // Started before ShowModal, which doesn't return until the window closes; the Escape must
    // already be on its way.
    script.Start();
    view->ShowModal();
    EXPECT_TRUE(script.Finish());
    // After closing, the view no longer holds the invoice, yet the voucher's entry can still be
    // read: the view let go of it without deleting it.
    EXPECT_EQ(view->GetShownInvoice(), nullptr);
    EXPECT_EQ(entry.GetInvoiceId(), "INV-7534");
    ui::TComponent::Free(view);
}

}  // namespace
}  // namespace halvex
