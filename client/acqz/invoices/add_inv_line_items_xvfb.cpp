// "Add Invoice Line Items" on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot with order IN-5222's two lines, and the
// dialog by keyboard alone from the order number: the number and Enter,
// back to the lines and Down to the second, "Search ISBN \ ISSN" with an
// ISSN and Enter (which brings the first line back), then Enter on OK.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/invoices/add_inv_line_items_form.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Holds what both tests share: a world with server and host window, and a form set up for vendor
// 185 but not yet shown, since one test shows it modeless and the other modally.
class AddInvLineItemsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Without a handler SIGALRM ends the process, so a window that never appears or a modal
        // loop that never ends stops the run after 60 seconds. TearDown cancels the timer.
        alarm(60);
        RegisterInvoiceRecordClasses();
        world_.emplace("addinvlineitemsxvfb");
        form_ = ui::Create<TAcqzAddInvLineItemsForm>(world_->Host());
        form_->CurrencyCode = "EUR";
        form_->InstitutionId = 1;
        form_->VendorId = 185;
    }
    void TearDown() override
    {
        // The form was created under the world's host and is not freed separately; form_ must not
        // be used after this. Resetting an empty optional does nothing, so this also holds if
        // SetUp ended early.
        world_.reset();
        alarm(0);
    }
    // Polled by the scripts. The order pointer alone is not enough, since OK is enabled only for
    // an order that was taken.
    bool Loaded() const { return form_->Order && form_->OKBtn->GetEnabled(); }

    std::optional<invoice_test::TInvoiceDialogXvfbWorld> world_;
    TAcqzAddInvLineItemsForm* form_ = nullptr;
};

using AddInvLineItemsScreenshot = AddInvLineItemsXvfb;
using AddInvLineItemsKeyboard = AddInvLineItemsXvfb;

TEST_F(AddInvLineItemsScreenshot, AnOrderOfTwoLines)
{
    form_->Show();
    TKeyScript script;
    script.WaitForWindow("Add Invoice Line Items")
        .Do([this] {
            form_->POIdEdit->SetText("5222");
            form_->FindBtn->Click();
        })
        .WaitFor("the order's lines", [this] { return Loaded(); })
        .Do([this] {
            const ui::TBitmap shot = form_->Snapshot();
            // A non-fatal check, so the picture is still saved for inspection when the form looks
            // blank.
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/add_inv_line_items.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(AddInvLineItemsKeyboard, NumberEnterThroughTheLinesSearchByISSNAndOK)
{
    // Each focus check guards the keys that follow, which go to whichever control has the focus.
    // Waiting for row 2 before the search matters too, as finding row 1 would prove nothing if the
    // selection had never left it.
    TKeyScript script;
    script.WaitForWindow("Add Invoice Line Items")
        .ExpectFocus("POIdEdit")
        .Type("5222")
        .Keys("Return")
        .WaitFor("the order's lines", [this] { return Loaded(); })
        .ExpectFocus("InvoicePriceEdit")
        .Keys("shift+Tab")
        .ExpectFocus("LineItemsHalvexGrid")
        .Keys("Down")
        .WaitFor("the second line shown",
                 [this] { return form_->LineItemsHalvexGrid->GetRow() == 2 && form_->QtyOrderedValue->GetCaption() == "1"; })
        .Keys("shift+Tab")
        .ExpectFocus("SearchISBNBtn")
        .Keys("space")
        .WaitForWindow("Search ISBN/ISSN")
        .ExpectFocus("ISBNEdit")
        .Type("9780000052220")
        .Keys("Return")
        .WaitForWindow("Add Invoice Line Items")
        .WaitFor("the first line found", [this] { return form_->LineItemsHalvexGrid->GetRow() == 1; })
        .ExpectFocus("LineItemsHalvexGrid")
        .Keys("Tab")
        .ExpectFocus("InvoicePriceEdit")
        .Keys("Return");
    // Started before ShowModal, which does not return until the dialog closes; the steps have to
    // run while it is blocking.
    script.Start();
    EXPECT_EQ(form_->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // Fatal, because the lines below dereference the order.
    ASSERT_NE(form_->Order, nullptr);
    EXPECT_EQ(form_->Order->POId, 5222);
    ASSERT_EQ(form_->Order->Lines->GetCount(), 2);
    EXPECT_TRUE(form_->Order->Lines->GetLine(0).Include);
    EXPECT_TRUE(form_->Order->Lines->GetLine(1).Include);
    // The quantity was never typed, so it is the ordered 2 copies.
    EXPECT_EQ(form_->Order->Lines->GetLine(0).QuantityToInvoice, 2);
}

}  // namespace
}  // namespace halvex
