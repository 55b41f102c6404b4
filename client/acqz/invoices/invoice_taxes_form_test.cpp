// "Taxes" over the stand-in's parameters (SAP codes on at institution 1, off
// at 2; taxes 4 to 8 of institution 1 at 8 %, 5 %, 7.5 % and two "County
// tax"), hosted by a small invoice window: the amounts on Apply, the arrow
// buttons, the SAP cell and a dialog without a connection.
#include "client/acqz/invoices/invoice_taxes_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "components/halvex_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace invoice_test;

// Normalized drops trailing zeros, so the expected texts read "1.2" and "5", not "1.20" and
// "5.00". A missing amount gives "none" instead of a crash.
std::string Text(const TCurrencyUnit* amount) { return amount ? amount->GetValue().Normalized().ToString() : "none"; }

// Makes the record from encoded values, as the form reads records and not the test structs; fees
// and taxes are empty unless given.
std::unique_ptr<TXarRecAcqzInvoice> OneLineInvoice(TLine line, std::vector<TBERValue> fees = {},
                                                   std::vector<TBERValue> taxes = {})
{
    return std::make_unique<TXarRecAcqzInvoice>(kInvoiceSyntax,
                                                Invoice("INV-1", {Line(line)}, std::move(fees), std::move(taxes)));
}

// Replaces whatever discount the slot held, so a case does not depend on the one the record was
// built with.
void SetDiscount(std::unique_ptr<TCurrencyUnit>& slot, const char* value)
{
    slot = std::make_unique<TCurrencyUnit>();
    slot->SetCurrencyCode("USD");
    slot->SetValue(D(value));
}

// Searches by the id attached to the entry, since names are not unique here; -1 means the tax is
// not on offer.
int IndexOfTax(ui::TListBox& list, int32_t id)
{
    for (int i = 0; i < list.GetItems().GetCount(); ++i)
        if (ObjectId(list.GetItems().GetObject(i)) == id) return i;
    return -1;
}

class InvoiceTaxesFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Built after the base set-up and, in TearDown, destroyed before the base is taken down,
        // so it lives only while the UI test environment does.
        world_.emplace();
        ASSERT_TRUE(world_->Initialized());
    }
    void TearDown() override
    {
        world_.reset();
        TUiTest::TearDown();
    }
    // The host is the form's owner, and the form's constructor asks its owner for the connection.
    TTaxesForm* Open() { return ui::Create<TTaxesForm>(world_->Host()); }
    // Selects the available tax of that id alone and presses ">".
    static void Choose(TTaxesForm& form, int32_t id)
    {
        ui::TListBox& list = *form.AllTaxesListBox;
        // SelectClick takes all selected entries, so a selection left from before would add more
        // than the tax asked for.
        for (int i = 0; i < list.GetItems().GetCount(); ++i) list.SetSelected(i, false);
        const int index = IndexOfTax(list, id);
        // A failed ASSERT leaves only this helper; the calling test goes on, and its own checks
        // then fail too.
        ASSERT_NE(index, -1) << "tax " << id;
        list.SetSelected(index, true);
        form.SelectButton->Click();
    }

    // Declared before world_, so it is constructed first and destroyed last.
    TCurrencies currencies_;
    std::optional<TInvoiceDialogWorld> world_;
};

TEST_F(InvoiceTaxesFormTest, ApplyWorksOutTheAmountsOnTheLinesAndTheInvoicesBase)
{
    // Line: price x quantity less its discount; a volume line: its invoiced
    // parts (as the line list sums them after an edit) less its discount;
    // the invoice: its one tax base, total less taxes less discount (5 % with
    // fees 10.00, line 100.00 and discount 5.00 is 5.00, also when applied
    // again).
    struct TCase {
        const char* Name;
        bool Invoice;
        TLine Line;
        const char* Discount;
        int32_t TaxId;
        const char* Expected;
    };
    // Prices are given in hundredths: "1000" is 10.00. Three of them less 1.00 make 29.00, and 8 %
    // of that is 2.32; with no discount 7.5 % of 30.00 is 2.25.
    TLine threeAtTen;
    threeAtTen.Quantity = 3;
    threeAtTen.Price = "1000";
    TLine volumes;
    volumes.Quantity = 1;
    // With a price of 0, only the parts can supply a base: 20.00 + 5.00 less 1.00 is 24.00, and 5
    // % of it is 1.20.
    volumes.Price = "0";
    volumes.Parts = {Part(2, 2, 1, "2000"), Part(1, 1, 1, "500")};
    TLine hundred;
    hundred.Price = "10000";
    const TCase cases[] = {
        {"8 % on 3 x 10.00 less 1.00", false, threeAtTen, "1.00", 4, "2.32"},
        {"7.5 % on 3 x 10.00, half to even", false, threeAtTen, "0", 6, "2.25"},
        {"5 % on the invoiced parts less 1.00", false, volumes, "1.00", 5, "1.2"},
        {"5 % of the invoice's base", true, hundred, "5.00", 5, "5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto invoice = OneLineInvoice(c.Line, {Fee(1, "1000", "USD", 3)});
        TXarAcqzInvoiceLineItem& line = invoice->LineItems->GetLine(0);
        // Without taxes of its own the line opens the dialog with the placeholder, so the chosen
        // tax is the only entry afterwards.
        line.Taxes.reset();
        TTaxesForm* form = Open();
        if (c.Invoice) {
            SetDiscount(invoice->Discount, c.Discount);
            invoice->Taxes.reset();
            form->ShowInvoiceTaxes(*invoice, 1);
            EXPECT_EQ(form->GetCaption(), "Invoice Taxes");
        } else {
            SetDiscount(line.Discount, c.Discount);
            form->ShowLineTaxes(line, 1);
            EXPECT_EQ(form->GetCaption(), "Invoice Line Taxes");
        }
        EXPECT_EQ(form->TaxScope, c.Invoice ? 0 : 1);
        Choose(*form, c.TaxId);
        form->ApplyButton->Click();
        EXPECT_EQ(form->GetModalResult(), ui::mrOk);
        ASSERT_TRUE(form->TaxCopy);
        ASSERT_EQ(form->TaxCopy->GetCount(), 1);
        EXPECT_EQ(form->TaxCopy->GetTax(0).TaxId, c.TaxId);
        EXPECT_EQ(Text(form->TaxCopy->GetTax(0).Amount.get()), c.Expected);
        if (c.Invoice) {
            // Applied and applied again: the taxes are not part of their own base.
            invoice->ReplaceTaxes(form->TaxCopy.get());
            // Freed only after ReplaceTaxes has read TaxCopy, because the form owns that list.
            ui::TComponent::Free(form);
            form = Open();
            form->ShowInvoiceTaxes(*invoice, 1);
            // Nothing is chosen this time: the tax comes from the invoice through Fill. If it
            // counted towards its own base, that base would grow from 100.00 to 105.00 and the
            // amount to 5.25.
            form->ApplyButton->Click();
            ASSERT_TRUE(form->TaxCopy);
            EXPECT_EQ(Text(form->TaxCopy->GetTax(0).Amount.get()), c.Expected);
        }
        // For the invoice case this is the second form; the first was freed before reopening.
        ui::TComponent::Free(form);
    }
}

TEST_F(InvoiceTaxesFormTest, TwoChosenAndAllPutBackLeaveThePlaceholderAndApplyReturnsNone)
{
    TLine plain;
    auto invoice = OneLineInvoice(plain);
    TTaxesForm* form = Open();
    form->ShowLineTaxes(invoice->LineItems->GetLine(0), 1);
    const std::vector<std::string> all = form->AllTaxesListBox->GetItems().ToVector();
    ASSERT_EQ(all.size(), 7u);  // institution 1's taxes only
    EXPECT_TRUE(form->IsTaxCopyEmpty());
    // The heading and the placeholder's row, although no tax is chosen.
    EXPECT_EQ(form->SelectedTaxesGrid->GetRowLimit(), 2);

    Choose(*form, 4);
    Choose(*form, 6);
    ASSERT_EQ(form->TaxCopy->GetCount(), 2);
    EXPECT_EQ(form->CellText(0, 1), "VAT 8%");
    EXPECT_EQ(form->CellText(0, 2), "VAT 7.5%");
    // Two of the seven have left the available list, and the grid limit grows to 3: the first tax
    // reused the placeholder's row, the second added one.
    EXPECT_EQ(form->AllTaxesListBox->GetItems().GetCount(), 5);
    EXPECT_EQ(form->SelectedTaxesGrid->GetRowLimit(), 3);

    form->NonSelectAllButton->Click();
    EXPECT_TRUE(form->IsTaxCopyEmpty());
    EXPECT_EQ(form->SelectedTaxesGrid->GetRowLimit(), 2);
    const std::vector<std::string> back = form->AllTaxesListBox->GetItems().ToVector();
    ASSERT_EQ(back.size(), 7u);
    // Last to first, each to the end of the list.
    EXPECT_EQ(back[5], "VAT 7.5%");
    EXPECT_EQ(back[6], "VAT 8%");
    // The id came back with the name, so the entry can be chosen again.
    EXPECT_EQ(ObjectId(form->AllTaxesListBox->GetItems().GetObject(6)), 4);

    form->ApplyButton->Click();
    // Emptying the list is a valid choice: the result is mrOk, and the null TaxCopy says that no
    // taxes remain.
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    EXPECT_FALSE(form->TaxCopy);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceTaxesFormTest, ALinesTaxesAreShownWithTheirSAPCodesAndLeaveTheList)
{
    TLine taxed;
    // Tax 5 belongs to the institution and 99 does not, which covers both ways CopyTaxFromSource
    // can go.
    taxed.Taxes = {Tax(5, "100", "USD"), Tax(99, "50", "USD")};
    auto invoice = OneLineInvoice(taxed);
    TXarAcqzInvoiceLineItem& line = invoice->LineItems->GetLine(0);
    // Code 0 must show the message, while code 2 must show the description of a known code.
    line.Taxes->GetTax(0).TaxSAPCode = 0;
    line.Taxes->GetTax(1).TaxSAPCode = 2;
    TTaxesForm* form = Open();
    form->ShowLineTaxes(line, 1);
    EXPECT_TRUE(form->SapEnabled);
    EXPECT_EQ(form->DefaultSapId, 1);
    ASSERT_EQ(form->TaxCopy->GetCount(), 2);
    EXPECT_EQ(form->TaxCopy->GetTax(0).Rate, 50000);
    EXPECT_EQ(form->CellText(0, 1), "VAT 5%");
    EXPECT_EQ(form->CellText(1, 1), "No SAP Code Specified");
    // Not an institution tax: the copied rate and no name.
    EXPECT_EQ(form->TaxCopy->GetTax(1).Rate, 80000);
    EXPECT_EQ(form->CellText(0, 2), "");
    EXPECT_EQ(form->CellText(1, 2), "Government invoice");
    EXPECT_EQ(IndexOfTax(*form->AllTaxesListBox, 5), -1);
    // Only tax 5 leaves the seven; 99 was not among them, so nothing is removed for it.
    EXPECT_EQ(form->AllTaxesListBox->GetItems().GetCount(), 6);

    // The SAP cell: the first word picks the code; an unknown code changes nothing.
    form->SetSapCellText(1, "INV-STD Standard invoice");
    EXPECT_EQ(form->TaxCopy->GetTax(0).TaxSAPCode, 1);
    form->SetSapCellText(1, "INV-CO County invoice");
    // Still 1 from the call before: "INV-CO" matches no code of institution 1, so the stored code
    // stays.
    EXPECT_EQ(form->TaxCopy->GetTax(0).TaxSAPCode, 1);
    // A new tax takes the institution's default code.
    Choose(*form, 4);
    EXPECT_EQ(form->TaxCopy->GetTax(2).TaxSAPCode, 1);
    EXPECT_EQ(form->CellText(1, 3), "Standard invoice");

    // "<" on the grid's current row puts that tax back at the end.
    form->SelectedTaxesGrid->SetRow(1);
    form->NonSelectButton->Click();
    // Three entries less the removed one. Row 1 was entry 0, tax 5, so 99 moves up to the front.
    ASSERT_EQ(form->TaxCopy->GetCount(), 2);
    EXPECT_EQ(form->TaxCopy->GetTax(0).TaxId, 99);
    EXPECT_EQ(IndexOfTax(*form->AllTaxesListBox, 5), form->AllTaxesListBox->GetItems().GetCount() - 1);

    // The view mode: only Cancel.
    form->SetEditable(false);
    EXPECT_FALSE(form->ApplyButton->GetEnabled());
    form->CancelButton->Click();
    EXPECT_EQ(form->GetModalResult(), ui::mrCancel);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceTaxesFormTest, WithSAPCodesOffOnlyTheTaxesColumnShowsAndNewTaxesGetCode0)
{
    TLine plain;
    auto invoice = OneLineInvoice(plain);
    TTaxesForm* form = Open();
    form->ShowLineTaxes(invoice->LineItems->GetLine(0), 2);
    EXPECT_FALSE(form->SapEnabled);
    // The codes are not loaded when SAP is off, so the starting value of -1 stays.
    EXPECT_EQ(form->DefaultSapId, -1);
    // The tax column's 130 plus the SAP column's 180.
    EXPECT_EQ(form->SelectedTaxesGrid->GetColumns()[0]->GetWidth(), 310);
    EXPECT_EQ(form->SelectedTaxesGrid->GetColumns()[1]->GetWidth(), 0);
    EXPECT_EQ(form->AllTaxesListBox->GetItems().ToVector(), std::vector<std::string>{"Sales tax"});
    form->SelectAllButton->Click();
    EXPECT_EQ(form->AllTaxesListBox->GetItems().GetCount(), 0);
    ASSERT_EQ(form->TaxCopy->GetCount(), 1);
    // AddTax turns the default of -1 into 0, so -1 is not stored as a code. The cell still stays
    // empty, not "No SAP Code Specified", because CellText tests SapEnabled first.
    EXPECT_EQ(form->TaxCopy->GetTax(0).TaxSAPCode, 0);
    EXPECT_EQ(form->CellText(1, 1), "");
    ui::TComponent::Free(form);
}

TEST_F(InvoiceTaxesFormTest, TwoTaxesOfOneNameAreToldApartByTheirIds)
{
    TLine threeAtTen;
    threeAtTen.Quantity = 3;
    threeAtTen.Price = "1000";
    auto invoice = OneLineInvoice(threeAtTen);
    TTaxesForm* form = Open();
    form->ShowLineTaxes(invoice->LineItems->GetLine(0), 1);
    // Taxes 7 and 8 are both called "County tax"; a lookup by name could pick 7 and its rate.
    Choose(*form, 8);
    ASSERT_EQ(form->TaxCopy->GetCount(), 1);
    EXPECT_EQ(form->TaxCopy->GetTax(0).TaxId, 8);
    EXPECT_EQ(form->TaxCopy->GetTax(0).Rate, 30000);
    // The other "County tax" stays available.
    EXPECT_NE(IndexOfTax(*form->AllTaxesListBox, 7), -1);
    form->ApplyButton->Click();
    ASSERT_TRUE(form->TaxCopy);
    // 30000 is 3 %, and 3 % of 3 x 10.00 is 0.90, shown without the trailing zero.
    EXPECT_EQ(Text(form->TaxCopy->GetTax(0).Amount.get()), "0.9");
    // The line gets the taxes before the form that owns TaxCopy is freed; the reopened form then
    // has to find the tax by the stored id.
    invoice->LineItems->GetLine(0).ReplaceTaxes(form->TaxCopy.get());
    ui::TComponent::Free(form);

    // Shown again, only the chosen one leaves the list.
    form = Open();
    form->ShowLineTaxes(invoice->LineItems->GetLine(0), 1);
    EXPECT_EQ(form->CellText(0, 1), "County tax");
    EXPECT_EQ(form->TaxCopy->GetTax(0).Rate, 30000);
    EXPECT_EQ(IndexOfTax(*form->AllTaxesListBox, 8), -1);
    EXPECT_NE(IndexOfTax(*form->AllTaxesListBox, 7), -1);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceTaxesFormTest, WithoutAConnectionApplySaysSoAndClosesWithCancel)
{
    TLine plain;
    auto invoice = OneLineInvoice(plain);
    // A host of its own with a null connection, in place of the world's host, so the form has no
    // connection to work with.
    auto* host = ui::Create<TInvoiceDialogHost>(&ui::Application(), nullptr);
    auto* form = ui::Create<TTaxesForm>(host);
    form->ShowLineTaxes(invoice->LineItems->GetLine(0), 1);
    EXPECT_EQ(form->AllTaxesListBox->GetItems().GetCount(), 0);
    // Set before the click, because the message appears while Apply is being handled.
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "No Connection");
    form->ApplyButton->Click();
    EXPECT_EQ(ui::testing::Responder().Messages().size(), 1u);
    // No tax was chosen here, yet the result is not mrOk: the missing connection is tested before
    // the empty list.
    EXPECT_EQ(form->GetModalResult(), ui::mrCancel);
    // Frees the form too, as the host is its owner.
    ui::TComponent::Free(host);
}

}  // namespace
}  // namespace halvex
