// The patron dialogs on a real X server, one PNG each beside the build
// output: "Patron Search Results" listing possible duplicates and listing a
// patron search, and "Add Patron Block". Runs under xvfb-run; skips without
// a display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_results_form.h"
#include "client/circ/patron_editor/patron_windows_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class PatronScreenshot : public circ_screenshot::TScreenshotTest {
};

TEST_F(PatronScreenshot, DuplicateList)
{
    auto results = std::make_shared<patron_windows_test::TFixedPatronResults>();
    auto* form = ui::Create<TPatronResultsForm>(&ui::Application());
    form->SetResults(results);
    form->SetDuplicateMode(TNewPatronManager::Create(nullptr, nullptr, true), true);
    Shoot(*form, "patron_duplicates");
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
    form->BlockCombo->SetItemIndex(1);
    form->ApplySelection();
    form->NoteEdit->SetText("Call before lending");
    Shoot(*form, "add_patron_block");
}

}  // namespace
}  // namespace halvex
