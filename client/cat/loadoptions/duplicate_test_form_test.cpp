// "Add Duplicate Test": the tags each group may test, adding and deleting
// them, the checks of OK, and a test's line both ways.

#include "client/cat/loadoptions/duplicate_test_form.h"

#include <gtest/gtest.h>

#include "client/cat/loadoptions/load_options_form.h"
#include "client/cat/loadoptions/load_options_test_support.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::loadoptions_test {
namespace {

using namespace ui;

// Each test here makes its dialogs through Dialog(), sets the controls directly and calls the
// form's handlers by hand, so no outcome rests on whether setting an index or a text raises an
// event.
class DuplicateTestFormTest : public LoadOptionsTest {
protected:
    // Owned by a load options window, whose " and " joins the tags.
    TAddDuplicateTestForm* Dialog()
    {
        // A new window is made on every call, so owner_ points to the latest one. The 015 test
        // uses it to put a second dialog under the same owner.
        owner_ = Create<TLoadOptionsForm>(&Application());
        return Create<TAddDuplicateTestForm>(owner_);
    }
    std::vector<std::string> Tags(TAddDuplicateTestForm& dialog)
    {
        return dialog.AddComboBox->GetItems().ToVector();
    }
    TLoadOptionsForm* owner_ = nullptr;
};

TEST_F(DuplicateTestFormTest, EachGroupOffersItsTagsAndTheServerDecidesTheIndexedOnes)
{
    using V = std::vector<std::string>;
    auto* dialog = Dialog();
    // Before any SetUpFor call the list holds a fixed set of eight tags, among them 1xx and 016,
    // which the bibliographic set-up then drops.
    EXPECT_EQ(Tags(*dialog), (V{"001", "010", "015", "016", "020", "022", "035", "1xx"}));
    dialog->SetUpForBibliographic();
    EXPECT_EQ(Tags(*dialog), (V{"001", "010", "020", "022", "035"})) << "no connection";
    dialog->SetUpForAuthority();
    EXPECT_EQ(Tags(*dialog), (V{"010", "035", "1xx"}));
    dialog->SetUpForPatron();
    EXPECT_EQ(Tags(*dialog), (V{"001", "015", "016"}));

    // The numbers are the server's answers and Tags is the list they lead to. For example 0, 1, 0
    // adds 024 alone to the five tags offered without a connection.
    struct TCase {
        int National, Other, Publisher;
        V Tags;
    } cases[] = {
        {1, 1, 1, {"001", "010", "015", "020", "022", "024", "028", "035"}},
        {0, 1, 0, {"001", "010", "020", "022", "024", "035"}},
        {1, 0, 1, {"001", "010", "015", "020", "022", "028", "035"}},
        {0, 0, 0, {"001", "010", "020", "022", "035"}},
    };
    for (const TCase& c : cases) {
        // The same dialog is set up again after each new connection, so a set-up has to replace
        // the tags and not append to them.
        Connect({tp::Flat(123, c.National), tp::Flat(135, c.Other), tp::Flat(136, c.Publisher)});
        dialog->SetUpForBibliographic();
        EXPECT_EQ(Tags(*dialog), c.Tags) << c.National << c.Other << c.Publisher;
    }
}

TEST_F(DuplicateTestFormTest, ATagIsAddedOnceAndTheDescriptionFollowsTheChoice)
{
    auto* dialog = Dialog();
    dialog->SetUpForBibliographic();
    dialog->Show();
    // Showing the dialog picks the first tag and the action at index 1, which leaves the merge
    // name disabled, since only action 4 takes one.
    EXPECT_EQ(dialog->AddComboBox->GetText(), "001");
    EXPECT_NE(dialog->TagDescriptionMemo->GetText().find("begins with \"ovel.\""), std::string::npos);
    EXPECT_EQ(dialog->ActionComboBox->GetItemIndex(), 1);
    EXPECT_FALSE(dialog->MergeNameEdit->GetEnabled());

    // Index 2 is 020 here, because without a connection the list runs 001, 010, 020, 022, 035.
    dialog->AddComboBox->SetItemIndex(2);
    dialog->AddComboBoxChange();
    EXPECT_EQ(dialog->TagDescriptionMemo->GetText(),
              "Subfield 'a' in the 020 tag of an incoming record must match the subfield 'a' in the 020 tag of an "
              "existing record.");
    dialog->AddButtonClick();
    // The expected message is registered before the click that raises it. The second click must
    // leave the list with one 020.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "That dominant tag is already present in the test.");
    dialog->AddButtonClick();
    EXPECT_EQ(dialog->DominantTagListBox->GetItems().ToVector(), std::vector<std::string>{"020"});

    // The tag was added but not selected, so the first Delete has nothing to work on and only
    // shows the message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Select the dominant tag you wish to delete first.");
    dialog->DeleteButtonClick();
    dialog->DominantTagListBox->SetItemIndex(0);
    dialog->DeleteButtonClick();
    EXPECT_EQ(dialog->DominantTagListBox->GetItems().GetCount(), 0);
}

TEST_F(DuplicateTestFormTest, The015DescriptionDependsOnTheGroup)
{
    auto* patron = Dialog();
    patron->SetUpForPatron();
    // The patron list is 001, 015, 016, so index 1 is 015.
    patron->AddComboBox->SetItemIndex(1);
    patron->AddComboBoxChange();
    EXPECT_EQ(patron->TagDescriptionMemo->GetText(),
              "Subfield 'a' in the 015 tag of an incoming record must match the subfield 'a' in the 015 tag of an "
              "existing record.");
    // With 123 set to 1 the bibliographic list begins 001, 010, 015, which puts 015 at index 2.
    // There the description names subfield '2' as well, and the first 40 characters are enough to
    // show it.
    Connect({tp::Flat(123, 1)});
    auto* bib = Create<TAddDuplicateTestForm>(owner_);
    bib->SetUpForBibliographic();
    bib->AddComboBox->SetItemIndex(2);
    bib->AddComboBoxChange();
    EXPECT_EQ(bib->TagDescriptionMemo->GetText().substr(0, 40), "Subfield 'a' and subfield '2' in the 015");
}

// The line from tags and action: the module's text, not the list's entry.
TEST_F(DuplicateTestFormTest, TheLineOfTheTagsAndTheAction)
{
    // Two rows cover the edges: without tags the line is the bare action, with no " - " before it,
    // and with no action chosen (-1) the separator stays with nothing after it.
    struct TCase {
        std::vector<std::string> Tags;
        int Action;
        const char* Merge;
        const char* Line;
    } cases[] = {
        {{"020", "022"}, 1, "", "020 and 022 - Replace old record"},
        {{"001"}, 4, "BOOKS", "001 - BOOKS"},
        {{"035"}, 0, "", "035 - Ignore new record"},
        {{"010"}, 5, "", "010 - Keep the record with the weaker cataloging level"},
        {{"010"}, 6, "", "010 - Keep the record with the stronger cataloging level"},
        {{}, 1, "", "Replace old record"},
        {{"020"}, -1, "", "020 - "},
    };
    for (const TCase& c : cases) {
        auto* dialog = Dialog();
        // Without this call the list has no entries 5 and 6, which two of the rows select.
        dialog->AddCatalogingLevelActions();
        for (const std::string& tag : c.Tags) dialog->DominantTagListBox->GetItems().Add(tag);
        dialog->ActionComboBox->SetItemIndex(c.Action);
        dialog->ActionComboBoxChange();
        dialog->MergeNameEdit->SetText(c.Merge);
        EXPECT_EQ(dialog->GetTestText(), c.Line);
    }
}

TEST_F(DuplicateTestFormTest, OKNeedsATagAndAGoodMergeName)
{
    struct TCase {
        bool Tag;
        int Action;
        const char* Merge;
        // The text doubles as the switch: an empty one means no message is expected and the modal
        // result must be mrOk.
        const char* Refusal;  // "" when OK closes the dialog
    } cases[] = {
        {false, 1, "", "You must specify at least one dominant tag."},
        {true, 4, "MY BOOKS", "A merge name cannot be blank and cannot have spaces or curly braces."},
        {true, 4, "A{B", "A merge name cannot be blank and cannot have spaces or curly braces."},
        {true, 4, "A}", "A merge name cannot be blank and cannot have spaces or curly braces."},
        {true, 4, "", "A merge name cannot be blank and cannot have spaces or curly braces."},
        {true, 4, "BOOKS", ""},
        {true, 2, "", ""},
    };
    for (const TCase& c : cases) {
        auto* dialog = Dialog();
        if (c.Tag) dialog->DominantTagListBox->GetItems().Add("020");
        dialog->ActionComboBox->SetItemIndex(c.Action);
        dialog->ActionComboBoxChange();
        dialog->MergeNameEdit->SetText(c.Merge);
        if (*c.Refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Refusal);
        dialog->OKButtonClick();
        EXPECT_EQ(dialog->GetModalResult(), *c.Refusal ? mrNone : mrOk) << c.Merge;
        // Checked for every row, so a message that did not come fails in its own row and is not
        // carried into the next.
        Responder().VerifyAndClear();
    }
}

TEST_F(DuplicateTestFormTest, ALoadedLineGivesBackItsTagsAndAction)
{
    struct TCase {
        const char* Line;
        // Whether AddCatalogingLevelActions is called before the line is loaded.
        bool Levels;
        int Action;  // once shown
        const char* Merge;
        std::vector<std::string> Tags;
        bool Same;  // the dialog's line is the loaded one
    } cases[] = {
        {"035 - BOOKS", false, 4, "BOOKS", {"035"}, true},
        {"1xx - Ignore new record", false, 0, "", {"1xx"}, true},
        {"020 and 022 - Replace old record", false, 1, "", {"020", "022"}, true},
        {"010 - Keep the record with the stronger cataloging level", true, 6, "", {"010"}, true},
        // Without the levels' actions the line's action is none; showing picks 1.
        {"010 - Keep the record with the weaker cataloging level", false, 1, "", {"010"}, false},
    };
    for (const TCase& c : cases) {
        auto* dialog = Dialog();
        // The order of the window's own edit command: actions first, then the line, then the
        // group's tags. The line's action can only be recognised if it is already in the list.
        if (c.Levels) dialog->AddCatalogingLevelActions();
        dialog->SetTestText(c.Line);
        dialog->SetUpForBibliographic();
        dialog->Show();
        EXPECT_EQ(dialog->GetCaption(), "Edit Duplicate Test");
        // The loaded tags stay even if the group does not offer them: 1xx is kept although the
        // bibliographic set-up has no such entry.
        EXPECT_EQ(dialog->DominantTagListBox->GetItems().ToVector(), c.Tags) << c.Line;
        EXPECT_EQ(dialog->ActionComboBox->GetItemIndex(), c.Action) << c.Line;
        EXPECT_EQ(dialog->MergeNameEdit->GetText(), c.Merge) << c.Line;
        EXPECT_EQ(dialog->MergeNameEdit->GetEnabled(), c.Action == 4) << c.Line;
        if (c.Same) {
            EXPECT_EQ(dialog->GetTestText(), c.Line);
        }
        TComponent::Free(dialog);
    }
}

}  // namespace
}  // namespace halvex::loadoptions_test
