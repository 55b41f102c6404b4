// Shows the demonstration window on a real X server and writes a PNG of it.
// Runs under xvfb-run; skips when no display can be had.

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/ui/demo/demo_form.h"
#include "platform/ui/real_display.h"

namespace halvex::ui::demo {
namespace {

TEST(ScreenshotTest, DemoFormShowsAsARealWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QApplication::setStyle("Fusion");
    QApplication::setFont(QFont("DejaVu Sans", 9));

    auto* form = Create<TDemoForm>(&Application());
    form->SetBounds(40, 40, 780, 560);
    form->Show();
    form->NameEdit->SetText("Jane Doe");
    form->BarcodeEdit->SetText("123456");
    form->CheckOut();
    form->BarcodeEdit->SetText("654");
    halvex::ui::testing::PumpFor(700);
    ASSERT_TRUE(form->IsShowing());

    TBitmap shot = form->Snapshot();
    ASSERT_GE(shot.GetWidth(), 700);
    ASSERT_GE(shot.GetHeight(), 500);
    // Something is drawn: the window is not one flat colour.
    TColor corner = shot.GetPixel(2, 2);
    bool varied = false;
    for (int y = 0; y < shot.GetHeight() && !varied; y += 7)
        for (int x = 0; x < shot.GetWidth() && !varied; x += 7) varied = shot.GetPixel(x, y) != corner;
    EXPECT_TRUE(varied);
    EXPECT_TRUE(shot.SaveToFile(HALVEX_SCREENSHOT_PNG)) << HALVEX_SCREENSHOT_PNG;

    // The other pages, for a look at the list, tree and painted controls.
    form->Book->SetActivePage(form->ItemsTab);
    form->HoldingsTree->SetExpanded(form->HoldingsTree->GetRoot(1), true);
    halvex::ui::testing::PumpFor(300);
    std::string items = HALVEX_SCREENSHOT_PNG;
    items.replace(items.size() - 4, 4, "_items.png");
    EXPECT_TRUE(form->Snapshot().SaveToFile(items));
    form->Book->SetActivePage(form->MoreTab);
    halvex::ui::testing::PumpFor(300);
    std::string more = HALVEX_SCREENSHOT_PNG;
    more.replace(more.size() - 4, 4, "_more.png");
    EXPECT_TRUE(form->Snapshot().SaveToFile(more));

    form->ItemsList->GetItems().Clear();
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex::ui::demo

