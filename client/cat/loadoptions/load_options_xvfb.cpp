// "Load Options" on a real X server (run under xvfb-run): a screenshot of
// each page and of the three dialogs, beside the build output; and a
// bibliographic duplicate test set by real keys from the General page:
// Ctrl+Tab to the bibliographic page, Tab to "Duplicate Tests:", Space, Tab
// to its "Add", Space; in the dialog Down to "020", Tab to "Add:", Space, Tab
// to the action list, Down, Enter; Enter for OK.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/cat/loadoptions/load_options_form.h"
#include "client/cat/loadoptions/merge_forms.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The shown form of the class, when there is one.
template <typename T>
T* Shown()
{
    // A form can exist without being visible, so the type alone is not enough. The first visible
    // match is returned; script steps that use the result unchecked come after a WaitForWindow for
    // that dialog.
    for (ui::TForm* form : ui::Application().Forms())
        if (auto* found = dynamic_cast<T*>(form); found && found->GetVisible()) return found;
    return nullptr;
}

// Saves a picture of the form and fails if nothing was drawn on it. The ASSERT returns from Shoot
// alone, so a missing form is reported by file name and the script goes on to close the remaining
// windows.
void Shoot(ui::TForm* form, const std::string& file)
{
    ASSERT_NE(form, nullptr) << file;
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << file;
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file)) << file;
}

class LoadOptionsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window whose script got stuck would wait for ever; SIGALRM ends the process
        // after 120 seconds instead.
        alarm(120);
        folders_.emplace("loadoptionsxvfb");
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early. Resetting an empty optional and cancelling
        // an alarm that was not set both do nothing.
        folders_.reset();
        alarm(0);
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

using LoadOptionsScreenshot = LoadOptionsXvfb;
using LoadOptionsKeyboard = LoadOptionsXvfb;

TEST_F(LoadOptionsScreenshot, EachPageAndTheDialogs)
{
    // Some options in force, so that the lists show their lines.
    {
        // Written before the form is created. The "{BOOKS}" of the second duplicate test is the
        // name of the merge set below, which has two rules, "T245/I" and "T600-699_f1-2/bIE", and
        // the default rule "E".
        TLoadOptionsRegistryInterface settings;
        settings.SetBibDuplicateTestsOverride(true);
        settings.SetBibDuplicateTests("020&022{1}035{BOOKS}");
        settings.SetBibMergesOverride(true);
        settings.SetBibMerges("BOOKS{T245/I/T600-699_f1-2/bIE/E}");
        settings.SetBibShelfLocationOverride(true);
        settings.SetBibShelfLocation("REF");
    }
    auto* form = ui::Create<TLoadOptionsForm>(&ui::Application());
    // Gives back a step for the script instead of switching the page now; form and sheet are
    // captured by value because the step runs later, inside ShowModal.
    auto page = [form](ui::TTabSheet* sheet) { return [form, sheet] { form->LoadOptionsPageControl->SetActivePage(sheet); }; };
    TKeyScript script;
    script.WaitForWindow("Load Options").Pause(300).Do([form] { Shoot(form, "load_options_general.png"); });
    const std::pair<ui::TTabSheet*, const char*> pages[] = {
        {form->BibliographicTabSheet, "load_options_bibliographic.png"},
        {form->AuthorityTabSheet, "load_options_authority.png"},
        {form->HoldingsTabSheet, "load_options_holdings.png"},
        {form->PatronTabSheet, "load_options_patron.png"},
    };
    for (const auto& [sheet, file] : pages) {
        // Each step runs after this loop has ended, so it keeps its own copy of the file name.
        const std::string name = file;
        script.Do(page(sheet)).Pause(300).Do([form, name] { Shoot(form, name); });
    }
    // Each dialog over the window (its button pressed with Space), shot and
    // closed with Escape.
    script.Do(page(form->BibliographicTabSheet))
        .Do([form] { form->BibDuplicateTestsListBox->SetItemIndex(0); })
        .Do([form] { form->BibDuplicateTestsEditBtn->SetFocus(); })
        .Keys("space");
    // From here each Escape closes the innermost dialog, and the wait after it makes sure that the
    // window below has come back before the next step touches it. The last Escape closes "Load
    // Options" itself, which lets ShowModal return. Item 1 of the rules list is the "bIE" rule,
    // the one with an indicator range to show.
    script.WaitForWindow("Edit Duplicate Test")
        .Pause(300)
        .Do([] { Shoot(Shown<TAddDuplicateTestForm>(), "load_options_duplicate_test.png"); })
        .Keys("Escape")
        .WaitForWindow("Load Options")
        .Do([form] { form->BibMergesListBox->SetItemIndex(0); })
        .Do([form] { form->BibMergesEditBtn->SetFocus(); })
        .Keys("space")
        .WaitForWindow("Edit Merge")
        .Pause(300)
        .Do([] { Shoot(Shown<TAddMergeForm>(), "load_options_merge.png"); })
        .Do([] { Shown<TAddMergeForm>()->RulesListBox->SetItemIndex(1); })
        .Do([] { Shown<TAddMergeForm>()->EditRuleButton->SetFocus(); })
        .Keys("space")
        .WaitForWindow("Edit Rule")
        .Pause(300)
        .Do([] { Shoot(Shown<TAddMergeRuleForm>(), "load_options_rule.png"); })
        .Keys("Escape")
        .WaitForWindow("Edit Merge")
        .Keys("Escape")
        .WaitForWindow("Load Options")
        .Keys("Escape");
    // The script must be started first, since ShowModal blocks until the script's last key closes
    // the window.
    script.Start();
    form->ShowModal();
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(form);
}

TEST_F(LoadOptionsKeyboard, ADuplicateTestOn020IsAddedAndSaved)
{
    TKeyScript script;
    script.WaitForWindow("Load Options")
        .ExpectFocus("LoadOptionsPageControl")
        .Keys("ctrl+Tab")
        .WaitFor("the bibliographic page",
                 [] {
                     // The condition can be tested before the window is there, so a null form
                     // counts as not yet.
                     auto* form = Shown<TLoadOptionsForm>();
                     return form && form->LoadOptionsPageControl->GetActivePage() == form->BibliographicTabSheet;
                 })
        .Keys("Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("BibDuplicateTestsCheckBox")
        .Keys("space")
        .Keys("Tab Tab")
        .ExpectFocus("BibDuplicateTestsAddBtn")
        .Keys("space")
        .WaitForWindow("Add Duplicate Test")
        .ExpectFocus("AddComboBox")
        .Keys("Down Down")
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("space")
        .Keys("Tab Tab")
        .ExpectFocus("ActionComboBox")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Load Options")
        .WaitFor("the test in the list",
                 [] {
                     auto* form = Shown<TLoadOptionsForm>();
                     // The test's own settings folder starts without duplicate tests, so a count
                     // of one means that the new test has arrived.
                     return form && form->BibDuplicateTestsListBox->GetItems().GetCount() == 1;
                 })
        .Keys("Return");
    script.Start();
    ExecuteLoadOptions();
    EXPECT_TRUE(script.Finish());
    // Read through a fresh settings object after the window has closed, so the values are those
    // that were stored. "020{2}" is the tag chosen in the dialog with the action reached by one
    // Down.
    TLoadOptionsRegistryInterface settings;
    EXPECT_TRUE(settings.GetBibDuplicateTestsOverride());
    EXPECT_EQ(settings.GetBibDuplicateTests(), "020{2}");
}

}  // namespace
}  // namespace halvex
