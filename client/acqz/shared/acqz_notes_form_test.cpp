// The notes windows: where added and edited notes go and how they show,
// blank texts refused, the read-only and no-transmit layouts, and Cancel
// leaving the caller's notes as they were while Save hands back the edits.
#include "client/acqz/shared/acqz_notes_form.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_test_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace acq_notes_test;
using Strings = std::vector<std::string>;
using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Column texts of every row of a tree.
std::vector<Strings> Rows(ui::TStringTree& tree)
{
    std::vector<Strings> rows;
    for (ui::TVirtualNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) {
        Strings row;
        // The width of a row follows the layout: four texts while the "Transmit" column is there,
        // three without it.
        for (int c = 0; c < tree.GetColumnCount(); ++c) row.push_back(tree.GetText(node, c));
        rows.push_back(row);
    }
    return rows;
}

// Comparing one column over all rows checks the order and the number of notes at once. Column 2
// holds the note text in both layouts, column 3 exists only with "Transmit"; the column must be
// below GetColumnCount, as the index into the row is not checked.
Strings Column(ui::TStringTree& tree, int column)
{
    Strings texts;
    for (const Strings& row : Rows(tree)) texts.push_back(row[static_cast<size_t>(column)]);
    return texts;
}

// Reads a list directly instead of a tree, for the caller's notes and the notes handed back by
// Save.
Strings NoteTexts(const TXarAcqzNoteList& list)
{
    Strings texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetNote(i).Text);
    return texts;
}

// Gives each test its own list window. Answers to modal windows and messages are queued on
// Responder() before the click that raises them, because the click does not return until they have
// been answered.
class AcqzNotesFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        form_ = ui::Create<TAcqzNotesForm>(&ui::Application());
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window goes while the base fixture it was created under is
        // still set up.
        ui::TComponent::Free(form_);
        TUiTest::TearDown();
    }
    // "Edit Note" answered with these values and Save (or Cancel).
    void ExpectEditor(const std::string& text, bool priority, bool transmit, ui::TModalResult answer = mrOk,
                      std::function<void(TAcqzEditNotesForm&)> check = nullptr)
    {
        // The handler runs after ExpectEditor has returned, so it captures by copy; references to
        // the arguments would dangle by then.
        Responder().ExpectForm("TAcqzEditNotesForm", [=](ui::TForm& form) {
            auto& editor = static_cast<TAcqzEditNotesForm&>(form);
            // The check comes before the fields are overwritten, so it sees the values the list
            // window put into the editor.
            if (check) check(editor);
            editor.NoteMemo->SetText(text);
            editor.PriorityCheckBox->SetChecked(priority);
            editor.TransmitCheckBox->SetChecked(transmit);
            (answer == mrOk ? editor.SaveButton : editor.CancelButton)->Click();
        });
    }
    // Sets the focus as well as the selection on a row of the own notes. Rows count from 0 in the
    // order shown at that moment, so the same number can mean another note after an edit or a
    // delete.
    void Select(int row)
    {
        ui::TVirtualNode* node = form_->NotesTree->GetRoot(row);
        form_->NotesTree->SetFocusedNode(node);
        form_->NotesTree->SetSelected(node, true);
    }

    TAcqzNotesForm* form_ = nullptr;
};

// A priority note goes first with "+"; a plain one after the priority notes,
// ahead of the older plain notes. Only the window's copy changes.
TEST_F(AcqzNotesFormTest, AddedNotesGoWhereTheirPriorityPutsThem)
{
    const auto order = OrderNotes();
    form_->ShowNotes(order.get(), true, true);
    EXPECT_EQ(Column(*form_->NotesTree, 2), (Strings{"Rush order", "Check the invoice"}));
    // Save stays disabled until something has changed.
    EXPECT_FALSE(form_->SaveButton->GetEnabled());

    // The blanks and the line break around the text are there to be trimmed; the row compared
    // below has none of them.
    ExpectEditor("  Second copy for the branch \n", false, true, mrOk, [](TAcqzEditNotesForm& editor) {
        EXPECT_EQ(editor.NoteMemo->GetText(), "");
        EXPECT_FALSE(editor.PriorityCheckBox->GetChecked());
        EXPECT_TRUE(editor.TransmitCheckBox->GetVisible());
    });
    form_->AddButton->Click();
    ExpectEditor("Call before delivery", true, false);
    form_->AddButton->Click();

    const std::vector<Strings> rows = Rows(*form_->NotesTree);
    ASSERT_EQ(rows.size(), 4u);
    // From "Rush order" (priority) and "Check the invoice" (plain), the plain note goes in at
    // index 1, behind the one priority note, and the priority note then goes in at index 0 and
    // pushes the rest down.
    EXPECT_EQ(Column(*form_->NotesTree, 2),
              (Strings{"Call before delivery", "Rush order", "Second copy for the branch", "Check the invoice"}));
    EXPECT_EQ(Column(*form_->NotesTree, 0), (Strings{"+", "+", "", ""}));
    EXPECT_EQ(Column(*form_->NotesTree, 3), (Strings{"No", "Yes", "Yes", "No"}));
    // An added note is dated today, while a note that was only moved down keeps the date it was
    // loaded with.
    EXPECT_EQ(rows[0][1], FormatDateTime("c", Date()));
    EXPECT_EQ(rows[1][1], FormatDateTime("c", ServerNoteDate()));
    EXPECT_TRUE(form_->IsChanged());
    EXPECT_TRUE(form_->SaveButton->GetEnabled());
    EXPECT_EQ(NoteTexts(order->GetNotes()), (Strings{"Rush order", "Check the invoice"}));
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(AcqzNotesFormTest, ABlankTextIsRefusedOnAddAndOnEdit)
{
    const auto order = OrderNotes();
    form_->ShowNotes(order.get(), true, true);
    // The priority flag is set here to show that it does not make a blank text acceptable. The
    // editor is queued ahead of the message, in the order one click raises them.
    ExpectEditor(" \t \n ", true, false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The note text is an empty string.");
    form_->AddButton->Click();
    // The refused add has left two rows, so row 1 is still "Check the invoice".
    Select(1);
    ExpectEditor("   ", false, false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The note text is an empty string.");
    form_->EditButton->Click();
    EXPECT_EQ(Column(*form_->NotesTree, 2), (Strings{"Rush order", "Check the invoice"}));
    EXPECT_FALSE(form_->IsChanged());
    EXPECT_FALSE(form_->SaveButton->GetEnabled());
}

// Editing takes the text and flags; making a plain note a priority one
// moves it to the front, the other way after the priority notes.
TEST_F(AcqzNotesFormTest, EditAndDeleteTheSelectedNote)
{
    // The notes passed in are a temporary that is gone after this statement; all that follows
    // works on the window's own copy.
    form_->ShowNotes(OrderNotes().get(), true, true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select a note.");
    form_->EditButton->Click();

    // Row 1 is the plain note. Saved with priority it moves to row 0, takes today's date and is
    // marked as changed, and "Rush order" slips to row 1.
    Select(1);
    ExpectEditor("Check the invoice twice", true, true, mrOk, [](TAcqzEditNotesForm& editor) {
        EXPECT_EQ(editor.NoteMemo->GetText(), "Check the invoice");
        EXPECT_FALSE(editor.PriorityCheckBox->GetChecked());
    });
    form_->EditButton->Click();
    EXPECT_EQ(Rows(*form_->NotesTree)[0], (Strings{"+", FormatDateTime("c", Date()), "Check the invoice twice", "Yes"}));
    EXPECT_TRUE(form_->GetNotes()->GetNotes().GetNote(0).Changed);

    // Cancel drops the flags along with the text: had the cleared priority been taken, the note
    // would have moved behind "Rush order".
    Select(0);
    ExpectEditor("ignored", false, false, mrCancel);
    form_->EditButton->Click();
    EXPECT_EQ(Column(*form_->NotesTree, 2), (Strings{"Check the invoice twice", "Rush order"}));

    // Row 1 is "Rush order" since the edit above. Answering No keeps both rows, answering Yes
    // leaves one.
    Select(1);
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Do you want to delete this note?");
    form_->DeleteButton->Click();
    EXPECT_EQ(form_->NotesTree->GetRootNodeCount(), 2);
    Select(1);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you want to delete this note?");
    form_->DeleteButton->Click();
    EXPECT_EQ(Column(*form_->NotesTree, 2), Strings{"Check the invoice twice"});

    Select(0);
    Responder().ExpectMessage(mrYes, "Do you want to delete this note?");
    form_->DeleteButton->Click();
    EXPECT_FALSE(form_->EditButton->GetEnabled());
    EXPECT_FALSE(form_->DeleteButton->GetEnabled());
    // With no notes the commands say so (a double click acts as Edit).
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "There are no notes to edit.");
    // The methods are called directly here, since both buttons are disabled once the last note is
    // gone.
    form_->EditNote();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "There are no notes to delete.");
    form_->DeleteNote();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "There are no notes to edit.");
    ui::testing::DoubleClickAt(form_->NotesTree, 20, 30);
}

// One window goes through three ShowNotes calls, so each call has to replace the columns, the
// caption of CancelButton and the rows left by the call before.
TEST_F(AcqzNotesFormTest, ReadOnlyWithoutTransmitShowsTheNotesAndFamilyNotesOnly)
{
    form_->ShowNotes(OrderNotes().get(), false, false);
    for (ui::TButton* button : {form_->AddButton, form_->EditButton, form_->DeleteButton, form_->SaveButton})
        EXPECT_FALSE(button->GetEnabled()) << button->GetName();
    EXPECT_EQ(form_->CancelButton->GetCaption(), "Close");
    ASSERT_EQ(form_->NotesTree->GetColumnCount(), 3);
    EXPECT_EQ(form_->NotesTree->GetColumn(2).Text, "Notes Text");
    EXPECT_EQ(form_->NotesTree->GetColumn(2).Width, 280);
    const std::vector<Strings> family = Rows(*form_->FamilyNotesTree);
    ASSERT_EQ(family.size(), 1u);
    EXPECT_EQ(family[0][2], "Vendor closed in July");
    // The family tree shows the kind of the note in column 1, where the own notes show their date.
    EXPECT_EQ(family[0][1], GetNoteKindName(OrderNotes()->GetFamilyNotes()->GetNote(0)));
    // GetNoteKindName gives an empty string for a kind it does not know, so the comparison above
    // could hold with two empty names.
    EXPECT_FALSE(family[0][1].empty());
    // A double click on a read-only list edits nothing.
    Select(0);
    // No editor answer is queued for this double click.
    ui::testing::DoubleClickAt(form_->NotesTree, 20, 30);

    // Read only without notes: they are missing; editable without: empty.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Notes are missing or invalid.");
    form_->ShowNotes(nullptr, false, true);
    EXPECT_EQ(form_->NotesTree->GetColumnCount(), 4);
    form_->ShowNotes(nullptr, true, true);
    // The caption had become "Close" in the read-only calls and has to change back.
    EXPECT_EQ(form_->CancelButton->GetCaption(), "Cancel");
    EXPECT_EQ(form_->NotesTree->GetRootNodeCount(), 0);
    EXPECT_EQ(form_->FamilyNotesTree->GetRootNodeCount(), 0);
    EXPECT_TRUE(form_->AddButton->GetEnabled());
    EXPECT_FALSE(form_->EditButton->GetEnabled());
}

// Without the transmit flag the check box is hidden and a new note is not
// for the vendor, whatever the box held.
TEST_F(AcqzNotesFormTest, WithoutTransmitNoNoteGoesToTheVendor)
{
    form_->ShowNotes(nullptr, true, false);
    // The box is ticked although hidden, so the false flag checked below can only come from the
    // window's no-transmit mode.
    ExpectEditor("Shelve with the atlases", false, true, mrOk, [](TAcqzEditNotesForm& editor) {
        EXPECT_FALSE(editor.TransmitCheckBox->GetVisible());
    });
    form_->AddButton->Click();
    // The window was opened with nullptr, so the object holding the added note is one it made
    // itself.
    ASSERT_NE(form_->GetNotes(), nullptr);
    EXPECT_FALSE(form_->GetNotes()->GetNotes().GetNote(0).TransmitToVendor);
    EXPECT_EQ(Rows(*form_->NotesTree)[0].size(), 3u);
}

// The caller's notes stay as they were on Cancel; Save hands back the edits
// with the changes the caller had made before still marked.
TEST_F(AcqzNotesFormTest, CancelKeepsTheCallersNotesSaveHandsBackTheEdits)
{
    auto order = OrderNotes();
    // The text and the mark are set directly, without UpdateNote, so the note stays at index 1 as
    // an edit made before the window opened.
    order->GetNotes().GetNote(1).Text = "Check the invoice (edited earlier)";
    order->GetNotes().GetNote(1).Changed = true;

    const auto addAndAnswer = [this](ui::TModalResult answer) {
        Responder().ExpectForm("TAcqzNotesForm", [this, answer](ui::TForm& form) {
            auto& notes = static_cast<TAcqzNotesForm&>(form);
            // Queued from inside the outer handler, because the editor opens while the list window
            // is still running modally.
            ExpectEditor("Deliver to the branch", false, true);
            notes.AddButton->Click();
            // Select works on form_, but EditNotes creates a window of its own, so the row is
            // picked in that window's tree.
            ui::TVirtualNode* first = notes.NotesTree->GetRoot(0);
            notes.NotesTree->SetFocusedNode(first);
            notes.NotesTree->SetSelected(first, true);
            Responder().ExpectMessage(mrYes, "Do you want to delete this note?");
            notes.DeleteNote();
            (answer == mrOk ? notes.SaveButton : notes.CancelButton)->Click();
        });
    };
    addAndAnswer(mrCancel);
    EXPECT_EQ(TAcqzNotesForm::EditNotes(nullptr, order.get(), true, true), nullptr);
    EXPECT_EQ(NoteTexts(order->GetNotes()), (Strings{"Rush order", "Check the invoice (edited earlier)"}));

    // The same order is used again, so this run also depends on the cancelled one having left it
    // alone.
    addAndAnswer(mrOk);
    const auto saved = TAcqzNotesForm::EditNotes(nullptr, order.get(), true, true);
    ASSERT_NE(saved, nullptr);
    // "Deliver to the branch" went in at index 1, behind "Rush order"; deleting row 0 then moved
    // it to the front.
    EXPECT_EQ(NoteTexts(saved->GetNotes()), (Strings{"Deliver to the branch", "Check the invoice (edited earlier)"}));
    // CreateCopy clears Changed on the notes it copies, so the mark has to be carried over
    // separately for the caller's earlier edit to survive the window.
    EXPECT_TRUE(saved->GetNotes().GetNote(1).Changed);
    EXPECT_EQ(NoteTexts(order->GetNotes()), (Strings{"Rush order", "Check the invoice (edited earlier)"}));
    // The family notes cannot be edited here, yet they come back with the result, which is
    // therefore a full replacement for the caller's object.
    ASSERT_NE(saved->GetFamilyNotes(), nullptr);
    EXPECT_EQ(saved->GetFamilyNotes()->GetCount(), 1);
}

TEST_F(AcqzNotesFormTest, TheEditorTrimsAndKeepsAtMost2000Characters)
{
    auto* editor = ui::Create<TAcqzEditNotesForm>(&ui::Application());
    ui::testing::Type(editor->NoteMemo, "  x");
    EXPECT_EQ(editor->GetNoteText(), "x");
    // Empties the memo first, so the "  x" typed before does not count towards the limit.
    editor->SetNoteText("");
    // Of 2005 typed characters the last five are dropped. None is a blank, so trimming cannot
    // account for the shorter text.
    ui::testing::Type(editor->NoteMemo, std::string(2005, 'a'));
    EXPECT_EQ(editor->GetNoteText().size(), 2000u);
    // The fixture frees only form_, so this editor has to be freed here.
    ui::TComponent::Free(editor);
}

}  // namespace
}  // namespace halvex
