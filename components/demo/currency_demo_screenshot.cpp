// Shows the currency demonstration window on a real X server and writes a
// PNG of it. Runs under xvfb-run; skips when no display can be had.

#include <cstdlib>

#include <gtest/gtest.h>

#include "components/demo/currency_demo.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

TEST(CurrencyDemoScreenshot, ShowsEveryControlAsARealWindow)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ui::Application();
    auto* form = ui::Create<TCurrencyDemoForm>(&ui::Application());
    form->SetBounds(40, 40, 420, 360);
    form->Show();
    form->AmountEdit->SetValue(123450000);
    form->QuantityEdit->SetValue(TDecimalAmount{3, 0});
    form->DiscountEdit->SetValue(TDecimalAmount{125, 1});
    form->BarcodeEdit->SetText("39000012301");
    form->CurrencyList->SetCurrencyCode("USD");
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->IsShowing());
    ui::TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 300);
    ASSERT_GE(shot.GetHeight(), 250);
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
