// The MARC editor's tag commands on a real X server (run under xvfb-run):
// screenshots of "Add Tag", "Add Field" and "Paste Tag", and the main paths
// by real keys: adding a tag and a field, copying and pasting a tag with the
// placement question, deleting a row (its command following the row the keys
// reach) and taking it back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <fstream>
#include <string>

#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/editor_xvfb_support.h"
#include "client/cat/editor_list.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace tp = testing_parameters;
using ui::testing::TKeyScript;

// Fixture for the tag tests. Copied tags live in a singleton outside any window, so it is reset
// before and after each test; otherwise a tag copied in one test would still be there to paste in
// the next.
class TRealTagsTest : public editor_test::TRealEditorTest {
protected:
    TRealTagsTest() : TRealEditorTest("editor-tags") {}
    void SetUp() override {
        TRealEditorTest::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be looked for here before
        // going on.
        if (IsSkipped()) return;
        SetCustomerDatabaseFlagSource([] { return false; });
        TStoredRowManager::Instance().Reset();
    }
    void TearDown() override {
        // gtest calls TearDown after a skipped SetUp too, so these calls also run when the lines
        // after the skip check above did not.
        TRealEditorTest::TearDown();
        TStoredRowManager::Instance().Reset();
        SetCustomerDatabaseFlagSource(nullptr);
    }

    // With these two parameters alt+e s opens the Paste Tag dialog instead of pasting at once. The
    // paste test counts on 128 being 0: "after the cursor" is then the offered choice, one Up away
    // from the sorted place.
    void AskForPlacement() { parameters_.General({tp::Flat(128, 0), tp::Flat(129, 1)}); }
    // Call this before Open: a window picks tags or labels as its record is shown, so one opened
    // earlier stays in tags mode. The order of the lines matters, because the Add Field test
    // counts its Down keys by it.
    void UseLabels() {
        const std::string file = folders_->DataFolder() + "/Catalog/labels.txt";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the settings name it.
        std::ofstream(file) << "LANGUAGE$Default$0\n"
                               "LABEL$Bib$0$Title$245$a$NR\n"
                               "LABEL$Bib$0$Remainder of title$245$b$NR\n"
                               "LABEL$Bib$0$Note$500$a$NR\n"
                               "LABEL$Bib$0$Topical term$650$a$NR\n"
                               "LABEL$Bib$0$General subdivision$650$x$R\n";
        TCatalogingRegistryInterface settings;
        settings.SetLabelSourceFile(file);
        settings.SetMARCEditorUseLabelsMode(true);
    }

    // The tests count Up and Down keys over these five tags: two Ups from the 500 reach the 100,
    // three reach the 008. The 650 has one subfield x, which the Add Field test raises to two.
    static TPartialPtr<TMARCRec> Record() {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nam a2200000 a 4500");
        // A string rather than a char, so that d + "a ..." joins text instead of moving a pointer.
        const std::string d(1, record->GetSubfieldDelimiter());
        record->AppendTag("008", "", "950101s1995    nyu           000 0 eng d");
        record->AppendTag("100", "1 ", d + "a Sandburg, Carl, " + d + "d 1878-1967.");
        record->AppendTag("245", "10", d + "a Chicago poems " + d + "b and other verse");
        record->AppendTag("500", "  ", d + "a Poems written between 1910 and 1916.");
        record->AppendTag("650", " 0", d + "a American poetry " + d + "x History");
        return record;
    }
    static TEditorWindow* Open() { return OpenWindow(Record()); }
    // Rows are compared by their tag object, not its code. A tag spread over several rows is
    // listed once, while two neighbouring 650 tags give "650 650".
    static std::string Tags(TEditorWindow* window) {
        std::string tags;
        TMARCTag* previous = nullptr;
        for (const auto& row : window->GetCurrentDisplay()->GetRows()) {
            if (!row->GetTag() || row->GetTag() == previous) continue;
            previous = row->GetTag();
            tags += (tags.empty() ? "" : " ") + row->GetTag()->GetTagCode();
        }
        return tags;
    }
};

class EditorTagDialogScreenshot : public TRealTagsTest {};

// The 650 is copied first so that Paste Tag has something to offer. Escape leaves every dialog, so
// the record stays as it was opened.
TEST_F(EditorTagDialogScreenshot, AddTagAddFieldAndPasteTag) {
    AskForPlacement();
    TEditorWindow* window = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 650));
    window->CopyTagOrFieldMenuItemClick();
    window->EditPart(ekFieldData, RowOf(window, 100));
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+e a")
        .WaitForWindow("Add Tag")
        .Pause(300)
        .Do([] { SaveFront("add_tag_dialog.png"); })
        .Keys("Escape")
        .WaitForWindow("MARC Editor")
        .Keys("alt+e s")
        .WaitForWindow("Paste Tag")
        .Pause(300)
        .Do([] { SaveFront("paste_tag_dialog.png"); })
        .Keys("Escape")
        .WaitForWindow("MARC Editor");
    script.Start();
    script.Finish();
    // The labels mode's dialog over a second window.
    UseLabels();
    // Opened after UseLabels, this window shows labels, and so alt+e a brings up Add Field instead
    // of Add Tag.
    TEditorWindow* labels = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*labels));
    labels->EditPart(ekSubfieldData, RowOf(labels, 650));
    TKeyScript second;
    second.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+e a")
        .WaitForWindow("Add Field")
        .Pause(300)
        .Do([] { SaveFront("add_field_dialog.png"); })
        .Keys("Escape")
        .WaitForWindow("MARC Editor");
    second.Start();
    second.Finish();
}

class EditorTagKeyboard : public TRealTagsTest {};

// The new 650 lands after the old one, whose indicators are " 0". Finding " 7" on the second 650
// proves that ctrl+a and the typing replaced what the dialog had offered.
TEST_F(EditorTagKeyboard, AddTagFromTheTagNumber) {
    TEditorWindow* window = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 245));
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+e a")
        .WaitForWindow("Add Tag")
        .ExpectFocus("TagNumberEdit")
        .Type("650")
        .Keys("Tab")
        .ExpectFocus("TagIndicatorsEdit")
        .Keys("ctrl+a")
        .Type(" 7")
        .Keys("Return")
        .WaitForWindow("MARC Editor")
        .WaitFor("the new 650", [&] { return Tags(window) == "008 100 245 500 650 650"; })
        .WaitFor("its data edited", [&] {
            // The step before has already waited for two 650 tags, so the second one exists when
            // this condition reads its indicators.
            return window->GetCurrentPart() == ekFieldData && window->GetCurrentRow() == RowOf(window, 650, 1) &&
                   RowOf(window, 650, 1)->GetTag()->GetIndicators() == " 7";
        });
    script.Start();
    script.Finish();
}

TEST_F(EditorTagKeyboard, AddFieldFromItsLabelList) {
    UseLabels();
    TEditorWindow* window = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekSubfieldData, RowOf(window, 650));
    // Held across the dialog because the new subfield goes into this same tag. The count of x then
    // rises from 1 to 2; a separate new 650 would leave it at 1.
    TMARCTag* field = RowOf(window, 650)->GetTag();
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+e a")
        .WaitForWindow("Add Field")
        .ExpectFocus("FieldLabelListBox")
        // Title, Remainder of title, Note, Topical term, General subdivision.
        .Keys("Down Down Down Down")
        .Keys("Tab")
        .Keys("Return")
        .WaitForWindow("MARC Editor")
        .WaitFor("a second subdivision in the 650", [&] { return field->CountSubfields('x') == 2; })
        .ExpectFocus("EditBox");
    script.Start();
    script.Finish();
}

// The final order tells the two places apart: pasted after the 100 the record would read "008 100
// 500 245 500 650", in sorted place it reads "008 100 245 500 500 650".
TEST_F(EditorTagKeyboard, CopyAndPasteATagChoosingItsPlace) {
    AskForPlacement();
    TEditorWindow* window = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 500));
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        .Keys("alt+e y")
        .WaitFor("the 500 stored", [] { return TStoredRowManager::Instance().GetStoredRows().size() == 1; })
        // Up to the 100: the note is pasted elsewhere than its sorted place.
        .Keys("Up Up")
        .WaitFor("the 100", [&] { return window->GetCurrentRow() == RowOf(window, 100); })
        .Keys("alt+e s")
        .WaitForWindow("Paste Tag")
        // After the cursor is offered (128 off); Up chooses the sorted place.
        .Keys("Up")
        .Keys("Return")
        .WaitForWindow("MARC Editor")
        .WaitFor("the note in sorted order", [&] { return Tags(window) == "008 100 245 500 500 650"; });
    script.Start();
    script.Finish();
}

// The note is deleted through its menu letter and the Confirm dialog's default button. It is taken
// back with ctrl+z typed in the edit box, so the test also shows that this key undoes a whole tag
// there and not just typed text.
TEST_F(EditorTagKeyboard, DeleteARowAndUndoIt) {
    TEditorWindow* window = Open();
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    window->EditPart(ekFieldData, RowOf(window, 500));
    TKeyScript script;
    script.WaitForWindow("MARC Editor")
        .ExpectFocus("EditBox")
        // The only 008 may not go: Delete Tag follows the row the keys reach.
        .WaitFor("Delete Tag on the note", [&] { return window->DeleteTagMainMenuItem->GetEnabled(); })
        .Keys("Up Up Up")
        .WaitFor("the 008", [&] { return window->GetCurrentRow() == RowOf(window, 8); })
        .WaitFor("no Delete Tag on the 008", [&] { return !window->DeleteTagMainMenuItem->GetEnabled(); })
        .Keys("Down Down Down")
        .WaitFor("the note again", [&] { return window->GetCurrentRow() == RowOf(window, 500); })
        .WaitFor("Delete Tag back", [&] { return window->DeleteTagMainMenuItem->GetEnabled(); })
        .Keys("alt+e d")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitForWindow("MARC Editor")
        .WaitFor("the note deleted", [&] { return Tags(window) == "008 100 245 650"; })
        .Keys("ctrl+z")
        .WaitFor("the note back", [&] { return Tags(window) == "008 100 245 500 650"; })
        .ExpectFocus("EditBox");
    script.Start();
    script.Finish();
}

}  // namespace
}  // namespace halvex
