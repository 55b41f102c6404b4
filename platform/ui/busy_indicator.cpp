/*
 * Shows a Qt progress bar that is either busy or empty, switched by changing its range.
 */
#include "platform/ui/busy_indicator.h"

#include <QtWidgets/QProgressBar>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

namespace {

// The cast holds because the constructor attaches a QProgressBar.
QProgressBar* Bar(const detail::ControlImpl* impl) { return static_cast<QProgressBar*>(impl->widget.data()); }

}  // namespace

TBusyIndicator::TBusyIndicator(TComponent* owner) : TControl(owner)
{
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    // With a range of 0 to 1 and value 0 the bar is idle and empty.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::NoFocus);
    impl_->Attach(bar);
    SetTabStop(false);
}

void TBusyIndicator::SetActive(bool active)
{
    active_ = active;
    // A range of 0 to 0 is Qt's busy bar.
    QProgressBar* bar = Bar(impl_.get());
    bar->setRange(0, active ? 0 : 1);
    bar->setValue(0);
}

}  // namespace halvex::ui
