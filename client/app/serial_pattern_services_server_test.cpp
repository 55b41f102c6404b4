// The MARC editor's pattern commands in the program against the stand-in:
// a new pattern through the pattern editor in the editor of a holdings
// record opened from its view ($8 3 beside 1 and 2), the record's 853 kept
// in the pattern store as the editor hands it over, and a stored pattern
// loaded into another holdings record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/acqz/serials/pattern_editor_form.h"
#include "client/acqz/serials/pattern_storage_forms.h"
#include "client/app/program_server_test_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_patterns.h"

namespace halvex {
namespace {

// Each test logs in through port_, opens a demo holdings record with Edit and plays the user in
// the pattern windows through Responder. The checks then read the 853 fields straight from the
// editor's record.
class SerialPatternServicesServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        // The demo records are added before the server starts, so they are there for the first
        // request.
        demo_ = server::AddDemoPatternHoldings(server_.Catalogue());
        port_ = server_.Start();
    }
    void TearDown() override
    {
        // Each pass takes the front editor off the open list before freeing it. That shrinks the
        // list, which ends the loop, and leaves no pointer to a freed window in it.
        while (!GetOpenEditors().empty()) {
            auto* window = dynamic_cast<TEditorWindow*>(GetOpenEditors().front());
            RemoveOpenEditor(window);
            ui::TComponent::Free(window);
        }
        // Runs from the last component to the first, because freeing one takes it out of the list
        // and moves those behind it down.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TOPACHoldingsViewForm*>(component)) ui::TComponent::Free(component);
        }
        app_test::TProgramServerTest::TearDown();
    }
    // The holdings record in the MARC editor, through its view's Edit.
    TEditorWindow* Edit(TConnection& connection, int64_t holdings, const std::string& call)
    {
        ShowHoldingsRecord(connection, std::to_string(holdings), false);
        TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
        // A null result stands for a view or record that did not come up, and the calling test
        // stops on it.
        if (!view || !view->GetHoldingsRecord()) return nullptr;
        view->EditBtnClick();
        // The editor that shows the record (an open editor may take it).
        for (ICatEditor* open : GetOpenEditors()) {
            auto* editor = dynamic_cast<TEditorWindow*>(open);
            // Editors are told apart by the call number in 852 $h of the record they show. The
            // first test needs this: the editor of "PATTERN 1" is still open when "PATTERN 2" is
            // opened.
            TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
            const TMARCTag* location = record ? record->FindTag(852, 0) : nullptr;
            if (location && location->GetSubfield('h', 0) == call) return editor;
        }
        return nullptr;
    }
    // The editor's current row becomes the 853 of that link.
    static bool SelectField(TEditorWindow& editor, const std::string& link)
    {
        TMARCDisplay* display = editor.GetCurrentDisplay();
        // Without a display the condition fails at once and the result is false. The first row
        // whose tag matches is taken.
        for (int i = 0; display && i < display->GetRowCount(); ++i)
            if (TMARCTag* tag = display->RowAt(i)->GetTag();
                tag && tag->GetTagNumber() == 853 && tag->GetSubfield('8', 0) == link) {
                editor.SetCurrentRow(display->RowAt(i));
                return true;
            }
        return false;
    }
    static std::vector<std::string> Links(const TMARCRec& record)
    {
        std::vector<std::string> links;
        // FindTag counts the occurrences of 853 from 0 and gives null after the last, which ends
        // the loop. The links keep the record's field order, so a test that compares them also
        // checks the order.
        for (int i = 0; const TMARCTag* field = record.FindTag(853, i); ++i) links.push_back(field->GetSubfield('8', 0));
        return links;
    }

    connect_test::TStandInServer server_;
    // Holds the ids of the demo records: TwoPatterns has 853 fields with links 1 and 2, NoPattern
    // has no 853.
    server::TDemoPatternHoldings demo_;
    int port_ = 0;
};

// The steps build on each other: the field added in the first part is saved to the store, and the
// row stored there is what the last part loads into the other record.
TEST_F(SerialPatternServicesServerTest, ANewPatternIsStoredAndLoadedIntoAnotherRecord)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    TEditorWindow* editor = Edit(*connection, demo_.TwoPatterns, "PATTERN 1");
    ASSERT_NE(editor, nullptr);
    TMARCRec* record = editor->GetCurrentRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Links(*record), (std::vector<std::string>{"1", "2"}));

    // The answer is queued before the click, because the form opens and is filled in while the
    // click is still being handled.
    Responder().ExpectForm(
        "TPatternEditorForm",
        [](ui::TForm& form) {
            auto& pattern = dynamic_cast<TPatternEditorForm&>(form);
            // Switches on the first enumeration level; its caption "t." is what must turn up in $a
            // of the new field.
            pattern.EnumGroups[0].RadioButton->SetChecked(true);
            pattern.EnumGroups[0].CaptionEdit->SetText("t.");
            pattern.OKButtonClick();
        });
    editor->AddNewSerialsPatternClick();
    Responder().VerifyAndClear();
    // Links 1 and 2 are taken, so the new field gets 3 and stands after them.
    EXPECT_EQ(Links(*record), (std::vector<std::string>{"1", "2", "3"}));
    const TMARCTag* added = nullptr;
    // Picks the new field by its link, so that the checks below cannot read one of the two demo
    // patterns by mistake.
    for (int i = 0; const TMARCTag* field = record->FindTag(853, i); ++i)
        if (field->GetSubfield('8', 0) == "3") added = field;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSubfield('a', 0), "t.");
    // The new field is so far only in the editor's record, which must therefore not count as
    // saved.
    EXPECT_FALSE(record->GetSavedToDatabase());

    // The store keeps the field the editor hands over in exchange form.
    ASSERT_TRUE(SelectField(*editor, "3"));
    // The save command takes the field of the current row, which is why the row of link 3 was made
    // current first.
    Responder().ExpectForm("TSavePatternForm", [](ui::TForm& form) {
        auto& save = dynamic_cast<TSavePatternForm&>(form);
        save.PatternNameEdit->SetText("PATTERN Parts");
        save.SaveButtonClick();
    });
    editor->SavePatternMenuItemClick();
    Responder().VerifyAndClear();
    // The pattern just saved is expected as the last row. The row is copied, so it can be compared
    // again after the load.
    const server::TSerialPatternRow stored = server::SerialPatternRows(server_.Catalogue()).back();
    EXPECT_EQ(stored.Name, "PATTERN Parts");
    EXPECT_EQ(stored.Pattern, PatternFieldText(*added));
    // The literal is split because a hex escape takes in every hex digit that follows: "\x1fat."
    // would be read as \x1fa. The bytes looked for are the subfield delimiter 0x1F, the code a and
    // the text "t.".
    EXPECT_NE(stored.Pattern.find("\x1f" "at."), std::string::npos);

    // Loaded into the record without a pattern.
    TEditorWindow* other = Edit(*connection, demo_.NoPattern, "PATTERN 2");
    ASSERT_NE(other, nullptr);
    // With no 853 at the start, the one found after the load can only have come from the store.
    ASSERT_EQ(other->GetCurrentRecord()->FindTag(853, 0), nullptr);
    Responder().ExpectForm("TLoadPatternForm", [](ui::TForm& form) {
        auto& load = dynamic_cast<TLoadPatternForm&>(form);
        // Chosen by name, so the test does not depend on where the list puts the new pattern.
        load.PatternNameListBox->SetItemIndex(load.PatternNameListBox->GetItems().IndexOf("PATTERN Parts"));
        load.LoadButtonClick();
    });
    other->LoadPatternMenuItemClick();
    Responder().VerifyAndClear();
    const TMARCTag* loaded = other->GetCurrentRecord()->FindTag(853, 0);
    ASSERT_NE(loaded, nullptr);
    // Closes the round trip: the exchange form was turned into editor text, put into the record as
    // a field and written out again without a change.
    EXPECT_EQ(PatternFieldText(*loaded), stored.Pattern);
}

TEST_F(SerialPatternServicesServerTest, EditingAnExistingPatternAndCancellingPutsItBack)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    TEditorWindow* editor = Edit(*connection, demo_.TwoPatterns, "PATTERN 1");
    ASSERT_NE(editor, nullptr);
    TMARCRec* record = editor->GetCurrentRecord();
    std::vector<std::string> before;
    // Keeps the full text of each 853, indicators and subfields included, so that a partial
    // restore would show.
    for (int i = 0; const TMARCTag* field = record->FindTag(853, i); ++i) before.push_back(PatternFieldText(*field));
    ASSERT_TRUE(SelectField(*editor, "1"));
    std::vector<std::string> applied;
    // The handler presses Apply but no button that closes the form; the mrCancel passed along with
    // it ends the form as a cancel.
    Responder().ExpectForm(
        "TPatternEditorForm",
        [&](ui::TForm& form) {
            auto& pattern = dynamic_cast<TPatternEditorForm&>(form);
            // The record's 008 names its language.
            EXPECT_FALSE(pattern.GetLanguage().empty());
            pattern.EnumGroups[0].CaptionEdit->SetText("t.");
            pattern.ApplyButtonClick();
            // Read while the form is still open, since after the cancel the applied caption is
            // gone again.
            for (int i = 0; const TMARCTag* field = record->FindTag(853, i); ++i)
                applied.push_back(field->GetSubfield('a', 0));
        },
        ui::mrCancel);
    editor->Edit853TagPatternClick();
    Responder().VerifyAndClear();
    // Apply wrote the field at once; Cancel put it back, the other untouched.
    std::sort(applied.begin(), applied.end());
    // "t." is the caption just applied to link 1 and "v." the one link 2 had all along. Sorting
    // makes the result independent of the field order.
    EXPECT_EQ(applied, (std::vector<std::string>{"t.", "v."}));
    std::vector<std::string> after;
    for (int i = 0; const TMARCTag* field = record->FindTag(853, i); ++i) after.push_back(PatternFieldText(*field));
    // Both lists are sorted, so the test asks for the same fields but not for the same places in
    // the record.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST_F(SerialPatternServicesServerTest, ANewPatternAppliedTwiceAndCancelledLeavesTheRecordAsItWas)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    TEditorWindow* editor = Edit(*connection, demo_.TwoPatterns, "PATTERN 1");
    ASSERT_NE(editor, nullptr);
    TMARCRec* record = editor->GetCurrentRecord();
    // Gets one list of links for each Apply.
    std::vector<std::vector<std::string>> seen;
    Responder().ExpectForm(
        "TPatternEditorForm",
        [&](ui::TForm& form) {
            auto& pattern = dynamic_cast<TPatternEditorForm&>(form);
            pattern.EnumGroups[0].RadioButton->SetChecked(true);
            // The first Apply has to add a field and the second has to change that same field. If
            // each added its own, the second list would hold a fourth link.
            for (const char* caption : {"t.", "pt."}) {
                pattern.EnumGroups[0].CaptionEdit->SetText(caption);
                pattern.ApplyButtonClick();
                seen.push_back(Links(*record));
            }
        },
        ui::mrCancel);
    editor->AddNewSerialsPatternClick();
    Responder().VerifyAndClear();
    const std::vector<std::string> three{"1", "2", "3"};
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{three, three}));
    // The cancel must take out the added field altogether. The list is compared unsorted, so links
    // 1 and 2 must also still be in their old order.
    EXPECT_EQ(Links(*record), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace halvex
