// Shows the demonstration window translated into French (Belgium) from the
// shipped language table on a real X server and writes PNGs of its pages.
// Runs under xvfb-run; skips when no display can be had.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/demo/demo_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/form_translator.h"
#include "utilities/language/language_table.h"

namespace halvex {
namespace {

using namespace ui;

std::string Png(const std::string& suffix) {
    std::string path = HALVEX_SCREENSHOT_PNG;
    return path.replace(path.size() - 4, 4, suffix + ".png");
}

TEST(TranslatedScreenshotTest, DemoFormShowsFrenchCaptions) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Only the shipped table: no user data folder.
    setenv("HALVEX_DATA_DIR", "/nonexistent/halvex-screenshot", 1);
    Application();
    TLanguageTable& table = LanguageTable();
    table.Reopen();
    ASSERT_TRUE(table.HasTable()) << "data/language/HLANG.DB";
    table.LanguageName = "French (Belgium)";

    auto* form = Create<demo::TDemoForm>(&Application());
    TFormTranslator(form).Translate();
    EXPECT_EQ(form->GetCaption(), "Prêt/Renouvellement");
    EXPECT_EQ(form->PatronTab->GetCaption(), "Prêts du lecteur");
    EXPECT_EQ(form->CheckOutButton->GetCaption(), "Prêter");   // through its action
    EXPECT_EQ(form->QuitButton->GetCaption(), "Quitter");
    EXPECT_EQ(form->FileMenu->GetCaption(), "&Fichier");
    EXPECT_EQ(form->ReceiptGroup->GetItems().GetCount(), 2);
    EXPECT_EQ(form->ItemsList->GetColumn(0).Caption, "Code-barres");

    form->SetBounds(40, 40, 780, 560);
    form->Show();
    form->NameEdit->SetText("Jeanne Dupont");
    form->BarcodeEdit->SetText("123456");
    form->CheckOut();
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->IsShowing());
    EXPECT_TRUE(form->Snapshot().SaveToFile(Png(""))) << Png("");
    form->Book->SetActivePage(form->ItemsTab);
    halvex::ui::testing::PumpFor(300);
    EXPECT_TRUE(form->Snapshot().SaveToFile(Png("_items")));
    form->Book->SetActivePage(form->MoreTab);
    halvex::ui::testing::PumpFor(300);
    EXPECT_TRUE(form->Snapshot().SaveToFile(Png("_more")));

    form->ItemsList->GetItems().Clear();
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
