// The issue editors without a server: which 853 a new issue follows, the
// issue text the boxes build, the extra-issue question of a weekly serial,
// the values that no issue text can carry, the expected-issues minimum, the
// received date guard and the special editor's unchanged edit.
#include "client/acqz/serials/serials_issue_editors.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/types.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNone;
using ui::mrOk;

// A holdings record with one 853 a pattern, in record order.
TPartialPtr<TMARCRec> Holdings(const std::vector<std::string>& patterns)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->AppendTag("008", "", "1001010u    8   4001aueng0000000");
    // Appending in vector order matters: NewIssuePatternField judges by the first 853 and keeps
    // the earlier of two with equal links, so the cases below rely on which pattern comes first.
    for (const std::string& pattern : patterns) record->AppendTag("853", "20", pattern);
    return record;
}

// Message boxes and dialogs are answered through Responder(). An expectation has to be registered
// before the click or setup call that opens the box, which is why each one stands ahead of its
// trigger.
class SerialsIssueEditors : public ui::testing::TUiTest {
protected:
    // Freed with the application's components.
    static TSerialsEditRegularIssueForm& Regular() { return *new TSerialsEditRegularIssueForm(&ui::Application()); }
};

TEST_F(SerialsIssueEditors, ANewIssueFollowsTheHighestLinkedPattern)
{
    struct Case {
        std::vector<std::string> links;
        std::string chosen;  // empty: none
    } cases[] = {
        {{"1", "3", "2"}, "3"},
        {{"2", "5", "5"}, "5"},  // the earlier of two alike
        {{"x"}, ""},
        {{"-1", "4"}, ""},  // the first decides whether there is one
        {{"1", "x"}, "1"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> patterns;
        // $a carries the position (v.0, v.1 and so on) so that fields with equal links can be told
        // apart. For the links 2, 5, 5 the right answer is v.1; v.2 would mean that a tie had
        // replaced the earlier field.
        for (size_t i = 0; i < c.links.size(); ++i)
            patterns.push_back("\\8 " + c.links[i] + " \\a v." + std::to_string(i));
        const TPartialPtr<TMARCRec> holdings = Holdings(patterns);
        TMARCTag* field = NewIssuePatternField(*holdings);
        // A null field is compared as an empty string, which lets one table hold both the chosen
        // links and the cases without a pattern.
        EXPECT_EQ(field ? field->GetSubfield('8', 0) : "", c.chosen) << testing::PrintToString(c.links);
        if (field && c.chosen == "5") { EXPECT_EQ(field->GetSubfield('a', 0), "v.1"); }
    }
}

TEST_F(SerialsIssueEditors, AHoldingsRecordWithoutAUsablePatternIsRefused)
{
    // The captions in $a and $b are usable here; the link x alone, being no number, makes the
    // record unfit for new issues.
    const TPartialPtr<TMARCRec> holdings = Holdings({"\\8 x \\a v. \\b no."});
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "No valid 853 tags defined for this holdings record.");
    EXPECT_FALSE(Regular().SetupForHoldings(holdings.get()));
}

TEST_F(SerialsIssueEditors, TheBoxesBuildTheIssueText)
{
    // The subfield codes come from the pattern and are not fixed: year and month go to $i and $j
    // in the first case but to $a and $b in the second, whose pattern has no enumeration. In the
    // third case the volume box stays empty, so its $a is left out altogether.
    struct Case {
        std::string pattern;
        std::vector<std::string> enumeration;
        std::string year;
        int month;  // item of the month row
        std::string text;
    } cases[] = {
        {"\\8 1 \\a v. \\b no. \\i (year) \\j (month) \\w m", {"12", "3"}, "2005", 2, "$a12 $b3 $i2005 $j3 "},
        {"\\8 1 \\a (year) \\b (month) \\w m", {}, "2005", 2, "$a2005 $b3 "},
        {"\\8 1 \\a v. \\i (year) \\j (month) \\w m", {}, "2006", 11, "$i2006 $j12 "},
    };
    for (const Case& c : cases) {
        const TPartialPtr<TMARCRec> holdings = Holdings({c.pattern});
        TSerialsEditRegularIssueForm& editor = Regular();
        ASSERT_TRUE(editor.SetupForHoldings(holdings.get()));
        for (size_t i = 0; i < c.enumeration.size(); ++i)
            editor.EnumerationFrame->LevelBox(static_cast<int>(i))->SetText(c.enumeration[i]);
        editor.ChronologyFrame->RowBox(0)->SetText(c.year);
        // SetItemIndex counts from 0 while the issue text holds the month's value, so item 2 is
        // March and gives $j3, and item 11 gives $j12.
        editor.ChronologyFrame->RowBox(1)->SetItemIndex(c.month);
        EXPECT_EQ(editor.BuildIssueText(editor.GetPatternField()), c.text) << c.pattern;
        EXPECT_EQ(editor.GetCaption(), "Add Regular Expected Issue");
        // With frequency m a month has a single issue, so OK closes the editor without the
        // extra-issue dialog and no form has to be expected.
        editor.OKBtnClick();
        EXPECT_EQ(editor.GetModalResult(), mrOk);
        EXPECT_FALSE(editor.GetReceivedDate().has_value());
    }
}

TEST_F(SerialsIssueEditors, ValuesThatWouldBreakTheIssueTextAreRefused)
{
    // A $ or the MARC delimiter 0x1F inside a value would start a new subfield: 3$c4 in the second
    // box would read back as $b3 and $c4. An empty box is refused only when a filled one follows
    // it; an empty last level is fine. The string with the delimiter is joined from two parts
    // because a hex escape takes every hex digit after it, so c4 would otherwise become part of
    // the escape.
    struct Case {
        std::vector<std::string> enumeration;
        bool refused;
    } cases[] = {
        {{"12", "3"}, false},
        {{"12", "3$c4"}, true},
        {{"12", std::string("3\x1f") + "c4"}, true},
        {{"", "3"}, true},  // no. 3 would land in the volume's subfield
        {{"12", ""}, false},
    };
    for (const Case& c : cases) {
        const TPartialPtr<TMARCRec> holdings = Holdings({"\\8 1 \\a v. \\b no. \\i (year) \\j (month) \\w m"});
        TSerialsEditRegularIssueForm& editor = Regular();
        ASSERT_TRUE(editor.SetupForHoldings(holdings.get()));
        for (size_t i = 0; i < c.enumeration.size(); ++i)
            editor.EnumerationFrame->LevelBox(static_cast<int>(i))->SetText(c.enumeration[i]);
        if (c.refused) Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "");
        editor.OKBtnClick();
        EXPECT_EQ(editor.GetModalResult(), c.refused ? mrNone : mrOk) << c.enumeration[1];
        // Settled within the loop, so that an expected message left over from one case cannot
        // carry into the next.
        Responder().VerifyAndClear();
    }
}

TEST_F(SerialsIssueEditors, AWeeklyJanuaryIssueIsAskedWhichOfFiveItIs)
{
    const TPartialPtr<TMARCRec> holdings = Holdings({"\\8 1 \\a no. \\i (year) \\j (month) \\w w"});
    TSerialsEditRegularIssueForm& editor = Regular();
    ASSERT_TRUE(editor.SetupForHoldings(holdings.get()));
    editor.EnumerationFrame->LevelBox(0)->SetText("7");
    editor.ChronologyFrame->RowBox(0)->SetText("2026");
    editor.ChronologyFrame->RowBox(1)->SetItemIndex(0);
    // Out of range first: the dialog stays until a number of the month's issues.
    Responder().ExpectForm("TSerialsGetExtraIssueDataForm", [this](ui::TForm& form) {
        auto& dialog = static_cast<TSerialsGetExtraIssueDataForm&>(form);
        EXPECT_EQ(dialog.PromptLabel->GetCaption(), "The month of January will have 5 issues.  Which issue is this one?");
        EXPECT_EQ(dialog.EditLabel->GetCaption(), "1-5");
        // Registered inside the handler, right before the click that causes it, because the dialog
        // is already running at this point.
        Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "Please enter a number from 1 to 5.");
        dialog.EditBox->SetText("6");
        dialog.OKButtonClick();
        EXPECT_EQ(dialog.GetModalResult(), mrNone);
        // The refused 6 left the dialog open with its result at mrNone, so the same dialog can
        // take a second answer. 2 lies within 1 to 5 and closes it.
        dialog.EditBox->SetText("2");
        dialog.OKButtonClick();
    });
    // The dialog opens and is answered inside this call; the handler above runs before it returns.
    editor.OKBtnClick();
    EXPECT_EQ(editor.GetModalResult(), mrOk);
    // The editor remembers the answer, so a text built after OK ends with $k2, without the blank
    // that follows the other subfields.
    EXPECT_EQ(editor.BuildIssueText(editor.GetPatternField()), "$a7 $i2026 $j1 $k2");

    // Cancelled, the editor stays open.
    TSerialsEditRegularIssueForm& again = Regular();
    ASSERT_TRUE(again.SetupForHoldings(holdings.get()));
    again.EnumerationFrame->LevelBox(0)->SetText("8");
    // Item 1 is February, a weekly month with 4 issues, so the prompt differs from the one for
    // January.
    again.ChronologyFrame->RowBox(1)->SetItemIndex(1);
    Responder().ExpectForm("TSerialsGetExtraIssueDataForm", [](ui::TForm& form) {
        EXPECT_EQ(static_cast<TSerialsGetExtraIssueDataForm&>(form).PromptLabel->GetCaption(),
                  "The month of February will have 4 issues.  Which issue is this one?");
    }, mrCancel);
    again.OKBtnClick();
    EXPECT_EQ(again.GetModalResult(), mrNone);
}

TEST_F(SerialsIssueEditors, IssuesOfAPeriod)
{
    // The weekly figures add up to a year: four months of 5 and eight of 4 make 52, as do four
    // seasons of 13. A numeric frequency such as 12 is itself the count for a year. A weekly month
    // without a value gets 5.
    struct Case {
        const char* caption;
        const char* value;
        const char* frequency;
        int count;
    } cases[] = {
        {"(month)", "1", "w", 5}, {"(month)", "2", "w", 4}, {"(month)", "10", "w", 5}, {"(month)", "12", "w", 4},
        {"(month)", "", "w", 5},  {"(month)", "1", "m", 1}, {"(year)", "", "12", 12},  {"(season)", "21", "w", 13},
        {"(month)", "1", "d", 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSerialsGetExtraIssueDataForm::IssueCount(c.caption, c.value, c.frequency), c.count)
            << c.caption << " " << c.value << " " << c.frequency;
}

TEST_F(SerialsIssueEditors, TheExpectedCountNeverFallsBelowTheIssuesAdded)
{
    TEditNumberOfExpectedIssuesForm dialog(&ui::Application(), 8, 6);
    EXPECT_EQ(dialog.NumberOfExpIssuesEdit->GetText(), "8");
    // 5 is below the minimum of 6, so the dialog stays open and Count() keeps the 8 it was created
    // with; only an accepted OK changes it.
    dialog.NumberOfExpIssuesEdit->SetText("5");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "The number of expected issues cannot be less than the number of issues already "
                              "added: 6");
    dialog.OKButtonClick();
    EXPECT_EQ(dialog.GetModalResult(), mrNone);
    EXPECT_EQ(dialog.Count(), 8);
    // The minimum itself is allowed: 6 issues added and 6 expected is a valid state.
    dialog.NumberOfExpIssuesEdit->SetText("6");
    dialog.OKButtonClick();
    EXPECT_EQ(dialog.GetModalResult(), mrOk);
    EXPECT_EQ(dialog.Count(), 6);
}

TEST_F(SerialsIssueEditors, EditingInTheReceivedDateWarnsEachTime)
{
    TSerialsEditSpecialIssueForm editor(&ui::Application());
    editor.SetupForText("Supplement");
    // SetupForText is given no received date, so the test shows the picker itself before pressing
    // a key in it.
    editor.ReceivedDateEdit->SetVisible(true);
    // Every round sets its own expectation, so a guard that warned only at the first key would
    // fail in the second round.
    for (int i = 0; i < 2; ++i) {
        Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                                  "To undo the check-in of an issue please use the button labeled Uncheck-In");
        ui::testing::PressKey(editor.ReceivedDateEdit, ui::vk::Back);
    }
}

TEST_F(SerialsIssueEditors, TheSpecialEditorClosesWithOKOnlyOnAChange)
{
    TSerialsEditSpecialIssueForm unchanged(&ui::Application());
    unchanged.SetupForText("Anniversary supplement");
    EXPECT_EQ(unchanged.GetCaption(), "Edit Special Issue");
    // OK on an untouched text yields mrCancel, so a caller that acts on mrOk has nothing to save.
    unchanged.OKBtnClick();
    EXPECT_EQ(unchanged.GetModalResult(), mrCancel);

    TSerialsEditSpecialIssueForm changed(&ui::Application());
    changed.SetupForText("Anniversary supplement");
    // The text goes in as typed keys, the way a user changes it, and lands after the existing
    // text.
    ui::testing::Type(changed.TextEdit, " 2");
    changed.OKBtnClick();
    EXPECT_EQ(changed.GetModalResult(), mrOk);
    EXPECT_EQ(changed.GetText(), "Anniversary supplement 2");

    TSerialsEditSpecialIssueForm adding(&ui::Application());
    adding.SetupForAdd();
    EXPECT_EQ(adding.GetCaption(), "Add Special Issue");
    EXPECT_FALSE(adding.GetReceivedDate().has_value());
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "Please enter free text for the extra issue.");
    adding.OKBtnClick();
    EXPECT_EQ(adding.GetModalResult(), mrNone);
    // When adding, any text is enough for mrOk, even one set by code; only the empty box was
    // refused.
    adding.SetText("Index");
    adding.OKBtnClick();
    EXPECT_EQ(adding.GetModalResult(), mrOk);
}

}  // namespace
}  // namespace halvex
