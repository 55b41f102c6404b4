// "Invoice Discounts" on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of the dialog with the institution's SAP
// codes, and a percent entered by keyboard alone from its first focus
// (Space on the percent box, Tab, the percent, Enter for the default Post).

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Both tests share this fixture: SetUp loads one USD discount of 4.50 into the form, and each test
// then drives the window with a TKeyScript.
class InvoiceDiscountXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process after 90 seconds, because a lost key press would otherwise
        // leave ShowModal waiting without end. TearDown cancels it.
        alarm(90);
        world_.emplace("invoicediscountxvfb");
        form_ = TAcqzInvoiceDiscountForm::Create(world_->Host());
        TCurrencyUnit amount;
        amount.SetCurrencyCode("USD");
        amount.SetValue(TDecimalAmount::Parse("4.50"));
        form_->LoadDiscount("USD", &amount, 1, 0, -1, TDecimalAmount{});
    }
    void TearDown() override
    {
        // The world goes before the alarm is cancelled, so a hang while closing it is still cut
        // off.
        world_.reset();
        alarm(0);
    }

    std::optional<invoice_test::TInvoiceDialogXvfbWorld> world_;
    TAcqzInvoiceDiscountForm* form_ = nullptr;
};

using InvoiceDiscountScreenshot = InvoiceDiscountXvfb;
using InvoiceDiscountKeyboard = InvoiceDiscountXvfb;

TEST_F(InvoiceDiscountScreenshot, TheDialog)
{
    // Shown without a modal loop, so the test goes on to start the script and wait in Finish.
    form_->Show();
    TKeyScript script;
    script.WaitForWindow("Invoice Discounts").Pause(300).Do([this] {
        const ui::TBitmap shot = form_->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/invoice_discount.png"));
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(InvoiceDiscountKeyboard, SpaceOnThePercentBoxAPercentAndEnterPost)
{
    // The script has to be started before ShowModal, which returns only once the Return key has
    // closed the dialog. The percent edit must be enabled before Tab is sent, since a disabled
    // control takes no focus, and ctrl+a selects the old content so that 12.5 replaces it.
    TKeyScript script;
    script.WaitForWindow("Invoice Discounts")
        .ExpectFocus("DiscountPercentCheckBox")
        .Keys("space")
        .WaitFor("the percent edit enabled", [this] { return form_->PercentEdit->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("PercentEdit")
        .Keys("ctrl+a")
        .Type("12.5")
        .Keys("Return");
    script.Start();
    EXPECT_EQ(form_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form_->GetResultPercent().Normalized().ToString(), "12.5");
    // The loaded amount stays beside the percent: 4.50 normalizes to 4.5.
    EXPECT_EQ(form_->GetResultAmount().GetValue().Normalized().ToString(), "4.5");
    EXPECT_EQ(form_->GetResultSAPCode(), 1);
}

}  // namespace
}  // namespace halvex
