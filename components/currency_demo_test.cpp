// The demonstration window headless: its main path by keys from the focus
// it opens with.

#include "components/demo/currency_demo.h"

#include <gtest/gtest.h>

#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

using namespace ui;
using namespace ui::testing;

class CurrencyDemoTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetCurrencyLocale(TCurrencyLocale{});
        Form = Create<TCurrencyDemoForm>(&Application());
        Form->Show();
        ProcessEvents();
        // The edit opens with the focus; entering it as the window maps is
        // the window layer's part, here it is entered from the next control.
        Form->QuantityEdit->SetFocus();
        Form->AmountEdit->SetFocus();
        ProcessEvents();
    }
    TCurrencyDemoForm* Form = nullptr;
};

TEST_F(CurrencyDemoTest, AmountsQuantitiesAndPercentagesByKeys)
{
    ASSERT_TRUE(Form->AmountEdit->Focused());
    EXPECT_EQ(Form->AmountEdit->GetText(), "0,00 €");
    // Entering selected the whole text, so the first digit replaces it.
    Type(Form->AmountEdit, "12,5");
    PressKey(Form->AmountEdit, vk::Tab);
    EXPECT_EQ(Form->AmountEdit->GetText(), "12,50 €");
    EXPECT_EQ(Form->AmountLabel->GetCaption(), "12,50 €");
    ASSERT_TRUE(Form->QuantityEdit->Focused());
    PressKey(Form->QuantityEdit, vk::Tab, ssShift);
    ASSERT_TRUE(Form->AmountEdit->Focused());
    Type(Form->AmountEdit, "9");
    // The amount follows each key, before the edit is left.
    EXPECT_EQ(Form->AmountEdit->GetValue(), 90000);
    // Escape brings back the amount held on entry, not zero.
    PressKey(Form->AmountEdit, vk::Escape);
    EXPECT_EQ(Form->AmountEdit->GetText(), "12,50 €");
    PressKey(Form->AmountEdit, vk::Tab);
    Type(Form->QuantityEdit, "123456789");
    // Seven integer digits fit; the 8 and the 9 are refused.
    EXPECT_EQ(Form->QuantityEdit->GetText(), "1234567.00");
    PressKey(Form->QuantityEdit, vk::Tab);
    Type(Form->DiscountEdit, "150");
    // The third integer digit is refused, so 150 ends as 15.
    EXPECT_EQ(Form->DiscountEdit->GetText(), "15.00");
    PressKey(Form->DiscountEdit, vk::Tab);
    // The sign is missing while typing and comes back on leaving.
    EXPECT_EQ(Form->DiscountEdit->GetText(), "15.00 %");
    ASSERT_TRUE(Form->BarcodeEdit->Focused());
    Type(Form->BarcodeEdit, "39x01");
    // The letter is dropped and the digits around it stay.
    EXPECT_EQ(Form->BarcodeEdit->GetText(), "3901");
}

TEST_F(CurrencyDemoTest, ThePickerAndTheButtonSwitchTheCurrency)
{
    Form->AmountEdit->SetValue(125000);
    // The expected choice must be set before the click that opens the menu. The entry is
    // description, tab, code.
    Responder().ExpectPopup("Swedish krona\tSEK");
    Click(Form->AmountEdit->GetButton());
    // The amount is not converted, just laid out in the new currency.
    EXPECT_EQ(Form->AmountEdit->GetText(), "12,50 kr");
    Form->AmountEdit->MouseMove(0, 1, 1);
    // Moving the mouse works out the hint afresh, in the default currency.
    EXPECT_EQ(Form->AmountEdit->GetHint(), "Home Currency Value: 1,10 € EUR");
    // The edit's choice leaves the combo box at its own currency.
    EXPECT_EQ(Form->CurrencyCombo->GetCurrencyCode(), "EUR");
    EXPECT_EQ(Form->CurrencyList->GetItems().GetCount(), 3);
}

}  // namespace
}  // namespace halvex::demo
