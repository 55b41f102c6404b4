// The presentations: which control gets which presentation, how each groups
// values into rows, links and their cells, limits, and the assertions of the
// operations a presentation does not have.

#include "client/views/view_presentation.h"

#include <gtest/gtest.h>

#include "components/halvex_grid.h"
#include "components/halvex_list_view.h"
#include "components/link_cells.h"
#include "components/multi_column_list_box.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

// The tests get their presentations from the factory, write captions and values into them as a
// combiner would, and then read the rows back from the control or from the lines a recording
// callback keeps. The fixture gives each test a fresh form, which is the owner passed to the
// controls. Helpers turn results into plain values to compare: a grid cell into text, a failed
// assertion into its message, a destroyed link into a count.
class TRecordingCallback : public IListCallback, public IColumnCallback {
public:
    void WriteLine(const std::string& label, const std::string& value, int tag, int lineIndex) override {
        // Label, value, tag and line index are joined so that one string comparison checks all
        // four: label "Title:", value "Cats", tag 9 and index 0 give "Title:=Cats/9/0".
        Lines.push_back(label + "=" + value + "/" + std::to_string(tag) + "/" + std::to_string(lineIndex));
    }
    void WriteColumn(const std::string& caption, int widthPercent, int columnIndex) override {
        // The leading word keeps captions apart from values, since both go into the same list and
        // the tests also check that columns come first.
        Lines.push_back("column " + caption + " " + std::to_string(widthPercent) + " " + std::to_string(columnIndex));
    }
    void WriteValue(const std::string& value, int columnIndex) override {
        Lines.push_back(value + "@" + std::to_string(columnIndex));
    }
    std::vector<std::string> Lines;
};

// Adds one to the test's counter when the last reference to the link goes, which shows when a
// presentation or a cell lets go of it. The counter is a plain pointer to the test's variable, so
// that variable must outlive the link.
class TCountedLink : public TSearchLink {
public:
    explicit TCountedLink(int* freed) : freed_(freed) {}
    ~TCountedLink() override { ++*freed_; }

private:
    int* freed_;
};

class ViewPresentationTest : public TUiTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and, in TearDown, taken down last, so the form exists
        // only in between.
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        form->SetBounds(0, 0, 600, 400);
    }
    void TearDown() override {
        TComponent::Free(form);
        TUiTest::TearDown();
    }
    // The starting columns are cleared first, so the grid has exactly the number asked for. That
    // number matters because values fill a row column by column.
    TPersistentGrid* Grid(int columns) {
        auto* grid = new TPersistentGrid(form);
        grid->SetParent(form);
        grid->GetColumns().Clear();
        for (int i = 0; i < columns; ++i) grid->GetColumns().Add();
        return grid;
    }
    static std::string Cell(TPersistentGrid& grid, int col, int row) {
        TVariant value;
        grid.GetValue(col, row, value);
        return value.ToString();
    }
    TForm* form = nullptr;
};

// Returns the text of the assertion that run raises, or an empty text when it raises none. An
// operation that wrongly succeeds therefore fails the comparison with its expected message. Other
// exceptions pass through to the test framework.
std::string Message(const std::function<void()>& run) {
    try {
        run();
    } catch (const EAssertionFailed& e) {
        return e.Text();
    }
    return "";
}

TEST_F(ViewPresentationTest, FactoryChoosesByControlInOrderAndNothingForOtherControls) {
    auto* listView = new THalvexListView(form);
    // The base class is tried as well as the derived one, because a list view of any kind must get
    // the same presentation.
    auto* plainListView = new TListView(form);
    auto* box = new TMultiColumnListBox(form);
    auto* grid = Grid(2);
    auto* memo = new TMemo(form);
    auto* tree = new TStringTree(form);
    auto* edit = new TEdit(form);
    // What tells the presentations apart: the link part and the row mark.
    const auto kind = [](const std::shared_ptr<IViewPresentation>& p) -> std::string {
        // The text names what the presentation can do, not its class. The parts are added in a
        // fixed order, so a tree reads "links+values" and a list box, which has no link part,
        // "plain+mark".
        if (!p) return "none";
        std::string text = p->AsLinkPresentation() ? "links" : "plain";
        if (std::dynamic_pointer_cast<IRowMarker>(p)) text += "+mark";
        if (std::dynamic_pointer_cast<IListValueSource>(p)) text += "+values";
        return text;
    };
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(listView, 0)), "links+mark");
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(plainListView, 0)), "links+mark");
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(box, 0)), "plain+mark");
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(grid, 0)), "links");
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(memo, 0)), "plain");
    EXPECT_EQ(kind(TViewPresentationFactory::CreatePresentation(tree, 0)), "links+values");
    EXPECT_EQ(TViewPresentationFactory::CreatePresentation(edit, 0), nullptr);
    // A null control takes the same path as an unknown one: no presentation, and no failure.
    EXPECT_EQ(TViewPresentationFactory::CreatePresentation(nullptr, 0), nullptr);
}

TEST_F(ViewPresentationTest, GridCutsLongValuesIntoContinuationRows) {
    TPersistentGrid* grid = Grid(2);
    auto presentation = TViewPresentationFactory::CreatePresentation(grid, 0);
    // Clearing leaves the title row and one empty row; the written rows follow.
    const int first = grid->GetRowLimit();
    EXPECT_EQ(first, grid->GetFixedRows() + 1);
    presentation->WriteValue("Notes:");
    // With no blank to cut at, the 2500 characters split at the limit into 1000, 1000 and 500.
    // That makes three rows from one pair of values.
    presentation->WriteValue(std::string(2500, 'x'));
    ASSERT_EQ(grid->GetRowLimit(), first + 3);
    EXPECT_EQ(Cell(*grid, 0, first), "Notes:");
    EXPECT_EQ(Cell(*grid, 1, first), std::string(1000, 'x'));
    // The label stands only beside the first piece; the label column of a continuation row stays
    // empty.
    EXPECT_EQ(Cell(*grid, 0, first + 1), "");
    EXPECT_EQ(Cell(*grid, 1, first + 1), std::string(1000, 'x'));
    EXPECT_EQ(Cell(*grid, 1, first + 2), std::string(500, 'x'));
}

TEST_F(ViewPresentationTest, GridPiecesEndAfterTheLastBlankBeforeTheLimit) {
    // The text is 990 + 1 + 20 = 1011 characters, just over the limit. The last blank before the
    // limit follows the 990 letters, so the first piece takes 991 characters, blank included, and
    // the second the remaining 20. No character is lost between them.
    const std::string text = std::string(990, 'a') + " " + std::string(20, 'b');
    const std::vector<std::string> pieces = CutIntoGridPieces(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(990, 'a') + " ");
    EXPECT_EQ(pieces[1], std::string(20, 'b'));
    EXPECT_EQ(CutIntoGridPieces(""), std::vector<std::string>{""});
}

TEST_F(ViewPresentationTest, GridLinksGoIntoCellsOfTheValueColumnAndPastMaxRowsAreFreed) {
    TPersistentGrid* grid = Grid(2);
    auto* wrapping = new TWordWrapCell(form);
    // Wrapping is switched on in the column's default cell so that the test can check that a
    // search cell placed in this column wraps too.
    wrapping->SetWordWrap(true);
    grid->GetColumns()[1]->SetDefaultCell(wrapping);
    auto presentation = TViewPresentationFactory::CreatePresentation(grid, 2);
    const int first = grid->GetRowLimit();
    IViewLinkPresentation* links = presentation->AsLinkPresentation();
    links->AddElectronicDataColumn();  // the grid keeps its two columns
    EXPECT_EQ(grid->GetColumns().GetCount(), 2);
    presentation->WriteValue("Web:");
    links->WriteValueWithURLLink("Home page", std::make_shared<TURLLink>("https://example.org/"));
    presentation->WriteValue("Subject:");
    int freed = 0;
    // The test keeps no reference of its own, so from here the link lives only as long as the grid
    // side holds it. The count staying at 0 below shows that it is held.
    links->WriteValueWithSearchLink("Cats", std::make_shared<TCountedLink>(&freed));
    auto* url = dynamic_cast<TURLCell*>(grid->GetCell(1, first));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->GetURL(), "https://example.org/");
    auto* urlData = dynamic_cast<TViewLinkData*>(url->GetData());
    ASSERT_NE(urlData, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TURLLink>(urlData->Link), nullptr);
    auto* search = dynamic_cast<TSearchCell*>(grid->GetCell(1, first + 1));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->GetWordWrap());
    EXPECT_EQ(freed, 0);
    // Two rows written: the third pair and its link go.
    presentation->WriteValue("More:");
    // The limit of two rows is already used up, so this link has no cell to go to and is released
    // during the call. The count of 1 is this link; the "Cats" link is still in its cell.
    links->WriteValueWithSearchLink("Dogs", std::make_shared<TCountedLink>(&freed));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(grid->GetRowLimit(), first + 2);
    // Emptying the grid releases the "Cats" link as well, although the presentation is still
    // alive, so the cell's data was its last holder. It also happens while the counter still
    // exists, which a link living on until TearDown would outlast.
    grid->Clear();
    EXPECT_EQ(freed, 2);
}

TEST_F(ViewPresentationTest, GridWithNegativeMaxRowsWritesNothing) {
    TPersistentGrid* grid = Grid(2);
    auto presentation = TViewPresentationFactory::CreatePresentation(grid, -1);
    const int first = grid->GetRowLimit();
    presentation->WriteValue("Title:");
    presentation->WriteValue("Anything");
    EXPECT_EQ(grid->GetRowLimit(), first);
}

TEST_F(ViewPresentationTest, ListBoxRowsAreTabSeparatedAndEmptyRowsSaySo) {
    auto* box = new TMultiColumnListBox(form);
    // The width is set before the columns are written because percentages become pixels: 50 and 25
    // percent of 400 give the 200 and 100 checked below.
    box->SetBounds(0, 0, 400, 200);
    // Old content is put in so that the checks after the factory call prove that both sections and
    // rows were removed.
    box->AddSection("old", 10);
    box->GetItems().Add("old row");
    auto presentation = TViewPresentationFactory::CreatePresentation(box, 0);
    EXPECT_EQ(box->GetSectionCount(), 0);
    EXPECT_EQ(box->GetItems().GetCount(), 0);
    presentation->WriteColumn("Location", 50, 0);
    presentation->WriteColumn("Call Number", 25, 0);
    EXPECT_EQ(box->GetHeader().GetSection(0).Width, 200);
    EXPECT_EQ(box->GetHeader().GetSection(1).Width, 100);
    auto marker = std::dynamic_pointer_cast<IRowMarker>(presentation);
    // The mark is set before the first value of the row it belongs to, and it applies to that row
    // only.
    marker->MarkRow();
    presentation->WriteValue("Main");
    presentation->WriteValue("QA 76");
    marker->MarkRow();
    presentation->WriteValue("");
    presentation->WriteValue("");
    // This value opens a third row that never gets its second column. The list box adds a row only
    // once it is complete, so the count below stays at 2.
    presentation->WriteValue("Branch");
    ASSERT_EQ(box->GetItems().GetCount(), 2);
    // Each value is followed by a tab, the last one too.
    EXPECT_EQ(box->GetItems()[0], "* Main\tQA 76\t");
    // The row was marked, yet the replacement text stands alone without the "* ".
    EXPECT_EQ(box->GetItems()[1], kNoValuesToDisplay);
}

TEST_F(ViewPresentationTest, MemoPairsValuesOnOneLine) {
    auto* memo = new TMemo(form);
    auto presentation = TViewPresentationFactory::CreatePresentation(memo, 0);
    for (const char* value : {"Title:", "Cats", "Author:", "Smith", "Notes:"}) presentation->WriteValue(value);
    // A label and its value are joined by a blank. The fifth value has no partner but still shows
    // as a line of its own, unlike the list box, which holds back an unfinished row.
    EXPECT_EQ(memo->GetLines().ToVector(), (std::vector<std::string>{"Title: Cats", "Author: Smith", "Notes:"}));
}

TEST_F(ViewPresentationTest, ListViewSymbolColumnMarksAndAttachments) {
    auto* view = new THalvexListView(form);
    view->SetBounds(0, 0, 400, 200);
    auto presentation = TViewPresentationFactory::CreatePresentation(view, 0);
    IViewLinkPresentation* links = presentation->AsLinkPresentation();
    // Called before the other columns are written, so the symbol column becomes column 0 with an
    // empty caption, and two written columns make three.
    links->AddElectronicDataColumn();
    presentation->WriteColumn("Barcode", 50, 7);
    presentation->WriteColumn("Status", 47, 5);
    ASSERT_EQ(view->GetColumnCount(), 3);
    EXPECT_EQ(view->GetColumn(0).Caption, "");
    // These objects live on the stack, so a row may only remember their addresses and must not
    // delete them.
    TObject first, second;
    links->ShowElectronicDataSymbol(true);
    presentation->WriteValueWithAttachment("31234", &first);
    presentation->WriteValueWithAttachment("Available", &first);
    links->ShowElectronicDataSymbol(false);
    // The row was opened just before, and its first column is the symbol column. The mark
    // therefore lands in that caption, as "* ", and not in front of "31235".
    std::dynamic_pointer_cast<IRowMarker>(presentation)->MarkRow();
    presentation->WriteValueWithAttachment("31235", &second);
    // A search link's value stands as text, so the next value keeps its column.
    links->WriteValueWithSearchLink("Booked", std::make_shared<TSearchLink>());
    ASSERT_EQ(view->GetItems().GetCount(), 2);
    TListItem* a = view->GetItems().GetItem(0);
    EXPECT_EQ(a->GetImageIndex(), 0);
    EXPECT_EQ(a->GetCaption(), "");
    EXPECT_EQ(a->GetSubItems().ToVector(), (std::vector<std::string>{"31234", "Available"}));
    EXPECT_EQ(a->GetData(), &first);
    TListItem* b = view->GetItems().GetItem(1);
    EXPECT_EQ(b->GetImageIndex(), -1);
    EXPECT_EQ(b->GetCaption(), "* ");
    EXPECT_EQ(b->GetSubItems().ToVector(), (std::vector<std::string>{"31235", "Booked"}));
    // The last value of this row came without an attachment, and the object given with the earlier
    // value stays with the row.
    EXPECT_EQ(b->GetData(), &second);
}

TEST_F(ViewPresentationTest, ListViewWithoutSymbolColumnStartsRowsWithTheFirstValue) {
    auto* view = new TListView(form);
    auto presentation = TViewPresentationFactory::CreatePresentation(view, 0);
    presentation->WriteColumn("Label", 30, 0);
    presentation->WriteColumn("Value", 70, 0);
    // If this call opened a row here, there would be more than two items and the labels would no
    // longer be captions.
    presentation->AsLinkPresentation()->ShowElectronicDataSymbol(true);  // no symbol column: nothing
    for (const char* value : {"Title:", "Cats", "Author:", "Smith"}) presentation->WriteValue(value);
    ASSERT_EQ(view->GetItems().GetCount(), 2);
    EXPECT_EQ(view->GetItems().GetItem(1)->GetCaption(), "Author:");
    EXPECT_EQ(view->GetItems().GetItem(1)->GetSubItems().ToVector(), std::vector<std::string>{"Smith"});
}

// A patron card in a list view: the e-mail row's value stands as text and
// the rows after it keep their columns.
TEST_F(ViewPresentationTest, ListViewShowsAWebLinkValueAsTextAndKeepsTheColumns) {
    auto* view = new TListView(form);
    auto presentation = TViewPresentationFactory::CreatePresentation(view, 0);
    presentation->WriteColumn("Label", 30, 0);
    presentation->WriteColumn("Data", 70, 0);
    presentation->WriteValue("Name:");
    presentation->WriteValue("Lindqvist, Maja");
    presentation->WriteValue("E-mail:");
    auto link = std::make_shared<TURLLink>("mailto:maja@example.org");
    // A weak reference watches the link without keeping it alive. The only strong one is moved
    // into the call below.
    std::weak_ptr<TURLLink> kept = link;
    presentation->AsLinkPresentation()->WriteValueWithURLLink("maja@example.org", std::move(link));
    presentation->WriteValue("Expires:");
    presentation->WriteValue("12/16/2028");
    ASSERT_EQ(view->GetItems().GetCount(), 3);
    EXPECT_EQ(view->GetItems().GetItem(1)->GetCaption(), "E-mail:");
    EXPECT_EQ(view->GetItems().GetItem(1)->GetSubItems().ToVector(), std::vector<std::string>{"maja@example.org"});
    // The link value has to count as a column. Otherwise this label would end up in the e-mail row
    // instead of starting the third one.
    EXPECT_EQ(view->GetItems().GetItem(2)->GetCaption(), "Expires:");
    // The presentation is still in scope here, so an expired link means it kept only the text.
    EXPECT_TRUE(kept.expired());
}

TEST_F(ViewPresentationTest, ListCallbackDeliversPairsUpToMaxLines) {
    auto callback = std::make_shared<TRecordingCallback>();
    auto presentation = TViewPresentationFactory::CreateListCallbackPresentation(callback, 2, 9);
    presentation->WriteValue("Title:");
    presentation->AsLinkPresentation()->WriteValueWithURLLink("Cats", std::make_shared<TURLLink>("https://x.org"));
    // Together with the first pair this makes four pairs for a limit of two lines, so "Notes:" and
    // "More:" never reach the callback. The link value above is delivered like plain text, and
    // line indexes start at 0.
    for (const char* value : {"Author:", "Smith", "Notes:", "One", "More:", "Two"}) presentation->WriteValue(value);
    EXPECT_EQ(callback->Lines, (std::vector<std::string>{"Title:=Cats/9/0", "Author:=Smith/9/1"}));
}

TEST_F(ViewPresentationTest, ColumnCallbackCountsColumnsAndWrapsValues) {
    auto callback = std::make_shared<TRecordingCallback>();
    auto presentation = TViewPresentationFactory::CreateColumnCallbackPresentation(callback);
    presentation->WriteColumn("Location", 60, 0);
    presentation->WriteColumn("Call Number", 40, 0);
    // Two captions were written, so a row has two columns and the third value goes back to column
    // 0. The captions must come before the values for this count to be known.
    for (const char* value : {"Main", "QA 76", "Branch"}) presentation->WriteValue(value);
    EXPECT_EQ(callback->Lines, (std::vector<std::string>{"column Location 60 0", "column Call Number 40 1", "Main@0",
                                                         "QA 76@1", "Branch@0"}));
}

TEST_F(ViewPresentationTest, StringTreeKeepsTheFirstAndLastValueOfEachRow) {
    auto* tree = new TStringTree(form);
    // The tree's three columns set the row length: three values make one row, of which the first
    // becomes the label and the third the value.
    for (const char* column : {"Label", "Middle", "Value"}) tree->AddColumn(column);
    auto presentation = TViewPresentationFactory::CreatePresentation(tree, 0);
    IViewLinkPresentation* links = presentation->AsLinkPresentation();
    for (const char* value : {"Title:", "dropped", "Cats"}) presentation->WriteValue(value);
    presentation->WriteValue("Web:");
    presentation->WriteValue("dropped");
    // The link comes with the last column of its row, so it stays with the value that is kept.
    links->WriteValueWithURLLink("Home", std::make_shared<TURLLink>("https://x.org"));
    const auto values = std::dynamic_pointer_cast<IListValueSource>(presentation)->GetListValues();
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0]->GetLabel(), "Title:");
    EXPECT_EQ((*values)[0]->GetValue(), "Cats");
    EXPECT_FALSE((*values)[0]->HasLink());
    EXPECT_EQ((*values)[1]->GetValue(), "Home");
    EXPECT_TRUE((*values)[1]->HasLink());
    EXPECT_NE(std::dynamic_pointer_cast<TURLLink>((*values)[1]->GetLink()), nullptr);
}

TEST_F(ViewPresentationTest, UnsupportedOperationsFailWithTheirAssertions) {
    auto grid = TViewPresentationFactory::CreatePresentation(Grid(2), 0);
    auto memo = TViewPresentationFactory::CreatePresentation(new TMemo(form), 0);
    // A null callback will do, because the one operation tried on this presentation fails before
    // anything would be delivered.
    auto callback = TViewPresentationFactory::CreateListCallbackPresentation(nullptr, 0, 0);
    auto tree = TViewPresentationFactory::CreatePresentation(new TStringTree(form), 0);
    TObject object;
    struct Case {
        std::function<void()> run;
        std::string text;
    } cases[] = {
        {[&] { grid->WriteColumn("A", 10, 0); }, "Method WriteColumn unimplemented"},
        {[&] { grid->WriteValueWithAttachment("A", &object); }, "Method WriteValueWithAttachment unimplemented"},
        {[&] { grid->AsLinkPresentation()->ShowElectronicDataSymbol(true); },
         "Method ShowElectronicDataSymbol unimplemented"},
        {[&] { memo->WriteColumn("A", 10, 0); }, "Method WriteColumn unimplemented"},
        {[&] { callback->AsLinkPresentation()->AddElectronicDataColumn(); },
         "Method AddElectronicDataColumn unimplemented"},
        {[&] { tree->WriteValueWithAttachment("A", &object); }, "Method WriteValueWithAttachment unimplemented"},
    };
    // The presentations and the object are captured by reference, so the cases have to run here,
    // while those locals exist.
    for (const Case& c : cases) EXPECT_EQ(Message(c.run), c.text);
}

TEST_F(ViewPresentationTest, ListValuesPreferTheSearchLink) {
    auto search = std::make_shared<TSearchLink>();
    // Built directly, since each factory function takes at most one link and this case needs both
    // kinds at once.
    TListViewValue value("Subject:", "Cats", search, std::make_shared<TURLLink>("https://x.org"));
    EXPECT_TRUE(value.HasLink());
    // Compares the pointers, so it must be the very link passed in, not an equal one.
    EXPECT_EQ(value.GetLink(), search);
    EXPECT_FALSE(TViewListValueFactory::CreateValue("a", "b")->HasLink());
    EXPECT_EQ(TViewListValueFactory::CreateValue("a", "b")->GetLink(), nullptr);
}

}  // namespace
}  // namespace halvex
