#include "client/general_data_module.h"

#include <gtest/gtest.h>

#include "client/halvex_form.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench (France)\n"
    "ShellModule\tBothAction\tCaption\t1\tBoth\tBoth\tLes deux\n"
    "ShellModule\tBothAction\tHint\t2\tBoth hint\tBoth hint\tIndice\n"
    "ShellModule\tCaptionOnlyAction\tCaption\t3\tCaption only\tCaption only\tLegende seule\n"
    "ShellModule\tHintOnlyAction\tHint\t4\tHint only\tHint only\tIndice seul\n"
    "ShellModule\tListedAction\tCaption\t5\tListed\tListed\tListee\n"
    "ShellModule\tFileItem\tCaption\t6\t&File\t&File\t&Fichier\n"
    "GeneralDataModule\tLockMessage\tCaption\t7\tRecord locked:\tRecord locked:\tNotice verrouillee :\n";

class GeneralDataModuleTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        language.Load(Rows);
    }
    void TearDown() override {
        LanguageTable().LanguageName = "English";
        TUiTest::TearDown();
    }
    testing_support::TLanguageFixture language;
};

ui::TAction* MakeAction(ui::TComponent* owner, const char* name, const char* caption, const char* hint) {
    auto* action = new ui::TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    return action;
}

TEST_F(GeneralDataModuleTest, TranslateActionsFallsBackBetweenCaptionAndHint) {
    LanguageTable().LanguageName = "French (France)";
    auto* module = ui::Create<ui::TDataModule>(&ui::Application());
    module->SetName("ShellModule");
    auto* both = MakeAction(module, "BothAction", "b", "bh");
    auto* captionOnly = MakeAction(module, "CaptionOnlyAction", "c", "ch");
    auto* hintOnly = MakeAction(module, "HintOnlyAction", "h", "hh");
    auto* untranslated = MakeAction(module, "OtherAction", "o", "oh");
    auto* list = new ui::TActionList(module);
    list->SetName("ShellActions");
    auto* listed = new ui::TAction(list);
    listed->SetName("ListedAction");
    listed->SetCaption("l");
    listed->SetActionList(list);
    auto* item = new ui::TMenuItem(module);
    item->SetName("FileItem");
    item->SetCaption("f");

    TGeneralDataModule::TranslateActions();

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
    int openBefore = open->translations, secondBefore = second->translations;

    // Works without the module's instance: the main window calls it early.
    TGeneralDataModule::SetLanguage("French (France)");
    EXPECT_EQ(LanguageTable().LanguageName, "French (France)");
    // Posted: nothing happens before the loop gets there.
    EXPECT_EQ(open->translations, openBefore);
    ui::testing::ProcessEvents();
    EXPECT_EQ(open->translations, openBefore + 1);
    EXPECT_EQ(second->translations, secondBefore + 1);
    EXPECT_EQ(GetDataModuleMessage(module, "LockMessage"), "Notice verrouillee :");
    EXPECT_EQ(GetDataModuleMessage(module, "NewConnectionStart"),
              "Please wait while a new connection is established for background printing.");
}

}  // namespace
}  // namespace halvex
