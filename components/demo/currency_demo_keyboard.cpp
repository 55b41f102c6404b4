// The currency demonstration window by keyboard alone on a real X display:
// real key events from the focus the window opens with (the amount), a paste
// into the digits-only edit, and the currency switched from the edit's button.

#include <gtest/gtest.h>

#include "components/demo/currency_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace ui::testing;

TEST(CurrencyDemoKeyboard, AmountsQuantitiesAndPercentagesByKeys)
{
    HALVEX_REQUIRE_REAL_DISPLAY();
    auto* form = ui::Create<TCurrencyDemoForm>(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Currency Demo")
        .ExpectFocus("AmountEdit")
        .Type("12,5")
        .Keys("Tab")
        .ExpectFocus("QuantityEdit")
        .WaitFor("the laid-out amount", [form] { return form->AmountEdit->GetText() == "12,50 €"; })
        .Keys("shift+Tab")
        .ExpectFocus("AmountEdit")
        .Type("9")
        .WaitFor("the typed amount", [form] { return form->AmountEdit->GetValue() == 90000; })
        .Keys("Escape")
        .WaitFor("the amount from before", [form] { return form->AmountEdit->GetText() == "12,50 €"; })
        .Keys("Tab")
        .ExpectFocus("QuantityEdit")
        .Type("123456789")
        .WaitFor("seven integer digits", [form] { return form->QuantityEdit->GetText() == "1234567.00"; })
        .Keys("Tab")
        .ExpectFocus("DiscountEdit")
        .Type("150")
        .WaitFor("at most 100 %", [form] { return form->DiscountEdit->GetText() == "15.00"; })
        .Keys("Tab")
        .ExpectFocus("BarcodeEdit")
        .WaitFor("the percent sign", [form] { return form->DiscountEdit->GetText() == "15.00 %"; })
        .Type("39x01")
        .WaitFor("digits only", [form] { return form->BarcodeEdit->GetText() == "3901"; })
        .Do([] { ui::SetClipboardText("12x-34"); })
        .Keys("ctrl+v")
        .WaitFor("the paste keeps its digits only", [form] { return form->BarcodeEdit->GetText() == "39011234"; })
        .Click(form->AmountEdit->GetButton())
        .WaitFor("the currency menu is open", [] { return PopupMenuOpen(); })
        .Keys("Down Down Down Return")
        .WaitFor("the amount in kronor", [form] {
            return !PopupMenuOpen() && form->AmountEdit->GetCurrencyCode() == "SEK" &&
                   form->AmountEdit->GetText() == "12,50 kr";
        })
        .MoveMouse(form->AmountEdit, 4, 4)
        .WaitFor("the home-currency hint",
                 [form] { return form->AmountEdit->GetHint() == "Home Currency Value: 1,10 € EUR"; });
    script.Start();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    // The label follows the edit into its new currency.
    EXPECT_EQ(form->AmountLabel->GetCaption(), "12,50 kr");
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
