#pragma once
// The list of several columns used throughout the client: rows are strings
// whose column texts are separated by tabs, the columns are the sections of
// a header above the list. Rows may carry a small picture at their left
// edge, grow to wrap long cells, and sort by one column with a second one
// ordering runs of equal texts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

enum class TSortOrder { SortOrderAscending, SortOrderDescending };

// A negative result places s1 before s2; the handler applies the order itself.
using TSortCompareEvent =
    std::function<int(int column, TSortOrder order, const std::string& s1, const std::string& s2)>;
using TMultiColumnListBoxHeaderEvent = std::function<void(ui::TObject* sender, ui::THeaderSection& section)>;

class TInternalListBox;

class TMultiColumnListBox : public ui::TPanel {
public:
    explicit TMultiColumnListBox(ui::TComponent* owner);
    ~TMultiColumnListBox() override;

    // The rows; inserting and deleting through them keeps the pictures beside
    // their rows.
    ui::TStrings& GetItems();
    ui::THeaderControl& GetHeader() { return *header_; }
    ui::TListBox& GetList();
    int GetSectionCount() const { return header_->GetSectionCount(); }
    ui::THeaderSection& AddSection(const std::string& text, int width = 50);

    // The text of one cell; ERangeError for a row or column outside the list.
    std::string GetCell(int row, int column) const;
    int GetItemIndex() const;
    void SetItemIndex(int index);
    int GetSelCount() const;
    bool GetSelected(int row) const;
    void SetSelected(int row, bool selected);
    int ItemAtPos(ui::TPoint point, bool existing) const;
    bool GetMultiSelect() const;
    void SetMultiSelect(bool multi);
    bool GetExtendedSelect() const;
    void SetExtendedSelect(bool extended);

    // Pictures belong to the caller; the list keeps one entry per row.
    const ui::TBitmap* GetBitmap(int row) const;
    void SetBitmap(int row, const ui::TBitmap* picture);
    void Clear();
    void Sort();
    void CopyToClipboard();

    bool GetSorted() const;
    void SetSorted(bool sorted);
    ui::TScrollStyle GetScrollBars() const;
    void SetScrollBars(ui::TScrollStyle style);
    bool GetVisibleHeader() const { return visibleHeader_; }
    void SetVisibleHeader(bool visible);
    bool GetVisibleLines() const { return visibleLines_; }
    void SetVisibleLines(bool visible);
    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    int GetSortColumn() const { return sortColumn_; }
    void SetSortColumn(int column);
    int GetLastSortColumn() const { return lastSortColumn_; }
    void SetLastSortColumn(int column);
    TSortOrder GetSortOrder() const { return sortOrder_; }
    void SetSortOrder(TSortOrder order);
    bool GetRightToLeft() const { return rightToLeft_; }
    void SetRightToLeft(bool rightToLeft);

    TSortCompareEvent OnSortCompare;
    TMultiColumnListBoxHeaderEvent OnSectionClick;
    TMultiColumnListBoxHeaderEvent OnSectionResize;

    void Resize() override;

    // The height the list gives a row, and its drawing (the list's own
    // owner-draw events call these).
    int MeasureRow(int row) const;
    void DrawRow(int row, ui::TCanvas& canvas, const ui::TRect& rect) const;
    // Sets every row's height anew, keeps the current row and repaints.
    void RemeasureRows();

private:
    class TRowStrings;
    // The rows read out of the list for sorting, and which of them moved.
    struct TRowBuffer;
    struct TPictureEntry {
        int row;
        const ui::TBitmap* picture;
    };
    static std::string CellOf(const std::string& row, int column);
    int SectionLeft(int column) const;
    int MeasureText(const std::string& text, ui::TRect rect, ui::TAlignment alignment) const;
    bool VerticalScrollBarShowing() const;
    TRowBuffer ReadRows() const;
    void WriteRows(const TRowBuffer& rows);
    // Quicksort of rows first..last by one column.
    void SortRows(TRowBuffer& rows, int first, int last, int column);
    void OrderRuns();
    int IndexOfPicture(int row) const;
    void RowInserted(int row);
    void RowDeleted(int row);
    // Widens sections to the cells remembered a little too wide for them.
    bool WidenSections();

    ui::THeaderControl* header_;
    TInternalListBox* list_;
    std::unique_ptr<TRowStrings> rows_;
    std::vector<TPictureEntry> pictures_;
    // Per section but the last: the widest cell it should grow to.
    std::vector<int> neededWidths_;
    bool visibleHeader_ = true;
    bool visibleLines_ = true;
    bool wordWrap_ = true;
    int sortColumn_ = -1;
    int lastSortColumn_ = -1;
    TSortOrder sortOrder_ = TSortOrder::SortOrderAscending;
    bool rightToLeft_ = false;
};

}  // namespace halvex
