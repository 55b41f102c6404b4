/*
 * Checks the module's language, What's This and printer setup behaviour through real modules,
 * windows and menus. The language tests load a small table with a French column and compare texts
 * after a switch. The language table, stored settings and printer outlive a single test, so the
 * tests and fixtures put back what they changed. Window translations are posted, which is why they
 * show only after the event loop has run.
 */
#include "client/shell/general_data_module.h"

#include <gtest/gtest.h>

#include "client/shell/halvex_form.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/language/message_string.h"
#include "utilities/settings/language_registry.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/printer.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Tab-separated rows, each for one case: both texts, caption only, hint only, an action in a list,
// a menu item and a module message. "OtherAction" and "NewConnectionStart" have no row on purpose,
// as they stand for texts that must stay unchanged.
const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (France)\n"
    "ShellModule\tBothAction\tCaption\t1\tBoth\tBoth\tLes deux\n"
    "ShellModule\tBothAction\tHint\t2\tBoth hint\tBoth hint\tIndice\n"
    "ShellModule\tCaptionOnlyAction\tCaption\t3\tCaption only\tCaption only\tLegende seule\n"
    "ShellModule\tHintOnlyAction\tHint\t4\tHint only\tHint only\tIndice seul\n"
    "ShellModule\tListedAction\tCaption\t5\tListed\tListed\tListee\n"
    "ShellModule\tFileItem\tCaption\t6\t&File\t&File\t&Fichier\n"
    "GeneralDataModule\tLockMessage\tCaption\t7\tRecord locked:\tRecord locked:\tNotice verrouillee :\n";

// Loads the rows above for each test and sets the table back to English afterwards.
class GeneralDataModuleTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        language.Load(Rows);
    }
    void TearDown() override {
        // The language table is global, so a test that ends in French would change the texts other
        // tests see.
        LanguageTable().LanguageName = "English";
        TUiTest::TearDown();
    }
    testing_support::TLanguageFixture language;
};

// The short starting texts differ from every translation, so a text left alone can be told from a
// replaced one.
ui::TAction* MakeAction(ui::TComponent* owner, const char* name, const char* caption, const char* hint) {
    auto* action = new ui::TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    return action;
}

TEST_F(GeneralDataModuleTest, TranslateActionsFallsBackBetweenCaptionAndHint) {
    // Set directly on the table, without SetLanguage, so that the call below is the only thing
    // that translates.
    LanguageTable().LanguageName = "French (France)";
    auto* module = ui::Create<ui::TDataModule>(&ui::Application());
    module->SetName("ShellModule");
    auto* both = MakeAction(module, "BothAction", "b", "bh");
    auto* captionOnly = MakeAction(module, "CaptionOnlyAction", "c", "ch");
    auto* hintOnly = MakeAction(module, "HintOnlyAction", "h", "hh");
    auto* untranslated = MakeAction(module, "OtherAction", "o", "oh");
    auto* list = new ui::TActionList(module);
    list->SetName("ShellActions");
    // Owned by the list and not by the module: the walk over the module's components does not meet
    // it, only the walk over the list's actions does.
    auto* listed = new ui::TAction(list);
    listed->SetName("ListedAction");
    listed->SetCaption("l");
    listed->SetActionList(list);
    auto* item = new ui::TMenuItem(module);
    item->SetName("FileItem");
    item->SetCaption("f");

    TGeneralDataModule::TranslateActions();

    // Where only one text is translated it replaces both, so the "ch" of captionOnly and the "h"
    // of hintOnly must disappear. The untranslated action keeps its own pair.
    const struct {
        ui::TAction* action;
        const char* caption;
        const char* hint;
    } cases[] = {
        {both, "Les deux", "Indice"},
        {captionOnly, "Legende seule", "Legende seule"},
        {hintOnly, "Indice seul", "Indice seul"},
        {untranslated, "o", "oh"},
        {listed, "Listee", "Listee"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->GetCaption(), c.caption) << c.action->GetName();
        EXPECT_EQ(c.action->GetHint(), c.hint) << c.action->GetName();
    }
    EXPECT_EQ(item->GetCaption(), "&Fichier");
    ui::TComponent::Free(module);
}

// A window that counts its translations.
class TCountingForm : public THalvexForm {
public:
    explicit TCountingForm(ui::TComponent* owner) : THalvexForm(owner) {}
    int translations = 0;

protected:
    // Counts the calls that reach the window, so a request that is lost or sent twice shows up as
    // a difference other than 1.
    void LanguageChanged() override { ++translations; }
};

TEST_F(GeneralDataModuleTest, SetLanguagePostsTheTranslateRequestToEveryWindow) {
    auto* module = ui::Create<TGeneralDataModule>(&ui::Application());
    auto* open = ui::Create<TCountingForm>(&ui::Application());
    open->SetName("OpenForm");
    open->Show();
    auto* second = ui::Create<TCountingForm>(&ui::Application());
    second->SetName("SecondForm");
    second->Show();
    // Creating or showing a window may already have translated it, so the test compares against
    // these counts and not against zero.
    int openBefore = open->translations, secondBefore = second->translations;

    // Works without the module's instance: the main window calls it early.
    TGeneralDataModule::SetLanguage("French (France)");
    EXPECT_EQ(LanguageTable().LanguageName, "French (France)");
    // Posted: nothing happens before the loop gets there.
    EXPECT_EQ(open->translations, openBefore);
    // Delivers the posted requests; each window then has exactly one translation more.
    ui::testing::ProcessEvents();
    EXPECT_EQ(open->translations, openBefore + 1);
    EXPECT_EQ(second->translations, secondBefore + 1);
    // The first message has a French row; the second has none and falls back to the text given in
    // the module's constructor.
    EXPECT_EQ(GetDataModuleMessage(module, "LockMessage"), "Notice verrouillee :");
    EXPECT_EQ(GetDataModuleMessage(module, "NewConnectionStart"),
              "Please wait while a new connection is established for background printing.");
}

// The language actions: one per language, the stored one checked, the
// disabled ones hidden; choosing one stores it and switches the table.
TEST_F(GeneralDataModuleTest, LanguageActionsSwitchAndFollowTheEnabledLanguages) {
    auto* module = ui::Create<TGeneralDataModule>(&ui::Application());
    // One action per entry of GetLanguageInfos(): adding or removing a language changes this
    // number and the menu count below.
    ASSERT_EQ(module->LanguageActions->GetActionCount(), 42);
    TLanguageAction* french = module->FindLanguageAction("French (France)");
    TLanguageAction* english = module->FindLanguageAction("English");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->GetName(), "FrenchFranceLanguageAction");
    // The setting goes by the registry word "FrenchFrance", while the action is found by its
    // display name "French (France)".
    TLanguageRegistryInterface().SetLanguageEnabled("FrenchFrance", false);
    TGeneralDataModule::LanguageSettingsChanged();  // as after the language picker
    // The update handlers are called by hand here instead of waiting for an idle pass.
    module->LanguageActionUpdateExecute(*french);
    module->LanguageActionUpdateExecute(*english);
    EXPECT_FALSE(french->GetVisible());
    EXPECT_TRUE(english->GetChecked());
    // A name that is not in the language list counts as enabled.
    EXPECT_TRUE(TGeneralDataModule::IsLanguageEnabled("Klingon"));
    TLanguageRegistryInterface().SetLanguageEnabled("FrenchFrance", true);
    TGeneralDataModule::LanguageSettingsChanged();
    module->LanguageActionUpdateExecute(*french);
    // Runs the OnExecute handler set in the module's constructor, which stores the language and
    // then switches the table; the next two checks cover one step each.
    EXPECT_TRUE(french->Execute());
    EXPECT_EQ(TLanguageRegistryInterface().GetLanguageName(), "French (France)");
    EXPECT_EQ(LanguageTable().LanguageName, "French (France)");
    // Executing only drops the cached settings. The check mark moves when the update handler runs
    // again.
    module->LanguageActionUpdateExecute(*french);
    EXPECT_TRUE(french->GetChecked());
    EXPECT_TRUE(french->GetVisible());
    // The Language menu takes one entry per action.
    ui::TMainMenu menu(nullptr);
    auto* languages = new ui::TMenuItem(&menu);
    menu.GetItems()->Add(languages);
    module->FillLanguageMenu(languages);
    EXPECT_EQ(languages->GetCount(), 42);
    // Entry and action are linked by position: the menu keeps the order of the action list.
    EXPECT_EQ(languages->GetItem(0)->GetAction(), module->LanguageActions->GetAction(0));
    // The cache is a static that outlives the module, so after the setting is put back it must be
    // dropped too, or a later test could see French as stored.
    TLanguageRegistryInterface().SetLanguageName("English");
    TGeneralDataModule::LanguageSettingsChanged();
    ui::TComponent::Free(module);
}

// A "What's This?" entry hides with its separator on a control without help,
// also once translated (it is known by what it is, not its caption).
TEST_F(GeneralDataModuleTest, WhatsThisHidesOnControlsWithoutHelpAlsoWhenTranslated) {
    auto* module = ui::Create<TGeneralDataModule>(&ui::Application());
    auto* form = ui::Create<ui::TForm>(&ui::Application());
    auto* plain = new ui::TLabel(form);
    auto* helped = new ui::TLabel(form);
    helped->SetHelpContext(150);
    // The caption no longer equals the constant, so the entry has to be recognized by its name or
    // as the module's own item.
    module->WhatsThisMenuItem->SetCaption("Qu'est-ce que c'est ?");
    module->GeneralWhatsThisMenu->SetPopupComponent(plain);
    module->GeneralWhatsThisMenuPopup();
    EXPECT_FALSE(module->WhatsThisMenuItem->GetVisible());
    // The second opening, on a control with help, shows that hiding is not permanent: the entry
    // comes back.
    module->GeneralWhatsThisMenu->SetPopupComponent(helped);
    module->GeneralWhatsThisMenuPopup();
    EXPECT_TRUE(module->WhatsThisMenuItem->GetVisible());
    ui::TComponent::Free(form);
    ui::TComponent::Free(module);
}

// A receipt printer that is a PDF file (no system printer needed) stays the
// choice through the setup; a plain printer name that is not installed is
// what the dialog leaves, and is stored as that.
class PrinterSetupTest : public ui::testing::TUiTest {
protected:
    // Made before Qt starts, with the fixture.
    testing_support::TTemporaryUserFolders folders{"printer-setup"};
};

// Runs the setup for one role after the other on the shared printer, since the file chosen for
// receipts must not carry over to the main printer.
TEST_F(PrinterSetupTest, TheReceiptPrinterSetupKeepsAPdfFile) {
    auto* module = ui::Create<TGeneralDataModule>(&ui::Application());
    // An absolute path: its leading slash is what makes the setup treat the stored text as a file
    // and not as a printer name.
    const std::string pdf = folders.Root() + "/receipts.pdf";
    TRegistryInterface("PrinterSetup").WriteString("ReceiptPrinter", pdf);
    Responder().ExpectPrinterSetup(true);
    module->ReceiptPrintSetupActionExecute();
    Responder().VerifyAndClear();
    EXPECT_EQ(TRegistryInterface("PrinterSetup").ReadString("ReceiptPrinter", ""), pdf);
    EXPECT_EQ(ui::Printer().GetOutputFile(), pdf);
    // Another role's plain name: the printer no longer writes the file.
    TRegistryInterface("PrinterSetup").WriteString("MainPrinter", "No Such Printer");
    Responder().ExpectPrinterSetup(false);
    module->PrintSetupActionExecute();
    Responder().VerifyAndClear();
    // The receipt run left its file on the printer, so an empty value proves that the second run
    // cleared it.
    EXPECT_EQ(ui::Printer().GetOutputFile(), "");
    // Which name is stored depends on the printers of the machine, so the test only rules out the
    // other role's file.
    EXPECT_NE(TRegistryInterface("PrinterSetup").ReadString("MainPrinter", ""), pdf);
    // The printer is shared by the whole program and would keep a file for the tests that follow.
    ui::Printer().SetOutputFile("");
}

}  // namespace
}  // namespace halvex
