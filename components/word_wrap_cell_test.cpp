/*
 * Checks how wrapping cells drive the row heights of a grid with three columns of 200 pixels. The
 * tests place cells with MakeCell, set values and compare the row height with Needed, which
 * repeats the cell's measurement independently. Most expectations come before any explicit paint,
 * since setting a value, a width or WordWrap should already settle the row.
 */
#include "components/word_wrap_cell.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

const char* const LongText =
    "The catalogue record lists every edition of the work, with the publisher, the place and the year of each, "
    "and the notes that the cataloguers added over the years.";

class WordWrapCellTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        grid = new TPersistentGrid(form);
        form->SetColumnLayout().Add(grid, 1);
        form->SetBounds(0, 0, 700, 500);
        grid->BeginUpdate();
        grid->GetColumns().Clear();
        for (int i = 0; i < 3; ++i) grid->GetColumns().Add()->SetWidth(200);
        grid->EndUpdate();
        grid->SetRowLimit(4);
        form->Show();
        ProcessEvents();
    }
    TWordWrapCell* MakeCell(int col, int row, bool wrap = true) {
        auto* cell = new TWordWrapCell(form);
        // Set before the cell joins the grid, so the row is first measured with the final setting.
        cell->SetWordWrap(wrap);
        grid->SetCell(col, row, cell);
        return cell;
    }
    // The height the text needs at a width, measured as the cell does.
    int Needed(const std::string& text, int width) {
        // One pixel is enough because CalcRect draws nothing. The default font has to match the
        // one the grid measures with, or the exact comparisons fail.
        TBitmap bitmap(1, 1);
        bitmap.GetCanvas().SetFont(TFont{});
        TRect r = Rect(0, 0, width, 0);
        return bitmap.GetCanvas().DrawText(text, r, dt::CalcRect | dt::WordBreak | dt::NoPrefix);
    }
    TForm* form = nullptr;
    TPersistentGrid* grid = nullptr;
};

TEST_F(WordWrapCellTest, OneLineKeepsTheDefaultHeight) {
    MakeCell(1, 1);
    grid->SetValue(1, 1, TVariant("Short"));
    EXPECT_EQ(grid->GetRowHeights(1), grid->GetDefaultRowHeight());
}

TEST_F(WordWrapCellTest, LongTextGetsExactlyItsHeightAndFollowsTheWidth) {
    MakeCell(1, 1);
    grid->SetValue(1, 1, TVariant(LongText));
    int needed = Needed(LongText, 200);
    // Makes sure the text really wraps past the default height; otherwise the next check would
    // prove nothing.
    ASSERT_GT(needed, grid->GetDefaultRowHeight());
    EXPECT_EQ(grid->GetRowHeights(1), needed);   // set before any paint
    grid->GetColumns()[1]->SetWidth(320);
    int wider = Needed(LongText, 320);
    ASSERT_GT(wider, grid->GetDefaultRowHeight());
    // The wider column must need fewer lines, so that the following check shows the row shrinking.
    ASSERT_LT(wider, needed);
    EXPECT_EQ(grid->GetRowHeights(1), wider);
    // Once the text fits the default height the row stays as it was.
    grid->GetColumns()[1]->SetWidth(2000);
    EXPECT_EQ(grid->GetRowHeights(1), wider);
    // The row below has no wrapping cell and must not be affected.
    EXPECT_EQ(grid->GetRowHeights(2), grid->GetDefaultRowHeight());
}

TEST_F(WordWrapCellTest, TwoWrappingCellsSettleOnTheTaller) {
    MakeCell(0, 2);
    MakeCell(2, 2);
    // The text is plain ASCII, so cutting at 70 bytes cannot split a character.
    std::string shorter = std::string(LongText).substr(0, 70);
    grid->SetValue(0, 2, TVariant(LongText));
    // The shorter text comes second on purpose: measuring it must not shrink the row the longer
    // one has set.
    grid->SetValue(2, 2, TVariant(shorter));
    int tall = Needed(LongText, 200);
    ASSERT_GT(tall, Needed(shorter, 200));
    EXPECT_EQ(grid->GetRowHeights(2), tall);
    // Painting changes nothing: the row is settled.
    TBitmap bitmap(grid->GetClientWidth(), grid->GetClientHeight());
    grid->Paint(bitmap.GetCanvas());
    grid->Paint(bitmap.GetCanvas());
    EXPECT_EQ(grid->GetRowHeights(2), tall);
}

TEST_F(WordWrapCellTest, WithoutWordWrapTheRowKeepsItsHeight) {
    auto* cell = MakeCell(1, 1, false);
    grid->SetValue(1, 1, TVariant(LongText));
    EXPECT_EQ(grid->GetRowHeights(1), grid->GetDefaultRowHeight());
    EXPECT_EQ(cell->GetEditLink(), nullptr);
    // The cell ignores the new type and goes on reporting a string.
    cell->SetDataType(TEditDataType::edInteger);
    EXPECT_EQ(cell->GetDataType(), TEditDataType::edString);
    cell->SetWordWrap(true);   // switching it on measures at once
    EXPECT_EQ(grid->GetRowHeights(1), Needed(LongText, 200));
}

}  // namespace
}  // namespace halvex
