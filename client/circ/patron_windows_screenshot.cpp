// The patron dialogs on a real X server, one PNG each beside the build
// output: "Patron Search Results" listing possible duplicates and listing a
// patron search, and "Add Patron Block". Runs under xvfb-run; skips without
// a display.

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/circ/add_patron_block_form.h"
#include "client/circ/patron_results_form.h"
#include "client/circ/patron_windows_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

// Starts the application on the X display for each test. The forms are owned by the application,
// so TearDown frees them and the tests delete nothing.
class PatronScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none.
        if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
        // Qt reads this variable when the application object is created, so it must be set before
        // StartApplication; the 1 replaces a value already there.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ui::testing::StartApplication();
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override { ui::Application().FreeComponents(); }
    // A failed ASSERT leaves only this function, and the calling test goes on with its next line.
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        // Some tests hand over a form that is already showing; it is not shown twice.
        if (!form.GetVisible()) form.Show();
        // Events have to be processed for a while, or the snapshot could be taken before the
        // window is laid out and painted.
        ui::testing::PumpFor(600);
        ASSERT_TRUE(form.GetVisible());
        ui::TBitmap shot = form.Snapshot();
        ASSERT_GT(shot.GetWidth(), 100);
        ASSERT_GT(shot.GetHeight(), 50);
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        const std::string file = std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.SaveToFile(file)) << file;
    }
    testing_support::TLanguageFixture language_;
};

TEST_F(PatronScreenshot, DuplicateList)
{
    auto results = std::make_shared<patron_windows_test::TFixedPatronResults>();
    auto* form = ui::Create<TPatronResultsForm>(&ui::Application());
    form->SetResults(results);
    form->SetDuplicateMode(TNewPatronManager::Create(nullptr, nullptr, true), true);
    Shoot(*form, "patron_duplicates");
    // The size is compared after Shoot, when the form has been shown and laid out.
    EXPECT_GE(form->GetWidth(), TPatronResultsForm::kMinWidth);
    EXPECT_GE(form->GetHeight(), TPatronResultsForm::kMinHeight);
}

TEST_F(PatronScreenshot, SearchResults)
{
    auto results = std::make_shared<patron_windows_test::TFixedPatronResults>();
    TPatronResultsForm* form = TPatronResultsForm::ShowResults(results);
    Shoot(*form, "patron_search_results");
}

TEST_F(PatronScreenshot, AddPatronBlock)
{
    auto* form = ui::Create<TAddPatronBlockForm>(&ui::Application());
    ui::TStringList codes;
    codes.Add("Card reported lost");
    codes.Add("See the patron note");
    form->SetBlockCodes(codes);
    form->Show();
    // Index 1 picks the second code. ApplySelection is called explicitly after it, and the note is
    // filled in last.
    form->BlockCombo->SetItemIndex(1);
    form->ApplySelection();
    form->NoteEdit->SetText("Call before lending");
    Shoot(*form, "add_patron_block");
}

}  // namespace
}  // namespace halvex
