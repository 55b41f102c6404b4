// The fee list and the fee dialog over the stand-in's fee types and SAP
// codes (institution 1 has them on), hosted by a small invoice window: an
// empty list, insert, edit and delete with their change marks, the fee
// dialog's refusals and the view mode.
#include "client/acqz/invoices/invoice_fee_forms.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "components/currency_edit.h"
#include "components/halvex_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Runs the list form against the server world, with the modal dialogs answered by handlers queued
// beforehand. A test loads a line, queues an answer, clicks a button and then looks at FeeCopy for
// the change marks and at Rows for what is shown.
class InvoiceFeeFormsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        world_.emplace();
        // A fatal failure in SetUp keeps the test body from running without a usable list.
        ASSERT_TRUE(world_->Initialized());
        list_ = ui::Create<TAcqzFeeListForm>(world_->Host());
    }
    void TearDown() override
    {
        // The reverse of SetUp: the world goes while the base fixture is still up.
        world_.reset();
        TUiTest::TearDown();
    }
    // A line with the fees read from the server (Processing 2.50, Binding 1.00) or none.
    void LoadLine(bool withFees)
    {
        invoice_test::TLine line;
        // Amounts are given without a decimal point, so "250" is shown as 2.50.
        if (withFees) line.Fees = {invoice_test::Fee(1, "250", "USD", 3), invoice_test::Fee(2, "100", "USD", 3)};
        const TBERValue encoded = invoice_test::Line(line);
        line_ = std::make_unique<TXarAcqzInvoiceLineItem>(&encoded);
        list_->LoadLineFees(*line_, 1);
    }
    // The fee dialog answered: a fee type by its row in the combo (-1 none), an amount.
    void AnswerFee(int type, const char* amount, ui::TModalResult expected = ui::mrOk,
                   const char* refusal = nullptr)
    {
        // Call this before the click that opens the dialog, since that click returns only after
        // the dialog has closed. The handler runs after this method has returned, hence the
        // captures by value.
        ui::testing::Responder().ExpectForm("TAcqzInvoiceFeeForm", [=, this](ui::TForm& form) {
            auto& dialog = dynamic_cast<TAcqzInvoiceFeeForm&>(form);
            // Read before ShowAmount overwrites it, so a test can check which amount the dialog
            // opened with.
            shownAmount_ = EditAmount(dialog.AmountEdit).ToString();
            // For an existing fee the combo is disabled and the type argument has no effect.
            if (dialog.FeeTypeCombo->GetEnabled()) dialog.FeeTypeCombo->SetItemIndex(type);
            ShowAmount(dialog.AmountEdit, TDecimalAmount::Parse(amount), "USD");
            // The message appears during the Click below, so its answer has to be queued first.
            if (refusal) ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
            dialog.PostButton->Click();
            EXPECT_EQ(dialog.GetModalResult(), expected);
            // A refused Post leaves the dialog open; without this cancel its modal loop would not
            // end.
            if (expected != ui::mrOk) dialog.SetModalResult(ui::mrCancel);
        });
    }
    // Goes through CellText, as the grid does, with data rows counted from 1.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        for (int row = 1; row <= static_cast<int>(list_->Rows.size()); ++row)
            rows.push_back(list_->CellText(0, row) + " | " + list_->CellText(1, row) + " | " + list_->CellText(2, row));
        return rows;
    }

    std::optional<invoice_test::TInvoiceDialogWorld> world_;
    TAcqzFeeListForm* list_ = nullptr;
    std::unique_ptr<TXarAcqzInvoiceLineItem> line_;
    std::string shownAmount_;
};

TEST_F(InvoiceFeeFormsTest, AnEmptyListStillInsertsAndThenEnablesEditAndDelete)
{
    invoice_test::TCurrencies currencies;
    LoadLine(false);
    EXPECT_EQ(list_->GetCaption(), "Line Fees");
    // The heading plus the blank row, although the list has no fee.
    EXPECT_EQ(list_->FeeHalvexGrid->GetRowLimit(), 2);
    EXPECT_FALSE(list_->EditButton->GetEnabled());
    EXPECT_FALSE(list_->DeleteButton->GetEnabled());
    EXPECT_EQ(list_->FeeCopy, nullptr);
    AnswerFee(1, "-5");  // a negative fee passes
    list_->InsertButton->Click();
    ASSERT_NE(list_->FeeCopy, nullptr);
    ASSERT_EQ(list_->FeeCopy->GetCount(), 1);
    EXPECT_EQ(list_->FeeCopy->GetFee(0).FeeAction, kFeeAdded);
    // Combo row 1 is the second type, whose id is 2: the list stores the id and not the position.
    EXPECT_EQ(list_->FeeCopy->GetFee(0).FeeId, 2);
    // A new fee takes the institution's default SAP code.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Binding | -5.00 | PAY-STD Standard payment"}));
    EXPECT_TRUE(list_->EditButton->GetEnabled());
    EXPECT_TRUE(list_->DeleteButton->GetEnabled());
    EXPECT_TRUE(list_->SaveButton->GetEnabled());
}

TEST_F(InvoiceFeeFormsTest, DeletedReadFeesStayMarkedInsertedOnesGoAndEditsMarkChanges)
{
    invoice_test::TCurrencies currencies;
    LoadLine(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Processing | 2.50 | No SAP Code Specified",
                                                  "Binding | 1.00 | No SAP Code Specified"}));
    // Editing a read fee marks it changed; its own type posts again.
    list_->FeeHalvexGrid->SetRow(1);
    AnswerFee(0, "3.00");
    list_->EditButton->Click();
    // The amount before the answer, which shows that the dialog opened on the first row's fee of
    // 2.50.
    EXPECT_EQ(shownAmount_, "2.5");
    EXPECT_EQ(list_->FeeCopy->GetFee(0).FeeAction, kFeeChanged);
    EXPECT_EQ(list_->FeeCopy->GetFee(0).Amount->GetValue().Normalized().ToString(), "3");

    // Insert Cataloguing, then edit it: it stays added.
    AnswerFee(2, "4.00");
    list_->InsertButton->Click();
    // The inserted fee is the last row, after Processing and Binding.
    list_->FeeHalvexGrid->SetRow(3);
    AnswerFee(2, "4.50");
    list_->EditButton->Click();
    EXPECT_EQ(list_->FeeCopy->GetFee(2).FeeAction, kFeeAdded);

    // Delete Binding (read) and Cataloguing (inserted).
    for (int row : {2, 2}) {
        // Row 2 both times: once Binding has gone, Cataloguing moves up from row 3 into its place.
        list_->FeeHalvexGrid->SetRow(row);
        ui::testing::Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtInformation,
                                               "Do you really want to delete the selected record?");
        list_->DeleteButton->Click();
    }
    EXPECT_EQ(list_->Rows.size(), 1u);
    // Three fees less the inserted one leave two, while only Processing still has a row. Binding
    // keeps index 1 in the copy.
    ASSERT_EQ(list_->FeeCopy->GetCount(), 2);
    EXPECT_EQ(list_->FeeCopy->GetFee(1).FeeAction, kFeeDeleted);
    // No answer Yes: nothing goes.
    ui::testing::Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtInformation, "");
    list_->FeeHalvexGrid->SetRow(1);
    list_->DeleteButton->Click();
    EXPECT_EQ(list_->Rows.size(), 1u);
}

// Each case passes the checks that come before the one it is meant for. The zero amount comes with
// a type not yet in the list, and the duplicate, Processing, comes with a valid amount.
TEST_F(InvoiceFeeFormsTest, TheFeeDialogRefusesAZeroAmountNoTypeAndADuplicateType)
{
    invoice_test::TCurrencies currencies;
    LoadLine(true);
    const struct {
        int Type;
        const char* Amount;
        const char* Refusal;
    } cases[] = {
        {2, "0", "Invalid fee amount was entered."},
        {-1, "1.00", "You must first select a fee type prior to saving."},
        {0, "1.00", "Duplicate fee type in the fee list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Refusal);
        // The expected result is mrNone, because a refused Post sets no modal result.
        AnswerFee(c.Type, c.Amount, ui::mrNone, c.Refusal);
        list_->InsertButton->Click();
        // The cancelled insert drops its new record, so the two loaded fees remain and the next
        // case starts from the same list.
        EXPECT_EQ(list_->FeeCopy->GetCount(), 2);
    }
}

TEST_F(InvoiceFeeFormsTest, InViewModeOnlyCloseIsLeft)
{
    invoice_test::TCurrencies currencies;
    LoadLine(true);
    // Set after loading, because the load has just enabled Edit and Delete for the two fees.
    list_->SetEditable(false);
    for (ui::TButton* button : {list_->InsertButton, list_->EditButton, list_->DeleteButton, list_->SaveButton})
        EXPECT_FALSE(button->GetEnabled()) << button->GetName();
    EXPECT_EQ(list_->CancelButton->GetCaption(), "Close");
}

}  // namespace
}  // namespace halvex
