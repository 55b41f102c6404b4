// Shows the main window on a real X server and writes a PNG of it.
// Runs under xvfb-run; skips when no display can be had.

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/main/command_dispatch.h"
#include "client/main/main_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

TEST(MainFormScreenshot, ShowsTheStripWithAConnection)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing_support::TLanguageFixture language;
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\n"
                  "HalvexMainForm\tFileMenu\tCaption\t1\t&File\t&File\n");
    // The login belongs to program start; here the strip shows on its own.
    RegisterShellCommand(cmNewConnection, [](ui::TComponent*) {});

    auto* form = ui::Create<THalvexMainForm>(&ui::Application());
    form->Show();
    halvex::ui::testing::PumpFor(300);
    TConnectionSettings server;
    server.Name = "Main";
    server.Info = "Main Library";
    server.Address = "127.0.0.1";
    server.UserID = "alice";
    server.Color = ui::clNavy;
    TConnectionHandler* handler = form->GetConnectionHandler();
    handler->SetCurrentConnection(handler->AddConnection(server, true));
    for (int i = 0; i < 4; ++i) form->ShowBusy(true);
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->GetVisible());

    ui::TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 1000);
    ASSERT_GT(shot.GetHeight(), 40);
    ASSERT_LT(shot.GetHeight(), 400);
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;

    ui::TComponent::Free(form);
    ClearShellCommands();
}

}  // namespace
}  // namespace halvex
