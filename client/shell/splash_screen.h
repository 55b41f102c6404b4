#pragma once
// The splash screen shown while program start makes the main window and the
// data modules: a borderless, centred 434 x 218 window with the product
// picture and the version text.

#include <functional>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TLabel;
class TPaintBox;
class TPanel;
}  // namespace ui

// The product version text the splash shows (the version information's
// product version; empty when it has none). Until one is installed the
// text is empty. nullptr restores that.
using TVersionTextProvider = std::function<std::string()>;
void SetVersionTextProvider(TVersionTextProvider provider);
std::string GetVersionText();

class TSplashScreen : public THalvexForm {
public:
    static constexpr int kWidth = 434;
    static constexpr int kHeight = 218;
    static constexpr int kImageWidth = 410;
    static constexpr int kImageHeight = 194;

    explicit TSplashScreen(ui::TComponent* owner);

    ui::TPanel* SplashPanel;
    ui::TPaintBox* SplashImage;
    ui::TLabel* VersionLabel;

    void FormCreate();
    void FormResize() {}
    // The splash is not scaled: it keeps its picture's size.
    void ApplyUserFont() override {}
};

}  // namespace halvex
