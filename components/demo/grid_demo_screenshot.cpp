// Shows the grids' demonstration window on a real X server and writes a PNG
// of it. Runs under Xvfb (cmake/run_on_xvfb.sh); skips when no display can be had.

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/ui_testing.h"

#include "components/demo/grid_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace ui;

TEST(GridDemoScreenshot, ShowsAsARealWindow) {
    HALVEX_REQUIRE_REAL_DISPLAY();
    // Nobody answers a box on the X server: one that comes up fails the test
    // at once instead of holding it until the run's time limit.
    SetModalResponder(&testing::Responder());
    struct TRestore {
        ~TRestore() { SetModalResponder(nullptr); }
    } restore;

    auto* form = Create<TGridDemoForm>(&Application());
    ASSERT_TRUE(testing::ShowAndWait(*form));
    // A selected range, a wider column and an open editor, for the look of them.
    form->LongGrid->SetSelection(TGridRect{1, 2, 2, 4});
    form->LongGrid->SetColWidths(2, 170);
    form->EditGrid->SetFocus();
    form->EditGrid->SetEditorMode(true);
    ASSERT_TRUE(testing::WaitUntil(
        [form] { return form->EditGrid->GetEditorMode() && form->EditCell->Link()->Edit()->Focused(); }));
    ASSERT_TRUE(form->IsShowing());

    // The grab paints the window itself: it needs no paint of the screen first.
    TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 700);
    ASSERT_GE(shot.GetHeight(), 500);
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
