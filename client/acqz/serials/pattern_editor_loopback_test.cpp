// "Pattern Editor" over the real connection to the stand-in's prediction:
// one year of issues from the start date for monthly, quarterly and weekly
// patterns, omit and combine into the regularity, a failed prediction, and
// the pattern with omitted issues that the window refuses.
#include "client/acqz/serials/pattern_editor_form.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/pattern_storage_forms.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/serials/serials_pattern.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrOk;

// Every test gets a server and a session of its own. The usual path is Open, then Choose for
// chronology, frequency and start date, then a handler called as a button would call it; results
// are read from IssueTexts, PatternField or applied_.
class PatternEditorLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterSerialsMessageClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A fatal failure here makes the framework skip the test body, but TearDown still runs, so
        // it has to cope with members that were never set.
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the session is connected to the server's port and so ends before
        // the server does. reset on an empty pointer does nothing.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The caller frees the window with TComponent::Free before the test ends, because the window
    // holds the session's connection, which TearDown destroys.
    TPatternEditorForm* Open()
    {
        auto* editor = new TPatternEditorForm(&ui::Application(), &session_->Connection());
        // The temporary field lives until the whole statement is done, so the reference given to
        // PatternFieldText stays valid. Capturing this is fine as long as the window is freed
        // before the fixture goes.
        editor->OnApply = [this](TPatternEditorForm& applied) { applied_ = PatternFieldText(*applied.PatternField()); };
        return editor;
    }
    // The chronology words row by row, the frequency by name and the start
    // date, as the user picks them; the list follows after the pause.
    static void Choose(TPatternEditorForm& editor, std::initializer_list<const char*> words, const char* frequency,
                       int year, int month, int day)
    {
        // Words go in from level 1 downwards, because the choice at one level decides what the
        // next list offers. More than three words would run past this array.
        ui::TComboBox* lists[] = {editor.Level1ChronoCombo, editor.Level2ChronoCombo, editor.Level3ChronoCombo};
        int row = 0;
        for (const char* word : words) {
            Pick(lists[row++], word);
        }
        Pick(editor.FrequencyCombo, frequency);
        editor.StartDate->SetDate(EncodeDate(year, month, day));
        // The two checks enclose the pause: the changes have only scheduled a refresh, and moving
        // the test clock on by 1000 lets it run. A test that reads the rows without this step
        // would see the list from before the changes.
        EXPECT_TRUE(editor.IsRefreshPending());
        ui::testing::AdvanceTime(1000);
        EXPECT_FALSE(editor.IsRefreshPending());
    }
    // As the user chooses an item (the list's activation).
    static void Pick(ui::TComboBox* list, const std::string& item)
    {
        // The word must be in the list at this moment, so a level is picked only after the one
        // above it. The handler is then called directly, which spares the test from relying on
        // SetItemIndex to raise the event.
        list->SetItemIndex(list->GetItems().IndexOf(item));
        ASSERT_TRUE(list->OnChange);
        list->OnChange(list);
    }
    // Parses the text kept by OnApply back into a field, so the exchange form is checked in both
    // directions. Only the first subfield with the code is read; a missing one gives an empty
    // string.
    static std::string Subfield(const std::string& data, char code)
    {
        const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(nullptr, 853, data);
        return field->GetSubfield(code, 0);
    }
    // Rows count from 0. The old selection is cleared first, since SetSelected adds to what is
    // already selected.
    static void SelectRows(TPatternEditorForm& editor, std::initializer_list<int> rows)
    {
        editor.RegularityListView->ClearSelection();
        for (int row : rows) editor.RegularityListView->SetSelected(row, true);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::string applied_;
};

TEST_F(PatternEditorLoopbackTest, MonthlyFromMarchListsOneYearAndApplyWritesNoRegularity)
{
    TPatternEditorForm* editor = Open();
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    const std::vector<std::string> rows = editor->IssueTexts();
    // The year ends before the starting month comes round again: March 2026 is row 0 and February
    // 2027 row 11, with no second March.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "Mar. 2026");
    EXPECT_EQ(rows.back(), "Feb. 2027");
    const std::unique_ptr<TMARCTag> sent = editor->PatternField();
    EXPECT_EQ(sent->GetSubfield('w', 0), "m");
    EXPECT_EQ(sent->GetSubfield('x', 0), "03");
    editor->ApplyButtonClick();
    EXPECT_EQ(Subfield(applied_, 'y'), "");
    EXPECT_EQ(Subfield(applied_, 'x'), "03");
    // Refreshing again keeps one calendar change.
    editor->ResetButtonClick();
    editor->ApplyButtonClick();
    EXPECT_EQ(Subfield(applied_, 'x'), "03");
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, OmitAndCombineBecomeTheRegularity)
{
    struct TCase {
        const char* name;
        std::function<void(TPatternEditorForm&)> act;
        size_t rows;
        const char* regularity;
    };
    const TCase cases[] = {
        {"omit July and August",
         [](TPatternEditorForm& editor) {
             // With March as row 0, rows 4 and 5 are July and August. 12 - 2 leaves 10 rows, and
             // the regularity lists the remaining months in list order, so 01 and 02 follow 12.
             SelectRows(editor, {4, 5});
             editor.OmitButtonClick();
         },
         10, "pm03, 04, 05, 06, 09, 10, 11, 12, 01, 02"},
        {"combine January and February",
         [](TPatternEditorForm& editor) {
             // Rows 10 and 11 are January and February of the next year. They become one row, 12 -
             // 1 = 11, and one value, 01/02.
             SelectRows(editor, {10, 11});
             editor.CombineButtonClick();
         },
         11, "pm03, 04, 05, 06, 07, 08, 09, 10, 11, 12, 01/02"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps the edits of one out of the regularity of the next.
        TPatternEditorForm* editor = Open();
        Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
        c.act(*editor);
        EXPECT_TRUE(editor->IsRegularityEdited());
        EXPECT_EQ(editor->IssueTexts().size(), c.rows);
        editor->ApplyButtonClick();
        EXPECT_EQ(Subfield(applied_, 'y'), c.regularity);
        ui::TComponent::Free(editor);
    }
}

TEST_F(PatternEditorLoopbackTest, CombineWantsTwoAdjacentRows)
{
    TPatternEditorForm* editor = Open();
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    // April and June, with May between them. The refusal must leave all 12 rows and the edited
    // flag as they were.
    SelectRows(*editor, {1, 3});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select two adjacent issues for combining.");
    editor->CombineButtonClick();
    EXPECT_EQ(editor->IssueTexts().size(), 12u);
    EXPECT_FALSE(editor->IsRegularityEdited());
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, CombinedRowShowsBothMonths)
{
    TPatternEditorForm* editor = Open();
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    SelectRows(*editor, {10, 11});
    editor->CombineButtonClick();
    // The combined issue takes the place of the first selected row, and the year they share is
    // shown once.
    EXPECT_EQ(editor->IssueTexts()[10], "Jan./Feb. 2027");
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, QuarterlyAndWeeklyCoverOneYear)
{
    {
        SCOPED_TRACE("quarterly from June");
        TPatternEditorForm* editor = Open();
        Choose(*editor, {"year", "season"}, "Quarterly", 2026, 6, 1);
        // For a season level the start date is turned into a season code instead of a month: June
        // gives 22, shown as Summer.
        EXPECT_EQ(editor->PatternField()->GetSubfield('x', 0), "22");
        const std::vector<std::string> rows = editor->IssueTexts();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows.front(), "Summer 2026");
        ui::TComponent::Free(editor);
    }
    {
        // The end of the year is the month and day together: a list that
        // starts on the 31st still ends after one year.
        SCOPED_TRACE("weekly from 31 January");
        TPatternEditorForm* editor = Open();
        Choose(*editor, {"year", "month", "day"}, "Weekly", 2026, 1, 31);
        const size_t rows = editor->IssueTexts().size();
        // 52 steps of 7 days are 364 days, so the 53rd issue would fall on 30 January 2027, one
        // day short of the full year. Either count is accepted.
        EXPECT_TRUE(rows == 52u || rows == 53u) << rows;
        EXPECT_EQ(editor->IssueTexts().front(), "31 Jan. 2026");
        ui::TComponent::Free(editor);
    }
}

TEST_F(PatternEditorLoopbackTest, AFailedPredictionShowsItsDiagnosticAndKeepsTheRows)
{
    // Must come before Choose, because the prediction already runs when Choose moves the clock on.
    server::SetSerialIssueOptions(server_->Catalogue(), 5, true);
    TPatternEditorForm* editor = Open();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("The prediction failed"), std::string::npos);
    // The issue of the start date stays in the list although nothing could be predicted after it.
    EXPECT_EQ(editor->IssueTexts(), std::vector<std::string>{"Mar. 2026"});
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, LoadedPatternFillsTheControlsAndListsItsRegularity)
{
    TPatternEditorForm* editor = Open();
    // The literals are split after each \x1f because a hex escape takes in every hex digit that
    // follows: "\x1fa" would be read as one character, not as the delimiter and code a. The
    // leading 20 are the two indicators.
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(
        nullptr, 853,
        "20\x1f" "av.\x1f" "bno.\x1f" "u12\x1f" "vr\x1f" "i(year)\x1f" "j(month)\x1f" "wm\x1f" "x06\x1f"
        "ypm06,07,08");
    editor->LoadPattern(std::make_unique<TSerialsPattern>(field.get()));
    EXPECT_TRUE(editor->IsShowable());
    // The field has captions a and b, so level 2, index 1, is the chosen one; levels up to it are
    // enabled and level 3 is not.
    EXPECT_TRUE(editor->EnumGroups[1].RadioButton->GetChecked());
    EXPECT_TRUE(editor->EnumGroups[1].CaptionEdit->GetEnabled());
    EXPECT_FALSE(editor->EnumGroups[2].CaptionEdit->GetEnabled());
    EXPECT_EQ(editor->EnumGroups[1].CaptionEdit->GetText(), "no.");
    EXPECT_EQ(editor->EnumGroups[1].UnitsEdit->GetText(), "12");
    EXPECT_EQ(editor->Level2ChronoCombo->GetText(), "month");
    EXPECT_EQ(editor->FrequencyCombo->GetText(), "Monthly");
    int year = 0, month = 0, day = 0;
    DecodeDate(editor->StartDate->GetDate(), year, month, day);
    // Only the month is compared, as x06 names no year; the row below is cut to "June " for the
    // same reason.
    EXPECT_EQ(month, 6);
    // The issues start from the regularity's first month.
    ASSERT_FALSE(editor->IssueTexts().empty());
    EXPECT_EQ(editor->IssueTexts().front().substr(0, 5), "June ");
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, OmittedRegularityIsRefusedAndNothingShows)
{
    TPatternEditorForm* editor = Open();
    // The o in yom06, where the other patterns have p, marks the month as omitted.
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(
        nullptr, 853, "20\x1f" "av.\x1f" "i(year)\x1f" "j(month)\x1f" "wm\x1f" "yom06");
    Responder().ExpectMessage(
        ui::mrOk, ui::TMsgDlgType::mtError,
        "Patterns with omitted regularity values cannot be edited with the Pattern Editor.");
    editor->LoadPattern(std::make_unique<TSerialsPattern>(field.get()));
    EXPECT_FALSE(editor->IsShowable());
    // Returns without opening the window, so no form is expected here; the message count below
    // shows that the refusal is not repeated either.
    EXPECT_EQ(editor->ShowModal(), 0);
    EXPECT_TRUE(editor->IssueTexts().empty());
    EXPECT_EQ(Responder().Messages().size(), 1u);
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, LevelsAndUnitsFollowTheRadioButtonsAndDigits)
{
    TPatternEditorForm* editor = Open();
    // Index 2 is level 3, so the captions at 0, 1 and 2 become enabled and 3 to 5 do not.
    editor->EnumGroups[2].RadioButton->SetChecked(true);
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(editor->EnumGroups[level].CaptionEdit->GetEnabled(), level < 3) << level;
    editor->EnumGroups[0].CaptionEdit->SetText("v.");
    editor->EnumGroups[1].CaptionEdit->SetText("no.");
    editor->EnumGroups[2].CaptionEdit->SetText("pt.");
    // Fewer levels: the higher captions stay disabled but are still written.
    editor->EnumGroups[1].RadioButton->SetChecked(true);
    EXPECT_FALSE(editor->EnumGroups[2].CaptionEdit->GetEnabled());
    // Brings the captions from the controls into the pattern, from which PatternField is built.
    // The third level is written to subfield c.
    editor->ReadEnumeration();
    EXPECT_EQ(editor->PatternField()->GetSubfield('c', 0), "pt.");

    ui::TEdit* units = editor->EnumGroups[1].UnitsEdit;
    // The handler takes the key by reference and swallows it by setting it to 0. Digits pass, and
    // so does backspace (8), without which the user could not correct an entry.
    char32_t letter = U'x', digit = U'7', backspace = 8;
    editor->UnitsPerEditKeyPress(units, letter);
    editor->UnitsPerEditKeyPress(units, digit);
    editor->UnitsPerEditKeyPress(units, backspace);
    EXPECT_EQ(letter, 0u);
    EXPECT_EQ(digit, U'7');
    EXPECT_EQ(backspace, 8u);
    units->SetText("");
    editor->UnitsPerEditExit(units);
    EXPECT_EQ(units->GetText(), "0");

    // "season" first offers month, day and None next.
    Pick(editor->Level1ChronoCombo, "season");
    std::vector<std::string> next;
    for (int i = 0; i < editor->Level2ChronoCombo->GetItems().GetCount(); ++i)
        next.push_back(editor->Level2ChronoCombo->GetItems().Get(i));
    EXPECT_EQ(next, (std::vector<std::string>{"month", "day", "None"}));
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, InsertedIssueGoesBeforeTheFirstLaterOne)
{
    TPatternEditorForm* editor = Open();
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    // Row 4 is July, so June and August are now neighbours at rows 3 and 4. Inserting July before
    // August puts it back at row 4 and the count at 12.
    SelectRows(*editor, {4});
    editor->OmitButtonClick();  // July
    Responder().ExpectForm(
        "TInsertIssueForm",
        [](ui::TForm& form) {
            auto& dialog = dynamic_cast<TInsertIssueForm&>(form);
            EXPECT_EQ(dialog.Level1Label->GetCaption(), "year");
            // The pattern has two chronology levels, year and month, so the third row has nothing
            // to ask for.
            EXPECT_FALSE(dialog.Level3Edit->GetEnabled());
            dialog.Level1Edit->SetText("2026");
            dialog.Level2Edit->SetItemIndex(6);  // July
        },
        mrOk);
    editor->InsertButtonClick();
    EXPECT_EQ(editor->IssueTexts()[4], "July 2026");
    EXPECT_EQ(editor->IssueTexts().size(), 12u);
    ui::TComponent::Free(editor);
}

TEST_F(PatternEditorLoopbackTest, ThePopUpSavesTwoBlanksAndTheSubfields)
{
    TPatternEditorForm* editor = Open();
    Choose(*editor, {"year", "month"}, "Monthly", 2026, 3, 1);
    editor->EnumGroups[0].RadioButton->SetChecked(true);
    editor->EnumGroups[0].CaptionEdit->SetText("v.");
    std::string handed;
    // The callback runs while Click has the dialog open, so handed is filled by the time Click
    // returns. mrCancel closes the dialog, as only the text given to it matters here.
    Responder().ExpectForm(
        "TSavePatternForm",
        [&](ui::TForm& form) { handed = dynamic_cast<TSavePatternForm&>(form).GetPatternText(); }, ui::mrCancel);
    ASSERT_TRUE(editor->SaveToDatabasePopUpItem->GetEnabled());
    editor->SaveToDatabasePopUpItem->Click();
    // The caption typed above is included although Apply was never pressed. There is no y subfield
    // because the issue list was not edited.
    EXPECT_EQ(handed, "  \x1f" "av.\x1f" "i(year)\x1f" "j(month)\x1f" "wm\x1f" "x03");
    ui::TComponent::Free(editor);
}

}  // namespace
}  // namespace halvex
