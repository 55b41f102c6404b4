#include "client/shell/splash_screen.h"

#include <utility>

#include "platform/ui/canvas.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {

TVersionTextProvider& Provider() {
    static TVersionTextProvider provider;
    return provider;
}

// Panel border: outer and inner bevel of 5 pixels and a single border line
// on each side put the picture 12 pixels in.
constexpr int kImageInset = (TSplashScreen::kWidth - TSplashScreen::kImageWidth) / 2;

constexpr ui::TColor kNavy = ui::RGBColor(0, 0, 128);

// The product picture: a plain composition drawn at the picture's size.
void PaintSplash(ui::TCanvas& canvas, int width, int height) {
    canvas.SetBrushStyle(ui::TBrushStyle::bsSolid);
    for (int y = 0; y < height; ++y) {
        // A vertical blend from deep blue to a pale sky.
        int r = 20 + (200 * y) / height, g = 40 + (190 * y) / height, b = 120 + (130 * y) / height;
        canvas.SetPenColor(ui::RGBColor(r, g, b));
        canvas.MoveTo(0, y);
        canvas.LineTo(width, y);
    }
    // Book spines along the bottom edge.
    const ui::TColor spines[] = {ui::RGBColor(150, 40, 40), ui::RGBColor(40, 110, 60), ui::RGBColor(200, 160, 60),
                                 ui::RGBColor(60, 60, 140), ui::RGBColor(120, 80, 40)};
    int x = 16;
    for (int i = 0; x < width - 16; ++i) {
        int w = 10 + (i * 7) % 9, h = 40 + (i * 13) % 30;
        canvas.SetBrushColor(spines[i % 5]);
        canvas.SetPenColor(ui::RGBColor(30, 30, 30));
        canvas.Rectangle(ui::TRect{x, height - 12 - h, x + w, height - 12});
        x += w + 2;
    }
    ui::TFont title;
    title.Name = "DejaVu Sans";
    title.Size = 28;
    title.Style.Bold = true;
    title.Color = ui::RGBColor(255, 255, 255);
    canvas.SetFont(title);
    canvas.SetBrushStyle(ui::TBrushStyle::bsClear);
    ui::TRect area{0, 40, width, 100};
    canvas.DrawText("Halvex", area, ui::dt::Center | ui::dt::SingleLine | ui::dt::VCenter);
    ui::TFont subtitle = title;
    subtitle.Size = 10;
    subtitle.Style.Bold = false;
    canvas.SetFont(subtitle);
    ui::TRect line{0, 100, width, 124};
    canvas.DrawText("Library staff client", line, ui::dt::Center | ui::dt::SingleLine | ui::dt::VCenter);
}

}  // namespace

void SetVersionTextProvider(TVersionTextProvider provider) { Provider() = std::move(provider); }

std::string GetVersionText() { return Provider() ? Provider()() : std::string(); }

TSplashScreen::TSplashScreen(ui::TComponent* owner) : THalvexForm(owner) {
    SetName("SplashScreen");
    SetBorderStyle(ui::TFormBorderStyle::bsNone);
    SetPosition(ui::TPosition::poScreenCenter);
    SetFixedSize(kWidth, kHeight);

    SplashPanel = new ui::TPanel(this);
    SplashPanel->SetName("SplashPanel");
    SplashPanel->SetCaption("");
    SplashPanel->SetBevelOuter(ui::TBevelCut::bvRaised);
    // No layout: the panel fills the window and its children keep the
    // bounds they are given.
    SplashPanel->SetParent(this);
    SplashPanel->SetBounds(0, 0, kWidth, kHeight);
    SplashImage = new ui::TPaintBox(this);
    SplashImage->SetName("SplashImage");
    SplashImage->SetParent(SplashPanel);
    SplashImage->SetBounds(kImageInset, kImageInset, kImageWidth, kImageHeight);
    SplashImage->OnPaint = [](ui::TObject*, ui::TCanvas& canvas) { PaintSplash(canvas, kImageWidth, kImageHeight); };

    VersionLabel = new ui::TLabel(this);
    VersionLabel->SetName("VersionLabel");
    VersionLabel->SetParent(SplashImage);
    VersionLabel->SetAlignment(ui::TAlignment::taRightJustify);
    ui::TFont font;
    font.Name = "Arial Narrow";
    font.Size = 0;
    font.Height = -13;
    font.Style.Bold = true;
    font.Color = kNavy;
    VersionLabel->SetFont(font);
    // Anchored to the top right corner of the picture.
    VersionLabel->SetBounds(kImageWidth - 208, 8, 200, 18);

    OnCreate = [this](ui::TObject*) { FormCreate(); };
    OnResize = [this](ui::TObject*) { FormResize(); };
}

void TSplashScreen::FormCreate() { VersionLabel->SetCaption(GetVersionText()); }

}  // namespace halvex
