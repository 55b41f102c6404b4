// "Invoice Discounts" over the stand-in's parameters (SAP codes on at
// institution 1, off at 2), hosted by a small invoice window: what Post
// takes or refuses, the SAP codes and the view mode.
#include "client/acqz/invoices/invoice_discount_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_dialog_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// The world is an optional so that it can be built after the base class has set up the UI and
// destroyed before the base class tears it down.
class InvoiceDiscountFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        world_.emplace();
        // A fatal failure here makes gtest skip the test body, so no test runs on a session that
        // failed to log in.
        ASSERT_TRUE(world_->Initialized());
    }
    void TearDown() override
    {
        world_.reset();
        TUiTest::TearDown();
    }
    // With the defaults, the form loads without a discount, in edit mode and asking for the
    // default SAP code. The form is owned by the host, yet the tests free it themselves once they
    // are done with it.
    TAcqzInvoiceDiscountForm* Open(int32_t institution, int32_t mode = 0, int32_t sapCode = -1,
                                   const char* percent = "0", const char* amount = "0")
    {
        TAcqzInvoiceDiscountForm* form = TAcqzInvoiceDiscountForm::Create(world_->Host());
        TCurrencyUnit unit;
        unit.SetCurrencyCode("USD");
        unit.SetValue(TDecimalAmount::Parse(amount));
        form->LoadDiscount("USD", &unit, institution, mode, sapCode, TDecimalAmount::Parse(percent));
        return form;
    }

    std::optional<invoice_test::TInvoiceDialogWorld> world_;
};

TEST_F(InvoiceDiscountFormTest, PostTakesTheCheckedValuesAndRefusesAPercentAbove100)
{
    // The result columns are compared only for rows that are taken, so refused rows leave them
    // empty. In the fourth row "150" is ignored because its box is unchecked, giving percent 0,
    // while 12.50 comes back as 12.5. In the last row the unchecked amount of 3.00 becomes 0.
    const struct {
        bool PercentChecked;
        const char* Percent;
        bool AmountChecked;
        const char* Amount;
        bool Taken;
        const char* ResultPercent;
        const char* ResultAmount;
    } cases[] = {
        {true, "100", false, "0", true, "100", "0"},
        {true, "100.5", false, "0", false, "", ""},
        {true, "ten", false, "0", false, "", ""},
        {false, "150", true, "12.50", true, "0", "12.5"},
        {true, "7.5", false, "3.00", true, "7.5", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Percent) + " / " + c.Amount);
        TAcqzInvoiceDiscountForm* form = Open(1);
        form->DiscountPercentCheckBox->SetChecked(c.PercentChecked);
        form->PercentEdit->SetText(c.Percent);
        form->DiscountAmountCheckBox->SetChecked(c.AmountChecked);
        ShowAmount(form->DiscountAmountEdit, TDecimalAmount::Parse(c.Amount), "USD");
        // Nothing here enables the edits directly; they must follow from setting the boxes.
        EXPECT_EQ(form->PercentEdit->GetEnabled(), c.PercentChecked);
        EXPECT_EQ(form->DiscountAmountEdit->GetEnabled(), c.AmountChecked);
        // Registered before the click, because the message opens while Post's handler is still
        // running.
        if (!c.Taken) ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Invalid percent was entered.");
        form->PostButton->Click();
        // mrNone shows that a refused Post leaves the dialog open.
        EXPECT_EQ(form->GetModalResult(), c.Taken ? ui::mrOk : ui::mrNone);
        if (c.Taken) {
            EXPECT_EQ(form->GetResultPercent().Normalized().ToString(), c.ResultPercent);
            EXPECT_EQ(form->GetResultAmount().GetValue().Normalized().ToString(), c.ResultAmount);
        }
        // Each row gets a fresh form, so neither a modal result nor a percent carries over to the
        // next one.
        ui::TComponent::Free(form);
    }
}

TEST_F(InvoiceDiscountFormTest, LoadingShowsTheDiscountAndTheInstitutionsSAPCodes)
{
    TAcqzInvoiceDiscountForm* form = Open(1, 0, -1, "5", "2.00");
    EXPECT_TRUE(form->DiscountPercentCheckBox->GetChecked());
    EXPECT_EQ(form->PercentEdit->GetText(), "5");
    EXPECT_TRUE(form->DiscountAmountCheckBox->GetChecked());
    // Loaded as 2.00 and read back through the edit as 2.
    EXPECT_EQ(EditAmount(form->DiscountAmountEdit).ToString(), "2");
    EXPECT_TRUE(form->IsSAPEnabled());
    EXPECT_EQ(form->DiscountSAPCombo->GetItems().ToVector(),
              (std::vector<std::string>{"PAY-STD Standard payment", "PAY-PRE Prepayment"}));
    // No code yet: the institution's default.
    EXPECT_EQ(form->GetResultSAPCode(), 1);
    form->DiscountSAPCombo->SetItemIndex(1);
    // The test calls the handler itself, as it is what copies the chosen item's id into the
    // result: index 1 gives code 2.
    form->DiscountSAPCombo->OnChange(form->DiscountSAPCombo);
    EXPECT_EQ(form->GetResultSAPCode(), 2);
    EXPECT_TRUE(form->PostButton->GetEnabled());
    ui::TComponent::Free(form);

    // Institution 2 has SAP codes off; the view mode cannot post.
    form = Open(2, 1, 3);
    EXPECT_FALSE(form->IsSAPEnabled());
    EXPECT_FALSE(form->DiscountPercentCheckBox->GetChecked());
    EXPECT_FALSE(form->PercentEdit->GetEnabled());
    EXPECT_FALSE(form->DiscountAmountEdit->GetEnabled());
    // With SAP codes off, the code passed in comes through unchanged and no default is looked up.
    EXPECT_EQ(form->GetResultSAPCode(), 3);
    EXPECT_FALSE(form->PostButton->GetEnabled());
    ui::TComponent::Free(form);
}

TEST_F(InvoiceDiscountFormTest, OnlyAnInvoiceWindowMayOpenIt)
{
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid calling window.");
    // The application object is a component but no invoice window, so the cast in Create fails.
    EXPECT_EQ(TAcqzInvoiceDiscountForm::Create(&ui::Application()), nullptr);
    // The refusal must show exactly one message.
    EXPECT_EQ(ui::testing::Responder().Messages().size(), 1u);
}

}  // namespace
}  // namespace halvex
