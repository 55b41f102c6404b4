// Shows the cell editing demonstration window on a real X server, with the
// grid's choice editor open, and writes a PNG of it. Runs under xvfb-run;
// skips when no display can be had.

#include <cstdlib>

#include <gtest/gtest.h>

#include "components/demo/cells_demo.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

TEST(CellsDemoScreenshot, ShowsEveryCellKindAndTheTreeAsARealWindow) {
    HALVEX_REQUIRE_REAL_DISPLAY();
    auto* form = ui::Create<TCellsDemoForm>(&ui::Application());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // A value in every cell, and the check cell's editor open.
    form->EditGrid->SetFocus();
    form->EditGrid->SetCol(TCellsDemoForm::PaidCol);
    form->EditGrid->SetEditorMode(true);
    ui::testing::WaitUntil([form] { return form->EditGrid->GetEditorMode(); });
    ui::testing::WaitUntil([] { return false; }, 500);   // let the window settle
    ui::TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 600);
    ASSERT_GE(shot.GetHeight(), 300);
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
