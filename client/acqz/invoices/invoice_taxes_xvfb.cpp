// "Taxes" on a real X server (run under xvfb-run) over the stand-in server:
// a screenshot with two chosen taxes, and a tax chosen by keyboard alone
// from the list's first focus: the arrow keys, Tab to ">" and Space, then
// Tab on to Apply and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_taxes_form.h"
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

// Both suites below are aliases of this fixture, so every test starts from a fresh dialog showing
// one line item. form_ is a plain pointer that the fixture never deletes, and it must not be used
// once TearDown has reset world_.
class InvoiceTaxesXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A step that never comes true could leave the modal loop waiting for good; after 60
        // seconds SIGALRM ends the process instead.
        alarm(60);
        world_.emplace("invoicetaxesxvfb");
        form_ = ui::Create<TTaxesForm>(world_->Host());
        invoice_test::TLine line;
        line.Quantity = 3;
        // Digits without a decimal point: with the two decimals that Line() applies, "1000" is
        // 10.00, so the line is worth 3 x 10.00 = 30.00.
        line.Price = "1000";
        const TBERValue encoded = invoice_test::Line(line);
        line_ = std::make_unique<TXarAcqzInvoiceLineItem>(&encoded);
        form_->ShowLineTaxes(*line_, 1);
    }
    void TearDown() override
    {
        // The alarm is still running here, so a hang while closing the world is cut off too.
        // Resetting an empty optional does nothing.
        world_.reset();
        alarm(0);
    }

    std::optional<invoice_test::TInvoiceDialogXvfbWorld> world_;
    TTaxesForm* form_ = nullptr;
    std::unique_ptr<TXarAcqzInvoiceLineItem> line_;
};

using InvoiceTaxesScreenshot = InvoiceTaxesXvfb;
using InvoiceTaxesKeyboard = InvoiceTaxesXvfb;

TEST_F(InvoiceTaxesScreenshot, TheDialogWithTwoChosenTaxes)
{
    // Rows count from 0, so these are the third and the last of the six taxes.
    form_->AllTaxesListBox->SetSelected(2, true);
    form_->AllTaxesListBox->SetSelected(5, true);
    form_->SelectButton->Click();
    form_->Show();
    TKeyScript script;
    script.WaitForWindow("Invoice Line Taxes").Pause(300).Do([this] {
        const ui::TBitmap shot = form_->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/invoice_taxes.png"));
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(InvoiceTaxesKeyboard, ArrowsToATaxTabAndSpaceOnSelectThenEnterApply)
{
    // The list shows VAT 25%, VAT 12%, VAT 8%, ...: Home to the first, Down
    // twice to VAT 8%.
    TKeyScript script;
    script.WaitForWindow("Invoice Line Taxes")
        .ExpectFocus("AllTaxesListBox")
        .Keys("Home")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("VAT 8% selected",
                 [this] { return form_->AllTaxesListBox->GetSelCount() == 1 && form_->AllTaxesListBox->GetSelected(2); })
        .Keys("Tab")
        .ExpectFocus("SelectButton")
        .Keys("space")
        .WaitFor("one tax chosen", [this] { return !form_->IsTaxCopyEmpty(); })
        .Keys("Tab")
        .ExpectFocus("SelectAllButton")
        .Keys("Tab")
        .Keys("Tab")
        .Keys("Tab")
        .ExpectFocus("SelectedTaxesGrid")
        .Keys("Tab")
        .ExpectFocus("ApplyButton")
        .Keys("Return");
    // The script has to start first, because ShowModal does not return until the keys have closed
    // the form.
    script.Start();
    EXPECT_EQ(form_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // ASSERT stops the test here, since the lines below dereference TaxCopy and its first entry.
    ASSERT_TRUE(form_->TaxCopy);
    ASSERT_EQ(form_->TaxCopy->GetCount(), 1);
    EXPECT_EQ(form_->TaxCopy->GetTax(0).TaxId, 4);
    // 8% of 30.00 is 2.40, and Normalized drops the trailing zero.
    EXPECT_EQ(form_->TaxCopy->GetTax(0).Amount->GetValue().Normalized().ToString(), "2.4");
    EXPECT_EQ(form_->AllTaxesListBox->GetItems().GetCount(), 6);
}

}  // namespace
}  // namespace halvex
