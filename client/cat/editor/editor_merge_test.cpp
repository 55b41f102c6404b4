// Merging the edited record with a workform (the default one or the user's
// choice), and the card screen preview of the record being edited.

#include <filesystem>

#include "client/cat/card_preview_form.h"
#include "client/cat/cat_test_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/record_files.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

// Each test opens its own book, fires the window's menu handler directly or through its menu item,
// and checks the edited record. The base fixture supplies the window, the folder under Dir() and
// the dialog responder.
class EditorMergeTest : public EditorTest {
protected:
    void TearDown() override {
        // The chooser is global and may hold a lambda that refers to a test's locals, so it is
        // dropped here, before the base fixture tears down.
        SetFileChooser(nullptr);
        EditorTest::TearDown();
    }
    // A workform with a note and a second subject heading.
    std::string Workform(const std::string& name) {
        auto form = MakePartial<TMARCRec>();
        form->SetLeader("00000nam a2200000 a 4500");
        // The delimiter is asked of the record itself, so the field data splits into subfields the
        // way that record expects.
        const std::string d(1, form->GetSubfieldDelimiter());
        // The book already has a 500 field, so this one shows what the merge does when a tag is
        // present on both sides.
        form->AppendTag("500", "  ", d + "a Workform note.");
        form->AppendTag("590", "  ", d + "a Local note.");
        form->SetIsWorkform(true);
        // The folder has to exist before the file is written; a second call with the same folder
        // does no harm. Being a subfolder of Dir(), it also lets a test tell the chosen file's
        // folder from the starting one.
        std::filesystem::create_directories(Dir() + "/forms");
        return WriteRecordFile("forms/" + name, *form);
    }
    // Tries occurrence 0, 1, 2 and so on of the tag until FindTag returns null, so a repeated
    // field matches wherever it stands. Only the first $a of each is compared, and the text must
    // match exactly.
    static bool HasNote(TMARCRec& record, int tag, const std::string& text) {
        for (int i = 0; const TMARCTag* field = record.FindTag(tag, i); ++i)
            if (field->GetSubfield('a', 0) == text) return true;
        return false;
    }
};

TEST_F(EditorMergeTest, TheDefaultWorkformsFieldsGoIntoTheRecord) {
    TCatalogingRegistryInterface().SetMARCEditorDefaultWorkform(Workform("merge.wfm"));
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook(), false);
    // Taken before the merge and read after it, so the checks below also rely on the merge
    // changing this record in place.
    TMARCRec* record = window->GetCurrentRecord();
    window->MergeRecordMenuItemClick();
    EXPECT_TRUE(HasNote(*record, 590, "Local note."));
    // The record's own note keeps its text; the workform's comes beside it.
    EXPECT_TRUE(HasNote(*record, 500, "A note."));
    EXPECT_TRUE(HasNote(*record, 500, "Workform note."));
    // The display shows the merged fields.
    bool shown = false;
    // A row may have no tag, hence the null check before its number is read.
    for (const auto& row : window->GetCurrentDisplay()->GetRows())
        shown = shown || (row->GetTag() && row->GetTag()->GetTagNumber() == 590);
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
}

TEST_F(EditorMergeTest, AMissingDefaultWorkformMergesNothing) {
    // Nothing is written under this name, so the setting is filled in but its file is absent.
    TCatalogingRegistryInterface().SetMARCEditorDefaultWorkform(Dir() + "/gone.wfm");
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook(), false);
    // Counted before the merge, as the book's own number of fields is the yardstick afterwards.
    const int fields = window->GetCurrentRecord()->GetTagCount();
    // The answer must be queued before the click, because the message box opens inside it.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "The default workform specified in Cataloging Options does not exist.");
    window->MergeRecordMenuItemClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetCurrentRecord()->GetTagCount(), fields);
}

TEST_F(EditorMergeTest, WithoutADefaultTheChosenWorkformIsMergedAndItsFolderRemembered) {
    const std::string path = Workform("chosen.wfm");
    TFileChoice asked;
    // Stands in for the file dialog: it keeps the request for the checks below and answers with
    // one path.
    SetFileChooser([&](const TFileChoice& choice) {
        asked = choice;
        return std::vector<std::string>{path};
    });
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook(), false);
    window->MergeRecordMenuItemClick();
    EXPECT_EQ(asked.DefaultExt, "*.wfm");
    EXPECT_EQ(asked.Filter, "User Workforms (*.wfm)|*.WFM|All Files (*.*)|*.*|");
    EXPECT_TRUE(HasNote(*window->GetCurrentRecord(), 590, "Local note."));
    // The folder is the chosen path without its file name: ".../forms/chosen.wfm" leaves
    // ".../forms".
    EXPECT_EQ(CatSys().CurrentFolder, Dir() + "/forms");

    // Cancelled: nothing changes.
    SetFileChooser([](const TFileChoice&) { return std::vector<std::string>{}; });
    // Counted after the first merge, so the workform's fields are already included and only a
    // second merge could change the number.
    const int fields = window->GetCurrentRecord()->GetTagCount();
    window->MergeRecordMenuItemClick();
    EXPECT_EQ(window->GetCurrentRecord()->GetTagCount(), fields);
}

TEST_F(EditorMergeTest, TheCardPreviewShowsTheRecordBeingEdited) {
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook("Previewed title"), false);
    bool shown = false;
    // The callback runs while the preview is open, so the form is inspected there and the result
    // carried out in "shown". If the callback never runs, "shown" stays false and the last check
    // fails.
    Responder().ExpectForm("TCardPreviewForm", [&](ui::TForm& form) {
        auto& preview = dynamic_cast<TCardPreviewForm&>(form);
        ASSERT_NE(preview.GetRecordCopy(), nullptr);
        const TMARCTag* title = preview.GetRecordCopy()->FindTag(245, 0);
        shown = title && title->GetSubfield('a', 0) == "Previewed title";
        // Setting a modal result ends the preview, which lets the click below return.
        form.SetModalResult(ui::mrOk);
    });
    window->CardScreenPreviewMenuItemClick();
    Responder().VerifyAndClear();
    EXPECT_TRUE(shown);
}

TEST_F(EditorMergeTest, RememberingForAThankYouLetterHandsTheRecordToTheSecretary) {
    cat_test::TRecordingThankYou thankYou;
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    TEditorWindow* window = NewWindow();
    window->OpenRecord(MakeBook("A gift"), false);
    ui::TMenuItem* item = window->MARCEditorMainMenu->FindItemByName("RememberForThankYouLetterMenuItem");
    ASSERT_NE(item, nullptr);
    // The item is enabled even with no connection; it is the click that then has no effect.
    EXPECT_TRUE(item->GetEnabled());
    // No connection: no secretary.
    item->Click();
    EXPECT_TRUE(thankYou.calls.empty());
    cat_test::AddCurrentConnection(handler);
    item->Click();
    // The handler is a local of this test, so the global pointer to it is cleared before it goes
    // out of scope.
    SetConnectionHandler(nullptr);
    // Exactly one entry, from the second click, carrying the book's title.
    EXPECT_EQ(thankYou.calls, std::vector<std::string>{"add A gift"});
    EXPECT_EQ(thankYou.connections.size(), 1u);
}

}  // namespace
}  // namespace halvex::editor_test
