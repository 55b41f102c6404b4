// "Choose Template" on a real X server (run under xvfb-run): a screenshot
// beside the build output, and a template chosen by real keys from the
// focused TemplateCombo (Down picks the second name, Enter the default OK).

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "client/output/file_chooser.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives each test a data folder with three invoice templates and a time limit, since a modal
// window that no key closes would wait for ever.
class ChooserXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // When the 90 seconds run out, SIGALRM ends the whole process by default, so a stuck
        // window cannot hang the run. TearDown cancels the alarm.
        alarm(90);
        folders_.emplace("chooserxvfb");
        const std::string data = folders_->MakeDataFolder("");
        for (const char* name : {"branchinvoiceprint.utf", "maininvoiceprint.utf", "invoiceprint.utf"})
            std::ofstream(data + "/" + name) << "x";
    }
    void TearDown() override
    {
        folders_.reset();
        alarm(0);
    }

    // Optional so that the folders are made in SetUp, after the display check, and removed in
    // TearDown.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
};

using ChooserScreenshot = ChooserXvfb;
using ChooserKeyboard = ChooserXvfb;

TEST_F(ChooserScreenshot, TheWindow)
{
    auto* form = ui::Create<TFileChooser>(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Choose Template")
        .Pause(300)
        .Do([form] {
            const ui::TBitmap shot = form->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/choose_template.png"));
        })
        .Keys("Escape");
    // Started before the modal call, which blocks until the script's Escape closes the window;
    // Finish can only follow it.
    script.Start();
    form->ChooseInvoiceTemplate();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->ChosenFileName, "");
    ui::TComponent::Free(form);
}

TEST_F(ChooserKeyboard, DownAndEnterChooseTheSecondTemplate)
{
    auto* form = ui::Create<TFileChooser>(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Choose Template")
        .ExpectFocus("TemplateCombo")
        .Keys("Down")
        .Keys("Return");
    script.Start();
    form->ChooseInvoiceTemplate();
    EXPECT_TRUE(script.Finish());
    // The sorted list is branchinvoiceprint, invoiceprint, maininvoiceprint. The first is
    // preselected, so one Down reaches "invoiceprint.utf", although that file was created last.
    EXPECT_EQ(form->ChosenFileName, "invoiceprint.utf");
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
