// "Add Invoice Line Items" over the stand-in's orders for invoicing, hosted
// by a small invoice window logged in as alice: the orders the dialog takes
// or refuses, its line filter, the checks on OK, the price variance, a
// volume line's price, the receive-quantity mark and the standard-number
// search. The demo's orders: IN-5220 (every copy invoiced, none received),
// IN-5221 (volumes of 2 and 1 copies at 10.00), IN-5222 (Coral Atlas 2 at
// 20.00, an ISSN ending in X at 15.00), IN-5223 (a serial by issue).
#include "client/acqz/invoices/add_inv_line_items_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/new_messages.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using invoice_test::D;
using invoice_test::TInvoiceDialogHost;

// A refused order leaves the form with no lines and OK disabled, so the one case that expects this
// text also expects an empty line list.
constexpr const char* kPOInvoiced = "Order number already invoiced or order has not been received.";
// Asked when the price edit is left, not while a price is being typed. The tests here answer it
// with No, which keeps the typed price but takes the line out of the invoice.
constexpr const char* kVariance =
    "The invoice price exceeds the purchase order price by more than the acceptable threshold.\n"
    "Changes will not be saved. Do you wish to override?";

// Gives each test its own server, login and host window, so an order changed by one test cannot
// show up in the next. Tests open the dialog through Open, set any mode flags, then call Request.
// They free the form themselves, which the table tests rely on to start each case from a fresh
// dialog.
class AddInvLineItemsFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // One location a line, so the quantity edits show (several
        // locations leave the quantities to the line window).
        server_->Parameters().LoadText("0 148 tree 0", "add-lines test");
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failed login ends SetUp here, and gtest then skips the test body, which would
        // otherwise run with host_ still null.
        ASSERT_TRUE(session_->IsInitialized());
        host_ = ui::Create<TInvoiceDialogHost>(&ui::Application(), &session_->Connection());
    }
    void TearDown() override
    {
        // The teardown order mirrors the dependencies: the host was given the session's connection
        // and the session is connected to the server's port, so each goes before the thing it
        // uses.
        ui::TComponent::Free(host_);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The default vendor 185 is the one order 5222 is accepted for; passing another is how a test
    // provokes the vendor mismatch. Flags such as Supplemental, ByIssue and FreightInvoice are
    // left at their defaults and have to be set between Open and Request, because the order is
    // judged at the moment FindBtn is clicked.
    TAcqzAddInvLineItemsForm* Open(int32_t vendor = 185)
    {
        auto* form = ui::Create<TAcqzAddInvLineItemsForm>(host_);
        form->CurrencyCode = "EUR";
        form->InstitutionId = 1;
        form->VendorId = vendor;
        return form;
    }
    // Goes through the dialog's own edits and button, so the checks behind FindBtn run just as
    // they do for a user. A test that expects a message must queue it with the responder before
    // calling this.
    static void Request(TAcqzAddInvLineItemsForm& form, const std::string& order, const std::string& line = "")
    {
        form.POIdEdit->SetText(order);
        form.LineNumberEdit->SetText(line);
        form.FindBtn->Click();
    }
    // A price as the edit holds it after the user typed it: its value, then
    // its change event.
    static void EnterPrice(TAcqzAddInvLineItemsForm& form, const char* value)
    {
        ShowAmount(form.InvoicePriceEdit, D(value), "EUR");
        // Only the change event is raised here. The variance question belongs to OnExit, so a test
        // that wants it has to call that handler as well.
        form.InvoicePriceEdit->OnChange(form.InvoicePriceEdit);
    }
    // A form without an order gives an empty list, so a refused request compares equal to an empty
    // expected list without a separate null check.
    static std::vector<int32_t> LineNumbers(const TAcqzAddInvLineItemsForm& form)
    {
        std::vector<int32_t> numbers;
        if (form.Order)
            for (int i = 0; i < form.Order->Lines->GetCount(); ++i)
                numbers.push_back(form.Order->Lines->GetLine(i).POLineNumber);
        return numbers;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Plain pointer, released through TComponent::Free in TearDown rather than by a smart pointer
    // like the two members above.
    TInvoiceDialogHost* host_ = nullptr;
};

TEST_F(AddInvLineItemsFormTest, TheOrderRequestedIsTakenFilteredOrRefused)
{
    struct TCase {
        const char* Name;
        const char* Order;
        const char* Line;
        int32_t Vendor;
        std::function<void(TAcqzAddInvLineItemsForm&)> Setup;
        const char* Message;  // nullptr: none
        std::vector<int32_t> Lines;
        bool OkEnabled;
    };
    // Several rows differ from another in one setting, which shows what that setting does: order
    // 5222 is refused for vendor 170 yet taken for vendor 5 once FreightInvoice is set, and order
    // 5220 is refused until Supplemental is set.
    const std::vector<TCase> cases = {
        {"every copy invoiced, none received", "5220", "", 185, {}, kPOInvoiced, {}, false},
        {"a line number keeps that line", "5222", "2", 185, {}, nullptr, {2}, true},
        {"no line number keeps every line", "5222", "", 185, {}, nullptr, {1, 2}, true},
        {"an order of another vendor", "5222", "", 170, {},
         "The purchase order has a different vendor from the one selected.", {}, false},
        {"another vendor's order on a freight invoice", "5222", "", 5,
         [](TAcqzAddInvLineItemsForm& form) { form.FreightInvoice = 1; }, nullptr, {1, 2}, true},
        {"no such order", "999999", "", 101, {}, "No records were found", {}, false},
        {"no order number", "", "", 101, {}, "Please enter an order number.", {}, false},
        {"supplemental keeps the invoiced line", "5220", "", 185,
         [](TAcqzAddInvLineItemsForm& form) { form.Supplemental = true; }, nullptr, {1}, true},
        {"by issue keeps the serial's line", "5223", "", 2,
         [](TAcqzAddInvLineItemsForm& form) { form.ByIssue = true; }, nullptr, {1}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAcqzAddInvLineItemsForm* form = Open(c.Vendor);
        if (c.Setup) c.Setup(*form);
        // Queued before the click because the message comes up inside it and needs its answer
        // ready.
        if (c.Message) Responder().ExpectMessage(ui::mrOk, c.Message);
        Request(*form, c.Order, c.Line);
        // Checked inside the loop so that a message left unshown is reported under its own case
        // and cannot answer a later one.
        Responder().VerifyAndClear();
        EXPECT_EQ(LineNumbers(*form), c.Lines);
        EXPECT_EQ(form->OKBtn->GetEnabled(), c.OkEnabled);
        // A taken order closes the request; otherwise another may be asked for.
        EXPECT_EQ(form->FindBtn->GetEnabled(), !c.OkEnabled);
        // Row 0 is not a line row, so the limit is the line count plus one: both lines of order
        // 5222 give 3. A refused order gives 2, which leaves one row below row 0 even with no line
        // to show.
        EXPECT_EQ(form->LineItemsHalvexGrid->GetRowLimit(), c.OkEnabled ? int(c.Lines.size()) + 1 : 2);
        ui::TComponent::Free(form);
    }
}

TEST_F(AddInvLineItemsFormTest, OKAsksInOrderAndClosesOnlyWhenAllowed)
{
    struct TAnswer {
        ui::TModalResult Result;
        std::string Text;
    };
    // Answers lists the questions in the order they must appear, each with the button pressed.
    // Closed tells whether OK finally ends the dialog.
    struct TCase {
        const char* Name;
        bool Supplemental;
        std::function<void(TAcqzAddInvLineItemsForm&)> Edit;
        std::vector<TAnswer> Answers;
        bool Closed;
    };
    const std::string zero = "Cannot invoice line item with zero quantity at line: 2 Do you want to continue?";
    const std::string overInvoiced =
        "Units invoiced exceeds units ordered.  See line numbers: 1 Do you want to continue?";
    const std::string overReceived =
        "Units received exceeds units ordered.  See line numbers:  2 Do you want to continue?";
    // Makes the given row current before running the edit, since the quantity edits act on the
    // line on display. This test never shows the form, so ShowLine is called explicitly after the
    // row is set. Row and edit are captured by value because the returned function is kept in the
    // table and runs later.
    const auto onLine = [](int row, std::function<void(TAcqzAddInvLineItemsForm&)> edit) {
        return [row, edit](TAcqzAddInvLineItemsForm& form) {
            form.LineItemsHalvexGrid->SetRow(row);
            form.ShowLine(row);
            edit(form);
        };
    };
    const std::vector<TCase> cases = {
        {"nothing to ask", false, {}, {}, true},
        {"zero on line 2, No", false, onLine(2, [](auto& f) { f.InvoiceQuantityEdit->SetText("0"); }),
         {{ui::mrNo, zero}}, false},
        {"zero on line 2, Yes", false, onLine(2, [](auto& f) { f.InvoiceQuantityEdit->SetText("0"); }),
         {{ui::mrYes, zero}}, true},
        {"line 1 invoiced beyond its order, No", false, onLine(1, [](auto& f) { f.InvoiceQuantityEdit->SetText("3"); }),
         {{ui::mrNo, overInvoiced}}, false},
        {"line 2 received beyond its order, Yes", false, onLine(2, [](auto& f) { f.ReceiveQtyEdit->SetText("4"); }),
         {{ui::mrYes, overReceived}}, true},
        {"zero, then more received: both asked in turn", false,
         onLine(2,
                [](auto& f) {
                    f.InvoiceQuantityEdit->SetText("0");
                    f.ReceiveQtyEdit->SetText("4");
                }),
         {{ui::mrYes, zero}, {ui::mrNo, overReceived}}, false},
        {"supplemental: beyond the order is never asked", true,
         onLine(1, [](auto& f) { f.InvoiceQuantityEdit->SetText("3"); }), {}, true},
        {"every line excluded", false,
         [](TAcqzAddInvLineItemsForm& form) {
             form.IncludeAllCheckBox->SetChecked(false);
             // The handler is called after the box has been cleared, so it sees the new state and
             // excludes the lines.
             form.IncludeAllCheckBox->OnClick(form.IncludeAllCheckBox);
         },
         {{ui::mrOk, "No line items are selected."}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAcqzAddInvLineItemsForm* form = Open();
        form->Supplemental = c.Supplemental;
        Request(*form, "5222");
        ASSERT_EQ(LineNumbers(*form), (std::vector<int32_t>{1, 2}));
        if (c.Edit) c.Edit(*form);
        for (const TAnswer& answer : c.Answers) Responder().ExpectMessage(answer.Result, answer.Text);
        form->OKBtn->Click();
        Responder().VerifyAndClear();
        // The form is not run modally here, so its modal result stands for closing: mrNone means
        // OK left the dialog open.
        EXPECT_EQ(form->GetModalResult(), c.Closed ? ui::mrOk : ui::mrNone);
        ui::TComponent::Free(form);
    }
}

// The order price is 20.00 and five per cent above it is 21.00, so 20.50 passes without a question
// and 25.00 brings one up.
TEST_F(AddInvLineItemsFormTest, APriceBeyondTheVarianceExcludesItsLine)
{
    TAcqzAddInvLineItemsForm* form = Open();
    Request(*form, "5222");
    form->Show();
    // Refers to the record inside the form's order, so later checks see what the handlers wrote to
    // it; it must not be used after the form is freed.
    TXarAcqzPOLineForInvoiceRecord& line = form->Order->Lines->GetLine(0);
    // 20.50 is within 5 % of 20.00: the line stays.
    EnterPrice(*form, "20.50");
    form->InvoicePriceEdit->OnExit(form->InvoicePriceEdit);
    EXPECT_TRUE(line.Include);
    EXPECT_TRUE(form->IncludeCheckBox->GetEnabled());
    // 25.00 is beyond it; No to the override.
    EnterPrice(*form, "25");
    Responder().ExpectMessage(ui::mrNo, kVariance);
    form->InvoicePriceEdit->OnExit(form->InvoicePriceEdit);
    Responder().VerifyAndClear();
    EXPECT_FALSE(line.Include);
    EXPECT_FALSE(form->IncludeCheckBox->GetChecked());
    EXPECT_FALSE(form->IncludeCheckBox->GetEnabled());
    // Column 2 of row 1, the inclusion shown for the first line. The grid has to follow the
    // record, not just the check box.
    EXPECT_EQ(form->CellText(2, 1), GetNoText());
    // Declining the override withdraws the line but does not restore the old price.
    EXPECT_EQ(line.InvoicePrice->GetValue(), D("25"));
    // Showing the other line leaves each line's inclusion its own.
    form->LineItemsHalvexGrid->SetRow(2);
    EXPECT_TRUE(form->IncludeCheckBox->GetChecked());
    EXPECT_FALSE(line.Include);
    EXPECT_TRUE(form->Order->Lines->GetLine(1).Include);
    form->LineItemsHalvexGrid->SetRow(1);
    EXPECT_FALSE(form->IncludeCheckBox->GetChecked());
    EXPECT_TRUE(form->Order->Lines->GetLine(1).Include);
    ui::TComponent::Free(form);
}

// The edit shows a total for the line while the record keeps a price per copy in each part, so a
// typed total is divided by the three copies and multiplied back when the line is shown again.
TEST_F(AddInvLineItemsFormTest, AVolumeLinesTypedPriceIsItsTotalOverThePartsCopies)
{
    TAcqzAddInvLineItemsForm* form = Open();
    Request(*form, "5221");
    ASSERT_EQ(LineNumbers(*form), (std::vector<int32_t>{1}));
    TXarAcqzPOLineForInvoiceRecord& line = form->Order->Lines->GetLine(0);
    ASSERT_NE(line.VolumeParts, nullptr);
    ASSERT_EQ(line.VolumeParts->GetCount(), 2);
    // 2 copies and 1 at 10.00.
    EXPECT_EQ(EditAmount(form->InvoicePriceEdit), D("30"));
    EXPECT_EQ(TDecimalAmount(form->POLinePriceLabel->GetValue(), CurrencyAmountScale), D("30"));
    for (const char* typed : {"30", "36"}) {
        SCOPED_TRACE(typed);
        EnterPrice(*form, typed);
        // Reloads the edit from the parts, so the comparison below tests the stored prices and not
        // the text just entered.
        form->ShowLine(1);
        EXPECT_EQ(EditAmount(form->InvoicePriceEdit), D(typed));
    }
    // 36 over three copies: 12.00 a copy of either volume.
    EXPECT_EQ(line.VolumeParts->GetPart(0).InvoicePrice->GetValue(), D("12"));
    EXPECT_EQ(line.VolumeParts->GetPart(1).InvoicePrice->GetValue(), D("12"));
    ui::TComponent::Free(form);
}

TEST_F(AddInvLineItemsFormTest, OnlyTheLineTypedIntoIsMarkedAsReceiveQuantityEntered)
{
    TAcqzAddInvLineItemsForm* form = Open();
    Request(*form, "5222");
    form->Show();
    TXarAcqzPOLineForInvoiceRecord& first = form->Order->Lines->GetLine(0);
    TXarAcqzPOLineForInvoiceRecord& second = form->Order->Lines->GetLine(1);
    EXPECT_FALSE(first.ReceiveQuantityEntered);
    // Cleared first, so that the typed characters are the complete content and do not join the
    // quantity already shown.
    form->ReceiveQtyEdit->SetText("");
    // Letters are dropped; digits go in.
    ui::testing::Type(form->ReceiveQtyEdit, "x1");
    EXPECT_EQ(form->ReceiveQtyEdit->GetText(), "1");
    EXPECT_EQ(first.ReceiveQuantity, 1);
    EXPECT_TRUE(first.ReceiveQuantityEntered);
    EXPECT_TRUE(form->QuantityTyped);
    form->LineItemsHalvexGrid->SetRow(2);
    form->ShowLine(2);
    EXPECT_FALSE(second.ReceiveQuantityEntered);
    // The untouched line still has its receive quantity equal to the ordered one, and only the
    // flag tells such a default from a typed number.
    EXPECT_EQ(second.ReceiveQuantity, second.OrderedQuantity);
    form->LineItemsHalvexGrid->SetRow(1);
    form->ShowLine(1);
    EXPECT_TRUE(first.ReceiveQuantityEntered);
    EXPECT_EQ(form->ReceiveQtyEdit->GetText(), std::to_string(first.OrderedQuantity));
    ui::TComponent::Free(form);
}

// The typed text must be a beginning of a line's number, after outer spaces are dropped: twelve
// digits of the first line's number are enough. Letter case counts, so a small x misses the ISSN,
// and text longer than the number, such as one with an extra 1, misses too.
TEST_F(AddInvLineItemsFormTest, AStandardNumberFindsTheFirstLineItBegins)
{
    const struct {
        const char* Typed;
        int Row;  // 0: not found
    } cases[] = {
        {"  978000005222 ", 1}, {"0317-847X", 2}, {"0317-847x", 0}, {"0317-847X1", 0}, {"", 1},
    };
    TAcqzAddInvLineItemsForm* form = Open();
    Request(*form, "5222");
    form->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Starts on the other row when a hit is expected, so the search has to move the selection
        // and cannot pass by leaving it where it was.
        form->LineItemsHalvexGrid->SetRow(c.Row == 1 ? 2 : 1);
        if (c.Row == 0) Responder().ExpectMessage(ui::mrOk, "Isbn/Issn not found.");
        form->FindByStandardNumber(c.Typed);
        Responder().VerifyAndClear();
        if (c.Row == 0) continue;
        EXPECT_EQ(form->LineItemsHalvexGrid->GetRow(), c.Row);
        // Shows that the detail fields followed the selection. Grid rows count from 1 and order
        // lines from 0, hence the minus one.
        EXPECT_EQ(form->QtyOrderedValue->GetCaption(),
                  std::to_string(form->Order->Lines->GetLine(c.Row - 1).OrderedQuantity));
    }
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
