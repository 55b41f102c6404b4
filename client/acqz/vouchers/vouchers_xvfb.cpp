// The voucher windows on a real X server (run under xvfb-run) over the
// stand-in's payment desk: a screenshot of each of the seven, and by
// keyboard alone: a voucher viewed from its id with an invoice expanded,
// a voucher found by an invoice number and opened, and a vendor paid from
// two accounts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vouchers/pay_without_invoices_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/acqz/vouchers/voucher_search_form.h"
#include "client/acqz/vouchers/voucher_views.h"
#include "client/acqz/vouchers/voucher_test_support.h"
#include "client/acqz/vouchers/voucher_windows.h"
#include "client/opac/opac_commands.h"
#include "client/output/record_output.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture that gives a test its own temporary folders, server, login and recorded output. Several
// of these are installed as process-wide pointers to members of the fixture, so SetUp and TearDown
// must stay matched: whatever is installed in one has to be taken out in the other before the
// fixture is destroyed.
class VoucherWindowsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process if a test hangs, for instance on a window that does not appear.
        // A new call replaces the pending alarm, so the 120 seconds count per test, and TearDown
        // cancels what is left.
        alarm(120);
        folders_.emplace("voucher-windows-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        controller_ = voucher_test::MakeCurrencies();
        // Installed as a raw pointer while controller_ keeps ownership, so it must be uninstalled
        // before the fixture goes.
        InstallSharedCurrencyController(controller_.get());
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        SetRecordOutput(output_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The login needs the server already running, for its port, and the client registered; the
        // steps after it use the resulting connection.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        TPaymentRequestForm::RegisterWindow();
        RegisterVoucherWindows();
    }
    // Googletest runs this even when SetUp stopped early, so each step has to cope with members
    // that were not filled in. The order matters: windows go first, while the connection and the
    // currency controller they may use still exist, then the shared pointers, the connection, the
    // server and last the folders.
    void TearDown() override
    {
        RemoveVoucherWindows();
        RegisterWindowFactory("TPaymentRequestForm", nullptr);
        // The invoice and credits views come before the voucher window whose data they show. The
        // inner loop looks the name up again after each close, so several open windows of one
        // class are all dealt with.
        for (const char* name : {"TAcqzVoucherInvoiceForm", "TAcqzVoucherCreditsForm", "TVoucherRequestForm",
                                 "TAcqzVoucherForm", "TAcqzVoucherWithoutInvoicesForm", "TAcqzPayWithoutInvoicesForm",
                                 "TPaymentRequestForm", "TVoucherSearchForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                form->Close();
                // Lets pending close work run before the next lookup; a form still registered as
                // open would be found and closed a second time.
                ui::testing::ProcessEvents();
            }
        ui::testing::ProcessEvents();
        SetRecordOutput(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        // Null if SetUp ended before the login. The connection is freed while the server is still
        // up.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    ui::TForm* OpenModule(const char* className, char pattern, int mode)
    {
        TWindowRequest request;
        request.ClassName = className;
        request.Pattern = pattern;
        request.Mode = mode;
        request.Connection = connection_;
        return OpenModuleWindow(request);
    }
    // Returns null when no window of this class is open, and also for a voucher that opens in
    // another class, since the lookup is by class name. V-8400 is such a case, so its test does
    // its own lookup.
    TAcqzVoucherForm* ViewVoucher(const std::string& id)
    {
        TVoucherRequestForm::RequestVoucherById(connection_, id, kVoucherViewMode);
        ui::testing::ProcessEvents();
        return dynamic_cast<TAcqzVoucherForm*>(FindOpenWindow("TAcqzVoucherForm"));
    }
    // The ASSERT leaves just this helper, not the calling test, which carries on with its next
    // statement after a failed show.
    static void Shoot(ui::TForm& form, const char* name)
    {
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        // Gives late painting time to reach the window before the snapshot is taken.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        // A blank picture fails the test but is still saved, so it can be looked at afterwards.
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"));
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    std::unique_ptr<TCurrencyController> controller_;
    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
    TConnectionHandler handler_;
    // Stays null until the login succeeds; TearDown relies on that.
    TConnection* connection_ = nullptr;
};

using VoucherWindowsScreenshot = VoucherWindowsXvfb;
using VoucherWindowsKeyboard = VoucherWindowsXvfb;

// TEST_F takes the alias as the suite name, so screenshots and keyboard tests can be filtered
// separately although both use the same fixture class.
TEST_F(VoucherWindowsScreenshot, TheRequestWindow)
{
    ui::TForm* form = OpenModule("TVoucherRequestForm", 'R', wmView);
    ASSERT_NE(form, nullptr);
    Shoot(*form, "voucher_request");
}

TEST_F(VoucherWindowsScreenshot, TheVoucherAndItsViews)
{
    TAcqzVoucherForm* form = ViewVoucher("V-8401");
    ASSERT_NE(form, nullptr);
    Shoot(*form, "voucher");
    // Borrowed from the voucher window, which must stay open for as long as the invoice view holds
    // a pointer to invoice 0 of this record.
    const TXarAcqzPaymentRecord* payment = form->GetVoucher()->GetPaymentRecord();
    auto* invoice = new TAcqzVoucherInvoiceForm(&ui::Application());
    invoice->SetConnection(connection_);
    invoice->ShowInvoice("V-8401", &payment->GetInvoices()->GetInvoice(0));
    Shoot(*invoice, "voucher_invoice");
    invoice->Close();
    // Calls the button's handler directly; the keyboard route to the same view has its own test
    // below.
    form->ExpandCreditsBtnClick();
    ASSERT_NE(form->GetCreditsView(), nullptr);
    Shoot(*form->GetCreditsView(), "voucher_credits");
}

TEST_F(VoucherWindowsScreenshot, TheVoucherWithoutInvoices)
{
    TVoucherRequestForm::RequestVoucherById(connection_, "V-8400", kVoucherViewMode);
    ui::testing::ProcessEvents();
    ui::TForm* form = FindOpenWindow("TAcqzVoucherWithoutInvoicesForm");
    ASSERT_NE(form, nullptr);
    Shoot(*form, "voucher_without_invoices");
}

TEST_F(VoucherWindowsScreenshot, PayingWithoutInvoices)
{
    auto* form = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    form->SetConnection(connection_);
    ASSERT_TRUE(form->ShowVendor(101));
    Shoot(*form, "pay_without_invoices");
}

TEST_F(VoucherWindowsScreenshot, TheSearch)
{
    auto* form = dynamic_cast<TVoucherSearchForm*>(OpenModule("TVoucherSearchForm", 'F', wmNone));
    ASSERT_NE(form, nullptr);
    form->InvoiceNumberEdit->SetText("INV-7401");
    form->SearchButtonClick();
    Shoot(*form, "voucher_search");
}

TEST_F(VoucherWindowsKeyboard, AVoucherFromItsIdAndAnInvoiceExpanded)
{
    ASSERT_NE(OpenModule("TVoucherRequestForm", 'R', wmView), nullptr);
    TKeyScript script;
    // The tree step copes with either starting focus: already on InvoiceTree, shift+Tab and Tab
    // leave it and come back; otherwise one Tab is sent. Both must end on the tree, which the next
    // step checks before Down picks a node for alt+i to expand.
    script.WaitForWindow("View Voucher Request")
        .ExpectFocus("VoucherIDEdit")
        .Type("V-8001")
        .Keys("Return")
        .WaitForWindow("Display Voucher")
        .Keys("the tab to the tree",
              [] { return ui::testing::FocusedControlName() == "InvoiceTree" ? std::string("shift+Tab Tab") : "Tab"; })
        .ExpectFocus("InvoiceTree")
        .Keys("Down")
        .WaitFor("an invoice focused",
                 [] {
                     // Looked up afresh on each poll, because the window does not exist when the
                     // script is built; a null form counts as not ready yet.
                     auto* form = dynamic_cast<TAcqzVoucherForm*>(FindOpenWindow("TAcqzVoucherForm"));
                     return form && form->InvoiceTree->GetFocusedNode() != nullptr;
                 })
        .Keys("alt+i")
        .WaitForWindow("V-8001Invoice: INV-700")
        .Keys("Escape")
        .WaitForWindow("Display Voucher");
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VoucherWindowsKeyboard, TheCreditsViewOpensByItsAcceleratorAndClosesByEscape)
{
    ASSERT_NE(ViewVoucher("V-8401"), nullptr);
    TKeyScript script;
    // The last wait checks that Escape closed the credits view alone and left the voucher window
    // open.
    script.WaitForWindow("Display Voucher")
        .Keys("alt+c")
        .WaitForWindow("Voucher Credits List")
        .Keys("Escape")
        .WaitFor("the credits view closed", [] { return FindOpenWindow("TAcqzVoucherCreditsForm") == nullptr; })
        .WaitForWindow("Display Voucher");
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VoucherWindowsKeyboard, AVoucherFoundByItsInvoiceAndOpened)
{
    ASSERT_NE(OpenModule("TVoucherSearchForm", 'F', wmNone), nullptr);
    TKeyScript script;
    // The first Return runs the search and is expected to move the focus to the results; Down then
    // picks a row and the second Return opens it.
    script.WaitForWindow("Voucher Search")
        .ExpectFocus("VoucherIdEdit")
        .Keys("Tab Tab")
        .ExpectFocus("InvoiceNumberEdit")
        .Type("INV-7402")
        .Keys("Return")
        .ExpectFocus("VoucherTree")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Display Voucher")
        .WaitFor("V-8402 shown", [] {
            // The window title is the same for different vouchers, so the label is what proves
            // that INV-7402 led to V-8402.
            auto* form = dynamic_cast<TAcqzVoucherForm*>(FindOpenWindow("TAcqzVoucherForm"));
            return form && form->VoucherIDLabel->GetCaption() == "V-8402";
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VoucherWindowsKeyboard, AVendorPaidFromTwoAccounts)
{
    auto* form = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    form->SetConnection(connection_);
    ASSERT_TRUE(form->ShowVendor(101));
    // Set here because no key step touches it; the script ends by waiting for the window to close
    // after the save.
    form->ExitRadioButton->SetChecked(true);
    TKeyScript script;
    // Pays 25.00 from the first account and 15.00 from a second, 40.00 together. After alt+a the
    // focus may be on the add button or on the amount, so the way back to AccountCombo is two
    // shift+Tabs or one. The closing step searches by class name instead of using the captured
    // form, which may no longer exist by then.
    script.WaitForWindow("Voucher Without Invoices")
        .ExpectFocus("VoucherEdit")
        .Type("V-8413")
        .Keys("the tabs to the amount",
              [] {
                  // Ten stops from VoucherEdit to the amount; a control added to or removed from
                  // the tab order between them changes this count, and the wait that follows would
                  // then not be met.
                  return std::string("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
              })
        .WaitFor("at the amount", [] { return ui::testing::FocusedControlName() == "AmountCurrencyEdit"; })
        .Type("25.00")
        .Keys("alt+a")
        .WaitFor("a second row", [form] { return form->GetVoucher()->GetAccountAmounts().GetCount() == 2; })
        .Keys("the way back to the account",
              [] { return ui::testing::FocusedControlName() == "AddAccountBtn" ? "shift+Tab shift+Tab" : "shift+Tab"; })
        .ExpectFocus("AccountCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("AmountCurrencyEdit")
        .Type("15.00")
        .Keys("alt+s")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [] { return FindOpenWindow("TAcqzPayWithoutInvoicesForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Exact comparison: one print and nothing else, so a missing, repeated or different output
    // fails.
    ASSERT_EQ(output_->Kinds(), (std::vector<std::string>{"print"}));
}

}  // namespace
}  // namespace halvex
