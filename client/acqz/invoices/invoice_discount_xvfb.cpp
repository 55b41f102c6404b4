// "Invoice Discounts" on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of the dialog with the institution's SAP
// codes, and a percent entered by keyboard alone from its first focus
// (Space on the percent box, Tab, the percent, Enter for the default Post).

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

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

class TDiscountXvfbHost : public THalvexForm, public IAcqzInvoiceWindow {
public:
    TDiscountXvfbHost(ui::TComponent* owner, IParameterSource* connection) : THalvexForm(owner), connection_(connection)
    {
    }
    IParameterSource* GetInvoiceConnection() override { return connection_; }

private:
    IParameterSource* connection_;
};

class InvoiceDiscountXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("invoicediscountxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The general currency controller, as program start installs it.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        InstallSharedCurrencyController(controller_.get());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        host_ = ui::Create<TDiscountXvfbHost>(&ui::Application(), connection_);
        form_ = TAcqzInvoiceDiscountForm::Create(host_);
        TCurrencyUnit amount;
        amount.SetCurrencyCode("USD");
        amount.SetValue(TDecimalAmount::Parse("4.50"));
        form_->LoadDiscount("USD", &amount, 1, 0, -1, TDecimalAmount{});
    }
    void TearDown() override
    {
        if (host_) ui::TComponent::Free(host_);
        SetConnectionHandler(nullptr);
        InstallSharedCurrencyController(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TDiscountXvfbHost* host_ = nullptr;
    TAcqzInvoiceDiscountForm* form_ = nullptr;
};

using InvoiceDiscountScreenshot = InvoiceDiscountXvfb;
using InvoiceDiscountKeyboard = InvoiceDiscountXvfb;

TEST_F(InvoiceDiscountScreenshot, TheDialog)
{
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
    EXPECT_EQ(form_->GetResultAmount().GetValue().Normalized().ToString(), "4.5");
    EXPECT_EQ(form_->GetResultSAPCode(), 1);
}

}  // namespace
}  // namespace halvex
