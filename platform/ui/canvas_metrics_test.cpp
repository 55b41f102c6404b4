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

// Lines of text are set one line spacing apart: never closer than the
// font's height, and further apart for a larger font.
TEST_F(CanvasMetricsTest, LineSpacingIsAtLeastTheTextHeight) {
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.GetCanvas();
    TFont font;
    font.Size = 10;
    canvas.SetFont(font);
    const int ten = canvas.GetLineSpacing();
    EXPECT_GE(ten, canvas.TextHeight("Ag"));
    font.Size = 20;
    canvas.SetFont(font);
    EXPECT_GT(canvas.GetLineSpacing(), ten);
}

// A resized bitmap keeps its canvas: the settings made before the next
// drawing hold for it, and none of them talks to an ended painter.
TEST_F(CanvasMetricsTest, ResizedBitmapDrawsWithTheSettingsMadeAfterTheResize) {
    TBitmap bitmap(8, 8);
    bitmap.GetCanvas().SetBrushColor(clRed);
    bitmap.GetCanvas().FillRect(Bounds(0, 0, 8, 8));
    ::testing::internal::CaptureStderr();
    bitmap.SetSize(20, 10);
    TCanvas& canvas = bitmap.GetCanvas();
    TFont font;
    font.Size = 12;
    canvas.SetFont(font);
    canvas.SetBrushColor(clBlue);
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(1);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    const TRect clip = canvas.GetClipRect();
    canvas.FillRect(Bounds(0, 0, 20, 10));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Painter not active"), std::string::npos) << printed;
    EXPECT_EQ(clip.Width(), 20);
    EXPECT_EQ(clip.Height(), 10);
    EXPECT_EQ(bitmap.GetWidth(), 20);
    EXPECT_EQ(bitmap.GetPixel(19, 9), clBlue);
    EXPECT_EQ(canvas.GetFont().Size, 12);
}

TEST_F(CanvasMetricsTest, VerticalScrollBarHasAWidth) {
    const int width = Screen().GetVerticalScrollBarWidth();
    EXPECT_GT(width, 4);
    EXPECT_LT(width, 64);
}

}  // namespace
}  // namespace halvex::ui
