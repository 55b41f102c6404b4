#pragma once
// The grid components the windows place on their forms, on the engine of
// halvex_grids.h. A grid has a collection of columns; each column keeps a
// cell object for any of its rows (in a sparse list) and falls back to a
// default cell for rows without one. A cell object decides how a value is
// painted, whether it may be selected or modified, its cursor and hint and
// which in-place editor edits it. Values are not kept by cells: the grid asks
// for them (GetEditData) for painting and editing and hands edited ones back
// (SetEditData).
//
//   THalvexGrid      values come from the owner through OnGetEditData and go
//                    back through OnSetEditData;
//   TPersistentGrid  keeps its values itself in a TVariantMatrix and adds,
//                    deletes and clears rows.
//
// Cell objects stored in a column belong to the column: it frees them when
// their row is deleted or the cells are cleared. A cell shared by several
// columns (a column assigned from another) is freed once, and a cell freed
// elsewhere leaves every column that stores it or uses it as default cell,
// so no column ever paints a freed cell. Default cells are never freed by a
// grid.
//
// Rows with cells that size their row (word-wrapping cells) are measured
// before painting, whenever a value, a column width, the font or the size
// changes and when rows come into view; a row takes the largest height its
// cells need.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "components/halvex_grids.h"
#include "components/sparse_list.h"
#include "components/variant_matrix.h"
#include "platform/ui/com_ctrls.h"

namespace halvex {

class TCustomHalvexGrid;
class THalvexColumn;
class THalvexColumns;

enum class TSortMarker { smNone, smDown, smUp };
enum class THeaderStyle { hsText, hsOwnerDraw };

// What a cell is painted with; a TGetCellAttributes handler may change them
// (the font's properties, not the font object).
struct TCellAttributes {
    ui::TAlignment Alignment = ui::TAlignment::taLeftJustify;
    ui::TColor Color = ui::clWindow;
    ui::TFont* Font = nullptr;
};

using TGetDataEvent = std::function<void(ui::TObject* sender, int col, int row, TVariant& data)>;
using TSetEditEvent = std::function<void(ui::TObject* sender, int col, int row, const TVariant& value)>;
using TCellEvent = std::function<void(ui::TObject* sender, int col, int row)>;
using TSelectCellEvent = std::function<void(ui::TObject* sender, int col, int row, bool& canSelect)>;
using TDrawCellEvent =
    std::function<void(ui::TObject* sender, int col, int row, const ui::TRect& rect, TGridDrawState state)>;
using TTitleClickEvent = std::function<void(ui::TObject* sender, THalvexColumn* column)>;
using TMovedEvent = std::function<void(ui::TObject* sender, int fromIndex, int toIndex)>;
using TCellAttributeNotifyEvent =
    std::function<void(ui::TObject* sender, int col, int row, TCellAttributes& attributes, bool cellDrawn)>;

// The base of every cell kind.
class THalvexCell : public ui::TComponent {
public:
    explicit THalvexCell(ui::TComponent* owner);
    ~THalvexCell() override;

    // Draws the value as text (the base drawing).
    virtual void Paint(int col, int row, const TVariant& value, TGridDrawState state, const ui::TRect& rect);
    // The kind's link; nullptr: no in-place editing.
    virtual TInplaceEditLink* GetEditLink() = 0;
    virtual TEditDataType GetDataType() = 0;
    virtual void SetDataType(TEditDataType value) = 0;
    virtual void SetGrid(TCustomHalvexGrid* grid);
    virtual void GetHint(const TVariant& value, std::string& hint);
    // The row height the cell needs for the value at this column width, or 0
    // when it does not size its row. Measured on `canvas` (font not set).
    virtual int MeasureHeight(ui::TCanvas& canvas, const TVariant& value, int width);

    ui::TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment alignment);
    ui::TColor GetColor() const { return color_; }
    void SetColor(ui::TColor color);
    const ui::TFont& GetFont() const { return font_; }
    void SetFont(const ui::TFont& font);
    bool GetCanModify() const { return canModify_; }
    void SetCanModify(bool canModify) { canModify_ = canModify; }
    bool GetCanSelect() const { return canSelect_; }
    void SetCanSelect(bool canSelect) { canSelect_ = canSelect; }
    ui::TCursor GetCursor() const { return cursor_; }
    void SetCursor(ui::TCursor cursor) { cursor_ = cursor; }
    TCustomHalvexGrid* GetGrid() const { return grid_; }
    ui::TColor GetHighlightColor() const { return highlightColor_; }
    void SetHighlightColor(ui::TColor color) { highlightColor_ = color; }
    ui::TColor GetHighlightTextColor() const { return highlightTextColor_; }
    void SetHighlightTextColor(ui::TColor color) { highlightTextColor_ = color; }
    // An object attached by the cell's creator; freed with the cell.
    ui::TObject* GetData() const { return data_.get(); }
    void SetData(std::unique_ptr<ui::TObject> data) { data_ = std::move(data); }

    // The link settings of section "Controls"; a change of the store shows at
    // the next call.
    static ui::TColor GetHyperlinkColor();
    static bool GetHyperlinkUnderline();

protected:
    // Repaints the grid the cell paints on.
    void Changed();

private:
    friend class THalvexColumn;
    friend class TCustomHalvexGrid;
    ui::TAlignment alignment_ = ui::TAlignment::taLeftJustify;
    ui::TColor color_ = 0;
    ui::TFont font_;
    bool canModify_ = true;
    bool canSelect_ = true;
    ui::TCursor cursor_ = ui::TCursor::crDefault;
    TCustomHalvexGrid* grid_ = nullptr;
    ui::TColor highlightColor_ = ui::clHighlight;
    ui::TColor highlightTextColor_ = ui::clHighlightText;
    std::unique_ptr<ui::TObject> data_;
    std::vector<THalvexColumn*> users_;   // columns that store it or use it as default cell
};

class THalvexColumn {
public:
    explicit THalvexColumn(THalvexColumns* collection);
    virtual ~THalvexColumn();
    THalvexColumn(const THalvexColumn&) = delete;
    THalvexColumn& operator=(const THalvexColumn&) = delete;

    int GetIndex() const;
    THalvexColumns* GetCollection() const { return collection_; }
    TCustomHalvexGrid* GetGrid() const;

    ui::TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment alignment);
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& caption);
    ui::TColor GetColor() const { return color_; }
    void SetColor(ui::TColor color);
    THalvexCell* GetDefaultCell() const { return defaultCell_; }
    void SetDefaultCell(THalvexCell* cell);
    const ui::TFont& GetFont() const { return font_; }
    void SetFont(const ui::TFont& font);
    int GetRowLimit() const { return rowLimit_; }
    void SetRowLimit(int limit) { rowLimit_ = limit; }
    bool GetSizable() const { return sizable_; }
    void SetSizable(bool sizable);
    TSortMarker GetSortMarker() const { return sortMarker_; }
    void SetSortMarker(TSortMarker marker);
    THeaderStyle GetStyle() const { return style_; }
    void SetStyle(THeaderStyle style);
    bool GetTitleButton() const { return titleButton_; }
    void SetTitleButton(bool titleButton) { titleButton_ = titleButton; }
    int GetWidth() const { return width_; }
    void SetWidth(int width);
    bool GetWrapTitle() const { return wrapTitle_; }
    void SetWrapTitle(bool wrap);

    // The row's own cell, else DefaultCell (which may be none);
    // EInvalidGridOperation "Grid row is out of allowable range" outside 0 ..
    // row limit - 1.
    THalvexCell* GetCell(int row) const;
    // Storing DefaultCell or none stores none. The cell stored before is not freed.
    void SetCell(int row, THalvexCell* cell);
    // Frees the row's cell, later rows move up one, the row limit drops by one.
    void DeleteRow(int row);
    void ClearCells();
    // Alignment, colour, default cell, font, row limit, sizable, the stored
    // cells (shared), style, caption and width.
    void Assign(const THalvexColumn& source);
    int StoredCount() const { return cells_.Count(); }

    virtual void PaintCell(int row, const ui::TRect& rect, const TVariant& value, TGridDrawState state);
    virtual void PaintTitle(int row, const ui::TRect& rect, const TVariant& value);

private:
    friend class THalvexCell;
    friend class TCustomHalvexGrid;
    void Changed();
    void Use(THalvexCell* cell);
    // The cell is going: every slot that holds it and the default cell let go.
    void ForgetCell(THalvexCell* cell);
    void FreeCell(THalvexCell* cell);

    THalvexColumns* collection_;
    ui::TAlignment alignment_ = ui::TAlignment::taLeftJustify;
    std::string caption_;
    ui::TColor color_ = ui::clWindow;
    THalvexCell* defaultCell_ = nullptr;
    ui::TFont font_;
    int rowLimit_ = 0;
    bool sizable_ = false;
    TSortMarker sortMarker_ = TSortMarker::smNone;
    THeaderStyle style_ = THeaderStyle::hsText;
    bool titleButton_ = false;
    int width_ = 64;
    bool wrapTitle_ = false;
    TSparseList cells_{TSPAQuantum::SPASmall};
    std::set<THalvexCell*> known_;
};

class THalvexColumns {
public:
    explicit THalvexColumns(TCustomHalvexGrid* grid);
    ~THalvexColumns();

    TCustomHalvexGrid* GetGrid() const { return grid_; }
    int GetCount() const { return int(items_.size()); }
    THalvexColumn* GetItem(int index) const;
    THalvexColumn* operator[](int index) const { return GetItem(index); }
    THalvexColumn* Add();
    void Delete(int index);
    void Clear();
    void Move(int fromIndex, int toIndex);
    // Copies the columns item by item.
    void Assign(const THalvexColumns& source);

    THalvexCell* GetCell(int col, int row) const;
    // EInvalidGridOperation "Column index is out of allowable range".
    void SetCell(int col, int row, THalvexCell* cell);

    void BeginUpdate();
    void EndUpdate();
    // A column (or, with none, the whole collection) changed.
    void Update(THalvexColumn* item);

private:
    friend class THalvexColumn;
    TCustomHalvexGrid* grid_;
    std::vector<std::unique_ptr<THalvexColumn>> items_;
    int updateCount_ = 0;
};

class TCustomHalvexGrid : public TAbstractHalvexGrid {
public:
    explicit TCustomHalvexGrid(ui::TComponent* owner);
    ~TCustomHalvexGrid() override;

    THalvexColumns& GetColumns() { return *columns_; }
    const THalvexColumns& GetColumns() const { return *columns_; }
    void SetColumns(const THalvexColumns& columns);
    bool GetCustomDrawing() const { return customDrawing_; }
    void SetCustomDrawing(bool on) { customDrawing_ = on; }
    int GetRowLimit() const { return GetRowCount(); }
    // Below 1 gives 1; every column serves the written count of rows.
    virtual void SetRowLimit(int limit);

    THalvexCell* GetCell(int col, int row) const;
    void SetCell(int col, int row, THalvexCell* cell);
    void ClearCells();
    void BeginUpdate();
    void EndUpdate();
    virtual void ColumnsChanged();
    // Measures the rows on view whose cells size their row.
    void UpdateRowHeights();
    // The alignment of the cell being painted (from its attributes).
    ui::TAlignment GetPaintAlignment() const { return paintAlignment_; }
    const ui::TImageList& GetSortImages() const { return *sortImages_; }
    bool GetTitlePressed() const { return titleDrawnPressed_; }

    TGetDataEvent OnGetEditData;
    TCellAttributeNotifyEvent OnGetCellAttributes;
    TSetEditEvent OnSetEditData;
    TCellEvent OnCellEdit;
    TCellEvent OnCellClick;
    TMovedEvent OnColumnMoved;
    TDrawCellEvent OnDrawCell;
    TMovedEvent OnRowMoved;
    TSelectCellEvent OnSelectCell;
    TCellEvent OnSelectedCell;
    TTitleClickEvent OnTitleClick;
    ui::TNotifyEvent OnTopLeftChanged;

    // The engine's questions, answered from the columns and cells.
    bool CanEditShow() override;
    TInplaceEditLink* GetCellEditLink(int col, int row) override;
    bool CanEditCell(int col, int row) override { return SelectCell(col, row); }
    bool HasCell(int col, int row) override { return GetCell(col, row) != nullptr; }
    void ShowEditor() override;
    void DrawCell(int col, int row, const ui::TRect& rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void CellSelected(int col, int row) override;
    void GetEditData(int col, int row, TVariant& value) override;
    void SetEditData(int col, int row, const TVariant& value) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void FontChanged() override;
    void ClientResized() override;
    virtual void CellClick(int col, int row);
    virtual void TitleClick(int col, int row);

    void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;

protected:
    // After the columns were applied to the grid (column count and widths).
    virtual void ColumnsApplied() {}
    // Measures one row (or, with -1, every row on view).
    void MeasureRows(int onlyRow = -1);
    bool RowInView(int row) const;

private:
    friend class THalvexCell;
    friend class THalvexColumn;
    friend class THalvexColumns;
    void ApplyColumns();
    void DrawThroughCell(THalvexCell* cell, int col, int row, const ui::TRect& rect, const TVariant& value,
                         TGridDrawState state);

    std::unique_ptr<THalvexColumns> columns_;
    bool customDrawing_ = false;
    int updateCount_ = 0;
    std::unique_ptr<ui::TImageList> sortImages_;
    int pressedCol_ = -1;
    int pressedRow_ = -1;
    bool titleDrawnPressed_ = false;
    bool pressActive_ = false;
    bool titlePressed_ = false;
    bool measuring_ = false;
    ui::TAlignment paintAlignment_ = ui::TAlignment::taLeftJustify;
    ui::TBitmap measureBitmap_{1, 1};
    std::set<THalvexCell*> attached_;   // cells whose Grid is this grid
};

// Values from the owner (OnGetEditData) and back (OnSetEditData).
class THalvexGrid : public TCustomHalvexGrid {
public:
    using TCustomHalvexGrid::TCustomHalvexGrid;
};

// Keeps its values itself.
class TPersistentGrid : public TCustomHalvexGrid {
public:
    explicit TPersistentGrid(ui::TComponent* owner);

    void SetRowLimit(int limit) override;
    // RowLimit + 1; answers the new RowLimit.
    int AddBlankRow();
    // A blank row holding the values in its first columns (no more than the
    // column count); answers the new RowLimit (the row is the answer - 1).
    int AddRow(const std::vector<TVariant>& values);
    // Ignored outside 0 .. RowLimit - 1.
    void DeleteRow(int row);
    // The title rows and one empty row remain.
    void Clear();
    void GetValue(int col, int row, TVariant& value) { GetEditData(col, row, value); }
    void SetValue(int col, int row, const TVariant& value) { SetEditData(col, row, value); }

    void GetEditData(int col, int row, TVariant& value) override;
    void SetEditData(int col, int row, const TVariant& value) override;
    void ColumnsChanged() override;

protected:
    // Columns added or removed in code reach the matrix too.
    void ColumnsApplied() override;

private:
    TVariantMatrix matrix_;
};

}  // namespace halvex
