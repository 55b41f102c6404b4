// "Load Options": showing the stored options, the check boxes' effects, the
// tests and merges through their dialogs, the checks of OK, saving group by
// group, the question on closing and Save To File.

#include "client/cat/loadoptions/load_options_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/cat/loadoptions/load_options_test_support.h"
#include "client/cat/loadoptions/merge_forms.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex::loadoptions_test {
namespace {

using namespace ui;

// Each test stores its options through Settings(), opens the window with Show(), drives the
// controls directly and reads the result back through a new Settings() object. Options are stored
// before Show(), because the tests rely on the window having them when it appears. Messages and
// dialogs are announced to Responder() before the step that raises them, since they are answered
// while that step is still running.
class LoadOptionsFormTest : public LoadOptionsTest {
protected:
    TLoadOptionsForm* Show()
    {
        auto* form = Create<TLoadOptionsForm>(&Application());
        form->Show();
        return form;
    }
    std::string Folder() const { return folders_->Root(); }
    // The binary mode keeps line ends as written, so the tests can compare the whole file
    // including its final newline. A file that cannot be opened reads as an empty text, which then
    // fails the comparison.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Made when asked: the test's own store is in place only after SetUp.
    static TLoadOptionsRegistryInterface Settings() { return {}; }
};

TEST_F(LoadOptionsFormTest, StoredOptionsShowWhereTheirFlagsAreSet)
{
    Settings().SetCheckDateOverride(true);
    Settings().SetCheckDate(2);
    Settings().SetHoldingsDbActionOverride(true);  // 10: no entry carries it
    Settings().SetCharacterSetOverride(true);
    // The stored number identifies an entry and need not be its place in the list, so the test
    // checks the text shown rather than the item index.
    Settings().SetCharacterSetByIndex(20);
    // Stored without its flag, so the edit has to come up empty and disabled although a value
    // exists. The authority action further down does the same for a combo box.
    Settings().SetBibShelfLocation("kept while off");
    Settings().SetBibDuplicateTestsOverride(true);
    // In the stored form "&" joins the tags of one test and the braces hold its action. A number
    // picks a standard action and other text names a merge: 020&022{1} is shown as "020 and 022 -
    // Replace old record", while 035{BOOKS} is shown as "035 - BOOKS".
    Settings().SetBibDuplicateTests("020&022{1}035{BOOKS}");
    Settings().SetBibMergesOverride(true);
    // A merge is stored as its name with the rules in braces, and the list shows the same two
    // parts joined by " - ".
    Settings().SetBibMerges("BOOKS{T245/I/E}");
    Settings().SetAuthorityDbAction(6);  // its flag is off
    Settings().SetRecordStateOverride(true);
    auto* form = Show();
    EXPECT_EQ(form->LoadOptionsPageControl->GetActivePage(), form->GeneralTabSheet);
    // Filling the controls must not count as a change by the user. If it did, closing an untouched
    // window would ask whether to save.
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->CheckDateComboBox->GetText(), "Check by using the record's last transaction date");
    EXPECT_EQ(form->HoldingsDatabaseActionComboBox->GetText(), "Load Item Holdings Parent");
    EXPECT_EQ(form->CharacterSetComboBox->GetText(), "UTF-8 (mapping out separate diacritics)");
    EXPECT_EQ(form->BibDuplicateTestsListBox->GetItems().ToVector(),
              (std::vector<std::string>{"020 and 022 - Replace old record", "035 - BOOKS"}));
    EXPECT_EQ(form->BibMergesListBox->GetItems().ToVector(), std::vector<std::string>{"BOOKS - T245/I/E"});
    EXPECT_TRUE(form->BibDuplicateTestsAddBtn->GetEnabled());
    // An option not in force shows nothing, greyed and off.
    EXPECT_FALSE(form->BibShelfLocationEdit->GetEnabled());
    EXPECT_EQ(form->BibShelfLocationEdit->GetText(), "");
    EXPECT_FALSE(form->AuthorityDatabaseActionComboBox->GetEnabled());
    EXPECT_EQ(form->AuthorityDatabaseActionComboBox->GetItemIndex(), -1);
    EXPECT_FALSE(form->AuthDuplicateTestsEditBtn->GetEnabled());
    EXPECT_FALSE(form->SelectLocalBibOptionFileButton->GetEnabled());
    // Without a connection there is no record state to choose: shown cleared.
    EXPECT_FALSE(form->RecordStateCheckBox->GetEnabled());
    EXPECT_FALSE(form->RecordStateCheckBox->GetChecked());
}

TEST_F(LoadOptionsFormTest, TheServersRecordStatesWithoutDeletedAndError)
{
    // The connection has to be there before the window is shown, since the list of states and the
    // enabling of its check box depend on it.
    Connect({RecordStates()});
    Settings().SetRecordStateOverride(true);
    Settings().SetRecordState(2);
    auto* form = Show();
    EXPECT_EQ(form->RecordStateComboBox->GetItems().ToVector(),
              (std::vector<std::string>{"Active", "New", "Suppressed"}));
    EXPECT_TRUE(form->RecordStateCheckBox->GetEnabled());
    EXPECT_EQ(form->RecordStateComboBox->GetText(), "Suppressed");
    // The stored number agrees with the position here: 2 came up as "Suppressed", the third entry,
    // and choosing position 1, "New", is saved as 1.
    form->RecordStateComboBox->SetItemIndex(1);
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(Settings().GetRecordState(), 1);
}

// With no states offered, a flag stored as set is saved cleared rather
// than sending a state of -1.
TEST_F(LoadOptionsFormTest, WithoutRecordStatesTheFlagIsSavedCleared)
{
    Settings().SetRecordStateOverride(true);
    Settings().SetRecordState(1);
    // Without Connect() the combo box has nothing to select. OK therefore stores the flag as off,
    // and because a value is written only where its flag is set, the stored state 1 stays as it
    // was.
    auto* form = Show();
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_FALSE(Settings().GetRecordStateOverride());
    EXPECT_EQ(Settings().GetRecordState(), 1);
}

TEST_F(LoadOptionsFormTest, OKWithoutChangesKeepsWhatIsStored)
{
    Settings().SetBibDbActionOverride(true);
    Settings().SetBibDbAction(12);
    // This value and the item class below are hidden in the window because their flags are off. OK
    // must leave them alone instead of overwriting them with the empty texts of the disabled
    // edits.
    Settings().SetBibShelfLocation("STACKS");  // its flag off
    Settings().SetHoldingsItemClass("SER");
    Settings().SetBibMove880Data(true);
    Settings().SetPatronMergesOverride(true);
    // The merge P has to be stored together with the test 001{P} below. Without it the test would
    // refer to an undefined merge and OK would refuse to save.
    Settings().SetPatronMerges("P{/E}");
    Settings().SetPatronDuplicateTestsOverride(true);
    Settings().SetPatronDuplicateTests("001{P}");
    // From here the tests and merges go from the stored form to list lines and back again, so the
    // final comparisons also check that the two conversions undo each other.
    auto* form = Show();
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_TRUE(Settings().GetBibDbActionOverride());
    EXPECT_EQ(Settings().GetBibDbAction(), 12);
    EXPECT_FALSE(Settings().GetBibShelfLocationOverride());
    EXPECT_EQ(Settings().GetBibShelfLocation(), "STACKS");
    EXPECT_EQ(Settings().GetHoldingsItemClass(), "SER");
    EXPECT_TRUE(Settings().GetBibMove880Data());
    EXPECT_EQ(Settings().GetPatronMerges(), "P{/E}");
    EXPECT_EQ(Settings().GetPatronDuplicateTests(), "001{P}");
}

TEST_F(LoadOptionsFormTest, ACheckBoxSwitchesItsValueAndButtons)
{
    auto* form = Show();
    form->BibCreateItemsCheckBox->SetChecked(true);
    EXPECT_TRUE(form->IsModified());
    EXPECT_TRUE(form->BibCreateItemsComboBox->GetEnabled());
    // Ticking the box selects the first entry, so an option that is in force has a choice from the
    // start.
    EXPECT_EQ(form->BibCreateItemsComboBox->GetItemIndex(), 0);
    form->BibCreateItemsComboBox->SetItemIndex(2);
    // Switching off discards the choice. Position 2 is not remembered, and ticking the box again
    // starts from position 0, which is also what is saved at the end.
    form->BibCreateItemsCheckBox->SetChecked(false);
    EXPECT_EQ(form->BibCreateItemsComboBox->GetItemIndex(), -1);
    form->BibCreateItemsCheckBox->SetChecked(true);
    EXPECT_EQ(form->BibCreateItemsComboBox->GetItemIndex(), 0);

    form->BibMergesCheckBox->SetChecked(true);
    for (TButton* button : {form->BibMergesAddBtn, form->BibMergesEditBtn, form->BibMergesDeleteBtn})
        EXPECT_TRUE(button->GetEnabled()) << button->GetName();
    // The line goes straight into the list to show that switching the option off empties it as
    // well as greying its buttons.
    form->BibMergesListBox->GetItems().Add("A - /E");
    form->BibMergesCheckBox->SetChecked(false);
    EXPECT_EQ(form->BibMergesListBox->GetItems().GetCount(), 0);
    EXPECT_FALSE(form->BibMergesAddBtn->GetEnabled());

    form->PatronLocalOptionsFileCheckBox->SetChecked(true);
    EXPECT_TRUE(form->SelectLocalPatronOptionFileButton->GetEnabled());
    EXPECT_TRUE(form->PatronLocalOptionsFileEdit->GetEnabled());

    // The three that are check boxes alone are saved as they stand.
    form->BibHalvex949LabelCheckBox->SetChecked(true);
    form->BibFRBRSplittingCheckBox->SetChecked(true);
    form->BibMove880DataToNormalTagsCheckbox->SetChecked(true);
    // Switched off again before OK, because a local options file that is ticked but has no path is
    // reported as not existing, and the window would stay open.
    form->PatronLocalOptionsFileCheckBox->SetChecked(false);
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_TRUE(Settings().GetBibHalvex949LabelOverride());
    EXPECT_TRUE(Settings().GetBibFRBRSplittingOverride());
    EXPECT_TRUE(Settings().GetBibMove880Data());
    EXPECT_TRUE(Settings().GetBibCreateItemsOverride());
    EXPECT_EQ(Settings().GetBibCreateItems(), 0);
}

TEST_F(LoadOptionsFormTest, TestsAndMergesComeFromTheirDialogsSetUpForThePage)
{
    Settings().SetBibDuplicateTestsOverride(true);
    // 5 is one of the actions found only in the bibliographic dialog; the authority dialog further
    // down offers five entries, positions 0 to 4. If the dialog loaded the line before adding
    // these actions, there would be no entry 5 to select.
    Settings().SetBibDuplicateTests("020{5}");
    auto* form = Show();
    // Editing a bibliographic test: the levels' actions are there before the line loads.
    form->BibDuplicateTestsListBox->SetItemIndex(0);
    Responder().ExpectForm("TAddDuplicateTestForm", [](TForm& f) {
        auto& dialog = dynamic_cast<TAddDuplicateTestForm&>(f);
        EXPECT_TRUE(dialog.IsBibliographic());
        EXPECT_EQ(dialog.GetCaption(), "Edit Duplicate Test");
        EXPECT_EQ(dialog.ActionComboBox->GetItemIndex(), 5);
        dialog.ActionComboBox->SetItemIndex(6);
        dialog.OKButton->Click();
    });
    // The list box passed in tells the shared handler which page it works for, and so whether the
    // dialog is set up for bibliographic records. The same handlers serve the authority and patron
    // lists below.
    form->EditTestClick(form->BibDuplicateTestsListBox);
    EXPECT_EQ(form->BibDuplicateTestsListBox->GetItems()[0],
              "020 - Keep the record with the stronger cataloging level");
    EXPECT_TRUE(form->IsModified());

    // Adding an authority test: the authority tags, no levels' actions.
    form->AuthDuplicateTestsCheckBox->SetChecked(true);
    Responder().ExpectForm("TAddDuplicateTestForm", [](TForm& f) {
        auto& dialog = dynamic_cast<TAddDuplicateTestForm&>(f);
        EXPECT_EQ(dialog.AddComboBox->GetItems().ToVector(), (std::vector<std::string>{"010", "035", "1xx"}));
        EXPECT_EQ(dialog.ActionComboBox->GetItems().GetCount(), 5);
        dialog.AddComboBox->SetItemIndex(2);
        dialog.AddButton->Click();
        // Position 4 is the choice that takes a merge by name. The change handler is called
        // directly so that the dialog has taken in this choice before the name is typed, and the
        // saved test then carries the name: 1xx{NAMES}.
        dialog.ActionComboBox->SetItemIndex(4);
        dialog.ActionComboBoxChange();
        dialog.MergeNameEdit->SetText("NAMES");
        dialog.OKButton->Click();
    });
    form->AddTestClick(form->AuthDuplicateTestsListBox);
    // The new line is the selected one.
    EXPECT_EQ(form->AuthDuplicateTestsListBox->GetItemIndex(), 0);
    // The merge is given the name used by the test just added. With both in place OK finds neither
    // an undefined nor an unused merge and can save.
    form->AuthMergesCheckBox->SetChecked(true);
    Responder().ExpectForm("TAddMergeForm", [](TForm& f) {
        auto& dialog = dynamic_cast<TAddMergeForm&>(f);
        EXPECT_FALSE(dialog.Bibliographic);
        dialog.MergeNameEdit->SetText("NAMES");
        // The default rule is typed without a slash. The list line shows it as "/E", and the
        // settings receive NAMES{/E}.
        dialog.DefaultRuleEdit->SetText("E");
        dialog.OKButton->Click();
    });
    form->AddMergeClick(form->AuthMergesListBox);
    // A cancelled dialog changes nothing.
    Responder().ExpectForm("TAddMergeForm", mrCancel);
    form->AddMergeClick(form->AuthMergesListBox);
    EXPECT_EQ(form->AuthMergesListBox->GetItems().ToVector(), std::vector<std::string>{"NAMES - /E"});

    // The selection messages.
    const std::pair<std::function<void()>, const char*> unselected[] = {
        {[form] { form->EditTestClick(form->PatronDuplicateTestsListBox); },
         "Select the duplicate test you wish to edit first."},
        {[form] { form->DeleteTestClick(form->PatronDuplicateTestsListBox); },
         "Select the duplicate test you wish to delete first."},
        {[form] { form->EditMergeClick(form->BibMergesListBox); }, "Select the merge you wish to edit first."},
        {[form] { form->DeleteMergeClick(form->BibMergesListBox); }, "Select the merge you wish to delete first."},
    };
    // The patron list is empty and nothing is selected in the merge list, so each click ends in
    // its message and opens no dialog. An unexpected form would have no answer waiting for it.
    for (const auto& [click, message] : unselected) {
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, message);
        click();
    }

    // Saving turns the list lines back into the stored form: the edited line becomes 020{6}, with
    // the action's number in place of its text.
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(Settings().GetBibDuplicateTests(), "020{6}");
    EXPECT_EQ(Settings().GetAuthDuplicateTests(), "1xx{NAMES}");
    EXPECT_EQ(Settings().GetAuthMerges(), "NAMES{/E}");
}

// The checks of OK as set-ups of the window and the one error text they give.
TEST_F(LoadOptionsFormTest, TheChecksJoinTheirMessagesInOneBox)
{
    const std::string present = Folder() + "/present.opt";
    std::ofstream(present) << "-L0\n";
    using TSetUp = std::function<void(TLoadOptionsForm&)>;
    // Ticks the option first and then adds the lines, since a list belongs to an option that is
    // off is kept empty. The lines use the form shown in the list, not the stored one.
    auto tests = [](TCheckBox* check, TListBox* box, std::vector<std::string> lines) {
        check->SetChecked(true);
        for (const std::string& line : lines) box->GetItems().Add(line);
    };
    // Errors is the exact text expected from CheckOptions(), with the single messages joined by a
    // space. An empty text means that the options pass and OK saves them.
    struct TCase {
        const char* What;
        TSetUp SetUp;
        const char* Errors;
    } cases[] = {
        {"a test naming books is satisfied by BOOKS",
         [&](TLoadOptionsForm& f) {
             // A test finds its merge without regard to case, so "books" counts both as defined
             // and as a use of BOOKS.
             tests(f.BibDuplicateTestsCheckBox, f.BibDuplicateTestsListBox, {"035 - books"});
             tests(f.BibMergesCheckBox, f.BibMergesListBox, {"BOOKS - /E"});
         },
         ""},
        {"BOOKS and books are not the same name",
         [&](TLoadOptionsForm& f) {
             // Two rules meet here. Names are compared exactly when looking for duplicates, so
             // these two may stand together, but without regard to case when looking for use, so
             // the one test covers both and neither is reported as unused.
             tests(f.BibDuplicateTestsCheckBox, f.BibDuplicateTestsListBox, {"035 - BOOKS"});
             tests(f.BibMergesCheckBox, f.BibMergesListBox, {"BOOKS - /E", "books - /I"});
         },
         ""},
        {"two tests on 020",
         [&](TLoadOptionsForm& f) {
             // The dominant tag is the first one of a test. Both lines start with 020, so they
             // clash although the second also names 022.
             tests(f.BibDuplicateTestsCheckBox, f.BibDuplicateTestsListBox,
                   {"020 - Replace old record", "020 and 022 - Ignore new record"});
         },
         "Multiple bibliographic duplicate tests refer to the same dominant tag."},
        {"a merge named with the merges off",
         [&](TLoadOptionsForm& f) { tests(f.BibDuplicateTestsCheckBox, f.BibDuplicateTestsListBox, {"035 - BOOKS"}); },
         "A bibliographic duplicate test refers to an undefined merge."},
        {"a merge no test names, and a name twice",
         [&](TLoadOptionsForm& f) {
             // Both lines are unused and share a name, yet each kind of problem is reported once,
             // not once for each line.
             tests(f.BibMergesCheckBox, f.BibMergesListBox, {"A - /E", "A - /I"});
         },
         "A bibliographic merge is defined but not used in a duplicate test. Multiple bibliographic merges have the "
         "same name."},
        {"authority",
         [&](TLoadOptionsForm& f) {
             // N has no merge, both tests start with 010, and M is named by no test. These give
             // the three messages in the order undefined, same dominant tag, unused.
             tests(f.AuthDuplicateTestsCheckBox, f.AuthDuplicateTestsListBox, {"010 - N", "010 and 035 - Ignore new record"});
             tests(f.AuthMergesCheckBox, f.AuthMergesListBox, {"M - /E"});
         },
         "An authority duplicate test refers to an undefined merge. Multiple authority duplicate tests refer to the "
         "same dominant tag. An authority merge is defined but not used in a duplicate test."},
        {"patron",
         [&](TLoadOptionsForm& f) {
             // The test uses P, so the repeated name is the only thing left to report.
             tests(f.PatronDuplicateTestsCheckBox, f.PatronDuplicateTestsListBox, {"001 - P"});
             tests(f.PatronMergesCheckBox, f.PatronMergesListBox, {"P - /E", "P - /D"});
         },
         "Multiple patron merges have the same name."},
        {"options set and left blank, told once",
         [&](TLoadOptionsForm& f) {
             // Three empty edits and an empty list of merges give a single message. A ticked list
             // without lines counts as blank just as an empty edit does.
             f.BibShelfLocationCheckBox->SetChecked(true);
             f.HoldingsItemClassCheckBox->SetChecked(true);
             f.LoadOptionsFileCheckBox->SetChecked(true);
             f.PatronMergesCheckBox->SetChecked(true);
         },
         "Checked option left blank."},
        {"local options files missing and present",
         [&](TLoadOptionsForm& f) {
             // Three outcomes side by side: a path with no file is reported, the file written
             // above passes, and a ticked box with no path at all is reported as a missing file
             // rather than as a blank option.
             f.BibLocalOptionsFileCheckBox->SetChecked(true);
             f.BibLocalOptionsFileEdit->SetText(Folder() + "/missing.opt");
             f.AuthLocalOptionsFileCheckBox->SetChecked(true);
             f.AuthLocalOptionsFileEdit->SetText(present);
             f.PatronLocalOptionsFileCheckBox->SetChecked(true);
         },
         "The bibliographic local options file specified does not exist. The patron local options file specified "
         "does not exist."},
        {"dates that do not fit the pattern",
         [&](TLoadOptionsForm& f) {
             // The first date fails on its time, as hour 24 is out of range. The second fails on
             // its day, since 2026 is not a leap year and has no 29 February.
             f.ExpirationDateCheckBox->SetChecked(true);
             f.ExpirationDateEdit->SetText("202612312400");
             f.DeleteDateCheckBox->SetChecked(true);
             f.DeleteDateEdit->SetText("202602291200");
         },
         "The patron expiration date does not fit the date pattern. The patron delete date does not fit the date "
         "pattern."},
        {"dates that fit",
         [&](TLoadOptionsForm& f) {
             // Ticking the pattern selects its first entry, the one with the year first. The time
             // may be left out, so the eight digits of the delete date are enough.
             f.DatePatternCheckBox->SetChecked(true);
             f.ExpirationDateCheckBox->SetChecked(true);
             f.ExpirationDateEdit->SetText("202612311530");
             f.DeleteDateCheckBox->SetChecked(true);
             f.DeleteDateEdit->SetText("20261231");
         },
         ""},
        {"a text holding the subfield delimiter",
         [&](TLoadOptionsForm& f) {
             f.BibItemClassCheckBox->SetChecked(true);
             // The literal is split because a hexadecimal escape takes in as many hex digits as
             // follow. Written in one piece, the "c" would become part of the escape instead of
             // the text.
             f.BibItemClassEdit->SetText("REF\x1f" "cX");
             f.PatronLoadOptionsFileCheckBox->SetChecked(true);
             f.PatronLoadOptionsFileEdit->SetText("two\nlines");
         },
         "A load option cannot contain the subfield delimiter or control characters."},
        {"everything at once, in the checks' order",
         [&](TLoadOptionsForm& f) {
             // The set-up deliberately follows another order than the messages, which come out by
             // check: dates, tests and merges, blank options, local files and last the forbidden
             // characters. The date "2026" fails because month and day are missing.
             f.DeleteDateCheckBox->SetChecked(true);
             f.DeleteDateEdit->SetText("2026");
             tests(f.PatronDuplicateTestsCheckBox, f.PatronDuplicateTestsListBox, {"001 - X"});
             tests(f.BibMergesCheckBox, f.BibMergesListBox, {"B - /E"});
             f.HoldingsLocalOptionsFileCheckBox->SetChecked(true);
             f.BibShelfLocationCheckBox->SetChecked(true);
             f.HoldingsItemClassCheckBox->SetChecked(true);
             f.HoldingsItemClassEdit->SetText("\x1e");
         },
         "The patron delete date does not fit the date pattern. A bibliographic merge is defined but not used in a "
         "duplicate test. A patron duplicate test refers to an undefined merge. Checked option left blank. The "
         "holdings local options file specified does not exist. A load option cannot contain the subfield delimiter "
         "or control characters."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A store of the case's own: a case that passes saves its options.
        testing_support::TTemporaryUserFolders own("loadoptions-case");
        auto* form = Show();
        c.SetUp(*form);
        // The text is checked directly first, then again as the content of the box that OK shows.
        // A refusal leaves the modal result at mrNone, which keeps the window open.
        EXPECT_EQ(form->CheckOptions(), c.Errors);
        if (*c.Errors) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Errors);
        form->OkButtonClick();
        EXPECT_EQ(form->GetModalResult(), *c.Errors ? mrNone : mrOk);
        Responder().VerifyAndClear();
        // Freed within the loop so that the next case starts from a new window, and before this
        // case's own folders go out of scope.
        TComponent::Free(form);
    }
    // A refused text was not stored.
    EXPECT_EQ(Settings().GetBibItemClass(), "");
}

TEST_F(LoadOptionsFormTest, DatesInTheTwoPatterns)
{
    // Pattern 0 reads year, month, day and pattern 1 reads month, day, year, each with an optional
    // time after it. The time is checked only as far as it goes: 20261231153 fits with three
    // digits of time, and digits beyond the minutes are accepted too. Hour 24, minute 60, month
    // 13, letters and an empty text are refused. 20261231 fits pattern 0, but under pattern 1 its
    // month would be 20.
    struct TCase {
        const char* Text;
        int Pattern;
        bool Fits;
    } cases[] = {
        {"202612312400", 0, false}, {"202612311530", 0, true},  {"20261231", 0, true},
        {"202602291200", 0, false}, {"202802291200", 0, true},  {"202613011200", 0, false},
        {"202612310060", 0, false}, {"20261231153", 0, true},   {"2026123115301999", 0, true},
        {"", 0, false},             {"2026ab31", 0, false},     {"2026", 0, false},
        {"123120261530", 1, true},  {"12312026", 1, true},      {"022920261200", 1, false},
        {"20261231", 1, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitsLoadOptionDatePattern(c.Text, c.Pattern), c.Fits) << c.Text << " pattern " << c.Pattern;
    // A stored pattern 1 applies while the list's check box is off.
    Settings().SetDatePattern(1);
    auto* form = Show();
    form->ExpirationDateCheckBox->SetChecked(true);
    form->ExpirationDateEdit->SetText("123120261530");
    EXPECT_EQ(form->CheckOptions(), "");
    // Ticking the box puts the first entry, pattern 0, in force instead of the stored 1. The same
    // text is then read as year 1231 and month 20, and no longer fits.
    form->DatePatternCheckBox->SetChecked(true);
    EXPECT_EQ(form->CheckOptions(), "The patron expiration date does not fit the date pattern.");
}

TEST_F(LoadOptionsFormTest, SavingStoresAValueOnlyWhereItsFlagIsSet)
{
    Settings().SetBibItemClass("old");
    auto* form = Show();
    form->CharSetCheckBox->SetChecked(true);
    // Looked up by its text because the position in the list is not what gets stored; the value
    // expected for MARC-8 is 5.
    form->CharacterSetComboBox->SetItemIndex(form->CharacterSetComboBox->GetItems().IndexOf("MARC-8"));
    form->CheckDateCheckBox->SetChecked(true);
    // Positions are translated on saving: position 1 here is stored as 2, and position 3 of the
    // holdings action as 23. Storing the bare item index would select other options.
    form->CheckDateComboBox->SetItemIndex(1);
    form->HoldingsDatabaseActionCheckBox->SetChecked(true);
    form->HoldingsDatabaseActionComboBox->SetItemIndex(3);
    // Code can put text into the edit although its check box is off. Saving goes by the flag, so
    // the stored "old" has to survive.
    form->BibItemClassEdit->SetText("typed while off");
    form->OkButtonClick();
    ASSERT_EQ(form->GetModalResult(), mrOk);
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(Settings().GetCharacterSetOverride());
    EXPECT_EQ(Settings().GetCharacterSetByIndex(), 5);
    EXPECT_EQ(Settings().GetCheckDate(), 2);
    EXPECT_EQ(Settings().GetHoldingsDbAction(), 23);
    EXPECT_EQ(Settings().GetBibItemClass(), "old");
}

TEST_F(LoadOptionsFormTest, ClosingAfterAChangeAsksWhetherToSave)
{
    struct TCase {
        const char* What;
        TModalResult Answer;
        const char* Class;  // the bibliographic item class typed
        bool Closes;
        bool Saved;
    } cases[] = {
        {"No closes without saving", mrNo, "REF", true, false},
        {"Yes saves and closes", mrYes, "REF", true, true},
        {"Yes with an option left blank stays open", mrYes, "", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The case answered with Yes leaves the flag stored as set. Without this reset the next
        // window would open with the option already on, and the last case would find a saved flag
        // that it did not save itself.
        Settings().SetBibItemClassOverride(false);
        auto* form = Show();
        form->BibItemClassCheckBox->SetChecked(true);
        form->BibItemClassEdit->SetText(c.Class);
        Responder().ExpectMessage(c.Answer, TMsgDlgType::mtConfirmation, "Do you wish to save your changes?");
        // In the last case Yes leads into the same checks as OK. The error box follows the
        // question, and the refusal has to stop the closing as well as the saving.
        if (!c.Closes) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Checked option left blank.");
        form->Close();
        Responder().VerifyAndClear();
        EXPECT_EQ(form->GetVisible(), !c.Closes);
        EXPECT_EQ(Settings().GetBibItemClassOverride(), c.Saved);
        // Closing hides the window but leaves the object alive, which is why its visibility could
        // still be read and why the test frees it.
        TComponent::Free(form);
    }
    // Unchanged, it closes without a question.
    auto* form = Show();
    form->Close();
    EXPECT_FALSE(form->GetVisible());
}

TEST_F(LoadOptionsFormTest, SaveToFileWritesThePagesLine)
{
    Connect({RecordStates()});
    auto* form = Show();
    // With nothing ticked the message comes instead of the save dialog, so no file name is
    // prepared for this click.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "There are no options to save to file.");
    form->SaveToFileClick(form->SaveToFileAuthButton);

    // The authority page with only the record state set.
    form->RecordStateCheckBox->SetChecked(true);
    form->RecordStateComboBox->SetItemIndex(1);
    const std::string file = Folder() + "/auth.opt";
    Responder().ExpectSaveFile(file);
    form->SaveToFileClick(form->SaveToFileAuthButton);
    EXPECT_EQ(Read(file), "-b1\n");

    // The bibliographic page: the general options, then its own, as they
    // stand in the controls (nothing saved to the settings).
    form->CharSetCheckBox->SetChecked(true);
    form->CharacterSetComboBox->SetItemIndex(form->CharacterSetComboBox->GetItems().IndexOf("MARC-8"));
    form->DateEnteredFlagCheckBox->SetChecked(true);
    form->DateEnteredFlagComboBox->SetItemIndex(1);
    // Switched off so that the record state drops out of the next file: the line expected below
    // has no -b, unlike the authority file above.
    form->RecordStateCheckBox->SetChecked(false);
    form->BibDatabaseActionCheckBox->SetChecked(true);
    form->BibDuplicateTestsCheckBox->SetChecked(true);
    // The list line is turned into the stored form for the file, where it ends up as -x020{1}.
    form->BibDuplicateTestsListBox->GetItems().Add("020 - Replace old record");
    // An option of another page, ticked to show that the bibliographic file leaves it out.
    form->AuthorityDatabaseActionCheckBox->SetChecked(true);
    const std::string bib = Folder() + "/bib.opt";
    Responder().ExpectSaveFile(bib);
    form->SaveToFileClick(form->SaveToFileBibButton);
    EXPECT_EQ(Read(bib), "-d10 -l1 -c10 -L0 -x020{1}\n");
    EXPECT_FALSE(Settings().GetCharacterSetOverride());
    // A cancelled dialog writes nothing.
    Responder().ExpectSaveFile("");
    // The general options ticked above still apply, so there is something to save and the click
    // gets as far as the dialog.
    form->SaveToFileClick(form->SaveToFileHoldingsButton);
}

TEST_F(LoadOptionsFormTest, TheBrowseButtonsAskWithTheirOwnTitles)
{
    auto* form = Show();
    struct TCase {
        TCheckBox* Check;
        TButton* Button;
        TEdit* Edit;
        const char* Title;
    } cases[] = {
        {form->BibLocalOptionsFileCheckBox, form->SelectLocalBibOptionFileButton, form->BibLocalOptionsFileEdit,
         "Select a local bibliographic load options file"},
        {form->AuthLocalOptionsFileCheckBox, form->SelectLocalAuthOptionFileButton, form->AuthLocalOptionsFileEdit,
         "Select a local authority load options file"},
        {form->HoldingsLocalOptionsFileCheckBox, form->SelectLocalHoldingsOptionFileButton,
         form->HoldingsLocalOptionsFileEdit, "Select a local holdings load options file"},
        {form->PatronLocalOptionsFileCheckBox, form->SelectLocalPatronOptionFileButton,
         form->PatronLocalOptionsFileEdit, "Select a local patron load options file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // Greyed until its check box is on.
        EXPECT_FALSE(c.Button->GetEnabled());
        c.Check->SetChecked(true);
        ASSERT_TRUE(c.Button->GetEnabled());
        const std::string title = c.Title;
        // The chosen file does not have to exist. Its existence is checked by OK, which this test
        // does not press, so the path only has to arrive in the edit.
        Responder().ExpectOpenFile("/tmp/chosen.opt", [title](TOpenDialog& dialog) {
            EXPECT_EQ(dialog.Title, title);
            EXPECT_EQ(dialog.Filter, "All Files (*.*)|*.*");
        });
        c.Button->Click();
        Responder().VerifyAndClear();
        EXPECT_EQ(c.Edit->GetText(), "/tmp/chosen.opt");
    }
}

// Command 330's window, shown modally over the main window and freed.
TEST_F(LoadOptionsFormTest, TheCommandShowsTheWindowModally)
{
    // The handler is set up before the command runs, because the command returns only after the
    // modal window has been closed by the click on OK inside it.
    Responder().ExpectForm("TLoadOptionsForm", [](TForm& f) {
        auto& form = dynamic_cast<TLoadOptionsForm&>(f);
        EXPECT_EQ(form.GetCaption(), "Load Options");
        form.BlindReferencesCheckBox->SetChecked(true);
        form.BlindReferencesComboBox->SetItemIndex(1);
        form.OkButton->Click();
    });
    ExecuteLoadOptions();
    Responder().VerifyAndClear();
    // The result is read from the settings, as the window itself no longer exists at this point.
    EXPECT_TRUE(Settings().GetBlindReferencesOverride());
    EXPECT_EQ(Settings().GetBlindReferences(), 1);
}

}  // namespace
}  // namespace halvex::loadoptions_test
