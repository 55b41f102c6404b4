/*
 * Shows tab-separated strings as columns by stacking a header over an owner-drawn list. The list
 * holds the row texts and objects, while pictures sit in a separate vector keyed by row number, so
 * inserting, deleting and sorting must renumber that vector too. Rows are therefore changed
 * through the wrapper behind GetItems, which forwards to the list and then calls RowInserted or
 * RowDeleted. Sorting copies the rows into a buffer, permutes them there and writes back those
 * that moved. Section widths decide both the measured row height and the drawn cells, so resizing
 * sections remeasures wrapped rows.
 */
#include "components/multi_column_list_box.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/ui/forms.h"
#include "platform/ui/text_compare.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

// The inner list: owner-drawn rows of variable height, drawn and measured by
// the panel.
class TInternalListBox : public TListBox {
public:
    explicit TInternalListBox(TComponent* owner) : TListBox(owner) {}
};

// The panel's view of the rows: the inner list's items, with the picture
// entries moved along when rows are inserted or deleted.
class TMultiColumnListBox::TRowStrings : public TStrings {
public:
    explicit TRowStrings(TMultiColumnListBox* box) : box_(box) {}
    TStrings& Rows() const { return box_->list_->GetItems(); }
    int GetCount() const override { return Rows().GetCount(); }
    std::string Get(int index) const override { return Rows().Get(index); }
    // Replacing a text bypasses RowInserted: pictures keep their row numbers, and the new text
    // does not count towards the section widths.
    void Put(int index, const std::string& text) override { Rows().Put(index, text); }
    TObject* GetObject(int index) const override { return Rows().GetObject(index); }
    void PutObject(int index, TObject* object) override { Rows().PutObject(index, object); }
    void Insert(int index, const std::string& text, TObject* object = nullptr) override {
        Rows().Insert(index, text, object);
        if (box_->list_->GetSorted()) {
            // The list put the row at its own place: the last one of its text.
            for (int i = Rows().GetCount() - 1; i >= 0; --i)
                if (Rows().GetObject(i) == object && Rows().Get(i) == text) {
                    // RowInserted needs the row's real position, because it renumbers the pictures
                    // from there and reads the row's text back.
                    index = i;
                    break;
                }
        }
        box_->RowInserted(index);
    }
    void Delete(int index) override {
        Rows().Delete(index);
        box_->RowDeleted(index);
    }
    void Clear() override {
        Rows().Clear();
        box_->pictures_.clear();
    }
    void BeginUpdate() override { Rows().BeginUpdate(); }
    void EndUpdate() override { Rows().EndUpdate(); }

private:
    TMultiColumnListBox* box_;
};

// The wrapper stores just the pointer to this box, so it can be made before the body runs. The
// handlers below look up the public events when they fire, so callers may assign or replace those
// events later.
TMultiColumnListBox::TMultiColumnListBox(TComponent* owner)
    : TPanel(owner), header_(new THeaderControl(this)), list_(new TInternalListBox(this)),
      rows_(std::make_unique<TRowStrings>(this)) {
    SetColor(clWindow);
    SetBevelOuter(TBevelCut::bvNone);
    SetCaption("");
    list_->SetColor(clWindow);
    list_->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
    list_->SetScrollBars(TScrollStyle::ssVertical);
    auto& column = SetColumnLayout();
    column.SetMargins(0, 0, 0, 0);
    column.SetSpacing(0);
    column.Add(header_);
    column.Add(list_, 1);

    list_->OnMeasureItem = [this](TObject*, int index, int& height) { height = MeasureRow(index); };
    list_->OnDrawItem = [this](TObject*, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState) {
        DrawRow(index, canvas, rect);
    };
    list_->OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    list_->OnDblClick = [this](TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    // Key events pass on the sender they came with, whereas the click, mouse and focus events name
    // this box as the sender.
    list_->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        if (OnKeyDown) OnKeyDown(sender, key, shift);
    };
    list_->OnKeyPress = [this](TObject* sender, char32_t& key) {
        if (OnKeyPress) OnKeyPress(sender, key);
    };
    list_->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (OnMouseMove) OnMouseMove(this, shift, x, y);
    };
    list_->OnEnter = [this](TObject*) {
        if (OnEnter) OnEnter(this);
    };
    list_->OnExit = [this](TObject*) {
        if (OnExit) OnExit(this);
    };
    header_->OnSectionClick = [this](TObject*, int section) {
        if (OnSectionClick) OnSectionClick(this, header_->GetSection(section));
    };
    header_->OnSectionResize = [this](TObject*, int section) {
        // Wrapped heights depend on the section widths, so rows are remeasured before the caller's
        // handler runs and sees the new layout.
        RemeasureRows();
        if (OnSectionResize) OnSectionResize(this, header_->GetSection(section));
    };
}

TMultiColumnListBox::~TMultiColumnListBox() { pictures_.clear(); }

TStrings& TMultiColumnListBox::GetItems() { return *rows_; }
TListBox& TMultiColumnListBox::GetList() { return *list_; }

THeaderSection& TMultiColumnListBox::AddSection(const std::string& text, int width) {
    return header_->AddSection(text, width);
}

// Skips one tab per preceding column and takes the text up to the next tab or the end. For "a\tb",
// column 1 starts at offset 2 and gives "b"; column 2 finds no further tab and gives an empty
// string. A short row thus reads as having empty trailing cells.
std::string TMultiColumnListBox::CellOf(const std::string& row, int column) {
    std::size_t start = 0;
    for (int i = 0; i < column; ++i) {
        std::size_t tab = row.find('\t', start);
        if (tab == std::string::npos) return {};
        start = tab + 1;
    }
    std::size_t end = row.find('\t', start);
    return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TMultiColumnListBox::GetCell(int row, int column) const {
    if (row < 0 || row >= rows_->GetCount()) throw ERangeError("TMultiColumnListBox: Row index out of bounds");
    if (column < 0 || column >= header_->GetSectionCount())
        throw ERangeError("TMultiColumnListBox: Column index out of bounds");
    return CellOf(rows_->Get(row), column);
}

// Selection, scroll bar and sorted state live in the inner list; these methods forward to it, and
// the panel keeps no copy that could fall out of step.
int TMultiColumnListBox::GetItemIndex() const { return list_->GetItemIndex(); }
void TMultiColumnListBox::SetItemIndex(int index) { list_->SetItemIndex(index); }
int TMultiColumnListBox::GetSelCount() const { return list_->GetSelCount(); }
bool TMultiColumnListBox::GetSelected(int row) const { return list_->GetSelected(row); }
void TMultiColumnListBox::SetSelected(int row, bool selected) { list_->SetSelected(row, selected); }
int TMultiColumnListBox::ItemAtPos(TPoint point, bool) const { return list_->ItemAtPos(point); }
bool TMultiColumnListBox::GetMultiSelect() const { return list_->GetMultiSelect(); }
void TMultiColumnListBox::SetMultiSelect(bool multi) { list_->SetMultiSelect(multi); }
bool TMultiColumnListBox::GetExtendedSelect() const { return list_->GetExtendedSelect(); }
void TMultiColumnListBox::SetExtendedSelect(bool extended) { list_->SetExtendedSelect(extended); }
bool TMultiColumnListBox::GetSorted() const { return list_->GetSorted(); }
TScrollStyle TMultiColumnListBox::GetScrollBars() const { return list_->GetScrollBars(); }
void TMultiColumnListBox::SetScrollBars(TScrollStyle style) { list_->SetScrollBars(style); }

// ---- pictures

int TMultiColumnListBox::IndexOfPicture(int row) const {
    // Entries are in no particular row order, hence the linear search. SetBitmap drops a row's old
    // entry before adding one, so the first match is the one that counts.
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i].row == row) return int(i);
    return -1;
}

// A valid row without a picture gives nullptr; a row outside the list throws. MeasureRow and
// DrawRow check the row first, so they do not reach the throw.
const TBitmap* TMultiColumnListBox::GetBitmap(int row) const {
    if (row < 0 || row >= rows_->GetCount()) throw ERangeError("TMultiColumnListBox: bitmap index out of bounds");
    int i = IndexOfPicture(row);
    return i < 0 ? nullptr : pictures_[size_t(i)].picture;
}

void TMultiColumnListBox::SetBitmap(int row, const TBitmap* picture) {
    if (row < 0 || row >= rows_->GetCount()) throw ERangeError("TMultiColumnListBox: index out of bounds");
    int i = IndexOfPicture(row);
    // Removing first keeps one entry per row and also makes a null picture mean "take the picture
    // away". The vector stores the caller's pointer, so the bitmap has to outlive its entry.
    if (i >= 0) pictures_.erase(pictures_.begin() + i);
    if (picture) pictures_.push_back({row, picture});
    list_->Invalidate();
}

namespace {
// How much a section grows for a cell a font wider than the one the boxes
// were drawn for cuts; a text far longer than its section is cut as before.
constexpr int kSectionGrowthPercent = 150;
// What a row's drawing takes off a section (the margins of DrawRow).
constexpr int kCellPadding = 8;
}  // namespace

// Runs after the list has taken the row, since it reads the text back by index. Pictures at or
// below the new row move down one: with pictures on rows 0 and 3, an insertion at 1 leaves them on
// 0 and 4.
void TMultiColumnListBox::RowInserted(int row) {
    for (auto& entry : pictures_)
        if (entry.row >= row) ++entry.row;
    // A cell a little too wide for its section (a font wider than the one
    // the boxes were drawn for) widens it; the growth comes off the last
    // section, which keeps room for its own text. A text far longer than
    // its section is cut as before.
    const std::string text = rows_->Get(row);
    const int sections = header_->GetSectionCount();
    // With fewer than two sections there is no last section that could give up width to another.
    if (sections < 2) return;
    TCanvas canvas;
    canvas.SetFont(list_->GetFont());
    // Widths remembered for earlier rows are kept; sections added since then start at 0, which
    // asks for no widening.
    neededWidths_.resize(static_cast<size_t>(sections - 1), 0);
    for (int c = 0; c < sections - 1; ++c) {
        // DrawRow takes 2 pixels at the left and 5 at the right from a cell in the first column, 7
        // of the 8 added here.
        const int needed = canvas.TextWidth(CellOf(text, c)) + kCellPadding;
        // Comparing products keeps the test in whole numbers. A section 80 wide accepts a need of
        // up to 120, as 120 * 100 equals 80 * 150; a cell needing 121 is not remembered and gets
        // wrapped or cut.
        if (needed * 100 > header_->GetSection(c).Width * kSectionGrowthPercent) continue;
        int& widest = neededWidths_[static_cast<size_t>(c)];
        widest = std::max(widest, needed);
    }
    // WidenSections changes the Width fields alone, so the header has to be told afterwards. When
    // nothing changed, the costly remeasuring of all rows is skipped.
    if (!WidenSections()) return;
    header_->UpdateSections();
    // A wrapped label that fits now takes one line.
    if (wordWrap_) RemeasureRows();
}

// Remembered, the widths survive the box's resizing: a card filled before
// its window shows keeps its labels whole when the sections are scaled.
bool TMultiColumnListBox::WidenSections() {
    // Works from left to right, and each section that grows takes its pixels from the last one, so
    // the total width stays the same and an earlier section has first claim on the spare room.
    const int sections = header_->GetSectionCount();
    if (sections < 2) return false;
    bool changed = false;
    THeaderSection& last = header_->GetSection(sections - 1);
    // The remembered widths may be fewer than the sections: the vector is empty after Clear and
    // does not grow when a section is added, only at the next insertion.
    for (int c = 0; c < sections - 1 && c < static_cast<int>(neededWidths_.size()); ++c) {
        THeaderSection& section = header_->GetSection(c);
        const int needed = neededWidths_[static_cast<size_t>(c)];
        const int more = needed - section.Width;
        // The 150 percent limit is tested again because the section may have been scaled since the
        // width was remembered. The last section must also stay at least as wide as the growing
        // one was. With widths 78 and 302 and a need of 90, more is 12, 9000 is within 11700 and
        // 290 is not below 78, so they become 90 and 290. Had the section shrunk to 50, 9000 would
        // exceed 7500 and it would stay.
        if (more <= 0 || needed * 100 > section.Width * kSectionGrowthPercent || last.Width - more < section.Width)
            continue;
        section.Width += more;
        last.Width -= more;
        changed = true;
    }
    return changed;
}

void TMultiColumnListBox::RowDeleted(int row) {
    // The deleted row's entry goes before the others are renumbered; otherwise the picture of the
    // next row would move onto the same number and the two could not be told apart. Deleting row 1
    // with pictures on 1 and 3 leaves one entry, on row 2.
    int i = IndexOfPicture(row);
    if (i >= 0) pictures_.erase(pictures_.begin() + i);
    for (auto& entry : pictures_)
        if (entry.row > row) --entry.row;
}

// Besides the rows and pictures this forgets the remembered widths, which clearing through
// GetItems leaves in place. The current section widths, the sort column and the sort order stay as
// they are.
void TMultiColumnListBox::Clear() {
    rows_->Clear();
    pictures_.clear();
    neededWidths_.clear();
}

// ---- sorting

struct TMultiColumnListBox::TRowBuffer {
    // The three vectors run parallel, indexed by row number in the list.
    std::vector<std::string> texts;
    std::vector<TObject*> objects;
    // SortRows sets flags and does not reset them, so OrderRuns can sort several separate runs in
    // one buffer and write the result once.
    std::vector<bool> moved;
};

TMultiColumnListBox::TRowBuffer TMultiColumnListBox::ReadRows() const {
    TStrings& items = list_->GetItems();
    const int count = items.GetCount();
    TRowBuffer rows;
    rows.texts.reserve(static_cast<std::size_t>(count));
    rows.objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.texts.push_back(items.Get(i));
        rows.objects.push_back(items.GetObject(i));
    }
    rows.moved.assign(static_cast<std::size_t>(count), false);
    return rows;
}

// Unmoved rows are skipped to spare the list needless updates. SortRows has already renumbered the
// pictures, so a sorted buffer must be written back, or pictures and rows would disagree.
void TMultiColumnListBox::WriteRows(const TRowBuffer& rows) {
    TStrings& items = list_->GetItems();
    items.BeginUpdate();
    for (std::size_t i = 0; i < rows.texts.size(); ++i) {
        if (!rows.moved[i]) continue;
        items.Put(int(i), rows.texts[i]);
        items.PutObject(int(i), rows.objects[i]);
    }
    items.EndUpdate();
    list_->Invalidate();
}

void TMultiColumnListBox::SortRows(TRowBuffer& rows, int first, int last, int column) {
    if (first >= last) return;
    const int n = last - first + 1;
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(n));
    // Cells are cut out once, since the comparisons would otherwise split the same row texts again
    // and again.
    for (int i = 0; i < n; ++i) cells.push_back(CellOf(rows.texts[size_t(first + i)], column));
    // Without a handler the cells are compared through sort keys made once,
    // one for each different text: a column of repeated texts (authors, the
    // runs the second column orders) makes few keys.
    std::vector<TLocaleSortKey> keys;
    std::vector<std::size_t> keyOf;
    if (!OnSortCompare) {
        // The map's views point into cells, which therefore must not change while the map is in
        // use.
        std::unordered_map<std::string_view, std::size_t> made;
        made.reserve(static_cast<std::size_t>(n));
        keyOf.reserve(static_cast<std::size_t>(n));
        for (const auto& cell : cells) {
            // The size of keys is the index the next key will get. The cells "Ann", "Bob", "Ann"
            // make two keys and leave keyOf as 0, 1, 0.
            const auto [at, added] = made.try_emplace(cell, keys.size());
            if (added) keys.emplace_back(cell);
            keyOf.push_back(at->second);
        }
    }
    const bool descending = sortOrder_ == TSortOrder::SortOrderDescending;
    auto compare = [&](int a, int b) {
        // A handler's result is used as it is. It receives the sort order and has to turn its own
        // result round for a descending sort; negating here as well would undo that.
        if (OnSortCompare) return OnSortCompare(column, sortOrder_, cells[size_t(a)], cells[size_t(b)]);
        const std::size_t ka = keyOf[size_t(a)], kb = keyOf[size_t(b)];
        // The same key index means the same text, so no comparison is needed. Different texts may
        // still compare equal by locale.
        int r = ka == kb ? 0 : keys[ka].Compare(keys[kb]);
        return descending ? -r : r;
    };
    // order[position] is the row (counted from first) now at that position;
    // exchanging two rows exchanges their entries here.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::function<void(int, int)> quickSort = [&](int l, int r) {
        int i, j;
        do {
            i = l;
            j = r;
            // The pivot is held as a row number, not as a position, so it still names the same row
            // after the exchanges below move it.
            const int pivot = order[size_t((l + r) / 2)];
            do {
                // The bounds only matter for handlers that contradict themselves.
                while (i < n - 1 && compare(order[size_t(i)], pivot) < 0) ++i;
                while (j > 0 && compare(order[size_t(j)], pivot) > 0) --j;
                if (i <= j) {
                    // Rows equal to the pivot are exchanged too, so equal cells can change their
                    // order: the sort is not stable.
                    std::swap(order[size_t(i)], order[size_t(j)]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // The left part is sorted by recursion and the right part by another turn of the outer
            // loop, with l moved up to i.
            if (l < j) quickSort(l, j);
            l = i;
        } while (i < r);
    };
    quickSort(0, n - 1);

    std::vector<std::string> texts(static_cast<std::size_t>(n));
    std::vector<TObject*> objects(static_cast<std::size_t>(n));
    for (int pos = 0; pos < n; ++pos) {
        // order holds every row number once, so each text moved out here is put back by the next
        // loop, and no slot of the buffer is left emptied.
        int from = order[size_t(pos)];
        texts[size_t(pos)] = std::move(rows.texts[size_t(first + from)]);
        objects[size_t(pos)] = rows.objects[size_t(first + from)];
        if (from != pos) rows.moved[size_t(first + pos)] = true;
    }
    for (int pos = 0; pos < n; ++pos) {
        rows.texts[size_t(first + pos)] = std::move(texts[size_t(pos)]);
        rows.objects[size_t(first + pos)] = objects[size_t(pos)];
    }
    // Pictures go where their rows went.
    std::vector<int> newPosition(static_cast<std::size_t>(n));
    // Inverts order, which says which row sits at a position, into the position each row went to.
    // If order is 3, 2, 0, 1, row 0 went to position 2, and its picture gets first + 2. Pictures
    // outside first..last keep their rows.
    for (int pos = 0; pos < n; ++pos) newPosition[size_t(order[size_t(pos)])] = pos;
    for (auto& entry : pictures_)
        if (entry.row >= first && entry.row <= last) entry.row = first + newPosition[size_t(entry.row - first)];
}

void TMultiColumnListBox::Sort() {
    // Orders by sortColumn_ alone. The second column comes into play in OrderRuns, which
    // SetLastSortColumn calls on rows that are already sorted.
    if (rows_->GetCount() == 0 || sortColumn_ < 0) return;
    TRowBuffer rows = ReadRows();
    SortRows(rows, 0, int(rows.texts.size()) - 1, sortColumn_);
    WriteRows(rows);
}

void TMultiColumnListBox::OrderRuns() {
    const int count = rows_->GetCount();
    // A run is a stretch of neighbouring rows, so without a sorted first column there is nothing
    // to group. Ordering runs by the column that defines them could not change anything either.
    if (count == 0 || sortColumn_ < 0 || lastSortColumn_ < 0 || sortColumn_ == lastSortColumn_) return;
    TRowBuffer rows = ReadRows();
    // Sorting inside a run keeps its SortColumn texts, so they are read once.
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (const auto& text : rows.texts) keys.push_back(CellOf(text, sortColumn_));
    int start = -1;
    for (int r = 1; r < count; ++r) {
        // Runs are told apart by exact text, not by locale comparison, so "A" and "a" never share
        // one.
        if (keys[size_t(r)] == keys[size_t(r - 1)]) {
            if (start < 0) start = r - 1;
            // A run that reaches the last row meets no differing text to close it, so it is closed
            // here. For the keys a, a, b, b, the change at r = 2 sorts rows 0 to 1 and r = 3 sorts
            // rows 2 to 3.
            if (r == count - 1) SortRows(rows, start, r, lastSortColumn_);
        } else if (start >= 0) {
            SortRows(rows, start, r - 1, lastSortColumn_);
            start = -1;
        }
    }
    WriteRows(rows);
}

void TMultiColumnListBox::SetSortColumn(int column) {
    if (column == sortColumn_) return;
    // -1 switches column sorting off and leaves the rows where they are.
    if (column == -1) {
        sortColumn_ = column;
        return;
    }
    // Checked before the assignment, so a rejected column leaves the old one in force.
    if (column >= header_->GetSectionCount()) throw ERangeError("TMultiColumnListBox: Sort column out of bounds.");
    sortColumn_ = column;
    // The list's own sorting has to be off first, because WriteRows places texts by index and a
    // sorted list chooses the places itself.
    if (list_->GetSorted()) list_->SetSorted(false);
    Sort();
}

void TMultiColumnListBox::SetLastSortColumn(int column) {
    if (column == lastSortColumn_) return;
    if (column == -1) {
        lastSortColumn_ = column;
        return;
    }
    if (column >= header_->GetSectionCount())
        throw ERangeError("TMultiColumnListBox: LastSort column out of bounds.");
    lastSortColumn_ = column;
    // Uses the rows as they stand, so the sort column has to be set before this one for the runs
    // to exist.
    OrderRuns();
}

void TMultiColumnListBox::SetSortOrder(TSortOrder order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    // Does nothing to the rows while no sort column is set, but the order is remembered for the
    // next sort.
    Sort();
}

void TMultiColumnListBox::SetSorted(bool sorted) {
    list_->SetSorted(sorted);
    // Dropping the sort column keeps a later SetSortOrder from rearranging rows that the list now
    // orders itself.
    if (sorted && sortColumn_ != -1) sortColumn_ = -1;
}

// ---- measuring and drawing

int TMultiColumnListBox::SectionLeft(int column) const {
    int left = 0;
    for (int i = 0; i < column; ++i) left += const_cast<THeaderControl*>(header_)->GetSection(i).Width;
    return left;
}

int TMultiColumnListBox::MeasureText(const std::string& text, TRect rect, TAlignment alignment) const {
    if (rect.Right <= rect.Left) return 0;
    TCanvas canvas;
    canvas.SetFont(list_->GetFont());
    unsigned align = alignment == TAlignment::taRightJustify ? dt::Right
                   : alignment == TAlignment::taCenter       ? dt::Center
                                                             : dt::Left;
    // CalcRect draws nothing and stretches the rectangle to the wrapped text. rect is a copy, so
    // the caller's cell stays untouched.
    canvas.DrawText(text, rect, dt::CalcRect | dt::WordBreak | dt::NoPrefix | align);
    return rect.Bottom - rect.Top;
}

int TMultiColumnListBox::MeasureRow(int row) const {
    if (row < 0 || row >= rows_->GetCount()) return 0;
    TCanvas canvas;
    canvas.SetFont(list_->GetFont());
    // One line of text is the least height, even for an empty row.
    int height = canvas.TextHeight("Wg");
    const TBitmap* picture = GetBitmap(row);
    if (wordWrap_) {
        // Room for a scroll bar is set aside whether or not one shows, as DrawRow does when
        // wrapping. Measuring with a wider cell than the drawn one could give a row too few lines.
        TRect area{2, 0, list_->GetWidth() - GetScrollBarSize() - 3, 0};
        if (picture) area.Left += picture->GetWidth() + 5;
        std::string text = rows_->Get(row);
        int sections = header_->GetSectionCount();
        if (sections == 0) height = std::max(height, MeasureText(text, area, TAlignment::taLeftJustify));
        for (int c = 0; c < sections; ++c) {
            const THeaderSection& s = const_cast<THeaderControl*>(header_)->GetSection(c);
            TRect cell = area;
            // A picture pushes aside just the columns it reaches into. One 8 wide moves the left
            // edge to 2 + 8 + 5 = 15, so column 0 starts at 15 while a column at 120 stays at 120.
            cell.Left = std::max(cell.Left, SectionLeft(c));
            cell.Right = std::min(cell.Right, SectionLeft(c) + s.Width - 5);
            height = std::max(height, MeasureText(CellOf(text, c), cell, s.Alignment));
        }
    }
    if (picture) height = std::max(height, picture->GetHeight());
    return height;
}

bool TMultiColumnListBox::VerticalScrollBarShowing() const {
    TScrollStyle bars = list_->GetScrollBars();
    if (bars != TScrollStyle::ssVertical && bars != TScrollStyle::ssBoth) return false;
    int count = rows_->GetCount();
    if (count == 0) return false;
    // The difference between two item rectangles gives the full height of the rows, however far
    // the list is scrolled. An empty list has returned already, as there is no last row to ask
    // for.
    int total = list_->ItemRect(count - 1).Bottom - list_->ItemRect(0).Top;
    return total + 4 > list_->GetClientHeight();
}

void TMultiColumnListBox::DrawRow(int row, TCanvas& canvas, const TRect& rect) const {
    if (row < 0 || row >= rows_->GetCount()) return;
    // Fills with the brush the canvas arrives with, so the caller's brush colour becomes the row's
    // background.
    canvas.FillRect(rect);
    TRect area{rect.Left + 2, rect.Top, rect.Right - 3, rect.Bottom};
    if (const TBitmap* picture = GetBitmap(row); picture && !picture->IsEmpty()) {
        // The bottom-left pixel's colour is transparent: the row's brush shows.
        TColor brush = canvas.GetBrushColor();
        TColor transparent = picture->GetPixel(0, picture->GetHeight() - 1);
        int height = std::min(picture->GetHeight(), rect.Height());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < picture->GetWidth(); ++x) {
                TColor pixel = picture->GetPixel(x, y);
                if (pixel == transparent) continue;
                canvas.SetBrushColor(pixel);
                canvas.FillRect(TRect{area.Left + x, rect.Top + y, area.Left + x + 1, rect.Top + y + 1});
            }
        canvas.SetBrushColor(brush);
        // Capped at the right edge, so a picture wider than the row leaves an empty text area and
        // not a reversed one.
        area.Left = std::min(area.Left + picture->GetWidth() + 5, area.Right);
    }
    const std::string text = rows_->Get(row);
    const unsigned cut = wordWrap_ ? dt::WordBreak : dt::SingleLine | dt::EndEllipsis;
    // A clear brush lets text be drawn without painting over the background; it is set back to
    // solid at the end, because the next row's fill needs it.
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    int sections = header_->GetSectionCount();
    if (sections == 0) {
        TRect r = area;
        canvas.DrawText(text, r, dt::Left | dt::NoPrefix | cut);
    }
    bool scrollBar = sections > 0 && (wordWrap_ || VerticalScrollBarShowing());
    for (int c = 0; c < sections; ++c) {
        const THeaderSection& s = const_cast<THeaderControl*>(header_)->GetSection(c);
        TRect r = area;
        r.Left = std::max(area.Left, rect.Left + SectionLeft(c));
        r.Right = std::min(area.Right, rect.Left + SectionLeft(c) + s.Width - 5);
        // Keeps the last column's text out from under the scroll bar.
        if (c == sections - 1 && scrollBar) r.Right -= GetScrollBarSize() - 1;
        if (r.Left < r.Right) {
            unsigned align = s.Alignment == TAlignment::taRightJustify ? dt::Right
                           : s.Alignment == TAlignment::taCenter       ? dt::Center
                                                                       : dt::Left;
            canvas.DrawText(CellOf(text, c), r, align | dt::NoPrefix | cut);
        }
        if (visibleLines_ && c < sections - 1) {
            canvas.SetPenColor(clGray);
            // The line is drawn even where the cell had no room for text. A section 120 wide at
            // left 0 ends its text at 115 and has its line at 117.
            canvas.MoveTo(r.Right + 2, rect.Top);
            canvas.LineTo(r.Right + 2, rect.Bottom);
        }
    }
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
}

void TMultiColumnListBox::RemeasureRows() {
    // The current row is read before remeasuring and set again afterwards, for single selection
    // only.
    int current = list_->GetItemIndex();
    list_->RemeasureItems();
    if (current >= 0 && !list_->GetMultiSelect()) list_->SetItemIndex(current);
    list_->Invalidate();
}

void TMultiColumnListBox::SetVisibleHeader(bool visible) {
    visibleHeader_ = visible;
    header_->SetVisible(visible);
}

void TMultiColumnListBox::SetVisibleLines(bool visible) {
    visibleLines_ = visible;
    list_->Invalidate();
}

void TMultiColumnListBox::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    RemeasureRows();
}

void TMultiColumnListBox::SetRightToLeft(bool rightToLeft) {
    if (rightToLeft == rightToLeft_) return;
    rightToLeft_ = rightToLeft;
    // The header reads right to left; its sections stay above their columns.
    header_->SetBiDiMode(rightToLeft ? TBiDiMode::bdRightToLeftReadingOnly : TBiDiMode::bdLeftToRight);
    RemeasureRows();
}

void TMultiColumnListBox::Resize() {
    int total = 0;
    for (int i = 0; i < header_->GetSectionCount(); ++i) total += header_->GetSection(i).Width;
    if (total > 0) {
        long long width = GetClientWidth();
        for (int i = 0; i < header_->GetSectionCount(); ++i) {
            THeaderSection& s = header_->GetSection(i);
            // Scales by the old total, rounding to the nearest pixel: sections of 120, 80 and 40
            // in a client width of 400 become 200, 133 and 67. The 64-bit width keeps the product
            // from overflowing.
            int w = int((width * s.Width + total / 2) / total);
            // The limits are loosened to include the new width, so they cannot contradict it.
            s.MinWidth = std::min(s.MinWidth, w);
            s.MaxWidth = std::max(s.MaxWidth, w);
            s.Width = w;
        }
        // Widening has to follow the scaling, which would otherwise shrink a label's section
        // again, and precede UpdateSections, so the header gets the final widths.
        WidenSections();
        header_->UpdateSections();
    }
    if (wordWrap_) RemeasureRows();
    list_->Invalidate();
    TPanel::Resize();
}

// ---- clipboard

void TMultiColumnListBox::CopyToClipboard() {
    auto display = [](std::string text) {
        std::replace(text.begin(), text.end(), '\t', ' ');
        return text;
    };
    const int count = rows_->GetCount();
    std::vector<int> selected;
    for (int r = 0; r < count; ++r)
        if (list_->GetSelected(r)) selected.push_back(r);
    // With nothing selected the clipboard keeps what it had.
    if (selected.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        // Line breaks go between rows, so the text does not end with one. Rows come in list order,
        // not in the order they were selected.
        if (i) text += "\r\n";
        text += display(rows_->Get(selected[i]));
    }
    SetClipboardText(text);
}

}  // namespace halvex
