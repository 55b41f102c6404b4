// The invoice window's paths on the stand-in's invoice desk over the real
// connection that its other tests leave out: the notes of an invoice and of
// a line kept and stored, a freight invoice's cost spread over its lines
// and stored as each line's share, an invoice by issue that saves only
// with an issue copy chosen, and an order of the vendor's customer account
// whose terms the lines take.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_form_test_support.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "components/currency_label.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::TMsgDlgType;

class InvoiceFormPathsTest : public invoice_form_test::TInvoiceWindowTest {
protected:
    void EndSession() override
    {
        if (currencies_) {
            InstallSharedCurrencyController(nullptr);
            SetConnectionHandler(nullptr);
            currencies_.reset();
        }
    }
    // A new invoice asked for in the request window, as "Add Invoice" (or
    // its freight or by-issue variant) opens it.
    TAcqzInvoiceForm* Add(const std::string& number, int32_t vendor, const std::string& orderId,
                          int32_t invoiceType = 0, bool byIssue = false)
    {
        auto* form = ui::Create<TAcqzInvoiceRequestForm>(&ui::Application());
        form->SetConnection(&alice_->Connection());
        form->Mode = TAcqzInvoiceRequestForm::kAdd;
        form->InvoiceType = invoiceType;
        form->ByIssue = byIssue;
        form->PrepareLayout();
        form->Show();
        const int index = form->VendorCombo->GetItems().IndexOfObject(IdObject(vendor));
        EXPECT_GE(index, 0) << vendor;
        if (index < 0) return nullptr;
        form->VendorCombo->SetItemIndex(index);
        form->InvoiceIDEdit->SetText(number);
        form->POIdEdit->SetText(orderId);
        form->RequestBtnClick();
        ui::testing::ProcessEvents();
        return invoice_form_test::ShownInvoiceWindow();
    }
    static void SelectLine(TAcqzInvoiceForm& window, int index)
    {
        window.LineItemTree->ClearSelection();
        window.LineItemTree->SetFocusedNode(window.LineItemTree->GetRoot(index));
        window.LineItemTree->SetSelected(window.LineItemTree->GetRoot(index), true);
    }
    // The notes window adds one note and is saved.
    void ExpectNoteAdded(const std::string& text)
    {
        Responder().ExpectForm("TAcqzNotesForm", [this, text](ui::TForm& form) {
            auto& notes = static_cast<TAcqzNotesForm&>(form);
            Responder().ExpectForm("TAcqzEditNotesForm", [text](ui::TForm& editorWindow) {
                auto& editor = static_cast<TAcqzEditNotesForm&>(editorWindow);
                editor.NoteMemo->SetText(text);
                editor.SaveButton->Click();
            });
            notes.AddButton->Click();
            notes.SaveButton->Click();
        });
    }
    void Save(TAcqzInvoiceForm& window, const std::string& number)
    {
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. " + number);
        window.OKBtn->Click();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
    }
    TPartialPtr<TXarRecAcqzInvoice> Stored(const std::string& number)
    {
        return invoice_form_test::StoredInvoice(alice_->Connection(), number);
    }
    // An account's expenditure in the server's database, hundredths of the home currency.
    int64_t Expenditure(int64_t account)
    {
        int64_t spent = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement find(db, "SELECT expenditure FROM accounts WHERE id = ?");
            find.Bind(1, account);
            if (find.Step()) spent = find.Int(0);
        });
        return spent;
    }
    // The server's money formats and rates, loaded as the program loads them
    // after login: EUR the home currency and the default, a dollar 0.92.
    void UseServerCurrencies()
    {
        currencies_.emplace(nullptr);
        SetConnectionHandler(&alice_->Handler());
        alice_->Handler().SetCurrentConnection(&alice_->Connection());
        bool loaded = false;
        TGeneralDataModule::LoadCurrencyFormats(*currencies_, loaded);
        ASSERT_TRUE(loaded);
        InstallSharedCurrencyController(&*currencies_);
    }

    std::optional<TCurrencyController> currencies_;
};

TEST_F(InvoiceFormPathsTest, InvoiceAndLineNotesAreMarkedOnTheirButtonsAndStoredWithTheInvoice)
{
    TAcqzInvoiceForm* window = Add("INV-7290", 185, "5222");
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->DisplayedLines.empty());
    for (TXarAcqzInvoiceLineItem* line : window->DisplayedLines) line->Quantity = 0;
    window->DisplayedLines.front()->Quantity = 1;
    window->DisplayedLines.front()->UnitPrice->SetValue(invoice_test::D("20"));
    EXPECT_EQ(window->InvNotesBtn->GetCaption(), "Invoice Notes");
    ExpectNoteAdded("Carriage paid by the vendor");
    window->InvNotesBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->InvNotesBtn->GetCaption(), "Invoice Notes*");

    // The line's notes need a line.
    window->LineItemTree->ClearSelection();
    window->LineItemTree->SetFocusedNode(nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select a line item.");
    window->LineNotesBtn->Click();
    Responder().VerifyAndClear();
    SelectLine(*window, 0);
    ExpectNoteAdded("Spine creased on arrival");
    window->LineNotesBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->LineNotesBtn->GetCaption(), "Line Notes*");

    Save(*window, "INV-7290");
    TPartialPtr<TXarRecAcqzInvoice> stored = Stored("INV-7290");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->Notes, nullptr);
    ASSERT_EQ(stored->Notes->GetNotes().GetCount(), 1);
    EXPECT_EQ(stored->Notes->GetNotes().GetNote(0).Text, "Carriage paid by the vendor");
    ASSERT_NE(stored->LineItems, nullptr);
    std::vector<std::string> lineNotes;
    for (int i = 0; i < stored->LineItems->GetCount(); ++i) {
        const TXarAcqzInvoiceLineItem& line = stored->LineItems->GetLine(i);
        if (line.Notes)
            for (int n = 0; n < line.Notes->GetNotes().GetCount(); ++n)
                lineNotes.push_back(line.Notes->GetNotes().GetNote(n).Text);
    }
    EXPECT_EQ(lineNotes, (std::vector<std::string>{"Spine creased on arrival"}));
}

TEST_F(InvoiceFormPathsTest, AFreightCostIsSpreadOverTheCopiesAndEachLinesShareIsStored)
{
    // Shipper 5's carriage for AB/IN-5222: 2 copies of Coral Atlas and 1 of
    // the review. 10.00 over 3 copies: 6.66 and 3.33 cut to the cent, the
    // cent left over to the last line.
    TAcqzInvoiceForm* window = Add("INV-7291", 5, "5222", 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->FreightCost->GetVisible());
    ASSERT_EQ(window->DisplayedLines.size(), 2u);
    EXPECT_EQ(window->DisplayedLines[0]->Quantity, 2);
    EXPECT_EQ(window->DisplayedLines[1]->Quantity, 1);
    window->FreightCost->SetValue(100000);
    window->FreightCost->OnExit(window->FreightCost);
    const std::vector<const char*> shares = {"6.66", "3.34"};
    for (size_t i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(window->DisplayedLines[i]->IssuePrice, nullptr);
        EXPECT_EQ(window->DisplayedLines[i]->IssuePrice->GetValue(), invoice_test::D(shares[i]));
    }
    Save(*window, "INV-7291");
    TPartialPtr<TXarRecAcqzInvoice> stored = Stored("INV-7291");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->InvoiceType, 1);
    EXPECT_EQ(stored->VendorId, 5);
    ASSERT_NE(stored->LineItems, nullptr);
    ASSERT_EQ(stored->LineItems->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TXarAcqzInvoiceLineItem& line = stored->LineItems->GetLine(i);
        ASSERT_NE(line.IssuePrice, nullptr);
        EXPECT_EQ(line.IssuePrice->GetValue(), invoice_test::D(shares[static_cast<size_t>(i)]));
    }
}

TEST_F(InvoiceFormPathsTest, AnInvoiceByIssueSavesOnlyWithAnIssueCopyChosen)
{
    // AB/IN-5223's line comes with its checked-in issue 5231 and the issue's
    // one copy at the Branch, chosen.
    TAcqzInvoiceForm* window = Add("INV-7292", 2, "5223", 0, true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->DisplayedLines.size(), 1u);
    TXarAcqzInvoiceLineItem& line = *window->DisplayedLines.front();
    ASSERT_NE(line.Issues, nullptr);
    ASSERT_EQ(line.Issues->GetCount(), 1);
    TXarAcqzInvoiceDetailIssueRecord& issue = line.Issues->GetIssue(0);
    ASSERT_NE(issue.Copies, nullptr);
    ASSERT_EQ(issue.Copies->GetCount(), 1);
    EXPECT_TRUE(issue.Selected);
    EXPECT_TRUE(issue.Copies->GetCopy(0).Selected);

    // Its copy taken off, there is nothing to invoice: the window says so and stays.
    issue.Copies->GetCopy(0).Selected = false;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Please add issue copies to invoice.");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(invoice_form_test::ShownInvoiceWindow(), window);
    EXPECT_EQ(Stored("INV-7292"), nullptr);

    issue.Copies->GetCopy(0).Selected = true;
    Save(*window, "INV-7292");
    TPartialPtr<TXarRecAcqzInvoice> stored = Stored("INV-7292");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->LineItems, nullptr);
    ASSERT_EQ(stored->LineItems->GetCount(), 1);
    const TXarAcqzInvoiceLineItem& kept = stored->LineItems->GetLine(0);
    ASSERT_NE(kept.Issues, nullptr);
    ASSERT_EQ(kept.Issues->GetCount(), 1);
    EXPECT_EQ(kept.Issues->GetIssue(0).IssueId, 5231);
    EXPECT_TRUE(kept.Issues->GetIssue(0).Selected);
    ASSERT_NE(kept.Issues->GetIssue(0).Copies, nullptr);
    ASSERT_EQ(kept.Issues->GetIssue(0).Copies->GetCount(), 1);
    EXPECT_TRUE(kept.Issues->GetIssue(0).Copies->GetCopy(0).Selected);
}

TEST_F(InvoiceFormPathsTest, AnOrderOfTheCustomerAccountSharesItsFixedDiscountAddsItsSurchargeAndIsStoredSo)
{
    // AB/CA-5490 of Demo Books Ltd for its customer account 101 (6.00 USD
    // off an order line, a 2 % surcharge): 2 of its 3 copies at 25.00 EUR
    // received. In euros 6.00 USD is 5.52, two thirds of it 3.68 off; the
    // surcharge is 2 % of 50.00, the line's one fee of the default type.
    UseServerCurrencies();
    TAcqzInvoiceForm* window = Add("INV-7293", 101, "5490");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrencyCode, "EUR");
    ASSERT_EQ(window->DisplayedLines.size(), 1u);
    const TXarAcqzInvoiceLineItem& line = *window->DisplayedLines.front();
    EXPECT_EQ(line.CustomerAccountId, 101);
    EXPECT_EQ(line.OrderedQuantity, 3);
    EXPECT_EQ(line.Quantity, 2);
    ASSERT_NE(line.DiscountAmount, nullptr);
    EXPECT_EQ(line.DiscountAmount->GetValue(), invoice_test::D("3.68"));
    EXPECT_EQ(line.DiscountAmount->GetCurrencyCode(), "EUR");
    ASSERT_NE(line.Discount, nullptr);
    EXPECT_EQ(line.Discount->GetValue(), invoice_test::D("3.68"));
    ASSERT_NE(line.Fees, nullptr);
    ASSERT_EQ(line.Fees->GetCount(), 1);
    EXPECT_EQ(line.Fees->GetFee(0).FeeId, 1);
    EXPECT_EQ(line.Fees->GetFee(0).Amount->GetValue(), invoice_test::D("1.00"));
    // The list and the totals show it: 50.00 less 3.68 plus 1.00.
    ui::TVirtualNode* row = window->LineItemTree->GetRoot(0);
    EXPECT_EQ(window->LineItemTree->GetText(row, 8), "3,68 €");
    EXPECT_EQ(window->LineItemTree->GetText(row, 9), "1,00 €");
    EXPECT_EQ(window->LineTotalAmountLabel->GetCaption(), "47,32 €");
    EXPECT_EQ(window->TotalAmountLabel->GetCaption(), "47,32 €");

    const int64_t spent = Expenditure(2);
    Save(*window, "INV-7293");
    TPartialPtr<TXarRecAcqzInvoice> stored = Stored("INV-7293");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->LineItems, nullptr);
    ASSERT_EQ(stored->LineItems->GetCount(), 1);
    const TXarAcqzInvoiceLineItem& kept = stored->LineItems->GetLine(0);
    EXPECT_EQ(kept.CustomerAccountId, 101);
    EXPECT_EQ(kept.Quantity, 2);
    ASSERT_NE(kept.DiscountAmount, nullptr);
    EXPECT_EQ(kept.DiscountAmount->GetValue(), invoice_test::D("3.68"));
    EXPECT_EQ(kept.DiscountAmount->GetCurrencyCode(), "EUR");
    ASSERT_NE(kept.Fees, nullptr);
    ASSERT_EQ(kept.Fees->GetCount(), 1);
    EXPECT_EQ(kept.Fees->GetFee(0).FeeId, 1);
    EXPECT_EQ(kept.Fees->GetFee(0).Amount->GetValue(), invoice_test::D("1.00"));
    // Books, the line's account, spends the invoice's total.
    EXPECT_EQ(Expenditure(2), spent + 4732);
}

}  // namespace
}  // namespace halvex
