// The font and style metrics that painted controls lay themselves out by.

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

class CanvasMetricsTest : public testing::TUiTest {};

TEST_F(CanvasMetricsTest, AverageCharacterWidthFollowsTheFont) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.GetCanvas();
    TFont font;
    font.Size = 9;
    canvas.SetFont(font);
    const int small = canvas.GetAverageCharWidth();
    EXPECT_GT(small, 2);
    EXPECT_LE(small, canvas.TextWidth("W"));
    font.Size = 18;
    canvas.SetFont(font);
    EXPECT_GT(canvas.GetAverageCharWidth(), small);
}

TEST_F(CanvasMetricsTest, VerticalScrollBarHasAWidth) {
    const int width = Screen().GetVerticalScrollBarWidth();
    EXPECT_GT(width, 4);
    EXPECT_LT(width, 64);
}

}  // namespace
}  // namespace halvex::ui
