/*
 * Lays out, paints and operates a scrolling grid with fixed title rows and columns; what a cell
 * holds and how it looks is left to virtual calls. Nearly everything starts from CalcDrawInfo,
 * which turns the top left cell, the extents and the client size into pixel boundaries for
 * painting, hit testing and scrolling. The selection is the rectangle between the current cell and
 * an anchor; keys, mouse and timer move one or the other. The in-place editor follows the current
 * cell through UpdateEdit and is closed through HideEdit, which writes its value back to the cell
 * it was opened on. Changes of size, width or font therefore end by refreshing the scroll range,
 * and often the editor.
 */
#include "components/halvex_grids.h"

#include <algorithm>
#include <cstdlib>

namespace halvex {

using namespace ui;

namespace {
// Upper limit for the entries of an extent table. It is checked before a table is allocated or
// resized.
constexpr int MaxExtentEntries = 134217725;

[[noreturn]] void InvalidOp(const char* text) { throw EInvalidGridOperation(text); }

// Scales in 64 bits, so the product cannot overflow, and with a positive denominator rounds halves
// away from zero: 7 * 3 / 2 gives 11 and -7 * 3 / 2 gives -11. A zero denominator gives the value
// back unchanged.
int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return value;
    long long product = (long long)value * numerator;
    long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// std::clamp needs its bounds in order, so an upper bound below the lower one is raised to it:
// with bounds 2 and 1 the result is 2.
void Restrict(TGridCoord& c, int minX, int minY, int maxX, int maxY) {
    c.X = std::clamp(c.X, minX, std::max(minX, maxX));
    c.Y = std::clamp(c.Y, minY, std::max(minY, maxY));
}
}  // namespace

// ---- creation

TAbstractHalvexGrid::TAbstractHalvexGrid(TComponent* owner) : TCustomControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetWantArrows(true);
    // The font height the present extents were made for; FontChanged scales them by the ratio of
    // the new height to this one.
    fontHeight_ = std::abs(GetFont().Height);
    // Drives scrolling while a selecting or moving drag rests outside the cells, where no mouse
    // moves arrive. It runs only during such a drag.
    timer_ = new TTimer(this);
    timer_->SetEnabled(false);
    timer_->SetInterval(60);
    timer_->OnTimer = [this](TObject*) { SelectingTimerTick(); };
    // Calls the base directly: the grid's own SetScrollBars would work out the scroll range as
    // well.
    TCustomControl::SetScrollBars(scrollBars_);
    SetScrollTracking(false);
    // A scroll bar position is the index of the first scrolling column or row on view, as
    // UpdateScrollRange sets it, so it goes to MoveTopLeft as it is.
    OnScroll = [this](TObject*, TScrollBarKind bar, int position) {
        if (bar == TScrollBarKind::sbVertical) MoveTopLeft(topLeft_.X, position);
        else MoveTopLeft(position, topLeft_.Y);
    };
    SetBounds(0, 0, colCount_ * defaultColWidth_, rowCount_ * defaultRowHeight_);
    InitializeCells();
}

TAbstractHalvexGrid::~TAbstractHalvexGrid() = default;

// Puts the view, the current cell and the anchor on the first cell that is not fixed. The fixed
// counts must be set before, as they give that cell.
void TAbstractHalvexGrid::InitializeCells() {
    topLeft_ = {fixedCols_, fixedRows_};
    current_ = topLeft_;
    anchor_ = current_;
    // With row selection the anchor stands in the last column, so the selection spans the row
    // while the current cell stays in the first.
    if (options_ & goRowSelect) anchor_.X = colCount_ - 1;
}

// ---- extents

int TAbstractHalvexGrid::GetColWidths(int col) const {
    // Entry 0 of a table holds its count and entry n + 1 the size of index n. An empty table means
    // that every column has the default width; an index outside gets the default too.
    if (colWidths_.empty() || col < 0 || col >= colWidths_[0]) return defaultColWidth_;
    return colWidths_[size_t(col) + 1];
}

int TAbstractHalvexGrid::GetRowHeights(int row) const {
    if (rowHeights_.empty() || row < 0 || row >= rowHeights_[0]) return defaultRowHeight_;
    return rowHeights_[size_t(row) + 1];
}

// The count is checked even when there is no table, so an impossible count is refused before the
// grid takes it. Entries added at the end get the default size.
void TAbstractHalvexGrid::ResizeExtents(std::vector<int>& table, int count, int defaultSize) {
    if (count > MaxExtentEntries) InvalidOp("Grid too large for operation");
    if (count < 0) InvalidOp("Too many rows or columns deleted");
    if (table.empty()) return;
    table.resize(size_t(count) + 1, defaultSize);
    table[0] = count;
}

// Makes the table only when a size first differs from the default: with five columns of 64,
// setting column 2 to 90 gives {5, 64, 64, 90, 64, 64}. An unchanged size returns early, without a
// repaint or a notification.
void TAbstractHalvexGrid::SetExtent(std::vector<int>& table, int count, int index, int value, int defaultSize,
                                    bool cols) {
    if (index < 0 || index >= count) InvalidOp("Grid index out of range");
    int old = table.empty() || index >= table[0] ? defaultSize : table[size_t(index) + 1];
    if (old == value) return;
    if (table.empty()) {
        if (count > MaxExtentEntries) InvalidOp("Grid too large for operation");
        table.assign(size_t(count) + 1, defaultSize);
        table[0] = count;
    }
    table[size_t(index) + 1] = value;
    Invalidate();
    if (cols) ColWidthsChanged();
    else RowHeightsChanged();
}

void TAbstractHalvexGrid::SetColWidths(int col, int width) {
    SetExtent(colWidths_, colCount_, col, width, defaultColWidth_, true);
}

void TAbstractHalvexGrid::SetRowHeights(int row, int height) {
    SetExtent(rowHeights_, rowCount_, row, height, defaultRowHeight_, false);
}

// Drops the table, so rows with a height of their own lose it. For that reason setting the same
// default again still has an effect while a table exists.
void TAbstractHalvexGrid::SetDefaultRowHeight(int height) {
    if (height == defaultRowHeight_ && rowHeights_.empty()) return;
    defaultRowHeight_ = height;
    rowHeights_.clear();
    Invalidate();
    RowHeightsChanged();
}

// New widths change how many cells fit and where the current one lies, so both the scroll range
// and the editor are refreshed.
void TAbstractHalvexGrid::ColWidthsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

void TAbstractHalvexGrid::RowHeightsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

// ---- counts

void TAbstractHalvexGrid::ChangeSize(int newColCount, int newRowCount) {
    // Kept for SizeChanged, which is told the former counts, and for putting the counts back when
    // a step below throws.
    int oldCols = colCount_, oldRows = rowCount_;
    try {
        ResizeExtents(colWidths_, newColCount, defaultColWidth_);
        ResizeExtents(rowHeights_, newRowCount, defaultRowHeight_);
        colCount_ = newColCount;
        rowCount_ = newRowCount;
        // At least one column must stay free to scroll: two fixed columns become one when the
        // count falls to 2, and none when it falls to 1.
        if (fixedCols_ > colCount_ - 1) fixedCols_ = std::max(0, colCount_ - 1);
        if (fixedRows_ > rowCount_ - 1) fixedRows_ = std::max(0, rowCount_ - 1);
        TGridCoord maxCell{colCount_ - 1, rowCount_ - 1};
        // Both corners of the selection are pulled inside the new counts, since cells they stood
        // on may be gone.
        Restrict(current_, fixedCols_, fixedRows_, maxCell.X, maxCell.Y);
        Restrict(anchor_, fixedCols_, fixedRows_, maxCell.X, maxCell.Y);
        if (options_ & goRowSelect) anchor_.X = colCount_ - 1;
        TDrawInfo info;
        CalcDrawInfo(info);
        // Fewer rows or columns can leave the view past the last full page; the top left cell is
        // then drawn back.
        TGridCoord maxTopLeft = CalcMaxTopLeft(maxCell, info);
        TGridCoord topLeft = topLeft_;
        Restrict(topLeft, fixedCols_, fixedRows_, maxTopLeft.X, maxTopLeft.Y);
        if (!(topLeft == topLeft_)) {
            topLeft_ = topLeft;
            TopLeftChanged();
        }
        // Runs with the new counts already in place. An exception from it leads into the handler
        // below, which calls it again with the old counts restored.
        SizeChanged(oldCols, oldRows);
    } catch (...) {
        colCount_ = oldCols;
        rowCount_ = oldRows;
        // Tables that grew lose the new entries; shrinking back never fails.
        if (!colWidths_.empty() && colWidths_[0] > oldCols) ResizeExtents(colWidths_, oldCols, defaultColWidth_);
        if (!rowHeights_.empty() && rowHeights_[0] > oldRows) ResizeExtents(rowHeights_, oldRows, defaultRowHeight_);
        SizeChanged(oldCols, oldRows);
        Invalidate();
        throw;
    }
    UpdateScrollRange();
    Invalidate();
}

// A count below 1 is taken as 1, so the grid keeps at least one column.
void TAbstractHalvexGrid::SetColCount(int count) {
    if (count < 1) count = 1;
    if (count == colCount_) return;
    ChangeSize(count, rowCount_);
}

void TAbstractHalvexGrid::SetRowCount(int count) {
    if (count < 1) count = 1;
    if (count == rowCount_) return;
    ChangeSize(colCount_, count);
}

// Throws unless at least one column is left to scroll. A change also sends the view, the current
// cell and the anchor back to the first free cell, without asking SelectCell.
void TAbstractHalvexGrid::SetFixedCols(int count) {
    if (count < 0) InvalidOp("Grid index out of range");
    if (count >= colCount_) InvalidOp("Fixed column count must be less than column count");
    if (count == fixedCols_) return;
    fixedCols_ = count;
    InitializeCells();
    UpdateScrollRange();
    Invalidate();
}

void TAbstractHalvexGrid::SetFixedRows(int count) {
    if (count < 0) InvalidOp("Grid index out of range");
    if (count >= rowCount_) InvalidOp("Fixed row count must be less than row count");
    if (count == fixedRows_) return;
    fixedRows_ = count;
    InitializeCells();
    UpdateScrollRange();
    Invalidate();
}

void TAbstractHalvexGrid::SetFixedColor(TColor color) {
    fixedColor_ = color;
    Invalidate();
}

void TAbstractHalvexGrid::SetGridLineWidth(int width) {
    if (width == gridLineWidth_) return;
    // A negative width is stored as 0. The lines count in the layout, so the scroll range has to
    // be worked out again.
    gridLineWidth_ = std::max(0, width);
    UpdateScrollRange();
    Invalidate();
}

void TAbstractHalvexGrid::SetBorderStyle(TGridBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

void TAbstractHalvexGrid::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    TCustomControl::SetScrollBars(style);
    UpdateScrollRange();
}

void TAbstractHalvexGrid::SetOptions(TGridOptions options) {
    if (options == options_) return;
    // CanEditShow refuses an editor under row selection, so a permanently shown one is switched
    // off along with it.
    if (options & goRowSelect) options &= TGridOptions(~goAlwaysShowEditor);
    options_ = options;
    SetWantTabs(options_ & goTabs);
    // Return opens and closes the editor in KeyPress, so the grid asks for it only while editing
    // is allowed.
    SetWantReturns(options_ & goEditing);
    SetScrollTracking(options_ & goThumbTracking);
    if (!editorMode_ && (options_ & goAlwaysShowEditor)) ShowEditor();
    else HideEditor();
    // Brings the selection into the shape row selection needs, current cell first and anchor last.
    // A selection over several rows shrinks to the current row.
    if (options_ & goRowSelect) {
        current_.X = fixedCols_;
        anchor_ = {colCount_ - 1, current_.Y};
    }
    Invalidate();
}

// ---- current cell and selection

TGridRect TAbstractHalvexGrid::GetSelection() const {
    // The rectangle is worked out at each call, whichever way it was dragged: current (1, 4) and
    // anchor (3, 2) give {1, 2, 3, 4}.
    return {std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
            std::max(current_.Y, anchor_.Y)};
}

// Makes the bottom right corner the current cell and the top left one the anchor, clamps both to
// the scrolling cells and scrolls to the current one. SelectCell is not asked and CellSelected is
// not called.
void TAbstractHalvexGrid::SetSelection(const TGridRect& selection) {
    TGridRect old = GetSelection();
    anchor_ = {selection.Left, selection.Top};
    current_ = {selection.Right, selection.Bottom};
    if (options_ & goRowSelect) {
        current_.X = fixedCols_;
        anchor_.X = colCount_ - 1;
    }
    Restrict(current_, fixedCols_, fixedRows_, colCount_ - 1, rowCount_ - 1);
    Restrict(anchor_, fixedCols_, fixedRows_, colCount_ - 1, rowCount_ - 1);
    ClampInView(current_);
    if (!(old == GetSelection())) Invalidate();
}

// Goes through FocusCell, so SelectCell may refuse the column; the current cell then stays where
// it was.
void TAbstractHalvexGrid::SetCol(int col) {
    if (col != current_.X) FocusCell(col, current_.Y, true);
}

void TAbstractHalvexGrid::SetRow(int row) {
    if (row != current_.Y) FocusCell(current_.X, row, true);
}

// The one place where the current cell moves with SelectCell's consent. A position outside the
// grid or a refusal returns before anything has changed.
void TAbstractHalvexGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
    if (!SelectCell(col, row)) return;
    current_ = {col, row};
    // The current cell has already moved, but the text still goes to the right place: UpdateText
    // writes to the cell the editor was opened on.
    if (!(options_ & goAlwaysShowEditor)) HideEditor();
    // Without range selection the anchor follows at once, so just one cell (or row) is selected.
    if (moveAnchor || !(options_ & goRangeSelect)) {
        anchor_ = current_;
        if (options_ & goRowSelect) anchor_.X = colCount_ - 1;
    }
    if (options_ & goRowSelect) current_.X = fixedCols_;
    if (show) ClampInView(current_);
    Invalidate();
    // Reports the column asked for, even when row selection has put the current cell back into the
    // first one.
    CellSelected(col, row);
}

// UpdateEdit and Click follow whether or not the move was accepted.
void TAbstractHalvexGrid::FocusCell(int col, int row, bool moveAnchor) {
    MoveCurrent(col, row, moveAnchor, true);
    UpdateEdit();
    Click();
}

// With range selection only the far corner moves and the current cell stays. Without it there is
// no separate corner, so the current cell itself moves and SelectCell has its say.
void TAbstractHalvexGrid::MoveAnchorTo(TGridCoord anchor) {
    if (options_ & goRangeSelect) {
        anchor_ = anchor;
        if (options_ & goRowSelect) anchor_.X = colCount_ - 1;
        // Scrolls to the cell passed in rather than to anchor_, which row selection has just set
        // to the last column; the view would otherwise jump sideways.
        ClampInView(anchor);
        Invalidate();
    } else {
        MoveCurrent(anchor.X, anchor.Y, true, true);
    }
}

// ---- layout

int TAbstractHalvexGrid::Extent(const TAxisInfo& axis, int index) const {
    // Lets the layout code below serve columns and rows alike.
    return axis.Horizontal ? GetColWidths(index) : GetRowHeights(index);
}

// With widths of 64, lines of 1, one fixed column and a client width of 200, the fixed part ends
// at 65 and the next columns at 130, 195 and 260. The last does not fit, so GridBoundary becomes
// 200, FullVisBoundary 195 and LastFullVisibleCell 2.
void TAbstractHalvexGrid::CalcDrawInfo(TDrawInfo& info) const {
    auto calc = [this](TAxisInfo& axis, bool horizontal, TGridOptions lines, int fixedCount, int firstCell,
                       int cellCount, int extent) {
        axis.Horizontal = horizontal;
        // Lines that are switched off take no room, so cells then touch each other.
        axis.EffectiveLineWidth = (options_ & lines) ? gridLineWidth_ : 0;
        axis.FixedCellCount = fixedCount;
        axis.FirstGridCell = firstCell;
        axis.GridCellCount = cellCount;
        axis.GridExtent = extent;
        axis.FixedBoundary = 0;
        for (int i = 0; i < fixedCount; ++i) axis.FixedBoundary += Extent(axis, i) + axis.EffectiveLineWidth;
        axis.GridBoundary = axis.FixedBoundary;
        axis.FullVisBoundary = axis.FixedBoundary;
        // Stays so when not even the first scrolling cell fits, which keeps the visible counts at
        // 1 or more.
        axis.LastFullVisibleCell = firstCell;
        for (int i = firstCell; i < cellCount; ++i) {
            axis.GridBoundary += Extent(axis, i) + axis.EffectiveLineWidth;
            // The line after the last cell may fall outside the client area; the cell still counts
            // as fully visible.
            if (axis.GridBoundary > extent + axis.EffectiveLineWidth) {
                axis.GridBoundary = extent;
                break;
            }
            axis.LastFullVisibleCell = i;
            axis.FullVisBoundary = axis.GridBoundary;
        }
    };
    calc(info.Horz, true, goVertLine, fixedCols_, topLeft_.X, colCount_, GetClientWidth());
    calc(info.Vert, false, goHorzLine, fixedRows_, topLeft_.Y, rowCount_, GetClientHeight());
}

// Walks back from the given cell while whole cells fit beside the fixed part. The result is the
// first cell to show so that the given one comes last: at width 200 with columns of 64, a line of
// 1 and one fixed, column 9 gives 201, 136, 71 and then 6, which is below 65, so the answer is 8.
TGridCoord TAbstractHalvexGrid::CalcMaxTopLeft(TGridCoord coord, const TDrawInfo& info) const {
    auto maxCell = [this](const TAxisInfo& axis, int start) {
        int result = start;
        int line = axis.GridExtent + axis.EffectiveLineWidth;
        for (int i = start; i >= axis.FixedCellCount; --i) {
            line -= Extent(axis, i) + axis.EffectiveLineWidth;
            if (line < axis.FixedBoundary) {
                // A last cell of zero size would leave nothing to see, so the cell before it is
                // taken even though it does not fit whole.
                if (result == start && Extent(axis, start) <= 0) result = i;
                break;
            }
            result = i;
        }
        return result;
    };
    return {maxCell(info.Horz, coord.X), maxCell(info.Vert, coord.Y)};
}

// Each axis is answered by itself, with -1 for a miss. A grid line belongs to the cell before it:
// with widths of 64 and a line of 1, x = 64 is still column 0.
TGridCoord TAbstractHalvexGrid::CalcCoordFromPoint(int x, int y, const TDrawInfo& info) const {
    auto coord = [this](const TAxisInfo& axis, int n) {
        if (n < 0) return -1;
        int line = 0;
        for (int i = 0; i < axis.FixedCellCount; ++i) {
            line += Extent(axis, i) + axis.EffectiveLineWidth;
            if (n < line) return i;
        }
        line = axis.FixedBoundary;
        for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
            line += Extent(axis, i) + axis.EffectiveLineWidth;
            if (n < line) return i;
            // Cells past the client edge are not on view, so the search ends there.
            if (line > axis.GridExtent) break;
        }
        return -1;
    };
    return {coord(info.Horz, x), coord(info.Vert, y)};
}

// Answers an empty rectangle for a cell outside the grid or scrolled out of view. A cell cut by
// the client edge keeps its full size, and the grid line after it is not part of it.
TRect TAbstractHalvexGrid::CellRect(int col, int row) const {
    TDrawInfo info;
    CalcDrawInfo(info);
    auto pos = [this](const TAxisInfo& axis, int index, int& start, int& stop) {
        if (index < 0 || index >= axis.GridCellCount) return false;
        int line = 0;
        if (index < axis.FixedCellCount) {
            for (int i = 0; i < index; ++i) line += Extent(axis, i) + axis.EffectiveLineWidth;
        } else {
            // Scrolled away behind the fixed cells.
            if (index < axis.FirstGridCell) return false;
            line = axis.FixedBoundary;
            for (int i = axis.FirstGridCell; i < index; ++i) {
                line += Extent(axis, i) + axis.EffectiveLineWidth;
                if (line > axis.GridExtent) return false;
            }
        }
        start = line;
        stop = line + Extent(axis, index);
        // A grid that has no client size yet still gets a position.
        return start < axis.GridExtent || axis.GridExtent == 0;
    };
    TRect r;
    if (!pos(info.Horz, col, r.Left, r.Right) || !pos(info.Vert, row, r.Top, r.Bottom)) return TRect{};
    return r;
}

TGridCoord TAbstractHalvexGrid::MouseCoord(int x, int y) const {
    TDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord c = CalcCoordFromPoint(x, y, info);
    // A miss on one axis makes both -1, so callers need to test only one.
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

int TAbstractHalvexGrid::GetVisibleColCount() const {
    TDrawInfo info;
    CalcDrawInfo(info);
    // Counts the fully visible scrolling columns, without the fixed ones.
    return info.Horz.LastFullVisibleCell - topLeft_.X + 1;
}

int TAbstractHalvexGrid::GetVisibleRowCount() const {
    TDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.LastFullVisibleCell - topLeft_.Y + 1;
}

// The position is ignored by all three: the whole grid is repainted.
void TAbstractHalvexGrid::InvalidateCell(int, int) { Invalidate(); }
void TAbstractHalvexGrid::InvalidateCol(int) { Invalidate(); }
void TAbstractHalvexGrid::InvalidateRow(int) { Invalidate(); }

// ---- scrolling

void TAbstractHalvexGrid::ClampInView(TGridCoord coord) {
    TDrawInfo info;
    CalcDrawInfo(info);
    if (coord.X > info.Horz.LastFullVisibleCell || coord.Y > info.Vert.LastFullVisibleCell ||
        coord.X < topLeft_.X || coord.Y < topLeft_.Y) {
        // The top left cell that shows the wanted one as the last whole cell. It is used only when
        // scrolling forward; scrolling back puts the wanted cell first.
        TGridCoord maxTopLeft = CalcMaxTopLeft(coord, info);
        TGridCoord topLeft = topLeft_;
        if (coord.X < topLeft_.X) topLeft.X = coord.X;
        else if (coord.X > info.Horz.LastFullVisibleCell) topLeft.X = maxTopLeft.X;
        if (coord.Y < topLeft_.Y) topLeft.Y = coord.Y;
        else if (coord.Y > info.Vert.LastFullVisibleCell) topLeft.Y = maxTopLeft.Y;
        MoveTopLeft(topLeft.X, topLeft.Y);
    }
}

// Every scroll goes through here. The position is held between the fixed cells and the last full
// page, so no empty space is scrolled in behind the last cell.
void TAbstractHalvexGrid::MoveTopLeft(int left, int top) {
    TDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    TGridCoord topLeft{left, top};
    Restrict(topLeft, fixedCols_, fixedRows_, maxTopLeft.X, maxTopLeft.Y);
    if (topLeft == topLeft_) return;
    // Comes after the test for no change, so an open editor survives a scroll that goes nowhere,
    // and before the move, while the editor still stands over its cell.
    HideEdit();
    topLeft_ = topLeft;
    UpdateScrollRange();
    Invalidate();
    TopLeftChanged();
}

// After MoveTopLeft the link is already gone. An open editor is moved here when ChangeSize shifts
// the view under it.
void TAbstractHalvexGrid::TopLeftChanged() {
    if (editorMode_ && editLink_) editLink_->Move(CellRect(current_.X, current_.Y));
}

// Scrolling is counted in cells, not pixels: the range runs from the first free cell to the start
// of the last full page, and a page is the number of whole cells on view.
void TAbstractHalvexGrid::UpdateScrollRange() {
    TDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    int pageCols = std::max(1, info.Horz.LastFullVisibleCell - topLeft_.X + 1);
    int pageRows = std::max(1, info.Vert.LastFullVisibleCell - topLeft_.Y + 1);
    SetScrollRange(TScrollBarKind::sbHorizontal, fixedCols_, std::max(fixedCols_, maxTopLeft.X), pageCols);
    SetScrollRange(TScrollBarKind::sbVertical, fixedRows_, std::max(fixedRows_, maxTopLeft.Y), pageRows);
    SetScrollPos(TScrollBarKind::sbHorizontal, topLeft_.X);
    SetScrollPos(TScrollBarKind::sbVertical, topLeft_.Y);
}

void TAbstractHalvexGrid::Resize() {
    TCustomControl::Resize();
    ClientResized();
}

void TAbstractHalvexGrid::ClientResized() {
    UpdateScrollRange();
    UpdateEdit();
}

// ---- the in-place editor

bool TAbstractHalvexGrid::IsActiveControl() const {
    TForm* form = GetParentForm();
    // Walks up from the form's active control, so the grid still counts as active while its
    // in-place editor, a child of it, has the focus.
    if (form) {
        for (TControl* c = form->GetActiveControl(); c; c = c->GetParent())
            if (c == this) return true;
        return false;
    }
    return Focused();
}

bool TAbstractHalvexGrid::CanEditShow() {
    // The mask tests two things at once: editing must be on and row selection off. A permanently
    // shown editor does not need the focus.
    return (options_ & (goEditing | goRowSelect)) == goEditing && editorMode_ && !IsDesigning() &&
           ((options_ & goAlwaysShowEditor) || IsActiveControl());
}

void TAbstractHalvexGrid::ShowEditor() {
    // Set before UpdateEdit because CanEditShow asks for it; UpdateEdit clears it again when no
    // editor can open.
    editorMode_ = true;
    UpdateEdit();
}

void TAbstractHalvexGrid::HideEditor() {
    // HideEdit resets the mode only when there was a link, so it is cleared here as well.
    HideEdit();
    editorMode_ = false;
}

void TAbstractHalvexGrid::SetEditorMode(bool on) {
    if (on) {
        ShowEditor();
        // LoadEditor selects the whole text. Opened this way, as with F2, the editor starts
        // without a selection, so the next key does not replace the text.
        if (editLink_) editLink_->Deselect();
    } else {
        HideEditor();
    }
}

// Needs editLink_ to be set. Remembers the cell the value is read from, since UpdateText writes
// back to that cell even after the current one has moved.
void TAbstractHalvexGrid::LoadEditor() {
    editorCell_ = current_;
    TVariant value;
    GetEditData(current_.X, current_.Y, value);
    editLink_->SetValue(value);
    canEditModify_ = editLink_->CanModify();
    editLink_->SelectAll();
}

// Makes the editor match the current cell: it closes one left on another cell, asks the cell for
// its link and loads the value. Without permission, cell or link the editor mode ends.
void TAbstractHalvexGrid::UpdateEdit() {
    if (!CanEditShow()) {
        editorMode_ = false;
        return;
    }
    if (!(editorCell_ == current_)) HideEdit();
    editLink_ = HasCell(current_.X, current_.Y) ? GetCellEditLink(current_.X, current_.Y) : nullptr;
    if (!editLink_) {
        editorMode_ = false;
        return;
    }
    // HideEdit above may have cleared the mode, so it is set again for the new cell.
    editorMode_ = true;
    LoadEditor();
    // Asked again because loading calls into the link and GetEditData, which may have changed the
    // grid's state.
    if (CanEditShow()) editLink_->Move(CellRect(current_.X, current_.Y));
}

void TAbstractHalvexGrid::HideEdit() {
    // Clears the editor's state on the way out, also when writing the value back throws. It must
    // not happen earlier: UpdateText still needs the link and its cell.
    struct Reset {
        TAbstractHalvexGrid* grid;
        ~Reset() {
            grid->editorCell_ = {-1, -1};
            grid->editorMode_ = false;
            grid->editLink_ = nullptr;
        }
    };
    if (!editLink_) {
        editorCell_ = {-1, -1};
        return;
    }
    Reset reset{this};
    TInplaceEditLink* link = editLink_;
    link->Hide();
    UpdateText();
}

// Lets go of the link without calling it. Nothing is hidden and no text is written back, unlike
// HideEdit.
void TAbstractHalvexGrid::ForgetEditLink() {
    editLink_ = nullptr;
    editorCell_ = {-1, -1};
    editorMode_ = false;
}

void TAbstractHalvexGrid::UpdateText() {
    // Without a link or a cell it was loaded from there is nothing to write.
    if (editorCell_ == TGridCoord{-1, -1} || !editLink_) return;
    TVariant value;
    editLink_->GetValue(value);
    SetEditData(editorCell_.X, editorCell_.Y, value);
}

// The editor passes its keys here first. Keys that leave the cell go on to the grid, while Home
// and End do so only with Ctrl, as they otherwise move within the text.
void TAbstractHalvexGrid::EditorKeyDown(TKey& key, TShiftState shift) {
    switch (key) {
        case vk::Tab:
        case vk::Up:
        case vk::Down:
        case vk::Prior:
        case vk::Next:
            KeyDown(key, shift);
            break;
        case vk::Home:
        case vk::End:
            if (shift & ssCtrl) KeyDown(key, shift);
            break;
        default:
            break;
    }
}

// Only Return goes on to the grid, which closes the editor; other characters stay with the editor.
void TAbstractHalvexGrid::EditorKeyPress(char32_t& key) {
    if (key == U'\r') KeyPress(key);
}

void TAbstractHalvexGrid::EditorExited() {
    if (Focused()) return;   // the focus went back to the grid itself
    if (!(options_ & goAlwaysShowEditor)) HideEditor();
}

void TAbstractHalvexGrid::DoEnter() {
    TCustomControl::DoEnter();
    // UpdateEdit would load the value again over what has been typed, so an open editor is left
    // alone.
    if (editLink_ && editorMode_) return;
    Invalidate();
    UpdateEdit();
}

void TAbstractHalvexGrid::DoExit() {
    TCustomControl::DoExit();
    if (Focused()) {
        // The focus went to the editor, inside the grid.
        if (!editorMode_) HideEdit();
        return;
    }
    // The focus has left the grid altogether: the value is written back and the editor closed,
    // unless it is shown permanently.
    if (!(options_ & goAlwaysShowEditor)) HideEditor();
    Invalidate();
}

// ---- keys

void TAbstractHalvexGrid::TabWalk(bool backward) {
    // Steps cell by cell until one can be edited or the start is reached again. Past the last
    // column it goes on in the next row: with four columns, one of them fixed, (3, 2) is followed
    // by (1, 3).
    TGridCoord cell = current_;
    TForm* form = GetParentForm();
    bool wrapped = false;
    do {
        if (backward) {
            if (--cell.X < fixedCols_) {
                cell.X = colCount_ - 1;
                if (--cell.Y < fixedRows_) {
                    cell.Y = rowCount_ - 1;
                    wrapped = true;
                }
            }
        } else {
            if (++cell.X >= colCount_) {
                cell.X = fixedCols_;
                if (++cell.Y >= rowCount_) {
                    cell.Y = fixedRows_;
                    wrapped = true;
                }
            }
        }
    } while (!CanEditCell(cell.X, cell.Y) && !(cell == current_));
    if (!(cell == current_)) FocusCell(cell.X, cell.Y, true);
    // Passing the end of the grid also hands the focus to the next control, or the previous one
    // when going backward; the current cell has by then moved to the other end.
    if (wrapped && form) form->SelectNext(this, !backward);
}

void TAbstractHalvexGrid::KeyDown(TKey& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // The base has used the key up.
    if (!key) return;
    // A refused key is swallowed, so neither the grid nor its parent acts on it.
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    TDrawInfo info;
    CalcDrawInfo(info);
    int pageWidth = std::max(1, info.Horz.LastFullVisibleCell - topLeft_.X + 1);
    int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - topLeft_.Y + 1);
    TGridCoord newTopLeft = topLeft_;
    TGridCoord newCurrent = current_;
    bool rowSelect = options_ & goRowSelect;
    bool handled = true;
    // With Ctrl, Up and Down scroll the view and leave the current cell, Page Up and Page Down go
    // to the first and last whole row on view, and Home and End to the corners of the grid.
    if (shift & ssCtrl) {
        switch (key) {
            case vk::Up: --newTopLeft.Y; break;
            case vk::Down: ++newTopLeft.Y; break;
            case vk::Left:
                if (!rowSelect) {
                    newCurrent.X -= pageWidth;
                    newTopLeft.X -= pageWidth;
                }
                break;
            case vk::Right:
                if (!rowSelect) {
                    newCurrent.X += pageWidth;
                    newTopLeft.X += pageWidth;
                }
                break;
            case vk::Prior: newCurrent.Y = topLeft_.Y; break;
            case vk::Next: newCurrent.Y = info.Vert.LastFullVisibleCell; break;
            case vk::Home: newCurrent = {fixedCols_, fixedRows_}; break;
            case vk::End: newCurrent = {colCount_ - 1, rowCount_ - 1}; break;
            default: handled = false; break;
        }
    } else {
        switch (key) {
            case vk::Up: --newCurrent.Y; break;
            case vk::Down: ++newCurrent.Y; break;
            case vk::Left:
                // Under row selection the column is fixed, so Left and Right walk through the rows
                // instead.
                if (rowSelect) --newCurrent.Y;
                else --newCurrent.X;
                break;
            case vk::Right:
                if (rowSelect) ++newCurrent.Y;
                else ++newCurrent.X;
                break;
            case vk::Next:
                // View and current cell move by the same amount, so the cell keeps its place on
                // view: with five rows to a page, top row 1 and current row 3 become 6 and 8.
                newCurrent.Y += pageHeight;
                newTopLeft.Y += pageHeight;
                break;
            case vk::Prior:
                newCurrent.Y -= pageHeight;
                newTopLeft.Y -= pageHeight;
                break;
            case vk::Home:
                if (rowSelect) newCurrent.Y = fixedRows_;
                else newCurrent.X = fixedCols_;
                break;
            case vk::End:
                if (rowSelect) newCurrent.Y = rowCount_ - 1;
                else newCurrent.X = colCount_ - 1;
                break;
            case vk::Tab:
                // The key is left as it is, so it can still move the focus between controls.
                if ((shift & ssAlt) || !(options_ & goTabs)) return;
                key = 0;
                TabWalk(shift & ssShift);
                return;
            case vk::F2:
                key = 0;
                SetEditorMode(true);
                return;
            default: handled = false; break;
        }
    }
    if (!handled) return;
    key = 0;
    TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    Restrict(newTopLeft, fixedCols_, fixedRows_, maxTopLeft.X, maxTopLeft.Y);
    // Scrolls before the current cell moves. FocusCell then scrolls further only if the new cell
    // is still out of view.
    if (!(newTopLeft == topLeft_)) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    Restrict(newCurrent, fixedCols_, fixedRows_, colCount_ - 1, rowCount_ - 1);
    // Shift leaves the anchor behind and so extends the selection. At the edge of the grid the
    // clamped cell equals the current one and nothing is reported.
    if (!(newCurrent == current_)) FocusCell(newCurrent.X, newCurrent.Y, !(shift & ssShift));
}

void TAbstractHalvexGrid::KeyPress(char32_t& key) {
    TCustomControl::KeyPress(key);
    if (!key) return;
    // Return switches the editor on and off. With a permanently shown editor, or without editing,
    // the key is left untouched.
    if (key == U'\r') {
        if (options_ & goAlwaysShowEditor) return;
        if (!(options_ & goEditing)) return;
        key = 0;
        if (editorMode_) HideEditor();
        else ShowEditor();
        return;
    }
    // Typing on a cell opens its editor. Backspace counts as typing; other control characters do
    // not.
    if ((options_ & goEditing) && (key == 8 || key >= 32) && CanEditAcceptKey(key)) {
        // The character is kept and sent on once the editor is open. LoadEditor has selected the
        // old text by then, so in a text editor it replaces that text.
        char32_t ch = key;
        key = 0;
        ShowEditor();
        if (editLink_ && editorMode_)
            if (TControl* editor = editLink_->GetControl()) editor->SendChar(ch);
    }
}

// ---- mouse

void TAbstractHalvexGrid::CalcSizingState(int x, int y, TGridState& state, int& index, int& pos, int& ofs,
                                          const TDrawInfo& info) const {
    // The zone around a line is at least 7 pixels wide, since a line of 1 would be hard to hit:
    // with the line at 129 it reaches from 126 to 133. The offset from mouse to line is kept so
    // the line does not jump when the drag begins.
    auto axisState = [this](const TAxisInfo& axis, int p, TGridState newState, TGridState& st, int& idx, int& sp,
                            int& so) {
        int line = axis.FixedBoundary;
        int range = axis.EffectiveLineWidth;
        int back = 0;
        if (range < 7) {
            range = 7;
            back = (range - axis.EffectiveLineWidth) >> 1;
        }
        for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
            line += Extent(axis, i);
            if (line > axis.GridBoundary) break;
            if (p >= line - back && p <= line - back + range) {
                st = newState;
                sp = line;
                so = line - p;
                idx = i;
                return;
            }
            line += axis.EffectiveLineWidth;
        }
        // The client edge stands in for the far line of a cell that is cut off there, so that cell
        // can be sized too. The index may equal the cell count when the cells fit exactly.
        if (axis.GridBoundary == axis.GridExtent && p >= axis.GridExtent - back && p <= axis.GridExtent) {
            st = newState;
            sp = axis.GridExtent;
            so = axis.GridExtent - p;
            idx = axis.LastFullVisibleCell + 1;
        }
    };
    // On a miss only state and index are set, so callers may read pos and ofs only in a sizing
    // state.
    state = TGridState::gsNormal;
    index = -1;
    TGridOptions effective = options_;
    if (IsDesigning()) effective |= designOptionsBoost_;
    if (!(effective & (goColSizing | goRowSizing))) return;
    // Columns are sized by their lines inside the title rows only, and rows by those inside the
    // fixed columns; elsewhere a press near a line belongs to the cell.
    if (x > info.Horz.FixedBoundary && (effective & goColSizing)) {
        if (y >= info.Vert.FixedBoundary) return;
        axisState(info.Horz, x, TGridState::gsColSizing, state, index, pos, ofs);
    } else if (y > info.Vert.FixedBoundary && (effective & goRowSizing)) {
        if (x >= info.Horz.FixedBoundary) return;
        axisState(info.Vert, y, TGridState::gsRowSizing, state, index, pos, ofs);
    }
}

void TAbstractHalvexGrid::StartTimer() { timer_->SetEnabled(true); }
void TAbstractHalvexGrid::StopTimer() { timer_->SetEnabled(false); }

void TAbstractHalvexGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // An open editor gives its value back before the click can change the current cell.
    HideEdit();
    if (CanFocus() && !Focused()) SetFocus();
    // The timer works from this point while the mouse rests.
    hitTest_ = {x, y};
    if (button == TMouseButton::mbLeft && (shift & ssDouble)) {
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    if (button == TMouseButton::mbLeft) {
        TDrawInfo info;
        CalcDrawInfo(info);
        // Tested before the cells, so near a line sizing wins over selecting and moving.
        CalcSizingState(x, y, gridState_, sizingIndex_, sizingPos_, sizingOfs_, info);
        if (gridState_ != TGridState::gsNormal) {
            Invalidate();
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
        TGridCoord hit = CalcCoordFromPoint(x, y, info);
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_) {
            if (options_ & goEditing) {
                // A click on the current cell opens its editor, while one elsewhere moves there
                // first. It therefore takes two clicks to edit another cell.
                if (hit == current_) ShowEditor();
                else {
                    MoveCurrent(hit.X, hit.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                // Without editing the press starts a drag selection, and Click waits for the
                // release.
                gridState_ = TGridState::gsSelecting;
                StartTimer();
                if (shift & ssShift) MoveAnchorTo(hit);
                else MoveCurrent(hit.X, hit.Y, true, true);
            }
        } else if ((options_ & goRowMoving) && hit.X >= 0 && hit.X < fixedCols_ && hit.Y >= fixedRows_) {
            // Dragging in the fixed columns moves a row. Start and target begin equal, so a plain
            // click moves nothing.
            moveIndex_ = movePos_ = hit.Y;
            gridState_ = TGridState::gsRowMoving;
            Invalidate();
            StartTimer();
        } else if ((options_ & goColMoving) && hit.Y >= 0 && hit.Y < fixedRows_ && hit.X >= fixedCols_) {
            moveIndex_ = movePos_ = hit.X;
            gridState_ = TGridState::gsColMoving;
            Invalidate();
            StartTimer();
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// Follows a column or row drag along one axis and keeps the drop target in movePos_. Beyond either
// end it scrolls by one cell a call; the timer repeats the call while the mouse rests there.
void TAbstractHalvexGrid::MoveAndScroll(int mouse, int cellHit, const TDrawInfo&, const TAxisInfo& axis) {
    if (mouse < axis.FixedBoundary) {
        if (movePos_ > axis.FixedCellCount && axis.FirstGridCell > axis.FixedCellCount) {
            if (axis.Horizontal) MoveTopLeft(topLeft_.X - 1, topLeft_.Y);
            else MoveTopLeft(topLeft_.X, topLeft_.Y - 1);
        }
        cellHit = axis.Horizontal ? topLeft_.X : topLeft_.Y;
    } else if (mouse >= axis.FullVisBoundary) {
        if (movePos_ >= axis.LastFullVisibleCell && movePos_ < axis.GridCellCount - 1) {
            if (axis.Horizontal) MoveTopLeft(topLeft_.X + 1, topLeft_.Y);
            else MoveTopLeft(topLeft_.X, topLeft_.Y + 1);
            // The scroll has changed the layout, so the last whole cell has to be read anew; axis
            // still describes the view before it.
            TDrawInfo info;
            CalcDrawInfo(info);
            cellHit = axis.Horizontal ? info.Horz.LastFullVisibleCell : info.Vert.LastFullVisibleCell;
        } else {
            cellHit = axis.LastFullVisibleCell;
        }
    } else if (cellHit < axis.FixedCellCount) {
        cellHit = movePos_;
    }
    // Fixed cells cannot be a target, nor can anything past the last cell.
    cellHit = std::clamp(cellHit, axis.FixedCellCount, axis.GridCellCount - 1);
    if (cellHit != movePos_) {
        movePos_ = cellHit;
        Invalidate();
    }
}

void TAbstractHalvexGrid::MouseMove(TShiftState shift, int x, int y) {
    hitTest_ = {x, y};
    TDrawInfo info;
    CalcDrawInfo(info);
    switch (gridState_) {
        case TGridState::gsSelecting: {
            TGridCoord hit = CalcCoordFromPoint(x, y, info);
            // The drag may reach the column cut off at the right edge, but only whole rows. Rows
            // further down are reached by the timer's scrolling.
            if (hit.X >= fixedCols_ && hit.Y >= fixedRows_ && hit.X <= info.Horz.LastFullVisibleCell + 1 &&
                hit.Y <= info.Vert.LastFullVisibleCell && !(hit == anchor_))
                MoveAnchorTo(hit);
            break;
        }
        case TGridState::gsColMoving: MoveAndScroll(x, CalcCoordFromPoint(x, 0, info).X, info, info.Horz); break;
        case TGridState::gsRowMoving: MoveAndScroll(y, CalcCoordFromPoint(0, y, info).Y, info, info.Vert); break;
        case TGridState::gsRowSizing:
            // The offset taken at the press keeps the line at the same distance from the mouse.
            sizingPos_ = y + sizingOfs_;
            Invalidate();
            break;
        case TGridState::gsColSizing:
            sizingPos_ = x + sizingOfs_;
            Invalidate();
            break;
        // With no drag on, only the cursor changes, to show where a line can be taken hold of.
        default: {
            TGridState state;
            int index, pos, ofs;
            CalcSizingState(x, y, state, index, pos, ofs, info);
            SetCursor(state == TGridState::gsColSizing   ? TCursor::crSizeWE
                      : state == TGridState::gsRowSizing ? TCursor::crSizeNS
                                                         : TCursor::crDefault);
            break;
        }
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TAbstractHalvexGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Ends the drag however the method is left, also when a handler throws.
    struct Normal {
        TGridState& state;
        ~Normal() { state = TGridState::gsNormal; }
    } normal{gridState_};
    switch (gridState_) {
        case TGridState::gsSelecting:
            // Takes the release point into the selection before it is reported.
            MouseMove(shift, x, y);
            StopTimer();
            UpdateEdit();
            Click();
            break;
        case TGridState::gsColSizing:
        case TGridState::gsRowSizing: {
            TDrawInfo info;
            CalcDrawInfo(info);
            const TAxisInfo& axis = gridState_ == TGridState::gsColSizing ? info.Horz : info.Vert;
            int start = axis.FixedBoundary;
            // Adds up to the near edge of the sized cell, so the new size is the line's position
            // less that edge: a start of 65 and a line at 155 give 90.
            for (int i = axis.FirstGridCell; i < sizingIndex_; ++i) start += Extent(axis, i) + axis.EffectiveLineWidth;
            int newSize = sizingPos_ - start;
            bool cols = gridState_ == TGridState::gsColSizing;
            gridState_ = TGridState::gsNormal;
            Invalidate();
            // A size of 1 or less is ignored, so dragging a line onto the cell's own edge cannot
            // make the cell vanish.
            if (newSize > 1) {
                int count = cols ? colCount_ : rowCount_;
                // The index found at the client edge may lie one past the last cell.
                if (sizingIndex_ < count) {
                    if (cols) SetColWidths(sizingIndex_, newSize);
                    else SetRowHeights(sizingIndex_, newSize);
                }
            }
            break;
        }
        case TGridState::gsColMoving:
        case TGridState::gsRowMoving: {
            bool cols = gridState_ == TGridState::gsColMoving;
            StopTimer();
            // Back to normal before the move, so code called from it no longer sees a drag.
            gridState_ = TGridState::gsNormal;
            Invalidate();
            if (moveIndex_ != movePos_) {
                if (cols) MoveColumn(moveIndex_, movePos_);
                else MoveRow(moveIndex_, movePos_);
            }
            UpdateEdit();
            break;
        }
        default:
            UpdateEdit();
            break;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TAbstractHalvexGrid::SelectingTimerTick() {
    // A timer still running after the drag has ended switches itself off here.
    if (gridState_ != TGridState::gsSelecting && gridState_ != TGridState::gsRowMoving &&
        gridState_ != TGridState::gsColMoving) {
        StopTimer();
        return;
    }
    TDrawInfo info;
    CalcDrawInfo(info);
    TPoint p = hitTest_;
    TGridCoord hit = CalcCoordFromPoint(p.X, p.Y, info);
    if (gridState_ == TGridState::gsColMoving) {
        MoveAndScroll(p.X, hit.X, info, info.Horz);
    } else if (gridState_ == TGridState::gsRowMoving) {
        MoveAndScroll(p.Y, hit.Y, info, info.Vert);
    } else {
        // Both axes can be set, so a mouse resting beyond a corner scrolls diagonally.
        TGridScrollDirection direction = 0;
        if (p.X < info.Horz.FixedBoundary) direction |= sdLeft;
        else if (p.X > info.Horz.FullVisBoundary) direction |= sdRight;
        if (p.Y < info.Vert.FixedBoundary) direction |= sdUp;
        else if (p.Y > info.Vert.FullVisBoundary) direction |= sdDown;
        if (direction) TimedScroll(direction);
    }
}

// Moves the anchor by one cell for each tick and direction, stopping at the fixed cells and at the
// last cell. MoveAnchorTo brings it into view, and that is what scrolls.
void TAbstractHalvexGrid::TimedScroll(TGridScrollDirection direction) {
    TGridCoord anchor = anchor_;
    if (options_ & goRowSelect) direction &= ~(sdLeft | sdRight);
    if ((direction & sdLeft) && anchor.X > fixedCols_) --anchor.X;
    if ((direction & sdRight) && anchor.X < colCount_ - 1) ++anchor.X;
    if ((direction & sdUp) && anchor.Y > fixedRows_) --anchor.Y;
    if ((direction & sdDown) && anchor.Y < rowCount_ - 1) ++anchor.Y;
    if (!(anchor == anchor_)) MoveAnchorTo(anchor);
}

// ---- moving columns and rows

void TAbstractHalvexGrid::MoveColumn(int fromIndex, int toIndex) {
    if (fromIndex == toIndex) return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= colCount_ || toIndex >= colCount_)
        InvalidOp("Grid index out of range");
    // The width travels with its column. Entry 0 is the count, hence the offset of 1.
    if (!colWidths_.empty()) {
        int w = colWidths_[size_t(fromIndex) + 1];
        colWidths_.erase(colWidths_.begin() + fromIndex + 1);
        colWidths_.insert(colWidths_.begin() + toIndex + 1, w);
    }
    // Keeps an index on the same column after the move: from 1 to 3, index 1 becomes 3, 2 becomes
    // 1, 3 becomes 2 and the others stay.
    auto shift = [&](int& index) {
        if (index == fromIndex) index = toIndex;
        else if (fromIndex < toIndex && index > fromIndex && index <= toIndex) --index;
        else if (fromIndex > toIndex && index >= toIndex && index < fromIndex) ++index;
    };
    shift(current_.X);
    shift(anchor_.X);
    // An open editor must follow its column, or its text would be written to a neighbour.
    if (editorCell_.X >= 0) shift(editorCell_.X);
    Invalidate();
    // Comes before ColWidthsChanged, so an override has its columns in the new order when it is
    // told about the widths.
    ColumnMoved(fromIndex, toIndex);
    if (!colWidths_.empty()) ColWidthsChanged();
    UpdateEdit();
}

void TAbstractHalvexGrid::MoveRow(int fromIndex, int toIndex) {
    if (fromIndex == toIndex) return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= rowCount_ || toIndex >= rowCount_)
        InvalidOp("Grid index out of range");
    if (!rowHeights_.empty()) {
        int h = rowHeights_[size_t(fromIndex) + 1];
        rowHeights_.erase(rowHeights_.begin() + fromIndex + 1);
        rowHeights_.insert(rowHeights_.begin() + toIndex + 1, h);
    }
    auto shift = [&](int& index) {
        if (index == fromIndex) index = toIndex;
        else if (fromIndex < toIndex && index > fromIndex && index <= toIndex) --index;
        else if (fromIndex > toIndex && index >= toIndex && index < fromIndex) ++index;
    };
    // Current cell, anchor and editor stay on the rows they were on, as in MoveColumn.
    shift(current_.Y);
    shift(anchor_.Y);
    if (editorCell_.Y >= 0) shift(editorCell_.Y);
    RowMoved(fromIndex, toIndex);
    if (!rowHeights_.empty()) RowHeightsChanged();
    UpdateEdit();
}

// ---- stored row heights

bool TAbstractHalvexGrid::ShouldStoreRowHeights() const {
    return saveCellExtents_ && !GetStoredRowHeights().empty();
}

// Lists only rows whose height differs from the default, as pairs of row and height; without a
// table the list is empty.
std::vector<std::pair<int, int>> TAbstractHalvexGrid::GetStoredRowHeights() const {
    std::vector<std::pair<int, int>> pairs;
    if (rowHeights_.empty()) return pairs;
    for (int row = 0; row < rowCount_; ++row) {
        int h = GetRowHeights(row);
        if (h != defaultRowHeight_) pairs.emplace_back(row, h);
    }
    return pairs;
}

// Rows the grid does not have are skipped, because SetRowHeights would throw for them.
void TAbstractHalvexGrid::LoadStoredRowHeights(const std::vector<std::pair<int, int>>& pairs) {
    for (const auto& [row, height] : pairs)
        if (row >= 0 && row < rowCount_) SetRowHeights(row, height);
}

// ---- font

int TAbstractHalvexGrid::ScaleByFont(int value, int newHeight) const {
    // From a font height of 11 to 13, a value of 64 becomes 76.
    return MulDiv(value, newHeight, fontHeight_);
}

void TAbstractHalvexGrid::FontChanged() {
    int newHeight = std::abs(GetFont().Height);
    // While loading, or without a former height, there is no ratio to scale by, so the height is
    // only remembered.
    if (loading_ || fontHeight_ == 0 || newHeight == fontHeight_) {
        fontHeight_ = newHeight;
        return;
    }
    for (int col = 0; col < colCount_; ++col) SetColWidths(col, ScaleByFont(GetColWidths(col), newHeight));
    // Rows of their own height keep it; the others follow the new default.
    int oldDefault = defaultRowHeight_;
    defaultRowHeight_ = ScaleByFont(defaultRowHeight_, newHeight);
    // Starts at 1 because entry 0 is the count. A row set by hand to exactly the old default
    // cannot be told apart and is scaled too.
    for (size_t i = 1; i < rowHeights_.size(); ++i)
        if (rowHeights_[i] == oldDefault) rowHeights_[i] = defaultRowHeight_;
    // Changed only after all scaling is done, as ScaleByFont divides by the old height.
    fontHeight_ = newHeight;
    UpdateScrollRange();
    Invalidate();
}

// ---- painting

TCanvas& TAbstractHalvexGrid::Canvas() {
    // While painting, cells draw on the canvas given to Paint, which may be a bitmap's; at other
    // times on the control's own.
    if (paintCanvas_) return *paintCanvas_;
    return GetCanvas();
}

// Draws the lines of one region as thin filled bars. The given column and row are the cells lying
// at x0 and y0, and each line follows its cell.
void TAbstractHalvexGrid::DrawLines(TCanvas& canvas, const TDrawInfo& info, bool vert, bool horz, int col, int row,
                                    int x0, int y0, int x1, int y1, TColor color) {
    canvas.SetBrushColor(color);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    if (vert && info.Horz.EffectiveLineWidth > 0) {
        int x = x0;
        for (int c = col; c < colCount_ && x < x1; ++c) {
            x += GetColWidths(c);
            canvas.FillRect(Rect(x, y0, x + info.Horz.EffectiveLineWidth, y1));
            x += info.Horz.EffectiveLineWidth;
        }
    }
    if (horz && info.Vert.EffectiveLineWidth > 0) {
        int y = y0;
        for (int r = row; r < rowCount_ && y < y1; ++r) {
            y += GetRowHeights(r);
            canvas.FillRect(Rect(x0, y, x1, y + info.Vert.EffectiveLineWidth));
            y += info.Vert.EffectiveLineWidth;
        }
    }
}

// Paints one region from the given cell on, up to and including cells cut off at its far edge. It
// fills the ground and sets the font before DrawCell, so that an override needs to draw only the
// content.
void TAbstractHalvexGrid::DrawCells(TCanvas& canvas, const TDrawInfo& info, int col, int row, int startX,
                                    int startY, int stopX, int stopY, TColor color, TGridDrawState baseState) {
    TGridRect sel = GetSelection();
    bool active = IsActiveControl();
    TFont font = GetFont();
    int top = startY;
    for (int r = row; top < stopY && r < rowCount_; ++r) {
        int bottom = top + GetRowHeights(r);
        int left = startX;
        for (int c = col; left < stopX && c < colCount_; ++c) {
            int right = left + GetColWidths(c);
            // Hidden cells, of zero size, are skipped.
            if (right > left && bottom > top) {
                TGridDrawState state = baseState;
                if (active && r == current_.Y && c == current_.X) state |= gdFocused;
                if (!(baseState & gdFixed) && sel.Contains(c, r)) state |= gdSelected;
                // The cell under an open editor is not painted, as the editor covers it.
                if (!(state & gdFocused) || !(options_ & goEditing) || !editorMode_ || IsDesigning()) {
                    TRect where = Rect(left, top, right, bottom);
                    // A fresh copy for each cell, so the highlight colour does not carry over to
                    // the next.
                    TFont cellFont = font;
                    if ((state & gdSelected) &&
                        (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
                        canvas.SetBrushColor(clHighlight);
                        cellFont.Color = clHighlightText;
                    } else {
                        canvas.SetBrushColor(color);
                    }
                    canvas.SetFont(cellFont);
                    canvas.SetBrushStyle(TBrushStyle::bsSolid);
                    canvas.FillRect(where);
                    DrawCell(c, r, where, state);
                }
            }
            left = right + info.Horz.EffectiveLineWidth;
        }
        top = bottom + info.Vert.EffectiveLineWidth;
    }
}

void TAbstractHalvexGrid::Paint(TCanvas& canvas) {
    TCanvas* saved = paintCanvas_;
    paintCanvas_ = &canvas;
    // Puts the former canvas back even if a cell throws while painting; Canvas() would otherwise
    // keep pointing at one that may be gone.
    struct Restore {
        TCanvas*& slot;
        TCanvas* value;
        ~Restore() { slot = value; }
    } restore{paintCanvas_, saved};

    TDrawInfo info;
    CalcDrawInfo(info);
    int fixedX = info.Horz.FixedBoundary, fixedY = info.Vert.FixedBoundary;
    int gridX = info.Horz.GridBoundary, gridY = info.Vert.GridBoundary;
    TColor color = GetColor() == clDefault ? clWindow : GetColor();

    // Silver lines would not show on a silver ground.
    TColor lineColor = ColorToRGB(color) == ColorToRGB(clSilver) ? clGray : clSilver;
    bool fixedVert = options_ & goFixedVertLine, fixedHorz = options_ & goFixedHorzLine;
    bool vert = options_ & goVertLine, horz = options_ & goHorzLine;
    // Lines first: the cells are drawn between them.
    DrawLines(canvas, info, fixedVert, fixedHorz, 0, 0, 0, 0, fixedX, fixedY, clBlack);
    DrawLines(canvas, info, fixedVert, fixedHorz, topLeft_.X, 0, fixedX, 0, gridX, fixedY, clBlack);
    DrawLines(canvas, info, fixedVert, fixedHorz, 0, topLeft_.Y, 0, fixedY, fixedX, gridY, clBlack);
    DrawLines(canvas, info, vert, horz, topLeft_.X, topLeft_.Y, fixedX, fixedY, gridX, gridY, lineColor);

    // Four regions: the fixed corner, the titles above, the fixed columns at the left and the
    // scrolling cells. Only the last can show a selection.
    DrawCells(canvas, info, 0, 0, 0, 0, fixedX, fixedY, fixedColor_, gdFixed);
    DrawCells(canvas, info, topLeft_.X, 0, fixedX, 0, gridX, fixedY, fixedColor_, gdFixed);
    DrawCells(canvas, info, 0, topLeft_.Y, 0, fixedY, fixedX, gridY, fixedColor_, gdFixed);
    DrawCells(canvas, info, topLeft_.X, topLeft_.Y, fixedX, fixedY, gridX, gridY, color, 0);

    // Row selection frames the selected rows as a whole. Only the part on view is framed, and a
    // selection scrolled out of view gives a first row past the last and no frame.
    if ((options_ & goRowSelect) && IsActiveControl() && !IsDesigning()) {
        TGridRect sel = GetSelection();
        int firstRow = std::max(sel.Top, topLeft_.Y);
        int lastRow = std::min(sel.Bottom, info.Vert.LastFullVisibleCell + 1);
        TRect first = CellRect(topLeft_.X, firstRow);
        TRect last = CellRect(topLeft_.X, std::min(lastRow, rowCount_ - 1));
        if (firstRow <= lastRow && !first.IsEmpty() && !last.IsEmpty())
            canvas.DrawFocusRect(Rect(fixedX, first.Top, gridX, last.Bottom));
    }

    int width = GetClientWidth(), height = GetClientHeight();
    canvas.SetBrushColor(color);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    // Fills what the cells leave free at the right and below, as nothing else paints there.
    if (gridX < width) canvas.FillRect(Rect(gridX, 0, width, height));
    if (gridY < height) canvas.FillRect(Rect(0, gridY, std::min(gridX, width), height));

    // The sizing and moving lines while a drag is on.
    canvas.SetBrushColor(clBlack);
    if (gridState_ == TGridState::gsColSizing) canvas.FillRect(Rect(sizingPos_, 0, sizingPos_ + 1, gridY));
    if (gridState_ == TGridState::gsRowSizing) canvas.FillRect(Rect(0, sizingPos_, gridX, sizingPos_ + 1));
    if (gridState_ == TGridState::gsColMoving) {
        TRect r = CellRect(movePos_, 0);
        // The bar stands on the side where the column will land: moved forward from 1 to 3 it goes
        // behind column 3, moved back it goes before the target.
        int x = movePos_ > moveIndex_ ? r.Right : r.Left;
        if (!r.IsEmpty()) canvas.FillRect(Rect(x - 1, 0, x + 2, gridY));
    }
    if (gridState_ == TGridState::gsRowMoving) {
        TRect r = CellRect(0, movePos_);
        int y = movePos_ > moveIndex_ ? r.Bottom : r.Top;
        if (!r.IsEmpty()) canvas.FillRect(Rect(0, y - 1, gridX, y + 2));
    }
}

}  // namespace halvex
