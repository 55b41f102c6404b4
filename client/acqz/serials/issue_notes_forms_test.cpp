// The issue note windows: the view shows the note as one line and Modify
// closes with OK; the editor's buttons follow its mode, and Delete empties
// the note only on Yes while closing with OK either way.
#include "client/acqz/serials/issue_notes_forms.h"

#include <gtest/gtest.h>

#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Checks both note windows without showing them, by calling their handlers or clicking a button
// and then reading the controls and the modal result. Since no show event comes, the editor test
// calls FormShow itself after setting the mode. Message boxes are answered by the responder of the
// test base.
class IssueNotesForms : public ui::testing::TUiTest {};

TEST_F(IssueNotesForms, TheViewShowsTheNoteAndModifyAsksForTheEditor)
{
    TViewIssueNotesForm view(&ui::Application());
    view.SetNote("Cover torn");
    EXPECT_EQ(view.NoteMemo->GetLines().GetCount(), 1);
    // Setting a second note must replace the first, and an empty one must leave no line at all.
    view.SetNote("");
    EXPECT_EQ(view.NoteMemo->GetLines().GetCount(), 0);
    ui::testing::Click(view.ModifyBtn);
    EXPECT_EQ(view.GetModalResult(), ui::mrOk);
}

TEST_F(IssueNotesForms, TheEditorsButtonsFollowItsMode)
{
    // One row for each mode. Only an existing note enables Delete, and only the view hides both
    // buttons and renames Cancel.
    struct Case {
        int mode;
        bool deleteEnabled, deleteVisible, saveVisible;
        const char* cancel;
    } cases[] = {
        {TEditIssueNotesForm::nmView, false, false, false, "OK"},
        {TEditIssueNotesForm::nmExisting, true, true, true, "Cancel"},
        {TEditIssueNotesForm::nmNew, false, true, true, "Cancel"},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case, because FormShow changes the buttons and never sets them
        // back.
        TEditIssueNotesForm editor(&ui::Application());
        editor.SetMode(c.mode);
        editor.FormShow();
        EXPECT_EQ(editor.DeleteBtn->GetEnabled(), c.deleteEnabled) << c.mode;
        EXPECT_EQ(editor.DeleteBtn->GetVisible(), c.deleteVisible) << c.mode;
        EXPECT_EQ(editor.SaveBtn->GetVisible(), c.saveVisible) << c.mode;
        EXPECT_EQ(editor.CancelBtn->GetCaption(), c.cancel) << c.mode;
    }
}

TEST_F(IssueNotesForms, DeleteEmptiesTheNoteOnlyOnYes)
{
    for (const ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        TEditIssueNotesForm editor(&ui::Application());
        editor.SetMode(TEditIssueNotesForm::nmExisting);
        editor.SetNote("Cover torn");
        // The answer is lined up before the click, since the handler asks its question and goes on
        // within the same call.
        Responder().ExpectMessage(answer, ui::TMsgDlgType::mtConfirmation, "Do you really want to delete this note?");
        editor.DeleteBtnClick();
        EXPECT_EQ(editor.GetModalResult(), ui::mrOk);
        EXPECT_EQ(editor.GetNote(), answer == ui::mrYes ? "" : "Cover torn");
    }
}

}  // namespace
}  // namespace halvex
