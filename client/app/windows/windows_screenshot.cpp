// The shell's dialogs on a real X server, one PNG each beside the build
// output. Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/app/windows/windows_support.h"
#include <fstream>

#include "client/cat/options_dialog.h"
#include "client/connect/server_setup.h"
#include "client/shell/deletion_reasons.h"
#include "client/protocol/halvex_ini_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

// Shows a dialog on the X display and saves its picture. The forms belong to the application
// object, which frees them in TearDown.
class WindowsScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none. Skipping here keeps the test body from running, though
        // TearDown still runs.
        if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The language table holds just its heading row, so it brings no translations into the
        // pictures.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override { ui::Application().FreeComponents(); }
    // A failed ASSERT leaves this helper and not the calling test, so Shoot is the last step in
    // each test.
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        form.Show();
        // Events have to be processed for a while before the window is painted and can be
        // captured.
        halvex::ui::testing::PumpFor(600);
        ASSERT_TRUE(form.GetVisible());
        ui::TBitmap shot = form.Snapshot();
        // The size limits catch a window that came up empty or collapsed before its picture is
        // written.
        ASSERT_GT(shot.GetWidth(), 100);
        ASSERT_GT(shot.GetHeight(), 50);
        const std::string file = std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.SaveToFile(file)) << file;
    }

    testing_support::TLanguageFixture language_;
};

TEST_F(WindowsScreenshot, DeletionReason)
{
    windows_test::TCurrentDemoConnection connection(windows_test::CustomerReasons());
    auto* form = ui::Create<TDeletionReasonForm>(&ui::Application());
    form->SetDeletionKind(dkBibRecord);
    Shoot(*form, "deletion_reason");
}

TEST_F(WindowsScreenshot, CatalogingOptions)
{
    auto* form = ui::Create<TOptionsDlg>(&ui::Application());
    // Without this the picture would show the page the dialog opens on.
    form->OptionsPageControl->SetActivePage(form->OtherOptionsTabSheet);
    Shoot(*form, "cataloging_options");
}

TEST_F(WindowsScreenshot, ServerSetup)
{
    const std::string folder = std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Open reads it. HALVEX_CONFIG_DIR has to be set for the path above.
    std::ofstream(folder + THalvexIniFile::FileName)
        << "[Servers]\nServer0=Main\n[Server0]\nName=Main\nInfo=Main Library\nAddress=127.0.0.1\nPort=2100\n"
           "DefaultDatabase=DEFAULT\nColor=8388608\nUserNameLogin=1\nUserID=alice\n"
           "[Server0Attributes]\nServer0Attribute0=\n[Server0Attribute0]\nName=Title\nValue=4\nSearchType=1\n";
    TSingleton<THalvexIniFile>::Instance().Open(folder);
    auto* form = ui::Create<TServerSetupForm>(&ui::Application());
    Shoot(*form, "server_setup");
}

}  // namespace
}  // namespace halvex
