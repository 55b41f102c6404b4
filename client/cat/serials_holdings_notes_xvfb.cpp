// The serial holdings notes window on a real X server (run under xvfb-run):
// a screenshot written as a PNG, and closing it by keyboard alone from its
// first focus with real key events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "client/cat/serials_holdings_notes_form.h"
#include "client/cat/serials_holdings_notes_test_support.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealNotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("notes-xvfb");
        ASSERT_TRUE(folders_->Made());
    }
    void TearDown() override
    {
        alarm(0);
        folders_.reset();
    }
    TSerialsHoldingsNotesForm* Open()
    {
        auto* form = ui::Create<TSerialsHoldingsNotesForm>(&ui::Application());
        form->ShowNotes(test::SerialHoldingsWithNotes());
        return form;
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

class NotesScreenshot : public TRealNotesTest {};

TEST_F(NotesScreenshot, ASerialsNotes)
{
    TSerialsHoldingsNotesForm* form = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/serials_holdings_notes.png"));
    EXPECT_GT(shot.GetWidth(), 400);
    form->Close();
}

class NotesKeyboard : public TRealNotesTest {};

TEST_F(NotesKeyboard, TabsToCloseAndCloses)
{
    TSerialsHoldingsNotesForm* form = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Through every memo to the button.
    std::string tabs;
    for (size_t i = 0; i < form->GetMemos().size(); ++i) tabs += std::string(tabs.empty() ? "" : " ") + "Tab";
    TKeyScript script;
    script.WaitForWindow("Holding:")
        .ExpectFocus("GeneralHoldingNotesMemo")
        .Keys(tabs)
        .ExpectFocus("CloseBtn")
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !IsFormOpen(form); });
    script.Start();
    script.Finish();
}

}  // namespace
}  // namespace halvex
