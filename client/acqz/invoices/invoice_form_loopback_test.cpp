// The invoice window over the real connection to the stand-in's invoice
// desk, opened as the program opens it (the request window hands it on): a
// new invoice from an order with a line deleted and a discount, saved; the
// same number again answered with a new one; an update opened and left
// unchanged, released; every line deleted and the deletion declined, then
// closed; nothing stays locked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_form_test_support.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_requests.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Drives the request window and the invoice window it opens as a user would, with scripted answers
// to the dialogs, then checks the result on the server. Each test first adds an invoice from order
// 5001, and its later steps build on that stored invoice. Dialog answers are set before the click
// that raises them and verified right after it. Pending events are processed before a test looks
// whether a window has opened or closed. What is stored and what is locked are checked apart from
// the window's own state.
class InvoiceFormLoopbackTest : public invoice_form_test::TInvoiceWindowTest {
protected:
    // The request window of the mode: the number, vendor 101, the order id.
    void Request(int mode, const std::string& number, const std::string& orderId = "", bool supplemental = false)
    {
        // The form is handed to the Application as its owner, so the test does not delete it. Mode
        // and Supplemental are set before PrepareLayout so that they are in place when the layout
        // is made.
        auto* form = new TAcqzInvoiceRequestForm(&ui::Application());
        form->SetConnection(&alice_->Connection());
        form->Mode = mode;
        form->Supplemental = supplemental;
        form->PrepareLayout();
        form->Show();
        const int index = form->VendorCombo->GetItems().IndexOfObject(IdObject(101));
        // A failed ASSERT here leaves this helper but not the calling test; the test's own null
        // check on Window() then stops it.
        ASSERT_GE(index, 0);
        form->VendorCombo->SetItemIndex(index);
        form->InvoiceIDEdit->SetText(number);
        // The order id is typed where the layout shows its field; the update requests leave
        // orderId at its default.
        if (form->POIdEdit->GetVisible()) form->POIdEdit->SetText(orderId);
        form->RequestBtnClick();
        // Without this the invoice window, which opens on the server's answer, might not be there
        // yet when the test calls Window().
        ui::testing::ProcessEvents();
    }
    // Null when no invoice window is shown, which the tests use as the sign that it has closed.
    static TAcqzInvoiceForm* Window() { return invoice_form_test::ShownInvoiceWindow(); }
    static void SelectLine(TAcqzInvoiceForm& window, int index)
    {
        // Focus and selection are set separately in the tree, so both are moved to the same row,
        // and an earlier selection is dropped first.
        window.LineItemTree->ClearSelection();
        window.LineItemTree->SetFocusedNode(window.LineItemTree->GetRoot(index));
        window.LineItemTree->SetSelected(window.LineItemTree->GetRoot(index), true);
    }
    // Asks the server and not the window, and looks at all invoices, so a lock left on another
    // number would show as well.
    bool AnyInvoiceLocked() { return invoice_form_test::AnyInvoiceLocked(*server_); }
    // Reads the invoice back over the connection; null when none is stored under the number.
    TPartialPtr<TXarRecAcqzInvoice> Stored(const std::string& number)
    {
        return invoice_form_test::StoredInvoice(alice_->Connection(), number);
    }

};

TEST_F(InvoiceFormLoopbackTest, ANewInvoiceFromAnOrderIsSavedThenReleasedUnchangedAndNothingStaysLocked)
{
    Request(TAcqzInvoiceRequestForm::kAdd, "INV-7200", "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption().rfind("Add Invoice Request", 0), 0u) << window->GetCaption();
    EXPECT_EQ(window->OKBtn->GetCaption(), "Add");
    // The order's line not yet invoiced in full.
    ASSERT_EQ(window->DisplayedLines.size(), 1u);
    EXPECT_TRUE(window->OKBtn->GetEnabled());
    EXPECT_EQ(window->LineItemTree->GetRootNodeCount(), 1);
    EXPECT_EQ(window->LineItemTree->GetText(window->LineItemTree->GetRoot(0), 0), "AB/100-1");

    // Nothing selected: the line commands say so and change nothing.
    window->LineItemTree->ClearSelection();
    window->LineItemTree->SetFocusedNode(nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select a line item.");
    // With no row selected or focused the information message is the one dialog expected; a fees
    // dialog opening here would not match the script.
    window->FeesClick(true);
    Responder().VerifyAndClear();

    // An invoice discount of 1.00 through the discount dialog.
    Responder().ExpectForm(
        "TAcqzInvoiceDiscountForm",
        [](ui::TForm& form) {
            auto& dialog = dynamic_cast<TAcqzInvoiceDiscountForm&>(form);
            dialog.DiscountAmountCheckBox->SetChecked(true);
            // Amounts in the edit carry four decimals, so 10000 is 1.00.
            dialog.DiscountAmountEdit->SetValue(10000);
            dialog.PostButton->Click();
        },
        mrOk);
    window->DiscountClick();
    Responder().VerifyAndClear();
    // Compares the start of the text, so the number of decimals printed does not matter.
    EXPECT_EQ(window->Invoice->Discount->GetValue().ToString().rfind("1", 0), 0u);

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. INV-7200");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    TPartialPtr<TXarRecAcqzInvoice> stored = Stored("INV-7200");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->LineItems, nullptr);
    EXPECT_EQ(stored->LineItems->GetCount(), 1);
    EXPECT_FALSE(AnyInvoiceLocked());

    // Opened to update: locked while it is open; OK unchanged releases it.
    Request(TAcqzInvoiceRequestForm::kUpdate, "INV-7200");
    // The first window has closed, so its pointer must not be used again; the new window is looked
    // up afresh.
    window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kUpdate);
    EXPECT_EQ(window->OKBtn->GetCaption(), "&Save");
    EXPECT_TRUE(AnyInvoiceLocked());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No change has been made to the invoice.");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    // The window must be gone and the lock with it: an unchanged invoice has nothing to save, yet
    // its lock still has to be given back.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
}

// The invoice is added and opened again first because lines read from the server are deleted
// differently from new ones: they stay in LineItems with a mark.
TEST_F(InvoiceFormLoopbackTest, EveryLineDeletedAsksToDeleteTheInvoiceNoKeepsItAndTheCloseButtonReleases)
{
    Request(TAcqzInvoiceRequestForm::kAdd, "INV-7201", "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. INV-7201");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();

    Request(TAcqzInvoiceRequestForm::kUpdate, "INV-7201");
    window = Window();
    ASSERT_NE(window, nullptr);
    // Counted before the loop, since DisplayedLines shrinks with each deletion.
    const size_t lines = window->DisplayedLines.size();
    ASSERT_GE(lines, 1u);
    for (size_t i = 0; i < lines; ++i) {
        // Row 0 each time: the deleted row leaves the list and the next one moves up.
        SelectLine(*window, 0);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "The line item will be deleted. Are you sure?");
        // The second question concerns the receipt; answering No still deletes the line.
        Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, "Delete corresponding Receipt?");
        window->DeleteClick();
        Responder().VerifyAndClear();
    }
    // A read line stays in the invoice, marked deleted, for the save.
    EXPECT_TRUE(window->DisplayedLines.empty());
    ASSERT_EQ(window->Invoice->LineItems->GetCount(), static_cast<int>(lines));
    EXPECT_EQ(window->Invoice->LineItems->GetLine(0).LineAction, kInvoiceLineDeleted);

    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning,
                              "This invoice will be DELETED and cannot be recovered! \r\nARE YOU SURE?");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    // The refused deletion must leave the same window open and the lock held, so the user can go
    // on editing.
    EXPECT_EQ(Window(), window);
    EXPECT_TRUE(AnyInvoiceLocked());

    // The close button: released, and the answer closes the window.
    window->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
    // Closing drops the deletion marks with the window; the stored invoice is still there.
    EXPECT_NE(Stored("INV-7201"), nullptr);
}

// The first half stores INV-7202 so that the second request meets a number already taken.
TEST_F(InvoiceFormLoopbackTest, ANumberInUseIsAskedAgainUntilItFitsAndTheInvoiceIsAddedUnderIt)
{
    Request(TAcqzInvoiceRequestForm::kAdd, "INV-7202", "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. INV-7202");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();

    // A supplemental invoice offers every line of the order again.
    Request(TAcqzInvoiceRequestForm::kAdd, "INV-7202", "5001", true);
    window = Window();
    ASSERT_NE(window, nullptr);
    // The same order gives one line in an ordinary invoice, as the first test shows, and two here.
    ASSERT_EQ(window->DisplayedLines.size(), 2u);
    const std::string before = window->Invoice->GetTotal().GetValue().ToString();
    // A new line deleted goes at once and lowers the total.
    SelectLine(*window, 1);
    // One question and none about a receipt, unlike the deletion of a line read from the server.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "The line item will be deleted. Are you sure?");
    window->DeleteClick();
    Responder().VerifyAndClear();
    ASSERT_EQ(window->DisplayedLines.size(), 1u);
    // LineItems itself drops from 2 to 1, where a read line would have stayed and been marked.
    ASSERT_EQ(window->Invoice->LineItems->GetCount(), 1);
    EXPECT_NE(window->Invoice->GetTotal().GetValue().ToString(), before);
    const auto typeNumber = [](const std::string& number) {
        // Captures the number by value, because the handler runs later, when the dialog opens, and
        // the argument is gone by then.
        return [number](ui::TForm& form) {
            auto* edit = dynamic_cast<ui::TEdit*>(form.FindComponent("NumberEdit"));
            ASSERT_NE(edit, nullptr);
            edit->SetText(number);
        };
    };
    // One click on Add runs this whole sequence: the taken number brings up the prompt, 36
    // characters are refused with a message, the prompt returns, and INV-7203 is accepted.
    Responder().ExpectForm("TInvoiceIdPromptForm", typeNumber(std::string(36, 'N')), mrOk);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Invoice name must be less than 35 characters in length.");
    Responder().ExpectForm("TInvoiceIdPromptForm", typeNumber("INV-7203"), mrOk);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. INV-7203");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_NE(Stored("INV-7203"), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
}

}  // namespace
}  // namespace halvex
