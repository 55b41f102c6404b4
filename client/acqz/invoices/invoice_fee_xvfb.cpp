// The fee list and the fee dialog on a real X server (run under xvfb-run)
// over the stand-in server: a screenshot of each, and a line fee added by
// keyboard alone: Insert, the fee type by typing, Tab, an amount, Enter to
// post, then Save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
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

// Puts up a fee list for one line that already carries one fee, so the tests below start from a
// single row. The two aliases after the class give this fixture two suite names, which lets the
// screenshot test and the keyboard tests be filtered apart.
class InvoiceFeeXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // alarm() ends the process with SIGALRM if a wait hangs for 90 seconds; a stuck modal loop
        // would otherwise hold up the whole run. TearDown cancels it.
        alarm(90);
        world_.emplace("invoicefeexvfb");
        list_ = ui::Create<TAcqzFeeListForm>(world_->Host());
        invoice_test::TLine line;
        line.Fees = {invoice_test::Fee(1, "250", "USD", 3)};
        const TBERValue encoded = invoice_test::Line(line);
        line_ = std::make_unique<TXarAcqzInvoiceLineItem>(&encoded);
        list_->LoadLineFees(*line_, 1);
    }
    void TearDown() override
    {
        // The world goes first, while the alarm still runs, so a hang in its shutdown is cut off
        // as well.
        world_.reset();
        alarm(0);
    }
    static void Shoot(ui::TForm* form, const std::string& name)
    {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }

    std::optional<invoice_test::TInvoiceDialogXvfbWorld> world_;
    TAcqzFeeListForm* list_ = nullptr;
    // Held by the fixture so that the line given to LoadLineFees stays alive for the whole test.
    std::unique_ptr<TXarAcqzInvoiceLineItem> line_;
};

using InvoiceFeeScreenshot = InvoiceFeeXvfb;
using InvoiceFeeKeyboard = InvoiceFeeXvfb;

TEST_F(InvoiceFeeScreenshot, TheListAndTheDialog)
{
    list_->Show();
    // Made before the script starts so that the steps can capture the pointer, but loaded and
    // shown in a step, after the list has been shot.
    auto* dialog = ui::Create<TAcqzInvoiceFeeForm>(list_);
    TKeyScript script;
    script.WaitForWindow("Line Fees")
        .Pause(300)
        .Do([this] { Shoot(list_, "invoice_fee_list.png"); })
        .Do([this, dialog] {
            dialog->LoadFee(*list_->Rows.front(), 1, 1, false, world_->Connection());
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
    // The row count is awaited as well as the title: "Line Fees" was open before the dialog too,
    // so its title alone does not prove that the fee was posted.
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
    // Started before ShowModal, which blocks until the list closes; the keys are sent during that
    // time, and the last Return is what ends it with mrOk.
    script.Start();
    EXPECT_EQ(list_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(list_->FeeCopy->GetCount(), 2);
    // CellText takes the column first, and the new fee, second of two, is row 2 here but GetFee(1)
    // below. The typed B has picked "Binding", and the bare 4 reads 4.00.
    EXPECT_EQ(list_->CellText(0, 2), "Binding");
    EXPECT_EQ(list_->CellText(1, 2), "4.00");
    EXPECT_EQ(list_->FeeCopy->GetFee(1).FeeAction, kFeeAdded);
}

// Typed with its decimals: the amount keeps them.
TEST_F(InvoiceFeeKeyboard, AnAmountTypedWithDecimalsKeepsThem)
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
        .Type("3.75")
        .Keys("Return")
        .WaitForWindow("Line Fees")
        .WaitFor("two rows", [this] { return list_->Rows.size() == 2; })
        .Keys("Return");
    script.Start();
    EXPECT_EQ(list_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(list_->FeeCopy->GetCount(), 2);
    // The point goes in as a key of its own, so this covers the decimals that the 4 of the test
    // above leaves to be filled in.
    EXPECT_EQ(list_->CellText(1, 2), "3.75");
}

}  // namespace
}  // namespace halvex
