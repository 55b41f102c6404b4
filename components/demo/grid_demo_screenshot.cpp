// Shows the grids' demonstration window on a real X server and writes a PNG
// of it. Runs under xvfb-run; skips when no display can be had.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"

#include "components/demo/grid_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace ui;

TEST(GridDemoScreenshot, ShowsAsARealWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing::StartRealDisplayApplication();
    Application();

    auto* form = Create<TGridDemoForm>(&Application());
    form->Show();
    // A selected range, a wider column and an open editor, for the look of them.
    form->LongGrid->SetSelection(TGridRect{1, 2, 2, 4});
    form->LongGrid->SetColWidths(2, 170);
    form->EditGrid->SetFocus();
    form->EditGrid->SetEditorMode(true);
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->IsShowing());

    TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 700);
    ASSERT_GE(shot.GetHeight(), 500);
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
