/*
 * Drives a small concrete grid inside a shown form with keys, mouse calls and advanced time, then
 * reads back current cell, anchor, selection, view and sizes. The grid and its link write into one
 * shared log, so the editor tests can compare the exact order in which the engine asks for a link,
 * loads it, shows it, hides it and writes its value back. Cell values live in a map in the test
 * grid, and a plain edit control serves as the in-place editor of whatever cell is current. The
 * tests at the end check the sparse list on its own, without form or grid.
 */
#include "components/halvex_grids.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/sparse_list.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Log = std::vector<std::string>;

// A link that writes down every call the grid makes.
class TRecordingLink : public TInplaceEditLink {
public:
    // Keeps a reference to the grid's log, so entries of the link and of the grid's own overrides
    // fall into one sequence.
    TRecordingLink(TComponent* owner, Log& log) : TInplaceEditLink(owner), log_(log) {}
    void Deselect() override { log_.push_back("Deselect"); }
    bool CanModify() override {
        log_.push_back("CanModify");
        return true;
    }
    // GetControl, GetGrid and SetGrid leave no log entry, so the expected sequences do not depend
    // on how often the engine calls them.
    TControl* GetControl() override { return edit; }
    void GetValue(TVariant& value) override {
        log_.push_back("GetValue");
        // The entry is logged before the throw, and value is left untouched on failure.
        if (failGetValue) throw EConvertError("unreadable");
        value = edit ? TVariant(edit->GetText()) : TVariant();
    }
    TAbstractHalvexGrid* GetGrid() override { return grid; }
    void Hide() override {
        log_.push_back("Hide");
        // The focus goes back to the grid while the edit is still visible, and only if the edit
        // had it; hiding the editor must not pull the focus away from some other control.
        if (edit) {
            if (edit->Focused()) reinterpret_cast<TControl*>(grid)->SetFocus();
            edit->Hide();
        }
    }
    void Move(const TRect& rect) override {
        log_.push_back("Move");
        if (edit) {
            edit->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
            // Reads the grid's focus before the edit is shown: the edit takes the focus only from
            // the grid itself, so placing an editor in an unfocused grid leaves the focus where it
            // is.
            bool focus = grid->Focused();
            edit->Show();
            if (focus) edit->SetFocus();
        }
    }
    void SelectAll() override {
        log_.push_back("SelectAll");
        if (edit) edit->SelectAll();
    }
    void SetValue(const TVariant& value) override {
        // The text is part of the entry, so a test sees which value was loaded and not just that
        // one was.
        log_.push_back("SetValue " + value.ToString());
        if (edit) edit->SetText(value.ToString());
    }
    void SetGrid(TAbstractHalvexGrid* g) override { grid = g; }

    TAbstractHalvexGrid* grid = nullptr;
    TEdit* edit = nullptr;
    bool failGetValue = false;

private:
    Log& log_;
};

// The smallest grid that can be instantiated: it paints nothing, and one link and one edit serve
// all cells. Unless a test says otherwise, each cell exists and may be edited.
class TTestGrid : public TAbstractHalvexGrid {
public:
    // log is declared before link, so it is already constructed when the link takes its reference.
    // The edit is a hidden child of the grid, and its key handlers pass keys on to the engine;
    // without them Enter pressed in the edit would not close the editor. No handler reports text
    // changes, so text set in the edit reaches values only when the engine asks the link for it.
    explicit TTestGrid(TComponent* owner) : TAbstractHalvexGrid(owner), link(new TRecordingLink(this, log)) {
        link->SetGrid(this);
        link->edit = new TEdit(this);
        link->edit->SetParent(this);
        link->edit->Hide();
        link->edit->SetWantDialogKeys(true);
        link->edit->OnKeyPress = [this](TObject*, char32_t& key) { EditorKeyPress(key); };
        link->edit->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { EditorKeyDown(key, shift); };
    }
    TInplaceEditLink* GetCellEditLink(int, int) override {
        log.push_back("GetCellEditLink");
        return link;
    }
    bool HasCell(int, int) override { return hasCell; }
    // An empty set means every cell is editable; once a test fills it, only the listed cells are.
    bool CanEditCell(int col, int row) override { return editable.empty() || editable.count({col, row}); }
    void DrawCell(int, int, const TRect&, TGridDrawState) override {}
    void GetEditData(int col, int row, TVariant& value) override {
        log.push_back("GetEditData");
        // Looks up without inserting, so reading an unset cell adds nothing to values and leaves
        // the passed variant as it came.
        auto it = values.find({col, row});
        if (it != values.end()) value = it->second;
    }
    void SetEditData(int col, int row, const TVariant& value) override {
        log.push_back("SetEditData " + std::to_string(col) + "," + std::to_string(row) + " " + value.ToString());
        values[{col, row}] = value;
    }
    void ColumnMoved(int from, int to) override { moves.emplace_back(from, to); }
    // Row moves are stored negated to tell them from column moves in the shared list: MoveRow(1,
    // 5) appears as (-1, -5).
    void RowMoved(int from, int to) override { moves.emplace_back(-from, -to); }

    Log log;
    TRecordingLink* link;
    bool hasCell = true;
    std::set<std::pair<int, int>> editable;
    std::map<std::pair<int, int>, TVariant> values;
    std::vector<std::pair<int, int>> moves;
};

// Places the grid between two buttons, so a test can see in which direction Tab hands on the
// focus. The grid starts focused, with the engine's defaults of 5 by 5 cells, one fixed row and
// one fixed column.
class GridEngineTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        before = new TButton(form);
        before->SetCaption("Before");
        grid = new TTestGrid(form);
        grid->SetName("Grid");
        after = new TButton(form);
        after->SetCaption("After");
        auto& column = form->SetColumnLayout();
        column.Add(before);
        column.Add(grid, 1);
        column.Add(after);
        form->SetBounds(0, 0, 500, 400);
        form->Show();
        grid->SetFocus();
        // Lets pending events run before a test measures cells or sends keys.
        ProcessEvents();
    }
    TForm* form = nullptr;
    TButton* before = nullptr;
    TButton* after = nullptr;
    TTestGrid* grid = nullptr;
};

// Gives the message of an EInvalidGridOperation, or an empty string when the call succeeds. Other
// exception types pass through and fail the test.
std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EInvalidGridOperation& e) {
        return e.Message();
    }
    return "";
}

TEST_F(GridEngineTest, FixedCountsAreChecked) {
    struct Case {
        std::function<void()> act;
        const char* text;
    } cases[] = {
        {[&] { grid->SetFixedCols(-1); }, "Grid index out of range"},
        {[&] { grid->SetFixedRows(-1); }, "Grid index out of range"},
        {[&] { grid->SetFixedCols(5); }, "Fixed column count must be less than column count"},
        {[&] { grid->SetFixedRows(5); }, "Fixed row count must be less than row count"},
        {[&] { grid->SetColWidths(5, 10); }, "Grid index out of range"},
        {[&] { grid->SetRowHeights(5, 10); }, "Grid index out of range"},
        {[&] { grid->SetFixedCols(4); }, ""},
    };
    // The order of the cases matters: the rejected calls come first and must change nothing, and
    // the accepted SetFixedCols(4), the largest count allowed with 5 columns, comes last because
    // the checks below read its result.
    for (const auto& c : cases) EXPECT_EQ(ErrorText(c.act), c.text) << c.text;
    // An accepted count puts the current cell, anchor and view on the first scrolling cell.
    EXPECT_EQ(grid->GetCol(), 4);
    EXPECT_EQ(grid->GetLeftCol(), 4);
    // The anchor's row stays 1, since both SetFixedRows calls were refused and one fixed row
    // remains.
    EXPECT_EQ(grid->GetAnchor(), (TGridCoord{4, 1}));
}

TEST_F(GridEngineTest, CountsBelowOneAndFixedCountsFollow) {
    grid->SetFixedCols(3);
    // 0 columns becomes 1, and the 3 fixed columns drop to 1 - 1 = 0.
    grid->SetColCount(0);
    grid->SetRowCount(-4);
    EXPECT_EQ(grid->GetColCount(), 1);
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetFixedCols(), 0);
    EXPECT_EQ(grid->GetFixedRows(), 0);
    grid->SetColCount(6);
    grid->SetRowCount(3);
    grid->SetFixedRows(2);
    // Two fixed rows were valid with 3 rows but not with 2, so the fixed count falls to 2 - 1 = 1.
    grid->SetRowCount(2);
    EXPECT_EQ(grid->GetFixedRows(), 1);
}

TEST_F(GridEngineTest, TooLargeExtentTableKeepsTheOldSize) {
    // A width of its own, set beforehand, shows that the refused growth keeps the width table as
    // well as the count.
    grid->SetColWidths(1, 80);
    EXPECT_EQ(ErrorText([&] { grid->SetColCount(134217726); }), "Grid too large for operation");
    EXPECT_EQ(grid->GetColCount(), 5);
    EXPECT_EQ(grid->GetColWidths(1), 80);
}

TEST_F(GridEngineTest, NewDefaultRowHeightDropsSetHeights) {
    // One height above and one below the default, so both kinds are seen to be dropped.
    grid->SetRowHeights(2, 50);
    grid->SetRowHeights(3, 10);
    grid->SetDefaultRowHeight(30);
    for (int row = 0; row < grid->GetRowCount(); ++row) EXPECT_EQ(grid->GetRowHeights(row), 30);
    EXPECT_FALSE(grid->ShouldStoreRowHeights());
}

TEST_F(GridEngineTest, DoubledFontDoublesWidthsAndDefaultHeight) {
    TFont font = grid->GetFont();
    font.Size = 0;
    font.Height = -12;
    grid->SetFont(font);
    // Own sizes are set after the first font, so that only the step from -12 to -24 scales them.
    // Column 2 goes from 40 to 80 and the default row height from 24 to 48, but row 2 keeps its
    // own 33.
    grid->SetColWidths(2, 40);
    grid->SetRowHeights(2, 33);
    font.Height = -24;
    grid->SetFont(font);
    EXPECT_EQ(grid->GetColWidths(0), 128);
    EXPECT_EQ(grid->GetColWidths(2), 80);
    EXPECT_EQ(grid->GetDefaultRowHeight(), 48);
    EXPECT_EQ(grid->GetRowHeights(1), 48);
    EXPECT_EQ(grid->GetRowHeights(2), 33);
}

TEST_F(GridEngineTest, StoredRowHeightsOnlyForRowsOffTheDefault) {
    EXPECT_FALSE(grid->ShouldStoreRowHeights());
    grid->SetRowHeights(3, 40);
    grid->SetRowHeights(1, 30);
    // 24 equals the default height, so row 2 is not stored even though it was set.
    grid->SetRowHeights(2, 24);
    EXPECT_TRUE(grid->ShouldStoreRowHeights());
    EXPECT_EQ(grid->GetStoredRowHeights(), (std::vector<std::pair<int, int>>{{1, 30}, {3, 40}}));
    // Setting the same default again still clears the own heights of rows 1 and 3. Of the pairs
    // loaded next, (9, 50) is dropped because there are 5 rows, and the rest come back in row
    // order, not in the order given.
    grid->SetDefaultRowHeight(24);
    grid->LoadStoredRowHeights({{4, 31}, {9, 50}, {0, 20}});
    EXPECT_EQ(grid->GetStoredRowHeights(), (std::vector<std::pair<int, int>>{{0, 20}, {4, 31}}));
}

TEST_F(GridEngineTest, MovingColumnsAndRowsCarriesCurrentAnchorAndEditorCell) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->SetColCount(6);
    grid->SetRowCount(6);
    grid->SetColWidths(3, 90);
    grid->SetCol(3);
    grid->SetRow(4);
    grid->SetEditorMode(true);
    ASSERT_EQ(grid->GetEditorCell(), (TGridCoord{3, 4}));
    grid->MoveColumn(3, 1);   // the column itself moves
    EXPECT_EQ(grid->GetCol(), 1);
    EXPECT_EQ(grid->GetColWidths(1), 90);
    // Old columns 1 and 2 moved to 2 and 3, so index 3 now has the default width.
    EXPECT_EQ(grid->GetColWidths(3), 64);
    EXPECT_EQ(grid->GetEditorCell().X, 1);
    grid->MoveColumn(5, 1);   // the current column is pushed right
    EXPECT_EQ(grid->GetCol(), 2);
    EXPECT_EQ(grid->GetAnchor().X, 2);
    // Taking row 1 out shifts rows 2 to 5 up by one, so current row 4 becomes 3.
    grid->MoveRow(1, 5);      // rows above move up under the current row
    EXPECT_EQ(grid->GetRow(), 3);
    EXPECT_EQ(grid->GetAnchor().Y, 3);
    EXPECT_EQ(grid->moves, (std::vector<std::pair<int, int>>{{3, 1}, {5, 1}, {-1, -5}}));
}

TEST_F(GridEngineTest, EditLinkProtocolInCallingOrder) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->values[{1, 1}] = "old";
    // Drops the calls made while the options were set, so that only those caused by the key are
    // compared.
    grid->log.clear();
    PressKey(grid, vk::Return);
    EXPECT_EQ(grid->log, (Log{"GetCellEditLink", "GetEditData", "SetValue old", "CanModify", "SelectAll", "Move"}));
    EXPECT_TRUE(grid->GetEditorMode());
    grid->link->edit->SetText("new");
    grid->log.clear();
    PressKey(grid->link->edit, vk::Return);   // the editor passes Enter up
    // The editor is hidden before its value is read, so a link must still be able to give its
    // value while hidden.
    EXPECT_EQ(grid->log, (Log{"Hide", "GetValue", "SetEditData 1,1 new"}));
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetEditorCell(), (TGridCoord{-1, -1}));
    EXPECT_EQ((grid->values[{1, 1}].ToString()), "new");
}

TEST_F(GridEngineTest, ValueIsReloadedOnEveryUpdate) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->SetEditorMode(true);
    // Changes the cell without telling the grid; only a fresh GetEditData can bring the new text
    // into the editor.
    grid->values[{1, 1}] = "changed behind";
    grid->log.clear();
    grid->SetEditorMode(true);
    // The closing Deselect comes from SetEditorMode; opening with Enter does not make that call.
    EXPECT_EQ(grid->log, (Log{"GetCellEditLink", "GetEditData", "SetValue changed behind", "CanModify", "SelectAll",
                              "Move", "Deselect"}));
}

TEST_F(GridEngineTest, WithoutACellTheEditorNeverComes) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    // goEditing is on, so it is HasCell alone that refuses. The empty log shows that the engine
    // does not even ask for a link.
    grid->hasCell = false;
    grid->log.clear();
    PressKey(grid, vk::F2);
    PressKey(grid, vk::Return);
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_TRUE(grid->log.empty());
}

TEST_F(GridEngineTest, FailingWriteBackStillClearsTheEditor) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->SetEditorMode(true);
    grid->link->failGetValue = true;
    // The error reaches the caller, yet editor cell, mode and link are already reset, so the grid
    // is not left holding a half-closed editor.
    EXPECT_THROW(grid->SetEditorMode(false), EConvertError);
    EXPECT_EQ(grid->GetEditorCell(), (TGridCoord{-1, -1}));
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetEditLink(), nullptr);
}

TEST_F(GridEngineTest, TypedCharacterStartsTheEdit) {
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->values[{1, 1}] = "12";
    Type(grid, "7");
    EXPECT_TRUE(grid->GetEditorMode());
    // The typed character replaces the old value: 7, not 127.
    EXPECT_EQ(grid->link->edit->GetText(), "7");
    EXPECT_TRUE(grid->link->edit->Focused());
}

TEST_F(GridEngineTest, TabWalksEditableCellsAndHandsOnTheFocus) {
    grid->SetOptions(grid->GetOptions() | goTabs);
    grid->editable = {{2, 1}, {4, 3}};
    PressKey(grid, vk::Tab);
    EXPECT_EQ(grid->GetCol(), 2);
    // Skips the rest of row 1, all of row 2 and columns 1 to 3 of row 3, none of them in the
    // editable set.
    PressKey(grid, vk::Tab);
    EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), (TGridCoord{4, 3}));
    EXPECT_TRUE(grid->Focused());
    PressKey(grid, vk::Tab);   // past the last row: the next control, and the first editable cell
    EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), (TGridCoord{2, 1}));
    EXPECT_TRUE(after->Focused());
    grid->SetFocus();
    PressKey(grid, vk::Tab, ssShift);   // back past the first row: the previous control
    EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), (TGridCoord{4, 3}));
    EXPECT_TRUE(before->Focused());
}

TEST_F(GridEngineTest, TabWithoutOtherEditableCellsWrapsAndStays) {
    grid->SetOptions(grid->GetOptions() | goTabs);
    // The only editable cell is the current one, so the walk comes round to where it began; it
    // must end there and still pass the focus on.
    grid->editable = {{1, 1}};
    PressKey(grid, vk::Tab);
    EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), (TGridCoord{1, 1}));
    EXPECT_TRUE(after->Focused());
}

TEST_F(GridEngineTest, KeyboardNavigation) {
    grid->SetColCount(12);
    grid->SetRowCount(200);
    ProcessEvents();   // the scroll bars come
    // Measured only after the scroll bars have appeared, since they take room from the rows.
    int page = grid->GetVisibleRowCount();
    ASSERT_GT(page, 3);
    // Each case starts from the cell the previous one left, so they cannot be reordered. With a
    // page of 10, Page Down goes from row 2 to 12 with top row 11, and Ctrl+End shows rows 190 to
    // 199. A topRow of -1 means the top row is not checked.
    struct Case {
        TKey key;
        TShiftState shift;
        TGridCoord current;
        int topRow;
    } cases[] = {
        {vk::Down, 0, {1, 2}, 1},
        {vk::Right, 0, {2, 2}, 1},
        {vk::End, 0, {11, 2}, -1},
        {vk::Home, 0, {1, 2}, 1},
        {vk::Next, 0, {1, 2 + page}, 1 + page},
        {vk::Prior, 0, {1, 2}, 1},
        {vk::End, ssCtrl, {11, 199}, 199 - page + 1},
        {vk::Home, ssCtrl, {1, 1}, 1},
        {vk::Next, ssCtrl, {1, page}, 1},
        {vk::Up, 0, {1, page - 1}, 1},
    };
    for (const auto& c : cases) {
        PressKey(grid, c.key, c.shift);
        EXPECT_EQ((TGridCoord{grid->GetCol(), grid->GetRow()}), c.current) << "key " << c.key;
        if (c.topRow >= 0) {
            EXPECT_EQ(grid->GetTopRow(), c.topRow) << "key " << c.key;
        }
    }
}

TEST_F(GridEngineTest, ShiftAndMouseSelectRanges) {
    grid->SetColCount(8);
    grid->SetRowCount(20);
    PressKey(grid, vk::Down, ssShift);
    PressKey(grid, vk::Right, ssShift);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
    // Without Shift the anchor follows: the current cell goes from (2, 2) to (2, 3) and the range
    // shrinks to that one cell.
    PressKey(grid, vk::Down);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{2, 3, 2, 3}));

    TRect from = grid->CellRect(1, 2), to = grid->CellRect(3, 4);
    grid->MouseDown(TMouseButton::mbLeft, 0, from.Left + 5, from.Top + 5);
    EXPECT_EQ(grid->GetGridState(), TGridState::gsSelecting);
    grid->MouseMove(ssLeft, to.Left + 5, to.Top + 5);
    grid->MouseUp(TMouseButton::mbLeft, 0, to.Left + 5, to.Top + 5);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 2, 3, 4}));
    EXPECT_EQ(grid->GetGridState(), TGridState::gsNormal);
}

TEST_F(GridEngineTest, SelectingTimerScrollsPastTheView) {
    grid->SetRowCount(200);
    TRect cell = grid->CellRect(1, 2);
    grid->MouseDown(TMouseButton::mbLeft, 0, cell.Left + 5, cell.Top + 5);
    grid->MouseMove(ssLeft, cell.Left + 5, grid->GetClientHeight() + 30);
    // Read after the drag below the view, because the drag itself already moves the anchor.
    int anchorRow = grid->GetAnchor().Y;
    // Three ticks of 60 ms move the anchor one row each, although the mouse stays still.
    AdvanceTime(60 * 3);
    EXPECT_EQ(grid->GetAnchor().Y, anchorRow + 3);
    grid->MouseUp(TMouseButton::mbLeft, 0, cell.Left + 5, grid->GetClientHeight() + 30);
    // Time for two more ticks; the anchor must stay, as releasing the button ends the scrolling.
    AdvanceTime(120);
    EXPECT_EQ(grid->GetAnchor().Y, anchorRow + 3);
}

TEST_F(GridEngineTest, ColumnsSizeAndMoveByMouse) {
    grid->SetOptions(grid->GetOptions() | goColSizing | goColMoving | goRowSizing);
    TRect title = grid->CellRect(1, 0);
    // Within the band around the line right of column 1.
    grid->MouseDown(TMouseButton::mbLeft, 0, title.Right + 2, title.Top + 5);
    EXPECT_EQ(grid->GetGridState(), TGridState::gsColSizing);
    // Dragged by 22 - 2 = 20 pixels, so the width grows from 64 to 84; what counts is the distance
    // from the press, not from the line.
    grid->MouseMove(ssLeft, title.Right + 22, title.Top + 5);
    grid->MouseUp(TMouseButton::mbLeft, 0, title.Right + 22, title.Top + 5);
    EXPECT_EQ(grid->GetColWidths(1), 84);

    TRect rowTitle = grid->CellRect(0, 2);
    grid->MouseDown(TMouseButton::mbLeft, 0, rowTitle.Left + 5, rowTitle.Bottom - 2);
    EXPECT_EQ(grid->GetGridState(), TGridState::gsRowSizing);
    // From 2 above the row's bottom to 8 below it is 10 pixels: 24 becomes 34.
    grid->MouseMove(ssLeft, rowTitle.Left + 5, rowTitle.Bottom + 8);
    grid->MouseUp(TMouseButton::mbLeft, 0, rowTitle.Left + 5, rowTitle.Bottom + 8);
    EXPECT_EQ(grid->GetRowHeights(2), 34);

    // Read again because column 1 is now wider and the columns after it have shifted. The press
    // lands well inside the title, away from the sizing band, so it starts a move instead.
    title = grid->CellRect(1, 0);
    TRect target = grid->CellRect(3, 0);
    grid->MouseDown(TMouseButton::mbLeft, 0, title.Left + 20, title.Top + 5);
    EXPECT_EQ(grid->GetGridState(), TGridState::gsColMoving);
    grid->MouseMove(ssLeft, target.Left + 20, target.Top + 5);
    grid->MouseUp(TMouseButton::mbLeft, 0, target.Left + 20, target.Top + 5);
    EXPECT_EQ(grid->moves, (std::vector<std::pair<int, int>>{{1, 3}}));
    // The width of 84 travels with the column.
    EXPECT_EQ(grid->GetColWidths(3), 84);
}

TEST(SparseListTest, PutGetDeleteAndCount) {
    TSparseList list;
    int a = 1, b = 2, c = 3;
    // Reading past the end gives null instead of an error, even on an empty list.
    EXPECT_EQ(list.Get(100), nullptr);
    list.Put(3, &a);
    list.Put(40, &b);
    list.Put(20, &c);
    EXPECT_EQ(list.Count(), 41);
    list.Put(40, nullptr);   // the highest index let go: one past the next highest
    // Index 20 is the highest one still in use, hence 21.
    EXPECT_EQ(list.Count(), 21);
    list.Delete(3);          // later items move down
    // c moved from index 20 to 19, and the count fell by one.
    EXPECT_EQ(list.Get(19), &c);
    EXPECT_EQ(list.Get(20), nullptr);
    EXPECT_EQ(list.Count(), 20);
    list.Delete(20);         // outside: ignored
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 20);
    list.Delete(19);         // the last item
    // No item is left, yet Count is 19: Delete takes off exactly one position and does not look
    // for the next used index.
    EXPECT_EQ(list.Count(), 19);
    list.Put(19, nullptr);
    list.Put(5, &a);
    list.Put(5, nullptr);
    // Letting go of the last item with Put, unlike Delete, brings the count down to 0.
    EXPECT_EQ(list.Count(), 0);
    list.Put(7, &a);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(7), nullptr);
}

TEST(SparseListTest, ErrorsAndCapacity) {
    TSparseList small;
    TSparseList large(TSPAQuantum::SPALarge);
    int a = 1;
    try {
        // A negative index is an error for Get and Put, while Delete ignores it.
        small.Get(-2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-2)");
    }
    EXPECT_THROW(small.Put(-1, &a), EListError);
    small.Put(65535, &a);
    // A single item at the highest index is enough: Count is that index plus one, not the number
    // of items stored.
    EXPECT_EQ(small.Count(), 65536);
    // Past the capacity the error is ERangeError, not the EListError of a negative index. The
    // default list ends at index 65535, the large one at 1048575, 16 times the capacity.
    EXPECT_THROW(small.Put(65536, &a), ERangeError);
    large.Put(1048575, &a);
    EXPECT_EQ(large.Get(1048575), &a);
    EXPECT_THROW(large.Put(1048576, &a), ERangeError);
}

}  // namespace
}  // namespace halvex
