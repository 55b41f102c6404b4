/*
 * Drives the grid demonstration form by sending keys and mouse events to its controls and checks
 * focus, position and stored values. The fixture shows a new form for each test and processes
 * pending events first, so focus has settled before the first key. EditGrid covers editing and Tab
 * order, with one shared editor reached through EditCell; LongGrid covers scrolling, measured row
 * heights and sorting by title. Keys go to the grid while no editor is open and to the editor once
 * it is.
 */
#include "components/demo/grid_demo.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"

namespace halvex::demo {
namespace {

using namespace ui;
using namespace ui::testing;

class GridDemoTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TGridDemoForm>(&Application());
        form->Show();
        ProcessEvents();
    }
    TGridDemoForm* form = nullptr;
};

TEST_F(GridDemoTest, OpensOnTheEditableGridsFirstCell) {
    EXPECT_TRUE(form->EditGrid->Focused());
    EXPECT_EQ(form->EditGrid->GetCol(), 1);
    EXPECT_EQ(form->EditGrid->GetRow(), 1);
    // The extra row is the title row, number 0, so data rows run from 1 to LongRowCount.
    EXPECT_EQ(form->LongGrid->GetRowCount(), TGridDemoForm::LongRowCount + 1);
    // Rows with a note on view are as tall as their text; the others keep the default.
    EXPECT_GT(form->LongGrid->GetRowHeights(2), form->LongGrid->GetDefaultRowHeight());
    EXPECT_EQ(form->LongGrid->GetRowHeights(1), form->LongGrid->GetDefaultRowHeight());
}

TEST_F(GridDemoTest, EditsByEnterTypingAndF2) {
    TEdit* editor = form->EditCell->Link()->Edit();
    PressKey(form->EditGrid, vk::Return);
    ASSERT_TRUE(form->EditGrid->GetEditorMode());
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->GetText(), "31000001");
    PressKey(editor, vk::Return);
    EXPECT_FALSE(form->EditGrid->GetEditorMode());
    EXPECT_TRUE(form->EditGrid->Focused());

    PressKey(form->EditGrid, vk::Right);
    // Typing opens the editor with the typed character in place of the old text, unlike Return and
    // F2, which keep it.
    Type(form->EditGrid, "7");
    EXPECT_EQ(editor->GetText(), "7");
    PressKey(editor, vk::Down);   // moving on writes the value back
    EXPECT_EQ(form->EditValue(2, 1), "7");
    EXPECT_EQ(form->EditGrid->GetRow(), 2);

    PressKey(form->EditGrid, vk::F2);
    EXPECT_TRUE(form->EditGrid->GetEditorMode());
    form->EditGrid->SetEditorMode(true);   // loaded again while it has the focus
    EXPECT_TRUE(editor->Focused());
    Type(editor, "9");
    PressKey(editor, vk::Return);
    // The old 2 with the typed 9 behind it. Had F2 or the second load selected the text, only 9
    // would be left.
    EXPECT_EQ(form->EditValue(2, 2), "29");
}

// Positions run as column, row: three Tabs go from 1, 1 over 2, 1 and 1, 2 to 2, 2, the last
// editable cell. The fourth leaves the grid and puts its position back to the first cell.
TEST_F(GridDemoTest, TabLeavesTheGridForTheButtonAndShiftTabReturns) {
    PressKey(form->EditGrid, vk::Tab);
    PressKey(form->EditGrid, vk::Tab);
    PressKey(form->EditGrid, vk::Tab);
    EXPECT_EQ(form->EditGrid->GetRow(), 2);
    EXPECT_EQ(form->EditGrid->GetCol(), 2);
    PressKey(form->EditGrid, vk::Tab);
    EXPECT_TRUE(form->CloseButton->Focused());
    EXPECT_EQ(form->EditGrid->GetRow(), 1);
    EXPECT_EQ(form->EditGrid->GetCol(), 1);
    PressKey(form->CloseButton, vk::Tab, ssShift);
    EXPECT_TRUE(form->EditGrid->Focused());
}

// The editor has the focus while its form is destroyed. Events are processed afterwards so that
// any still queued for the freed controls would show up here; finishing without a crash is the
// result.
TEST_F(GridDemoTest, ClosesWithTheEditorOpen) {
    PressKey(form->EditGrid, vk::F2);
    ASSERT_TRUE(form->EditCell->Link()->Edit()->Focused());
    TComponent::Free(form);
    ProcessEvents();
}

TEST_F(GridDemoTest, LongGridMovesByPageAndToTheEnd) {
    form->LongGrid->SetFocus();
    PressKey(form->LongGrid, vk::Next);
    EXPECT_GT(form->LongGrid->GetRow(), 2);
    EXPECT_GT(form->LongGrid->GetTopRow(), 1);
    PressKey(form->LongGrid, vk::End, ssCtrl);
    EXPECT_EQ(form->LongGrid->GetRow(), TGridDemoForm::LongRowCount);
    EXPECT_EQ(form->LongGrid->GetCol(), 4);
    // Rows that came into view were measured on the way.
    int lastNote = TGridDemoForm::LongRowCount - 2;   // rows 2, 6, 10, ... hold notes
    while (lastNote % 4 != 2) --lastNote;
    // The loop steps back to the nearest row that leaves 2 when divided by 4. With 1000 rows it
    // would start at 998 and stop there at once, as 998 is 4 times 249 plus 2.
    EXPECT_GT(form->LongGrid->GetRowHeights(lastNote), form->LongGrid->GetDefaultRowHeight());
}

TEST_F(GridDemoTest, TitleClickSortsAndMarks) {
    // Row 0 of column 2 is its title. Press and release fall on the same point, a little inside
    // the corner, so they count as a click and not as a drag.
    TRect title = form->LongGrid->CellRect(2, 0);
    form->LongGrid->MouseDown(TMouseButton::mbLeft, 0, title.Left + 10, title.Top + 5);
    form->LongGrid->MouseUp(TMouseButton::mbLeft, 0, title.Left + 10, title.Top + 5);
    EXPECT_EQ(form->StatusLabel->GetCaption(), "Sorted by Author");
    EXPECT_EQ(form->LongGrid->GetColumns()[2]->GetSortMarker(), TSortMarker::smDown);
    EXPECT_EQ(form->LongGrid->GetColumns()[1]->GetSortMarker(), TSortMarker::smNone);
}

}  // namespace
}  // namespace halvex::demo
