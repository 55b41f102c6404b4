// The MARC editor's undoable commands: what the text commands remember and
// put back, the row commands (batch deletion, Add Tag), and the rule that an
// undo changes only the record its command was made on.

#include "client/cat/editor/editor_commands.h"

#include <set>

#include "client/cat/editor/add_tag_dialogs.h"

#include "client/cat/editor/editor_test_support.h"
#include "client/parameters/tag_permissions.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

using namespace ui::vk;
using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// Positions are 1-based characters of the text after the removal. In "$a x  " at 6 both trailing
// blanks are lost from the part, so they come back in front of "abc". In "$a   x" at 3 the blank
// after the subfield code stays and the two behind it are lost, so they are appended. A blank
// directly after a code, as in "x$a " at 4, adds nothing.
TEST(AdjustRemovedTextTest, PutsBackTheBlanksThePartDrops) {
    struct Case {
        const char* name;
        std::string after;
        int position;
        std::string expected;
    } cases[] = {
        {"position 0", "x y", 0, "abc"},
        {"past the end", "x y", 4, "abc"},
        {"not a blank", "x y", 1, "abc"},
        {"last blank after text", "$a x  ", 6, "  abc"},
        {"last blank after a delimiter", "x$a ", 4, "abc"},
        {"last blank of a short text", "a ", 2, "abc"},
        {"blank at 3 followed by blanks", "$a   x", 3, "abc  "},
        {"blank at 3 followed by text", "$a x", 3, "abc"},
        {"a blank in the middle", "x ab y", 2, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCutTextUtil::AdjustRemovedText(c.after, "abc", c.position, '$'), c.expected) << c.name;
}

// A tag permission applier that refuses the deletions it is told.
class TDenyingApplier : public ITagPermissionApplier {
public:
    // Tag numbers whose deletion is refused; while it is empty every deletion is allowed.
    std::set<int> DeleteDenied;
    bool CanEditTag(uint8_t, int32_t) override { return true; }
    bool CanAddTag(uint8_t, int32_t) override { return true; }
    bool CanDeleteTag(uint8_t, int32_t tag) override { return !DeleteDenied.count(tag); }
};

// Helpers on top of the shared editor fixture. They address rows by tag number, because row
// indexes shift as rows are added and deleted.
class EditorCommandsTest : public EditorTest {
protected:
    // The window takes the record over; afterwards the tests reach it through GetCurrentRecord or
    // the display.
    TEditorWindow* Open(TPartialPtr<TMARCRec> record) {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(std::move(record));
        return window;
    }
    // Index of the first row in the current display that carries this tag, or -1. Rows without a
    // tag are skipped. Callers hand the result straight to RowAt, so the tag has to be present,
    // and the right display has to be selected first.
    static int RowOf(TEditorWindow* window, int tagNumber) {
        TMARCDisplay* display = window->GetCurrentDisplay();
        for (int i = 0; i < display->GetRowCount(); ++i)
            if (display->RowAt(i)->GetTag() && display->RowAt(i)->GetTag()->GetTagNumber() == tagNumber) return i;
        return -1;
    }
    // The 500's data part in the box, holding text.
    static void EditNote(TEditorWindow* window, const std::string& text) {
        TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 500));
        window->EditPart(ekFieldData, row);
        window->EditBox->SetText(text);
        // Opening the part a second time loads the box again, so the assertion below proves that
        // the text survived the round trip. A text whose blanks the editor drops would stop here
        // and not confuse the later checks.
        window->EditPart(ekFieldData, row);
        ASSERT_EQ(window->EditBox->GetText(), text);
    }
    // Tag codes in display order, which lets one comparison check both which rows exist and where
    // they stand.
    static std::vector<std::string> Tags(TEditorWindow* window) {
        std::vector<std::string> tags;
        for (const auto& row : window->GetCurrentDisplay()->GetRows())
            if (row->GetTag()) tags.push_back(row->GetTag()->GetTagCode());
        return tags;
    }
    // The whole record as one string, so a comparison notices a change in any field.
    static std::string RecordText(const TMARCRec& record) { return BuildRecordText(record, false); }
};

TEST_F(EditorCommandsTest, UndoWithNothingToUndoDoesNothing) {
    TEditorWindow* window = Open(MakeBook());
    const std::string before = RecordText(*window->GetCurrentRecord());
    // The command stack is still empty here, so this covers Undo with no command to take.
    window->UndoMenuItemClick();
    EXPECT_EQ(RecordText(*window->GetCurrentRecord()), before);
}

TEST_F(EditorCommandsTest, CutAndUndoSelectTheTextAgain) {
    TEditorWindow* window = Open(MakeBook());
    EditNote(window, "\\a x abc y");
    // The backslash is one character, so in "\a x abc y" the offset 5 is the "a" of "abc". Cutting
    // three characters leaves the blanks at 4 and 8 side by side, which explains the double blank
    // expected below.
    window->EditBox->SetSelStart(5);
    window->EditBox->SetSelLength(3);
    window->CutClick();
    EXPECT_EQ(window->EditBox->GetText(), "\\a x  y");
    EXPECT_EQ(ui::GetClipboardText(), "abc");
    window->UndoMenuItemClick();
    EXPECT_EQ(window->EditBox->GetText(), "\\a x abc y");
    EXPECT_EQ(window->EditBox->GetSelStart(), 5);
    EXPECT_EQ(window->EditBox->GetSelLength(), 3);
    // The row is checked as well as the box, since an undo that refreshed only the box would leave
    // the record's text cut.
    EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), "\\a x abc y");
}

// Delete and Backspace as the keys reach the box: the command runs before
// the box handles the key.
TEST_F(EditorCommandsTest, DeleteAndBackspaceRememberWhatTheyRemove) {
    // Carets are 0-based characters: in "\a abc" Delete at 4 and Backspace at 5 both remove the
    // "b". The accented letter takes two bytes but one caret step, so Backspace at 5 must take
    // both bytes. With a selection Backspace removes just the selection, and the caret returns to
    // its start, 4, and not to a place one further on.
    struct Case {
        const char* name;
        std::string text;
        int caret;
        int selection;
        ui::TKey key;
        std::string afterKey;
        int caretAfterUndo;
    } cases[] = {
        {"Delete at the end remembers nothing", "\\a abc", 6, 0, Delete, "\\a abc", 6},
        {"Delete of one character", "\\a abc", 4, 0, Delete, "\\a ac", 4},
        {"Backspace after an ASCII character", "\\a abc", 5, 0, Back, "\\a ac", 5},
        {"Backspace after a two-byte character", "\\a a\xC3\xA9z", 5, 0, Back, "\\a az", 5},
        {"Backspace on a one-character selection", "\\a abc", 4, 1, Back, "\\a ac", 4},
        {"Backspace on a selected blank", "\\a a c", 4, 1, Back, "\\a ac", 4},
        {"Delete of a selection", "\\a abcd", 4, 2, Delete, "\\a ad", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorWindow* window = Open(MakeBook());
        EditNote(window, c.text);
        window->EditBox->SetSelStart(c.caret);
        window->EditBox->SetSelLength(c.selection);
        // The key goes through the box's own handling, so a key that both the command and the box
        // acted on would remove two characters and fail the next check.
        ui::testing::PressKey(window->EditBox, c.key);
        EXPECT_EQ(window->EditBox->GetText(), c.afterKey);
        window->UndoMenuItemClick();
        EXPECT_EQ(window->EditBox->GetText(), c.text);
        EXPECT_EQ(window->EditBox->GetSelStart(), c.caretAfterUndo);
        EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), c.text);
        // Every case opens a window of its own; closing the display ends the case before the next
        // one starts.
        window->CloseDisplay(window->GetCurrentDisplay(), true);
    }
}

TEST_F(EditorCommandsTest, PasteAtTheStartLeavesTheCaretThreePastThePastedText) {
    TEditorWindow* window = Open(MakeBook());
    EditNote(window, "\\a abcdef");
    ui::SetClipboardText("\\a xy ");
    window->EditBox->SetSelStart(0);
    window->PasteClick();
    EXPECT_EQ(window->EditBox->GetText(), "\\a xy \\a abcdef");
    // The pasted text has 6 characters, and 0 + 6 + 3 gives 9. In the joined text that is the "a"
    // of "abcdef", just past the old "\a ".
    EXPECT_EQ(window->EditBox->GetSelStart(), 9);
    // In the middle the caret stays after the pasted text.
    ui::SetClipboardText("zz");
    window->EditBox->SetSelStart(11);
    window->PasteClick();
    // Away from the start there is no extra step: 11 plus the two pasted characters is 13.
    EXPECT_EQ(window->EditBox->GetSelStart(), 13);
    // Two undos for two pastes, taken in reverse: first "zz" goes, then the text pasted at the
    // start.
    window->UndoMenuItemClick();
    window->UndoMenuItemClick();
    EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), "\\a abcdef");
    EXPECT_EQ(window->GetCurrentPart(), ekFieldData);
}

TEST_F(EditorCommandsTest, TabsFromPlainTextWithoutUnicodeArePastedWithoutTouchingTheClipboard) {
    TEditorWindow* window = Open(MakeBook());
    EditNote(window, "\\a x");
    ui::testing::SetClipboardPlainText("a\tb");
    // A precondition: if the clipboard offered Unicode text here, the tab would rightly stay and
    // the check below would test the wrong path.
    ASSERT_FALSE(ui::ClipboardOffersUnicodeText());
    window->EditBox->SetSelStart(4);
    window->PasteClick();
    EXPECT_EQ(window->EditBox->GetText(), "\\a xab");
    // The tab is removed from the pasted copy only; the clipboard still holds it for other
    // programs.
    EXPECT_EQ(ui::GetClipboardText(), "a\tb");
    // The program's own text is Unicode: its tabs stay.
    ui::SetClipboardText("c\td");
    EXPECT_TRUE(ui::ClipboardOffersUnicodeText());
    window->EditBox->SetSelStart(6);
    window->PasteClick();
    EXPECT_EQ(window->EditBox->GetText(), "\\a xabc\td");
}

TEST_F(EditorCommandsTest, UndoOfATypingRunRestoresTheField) {
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 245));
    window->EditPart(ekFieldData, row);
    const std::string before = row->GetText(ekFieldData);
    // The size counts bytes and the caret counts characters; the two agree for an ASCII title,
    // where this is the end of the text.
    window->EditBox->SetSelStart(static_cast<int>(before.size()));
    ui::testing::Type(window->EditBox, " again");
    EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), before + " again");
    const int rows = window->GetCurrentDisplay()->GetRowCount();
    // Six characters were typed, yet one undo takes them all back, because a run of typing is a
    // single command holding the row as it was before.
    window->UndoMenuItemClick();
    EXPECT_EQ(window->GetCurrentDisplay()->GetRowCount(), rows);
    EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), before);
    EXPECT_EQ(window->GetCurrentRow()->GetTag()->GetTagNumber(), 245);
    // The undo works from a copy of the row, so it must replace the changed field. Inserting the
    // copy beside it would show up as a second 245.
    EXPECT_EQ(window->GetCurrentRecord()->FindTag(245, 1), nullptr);
}

TEST_F(EditorCommandsTest, UndoInLabelsModeRestoresTheFieldOnce) {
    // The mode is set before the window opens, so that the rows are made with one row for each
    // subfield.
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(true);
    auto record = MakeBook();
    const char d = record->GetSubfieldDelimiter();
    record->FindTag(245, 0)->SetData(std::string(1, d) + "a Title " + d + "b subtitle");
    TEditorWindow* window = Open(std::move(record));
    TMARCDisplay* display = window->GetCurrentDisplay();
    // The 245 has subfields a and b and so takes two neighbouring rows; RowOf finds the first, and
    // the next one holds the subtitle.
    const int second = RowOf(window, 245) + 1;
    window->EditPart(ekSubfieldData, display->RowAt(second));
    ui::testing::Type(window->EditBox, "new ");
    window->UndoMenuItemClick();
    TMARCRec* rec = window->GetCurrentRecord();
    ASSERT_NE(rec->FindTag(245, 0), nullptr);
    // Both rows belong to the same field, so restoring once per row would leave a duplicate 245.
    EXPECT_EQ(rec->FindTag(245, 1), nullptr);
    EXPECT_EQ(rec->FindTag(245, 0)->GetSubfield('b', 0), "subtitle");
    // The cursor returns to the row of subfield b, not to the first row of the field.
    EXPECT_EQ(display->IndexOfRow(window->GetCurrentRow()), second);
    EXPECT_EQ(window->EditBox->GetText(), "subtitle");
}

TEST_F(EditorCommandsTest, AnUndoChangesOnlyTheRecordItWasMadeOn) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook("A"));
    window->ShowRecord(MakeBook("B"));
    TMARCDisplay* a = window->GetDisplay(0);
    TMARCDisplay* b = window->GetDisplay(1);
    // The typing happens in the first record, and the undo is called while the second one is
    // shown.
    window->SelectDisplay(0);
    window->EditPart(ekFieldData, a->RowAt(RowOf(window, 500)));
    ui::testing::Type(window->EditBox, "typed ");
    window->SelectDisplay(1);
    // Taken after the switch and just before the undo, so a difference at the end can come only
    // from the undo.
    const std::string bBefore = RecordText(*b->GetRecord());
    window->UndoMenuItemClick();
    // The undo brings the command's own display to the front, and the tab has to follow it.
    EXPECT_EQ(window->GetCurrentDisplay(), a);
    EXPECT_EQ(window->TabSet->GetTabIndex(), 0);
    EXPECT_EQ(a->GetRecord()->FindTag(500, 0)->GetSubfield('a', 0), "A note.");
    EXPECT_EQ(RecordText(*b->GetRecord()), bBefore);
}

TEST_F(EditorCommandsTest, ClosingARecordOrAChangeWithoutCommandDropsItsCommands) {
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook("A"));
    window->ShowRecord(MakeBook("B"));
    // The tab is selected first because RowOf searches the current display.
    auto typeInto = [&](int tab, const std::string& text) {
        window->SelectDisplay(tab);
        window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(RowOf(window, 500)));
        ui::testing::Type(window->EditBox, text);
    };
    typeInto(0, "a ");
    const std::string typed = window->GetDisplay(0)->GetRecord()->FindTag(500, 0)->GetRawData();
    typeInto(1, "b ");
    EXPECT_EQ(window->GetCommandStack().GetCount(), 2);
    // Only the closed display's command goes; the one made on the first record stays, so the count
    // falls from 2 to 1.
    window->CloseDisplay(window->GetDisplay(1), false);
    EXPECT_EQ(window->GetCommandStack().GetCount(), 1);
    // A type change is no command: the record's typing can no longer be undone.
    window->TypeComboBox->SetItemIndex(1);
    window->TypeComboBoxChange();
    EXPECT_EQ(window->GetCommandStack().GetCount(), 0);
    // With the stack emptied this must leave the typed text alone, where a stale command would
    // have put the old row back.
    window->UndoMenuItemClick();
    EXPECT_EQ(window->GetCurrentRecord()->FindTag(500, 0)->GetRawData(), typed);
}

TEST_F(EditorCommandsTest, BatchDeletion) {
    // Each answer stands for one expected dialog. In the denied case the only dialog is the
    // refusal, answered with OK, and nothing is deleted although just one of the three tags is
    // denied. A deniedTag of 0 denies nothing.
    struct Case {
        const char* name;
        std::vector<int> selected;  // none: the current row (245)
        bool warnings;
        std::vector<ui::TModalResult> answers;
        int deniedTag;
        std::string message;
        std::vector<std::string> tagsAfter;
    } cases[] = {
        {"one row, Yes", {}, true, {mrYes}, 0, "Are you sure you want to delete this row?",
         {"007", "008", "500", "650"}},
        {"three rows, Yes", {245, 500, 650}, true, {mrYes}, 0, "Are you sure you want to delete these rows?",
         {"007", "008"}},
        {"three rows, No", {245, 500, 650}, true, {mrNo}, 0, "Are you sure you want to delete these rows?",
         {"007", "008", "245", "500", "650"}},
        {"a denied tag among them", {245, 500, 650}, true, {mrOk}, 650,
         "Sorry, the current user does not have permission to delete tags with this number",
         {"007", "008", "245", "500", "650"}},
        {"warnings off", {245, 500}, false, {}, 0, "", {"007", "008", "650"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCatalogingRegistryInterface().SetShowDeleteWarnings(c.warnings);
        TEditorWindow* window = Open(MakeBook());
        auto applier = std::make_shared<TDenyingApplier>();
        if (c.deniedTag) applier->DeleteDenied.insert(c.deniedTag);
        window->SetTagPermissionApplier(applier);
        TMARCDisplay* display = window->GetCurrentDisplay();
        window->EditPart(ekFieldData, display->RowAt(RowOf(window, 245)));
        // With no row selected, the deletion falls back to the row being edited, the 245 opened
        // above.
        for (int tag : c.selected) display->RowAt(RowOf(window, tag))->SetSelected(true);
        const std::vector<std::string> before = Tags(window);
        // The count of messages is compared below, so those of the previous case must not be
        // included.
        Responder().ClearMessages();
        for (ui::TModalResult answer : c.answers) Responder().ExpectMessage(answer, c.message);
        window->DeleteTagOrFieldMenuItemClick();
        EXPECT_EQ(Tags(window), c.tagsAfter);
        // Catches a dialog too many or too few: none with warnings off, and no confirmation on top
        // of a refusal.
        EXPECT_EQ(Responder().Messages().size(), c.answers.size());
        // Also run for the cases that deleted nothing, where the undo has to leave the rows as
        // they are.
        window->UndoMenuItemClick();
        EXPECT_EQ(Tags(window), before);
        window->CloseDisplay(display, true);
    }
}

TEST_F(EditorCommandsTest, UndoOfABatchDeletionPutsTheRowsBackAtTheirPlaces) {
    TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplay* display = window->GetCurrentDisplay();
    window->EditPart(ekIndicator1, display->RowAt(RowOf(window, 245)));
    // The two rows are not neighbours: the 500 between them stays, so each row must go back to its
    // own index and not as one block.
    display->RowAt(RowOf(window, 245))->SetSelected(true);
    display->RowAt(RowOf(window, 650))->SetSelected(true);
    window->DeleteTagOrFieldMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "500"}));
    window->UndoMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "500", "650"}));
    EXPECT_EQ(window->GetCurrentRecord()->FindTag(650, 0)->GetSubfield('a', 0), "Libraries");
    // Putting the rows back counts as a change to the record, so it must not be marked as saved.
    EXPECT_FALSE(window->GetCurrentRecord()->GetSavedToFile());
    // The row at the last remembered place is current.
    EXPECT_EQ(window->GetCurrentDisplay()->IndexOfRow(window->GetCurrentRow()), 3);
}

// The rows an undo brings back keep the heights measured before the
// deletion only while their texts and column are the same.
TEST_F(EditorCommandsTest, RowsBroughtBackByAnUndoLayOutAsRowsMadeAnew) {
    // The width changes between deletion and undo, and the text changes after the undo; either can
    // make a height measured earlier wrong. The first case changes neither, so there the kept
    // heights must simply be right.
    struct Case {
        const char* name;
        int widthAtUndo;
        std::string noteAfterUndo;  // "": the note as it was
    } cases[] = {
        {"same width", 700, ""},
        {"narrower window", 320, ""},
        {"wider window", 1100, ""},
        {"the note shortened after the undo", 700, "A note."},
    };
    std::string words;
    // 30 times 15 characters gives 450, and the note below gets twice that, enough to wrap over
    // several lines so that the row heights depend on the width.
    for (int i = 0; i < 30; ++i) words += "wrapping words ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
        TPartialPtr<TMARCRec> book = MakeBook(words);
        const char d = book->GetSubfieldDelimiter();
        book->FindTag(500, 0)->SetSubfield('a', 0, words + words);
        book->AppendTag("650", " 0", std::string(1, d) + "a " + words);
        TEditorWindow* window = Open(std::move(book));
        TMARCDisplay* display = window->GetCurrentDisplay();
        window->EditPart(ekFieldData, display->RowAt(RowOf(window, 245)));
        // From the 500 to the last row, which takes in the note and both 650 fields.
        for (int i = RowOf(window, 500); i < display->GetRowCount(); ++i) display->RowAt(i)->SetSelected(true);
        window->DeleteTagOrFieldMenuItemClick();
        ASSERT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245"}));
        window->SetBounds(0, 0, c.widthAtUndo, 500);
        window->UndoMenuItemClick();
        ASSERT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "500", "650", "650"}));
        if (!c.noteAfterUndo.empty()) window->GetCurrentRecord()->FindTag(500, 0)->SetSubfield('a', 0, c.noteAfterUndo);
        window->RedrawRows();
        std::vector<int> tops;
        // A row's top follows from the heights of the rows above it, so one wrong height shows in
        // the rows below.
        for (const auto& row : display->GetRows()) tops.push_back(row->Top);
        // Makes the rows anew, so nothing measured earlier is left and the second layout serves as
        // the reference for the first.
        display->Refresh();
        window->RedrawRows();
        std::vector<int> fresh;
        for (const auto& row : display->GetRows()) fresh.push_back(row->Top);
        EXPECT_EQ(tops, fresh);
        window->CloseDisplay(display, true);
    }
}

TEST_F(EditorCommandsTest, AddTagThroughItsDialogAndUndo) {
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplay* display = window->GetCurrentDisplay();
    window->EditPart(ekFieldData, display->RowAt(RowOf(window, 245)));
    // The handler is registered before the menu click, since the dialog opens and closes within
    // that call.
    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddTagDlg&>(form);
        // The dialog starts out with the tag number and indicators of the current row, here the
        // 245.
        EXPECT_EQ(dialog.GetTagNumber(), "245");
        EXPECT_EQ(dialog.GetIndicators(), "10");
        dialog.TagNumberEdit->SetText("650");
        dialog.TagIndicatorsEdit->SetText(" 7");
        dialog.OKBtnClick();
    });
    window->AddTagOrFieldMenuItemClick();
    // Sorted: after the 650 already there.
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "500", "650", "650"}));
    // The indicators set in the dialog show that the current row is the new 650 and not the one
    // that was there.
    EXPECT_EQ(window->GetCurrentRow()->GetTag()->GetIndicators(), " 7");
    EXPECT_EQ(window->GetCurrentPart(), ekFieldData);
    window->UndoMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "500", "650"}));
    // Cancel adds nothing, and its undo changes nothing.
    Responder().ExpectForm("TAddTagDlg", mrCancel);
    window->AddTagOrFieldMenuItemClick();
    // The addition above is already undone, so this undo meets at most the cancelled command,
    // which must not delete a row it never added.
    window->UndoMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "500", "650"}));
}

TEST_F(EditorCommandsTest, AddTagAfterTheCursor) {
    TEditorWindow* window = Open(MakeBook());
    window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(RowOf(window, 245)));
    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddTagDlg&>(form);
        // A sorted 900 would come last, after the 650. Its place right behind the 245 therefore
        // shows that the position chosen in the dialog is followed.
        dialog.TagNumberEdit->SetText("900");
        dialog.SetTagPosition(true);
        dialog.OKBtnClick();
    });
    window->AddTagOrFieldMenuItemClick();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "900", "500", "650"}));
    // The order stays when the rows are made again.
    window->RefreshDisplay();
    EXPECT_EQ(Tags(window), (std::vector<std::string>{"007", "008", "245", "900", "500", "650"}));
}

}  // namespace
}  // namespace halvex::editor_test
