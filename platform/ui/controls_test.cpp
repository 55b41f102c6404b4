// Behaviour of single controls that window code relies on.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

using namespace testing;

// Gives every test a fresh form with one column layout, then checks controls through their
// getters, their events and the pixels they paint. Tests drive a control in two ways: through
// setters, as a program does, and through simulated keys and clicks, as a user does; several count
// handler calls to tell the two apart. Handlers are lambdas that write into counters or logs,
// which the test then compares. Work that controls leave for the event loop is run with
// ProcessEvents before the state that depends on it is read.
class ControlsTest : public TUiTest {
protected:
    // The base set-up runs first, so the form is created only on top of it. The layout is kept as
    // a pointer to what SetColumnLayout returns by reference, so it is good only as long as that
    // layout lives.
    void SetUp() override {
        TUiTest::SetUp();
        form = Create<TForm>(&Application());
        layout = &form->SetColumnLayout();
    }
    // Needs a type that can be constructed from the form. The control goes below those added
    // earlier, so the order of calls is the order in the column.
    template <class T>
    T* Add() {
        auto* c = new T(form);
        layout->Add(c);
        return c;
    }
    TForm* form = nullptr;
    TBoxLayout* layout = nullptr;
};

// SetTabStop(false) takes a control out of the Tab order and GetTabStop says
// so, while a click still focuses it.
TEST_F(ControlsTest, TabStopReadsBackWhatWasSet) {
    auto* edit = Add<TEdit>();
    auto* label = Add<TLabel>();
    // The defaults are checked first: an edit starts as a tab stop and a label does not, so the
    // false read later can only come from the setter.
    EXPECT_TRUE(edit->GetTabStop());
    EXPECT_FALSE(label->GetTabStop());
    edit->SetTabStop(false);
    EXPECT_FALSE(edit->GetTabStop());
    edit->SetTabStop(true);
    EXPECT_TRUE(edit->GetTabStop());
}

// A label shown highlighted (white on the highlight) and then plain again
// paints its text in the plain colour, not white on white.
TEST_F(ControlsTest, AFontBackToThePlainColourPaintsTheTextAgain) {
    auto* label = Add<TLabel>();
    label->SetCaption("Qqzmarked title WWWWWWWW");
    form->SetBounds(0, 0, 300, 60);
    form->SetColor(clWindow);
    // The form is shown before the colours change, so the label has to follow the switch while it
    // is already on the screen.
    form->Show();
    TFont font = label->GetFont();
    font.Color = clHighlightText;
    label->SetFont(font);
    label->SetColor(clHighlight);
    font.Color = clWindowText;
    label->SetFont(font);
    label->SetColor(clWindow);
    // No events run between the two colour changes, so this is where the label catches up with its
    // final state. Text still in the highlight's colour would vanish on the window's background
    // and IsDrawn would fail.
    ProcessEvents();
    EXPECT_TRUE(IsDrawn(form->Snapshot()));
}

TEST_F(ControlsTest, ComboBoxChangesOnlyForTheUser) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    // Three lines, each ended by a line break, give three items at indexes 0 to 2; the last break
    // adds no empty fourth item.
    combo->GetItems().SetText("Regular\r\nIn-house\r\nFixed Time\r\n");
    form->Show();
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    // A choice made by the program moves the selection but leaves the counter at 0; only the Down
    // key below, from 1 to 2, raises it to 1.
    combo->SetItemIndex(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo->GetText(), "In-house");
    PressKey(combo, vk::Down);
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    // A translation that replaces the items keeps the selected position.
    combo->GetItems().Put(2, "Feste Zeit");
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), "Feste Zeit");
    // Text that matches no item is no selection, so the index falls back to -1 and does not stay
    // at 2.
    combo->SetText("nothing of the list");
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_THROW(combo->GetItems().Get(3), EListError);
}

TEST_F(ControlsTest, ListViewReportsSelectionChangesAndSorts) {
    auto* list = Add<TListView>();
    list->AddColumn("Barcode");
    list->AddColumn("Title");
    list->SetRowSelect(true);
    const char* barcodes[] = {"30", "10", "20"};
    for (const char* b : barcodes) {
        TListItem* item = list->GetItems().Add();
        item->SetCaption(b);
        item->GetSubItems().Add(std::string("Title ") + b);
    }
    form->Show();
    std::vector<std::string> log;
    // Each entry is the row's caption with + for selected or - for deselected, so the log records
    // the order as well as the number of calls.
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->GetCaption() + (selected ? "+" : "-"));
    };
    list->SetItemIndex(0);
    list->SetItemIndex(2);
    // Going from row 0 to row 2 must report the old row's loss before the new row's gain, and must
    // not mention row 1.
    EXPECT_EQ(log, (std::vector<std::string>{"30+", "30-", "20+"}));
    // Captions are compared as text, with the sign of the result giving the order: 30, 10, 20
    // becomes 10, 20, 30.
    list->CustomSort([](const TListItem* a, const TListItem* b) { return a->GetCaption().compare(b->GetCaption()); });
    EXPECT_EQ(list->GetItems().GetItem(0)->GetCaption(), "10");
    EXPECT_EQ(list->GetItems().GetItem(2)->GetSubItems().Get(0), "Title 30");
    // The selection belongs to the item and not to the position: "20" was selected at index 2 and
    // is still selected after it has moved to index 1.
    EXPECT_EQ(list->GetSelected()->GetCaption(), "20");
    EXPECT_EQ(list->GetItemIndex(), 1);
    // This removes the selected row itself. The selection then becomes empty and does not jump to
    // a neighbour.
    list->GetItems().Delete(1);
    EXPECT_EQ(list->GetItems().GetCount(), 2);
    EXPECT_EQ(list->GetSelected(), nullptr);
}

TEST_F(ControlsTest, TreeViewNodesAndChanges) {
    auto* tree = Add<TTreeView>();
    TTreeNode* root = tree->GetItems().AddChild(nullptr, "Science");
    TTreeNode* physics = tree->GetItems().AddChild(root, "Physics");
    tree->GetItems().AddChild(root, "Chemistry");
    TTreeNode* optics = tree->GetItems().AddChild(physics, "Optics");
    // The count covers all levels and not just the roots. Levels start at 0, so Science is 0,
    // Physics 1 and Optics 2.
    EXPECT_EQ(tree->GetItems().GetCount(), 4);
    EXPECT_EQ(optics->GetLevel(), 2);
    EXPECT_EQ(root->GetItem(1)->GetText(), "Chemistry");
    std::vector<std::string> changes;
    // The handler allows for a null node, so a change to no selection is logged as "none" and is
    // not dereferenced.
    tree->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node ? node->GetText() : "none"); };
    tree->SetSelected(optics);
    EXPECT_EQ(tree->GetSelected(), optics);
    // Deleting Physics takes its child Optics along, so 4 nodes become 2. Neither pointer may be
    // used after this, and the selected node is among those that go.
    physics->Delete();
    EXPECT_EQ(tree->GetItems().GetCount(), 2);
    EXPECT_EQ(root->GetItem(0)->GetText(), "Chemistry");
    ASSERT_FALSE(changes.empty());
    // Only the first entry is fixed. Whether the deletion adds further ones is left open.
    EXPECT_EQ(changes.front(), "Optics");
}

TEST_F(ControlsTest, StringTreeFetchesTextsWhenNodesAreMadeNotWhenPainted) {
    auto* tree = Add<TStringTree>();
    tree->AddColumn("Title");
    int fetches = 0;
    std::vector<std::string> titles = {"Beta", "Alpha", "Gamma"};
    // Counts every request for a text, which is how the test tells a stored text from one asked
    // for again.
    tree->OnGetText = [&](TObject*, TVirtualNode* node, int, std::string& text) {
        ++fetches;
        text = titles[size_t(node->Index())];
    };
    tree->SetRootNodeCount(3);
    // Three rows with one column make three requests, all of them before the form has been shown.
    EXPECT_EQ(fetches, 3);
    form->Show();
    tree->Repaint();
    ProcessEvents();
    EXPECT_EQ(fetches, 3);
    titles[0] = "Delta";
    // Changing the vector alone does not reach the tree, which holds the text it fetched earlier.
    // Invalidating the node makes it ask again and find "Delta".
    tree->InvalidateNode(tree->GetRoot(0));
    EXPECT_EQ(tree->GetText(tree->GetRoot(0), 0), "Delta");
    // The rows now read Delta, Alpha, Gamma, so ascending order brings Alpha to the front.
    tree->SortTree(0, TSortDirection::sdAscending);
    EXPECT_EQ(tree->GetText(tree->GetRoot(0), 0), "Alpha");
    tree->SetRootNodeCount(1);
    EXPECT_EQ(tree->GetTotalCount(), 1);
    // The handler is set only after the tree has shrunk from three rows to one, so the two nodes
    // dropped before are not counted and Clear reports just the last.
    int freed = 0;
    tree->OnFreeNode = [&](TObject*, TVirtualNode*) { ++freed; };
    tree->Clear();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(tree->GetFirst(), nullptr);
}

// A click moves the focus before it selects: OnChange comes once the
// selection is known, also for a change by the program.
TEST_F(ControlsTest, StringTreeOnChangeComesWithTheSelectionKnown) {
    auto* tree = Add<TStringTree>();
    tree->AddColumn("Title");
    tree->OnGetText = [](TObject*, TVirtualNode* node, int, std::string& text) {
        text = "Row " + std::to_string(node->Index());
    };
    tree->SetRootNodeCount(3);
    form->Show();
    ProcessEvents();
    std::vector<std::pair<int, bool>> changes;  // the focused row and whether it was selected
    tree->OnChange = [&](TObject*, TVirtualNode* node) {
        // The selection is read inside the handler, so the pair shows what a window would see at
        // that moment and not the state after the click is over.
        changes.push_back({node ? int(node->Index()) : -1, node && tree->GetSelected(node)});
    };
    // The middle of the cell is taken from the tree's own geometry, so the click does not depend
    // on row height or column width.
    const TRect cell = tree->GetDisplayRect(tree->GetRoot(2), 0);
    ClickAt(tree, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    ASSERT_FALSE(changes.empty());
    // A click may raise more than one change, for the focus and for the selection; only the last
    // has to find row 2 selected.
    EXPECT_EQ(changes.back(), (std::pair<int, bool>{2, true}));
    changes.clear();
    // With the log emptied, deselecting by program must raise exactly one change, and the handler
    // must already see the row as not selected.
    tree->SetSelected(tree->GetRoot(2), false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes.back().second);
}

// The longest horizontal run of strongly red pixels in the picture (an
// underline makes one as long as its text; glyph strokes stay short).
int LongestRedRunInStringTreeShot(const TBitmap& shot, int& redPixels) {
    int longest = 0;
    // Set to zero on entry, so callers can pass the same variable again and read only the latest
    // picture's count.
    redPixels = 0;
    for (int y = 0; y < shot.GetHeight(); ++y) {
        // Starts again on each line, so red at the right edge does not join red at the left edge
        // of the next.
        int run = 0;
        for (int x = 0; x < shot.GetWidth(); ++x) {
            TColor c = shot.GetPixel(x, y);
            // The lowest byte is red, then green, then blue: 0x0000FF gives r = 255, g = 0, b = 0.
            int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
            // The limits leave room for blended edges: 180, 80, 80 still counts as red, while the
            // grey 200, 200, 200 fails on green and blue.
            bool red = r > 170 && g < 90 && b < 90;
            redPixels += red;
            run = red ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Counts exact matches only, unlike the tolerant test for red. Blended text edges can hit the same
// shade by chance, so callers compare with a bound and not with zero.
int CountStringTreeShotPixels(const TBitmap& shot, TColor colour) {
    int n = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) n += shot.GetPixel(x, y) == colour;
    return n;
}

// Link cells are painted in their colour and underlined, grey cells get
// their background, and a click reports the cell under the mouse.
TEST_F(ControlsTest, StringTreeCellStylesAreAskedWithTheTextsAndPaintedAndClicksNameTheCell) {
    auto* tree = Add<TStringTree>();
    tree->AddColumn("Tag", 60);
    tree->AddColumn("Data", 260);
    struct Row {
        std::string tag, data;
        TStringTreeCellStyle style;
    };
    const TColor grey = RGBColor(0xC8, 0xC8, 0xC8);
    // The style belongs to the data column: the first row is plain, the second red and underlined,
    // the third on a grey background.
    std::vector<Row> rows = {{"245", "Plain title", {}},
                             {"856", "http://example.org/a/long/address", {clRed, clDefault, true}},
                             {"500", "Note kept by the system", {clDefault, grey, false}}};
    int styleCalls = 0;
    tree->OnGetText = [&](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = column == 0 ? rows[size_t(node->Index())].tag : rows[size_t(node->Index())].data;
    };
    // For column 0 the style is left as it was passed in, and the tag cell of the styled row is
    // later expected to equal a default style.
    tree->OnGetCellStyle = [&](TObject*, TVirtualNode* node, int column, TStringTreeCellStyle& style) {
        ++styleCalls;
        if (column == 1) style = rows[size_t(node->Index())].style;
    };
    std::vector<std::pair<int, int>> clicks;
    tree->OnCellClick = [&](TObject*, TVirtualNode* node, int column) { clicks.emplace_back(node->Index(), column); };
    form->SetBounds(0, 0, 400, 200);
    tree->SetRootNodeCount(3);
    // Three rows by two columns make six requests, one for each cell, including cells that keep
    // the default.
    EXPECT_EQ(styleCalls, 6);
    form->Show();
    ProcessEvents();
    EXPECT_EQ(styleCalls, 6);   // painting asks for nothing
    EXPECT_EQ(tree->GetCellStyle(tree->GetRoot(1), 1), rows[1].style);
    EXPECT_EQ(tree->GetCellStyle(tree->GetRoot(1), 0), TStringTreeCellStyle{});
    EXPECT_EQ(tree->GetCellStyle(nullptr, 1), TStringTreeCellStyle{});

    int red = 0;
    TBitmap shot = form->Snapshot();
    // One pass gives both figures: the longest run is returned, and the number of red pixels is
    // written to red.
    const int underlined = LongestRedRunInStringTreeShot(shot, red);
    EXPECT_GT(red, 0);
    EXPECT_GT(underlined, 60);
    EXPECT_GT(CountStringTreeShotPixels(shot, grey), 200);

    // Without underline the red text has no long run; without styles no red.
    rows[1].style.Underline = false;
    // The tree keeps the styles it was given, so the changed row has to be invalidated before the
    // new style is asked for and painted.
    tree->InvalidateNode(tree->GetRoot(1));
    ProcessEvents();
    EXPECT_LT(LongestRedRunInStringTreeShot(form->Snapshot(), red), 20);
    EXPECT_GT(red, 0);
    // Taking the handler away is followed by Refresh, so the styles already handed out are dropped
    // and the cells are painted plain.
    tree->OnGetCellStyle = nullptr;
    tree->Refresh();
    ProcessEvents();
    shot = form->Snapshot();
    LongestRedRunInStringTreeShot(shot, red);
    EXPECT_EQ(red, 0);
    EXPECT_LT(CountStringTreeShotPixels(shot, grey), 50);   // a few edge pixels of the text

    TRect cell = tree->GetDisplayRect(tree->GetRoot(1), 1);
    ClickAt(tree, cell.Left + 10, (cell.Top + cell.Bottom) / 2);
    // The rectangle is fetched again for the other row and column. The two clicks then differ in
    // both numbers, so a swapped row and column in the report would show.
    cell = tree->GetDisplayRect(tree->GetRoot(2), 0);
    ClickAt(tree, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}}));
    // The click also moves the focus, so the last row clicked is the focused one.
    EXPECT_EQ(tree->GetFocusedNode(), tree->GetRoot(2));
}

// -1 selects no page; a page added afterwards and any page chosen later
// work as before, and the keys pass the empty state by.
TEST_F(ControlsTest, APageControlCanShowNoPageUntilOneIsChosen) {
    auto* pages = Add<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"One", "Two", "Three"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    int changes = 0;
    // Set once the three pages are attached, so the count covers only what the test does from here
    // on.
    pages->OnChange = [&](TObject*) { ++changes; };
    form->Show();
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->GetActivePageIndex(), 1);
    pages->SetActivePageIndex(-1);
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
    EXPECT_EQ(pages->GetActivePage(), nullptr);
    pages->SetActivePageIndex(7);   // outside: nothing changes
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
    // Showing and hiding tabs keeps the empty state.
    for (TTabSheet* sheet : sheets) sheet->SetTabVisible(true);
    // Hiding and showing a tab is where a page control might pick another page by itself; from the
    // empty state it must not.
    sheets[2]->SetTabVisible(false);
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
    sheets[2]->SetTabVisible(true);
    auto* fourth = new TTabSheet(form);
    fourth->SetCaption("Four");
    fourth->SetPageControl(pages);
    // Three pages are there already, so the new one gets index 3, and attaching it does not make
    // it active.
    EXPECT_EQ(fourth->GetPageIndex(), 3);
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
    pages->SetActivePage(fourth);
    EXPECT_EQ(pages->GetActivePage(), fourth);
    pages->SetActivePageIndex(-1);
    pages->SetActivePageIndex(0);
    EXPECT_EQ(pages->GetActivePage(), sheets[0]);
    EXPECT_EQ(changes, 0);   // the program's choices raise no change
    // Next from the last page wraps to the first, never to the empty state.
    pages->SetActivePage(fourth);
    // Comes after the check on the counter, so whether this call reports a change is not tested
    // here. The fourth page is the last, and the next one is index 0.
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->GetActivePage(), sheets[0]);
}

// Ctrl+Tab and Ctrl+Shift+Tab from a control on a page turn to the next page
// whose tab shows, as the user sees them: a hidden page is passed by, and the
// change is reported as the user's.
TEST_F(ControlsTest, CtrlTabFromAPagesEditPassesHiddenPagesBy) {
    auto* pages = Add<TPageControl>();
    std::vector<TTabSheet*> sheets;
    std::vector<TEdit*> edits;
    for (const char* caption : {"Line", "Serial", "Monograph", "Barcodes"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        auto* edit = new TEdit(form);
        sheet->SetColumnLayout().Add(edit);
        sheets.push_back(sheet);
        edits.push_back(edit);
    }
    // Shown: Line and Monograph.
    sheets[1]->SetTabVisible(false);
    // With indexes 1 and 3 hidden, every turn has to skip a page, and a turn past either end has
    // to wrap as well.
    sheets[3]->SetTabVisible(false);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    form->Show();
    struct Case {
        int from;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // Two shown pages mean that both directions reach the other one by different ways. From 2,
    // forward passes 3 and wraps to 0, while back passes 1 to 0; from 0, forward passes 1 to 2,
    // while back wraps and passes 3 to 2.
    const Case cases[] = {
        {2, Qt::ControlModifier, 0},
        {2, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {0, Qt::ControlModifier, 2},
        {0, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const Case& c : cases) {
        pages->SetActivePageIndex(c.from);
        edits[size_t(c.from)]->SetFocus();
        ProcessEvents();
        // The key is sent to the widget that really holds the focus, so it has to find its way up
        // to the page control as a typed key would.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Reset after the page and focus have been prepared, so only the key's own change is
        // counted.
        changes = 0;
        const bool back = c.modifiers & Qt::ShiftModifier;
        // Qt delivers Shift+Tab as Key_Backtab, so going back needs another key code and not just
        // the extra modifier.
        QTest::keyClick(focused, back ? Qt::Key_Backtab : Qt::Key_Tab, c.modifiers);
        ProcessEvents();
        EXPECT_EQ(pages->GetActivePageIndex(), c.to) << "from " << c.from << (back ? " back" : "");
        EXPECT_EQ(changes, 1) << "from " << c.from << (back ? " back" : "");
    }
}

// A combo box on the page, editable or a list, lets Ctrl+Tab through to the
// page control: a list's own keyboard search would take the key.
TEST_F(ControlsTest, CtrlTabFromAPagesComboTurnsThePage) {
    for (const TComboBoxStyle style : {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
        SCOPED_TRACE(style == TComboBoxStyle::csDropDown ? "editable" : "list");
        auto* window = Create<TForm>(&Application());
        auto* pages = new TPageControl(window);
        window->SetColumnLayout().Add(pages);
        auto* first = new TTabSheet(window);
        first->SetCaption("First");
        first->SetPageControl(pages);
        auto* combo = new TComboBox(window);
        combo->SetStyle(style);
        combo->GetItems().Add("One");
        combo->GetItems().Add("Two");
        // A known starting item lets the test see whether the key moved the combo's selection
        // instead of turning the page.
        combo->SetItemIndex(0);
        first->SetColumnLayout().Add(combo);
        auto* second = new TTabSheet(window);
        second->SetCaption("Second");
        second->SetPageControl(pages);
        // Gives the second page a control that can take the focus when the page is turned.
        second->SetColumnLayout().Add(new TEdit(window));
        window->Show();
        ProcessEvents();
        pages->SetActivePage(first);
        combo->SetFocus();
        ProcessEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        ProcessEvents();
        EXPECT_EQ(pages->GetActivePage(), second);
        EXPECT_EQ(combo->GetItemIndex(), 0);
        // Each round builds its own window, so this one is freed before the next style is tried
        // and cannot hold on to the focus.
        TComponent::Free(window);
        ProcessEvents();
    }
}

// A page control inside a page that shows one of its pages leaves Ctrl+Tab
// to the page control around it.
TEST_F(ControlsTest, CtrlTabOnAPageControlOfOneShownPageTurnsTheOuterOne) {
    auto* outer = Add<TPageControl>();
    auto* first = new TTabSheet(form);
    first->SetCaption("First");
    first->SetPageControl(outer);
    auto* second = new TTabSheet(form);
    second->SetCaption("Second");
    second->SetPageControl(outer);
    second->SetColumnLayout().Add(new TEdit(form));
    auto* inner = new TPageControl(form);
    // The nesting is outer, First, inner, Shown, edit. A key typed in the edit therefore meets the
    // inner page control before the outer one.
    first->SetColumnLayout().Add(inner);
    auto* shown = new TTabSheet(form);
    shown->SetCaption("Shown");
    shown->SetPageControl(inner);
    auto* edit = new TEdit(form);
    shown->SetColumnLayout().Add(edit);
    auto* hidden = new TTabSheet(form);
    hidden->SetCaption("Hidden");
    hidden->SetPageControl(inner);
    // Leaves the inner control with a single shown page, so it has nowhere to turn although it has
    // two pages.
    hidden->SetTabVisible(false);
    form->Show();
    outer->SetActivePage(first);
    inner->SetActivePage(shown);
    edit->SetFocus();
    ProcessEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ProcessEvents();
    // Both are checked: the inner control must not turn to its hidden page, and the outer one must
    // go from First to Second.
    EXPECT_EQ(inner->GetActivePage(), shown);
    EXPECT_EQ(outer->GetActivePage(), second);
}

TEST_F(ControlsTest, RealModalLoopEndsWithTheButtonsResult) {
    // Without the responder the form runs its own event loop.
    SetModalResponder(nullptr);
    auto* ok = new TButton(form);
    ok->SetModalResult(mrYesToAll);
    layout->Add(ok);
    // Queued before ShowModal, which does not return until the form is closed. The click then
    // arrives from inside the running loop and its result ends it.
    QTimer::singleShot(20, [ok] { ok->Click(); });
    EXPECT_EQ(form->ShowModal(), mrYesToAll);
    EXPECT_FALSE(form->GetVisible());
    // Puts the fixture's responder back, so dialogs are answered by it again once this test is
    // over.
    SetModalResponder(&Responder());
}

TEST_F(ControlsTest, AnExceptionFromAHandlerIsShownTheSystemsWay) {
    auto* button = Add<TButton>();
    button->OnClick = [](TObject*) { throw EConvertError("'abc' is not a valid integer value"); };
    form->Show();
    // Announced before the click, because the message comes up while the click is still being
    // handled. The text is made of the exception's class name and its own message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Exception EConvertError has been raised: 'abc' is not a valid integer value");
    Click(button);
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

TEST_F(ControlsTest, DialogsWithoutAResponderRefuseToWaitHeadless) {
    // With no responder and nobody at the screen, a dialog would wait for ever; both kinds have to
    // throw instead.
    SetModalResponder(nullptr);
    EXPECT_THROW(MessageDlg("Nobody answers", TMsgDlgType::mtError, mbOK), EInvalidOperation);
    TOpenDialog open(nullptr);
    EXPECT_THROW(open.Execute(), EInvalidOperation);
    SetModalResponder(&Responder());
}

TEST_F(ControlsTest, EditLimitsAndPasswordsAndCharCase) {
    auto* edit = Add<TEdit>();
    edit->SetMaxLength(4);
    edit->SetCharCase(TEditCharCase::ecUpperCase);
    form->Show();
    // Both limits act on typed text: six letters are cut to four and raised to capitals, which
    // gives ABCD.
    Type(edit, "abcdef");
    EXPECT_EQ(edit->GetText(), "ABCD");
    EXPECT_TRUE(edit->GetModified());
    edit->SetPasswordChar(U'*');
    EXPECT_EQ(edit->GetText(), "ABCD");   // the program still reads the text
    auto* memo = Add<TMemo>();
    memo->SetText("a\r\nb");
    EXPECT_EQ(memo->GetLines().GetCount(), 2);
    memo->GetLines().Add("c");
    EXPECT_EQ(memo->GetText(), "a\r\nb\r\nc");
    memo->GetLines().Delete(0);
    // The list of lines ends every line with a break, the last too, while the memo's own text has
    // breaks only between lines.
    EXPECT_EQ(memo->GetLines().GetText(), "b\r\nc\r\n");
    // Empty lines added one at a time stay, the last one too.
    memo->GetLines().Clear();
    // The empty last line is the hard case: it must count as a fourth line and not be taken for
    // the end of "second".
    for (const char* line : {"first", "", "second", ""}) memo->GetLines().Add(line);
    ASSERT_EQ(memo->GetLines().GetCount(), 4);
    EXPECT_EQ(memo->GetLines().Get(1), "");
    EXPECT_EQ(memo->GetLines().Get(2), "second");
    EXPECT_EQ(memo->GetLines().Get(3), "");
}

// Alt and a button's marked letter click it while the key is handled, so
// the keys typed after it find its work done: a push button leaves the
// focus where it is, a check box and a radio button take it and turn on.
TEST_F(ControlsTest, AButtonsAltLetterClicksItBeforeTheNextKey) {
    auto* edit = Add<TEdit>();
    auto* button = Add<TButton>();
    button->SetCaption("&Add Account");
    auto* check = Add<TCheckBox>();
    check->SetCaption("&Keep");
    auto* radio = Add<TRadioButton>();
    radio->SetCaption("&Repeat");
    int clicks = 0, checks = 0, radios = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    check->OnClick = [&](TObject*) { ++checks; };
    radio->OnClick = [&](TObject*) { ++radios; };
    form->Show();
    edit->SetFocus();
    ProcessEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // No events run between the keys: nothing waits for a timer.
    QTest::keyClick(focused, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->Focused());
    // The focus is asked for again before each key, since the check box and then the radio button
    // take it and the next key has to start from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(check->GetChecked());
    EXPECT_TRUE(check->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(radios, 1);
    EXPECT_TRUE(radio->GetChecked());
    EXPECT_TRUE(radio->Focused());
    // Running the events now must add nothing: a second click left waiting would raise a count to
    // 2.
    ProcessEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(checks, 1);
}

TEST_F(ControlsTest, KeysInsideCompositeControlsReachTheirHandlersOnce) {
    auto* combo = Add<TComboBox>();
    auto* updown = Add<TUpDown>();
    form->Show();
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (TControl* control : {static_cast<TControl*>(combo), static_cast<TControl*>(updown)}) {
        int downs = 0, presses = 0;
        control->OnKeyDown = [&](TObject*, TKey& key, TShiftState) { downs += key == vk::F5; };
        control->OnKeyPress = [&](TObject*, char32_t& key) { presses += key == U'7'; };
        control->SetFocus();
        ProcessEvents();
        // In a composite control the focus may sit on an inner widget. The keys go there, and a
        // key reported by both the inner and the outer part would count 2.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_F5);
        QTest::keyClick(focused, Qt::Key_7, Qt::NoModifier);
        EXPECT_EQ(downs, 1) << control->ClassName();
        EXPECT_EQ(presses, 1) << control->ClassName();
    }
}

TEST_F(ControlsTest, OwnerDrawnListBoxMeasuresAndDrawsRows) {
    auto* list = Add<TListBox>();
    list->GetItems().SetText("short\r\na much taller row\r\n");
    list->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
    std::vector<int> drawn;
    list->OnMeasureItem = [](TObject*, int index, int& height) { height = index == 1 ? 40 : 18; };
    list->OnDrawItem = [&](TObject*, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState state) {
        drawn.push_back(index);
        canvas.FillRect(rect);
        TRect r = rect;
        canvas.DrawText(state.Selected ? "*" : "-", r, dt::SingleLine);
    };
    // The rows and the style were set before the measuring handler, so the heights have to be
    // asked for again now that it exists.
    list->RemeasureItems();
    form->Show();
    list->SetItemIndex(1);
    list->Repaint();
    ProcessEvents();
    EXPECT_EQ(list->ItemRect(0).Height(), 18);
    EXPECT_EQ(list->ItemRect(1).Height(), 40);
    // Painting may draw rows more than once and in any order, so the test asks only that row 1 was
    // among them.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
    // Row 0 covers 0 to 17 and row 1 the 40 pixels from 18 on, so y = 30 falls in row 1. With
    // equal rows of 18 it would also be 1, so the heights are checked separately above.
    EXPECT_EQ(list->ItemAtPos({5, 30}), 1);
}

TEST_F(ControlsTest, HeaderSectionsReportClicksAndKeepTheirLimits) {
    auto* header = Add<THeaderControl>();
    header->AddSection("Card Label", 78);
    // The reference is used to set the limits at once, before the header is shown.
    THeaderSection& text = header->AddSection("Card Text", 302);
    text.MinWidth = 100;
    text.MaxWidth = 400;
    form->Show();
    ProcessEvents();
    EXPECT_EQ(header->GetSectionLeft(1), 78);
    std::vector<int> clicks, resizes;
    header->OnSectionClick = [&](TObject*, int s) { clicks.push_back(s); };
    header->OnSectionResize = [&](TObject*, int s) { resizes.push_back(s); };
    // The second section starts at 78 and is 302 wide, so x = 100 falls inside it, clear of the
    // border where sizing would begin.
    ClickAt(header, 100, header->GetHeight() / 2);
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    header->GetSection(0).Text = "Label";
    // Fields of a section are written directly, so the header has to be told to take them over.
    header->UpdateSections();
    EXPECT_TRUE(resizes.empty());   // the program's own changes are no user sizing
    EXPECT_THROW(header->GetSection(2), EListError);
}

// A window whose handlers write into its own members.
class TLoggingWindow : public TForm {
public:
    // The handlers keep a pointer to the window and write into its log, so they may run only while
    // the derived part of the window still exists.
    explicit TLoggingWindow(TComponent* owner) : TForm(owner) {
        auto& column = SetColumnLayout();
        list = new TListView(this);
        list->AddColumn("A");
        tree = new TStringTree(this);
        column.Add(list);
        column.Add(tree);
        list->OnSelectItem = [this](TObject*, TListItem*, bool) { log.push_back("select"); };
        tree->OnFocusChanged = [this](TObject*, TVirtualNode*) { log.push_back("focus"); };
        tree->OnFreeNode = [this](TObject*, TVirtualNode*) { log.push_back("free"); };
        edit = new TEdit(this);
        column.Add(edit);
        edit->OnExit = [this](TObject*) { log.push_back("exit"); };
    }
    // C++ destroys this member before the TForm part. A handler called while the base class is
    // taking its controls down would write into a vector that is already gone.
    std::vector<std::string> log;
    TListView* list;
    TStringTree* tree;
    TEdit* edit;
};

TEST_F(ControlsTest, FreeingAWindowReportsToItOnlyWhileItIsWhole) {
    auto* window = Create<TLoggingWindow>(&Application());
    // The set-up gives each handler a reason to fire on the way down: a selected row, tree nodes
    // with one focused, and an edit that holds the focus.
    window->list->GetItems().Add()->SetCaption("x");
    window->list->SetItemIndex(0);
    window->tree->SetRootNodeCount(2);
    window->tree->SetFocusedNode(window->tree->GetRoot(1));
    window->Show();
    window->edit->SetFocus();
    ProcessEvents();
    // The sanitizers catch a handler that runs on a half-destroyed window.
    TComponent::Free(window);
    ProcessEvents();
}

// A tool button keeps the state it was given when it is hidden and shown
// again (the main window shows the record commands by the server's rights).
TEST_F(ControlsTest, AToolButtonKeepsItsStateWhenShownAgain) {
    auto* bar = new TToolBar(form);
    bar->SetParent(form);
    auto* button = new TToolButton(form);
    button->SetParent(bar);
    button->SetCaption("Save as FRBR");
    form->Show();
    ProcessEvents();
    // Goes through disabled, enabled and disabled again, so the state has to survive hiding and
    // showing from either side, and after an earlier round as well.
    for (const bool enabled : {false, true, false}) {
        button->SetEnabled(enabled);
        button->SetVisible(false);
        button->SetVisible(true);
        ProcessEvents();
        EXPECT_EQ(button->GetEnabled(), enabled);
        EXPECT_TRUE(button->IsShowing());
    }
}

}  // namespace
}  // namespace halvex::ui
