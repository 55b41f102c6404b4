// The Browse window, the Skip dialog and the Heading Notes dialog on a real
// X server (run under xvfb-run) over the stand-in server: a screenshot of
// each, and browsing by keyboard alone with real key events from the list;
// the Heading Notes read and closed by keyboard.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/headings/browse_form.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/headings/heading_menus_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealBrowseTest : public opac_test::TRealOPACTest {
protected:
    TRealBrowseTest() : TRealOPACTest(false, 150) {}
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        if (!Ready()) return;
        SetOPACWindows(windows_);
        // The lambda holds a pointer to this fixture, so TearDown has to take it out again. The
        // search ends with the parameter; just its text is kept.
        SetBrowseSearchHandOver([this](TAPISearchPtr search, bool) { Searches.push_back(search->GetQueryText()); });
    }
    void TearDown() override
    {
        // The window goes first, while the hand-over, the recorded windows and the base fixture
        // are still in place. There may be no window left, hence the null check.
        if (TOPACBrowseForm* form = TOPACBrowseForm::Instance()) ui::TComponent::Free(form);
        SetBrowseSearchHandOver(nullptr);
        SetOPACWindows(nullptr);
        TRealOPACTest::TearDown();
    }
    // The window is fetched from the shared instance after the call. A second OpenBrowse adds a
    // tab to that same window, which the keyboard tests count on.
    TOPACBrowseForm* Open(const std::string& term, int use)
    {
        TOPACBrowseForm::OpenBrowse(&session_->Connection(), term, "", use);
        return TOPACBrowseForm::Instance();
    }
    static std::string Shot(const std::string& name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name; }

    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
    std::vector<std::string> Searches;
};

class BrowseScreenshot : public TRealBrowseTest {};

TEST_F(BrowseScreenshot, TheBrowseWindowTheSkipDialogAndTheHeadingNotes)
{
    TOPACBrowseForm* form = Open("nuclear", 1003);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    // Saved before it is judged, so the picture is there to look at even when IsDrawn fails.
    ASSERT_TRUE(shot.SaveToFile(Shot("browse_window.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));

    // The form owns the dialog, but it is freed below so that it is gone before the notes are
    // shown.
    auto* skip = ui::Create<TOPACScanSkipForm>(form);
    ASSERT_TRUE(ui::testing::ShowAndWait(*skip));
    const ui::TBitmap dialog = skip->Snapshot();
    ASSERT_TRUE(dialog.SaveToFile(Shot("browse_skip.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(dialog));
    ui::TComponent::Free(skip);

    // Built by hand from NotesLines instead of through ShowNotes, so that the test holds the
    // window and can take its picture.
    auto* notes = ui::Create<THeadingNotesForm>(form);
    for (const std::string& line : THeadingNotesForm::NotesLines("Established from the conference reports.",
                                                                 "Nuclear Free Pacific Conference"))
        notes->NotesMemo->GetLines().Add(line);
    ASSERT_TRUE(ui::testing::ShowAndWait(*notes));
    const ui::TBitmap noteShot = notes->Snapshot();
    ASSERT_TRUE(noteShot.SaveToFile(Shot("heading_notes.png")));
    EXPECT_TRUE(ui::testing::IsDrawn(noteShot));
    ui::TComponent::Free(notes);
}

class BrowseKeyboard : public TRealBrowseTest {};

TEST_F(BrowseKeyboard, ViewsPagesSkipsAndChangesTabsFromTheList)
{
    // Ten lines a page: the blind see-from forms are shown too.
    TOPACRegistryInterface().SetShowBlindReferences(true);
    // "computer" becomes tab 0 and "smith", opened next, tab 1 and the current one. The last
    // Ctrl+Tab of the script therefore goes round from 1 to 0.
    TOPACBrowseForm* form = Open("computer", 4);
    ASSERT_NE(form, nullptr);
    TOPACBrowseForm::OpenBrowse(&session_->Connection(), "smith", "", 1003);
    ASSERT_EQ(form->GetTabCount(), 2);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // These read the list at the moment they are called, so the waits in the script see the page
    // change under them.
    const auto firstTerm = [form] { return form->BrowseListBox->GetCell(0, 1); };
    const auto tenthTerm = [form] { return form->BrowseListBox->GetCell(9, 1); };
    const std::string page1First = firstTerm();
    const std::string page1Tenth = tenthTerm();
    const size_t searchesBefore = Searches.size();
    // A wait follows the keys that change the list, since the next key would otherwise meet the
    // old page. After the skip, the ten lines must be back and the top term must sort before the
    // old first one.
    TKeyScript script;
    script.WaitForWindow("Browse")
        .WaitFor("the focus on the list",
                 [form] { return ui::testing::FocusedControl() == &form->BrowseListBox->GetList(); })
        .Keys("Down")
        .WaitFor("the second line chosen", [form] { return form->BrowseListBox->GetItemIndex() == 1; })
        .Keys("Return")
        .WaitFor("the titles of the line searched", [&] { return Searches.size() == searchesBefore + 1; })
        .Keys("Next")
        .WaitFor("the next page from the old tenth line", [&] { return firstTerm() == page1Tenth; })
        .Keys("Prior")
        .WaitFor("the first page again", [&] { return firstTerm() == page1First; })
        .Do([form] { form->SkipBtn->SetFocus(); })
        .ExpectFocus("SkipBtn")
        .Keys("space")
        .WaitForWindow("Skip")
        .ExpectFocus("ForwardRadio")
        .Keys("Down")
        .ExpectFocus("BackwardRadio")
        .Keys("Tab")
        .ExpectFocus("SkipEdit")
        .Type("25")
        .Keys("Return")
        .WaitForWindow("Browse")
        .WaitFor("25 lines back", [&] { return form->BrowseListBox->GetItems().GetCount() == 10 && firstTerm() < page1First; })
        .Keys("ctrl+Tab")
        .WaitFor("the other browse", [form] { return form->BrowseTabControl->GetTabIndex() == 0; });
    script.Start();
    script.Finish();
}

// The window's menus merged into the main window answer there: Ctrl+Tab
// typed in the main window turns to the Browse window's other tab.
TEST_F(BrowseKeyboard, TheMergedBrowseMenuAnswersInTheMainWindow)
{
    opac_test::TMergeMainWindow main({{"&File", 0}, {"&Edit", 2}});
    ui::TMainMenu* mainMenu = main.Menu;
    ui::TEdit* edit = main.Edit;

    TOPACBrowseForm* form = Open("computer", 4);
    ASSERT_NE(form, nullptr);
    TOPACBrowseForm::OpenBrowse(&session_->Connection(), "smith", "", 1003);
    ASSERT_EQ(form->GetTabCount(), 2);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // The main window's own File and Edit, plus the one menu merged in from the Browse window,
    // make three.
    ASSERT_EQ(mainMenu->GetShownItems().size(), 3u);
    // Shown after the Browse window, so that the script starts in the main window and the keys are
    // typed there.
    ASSERT_TRUE(ui::testing::ShowAndWait(*main.Form));
    TKeyScript script;
    script.WaitForWindow("Halvex")
        .Do([edit] { edit->SetFocus(); })
        .ExpectFocus("MainEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the Browse window's first tab", [form] { return form->BrowseTabControl->GetTabIndex() == 0; })
        .Keys("ctrl+Tab")
        .WaitFor("its second tab again", [form] { return form->BrowseTabControl->GetTabIndex() == 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Freed here and not left to TearDown: the main window is a local of this test and is
    // destroyed at its end, and the form with the merged menu has to go before it.
    ui::TComponent::Free(form);
}

TEST_F(BrowseKeyboard, TheHeadingNotesReadAndCloseFromTheKeyboard)
{
    TKeyScript script;
    script.WaitForWindow("Heading Notes")
        .ExpectFocus("NotesMemo")
        .Keys("ctrl+End")
        .Keys("Tab")
        .ExpectFocus("OKBtn")
        .Keys("Return");
    // The script has to be running before ShowNotes, because the dialog it waits for appears
    // within that call.
    script.Start();
    THeadingNotesForm::ShowNotes("Established from the conference reports.", "Computers; Data processing");
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
