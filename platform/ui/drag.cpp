/*
 * Keeps one running drag in a shared record: beginning a drag fills it and grabs the mouse, and an
 * application-wide filter turns the next left-button release into the drop. The drop climbs from
 * the widget under the pointer to the nearest control with a registered handler. That handler runs
 * first and the source's end callback after it, so the dragged object has to live through both.
 */
#include "platform/ui/drag.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <map>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {
namespace {

struct TDrag {
    TControl* Source = nullptr;
    TDragObject* Object = nullptr;
    std::function<void(TControl*)> OnEnd;
    QPointer<QWidget> Grabber;
};

TDrag& Running()
{
    static TDrag drag;
    return drag;
}

std::map<TControl*, TDropHandler>& Targets()
{
    static std::map<TControl*, TDropHandler> targets;
    return targets;
}

// The button release that ends a drag, wherever it happens.
class TReleaseFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !IsDragging()) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        const QPoint p = me->globalPosition().toPoint();
        EndDragAt({p.x(), p.y()});
        // Taking the event keeps the release that ends a drag from also reaching the widget under
        // it.
        return true;
    }
};

TReleaseFilter& Filter()
{
    static TReleaseFilter* filter = [] {
        auto* f = new TReleaseFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    return *filter;
}

}  // namespace

void SetDropTarget(TControl* control, TDropHandler handler)
{
    if (handler)
        Targets()[control] = std::move(handler);
    else
        Targets().erase(control);
}

void BeginDrag(TControl* source, TDragObject* object, std::function<void(TControl* target)> onEnd)
{
    // A drag still running is ended first, so its end callback runs before the record is filled
    // again.
    if (IsDragging()) EndDragAt({-1, -1});
    Filter();
    TDrag& drag = Running();
    drag.Source = source;
    drag.Object = object;
    drag.OnEnd = std::move(onEnd);
    drag.Grabber = detail::ControlAccess::Impl(source)->widget.data();
    if (drag.Grabber) drag.Grabber->grabMouse();
}

bool IsDragging() { return Running().Source != nullptr; }

TDragObject* GetDragObject() { return Running().Object; }

void EndDragAt(TPoint screen)
{
    // The record is moved out and reset before any handler runs: inside the handlers IsDragging is
    // already false, and one of them may begin a new drag without it being wiped here.
    TDrag drag = std::move(Running());
    Running() = TDrag();
    if (!drag.Source) return;
    if (drag.Grabber) drag.Grabber->releaseMouse();
    TControl* target = nullptr;
    int x = 0, y = 0;
    for (QWidget* w = QApplication::widgetAt(QPoint(screen.X, screen.Y)); w && !target; w = w->parentWidget()) {
        TControl* control = detail::ControlOf(w);
        if (control && Targets().count(control)) {
            target = control;
            const TPoint local = control->ScreenToClient(screen);
            x = local.X;
            y = local.Y;
        }
    }
    if (target && drag.Object) Targets()[target](target, *drag.Object, x, y);
    if (drag.OnEnd) drag.OnEnd(target);
}

int GetDragThreshold() { return QApplication::startDragDistance(); }

}  // namespace halvex::ui
