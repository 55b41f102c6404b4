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
#include "client/protocol/xar_pdu.h"
#include "utilities/exceptions.h"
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

class EditorFieldActionsTest : public EditorTest {
protected:
    void TearDown() override {
        SetEditorSearches(nullptr);
        EditorTest::TearDown();
    }
    TEditorWindow* Open(TPartialPtr<TMARCRec> record) {
        TEditorWindow* window = NewWindow();
        window->ShowRecord(std::move(record));
        return window;
    }
    static TMARCDisplayRow* RowOf(TEditorWindow* window, int tagNumber) {
        TMARCDisplay* display = window->GetCurrentDisplay();
        for (int i = 0; i < display->GetRowCount(); ++i)
            if (TMARCTag* tag = display->RowAt(i)->GetTag(); tag && tag->GetTagNumber() == tagNumber)
                return display->RowAt(i);
        return nullptr;
    }
    static void EditData(TEditorWindow* window, int tagNumber) {
        TMARCDisplayRow* row = RowOf(window, tagNumber);
        ASSERT_NE(row, nullptr) << tagNumber;
        window->EditPart(ekFieldData, row);
    }
    static std::vector<TMARCTag*> AltFields(TMARCRec& record) {
        std::vector<TMARCTag*> out;
        for (int i = 0; i < record.GetTagCount(); ++i)
            if (record.GetTag(i)->GetTagNumber() == 880) out.push_back(record.GetTag(i));
        return out;
    }
    std::string D() const { return std::string(1, MakePartial<TMARCRec>()->GetSubfieldDelimiter()); }
};

// ---- 880 fields

TEST_F(EditorFieldActionsTest, TheLinkNamesTheFieldOccurrenceScriptAndOrientation) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Existing880Links;  // $6 of the 880s already there
        std::string Source6;                       // the 245's own $6, empty for none
        std::string Script;
        bool RightToLeft;
        std::string Link;      // the new 880's $6
        std::string SourceNow; // the 245's $6 afterwards
    };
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
        for (const std::string& link : c.Existing880Links)
            record->AppendTag("880", "  ", D() + "6 " + link + " " + D() + "a x");
        if (!c.Source6.empty()) record->FindTag(245, 0)->InsertSubfieldAt(0, "6", c.Source6);
        TEditorWindow* window = Open(std::move(record));
        TMARCRec& open = *window->GetCurrentRecord();
        TMARCTag* source = open.FindTag(245, 0);
        window->SelectTag(source);
        auto builder = std::make_shared<TAltGraphicTagBuilder>();
        builder->SetSource(source, window);
        builder->Build880({{'a', "Title"}, {'b', "with " + D() + "c inside"}}, c.Script, c.RightToLeft);
        const std::vector<TMARCTag*> alts = AltFields(open);
        ASSERT_EQ(alts.size(), c.Existing880Links.size() + 1);
        TMARCTag* made = nullptr;
        for (TMARCTag* alt : alts)
            if (alt->GetRawSubfield('6', 0) == c.Link) made = alt;
        ASSERT_NE(made, nullptr) << alts.back()->GetRawSubfield('6', 0);
        EXPECT_EQ(made->GetIndicators(), "10");
        // Subfields as they were given: the delimiter in the data stays data.
        ASSERT_EQ(made->GetSubfieldCount(), 3);
        EXPECT_EQ(made->GetSubfieldCodeAt(0), '6');
        EXPECT_EQ(made->GetRawSubfield('a', 0), "Title");
        EXPECT_EQ(made->GetRawSubfield('b', 0), "with " + D() + "c inside");
        EXPECT_EQ(source->GetSubfieldCodeAt(0), '6');
        EXPECT_EQ(source->GetRawSubfield('6', 0), c.SourceNow);
        EXPECT_EQ(source->CountSubfields('6'), 1);
    }
}

TEST_F(EditorFieldActionsTest, EditingAnAltFieldFromThePopupMenu) {
    TPartialPtr<TMARCRec> record = MakeBook();
    record->FindTag(245, 0)->InsertSubfieldAt(0, "6", "880-07");
    TEditorWindow* window = Open(std::move(record));
    EditData(window, 245);
    Responder().ExpectForm("TEdit880TagForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TEdit880TagForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Edit 880 Tag");
        ASSERT_EQ(dialog.ScriptCombo->GetItems().GetCount(), 6);
        EXPECT_EQ(dialog.ScriptCombo->GetItems()[0], " (3 - Arabic");
        EXPECT_EQ(dialog.ScriptCombo->GetItems()[1], " $1 - Chinese, Japanese, Korean");
        EXPECT_EQ(dialog.ScriptCombo->GetItemIndex(), -1);
        // The source's own $6 is not offered.
        ASSERT_EQ(dialog.GetWorkCopy().size(), 1u);
        EXPECT_EQ(dialog.SubfieldTree->GetText(dialog.SubfieldTree->GetFirst(), 0), "a");
        EXPECT_EQ(dialog.SubfieldTree->GetText(dialog.SubfieldTree->GetFirst(), 1), "A title");
        dialog.ScriptCombo->SetItemIndex(4);
        // The first data cell is being edited as the dialog opens.
        ASSERT_TRUE(dialog.SubfieldTree->IsEditing());
        auto* edit = dynamic_cast<ui::TEdit*>(dialog.SubfieldTree->GetEditor());
        ASSERT_NE(edit, nullptr);
        edit->SetText("כותר");
        dialog.SaveButton->Click();
    });
    ui::TMenuItem* item = window->EditorPopUpMenu->FindItemByName("Generate880TagMenuItem");
    ASSERT_NE(item, nullptr);
    window->UpdateFieldActions();
    ASSERT_TRUE(item->GetEnabled());
    ui::testing::ChooseMenuItem(item);
    Responder().VerifyAndClear();
    TMARCRec& open = *window->GetCurrentRecord();
    const std::vector<TMARCTag*> alts = AltFields(open);
    ASSERT_EQ(alts.size(), 1u);
    EXPECT_EQ(alts[0]->GetRawSubfield('6', 0), "245-07/(2/r");
    EXPECT_EQ(alts[0]->GetRawSubfield('a', 0), "כותר");
    EXPECT_EQ(open.FindTag(245, 0)->GetRawSubfield('a', 0), "A title");
    // The new row follows the source's.
    EXPECT_EQ(window->GetCurrentRow()->GetTag(), alts[0]);

    // Cancel adds nothing.
    EditData(window, 245);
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
    for (const TCase& c : {TCase{8, false}, TCase{999, false}, TCase{245, true}, TCase{650, true}}) {
        TMARCDisplayRow* row = RowOf(window, c.Tag);
        ASSERT_NE(row, nullptr) << c.Tag;
        window->EditPart(row->FirstElement(), row);
        EXPECT_EQ(window->Generate880ActionUpdate(), c.Offered) << c.Tag;
    }
    window->SetLabelsMode(true);
    EXPECT_FALSE(window->Generate880ActionUpdate());
}

// ---- the authority database action

TEST_F(EditorFieldActionsTest, MergeAndOverrideExcludeEachOther) {
    TPartialPtr<TMARCRec> authority = MakeBook();
    authority->SetLeader("00000nz  a2200000n  4500");
    TEditorWindow* window = Open(std::move(authority));
    ASSERT_TRUE(window->IsAuthorityRecord());
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    window->AuthorityDBActionMergeActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 5);
    window->AuthorityDBActionMergeActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    window->AuthorityDBActionMergeActionExecute();
    window->AuthorityDBActionOverrideActionExecute();
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 6);
    EXPECT_FALSE(window->AuthorityDBActionMergeMenuItem->GetChecked());

    // The load options preset the next authority record made current; a
    // bibliographic record has no action.
    TLoadOptionsRegistryInterface options;
    options.SetAuthorityDbActionOverride(true);
    options.SetAuthorityDbAction(5);
    TPartialPtr<TMARCRec> second = MakeBook("Second");
    second->SetLeader("00000nz  a2200000n  4500");
    window->ShowRecord(std::move(second));
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), 5);
    window->ShowRecord(MakeBook("A book"));
    EXPECT_EQ(window->GetAuthorityDatabaseAction(), -1);
    EXPECT_FALSE(window->AuthorityDBActionMergeMenuItem->GetChecked());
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
    for (const TCase& c : {TCase{7, 0, "cd"}, TCase{4, 0, "ab"}, TCase{11, 0, "ef"}, TCase{3, 5, "ab cd"}}) {
        window->EditBox->SetSelStart(c.Caret);
        window->EditBox->SetSelLength(0);
        window->ComponentMemoMouseMove();
        window->EditBox->SetSelLength(c.Selection);
        window->ZAZIVMenuItemClick();
    }
    EXPECT_EQ(searches->Words, (std::vector<std::string>{"cd", "ab", "ef", "ab cd"}));
    // Not from another field.
    EditData(window, 245);
    window->ComponentMemoMouseMove();
    window->ZAZIVMenuItemClick();
    EXPECT_EQ(searches->Words.size(), 4u);
}

// ---- shortcuts and control characters

TEST_F(EditorFieldActionsTest, ShortcutStringsGoInAsOneUndoableStep) {
    auto list = std::make_shared<TShortCutList>();
    list->push_back(TShortCutFactory::CreateShortCut(ui::ShortCut('K', ui::ssCtrl | ui::ssAlt), "&c"));
    list->push_back(TShortCutFactory::CreateShortCut(ui::ShortCut('J', ui::ssCtrl), "-- ok"));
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
    const int end = static_cast<int>(before.size());
    window->EditBox->SetSelStart(end);
    ui::testing::ChooseMenuItem(menu->GetItem(0));
    EXPECT_EQ(window->EditBox->GetText(), before + "c");
    EXPECT_EQ(window->EditBox->GetSelStart(), end + 1);
    ui::testing::PressKey(window->EditBox, 'J', ui::ssCtrl);
    EXPECT_EQ(window->EditBox->GetText(), before + "c-- ok");
    EXPECT_EQ(window->EditBox->GetSelStart(), end + 6);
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
    EXPECT_EQ(window->EditBox->GetText(), "\u200F" + before.substr(2));
    EXPECT_EQ(window->EditBox->GetSelStart(), 1);
    window->UndoMenuItemClick();
    EXPECT_EQ(window->EditBox->GetText(), before);
}

TEST_F(EditorFieldActionsTest, OnlyBackslashAndDollarAreDelimiters) {
    TCatalogingRegistryInterface settings;
    for (const auto& [stored, read] : {std::pair{'#', '\\'}, std::pair{'$', '$'}, std::pair{'\\', '\\'}}) {
        settings.SetMARCEditorSubfieldDelimiter(stored);
        EXPECT_EQ(settings.GetMARCEditorSubfieldDelimiter(), read) << stored;
    }
}

// ---- heading replies

TEST_F(EditorFieldActionsTest, AHeadingReplyThatRaisesIsShownAndTheNextReplyStillArrives) {
    TEditorWindow* window = Open(MakeBook());
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    const TEditorReplyHandlers saved = handlers;
    int saves = 0;
    handlers.HeadingForInsertion = [](TEditorWindow&, TXarPDU&) { throw Exception("no heading record"); };
    handlers.Save = [&](TEditorWindow&, TXarPDU&) { ++saves; };
    window->Pending.HeadingForInsertion = true;
    window->Pending.Save = true;
    TXarPDU reply(nullptr);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    window->HandleServerMessage(reply);
    ASSERT_FALSE(Responder().Messages().empty());
    const std::string shown = Responder().Messages().back().text;
    EXPECT_EQ(shown.rfind("Exception ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" has been raised: no heading record"), std::string::npos) << shown;
    Responder().VerifyAndClear();
    EXPECT_FALSE(window->Pending.HeadingForInsertion);
    window->HandleServerMessage(reply);
    handlers = saved;
    EXPECT_EQ(saves, 1);
}

// ---- help keys

class TShownHelp : public IHelpService {
public:
    std::string File = "Help\\HALVEX.HLP";
    std::vector<std::pair<std::string, int>> Shown;
    std::string GetHelpFile() const override { return File; }
    void SetHelpFile(const std::string& fileName) override { File = fileName; }
    bool ShowHelpContext(int context) override {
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
    ASSERT_EQ(help->Shown.size(), 3u);
    EXPECT_EQ(help->Shown[2].second, 879);
    Globals().SetHelpService(nullptr);
}

// ---- labels mode

TEST_F(EditorFieldActionsTest, LabelsModeSwitchesEveryOpenRecord) {
    TEditorWindow* window = Open(MakeBook("One"));
    window->ShowRecord(MakeBook("Two"));
    window->ShowRecord(MakeBook("Three"));
    ASSERT_EQ(window->GetDisplayCount(), 3);
    window->SetLabelsMode(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetDisplay(i)->GetMode(), TMARCDisplay::dmLabels) << i;
    TMARCDisplay* current = window->GetCurrentDisplay();
    EXPECT_EQ(window->GetCurrentRow(), current->RowAt(0));
    EXPECT_EQ(window->GetCurrentPart(), current->RowAt(0)->FirstElement());
    window->SetLabelsMode(false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->GetDisplay(i)->GetMode(), TMARCDisplay::dmTags) << i;
}

}  // namespace
}  // namespace halvex::editor_test
