/*
 * Implements a drawing grid whose columns hold cell objects, one per row or a shared default, and
 * a variant of it that keeps its values in a matrix. Painting runs from the grid's DrawCell
 * through the column's PaintCell to the cell's Paint, with the value fetched by GetEditData.
 * Columns and grid mirror each other's widths and counts; a shared update counter batches changes
 * and stops the two from answering each other endlessly. Cells, columns and grid keep links to one
 * another, so each destructor must unhook itself from the others. Row heights come from asking the
 * cells of the rows on view.
 */
#include "components/halvex_grid.h"

#include <algorithm>
#include <mutex>

#include "platform/registry/registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

using namespace ui;

namespace {

// The sort markers: outlined triangles 8 wide and 7 high inside a one-pixel
// border, drawn as a groove; fuchsia is transparent.
TBitmap SortMarkerBitmap(bool down) {
    TBitmap bitmap(10, 9);
    TCanvas& c = bitmap.GetCanvas();
    c.SetBrushStyle(TBrushStyle::bsSolid);
    c.SetBrushColor(clFuchsia);
    c.FillRect(Rect(0, 0, 10, 9));
    auto dot = [&c](int x, int y, TColor color) {
        c.SetBrushColor(color);
        c.FillRect(Rect(x, y, x + 1, y + 1));
    };
    const TColor grey = RGBColor(128, 128, 128), white = clWhite;
    for (int i = 0; i < 7; ++i) {   // i = 0 is the wide end
        // Rounded half of i, so the triangle narrows by one pixel per side about every second row:
        // i = 0 gives inset 0 and columns 1 to 8, i = 6 gives 21 / 6 = 3 and columns 4 to 5.
        int inset = (i * 3 + 3) / 6;
        int left = 1 + inset, right = 8 - inset;
        // The wide end sits at y = 1 for the down marker and at y = 7 for the up marker, leaving
        // the border row free on both sides.
        int y = down ? 1 + i : 7 - i;
        if (i == 0) {
            for (int x = left; x <= right; ++x) dot(x, y, down ? grey : white);
        } else {
            dot(left, y, grey);
            dot(right, y, white);
        }
    }
    return bitmap;
}

// Copies the bitmap pixel by pixel as 1x1 fills and skips the key colour, so whatever is already
// on the canvas shows through. It leaves the brush colour changed.
void DrawTransparent(TCanvas& canvas, const TBitmap& bitmap, int x, int y) {
    const TColor key = clFuchsia;
    for (int py = 0; py < bitmap.GetHeight(); ++py)
        for (int px = 0; px < bitmap.GetWidth(); ++px) {
            // The mask drops the top byte, so that the comparison with the key looks at the colour
            // bits alone.
            TColor color = bitmap.GetPixel(px, py) & 0xFFFFFF;
            if (color == key) continue;
            canvas.SetBrushColor(color);
            canvas.FillRect(Rect(x + px, y + py, x + px + 1, y + py + 1));
        }
}

// Paints a one-pixel frame and shrinks the caller's rect by one on every side, so later drawing
// stays inside the edge. Bottom and right are painted last and therefore own the top-right and
// bottom-left corners.
void Draw3DEdge(TCanvas& canvas, TRect& rect, bool sunken) {
    TColor topLeft = sunken ? clBtnShadow : clWhite;
    TColor bottomRight = sunken ? clWhite : clBtnShadow;
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(topLeft);
    canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
    canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
    canvas.SetBrushColor(bottomRight);
    canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
    canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
    rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
}

// The base text drawing of a cell value.
void DrawValueText(TCanvas& canvas, const TVariant& value, const TRect& rect, TAlignment alignment) {
    try {
        std::string text = value.ToString();
        TRect r = Rect(rect.Left + 2, rect.Top + 2, rect.Right, rect.Bottom);
        unsigned flags = dt::NoPrefix | dt::EndEllipsis;
        if (alignment == TAlignment::taCenter) flags |= dt::Center;
        canvas.DrawText(text, r, flags);
    } catch (const std::exception&) {
        // The cell keeps its background.
    }
}

}  // namespace

// ---- THalvexCell

THalvexCell::THalvexCell(TComponent* owner) : TComponent(owner) {}

// The edit link goes first, while grid_ is still valid. The user list is moved to a local copy and
// emptied before the columns are told, so nothing called from ForgetCell can disturb the loop.
// Leaving attached_ last keeps the grid's destructor from reaching a dead cell.
THalvexCell::~THalvexCell() {
    if (grid_ && grid_->GetEditLink() && grid_->GetEditLink()->GetOwner() == this) grid_->ForgetEditLink();
    auto users = users_;
    users_.clear();
    for (THalvexColumn* column : users) column->ForgetCell(this);
    if (grid_) grid_->attached_.erase(this);
}

void THalvexCell::Paint(int, int, const TVariant& value, TGridDrawState, const TRect& rect) {
    if (!grid_) return;
    DrawValueText(grid_->Canvas(), value, rect, grid_->GetPaintAlignment());
}

// Keeps grid_ and the grid's attached_ set in step: a cell is in the set of the grid it points to
// and in no other. The grid's destructor walks that set to reset the pointers, so grid_ must not
// be changed without it.
void THalvexCell::SetGrid(TCustomHalvexGrid* grid) {
    if (grid_ == grid) return;
    if (grid_) grid_->attached_.erase(this);
    grid_ = grid;
    if (grid_) grid_->attached_.insert(this);
}

void THalvexCell::GetHint(const TVariant&, std::string& hint) { hint.clear(); }

// Zero means the cell asks for no particular height; MeasureRows acts on heights above the default
// row height.
int THalvexCell::MeasureHeight(TCanvas&, const TVariant&, int) { return 0; }

void THalvexCell::Changed() {
    if (grid_) grid_->Invalidate();
}

void THalvexCell::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed();
}

void THalvexCell::SetColor(TColor color) {
    color_ = color;
    Changed();
}

// A font can change the height the cell needs, so a repaint alone is not enough and the rows on
// view are measured again.
void THalvexCell::SetFont(const TFont& font) {
    font_ = font;
    Changed();
    if (grid_) grid_->UpdateRowHeights();
}

namespace {

struct TLinkSettings {
    TColor Color = TColor(TControlRegistryInterface::DefaultHyperlinkColor);
    bool Underline = TControlRegistryInterface::DefaultHyperlinkUnderline;
};

// The result starts from the defaults, and a failing read keeps what was filled in so far: if the
// underline read throws, the colour already read stays and the underline keeps its default.
TLinkSettings ReadLinkSettings() {
    TLinkSettings result;
    try {
        TControlRegistryInterface settings;
        result.Color = TColor(settings.ReadInteger(TControlRegistryInterface::HyperlinkColorKey,
                                                   TControlRegistryInterface::DefaultHyperlinkColor));
        result.Underline = settings.ReadBool(TControlRegistryInterface::HyperlinkUnderlineKey,
                                             TControlRegistryInterface::DefaultHyperlinkUnderline);
    } catch (const std::exception&) {
    }
    return result;
}

// Every link cell asks for these, so opening the store each time made filling
// a grid slow; they are read again whenever anything wrote to the store, so
// the Hyperlink Options (of this program or another) still show at once.
TLinkSettings LinkSettings() {
    static std::mutex mutex;
    static TRegistryChangeWatch watch;
    static TLinkSettings settings;
    // The lock covers the check, the reload and the copy made for the return value, so a caller on
    // another thread can't receive a half-replaced setting.
    std::lock_guard lock(mutex);
    if (watch.Changed()) settings = ReadLinkSettings();
    return settings;
}

}  // namespace

TColor THalvexCell::GetHyperlinkColor() { return LinkSettings().Color; }

bool THalvexCell::GetHyperlinkUnderline() { return LinkSettings().Underline; }

// ---- THalvexColumn

THalvexColumn::THalvexColumn(THalvexColumns* collection) : collection_(collection) {
    // A new column starts with the grid's font and default width; without a grid the member
    // defaults stay.
    if (TCustomHalvexGrid* grid = GetGrid()) {
        font_ = grid->GetFont();
        width_ = grid->GetDefaultColWidth();
    }
}

THalvexColumn::~THalvexColumn() {
    // Cells can outlive the column, so it removes itself from their user lists; otherwise a cell's
    // destructor would call ForgetCell on a freed column. The cells themselves are not freed here.
    for (THalvexCell* cell : known_) std::erase(cell->users_, this);
}

// Looks the column up by address on each call, so the index stays right after moves and deletions.
// It is -1 while the column is not in the collection, as during its own construction.
int THalvexColumn::GetIndex() const {
    for (int i = 0; i < collection_->GetCount(); ++i)
        if (collection_->GetItem(i) == this) return i;
    return -1;
}

TCustomHalvexGrid* THalvexColumn::GetGrid() const { return collection_ ? collection_->GetGrid() : nullptr; }

void THalvexColumn::Changed() {
    if (collection_) collection_->Update(this);
}

// Links both ways: known_ here and users_ in the cell. The check against known_ keeps a column
// from being listed twice in one cell. Replacing a cell in a row does not undo the link, so known_
// may hold cells that no row uses any more.
void THalvexColumn::Use(THalvexCell* cell) {
    if (!cell || known_.count(cell)) return;
    known_.insert(cell);
    cell->users_.push_back(this);
}

// Called from the cell's destructor. Rows that held the cell become null and so fall back to the
// default cell, which is itself cleared if it was the dying one.
void THalvexColumn::ForgetCell(THalvexCell* cell) {
    known_.erase(cell);
    if (defaultCell_ == cell) defaultCell_ = nullptr;
    for (int row = cells_.Count() - 1; row >= 0; --row)
        if (cells_.Get(row) == cell) cells_.Put(row, nullptr);
    if (TCustomHalvexGrid* grid = GetGrid(); grid && !grid->IsDestroying()) grid->Invalidate();
}

void THalvexColumn::FreeCell(THalvexCell* cell) {
    if (!cell) return;
    // Freeing it clears it from every column that still holds it.
    TComponent::Free(cell);
}

void THalvexColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed();
}

void THalvexColumn::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed();
}

void THalvexColumn::SetColor(TColor color) {
    color_ = color;
    Changed();
}

void THalvexColumn::SetDefaultCell(THalvexCell* cell) {
    defaultCell_ = cell;
    Use(cell);
    Changed();
}

void THalvexColumn::SetFont(const TFont& font) {
    font_ = font;
    Changed();
}

void THalvexColumn::SetSizable(bool sizable) {
    sizable_ = sizable;
    Changed();
}

// Goes around Changed because a marker affects neither width nor column count; repainting the
// title row is enough.
void THalvexColumn::SetSortMarker(TSortMarker marker) {
    if (marker == sortMarker_) return;
    sortMarker_ = marker;
    if (TCustomHalvexGrid* grid = GetGrid()) grid->InvalidateRow(0);
}

void THalvexColumn::SetStyle(THeaderStyle style) {
    style_ = style;
    Changed();
}

// Outside a batch, Changed passes the width to the grid at once; inside one it waits in width_
// until ApplyColumns copies it.
void THalvexColumn::SetWidth(int width) {
    width_ = width;
    Changed();
}

void THalvexColumn::SetWrapTitle(bool wrap) {
    wrapTitle_ = wrap;
    Changed();
    if (TCustomHalvexGrid* grid = GetGrid()) grid->InvalidateRow(0);
}

// A row's own cell wins over the default. With a row limit of 5 and 2 stored entries, row 3 gives
// the default cell, while row 5 throws. The result can be null when there is no default.
THalvexCell* THalvexColumn::GetCell(int row) const {
    if (row < 0 || row >= rowLimit_) throw EInvalidGridOperation("Grid row is out of allowable range");
    if (row < cells_.Count())
        if (auto* cell = static_cast<THalvexCell*>(cells_.Get(row))) return cell;
    return defaultCell_;
}

void THalvexColumn::SetCell(int row, THalvexCell* cell) {
    if (row < 0 || row >= rowLimit_) throw EInvalidGridOperation("Grid row is out of allowable range");
    // The default cell is stored as null, so the row follows a later change of default and the
    // cell is not freed by DeleteRow or ClearCells on account of this row.
    if (cell == defaultCell_) cell = nullptr;
    cells_.Put(row, cell);
    Use(cell);
    Changed();
}

// Takes the entry out, which moves later rows up, and then frees the cell. Other rows or columns
// sharing that cell lose it too. A row beyond the stored entries returns early with rowLimit_
// unchanged; TPersistentGrid::DeleteRow sets the limit on all columns afterwards.
void THalvexColumn::DeleteRow(int row) {
    if (row < 0 || row >= cells_.Count()) return;
    auto* cell = static_cast<THalvexCell*>(cells_.Get(row));
    cells_.Delete(row);
    --rowLimit_;
    FreeCell(cell);
}

void THalvexColumn::ClearCells() {
    // A cell used by several rows is freed once: its destructor nulls the other entries through
    // ForgetCell, and FreeCell skips null when the loop gets there.
    for (int row = 0; row < cells_.Count(); ++row) FreeCell(static_cast<THalvexCell*>(cells_.Get(row)));
    cells_.Clear();
}

// Takes over the source's cell pointers, not copies, so both columns then share the same cell
// objects and each registers with them through Use. Sort marker and title button are left to
// THalvexColumns::Assign.
void THalvexColumn::Assign(const THalvexColumn& source) {
    if (&source == this) return;
    collection_->BeginUpdate();
    try {
        alignment_ = source.alignment_;
        color_ = source.color_;
        defaultCell_ = source.defaultCell_;
        Use(defaultCell_);
        font_ = source.font_;
        rowLimit_ = source.rowLimit_;
        sizable_ = source.sizable_;
        cells_.Clear();
        for (int row = 0; row < source.cells_.Count(); ++row) {
            auto* cell = static_cast<THalvexCell*>(source.cells_.Get(row));
            if (!cell) continue;
            cells_.Put(row, cell);
            Use(cell);
        }
        style_ = source.style_;
        caption_ = source.caption_;
        width_ = source.width_;
    } catch (...) {
        collection_->EndUpdate();
        throw;
    }
    collection_->EndUpdate();
}

// Chooses between title, cell object and plain text. A row outside the limit counts as having no
// cell, so that painting does not fail while the column and the grid disagree about the row count.
void THalvexColumn::PaintCell(int row, const TRect& rect, const TVariant& value, TGridDrawState state) {
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid) return;
    if (row < grid->GetFixedRows()) {
        PaintTitle(row, rect, value);
        return;
    }
    THalvexCell* cell = nullptr;
    try {
        cell = GetCell(row);
    } catch (const EInvalidGridOperation&) {
    }
    if (cell) {
        grid->DrawThroughCell(cell, GetIndex(), row, rect, value, state);
        return;
    }
    TCanvas& canvas = grid->Canvas();
    canvas.SetBrushColor(grid->GetColor() == clDefault ? clWindow : grid->GetColor());
    canvas.SetFont(grid->GetFont());
    // Fixed columns were already filled with the fixed colour in DrawCell; filling here would
    // paint over it.
    if (GetIndex() >= grid->GetFixedCols()) canvas.FillRect(rect);
    DrawValueText(canvas, value, rect, TAlignment::taLeftJustify);
}

void THalvexColumn::PaintTitle(int, const TRect& rect, const TVariant& value) {
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid) return;
    TCanvas& canvas = grid->Canvas();
    TFont saved = canvas.GetFont();
    canvas.SetFont(font_);
    const TImageList& images = grid->GetSortImages();
    TRect textRect = rect;
    // Room for the marker is twice its width. With 10-pixel images and a right edge of 100, the
    // text must end at 80 and the marker is drawn from 88 to 98.
    if (sortMarker_ != TSortMarker::smNone) textRect.Right -= 2 * images.GetWidth();
    std::string text = value.ToString();
    // The clear brush keeps the text from painting over the title background that DrawCell laid
    // down. It has to be solid again before DrawTransparent, which draws with FillRect.
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    if (wrapTitle_) {
        canvas.DrawText(text, textRect, dt::WordBreak | dt::NoPrefix);
    } else {
        canvas.TextRect(textRect, textRect.Left + 2, textRect.Top + 2, text);
    }
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    if (sortMarker_ != TSortMarker::smNone) {
        // The indexes follow the order in which the grid's constructor adds the images: down
        // first, then up.
        int index = sortMarker_ == TSortMarker::smDown ? 0 : 1;
        int x = rect.Right - images.GetWidth() - 2;
        int y = (rect.Top + rect.Bottom - images.GetHeight()) / 2;
        DrawTransparent(canvas, images.GetBitmap(index), x, y);
    }
    canvas.SetFont(saved);
}

// ---- THalvexColumns

THalvexColumns::THalvexColumns(TCustomHalvexGrid* grid) : grid_(grid) {}
THalvexColumns::~THalvexColumns() = default;

THalvexColumn* THalvexColumns::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)].get();
}

THalvexColumn* THalvexColumns::Add() {
    // The batch holds back ApplyColumns until the new column is in the list and has its row limit;
    // before that, GetCell would reject the rows being measured.
    if (grid_) grid_->BeginUpdate();
    items_.push_back(std::make_unique<THalvexColumn>(this));
    THalvexColumn* column = items_.back().get();
    if (grid_) {
        column->SetRowLimit(grid_->GetRowLimit());
        grid_->EndUpdate();
    }
    return column;
}

void THalvexColumns::Delete(int index) {
    // Called for its range check, which throws before anything is erased.
    GetItem(index);
    items_.erase(items_.begin() + index);
    Update(nullptr);
}

void THalvexColumns::Clear() {
    items_.clear();
    Update(nullptr);
}

// toIndex is the position after removal: moving 0 to 2 in A B C D first leaves B C D and then
// gives B C A D. The grid is not told, since ColumnMoved calls this to follow a move in the grid
// itself.
void THalvexColumns::Move(int fromIndex, int toIndex) {
    if (fromIndex == toIndex) return;
    GetItem(fromIndex);
    GetItem(toIndex);
    auto item = std::move(items_[size_t(fromIndex)]);
    items_.erase(items_.begin() + fromIndex);
    items_.insert(items_.begin() + toIndex, std::move(item));
}

// Rebuilds the list with new columns. The batches opened by each column's Assign nest inside this
// one, so the grid applies the result once at the end.
void THalvexColumns::Assign(const THalvexColumns& source) {
    if (&source == this) return;
    BeginUpdate();
    try {
        items_.clear();
        for (const auto& item : source.items_) {
            items_.push_back(std::make_unique<THalvexColumn>(this));
            items_.back()->Assign(*item);
            items_.back()->SetSortMarker(item->GetSortMarker());
            items_.back()->SetTitleButton(item->GetTitleButton());
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// A column out of range gives null, but a row out of range throws from the column. SetCell throws
// for both.
THalvexCell* THalvexColumns::GetCell(int col, int row) const {
    if (col < 0 || col >= GetCount()) return nullptr;
    return items_[size_t(col)]->GetCell(row);
}

void THalvexColumns::SetCell(int col, int row, THalvexCell* cell) {
    if (col < 0 || col >= GetCount()) throw EInvalidGridOperation("Column index is out of allowable range");
    items_[size_t(col)]->SetCell(row, cell);
}

// With a grid, its counter is used, so batches opened on the collection and on the grid nest in
// each other. The own counter serves collections without a grid.
void THalvexColumns::BeginUpdate() {
    if (grid_) grid_->BeginUpdate();
    else ++updateCount_;
}

void THalvexColumns::EndUpdate() {
    if (grid_) grid_->EndUpdate();
    else if (updateCount_ > 0) --updateCount_;
}

// Passes a change on to the grid. A given item updates that column's width; null means the set of
// columns changed. Inside a batch nothing is done, because the closing EndUpdate applies all
// columns anyway.
void THalvexColumns::Update(THalvexColumn* item) {
    if (!grid_ || grid_->IsDestroying() || grid_->loading_ || grid_->updateCount_ > 0) return;
    if (item) {
        int index = item->GetIndex();
        grid_->InvalidateCol(index);
        if (index >= 0 && index < grid_->GetColCount()) grid_->SetColWidths(index, item->GetWidth());
    } else {
        // An empty batch: the counter goes from 0 to 1, and EndUpdate then runs ApplyColumns.
        grid_->BeginUpdate();
        grid_->EndUpdate();
    }
}

// ---- TCustomHalvexGrid

TCustomHalvexGrid::TCustomHalvexGrid(TComponent* owner) : TAbstractHalvexGrid(owner) {
    columns_ = std::make_unique<THalvexColumns>(this);
    // Holding the counter at 1 makes the batch inside each Add a nested one, so the columns are
    // not applied back to the grid while they are still being created to match it.
    updateCount_ = 1;
    for (int i = 0; i < GetColCount(); ++i) columns_->Add();
    updateCount_ = 0;
    for (int i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->SetRowLimit(GetRowCount());
    wholeGridRepaint_ = true;
    sortImages_ = std::make_unique<TImageList>(nullptr);
    sortImages_->SetSize(10, 9);
    // PaintTitle relies on this order: index 0 is down, index 1 is up.
    sortImages_->Add(SortMarkerBitmap(true));    // "HALVEXDOWN"
    sortImages_->Add(SortMarkerBitmap(false));   // "HALVEXUP"
}

TCustomHalvexGrid::~TCustomHalvexGrid() {
    ForgetEditLink();
    // Cells detach through SetGrid, so that their editors leave this grid too.
    auto attached = attached_;
    // Walks a copy because SetGrid(nullptr) erases the cell from attached_ during the loop. This
    // comes before the columns go, and the column destructors then unhook from cells that may live
    // on after the grid.
    for (THalvexCell* cell : attached) cell->SetGrid(nullptr);
    attached_.clear();
    columns_.reset();
    sortImages_.reset();
}

void TCustomHalvexGrid::SetColumns(const THalvexColumns& columns) {
    columns_->Assign(columns);
    // Assign has already applied the columns; this adds the measuring of rows and gives derived
    // grids their hook.
    ColumnsChanged();
}

void TCustomHalvexGrid::SetRowLimit(int limit) {
    if (limit < 1) limit = 1;
    // The columns first: the size change measures the new rows through them.
    for (int i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->SetRowLimit(limit);
    SetRowCount(limit);
}

THalvexCell* TCustomHalvexGrid::GetCell(int col, int row) const {
    if (col < 0 || col >= columns_->GetCount()) return nullptr;
    return columns_->GetItem(col)->GetCell(row);
}

void TCustomHalvexGrid::SetCell(int col, int row, THalvexCell* cell) {
    // The cell must know its grid before it is stored, because the repaint and the measuring that
    // follow work through that link.
    if (cell) cell->SetGrid(this);
    columns_->SetCell(col, row, cell);
    InvalidateCell(col, row);
    if (RowInView(row)) MeasureRows(row);
}

void TCustomHalvexGrid::ClearCells() {
    BeginUpdate();
    try {
        for (int i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->ClearCells();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCustomHalvexGrid::BeginUpdate() { ++updateCount_; }

// Closes one batch level, and the outermost one applies the columns. A call without a matching
// BeginUpdate is ignored.
void TCustomHalvexGrid::EndUpdate() {
    if (updateCount_ == 0) return;
    if (updateCount_ == 1) {
        // The counter drops to 0 after ApplyColumns, even when that throws. While it is still 1,
        // ColWidthsChanged does not copy grid widths back, which would overwrite the widths of
        // columns not yet applied.
        struct Drop {
            int& count;
            ~Drop() { --count; }
        } drop{updateCount_};
        if (!loading_) ApplyColumns();
        return;
    }
    --updateCount_;
}

void TCustomHalvexGrid::ApplyColumns() {
    // The count comes first, so that the columns exist in the grid before their widths are set.
    SetColCount(columns_->GetCount());
    for (int i = 0; i < columns_->GetCount() && i < GetColCount(); ++i)
        SetColWidths(i, columns_->GetItem(i)->GetWidth());
    ColumnsApplied();
    Invalidate();
}

// Does nothing inside a batch, whose end applies the columns. Outside one, the empty batch applies
// them and the rows on view are measured afterwards.
void TCustomHalvexGrid::ColumnsChanged() {
    if (updateCount_ > 0) return;
    BeginUpdate();
    EndUpdate();
    MeasureRows();
}

// Editing needs the base grid's consent and a cell object that can be modified; a position without
// a cell, or outside the row limit, can't be edited.
bool TCustomHalvexGrid::CanEditShow() {
    if (!TAbstractHalvexGrid::CanEditShow()) return false;
    THalvexCell* cell = nullptr;
    try {
        cell = GetCell(GetCol(), GetRow());
    } catch (const EInvalidGridOperation&) {
    }
    return cell && cell->GetCanModify();
}

TInplaceEditLink* TCustomHalvexGrid::GetCellEditLink(int col, int row) {
    THalvexCell* cell = GetCell(col, row);
    return cell ? cell->GetEditLink() : nullptr;
}

void TCustomHalvexGrid::ShowEditor() {
    // The event runs before the base opens the editor, so a cell or value the handler sets up is
    // in place by then.
    if (OnCellEdit) OnCellEdit(this, GetCol(), GetRow());
    TAbstractHalvexGrid::ShowEditor();
}

// A position without a cell object starts out as not selectable. The event is raised in that case
// as well.
bool TCustomHalvexGrid::SelectCell(int col, int row) {
    bool canSelect = false;
    try {
        THalvexCell* cell = GetCell(col, row);
        canSelect = cell && cell->GetCanSelect();
    } catch (const EInvalidGridOperation&) {
    }
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TCustomHalvexGrid::CellSelected(int col, int row) {
    if (OnSelectedCell) OnSelectedCell(this, col, row);
}

// Every fixed row shows the column's caption. For other rows the value comes from the event, and
// without a handler it stays as the caller passed it.
void TCustomHalvexGrid::GetEditData(int col, int row, TVariant& value) {
    if (row < GetFixedRows()) {
        if (col >= 0 && col < columns_->GetCount()) value = columns_->GetItem(col)->GetCaption();
        return;
    }
    if (OnGetEditData) OnGetEditData(this, col, row, value);
}

void TCustomHalvexGrid::SetEditData(int col, int row, const TVariant& value) {
    if (OnSetEditData) OnSetEditData(this, col, row, value);
}

void TCustomHalvexGrid::ColumnMoved(int fromIndex, int toIndex) {
    // The columns are reordered first, so the handler already sees the new order.
    columns_->Move(fromIndex, toIndex);
    if (OnColumnMoved) OnColumnMoved(this, fromIndex, toIndex);
}

void TCustomHalvexGrid::RowMoved(int fromIndex, int toIndex) {
    if (OnRowMoved) OnRowMoved(this, fromIndex, toIndex);
}

void TCustomHalvexGrid::TopLeftChanged() {
    TAbstractHalvexGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
    // Scrolling brings in rows that may not have been measured yet, since measuring covers the
    // rows on view.
    MeasureRows();
}

void TCustomHalvexGrid::ColWidthsChanged() {
    TAbstractHalvexGrid::ColWidthsChanged();
    if (updateCount_ == 0) {
        updateCount_ = 1;   // the columns follow the grid without applying back
        // Writes width_ directly, because SetWidth would send each width back to the grid through
        // Changed.
        for (int i = 0; i < columns_->GetCount() && i < GetColCount(); ++i)
            columns_->GetItem(i)->width_ = GetColWidths(i);
        updateCount_ = 0;
    }
    MeasureRows();
}

void TCustomHalvexGrid::SizeChanged(int oldColCount, int oldRowCount) {
    TAbstractHalvexGrid::SizeChanged(oldColCount, oldRowCount);
    // A new set of columns can change the height any row needs, so all rows on view are measured.
    // When just rows were added, going from 10 to 12 measures rows 10 and 11 and stops at the
    // first one out of view.
    if (GetColCount() != oldColCount) {
        MeasureRows();
    } else {
        for (int row = oldRowCount; row < GetRowCount(); ++row) {
            if (!RowInView(row)) break;
            MeasureRows(row);
        }
    }
}

void TCustomHalvexGrid::FontChanged() {
    TAbstractHalvexGrid::FontChanged();
    // While loading, the columns keep their own fonts. Later, a change of the grid font replaces
    // the font of every column.
    if (loading_) return;
    TFont font = GetFont();
    for (int i = 0; i < columns_->GetCount(); ++i) columns_->GetItem(i)->font_ = font;
    MeasureRows();
}

void TCustomHalvexGrid::ClientResized() {
    TAbstractHalvexGrid::ClientResized();
    MeasureRows();
}

void TCustomHalvexGrid::UpdateRowHeights() { MeasureRows(); }

// A row counts as in view when its top edge lies inside the client area, even if it is cut off.
// With a height of 100, one fixed row, rows of 20 and lines of 1, rows 1 to 4 start at 21, 42, 63
// and 84 and are in view; row 5 would start at 105 and is not.
bool TCustomHalvexGrid::RowInView(int row) const {
    if (row < GetTopRow() || row >= GetRowCount()) return row >= 0 && row < GetFixedRows();
    int height = GetClientHeight();
    int top = 0;
    for (int r = 0; r < GetFixedRows(); ++r) top += GetRowHeights(r) + GetGridLineWidth();
    for (int r = GetTopRow(); r <= row; ++r) {
        if (top >= height) return false;
        top += GetRowHeights(r) + GetGridLineWidth();
    }
    return true;
}

// Raises rows to the tallest height their cells ask for. A negative onlyRow measures all rows on
// view, otherwise just that row, and fixed rows are left out. The measuring_ flag turns away calls
// that come back in through height changes, and Done clears it even when a cell throws.
void TCustomHalvexGrid::MeasureRows(int onlyRow) {
    if (measuring_ || IsDestroying() || !columns_) return;
    measuring_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{measuring_};
    auto measure = [this](int row) {
        int needed = 0;
        for (int col = 0; col < columns_->GetCount() && col < GetColCount(); ++col) {
            THalvexCell* cell = nullptr;
            try {
                cell = columns_->GetItem(col)->GetCell(row);
            } catch (const EInvalidGridOperation&) {
            }
            if (!cell) continue;
            TVariant value;
            GetEditData(col, row, value);
            // Measures on a private bitmap, so the font of the grid's own canvas is not disturbed.
            TCanvas& canvas = measureBitmap_.GetCanvas();
            canvas.SetFont(cell->GetFont());
            needed = std::max(needed, cell->MeasureHeight(canvas, value, GetColWidths(col)));
        }
        // With a default height of 20, a need of 34 sets the row to 34, while a need of 12 leaves
        // the present height alone. The second test saves a needless resize.
        if (needed > GetDefaultRowHeight() && needed != GetRowHeights(row)) SetRowHeights(row, needed);
    };
    if (onlyRow >= 0) {
        if (onlyRow >= GetFixedRows() && onlyRow < GetRowCount()) measure(onlyRow);
        return;
    }
    // Rows on view, from the top row down; a row that grows pushes later ones out.
    int height = GetClientHeight();
    int top = 0;
    for (int r = 0; r < GetFixedRows(); ++r) top += GetRowHeights(r) + GetGridLineWidth();
    for (int row = GetTopRow(); row < GetRowCount() && top < height; ++row) {
        measure(row);
        // Read after measuring, so a row that has just grown counts with its new height.
        top += GetRowHeights(row) + GetGridLineWidth();
    }
}

void TCustomHalvexGrid::DrawThroughCell(THalvexCell* cell, int col, int row, const TRect& rect,
                                        const TVariant& value, TGridDrawState state) {
    // The open editor covers the focused cell, so nothing is drawn beneath it.
    if ((state & gdFocused) && GetEditorMode()) return;
    TFont font = cell->GetFont();
    // The attributes point to a local copy of the font, so a handler can alter it for this one
    // drawing without changing the cell.
    TCellAttributes attributes{cell->GetAlignment(), cell->GetColor(), &font};
    if ((state & gdSelected) && (state & gdFocused)) {
        attributes.Color = cell->GetHighlightColor();
        font.Color = cell->GetHighlightTextColor();
    }
    // Runs after the highlight colours are set, so the handler sees the colours about to be used,
    // and before any of them reach the canvas.
    if (OnGetCellAttributes) OnGetCellAttributes(cell, col, row, attributes, true);
    TCanvas& canvas = Canvas();
    // Hands the alignment to THalvexCell::Paint, which reads it back through GetPaintAlignment. It
    // is valid during this one Paint call and is reset afterwards.
    paintAlignment_ = attributes.Alignment;
    canvas.SetBrushColor(attributes.Color);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetFont(font);
    canvas.FillRect(rect);
    cell->Paint(col, row, value, state, rect);
    paintAlignment_ = TAlignment::taLeftJustify;
}

void TCustomHalvexGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell && customDrawing_) {
        OnDrawCell(this, col, row, rect, state);
        return;
    }
    TRect where = rect;
    if (state & gdFixed) {
        TCanvas& canvas = Canvas();
        canvas.SetBrushColor(GetFixedColor());
        canvas.SetBrushStyle(TBrushStyle::bsSolid);
        canvas.FillRect(where);
        bool sunken = col == pressedCol_ && row == pressedRow_ && titleDrawnPressed_;
        Draw3DEdge(canvas, where, sunken);
        // Moves the caption one pixel right and down while pressed: a cell of 0,0,50,20 becomes
        // 1,1,49,19 inside the edge and then 2,2,49,19.
        if (sunken) where = Rect(where.Left + 1, where.Top + 1, where.Right, where.Bottom);
    }
    TVariant value;
    GetEditData(col, row, value);
    if (col >= 0 && col < columns_->GetCount()) columns_->GetItem(col)->PaintCell(row, where, value, state);
}

void TCustomHalvexGrid::CellClick(int col, int row) {
    if (OnCellClick) OnCellClick(this, col, row);
}

void TCustomHalvexGrid::TitleClick(int col, int) {
    if (OnTitleClick && col >= 0 && col < columns_->GetCount()) OnTitleClick(this, columns_->GetItem(col));
}

// Remembers which cell was pressed; the click itself is decided in MouseUp. Double clicks and
// presses while the grid is in another state, such as sizing, start no press.
void TCustomHalvexGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft && !(shift & ssDouble) && GetGridState() == TGridState::gsNormal) {
        TGridCoord cell = MouseCoord(x, y);
        bool onSizingLine = false;
        if (GetOptions() & (goColSizing | goRowSizing)) {
            TDrawInfo info;
            CalcDrawInfo(info);
            // A press on a sizing line starts sizing, not a press on a cell.
            TGridCoord left = MouseCoord(x - 3, y), right = MouseCoord(x + 3, y);
            TGridCoord up = MouseCoord(x, y - 3), down = MouseCoord(x, y + 3);
            // A sizing line is near when the points 3 pixels to either side fall in different
            // cells. With a boundary at x = 100, a press at 98 compares 95 with 101 and counts as
            // sizing; at 90 it compares 87 with 93 and does not. Columns are sized inside the
            // fixed rows, and rows inside the fixed columns.
            onSizingLine = (y < info.Vert.FixedBoundary && !(left == right) && (GetOptions() & goColSizing)) ||
                           (x < info.Horz.FixedBoundary && !(up == down) && (GetOptions() & goRowSizing));
        }
        if (!onSizingLine && cell.X >= 0 && cell.Y >= 0) {
            pressActive_ = true;
            pressedCol_ = cell.X;
            pressedRow_ = cell.Y;
            titlePressed_ = false;
            // Just columns with a title button get the pressed look and end in TitleClick. A press
            // on any other title ends in CellClick.
            if (cell.Y < GetFixedRows() && cell.X < columns_->GetCount() &&
                columns_->GetItem(cell.X)->GetTitleButton()) {
                titlePressed_ = true;
                titleDrawnPressed_ = true;
                InvalidateRow(0);
            }
        }
    }
    TAbstractHalvexGrid::MouseDown(button, shift, x, y);
}

void TCustomHalvexGrid::MouseMove(TShiftState shift, int x, int y) {
    TGridCoord cell = MouseCoord(x, y);
    if (pressActive_ && titlePressed_) {
        bool over = cell.X == pressedCol_ && cell.Y == pressedRow_;
        // The button pops up when the pointer leaves it and sinks again on return; the title row
        // is repainted when that state changes, not on every move.
        if (over != titleDrawnPressed_) {
            titleDrawnPressed_ = over;
            InvalidateRow(0);
        }
    }
    THalvexCell* object = nullptr;
    if (cell.X >= GetFixedCols() && cell.Y >= GetFixedRows()) {
        try {
            object = GetCell(cell.X, cell.Y);
        } catch (const EInvalidGridOperation&) {
        }
    }
    if (object) {
        TVariant value;
        GetEditData(cell.X, cell.Y, value);
        std::string hint;
        object->GetHint(value, hint);
        SetHint(hint);
    }
    TAbstractHalvexGrid::MouseMove(shift, x, y);
    // Set after the base handler and in the normal state alone, so the cursor is left as it is
    // while sizing or moving.
    if (object && GetGridState() == TGridState::gsNormal) SetCursor(object->GetCursor());
}

void TCustomHalvexGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (pressActive_ && button == TMouseButton::mbLeft) {
        TGridCoord cell = MouseCoord(x, y);
        bool over = cell.X == pressedCol_ && cell.Y == pressedRow_;
        // The press state is copied and cleared before the click events, so a handler that causes
        // further mouse messages finds no press still open. A release over another cell raises no
        // click.
        bool title = titlePressed_;
        pressActive_ = false;
        titlePressed_ = false;
        if (titleDrawnPressed_) {
            titleDrawnPressed_ = false;
            InvalidateRow(0);
        }
        if (over) {
            if (title) TitleClick(cell.X, cell.Y);
            else CellClick(cell.X, cell.Y);
        }
    }
    TAbstractHalvexGrid::MouseUp(button, shift, x, y);
}

// ---- TPersistentGrid

TPersistentGrid::TPersistentGrid(TComponent* owner) : TCustomHalvexGrid(owner) {
    // While the base constructor runs, calls do not reach this class's overrides, so the matrix is
    // matched to the finished columns and rows here.
    matrix_.SetColCount(GetColumns().GetCount());
    matrix_.SetRowCount(GetRowLimit());
}

void TPersistentGrid::SetRowLimit(int limit) {
    // The matrix grows before the grid does, because the size change measures the new rows and
    // reads their values. The lower bound of 1 matches the base method.
    matrix_.SetRowCount(limit < 1 ? 1 : limit);
    TCustomHalvexGrid::SetRowLimit(limit);
}

// Returns the new row count, not the index: from 5 rows it returns 6, and the new row is number 5.
int TPersistentGrid::AddBlankRow() {
    SetRowLimit(GetRowLimit() + 1);
    return GetRowLimit();
}

int TPersistentGrid::AddRow(const std::vector<TVariant>& values) {
    int result = AddBlankRow();
    int row = result - 1;
    // Values beyond the last column are dropped; columns without a value stay blank.
    int count = std::min<int>(GetColumns().GetCount(), int(values.size()));
    for (int col = 0; col < count; ++col) matrix_.SetValue(col, row, values[size_t(col)]);
    // One repaint and one measuring for the row, and only when it is on view.
    if (count > 0 && RowInView(row)) {
        InvalidateRow(row);
        MeasureRows(row);
    }
    return result;
}

// Removes the row from the matrix and from every column before the count is lowered, so values and
// cells move up together.
void TPersistentGrid::DeleteRow(int row) {
    if (row < 0 || row >= GetRowLimit()) return;
    matrix_.DeleteRow(row);
    for (int i = 0; i < GetColumns().GetCount(); ++i) GetColumns().GetItem(i)->DeleteRow(row);
    // The matrix already lost the row; the count follows it.
    TCustomHalvexGrid::SetRowLimit(GetRowLimit() - 1);
    // The base keeps at least one row, so after deleting the last one the limit is 1 and this
    // gives the matrix a blank row to match.
    matrix_.SetRowCount(GetRowLimit());
}

void TPersistentGrid::Clear() {
    BeginUpdate();
    try {
        matrix_.Clear();
        // The column count is set again after clearing, so the matrix still fits the grid's
        // columns, which are kept. The grid ends with its fixed rows and one blank row.
        matrix_.SetColCount(GetColumns().GetCount());
        ClearCells();
        SetRowLimit(GetFixedRows() + 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Takes the values of body rows from the matrix instead of the event; painting, hints and
// measuring all read through here.
void TPersistentGrid::GetEditData(int col, int row, TVariant& value) {
    if (row < GetFixedRows()) {
        if (col >= 0 && col < GetColumns().GetCount()) value = GetColumns().GetItem(col)->GetCaption();
        return;
    }
    matrix_.GetValue(col, row, value);
}

// Stores the value and then does what a changed value calls for: a repaint of the cell and, if the
// row is on view, a new measuring, since longer text may need more height.
void TPersistentGrid::SetEditData(int col, int row, const TVariant& value) {
    matrix_.SetValue(col, row, value);
    InvalidateCell(col, row);
    if (RowInView(row)) MeasureRows(row);
}

// Runs inside ApplyColumns, before the repaint, so the matrix has the new columns by the time they
// are drawn.
void TPersistentGrid::ColumnsApplied() { matrix_.SetColCount(GetColumns().GetCount()); }

void TPersistentGrid::ColumnsChanged() {
    TCustomHalvexGrid::ColumnsChanged();
    // The base method returns early inside a batch and then skips ColumnsApplied; setting the
    // count here keeps the matrix in step at once.
    matrix_.SetColCount(GetColumns().GetCount());
}

}  // namespace halvex
