// Shows the lists demonstration window on a real X server and writes a PNG
// of it. Runs under xvfb-run; skips when no display can be had.

#include <cstdlib>

#include <gtest/gtest.h>

#include "components/demo/lists_demo.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

using namespace halvex::ui;

TEST(ListsScreenshotTest, DemoShowsAsARealWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing::StartApplication();

    auto* form = Create<TListsDemoForm>(&Application());
    form->SetBounds(40, 40, 640, 520);
    form->Show();
    testing::Type(form->VendorCombo, "abd");
    form->HeadingsList->SetItemIndex(2);
    form->LoansList->SetItemIndex(0);
    form->LocationCombo->SetCurrentIntegerValue(7);
    form->LocationLabel->SetCaption(form->LocationCombo->GetText());
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->IsShowing());

    TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 600);
    ASSERT_GE(shot.GetHeight(), 480);
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
