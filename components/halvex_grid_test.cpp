/*
 * Drives the grids the way a user does: each grid test builds a grid on a shown, focused form,
 * then sends clicks, keys or direct calls and checks values, cells, events and painted pixels. The
 * fixture supplies the form, a grid factory and a painter that renders the grid into a bitmap, so
 * colours can be read at places taken from CellRect. Cell ownership is checked with a cell kind
 * that counts its destructions. The last two tests need no form: they cover the value matrix and
 * the display texts of variants by themselves.
 */
#include "components/halvex_grid.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "components/inplace_edit.h"
#include "components/variant_matrix.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// A cell that counts how often it goes.
class TCountedCell : public TPlainEditCell {
public:
    TCountedCell(TComponent* owner, int* freed) : TPlainEditCell(owner), freed_(freed) {}
    ~TCountedCell() override { ++*freed_; }

private:
    // Points at a local of the test, so the cells must go before that local does; the test using
    // this kind frees all three of its cells before it returns.
    int* freed_;
};

class HalvexGridTest : public TUiTest {
protected:
    // The base SetUp runs first, before Application() and Create are used. The 600 by 400 form
    // leaves room for the small grids built here, so their cells lie in view.
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        form->SetColumnLayout();
        form->SetBounds(0, 0, 600, 400);
    }
    // Builds the columns inside one update, captioned C0, C1 and so on, and sets the row limit
    // once they exist. The form is shown and the grid focused before ProcessEvents, because key
    // handling and the focused look depend on the focus having arrived.
    template <class G>
    G* MakeGrid(int cols = 4, int rows = 6) {
        auto* grid = new G(form);
        form->SetColumnLayout().Add(grid, 1);
        grid->BeginUpdate();
        grid->GetColumns().Clear();
        for (int i = 0; i < cols; ++i) grid->GetColumns().Add()->SetCaption("C" + std::to_string(i));
        grid->EndUpdate();
        grid->SetRowLimit(rows);
        form->Show();
        grid->SetFocus();
        ProcessEvents();
        return grid;
    }
    // The grid painted into a bitmap of its client size.
    static TBitmap PaintOf(TAbstractHalvexGrid* grid) {
        // The bitmap has the client size, so a position from CellRect can be used in it unchanged.
        TBitmap bitmap(grid->GetClientWidth(), grid->GetClientHeight());
        grid->Paint(bitmap.GetCanvas());
        return bitmap;
    }
    // Samples the middle of the width but only two pixels below the top, where the cell's ground
    // shows rather than its text. The mask drops the high byte, so the result compares with a
    // plain RGB value.
    static TColor Centre(const TBitmap& bitmap, const TRect& r) {
        return bitmap.GetPixel((r.Left + r.Right) / 2, r.Top + 2) & 0xFFFFFF;
    }
    TForm* form = nullptr;
};

TEST_F(HalvexGridTest, PersistentRowsAddDeleteAndClear) {
    auto* grid = MakeGrid<TPersistentGrid>(3, 2);   // the title row and row 1
    // The limit goes from 2 to 3 and the values land in row 2, the answer less one. With three
    // columns the fourth value has no place and is dropped.
    int result = grid->AddRow({TVariant(1), TVariant("two"), TVariant(3.5), TVariant("dropped")});
    EXPECT_EQ(result, 3);
    // This row is row 3; its second and third columns stay empty, which the read of column 1 below
    // relies on.
    int second = grid->AddRow({TVariant("only")});
    EXPECT_EQ(second, 4);
    // A read outside the table leaves the variant as it was, so the text put in beforehand must
    // survive.
    TVariant v = "untouched";
    grid->GetValue(3, 2, v);   // outside the table
    EXPECT_EQ(v.ToString(), "untouched");
    grid->GetValue(2, 2, v);
    EXPECT_EQ(v.ToString(), "3.5");
    TVariant empty;
    grid->GetValue(1, second - 1, empty);
    EXPECT_TRUE(empty.IsEmpty());
    // No title was written to the grid's values; the text in row 0 comes from the column's
    // caption.
    TVariant title;
    grid->GetValue(1, 0, title);
    EXPECT_EQ(title.ToString(), "C1");

    // With a limit of 4 the rows are 0 to 3, so 4 and -1 both lie outside and change nothing.
    grid->DeleteRow(4);
    grid->DeleteRow(-1);
    EXPECT_EQ(grid->GetRowLimit(), 4);
    // Taking out row 2 moves the row holding "only" from 3 to 2.
    grid->DeleteRow(2);
    EXPECT_EQ(grid->GetRowLimit(), 3);
    TVariant moved;
    grid->GetValue(0, 2, moved);
    EXPECT_EQ(moved.ToString(), "only");

    grid->AddRow({TVariant("x")});
    grid->Clear();
    EXPECT_EQ(grid->GetRowLimit(), 2);   // the title row and one empty row
    TVariant cleared;
    grid->GetValue(0, 1, cleared);
    EXPECT_TRUE(cleared.IsEmpty());
}

TEST_F(HalvexGridTest, ColumnsFreeTheirCellsOnceAndForgetFreedOnes) {
    auto* grid = MakeGrid<TPersistentGrid>(3, 6);
    int freed = 0;
    auto* shared = new TCountedCell(form, &freed);
    auto* other = new TCountedCell(form, &freed);
    grid->SetCell(0, 2, shared);
    grid->SetCell(0, 4, other);
    auto& columns = grid->GetColumns();
    // After this both cells are held by columns 0 and 1, at rows 2 and 4.
    columns[1]->Assign(*columns[0]);   // the same cell objects, shared
    EXPECT_EQ(grid->GetCell(1, 2), shared);
    // The shared cell sits in row 2 of two columns, yet the counter may rise by one only; a second
    // deletion of the same object would be a double free.
    grid->DeleteRow(2);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(grid->GetCell(1, 2), nullptr);   // the sharing column let go of it too
    EXPECT_EQ(grid->GetCell(1, 3), other);     // later rows moved up in the first column only ...
    EXPECT_EQ(grid->GetCell(0, 3), other);
    // A cell freed elsewhere leaves every column that keeps it.
    auto* dflt = new TCountedCell(form, &freed);
    // Column 2 stores no cell of its own, so row 1 answers with the default cell.
    columns[2]->SetDefaultCell(dflt);
    EXPECT_EQ(grid->GetCell(2, 1), dflt);
    // These two are freed behind the grid's back. The columns must drop them from stored slots and
    // from the default cell alike.
    TComponent::Free(other);
    TComponent::Free(dflt);
    EXPECT_EQ(grid->GetCell(0, 3), nullptr);
    EXPECT_EQ(grid->GetCell(1, 3), nullptr);
    EXPECT_EQ(grid->GetCell(2, 1), nullptr);
    // Painting visits the cells in view, so a pointer left behind to a freed cell would be used
    // here.
    PaintOf(grid);
    // Nothing is left to free: the count stays at 3, one from DeleteRow and two from the direct
    // calls.
    grid->ClearCells();
    EXPECT_EQ(freed, 3);
}

TEST_F(HalvexGridTest, CellAndColumnErrors) {
    auto* grid = MakeGrid<THalvexGrid>(2, 3);
    auto* cell = new TPlainEditCell(form);
    // Answers the message of the exception, or an empty string when nothing is thrown, so a call
    // that wrongly succeeds fails the comparison as well.
    auto text = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EInvalidGridOperation& e) {
            return e.Message();
        }
        return std::string();
    };
    // Two columns and three rows make column 2 and row 3 the first positions outside.
    EXPECT_EQ(text([&] { grid->SetCell(2, 1, cell); }), "Column index is out of allowable range");
    EXPECT_EQ(text([&] { grid->SetCell(0, 3, cell); }), "Grid row is out of allowable range");
    EXPECT_EQ(text([&] { grid->GetCell(1, -1); }), "Grid row is out of allowable range");
    // Reading a cell from a column outside the range answers none, whereas storing one there
    // throws.
    EXPECT_EQ(grid->GetCell(5, 1), nullptr);
    grid->GetColumns()[0]->SetDefaultCell(cell);
    grid->SetCell(0, 1, cell);   // the default cell is stored as none
    EXPECT_EQ(grid->GetColumns()[0]->StoredCount(), 0);
}

TEST_F(HalvexGridTest, ValuesTravelThroughTheOwnersEvents) {
    auto* grid = MakeGrid<THalvexGrid>(2, 4);
    grid->SetOptions(grid->GetOptions() | goEditing);
    auto* cell = new TPlainEditCell(form);
    cell->SetGrid(grid);
    grid->GetColumns()[1]->SetDefaultCell(cell);
    // Storing none leaves the default cell in charge of row 1, so the cell can still be edited.
    grid->SetCell(1, 1, nullptr);
    std::vector<std::string> edits;
    grid->OnGetEditData = [](TObject*, int col, int row, TVariant& data) {
        data = "r" + std::to_string(row) + "c" + std::to_string(col);
    };
    grid->OnSetEditData = [&](TObject*, int col, int row, const TVariant& value) {
        edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value.ToString());
    };
    int cellEdits = 0;
    grid->OnCellEdit = [&](TObject*, int, int) { ++cellEdits; };
    // Column 0 has no cell: not selectable, so the current cell is column 1.
    grid->SetCol(0);
    EXPECT_EQ(grid->GetCol(), 1);
    PressKey(grid, vk::F2);
    ASSERT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(cell->Link()->Edit()->GetText(), "r1c1");
    // The new text reaches OnSetEditData at once, before the editor closes.
    cell->Link()->Edit()->SetText("typed");   // every change is written back
    // Return closes the editor, and closing writes the value to its cell once more. That is why
    // the last entry is checked as well as the first.
    PressKey(cell->Link()->Edit(), vk::Return);
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(cellEdits, 1);
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.front(), "1,1=typed");
    EXPECT_EQ(edits.back(), "1,1=typed");
}

TEST_F(HalvexGridTest, ClicksMoveToACellAndOpenTheEditorOnTheCurrentOne) {
    auto* grid = MakeGrid<TPersistentGrid>(3, 5);
    grid->SetOptions(grid->GetOptions() | goEditing);
    auto* cell = new TPlainEditCell(form);
    cell->SetGrid(grid);
    for (int c = 1; c < 3; ++c) grid->GetColumns()[c]->SetDefaultCell(cell);
    grid->SetValue(2, 3, TVariant("B-17"));
    std::vector<std::pair<int, int>> clicks;
    grid->OnCellClick = [&](TObject*, int col, int row) { clicks.emplace_back(col, row); };
    // The first click lands on a cell that is not current and only moves there. The second finds
    // it current and opens the editor with the stored value.
    TRect r = grid->CellRect(2, 3);
    ClickAt(grid, r.Left + 5, r.Top + 5);
    EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), (TGridCoord{2, 3}));
    EXPECT_FALSE(grid->GetEditorMode());
    ClickAt(grid, r.Left + 5, r.Top + 5);
    EXPECT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(cell->Link()->Edit()->GetText(), "B-17");
    // Both clicks are reported, the one that moved and the one that started editing.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 3}, {2, 3}}));
    // A fixed column without cells is never made current.
    TRect fixed = grid->CellRect(0, 2);
    ClickAt(grid, fixed.Left + 5, fixed.Top + 5);
    EXPECT_EQ(grid->GetCol(), 2);
}

TEST_F(HalvexGridTest, OnlyTheFocusedCellIsHighlighted) {
    auto* grid = MakeGrid<TPersistentGrid>(4, 6);
    auto* cell = new TPlainEditCell(form);
    const TColor white = RGBColor(255, 255, 255), red = RGBColor(255, 0, 0);
    cell->SetGrid(grid);
    cell->SetColor(white);
    cell->SetHighlightColor(red);
    for (int c = 1; c < 4; ++c) grid->GetColumns()[c]->SetDefaultCell(cell);
    grid->SetFixedCols(1);
    // Shift keeps the anchor at (1, 1) while the current cell goes to (2, 2), which gives a
    // selection of two by two cells.
    PressKey(grid, vk::Right, ssShift);
    PressKey(grid, vk::Down, ssShift);
    ASSERT_EQ(grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
    TBitmap shot = PaintOf(grid);
    EXPECT_EQ(Centre(shot, grid->CellRect(2, 2)), red);     // current: selected and focused
    EXPECT_EQ(Centre(shot, grid->CellRect(1, 1)), white);   // selected only
    EXPECT_EQ(Centre(shot, grid->CellRect(3, 3)), white);
}

TEST_F(HalvexGridTest, RowSelectHighlightsTheFirstCellAndFramesTheRow) {
    auto* grid = MakeGrid<TPersistentGrid>(4, 6);
    auto* cell = new TPlainEditCell(form);
    const TColor white = RGBColor(255, 255, 255), red = RGBColor(255, 0, 0);
    cell->SetGrid(grid);
    cell->SetColor(white);
    cell->SetHighlightColor(red);
    for (int c = 0; c < 4; ++c) grid->GetColumns()[c]->SetDefaultCell(cell);
    // Row selection puts the current cell in the first scrolling column and the anchor in the
    // last, so Down from row 1 selects columns 1 to 3 of row 2.
    grid->SetOptions(grid->GetOptions() | goRowSelect);
    PressKey(grid, vk::Down);
    ASSERT_EQ(grid->GetSelection(), (TGridRect{1, 2, 3, 2}));
    TBitmap shot = PaintOf(grid);
    EXPECT_EQ(Centre(shot, grid->CellRect(1, 2)), red);
    EXPECT_EQ(Centre(shot, grid->CellRect(2, 2)), white);
    // The dotted focus frame along the row's top edge, over the later cells too.
    TRect r = grid->CellRect(3, 2);
    // A dotted line leaves gaps, so the count only has to pass a small threshold. The same scan
    // over the unselected row below must find no black at all.
    int dark = 0;
    for (int x = r.Left; x < r.Right; ++x) dark += (shot.GetPixel(x, r.Top) & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 5);
    TRect other = grid->CellRect(3, 3);
    dark = 0;
    for (int x = other.Left; x < other.Right; ++x) dark += (shot.GetPixel(x, other.Top) & 0xFFFFFF) == 0;
    EXPECT_EQ(dark, 0);
}

TEST_F(HalvexGridTest, TitlesShowCaptionsAndSortMarkers) {
    auto* grid = MakeGrid<TPersistentGrid>(2, 3);
    grid->GetColumns()[1]->SetSortMarker(TSortMarker::smDown);
    TBitmap shot = PaintOf(grid);
    TRect title = grid->CellRect(1, 0);
    // The marker is 10 wide, ends 2 pixels before the title's right edge and is centred for a
    // height of 9: a title from 0 to 24 gives y = 15 / 2 = 7.
    int x = title.Right - 10 - 2, y = (title.Top + title.Bottom - 9) / 2;
    // The down marker's top edge is grey, its tip between the sides.
    EXPECT_EQ(shot.GetPixel(x + 3, y + 1) & 0xFFFFFF, RGBColor(128, 128, 128));
    const TImageList& images = grid->GetSortImages();
    ASSERT_EQ(images.GetCount(), 2);
    EXPECT_EQ(images.GetWidth(), 10);
    EXPECT_EQ(images.GetBitmap(0).GetPixel(0, 0) & 0xFFFFFF, clFuchsia);
    EXPECT_EQ(images.GetBitmap(1).GetPixel(4, 7) & 0xFFFFFF, clWhite);   // the up marker's bottom edge
}

TEST_F(HalvexGridTest, TitleButtonPressAndClick) {
    auto* grid = MakeGrid<TPersistentGrid>(3, 3);
    grid->GetColumns()[1]->SetTitleButton(true);
    std::vector<THalvexColumn*> clicks;
    grid->OnTitleClick = [&](TObject*, THalvexColumn* column) { clicks.push_back(column); };
    TRect title = grid->CellRect(1, 0), away = grid->CellRect(2, 2);
    // The mouse methods are called directly, so the pressed look can be checked between press and
    // release.
    grid->MouseDown(TMouseButton::mbLeft, 0, title.Left + 10, title.Top + 5);
    EXPECT_TRUE(grid->GetTitlePressed());
    // Leaving the title lifts the pressed look but not the press itself: coming back with the
    // button still down shows it pressed again.
    grid->MouseMove(ssLeft, away.Left + 5, away.Top + 5);
    EXPECT_FALSE(grid->GetTitlePressed());
    grid->MouseMove(ssLeft, title.Left + 12, title.Top + 5);
    EXPECT_TRUE(grid->GetTitlePressed());
    grid->MouseUp(TMouseButton::mbLeft, 0, title.Left + 12, title.Top + 5);
    EXPECT_FALSE(grid->GetTitlePressed());
    // The second press ends over another cell and must not count, so the list holds the first
    // click alone.
    grid->MouseDown(TMouseButton::mbLeft, 0, title.Left + 10, title.Top + 5);
    grid->MouseUp(TMouseButton::mbLeft, 0, away.Left + 5, away.Top + 5);   // released elsewhere
    EXPECT_EQ(clicks, (std::vector<THalvexColumn*>{grid->GetColumns()[1]}));
}

TEST_F(HalvexGridTest, ColumnWidthsFollowTheGridAndBack) {
    auto* grid = MakeGrid<TPersistentGrid>(3, 3);
    // The width goes from column to grid here, and from grid to column with SetColWidths below.
    grid->GetColumns()[2]->SetWidth(120);
    EXPECT_EQ(grid->GetColWidths(2), 120);
    grid->SetColWidths(1, 90);
    EXPECT_EQ(grid->GetColumns()[1]->GetWidth(), 90);
    grid->MoveColumn(1, 2);   // the column item moves with it
    EXPECT_EQ(grid->GetColumns()[2]->GetCaption(), "C1");
    EXPECT_EQ(grid->GetColumns()[2]->GetWidth(), 90);
}

TEST_F(HalvexGridTest, LinkSettingsAreReadAtEveryCall) {
    // The process id keeps test runs going on side by side out of each other's settings.
    std::string dir = ::testing::TempDir() + "halvex_grid_settings-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Set before the first read, so the empty directory is what is read and the defaults show.
    setenv("HALVEX_CONFIG_DIR", dir.c_str(), 1);
    EXPECT_EQ(THalvexCell::GetHyperlinkColor(), clBlue);
    EXPECT_TRUE(THalvexCell::GetHyperlinkUnderline());
    {
        // The block ends the writer's life before the settings are read again.
        TControlRegistryInterface settings;
        settings.WriteInteger("HyperlinkColor", 0x00FF00);
        settings.WriteBool("HyperlinkUnderline", false);
    }
    EXPECT_EQ(THalvexCell::GetHyperlinkColor(), TColor(0x00FF00));
    EXPECT_FALSE(THalvexCell::GetHyperlinkUnderline());
    // The environment belongs to the whole process; left set, it would lead later tests to a
    // deleted directory.
    unsetenv("HALVEX_CONFIG_DIR");
    std::filesystem::remove_all(dir);
}

TEST(VariantMatrixTest, GrowsShrinksAndIgnoresOutsidePositions) {
    TVariantMatrix m;
    m.SetRowCount(4);   // no columns yet: rows are counted all the same
    EXPECT_EQ(m.AddColumn(), 1);
    EXPECT_EQ(m.AddColumn(), 2);
    TVariant v;
    // Row 3 exists in columns added after the rows were counted, and holds an empty value.
    m.GetValue(1, 3, v);
    EXPECT_TRUE(v.IsEmpty());
    m.SetRowCount(5);
    // Each row holds its own number, so the reads below tell which row ended up where.
    for (int r = 0; r < 5; ++r) m.SetValue(0, r, TVariant(r));
    m.SetRowCount(3);
    EXPECT_EQ(m.GetRowCount(), 3);
    // Row 3 went when the count fell to 3, so this read must leave the variant alone.
    TVariant kept = "kept";
    m.GetValue(0, 3, kept);
    EXPECT_EQ(kept.ToString(), "kept");
    m.GetValue(0, 2, kept);
    EXPECT_EQ(kept.AsInteger(), 2);
    m.SetValue(5, 0, TVariant(9));   // ignored
    // Row 2 is the last one; once it is gone the same call lies outside and is ignored. Deleting
    // row 0 then brings the value 1 up to row 0.
    m.DeleteRow(2);
    EXPECT_EQ(m.GetRowCount(), 2);
    m.DeleteRow(2);
    EXPECT_EQ(m.GetRowCount(), 2);
    m.DeleteRow(0);
    m.GetValue(0, 0, v);
    EXPECT_EQ(v.AsInteger(), 1);
    m.SetColCount(1);
    EXPECT_EQ(m.GetColCount(), 1);
    m.Clear();
    EXPECT_EQ(m.GetColCount(), 0);
    EXPECT_EQ(m.GetRowCount(), 0);
}

TEST(VariantTest, DisplayTexts) {
    // Currency counts ten-thousandths: 125000 shows as 12.5 and -5 as -0.0005. A date shows
    // without its time of day, here the added 0.75.
    struct Case {
        TVariant value;
        const char* text;
    } cases[] = {
        {TVariant(), ""},
        {TVariant::Null(), ""},
        {TVariant(42), "42"},
        {TVariant(std::int64_t(-9000000000)), "-9000000000"},
        {TVariant(2.5), "2.5"},
        {TVariant(0.1), "0.1"},
        {TVariant::Currency(125000), "12.5"},
        {TVariant::Currency(-5), "-0.0005"},
        {TVariant::Date(EncodeDate(2024, 3, 9) + 0.75), "3/9/2024"},
        {TVariant(true), "True"},
        {TVariant(false), "False"},
        {TVariant("Åsa"), "Åsa"},
        {TVariant(static_cast<TObject*>(nullptr)), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.text;
    EXPECT_THROW(TVariant("x").AsInteger(), EVariantError);
    // Answers the scaled whole number, not 12.5.
    EXPECT_EQ(TVariant::Currency(125000).AsCurrency(), 125000);
}

}  // namespace
}  // namespace halvex
