// The fee list and the fee dialog on a real X server (run under xvfb-run)
// over the stand-in server: a screenshot of each, and a line fee added by
// keyboard alone: Insert, the fee type by typing, Tab, an amount, Enter to
// post, then Save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_fee_forms.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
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

class TFeeXvfbHost : public THalvexForm, public IAcqzInvoiceWindow {
public:
    TFeeXvfbHost(ui::TComponent* owner, IParameterSource* connection) : THalvexForm(owner), connection_(connection) {}
    IParameterSource* GetInvoiceConnection() override { return connection_; }

private:
    IParameterSource* connection_;
};

class InvoiceFeeXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("invoicefeexvfb");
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
        host_ = ui::Create<TFeeXvfbHost>(&ui::Application(), connection_);
        list_ = ui::Create<TAcqzFeeListForm>(host_);
        invoice_test::TLine line;
        line.Fees = {invoice_test::Fee(1, "250", "USD", 3)};
        const TBERValue encoded = invoice_test::Line(line);
        line_ = std::make_unique<TXarAcqzInvoiceLineItem>(&encoded);
        list_->LoadLineFees(*line_, 1);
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
    static void Shoot(ui::TForm* form, const std::string& name)
    {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TFeeXvfbHost* host_ = nullptr;
    TAcqzFeeListForm* list_ = nullptr;
    std::unique_ptr<TXarAcqzInvoiceLineItem> line_;
};

using InvoiceFeeScreenshot = InvoiceFeeXvfb;
using InvoiceFeeKeyboard = InvoiceFeeXvfb;

TEST_F(InvoiceFeeScreenshot, TheListAndTheDialog)
{
    list_->Show();
    auto* dialog = ui::Create<TAcqzInvoiceFeeForm>(list_);
    TKeyScript script;
    script.WaitForWindow("Line Fees")
        .Pause(300)
        .Do([this] { Shoot(list_, "invoice_fee_list.png"); })
        .Do([this, dialog] {
            dialog->LoadFee(*list_->Rows.front(), 1, 1, false, connection_);
            dialog->Show();
        })
        .WaitForWindow("Line Fee Modification")
        .Pause(300)
        .Do([dialog] { Shoot(dialog, "invoice_fee_dialog.png"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(InvoiceFeeKeyboard, InsertTypeTabAmountEnterThenSave)
{
    TKeyScript script;
    script.WaitForWindow("Line Fees")
        .Keys("Tab")
        .WaitFor("Insert focused", [this] { return list_->InsertButton->Focused(); })
        .Keys("space")
        .WaitForWindow("Line Fee Modification")
        .ExpectFocus("FeeTypeCombo")
        .Type("B")
        .Keys("Tab")
        .ExpectFocus("AmountEdit")
        .Type("4")
        .Keys("Return")
        .WaitForWindow("Line Fees")
        .WaitFor("two rows", [this] { return list_->Rows.size() == 2; })
        .Keys("Return");
    script.Start();
    EXPECT_EQ(list_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(list_->FeeCopy->GetCount(), 2);
    EXPECT_EQ(list_->CellText(0, 2), "Binding");
    EXPECT_EQ(list_->CellText(1, 2), "4.00");
    EXPECT_EQ(list_->FeeCopy->GetFee(1).FeeAction, kFeeAdded);
}

}  // namespace
}  // namespace halvex
