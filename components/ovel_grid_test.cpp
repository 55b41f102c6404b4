/*
 * Exercises TOvelGrid through its public calls: the placeholder row, adding, inserting, deleting
 * and moving rows, range errors, sorting and painting. Rows are filled with two texts and an
 * object that logs its tag when freed, so a test can compare the texts, the objects still in the
 * cells and the objects that are gone. Three tests run tables of cases and build a new grid for
 * each case. Where the log is checked, it is cleared after the grid is replaced, because freeing
 * the old grid's objects writes to it too.
 */
#include "components/ovel_grid.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text_compare.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using Log = std::vector<std::string>;

// An object that writes its tag down when it is freed.
class TTagged : public TObject {
public:
    // In the initializer, tag is the parameter, moved into the member of the same name. The log is
    // held by reference, so it must outlive the object, whose destructor still writes to it.
    TTagged(std::string tag, Log& freed) : tag(std::move(tag)), freed_(freed) {}
    ~TTagged() override { freed_.push_back(tag); }
    std::string tag;

private:
    Log& freed_;
};

// No items give an empty text, which is what a case expects when nothing was freed; a and b give
// "a,b".
std::string Join(const Log& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

// Holds one grid with two columns and the log its objects write to. Tests that need a fresh grid
// assign a new one to the same member and must set the column count again.
class OvelGridTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        grid = std::make_unique<TOvelGrid>(nullptr);
        grid->SetColCount(2);
    }
    void TearDown() override {
        // The grid goes before the base class tears down what its SetUp prepared. Left to the
        // fixture's destructor, it would be destroyed after that.
        grid.reset();
        TUiTest::TearDown();
    }
    // A new row the way windows fill one: its two texts and an object.
    void Fill(int row, const std::string& name) {
        grid->SetCells(0, row, name);
        std::string upper = name;
        // Only ASCII letters change. The bytes of a UTF-8 letter such as é stay as they are, so
        // for such a name both texts are equal.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        grid->SetCells(1, row, upper);
        // Column 1 alone gets an object. If the cell still held one, this call would free it and
        // its tag would turn up in the log, so an inserted row that kept an old object would fail
        // its case.
        grid->SetObjects(1, row, std::make_unique<TTagged>(name, freed));
    }
    int Add(const std::string& name) {
        int row = grid->AddGridRow();
        Fill(row, name);
        return row;
    }
    // Each row as "text0|text1|tag of its objects".
    Log Rows() const {
        Log rows;
        for (int r = 0; r < grid->GetRowCount(); ++r) {
            std::string tags;
            // An empty cell answers nullptr, for which dynamic_cast gives nullptr as well, so it
            // adds no tag. The placeholder row therefore reads "||", and a filled row "a|A|a".
            for (int c = 0; c < grid->GetColCount(); ++c)
                if (auto* o = dynamic_cast<TTagged*>(grid->GetObjects(c, r))) tags += o->tag;
            rows.push_back(grid->GetCells(0, r) + "|" + grid->GetCells(1, r) + "|" + tags);
        }
        return rows;
    }

    Log freed;   // outlives the grid, whose objects write into it
    std::unique_ptr<TOvelGrid> grid;
};

// The fixture has already set two columns, so these are the defaults that remain after
// SetColCount.
TEST_F(OvelGridTest, NewGridIsOneClearRowOfAReadOnlyList) {
    EXPECT_TRUE(grid->GetClear());
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetRow(), 0);
    EXPECT_EQ(grid->GetDefaultRowHeight(), 19);
    EXPECT_EQ(grid->GetFixedCols(), 0);
    EXPECT_EQ(grid->GetFixedRows(), 0);
    EXPECT_EQ(grid->GetScrollBars(), TScrollStyle::ssVertical);
    // The whole set is compared, not single flags: an additional option would fail here just like
    // a lacking one.
    EXPECT_EQ(grid->GetOptions(),
              TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goRowSelect | goThumbTracking));
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_EQ(grid->GetSortOrder(), TSortOrder::SortOrderAscending);
}

// One call on the grid. Steps are written as short lists, so index and to stay 0 where they are
// left out: {S::Delete, "", 0} and {S::Add, "a"} both have to = 0.
struct TStep {
    enum Kind { Add, Insert, Delete, ClearGrid, Move } kind;
    std::string name;   // what Add and Insert write into the new row
    int index = 0;
    int to = 0;
};

// A sequence of steps and the full state expected after the last one; nothing is checked between
// steps except the indexes that AddGridRow answers.
struct TRowsCase {
    const char* title;
    std::vector<TStep> steps;
    std::string answers;   // what the AddGridRow calls answered
    Log rows;
    bool clear;
    int current;
    std::string freed;     // tags of the objects freed, in order
};

TEST_F(OvelGridTest, RowsComeAndGoWithTheirObjects) {
    using S = TStep;
    // The expected current row follows from AddGridRow making each new row current. After adding
    // a, b and c the current row is 2. Moving row 0 to 2 slides c up to 1, and 1 is expected, so
    // the current row stays with its data. Deleting row 1 of the three also brings it from 2 to 1.
    // Deletion at 7 is ignored in a cleared grid, although the same call fails once the grid holds
    // data.
    const std::vector<TRowsCase> cases = {
        {"the first row takes the placeholder", {{S::Add, "a"}}, "0", {"a|A|a"}, false, 0, ""},
        {"the second row is added", {{S::Add, "a"}, {S::Add, "b"}}, "0,1", {"a|A|a", "b|B|b"}, false, 1, ""},
        {"deleting the only row clears the grid", {{S::Add, "a"}, {S::Delete, "", 0}}, "0", {"||"}, true, 0, "a"},
        {"a cleared grid ignores deletion",
         {{S::Add, "a"}, {S::Delete, "", 0}, {S::Delete, "", 0}, {S::Delete, "", 7}}, "0", {"||"}, true, 0, "a"},
        {"deleting the first of two leaves a data row",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Delete, "", 0}}, "0,1", {"b|B|b"}, false, 0, "a"},
        {"deleting from the middle frees that row alone",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Add, "c"}, {S::Delete, "", 1}}, "0,1,2", {"a|A|a", "c|C|c"}, false, 1,
         "b"},
        {"deleting the last row",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Add, "c"}, {S::Delete, "", 2}}, "0,1,2", {"a|A|a", "b|B|b"}, false, 1,
         "c"},
        {"inserting at the row count appends",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Insert, "x", 2}}, "0,1", {"a|A|a", "b|B|b", "x|X|x"}, false, 2, ""},
        {"inserting at the top moves every row down",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Insert, "x", 0}}, "0,1", {"x|X|x", "a|A|a", "b|B|b"}, false, 0, ""},
        {"inserting in the middle",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Add, "c"}, {S::Insert, "x", 1}}, "0,1,2",
         {"a|A|a", "x|X|x", "b|B|b", "c|C|c"}, false, 1, ""},
        {"inserting into a cleared grid takes the placeholder", {{S::Insert, "x", 0}}, "", {"x|X|x"}, false, 0, ""},
        {"inserting at the count of a cleared grid takes the placeholder too", {{S::Insert, "x", 1}}, "", {"x|X|x"},
         false, 0, ""},
        {"clearing frees every row's objects",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Add, "c"}, {S::ClearGrid, ""}}, "0,1,2", {"||"}, true, 0, "a,b,c"},
        {"a row added after clearing takes the placeholder",
         {{S::Add, "a"}, {S::Add, "b"}, {S::ClearGrid, ""}, {S::Add, "c"}}, "0,1,0", {"c|C|c"}, false, 0, "a,b"},
        {"a moved row keeps its cells",
         {{S::Add, "a"}, {S::Add, "b"}, {S::Add, "c"}, {S::Move, "", 0, 2}}, "0,1,2", {"b|B|b", "c|C|c", "a|A|a"},
         false, 1, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        // The assignment destroys the grid of the case before, which logs the objects it still
        // held. The log is therefore cleared after this and not before.
        grid = std::make_unique<TOvelGrid>(nullptr);
        grid->SetColCount(2);
        freed.clear();
        Log answers;
        for (const auto& step : test.steps) {
            switch (step.kind) {
            case S::Add: answers.push_back(std::to_string(Add(step.name))); break;
            case S::Insert:
                grid->InsertGridRow(step.index);
                // InsertGridRow answers no index, so the new row is found as the current one.
                // Inserting at 1 into a cleared grid makes that row 0, the placeholder, and not
                // row 1.
                Fill(grid->GetRow(), step.name);
                break;
            case S::Delete: grid->DeleteGridRow(step.index); break;
            case S::ClearGrid: grid->ClearGrid(); break;
            case S::Move: grid->MoveRow(step.index, step.to); break;
            }
        }
        EXPECT_EQ(Join(answers), test.answers);
        EXPECT_EQ(Rows(), test.rows);
        EXPECT_EQ(grid->GetClear(), test.clear);
        EXPECT_EQ(grid->GetRow(), test.current);
        // Sorting leaves the order of freeing within a call unchecked. What counts is which
        // objects were freed and how often, since a tag logged twice would still show.
        std::sort(freed.begin(), freed.end());
        EXPECT_EQ(Join(freed), test.freed);
    }
}

// Every request runs against the same grid of two rows, two columns and sort column 1, and
// afterwards rows, count, sort column and log must be as they were.
TEST_F(OvelGridTest, OutOfRangeRequestsFailAndChangeNothing) {
    struct TCase {
        const char* title;
        std::function<void(TOvelGrid&)> act;
        const char* className;
        const char* message;
    };
    // The bounds differ by one: an insertion may name the row count, here 2, to append, so 3 is
    // the first index that fails, while a deletion already fails at 2.
    const std::vector<TCase> cases = {
        {"insertion before the first row", [](TOvelGrid& g) { g.InsertGridRow(-1); }, "EInvalidOperation",
         "Out of Bounds row insertion"},
        {"insertion past the row count", [](TOvelGrid& g) { g.InsertGridRow(3); }, "EInvalidOperation",
         "Out of Bounds row insertion"},
        {"deletion before the first row", [](TOvelGrid& g) { g.DeleteGridRow(-1); }, "EInvalidOperation",
         "Out of Bounds row deletion"},
        {"deletion at the row count", [](TOvelGrid& g) { g.DeleteGridRow(2); }, "EInvalidOperation",
         "Out of Bounds row deletion"},
        {"sort column at the column count", [](TOvelGrid& g) { g.SetSortColumn(2); }, "ERangeError",
         "TOvelGrid: Sort column out of bounds."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        grid = std::make_unique<TOvelGrid>(nullptr);
        grid->SetColCount(2);
        Add("b");
        Add("a");
        // A sort column other than the default shows that a refused column leaves the old value in
        // place.
        grid->SetSortColumn(1);   // sorts a, b
        freed.clear();
        try {
            test.act(*grid);
            // This failure does not stop the case, so the state checks below still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), test.className);
            EXPECT_EQ(e.Message(), test.message);
        }
        EXPECT_EQ(Rows(), (Log{"a|A|a", "b|B|b"}));
        EXPECT_EQ(grid->GetRowCount(), 2);
        EXPECT_EQ(grid->GetSortColumn(), 1);
        EXPECT_TRUE(freed.empty());
    }
}

TEST_F(OvelGridTest, SortingMovesWholeRows) {
    int calls = 0;
    // Swapping the operands reverses the order, and the order argument is ignored. Ascending and
    // descending must then give the same rows, which shows that the grid does not reverse the
    // handler's answer on its own.
    auto reversed = [&calls](int, TSortOrder, const std::string& s1, const std::string& s2) {
        ++calls;
        return s2.compare(s1);
    };
    struct TCase {
        const char* title;
        Log names;
        int column;
        TSortOrder order;
        bool handler;   // the reversing handler, which ignores the order
        Log rows;
    };
    // The locale case needs a letter outside ASCII: é starts with byte C3, above the 66 of f, so a
    // comparison by bytes would give e, f, é instead of e, é, f.
    const std::vector<TCase> cases = {
        {"by the first column", {"c", "a", "b"}, 0, TSortOrder::SortOrderAscending, false,
         {"a|A|a", "b|B|b", "c|C|c"}},
        {"descending", {"c", "a", "b"}, 0, TSortOrder::SortOrderDescending, false, {"c|C|c", "b|B|b", "a|A|a"}},
        {"by the locale, not by bytes", {"f", "\xC3\xA9", "e"}, 0, TSortOrder::SortOrderAscending, false,
         {"e|E|e", "\xC3\xA9|\xC3\xA9|\xC3\xA9", "f|F|f"}},
        {"through the handler", {"c", "a", "b"}, 0, TSortOrder::SortOrderAscending, true,
         {"c|C|c", "b|B|b", "a|A|a"}},
        {"the handler applies the order itself", {"c", "a", "b"}, 0, TSortOrder::SortOrderDescending, true,
         {"c|C|c", "b|B|b", "a|A|a"}},
        {"no sort column", {"c", "a", "b"}, -1, TSortOrder::SortOrderDescending, false,
         {"c|C|c", "a|A|a", "b|B|b"}},
        {"a single row", {"c"}, 0, TSortOrder::SortOrderDescending, false, {"c|C|c"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        grid = std::make_unique<TOvelGrid>(nullptr);
        grid->SetColCount(2);
        if (test.handler) grid->OnSortCompare = reversed;
        for (const auto& name : test.names) Add(name);
        // The order is set while there is no sort column yet, so it moves no rows; the case with
        // column -1 relies on this and expects the rows as they were added.
        grid->SetSortOrder(test.order);
        if (test.column != -1) grid->SetSortColumn(test.column);
        EXPECT_EQ(Rows(), test.rows);
        EXPECT_EQ(grid->GetSortColumn(), test.column);
    }

    // The same column or order again does not sort; rows added later stay last.
    grid = std::make_unique<TOvelGrid>(nullptr);
    grid->SetColCount(2);
    grid->OnSortCompare = reversed;
    for (const auto& name : {"a", "c", "b"}) Add(name);
    grid->SetSortColumn(0);
    ASSERT_GT(calls, 0);
    // AddGridRow does not sort, so z stays last although the reversing handler would put it first.
    Add("z");
    calls = 0;
    grid->SetSortColumn(0);
    // Ascending is the order a new grid starts with, so this changes nothing and must not call the
    // handler.
    grid->SetSortOrder(TSortOrder::SortOrderAscending);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Rows(), (Log{"c|C|c", "b|B|b", "a|A|a", "z|Z|z"}));
    // Going through -1 makes column 0 a new column again, which forces the sort and brings z to
    // the top.
    grid->SetSortColumn(-1);
    grid->SetSortColumn(0);
    EXPECT_EQ(Rows(), (Log{"z|Z|z", "c|C|c", "b|B|b", "a|A|a"}));
}

// Uses enough rows, with repeated keys among them, to test the sort beyond the three-row cases,
// and checks that texts and objects travel together.
TEST_F(OvelGridTest, SortsManyRowsByTheirKeys) {
    Log names;
    unsigned seed = 12345;
    for (int i = 0; i < 200; ++i) {
        // The fixed seed gives the same names on every run, and unsigned arithmetic wraps around
        // without undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        names.push_back("k" + std::to_string((seed >> 16) % 1000));   // with repeated keys
    }
    for (const auto& name : names) Add(name);
    grid->SetSortColumn(0);
    Log sorted = names;
    // This is the comparison the grid uses when it has no handler. Equal keys here are equal texts
    // with equal tags, so it does not matter that neither order of duplicates is fixed.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return AnsiCompareStr(a, b) < 0;
    });
    Log rows = Rows();
    ASSERT_EQ(rows.size(), sorted.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string upper = sorted[i];
        // The k is the only letter in a name, so replacing it gives the text that Fill wrote into
        // column 1.
        upper[0] = 'K';
        EXPECT_EQ(rows[i], sorted[i] + "|" + upper + "|" + sorted[i]) << "row " << i;
    }
}

TEST_F(OvelGridTest, PaintsTheTextsOfItsCells) {
    // How many pixels of the cell differ from its top-left corner (the background).
    auto inked = [this](int col, int row) {
        // Each call paints the whole grid into a new bitmap, so the count reflects the grid's
        // present state and nothing left from an earlier paint.
        TBitmap bitmap(grid->GetClientWidth(), grid->GetClientHeight());
        grid->Paint(bitmap.GetCanvas());
        TRect r = grid->CellRect(col, row);
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) count += bitmap.GetPixel(x, y) != bitmap.GetPixel(r.Left, r.Top);
        return count;
    };
    Add("WWW");
    Add("b");
    // Row 1 is the current row, so this cell may be painted in a highlight colour. Measuring
    // against the cell's own corner still gives 0 for it when it has no text.
    grid->SetCells(1, 1, "");
    EXPECT_GT(inked(0, 0), 0);
    EXPECT_GT(inked(1, 0), 0);
    EXPECT_EQ(inked(1, 1), 0);
    grid->ClearGrid();
    EXPECT_EQ(inked(0, 0), 0);
}

}  // namespace
}  // namespace halvex
