/*
 * Drives the fixed-field, patron type and BI profile dialogs against records built in memory and
 * checks what ends up in the tags. A dialog test queues a handler with ExpectForm before the modal
 * call; the handler runs while the dialog is open, picks or ticks values and clicks a button.
 * Locals captured by reference carry what the handler saw out to the checks made after the call
 * returns. The connection provider, the template cache and the patron type manager are shared by
 * the whole process, so whoever changes them has to put them back.
 */
#include "client/cat/fixedfield/fixed_field_editor.h"

#include <gtest/gtest.h>

#include "client/cat/fields/fixed_field_elements.h"
#include "client/cat/fields/tag_editor_manager.h"
#include "client/cat/fixedfield/bi_editor.h"
#include "client/cat/fixedfield/patron_type_editor.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using testing_parameters::Nested;
using testing_parameters::TItem;

// Forty characters, counted from 0: position 22 and positions 24 to 27 are blank and 33 holds 0.
// These are the places the tests below change.
const std::string kBook008 = "850101s1999    xxu           000 0 eng d";

class FixedFieldEditorTest : public testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
        // The lambda captures this, so the provider is valid only as long as the fixture; TearDown
        // has to remove it.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &Connection; });
        Record = MakePartial<TMARCRec>();
        Record->SetLeader("00000nam a2200000 a 4500");
    }
    void TearDown() override
    {
        SetCurrentConnectionProvider(nullptr);
        TUiTest::TearDown();
    }

    // Finds an element by caption; the first match wins. It answers a reference and so cannot
    // report a miss with null, which is why an unknown caption raises with its name.
    static TFixedField& Element(const TFixedFieldList& elements, const std::string& caption)
    {
        for (TFixedField* element : elements)
            if (element->GetCaption() == caption) return *element;
        throw Exception("no element " + caption);
    }
    // Chooses a code in an element's drop-down list as the user does: by
    // keys from the entry before it.
    static void Pick(TFixedField& element, const std::string& code)
    {
        // The cast gives null for an element whose control is not a drop-down list. A failing
        // ASSERT leaves only Pick, and the calling handler carries on.
        auto* list = dynamic_cast<TComboBox*>(element.GetEditControl());
        ASSERT_NE(list, nullptr) << element.GetCaption();
        const int index = element.IndexOfCode(code);
        // An entry must exist before the wanted one, so a code at index 0 cannot be picked this
        // way. For a code at index 3, entry 2 is selected first and Down moves to 3.
        ASSERT_GT(index, 0) << code;
        list->SetItemIndex(index - 1);
        // The change has to arrive by key press, as from a user; the value is then read from the
        // element, not the list, to show that the element followed.
        PressKey(list, vk::Down);
        ASSERT_EQ(element.GetValue(), code);
    }

    // Members are destroyed in reverse order, so the record goes first, while the connection and
    // the language still exist.
    testing_support::TLanguageFixture Language;
    testing_parameters::TFakeConnection Connection;
    TPartialPtr<TMARCRec> Record;
};

// Two picks must change exactly two characters of the 008, and the leader positions edited beside
// it must come back as they were.
TEST_F(FixedFieldEditorTest, OkWritesTheChosenPositionsOfABook)
{
    TMARCTag* tag = Record->InsertTag("008", "", kBook008);
    TFixedFieldEditor editor(nullptr);
    std::string groupCaption, caption, help;
    TControl* focused = nullptr;
    Responder().ExpectForm("TFixedFieldEditor", [&](TForm& form) {
        auto& e = static_cast<TFixedFieldEditor&>(form);
        caption = e.GetCaption();
        groupCaption = e.FixedFieldGroupBox->GetCaption();
        // Read while the editor is open, because the help file is the editor's own only for that
        // time; the check after Edit expects it to be gone again.
        help = Application().GetHelpFile();
        focused = e.GetActiveControl();
        Pick(Element(e.GetElements(), "Target audience"), "j");
        Pick(Element(e.GetElements(), "Literary form"), "1");
        Click(e.OkButton);
    });
    EXPECT_EQ(editor.Edit(*Record, *tag), mrOk);
    EXPECT_EQ(caption, "Fixed Field Editor");
    EXPECT_EQ(groupCaption, "Book 008 Fixed Fields");
    EXPECT_EQ(help, "Help\\CATFFPOP.HLP");
    EXPECT_NE(Application().GetHelpFile(), "Help\\CATFFPOP.HLP");
    // The expected text starts as a copy of the original, so a change at any position other than
    // 22 and 33 fails the comparison.
    std::string expected = kBook008;
    expected[22] = 'j';
    expected[33] = '1';
    EXPECT_EQ(tag->GetData(), expected);
    EXPECT_EQ(Record->GetLeader(), "00000nam a2200000 a 4500");
    // The first editable element, the leader's record status, had the focus.
    const TFixedFieldList& elements = TTagEditorManager::GetTemplateFile("008", 0)->GetSection("BKS21");
    EXPECT_EQ(elements.front()->GetCaption(), "Record status");
    EXPECT_NE(focused, nullptr);
    EXPECT_EQ(elements.front()->GetEditControl(), nullptr);  // the controls went with the opening
}

// Cancel must drop a value already picked, and a field without a template must be refused before
// any dialog opens: no handler is queued for the second Edit.
TEST_F(FixedFieldEditorTest, CancelWritesNothingAndUnsupportedFieldsAreRefused)
{
    TMARCTag* tag = Record->InsertTag("008", "", kBook008);
    TFixedFieldEditor editor(nullptr);
    Responder().ExpectForm("TFixedFieldEditor", [&](TForm& form) {
        auto& e = static_cast<TFixedFieldEditor&>(form);
        Pick(Element(e.GetElements(), "Target audience"), "j");
        Click(e.CancelButton);
    });
    EXPECT_EQ(editor.Edit(*Record, *tag), mrCancel);
    EXPECT_EQ(tag->GetData(), kBook008);

    TMARCTag* title = Record->InsertTag("245", "10", "");
    // A try block is used because the message is checked as well as the type; the line after Edit
    // is reached only if nothing was raised.
    try {
        editor.Edit(*Record, *title);
        ADD_FAILURE() << "edited";
    } catch (const EFixedFieldFileError& e) {
        EXPECT_EQ(e.Message(), "Fixed Field Editor called on unsupported tag.");
    }
}

// The choice dialog opens from inside the editor's handler, so two handlers are nested here, and
// both must be queued before Edit starts.
TEST_F(FixedFieldEditorTest, AChoiceTakesAtMostItsCodesInListOrder)
{
    TMARCTag* tag = Record->InsertTag("008", "", kBook008);
    TFixedFieldEditor editor(nullptr);
    std::string choiceCaption, shown;
    int ticked = 0;
    Responder().ExpectForm("TFixedFieldEditor", [&](TForm& form) {
        auto& e = static_cast<TFixedFieldEditor&>(form);
        TFixedField& contents = Element(e.GetElements(), "Nature of contents");
        ASSERT_NE(contents.GetChoiceButton(), nullptr);
        Click(contents.GetChoiceButton());
        // The click returns only after the choice has closed, so this reads the value that the
        // ticks built.
        shown = contents.GetValue();
        Click(e.OkButton);
    });
    Responder().ExpectForm("TFixedFieldChoiceForm", [&](TForm& form) {
        auto& choice = static_cast<TFixedFieldChoiceForm&>(form);
        choiceCaption = choice.GetCaption();
        TCheckListBox* list = choice.ValueDescsCheckListBox;
        // The empty positions tick the blank code's entry; it goes first.
        const int blank = Element(TTagEditorManager::GetTemplateFile("008", 0)->GetSection("BKS21"),
                                  "Nature of contents").IndexOfCode(" ");
        // Four blank positions hold the same code, which gives one tick and not four.
        EXPECT_EQ(list->CheckedCount(), 1);
        EXPECT_TRUE(list->GetChecked(blank));
        // With the blank entry off the list starts from no ticks: 6, 2, 3 and 5 fill the four
        // places, so 7 is the one refused.
        list->ToggleChecked(blank);
        // Clicked out of order; the fifth tick is taken back.
        for (int index : {6, 2, 3, 5, 7}) list->ToggleChecked(index);
        ticked = list->CheckedCount();
        EXPECT_FALSE(list->GetChecked(7));
        Click(choice.CloseButton);
    });
    EXPECT_EQ(editor.Edit(*Record, *tag), mrOk);
    EXPECT_EQ(choiceCaption, "Pick up to 4");
    EXPECT_EQ(ticked, 4);
    const TFixedField& contents =
        Element(TTagEditorManager::GetTemplateFile("008", 0)->GetSection("BKS21"), "Nature of contents");
    std::string codes;
    // Entries were ticked as 6, 2, 3, 5 but are expected as 2, 3, 5, 6: the result follows the
    // list, not the clicks.
    for (int index : {2, 3, 5, 6}) codes += contents.GetCode(index);
    EXPECT_EQ(shown, codes);
    // The element covers four positions from 24 on, one for each code.
    EXPECT_EQ(tag->GetData().substr(24, 4), codes);
}

// A 997 goes straight to the value choice. The stored DEF must come up ticked, and the ticks must
// end as one subfield a per code.
TEST_F(FixedFieldEditorTest, Field997ShowsOnlyTheChoiceAndJoinsTheCodesWithBlanks)
{
    Connection.General({Nested(164, {TItem{"ABC", "Alpha"}, TItem{"DEF", "Delta"}, TItem{"GHI", "Golf"}})});
    TTagEditorManager::ClearTemplateCache();  // the participant codes come from this connection
    Record->SetLeader("00000nP  a2200000 a 4500");
    TMARCTag* tag = Record->InsertTag("997", "  ", "");
    tag->SetRawSubfield('a', 0, "DEF");
    std::string caption;
    Responder().ExpectForm("TFixedFieldChoiceForm", [&](TForm& form) {
        auto& choice = static_cast<TFixedFieldChoiceForm&>(form);
        caption = choice.GetCaption();
        // DEF is the second row of the connection's list, hence index 1.
        EXPECT_TRUE(choice.ValueDescsCheckListBox->GetChecked(1));
        choice.ValueDescsCheckListBox->ToggleChecked(0);
        choice.ValueDescsCheckListBox->ToggleChecked(2);
        Click(choice.CloseButton);
    });
    TFixedFieldEditor editor(nullptr);
    EXPECT_EQ(editor.Edit(*Record, *tag), mrOk);
    EXPECT_EQ(caption, "Select value(s)");
    std::vector<std::string> written;
    // ABC is ticked after DEF was already there, yet comes first, since the subfields are
    // rewritten in list order.
    for (int i = 0; i < tag->CountSubfields('a'); ++i) written.push_back(tag->GetSubfield('a', i));
    EXPECT_EQ(written, (std::vector<std::string>{"ABC", "DEF", "GHI"}));
    EXPECT_FALSE(editor.GetVisible());
    // Drops the templates built from this test's participant codes, so that a later test does not
    // find them in the cache.
    TTagEditorManager::ClearTemplateCache();
}

TEST_F(FixedFieldEditorTest, HelpFilesByFormat)
{
    EXPECT_EQ(FixedFieldHelpFile(0), "Help\\CATFFPOP.HLP");
    EXPECT_EQ(FixedFieldHelpFile(4), "Help\\UNIFIXED.HLP");
    EXPECT_EQ(FixedFieldHelpFile(5), "Help\\UNIFIXED.HLP");
}

// Answers the same three types for whatever institution is asked and keeps the question, so a test
// can check that the institution was passed through.
class TFakePatronTypes : public IPatronTypeManager {
public:
    std::vector<TPatronType> GetPatronTypes(const std::string& institution) override
    {
        Asked = institution;
        return {{"A", "Adult", institution}, {"C", "Child", institution}, {"S", "Staff", institution}};
    }
    std::string Asked;
};

TEST_F(FixedFieldEditorTest, ThePatronTypeEditorWritesTheChosenType)
{
    TFakePatronTypes types;
    // The factory keeps the bare pointer to this local object, so it must be reset to null before
    // the test ends.
    TPatronTypeManagerFactory::SetManager(&types);
    // C is the second type, so index 1 is shown; choosing index 2 writes S. X matches no type, so
    // index -1 is shown and OK must leave the X in place.
    struct {
        const char* Stored;
        int Shown;
        int Chosen;  // -1: leave the choice
        const char* Written;
    } cases[] = {
        {"C", 1, 2, "S"},
        {"X", -1, -1, "X"},  // no type matches: nothing selected, nothing written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        TMARCTag* tag = Record->InsertTag("030", "  ", "");
        tag->SetSubfield('a', 0, c.Stored);
        // Starts at -2, which no case expects, so a handler that never ran cannot pass for an
        // empty selection.
        int shown = -2;
        std::string caption, group;
        Responder().ExpectForm("TPatronTypeEditorForm", [&](TForm& form) {
            auto& editor = static_cast<TPatronTypeEditorForm&>(form);
            caption = editor.GetCaption();
            group = editor.PatronGroupBox->GetCaption();
            shown = editor.PatronTypeCombo->GetItemIndex();
            if (c.Chosen >= 0) editor.PatronTypeCombo->SetItemIndex(c.Chosen);
            Click(editor.OkButton);
        });
        EXPECT_EQ(TPatronTypeEditorForm::Execute("2", *tag), mrOk);
        EXPECT_EQ(caption, "Patron Type Editor");
        EXPECT_EQ(group, "Patron 030");
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(tag->GetSubfield('a', 0), c.Written);
        EXPECT_EQ(types.Asked, "2");
    }
    TPatronTypeManagerFactory::SetManager(nullptr);
}

// The reason can be edited only while the status is rejected. The vector collects the enabled
// states in order: the reason while pending, the reason after picking R, then the subscription
// status.
TEST_F(FixedFieldEditorTest, TheBIProfileEnablesTheReasonWhileRejected)
{
    TMARCTag* tag = Record->InsertTag("998", " 9", "");
    tag->SetSubfield('f', 0, "BI Pending");
    tag->SetSubfield('l', 0, "2");
    std::vector<bool> enabled;
    std::string caption, group;
    Responder().ExpectForm("TBIEditor", [&](TForm& form) {
        auto& bi = static_cast<TBIEditor&>(form);
        caption = bi.GetCaption();
        group = bi.FieldGroupBox->GetCaption();
        TFixedField& reason = Element(bi.GetElements(), "Rejection reason");
        enabled.push_back(reason.GetEditControl()->GetEnabled());
        Pick(Element(bi.GetElements(), "BI status"), "R");
        enabled.push_back(reason.GetEditControl()->GetEnabled());
        // Possible only after the status pick above has enabled the reason's list.
        Pick(reason, "s");
        enabled.push_back(Element(bi.GetElements(), "Subscription status").GetEditControl()->GetEnabled());
        Click(bi.OkButton);
    });
    EXPECT_EQ(TBIEditor::Execute(*Record, *tag), mrOk);
    EXPECT_EQ(caption, "BI Profile Editor");
    EXPECT_EQ(group, "Bibliographic 998");
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tag->GetSubfield('f', 0), kBIRejectedStatus);
    // The list is picked by code, s, but the subfield receives the description.
    EXPECT_EQ(tag->GetSubfield('g', 0), "Out of scope");
    EXPECT_EQ(tag->GetSubfield('l', 0), "2");

    // Another status disables the reason again; the reason is then dropped.
    Responder().ExpectForm("TBIEditor", [&](TForm& form) {
        auto& bi = static_cast<TBIEditor&>(form);
        TFixedField& status = Element(bi.GetElements(), "BI status");
        Pick(status, "P");
        enabled.push_back(Element(bi.GetElements(), "Rejection reason").GetEditControl()->GetEnabled());
        Click(bi.OkButton);
    });
    EXPECT_EQ(TBIEditor::Execute(*Record, *tag), mrOk);
    // The last entry pushed is the reason's state after the change to P. OK then has to remove
    // subfield g altogether, not leave it empty.
    EXPECT_FALSE(enabled.back());
    EXPECT_EQ(tag->CountSubfields('g'), 0);

    // Second indicator 7 has no profile, whereas the next test edits a 697 with second indicator
    // 8.
    TMARCTag* title = Record->InsertTag("697", " 7", "");
    EXPECT_THROW(TBIEditor::Execute(*Record, *title), EFixedFieldFileError);
}

// One 697 holds one value, so three ticks must leave the edited field and two new ones, all with
// the same indicators.
TEST_F(FixedFieldEditorTest, ThreeValuesOfA697MakeThreeFields)
{
    TMARCTag* tag = Record->InsertTag("697", " 8", "");
    tag->SetSubfield('a', 0, "");
    Responder().ExpectForm("TFixedFieldChoiceForm", [&](TForm& form) {
        auto& choice = static_cast<TFixedFieldChoiceForm&>(form);
        EXPECT_EQ(choice.GetCaption(), "Select value(s)");
        for (int index : {0, 3, 5}) choice.ValueDescsCheckListBox->ToggleChecked(index);
        Click(choice.CloseButton);
    });
    EXPECT_EQ(TBIEditor::Execute(*Record, *tag), mrOk);
    // ASSERT and not EXPECT, because the loop below dereferences the field found for each of the
    // three numbers.
    ASSERT_EQ(Record->CountTagsWithIndicators(697, " 8"), 3);
    const TFixedField& element = *TTagEditorManager::GetTemplateFile("697", 0)->GetSection("BIB697I8").front();
    // Field i belongs to tick i: fields 0, 1 and 2 hold the descriptions of entries 0, 3 and 5, in
    // that order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Record->FindTagByIndicators(697, " 8", i)->GetSubfield('a', 0),
                  element.GetDescriptions()[static_cast<size_t>(std::vector<int>{0, 3, 5}[static_cast<size_t>(i)])]);

    // A patron record's 998 uses the bibliographic profile too.
    Record->SetLeader("00000nP  a2200000 a 4500");
    TMARCTag* profile = Record->InsertTag("998", " 9", "");
    // No handler is needed, since only the opening of the form is checked; it is answered with
    // Cancel at once.
    Responder().ExpectForm("TBIEditor", mrCancel);
    EXPECT_EQ(TBIEditor::Execute(*Record, *profile), mrCancel);
}

}  // namespace
}  // namespace halvex
