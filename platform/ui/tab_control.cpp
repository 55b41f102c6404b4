#include "platform/ui/tab_control.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolTip>

#include <algorithm>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

TTabControl::TTabControl(TComponent* owner) : TTabSet(owner) {}

int TTabControl::AddTabObject(const std::string& caption, void* object)
{
    const int index = AddTab(caption);
    objects_.insert(objects_.begin() + std::clamp<int>(index, 0, static_cast<int>(objects_.size())), object);
    return index;
}

void TTabControl::DeleteTabObject(int index)
{
    if (index < 0 || index >= static_cast<int>(objects_.size())) return;
    objects_.erase(objects_.begin() + index);
    DeleteTab(index);
}

void* TTabControl::GetTabObject(int index) const
{
    return index >= 0 && index < static_cast<int>(objects_.size()) ? objects_[static_cast<size_t>(index)] : nullptr;
}

int TTabControl::IndexOfObject(const void* object) const
{
    const auto found = std::find(objects_.begin(), objects_.end(), object);
    return found == objects_.end() ? -1 : static_cast<int>(found - objects_.begin());
}

// ---------------------------------------------------------------------------

struct THintWindow::TImpl {
    QLabel label;
    TImpl() : label(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        label.setPalette(QToolTip::palette());
        label.setAutoFillBackground(true);
        label.setMargin(2);
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
    }
};

THintWindow::THintWindow() : impl_(std::make_unique<TImpl>()) {}

THintWindow::~THintWindow() = default;

void THintWindow::ActivateHint(const TRect& screenRect, const std::string& text)
{
    impl_->label.setText(Q(text));
    impl_->label.setGeometry(screenRect.Left, screenRect.Top, std::max(1, screenRect.Width()),
                             std::max(1, screenRect.Height()));
    impl_->label.show();
    impl_->label.raise();
}

void THintWindow::ReleaseHandle() { impl_->label.hide(); }

bool THintWindow::IsShowing() const { return impl_->label.isVisible(); }

std::string THintWindow::GetText() const { return S(impl_->label.text()); }

TRect THintWindow::GetBounds() const
{
    const QRect r = impl_->label.geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int THintWindow::TextWidth(const std::string& text) const
{
    return QFontMetrics(impl_->label.font()).horizontalAdvance(Q(text));
}

}  // namespace halvex::ui
