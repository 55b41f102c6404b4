// The notes windows on a real X server (run under xvfb-run): a screenshot
// of each, and by keyboard alone from the list's first focus: a priority
// note added and saved, and a note deleted with Enter on Yes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_notes_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using acq_notes_test::OrderNotes;
using ui::testing::TKeyScript;

// Fixture behind both suite names below. Each test gets temporary user folders of its own and a
// time limit; forms a test creates itself go into forms_, and TearDown frees them before it drops
// the folders, so a form being destroyed still finds them in place.
class AcqzNotesXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window that nobody closes would block the run for good; SIGALRM ends the process
        // after 90 seconds instead. TearDown cancels it with alarm(0), so the count does not run
        // on into the next test.
        alarm(90);
        folders_.emplace("acqz-notes-xvfb");
    }
    void TearDown() override
    {
        for (ui::TForm* form : forms_) ui::TComponent::Free(form);
        folders_.reset();
        alarm(0);
    }
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        const ui::TBitmap shot = form.Snapshot();
        // Both checks are EXPECT, so a blank shot is reported and still saved for a look.
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }
    // The modal notes window of the running script, once it is up.
    static TAcqzNotesForm* ShownNotes()
    {
        // EditNotes makes its form itself, so a running script has no pointer to it and has to
        // search the open forms. A form that exists but is not visible yet does not count; callers
        // must expect nullptr until then.
        for (ui::TForm* open : ui::Application().Forms())
            if (auto* notes = dynamic_cast<TAcqzNotesForm*>(open); notes && notes->GetVisible()) return notes;
        return nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::vector<ui::TForm*> forms_;
};

using AcqzNotesScreenshot = AcqzNotesXvfb;
using AcqzNotesKeyboard = AcqzNotesXvfb;

TEST_F(AcqzNotesScreenshot, TheListAndTheEditor)
{
    auto* notes = ui::Create<TAcqzNotesForm>(&ui::Application());
    // Listed right after its creation: a failing ASSERT below returns from the test, and TearDown
    // must still find the form.
    forms_.push_back(notes);
    const auto order = OrderNotes();
    notes->ShowNotes(order.get(), true, true);
    ASSERT_TRUE(ui::testing::ShowAndWait(*notes));
    ui::testing::PumpFor(300);
    Shoot(*notes, "acqz_notes.png");

    auto* editor = ui::Create<TAcqzEditNotesForm>(&ui::Application());
    forms_.push_back(editor);
    editor->SetNoteText("Deliver to the branch library, not to the main desk.");
    editor->SetPriority(true);
    ASSERT_TRUE(ui::testing::ShowAndWait(*editor));
    ui::testing::PumpFor(300);
    Shoot(*editor, "acqz_edit_note.png");
}

// The order brings two notes of its own, so three root nodes in the tree mean that the new one is
// in; the vendor's family note is not among them.
TEST_F(AcqzNotesKeyboard, APriorityNoteAddedAndSaved)
{
    const auto order = OrderNotes();
    TKeyScript script;
    script.WaitForWindow("Acquisitions Notes")
        .ExpectFocus("NotesTree")
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("space")
        .WaitForWindow("Edit Note")
        .ExpectFocus("NoteMemo")
        .Type("Ship by air")
        .Keys("Tab")
        .ExpectFocus("PriorityCheckBox")
        .Keys("space")
        .Keys("Return")
        .WaitForWindow("Acquisitions Notes")
        .WaitFor("the new note listed", [] { return ShownNotes() && ShownNotes()->NotesTree->GetRootNodeCount() == 3; })
        .ExpectFocus("AddButton")
        .Keys("Tab")
        .ExpectFocus("EditButton")
        .Keys("Tab")
        .ExpectFocus("DeleteButton")
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("space");
    // EditNotes does not return until its window is closed, so the script has to be started before
    // the call; Finish afterwards tells whether its steps were met.
    script.Start();
    const auto saved = TAcqzNotesForm::EditNotes(nullptr, order.get(), true, true);
    EXPECT_TRUE(script.Finish());
    // ASSERT, because the lines below dereference the result.
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetNotes().GetCount(), 3);
    EXPECT_EQ(saved->GetNotes().GetNote(0).Text, "Ship by air");
    EXPECT_TRUE(saved->GetNotes().GetNote(0).Priority);
    // The edits land in the returned notes; the order passed in still has its two.
    EXPECT_EQ(order->GetNotes().GetCount(), 2);
}

// Return in the Confirm box only works while Yes is its default button. The two own notes become
// one, and a single Tab then leads on to SaveButton.
TEST_F(AcqzNotesKeyboard, ANoteDeletedWithEnterOnYes)
{
    const auto order = OrderNotes();
    TKeyScript script;
    script.WaitForWindow("Acquisitions Notes")
        .ExpectFocus("NotesTree")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("the second note focused",
                 [] {
                     // Looked up afresh at each poll, and both pointers are checked, since the
                     // window may not be up or no node focused. The wait keeps Tab from leaving
                     // the tree before the second note, index 1, has the focus.
                     TAcqzNotesForm* form = ShownNotes();
                     ui::TVirtualNode* node = form ? form->NotesTree->GetFocusedNode() : nullptr;
                     return node && node->Index() == 1;
                 })
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("Tab")
        .ExpectFocus("EditButton")
        .Keys("Tab")
        .ExpectFocus("DeleteButton")
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the note gone", [] { return ShownNotes() && ShownNotes()->NotesTree->GetRootNodeCount() == 1; })
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("space");
    script.Start();
    const auto saved = TAcqzNotesForm::EditNotes(nullptr, order.get(), true, true);
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetNotes().GetCount(), 1);
    // "Rush order" was at index 0, so its survival shows that the focused note was deleted and not
    // the first.
    EXPECT_EQ(saved->GetNotes().GetNote(0).Text, "Rush order");
}

}  // namespace
}  // namespace halvex
