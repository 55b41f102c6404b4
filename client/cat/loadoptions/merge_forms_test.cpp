// "Add Merge" and "Add Rule": the range checks, a rule's and a merge's text
// both ways, the default rule and the merge's checks.

#include "client/cat/loadoptions/merge_forms.h"

#include <gtest/gtest.h>

#include "client/cat/loadoptions/load_options_test_support.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::loadoptions_test {
namespace {

using namespace ui;

// Each helper call makes a fresh dialog owned by the application, so text left in one case cannot
// reach the next. Several loops free their dialog at the end of a round; the other dialogs are
// left to their owner.
class MergeFormsTest : public LoadOptionsTest {
protected:
    TAddMergeRuleForm* Rule() { return Create<TAddMergeRuleForm>(&Application()); }
    TAddMergeForm* Merge() { return Create<TAddMergeForm>(&Application()); }
};

// Each row fills the three range fields, clicks OK and compares the outcome. A tag range is one
// three-digit tag or two joined by a hyphen, so "300-400" passes and "300-40" fails. An indicator
// range is one character or two joined by a hyphen. There a blank is a value of its own, unlike an
// empty field: " -1" runs from blank to 1.
TEST_F(MergeFormsTest, TagAndIndicatorRangesAreChecked)
{
    const char* const badTags = "The tag range has not been specified correctly.";
    const char* const badIndicators = "An indicator range has not been specified correctly.";
    struct TCase {
        const char* Tags;
        const char* First;
        const char* Second;
        const char* Refusal;  // "" when accepted
    } cases[] = {
        {"100", "", "", ""},
        {"300-400", "", "", ""},
        {"10", "", "", badTags},
        {"1000", "", "", badTags},
        {"300-40", "", "", badTags},
        {"3a0", "", "", badTags},
        {"-100", "", "", badTags},
        {"", "", "", badTags},
        {"100", "1", "", ""},
        {"100", " ", "", ""},
        {"100", "3-4", "", ""},
        {"100", " -1", "", ""},
        {"100", "", " ", ""},
        {"100", "12", "", badIndicators},
        {"100", "1-", "", badIndicators},
        {"100", "{", "", badIndicators},
        {"100", "1-}", "", badIndicators},
        // Rules holding these could not be read back from their text.
        {"100", "_", "", badIndicators},
        {"100", "/", "", badIndicators},
        {"100", "-", "", badIndicators},
        {"100", "1-_", "", badIndicators},
        {"100", "", "12", badIndicators},
        {"100", "", "}", badIndicators},
        // The tag range is checked first.
        {"10", "12", "", badTags},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Tags) + "|" + c.First + "|" + c.Second);
        auto* dialog = Rule();
        dialog->TagRangeEdit->SetText(c.Tags);
        dialog->FirstIndicatorRangeEdit->SetText(c.First);
        dialog->SecondIndicatorRangeEdit->SetText(c.Second);
        // The answer has to be queued before the click, because the message box opens inside
        // OKButtonClick and needs its reply there.
        if (*c.Refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Refusal);
        dialog->OKButtonClick();
        // A refusal leaves the modal result at mrNone, which is what keeps a modal dialog open for
        // correction.
        EXPECT_EQ(dialog->GetModalResult(), *c.Refusal ? mrNone : mrOk);
        Responder().VerifyAndClear();
        TComponent::Free(dialog);
    }
    // The default rule has no ranges to check.
    auto* fallback = Rule();
    // The tag field is still empty here. The table above shows that an ordinary rule is refused
    // for that, so mrOk proves the check is skipped.
    fallback->SetUpForDefaultRule();
    fallback->OKButtonClick();
    EXPECT_EQ(fallback->GetModalResult(), mrOk);
}

// A rule's text is "T" and the tags, then "_f" and "_s" with the indicator ranges that are set,
// then "/" and the code. "T100_f1_s2-3/1EI" thus gives tags 100, first 1, second 2-3 and code 1EI.
// Blanks count: trimming "T100_s /D" would lose the second indicator.
TEST_F(MergeFormsTest, ARulesTextBothWays)
{
    struct TCase {
        const char* Text;
        const char* Tags;
        const char* First;
        const char* Second;
        const char* Code;
    } cases[] = {
        {"T600-699_f1-2/bIE", "600-699", "1-2", "", "bIE"},
        {"T245/I", "245", "", "", "I"},
        {"T100_s /D", "100", "", " ", "D"},
        {"T100_f1_s2-3/1EI", "100", "1", "2-3", "1EI"},
        {"T100_f -1/E", "100", " -1", "", "E"},
    };
    for (const TCase& c : cases) {
        auto* dialog = Rule();
        dialog->SetRuleText(c.Text);
        dialog->Show();
        EXPECT_EQ(dialog->GetCaption(), "Edit Rule");
        EXPECT_EQ(dialog->TagRangeEdit->GetText(), c.Tags) << c.Text;
        EXPECT_EQ(dialog->FirstIndicatorRangeEdit->GetText(), c.First) << c.Text;
        EXPECT_EQ(dialog->SecondIndicatorRangeEdit->GetText(), c.Second) << c.Text;
        EXPECT_EQ(dialog->MergeRuleComboBox->GetText(), c.Code) << c.Text;
        // Reading the text back from the filled fields must give the same string, or a rule would
        // change by being opened and confirmed.
        EXPECT_EQ(dialog->GetRuleText(), c.Text);
        TComponent::Free(dialog);
    }
    // Made from the fields.
    auto* made = Rule();
    made->TagRangeEdit->SetText("600-699");
    made->FirstIndicatorRangeEdit->SetText("1-2");
    // The position is looked up by the code's text, so this part does not depend on the order of
    // the list.
    made->MergeRuleComboBox->SetItemIndex(made->MergeRuleComboBox->GetItems().IndexOf("bIE"));
    EXPECT_EQ(made->GetRuleText(), "T600-699_f1-2/bIE");
}

// The order of the codes matters as well as their number: "I" comes first and is the choice shown
// at the start, and "D" stands at index 6, which is used below. The cataloging level codes go
// after these seven, making thirteen with "WI" at index 12.
TEST_F(MergeFormsTest, TheRuleCodesAndTheirExplanations)
{
    auto* plain = Rule();
    EXPECT_EQ(plain->MergeRuleComboBox->GetItems().ToVector(),
              (std::vector<std::string>{"I", "E", "1IE", "1EI", "bIE", "bEI", "D"}));
    plain->Show();
    EXPECT_EQ(plain->MergeRuleComboBox->GetText(), "I");
    // The first 48 characters end with the blank after "satisfy", so the wording that follows is
    // left open.
    EXPECT_EQ(plain->MergeRuleInfoLabel->GetCaption().substr(0, 48), "Keep tags from the incoming record that satisfy ");
    plain->MergeRuleComboBox->SetItemIndex(6);
    // Calling the handler directly means the explanation is updated whether or not setting the
    // index from code raises a change event.
    plain->MergeRuleComboBoxChange();
    EXPECT_EQ(plain->MergeRuleInfoLabel->GetCaption(),
              "Discard all tags from either record that satisfy the preceding range(s).");

    auto* levels = Rule();
    levels->AddCatalogingLevelRules();
    EXPECT_EQ(levels->MergeRuleComboBox->GetItems().GetCount(), 13);
    EXPECT_EQ(levels->MergeRuleComboBox->GetItems()[12], "WI");
    // The default rule: a code alone, the ranges cleared and off.
    levels->SetRuleText("T100_f1/SE");
    // The dialog already holds tag 100, first indicator 1 and code SE. The set-up must drop the
    // ranges but keep the code, so the text shrinks from "T100_f1/SE" to "SE".
    levels->SetUpForDefaultRule();
    levels->Show();
    EXPECT_EQ(levels->GetCaption(), "Specify Default Rule");
    EXPECT_FALSE(levels->TagRangeEdit->GetEnabled());
    EXPECT_EQ(levels->FirstIndicatorRangeEdit->GetText(), "");
    EXPECT_EQ(levels->GetRuleText(), "SE");

    // A level's code in a dialog without them: no choice, so "I" shows.
    auto* other = Rule();
    other->SetRuleText("SE");
    EXPECT_EQ(other->MergeRuleComboBox->GetItemIndex(), -1);
    other->SetUpForDefaultRule();
    other->Show();
    EXPECT_EQ(other->MergeRuleComboBox->GetText(), "I");
}

// After the name and " - ", slashes separate the pieces, and since a rule has a slash of its own,
// two pieces make one rule. "T245/I/T600-699_f1-2/bIE/E" has five pieces: two rules and the
// default E left over. With no rules the slash still stands before the default, as in "BOOKS -
// /E".
TEST_F(MergeFormsTest, AMergesLineBothWays)
{
    struct TCase {
        const char* Line;
        std::vector<std::string> Rules;
        const char* Default;
    } cases[] = {
        {"BOOKS - T245/I/T600-699_f1-2/bIE/E", {"T245/I", "T600-699_f1-2/bIE"}, "E"},
        {"BOOKS - /E", {}, "E"},
        {"SERIALS - T022/SE/WI", {"T022/SE"}, "WI"},
    };
    for (const TCase& c : cases) {
        auto* dialog = Merge();
        dialog->SetMergeText(c.Line);
        EXPECT_EQ(dialog->GetCaption(), "Edit Merge");
        // The expected name is the line up to its first blank, which works because a merge name
        // may not contain one.
        EXPECT_EQ(dialog->MergeNameEdit->GetText(), std::string(c.Line).substr(0, std::string(c.Line).find(' ')));
        EXPECT_EQ(dialog->RulesListBox->GetItems().ToVector(), c.Rules) << c.Line;
        EXPECT_EQ(dialog->DefaultRuleEdit->GetText(), c.Default) << c.Line;
        EXPECT_EQ(dialog->GetMergeText(), c.Line);
        TComponent::Free(dialog);
    }
}

// The steps build on one dialog, so their order matters. Each ExpectForm script runs while the
// rule dialog is open inside the next button click, and plays the user by filling fields and
// pressing OK.
TEST_F(MergeFormsTest, RulesAreAddedEditedAndDeletedThroughTheRuleDialog)
{
    auto* dialog = Merge();
    // This has to be set before the rule dialog opens: it brings in the level codes, thirteen in
    // all, and SE is picked from them further down.
    dialog->Bibliographic = true;
    dialog->MergeNameEdit->SetText("BOOKS");
    Responder().ExpectForm("TAddMergeRuleForm", [](TForm& form) {
        auto& rule = dynamic_cast<TAddMergeRuleForm&>(form);
        EXPECT_EQ(rule.GetCaption(), "Add Rule");
        EXPECT_EQ(rule.MergeRuleComboBox->GetItems().GetCount(), 13);
        rule.TagRangeEdit->SetText("245");
        rule.MergeRuleComboBox->SetItemIndex(0);
        rule.OKButton->Click();
    });
    dialog->AddRuleButtonClick();
    // Adding a rule does not select it, so an edit straight afterwards is met with this message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must select the rule to edit first.");
    dialog->EditRuleButtonClick();
    dialog->RulesListBox->SetItemIndex(0);
    Responder().ExpectForm("TAddMergeRuleForm", [](TForm& form) {
        auto& rule = dynamic_cast<TAddMergeRuleForm&>(form);
        EXPECT_EQ(rule.GetCaption(), "Edit Rule");
        EXPECT_EQ(rule.TagRangeEdit->GetText(), "245");
        rule.FirstIndicatorRangeEdit->SetText("1");
        rule.OKButton->Click();
    });
    dialog->EditRuleButtonClick();
    // The edited rule replaces the old one in its row; a second entry here would mean it had been
    // added instead.
    EXPECT_EQ(dialog->RulesListBox->GetItems().ToVector(), std::vector<std::string>{"T245_f1/I"});

    // OK wants a default rule; Specify gives one (a bibliographic code here).
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must specify a default rule.");
    dialog->OKButtonClick();
    EXPECT_EQ(dialog->GetModalResult(), mrNone);
    Responder().ExpectForm("TAddMergeRuleForm", [](TForm& form) {
        auto& rule = dynamic_cast<TAddMergeRuleForm&>(form);
        EXPECT_EQ(rule.GetCaption(), "Specify Default Rule");
        rule.MergeRuleComboBox->SetItemIndex(rule.MergeRuleComboBox->GetItems().IndexOf("SE"));
        rule.OKButton->Click();
    });
    dialog->SpecifyDefaultRuleButtonClick();
    EXPECT_EQ(dialog->DefaultRuleEdit->GetText(), "SE");
    // Specified anew, the stored code shows chosen.
    Responder().ExpectForm("TAddMergeRuleForm", [](TForm& form) {
        EXPECT_EQ(dynamic_cast<TAddMergeRuleForm&>(form).MergeRuleComboBox->GetText(), "SE");
    }, mrCancel);
    // This visit is cancelled, so the merge must still carry SE in the text checked next.
    dialog->SpecifyDefaultRuleButtonClick();
    EXPECT_EQ(dialog->GetMergeText(), "BOOKS - T245_f1/I/SE");
    dialog->OKButtonClick();
    EXPECT_EQ(dialog->GetModalResult(), mrOk);

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must select the rule to delete first.");
    dialog->RulesListBox->SetItemIndex(-1);
    dialog->DeleteRuleButtonClick();
    dialog->RulesListBox->SetItemIndex(0);
    dialog->DeleteRuleButtonClick();
    dialog->ClearDefaultRuleButtonClick();
    // With neither rules nor default, the slash alone remains after the name, the same shape as
    // "BOOKS - /E" without its E.
    EXPECT_EQ(dialog->GetMergeText(), "BOOKS - /");
}

TEST_F(MergeFormsTest, AMergeNameHoldsNoBlankAndNoBrace)
{
    for (const char* name : {"", "MY BOOKS", "A{B", "B}"}) {
        auto* dialog = Merge();
        dialog->MergeNameEdit->SetText(name);
        // A default rule is supplied so that its absence cannot be the reason for the refusal.
        dialog->DefaultRuleEdit->SetText("E");
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                                  "The merge name cannot be blank and cannot contain spaces or curly braces.");
        dialog->OKButtonClick();
        EXPECT_EQ(dialog->GetModalResult(), mrNone) << name;
        Responder().VerifyAndClear();
    }
}

}  // namespace
}  // namespace halvex::loadoptions_test
