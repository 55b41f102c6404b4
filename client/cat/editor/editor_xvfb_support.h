#pragma once
// What the editor's tests on a real X server share: the front window saved
// as a PNG.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex::editor_test {

// The front window as a PNG in folder (the build folder of the test).
inline void SaveFrontWindow(const std::string& folder, const std::string& name) {
    ui::TForm* form = ui::Screen().GetActiveForm();
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(folder + "/" + name));
}

}  // namespace halvex::editor_test
