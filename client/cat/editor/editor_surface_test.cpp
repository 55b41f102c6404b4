// The MARC editor's editing surface: moving the edit box between parts and
// rows, the tag-number and special-type checks while typing, the value
// menus, scrolling a growing field into view, the tall-part box and the
// typing runs of the text commands.

#include "client/cat/editor/editor_test_support.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {
namespace {

using namespace ui::vk;
using ui::ssShift;

// Every test here works on a window made by Open. Tests that open several windows in a loop free
// each one themselves at the end of the pass.
class EditorSurfaceTest : public EditorTest {
protected:
    // The record is moved into the window, so a test that needs it later must reach it through the
    // window's current display.
    TEditorWindow* Open(TPartialPtr<TMARCRec> record) {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(std::move(record));
        return window;
    }
    // Counts rows, not fields: in labels mode the second subfield row of a 245 is nth 1. Because
    // of the short circuit, nth goes down only on a row whose number matches. With nth 1 the first
    // 500 compares 1 with 0 and leaves 0, and the second 500 is returned. The result goes straight
    // to RowAt in most tests, so the tag has to be in the record.
    static int RowOf(TEditorWindow* window, int tagNumber, int nth = 0) {
        TMARCDisplay* display = window->GetCurrentDisplay();
        for (int i = 0; i < display->GetRowCount(); ++i) {
            TMARCTag* tag = display->RowAt(i)->GetTag();
            if (tag && tag->GetTagNumber() == tagNumber && nth-- == 0) return i;
        }
        return -1;
    }
    static int CurrentIndex(TEditorWindow* window) {
        return window->GetCurrentDisplay()->IndexOfRow(window->GetCurrentRow());
    }
};

// One key press: where the edit box starts, the key and where the focus must be afterwards. For
// the two combo box targets toPart is not compared, so those cases give ekNone.
struct TMoveCase {
    const char* name;
    int fromTag;
    TElementKind fromPart;
    ui::TKey key;
    ui::TShiftState shift;
    int toTag;  // 0: the record type box, -1: the level box
    TElementKind toPart;
};

TEST_F(EditorSurfaceTest, MovingInTagsMode) {
    const TMoveCase cases[] = {
        {"Tab: tag to first indicator", 245, ekTagCode, Tab, 0, 245, ekIndicator1},
        {"Tab: indicators to data", 245, ekIndicator2, Tab, 0, 245, ekFieldData},
        {"Tab: data to the next row", 245, ekFieldData, Tab, 0, 500, ekTagCode},
        {"Return: like Tab", 245, ekIndicator1, Return, 0, 245, ekIndicator2},
        {"Shift+Tab: to the row above's last part", 245, ekTagCode, Tab, ssShift, 8, ekFieldData},
        {"Tab: 007 tag to its type", 7, ekTagCode, Tab, 0, 7, ekDisplayType},
        {"Tab: 007 type to its data", 7, ekDisplayType, Tab, 0, 7, ekFieldData},
        {"Shift+Tab: 007 data to its type", 7, ekFieldData, Tab, ssShift, 7, ekDisplayType},
        {"Tab: control field tag to data", 8, ekTagCode, Tab, 0, 8, ekFieldData},
        {"Right at the end of the first indicator", 245, ekIndicator1, Right, 0, 245, ekIndicator2},
        {"Left at the start of the data", 245, ekFieldData, Left, 0, 245, ekIndicator2},
        {"Down: same column in the row below", 245, ekFieldData, Down, 0, 500, ekFieldData},
        {"Up: same column in the row above", 500, ekTagCode, Up, 0, 245, ekTagCode},
        {"Tab at the end reaches the type box", 650, ekFieldData, Tab, 0, 0, ekNone},
        {"Shift+Tab at the start reaches the level box", 7, ekTagCode, Tab, ssShift, -1, ekNone},
    };
    // Each case opens a fresh record and window, so no case depends on where the one before it
    // left the edit box.
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorWindow* window = Open(MakeBook());
        // 007 is the first row shown, 650 the last.
        TMARCDisplay* display = window->GetCurrentDisplay();
        // The last two cases leave the grid from its first and last row. If the record's order
        // changed, they would merely move to another row, so the order is asserted first.
        ASSERT_EQ(RowOf(window, 7), 0);
        ASSERT_EQ(RowOf(window, 650), display->GetRowCount() - 1);
        window->EditPart(c.fromPart, display->RowAt(RowOf(window, c.fromTag)));
        // An indicator holds one character. With the caret behind it, at 1, Right has nowhere left
        // to go in the text and must change the part. The Left case uses the caret position that
        // EditPart leaves.
        if (c.key == Right) window->EditBox->SetSelStart(1);
        ui::testing::PressKey(window->EditBox, c.key, c.shift);
        // Leaving the grid is judged by the focused control alone, since the focus is then no
        // longer in the edit box.
        if (c.toTag == 0) {
            EXPECT_EQ(window->GetActiveControl(), window->TypeComboBox);
        } else if (c.toTag == -1) {
            EXPECT_EQ(window->GetActiveControl(), window->BibLevelComboBox);
        } else {
            EXPECT_EQ(CurrentIndex(window), RowOf(window, c.toTag));
            EXPECT_EQ(window->GetCurrentPart(), c.toPart);
            EXPECT_EQ(window->GetActiveControl(), window->EditBox);
            // The box must also have loaded the new part's text. Comparing row and part alone
            // would miss a box that moved but kept its old contents.
            EXPECT_EQ(window->EditBox->GetText(), window->GetCurrentRow()->GetText(c.toPart));
        }
        // The window is taken off the list of open editors while its pointer is still valid, then
        // freed.
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

TEST_F(EditorSurfaceTest, MovingInLabelsMode) {
    // The mode is set before the window opens, and the assertion on GetMode below confirms that
    // the display took it up.
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(true);
    auto record = MakeBook();
    const char d = record->GetSubfieldDelimiter();
    // Two subfields give the field two rows in labels mode. The blanks around "Title" belong to
    // the stored data and do not appear in the edit box.
    record->FindTag(245, 0)->SetData(std::string(1, d) + "a Title " + d + "b subtitle");
    TEditorWindow* window = Open(std::move(record));
    TMARCDisplay* display = window->GetCurrentDisplay();
    ASSERT_EQ(display->GetMode(), TMARCDisplay::dmLabels);
    const int first = RowOf(window, 245);
    ASSERT_EQ(RowOf(window, 245, 1), first + 1);
    // The field's first row: its last part is the subfield's data; Tab goes on
    // to the attached row of subfield b.
    TMARCDisplayRow* row = display->RowAt(first);
    window->EditPart(row->LastElement(), row);
    EXPECT_EQ(window->GetCurrentPart(), ekSubfieldData);
    EXPECT_EQ(window->EditBox->GetText(), "Title");
    ui::testing::PressKey(window->EditBox, Tab);
    EXPECT_EQ(CurrentIndex(window), first + 1);
    EXPECT_EQ(window->EditBox->GetText(), "subtitle");
    // Going back lands on the data of the row above, its last part, and not on its first part.
    ui::testing::PressKey(window->EditBox, Tab, ssShift);
    EXPECT_EQ(CurrentIndex(window), first);
    EXPECT_EQ(window->GetCurrentPart(), ekSubfieldData);
    // A labelled 007 row: its type, then its data.
    TMARCDisplayRow* typed = display->RowAt(RowOf(window, 7));
    // A labelled row starts with the type, where a row in tags mode starts with the tag number.
    // Its data part is ekSubfieldData, even though a 007 has no subfields.
    window->EditPart(typed->FirstElement(), typed);
    EXPECT_EQ(window->GetCurrentPart(), ekDisplayType);
    ui::testing::PressKey(window->EditBox, Tab);
    EXPECT_EQ(window->GetCurrentPart(), ekSubfieldData);
}

// One run of typing over an existing tag number. A case with a message is one in which a digit is
// refused.
struct TTypingCase {
    const char* name;
    bool issn;
    int tag;
    const char* typed;
    const char* box;      // what the edit box holds afterwards
    const char* message;  // nullptr: none
};

// Overtyping 245 with "100" passes through 145 and 105 to 100. A refused digit is taken out of the
// box: "000" goes 045, 005, then the third zero is removed and "00" stays. With "035" in an ISSN
// record the second digit already makes 035 out of 045, so the 3 is removed and "05" is left.
TEST_F(EditorSurfaceTest, TypingTagNumbers) {
    const TTypingCase cases[] = {
        {"overtype replaces digit by digit", false, 245, "100", "100", nullptr},
        {"000 keeps 00", false, 245, "000", "00", "Sorry, zero is not a valid tag number."},
        {"a second 008", false, 245, "008", "00",
         "This tag or label already exists  in a record. It cannot be duplicated."},
        {"035 in an ISSN record", true, 245, "035", "05",
         "That tag or field is restricted and cannot be added by users."},
        {"035 in a MARC 21 record", false, 245, "035", "035", nullptr},
    };
    for (const TTypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ISSN record is the same book, written out as record text and read again under the
        // ISSN format's syntax identifier, so the two 035 cases differ in format and not in
        // content.
        auto record = c.issn ? TMARCRecFactory::CreateRecord(BuildRecordText(*MakeBook(), false),
                                                             Globals().GetRecordSyntaxOid(kFormatMARC21ISSN))
                             : MakeBook();
        TEditorWindow* window = Open(std::move(record));
        TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, c.tag));
        window->EditPart(ekTagCode, row);
        EXPECT_TRUE(window->GetOvertype());
        // The answer has to be arranged before the typing, because the message comes up while the
        // key is being handled.
        if (c.message) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, c.message);
        ui::testing::Type(window->EditBox, c.typed);
        Responder().VerifyAndClear();
        EXPECT_EQ(window->EditBox->GetText(), c.box);
        // The row is compared only for accepted numbers. After a refusal the box holds an
        // incomplete number, and that is checked on the box alone.
        if (!c.message) { EXPECT_EQ(row->GetText(ekTagCode), c.box); }
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

TEST_F(EditorSurfaceTest, TabLeavesATagNumberOnlyWhenItMayBeAdded) {
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 8));
    // The row's own 008 is no second one.
    window->EditPart(ekTagCode, row);
    // The check for a second 008 must leave out the row being edited. Otherwise Tab could not
    // leave an unchanged 008.
    ui::testing::PressKey(window->EditBox, Tab);
    EXPECT_EQ(window->GetCurrentPart(), ekFieldData);
    // A tag number of two digits is padded: "00" reads "000".
    TMARCDisplayRow* note = window->GetCurrentDisplay()->RowAt(RowOf(window, 500));
    window->EditPart(ekTagCode, note);
    // SetText stands in for two typed digits, so the number is first judged when Tab tries to
    // leave the part. After the refusal both the row and the part must be unchanged.
    window->EditBox->SetText("00");
    Responder().ExpectMessage(ui::mrOk, "Sorry, zero is not a valid tag number.");
    ui::testing::PressKey(window->EditBox, Tab);
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetCurrentRow(), note);
    EXPECT_EQ(window->GetCurrentPart(), ekTagCode);
}

TEST_F(EditorSurfaceTest, SpecialTypeOfA007) {
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 7));
    auto* tag = dynamic_cast<TRawTypeDisplayedTag*>(row->GetTag());
    ASSERT_NE(tag, nullptr);
    // The type starts from a known value, so the refused "b" can be told from a type that was
    // never changed.
    tag->SetDisplayType('c');
    window->EditPart(ekDisplayType, row);
    EXPECT_EQ(window->EditBox->GetPopupMenu(), window->FF007PopupMenu);
    // With the old code selected, the typed letter replaces it and the box holds just the new one
    // when it is checked.
    window->EditBox->SelectAll();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Invalid special type. Click a right mouse button and choose from valid special types.");
    ui::testing::Type(window->EditBox, "b");
    Responder().VerifyAndClear();
    EXPECT_EQ(tag->GetDisplayType(), 'c');
    EXPECT_EQ(window->FF007PopupMenu->GetItems()->GetCount(), 15);
    // The choice is arranged before the menu opens. Of the chosen entry "(v) Video" only the code
    // between the brackets reaches the box and the tag.
    Responder().ExpectPopup("(v) Video");
    ui::testing::OpenPopup(window->EditBox);
    Responder().VerifyAndClear();
    EXPECT_EQ(window->EditBox->GetText(), "v");
    EXPECT_EQ(tag->GetDisplayType(), 'v');
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
}

TEST_F(EditorSurfaceTest, ThePatronAndCommunity007Menus) {
    // The record type is the leader's character 6, counted from 0: q, P and z in these three. The
    // menu follows it, with one entry for q and P and none for z.
    struct {
        const char* leader;
        int items;
    } cases[] = {{"00000nqm a2200000 a 4500", 1}, {"00000nPm a2200000 a 4500", 1}, {"00000nzm a2200000 a 4500", 0}};
    for (const auto& c : cases) {
        auto record = MakeBook();
        // The leader is set before the record is shown, so the menu counted below was built for
        // this type.
        record->SetLeader(c.leader);
        TEditorWindow* window = Open(std::move(record));
        EXPECT_EQ(window->FF007PopupMenu->GetItems()->GetCount(), c.items) << c.leader;
        RemoveOpenEditor(window);
        ui::TComponent::Free(window);
    }
}

// Adds the notes to a book that already has a 500 of its own, so the first added note is the
// second 500. The record is marked as saved last, after the fields have been added.
TPartialPtr<TMARCRec> ManyNotes(int count, const std::string& text) {
    auto record = MakeBook();
    const char d = record->GetSubfieldDelimiter();
    for (int i = 0; i < count; ++i) record->AppendTag("500", "  ", std::string(1, d) + "a " + text);
    record->SetSavedToFile(true);
    record->SetSavedToDatabase(true);
    return record;
}

TEST_F(EditorSurfaceTest, AGrowingFieldStaysInView) {
    TEditorWindow* window = Open(ManyNotes(60, "Note"));
    TMARCDisplay* display = window->GetCurrentDisplay();
    window->EditPart(ekFieldData, display->RowAt(0));
    // Which rows are visible is known only after a layout, so one is made before VisibleRow is
    // asked.
    window->LayoutRows();
    // The last wholly shown row.
    TMARCDisplayRow* last = nullptr;
    // VisibleRow counts from 1 and gives null past the last visible row, so the loop ends holding
    // that row.
    for (int n = 1; display->VisibleRow(n); ++n) last = display->VisibleRow(n);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(window->VertScrollBar->GetVisible());
    window->EditPart(ekFieldData, last);
    const int before = window->GetScrollPosition();
    // Editing the last visible row must not scroll by itself. Any scrolling seen later then comes
    // from the growth of the field.
    ASSERT_EQ(before, 0);

    // The caret goes to the end so the text is appended. Twelve times 21 characters add 252,
    // enough to wrap the field onto further lines below the visible area.
    window->EditBox->SetSelStart(static_cast<int>(window->EditBox->GetText().size()));
    for (int i = 0; i < 12; ++i) ui::testing::Type(window->EditBox, " more words that wrap");
    window->LayoutRows();
    EXPECT_GT(window->GetScrollPosition(), before);
    EXPECT_TRUE(last->Visible);
    const ui::TRect box = window->EditBox->GetBoundsRect();
    // Scrolling alone is not enough: the lower edge of the edit box must also end up inside the
    // record area.
    EXPECT_LE(box.Bottom, window->GetRecordArea().Bottom);
}

TEST_F(EditorSurfaceTest, ATallPartEditsInABoxOf102Pixels) {
    std::string longText;
    // The phrase has 30 characters, so 120 of them make 3600, above the 3000 asserted below.
    for (int i = 0; i < 120; ++i) longText += "words of a long contents note ";
    TEditorWindow* window = Open(ManyNotes(1, longText));
    TMARCDisplay* display = window->GetCurrentDisplay();
    TMARCDisplayRow* row = display->RowAt(RowOf(window, 500, 1));
    ASSERT_GT(row->GetText(ekFieldData).size(), 3000u);
    window->EditPart(ekFieldData, row);
    EXPECT_EQ(window->EditBox->GetHeight(), 102);
    TMARCDisplayRow* short500 = display->RowAt(RowOf(window, 500));
    // Moving to a short field must shrink the box again, so the height of 102 does not carry over
    // from the tall part.
    window->EditPart(ekFieldData, short500);
    EXPECT_LT(window->EditBox->GetHeight(), 102);
}

// Text commands that record what they were made for and undone.
struct TCommandLog {
    std::vector<std::string> Made;
    std::vector<std::string> Undone;
};

// The command refers to the log and does not copy it, so Execute and Undo may run only while the
// test's log exists.
class TLoggedCommand : public ITextCommand {
public:
    TLoggedCommand(TCommandLog& log, std::string what) : log_(log), what_(std::move(what)) {}
    void Execute() override { log_.Made.push_back(what_); }
    void Undo() override { log_.Undone.push_back(what_); }

private:
    TCommandLog& log_;
    std::string what_;
};

TEST_F(EditorSurfaceTest, TypingRunsBelongToTheirDisplayAndRow) {
    TCommandLog log;
    // Only the typing command is logged. For other kinds the factory gives no command, so they
    // cannot add entries.
    SetTextCommandFactory([&log](TEditorWindow& window, TTextCommandKind kind) -> std::unique_ptr<ITextCommand> {
        if (kind != TTextCommandKind::tcUpdate) return nullptr;
        // Names the place as tab and row index, so "0:2" is the third row of the first record.
        const std::string what = std::to_string(window.TabSet->GetTabIndex()) + ":" +
                                 std::to_string(window.GetCurrentDisplay()->IndexOfRow(window.GetCurrentRow()));
        return std::make_unique<TLoggedCommand>(log, what);
    });
    TEditorWindow* window = NewWindow();
    window->ShowRecord(MakeBook());
    // The second record gets a tab of its own beside the first, which gives two displays that
    // share row indexes.
    window->ShowRecord(MakeBook());
    window->SelectDisplay(0);
    window->UndoMenuItemClick();  // nothing to undo
    // Calls EditPart anew for each piece of text, so a run must survive the edit box being placed
    // on the same part again.
    auto typeInto = [&](int display, int row, const std::string& text) {
        window->SelectDisplay(display);
        window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(row));
        ui::testing::Type(window->EditBox, text);
    };
    typeInto(0, 2, "ab");
    typeInto(0, 2, "c");  // the same run
    typeInto(1, 2, "d");  // same row index, other record: a run of its own
    typeInto(0, 3, "e");
    // Four calls make three commands: "ab" and "c" share one. Row 2 of the other record starts a
    // new one although the index is the same.
    EXPECT_EQ(log.Made, (std::vector<std::string>{"0:2", "1:2", "0:3"}));
    window->UndoMenuItemClick();
    window->UndoMenuItemClick();
    // Undo goes back over both displays in the order of typing. The second step belongs to record
    // 1, although record 0 was the one last typed in.
    EXPECT_EQ(log.Undone, (std::vector<std::string>{"0:3", "1:2"}));
    // Undo closed the run: typing again is a new step.
    typeInto(0, 3, "f");
    // Had the run for row 3 stayed open, "f" would have joined it and the count would still be 3.
    EXPECT_EQ(log.Made.size(), 4u);
}

TEST_F(EditorSurfaceTest, ClipboardCutAndPasteWorkOnTheBox) {
    TEditorWindow* window = Open(MakeBook());
    window->EditPart(ekFieldData, window->GetCurrentDisplay()->RowAt(RowOf(window, 500)));
    const std::string text = window->EditBox->GetText();
    window->EditBox->SelectAll();
    window->CutClick();
    EXPECT_EQ(window->EditBox->GetText(), "");
    EXPECT_EQ(ui::GetClipboardText(), text);
    window->PasteClick();
    EXPECT_EQ(window->EditBox->GetText(), text);
    // Pasting must reach the row as typing does, and not just the text shown in the box.
    EXPECT_EQ(window->GetCurrentRow()->GetText(ekFieldData), text);
}

TEST_F(EditorSurfaceTest, ReadOnlyPartsTakeNoTyping) {
    TEditorWindow* window = Open(MakeBook());
    TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 8));
    window->EditPart(ekFieldData, row);
    const std::string before = row->GetText(ekFieldData);
    EXPECT_TRUE(window->EditBox->GetReadOnly());
    ui::testing::Type(window->EditBox, "zz");
    // The row's text is what counts here: keys sent to the read-only box must not get through to
    // the field.
    EXPECT_EQ(row->GetText(ekFieldData), before);
}

TEST_F(EditorSurfaceTest, AClickEditsThePartUnderTheMouse) {
    TEditorWindow* window = Open(MakeBook());
    // GetElementRect gives usable coordinates only once the rows have been laid out. The click
    // then goes to the middle of the part, away from its borders.
    window->LayoutRows();
    TMARCDisplayRow* row = window->GetCurrentDisplay()->RowAt(RowOf(window, 650));
    const ui::TRect r = row->GetElementRect(ekIndicator2);
    window->EditorMouseDown(ui::TMouseButton::mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(window->GetCurrentRow(), row);
    EXPECT_EQ(window->GetCurrentPart(), ekIndicator2);
    EXPECT_EQ(window->EditBox->GetText(), "0");
    // The 008's own number is no second 008.
    TMARCDisplayRow* fixed = window->GetCurrentDisplay()->RowAt(RowOf(window, 8));
    const ui::TRect t = fixed->GetElementRect(ekTagCode);
    window->EditorMouseDown(ui::TMouseButton::mbLeft, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
    // Clicking the number must start editing without running into the duplicate check, so no
    // message may have appeared.
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(window->GetCurrentRow(), fixed);
    EXPECT_EQ(window->GetCurrentPart(), ekTagCode);
}

}  // namespace
}  // namespace halvex::editor_test
