/*
 * Puts the TControl family on top of Qt widgets. A control attaches its outer, client and focus
 * widgets to an event bridge, whose filter turns Qt events into the control's virtual methods, and
 * those in turn call the On... handlers. Key events pass dialog keys, the form's preview and the
 * control in that order before the widget sees them. Layout wrappers belong to the container whose
 * client widget holds the controls, while Qt's layouts do the placing. Teardown depends on order:
 * the bridge is switched off and children leave before the widgets go.
 */
#include "platform/ui/controls.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/show_without_activating.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/text_fit_p.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

namespace detail {

// While this is set the event filters let events through unrouted. RouteKeyPress sets it around
// the one key event it sends itself.
bool bypassKeys = false;

namespace {
// Exceptions that window handlers let out are shown the system's way
// ("Exception EName has been raised: ...") instead of ending the program.
class HalvexApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Exceptions must not travel through Qt's own event code, so they stop here. An event whose
    // handler threw counts as handled.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            Application().HandleException(e);
            return true;
        }
    }
};
}  // namespace

QApplication* MakeApplication(int& argc, char** argv) {
    auto* app = new HalvexApplication(argc, argv);
    StartTestObservation();
    return app;
}

void EnsureApp() {
    // Does nothing when an application exists, whoever made it, so it may be called before any use
    // of a widget or palette.
    if (QCoreApplication::instance()) return;
    // Headless when there is no display to talk to.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "halvex";
    static char* argv[] = {name, nullptr};
    MakeApplication(argc, argv);
}

// A plain colour holds red in its lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. A
// value with bits in the top byte names a system colour and is looked up in the palette. An
// invalid QColor stands for no colour, and callers must test for it.
QColor ToQColor(TColor color) {
    if (color == clDefault || color == clNone) return QColor();
    if (color & 0xFF000000u) {
        EnsureApp();
        QPalette pal = QApplication::palette();
        switch (color) {
            case clWindow: return pal.color(QPalette::Base);
            case clWindowText: return pal.color(QPalette::Text);
            case clBtnFace: return pal.color(QPalette::Button);
            case clBtnText: return pal.color(QPalette::ButtonText);
            case clHighlight: return pal.color(QPalette::Highlight);
            case clHighlightText: return pal.color(QPalette::HighlightedText);
            case clBtnShadow: return pal.color(QPalette::Dark);
            case clGrayText: return pal.color(QPalette::Disabled, QPalette::Text);
            case clInfoBk: return pal.color(QPalette::ToolTipBase);
            case clInfoText: return pal.color(QPalette::ToolTipText);
            case cl3DLight: return pal.color(QPalette::Midlight);
            // A system colour without a case of its own takes the window background.
            default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

// A positive Size wins over Height, so Height counts only when Size is 0 or less. With neither
// given the font is 8 points. Height may have either sign, since only its absolute value is used
// as the pixel size.
QFont ToQFont(const TFont& font) {
    QFont f(Q(font.Name));
    if (font.Size > 0) f.setPointSize(font.Size);
    else if (font.Height != 0) f.setPixelSize(std::abs(font.Height));
    else f.setPointSize(8);
    f.setBold(font.Style.Bold);
    f.setItalic(font.Style.Italic);
    f.setUnderline(font.Style.Underline);
    f.setStrikeOut(font.Style.StrikeOut);
    return f;
}

// Fills in both Size and Height from whichever unit the Qt font uses. At 96 dots per inch a 9
// point font gives Height -12 (9 * 96 / 72), and a 16 pixel font gives Size 12 and Height -16.
// Sizes are rounded to whole numbers, so a fractional point size does not survive the way back
// through ToQFont.
TFont FromQFont(const QFont& f, TColor color) {
    TFont font;
    font.Name = S(f.family());
    // The system's height: minus the character height in pixels at the
    // screen's resolution.
    double dpi = 96;
    if (QGuiApplication::primaryScreen()) dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Qt reports a point size of -1 for a font that was set in pixels, which selects the other
    // branch.
    if (f.pointSizeF() > 0) {
        font.Size = int(std::lround(f.pointSizeF()));
        font.Height = -int(std::lround(f.pointSizeF() * dpi / 72.0));
    } else {
        font.Size = int(std::lround(f.pixelSize() * 72.0 / dpi));
        font.Height = -f.pixelSize();
    }
    font.Style.Bold = f.bold();
    font.Style.Italic = f.italic();
    font.Style.Underline = f.underline();
    font.Style.StrikeOut = f.strikeOut();
    font.Color = color;
    return font;
}

namespace {
struct KeyMap {
    int qt;
    TKey vk;
};
// Searched from the top in both directions, so order matters where two Qt keys share one code: Tab
// stands before Backtab and Return before Enter, and KeyToQt therefore gives Key_Tab and
// Key_Return.
constexpr KeyMap kKeys[] = {
    {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab}, {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return}, {Qt::Key_Enter, vk::Return}, {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Menu}, {Qt::Key_Pause, vk::Pause},
    {Qt::Key_Escape, vk::Escape}, {Qt::Key_Space, vk::Space}, {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next}, {Qt::Key_End, vk::End}, {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left}, {Qt::Key_Up, vk::Up}, {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down}, {Qt::Key_Insert, vk::Insert}, {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Plus, vk::Add}, {Qt::Key_Minus, vk::Subtract},
};
}  // namespace

// Letters, digits and F1 to F12 lie in unbroken runs on both sides and are shifted by their
// offset: Key_F5 is 4 past Key_F1 and becomes vk::F1 + 4. A key that is in neither the runs nor
// the table gives 0, for which the routing calls no KeyDown or KeyUp.
TKey KeyFromQt(int key, Qt::KeyboardModifiers) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return TKey('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return TKey('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return TKey(vk::F1 + (key - Qt::Key_F1));
    for (const auto& k : kKeys)
        if (k.qt == key) return k.vk;
    return 0;
}

int KeyToQt(TKey key) {
    if (key >= 'A' && key <= 'Z') return Qt::Key_A + (key - 'A');
    if (key >= '0' && key <= '9') return Qt::Key_0 + (key - '0');
    if (key >= vk::F1 && key <= vk::F12) return Qt::Key_F1 + (key - vk::F1);
    for (const auto& k : kKeys)
        if (k.vk == key) return k.qt;
    return Qt::Key_unknown;
}

// The key routing passes modifiers alone, so its shift state carries no mouse buttons.
TShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// A widget that is not owned is left to whoever does own it; the bridge belongs to this object and
// goes in either case.
ControlImpl::~ControlImpl() {
    if (widget && ownsWidget) delete widget.data();
    delete bridge;
}

// The client widget is where children and client coordinates live, the focus widget takes the
// keyboard; both fall back to the outer one. A TCustomControl passes its scroll area as outer and
// focus widget and the viewport as client, so two widgets are watched.
void ControlImpl::Attach(QWidget* outer, QWidget* clientWidget, QWidget* focusWidget) {
    widget = outer;
    client = clientWidget ? clientWidget : outer;
    focus = focusWidget ? focusWidget : outer;
    // ControlOf finds the way back from a widget to its control through this property. It is set
    // on the outer widget alone, since inner ones reach it through their parents.
    outer->setProperty("halvexControl", QVariant::fromValue(static_cast<void*>(control)));
    if (!bridge) bridge = new EventBridge(this);
    Watch(outer);
    if (client != outer) Watch(client);
    if (focus != outer && focus != client) Watch(focus);
}

// The property marks widgets whose keys are already routed, which RoutedBelow relies on; the
// filter does the routing itself.
void ControlImpl::Watch(QWidget* w) {
    if (!w) return;
    if (!bridge) bridge = new EventBridge(this);
    w->setProperty("halvexWatched", true);
    w->installEventFilter(bridge);
}

namespace {
// A key that a focused, watched child already routed reaches its parent
// again when the child ignores it; it is routed only once.
bool RoutedBelow(QWidget* w) {
    QWidget* fw = QApplication::focusWidget();
    // A widget that has the focus itself gives false here, so its own keys are always routed.
    return fw && fw != w && w && w->isAncestorOf(fw) && fw->property("halvexWatched").toBool();
}
}  // namespace

// Walks from the object up through its parents and takes the first mark it meets, so a widget
// inside a nested control belongs to that control and not to the container around it.
TControl* ControlOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        QVariant v = o->property("halvexControl");
        if (v.isValid()) return static_cast<TControl*>(v.value<void*>());
    }
    return nullptr;
}

namespace {
TMouseButton ButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton ? TMouseButton::mbRight
         : b == Qt::MiddleButton ? TMouseButton::mbMiddle
                                 : TMouseButton::mbLeft;
}
}  // namespace

// Returns true when the key is used up and the widget must not see it. Keys travel by reference: a
// handler that sets the key to 0 swallows it, and a later receiver sees whatever an earlier one
// left. Only a swallowed key is kept from the widget at this stage; a key code changed to another
// one does not alter the Qt event.
bool RouteKeyPress(TControl* control, QWidget* target, QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    TShiftState shift = ShiftFromQt(ke->modifiers());
    // The menu key and Shift+F10 open the control's pop-up menu, as the
    // system's controls do.
    if ((ke->key() == Qt::Key_Menu && shift == 0) || (ke->key() == Qt::Key_F10 && shift == ssShift)) {
        const QPoint centre = target->mapToGlobal(target->rect().center());
        if (RoutePopup(control, TPoint{centre.x(), centre.y()})) return true;
    }
    TKey key = KeyFromQt(ke->key(), ke->modifiers());
    TForm* form = control->GetParentForm();
    // Short cuts and dialog keys come first, as the system handles them.
    if (form && key && form->HandleDialogKey(key, shift, control)) return true;
    if (key) {
        // The form is left out of the preview when it is the control itself, as GetParentForm may
        // return the control it was asked about; it would otherwise get the key twice.
        if (form && form->GetKeyPreview() && form != control) {
            form->KeyDown(key, shift);
            if (!key) return true;
        }
        control->KeyDown(key, shift);
        if (!key) return true;
    }
    QString text = ke->text();
    // Text typed with Ctrl or Alt held is a command and not a character, so it raises no KeyPress.
    if (!text.isEmpty() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        char32_t ch = char32_t(text.toUcs4().value(0));
        // Of the control characters only backspace, tab, return and escape reach KeyPress.
        if (ch >= 32 || ch == 8 || ch == 13 || ch == 27 || ch == 9) {
            char32_t original = ch;
            if (form && form->GetKeyPreview() && form != control) form->KeyPress(ch);
            if (ch) control->KeyPress(ch);
            if (!ch) return true;
            // A handler replaced the character, as when it turns "a" into "A". The Qt event cannot
            // be changed, so a copy with the new text goes to the widget and the original is
            // dropped.
            if (ch != original) {
                QKeyEvent copy(QEvent::KeyPress, ke->key(), ke->modifiers(),
                               QString::fromUcs4(&ch, 1));
                // Without this the copy would come back through the filter and run the KeyDown and
                // KeyPress handlers a second time.
                bypassKeys = true;
                QCoreApplication::sendEvent(target, &copy);
                bypassKeys = false;
                return true;
            }
        }
    }
    // Taken here, the Tab does not go on to Qt, which would move the focus to the next widget.
    if (key == vk::Tab && control->WantsKey(vk::Tab)) return true;
    return false;
}

// Looks for a menu from the control outwards through its parents; pos is in screen coordinates. At
// each level the handler is asked first and may end the search. A menu that does not open by
// itself is passed over and the search goes on.
bool RoutePopup(TControl* control, TPoint pos) {
    for (TControl* c = control; c; c = c->GetParent()) {
        bool handled = false;
        if (c->OnContextPopup) {
            TPoint local = c->ScreenToClient(pos);
            c->OnContextPopup(c, local, handled);
            if (handled) return true;
        }
        TPopupMenu* menu = c->GetPopupMenu();
        if (menu && menu->GetAutoPopup()) {
            // The menu hears which control was clicked, even when the menu itself belongs to a
            // parent further out.
            menu->SetPopupComponent(control);
            menu->Popup(pos.X, pos.Y);
            return true;
        }
    }
    return false;
}

// For places an exception must not leave. Showing the error may itself throw, and as this function
// is noexcept that would end the program, so a second exception is only logged.
void ReportException(const std::exception& e) noexcept {
    try {
        Application().HandleException(e);
    } catch (const std::exception& again) {
        qWarning("%s", DescribeException(again).c_str());
    } catch (...) {
    }
}

// An event whose routing threw is reported as consumed, so the widget does not act on it as well.
bool EventBridge::eventFilter(QObject* watched, QEvent* event) {
    try {
        return Filter(watched, event);
    } catch (const std::exception& e) {
        ReportException(e);
        return true;
    }
}

// Returning true keeps the event from the widget. Mouse, focus and resize events return false
// after routing, so the widget handles them as usual, while keys and context menus can be
// consumed.
bool EventBridge::Filter(QObject* watched, QEvent* event) {
    // A container that shows lays its captions out whole first.
    if (event->type() == QEvent::Show && !off && watched == impl_->client)
        FitChildren(impl_->client);
    // Once off is set the control is being destroyed, and its virtual methods must no longer be
    // called.
    if (bypassKeys || off) return false;
    TControl* c = impl_->control;
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (RoutedBelow(w)) return false;
            return RouteKeyPress(c, w, event);
        case QEvent::KeyRelease: {
            if (RoutedBelow(w)) return false;
            auto* ke = static_cast<QKeyEvent*>(event);
            TKey key = KeyFromQt(ke->key(), ke->modifiers());
            // A release has no dialog keys and no text to deal with, so the form's preview and the
            // control are the only receivers.
            if (!key) return false;
            TShiftState shift = ShiftFromQt(ke->modifiers());
            TForm* form = c->GetParentForm();
            if (form && form->GetKeyPreview() && form != c) {
                form->KeyUp(key, shift);
                if (!key) return true;
            }
            c->KeyUp(key, shift);
            return key == 0;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            if (!w) return false;
            auto* me = static_cast<QMouseEvent*>(event);
            // The watched widget may be the outer one, a scroll area's viewport or an inner
            // editor, each with its own origin. Going through global coordinates gives handlers
            // positions in the client area whichever of them got the event.
            QPoint p = impl_->client ? impl_->client->mapFromGlobal(me->globalPosition().toPoint())
                                     : me->position().toPoint();
            // Qt leaves the button just released out of buttons(), so MouseUp's shift state no
            // longer holds it, while MouseDown's does.
            TShiftState shift = ShiftFromQt(me->modifiers(), me->buttons());
            if (event->type() == QEvent::MouseButtonPress) {
                c->MouseDown(ButtonOf(me->button()), shift, p.x(), p.y());
                // Set after MouseDown, so a handler that throws leaves no half-finished click
                // behind.
                if (me->button() == Qt::LeftButton) pressed = true;
            } else if (event->type() == QEvent::MouseButtonRelease) {
                c->MouseUp(ButtonOf(me->button()), shift, p.x(), p.y());
                // A click is a left press followed by a release inside the same widget, and only
                // for widgets marked halvexMouseClick, such as a paint area's viewport.
                bool click = pressed && me->button() == Qt::LeftButton &&
                             w->property("halvexMouseClick").toBool() && w->rect().contains(me->position().toPoint());
                // Cleared before Click runs, because a click handler may open a dialog and stay in
                // its event loop for a long time.
                pressed = false;
                if (click) c->Click();
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                // Qt sends this event in place of the second press, and pressed stays false. A
                // double click therefore gives one Click, from the first release, then one
                // DblClick, and the second release adds no further Click.
                c->MouseDown(ButtonOf(me->button()), shift | ssDouble, p.x(), p.y());
                if (me->button() == Qt::LeftButton) c->DblClick();
            } else {
                c->MouseMove(shift, p.x(), p.y());
            }
            return false;
        }
        case QEvent::FocusIn: {
            if (watched != impl_->focus) return false;
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back from another window or closing a menu is not an entry: the focus never
            // moved to another control. The exit below makes the same exception, so the two stay
            // paired.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) c->DoEnter();
            return false;
        }
        case QEvent::FocusOut: {
            if (watched != impl_->focus) return false;
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
            // The focus gone into one of the control's own children (a
            // tree's cell editor) has not left the control.
            QWidget* next = QApplication::focusWidget();
            if (next && next != impl_->focus && impl_->widget && impl_->widget->isAncestorOf(next)) return false;
            c->DoExit();
            return false;
        }
        case QEvent::Resize:
            // Only the outer widget counts. The client and focus widgets may resize for reasons of
            // their own, and the control would hear of one change several times.
            if (watched == impl_->widget) c->Resize();
            return false;
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(event);
            return RoutePopup(c, TPoint{ce->globalPos().x(), ce->globalPos().y()});
        }
        default:
            return false;
    }
}

}  // namespace detail

using detail::Q;
using detail::S;

// The larger of the present width and the width the text needs, so the result never asks a control
// to shrink. A control without a widget gives 0.
int TextFitWidth(const TControl& control) {
    detail::ControlImpl* impl = detail::ControlAccess::Impl(&control);
    if (!impl || !impl->widget) return 0;
    return std::max(control.GetWidth(), detail::TextFitWidth(impl->widget));
}

// Qt chains widgets two at a time, so A, B, C becomes A to B and then B to C. A pair in which
// either control has no focus widget is skipped.
void SetTabOrder(const std::vector<TControl*>& controls) {
    for (size_t i = 1; i < controls.size(); ++i) {
        detail::ControlImpl* before = detail::ControlAccess::Impl(controls[i - 1]);
        detail::ControlImpl* after = detail::ControlAccess::Impl(controls[i]);
        if (before && after && before->focus && after->focus) QWidget::setTabOrder(before->focus, after->focus);
    }
}

// Turns a system colour into the plain colour it has now; later palette changes do not reach the
// result. clDefault and clNone have no colour to resolve and give black.
TColor ColorToRGB(TColor color) {
    QColor c = detail::ToQColor(color);
    return c.isValid() ? detail::FromQColor(c) : clBlack;
}

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner), impl_(std::make_unique<detail::ControlImpl>(this)) {
    // Derived constructors create their widgets after this one has run, and Qt allows no widget
    // before the application object exists.
    detail::EnsureApp();
}

// The derived parts are already gone when this runs, so first the routing stops, then the action
// and the parent let go of the control. The widget itself goes later with impl_.
TControl::~TControl() {
    // No event reaches a control that is going, nor its window's handlers.
    if (impl_->bridge) impl_->bridge->off = true;
    if (impl_->widget) impl_->widget->blockSignals(true);
    if (action_) action_->UnregisterClient(this);
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        TWinControl* parent = parent_;
        // Cleared before the parent is told, so ChildRemoved sees a control that has already left.
        // A parent that is itself being destroyed is not told.
        parent_ = nullptr;
        if (!parent->IsDestroying()) parent->ChildRemoved(this);
    }
}

// Leaves the old parent completely before joining the new one, so the control is never in two
// child lists. ChildAdded comes last, when the widget is already in place.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    HX_ASSERT(parent != this, "A control cannot be its own parent");
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_->ChildRemoved(this);
    }
    parent_ = parent;
    QWidget* w = impl_->widget;
    if (!w) return;
    if (parent) {
        parent->controls_.push_back(this);
        w->setParent(parent->impl_->client);
        // Qt hides a widget whenever its parent changes, so the wanted state has to be applied
        // again after the move.
        w->setVisible(impl_->visible);
        parent->ChildAdded(this);
    } else {
        // In Qt a widget without a parent is a window of its own, so the control is hidden rather
        // than left to float.
        w->hide();
        w->setParent(nullptr);
    }
}

// The wish last set, which holds even while a hidden parent keeps the control off the screen;
// IsShowing tells what is really visible.
bool TControl::GetVisible() const { return impl_->visible; }

// Without a parent the wish is only stored, since showing the widget then would open it as a
// separate window. SetParent applies it later.
void TControl::SetVisible(bool visible) {
    impl_->visible = visible;
    if (impl_->widget && parent_) {
        // A tool bar shows its widgets through actions: hiding the widget alone does nothing.
        if (auto* bar = qobject_cast<QToolBar*>(impl_->widget->parentWidget())) {
            for (QAction* action : bar->actions())
                if (bar->widgetForAction(action) == impl_->widget) {
                    action->setVisible(visible);
                    return;
                }
        }
        impl_->widget->setVisible(visible);
    }
}

bool TControl::IsShowing() const { return impl_->widget && impl_->widget->isVisible(); }

bool TControl::GetEnabled() const {
    // Asks for the control's own state: a disabled container does not make its children report
    // false.
    return !impl_->widget || impl_->widget->isEnabledTo(impl_->widget->parentWidget());
}

void TControl::SetEnabled(bool enabled) {
    if (!impl_->widget) return;
    // A tool bar's widget takes its action's state at every change of that
    // action (shown again, say): the action keeps it.
    if (auto* bar = qobject_cast<QToolBar*>(impl_->widget->parentWidget()))
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == impl_->widget) action->setEnabled(enabled);
    impl_->widget->setEnabled(enabled);
}

std::string TControl::GetCaption() const {
    return impl_->widget ? S(impl_->widget->property("halvexCaption").toString()) : std::string();
}

void TControl::SetCaption(const std::string& caption) {
    if (impl_->widget) impl_->widget->setProperty("halvexCaption", Q(caption));
}

// A hint may hold two texts with a bar between them. "Save|Saves the record" shows "Save" as the
// tool tip and "Saves the record" as the long hint; without a bar the whole text serves as both.
void TControl::ApplyHint() {
    if (!impl_->widget) return;
    // With ShowHint off the tool tip is emptied, while the long hint below is still set.
    std::string shown = showHint_ ? hint_.substr(0, hint_.find('|')) : std::string();
    impl_->widget->setToolTip(Q(shown));
    // The long hint goes to the application's hint while the mouse is over.
    const size_t bar = hint_.find('|');
    impl_->widget->setStatusTip(Q(bar == std::string::npos ? hint_ : hint_.substr(bar + 1)));
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    ApplyHint();
}

void TControl::SetShowHint(bool show) {
    showHint_ = show;
    ApplyHint();
}

// Qt keeps tracking per widget, so the control's inner watched widgets are set as well. ControlOf
// keeps widgets of nested controls out of it.
void TControl::SetMouseTracking(bool track) {
    if (!impl_->widget) return;
    impl_->widget->setMouseTracking(track);
    for (QWidget* w : impl_->widget->findChildren<QWidget*>())
        if (w->property("halvexWatched").toBool() && detail::ControlOf(w) == this) w->setMouseTracking(track);
}

int TControl::GetLeft() const { return impl_->widget ? impl_->widget->x() : 0; }
int TControl::GetTop() const { return impl_->widget ? impl_->widget->y() : 0; }
int TControl::GetWidth() const { return impl_->widget ? impl_->widget->width() : 0; }
int TControl::GetHeight() const { return impl_->widget ? impl_->widget->height() : 0; }
// The four single setters go through SetBounds with the other three values as they are now, so the
// size limits and caption fitting there apply to them too.
void TControl::SetLeft(int v) { SetBounds(v, GetTop(), GetWidth(), GetHeight()); }
void TControl::SetTop(int v) { SetBounds(GetLeft(), v, GetWidth(), GetHeight()); }
void TControl::SetWidth(int v) { SetBounds(GetLeft(), GetTop(), v, GetHeight()); }
void TControl::SetHeight(int v) { SetBounds(GetLeft(), GetTop(), GetWidth(), v); }

// Negative sizes become 0.
void TControl::SetBounds(int left, int top, int width, int height) {
    if (!impl_->widget) return;
    impl_->widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
    // Placed while shown: the caption stays whole within the room it has.
    if (impl_->widget->isVisible()) detail::FitToText(impl_->widget, false);
}

TRect TControl::GetBoundsRect() const { return Bounds(GetLeft(), GetTop(), GetWidth(), GetHeight()); }
int TControl::GetClientWidth() const { return impl_->client ? impl_->client->width() : 0; }
int TControl::GetClientHeight() const { return impl_->client ? impl_->client->height() : 0; }
TRect TControl::GetClientRect() const { return Rect(0, 0, GetClientWidth(), GetClientHeight()); }

void TControl::SetMinSize(int width, int height) {
    if (impl_->widget) impl_->widget->setMinimumSize(width, height);
}
// 0 or less means no limit in that direction.
void TControl::SetMaxSize(int width, int height) {
    if (impl_->widget) impl_->widget->setMaximumSize(width > 0 ? width : QWIDGETSIZE_MAX, height > 0 ? height : QWIDGETSIZE_MAX);
}
// A direction given as 0 or less keeps the limits it has, so SetFixedSize(0, 24) fixes the height
// alone.
void TControl::SetFixedSize(int width, int height) {
    if (!impl_->widget) return;
    if (width > 0) impl_->widget->setFixedWidth(width);
    if (height > 0) impl_->widget->setFixedHeight(height);
}

// Positions are relative to the client widget, not the outer one. A control without a widget
// returns the point unchanged.
TPoint TControl::ClientToScreen(TPoint p) const {
    if (!impl_->client) return p;
    QPoint g = impl_->client->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    if (!impl_->client) return p;
    QPoint l = impl_->client->mapFromGlobal(QPoint(p.X, p.Y));
    return {l.x(), l.y()};
}

TFont TControl::GetFont() const {
    TColor color = clWindowText;
    if (impl_->widget) {
        // A QFont carries no colour, so SetFont keeps it beside the font in this property. A
        // control that never had one set reports the system's text colour.
        QVariant v = impl_->widget->property("halvexFontColor");
        if (v.isValid()) color = TColor(v.toUInt());
        return detail::FromQFont(impl_->widget->font(), color);
    }
    return TFont{};
}

void TControl::SetFont(const TFont& font) {
    if (!impl_->widget) return;
    impl_->widget->setFont(detail::ToQFont(font));
    // The old colour must be read before the property is overwritten, since it decides further
    // down whether the palette has to be put back.
    const QVariant before = impl_->widget->property("halvexFontColor");
    impl_->widget->setProperty("halvexFontColor", QVariant::fromValue(uint(font.Color)));
    // Plain colours come from the palette anyway, so going from plain to plain leaves the palette
    // alone. Red set after plain is written into it, and plain set after red takes the inherited
    // colours back.
    const auto plain = [](uint color) { return color == uint(clWindowText) || color == uint(clDefault); };
    if (!plain(uint(font.Color))) {
        QPalette pal = impl_->widget->palette();
        QColor c = detail::ToQColor(font.Color);
        // Widgets draw their text with different roles (labels, edits and buttons each have their
        // own), so the colour goes into the three of them.
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
        impl_->widget->setPalette(pal);
    } else if (before.isValid() && !plain(before.toUInt())) {
        // Back to the plain text colour: a colour set before (a highlight's
        // white, say) would otherwise stay and paint the text unseen.
        QPalette pal = impl_->widget->palette();
        const QWidget* parent = impl_->widget->parentWidget();
        // Taken from the parent, so the control matches its surroundings again. The groups are
        // copied one by one to keep the paler text of disabled controls.
        const QPalette inherited = parent ? parent->palette() : QApplication::palette(impl_->widget);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(group, role, inherited.color(group, role));
        impl_->widget->setPalette(pal);
    }
    FontChanged();
}

// Plays a typed character as a press and a release sent straight to the focus widget. They pass
// the event filter like real keys, so the handlers run and may change or swallow the character.
void TControl::SendChar(char32_t ch) {
    QWidget* target = impl_->focus ? impl_->focus.data() : impl_->widget.data();
    if (!target) return;
    QString text = QString::fromUcs4(&ch, 1);
    // Qt's letter keys have the codes of the capitals, so "a" is sent as key "A" with the text
    // "a". Backspace needs a key code outside the character range.
    int key = ch >= 'a' && ch <= 'z' ? int(ch - 'a' + 'A') : int(ch);
    if (ch == 8) key = Qt::Key_Backspace;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    if (!impl_->widget) return;
    QPalette pal = impl_->widget->palette();
    QColor c = detail::ToQColor(color);
    if (c.isValid()) {
        // Edits and lists paint their background with Base and most other widgets with Window, so
        // both are set. Qt leaves a plain child widget's background unpainted unless auto fill is
        // on.
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Base, c);
        impl_->widget->setAutoFillBackground(true);
    }
    impl_->widget->setPalette(pal);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (!impl_->widget) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
        case TCursor::crHourGlass: shape = Qt::WaitCursor; break;
        case TCursor::crIBeam: shape = Qt::IBeamCursor; break;
        case TCursor::crHandPoint: shape = Qt::PointingHandCursor; break;
        case TCursor::crSizeWE: shape = Qt::SizeHorCursor; break;
        case TCursor::crSizeNS: shape = Qt::SizeVerCursor; break;
        case TCursor::crCross: shape = Qt::CrossCursor; break;
        // Without a shape of its own the widget shows its parent's cursor again, which is not the
        // same as setting the arrow.
        default: impl_->widget->unsetCursor(); return;
    }
    impl_->widget->setCursor(shape);
}

void TControl::SetBiDiMode(TBiDiMode mode) {
    bidi_ = mode;
    if (impl_->widget)
        impl_->widget->setLayoutDirection(mode == TBiDiMode::bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

// The control asks to be told when the menu is freed, and Notification then clears the pointer;
// otherwise a later right click would use a freed menu. The old menu's request is withdrawn first.
void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (popupMenu_) RemoveFreeNotification(popupMenu_);
    popupMenu_ = menu;
    if (menu) FreeNotification(menu);
}

// The callback runs ActionChanged when the action reports a change, which keeps caption, hint and
// states in step with it.
void TControl::SetAction(TBasicAction* action) {
    TBasicAction::Link(this, action_, action, [this] { ActionChanged(); });
}

// Copies the action's properties over the control's own. A basic action that is no TAction has
// none of them, so nothing changes.
void TControl::ActionChanged() {
    auto* a = dynamic_cast<TAction*>(action_);
    if (!a) return;
    SetCaption(a->GetCaption());
    SetHint(a->GetHint());
    SetEnabled(a->GetEnabled());
    SetVisible(a->GetVisible());
    // An action without a help context leaves the control's own in place.
    if (a->GetHelpContext()) SetHelpContext(a->GetHelpContext());
}

// A control taken out of the Tab order keeps its click focus: only the Tab
// bit says whether it is a tab stop.
bool TControl::GetTabStop() const {
    return impl_->focus && (impl_->focus->focusPolicy() & Qt::TabFocus) != 0;
}

// StrongFocus takes both Tab and click, ClickFocus the click alone.
void TControl::SetTabStop(bool tabStop) {
    if (impl_->focus) impl_->focus->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetFocus() {
    if (!impl_->focus) return;
    // The form remembers it: a window that is not mapped yet gives the focus
    // to this control once the window system activates it.
    TForm* form = GetParentForm();
    if (form && form != this) form->NoteFocusRequest(this);
    QWidget* window = impl_->focus->window();
    // An inactive but visible window is brought forward first, unless a TShowWithoutActivating is
    // in force. The focus is set in either case, so it is waiting when the window becomes active.
    if (window && window->isVisible() && !window->isActiveWindow() && !TShowWithoutActivating::IsOn()) {
        window->activateWindow();
        if (form) detail::NoteActivationAsked(form);
    }
    impl_->focus->setFocus(Qt::OtherFocusReason);
}

// Each Qt window remembers its own focus widget. The control counts as focused when that is its
// focus widget or one inside it, such as a cell editor, and the window is inactive, no widget has
// the application's focus, or that same widget has it.
bool TControl::Focused() const {
    if (!impl_->focus) return false;
    QWidget* fw = impl_->focus->window()->focusWidget();
    return fw && (fw == impl_->focus || impl_->focus->isAncestorOf(fw)) &&
           (QApplication::focusWidget() == fw || !impl_->focus->window()->isActiveWindow() ||
            QApplication::focusWidget() == nullptr);
}

// Visible and enabled here include the parents, unlike GetVisible and GetEnabled, which report the
// control's own state.
bool TControl::CanFocus() const {
    return impl_->focus && impl_->focus->isVisible() && impl_->focus->isEnabled();
}

// Only asks for a paint later, and several requests before then become one. Repaint below paints
// before it returns.
void TControl::Invalidate() {
    if (impl_->client) impl_->client->update();
}

void TControl::Repaint() {
    if (impl_->client) impl_->client->repaint();
}

void TControl::BringToFront() {
    if (impl_->widget) impl_->widget->raise();
}

// An OnClick handler takes the place of the action: with both set, the action is not executed from
// here.
void TControl::Click() {
    if (OnClick) OnClick(this);
    else if (action_) action_->Execute();
}

// Starts with the control itself and keeps the last form it passes, so a form returns itself when
// it stands alone and the outermost form when it is embedded in another.
TForm* TControl::GetParentForm() const {
    const TControl* c = this;
    TForm* found = nullptr;
    while (c) {
        if (auto* f = dynamic_cast<TForm*>(const_cast<TControl*>(c))) found = f;
        c = c->parent_;
    }
    return found;
}

// The key events and the mouse and focus events below just call the handler that is set, if there
// is one. Derived classes override them to act before or after it.
void TControl::KeyDown(TKey& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TControl::KeyUp(TKey& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TControl::DoExit() {
    if (OnExit) OnExit(this);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// The keys a dialog would otherwise use itself: return, escape and tab. TCustomControl adds
// further keys of its own.
bool TControl::WantsKey(TKey key) const {
    return wantDialogKeys_ && (key == vk::Return || key == vk::Escape || key == vk::Tab);
}

bool TControl::OverridesShortCut(TKey, TShiftState) const { return false; }

// Reached when a component this control asked about is freed. The two pointers are dropped here so
// that later clicks and menus do not use a dead object.
void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == action_) action_ = nullptr;
    if (component == popupMenu_) popupMenu_ = nullptr;
}

// ---- layouts

TLayout::TLayout(TWinControl* container, std::unique_ptr<detail::LayoutImpl> impl)
    : container_(container), impl_(std::move(impl)) {}
TLayout::~TLayout() = default;

void TLayout::SetSpacing(int pixels) {
    if (impl_->layout) impl_->layout->setSpacing(pixels);
}

void TLayout::SetMargins(int l, int t, int r, int b) {
    if (impl_->layout) impl_->layout->setContentsMargins(l, t, r, b);
}

namespace {
// Makes the control a child of the container before its widget goes into a layout. Controls in
// nested rows and grids get the same container, as a nested layout is no widget and cannot be a
// parent.
QWidget* Adopted(TWinControl* container, TControl* control) {
    HX_ASSERT(control != nullptr, "Layout item is nil");
    control->SetParent(container);
    return detail::ControlAccess::Impl(control)->widget;
}
std::unique_ptr<detail::LayoutImpl> MakeImpl(QLayout* layout) {
    auto impl = std::make_unique<detail::LayoutImpl>();
    impl->layout = layout;
    return impl;
}
}  // namespace

// The Qt layout starts without a parent; it gets one when Adopt sets it on the client widget or
// when another layout takes it in.
TBoxLayout::TBoxLayout(TWinControl* container, bool row)
    : TLayout(container, MakeImpl(new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))),
      row_(row) {}

void TBoxLayout::Add(TControl* control, int stretch) {
    QWidget* w = Adopted(container_, control);
    if (auto* box = qobject_cast<QBoxLayout*>(impl_->layout.data())) box->addWidget(w, stretch);
}

void TBoxLayout::AddStretch(int stretch) {
    if (auto* box = qobject_cast<QBoxLayout*>(impl_->layout.data())) box->addStretch(stretch);
}

void TBoxLayout::AddSpacing(int pixels) {
    if (auto* box = qobject_cast<QBoxLayout*>(impl_->layout.data())) box->addSpacing(pixels);
}

// Stores the wrapper in the container, which is why the returned reference stays good while the
// container keeps this layout. With top set the layout becomes the one of the client widget and
// replaces what was there.
template <class L>
L& TWinControl::Adopt(std::unique_ptr<L> layout, bool top) {
    L& ref = *layout;
    if (top) {
        QWidget* host = impl_->client;
        // Qt refuses a second layout on a widget, so the old one has to go first. Deleting a
        // layout does not delete the widgets it placed.
        if (QLayout* old = host->layout()) delete old;
        // The wrappers of the old layout and of those nested in it go too, so references returned
        // for them end here.
        layouts_.clear();
        host->setLayout(layout->Impl()->layout);
        layout->Impl()->host = host;
    }
    // The reference was taken before this move, which leaves the local pointer empty; the object
    // itself stays where it is.
    layouts_.push_back(std::move(layout));
    return ref;
}

// The outer Qt layout takes the new one in and the container keeps the wrapper. The AddColumn,
// AddGrid and AddForm methods work the same way, with zero margins so that nested layouts line up
// with their neighbours.
TBoxLayout& TBoxLayout::AddRow() {
    auto box = std::unique_ptr<TBoxLayout>(new TBoxLayout(container_, true));
    box->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(impl_->layout.data())->addLayout(box->Impl()->layout);
    return container_->Adopt(std::move(box), false);
}

TBoxLayout& TBoxLayout::AddColumn() {
    auto box = std::unique_ptr<TBoxLayout>(new TBoxLayout(container_, false));
    box->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(impl_->layout.data())->addLayout(box->Impl()->layout);
    return container_->Adopt(std::move(box), false);
}

TGridLayout& TBoxLayout::AddGrid() {
    auto grid = std::unique_ptr<TGridLayout>(new TGridLayout(container_));
    grid->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(impl_->layout.data())->addLayout(grid->Impl()->layout);
    return container_->Adopt(std::move(grid), false);
}

TFormLayout& TBoxLayout::AddForm() {
    auto form = std::unique_ptr<TFormLayout>(new TFormLayout(container_));
    form->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(impl_->layout.data())->addLayout(form->Impl()->layout);
    return container_->Adopt(std::move(form), false);
}

TGridLayout::TGridLayout(TWinControl* container) : TLayout(container, MakeImpl(new QGridLayout)) {}

void TGridLayout::Add(TControl* control, int row, int column, int rowSpan, int columnSpan) {
    QWidget* w = Adopted(container_, control);
    static_cast<QGridLayout*>(impl_->layout.data())->addWidget(w, row, column, rowSpan, columnSpan);
}

// The inner row fills the given cell, or several when the spans are above 1, and its controls are
// added through the returned reference.
TBoxLayout& TGridLayout::AddRow(int row, int column, int rowSpan, int columnSpan) {
    auto box = std::unique_ptr<TBoxLayout>(new TBoxLayout(container_, true));
    box->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QGridLayout*>(impl_->layout.data())->addLayout(box->Impl()->layout, row, column, rowSpan, columnSpan);
    return container_->Adopt(std::move(box), false);
}

void TGridLayout::SetColumnStretch(int column, int stretch) {
    static_cast<QGridLayout*>(impl_->layout.data())->setColumnStretch(column, stretch);
}

void TGridLayout::SetRowStretch(int row, int stretch) {
    static_cast<QGridLayout*>(impl_->layout.data())->setRowStretch(row, stretch);
}

TFormLayout::TFormLayout(TWinControl* container) : TLayout(container, MakeImpl(new QFormLayout)) {
    auto* form = static_cast<QFormLayout*>(impl_->layout.data());
    // Fields widen with the form, except those whose own size policy is fixed.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TFormLayout::AddRow(TControl* label, TControl* field) {
    QWidget* l = Adopted(container_, label);
    QWidget* f = Adopted(container_, field);
    static_cast<QFormLayout*>(impl_->layout.data())->addRow(l, f);
}

// For a label with several controls beside it: the row is in the form at once, still empty, and
// the caller fills the returned box.
TBoxLayout& TFormLayout::AddBoxRow(TControl* label) {
    QWidget* l = Adopted(container_, label);
    auto box = std::unique_ptr<TBoxLayout>(new TBoxLayout(container_, true));
    box->Impl()->layout->setContentsMargins(0, 0, 0, 0);
    static_cast<QFormLayout*>(impl_->layout.data())->addRow(l, box->Impl()->layout);
    return container_->Adopt(std::move(box), false);
}

// Without a label the control takes the full width of both columns.
void TFormLayout::AddRow(TControl* spanning) {
    QWidget* w = Adopted(container_, spanning);
    static_cast<QFormLayout*>(impl_->layout.data())->addRow(w);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Owned children go first, while their parent widgets still exist.
    DestroyComponents();
    layouts_.clear();
    // What is left now has another owner and must live on. Detached, it is not deleted along with
    // this control's widget. The loop runs over a copy because SetParent takes each child out of
    // controls_.
    auto remaining = controls_;
    for (TControl* child : remaining) child->SetParent(nullptr);
}

TControl* TWinControl::GetControl(int index) const {
    if (index < 0 || index >= int(controls_.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[size_t(index)];
}

// A control contains itself; a null control is contained nowhere.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->GetParent())
        if (c == this) return true;
    return false;
}

// This and the three methods below set the container's main layout and replace an earlier one. The
// controls stay children of the container but have to be added to the new layout.
TBoxLayout& TWinControl::SetColumnLayout() {
    return Adopt(std::unique_ptr<TBoxLayout>(new TBoxLayout(this, false)), true);
}
TBoxLayout& TWinControl::SetRowLayout() {
    return Adopt(std::unique_ptr<TBoxLayout>(new TBoxLayout(this, true)), true);
}
TGridLayout& TWinControl::SetGridLayout() {
    return Adopt(std::unique_ptr<TGridLayout>(new TGridLayout(this)), true);
}
TFormLayout& TWinControl::SetFormLayout() {
    return Adopt(std::unique_ptr<TFormLayout>(new TFormLayout(this)), true);
}

// Hooks for containers that keep track of their children. SetParent calls them after the child
// list has changed.
void TWinControl::ChildAdded(TControl*) {}
void TWinControl::ChildRemoved(TControl*) {}

// ---- TCustomControl

namespace {

// The widget behind TCustomControl: a scroll area whose viewport is painted by the control. It
// holds the canvas for the length of a paint event and passes scroll bar movement on as OnScroll.
class PaintArea : public QAbstractScrollArea {
public:
    explicit PaintArea(TCustomControl* control) : control_(control) {
        // The test observation renders these to read what they draw.
        setProperty("halvexPainted", true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // This mark is what lets the event filter make a Click of a press and release on the
        // viewport.
        viewport()->setProperty("halvexMouseClick", true);
        viewport()->setMouseTracking(true);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, detail::Guarded([this](int v) {
            if (control_ && !quiet && control_->OnScroll) control_->OnScroll(control_, TScrollBarKind::sbHorizontal, v);
        }));
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, detail::Guarded([this](int v) {
            if (control_ && !quiet && control_->OnScroll) control_->OnScroll(control_, TScrollBarKind::sbVertical, v);
        }));
    }
    // Null outside paintEvent, which is how GetCanvas tells a call at the wrong time.
    TCanvas* current = nullptr;
    // Set while the control itself changes a range: no OnScroll then.
    bool quiet = false;
    // The control is going: Qt may still ask about focus while its children go.
    void Detach() { control_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!control_) return;
        QPainter painter(viewport());
        auto canvas = detail::MakeCanvas(&painter, control_->GetFont());
        current = canvas.get();
        try {
            control_->Paint(*canvas);
        } catch (const std::exception& e) {
            // Cleared before the error is shown, so that code run meanwhile cannot draw on this
            // canvas.
            current = nullptr;
            detail::ReportException(e);
        }
        current = nullptr;
    }
    // Repaints the whole viewport instead of shifting its pixels, as the control draws its content
    // from the scroll position.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    // Mouse events of the viewport were routed there; taken here, they do not
    // travel up to this widget and reach the control a second time.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    bool viewportEvent(QEvent* event) override {
        bool result = QAbstractScrollArea::viewportEvent(event);
        // Told after the scroll area has handled the event, so the control finds the new viewport
        // size settled.
        if (event->type() == QEvent::Resize && control_) control_->ClientResized();
        return result;
    }
    // Refusing to move the focus makes Qt deliver Tab to the widget as an ordinary key.
    bool focusNextPrevChild(bool next) override {
        if (control_ && control_->GetWantTabs()) return false;
        return QAbstractScrollArea::focusNextPrevChild(next);
    }

private:
    TCustomControl* control_;
};

}  // namespace

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
    auto* area = new PaintArea(this);
    // The viewport is the client, so client sizes and mouse positions leave out the scroll bars.
    // Keys go to the area.
    impl_->Attach(area, area->viewport(), area);
}

TCustomControl::~TCustomControl() {
    // The widget outlives this destructor and is deleted with impl_ later, while the control's
    // painting part is already gone.
    if (auto* area = static_cast<PaintArea*>(impl_->widget.data())) area->Detach();
}

// For code called from Paint that was not handed the canvas. At any other time there is no painter
// behind it, and the assertion fails.
TCanvas& TCustomControl::GetCanvas() {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    HX_ASSERT(area && area->current, "Canvas is only valid while painting");
    return *area->current;
}

void TCustomControl::Paint(TCanvas& canvas) {
    if (OnPaint) OnPaint(this, canvas);
}

// A bar that is switched on still appears only when its range leaves something to scroll.
void TCustomControl::SetScrollBars(TScrollStyle style) {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    area->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// A maximum below the minimum is raised to it, so an empty range such as 5 to 2 becomes 5 to 5 and
// needs no bar. Going from 0..0 to 0..500 tells the area, going on to 0..800 does not.
void TCustomControl::SetScrollRange(TScrollBarKind bar, int min, int max, int page) {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    QScrollBar* sb = bar == TScrollBarKind::sbHorizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    bool neededBefore = sb->minimum() < sb->maximum();
    {
        // Narrowing the range may pull the position back with it; blocked, that does not reach the
        // program as an OnScroll.
        QSignalBlocker block(sb);
        sb->setRange(min, std::max(min, max));
    }
    // The area shows or hides the bar when it hears of the range; it is
    // told only when that changes, so that a growing range costs nothing.
    bool neededAfter = sb->minimum() < sb->maximum();
    if (neededBefore != neededAfter) {
        // The area may lay itself out again and move the bars in answer to the signal. The former
        // value is put back rather than false, so a call made inside another quiet stretch does
        // not end it.
        bool wasQuiet = area->quiet;
        area->quiet = true;
        Q_EMIT sb->rangeChanged(sb->minimum(), sb->maximum());
        area->quiet = wasQuiet;
    }
    // A page of 0 would leave clicks beside the slider without effect.
    sb->setPageStep(std::max(1, page));
}

// Without tracking the value changes, and OnScroll comes, only when the slider is let go.
void TCustomControl::SetScrollTracking(bool tracking) {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    area->horizontalScrollBar()->setTracking(tracking);
    area->verticalScrollBar()->setTracking(tracking);
}

int TCustomControl::GetScrollPos(TScrollBarKind bar) const {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    return (bar == TScrollBarKind::sbHorizontal ? area->horizontalScrollBar() : area->verticalScrollBar())->value();
}

// Blocked signals mean that no OnScroll comes and that the area does not repaint either; the
// caller invalidates the control if the content has to move. Qt keeps the position within the
// range.
void TCustomControl::SetScrollPos(TScrollBarKind bar, int position) {
    auto* area = static_cast<PaintArea*>(impl_->widget.data());
    QScrollBar* sb = bar == TScrollBarKind::sbHorizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    QSignalBlocker block(sb);
    sb->setValue(position);
}

// Keys wanted through the base class count first; beyond those, Tab, Return and the four arrows
// each follow their own setting.
bool TCustomControl::WantsKey(TKey key) const {
    if (TWinControl::WantsKey(key)) return true;
    switch (key) {
        case vk::Tab: return wantTabs_;
        case vk::Return: return wantReturns_;
        case vk::Left: case vk::Right: case vk::Up: case vk::Down: return wantArrows_;
        default: return false;
    }
}

TBitmap TCustomControl::Snapshot() {
    TBitmap bitmap;
    detail::GrabInto(impl_->widget, bitmap);
    return bitmap;
}

// Works for a widget that was never shown, since Qt renders it into an image of its own. Without a
// widget the bitmap stays as it was.
void detail::GrabInto(QWidget* widget, TBitmap& bitmap) {
    if (!widget) return;
    // A widget gets its final style and font when it is first polished, normally on showing, so a
    // hidden one is polished here before it is drawn.
    if (!widget->testAttribute(Qt::WA_WState_Polished)) widget->ensurePolished();
    QImage image = widget->grab().toImage();
    // One fixed format, so code that reads the pixels need not care what the screen uses.
    bitmap.Impl()->image = image.convertToFormat(QImage::Format_ARGB32);
}

// Takes no part in the Tab order but still accepts the focus by click.
TPaintBox::TPaintBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(false); }

}  // namespace halvex::ui

// Qt's font and X libraries keep some allocations until the process ends;
// the leak checker of sanitizer builds is told so (the same list as
// platform/ui/lsan.supp). Only third-party libraries are named here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libxcb.so\nleak:libX11.so\nleak:libdbus-1.so\n";
}
