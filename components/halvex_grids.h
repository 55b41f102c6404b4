#pragma once
// The grid engine under every grid of the client: a painted control that lays
// out columns and rows, keeps fixed title rows and columns, scrolls, lets the
// user size and move rows and columns, keeps a current cell and a selected
// rectangle, and shows an in-place editor over the current cell.
//
// The engine does not know what a cell is: whether a cell exists (HasCell),
// which editor it uses (GetCellEditLink), whether it may be selected or
// edited and how it is painted are asked of the derived grid. Values travel
// as TVariant through GetEditData and SetEditData. The in-place editor is any
// control wrapped by a TInplaceEditLink, made and owned by the cell; the
// engine talks to it only through the link.
//
// Options (TGridOptions), the set the windows use:
//   goFixedVertLine, goFixedHorzLine  lines between fixed cells
//   goVertLine, goHorzLine            lines between scrolling cells
//   goRangeSelect                     Shift and mouse drags select a range
//   goDrawFocusSelected               the focused cell is drawn selected too
//   goRowSizing, goColSizing          sizing by dragging a fixed line
//   goRowMoving, goColMoving          moving by dragging a fixed cell
//   goEditing                         the in-place editor (Enter, F2, typing, clicks)
//   goTabs                            Tab walks the editable cells
//   goRowSelect                       whole rows are selected
//   goAlwaysShowEditor                the editor stays up while moving
//   goThumbTracking                   the view follows the scroll thumb while dragged
//
// Keys: arrows, Page Up/Down, Home/End; with Ctrl, Left/Right a page of
// columns, Up/Down scroll one row, Page Up/Down the first/last visible row,
// Home/End the first scrolling and the last cell; Shift extends from the
// anchor under goRangeSelect. Enter opens and closes the editor, F2 opens it,
// a typed character opens it holding that character. Tab walks the editable
// cells in reading order; wrapping past the last (first) cell hands the focus
// to the form's next (previous) control.
//
// An editor control reports its keys and changes through EditorKeyDown,
// EditorKeyPress, EditorChanged and EditorExited: the plain calls that stand
// in for the window messages of an editor.

#include <cstdint>
#include <utility>
#include <vector>

#include "components/variant.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

HALVEX_EXCEPTION(EInvalidGridOperation, Exception);

using TGridOptions = std::uint16_t;
constexpr TGridOptions goFixedVertLine = 1 << 0, goFixedHorzLine = 1 << 1, goVertLine = 1 << 2,
                       goHorzLine = 1 << 3, goRangeSelect = 1 << 4, goDrawFocusSelected = 1 << 5,
                       goRowSizing = 1 << 6, goColSizing = 1 << 7, goRowMoving = 1 << 8,
                       goColMoving = 1 << 9, goEditing = 1 << 10, goTabs = 1 << 11,
                       goRowSelect = 1 << 12, goAlwaysShowEditor = 1 << 13, goThumbTracking = 1 << 14;
constexpr TGridOptions DefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

// Draw state bits of a cell.
using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 1, gdFocused = 2, gdFixed = 4;

enum class TGridState : std::uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum class TGridBorderStyle { bsNone, bsSingle };
enum class TEditDataType { edInteger, edDouble, edCurrency, edDateTime, edBoolean, edString, edPointer };

// Directions of the selecting timer's scroll.
using TGridScrollDirection = unsigned;
constexpr TGridScrollDirection sdLeft = 1, sdRight = 2, sdUp = 4, sdDown = 8;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Inclusive cell coordinates.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

class TAbstractHalvexGrid;

// The bridge between a grid and one in-place editor control. Owned by the
// cell that made it; the grid never frees it.
class TInplaceEditLink : public ui::TComponent {
public:
    explicit TInplaceEditLink(ui::TComponent* owner) : ui::TComponent(owner) {}

    // No selection in the editor, caret at the end.
    virtual void Deselect() = 0;
    // Whether the edited cell may be changed.
    virtual bool CanModify() = 0;
    // The editor control; its parent is the grid.
    virtual ui::TControl* GetControl() = 0;
    virtual void GetValue(TVariant& value) = 0;
    virtual TEditDataType GetDataType() { return dataType_; }
    virtual TAbstractHalvexGrid* GetGrid() = 0;
    // Hides the editor and gives the focus back to the grid.
    virtual void Hide() = 0;
    // Places the editor over the rectangle and shows it (an empty rectangle hides it).
    virtual void Move(const ui::TRect& rect) = 0;
    virtual void SelectAll() = 0;
    virtual void SetValue(const TVariant& value) = 0;
    virtual void SetDataType(TEditDataType value) { dataType_ = value; }
    // Moves the editor to another grid (its new parent).
    virtual void SetGrid(TAbstractHalvexGrid* grid) = 0;

private:
    TEditDataType dataType_ = TEditDataType::edInteger;
};

class TAbstractHalvexGrid : public ui::TCustomControl {
public:
    explicit TAbstractHalvexGrid(ui::TComponent* owner);
    ~TAbstractHalvexGrid() override;

    int GetCol() const { return current_.X; }
    void SetCol(int col);
    int GetRow() const { return current_.Y; }
    void SetRow(int row);
    int GetColCount() const { return colCount_; }
    // Below 1 gives 1; a fixed count not below the new count drops to count - 1.
    void SetColCount(int count);
    int GetRowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int GetColWidths(int col) const;
    // EInvalidGridOperation "Grid index out of range" at or past the count.
    void SetColWidths(int col, int width);
    // The height of a row: read through the overridable GetRowHeights.
    void SetRowHeights(int row, int height);
    int GetDefaultColWidth() const { return defaultColWidth_; }
    int GetDefaultRowHeight() const { return defaultRowHeight_; }
    // Drops every row's own height.
    void SetDefaultRowHeight(int height);
    int GetFixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int GetFixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    ui::TColor GetFixedColor() const { return fixedColor_; }
    void SetFixedColor(ui::TColor color);
    int GetGridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);
    TGridOptions GetOptions() const { return options_; }
    void SetOptions(TGridOptions options);
    ui::TScrollStyle GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(ui::TScrollStyle style);
    TGridBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TGridBorderStyle style);
    int GetLeftCol() const { return topLeft_.X; }
    int GetTopRow() const { return topLeft_.Y; }
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& selection);
    TGridCoord GetAnchor() const { return anchor_; }
    int GetVisibleColCount() const;
    int GetVisibleRowCount() const;
    bool GetEditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    TGridState GetGridState() const { return gridState_; }
    // The cell whose value the editor holds (-1, -1 when none) and its link.
    TGridCoord GetEditorCell() const { return editorCell_; }
    TInplaceEditLink* GetEditLink() const { return editLink_; }

    // In client coordinates; empty when the cell is not on view.
    ui::TRect CellRect(int col, int row) const;
    // -1, -1 outside the cells.
    TGridCoord MouseCoord(int x, int y) const;
    void InvalidateCell(int col, int row);
    void InvalidateCol(int col);
    void InvalidateRow(int row);
    void MoveColumn(int fromIndex, int toIndex);
    void MoveRow(int fromIndex, int toIndex);

    // Row heights as a form stores them: (row, height) for every row off the
    // default height, in row order.
    bool GetSaveCellExtents() const { return saveCellExtents_; }
    void SetSaveCellExtents(bool save) { saveCellExtents_ = save; }
    bool ShouldStoreRowHeights() const;
    std::vector<std::pair<int, int>> GetStoredRowHeights() const;
    // Pairs for rows past the row count are dropped.
    void LoadStoredRowHeights(const std::vector<std::pair<int, int>>& pairs);

    // What an in-place editor hands its grid. EditorKeyDown takes the keys the
    // editor does not handle itself (Tab, Up, Down, Page Up/Down, and Return
    // through EditorKeyPress); EditorChanged follows every change of its
    // value; EditorExited runs when the focus left the editor.
    void EditorKeyDown(ui::TKey& key, ui::TShiftState shift);
    void EditorKeyPress(char32_t& key);
    void EditorChanged() { UpdateText(); }
    void EditorExited();

    // The canvas cells paint on: the one being painted now.
    ui::TCanvas& Canvas();
    friend class THalvexCell;

    // Overridable operations.
    virtual int GetRowHeights(int row) const;
    virtual bool CanEditShow();
    virtual TInplaceEditLink* GetCellEditLink(int col, int row) = 0;
    virtual bool CanEditCell(int, int) { return true; }
    virtual bool HasCell(int col, int row) = 0;
    virtual void HideEditor();
    virtual void ShowEditor();
    virtual void DrawCell(int col, int row, const ui::TRect& rect, TGridDrawState state) = 0;
    virtual bool SelectCell(int, int) { return true; }
    virtual void CellSelected(int, int) {}

    virtual bool CanEditAcceptKey(char32_t) { return true; }
    virtual bool CanGridAcceptKey(ui::TKey, ui::TShiftState) { return true; }
    virtual bool CanEditModify() { return canEditModify_; }
    virtual void GetEditData(int, int, TVariant&) {}
    virtual void SetEditData(int, int, const TVariant&) {}
    virtual void ColumnMoved(int, int) {}
    virtual void RowMoved(int, int) {}
    virtual void SizeChanged(int, int) {}
    virtual void TopLeftChanged();
    virtual void TimedScroll(TGridScrollDirection direction);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();

    // Control hooks.
    void Paint(ui::TCanvas& canvas) override;
    void KeyDown(ui::TKey& key, ui::TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void ClientResized() override;
    void FontChanged() override;

    // The selecting timer's tick (every 60 ms while selecting or moving).
    void SelectingTimerTick();

protected:
    // Layout of one axis as painting and hit tests see it.
    struct TAxisInfo {
        int EffectiveLineWidth = 0;
        int FixedBoundary = 0;
        int GridBoundary = 0;
        int GridExtent = 0;
        int LastFullVisibleCell = 0;
        int FullVisBoundary = 0;
        int FixedCellCount = 0;
        int FirstGridCell = 0;
        int GridCellCount = 0;
        bool Horizontal = true;
    };
    struct TDrawInfo {
        TAxisInfo Horz;
        TAxisInfo Vert;
    };
    void CalcDrawInfo(TDrawInfo& info) const;
    int Extent(const TAxisInfo& axis, int index) const;

    void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void FocusCell(int col, int row, bool moveAnchor);
    void MoveAnchorTo(TGridCoord anchor);
    void MoveTopLeft(int left, int top);
    void ClampInView(TGridCoord coord);
    void UpdateEdit();
    void HideEdit();
    void UpdateText();
    bool IsActiveControl() const;
    // Lets go of the link without touching it (its cell is going).
    void ForgetEditLink();
    void UpdateScrollRange();
    bool IsDesigning() const { return false; }
    // Set while the grid is read from stored settings: a font change then
    // only records the font height.
    bool loading_ = false;
    // Whether every size change repaints the whole grid.
    bool wholeGridRepaint_ = false;

private:
    void ChangeSize(int newColCount, int newRowCount);
    void ResizeExtents(std::vector<int>& table, int count, int defaultSize);
    void SetExtent(std::vector<int>& table, int count, int index, int value, int defaultSize, bool cols);
    TGridCoord CalcMaxTopLeft(TGridCoord coord, const TDrawInfo& info) const;
    TGridCoord CalcCoordFromPoint(int x, int y, const TDrawInfo& info) const;
    void CalcSizingState(int x, int y, TGridState& state, int& index, int& pos, int& ofs,
                         const TDrawInfo& info) const;
    void InitializeCells();
    void LoadEditor();
    void TabWalk(bool backward);
    void DrawCells(ui::TCanvas& canvas, const TDrawInfo& info, int col, int row, int startX, int startY,
                   int stopX, int stopY, ui::TColor color, TGridDrawState baseState);
    void DrawLines(ui::TCanvas& canvas, const TDrawInfo& info, bool vert, bool horz, int col, int row,
                   int x0, int y0, int x1, int y1, ui::TColor color);
    void StartTimer();
    void StopTimer();
    void MoveAndScroll(int mouse, int cellHit, const TDrawInfo& info, const TAxisInfo& axis);
    int ScaleByFont(int value, int newHeight) const;

    TInplaceEditLink* editLink_ = nullptr;
    TGridCoord anchor_{1, 1};
    TGridBorderStyle borderStyle_ = TGridBorderStyle::bsSingle;
    bool canEditModify_ = true;
    int colCount_ = 5;
    std::vector<int> colWidths_;
    TGridCoord current_{1, 1};
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    ui::TColor fixedColor_ = ui::clBtnFace;
    int gridLineWidth_ = 1;
    TGridState gridState_ = TGridState::gsNormal;
    TGridOptions options_ = DefaultGridOptions;
    int rowCount_ = 5;
    std::vector<int> rowHeights_;
    bool saveCellExtents_ = true;
    ui::TScrollStyle scrollBars_ = ui::TScrollStyle::ssBoth;
    TGridCoord topLeft_{1, 1};
    int sizingIndex_ = 0;
    int sizingPos_ = 0;
    int sizingOfs_ = 0;
    int moveIndex_ = 0;
    int movePos_ = 0;
    ui::TPoint hitTest_{0, 0};
    TGridCoord editorCell_{-1, -1};
    int colOffset_ = 0;
    bool editorMode_ = false;
    int fontHeight_ = 0;
    TGridOptions designOptionsBoost_ = goRowSizing | goColSizing;

    ui::TTimer* timer_ = nullptr;
    ui::TCanvas* paintCanvas_ = nullptr;
};

}  // namespace halvex
