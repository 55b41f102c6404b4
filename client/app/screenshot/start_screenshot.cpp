// Starts the real program on an X server (Xvfb through xvfb-run) and writes
// PNGs of its windows as they come up: the splash screen while the modules
// are made, then the main window and the server choice it opens first.
// Skips when no display can be had.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "client/app/program_start.h"
#include "client/shell/data_modules.h"
#include "client/main/main_form.h"
#include "client/shell/splash_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

std::string ShotPath(const std::string& name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

bool Drawn(const ui::TBitmap& shot) {
    ui::TColor corner = shot.GetPixel(2, 2);
    for (int y = 0; y < shot.GetHeight(); y += 5)
        for (int x = 0; x < shot.GetWidth(); x += 5)
            if (shot.GetPixel(x, y) != corner) return true;
    return false;
}

// Runs in the message loop: photographs the windows, cancels the server
// choice, then closes the main window.
class TShooter : public ui::TForm {
public:
    TShooter(ui::TComponent* owner, bool& mainShot, bool& dialogShot)
        : TForm(owner), mainShot_(mainShot), dialogShot_(dialogShot) {
        SetName("Shooter");
        Timer = new ui::TTimer(this);
        Timer->SetInterval(700);
        Timer->OnTimer = [this](ui::TObject*) { Tick(); };
    }
    ui::TTimer* Timer;

private:
    void Tick() {
        ++ticks_;
        if (ticks_ == 1) {
            ui::TForm* main = HalvexMainForm;
            if (main) mainShot_ = main->Snapshot().SaveToFile(ShotPath("halvex_main"));
            for (ui::TForm* form : ui::Screen().GetForms()) {
                if (form != main && form->IsModal()) {
                    dialogShot_ = form->Snapshot().SaveToFile(ShotPath("halvex_server_choice"));
                    form->SetModalResult(ui::mrCancel);
                }
            }
        } else if (HalvexMainForm) {
            Timer->SetEnabled(false);
            HalvexMainForm->Close();
        }
    }
    int ticks_ = 0;
    bool& mainShot_;
    bool& dialogShot_;
};

TEST(StartScreenshot, TheProgramsWindowsAsTheyComeUp) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A window that never goes away must not hang the build.
    alarm(90);

    testing_support::TLanguageFixture language;
    language.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n"
                  "CircModule\tCircObjNo\tCaption\t1\tNo\n");

    bool splashShot = false, splashDrawn = false, splashSize = false;
    bool mainShot = false, dialogShot = false;
    TStartHooks hooks;
    hooks.OnCreated = [&](ui::TComponent* object) {
        // The splash is up while the first module is made.
        if (object->ClassName() != "TOldMessagesModule" || !SplashScreen) return;
        halvex::ui::testing::PumpFor(500);
        ui::TBitmap shot = SplashScreen->Snapshot();
        splashSize = shot.GetWidth() == TSplashScreen::kWidth && shot.GetHeight() == TSplashScreen::kHeight;
        splashDrawn = Drawn(shot);
        splashShot = shot.SaveToFile(ShotPath("halvex_splash"));
    };
    hooks.OnBeforeRun = [&] { ui::Create<TShooter>(&ui::Application(), mainShot, dialogShot); };

    std::string program = "halvex";
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(RunProgram(1, argv, hooks), 0);
    alarm(0);

    EXPECT_TRUE(splashShot) << ShotPath("halvex_splash");
    EXPECT_TRUE(splashSize);
    EXPECT_TRUE(splashDrawn);
    EXPECT_TRUE(mainShot) << ShotPath("halvex_main");
    EXPECT_TRUE(dialogShot) << ShotPath("halvex_server_choice");
}

}  // namespace
}  // namespace halvex
