// The MARC editor's field actions without a server: linked 880 fields and
// their occurrences, "Edit 880 Tag", when "Generate 880 Tag" is offered,
// the authority database action, title-word lookups from a 222, shortcut
// strings and control characters as undoable steps, the delimiter setting,
// and labels mode over every open record.

#include "client/cat/editor/alt_graphic_tag_builder.h"

#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/help_service.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_pdu.h"
#include "utilities/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/editor_shortcuts.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex::editor_test {
namespace {

using ui::mrCancel;

// Shared by the tests below: helpers to open a record, find a row and start editing it. The serial
// pattern fixture further down builds on this one, so a change here reaches both groups of tests.
class EditorFieldActionsTest : public EditorTest {
protected:
    // The searches object is held outside the fixture, so one installed by a test would still be
    // there for the next. It is dropped before the base class takes down the rest.
    void TearDown() override {
        SetEditorSearches(nullptr);
        EditorTest::TearDown();
    }
    // Every call makes a new window and hands the record over to it. The caller's pointer is empty
    // afterwards, so tests reach the record through GetCurrentRecord.
    TEditorWindow* Open(TPartialPtr<TMARCRec> record) {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(std::move(record));
        return window;
    }
    // Gives the first row with this tag number, so a repeated field is found at its first
    // occurrence, and nullptr when no row has it. Rows without a tag are passed over, which is why
    // the tag pointer is tested before its number is read.
    static TMARCDisplayRow* RowOf(TEditorWindow* window, int tagNumber) {
        TMARCDisplay* display = window->GetCurrentDisplay();
        for (int i = 0; i < display->GetRowCount(); ++i)
            if (TMARCTag* tag = display->RowAt(i)->GetTag(); tag && tag->GetTagNumber() == tagNumber)
                return display->RowAt(i);
        return nullptr;
    }
    // Puts the window in the state of a user typing in the field's data. The assertion leaves just
    // this helper: when the row is missing the test records a failure and runs on without the
    // field being edited.
    static void EditData(TEditorWindow* window, int tagNumber) {
        TMARCDisplayRow* row = RowOf(window, tagNumber);
        ASSERT_NE(row, nullptr) << tagNumber;
        window->EditPart(ekFieldData, row);
    }
    // Collects the 880 fields in record order. The pointers belong to the record and hold only as
    // long as it does and the fields stay in it.
    static std::vector<TMARCTag*> AltFields(TMARCRec& record) {
        std::vector<TMARCTag*> out;
        for (int i = 0; i < record.GetTagCount(); ++i)
            if (record.GetTag(i)->GetTagNumber() == 880) out.push_back(record.GetTag(i));
        return out;
    }
    // The delimiter is asked of a fresh record instead of being written into the tests. It comes
    // back as a string, not a char, so that D() + "a x" joins text; a char plus a literal would be
    // pointer arithmetic.
    std::string D() const { return std::string(1, MakePartial<TMARCRec>()->GetSubfieldDelimiter()); }
};

// ---- 880 fields

TEST_F(EditorFieldActionsTest, TheLinkNamesTheFieldOccurrenceScriptAndOrientation) {
    // One linking situation and its outcome. Link and SourceNow are checked as a pair, because the
    // two fields point at each other: 245-04 in the 880 answers to 880-04 in the 245.
    struct TCase {
        const char* Name;
        std::vector<std::string> Existing880Links;  // $6 of the 880s already there
        std::string Source6;                       // the 245's own $6, empty for none
        std::string Script;
        bool RightToLeft;
        std::string Link;      // the new 880's $6
        std::string SourceNow; // the 245's $6 afterwards
    };
    // The new 880's link is built as tag, occurrence, script and orientation. The occurrence is
    // one above the highest in use: with 01 and 03 taken it is 04, and the gap at 02 is not
    // filled. A source already linked as 880-05 passes on its 05. From 880-xx no number can be
    // read, so the 880 gets 03 after the existing 02, while the source's text is left as it was.
    // An empty script adds no slash.
    const TCase cases[] = {
        {"the first 880", {}, "", "", false, "245-01", "880-01"},
        {"after 01 and 03", {"100-01", "500-03"}, "", "(N", false, "245-04/(N", "880-04"},
        {"a linked source keeps its own", {"100-01"}, "880-05", "(3", true, "245-05/(3/r", "880-05"},
        {"Hebrew is right to left", {}, "", "(2", true, "245-01/(2/r", "880-01"},
        {"CJK", {}, "", "$1", false, "245-01/$1", "880-01"},
        {"a source occurrence that is no number", {"100-02"}, "880-xx", "", false, "245-03", "880-xx"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPartialPtr<TMARCRec> record = MakeBook();
        // Each link becomes a whole 880 with a $6 and a dummy $a, so that the builder finds its
        // occurrence among the record's fields.
        for (const std::string& link : c.Existing880Links)
            record->AppendTag("880", "  ", D() + "6 " + link + " " + D() + "a x");
        // The link goes in at position 0, since the checks below expect $6 ahead of the source's
        // other subfields.
        if (!c.Source6.empty()) record->FindTag(245, 0)->InsertSubfieldAt(0, "6", c.Source6);
        TEditorWindow* window = Open(std::move(record));
        // The record was moved into the window, so the 245 has to be looked up again in the
        // window's copy of the pointer, not through the local one.
        TMARCRec& open = *window->GetCurrentRecord();
        TMARCTag* source = open.FindTag(245, 0);
        window->SelectTag(source);
        auto builder = std::make_shared<TAltGraphicTagBuilder>();
        // The source is set before Build880 runs: the new field takes its tag number and
        // occurrence from it.
        builder->SetSource(source, window);
        // The $b value has a delimiter in the middle on purpose. If the builder joined the pairs
        // into one string and parsed it, "c inside" would split off as a subfield of its own.
        builder->Build880({{'a', "Title"}, {'b', "with " + D() + "c inside"}}, c.Script, c.RightToLeft);
        const std::vector<TMARCTag*> alts = AltFields(open);
        // Exactly one field is added to those already there, whether or not the source was linked
        // before.
        ASSERT_EQ(alts.size(), c.Existing880Links.size() + 1);
        TMARCTag* made = nullptr;
        // The new field is found by its link and not by its place among the 880s. The links set up
        // above start with 100 or 500, so none of them can be taken for a 245 link.
        for (TMARCTag* alt : alts)
            if (alt->GetRawSubfield('6', 0) == c.Link) made = alt;
        ASSERT_NE(made, nullptr) << alts.back()->GetRawSubfield('6', 0);
        EXPECT_EQ(made->GetIndicators(), "10");
        // Subfields as they were given: the delimiter in the data stays data.
        ASSERT_EQ(made->GetSubfieldCount(), 3);
        EXPECT_EQ(made->GetSubfieldCodeAt(0), '6');
        EXPECT_EQ(made->GetRawSubfield('a', 0), "Title");
        // Read raw, so the embedded delimiter is compared as it is stored. Together with the count
        // of three ($6, $a, $b) this shows that the value was not split.
        EXPECT_EQ(made->GetRawSubfield('b', 0), "with " + D() + "c inside");
        EXPECT_EQ(source->GetSubfieldCodeAt(0), '6');
        EXPECT_EQ(source->GetRawSubfield('6', 0), c.SourceNow);
        // A source that had a $6 keeps a single one; a second link would leave two competing
        // occurrences.
        EXPECT_EQ(source->CountSubfields('6'), 1);
    }
}

TEST_F(EditorFieldActionsTest, EditingAnAltFieldFromThePopupMenu) {
    TPartialPtr<TMARCRec> record = MakeBook();
    // The 245 is linked already, though the record has no 880 yet. The 07 must therefore turn up
    // in the new field instead of a fresh 01.
    record->FindTag(245, 0)->InsertSubfieldAt(0, "6", "880-07");
    TEditorWindow* window = Open(std::move(record));
    EditData(window, 245);
    // The form is run from inside the menu choice further down, so what to do with it has to be
    // registered first. The lambda checks and fills in the dialog while it is open and ends by
    // clicking Save.
    Responder().ExpectForm("TEdit880TagForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TEdit880TagForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Edit 880 Tag");
        ASSERT_EQ(dialog.ScriptCombo->GetItems().GetCount(), 6);
        EXPECT_EQ(dialog.ScriptCombo->GetItems()[0], " (3 - Arabic");
        EXPECT_EQ(dialog.ScriptCombo->GetItems()[1], " $1 - Chinese, Japanese, Korean");
        // No script is preselected; the user has to choose one.
        EXPECT_EQ(dialog.ScriptCombo->GetItemIndex(), -1);
        // The source's own $6 is not offered.
        ASSERT_EQ(dialog.GetWorkCopy().size(), 1u);
        EXPECT_EQ(dialog.SubfieldTree->GetText(dialog.SubfieldTree->GetFirst(), 0), "a");
        EXPECT_EQ(dialog.SubfieldTree->GetText(dialog.SubfieldTree->GetFirst(), 1), "A title");
        dialog.ScriptCombo->SetItemIndex(4);
        // The first data cell is being edited as the dialog opens.
        ASSERT_TRUE(dialog.SubfieldTree->IsEditing());
        // The cell's editor is made by the tree, so it is reached through the tree and cast to the
        // edit box it is expected to be.
        auto* edit = dynamic_cast<ui::TEdit*>(dialog.SubfieldTree->GetEditor());
        ASSERT_NE(edit, nullptr);
        // The text is left in the open cell editor and Save is clicked straight away. That the
        // value reaches the 880 below shows that saving also takes in an edit still under way.
        edit->SetText("כותר");
        dialog.SaveButton->Click();
    });
    ui::TMenuItem* item = window->EditorPopUpMenu->FindItemByName("Generate880TagMenuItem");
    ASSERT_NE(item, nullptr);
    // The item's enabled state is brought up to date here, before it is read and the item chosen.
    window->UpdateFieldActions();
    ASSERT_TRUE(item->GetEnabled());
    ui::testing::ChooseMenuItem(item);
    Responder().VerifyAndClear();
    TMARCRec& open = *window->GetCurrentRecord();
    const std::vector<TMARCTag*> alts = AltFields(open);
    ASSERT_EQ(alts.size(), 1u);
    // The 07 comes from the 245's own link. The script (2 and the r for right to left both follow
    // from the fifth entry of the script list, index 4.
    EXPECT_EQ(alts[0]->GetRawSubfield('6', 0), "245-07/(2/r");
    EXPECT_EQ(alts[0]->GetRawSubfield('a', 0), "כותר");
    // The dialog edits a work copy, so the Hebrew text goes to the new field and the 245 keeps its
    // title.
    EXPECT_EQ(open.FindTag(245, 0)->GetRawSubfield('a', 0), "A title");
    // The new row follows the source's.
    EXPECT_EQ(window->GetCurrentRow()->GetTag(), alts[0]);

    // Cancel adds nothing.
    EditData(window, 245);
    // The new 880 became the current row, so the 245 had to be selected again for the second run.
    // This time the action is called directly and the dialog cancelled, and the one 880 from
    // before is still the only one.
    Responder().ExpectForm("TEdit880TagForm", mrCancel);
    window->Generate880ActionExecute();
    Responder().VerifyAndClear();
    EXPECT_EQ(AltFields(open).size(), 1u);
}

TEST_F(EditorFieldActionsTest, Generate880IsOfferedForDataFieldsInTagsMode) {
    TPartialPtr<TMARCRec> record = MakeBook();
    record->AppendTag("999", "  ", D() + "a system");
    TCatalogingRegistryInterface().SetTagsToNotShowInMARCEditor("");
    TEditorWindow* window = Open(std::move(record));
    struct TCase {
        int Tag;
        bool Offered;
    };
    // Tag 8 is a control field and 999 stands for a system field; neither can be given an 880. The
    // two ordinary data fields, 245 and 650, can.
    for (const TCase& c : {TCase{8, false}, TCase{999, false}, TCase{245, true}, TCase{650, true}}) {
        TMARCDisplayRow* row = RowOf(window, c.Tag);
        ASSERT_NE(row, nullptr) << c.Tag;
        // The row's first element is used, not its data, so the answer depends on the field and
        // not on the data part being edited.
        window->EditPart(row->FirstElement(), row);
        EXPECT_EQ(window->Generate880ActionUpdate(), c.Offered) << c.Tag;
    }
    // Switched while the 650 is current, a row for which the action was offered a moment ago.
    window->SetLabelsMode(true);
    EXPECT_FALSE(window->Generate880ActionUpdate());
}

// ---- the authority database action

TEST_F(EditorFieldActionsTest, MergeAndOverrideExcludeEachOther) {
    TPartialPtr<TMARCRec> authority = MakeBook();
    // The z at position 6 of the leader, counted from 0, is what makes this an authority record.
    authority->SetLeader("00000nz  a2200000n  4500");
    TEditorWindow* window = Open(std::move(authority));
    ASSERT_TRUE(window->IsAuthorityRecord());
    // The values used here are -1 for no action, 5 for merge and 6 for override.
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    window->AuthorityDBActionMergeActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 5);
    // Choosing the marked action again takes the mark away, so the value goes from 5 back to -1.
    window->AuthorityDBActionMergeActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    window->AuthorityDBActionMergeActionExecute();
    // Override is chosen while merge is marked: the value moves straight to 6 and merge loses its
    // mark, so the two are not on together.
    window->AuthorityDBActionOverrideActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 6);
    EXPECT_FALSE(window->AuthorityDBActionMergeMenuItem->GetChecked());

    // The load options preset the next authority record made current; a
    // bibliographic record has no action.
    TLoadOptionsRegistryInterface options;
    // The stored action is 5 while the window stands at 6 from the step before. The 5 read after
    // the second record is shown can therefore come only from the options, not from a value
    // carried over.
    options.SetAuthorityDbActionOverride(true);
    options.SetAuthorityDbAction(5);
    TPartialPtr<TMARCRec> second = MakeBook("Second");
    second->SetLeader("00000nz  a2200000n  4500");
    window->ShowRecord(std::move(second));
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 5);
    // The preset is still stored, but a bibliographic record gets -1 and the menu marks are
    // cleared as well.
    window->ShowRecord(MakeBook("A book"));
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    EXPECT_FALSE(window->AuthorityDBActionMergeMenuItem->GetChecked());
}

// The "&MARC Editor" menu carries the same marks as the pop-up menu, and
// only for authority records.
TEST_F(EditorFieldActionsTest, TheMainMenusDatabaseActionKeepsInStepWithThePopupMenus) {
    TPartialPtr<TMARCRec> authority = MakeBook();
    authority->SetLeader("00000nz  a2200000n  4500");
    TEditorWindow* window = Open(std::move(authority));
    ui::TMenuItem* action = window->MARCEditorMainMenu->FindItemByName("DatabaseActionMainMenuItem");
    ASSERT_NE(action, nullptr);
    // Item 0 is merge and item 1 override; the checks below address them by these positions.
    ASSERT_EQ(action->GetCount(), 2);
    window->UpdateFieldActions();
    EXPECT_TRUE(action->GetEnabled());
    // The first choice is made in the main menu and read from the pop-up, the second the other way
    // round, so the marks are shown to follow in both directions.
    ui::testing::ChooseMenuItem(action->GetItem(0));
    EXPECT_TRUE(window->AuthorityDBActionMergeMenuItem->GetChecked());
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 5);
    ui::testing::ChooseMenuItem(window->AuthorityDBActionOverrideMenuItem);
    EXPECT_FALSE(action->GetItem(0)->GetChecked());
    EXPECT_TRUE(action->GetItem(1)->GetChecked());
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 6);
    window->ShowRecord(MakeBook("A book"));
    // The enabled state is read after this update; the mark on override must be gone too, not
    // merely greyed out.
    window->UpdateFieldActions();
    EXPECT_FALSE(action->GetEnabled());
    EXPECT_FALSE(action->GetItem(1)->GetChecked());
}

// ---- authority records from the headings

TEST_F(EditorFieldActionsTest, CreateAuthorityRecordsIsOfferedForBibliographicRecordsOfThreeFormats) {
    // Both conditions have to hold: a format from the first three and a bibliographic record. The
    // last case has a format that is offered and fails on the record's kind alone.
    struct TCase {
        int Format;
        bool Authority;
        bool Offered;
    };
    const TCase cases[] = {
        {kFormatMARC21, false, true},
        {kFormatMARC21ISSN, false, true},
        {kFormatUNIMARCWithUNIMARCAuth, false, true},
        {kFormatUNIMARCWithMARC21Auth, false, false},
        {kFormatCATMARC, false, false},
        {kFormatMARC21, true, false},
    };
    TEditorWindow* window = NewWindow();
    ui::TMenuItem* popup = window->EditorPopUpMenu->FindItemByName("CreateAuthRecordsMenuItem");
    ui::TMenuItem* main = window->MARCEditorMainMenu->FindItemByName("CreateAuthRecordsMainMenuItem");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetCaption(), "Create Authority Record(s)...");
    window->UpdateFieldActions();
    EXPECT_FALSE(main->GetEnabled()) << "no record open";
    for (const TCase& c : cases) {
        // The scope sets the format a new record takes on, so it is opened before the record is
        // made and closes at the end of the pass.
        TFormatScope scope(c.Format);
        auto record = MakePartial<TMARCRec>();
        record->SetLeader(c.Authority ? "00000nz  a2200000n  4500" : "00000nam a2200000 a 4500");
        record->AppendTag("245", "10", D() + "a A title");
        record->AppendTag("650", " 0", D() + "a Libraries");
        window->ShowRecord(std::move(record));
        // Checked first, because with the wrong format the two menu checks below would say nothing
        // about the case.
        ASSERT_EQ(window->GetCurrentRecord()->GetRecordFormat(), c.Format);
        window->UpdateFieldActions();
        EXPECT_EQ(popup->GetEnabled(), c.Offered) << c.Format << c.Authority;
        EXPECT_EQ(main->GetEnabled(), c.Offered) << c.Format << c.Authority;
    }
    // Offered: the headings dialog; cancelled, no record is made.
    window->SelectDisplay(0);
    // The loop ended on an authority record, for which the item is disabled. Display 0 holds the
    // first case's MARC 21 bibliographic record, so the item can be chosen there.
    const int open = window->GetDisplayCount();
    Responder().ExpectForm("TCreateAuthChoicesDlg", mrCancel);
    ui::testing::ChooseMenuItem(main);
    Responder().VerifyAndClear();
    EXPECT_EQ(window->GetDisplayCount(), open);
}

// ---- serial patterns

// The pattern windows: what they were asked, a pattern to give, and an
// editor that adds or rewrites an 853 as the serials module's would.
class TRecordingPatterns : public ISerialPatterns {
public:
    // The call is logged before Apply is looked at, so even an editor closed without a change
    // leaves a trace. A null field means a new pattern and is logged as "new"; otherwise the entry
    // carries the field's pattern text.
    void EditPattern(TEditorWindow&, TMARCRec& record, TMARCTag* field, std::function<void()> updated) override {
        Calls.push_back(field ? "edit " + TEditorWindow::PatternText(*field) : std::string("new"));
        if (!Apply) return;
        if (field) field->SetSubfield('w', 0, "q");
        else record.InsertTag("853", "20", Data);
        // Called after the record has been changed, so whatever the window refreshes in answer
        // sees the new field. When Apply is off it is not called at all.
        updated();
    }
    void SavePattern(TConnection*, const std::string& text) override { Calls.push_back("save " + text); }
    std::string LoadPattern(TConnection*) override {
        Calls.push_back("load");
        return Loaded;
    }
    void DeletePattern(TConnection*) override { Calls.push_back("delete"); }
    std::vector<std::string> Calls;
    bool Apply = false;
    std::string Data;
    std::string Loaded;
};

// Runs every test with the recording patterns installed. The test framework builds a new fixture
// for each test, so the log starts empty each time.
class EditorSerialPatternsTest : public EditorFieldActionsTest {
protected:
    void SetUp() override {
        EditorFieldActionsTest::SetUp();
        SetSerialPatterns(patterns_);
    }
    void TearDown() override {
        // Taken out before the base class tears down, in the reverse order of SetUp.
        SetSerialPatterns(nullptr);
        EditorFieldActionsTest::TearDown();
    }
    // Opens a holdings record, marked by the x at position 6 of the leader, in a window of its
    // own. With an empty pattern it has no 853.
    TEditorWindow* OpenHoldings(const std::string& pattern) {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nx  a2200000un 4500");
        record->AppendTag("008", "", "0001014p    8   4001aueng0000000");
        record->AppendTag("852", "  ", D() + "b Main");
        if (!pattern.empty()) record->AppendTag("853", "20", pattern);
        TEditorWindow* window = Open(std::move(record));
        // Marked as saved once it is open, so that a test finding the flag off knows that the
        // action it tried has changed the record.
        window->GetCurrentRecord()->SetSavedToFile(true);
        return window;
    }
    // Reads the five pattern items in a fixed order: add, edit, save, load, delete. A missing item
    // is reported and counts as disabled, so the result keeps its five entries and can still be
    // compared.
    std::vector<bool> Enabled(TEditorWindow* window, bool main) {
        std::vector<bool> out;
        for (const char* name : {"AddNewSerialsPattern", "Edit853TagPattern", "SavePattern", "LoadPattern",
                                 "DeletePattern"}) {
            ui::TMenuItem* item =
                main ? window->MARCEditorMainMenu->FindItemByName(std::string(name) + "MainMenuItem")
                     : window->EditorPopUpMenu->FindItemByName(std::string(name) + "MenuItem");
            EXPECT_NE(item, nullptr) << name;
            out.push_back(item && item->GetEnabled());
        }
        return out;
    }
    std::shared_ptr<TRecordingPatterns> patterns_ = std::make_shared<TRecordingPatterns>();
};

TEST_F(EditorSerialPatternsTest, ThePatternItemsFollowTheRecordAndTheRow) {
    TEditorWindow* window = Open(MakeBook());
    window->UpdateFieldActions();
    // A bibliographic record is offered none of the five, in either menu.
    const std::vector<bool> none(5, false);
    EXPECT_EQ(Enabled(window, false), none);
    EXPECT_EQ(Enabled(window, true), none);
    TEditorWindow* holdings = OpenHoldings(D() + "a v. " + D() + "i (year)");
    EditData(holdings, 852);
    holdings->UpdateFieldActions();
    // On the 852, adding, loading and deleting are offered, as they do not need a current 853.
    // Editing and saving work on the pattern in the current row, so they wait until the 853 is
    // selected.
    const std::vector<bool> onOther{true, false, false, true, true};
    EXPECT_EQ(Enabled(holdings, false), onOther);
    EXPECT_EQ(Enabled(holdings, true), onOther);
    EditData(holdings, 853);
    holdings->UpdateFieldActions();
    const std::vector<bool> all(5, true);
    EXPECT_EQ(Enabled(holdings, false), all);
    EXPECT_EQ(Enabled(holdings, true), all);
}

// "Edit 853 Tag Pattern" asks first when the pattern editor would lose
// some of the field; No opens nothing.
TEST_F(EditorSerialPatternsTest, AnUnsupportedPatternAsksBeforeTheEditorOpens) {
    // The question depends on the subfields present. The first pattern has 8, a, b, u, v, i, w and
    // z and raises none; $n in the second and $p in the third are enough to bring it up.
    struct TCase {
        const char* Name;
        std::string Pattern;
        int Answer;  // 0: no question
        bool Opens;
    };
    const std::string d = D();
    const TCase cases[] = {
        {"supported", d + "8 1 " + d + "a v. " + d + "b no. " + d + "u 12 " + d + "v r " + d + "i (year) " + d +
                          "w m " + d + "z note",
         0, true},
        {"unsupported, no", d + "8 1 " + d + "a v. " + d + "n a lost note", ui::mrNo, false},
        {"unsupported, yes", d + "8 1 " + d + "a v. " + d + "p 3", ui::mrYes, true},
    };
    for (const TCase& c : cases) {
        // The log is shared by the passes, so it is emptied here; otherwise a call from an earlier
        // case would be counted again.
        patterns_->Calls.clear();
        TEditorWindow* window = OpenHoldings(c.Pattern);
        EditData(window, 853);
        // The message is announced only for cases with an answer, and before the menu item is
        // chosen, since the question comes up during that choice.
        if (c.Answer)
            Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtWarning,
                                      "Some data from the existing 853 tag cannot be displayed in the Pattern "
                                      "Editor - data may be lost from the 853 tag if you proceed.  Continue?");
        ui::testing::ChooseMenuItem(window->EditorPopUpMenu->FindItemByName("Edit853TagPatternMenuItem"));
        Responder().VerifyAndClear();
        ASSERT_EQ(patterns_->Calls.size(), c.Opens ? 1u : 0u) << c.Name;
        // A search from position 0 that returns 0 means the entry starts with this text. The 20 is
        // the pair of indicators OpenHoldings gives the 853, ahead of the field's data.
        if (c.Opens) { EXPECT_EQ(patterns_->Calls[0].rfind("edit 20", 0), 0u) << patterns_->Calls[0]; }
    }
}

// What the pattern editor writes shows at once and counts as a change.
TEST_F(EditorSerialPatternsTest, APatternTheEditorAddsShowsInTheRecord) {
    TEditorWindow* window = OpenHoldings("");
    patterns_->Apply = true;
    patterns_->Data = D() + "8 1 " + D() + "a v. " + D() + "i (year)";
    ui::testing::ChooseMenuItem(window->MARCEditorMainMenu->FindItemByName("AddNewSerialsPatternMainMenuItem"));
    // The entry "new" shows that no field was passed to the pattern editor.
    EXPECT_EQ(patterns_->Calls, (std::vector<std::string>{"new"}));
    TMARCRec* record = window->GetCurrentRecord();
    ASSERT_NE(record->FindTag(853, 0), nullptr);
    // OpenHoldings left the record marked as saved, so the flag was cleared by the added pattern.
    EXPECT_FALSE(record->GetSavedToFile());
    // The display has a row for the new 853 without the record being shown again.
    EXPECT_FALSE(window->GetCurrentDisplay()->GetRowsOfTag(853, 0).empty());
    // The editor closed without a change: the record stays as it was saved.
    record->SetSavedToFile(true);
    // From here the recording editor returns before it calls back, as when its window is closed
    // without a change.
    patterns_->Apply = false;
    EditData(window, 853);
    window->Edit853TagPatternClick();
    // The update event is run by hand, so that a change noticed only at that point would also show
    // in the flag.
    window->HandleUpdateEvent();
    EXPECT_TRUE(record->GetSavedToFile());
}

// The pattern store: the current 853 as indicators and data, a loaded
// pattern into the record's 853 (or a new one), and the delete window.
TEST_F(EditorSerialPatternsTest, SaveLoadAndDeleteGoToThePatternStore) {
    const std::string d = D();
    TEditorWindow* window = OpenHoldings(d + "a v. " + d + "i (year)");
    TMARCRec* record = window->GetCurrentRecord();
    // A blank second indicator makes the saved text harder to get right, as the blank could be
    // trimmed.
    record->FindTag(853, 0)->SetIndicator2(" ");
    EditData(window, 853);
    window->SavePatternMenuItemClick();
    ASSERT_EQ(patterns_->Calls.size(), 1u);
    // The blank after the 2 is the second indicator, not a separator: the text is "2", " " and
    // then the field's data with nothing between them.
    EXPECT_EQ(patterns_->Calls[0], "save 2 " + record->FindTag(853, 0)->GetData());

    // Nothing chosen: nothing changes.
    record->SetSavedToFile(true);
    // The recording store's pattern text has not been set yet, so this load brings back nothing
    // and the saved mark must survive.
    window->LoadPatternMenuItemClick();
    EXPECT_TRUE(record->GetSavedToFile());
    // The same form as the saved text: the first two characters are the indicators, 3 and 1, and
    // the rest is the field's data.
    patterns_->Loaded = "31" + d + "a no. " + d + "w m";
    window->LoadPatternMenuItemClick();
    const TMARCTag* loaded = record->FindTag(853, 0);
    ASSERT_NE(loaded, nullptr);
    // The loaded pattern took the place of the old 853 and was not added as a second one.
    EXPECT_EQ(record->CountTags(853), 1);
    EXPECT_EQ(loaded->GetIndicators(), "31");
    // The stored text has a blank between "no." and the next delimiter; the value read here comes
    // without it.
    EXPECT_EQ(loaded->GetSubfield('a', 0), "no.");
    EXPECT_EQ(loaded->GetSubfield('w', 0), "m");
    EXPECT_FALSE(record->GetSavedToFile());

    // This record has no 853, so the same command has to create the field instead of rewriting it.
    TEditorWindow* other = OpenHoldings("");
    patterns_->Loaded = "20" + d + "a v.";
    other->LoadPatternMenuItemClick();
    ASSERT_NE(other->GetCurrentRecord()->FindTag(853, 0), nullptr);
    EXPECT_EQ(other->GetCurrentRecord()->FindTag(853, 0)->GetSubfield('a', 0), "v.");
    other->DeletePatternMenuItemClick();
    EXPECT_EQ(patterns_->Calls.back(), "delete");
}

// ---- title-word abbreviations

class TRecordingSearches : public IEditorSearches {
public:
    void OpenSearch(int command, const std::string& term) override {
        Searches.push_back(std::to_string(command) + " " + term);
    }
    void LookUpTitleWord(const std::string& word) override { Words.push_back(word); }
    std::vector<std::string> Searches;
    std::vector<std::string> Words;
};

TEST_F(EditorFieldActionsTest, ZAZIVLooksUpTheWordUnderTheMouseOrTheSelection) {
    auto searches = std::make_shared<TRecordingSearches>();
    SetEditorSearches(searches);
    TPartialPtr<TMARCRec> record = MakeBook();
    record->AppendTag("222", " 0", "ab cd ef");
    TEditorWindow* window = Open(std::move(record));
    EditData(window, 222);
    // The data shows its first subfield's code ahead.
    ASSERT_EQ(window->EditBox->GetText(), "\\a ab cd ef");
    struct TCase {
        int Caret;
        int Selection;
        const char* Word;
    };
    // Positions count from 0 in the text checked above: the backslash is 0, "ab" starts at 3, "cd"
    // at 6 and "ef" at 9. Caret 7 stands inside "cd", 4 inside "ab", and 11 is the end of the
    // text, where the word before it is taken. Three characters in, a selection of five covers "ab
    // cd".
    for (const TCase& c : {TCase{7, 0, "cd"}, TCase{4, 0, "ab"}, TCase{11, 0, "ef"}, TCase{3, 5, "ab cd"}}) {
        window->EditBox->SetSelStart(c.Caret);
        // With nothing selected the mouse move notes the word at the caret. The selection is made
        // afterwards, as a user would do it, and in the last case it wins over the noted "ab".
        window->EditBox->SetSelLength(0);
        window->ComponentMemoMouseMove();
        window->EditBox->SetSelLength(c.Selection);
        window->ZAZIVMenuItemClick();
    }
    EXPECT_EQ(searches->Words, (std::vector<std::string>{"cd", "ab", "ef", "ab cd"}));
    // Not from another field.
    EditData(window, 245);
    // The word noted in the 222 must not linger: in the 245 the same steps add no lookup, and the
    // count stays at four.
    window->ComponentMemoMouseMove();
    window->ZAZIVMenuItemClick();
    EXPECT_EQ(searches->Words.size(), 4u);
}

// ---- shortcuts and control characters

TEST_F(EditorFieldActionsTest, ShortcutStringsGoInAsOneUndoableStep) {
    auto list = std::make_shared<TShortCutList>();
    list->push_back(TShortCutFactory::CreateShortCut(ui::ShortCut('K', ui::ssCtrl | ui::ssAlt), "&c"));
    list->push_back(TShortCutFactory::CreateShortCut(ui::ShortCut('J', ui::ssCtrl), "-- ok"));
    // Stored before the window is opened, because the menu is looked at directly after that.
    TCatalogingRegistryInterface().SetEditorShortCuts(list);
    TEditorWindow* window = Open(MakeBook());
    ui::TMenuItem* menu = window->InsertStringMenuItem;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetEnabled());
    ASSERT_EQ(menu->GetCount(), 2);
    EXPECT_EQ(menu->GetItem(0)->GetName(), "ShtCut0MenuItem");
    EXPECT_EQ(menu->GetItem(1)->GetName(), "ShtCut1MenuItem");

    EditData(window, 500);
    const std::string before = window->EditBox->GetText();
    // A byte count is used as a caret position, which fits as long as the note is plain ASCII.
    const int end = static_cast<int>(before.size());
    window->EditBox->SetSelStart(end);
    ui::testing::ChooseMenuItem(menu->GetItem(0));
    // The "&" in "&c" is the menu's mark for an access key and is not inserted.
    EXPECT_EQ(window->EditBox->GetText(), before + "c");
    EXPECT_EQ(window->EditBox->GetSelStart(), end + 1);
    // The first string went in through the menu; this one comes in by its key, and both ways have
    // to behave alike.
    ui::testing::PressKey(window->EditBox, 'J', ui::ssCtrl);
    EXPECT_EQ(window->EditBox->GetText(), before + "c-- ok");
    // One character from the first string and five from "-- ok" put the caret at end + 6, behind
    // what was inserted.
    EXPECT_EQ(window->EditBox->GetSelStart(), end + 6);
    // The text is in the record's field already, while the edit box is still open.
    EXPECT_NE(RowOf(window, 500)->GetTag()->GetData().find("c-- ok"), std::string::npos);
    // A key no shortcut has is typed as usual.
    ui::testing::PressKey(window->EditBox, 'Q', ui::ssCtrl);
    EXPECT_EQ(window->EditBox->GetText(), before + "c-- ok");

    // Each insertion is its own step.
    window->UndoMenuItemClick();
    EXPECT_EQ(window->EditBox->GetText(), before + "c");
    window->UndoMenuItemClick();
    EXPECT_EQ(window->EditBox->GetText(), before);
}

TEST_F(EditorFieldActionsTest, AControlCharacterReplacesTheSelectionAndCanBeUndone) {
    // With an empty list the window still has the menu for strings, but it is disabled.
    TCatalogingRegistryInterface().SetEditorShortCuts(std::make_shared<TShortCutList>());
    TEditorWindow* window = Open(MakeBook());
    EXPECT_FALSE(window->InsertStringMenuItem->GetEnabled());
    ui::TMenuItem* menu = window->InsertUnicodeControlCharacterMenuItem;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 15);
    EXPECT_EQ(menu->GetItem(1)->GetCaption(), "RLM Right-to-left Mark");
    EditData(window, 500);
    const std::string before = window->EditBox->GetText();
    window->EditBox->SetSelStart(0);
    window->EditBox->SetSelLength(2);
    ui::testing::ChooseMenuItem(menu->GetItem(1));
    // The mark replaces the two selected characters, so the rest of the old text starts at
    // position 2.
    EXPECT_EQ(window->EditBox->GetText(), "\u200F" + before.substr(2));
    // The mark takes three bytes in UTF-8 but moves the caret by one, so caret positions count
    // characters.
    EXPECT_EQ(window->EditBox->GetSelStart(), 1);
    // One undo brings back the selected characters and removes the mark; taking them out and
    // putting the mark in is a single step.
    window->UndoMenuItemClick();
    EXPECT_EQ(window->EditBox->GetText(), before);
}

TEST_F(EditorFieldActionsTest, OnlyBackslashAndDollarAreDelimiters) {
    TCatalogingRegistryInterface settings;
    // Each pair is the character stored and the one read back. A stored # is not refused when it
    // is written; reading turns it into a backslash.
    for (const auto& [stored, read] : {std::pair{'#', '\\'}, std::pair{'$', '$'}, std::pair{'\\', '\\'}}) {
        settings.SetMARCEditorSubfieldDelimiter(stored);
        EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), read) << stored;
    }
}

// ---- heading replies

TEST_F(EditorFieldActionsTest, AHeadingReplyThatRaisesIsShownAndTheNextReplyStillArrives) {
    TEditorWindow* window = Open(MakeBook());
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    // The handlers are one set shared by all editor windows, so a copy is kept and put back once
    // the replies have been handled.
    const TEditorReplyHandlers saved = handlers;
    int saves = 0;
    handlers.HeadingForInsertion = [](TEditorWindow&, TObject&, bool) { throw Exception("no heading record"); };
    handlers.Save = [&](TEditorWindow&, TXarPDU&) { ++saves; };
    // Two replies are awaited at once. Each message is meant for one of them, and the heading
    // comes first.
    window->Pending.HeadingForInsertion = true;
    window->Pending.Save = true;
    TXarPDU reply(nullptr);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    // The exception must not escape from here. It is turned into an error message, whose text is
    // checked below.
    window->HandleServerMessage(reply);
    ASSERT_FALSE(Responder().Messages().empty());
    const std::string shown = Responder().Messages().back().text;
    EXPECT_EQ(shown.rfind("Exception ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" has been raised: no heading record"), std::string::npos) << shown;
    Responder().VerifyAndClear();
    // The flag is cleared although the handler raised. If it stayed on, the next reply would go to
    // the heading again and the save would not get its answer.
    EXPECT_FALSE(window->Pending.HeadingForInsertion);
    window->HandleServerMessage(reply);
    handlers = saved;
    EXPECT_EQ(saves, 1);
}

// A search that counts its own end.
class TCountedSearch : public TAPISearch {
public:
    // The count is kept by reference, so the caller's variable has to outlive the search.
    TCountedSearch(const std::shared_ptr<search_test::TFakeConnection>& connection, int& freed)
        : TAPISearch(connection, TAPISearch::BuildSearchRequest(*connection, 1, 2007, "")), freed_(freed) {}
    ~TCountedSearch() override { ++freed_; }

private:
    int& freed_;
};

// The heading searches a browse or heading list window runs for the
// editor: each flag takes its own reply with its own option, and the
// search is released whether its handler returns, raises or never gets an
// answer.
TEST_F(EditorFieldActionsTest, AHeadingSearchReplyGoesToItsFlagAndItsSearchIsAlwaysReleased) {
    TEditorWindow* window = Open(MakeBook());
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    const TEditorReplyHandlers saved = handlers;
    std::vector<std::string> calls;
    bool raise = false;
    // Makes a handler that logs its name, the option it was given and the state of the search, as
    // in "add+ ready". It keeps the name by value but reads raise by reference, so changing raise
    // for a case also affects the handlers already installed.
    auto record = [&](const char* name) {
        return [&calls, &raise, name](TEditorWindow&, TObject& reply, bool option) {
            auto* search = dynamic_cast<TAPISearch*>(&reply);
            calls.push_back(std::string(name) + (option ? "+" : "-") +
                            (search && search->GetState() == ssReady ? " ready" : " other"));
            if (raise) throw Exception("no heading record");
        };
    };
    auto searchUI = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(searchUI);
    handlers.HeadingForInsertion = record("add");
    handlers.HeadingInsertionBySearch = record("replace");
    struct TCase {
        // Option1 goes with the insertion flag and Option2 with the replacement flag. In the
        // second case BySearch is set with Option1 on and Option2 off, so the entry reads
        // "replace-"; mixing up the two would give "replace+".
        bool BySearch, Option1, Option2, Raise, Busy;
        const char* Call;
    };
    const TCase cases[] = {
        {false, true, false, false, false, "add+ ready"},
        {true, true, false, false, false, "replace- ready"},
        {true, false, true, true, false, "replace+ ready"},
        {false, false, true, true, false, "add- ready"},
        // A busy client: the search fails and still answers.
        {false, true, true, false, true, "add+ other"},
    };
    for (const TCase& c : cases) {
        calls.clear();
        raise = c.Raise;
        auto connection = std::make_shared<search_test::TFakeConnection>();
        connection->Hits = 1;
        if (c.Busy)
            connection->OnSearch = [](TXarSearchRequest&) -> std::unique_ptr<TXarMessage> {
                throw EClientIsBusy("The client is currently busy.");
            };
        // Declared within the pass and before the search, so it starts at 0 for each case and is
        // still there when the search is destroyed.
        int freed = 0;
        if (c.Raise) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        // Ownership passes to the window together with ReleaseSearch as the deleter. The test
        // keeps no pointer of its own, so the count below measures the window's release.
        window->RunHeadingSearch(TAPISearchPtr(new TCountedSearch(connection, freed), ReleaseSearch), c.BySearch,
                                 c.Option1, c.Option2);
        ASSERT_EQ(calls.size(), 1u) << c.Call;
        EXPECT_EQ(calls[0], c.Call);
        if (c.Raise) {
            ASSERT_FALSE(Responder().Messages().empty()) << c.Call;
            EXPECT_NE(Responder().Messages().back().text.find(" has been raised: no heading record"),
                      std::string::npos);
        }
        Responder().VerifyAndClear();
        // Exactly one destruction, already done when the call returns: 0 would be a leak and 2 a
        // double release.
        EXPECT_EQ(freed, 1) << c.Call;
        // Both flags are off after each case, also after a handler that raised, so a later reply
        // is not mistaken for this one.
        EXPECT_FALSE(window->Pending.HeadingForInsertion);
        EXPECT_FALSE(window->Pending.HeadingInsertionBySearch);
    }
    handlers = saved;
    SetSearchUI(nullptr);
    // Only the busy case reports through the search interface. The exceptions raised by handlers
    // are shown as messages instead.
    EXPECT_EQ(searchUI->Errors.size(), 1u);
}

// ---- help keys

class TShownHelp : public IHelpService {
public:
    std::string File = "Help\\HALVEX.HLP";
    std::vector<std::pair<std::string, int>> Shown;
    std::string GetHelpFile() const override { return File; }
    void SetHelpFile(const std::string& fileName) override { File = fileName; }
    bool ShowHelpContext(int context) override {
        // The file is stored along with the context because the window switches it for the time of
        // the call. Looking at the file afterwards would show just the restored one.
        Shown.emplace_back(File, context);
        return true;
    }
};

TEST_F(EditorFieldActionsTest, F1InTheTypeAndLevelBoxesShowsTheKindsHelp) {
    auto help = std::make_shared<TShownHelp>();
    Globals().SetHelpService(help);
    TEditorWindow* window = Open(MakeBook());
    ui::testing::PressKey(window->TypeComboBox, ui::vk::F1);
    ui::testing::PressKey(window->BibLevelComboBox, ui::vk::F1);
    ASSERT_EQ(help->Shown.size(), 2u);
    // The help was shown from the file for this format and record kind, not from the one set at
    // the start.
    EXPECT_EQ(help->Shown[0], (std::pair<std::string, int>{Globals().GetHelpFile(kFormatMARC21, kRecordKindBib), 1013}));
    EXPECT_EQ(help->Shown[1].second, 1014);
    // The previous help file is back; a holdings record's level has no help.
    EXPECT_EQ(help->File, "Help\\HALVEX.HLP");
    TPartialPtr<TMARCRec> holdings = MakeBook("Holdings");
    holdings->SetLeader("00000nx  a2200000un 4500");
    window->ShowRecord(std::move(holdings));
    ASSERT_EQ(window->GetCurrentRecord()->GetRecordKind(), kRecordKindHoldings);
    ui::testing::PressKey(window->BibLevelComboBox, ui::vk::F1);
    ui::testing::PressKey(window->TypeComboBox, ui::vk::F1);
    // Two entries from before plus one: the level box added none, so the third comes from the type
    // box, although its key was pressed second.
    ASSERT_EQ(help->Shown.size(), 3u);
    EXPECT_EQ(help->Shown[2].second, 879);
    Globals().SetHelpService(nullptr);
}

// Alt+F1 in a field's data opens the cataloguing rules for MARC 21
// bibliographic and authority records, the tag in three digits; a UNIMARC
// record opens nothing.
TEST_F(EditorFieldActionsTest, AltF1OpensTheRulesOfTheFieldInMARC21Records) {
    std::vector<std::string> opened;
    // Catches the address so that no browser is started. The handler refers to a local list and
    // has to be removed before the test ends.
    ui::SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TCatalogingRegistryInterface().SetCatalogingRulesAddress("https://rules.example/lookup");
    struct TCase {
        int Format;
        const char* Leader;
        const char* Tag;
        const char* Opened;  // empty: nothing
    };
    // The leader decides between Bib and Auth in the address. The third record has the same leader
    // as the first, so its format alone is the reason that nothing opens.
    const TCase cases[] = {
        {kFormatMARC21, "00000nam a2200000 a 4500", "650", "https://rules.example/lookup?encode=marc&rec=Bib&tag=650&subfld=*"},
        {kFormatMARC21, "00000nz  a2200000n  4500", "020", "https://rules.example/lookup?encode=marc&rec=Auth&tag=020&subfld=*"},
        {kFormatUNIMARCWithUNIMARCAuth, "00000nam a2200000 a 4500", "606", ""},
    };
    for (const TCase& c : cases) {
        opened.clear();
        TFormatScope scope(c.Format);
        auto record = MakePartial<TMARCRec>();
        record->SetLeader(c.Leader);
        record->AppendTag(c.Tag, "  ", D() + "a Something");
        TEditorWindow* window = Open(std::move(record));
        // The tag is read as a decimal number, so "020" becomes 20 for finding the row. The
        // address must still say 020, which shows that the zeros are put back.
        EditData(window, std::stoi(c.Tag));
        ui::testing::PressKey(window->EditBox, ui::vk::F1, ui::ssAlt);
        // An empty expected string stands for an empty list, so a call with an empty address would
        // not pass as nothing opened.
        EXPECT_EQ(opened, *c.Opened ? std::vector<std::string>{c.Opened} : std::vector<std::string>{}) << c.Tag;
    }
    TCatalogingRegistryInterface().SetCatalogingRulesAddress("");
    ui::SetShellOpenHandler(nullptr);
}

// ---- labels mode

TEST_F(EditorFieldActionsTest, LabelsModeSwitchesEveryOpenRecord) {
    TEditorWindow* window = Open(MakeBook("One"));
    window->ShowRecord(MakeBook("Two"));
    window->ShowRecord(MakeBook("Three"));
    ASSERT_EQ(window->GetDisplayCount(), 3);
    // The third record is the current one, but the switch must reach the two behind it as well.
    window->SetLabelsMode(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetDisplay(i)->GetMode(), TMARCDisplay::dmLabels) << i;
    TMARCDisplay* current = window->GetCurrentDisplay();
    // After the switch the selection is at the first element of the first row in the current
    // display.
    EXPECT_EQ(window->GetCurrentRow(), current->RowAt(0));
    EXPECT_EQ(window->GetCurrentPart(), current->RowAt(0)->FirstElement());
    window->SetLabelsMode(false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetDisplay(i)->GetMode(), TMARCDisplay::dmTags) << i;
}

}  // namespace
}  // namespace halvex::editor_test
