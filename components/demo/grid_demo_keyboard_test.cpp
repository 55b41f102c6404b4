// The grids' demonstration window walked by keyboard alone, with real key
// events on a real X display, from the editable grid's first cell.

#include <gtest/gtest.h>

#include "components/demo/grid_demo.h"
#include "platform/ui/real_display.h"

namespace halvex::demo {
namespace {

using namespace ui;
using namespace ui::testing;

TEST(GridDemoKeyboard, WalksEditsAndMovesByKeys) {
    HALVEX_REQUIRE_REAL_DISPLAY();
    auto* form = Create<TGridDemoForm>(&Application());
    ASSERT_TRUE(ShowAndWait(*form));
    TGridDemoForm& f = *form;
    auto cell = [&f](int col, int row) {
        return [&f, col, row] { return f.EditGrid->GetCol() == col && f.EditGrid->GetRow() == row; };
    };

    TKeyScript script;
    script.WaitForWindow("Grid Demonstration")
        .ExpectFocus("EditGrid")
        .WaitFor("first editable cell", cell(1, 1))
        // Tab walks the editable cells, then into the button.
        .Keys("Tab").WaitFor("barcode 1 to copies 1", cell(2, 1))
        .Keys("Tab").WaitFor("next row", cell(1, 2))
        .Keys("Tab").WaitFor("last cell", cell(2, 2))
        .Keys("Tab").ExpectFocus("CloseButton")
        .WaitFor("current cell back on the first", cell(1, 1))
        .Keys("shift+Tab").ExpectFocus("EditGrid")
        // Enter opens the editor and closes it again.
        .Keys("Return")
        .WaitFor("editor open", [&f] { return f.EditGrid->GetEditorMode(); })
        .Keys("Return")
        .WaitFor("editor closed", [&f] { return !f.EditGrid->GetEditorMode(); })
        .ExpectFocus("EditGrid")
        // A typed character starts an edit holding it.
        .Type("7")
        .WaitFor("edit holding 7", [&f] {
            return f.EditGrid->GetEditorMode() && f.EditCell->Link()->Edit()->GetText() == "7";
        })
        .Keys("Return")
        .WaitFor("7 written back", [&f] { return f.EditValue(1, 1) == "7"; })
        // Shift+Tab from the first cell leaves for the long grid.
        .Keys("shift+Tab").ExpectFocus("LongGrid")
        .Keys("Next")
        .WaitFor("a page down", [&f] { return f.LongGrid->GetRow() > 2 && f.LongGrid->GetTopRow() > 1; })
        .Keys("ctrl+End")
        .WaitFor("the last row", [&f] { return f.LongGrid->GetRow() == TGridDemoForm::LongRowCount; });
    script.Start();
    script.Finish();
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::demo
