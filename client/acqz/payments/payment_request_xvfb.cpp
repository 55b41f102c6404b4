// "Create Voucher Request" and the pay list on a real X server (run under
// xvfb-run) over the stand-in's payment desk: a screenshot of each, and by
// keyboard alone from the vendor chooser: the vendor by the arrows, Enter, and in
// the pay list a voucher id, Tab to the currency, Down to one currency, Tab
// to the list, Down, Pay Balance by its accelerator.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "components/ovel_combo_box.h"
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

class PaymentRequestXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("payment-request-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        TPaymentRequestForm::RegisterWindow();
    }
    void TearDown() override
    {
        RegisterWindowFactory("TPaymentRequestForm", nullptr);
        for (const char* name : {"TPaymentRequestForm", "TAcqzPossiblePayForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                form->Close();
            }
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // As the module's "&Pay..." opens it.
    TPaymentRequestForm* OpenRequest()
    {
        TWindowRequest request;
        request.ClassName = "TPaymentRequestForm";
        request.Pattern = 'N';
        request.Connection = connection_;
        return dynamic_cast<TPaymentRequestForm*>(OpenModuleWindow(request));
    }
    static TAcqzPossiblePayForm* PayList()
    {
        return dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using PaymentRequestScreenshot = PaymentRequestXvfb;
using PaymentRequestKeyboard = PaymentRequestXvfb;

std::string ScreenshotPath(const char* name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

TEST_F(PaymentRequestScreenshot, CreateVoucherRequest)
{
    TPaymentRequestForm* form = OpenRequest();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("payment_request")));
}

TEST_F(PaymentRequestScreenshot, SelectInvoicesForPayment)
{
    auto* request = new TPaymentRequestForm(&ui::Application());
    request->SetConnection(connection_);
    request->RequestForInvoice("INV-7300", 250);
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*list));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = list->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("possible_pay")));
}

TEST_F(PaymentRequestKeyboard, TheVendorTypedEnterThenAVoucherIdARowAndPayBalance)
{
    TPaymentRequestForm* form = OpenRequest();
    ASSERT_NE(form, nullptr);
    const int vendor = form->VendorCombo->GetItems().IndexOfObject(IdObject(250));
    ASSERT_GE(vendor, 0);
    TKeyScript script;
    script.WaitForWindow("Create Voucher Request")
        .ExpectFocus("VendorCombo")
        .Keys("the arrows to Riverside Paper Books",
              [form, vendor] {
                  const int now = form->VendorCombo->GetItemIndex();
                  std::string keys;
                  for (int i = now; i < vendor; ++i) keys += keys.empty() ? "Down" : " Down";
                  for (int i = now; i > vendor; --i) keys += keys.empty() ? "Up" : " Up";
                  return keys.empty() ? std::string("Down Up") : keys;
              })
        .WaitFor("Riverside Paper Books chosen in the list",
                 [form] {
                     const int index = form->VendorCombo->GetItemIndex();
                     return index >= 0 && ObjectId(form->VendorCombo->GetItems().GetObject(index)) == 250;
                 })
        .Keys("Return")
        .WaitForWindow("Select Invoices for Payment")
        .ExpectFocus("VoucherEdit")
        .Type("V-8300")
        .Keys("Tab")
        .ExpectFocus("PayDatePicker")
        // The date's day, month and year take a Tab each.
        .Keys("Tab Tab Tab")
        .ExpectFocus("AccessionNumberEdit")
        .Keys("Tab")
        .ExpectFocus("CurrencyCombo")
        .Keys("Down")
        .WaitFor("USD chosen", [] { return PayList() && PayList()->CurrencyCombo->GetText() == "USD"; })
        .Keys("Tab")
        .ExpectFocus("PrintFileCombo")
        .Keys("Tab")
        // Institution 1 pays with Payment SAP codes.
        .ExpectFocus("PaymentSAPCombo")
        .Keys("Tab")
        .Keys("Down")
        .WaitFor("the first row selected",
                 [] { return PayList() && PayList()->InvoiceMCListBox->GetSelCount() == 1; })
        .Keys("alt+b")
        .WaitFor("its balance paid", [] { return PayList() && PayList()->PaymentLabel->GetValue() > 0; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPaymentHeader()->GetVoucherId(), "V-8300");
    // The institution's default Payment SAP code is the payment's.
    EXPECT_NE(list->GetPaymentHeader()->GetSAPCodeId(), -1);
    // Tab lands on the first row, Down takes the second: INV-7301, 12.00.
    EXPECT_EQ(list->InvoiceMCListBox->GetItemIndex(), 1);
    EXPECT_EQ(list->PaymentLabel->GetValue(), 120000);
}

// The chooser shows each vendor labelled with its institution and searches
// the vendors' sort forms: typed letters go on from one another, so
// "riverside p" passes Riverside Bindery and stops at Riverside Paper Books.
TEST_F(PaymentRequestKeyboard, TypedLettersChooseTheVendor)
{
    TPaymentRequestForm* form = OpenRequest();
    ASSERT_NE(form, nullptr);
    const auto vendorShown = [form](int32_t id) {
        const int index = form->VendorCombo->GetItemIndex();
        return index >= 0 && ObjectId(form->VendorCombo->GetItems().GetObject(index)) == id;
    };
    TKeyScript script;
    script.WaitForWindow("Create Voucher Request")
        .ExpectFocus("VendorCombo")
        .Type("riv")
        .WaitFor("Riverside Bindery", [vendorShown] { return vendorShown(120); })
        .Type("erside p")
        .WaitFor("Riverside Paper Books", [vendorShown] { return vendorShown(250); })
        .Keys("Return")
        .WaitForWindow("Select Invoices for Payment");
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
