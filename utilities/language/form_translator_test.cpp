/*
 * Builds a window with one component of each translated kind, loads a small table of rows and
 * compares the texts after translation. TPatronEditor supplies the window, Rows the table, and the
 * fixture class loads the rows and selects French before each test. Some rows hold the text WRONG,
 * which shows up if a lookup uses the wrong section or ignores an action. Later tests cover frames
 * on other windows, row-number prefixes, name and line splitting, and the language switch with its
 * immediate and its posted half.
 */
#include "utilities/language/form_translator.h"

#include <gtest/gtest.h>

#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/message_string.h"
#include "utilities/settings/language_registry.h"

namespace halvex {
namespace {

using namespace ui;

// Its section is "SearchFiltersFrame", from the class name, whatever name the frame object is
// given.
class TSearchFiltersFrame : public TFrame {
public:
    explicit TSearchFiltersFrame(TComponent* owner) : TFrame(owner) {
        Filter = new TCheckBox(this);
        // Rows has this name in two sections, the frame's and the window's; only the frame's holds
        // the right text.
        Filter->SetName("FilterBox");
        Filter->SetCaption("Filter");
    }
    TCheckBox* Filter;
};

// Every component kind the translator knows, as a window would build them.
class TPatronEditor : public TForm {
public:
    explicit TPatronEditor(TComponent* owner) : TForm(owner) {
        // The suffix must be cut for any of the window's rows to be found, since they are stored
        // under "PatronEditor".
        SetName("PatronEditor_3");
        SetCaption("Patron Editor");
        Label = Make<TLabel>("NameLabel", "Name:");
        Button = Make<TButton>("OkButton", "OK");
        Button->SetHint("Saves");
        Group = new TRadioGroup(this);
        Group->SetName("KindGroup");
        Group->GetItems().SetText("One\r\nTwo\r\nThree\r\n");
        // Index 1 still exists after the translation shrinks the group to two items.
        Group->SetItemIndex(1);
        List = new TListBox(this);
        List->SetName("Locations");
        List->GetItems().SetText("One\r\nTwo\r\nThree\r\n");
        Combo = new TComboBox(this);
        Combo->SetName("CategoryCombo");
        // Two items against three translated lines, so "Extra" has no item to go to.
        Combo->GetItems().SetText("Adult\r\nChild\r\n");
        Combo->SetItemIndex(1);
        Memo = new TMemo(this);
        Memo->SetName("NotesMemo");
        Memo->GetLines().SetText("a\r\nb\r\n");
        Pages = new TPageControl(this);
        Sheet = new TTabSheet(this);
        Sheet->SetName("PatronTab");
        Sheet->SetPageControl(Pages);
        Sheet->SetCaption("Patron");
        Action = new TAction(this);
        Action->SetName("SaveAction");
        Action->SetCaption("Save");
        Linked = Make<TButton>("SaveButton", "");
        // From here the button's text is the action's. Its own row in the table must stay unread.
        Linked->SetAction(Action);
        Menu = new TMainMenu(this);
        // The item belongs to the menu and not directly to the window, so the translator has to
        // descend into the menu to reach it.
        Item = Menu->GetItems()->AddItem("&File");
        Item->SetName("FileMenu");
        View = new TListView(this);
        View->SetName("ItemsList");
        View->AddColumn("Barcode");
        View->AddColumn("Due");
        Header = new THeaderControl(this);
        Header->SetName("RecordHeader");
        Header->AddSection("Field");
        Tree = new TStringTree(this);
        Tree->SetName("HoldingsTree");
        Tree->AddColumn("Location");
        Frame = new TSearchFiltersFrame(this);
        // The object name "Filters" has no rows; a lookup by it instead of by class would leave
        // the caption in English.
        Frame->SetName("Filters");
        Message = new TMessageString(this, "NoName", "Give a name.");
    }
    // Creates a component owned by the window, so that the translator meets it when it walks the
    // window's components.
    template <class T>
    T* Make(const char* name, const char* caption) {
        auto* c = new T(this);
        c->SetName(name);
        c->SetCaption(caption);
        return c;
    }
    TLabel* Label;
    TButton* Button;
    TRadioGroup* Group;
    TListBox* List;
    TComboBox* Combo;
    TMemo* Memo;
    TPageControl* Pages;
    TTabSheet* Sheet;
    TAction* Action;
    TButton* Linked;
    TMainMenu* Menu;
    TMenuItem* Item;
    TListView* View;
    THeaderControl* Header;
    TStringTree* Tree;
    TSearchFiltersFrame* Frame;
    TMessageString* Message;
};

// Columns are split by tabs and the first line names them. The tests expect each \n pair in a text
// to arrive in the table as a line end. A Native value of x differs from what the component shows,
// so it would be noticed if it were used in place of the French. "namelabel" is in lower case on
// purpose of the key comparison, as the component is called "NameLabel".
const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tFrench (Belgium)\n"
    "PatronEditor\tFormCaption\tCaption\t1\tPatron Editor\tLecteur\n"
    "PatronEditor\tnamelabel\tCaption\t2\tName:\tNom :\n"
    "PatronEditor\tOkButton\tCaption\t3\tOK\tD'accord\n"
    "PatronEditor\tOkButton\tHint\t4\tSaves\tEnregistre\n"
    "PatronEditor\tKindGroup\tItems.Strings\t5\tx\tUn\\nDeux\\n\n"
    "PatronEditor\tLocations\tItems.Strings\t6\tx\tA\\nB\\n\n"
    "PatronEditor\tCategoryCombo\tItems.Strings\t7\tx\tAdulte\\nEnfant\\nExtra\\n\n"
    "PatronEditor\tNotesMemo\tLines.Strings\t8\tx\tune\\ndeux\\ntrois\n"
    "PatronEditor\tPatronTab\tCaption\t9\tPatron\tLecteur\n"
    "PatronEditor\tSaveAction\tCaption\t10\tSave\tEnregistrer\n"
    "PatronEditor\tSaveButton\tCaption\t11\tx\tWRONG\n"
    "PatronEditor\tFileMenu\tCaption\t12\t&File\t&Fichier\n"
    "PatronEditor\tItemsList.Columns\t1\t13\tDue\tRetour\n"
    "PatronEditor\tRecordHeader.Sections\t0\t14\tField\tZone\n"
    "PatronEditor\tHoldingsTree.Columns\t0\t15\tLocation\tSite\n"
    "SearchFiltersFrame\tFilterBox\tCaption\t16\tFilter\tFiltre\n"
    "PatronEditor\tFilterBox\tCaption\t17\tx\tWRONG\n"
    "GeneralDataModule\tEnglishLanguageAction\tHint\t18\tEnglish\tAnglais\n"
    "GeneralDataModule\tHelpItem\tCaption\t19\tHelp\tAide\n";

class FormTranslatorTest : public testing::TUiTest {
protected:
    void SetUp() override {
        // The base set-up runs first; the table is loaded and the language chosen on top of it,
        // before a test creates a window.
        TUiTest::SetUp();
        fixture.Load(Rows);
        LanguageTable().LanguageName = "French (Belgium)";
    }
    testing_support::TLanguageFixture fixture;
};

TEST_F(FormTranslatorTest, TranslatesEveryComponentKind) {
    auto* form = Create<TPatronEditor>(&Application());
    TFormTranslator(form).Translate();
    EXPECT_EQ(form->GetCaption(), "Lecteur");          // PatronEditor_3 reads PatronEditor
    EXPECT_EQ(form->Label->GetCaption(), "Nom :");     // keys without regard to case
    EXPECT_EQ(form->Button->GetCaption(), "D'accord");
    EXPECT_EQ(form->Button->GetHint(), "Enregistre");
    // A radio group takes the whole text: two items now.
    EXPECT_EQ(form->Group->GetItems().ToVector(), (std::vector<std::string>{"Un", "Deux"}));
    // A list box keeps its number of items: the third stays.
    EXPECT_EQ(form->List->GetItems().ToVector(), (std::vector<std::string>{"A", "B", "Three"}));
    // A combo box drops extra lines and keeps its selection.
    EXPECT_EQ(form->Combo->GetItems().ToVector(), (std::vector<std::string>{"Adulte", "Enfant"}));
    // The index was 1 before the items were rewritten and has to be put back to 1.
    EXPECT_EQ(form->Combo->GetItemIndex(), 1);
    // A memo takes the whole text, so two lines become three, and the last one counts without a
    // line end.
    EXPECT_EQ(form->Memo->GetLines().ToVector(), (std::vector<std::string>{"une", "deux", "trois"}));
    EXPECT_EQ(form->Sheet->GetCaption(), "Lecteur");
    EXPECT_EQ(form->Action->GetCaption(), "Enregistrer");
    // A control linked to an action follows the action, not its own row.
    EXPECT_EQ(form->Linked->GetCaption(), "Enregistrer");
    EXPECT_EQ(form->Item->GetCaption(), "&Fichier");
    // Only index 1 has a row, so the first column falls back to its present caption.
    EXPECT_EQ(form->View->GetColumn(0).Caption, "Barcode");
    EXPECT_EQ(form->View->GetColumn(1).Caption, "Retour");
    EXPECT_EQ(form->Header->GetSection(0).Text, "Zone");
    EXPECT_EQ(form->Tree->GetColumn(0).Text, "Site");
    // The frame reads its class's section, not the window's.
    EXPECT_EQ(form->Frame->Filter->GetCaption(), "Filtre");
    // The frame switched the range to its own section; it has to be the window's again at the end.
    EXPECT_EQ(LanguageTable().GetRangeFormName(), "PatronEditor");
}

TEST_F(FormTranslatorTest, FrameReadsItsClassSectionOnAnyWindow) {
    auto* other = Create<TForm>(&Application());
    // Rows has no section of this name, so the French text can come only from the frame's class.
    other->SetName("SearchForm");
    auto* frame = new TSearchFiltersFrame(other);
    TFormTranslator(other).Translate();
    EXPECT_EQ(frame->Filter->GetCaption(), "Filtre");
}

TEST_F(FormTranslatorTest, InContextModePrefixesRowNumbers) {
    LanguageTable().InContext = true;
    auto* form = Create<TPatronEditor>(&Application());
    TFormTranslator(form).Translate();
    // The prefix is the row's Index_No, 2 for the label's caption.
    EXPECT_EQ(form->Label->GetCaption(), "2 - Nom :");
    // The button is skipped because of its action, and the action has no Hint row, so no number is
    // put in front.
    EXPECT_EQ(form->Linked->GetHint(), "");   // no row: unchanged, no prefix
}

TEST_F(FormTranslatorTest, BaseNamesAndItemLines) {
    const struct {
        const char* name;
        const char* base;
    } names[] = {{"PatronEditor_3", "PatronEditor"}, {"PatronEditor_", "PatronEditor"}, {"Search2", "Search2"},
                 {"_12", "_12"}, {"A", "A"}, {"My_Form", "My_Form"}};
    // The cut needs a name before the underscore and nothing but digits, or nothing at all, after
    // it: "_12" fails the first, "My_Form" the second, and "Search2" has no underscore.
    for (const auto& c : names) EXPECT_EQ(TFormTranslator::GetBaseFormName(c.name), c.base) << c.name;

    const struct {
        const char* text;
        std::vector<std::string> items;
    } lines[] = {
        {"A\r\nB\r\n", {"A", "B", "3"}},
        {"A\r\nB", {"A", "B", "3"}},        // a last line without line end
        {"A\r\n", {"A", "2", "3"}},
        {"", {"1", "2", "3"}},
        {"A\r\nB\r\nC\r\nD\r\n", {"A", "B", "C"}},
        {"\r\nB", {"", "B", "3"}},
    };
    // Each case starts from three fresh items. The results have three items too, whether the text
    // has none, two or four lines.
    for (const auto& c : lines) {
        TStringList items;
        items.SetText("1\r\n2\r\n3\r\n");
        TFormTranslator::SetItemLines(c.text, items);
        EXPECT_EQ(items.ToVector(), c.items) << c.text;
    }
}

// A window of the test that translates itself on the translate request.
class TSelfTranslatingForm : public TPatronEditor {
public:
    using TPatronEditor::TPatronEditor;
    // Translates on the message and counts it, so the test can tell a posted request from a direct
    // call.
    void MessageHandler(TMessage& message) override {
        if (message.Msg == WM_HALVEX_TRANSLATE) {
            TFormTranslator(this).Translate();
            ++Translations;
        }
    }
    int Translations = 0;
};

TEST_F(FormTranslatorTest, SwitchPostsToWindowsAndRetranslatesDataModulesAtOnce) {
    // The table has no English column, so lookups would read Native; the switch below is then a
    // real change of language.
    LanguageTable().LanguageName = "English";
    auto* form = Create<TSelfTranslatingForm>(&Application());
    auto* module = Create<TDataModule>(&Application());
    module->SetName("GeneralDataModule");
    auto* languages = new TActionList(module);
    languages->SetName("LanguageActions");
    // Owned by the action list and not by the module, so it is reached only if the module pass
    // descends into lists.
    auto* english = new TLanguageAction(languages);
    english->SetName("EnglishLanguageAction");
    english->SetCaption("English");
    auto* help = new TMenuItem(module);
    help->SetName("HelpItem");
    help->SetCaption("Help");
    auto* untranslated = new TAction(module);
    // No row has this name. Its empty lookups must leave "Keep" in place.
    untranslated->SetName("Untranslated");
    untranslated->SetCaption("Keep");

    SwitchLanguage("French (Belgium)");
    EXPECT_EQ(TLanguageRegistryInterface().GetLanguageName(), "French (Belgium)");
    EXPECT_EQ(LanguageTable().LanguageName, "French (Belgium)");
    // Data modules at once: an empty caption takes the hint, and the reverse.
    EXPECT_EQ(english->GetCaption(), "Anglais");
    // The table has just a Hint row for this action; the caption checked above was filled from it.
    EXPECT_EQ(english->GetHint(), "Anglais");
    EXPECT_EQ(help->GetCaption(), "Aide");
    EXPECT_EQ(untranslated->GetCaption(), "Keep");
    // Windows when the message arrives.
    EXPECT_EQ(form->Translations, 0);
    // The request is still queued, so the label must show its old text although the table is
    // already in French.
    EXPECT_EQ(form->Label->GetCaption(), "Name:");
    // Delivers the queued message to the window's MessageHandler, which translates once.
    testing::ProcessEvents();
    EXPECT_EQ(form->Translations, 1);
    EXPECT_EQ(form->Label->GetCaption(), "Nom :");
    TComponent::Free(module);
}

}  // namespace
}  // namespace halvex
