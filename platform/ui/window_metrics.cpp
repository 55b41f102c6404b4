/*
 * Adds the current Qt style's title bar height and default frame width, or gives 23 when there is
 * no style.
 */
#include "platform/ui/window_metrics.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

int GetFrameAndCaptionHeight()
{
    detail::EnsureApp();
    QStyle* style = QApplication::style();
    if (!style) return 23;
    return style->pixelMetric(QStyle::PM_TitleBarHeight) + style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

}  // namespace halvex::ui
