/*
 * Turns a plain sequence of written values into rows of whatever control is to show them. The
 * factory picks an implementation by the control's type, and each one counts the values it gets,
 * so a row is complete when its last value arrives and callers must write every value, empty ones
 * included, in column order. Where columns are written as well, they have to come before the first
 * value, because rows are measured against their count. The implementations hold the control by
 * reference, so it must outlive them. Calls that a control has no use for mostly end in an
 * assertion.
 */
#include "client/views/view_presentation.h"

#include <cmath>

#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/multi_column_list_box.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

constexpr const char* kUnit = "client\\views\\viewpresentation";

// Relies on AssertionFailed not returning, since coming back from a [[noreturn]] function is
// undefined. The line is handed in by the caller, so the report names the place of the method and
// not this helper.
[[noreturn]] void Unimplemented(const char* method, int line) {
    AssertionFailed(std::string("Method ") + method + " unimplemented", kUnit, line);
}

// Rounds to the nearest pixel, halves away from zero: 50 percent of 333 is 166.5 and gives 167.
int Percent(int width, double percent) { return static_cast<int>(std::lround(width * percent / 100.0)); }

// Collects values in pending_ until every column has one, then adds the row in one go. Long values
// run on in extra rows below it, and a link becomes a cell in column 1 of the row just added.
class TGridViewPresentation : public IViewPresentation, public IViewLinkPresentation {
public:
    TGridViewPresentation(TPersistentGrid& grid, int maxRows) : grid_(grid), maxRows_(maxRows) { grid_.Clear(); }

    void WriteColumn(const std::string&, int, int) override { Unimplemented("WriteColumn", __LINE__); }
    // For a label and a value of three pieces in a grid of two columns, the label waits in
    // pending_, the value's first piece completes the row, and the other two follow as rows with
    // an empty label. Only the first of these three rows counts towards maxRows_.
    void WriteValue(const std::string& value) override {
        if (!CanWrite()) return;
        // Holds at least one piece even for an empty value, so front() below is valid.
        const std::vector<std::string> pieces = CutIntoGridPieces(value);
        const int columns = grid_.GetColumns().GetCount();
        // True on the first value, when pending_ is still empty, and whenever the grid's columns
        // have changed since; the row then starts with blank values.
        if (static_cast<int>(pending_.size()) != columns) pending_.assign(static_cast<std::size_t>(columns), TVariant());
        if (column_ < columns) pending_[static_cast<std::size_t>(column_)] = TVariant(pieces.front());
        ++column_;
        if (column_ >= columns) {
            // Remembered before the continuation rows are added, so a link cell lands beside the
            // label and not on the last piece.
            lastRow_ = grid_.AddRow(pending_) - 1;
            pending_.assign(static_cast<std::size_t>(columns), TVariant());
            column_ = 0;
            if (maxRows_ > 0) ++rows_;
        }
        for (std::size_t i = 1; i < pieces.size(); ++i) grid_.AddRow({TVariant(std::string()), TVariant(pieces[i])});
    }
    void WriteValueWithAttachment(const std::string&, TObject*) override {
        Unimplemented("WriteValueWithAttachment", __LINE__);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return this; }

    void ShowElectronicDataSymbol(bool) override { Unimplemented("ShowElectronicDataSymbol", __LINE__); }
    // The grid keeps its columns: the symbol column has no place in it.
    void AddElectronicDataColumn() override {}
    void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink> link) override {
        if (!CanWrite()) return;
        WriteValue(value);
        // Without a finished row or a second column there is no place for the cell, and the value
        // stays plain text.
        if (lastRow_ < 0 || grid_.GetColumns().GetCount() < 2) return;
        const ui::TFont font = grid_.GetFont();
        // The grid owns the cell: a column frees it with its row, the grid with itself.
        TURLCell* cell = TURLCell::CreateWithFont(&grid_, &font);
        cell->SetColor(grid_.GetColor());
        // The address is read here because the next line moves the link away. A null link still
        // gets its cell, only without an address.
        if (link) cell->SetURL(link->GetURL());
        cell->SetData(std::make_unique<TViewLinkData>(std::move(link)));
        grid_.SetCell(1, lastRow_, cell);
    }
    void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink> link) override {
        if (!CanWrite()) return;
        WriteValue(value);
        if (lastRow_ < 0 || grid_.GetColumns().GetCount() < 2) return;
        const ui::TFont font = grid_.GetFont();
        TSearchCell* cell = TSearchCell::CreateWithFont(&grid_, &font);
        cell->SetColor(grid_.GetColor());
        cell->SetHighlightColor(grid_.GetColor());
        // The link cell replaces the column's own cell, so it takes over that cell's word wrap. A
        // default cell of another type, or none, gives null here and so no wrapping.
        const auto* wrap = dynamic_cast<const TWordWrapCell*>(grid_.GetColumns()[1]->GetDefaultCell());
        cell->SetWordWrap(wrap && wrap->GetWordWrap());
        cell->SetData(std::make_unique<TViewLinkData>(std::move(link)));
        grid_.SetCell(1, lastRow_, cell);
    }

private:
    // 0 means no limit. With a limit of 2, rows_ is 0 and then 1 while the first two rows are
    // written, and everything after that is dropped. As rows_ grows only when a row is complete,
    // the limit never cuts a row in half.
    bool CanWrite() const { return maxRows_ == 0 || maxRows_ > rows_; }

    TPersistentGrid& grid_;
    int maxRows_;
    int rows_ = 0;
    int column_ = 0;
    // Index of the last row completed by WriteValue, -1 until there is one.
    int lastRow_ = -1;
    std::vector<TVariant> pending_;
};

// Builds each row as one string in which a tab ends every field, and adds it to the box when there
// are as many fields as sections.
class TListBoxViewPresentation : public IViewPresentation, public IRowMarker {
public:
    explicit TListBoxViewPresentation(TMultiColumnListBox& box) : box_(box) {
        // With the header hidden the sections already in the box stay, and rows are counted
        // against those.
        if (box_.GetVisibleHeader()) box_.GetHeader().ClearSections();
        box_.Clear();
    }

    void WriteColumn(const std::string& caption, int widthPercent, int) override {
        box_.AddSection(caption, Percent(box_.GetWidth(), widthPercent));
    }
    void WriteValue(const std::string& value) override {
        row_ += value;
        // The tab ends a field, it does not separate two: three values give "a", "b" and "c" each
        // with a tab behind it. AllEmpty relies on this to see the last field as well.
        row_ += '\t';
        // One value per section written: the row is complete.
        if (++fields_ != box_.GetSectionCount()) return;
        // Tested only once the row is whole, because a single empty field is normal and just a row
        // of nothing but empty fields gets the replacement text.
        if (AllEmpty()) row_ = kNoValuesToDisplay;
        box_.GetItems().Add(row_);
        row_.clear();
        fields_ = 0;
    }
    void WriteValueWithAttachment(const std::string&, TObject*) override {
        Unimplemented("WriteValueWithAttachment", __LINE__);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return nullptr; }
    // Goes in front of the row's first value and is not counted as a field, so it has to be called
    // before that value is written.
    void MarkRow() override { row_ += "* "; }

private:
    // Every field of the row empty or a bare row mark.
    bool AllEmpty() const {
        // A marked row of two empty values is "* ", tab, tab: the fields read as "* " and as
        // empty, so the row counts as empty. The view on row_ copies nothing and is used only
        // while row_ stays unchanged.
        std::size_t start = 0;
        for (std::size_t tab = row_.find('\t'); tab != std::string::npos; tab = row_.find('\t', start)) {
            const std::string_view field(row_.data() + start, tab - start);
            if (!field.empty() && field != "* ") return false;
            start = tab + 1;
        }
        return true;
    }

    TMultiColumnListBox& box_;
    std::string row_;
    int fields_ = 0;
};

// Puts two values on one line, label and value: "Title:" and then "Emma" give "Title: Emma". The
// memo is not cleared first, so the lines go behind the text it already holds.
class TMemoViewPresentation : public IViewPresentation {
public:
    explicit TMemoViewPresentation(ui::TMemo& memo) : memo_(memo) {}

    void WriteColumn(const std::string&, int, int) override { Unimplemented("WriteColumn", __LINE__); }
    void WriteValue(const std::string& value) override {
        ui::TStrings& lines = memo_.GetLines();
        // If the memo has been emptied between label and value there is no line to extend, and the
        // value starts one of its own.
        if (waiting_ && lines.GetCount() > 0)
            lines.Put(lines.GetCount() - 1, lines.Get(lines.GetCount() - 1) + " " + value);
        else
            lines.Add(value);
        waiting_ = !waiting_;
    }
    void WriteValueWithAttachment(const std::string&, TObject*) override {
        Unimplemented("WriteValueWithAttachment", __LINE__);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return nullptr; }

private:
    ui::TMemo& memo_;
    // True between a label and its value.
    bool waiting_ = false;
};

// item_ is the row being filled and null between rows; column_ is the column the next value
// belongs to. ShowElectronicDataSymbol and MarkRow may open a row before its first value, and
// Write then continues it.
class TListViewViewPresentation : public IViewPresentation, public IViewLinkPresentation, public IRowMarker {
public:
    explicit TListViewViewPresentation(ui::TListView& view) : view_(view) {
        view_.ClearColumns();
        view_.Clear();
    }

    void WriteColumn(const std::string& caption, int widthPercent, int) override {
        view_.AddColumn(caption, Percent(view_.GetClientWidth(), widthPercent));
    }
    void WriteValue(const std::string& value) override { Write(value, nullptr, false); }
    void WriteValueWithAttachment(const std::string& value, TObject* attachment) override {
        Write(value, attachment, true);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return this; }

    void ShowElectronicDataSymbol(bool show) override {
        // Without the symbol column the call does nothing, so callers can make it for every row
        // and the values keep their columns.
        if (!symbolColumn_) return;
        // Always opens a new row, so this has to be the first call for it. The symbol takes column
        // 0, and the next value becomes the first subitem.
        item_ = view_.GetItems().Add();
        item_->SetImageIndex(show ? 0 : -1);
        ++column_;
    }
    void AddElectronicDataColumn() override {
        view_.AddColumn("", Percent(view_.GetClientWidth(), 3));
        // The added column counts as one of the view's columns, which is why each row must then
        // also get its ShowElectronicDataSymbol call.
        symbolColumn_ = true;
    }
    // A list view has no link cells: the value stands as plain text, so
    // the row's later values keep their columns; the link goes. A patron
    // card's e-mail address comes this way.
    void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink>) override { WriteValue(value); }
    void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink>) override {
        WriteValue(value);
    }
    void MarkRow() override {
        // Leaves column_ as it is. With no row open, the mark becomes the caption of a new one and
        // the first value is appended to it: "* " and then "Emma" show as "* Emma". After a symbol
        // the mark stands in the symbol's column.
        if (!item_) item_ = view_.GetItems().Add();
        item_->SetCaption("* " + item_->GetCaption());
    }

private:
    void Write(const std::string& value, TObject* attachment, bool attach) {
        // Three cases: past the first column the value is a subitem; in the first column of a row
        // MarkRow has opened, it joins the mark in the caption; otherwise it opens the row itself.
        if (column_ > 0 && item_) {
            item_->GetSubItems().Add(value);
        } else if (item_) {
            item_->SetCaption(item_->GetCaption() + value);
        } else {
            item_ = view_.GetItems().Add();
            item_->SetCaption(value);
            item_->SetImageIndex(-1);
        }
        // The pointer belongs to the whole row, not to a column, so a second attachment in the
        // same row replaces the first. Nothing here frees it.
        if (attach) item_->SetData(attachment);
        ++column_;
        // Forgetting item_ makes the next value open a new row. A view without columns gets one
        // row per value.
        if (column_ >= view_.GetColumnCount()) {
            column_ = 0;
            item_ = nullptr;
        }
    }

    ui::TListView& view_;
    ui::TListItem* item_ = nullptr;
    int column_ = 0;
    bool symbolColumn_ = false;
};

// Takes values in pairs and passes each pair on as one line; the label is held back until its
// value arrives. Links are reduced to their text.
class TListCallbackViewPresentation : public IViewPresentation, public IViewLinkPresentation {
public:
    TListCallbackViewPresentation(std::shared_ptr<IListCallback> callback, int maxLines, int tag)
        : callback_(std::move(callback)), maxLines_(maxLines), tag_(tag) {}

    void WriteColumn(const std::string&, int, int) override { Unimplemented("WriteColumn", __LINE__); }
    void WriteValue(const std::string& value) override {
        if (!second_) {
            label_ = value;
            second_ = true;
            return;
        }
        second_ = false;
        if ((maxLines_ <= 0 || lines_ < maxLines_) && callback_) callback_->WriteLine(label_, value, tag_, lines_);
        ++lines_;
    }
    void WriteValueWithAttachment(const std::string&, TObject*) override {
        Unimplemented("WriteValueWithAttachment", __LINE__);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return this; }

    void ShowElectronicDataSymbol(bool) override { Unimplemented("ShowElectronicDataSymbol", __LINE__); }
    void AddElectronicDataColumn() override { Unimplemented("AddElectronicDataColumn", __LINE__); }
    void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink>) override { WriteValue(value); }
    void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink>) override {
        WriteValue(value);
    }

private:
    std::shared_ptr<IListCallback> callback_;
    int maxLines_;
    int tag_;
    std::string label_;
    bool second_ = false;
    int lines_ = 0;
};

// Passes columns and values straight on with their index and stores neither.
class TColumnCallbackViewPresentation : public IViewPresentation {
public:
    explicit TColumnCallbackViewPresentation(std::shared_ptr<IColumnCallback> callback)
        : callback_(std::move(callback)) {}

    void WriteColumn(const std::string& caption, int widthPercent, int) override {
        // The index is the number of columns written before, so the first caption comes with 0.
        if (callback_) callback_->WriteColumn(caption, widthPercent, columns_);
        ++columns_;
    }
    void WriteValue(const std::string& value) override {
        if (callback_) callback_->WriteValue(value, column_);
        ++column_;
        // With three columns the values carry 0, 1, 2 and then 0 again. If no column was written,
        // every value carries 0.
        if (column_ >= columns_) column_ = 0;
    }
    void WriteValueWithAttachment(const std::string& value, TObject*) override { WriteValue(value); }
    IViewLinkPresentation* AsLinkPresentation() override { return nullptr; }

private:
    std::shared_ptr<IColumnCallback> callback_;
    int columns_ = 0;
    int column_ = 0;
};

// Writes nothing into the tree, which serves only for its column count. The rows gather in
// values_, to be fetched through GetListValues.
class TStringTreeViewPresentation : public IViewPresentation, public IViewLinkPresentation, public IListValueSource {
public:
    explicit TStringTreeViewPresentation(ui::TStringTree& tree) : tree_(tree) {}

    void WriteColumn(const std::string&, int, int) override { Unimplemented("WriteColumn", __LINE__); }
    void WriteValue(const std::string& value) override {
        if (Last(value)) values_->push_back(TViewListValueFactory::CreateValue(label_, value));
    }
    void WriteValueWithAttachment(const std::string&, TObject*) override {
        Unimplemented("WriteValueWithAttachment", __LINE__);
    }
    IViewLinkPresentation* AsLinkPresentation() override { return this; }

    void ShowElectronicDataSymbol(bool) override { Unimplemented("ShowElectronicDataSymbol", __LINE__); }
    void AddElectronicDataColumn() override { Unimplemented("AddElectronicDataColumn", __LINE__); }
    // The link is kept only when this value ends the row; given with an earlier value, it is
    // dropped.
    void WriteValueWithURLLink(const std::string& value, std::shared_ptr<TURLLink> link) override {
        if (Last(value)) values_->push_back(TViewListValueFactory::CreateValueWithURLLink(label_, value, std::move(link)));
    }
    void WriteValueWithSearchLink(const std::string& value, std::shared_ptr<TSearchLink> link) override {
        if (Last(value))
            values_->push_back(TViewListValueFactory::CreateValueWithSearchLink(label_, value, std::move(link)));
    }

    // Hands out the list itself, not a copy, so rows written later appear in it too.
    std::shared_ptr<TListViewValues> GetListValues() override { return values_; }

private:
    // Counts the value; true when it ends a row. The first value of a row is its label.
    bool Last(const std::string& value) {
        ++count_;
        // With more than two columns, only the first and the last value of a row survive; those in
        // between are counted and dropped.
        if (count_ == 1) label_ = value;
        if (count_ != tree_.GetColumnCount()) return false;
        count_ = 0;
        return true;
    }

    ui::TStringTree& tree_;
    std::string label_;
    int count_ = 0;
    std::shared_ptr<TListViewValues> values_ = std::make_shared<TListViewValues>();
};

}  // namespace

// Cuts the text into pieces the grid can show, at word boundaries. The loop runs at least once, so
// an empty text gives one empty piece and callers may use the first without a check. It counts on
// TruncateAtWordBoundary returning an unchanged, non-empty beginning of a non-empty text; an empty
// piece would keep it running forever.
std::vector<std::string> CutIntoGridPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string_view rest(text);
    do {
        std::string piece = TruncateAtWordBoundary(rest, kGridPieceLength);
        rest.remove_prefix(piece.size());
        pieces.push_back(std::move(piece));
    } while (!rest.empty());
    return pieces;
}

TListViewValue::TListViewValue(std::string label, std::string value, std::shared_ptr<TSearchLink> searchLink,
                               std::shared_ptr<TURLLink> urlLink)
    : label_(std::move(label)),
      value_(std::move(value)),
      searchLink_(std::move(searchLink)),
      urlLink_(std::move(urlLink)) {}

// The search link goes first if both are set; the result is null for a plain value.
std::shared_ptr<IViewHyperlink> TListViewValue::GetLink() {
    if (searchLink_) return searchLink_;
    return urlLink_;
}

std::shared_ptr<IListViewValue> TViewListValueFactory::CreateValue(const std::string& label, const std::string& value) {
    return std::make_shared<TListViewValue>(label, value, nullptr, nullptr);
}

std::shared_ptr<IListViewValue> TViewListValueFactory::CreateValueWithSearchLink(const std::string& label,
                                                                                 const std::string& value,
                                                                                 std::shared_ptr<TSearchLink> link) {
    return std::make_shared<TListViewValue>(label, value, std::move(link), nullptr);
}

std::shared_ptr<IListViewValue> TViewListValueFactory::CreateValueWithURLLink(const std::string& label,
                                                                              const std::string& value,
                                                                              std::shared_ptr<TURLLink> link) {
    return std::make_shared<TListViewValue>(label, value, nullptr, std::move(link));
}

// Returns null for a null control or one of a type not listed, so the caller has to check. maxRows
// matters to the grid alone; the other controls take every row.
std::shared_ptr<IViewPresentation> TViewPresentationFactory::CreatePresentation(ui::TControl* control, int maxRows) {
    if (auto* view = dynamic_cast<ui::TListView*>(control)) return std::make_shared<TListViewViewPresentation>(*view);
    if (auto* box = dynamic_cast<TMultiColumnListBox*>(control))
        return std::make_shared<TListBoxViewPresentation>(*box);
    if (auto* grid = dynamic_cast<TPersistentGrid*>(control))
        return std::make_shared<TGridViewPresentation>(*grid, maxRows);
    if (auto* memo = dynamic_cast<ui::TMemo*>(control)) return std::make_shared<TMemoViewPresentation>(*memo);
    if (auto* tree = dynamic_cast<ui::TStringTree*>(control))
        return std::make_shared<TStringTreeViewPresentation>(*tree);
    return nullptr;
}

std::shared_ptr<IViewPresentation> TViewPresentationFactory::CreateListCallbackPresentation(
    std::shared_ptr<IListCallback> callback, int maxLines, int tag) {
    return std::make_shared<TListCallbackViewPresentation>(std::move(callback), maxLines, tag);
}

std::shared_ptr<IViewPresentation> TViewPresentationFactory::CreateColumnCallbackPresentation(
    std::shared_ptr<IColumnCallback> callback) {
    return std::make_shared<TColumnCallbackViewPresentation>(std::move(callback));
}

// Sets a grid up with a label column and a wrapping value column, both read-only. The cells are
// created under owner, and the prefix keeps the names of several grids' cells under one owner
// apart.
void PrepareLabelValueGrid(TPersistentGrid& grid, ui::TComponent* owner, const std::string& prefix, int labelWidth,
                           int valueWidth) {
    auto* wrapCell = new TWordWrapCell(owner);
    wrapCell->SetName(prefix + "WordWrapCell");
    wrapCell->SetWordWrap(true);
    wrapCell->SetCanModify(false);
    wrapCell->SetColor(ui::clWindow);
    auto* labelCell = new TWordWrapCell(owner);
    labelCell->SetName(prefix + "LabelCell");
    labelCell->SetCanModify(false);
    labelCell->SetColor(ui::clWindow);
    wrapCell->SetGrid(&grid);
    labelCell->SetGrid(&grid);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    // Removes earlier columns, so that index 1 below is surely the value column.
    grid.GetColumns().Clear();
    for (int width : {labelWidth, valueWidth}) {
        THalvexColumn* column = grid.GetColumns().Add();
        column->SetWidth(width);
        column->SetDefaultCell(labelCell);
    }
    // Replaces the label cell the loop gave both columns. The grid presentation reads the word
    // wrap for search links from this very cell.
    grid.GetColumns()[1]->SetDefaultCell(wrapCell);
    grid.Clear();
}

}  // namespace halvex
