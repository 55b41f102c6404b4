#pragma once
// The acquisitions Xvfb tests' screenshots: a window drawn on the display and
// saved as <name>.png beside the build output (HALVEX_SCREENSHOT_DIR).

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"

namespace halvex::acq_xvfb {

// The window as it is on the display now.
inline void Shoot(ui::TForm& form, const std::string& name)
{
    const ui::TBitmap shot = form.Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
}

// The window shown first, and given time to paint.
inline void ShowAndShoot(ui::TForm& form, const std::string& name)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(form));
    ui::testing::PumpFor(300);
    Shoot(form, name);
}

}  // namespace halvex::acq_xvfb
