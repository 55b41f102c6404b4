#pragma once
// What the circulation windows' screenshot programs share: a real X display
// (skipped without one), the application with an empty language table, and
// a window saved as a PNG beside the build output (HALVEX_SCREENSHOT_DIR).

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex::circ_screenshot {

class TScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ui::testing::StartApplication();
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override { ui::Application().FreeComponents(); }

    // show: a hidden form is shown first; without it the form must be shown already.
    static void Shoot(ui::TForm& form, const std::string& name, int minWidth = 100, int minHeight = 50,
                      bool show = true)
    {
        if (show && !form.GetVisible()) form.Show();
        ui::testing::PumpFor(600);
        ASSERT_TRUE(form.GetVisible());
        ui::TBitmap shot = form.Snapshot();
        ASSERT_GT(shot.GetWidth(), minWidth);
        ASSERT_GT(shot.GetHeight(), minHeight);
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        const std::string file = std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(shot.SaveToFile(file)) << file;
    }

    // Each control shows its text whole on this display, as the ui layer
    // measures it, in the font of the container it sits in.
    static void ExpectTextsWhole(std::initializer_list<const ui::TControl*> controls)
    {
        for (const ui::TControl* control : controls) {
            EXPECT_LE(ui::TextFitWidth(*control), control->GetWidth()) << control->GetName();
            if (control->GetParent()) {
                EXPECT_EQ(control->GetFont().Height, control->GetParent()->GetFont().Height) << control->GetName();
            }
        }
    }

    testing_support::TLanguageFixture language_;
};

}  // namespace halvex::circ_screenshot
