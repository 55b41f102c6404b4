// Focus and keys on a real X display: what a window asks for while it is made
// or shown must hold once the window system has really mapped it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex::ui {
namespace {

using testing::FocusedControlName;
using testing::TKeyScript;

// Like a login dialog: the form names one control while it is made and its
// show handler moves the focus to another.
class TFocusForm : public TForm {
public:
    // The flag also picks the name and caption, so a key script can tell two of these forms apart
    // when both are open.
    TFocusForm(TComponent* owner, bool focusOnShow) : TForm(owner) {
        SetName(focusOnShow ? "FocusOnShowForm" : "FocusAtCreationForm");
        SetCaption(focusOnShow ? "Focus on show" : "Focus at creation");
        SetPosition(TPosition::poScreenCenter);
        Choice = new TCheckBox(this);
        Choice->SetName("Choice");
        Choice->SetCaption("Choice");
        First = new TEdit(this);
        First->SetName("First");
        Second = new TEdit(this);
        Second->SetName("Second");
        Ok = new TButton(this);
        Ok->SetName("Ok");
        Ok->SetCaption("OK");
        // Return typed in an edit presses this default button, and its modal result ends ShowModal
        // with mrOk. Several scripts close the form that way.
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        auto& column = SetColumnLayout();
        column.Add(Choice);
        column.Add(First);
        column.Add(Second);
        column.Add(Ok);
        // The cast is needed because a check box pointer and an edit pointer have no common type
        // for the conditional. Without focusOnShow the choice is First, which is not the first
        // control in the column, so focus that merely falls on the first control would not pass as
        // success.
        SetActiveControl(focusOnShow ? static_cast<TControl*>(Choice) : First);
        // Moves on from Choice to Second. Ending up on Second therefore shows that the handler's
        // request won over the active control set above.
        if (focusOnShow) OnShow = [this](TObject*) { Second->SetFocus(); };
    }
    TCheckBox* Choice;
    TEdit* First;
    TEdit* Second;
    TButton* Ok;
};

class RealDisplayFocus : public ::testing::Test {
protected:
    // Stands in SetUp so that the display is checked before a test body creates any window.
    void SetUp() override { HALVEX_REQUIRE_REAL_DISPLAY(); }
    // The tests make their forms with the application as owner, so this removes them even when a
    // failed ASSERT has left the test early.
    void TearDown() override { Application().FreeComponents(); }
};

// Taller and wider than any screen: an edit, a large panel, then OK.
class TOversizedForm : public TForm {
public:
    explicit TOversizedForm(TComponent* owner) : TForm(owner) {
        SetName("OversizedForm");
        SetCaption("Oversized");
        SetBorderStyle(TFormBorderStyle::bsSingle);
        First = new TEdit(this);
        First->SetName("First");
        auto* panel = new TPanel(this);
        const TRect area = Screen().GetWorkArea();
        // On a work area of 1920 by 1080 the panel asks for at least 2520 by 1480, so the content
        // cannot fit and the OK button below it starts out of view.
        panel->SetMinSize(area.Width() + 600, area.Height() + 400);
        Ok = new TButton(this);
        Ok->SetName("Ok");
        Ok->SetCaption("OK");
        Ok->SetModalResult(mrOk);
        auto& column = SetColumnLayout();
        column.Add(First);
        column.Add(panel, 1);
        auto& buttons = column.AddRow();
        buttons.AddStretch();
        buttons.Add(Ok);
        SetActiveControl(First);
    }
    TEdit* First;
    TButton* Ok;
};

// The window must be held to the work area although its content asks for more, and moving the
// focus to OK must bring that button into view.
TEST_F(RealDisplayFocus, AWindowLargerThanTheScreenFitsItAndTabBringsItsLastButtonIntoView) {
    auto* form = Create<TOversizedForm>(&Application());
    const TRect area = Screen().GetWorkArea();
    bool inView = false;
    TKeyScript script;
    script.WaitForWindow("Oversized")
        .Do([&] {
            EXPECT_LE(form->GetWidth(), area.Width());
            EXPECT_LE(form->GetHeight(), area.Height());
        })
        .ExpectFocus("First")
        .Keys("Tab")
        .ExpectFocus("Ok")
        .Do([&] {
            // The top left corner of OK in screen coordinates. The position is worked out here,
            // while the window is still up, and checked after ShowModal has returned.
            const TPoint at = form->Ok->ClientToScreen(TPoint{0, 0});
            // The right and bottom edges may pass the form's reported size by 16 and 40 pixels:
            // for a form at 0 that is 1920 wide, OK may end at 1936. The top left corner must lie
            // inside the work area with no allowance.
            inView = at.X + form->Ok->GetWidth() <= form->GetLeft() + form->GetWidth() + 16 &&
                     at.Y + form->Ok->GetHeight() <= form->GetTop() + form->GetHeight() + 40 &&
                     at.X >= area.Left && at.Y >= area.Top;
        })
        .Keys("space");
    // Must come before ShowModal, which does not return until the window closes; the steps run
    // while it waits. The final space presses the focused OK button and ends it.
    script.Start();
    TModalResult result = form->ShowModal();
    ASSERT_TRUE(script.Finish());
    EXPECT_TRUE(inView);
    EXPECT_EQ(result, mrOk);
}

// The open dialog's detail list shows a file's size, type and date whole,
// not cut in their columns ("130...tes"); Escape cancels it.
TEST_F(RealDisplayFocus, TheOpenDialogsColumnsShowTheirTextsWhole) {
    // mkdtemp needs the six X characters at the end and overwrites them in place, so afterwards
    // this string holds the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "halvex-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // The unnamed stream is closed at the end of the statement, so the file has its full 130 bytes
    // before the dialog lists it.
    std::ofstream(folder + "/record.rec") << std::string(130, 'x');
    TOpenDialog dialog(nullptr);
    dialog.Title = "Open Records";
    dialog.InitialDir = folder;
    dialog.Filter = "Records (*.rec)|*.rec|";
    // Found in the wait step and used in the step after it. It belongs to the dialog's own widgets
    // and is good only while the dialog is open.
    QTreeView* details = nullptr;
    TKeyScript script;
    script.WaitForWindow("Open Records")
        .WaitFor("the file listed",
                 [&] {
                     // Reaches the detail list through Qt, by the object name it has inside Qt's
                     // own file dialog. Until that dialog is up there is no modal widget, so
                     // details stays null and the wait goes on.
                     QWidget* shown = QApplication::activeModalWidget();
                     details = shown ? shown->findChild<QTreeView*>("treeView") : nullptr;
                     // Qt's file model reads its entries in the background, so the row alone is
                     // not enough: the wait also needs a date in column 3. Measuring earlier could
                     // compare the widths against empty texts.
                     return details && details->isVisible() && details->model()->rowCount(details->rootIndex()) == 1 &&
                            !details->model()->index(0, 3, details->rootIndex()).data().toString().isEmpty();
                 })
        .Do([&] {
            // Columns 1 to 3 are size, type and date; the name in column 0 is left out. The cast
            // to QAbstractItemView is there because sizeHintForColumn is public in that class but
            // protected in QTreeView; the call is virtual, so the tree's own answer is still used.
            for (int column = 1; column < 4; ++column)
                EXPECT_GE(details->header()->sectionSize(column), static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
                    << column << ": " << details->model()->index(0, column, details->rootIndex()).data().toString().toStdString();
        })
        .Keys("Escape");
    script.Start();
    // Blocks until the script's Escape closes the dialog, which counts as a cancel and returns
    // false.
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(script.Finish());
    std::filesystem::remove_all(folder);
}

// At its own size a file dialog, open or save and opened again, shows a
// file's size, type and date whole inside the list's width: the date was
// pushed past the right edge ("30 Dec 202").
TEST_F(RealDisplayFocus, AFileDialogAtItsOwnSizeShowsItsDateInsideTheList) {
    std::string folder = (std::filesystem::temp_directory_path() / "halvex-again-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::ofstream(folder + "/record.rec") << std::string(130, 'x');
    // Open, save, then open again: the third round checks a dialog that comes after others have
    // already been shown and closed.
    for (const bool save : {false, true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        TSaveDialog saveDialog(nullptr);
        TOpenDialog openDialog(nullptr);
        // Both dialogs are made in each round but only the chosen one is run. The common reference
        // lets the rest of the loop treat them alike.
        TOpenDialog& dialog = save ? saveDialog : openDialog;
        dialog.Title = save ? "Save Record As" : "Create Record";
        dialog.InitialDir = folder;
        dialog.Filter = "Records (*.rec)|*.rec|";
        QTreeView* details = nullptr;
        TKeyScript script;
        script.WaitForWindow(dialog.Title)
            .WaitFor("the file listed",
                     [&] {
                         QWidget* shown = QApplication::activeModalWidget();
                         details = shown ? shown->findChild<QTreeView*>("treeView") : nullptr;
                         return details && details->isVisible() &&
                                details->model()->rowCount(details->rootIndex()) == 1 &&
                                !details->model()->index(0, 3, details->rootIndex()).data().toString().isEmpty();
                     })
            .Do([&] {
                // Checks each column against its contents first. The total width is checked after
                // that, because columns wide enough for their texts could still push the date out
                // of the list.
                for (int column = 1; column < 4; ++column)
                    EXPECT_GE(details->header()->sectionSize(column),
                              static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
                        << column << ": "
                        << details->model()->index(0, column, details->rootIndex()).data().toString().toStdString();
                // The whole list in the dialog's width, the date not pushed out of sight.
                EXPECT_LE(details->header()->length(), details->viewport()->width());
            })
            .Keys("Escape");
        script.Start();
        EXPECT_FALSE(dialog.Execute());
        ASSERT_TRUE(script.Finish());
    }
    std::filesystem::remove_all(folder);
}

// A file dialog cancelled by Escape gives the keyboard back to the window
// that opened it (no window manager does it here).
TEST_F(RealDisplayFocus, ACancelledFileDialogGivesTheKeyboardBack) {
    // This form is shown without a modal loop and has First as its active control, which is where
    // the keyboard has to return.
    auto* form = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*form));
    TOpenDialog dialog(nullptr);
    dialog.Title = "Edit Workform";
    dialog.InitialDir = std::filesystem::temp_directory_path().string();
    TKeyScript script;
    script.WaitForWindow("Edit Workform").Keys("Escape");
    script.Start();
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(script.Finish());
    // There is no blocking call to run beside this time, so Finish alone carries the script
    // through without a Start.
    TKeyScript back;
    // The typed letter is the real proof: the focus could be reported on First while the window
    // system still sent the keys elsewhere.
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(form->First->GetText(), "z");
}

// Types into the control chosen by the show handler, steps back with Shift+Tab and types again, so
// a focus that shifted shortly after showing would put text in the wrong edit.
TEST_F(RealDisplayFocus, ShowHandlerFocusHoldsInAModalWindow) {
    auto* form = Create<TFocusForm>(&Application(), true);
    TKeyScript script;
    script.WaitForWindow("Focus on show")
        .ExpectFocus("Second")
        .Type("abc")
        .Keys("shift+Tab")
        .ExpectFocus("First")
        .Type("X y")
        .Keys("Return");
    script.Start();
    TModalResult result = form->ShowModal();
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form->Second->GetText(), "abc");
    EXPECT_EQ(form->First->GetText(), "X y");
}

TEST_F(RealDisplayFocus, ActiveControlSetAtCreationHoldsInAShownWindow) {
    auto* form = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*form));
    TKeyScript script;
    // Text goes into both edits, with Tab between them, so the focus set at creation must hold and
    // must also move on normally.
    script.ExpectFocus("First").Type("12").Keys("Tab").ExpectFocus("Second").Type("\xC3\xA9\xE2\x82\xAC");
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(FocusedControlName(), "Second");
    EXPECT_EQ(form->First->GetText(), "12");
    EXPECT_EQ(form->Second->GetText(), "\xC3\xA9\xE2\x82\xAC");  // characters the keyboard map lacks
}

TEST_F(RealDisplayFocus, ASecondWindowGetsTheFocusAndGivesItBack) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    // Same class as the first window but with the other flag, so its caption differs and
    // WaitForWindow can tell which one is in front.
    auto* second = Create<TFocusForm>(&Application(), true);
    TKeyScript script;
    script.WaitForWindow("Focus on show").ExpectFocus("Second").Keys("Return");
    script.Start();
    // The modal window is closed by Return from inside Second. The first window must then have the
    // keyboard again without any call here that asks for it.
    EXPECT_EQ(second->ShowModal(), mrOk);
    ASSERT_TRUE(script.Finish());
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

TEST_F(RealDisplayFocus, AMessageBoxGivesTheKeyboardBackToTheWindowBeforeIt) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    TKeyScript script;
    // The confirmation type gives the box the caption "Confirm", which is what the script waits
    // for.
    script.WaitForWindow("Confirm").Keys("Return");
    script.Start();
    // OK is the only button, so Return can give nothing but mrOk.
    EXPECT_EQ(MessageDlg("Done.", TMsgDlgType::mtConfirmation, mbOK), mrOk);
    ASSERT_TRUE(script.Finish());
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

TEST_F(RealDisplayFocus, AWindowFreedWhileActiveGivesTheKeyboardToTheOneBehindIt) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    auto* second = Create<TFocusForm>(&Application(), true);
    ASSERT_TRUE(testing::ShowAndWait(*second));
    // Waits until the second window is really in front. Freed any sooner, it might not have held
    // the keyboard, and there would be nothing to hand back.
    TKeyScript shown;
    shown.WaitForWindow("Focus on show");
    ASSERT_TRUE(shown.Finish());
    // Freed without being closed first, so the handing back must happen during destruction itself.
    TComponent::Free(second);
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

// The X focus can be on a window before the window system's news of it has
// been read: freed then, the window hands the keyboard on all the same.
TEST_F(RealDisplayFocus, AWindowFreedBeforeItsActivationWasReadGivesTheKeyboardBack) {
    auto* first = Create<TFocusForm>(&Application(), false);
    ASSERT_TRUE(testing::ShowAndWait(*first));
    auto* second = Create<TFocusForm>(&Application(), true);
    ASSERT_TRUE(testing::ShowAndWait(*second));
    // Puts the first window in front again and waits for it, so that the second window's next
    // focus request is a fresh change.
    first->First->SetFocus();
    TKeyScript front;
    front.WaitForWindow("Focus at creation");
    ASSERT_TRUE(front.Finish());
    // No event is read between the two.
    second->Second->SetFocus();
    // Must directly follow the focus request. A wait or script step between them would read the
    // pending events and turn this into the plain case of freeing an active window.
    TComponent::Free(second);
    TKeyScript back;
    back.WaitForWindow("Focus at creation").ExpectFocus("First").Type("z");
    ASSERT_TRUE(back.Finish());
    EXPECT_EQ(first->First->GetText(), "z");
}

TEST_F(RealDisplayFocus, AMessageBoxFromAModalWindowsShowLeavesItTheKeyboard) {
    // Has its focus in Second, so stray keys would leave their text there; the last check expects
    // that edit to be empty.
    auto* behind = Create<TFocusForm>(&Application(), true);
    ASSERT_TRUE(testing::ShowAndWait(*behind));
    auto* modal = Create<TFocusForm>(&Application(), false);
    // Made without focusOnShow, this form has no show handler yet, so the assignment replaces
    // nothing. The message box runs while the form is still being shown.
    modal->OnShow = [](TObject*) { MessageDlg("Note.", TMsgDlgType::mtWarning, mbOK); };
    TKeyScript script;
    // The warning type gives the box this caption. The first Return closes the box and the last
    // one closes the form.
    script.WaitForWindow("Warning")
        .Keys("Return")
        .WaitForWindow("Focus at creation")
        .ExpectFocus("First")
        .Type("z")
        .Keys("Return");
    script.Start();
    EXPECT_EQ(modal->ShowModal(), mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(modal->First->GetText(), "z");
    EXPECT_EQ(behind->Second->GetText(), "");
}

// A window the work of a modal one opens, as a message window: its Close
// button closes it.
class TNoticeForm : public TForm {
public:
    // Sets no modal result and no OnClose; the button only calls Close. The test asks for
    // GetVisible after that, so the form has to be still there once closed.
    explicit TNoticeForm(TComponent* owner) : TForm(owner) {
        SetName("NoticeForm");
        SetCaption("Notices");
        SetPosition(TPosition::poScreenCenter);
        CloseBtn = new TButton(this);
        CloseBtn->SetName("CloseBtn");
        CloseBtn->SetCaption("Close");
        CloseBtn->SetDefault(true);
        CloseBtn->OnClick = [this](TObject*) { Close(); };
        SetColumnLayout().Add(CloseBtn);
        SetActiveControl(CloseBtn);
    }
    TButton* CloseBtn;
};

TEST_F(RealDisplayFocus, AWindowOpenedWhileAModalOneIsUpTakesKeysAndClosesWhileTheModalOneStays) {
    auto* modal = Create<TFocusForm>(&Application(), false);
    // Created beforehand but shown only from a script step, so that it opens while ShowModal is
    // already running.
    auto* notices = Create<TNoticeForm>(&Application());
    TKeyScript script;
    script.WaitForWindow("Focus at creation")
        .Do([notices] { notices->Show(); })
        .WaitForWindow("Notices")
        .ExpectFocus("CloseBtn")
        .Keys("Return")
        .WaitFor("the notices closed", [notices] { return !notices->GetVisible(); })
        .WaitFor("the dialog still up", [modal] { return modal->GetVisible() && modal->IsModal(); })
        .WaitForWindow("Focus at creation")
        .ExpectFocus("First")
        .Type("z")
        .Keys("Return");
    script.Start();
    // Returns only at the script's last Return. The steps before it require that closing the
    // notices did not end the modal window.
    EXPECT_EQ(modal->ShowModal(), mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(modal->First->GetText(), "z");
    EXPECT_FALSE(notices->GetVisible());
}

// A list of values edited in place from a second window, while the main
// window's menu has an F2 of its own: F2 on an editable cell opens its
// editor, F2 on a cell the window does not edit still reaches the menu.
TEST_F(RealDisplayFocus, F2OnAnEditableCellEditsItAheadOfTheMainMenusShortCut) {
    auto* main = Create<TForm>(&Application());
    main->SetName("MainMenuForm");
    main->SetCaption("Main with F2");
    auto* menu = new TMainMenu(main);
    TMenuItem* circulation = menu->GetItems()->AddItem("&Circulation");
    // Counts over both cases and is not set back between them.
    int menuRuns = 0;
    circulation->AddItem("&Patron Access", 1, ShortCut(vk::F2, 0))->OnClick = [&](TObject*) { ++menuRuns; };
    main->SetMenu(menu);
    // The application outlives this test, so its former main form is kept here and restored at the
    // end; otherwise it would be left with a form that TearDown frees.
    TForm* previousMain = Application().GetMainForm();
    Application().SetMainForm(main);
    main->Show();

    auto* values = Create<TForm>(&Application());
    values->SetName("ValuesForm");
    values->SetCaption("Values");
    auto* tree = new TStringTree(values);
    tree->SetName("ValuesTree");
    tree->AddColumn("Type", 120);
    tree->AddColumn("Value", 120);
    tree->OnGetText = [](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = (column == 0 ? "Type " : "Value ") + std::to_string(node->Index());
    };
    // Only the value column may be edited. A refusal here is what leaves F2 free to reach the
    // menu.
    tree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column == 1; };
    tree->OnNewText = [](TObject*, TVirtualNode*, int, const std::string&) {};
    values->SetColumnLayout().Add(tree, 1);
    // Follows the handlers, so the nodes have their texts as soon as they appear.
    tree->SetRootNodeCount(2);
    values->SetActiveControl(tree);
    ASSERT_TRUE(testing::ShowAndWait(*values));

    // The order matters, as menuRuns is a running total: it stays 0 after the editable cell and
    // becomes 1 after the other. In reverse order both rows would have to expect 1.
    const struct {
        int column;
        bool editing;
        int menuRuns;
    } cases[] = {
        {1, true, 0},   // the editable value column: the editor, not the menu
        {0, false, 1},  // the type column is not edited: the menu's short cut
    };
    for (const auto& c : cases) {
        // Focus, node and column are all set again, because the case before has opened and closed
        // an editor in this tree.
        tree->SetFocus();
        tree->SetFocusedNode(tree->GetFirst());
        tree->SetFocusedColumn(c.column);
        TKeyScript script;
        script.WaitForWindow("Values").ExpectFocus("ValuesTree").Keys("F2");
        // An opened editor is closed again with Escape, so both cases must end with no editing in
        // progress. The other case has nothing to close and just waits for the menu count.
        if (c.editing)
            script.WaitFor("the cell editor", [tree] { return tree->IsEditing(); }).Keys("Escape");
        else
            script.WaitFor("the menu's item", [&] { return menuRuns == c.menuRuns; });
        script.Start();
        ASSERT_TRUE(script.Finish()) << "column " << c.column;
        EXPECT_FALSE(tree->IsEditing()) << "column " << c.column;
        // For the editable cell this is the check that F2 did not run the menu item in addition to
        // opening the editor.
        EXPECT_EQ(menuRuns, c.menuRuns) << "column " << c.column;
    }
    Application().SetMainForm(previousMain);
}

// A paged window turns its pages with Ctrl+Tab, as its own keys say, while
// the main window's menu has a Ctrl+Tab of its own (another window's entry
// merged into it): the page turns and the menu's entry does not run.
TEST_F(RealDisplayFocus, CtrlTabTurnsThePageAheadOfTheMainMenusShortCut) {
    auto* main = Create<TForm>(&Application());
    main->SetName("MainMenuForm");
    main->SetCaption("Main with Ctrl+Tab");
    auto* menu = new TMainMenu(main);
    TMenuItem* browse = menu->GetItems()->AddItem("&Browse");
    int menuRuns = 0;
    // The same keys as the paged window's own handler, so a single key press has two possible
    // takers.
    browse->AddItem("Next Search", 1, ShortCut(vk::Tab, ssCtrl))->OnClick = [&](TObject*) { ++menuRuns; };
    main->SetMenu(menu);
    TForm* previousMain = Application().GetMainForm();
    Application().SetMainForm(main);
    main->Show();

    auto* paged = Create<TForm>(&Application());
    paged->SetName("PagedForm");
    paged->SetCaption("Paged");
    auto* pages = new TPageControl(paged);
    pages->SetName("Pages");
    auto* first = new TTabSheet(paged);
    first->SetCaption("First");
    first->SetPageControl(pages);
    auto* price = new TEdit(paged);
    price->SetName("Price");
    first->SetColumnLayout().Add(price);
    auto* second = new TTabSheet(paged);
    second->SetCaption("Second");
    second->SetPageControl(pages);
    auto* note = new TEdit(paged);
    note->SetName("Note");
    second->SetColumnLayout().Add(note);
    paged->SetColumnLayout().Add(pages, 1);
    // The first page must be the active one for Price, which lies on it, to take the focus when
    // the window is shown.
    pages->SetActivePage(first);
    paged->SetActiveControl(price);
    // Without it the handler below would not see the key before the focused edit does.
    paged->SetKeyPreview(true);
    paged->OnKeyDown = [pages, second, note](TObject*, TKey& key, TShiftState shift) {
        // All other keys pass through unchanged, and so does Tab without Ctrl, which still moves
        // between controls.
        if (key != vk::Tab || !(shift & ssCtrl)) return;
        // Marks the key as handled, so that nothing after this handler acts on it.
        key = 0;
        pages->SelectNextPage(!(shift & ssShift));
        // Moves the focus off the page that was just hidden; the script takes its arrival at Note
        // as the sign that the page has turned.
        if (pages->GetActivePage() == second) note->SetFocus();
    };
    ASSERT_TRUE(testing::ShowAndWait(*paged));

    TKeyScript script;
    script.WaitForWindow("Paged").ExpectFocus("Price").Keys("ctrl+Tab").ExpectFocus("Note");
    script.Start();
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(pages->GetActivePage(), second);
    // The page check alone would also pass if the key had been acted on twice, so the menu entry
    // is checked to have stayed idle.
    EXPECT_EQ(menuRuns, 0);
    // Restored before TearDown frees the form that served as main form here.
    Application().SetMainForm(previousMain);
}

}  // namespace
}  // namespace halvex::ui
