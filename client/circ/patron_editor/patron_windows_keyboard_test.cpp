// The patron dialogs by keyboard alone on a real display (real key events),
// from the focus each opens with: the duplicate list from its first row
// (Down, Tab to Save, Enter saves; Escape abandons), and "Add Patron Block"
// from its combo (Down, Tab, a note, Enter adds; a flag code keeps the note
// off, so Tab goes straight to Add).

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_results_form.h"
#include "client/circ/patron_editor/patron_windows_test_support.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class PatronKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        codes_.push_back(std::make_unique<TBlockCode>("01", "Card reported lost", true));
        codes_.push_back(std::make_unique<TBlockCode>("NOTE", "See the patron note", true));
        for (const auto& code : codes_) items_.AddObject(code->Description, code.get());
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
    }
    testing_support::TLanguageFixture language_;
    std::vector<std::unique_ptr<TBlockCode>> codes_;
    ui::TStringList items_;
};

TEST_F(PatronKeyboard, DuplicatesSaveWithTabAndEnter)
{
    auto results = std::make_shared<patron_windows_test::TFixedPatronResults>();
    const auto manager = TNewPatronManager::Create(nullptr, nullptr, true);
    TKeyScript script;
    script.WaitForWindow("Patron Search Results")
        .ExpectFocus("RecordTree")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("SaveBtn")
        .Keys("Return");
    script.Start();
    TPatronResultsForm::ShowDuplicates(results, manager, true);
    ASSERT_TRUE(script.Finish());
    EXPECT_TRUE(manager->GetSaved());
}

TEST_F(PatronKeyboard, DuplicatesEscapeAbandons)
{
    auto results = std::make_shared<patron_windows_test::TFixedPatronResults>();
    const auto manager = TNewPatronManager::Create(nullptr, nullptr, true);
    manager->SetSaved(true);
    TKeyScript script;
    script.WaitForWindow("Patron Search Results").ExpectFocus("RecordTree").Keys("Escape");
    script.Start();
    TPatronResultsForm::ShowDuplicates(results, manager, true);
    ASSERT_TRUE(script.Finish());
    EXPECT_FALSE(manager->GetSaved());
}

TEST_F(PatronKeyboard, AddBlockWithANote)
{
    auto* dialog = ui::Create<TAddPatronBlockForm>(&ui::Application());
    dialog->SetBlockCodes(items_);
    TKeyScript script;
    script.WaitForWindow("Add Patron Block")
        .ExpectFocus("BlockCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("NoteEdit")
        .Type("Call first")
        .Keys("Return");
    script.Start();
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(dialog->BlockCode, "NOTE");
    EXPECT_EQ(dialog->BlockNote, "Call first");
}

TEST_F(PatronKeyboard, AddFlagBlockSkipsTheNote)
{
    auto* dialog = ui::Create<TAddPatronBlockForm>(&ui::Application());
    dialog->SetBlockCodes(items_);
    TKeyScript script;
    script.WaitForWindow("Add Patron Block").ExpectFocus("BlockCombo").Keys("Tab").ExpectFocus("AddBtn").Keys(
        "Return");
    script.Start();
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(dialog->BlockCode, "01");
    EXPECT_EQ(dialog->BlockNote, "");
}

}  // namespace
}  // namespace halvex
