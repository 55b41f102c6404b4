// The multi-column list box: cells, sort rules, pictures beside their rows,
// runs ordered by a second column, measuring and the clipboard.

#include "components/multi_column_list_box.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

// Gives the tests a list in a shown form. The last section is narrower than the other two, so
// WidenSections finds no room to take from it and filling rows leaves the proportions 120 : 80 :
// 40 alone.
class MultiColumnListBoxTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        list = new TMultiColumnListBox(form);
        form->SetColumnLayout().Add(list, 1);
        list->AddSection("Title", 120);
        list->AddSection("Author", 80);
        list->AddSection("Year", 40);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        // Lets pending events run, so that tests start from a form that has been laid out.
        ProcessEvents();
    }
    void Fill(const std::vector<std::string>& rows) {
        // Adds through GetItems, the wrapper that keeps pictures and widths up to date, and not
        // through the inner list.
        for (const auto& r : rows) list->GetItems().Add(r);
    }
    std::vector<std::string> Rows() const { return list->GetItems().ToVector(); }
    // The row text beside each picture, in row order.
    std::vector<std::pair<std::string, const TBitmap*>> Pictures() const {
        // Pairs texts with pointers, so a picture left on the wrong row shows up as a wrong text.
        // Rows without a picture are left out.
        std::vector<std::pair<std::string, const TBitmap*>> out;
        for (int r = 0; r < list->GetItems().GetCount(); ++r)
            if (const TBitmap* b = list->GetBitmap(r)) out.emplace_back(list->GetItems().Get(r), b);
        return out;
    }
    TForm* form = nullptr;
    TMultiColumnListBox* list = nullptr;
    TBitmap see{8, 8};
    // Taller than the other picture, so that it can decide a row's height.
    TBitmap seeAlso{8, 20};
};

TEST_F(MultiColumnListBoxTest, GetCellReadsTabSeparatedFields) {
    // Two, three and one fields against three sections: the short rows must give empty cells, not
    // errors.
    Fill({"a\tb", "a\tb\tc", "whole row"});
    struct Case { int row, column; std::string cell; };
    for (const Case& c : {Case{0, 2, ""}, Case{1, 2, "c"}, Case{2, 0, "whole row"}, Case{1, 1, "b"}, Case{2, 1, ""}})
        EXPECT_EQ(list->GetCell(c.row, c.column), c.cell) << c.row << "," << c.column;
}

TEST_F(MultiColumnListBoxTest, BadIndexesRaiseRangeErrorsWithTheirTexts) {
    Fill({"a\tb"});
    // Turns the outcome into a string, so a call that throws nothing fails with "no error" in the
    // comparison. An exception of another type is not caught here.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const ERangeError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { list->GetCell(1, 0); }), "TMultiColumnListBox: Row index out of bounds");
    // The row is checked before the column.
    EXPECT_EQ(message([&] { list->GetCell(5, 9); }), "TMultiColumnListBox: Row index out of bounds");
    // The fixture has three sections, which makes 3 the first column out of range.
    EXPECT_EQ(message([&] { list->GetCell(0, 3); }), "TMultiColumnListBox: Column index out of bounds");
    EXPECT_EQ(message([&] { list->GetCell(0, -1); }), "TMultiColumnListBox: Column index out of bounds");
    EXPECT_EQ(message([&] { list->GetBitmap(1); }), "TMultiColumnListBox: bitmap index out of bounds");
    EXPECT_EQ(message([&] { list->SetBitmap(-1, &see); }), "TMultiColumnListBox: index out of bounds");
    EXPECT_EQ(message([&] { list->SetSortColumn(3); }), "TMultiColumnListBox: Sort column out of bounds.");
    EXPECT_EQ(message([&] { list->SetLastSortColumn(3); }), "TMultiColumnListBox: LastSort column out of bounds.");
}

TEST_F(MultiColumnListBoxTest, BadSortColumnKeepsTheOldValueAndMinusOneKeepsTheRows) {
    Fill({"b\t2", "c\t1", "a\t3"});
    list->SetSortColumn(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c\t1", "b\t2", "a\t3"}));
    // The throw comes before the assignment, so the column stays 1, as the next line checks.
    EXPECT_THROW(list->SetSortColumn(3), ERangeError);
    EXPECT_EQ(list->GetSortColumn(), 1);
    list->SetSortColumn(-1);
    EXPECT_EQ(list->GetSortColumn(), -1);
    // Still in column 1's order: switching sorting off does not bring back the order in which the
    // rows were added.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c\t1", "b\t2", "a\t3"}));
}

TEST_F(MultiColumnListBoxTest, SortedAndSortColumnExcludeEachOther) {
    list->SetSortColumn(0);
    // The list is empty here, so the test concerns the two settings alone: turning one on must
    // turn the other off.
    list->SetSorted(true);
    EXPECT_TRUE(list->GetSorted());
    EXPECT_EQ(list->GetSortColumn(), -1);
    list->SetSortColumn(2);
    EXPECT_FALSE(list->GetSorted());
    EXPECT_EQ(list->GetSortColumn(), 2);
}

TEST_F(MultiColumnListBoxTest, DescendingReversesTheLocaleOrderButNotAHandlerThatIgnoresIt) {
    Fill({"b", "a", "c"});
    list->SetSortColumn(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
    list->SetSortOrder(TSortOrder::SortOrderDescending);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c", "b", "a"}));

    // Set back before the handler exists, so this sort still uses the locale keys.
    list->SetSortOrder(TSortOrder::SortOrderAscending);
    std::vector<TSortOrder> orders;
    // By length, whatever the order asked for.
    list->OnSortCompare = [&](int column, TSortOrder order, const std::string& a, const std::string& b) {
        EXPECT_EQ(column, 0);
        orders.push_back(order);
        return int(a.size()) - int(b.size());
    };
    // Clear keeps sort column 0, and adding rows does not sort them by it, hence the explicit Sort
    // below.
    list->Clear();
    Fill({"ccc", "a", "bb"});
    list->Sort();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "bb", "ccc"}));
    // Changing the order sorts again. The rows stay as they were because the handler's result is
    // not negated, although the handler was told of the new order.
    list->SetSortOrder(TSortOrder::SortOrderDescending);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_EQ(orders.back(), TSortOrder::SortOrderDescending);
}

TEST_F(MultiColumnListBoxTest, TheQuicksortIsNotStable) {
    // Equal keys come out in the order this quicksort leaves them (traced
    // by hand: pivot row 1, exchanges 0-3, 1-2, then 2-3 on the right part).
    Fill({"k\t1", "k\t2", "k\t3", "a\t4"});
    // The row numbers end up as 3, 2, 0, 1. A change to the pivot choice or to how equal rows are
    // exchanged would change this result.
    list->SetSortColumn(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a\t4", "k\t3", "k\t1", "k\t2"}));
}

TEST_F(MultiColumnListBoxTest, PicturesStayBesideTheirRows) {
    Fill({"c", "a", "d", "b"});
    list->SetBitmap(0, &see);
    list->SetBitmap(3, &seeAlso);
    // Sorting to a, b, c, d takes "c" from row 0 to 2 and "b" from row 3 to 1, so the two pictures
    // also swap their order.
    list->SetSortColumn(0);
    EXPECT_EQ(Pictures(), (std::vector<std::pair<std::string, const TBitmap*>>{{"b", &seeAlso}, {"c", &see}}));
    // Inserting and deleting rows moves the entries with their rows.
    list->GetItems().Insert(0, "new");
    // The insertion at 0 moved the pictures from rows 1 and 2 to 2 and 3; this deletion takes them
    // back to 1 and 2.
    list->GetItems().Delete(1);   // "a"
    EXPECT_EQ(Pictures(), (std::vector<std::pair<std::string, const TBitmap*>>{{"b", &seeAlso}, {"c", &see}}));
    list->GetItems().Delete(1);   // "b" and its picture
    EXPECT_EQ(Pictures(), (std::vector<std::pair<std::string, const TBitmap*>>{{"c", &see}}));
    // After the deletions the rows are "new", "c" and "d", so row 1 is "c", the last one with a
    // picture.
    list->SetBitmap(1, nullptr);
    EXPECT_TRUE(Pictures().empty());
    // The new row takes the number 0 that had a picture before Clear, so an entry left behind
    // would show up on it.
    list->SetBitmap(0, &see);
    list->Clear();
    list->GetItems().Add("x");
    EXPECT_EQ(list->GetBitmap(0), nullptr);
}

TEST_F(MultiColumnListBoxTest, LastSortColumnOrdersRunsOfEqualTexts) {
    struct Case {
        std::vector<std::string> rows, sorted;
    };
    const Case cases[] = {
        // Runs inside and at the end of the list.
        {{"b\tz", "a\ty", "b\tx", "a\tw", "c\tv"}, {"a\tw", "a\ty", "b\tx", "b\tz", "c\tv"}},
        // Texts that differ in case form separate runs.
        {{"A\t2", "a\t3", "a\t1", "A\t1"}, {"a\t1", "a\t3", "A\t1", "A\t2"}},
        // No equal texts: nothing moves.
        {{"b\t1", "a\t2"}, {"a\t2", "b\t1"}},
    };
    for (const Case& c : cases) {
        // Both columns go back to -1 because the setters return early on an unchanged value: from
        // the second case on, nothing would be sorted. It also lets the new rows start unsorted.
        list->SetLastSortColumn(-1);
        list->SetSortColumn(-1);
        list->Clear();
        Fill(c.rows);
        // The first column has to come first, since ordering the runs works on neighbouring rows
        // that already have equal texts.
        list->SetSortColumn(0);
        list->SetLastSortColumn(1);
        EXPECT_EQ(Rows(), c.sorted);
    }
}

TEST_F(MultiColumnListBoxTest, CopyCopiesTheSelectedRowsWithBlanksForTabs) {
    Fill({"a\tb", "c\td", "e\tf"});
    // Called with no rows selected; the calls below repeat it with a known clipboard text, to show
    // that the text survives.
    list->CopyToClipboard();
    SetClipboardText("unchanged");
    list->CopyToClipboard();
    EXPECT_EQ(GetClipboardText(), "unchanged");   // nothing selected
    list->SetItemIndex(1);
    list->CopyToClipboard();
    EXPECT_EQ(GetClipboardText(), "c d");   // the current row of a single-select list
    list->SetMultiSelect(true);
    // Row 1 was current in the single-select list, so the selection is emptied before the rows for
    // this check are chosen.
    list->GetList().ClearSelection();
    // Selected in reverse on purpose: the copied text must follow the list, with row 0 first.
    list->SetSelected(2, true);
    list->SetSelected(0, true);
    list->CopyToClipboard();
    EXPECT_EQ(GetClipboardText(), "a b\r\ne f");
}

TEST_F(MultiColumnListBoxTest, RowsGrowToWrapAndToTheirPictures) {
    Fill({"short\tx", "a long title that cannot fit in one line of its column\tx", "p"});
    // A row that fits on one line serves as the yardstick, so the test does not depend on the
    // font's size.
    int line = list->MeasureRow(0);
    EXPECT_GT(line, 0);
    EXPECT_GT(list->MeasureRow(1), line);
    list->SetBitmap(2, &seeAlso);
    // 20 is the picture's height; a font with taller lines would win instead, hence the maximum.
    EXPECT_EQ(list->MeasureRow(2), std::max(line, 20));
    list->SetWordWrap(false);
    // Without wrapping the long title is cut to one line and no longer adds height.
    EXPECT_EQ(list->MeasureRow(1), line);
    // Row 7 does not exist: measuring answers 0 where GetBitmap and GetCell would throw.
    EXPECT_EQ(list->MeasureRow(7), 0);
}

TEST_F(MultiColumnListBoxTest, ResizingKeepsTheColumnsInProportion) {
    form->SetBounds(0, 0, 800, 300);
    ProcessEvents();
    int total = list->GetClientWidth();
    // Makes sure that the wider form really reached the list before the widths are judged.
    ASSERT_GT(total, 400);
    // The expected width comes from the original 120 of 240, although the sections have been
    // scaled since. One pixel of tolerance covers the rounding.
    EXPECT_NEAR(list->GetHeader().GetSection(0).Width, total * 120 / 240, 1);
    EXPECT_NEAR(list->GetHeader().GetSection(2).Width, total * 40 / 240, 1);
}

// A card filled before its window shows: the box's first resizing scales
// the sections to its width, and a label a little too wide for the scaled
// section still gets its width and one line.
TEST_F(MultiColumnListBoxTest, ALabelFilledBeforeTheWindowShowsStaysWholeAfterTheResize) {
    TForm* card = Create<TForm>(&Application());
    card->SetBounds(0, 0, 400, 300);
    auto* box = new TMultiColumnListBox(card);
    box->SetParent(card);
    // The widths add up to 380, more than the 300 the box gets, so scaling narrows the label's
    // section: 78 of 380 in a width of 300 is about 62. The wide second section has pixels to give
    // back.
    box->AddSection("Card Label", 78);
    box->AddSection("Card Text", 302);
    box->SetVisibleHeader(false);
    box->SetBounds(8, 116, 300, 106);
    const std::string label = "Patron Type:";
    box->GetItems().Add(label + "\tAdult");
    box->GetItems().Add("Name:\tBorrower Ben");
    card->Show();
    ProcessEvents();
    TCanvas canvas;
    canvas.SetFont(box->GetFont());
    // The 8 is the padding that RowInserted adds to a measured cell.
    EXPECT_GE(box->GetHeader().GetSection(0).Width, canvas.TextWidth(label) + 8);
    // "Name:" is the shorter label, so equal heights show that the longer one did not wrap onto a
    // second line.
    EXPECT_EQ(box->MeasureRow(0), box->MeasureRow(1));
    // The sections still fill the box.
    EXPECT_NEAR(box->GetHeader().GetSection(0).Width + box->GetHeader().GetSection(1).Width, box->GetClientWidth(), 1);
}

TEST_F(MultiColumnListBoxTest, PaintsCellsPicturesAndGreyLines) {
    Fill({"x\ty"});
    TBitmap picture(6, 6);
    // A white border around a red middle. The bottom-left pixel is white, which makes white the
    // transparent colour, and only the red square from 1 to 4 should be painted.
    picture.GetCanvas().SetBrushColor(clWhite);
    picture.GetCanvas().FillRect(TRect{0, 0, 6, 6});
    picture.GetCanvas().SetBrushColor(clRed);
    picture.GetCanvas().FillRect(TRect{1, 1, 5, 5});
    list->SetBitmap(0, &picture);
    TBitmap row(300, 20);
    row.GetCanvas().SetBrushColor(clBlue);
    // Drawn straight onto a bitmap whose brush is blue, so background, picture and line can be
    // told apart by single pixels.
    list->DrawRow(0, row.GetCanvas(), TRect{0, 0, 300, 20});
    EXPECT_EQ(row.GetPixel(0, 10), clBlue);      // the brush
    EXPECT_EQ(row.GetPixel(2, 0), clBlue);       // the picture's transparent colour
    // The picture starts at left 2, so this is its pixel (1, 2), inside the red square.
    EXPECT_EQ(row.GetPixel(3, 2), clRed);        // the picture at left 2
    const int line = list->GetHeader().GetSection(0).Width - 5 + 2;   // after column 0's text edge
    EXPECT_EQ(row.GetPixel(line, 10), clGray);
    list->SetVisibleLines(false);
    // Drawing again over the same bitmap also shows that the first call left the brush blue and
    // solid: the fill has to cover the old grey line.
    list->DrawRow(0, row.GetCanvas(), TRect{0, 0, 300, 20});
    EXPECT_EQ(row.GetPixel(line, 10), clBlue);
}

}  // namespace
}  // namespace halvex
