#pragma once
// A read-only list in grid form: a string grid whose rows the window adds one
// by one, selected as whole rows and optionally sorted by one column. Each
// cell keeps a text and may own an object.
//
// An empty grid still shows one row: an empty placeholder, marked by Clear.
// The first AddGridRow takes that row instead of adding one. Deleting the
// last data row returns the grid to that state.
//
// A cell's object belongs to the grid: it is freed when its row is cleared,
// deleted or cut off by a smaller row count, when its column goes, when
// another object replaces it, and with the grid.

#include <memory>
#include <string>
#include <vector>

#include "components/halvex_grids.h"
#include "components/multi_column_list_box.h"

namespace halvex {

class TOvelGrid : public TAbstractHalvexGrid {
public:
    explicit TOvelGrid(ui::TComponent* owner);
    ~TOvelGrid() override;

    // True while the only row is the empty placeholder.
    bool GetClear() const { return clear_; }
    int GetSortColumn() const { return sortColumn_; }
    // -1 (or below) for none. ERangeError "TOvelGrid: Sort column out of
    // bounds." at or past the column count, keeping the old value; a new
    // column sorts the rows.
    void SetSortColumn(int column);
    TSortOrder GetSortOrder() const { return sortOrder_; }
    // A new order sorts the rows.
    void SetSortOrder(TSortOrder order);
    // Compares two texts of the sort column; it applies the order itself.
    // Without it: the locale-aware, case-sensitive comparison.
    TSortCompareEvent OnSortCompare;

    // EInvalidGridOperation "Grid index out of range" outside the grid.
    const std::string& GetCells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    ui::TObject* GetObjects(int col, int row) const;
    // The object stored before is freed.
    void SetObjects(int col, int row, std::unique_ptr<ui::TObject> object);

    // One empty row, Clear set, row 0 current; every row's objects are freed.
    void ClearGrid();
    // The row to fill (the placeholder while Clear is set, else a new last
    // row), made current; answers its index.
    int AddGridRow();
    // An empty row at index (0 .. row count), made current; the rows from
    // there on move down. EInvalidOperation "Out of Bounds row insertion".
    // The row keeps the texts that were at index: the window overwrites them.
    void InsertGridRow(int index);
    // Frees the row's objects and moves the later rows up; nothing while
    // Clear is set. EInvalidOperation "Out of Bounds row deletion".
    void DeleteGridRow(int index);

    // The engine's questions.
    TInplaceEditLink* GetCellEditLink(int, int) override { return nullptr; }
    bool HasCell(int, int) override { return true; }
    void DrawCell(int col, int row, const ui::TRect& rect, TGridDrawState state) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;

private:
    struct TCell {
        std::string text;
        std::unique_ptr<ui::TObject> object;
    };
    using TRowCells = std::vector<TCell>;

    const TCell& CellAt(int col, int row) const;
    // The rows and columns the engine counts.
    void FitCells();
    // Like AddGridRow without moving the current row.
    void GrowForRow();
    void EmptyRow(int row);
    void Sort();
    void QuickSort(int left, int right);
    int Compare(const std::string& s1, const std::string& s2) const;

    std::vector<TRowCells> rows_;
    bool clear_ = true;
    int sortColumn_ = -1;
    TSortOrder sortOrder_ = TSortOrder::SortOrderAscending;
};

}  // namespace halvex
