/*
 * Keeps a text and an owned object for each cell in rows_, which FitCells brings to the row and
 * column counts of the base grid. ClearGrid leaves one row, and clear_ marks it as a placeholder
 * that GrowForRow hands out as the first added row. Inserting and deleting shift cell contents
 * between neighbouring rows, while sorting swaps whole rows, so objects travel with their texts.
 */
#include "components/ovel_grid.h"

#include <algorithm>
#include <utility>

#include "platform/ui/text_compare.h"

namespace halvex {

using namespace ui;

TOvelGrid::TOvelGrid(TComponent* owner) : TAbstractHalvexGrid(owner) {
    // rows_ has to match the grid's size before ClearGrid empties row 0 by direct index.
    FitCells();
    ClearGrid();
    SetDefaultRowHeight(19);
    SetFixedCols(0);
    SetFixedRows(0);
    SetScrollBars(TScrollStyle::ssVertical);
    SetOptions(TGridOptions((GetOptions() & ~(goHorzLine | goRangeSelect)) | goVertLine | goRowSelect |
                            goThumbTracking));
}

TOvelGrid::~TOvelGrid() = default;

// ---- cells

void TOvelGrid::FitCells() {
    // Cells inside the new size keep their contents; those cut off free their objects.
    rows_.resize(size_t(GetRowCount()));
    for (auto& row : rows_) row.resize(size_t(GetColCount()));
}

void TOvelGrid::SizeChanged(int, int) { FitCells(); }

const TOvelGrid::TCell& TOvelGrid::CellAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount())
        throw EInvalidGridOperation("Grid index out of range");
    return rows_[size_t(row)][size_t(col)];
}

const std::string& TOvelGrid::GetCells(int col, int row) const { return CellAt(col, row).text; }

void TOvelGrid::SetCells(int col, int row, const std::string& text) {
    // The cast lets readers and writers share one range check; it is sound because this method is
    // not const.
    const_cast<TCell&>(CellAt(col, row)).text = text;
    InvalidateCell(col, row);
}

// The grid keeps ownership, so the pointer lasts only until the cell's object is replaced or its
// row is emptied or removed.
TObject* TOvelGrid::GetObjects(int col, int row) const { return CellAt(col, row).object.get(); }

void TOvelGrid::SetObjects(int col, int row, std::unique_ptr<TObject> object) {
    auto& slot = const_cast<TCell&>(CellAt(col, row)).object;
    // Storing the object the cell already owns must not free it.
    if (slot.get() == object.get()) {
        (void)object.release();
        return;
    }
    slot = std::move(object);
}

void TOvelGrid::ColumnMoved(int fromIndex, int toIndex) {
    for (auto& row : rows_) {
        auto from = row.begin() + fromIndex, to = row.begin() + toIndex;
        // The moved cell goes to its new place and those between close up: A B C becomes B C A for
        // 0 to 2, and C A B for 2 to 0.
        if (fromIndex < toIndex) std::rotate(from, from + 1, to + 1);
        else std::rotate(to, from, from + 1);
    }
}

void TOvelGrid::RowMoved(int fromIndex, int toIndex) {
    auto from = rows_.begin() + fromIndex, to = rows_.begin() + toIndex;
    if (fromIndex < toIndex) std::rotate(from, from + 1, to + 1);
    else std::rotate(to, from, from + 1);
    Invalidate();
}

void TOvelGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState) {
    Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, rows_[size_t(row)][size_t(col)].text);
}

// ---- rows

void TOvelGrid::EmptyRow(int row) {
    for (auto& cell : rows_[size_t(row)]) {
        cell.object.reset();
        cell.text.clear();
    }
    InvalidateRow(row);
}

void TOvelGrid::ClearGrid() {
    // The selection moves to the row that survives before the others go.
    SetRow(0);
    // The rows past the first go with their objects.
    SetRowCount(1);
    clear_ = true;
    EmptyRow(0);
}

void TOvelGrid::GrowForRow() {
    // After ClearGrid the first row added reuses the placeholder and the count stays 1; the second
    // raises it to 2.
    if (!clear_) SetRowCount(GetRowCount() + 1);
    clear_ = false;
}

int TOvelGrid::AddGridRow() {
    GrowForRow();
    SetRow(GetRowCount() - 1);
    return GetRow();
}

void TOvelGrid::InsertGridRow(int index) {
    // An index equal to the row count is valid and appends.
    if (index < 0 || index > GetRowCount()) throw EInvalidOperation("Out of Bounds row insertion");
    // A cleared grid has only its placeholder to give, whatever the index.
    if (clear_) index = 0;
    GrowForRow();
    // Shifting runs from the bottom up so that no row is overwritten before it is passed on:
    // inserting at 1 into three rows moves 2 to 3, then 1 to 2.
    for (int row = GetRowCount() - 2; row >= index; --row) {
        auto& above = rows_[size_t(row)];
        auto& below = rows_[size_t(row) + 1];
        for (size_t col = 0; col < above.size(); ++col) {
            below[col].text = above[col].text;
            below[col].object = std::move(above[col].object);
        }
    }
    Invalidate();
    SetRow(index);
}

void TOvelGrid::DeleteGridRow(int index) {
    // The placeholder is not a row to delete, so a cleared grid ignores any index, even one out of
    // range.
    if (clear_) return;
    if (index < 0 || index >= GetRowCount()) throw EInvalidOperation("Out of Bounds row deletion");
    const int last = GetRowCount() - 1;
    for (auto& cell : rows_[size_t(index)]) cell.object.reset();
    for (int row = index; row < last; ++row) {
        auto& target = rows_[size_t(row)];
        auto& source = rows_[size_t(row) + 1];
        for (size_t col = 0; col < target.size(); ++col) {
            target[col].text = std::move(source[col].text);
            target[col].object = std::move(source[col].object);
        }
    }
    // After the shift the last row holds only moved-from cells. If it was the sole row, ClearGrid
    // makes it the placeholder again.
    EmptyRow(last);
    Invalidate();
    if (GetRowCount() < 2) ClearGrid();
    else SetRowCount(GetRowCount() - 1);
}

// ---- sorting

void TOvelGrid::SetSortColumn(int column) {
    if (column == sortColumn_) return;
    // A negative column passes and turns sorting off, since Sort returns early for it; the rows
    // keep their present order.
    if (column >= GetColCount()) throw ERangeError("TOvelGrid: Sort column out of bounds.");
    sortColumn_ = column;
    Sort();
}

void TOvelGrid::SetSortOrder(TSortOrder order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    Sort();
}

int TOvelGrid::Compare(const std::string& s1, const std::string& s2) const {
    // A handler's result is used as it stands, so it has to apply the sort order itself.
    if (OnSortCompare) return OnSortCompare(sortColumn_, sortOrder_, s1, s2);
    int result = AnsiCompareStr(s1, s2);
    return sortOrder_ == TSortOrder::SortOrderDescending ? -result : result;
}

void TOvelGrid::QuickSort(int left, int right) {
    const auto col = size_t(sortColumn_);
    const int last = int(rows_.size()) - 1;
    int i, j;
    do {
        i = left;
        j = right;
        // Copied, because the swaps below can move the row the pivot came from.
        const std::string pivot = rows_[size_t((left + right) / 2)][col].text;
        do {
            // The bounds only matter for handlers that contradict themselves.
            while (i < last && Compare(rows_[size_t(i)][col].text, pivot) < 0) ++i;
            while (j > 0 && Compare(rows_[size_t(j)][col].text, pivot) > 0) --j;
            if (i <= j) {
                std::swap(rows_[size_t(i)], rows_[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursion takes the left part and the loop goes on with the right. C A B with pivot A
        // becomes A C B, then the loop sorts C B.
        if (left < j) QuickSort(left, j);
        left = i;
    } while (i < right);
}

void TOvelGrid::Sort() {
    // A column dropped since it was chosen has nothing to sort by.
    if (GetRowCount() < 1 || sortColumn_ < 0 || sortColumn_ >= GetColCount()) return;
    QuickSort(0, GetRowCount() - 1);
    Invalidate();
}

}  // namespace halvex
