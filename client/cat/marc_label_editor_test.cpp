/*
 * Drives the label editor, its language dialog and the command that opens them, and compares three
 * places: the controls, the label set in memory and the label file on disk. A test first copies a
 * label file and names it in the settings, because the editor takes its path from there when it is
 * created. Most tests call the handlers directly on a form that is not shown; one sends real
 * typing, clicks and focus moves. Modal forms and message boxes are answered by expectations that
 * have to be queued before the call that opens them. What was saved is checked by loading the file
 * into a fresh label set or by comparing its bytes.
 */
#include "client/cat/marc_label_editor.h"


#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "client/cat/marc_label_language_editor.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using namespace ui;
namespace fs = std::filesystem;

// Expected at the save that has to leave the record form, not at the moment the extra language is
// added.
const std::string kConverting =
    "The label file is being converted from a .rec format to a .txt format.  This file will be used as your label "
    "file from now on.  The new format supports larger amounts of label data.";
// Expected inside the language dialog each time a test adds a language there, so it has to be
// queued before the dialog opens.
const std::string kAddOne =
    "Ovel recommends that the label file be saved after adding each new language.  Saving in this manner will "
    "minimize the processing time to save the label file. Save your changes and continue working by clicking the "
    "Apply button.";

// Binary mode keeps line ends as they are, so two results can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A plain vector lets one expectation compare texts, order and count together, and print both
// lists when they differ.
std::vector<std::string> Entries(TStrings& strings) {
    std::vector<std::string> entries;
    for (int i = 0; i < strings.GetCount(); ++i) entries.push_back(strings[i]);
    return entries;
}

using Lines = std::vector<std::string>;

// A settings store, a data folder and a language table of the test's own,
// with a copy of a label file fixture named by the settings.
class LabelEditorTest : public testing::TUiTest {
protected:
    // The test framework builds a new fixture object for each test, so settings, folders and
    // language table start afresh and are set up before the test body runs.
    testing_support::TLanguageFixture fixture;

    // Copies the fixture into a folder of its own and names it in the settings.
    std::string Use(const std::string& name) {
        // The label files get a folder beside the language folder, so files a save writes there do
        // not mix with the language table.
        const fs::path folder = fs::path(fixture.Folder()).parent_path() / "labels";
        fs::create_directories(folder);
        const fs::path target = folder / name;
        // Overwriting matters in tests that call this in a loop: it puts the fixture's content
        // back after a save. Without the option the second copy would throw because the target
        // exists.
        fs::copy_file(fs::path(HALVEX_SOURCE_DIR) / "client/cat/testdata" / name, target,
                      fs::copy_options::overwrite_existing);
        // This has to come before the form is created, as the editor is given no path of its own.
        TCatalogingRegistryInterface().SetLabelSourceFile(target.string());
        return target.string();
    }
    std::string Folder() const { return (fs::path(fixture.Folder()).parent_path() / "labels").string(); }

    // The application is the owner, but the tests free each form themselves. Freeing without
    // Apply, OK or a save on closing drops the edits, so the next form opened reads the file as it
    // was.
    static TMARCLabelEditor* Open() { return Create<TMARCLabelEditor>(&Application()); }

    // The handler is run by hand after the index is set, standing in for the user's click. The
    // assertion leaves only this helper, so the calling test runs on after a missing label. A
    // search by text cannot tell equal entries apart; a test with two equal labels sets the index
    // itself.
    static void Select(TMARCLabelEditor* form, const std::string& label) {
        const int index = form->LabelNamesListBox->GetItems().IndexOf(label);
        ASSERT_GE(index, 0) << label;
        form->LabelNamesListBox->SetItemIndex(index);
        form->LabelNamesListBoxClick();
    }
    // Index 0 is the default language; the added ones follow it.
    static void ChooseLanguage(TMARCLabelEditor* form, int index) {
        form->LanguageNameComboBox->SetItemIndex(index);
        form->LanguageNameComboBoxChange();
    }
    // This changes only the control. The tests then run the memo's exit handler, which is what
    // takes the lines into the label set.
    static void SetMemo(TMemo* memo, const Lines& lines) {
        memo->GetLines().Clear();
        for (const std::string& line : lines) memo->GetLines().Add(line);
    }
    // Returns only when the language dialog has closed, so the dialog's script and its messages
    // must already be queued.
    static void EditLanguages(TMARCLabelEditor* form) { form->EditLanguageListClick(); }
};

// Both forms of the label file behave the same in the window.
class LabelEditorFormTest : public LabelEditorTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the fixture's file name. Each parameterised test runs once for each file with
// the same expected values, so a change to the labels in one fixture has to be made in the other
// as well.
INSTANTIATE_TEST_SUITE_P(Forms, LabelEditorFormTest, ::testing::Values("labels.txt", "Labels.rec"));

// Walks through opening, choosing labels, switching the format and switching the language, and
// checks at each step which controls are filled and which are shut.
TEST_P(LabelEditorFormTest, ShowsTheLabelsOfTheChosenFormatAndLanguage) {
    const std::string path = Use(GetParam());
    auto* form = Open();
    EXPECT_EQ(form->GetCaption(), "MARC Label Editor - " + path);
    EXPECT_EQ(Entries(form->LanguageNameComboBox->GetItems()), (Lines{"Default", "French (France)"}));
    EXPECT_EQ(form->LanguageNameComboBox->GetItemIndex(), 0);
    // This is the order of the file, with targets 245, 650 and 001: opening does not sort. Other
    // tests count on "Title" being at index 0 and "Subject" at index 1.
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Title", "Subject", "Control Number"}));
    // No label is chosen on opening. The index stays -1 and the edit controls are disabled and
    // take the colour of the form until an entry is clicked.
    EXPECT_EQ(form->GetCurrentLabel(), -1);
    EXPECT_FALSE(form->LabelEdit->GetEnabled());
    EXPECT_FALSE(form->TagNumEdit->GetEnabled());
    EXPECT_FALSE(form->LabelDeleteBtn->GetEnabled());
    EXPECT_FALSE(form->RepeatableCheckBox->GetEnabled());
    EXPECT_EQ(form->LabelEdit->GetColor(), clBtnFace);

    Select(form, "Title");
    EXPECT_EQ(form->LabelEdit->GetText(), "Title");
    EXPECT_EQ(form->LabelEdit->GetColor(), clWindow);
    EXPECT_EQ(form->TagNumEdit->GetText(), "245");
    EXPECT_TRUE(form->SubFieldCharEdit->GetEnabled());
    EXPECT_EQ(form->SubFieldCharEdit->GetText(), "a");
    EXPECT_TRUE(form->RepeatableCheckBox->GetEnabled());
    EXPECT_FALSE(form->RepeatableCheckBox->GetChecked());
    EXPECT_EQ(form->FirstIndicatorNameEdit->GetText(), "Added entry");
    EXPECT_EQ(Entries(form->FirstIndicatorValuesMemo->GetLines()), (Lines{"0 - No", "1 - Yes"}));
    EXPECT_EQ(form->SecondIndicatorNameEdit->GetText(), "Nonfiling");
    EXPECT_EQ(Entries(form->SecondIndicatorValuesMemo->GetLines()), (Lines{"0", "1", "2"}));

    Select(form, "Subject");
    EXPECT_TRUE(form->RepeatableCheckBox->GetChecked());
    // Tag 650 can have indicators although the file describes none, so the boxes are open but
    // empty. For tag 001 below they are shut.
    EXPECT_TRUE(form->FirstIndicatorNameEdit->GetEnabled());
    EXPECT_EQ(form->FirstIndicatorNameEdit->GetText(), "");
    EXPECT_EQ(form->FirstIndicatorValuesMemo->GetLines().GetCount(), 0);

    // A control field has no subfield and no indicators.
    Select(form, "Control Number");
    EXPECT_EQ(form->TagNumEdit->GetText(), "001");
    EXPECT_FALSE(form->SubFieldCharEdit->GetEnabled());
    EXPECT_EQ(form->SubFieldCharEdit->GetColor(), clBtnFace);
    EXPECT_FALSE(form->RepeatableCheckBox->GetEnabled());
    EXPECT_FALSE(form->FirstIndicatorNameEdit->GetEnabled());
    EXPECT_FALSE(form->SecondIndicatorValuesMemo->GetEnabled());
    // Showing labels changes nothing.
    EXPECT_TRUE(form->GetLabels().GetSaved());

    // Setting the index is enough to switch the format here; no handler is called by hand. The
    // position in the group is not the format number: index 1 gives format 1, but index 3 gives
    // format 5.
    form->MARCFormatRadioGroupBox->SetItemIndex(1);   // Authority
    EXPECT_EQ(form->GetLabels().GetCurrentFormat(), 1);
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Heading"}));
    EXPECT_EQ(form->GetCurrentLabel(), -1);
    form->MARCFormatRadioGroupBox->SetItemIndex(3);   // Community is format 5
    EXPECT_EQ(form->GetLabels().GetCurrentFormat(), 5);
    EXPECT_EQ(form->LabelNamesListBox->GetItems().GetCount(), 0);
    form->MARCFormatRadioGroupBox->SetItemIndex(0);

    // Choosing a language sorts the labels by target before they are shown.
    ChooseLanguage(form, 1);
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Numéro de contrôle", "Titre", "Sujet"}));
    Select(form, "Titre");
    EXPECT_EQ(form->TagNumEdit->GetText(), "245");
    EXPECT_EQ(form->FirstIndicatorNameEdit->GetText(), "Vedette");
    EXPECT_EQ(Entries(form->FirstIndicatorValuesMemo->GetLines()), (Lines{"0 - Non", "1 - Oui"}));
    TComponent::Free(form);
}

// Each row types one text into the tag of "Subject", which starts as 650, subfield a, repeatable.
// With "8", leaving pads it to "008", and as this is below 10 the subfield is emptied and the
// label becomes "NR". With "abc" leaving beeps, yet the text stays in the edit and in the label
// set, as every change goes to the set at once; only the check before a save stops it.
TEST_F(LabelEditorTest, TagNumberIsCheckedAtTheControl) {
    struct Case {
        const char* typed;
        bool leave;            // leave the edit afterwards
        const char* shown;
        bool beeps;
        const char* tag;       // the label's target tag afterwards
        const char* subfield;
        const char* repeatable;
    } cases[] = {
        {"24", true, "024", false, "024", "a", "R"},     // padded
        {"8", true, "008", false, "008", "", "NR"},      // below 10: no subfield
        {"6501", false, "650", true, "650", "a", "R"},  // the fourth digit is refused
        {"100", true, "100", false, "100", "a", "R"},
        {"abc", true, "abc", true, "abc", "a", "R"},    // refused on leaving, left to fix
        {"000", true, "000", true, "000", "a", "R"},
        {"", true, "", true, "", "a", "R"},
    };
    Use("labels.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* form = Open();
        Select(form, "Subject");
        // The count runs on from row to row, so only the difference tells what this row caused.
        const int beeps = GetBeepCount();
        form->TagNumEdit->SetText(c.typed);
        if (c.leave) form->TagNumEditExit();
        EXPECT_EQ(form->TagNumEdit->GetText(), c.shown);
        EXPECT_EQ(GetBeepCount() - beeps, c.beeps ? 1 : 0);
        // The edited label stays current, wherever the sort put it.
        const int current = form->GetCurrentLabel();
        // A current label of -1 must not be used as an index into the list below, so the test
        // stops here.
        ASSERT_GE(current, 0);
        EXPECT_EQ(form->LabelNamesListBox->GetItems()[current], "Subject");
        EXPECT_EQ(form->GetLabels().GetLabelTag(current), c.tag);
        EXPECT_EQ(form->GetLabels().GetLabelSubfield(current), c.subfield);
        EXPECT_EQ(form->GetLabels().GetLabelRepeatable(current), c.repeatable);
        // The form is freed unsaved, so the next row finds "Subject" at 650 again although the
        // file is copied only once.
        TComponent::Free(form);
    }
}

// After two additions the entries with the same text are at 3 and 4. The first one gets tag 500
// and moves to index 2, between 245 and 650, while its twin stays last at 999. Tag and subfield
// are checked instead of the text, which would match either of them. An editor that kept the old
// index 3 would go on to change "Subject".
TEST_F(LabelEditorTest, SortKeepsTheEditedLabelAmongEqualTexts) {
    Use("labels.txt");
    auto* form = Open();
    form->LabelAddBtnClick();
    form->LabelAddBtnClick();   // two "New Label" at 999 $a
    form->LabelNamesListBox->SetItemIndex(3);
    form->LabelNamesListBoxClick();
    form->TagNumEdit->SetText("500");
    form->TagNumEditExit();
    const int current = form->GetCurrentLabel();
    EXPECT_EQ(form->GetLabels().GetLabelTag(current), "500");
    form->SubFieldCharEdit->SetText("b");
    form->SubFieldCharEditExit();
    EXPECT_EQ(form->GetLabels().GetLabelTag(form->GetCurrentLabel()), "500");
    EXPECT_EQ(form->GetLabels().GetLabelSubfield(form->GetCurrentLabel()), "b");
    TComponent::Free(form);
}

// The change handler keeps the first character of "bc", beeps once and passes "b" to the label set
// straight away.
TEST_F(LabelEditorTest, SubfieldTakesOneCharacterAndNoDelimiter) {
    Use("labels.txt");
    auto* form = Open();
    Select(form, "Title");
    int beeps = GetBeepCount();
    form->SubFieldCharEdit->SetText("bc");
    EXPECT_EQ(form->SubFieldCharEdit->GetText(), "b");
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    EXPECT_EQ(form->GetLabels().GetLabelSubfield(form->GetCurrentLabel()), "b");
    // Typing and leaving together must give exactly one beep, so a delimiter may not be refused in
    // both handlers.
    for (const char* delimiter : {"$", "\\"}) {
        beeps = GetBeepCount();
        form->SubFieldCharEdit->SetText(delimiter);
        form->SubFieldCharEditExit();
        EXPECT_EQ(GetBeepCount(), beeps + 1) << delimiter;
    }
    form->SubFieldCharEdit->SetText("");   // empty is left to the check
    form->SubFieldCharEditExit();
    EXPECT_EQ(form->GetLabels().GetLabelSubfield(form->GetCurrentLabel()), "");
    TComponent::Free(form);
}

// Shows that typing reaches both the list and the label set without leaving the edit, and that
// Enter adds a label only while the current text is a valid name.
TEST_F(LabelEditorTest, EnterInTheLabelEditAddsANewLabel) {
    Use("labels.txt");
    auto* form = Open();
    Select(form, "Title");
    form->LabelEdit->SetText("Main title");
    EXPECT_EQ(form->LabelNamesListBox->GetItems()[0], "Main title");
    EXPECT_EQ(form->GetLabels().LabelTexts()[0], "Main title");

    char32_t key = U'\r';
    form->LabelEditKeyPress(key);
    // The handler sets the key to zero to mark Enter as used up.
    EXPECT_EQ(key, char32_t(0));
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()),
              (Lines{"Main title", "Subject", "Control Number", "New Label"}));
    EXPECT_EQ(form->GetCurrentLabel(), 3);
    EXPECT_EQ(form->LabelNamesListBox->GetItemIndex(), 3);
    EXPECT_EQ(form->LabelEdit->GetText(), "New Label");
    // A new label starts at tag 999, which sorts it behind the other labels of the fixture.
    EXPECT_EQ(form->TagNumEdit->GetText(), "999");

    for (const char* invalid : {"a$b", "a\\b", ""}) {
        form->LabelEdit->SetText(invalid);
        const int beeps = GetBeepCount();
        // The handler takes the key by reference and can clear it, so it is set again before each
        // call.
        key = U'\r';
        form->LabelEditKeyPress(key);
        EXPECT_EQ(GetBeepCount(), beeps + 1) << invalid;
        EXPECT_EQ(form->LabelNamesListBox->GetItems().GetCount(), 4) << invalid;
        form->LabelEditExit();
        // An invalid name beeps twice in all: once when Enter refuses to add a label, and once
        // more when the edit is left.
        EXPECT_EQ(GetBeepCount(), beeps + 2) << invalid;
    }
    TComponent::Free(form);
}

// Follows one label from its creation to the saved file. It starts at index 3; leaving the tag
// with 250 sorts it to index 2, and the later edits must follow it there. Deleting "Subject" at
// index 3 then makes "Edition" current again.
TEST_P(LabelEditorFormTest, AddEditDeleteSaveAndReload) {
    const std::string path = Use(GetParam());
    auto* form = Open();
    form->LabelAddBtnClick();
    form->LabelEdit->SetText("Edition");
    form->TagNumEdit->SetText("250");
    form->TagNumEditExit();
    form->SubFieldCharEdit->SetText("b");
    form->SubFieldCharEditExit();
    form->RepeatableCheckBox->SetChecked(true);
    form->FirstIndicatorNameEdit->SetText("Undefined");
    SetMemo(form->FirstIndicatorValuesMemo, {"# - Undefined"});
    form->FirstIndicatorValuesMemoExit();

    Select(form, "Subject");
    // The delete setting is not written in this test, so the question shows that warnings are on
    // in a fresh settings store.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtConfirmation, "Do you really want to delete the label name?");
    form->LabelDeleteBtnClick();
    // The list was sorted by target when the tag was left: 001, 245, 250, 650.
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Control Number", "Title", "Edition"}));
    EXPECT_EQ(form->LabelEdit->GetText(), "Edition");   // the last entry, as none follows
    EXPECT_FALSE(form->GetLabels().GetSaved());

    form->ApplyBtnClick();
    EXPECT_TRUE(form->GetLabels().GetSaved());
    EXPECT_EQ(form->GetCaption(), "MARC Label Editor - " + path);
    TComponent::Free(form);

    TMARCLabels saved(path);
    EXPECT_EQ(saved.LabelTexts(), (Lines{"Control Number", "Title", "Edition"}));
    EXPECT_EQ(saved.GetLabelTag(2), "250");
    EXPECT_EQ(saved.GetLabelSubfield(2), "b");
    EXPECT_EQ(saved.GetLabelRepeatable(2), "R");
    // Indicator names and values are looked up by tag, not by label: they describe the field the
    // label points to.
    EXPECT_EQ(saved.GetIndicator1Name("250"), "Undefined");
    EXPECT_EQ(saved.GetIndicator1Values("250"), (Lines{"# - Undefined"}));
    // Labels are added and deleted in all languages at once. "Sujet" is gone here too, and the
    // added label keeps the text "New Label", because "Edition" was typed while the default
    // language was chosen.
    saved.SelectLanguage("French (France)");
    EXPECT_EQ(saved.LabelTexts(), (Lines{"Numéro de contrôle", "Titre", "New Label"}));

    // And the window shows it so.
    form = Open();
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Control Number", "Title", "Edition"}));
    Select(form, "Edition");
    EXPECT_TRUE(form->RepeatableCheckBox->GetChecked());
    EXPECT_EQ(form->FirstIndicatorNameEdit->GetText(), "Undefined");
    TComponent::Free(form);
}

// A label name may hold a comma but neither of the two delimiters, while indicator names and
// values may hold all three characters. All of them must come back unchanged from both forms of
// the file.
TEST_P(LabelEditorFormTest, ValuesWithSeparatorsSurviveASave) {
    const std::string path = Use(GetParam());
    const std::string name1 = "Entry $1, \\main";
    // In the source a doubled backslash stands for one character. The last value therefore puts a
    // backslash directly before a comma and before a dollar sign, where a mix-up of escaped and
    // plain characters would show.
    const Lines values1 = {"0 - a,b", "1 - x$y", "2 - c\\d", "3 - \\,$\\$"};
    const std::string name2 = "a\\$,";
    auto* form = Open();
    Select(form, "Title");
    form->LabelEdit->SetText("Title, main");
    form->FirstIndicatorNameEdit->SetText(name1);
    SetMemo(form->FirstIndicatorValuesMemo, values1);
    form->FirstIndicatorValuesMemoExit();
    form->SecondIndicatorNameEdit->SetText(name2);
    SetMemo(form->SecondIndicatorValuesMemo, {","});
    form->SecondIndicatorValuesMemoExit();
    form->ApplyBtnClick();
    EXPECT_TRUE(form->GetLabels().GetSaved());
    TComponent::Free(form);

    // A new form is opened so that the values are read from the file and not from the label set
    // that was just edited.
    form = Open();
    Select(form, "Title, main");
    EXPECT_EQ(form->FirstIndicatorNameEdit->GetText(), name1);
    EXPECT_EQ(Entries(form->FirstIndicatorValuesMemo->GetLines()), values1);
    EXPECT_EQ(form->SecondIndicatorNameEdit->GetText(), name2);
    EXPECT_EQ(Entries(form->SecondIndicatorValuesMemo->GetLines()), (Lines{","}));
    // The other language's description of the tag is untouched.
    ChooseLanguage(form, 1);
    Select(form, "Titre");
    EXPECT_EQ(Entries(form->FirstIndicatorValuesMemo->GetLines()), (Lines{"0 - Non", "1 - Oui"}));
    TComponent::Free(form);
}

// The exit handlers have to compare before they write. Storing an empty description for 650 would
// mark the set as changed, and closing would then ask to save although no one edited anything.
TEST_F(LabelEditorTest, LeavingAnUnchangedMemoChangesNothing) {
    Use("labels.txt");
    auto* form = Open();
    Select(form, "Subject");   // no description for 650
    form->FirstIndicatorValuesMemoExit();
    form->SecondIndicatorValuesMemoExit();
    EXPECT_TRUE(form->GetLabels().GetSaved());
    TComponent::Free(form);
}

// Covers the question answered with OK, the question cancelled, and no question at all when
// warnings are off. The last row's answer is not used, since no message is expected there.
TEST_F(LabelEditorTest, DeleteAsksOnlyWithDeleteWarnings) {
    struct Case {
        bool warnings;
        TModalResult answer;
        bool deleted;
    } cases[] = {{true, mrOk, true}, {true, mrCancel, false}, {false, mrNone, true}};
    Use("labels.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.warnings) + " " + ::testing::PrintToString(c.answer));
        TCatalogingRegistryInterface().SetShowDeleteWarnings(c.warnings);
        auto* form = Open();
        Select(form, "Subject");
        if (c.warnings) Responder().ExpectMessage(c.answer, "Do you really want to delete the label name?");
        form->LabelDeleteBtnClick();
        EXPECT_EQ(form->LabelNamesListBox->GetItems().GetCount(), c.deleted ? 2 : 3);
        EXPECT_EQ(int(form->GetLabels().LabelTexts().size()), c.deleted ? 2 : 3);
        if (c.deleted) {
            // "Subject" was at index 1 of three. After the deletion the next label moves up to
            // index 1 and becomes the current one.
            EXPECT_EQ(form->LabelEdit->GetText(), "Control Number");   // now at that position
        }
        Responder().VerifyAndClear();
        TComponent::Free(form);
    }
    // Deleting the last one leaves no current label.
    TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    auto* form = Open();
    // This format has a single label, so neither a following nor a preceding entry is left to
    // choose.
    form->MARCFormatRadioGroupBox->SetItemIndex(1);
    Select(form, "Heading");
    form->LabelDeleteBtnClick();
    EXPECT_EQ(form->GetCurrentLabel(), -1);
    EXPECT_FALSE(form->LabelEdit->GetEnabled());
    TComponent::Free(form);
}

// The question comes from closing the form, not from the button. The modal result is therefore
// cancel in both rows, even when the answer was to save.
TEST_F(LabelEditorTest, CancelWithChangesAsksToSave) {
    struct Case {
        TModalResult answer;
        bool saved;
    } cases[] = {{mrNo, false}, {mrYes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string path = Use("Labels.rec");
        // Taken before the form opens, so the "No" row can show that not one byte of the file
        // changed.
        const std::string before = ReadAll(path);
        Responder().ExpectForm("TMARCLabelEditor", [](TForm& f) {
            auto& form = static_cast<TMARCLabelEditor&>(f);
            Select(&form, "Title");
            form.LabelEdit->SetText("Main title");
            form.CancelBtn->Click();
        });
        Responder().ExpectMessage(c.answer, TMsgDlgType::mtConfirmation, "Do you want to save your changes?");
        auto* form = Open();
        EXPECT_EQ(form->ShowModal(), mrCancel);
        TComponent::Free(form);
        Responder().VerifyAndClear();
        if (c.saved) {
            // Sorted by target before the save.
            EXPECT_EQ(TMARCLabels(path).LabelTexts(), (Lines{"Control Number", "Main title", "Subject"}));
        } else {
            EXPECT_EQ(ReadAll(path), before);
        }
    }
    // Without changes nothing is asked.
    Use("Labels.rec");
    Responder().ExpectForm("TMARCLabelEditor", mrCancel);
    auto* form = Open();
    EXPECT_EQ(form->ShowModal(), mrCancel);
    TComponent::Free(form);
}

// Looking around changes nothing: choosing a language or a format, opening
// a label and leaving its boxes as they are; Cancel then asks nothing.
TEST_F(LabelEditorTest, CancelAfterLookingAroundAsksNothing) {
    // Each row names an action and runs handlers while the controls still hold what the editor put
    // there. A handler that stored its value without comparing it first would make Cancel ask a
    // question and fail its row.
    const std::vector<std::pair<const char*, std::function<void(TMARCLabelEditor&)>>> cases = {
        {"the language chosen again", [](TMARCLabelEditor& form) { ChooseLanguage(&form, 0); }},
        {"the format chosen again", [](TMARCLabelEditor& form) { form.MARCFormatRadioGroupBoxClick(); }},
        {"a label's text left", [](TMARCLabelEditor& form) {
             Select(&form, "Title");
             form.LabelEditExit();
         }},
        {"a label's tag and subfield left", [](TMARCLabelEditor& form) {
             Select(&form, "Subject");
             form.TagNumEditExit();
             form.SubFieldCharEditExit();
             form.RepeatableCheckBoxChange();
         }},
        {"a label's indicator names and values left", [](TMARCLabelEditor& form) {
             Select(&form, "Title");
             form.FirstIndicatorNameEditChange();
             form.SecondIndicatorNameEditChange();
             form.FirstIndicatorValuesMemoExit();
             form.SecondIndicatorValuesMemoExit();
         }},
    };
    for (const auto& [name, look] : cases) {
        SCOPED_TRACE(name);
        const std::string path = Use("Labels.rec");
        const std::string before = ReadAll(path);
        // The function gets a name of its own in the capture because C++17 does not let a lambda
        // capture a structured binding directly.
        Responder().ExpectForm("TMARCLabelEditor", [look = look](TForm& f) {
            auto& form = static_cast<TMARCLabelEditor&>(f);
            look(form);
            form.CancelBtn->Click();
        });
        auto* form = Open();
        EXPECT_EQ(form->ShowModal(), mrCancel);
        TComponent::Free(form);
        Responder().VerifyAndClear();
        // An unexpected question would be listed here. The list is then emptied so that each row
        // is judged on its own.
        EXPECT_TRUE(Responder().Messages().empty());
        Responder().ClearMessages();
        EXPECT_EQ(ReadAll(path), before);
    }
}

// There is one form and one modal call, but two scripts for it. The first empties the subfield and
// cancels; the save is refused with the error, and the form stays open with its changes. The
// second script then works on the same label, which is still current, and its save succeeds.
TEST_F(LabelEditorTest, AProblemFoundOnClosingKeepsTheEditorOpen) {
    const std::string path = Use("labels.txt");
    const std::string problem = "Bibliographic: New Label. A target subfield is missing.";
    Responder().ExpectForm("TMARCLabelEditor", [](TForm& f) {
        auto& form = static_cast<TMARCLabelEditor&>(f);
        form.LabelAddBtnClick();
        form.SubFieldCharEdit->SetText("");
        form.CancelBtn->Click();
    });
    Responder().ExpectMessage(mrYes, "Do you want to save your changes?");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, problem);
    Responder().ExpectForm("TMARCLabelEditor", [](TForm& f) {
        auto& form = static_cast<TMARCLabelEditor&>(f);
        EXPECT_FALSE(form.GetLabels().GetSaved());
        form.SubFieldCharEdit->SetText("b");
        form.CancelBtn->Click();
    });
    Responder().ExpectMessage(mrYes, "Do you want to save your changes?");
    auto* form = Open();
    EXPECT_EQ(form->ShowModal(), mrCancel);
    TComponent::Free(form);
    TMARCLabels saved(path);
    // Four labels are needed before index 3 may be read. The new one is last because 999 is the
    // highest tag.
    ASSERT_EQ(saved.LabelTexts().size(), 4u);
    EXPECT_EQ(saved.GetLabelTag(3), "999");
    EXPECT_EQ(saved.GetLabelSubfield(3), "b");
}

// Moving "Subject" from 650 to 245 gives it the target 245a, which "Title" already has, so the
// check refuses the save. Subfield b makes the two targets differ, and the second OK saves.
TEST_F(LabelEditorTest, OkSavesOnlyWhatPassesTheCheck) {
    const std::string path = Use("labels.txt");
    Responder().ExpectForm("TMARCLabelEditor", [](TForm& f) {
        auto& form = static_cast<TMARCLabelEditor&>(f);
        Select(&form, "Subject");
        form.TagNumEdit->SetText("245");   // same target as "Title"
        form.TagNumEditExit();
        form.OKBtn->Click();
        // While the modal result is none, the modal loop goes on, so a failed check leaves the
        // editor open for the correction below.
        EXPECT_EQ(form.GetModalResult(), mrNone);
        EXPECT_FALSE(form.GetLabels().GetSaved());
        form.SubFieldCharEdit->SetText("b");
        form.OKBtn->Click();
        EXPECT_TRUE(form.GetLabels().GetSaved());
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Bibliographic: Subject - 245a. The same target tag number and subfield as another "
                              "label in the same format.");
    auto* form = Open();
    EXPECT_EQ(form->ShowModal(), mrOk);
    TComponent::Free(form);
    TMARCLabels saved(path);
    EXPECT_EQ(saved.LabelTexts(), (Lines{"Control Number", "Title", "Subject"}));
    EXPECT_EQ(saved.GetLabelSubfield(2), "b");
}

// Renames one language and deletes another in the dialog, then checks that the editor copes with
// losing the language it was showing.
TEST_F(LabelEditorTest, LanguagesAreAddedRenamedAndDeleted) {
    const std::string path = Use("Labels.rec");
    auto* form = Open();
    ChooseLanguage(form, 1);   // French, which the dialog deletes
    Responder().ExpectForm("TLanguageEditor", [](TForm& f) {
        auto& dialog = static_cast<TLanguageEditor&>(f);
        // The default language is not listed, so it can be neither renamed nor deleted here. Index
        // 0 of this list is language 1 of the label set.
        EXPECT_EQ(Entries(dialog.LanguageListBox->GetItems()), (Lines{"French (France)"}));
        EXPECT_FALSE(dialog.LanguageNameEdit->GetEnabled());
        EXPECT_FALSE(dialog.DeleteLanguageButton->GetEnabled());
        dialog.NewLanguageButton->Click();
        EXPECT_EQ(Entries(dialog.LanguageListBox->GetItems()), (Lines{"French (France)", "New Language"}));
        EXPECT_EQ(dialog.LanguageListBox->GetItemIndex(), 1);
        EXPECT_TRUE(dialog.LanguageNameEdit->GetEnabled());
        EXPECT_EQ(dialog.LanguageNameEdit->GetText(), "New Language");
        // The list entry follows each change of the text, but it is sorted only when the edit is
        // left, so the entry does not move during typing.
        dialog.LanguageNameEdit->SetText("Deutsch");
        EXPECT_EQ(dialog.LanguageListBox->GetItems()[1], "Deutsch");
        dialog.LanguageNameExit();   // sorted
        EXPECT_EQ(Entries(dialog.LanguageListBox->GetItems()), (Lines{"Deutsch", "French (France)"}));
        EXPECT_EQ(dialog.LanguageListBox->GetItemIndex(), 0);
        dialog.LanguageListBox->SetItemIndex(1);
        dialog.ShowSelectedLanguage();
        EXPECT_EQ(dialog.LanguageNameEdit->GetText(), "French (France)");
        dialog.DeleteLanguageButton->Click();
        EXPECT_EQ(Entries(dialog.LanguageListBox->GetItems()), (Lines{"Deutsch"}));
        EXPECT_EQ(dialog.LanguageNameEdit->GetText(), "Deutsch");   // the last one, as none follows
        dialog.Close();
    });
    // The messages are queued in the order the script causes them: first the addition, then the
    // deletion.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, kAddOne);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtConfirmation, "Are you sure you want to delete the language?");
    EditLanguages(form);
    Responder().VerifyAndClear();
    EXPECT_EQ(Entries(form->LanguageNameComboBox->GetItems()), (Lines{"Default", "Deutsch"}));
    // The chosen language is gone: the default one is shown.
    EXPECT_EQ(form->LanguageNameComboBox->GetItemIndex(), 0);
    EXPECT_EQ(form->GetLabels().GetCurrentLanguage(), 0);
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Control Number", "Title", "Subject"}));

    ChooseLanguage(form, 1);
    Select(form, "Title");
    form->LabelEdit->SetText("Titel");
    form->ApplyBtnClick();   // two languages still fit the record form
    EXPECT_TRUE(form->GetLabels().GetSaved());
    TComponent::Free(form);
    TMARCLabels saved(path);
    EXPECT_TRUE(saved.IsRecordForm());
    EXPECT_EQ(saved.LanguageNames(), (Lines{"Default", "Deutsch"}));
    saved.SelectLanguage("Deutsch");
    saved.SortLabels();
    // Only "Titel" was typed. The other two texts show that a new language starts with the label
    // texts of the default language, even though French was chosen when it was added.
    EXPECT_EQ(saved.LabelTexts(), (Lines{"Control Number", "Titel", "Subject"}));
}

// "Catalan" sorts before "French (France)", so the chosen language moves from index 1 to index 2.
// The editor has to find it again by name; keeping the index would switch to Catalan without
// notice.
TEST_F(LabelEditorTest, ChosenLanguageFollowsItsNameThroughTheDialog) {
    Use("labels.txt");
    auto* form = Open();
    ChooseLanguage(form, 1);
    Responder().ExpectForm("TLanguageEditor", [](TForm& f) {
        auto& dialog = static_cast<TLanguageEditor&>(f);
        char32_t key = U'\r';
        dialog.LanguageListBox->SetItemIndex(0);
        dialog.ShowSelectedLanguage();
        dialog.LanguageNameKeyPress(key);   // Enter with a valid name adds one
        EXPECT_EQ(key, char32_t(0));
        dialog.LanguageNameEdit->SetText("Catalan");
        dialog.LanguageNameExit();
        dialog.Close();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, kAddOne);
    EditLanguages(form);
    EXPECT_EQ(Entries(form->LanguageNameComboBox->GetItems()), (Lines{"Default", "Catalan", "French (France)"}));
    EXPECT_EQ(form->LanguageNameComboBox->GetItemIndex(), 2);
    EXPECT_EQ(form->GetLabels().CurrentLanguageName(), "French (France)");
    // The label texts show that the set itself is still on French, not just the combo box.
    EXPECT_EQ(form->GetLabels().LabelTexts()[0], "Numéro de contrôle");
    TComponent::Free(form);
}

// The edit accepts a duplicate name; closing refuses it with an error and a beep. The same dialog
// then runs the second script.
TEST_F(LabelEditorTest, DuplicateLanguageNamesKeepTheDialogOpen) {
    Use("labels.txt");
    auto* form = Open();
    int beeps = 0;
    Responder().ExpectForm("TLanguageEditor", [&](TForm& f) {
        auto& dialog = static_cast<TLanguageEditor&>(f);
        dialog.NewLanguage();
        dialog.LanguageNameEdit->SetText("French (France)");
        EXPECT_TRUE(dialog.HasDuplicateNames());
        // Counted just before closing, so earlier beeps are left out. The total of one more at the
        // end also covers the second close, which must be silent.
        beeps = GetBeepCount();
        dialog.Close();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, kAddOne);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "There is a duplicate language in the list. Language names must be unique.");
    Responder().ExpectForm("TLanguageEditor", [](TForm& f) {
        auto& dialog = static_cast<TLanguageEditor&>(f);
        dialog.LanguageNameEdit->SetText("french (france)");   // names differ by case
        EXPECT_FALSE(dialog.HasDuplicateNames());
        dialog.Close();
    });
    EditLanguages(form);
    Responder().VerifyAndClear();
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    EXPECT_EQ(form->GetLabels().LanguageNames(), (Lines{"Default", "French (France)", "french (france)"}));
    TComponent::Free(form);
}

// Uses the dialog without the editor. It works on the label set through a pointer, so the set must
// be given before the list is filled and must outlive the dialog.
TEST_F(LabelEditorTest, InvalidLanguageNamesAreRefusedAtTheEdit) {
    Use("labels.txt");
    TMARCLabels labels(Folder() + "/labels.txt");
    auto* dialog = Create<TLanguageEditor>(&Application());
    dialog->SetLabels(&labels);
    dialog->FormShow();
    dialog->LanguageListBox->SetItemIndex(0);
    dialog->ShowSelectedLanguage();
    for (const char* invalid : {"", "a$b", "a\\b"}) {
        dialog->LanguageNameEdit->SetText(invalid);
        const int beeps = GetBeepCount();
        dialog->LanguageNameExit();
        char32_t key = U'\r';
        dialog->LanguageNameKeyPress(key);
        // One beep comes from leaving the edit and one from Enter.
        EXPECT_EQ(GetBeepCount(), beeps + 2) << invalid;
        EXPECT_EQ(labels.LanguageCount(), 2) << invalid;   // Enter added none
    }
    TCatalogingRegistryInterface().SetShowDeleteWarnings(false);
    dialog->DeleteLanguage();
    // The one language left is the default, which the dialog does not list, so its list is empty
    // and the edit and delete controls are shut.
    EXPECT_EQ(labels.LanguageCount(), 1);
    EXPECT_FALSE(dialog->LanguageNameEdit->GetEnabled());
    EXPECT_FALSE(dialog->DeleteLanguageButton->GetEnabled());
    TComponent::Free(dialog);
}

// The record form holds two languages. With a third one, Apply writes "labels.txt" in the same
// folder, and both the caption and the setting change to the new path, so the next editor opens
// the text file. The record file stays as it was.
TEST_F(LabelEditorTest, AThirdLanguageTurnsARecordFileIntoText) {
    const std::string path = Use("Labels.rec");
    const std::string before = ReadAll(path);
    auto* form = Open();
    Responder().ExpectForm("TLanguageEditor", [](TForm& f) {
        auto& dialog = static_cast<TLanguageEditor&>(f);
        dialog.NewLanguage();
        dialog.LanguageNameEdit->SetText("Deutsch");
        dialog.Close();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, kAddOne);
    EditLanguages(form);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, kConverting);
    form->ApplyBtnClick();
    Responder().VerifyAndClear();
    const std::string text = (fs::path(Folder()) / "labels.txt").string();
    EXPECT_EQ(form->GetCaption(), "MARC Label Editor - " + text);
    EXPECT_EQ(TCatalogingRegistryInterface().GetLabelSourceFile(), text);
    EXPECT_EQ(ReadAll(path), before);
    TComponent::Free(form);
    TMARCLabels saved(text);
    // The new name was typed without leaving the edit, and it still ends up in its sorted place
    // after the default language.
    EXPECT_EQ(saved.LanguageNames(), (Lines{"Default", "Deutsch", "French (France)"}));
}

// A save sorts the labels by target and the fixture is not in that order, so a needless write
// would show in the bytes. The second half proves that a real change does reach the file.
TEST_F(LabelEditorTest, ApplyWithoutChangesWritesNothing) {
    const std::string path = Use("Labels.rec");
    const std::string before = ReadAll(path);
    auto* form = Open();
    Select(form, "Title");
    form->ApplyBtnClick();
    EXPECT_EQ(ReadAll(path), before);
    form->LabelAddBtnClick();
    form->ApplyBtnClick();
    EXPECT_NE(ReadAll(path), before);
    EXPECT_EQ(TMARCLabels(path).LabelTexts().size(), 4u);
    TComponent::Free(form);
}

// The same through the window system's events: typing, clicks, focus moves.
TEST_F(LabelEditorTest, WorksThroughKeyboardAndMouse) {
    const std::string path = Use("labels.txt");
    auto* form = Open();
    form->Show();
    testing::ProcessEvents();
    testing::Click(form->LabelAddBtn);
    EXPECT_EQ(form->GetCurrentLabel(), 3);
    testing::Type(form->LabelEdit, "Edition");   // replaces the selected "New Label"
    EXPECT_EQ(form->LabelNamesListBox->GetItems()[3], "Edition");
    form->TagNumEdit->SetFocus();
    // Selecting everything makes the typed digits replace "999" instead of adding to it.
    form->TagNumEdit->SelectAll();
    const int beeps = GetBeepCount();
    testing::Type(form->TagNumEdit, "2501");
    EXPECT_EQ(form->TagNumEdit->GetText(), "250");
    // Only the fourth digit beeps. The unfinished "2" and "25" are accepted in silence, since
    // padding waits until the edit is left.
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    form->SubFieldCharEdit->SetFocus();   // leaving the tag sorts the list
    // The focus change has to be processed first, because the exit handler that sorts the list
    // runs from it.
    testing::ProcessEvents();
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Control Number", "Title", "Edition", "Subject"}));
    EXPECT_EQ(form->GetCurrentLabel(), 2);
    form->SubFieldCharEdit->SelectAll();
    testing::Type(form->SubFieldCharEdit, "b");
    testing::Click(form->RepeatableCheckBox);
    EXPECT_EQ(form->GetLabels().GetLabelRepeatable(2), "R");
    testing::Click(form->ApplyBtn);
    EXPECT_TRUE(form->GetLabels().GetSaved());
    TComponent::Free(form);
    TMARCLabels saved(path);
    EXPECT_EQ(saved.GetLabelTag(2), "250");
    EXPECT_EQ(saved.GetLabelSubfield(2), "b");
    EXPECT_EQ(saved.GetLabelRepeatable(2), "R");
}

// Runs the command without a connection, with one, and with a label file that cannot be read, and
// counts how often it asks the open editors to reload.
TEST_F(LabelEditorTest, TheCommandNeedsAnOpenConnection) {
    Use("labels.txt");
    int reloads = 0;
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Label Editor can only be used when a server connection is open.");
    ExecuteMARCLabelEditor([&] { ++reloads; });
    Responder().VerifyAndClear();
    EXPECT_EQ(reloads, 0);

    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    // Declared after the handler and so destroyed before it: the global pointer is cleared while
    // the handler still exists, even if the test returns early.
    struct TReset {
        ~TReset() { SetConnectionHandler(nullptr); }
    } reset;
    TConnectionSettings server;
    server.Name = "Main Library";
    server.Address = "127.0.0.1";
    handler.SetCurrentConnection(handler.AddConnection(server, false));
    // The editor is cancelled in both passes, so the reload depends on the setting and not on
    // whether anything was saved.
    for (bool labelsMode : {false, true}) {
        TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(labelsMode);
        std::string caption;
        Responder().ExpectForm("TMARCLabelEditor", [&](TForm& f) {
            caption = f.GetCaption();
            EXPECT_EQ(f.GetOwner(), &Application());
        }, mrCancel);
        reloads = 0;
        ExecuteMARCLabelEditor([&] { ++reloads; });
        Responder().VerifyAndClear();
        // With a connection the caption also ends with the server's name, which the tests without
        // one do not show.
        EXPECT_EQ(caption, "MARC Label Editor - " + Folder() + "/labels.txt - Main Library");
        EXPECT_EQ(reloads, labelsMode ? 1 : 0);
    }

    // A label file that cannot be read is shown, and no editor opens.
    const std::string broken = Folder() + "/Unreadable.rec";
    fs::create_directories(broken);   // a folder where the file should be
    TCatalogingRegistryInterface().SetLabelSourceFile(broken);
    // The number of forms is compared before and after, as an editor that fails while opening must
    // not stay behind in the application's list.
    const size_t forms = Application().Forms().size();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    reloads = 0;
    ExecuteMARCLabelEditor([&] { ++reloads; });
    Responder().VerifyAndClear();
    testing::ProcessEvents();
    EXPECT_EQ(Application().Forms().size(), forms);
    // The loop left the labels mode on, so it is the failed opening that prevents the reload here,
    // not the setting.
    EXPECT_EQ(reloads, 0);
}

// The texts are read when the form is created, so the table and the language name are set before
// that. Item lists are one entry in the table, split at the written "\n", which makes "Autorité"
// item 1.
TEST_F(LabelEditorTest, TextsComeFromTheLanguageTable) {
    fixture.Load(
        "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (Belgium)\n"
        "MARCLabelEditor\tFormCaption\tCaption\t1\tMARC Label Editor\tMARC Label Editor\tÉditeur d'étiquettes MARC\n"
        "MARCLabelEditor\tLabelAddBtn\tCaption\t2\tAdd\tAdd\tAjouter\n"
        "MARCLabelEditor\tMARCFormatRadioGroupBox\tItems.Strings\t4\tBibliographic\\nAuthority\\n\t"
        "Bibliographic\\nAuthority\\n\tBibliographique\\nAutorité\\n\n"
        "TMARCLabelEditor\tConfirmSaveChanges\tCaption\t3\tDo you want to save your changes?\tDo you want to save your "
        "changes?\tVoulez-vous enregistrer vos modifications ?\n");
    LanguageTable().LanguageName = "French (Belgium)";
    const std::string path = Use("labels.txt");
    auto* form = Open();
    EXPECT_EQ(form->GetCaption(), "Éditeur d'étiquettes MARC - " + path);
    EXPECT_EQ(form->LabelAddBtn->GetCaption(), "Ajouter");
    EXPECT_EQ(form->MARCFormatRadioGroupBox->GetItems()[1], "Autorité");
    // The format follows the position in the group, not its text, so the translated items still
    // lead to the right labels.
    form->MARCFormatRadioGroupBox->SetItemIndex(1);
    EXPECT_EQ(Entries(form->LabelNamesListBox->GetItems()), (Lines{"Heading"}));
    // The addition leaves an unsaved change, without which closing would not ask the translated
    // question.
    form->LabelAddBtnClick();
    Responder().ExpectMessage(mrNo, "Voulez-vous enregistrer vos modifications ?");
    form->Close();
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
