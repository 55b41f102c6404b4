/*
 * Implements windows, the application object, the screen, timers and small desktop services on top
 * of Qt. A form pairs its object with a Qt widget whose events come back as the form's handlers,
 * and closing, modal running and keyboard hand-over are decided in the form, not by Qt. The
 * application holds the list of forms, their activation order and the forms waiting to be freed;
 * the screen answers from that order. Freeing is put off to a later turn of the event loop, and
 * action updates run in an idle pass that input events, timers and shown windows ask for.
 */
#include "platform/ui/forms.h"
#include "platform/ui/form_placement.h"
#include "platform/ui/show_without_activating.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QStatusTipEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>

#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace {
// The form last asked for the keyboard (detail::NoteActivationAsked).
TForm* lastAskedActive = nullptr;
// The TShowWithoutActivating scopes alive.
int withoutActivating = 0;
}  // namespace

// The scopes are counted, so they may nest: with two alive, ending the inner one leaves the count
// at 1 and windows still open without activation.
TShowWithoutActivating::TShowWithoutActivating() { ++withoutActivating; }
TShowWithoutActivating::~TShowWithoutActivating() { --withoutActivating; }
bool TShowWithoutActivating::IsOn() { return withoutActivating > 0; }

namespace detail {

// The Qt window of a form. The form's destructor clears form_, so an event that arrives while the
// form is being torn down finds null and calls no handler.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : form_(form) {}
    TForm* form_;

protected:
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps Qt from hiding the window itself; whether it closes is up to
        // Close, which asks the form's handlers first.
        event->ignore();
        Guarded([this] {
            if (form_) form_->Close();
        })();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        Guarded([this] {
            if (form_ && form_->OnShow) form_->OnShow(form_);
        })();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        Guarded([this] {
            if (form_ && form_->OnHide) form_->OnHide(form_);
        })();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (!form_ || event->type() != QEvent::ActivationChange) return;
        Guarded([this] {
            if (isActiveWindow()) {
                // The pending control gets its focus and the activation order is brought up to
                // date before OnActivate, so the handler sees this form and its control as the
                // active ones.
                form_->FocusPendingControl();
                Application().FormActivated(form_);
                if (form_->OnActivate) form_->OnActivate(form_);
            } else if (form_->OnDeactivate) {
                form_->OnDeactivate(form_);
            }
        })();
    }
};

struct FormImpl {
    FormWidget* widget = nullptr;
    QVBoxLayout* outer = nullptr;
    QVBoxLayout* top = nullptr;      // tool bars
    QVBoxLayout* bottom = nullptr;   // status bar
    QWidget* client = nullptr;
    // Set only while ShowModal runs a real event loop; SetModalResult uses it to wake that loop.
    QEventLoop* loop = nullptr;
    // Not owned. It holds the control asked for while the window cannot take the focus yet.
    TControl* activeControl = nullptr;
    // Shown but not yet activated by the window system: the active control
    // still has to get the focus.
    bool focusPending = false;
};

}  // namespace detail

namespace {

detail::FormImpl* FormImplOf(const TForm* form);

// The Qt side of each form, kept outside the class and owned by this map. An entry exists from the
// form's constructor to its destructor, and FormImplOf gives null outside that span.
std::map<const TForm*, std::unique_ptr<detail::FormImpl>>& FormImpls() {
    static std::map<const TForm*, std::unique_ptr<detail::FormImpl>> impls;
    return impls;
}

detail::FormImpl* FormImplOf(const TForm* form) {
    auto it = FormImpls().find(form);
    return it == FormImpls().end() ? nullptr : it->second.get();
}

// Goes depth first in control order, so when several buttons are marked as default or cancel, the
// first one met in that order is used.
void CollectButtons(const TWinControl* container, std::vector<TButton*>& out) {
    for (int i = 0; i < container->GetControlCount(); ++i) {
        TControl* c = container->GetControl(i);
        if (auto* b = dynamic_cast<TButton*>(c)) out.push_back(b);
        if (auto* w = dynamic_cast<TWinControl*>(c)) CollectButtons(w, out);
    }
}

bool Usable(TControl* c) { return c && c->GetVisible() && c->GetEnabled(); }

// A window larger than the work area is brought within it: its client area
// goes into a scroll area, so that no control is out of reach (the scroll
// area follows the keyboard focus). Answers the size the window shows at.
QSize FitIntoArea(QWidget* w, detail::FormImpl* impl, QSize size, const QRect& area, bool fixed) {
    QSize frame = w->frameGeometry().size() - w->geometry().size();
    // Before its first show a window's frame is not known yet: its title bar
    // is counted all the same, or a window just short of the area would put
    // its bottom buttons below the screen's edge once the frame is added.
    if (frame.isEmpty() && w->isWindow()) frame.setHeight(w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
    // The room is the work area less the frame. With an area of 1024 x 768 and a title bar of 30,
    // the room is 1024 x 738: a window of 900 x 700 is left alone, and one of 900 x 760 shows at
    // 900 x 738 with a scroll area.
    const QSize room(std::max(1, area.width() - frame.width()), std::max(1, area.height() - frame.height()));
    if (size.width() <= room.width() && size.height() <= room.height()) return size;
    // The client keeps the room the window's own smallest size gave it.
    int chrome = impl->top->sizeHint().height() + impl->bottom->sizeHint().height();
    if (QWidget* bar = impl->outer->menuBar()) chrome += bar->sizeHint().height();
    const QSize least = w->minimumSize();
    auto* scroll = new QScrollArea(w);
    scroll->setObjectName("halvexFitScrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The client widget grows with the window and is scrolled only when the window is smaller than
    // the client's minimum size, which is why that minimum is set below.
    scroll->setWidgetResizable(true);
    // The index is taken before the client leaves the layout, so the scroll area lands in the same
    // place, between the tool bars and the status bar.
    const int at = impl->outer->indexOf(impl->client);
    impl->outer->removeWidget(impl->client);
    // A window minimum of 600 x 500 with 80 of bars gives the client at least 600 x 420.
    impl->client->setMinimumSize(impl->client->minimumSize().expandedTo(
        QSize(least.width(), std::max(0, least.height() - chrome))));
    scroll->setWidget(impl->client);
    impl->outer->insertWidget(at, scroll, 1);
    // The control given the focus comes into view, however it got it.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    // A layout of fixed size would grow the window back to all its content.
    impl->outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The window's own minimum is dropped, since it could be larger than the room and would then
    // override the fitted size.
    w->setMinimumSize(0, 0);
    const QSize fitted = size.boundedTo(room);
    if (fixed) w->setFixedSize(fitted);
    else w->resize(fitted);
    return fitted;
}

// A window opened while a modal one is up belongs to that modal window for
// the window system, which then does not block it: a message window the
// dialog's work opened can be read, used and closed while the dialog stays.
// Shown again with no modal window up, it is a window of its own once more.
void UnblockUnderModal(QWidget* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == w) return;
    if (!modal) {
        // Only a window marked here earlier loses its transient parent; a parent set in another
        // way is left alone.
        if (w->property("halvexUnderModal").toBool())
            if (QWindow* window = w->windowHandle()) window->setTransientParent(nullptr);
        w->setProperty("halvexUnderModal", false);
        return;
    }
    // Asking for winId makes Qt create the native window; before that windowHandle is null and
    // there is nothing to attach the parent to.
    w->winId();
    modal->winId();
    if (QWindow* window = w->windowHandle()) {
        window->setTransientParent(modal->windowHandle());
        w->setProperty("halvexUnderModal", true);
    }
}

}  // namespace

// ---- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // The window is a column of tool bars, client area and status bar. The client has the only
    // stretch factor and takes the height the bars leave. The side table has to be filled before
    // the form is registered, because the form's methods look their data up there.
    auto impl = std::make_unique<detail::FormImpl>();
    auto* widget = new detail::FormWidget(this);
    // The form owns its window's lifetime, so Qt must not delete the widget when it closes.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    impl->widget = widget;
    impl->outer = new QVBoxLayout(widget);
    impl->outer->setContentsMargins(0, 0, 0, 0);
    impl->outer->setSpacing(0);
    impl->top = new QVBoxLayout;
    impl->top->setSpacing(0);
    impl->outer->addLayout(impl->top);
    impl->client = new QWidget(widget);
    impl->outer->addWidget(impl->client, 1);
    impl->bottom = new QVBoxLayout;
    impl->bottom->setSpacing(0);
    impl->outer->addLayout(impl->bottom);
    impl_->Attach(widget, impl->client, widget);
    impl_->visible = false;
    widget->setFocusPolicy(Qt::NoFocus);
    FormImpls()[this] = std::move(impl);
    Application().RegisterForm(this);
}

TForm::~TForm() {
    if (lastAskedActive == this) lastAskedActive = nullptr;
    if (auto* impl = FormImplOf(this)) impl->widget->form_ = nullptr;
    Application().UnregisterForm(this);
    // Controls go while the window still exists.
    DestroyComponents();
    if (auto* impl = FormImplOf(this))
        if (impl->loop) impl->loop->quit();
    FormImpls().erase(this);
}

detail::FormImpl* TForm::FormImpl() const { return FormImplOf(this); }

void TForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
    // OnDestroy runs while the controls still exist, so the handler can read their values.
    if (OnDestroy) OnDestroy(this);
    // A window freed while shown hands the keyboard on as one closed does
    // (Windows does so when it destroys the active window); without it the
    // X focus fell to the root and no window took keys.
    if (impl_->visible && !modal_ && !Application().IsTerminated()) DoHide();
    // The controls go while the window class is still whole, so that
    // anything they report on the way reaches a complete window.
    DestroyComponents();
    TWinControl::BeforeDestruction();
}

std::string TForm::GetCaption() const { return S(impl_->widget->windowTitle()); }
void TForm::SetCaption(const std::string& caption) { impl_->widget->setWindowTitle(Q(caption)); }

// Asks the widget itself, so a window hidden by other means than DoHide is reported as hidden too.
bool TForm::GetVisible() const { return impl_->widget && impl_->widget->isVisible(); }

void TForm::SetVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    QWidget* w = impl_->widget;
    // The flags are built anew on each call, so the stay-on-top flag has to be added again;
    // SetFormStyle relies on that and simply applies the current border once more.
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
        case TFormBorderStyle::bsNone: flags |= Qt::FramelessWindowHint; break;
        case TFormBorderStyle::bsDialog: flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
        case TFormBorderStyle::bsToolWindow:
        case TFormBorderStyle::bsSizeToolWin: flags = Qt::Tool; break;
        default: break;
    }
    if (formStyle_ == TFormStyle::fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Qt hides a window when its flags change, so one that was on screen is shown again
    // afterwards.
    bool shown = w->isVisible();
    w->setWindowFlags(flags);
    if (style == TFormBorderStyle::bsSingle || style == TFormBorderStyle::bsDialog)
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (shown) w->show();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    SetBorderStyle(borderStyle_);
}

TWindowState TForm::GetWindowState() const {
    Qt::WindowStates s = impl_->widget->windowState();
    // Qt can report minimized and maximized together, for a maximized window that was then
    // minimized; the test order makes that count as minimized.
    if (s & Qt::WindowMinimized) return TWindowState::wsMinimized;
    if (s & Qt::WindowMaximized) return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    impl_->widget->setWindowState(state == TWindowState::wsMinimized   ? Qt::WindowMinimized
                                  : state == TWindowState::wsMaximized ? Qt::WindowMaximized
                                                                       : Qt::WindowNoState);
}

// Qt's focus widget has the first say. When it belongs to no control, or to the form itself, the
// control last asked for is given, which is also the answer before the window first shows.
TControl* TForm::GetActiveControl() const {
    QWidget* focus = impl_->widget->focusWidget();
    if (TControl* c = detail::ControlOf(focus); c && c != this) return c;
    return FormImpl()->activeControl;
}

void TForm::SetActiveControl(TControl* control) {
    // On a hidden form the control is only remembered; DoShow and the first activation then give
    // it the focus.
    FormImpl()->activeControl = control;
    if (control && GetVisible()) control->SetFocus();
}

bool TForm::SelectNext(TControl* current, bool forward) {
    QWidget* from = current ? detail::ControlAccess::Impl(current)->focus.data() : nullptr;
    if (!from) from = impl_->widget->focusWidget();
    if (!from) return false;
    QWidget* outer = current ? detail::ControlAccess::Impl(current)->widget.data() : nullptr;
    QWidget* window = impl_->widget->window();
    // Qt's focus chain is a ring, so the walk ends when it is back at its start, and the answer is
    // then false.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // A control can be made of several widgets; the current control's own parts are skipped,
        // so one Tab leaves it as a whole.
        if (outer && (w == outer || outer->isAncestorOf(w))) continue;
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisibleTo(window) || !w->isEnabled()) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void TForm::NoteFocusRequest(TControl* control) {
    if (auto* impl = FormImpl()) impl->activeControl = control;
}

void TForm::FocusPendingControl() {
    auto* impl = FormImpl();
    if (!impl || !impl->focusPending) return;
    // Cleared before the focus moves, so it happens once per showing and later activations leave
    // the user's own choice of control alone.
    impl->focusPending = false;
    if (TControl* c = impl->activeControl; c && c->CanFocus() && !c->Focused()) c->SetFocus();
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    auto* impl = FormImpl();
    impl->outer->setMenuBar(menu ? detail::MenuBarOf(menu, impl->widget) : nullptr);
}

TButton* TForm::GetDefaultButton() const {
    std::vector<TButton*> buttons;
    CollectButtons(this, buttons);
    for (TButton* b : buttons)
        if (b->GetDefault()) return b;
    return nullptr;
}

TButton* TForm::GetCancelButton() const {
    std::vector<TButton*> buttons;
    CollectButtons(this, buttons);
    for (TButton* b : buttons)
        if (b->GetCancel()) return b;
    return nullptr;
}

void TForm::ChildAdded(TControl* child) {
    QWidget* w = detail::ControlAccess::Impl(child)->widget;
    // The control's widget says through this property whether it belongs to the tool bar column or
    // the status bar column; a widget with no such mark keeps its place. Adding a widget to a
    // layout does not show it, so the visibility is applied afterwards.
    QString dock = w ? w->property("halvexDock").toString() : QString();
    auto* impl = FormImpl();
    if (dock == "top") {
        w->setParent(impl->widget);
        impl->top->addWidget(w);
        w->setVisible(child->GetVisible());
    } else if (dock == "bottom") {
        w->setParent(impl->widget);
        impl->bottom->addWidget(w);
        w->setVisible(child->GetVisible());
    }
}

void TForm::DoShow() {
    BeforeShow();
    QWidget* w = impl_->widget;
    // Size and position are worked out on the first showing only; a window hidden and shown again
    // comes back where the user left it.
    if (!placed_) {
        placed_ = true;
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Qt sets WA_Resized once a size was given explicitly. Without it the window takes the
        // size its contents ask for.
        if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
        QSize size = w->size().expandedTo(w->minimumSizeHint());
        const QSize wanted = size;
        size = FitIntoArea(w, FormImpl(), size, area,
                           borderStyle_ == TFormBorderStyle::bsSingle || borderStyle_ == TFormBorderStyle::bsDialog);
        const bool fitted = size != wanted;
        // On a work area of 1024 x 768 at the origin the centre is (511, 383), so a window of 400
        // x 300 goes to (311, 233). The size used is the one left after fitting.
        auto centreOn = [&](QRect r) { w->move(r.center() - QPoint(size.width() / 2, size.height() / 2)); };
        switch (position_) {
            case TPosition::poScreenCenter: centreOn(area); break;
            case TPosition::poMainFormCenter:
                // A main window that is hidden, or is this very form, gives no useful centre, so
                // the work area is used instead.
                if (TForm* main = Application().GetMainForm(); main && main != this && main->GetVisible())
                    centreOn(main->impl_->widget->frameGeometry());
                else centreOn(area);
                break;
            case TPosition::poOwnerFormCenter:
                if (auto* owner = dynamic_cast<TForm*>(GetOwner()); owner && owner->GetVisible())
                    centreOn(owner->impl_->widget->frameGeometry());
                else centreOn(area);
                break;
            default: break;
        }
        if (w->property("halvexAvoidStacking").toBool()) {
            constexpr int kStep = 32;
            const auto taken = [&](QPoint at) {
                for (TForm* form : Screen().GetForms()) {
                    if (form == this || !form->GetVisible()) continue;
                    const QPoint other = form->impl_->widget->pos();
                    // Two windows count as stacked when they are less than 32 apart in both
                    // directions. With another window at (100, 100), a place at (110, 95) is
                    // taken; one step on, at (142, 127), the x distance is 42 and the place is
                    // free.
                    if (std::abs(other.x() - at.x()) < kStep && std::abs(other.y() - at.y()) < kStep) return true;
                }
                return false;
            };
            QPoint at = w->pos();
            // At most 16 steps are tried, after which the window goes where it stands, so a screen
            // full of windows cannot hold up the showing.
            for (int step = 1; step <= 16 && taken(at); ++step) {
                at += QPoint(kStep, kStep);
                // Back near the work area's corner once the steps would leave it.
                if (at.x() + size.width() > area.right() || at.y() + size.height() > area.bottom())
                    at = area.topLeft() + QPoint(kStep * (step % 4), kStep * (step % 4));
            }
            w->move(at);
        }
        if (fitted) {
            // All of the brought-in window on the work area.
            const QSize frame = w->frameGeometry().size() - w->geometry().size();
            // QRect's right edge is inclusive, hence the + 1: an area from 0 to 1023, a width of
            // 900 and a frame of 10 let x reach 114. The inner max keeps the upper bound from
            // falling below the lower one, which clamp requires.
            const int x = std::clamp(w->x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - frame.width()));
            const int y = std::clamp(w->y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height() - frame.height()));
            w->move(x, y);
        }
    }
    impl_->visible = true;
    // Set before the widget is shown, since the activation that uses it up may arrive during show
    // or only later.
    FormImpl()->focusPending = true;
    if (!modal_) UnblockUnderModal(w);
    // A modal window is activated even inside such a scope, because the other windows are blocked
    // until it is answered.
    const bool behind = withoutActivating > 0 && !modal_;
    if (behind) w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    if (behind) {
        // The attribute is wanted for this one show call; left on, later showings would not
        // activate the window either.
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        // The window with the keyboard stays in front of it.
        if (TForm* active = Screen().GetActiveForm(); active && active != this) active->impl_->widget->raise();
        return;
    }
    w->raise();
    detail::ActivateForm(this);
    // Tried at once for the case where the window is already active. Otherwise the pending flag is
    // still set and the focus follows with the activation; a control that already has it is not
    // asked twice.
    if (TControl* c = FormImpl()->activeControl; c && c->CanFocus()) c->SetFocus();
}

void TForm::DoHide() {
    // The active window going hands the keyboard to the one in front of the
    // rest, as Windows does, also where no window manager hands it on (the
    // end of a modal window does so itself).
    // The window last made active counts too: the activation a modal box
    // hands back on closing may not have arrived when this one goes. So does
    // the one last asked for the keyboard: the X focus may be on it while
    // the windows' own news still puts another in front.
    const std::vector<TForm*> forms = Screen().GetForms();
    // This and the two tests below have to be read before the hide, which itself changes the
    // active window and the visible state.
    const bool inFront = !forms.empty() && forms.front() == this;
    const bool asked = lastAskedActive == this;
    const bool handOn = impl_->visible && !modal_ && (impl_->widget->isActiveWindow() || inFront || asked);
    impl_->visible = false;
    impl_->widget->hide();
    if (asked) lastAskedActive = nullptr;
    if (!handOn) return;
    // The order is fetched again because hiding runs OnHide, which may have opened, closed or
    // freed other forms. It runs from the most recently activated form on, so the first visible
    // one is the window that was in front before this one.
    for (TForm* form : Screen().GetForms())
        if (form != this && form->GetVisible()) {
            detail::ActivateForm(form);
            return;
        }
}

void AvoidStacking(TForm& form) {
    if (QWidget* w = detail::ControlAccess::Impl(&form)->widget) w->setProperty("halvexAvoidStacking", true);
}

void TForm::Show() {
    // A form waiting to be freed is not brought back on screen.
    if (released_) return;
    DoShow();
}

void TForm::Hide() { DoHide(); }

// Shows the form and returns only when its result is set and its close handlers agree, or when the
// program ends. The form is hidden at the end but not freed, so the caller can still read its
// controls. The form must be neither visible nor already modal when this is called.
TModalResult TForm::ShowModal() {
    if (GetVisible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    TForm* previous = Screen().GetActiveForm();
    modal_ = true;
    modalResult_ = mrNone;
    // Clears the modal flag on the way out, including when a handler throws.
    struct Reset {
        TForm* form;
        ~Reset() { form->modal_ = false; }
    } reset{this};
    if (IModalResponder* responder = GetModalResponder()) {
        DoShow();
        // Each round is one answer. If the close handlers refuse it, the responder is asked again,
        // and the limit of 20 stops a responder and a handler that would disagree for ever.
        for (int round = 0; round < 20; ++round) {
            TDialogRequest request;
            request.kind = TDialogRequest::Kind::ModalForm;
            request.className = ClassName();
            request.caption = GetCaption();
            request.form = this;
            TModalResult answer = responder->Respond(request);
            // A result set by working on the form, such as a clicked button, wins over the
            // responder's return value. If neither gives one, the form ends as cancelled without
            // its close handlers being asked.
            if (modalResult_ == mrNone) modalResult_ = answer;
            if (modalResult_ == mrNone) {
                modalResult_ = mrCancel;
                break;
            }
            if (CloseModal()) break;
        }
    } else {
        // The modality has to be set while the window is still hidden, as Qt applies it when the
        // window shows.
        impl_->widget->setWindowModality(Qt::ApplicationModal);
        DoShow();
        QEventLoop loop;
        FormImpl()->loop = &loop;
        for (;;) {
            // A result may already be there, set by OnShow before the loop existed, and then there
            // is nothing to wait for. When CloseModal refuses, it puts the result back to mrNone
            // and the loop runs again.
            if (modalResult_ == mrNone) loop.exec();
            if (IsDestroying()) return mrCancel;
            if (modalResult_ != mrNone && CloseModal()) break;
            // Terminating the program ends the modal run even without a result, which then counts
            // as a cancel.
            if (Application().IsTerminated()) {
                if (modalResult_ == mrNone) modalResult_ = mrCancel;
                break;
            }
        }
        FormImpl()->loop = nullptr;
        // Hidden while still modal: Qt unblocks the other windows only when a
        // modal window hides; dropping the modality first left them blocked
        // for good (their keys were thrown away).
        DoHide();
        impl_->widget->setWindowModality(Qt::NonModal);
    }
    // The modal flag is still set at this point, so DoHide gives the keyboard to no other window;
    // the code below does that.
    DoHide();
    if (previous && previous != this) {
        auto& forms = Application().Forms();
        // The window that was active before gets the keyboard back, also
        // where no window manager hands it on.
        if (std::find(forms.begin(), forms.end(), previous) != forms.end() && previous->GetVisible())
            detail::ActivateForm(previous);
    }
    return modalResult_;
}

// True means the modal run may end. A refusal by OnCloseQuery or by caNone resets the result, so
// that the dialog stays open and can be answered again. Hiding is left to ShowModal.
bool TForm::CloseModal() {
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return false;
    }
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) {
        modalResult_ = mrNone;
        return false;
    }
    if (action == TCloseAction::caFree) Release();
    return true;
}

void TForm::SetModalResult(TModalResult result) {
    // On a modal form a result other than mrNone also wakes the loop; on any other form, or under
    // a responder, it is only stored.
    modalResult_ = result;
    if (modal_ && result != mrNone)
        if (auto* impl = FormImpl(); impl && impl->loop) impl->loop->quit();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        // A modal form is not hidden here. The result wakes ShowModal, which asks the close
        // handlers itself, so they are not run twice for one close.
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    switch (action) {
        case TCloseAction::caNone: return;
        case TCloseAction::caHide: DoHide(); break;
        case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
        case TCloseAction::caFree:
            DoHide();
            Release();
            break;
    }
    // Reached only when no handler refused the close; closing the main window ends the program.
    if (Application().GetMainForm() == this) Application().Terminate();
}

bool TForm::IsOpen() const { return !released_ && !IsDestroying() && GetVisible(); }

// Puts the destruction off until the event loop runs again, so a form can release itself from one
// of its own handlers and that handler can still finish. A second call changes nothing.
void TForm::Release() {
    if (released_) return;
    released_ = true;
    Application().ScheduleRelease(this);
}

bool TForm::IsActive() const { return Screen().GetActiveForm() == this; }

TRect TForm::GetFrameBounds() const {
    if (!impl_->widget) return {};
    const QRect frame = impl_->widget->frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

TSize TForm::GetShowSize() const {
    QWidget* w = impl_->widget;
    if (!w) return {};
    // The same rule as in DoShow, but without the fitting to the work area, so the size given can
    // be larger than the screen.
    QSize size = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    size = size.expandedTo(w->minimumSizeHint());
    return {size.width(), size.height()};
}

TSize TForm::GetMinimumShowSize() const {
    QWidget* w = impl_->widget;
    if (!w) return {};
    // Brings a layout with pending changes up to date, so that the hint counts controls just added
    // or changed.
    if (QLayout* layout = w->layout()) layout->activate();
    // Qt gives (-1, -1) when it has no hint; expanding by (0, 0) turns that into an empty size.
    const QSize size = w->minimumSizeHint().expandedTo(QSize(0, 0));
    return {size.width(), size.height()};
}

bool TForm::HasSetSize() const { return impl_->widget && impl_->widget->testAttribute(Qt::WA_Resized); }

void TForm::MoveTo(int left, int top) {
    if (impl_->widget) impl_->widget->move(left, top);
}

TBitmap TForm::Snapshot() {
    TBitmap bitmap;
    detail::GrabInto(impl_->widget, bitmap);
    return bitmap;
}

// Runs the handler at once and gives back the result it put into the message, while PostMessage
// queues the call and its result is lost.
std::intptr_t TForm::SendMessage(unsigned msg, std::intptr_t wparam, std::intptr_t lparam) {
    TMessage m{msg, wparam, lparam, 0};
    MessageHandler(m);
    return m.Result;
}

void TForm::PostMessage(unsigned msg, std::intptr_t wparam, std::intptr_t lparam) {
    // The window is the context: a message for a freed window is dropped.
    QMetaObject::invokeMethod(
        impl_->widget, detail::Guarded([this, msg, wparam, lparam] { SendMessage(msg, wparam, lparam); }),
        Qt::QueuedConnection);
}

void TForm::MessageHandler(TMessage&) {}

namespace {
TAction* FindActionShortCut(TForm* form, TShortCut sc) {
    // Looks only at action lists owned directly by the form, in the order of its components; the
    // first match wins.
    for (int i = 0; i < form->GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<TActionList*>(form->GetComponent(i)))
            if (TAction* action = list->FindShortCut(sc)) return action;
    return nullptr;
}

bool AnyModalForm() {
    for (TForm* form : Application().Forms())
        if (form->IsModal()) return true;
    return false;
}

// The main window's menu is the program's menu: its short cuts and the
// Alt+letter of its entries work from every other window that does not take
// them itself, as long as no modal window is up.
bool PassToMainForm(TForm* form, TKey key, TShiftState shift, TShortCut sc) {
    TForm* main = Application().GetMainForm();
    if (!main || main == form || !main->GetVisible() || !main->GetEnabled() || AnyModalForm()) return false;
    TMainMenu* menu = main->GetMenu();
    if (menu)
        if (TMenuItem* item = menu->FindShortCut(sc)) {
            item->Click();
            return true;
        }
    if (TAction* action = FindActionShortCut(main, sc)) {
        // The enabled state may be out of date since the last idle pass, so the action is updated
        // before it is tested. A disabled action still uses up the key.
        action->Update();
        if (action->GetEnabled()) action->Execute();
        return true;
    }
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    // Only Alt alone opens a menu; with Shift or Ctrl added the comparison fails. Letters arrive
    // as upper-case key codes.
    return shift == ssAlt && letter && menu && detail::OpenMenuByHotkey(menu, char(key));
}
}  // namespace

// Offers a key first as a short cut and then as a dialog key. The order is the popup menus from
// the focused control outwards, the form's menu, its actions, the main window, and last the
// default and cancel buttons. True means the key was used. A control that claims the key itself
// skips the whole short-cut part.
bool TForm::HandleDialogKey(TKey key, TShiftState shift, TControl* target) {
    if (key != vk::Shift && key != vk::Control && key != vk::Menu && !(target && target->OverridesShortCut(key, shift))) {
        TShortCut sc = ShortCut(key, shift);
        for (TControl* c = target; c; c = c->GetParent())
            if (TPopupMenu* popup = c->GetPopupMenu())
                if (TMenuItem* item = popup->FindShortCut(sc)) {
                    // The menu's handlers ask for the control the popup was used on, so it is set
                    // before the click as if the menu had been opened there.
                    popup->SetPopupComponent(target);
                    item->Click();
                    return true;
                }
        if (menu_)
            if (TMenuItem* item = menu_->FindShortCut(sc)) {
                item->Click();
                return true;
            }
        if (TAction* action = FindActionShortCut(this, sc)) {
            action->Update();
            if (action->GetEnabled()) action->Execute();
            return true;
        }
        // The main menu's short cuts give way to a control around the focus
        // that takes the key itself (a page control's Ctrl+Tab).
        bool keptHere = false;
        for (TControl* c = target ? target->GetParent() : nullptr; c && !keptHere; c = c->GetParent())
            keptHere = c->OverridesShortCut(key, shift);
        if (!keptHere && PassToMainForm(this, key, shift, sc)) return true;
    }
    // Return and Escape count as dialog keys only without Ctrl and Alt; Shift makes no difference.
    if (shift & (ssCtrl | ssAlt)) return false;
    if (key == vk::Return && !target->WantsKey(vk::Return)) {
        // A focused button answers Return itself, ahead of the form's default button.
        if (auto* button = dynamic_cast<TButton*>(target)) {
            button->Click();
            return true;
        }
        TButton* def = GetDefaultButton();
        if (Usable(def)) {
            def->Click();
            return true;
        }
    }
    if (key == vk::Escape && !target->WantsKey(vk::Escape)) {
        TButton* cancel = GetCancelButton();
        if (Usable(cancel)) {
            cancel->Click();
            return true;
        }
    }
    return false;
}

// ---- data modules, frames

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {
    detail::EnsureApp();
    Application().RegisterDataModule(this);
}

TDataModule::~TDataModule() { Application().UnregisterDataModule(this); }

void TDataModule::AfterConstruction() {
    if (OnCreate) OnCreate(this);
}

void TDataModule::BeforeDestruction() {
    // The handler runs before the owned components are destroyed, so it can still use them.
    if (OnDestroy) OnDestroy(this);
    DestroyComponents();
}

TFrame::TFrame(TComponent* owner) : TWinControl(owner) {
    auto* w = new QWidget;
    impl_->Attach(w);
}

// ---- timers and the virtual clock

namespace detail {
struct TimerImpl {
    std::unique_ptr<QTimer> timer;
    // Time on the virtual clock when the timer next fires; the real QTimer takes no notice of it.
    std::uint64_t due = 0;
};
}  // namespace detail

namespace {
struct VirtualClockState {
    bool enabled = false;
    std::uint64_t now = 0;
    std::vector<TTimer*> timers;
};
VirtualClockState& ClockState() {
    static VirtualClockState state;
    return state;
}
bool idleDirty = true;
}  // namespace

void TVirtualClock::Enable(bool enabled) {
    ClockState().enabled = enabled;
    ClockState().now = 0;
    // Timers that exist already change clocks too.
    for (TTimer* t : ClockState().timers) t->Restart();
}
bool TVirtualClock::IsEnabled() { return ClockState().enabled; }
std::uint64_t TVirtualClock::Now() { return ClockState().now; }

// Moves the virtual clock on and fires the timers that come due, earliest first. With intervals of
// 100 and 250, both started at 0, advancing by 300 fires at 100, 200, 250 and 300. Between timers
// due at the same moment the one created first goes first.
void TVirtualClock::Advance(unsigned milliseconds) {
    auto& state = ClockState();
    std::uint64_t target = state.now + milliseconds;
    // The list is searched again after each firing, because a handler may create, stop or destroy
    // timers. The bound stops a handler that keeps making new work within the same time span.
    for (int guard = 0; guard < 1000000; ++guard) {
        TTimer* next = nullptr;
        std::uint64_t due = 0;
        for (TTimer* t : state.timers) {
            if (!t->GetEnabled() || t->GetInterval() == 0 || !t->OnTimer) continue;
            std::uint64_t d = t->impl_->due;
            if (d <= target && (!next || d < due)) {
                next = t;
                due = d;
            }
        }
        if (!next) break;
        // The clock stands at the due time while the handler runs, so Now is exact inside it. The
        // next due time is set before firing, so a handler that restarts the timer has the last
        // word.
        state.now = due;
        next->impl_->due = due + next->GetInterval();
        next->Fire();
    }
    state.now = target;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), impl_(std::make_unique<detail::TimerImpl>()) {
    detail::EnsureApp();
    ClockState().timers.push_back(this);
    Restart();
}

TTimer::~TTimer() {
    auto& timers = ClockState().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(unsigned interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void TTimer::Restart() {
    impl_->due = ClockState().now + interval_;
    if (ClockState().enabled) {
        // Under the virtual clock there must be no real timer, or it would fire on its own beside
        // Advance.
        impl_->timer.reset();
        return;
    }
    if (!impl_->timer) {
        impl_->timer = std::make_unique<QTimer>();
        QObject::connect(impl_->timer.get(), &QTimer::timeout, detail::Guarded([this] { Fire(); }));
    }
    if (enabled_ && interval_ > 0) impl_->timer->start(int(interval_));
    else impl_->timer->stop();
}

void TTimer::Fire() {
    // A timer's handler may change what actions depend on, so another idle pass is asked for.
    idleDirty = true;
    if (enabled_ && OnTimer) OnTimer(this);
}

// ---- TApplication

namespace {

// Error boxes open now: an error inside one is logged, not boxed again.
int errorBoxDepth = 0;
// Actions whose update threw: skipped until the user presses a key or a
// button outside an error box, so a failing update is not reported again
// from every idle pass (the box's own loop runs idle too).
std::set<TBasicAction*> failedUpdates;

// Watches the program's events without taking any: they mark the idle pass as needed, and status
// tips become the application's hint.
class IdleWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
                if (errorBoxDepth == 0) failedUpdates.clear();
                idleDirty = true;
                break;
            case QEvent::StatusTip:
                // Sent to the widget under the mouse and on up its parents;
                // the hint changes once.
                Application().SetHint(S(static_cast<QStatusTipEvent*>(event)->tip()));
                break;
            case QEvent::KeyRelease:
            case QEvent::MouseButtonRelease:
            case QEvent::FocusIn:
            case QEvent::Show:
            case QEvent::WindowActivate:
                idleDirty = true;
                break;
            default:
                break;
        }
        return false;
    }
};

bool idleScheduled = false;

}  // namespace

void detail::NoteActivationAsked(TForm* form) { lastAskedActive = form; }

void detail::ActivateForm(TForm* form) {
    // The program's own order is updated before the window system is asked, because its answer may
    // come late and code running meanwhile already relies on the order.
    Application().FormActivated(form);
    NoteActivationAsked(form);
    detail::ControlAccess::Impl(form)->widget->activateWindow();
}

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

TApplication& Application() {
    static TApplication* app = [] {
        detail::EnsureApp();
        auto* a = new TApplication;
        qApp->installEventFilter(new IdleWatcher);
        // The signal comes when the event loop is about to sleep. The pass runs from a zero timer
        // rather than inside the signal, and idleScheduled keeps it to one waiting timer. With the
        // virtual clock on no pass is started from here, so tests decide when it happens.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, detail::Guarded([] {
            if (!idleDirty || idleScheduled || TVirtualClock::IsEnabled()) return;
            idleScheduled = true;
            QTimer::singleShot(0, detail::Guarded([] {
                idleScheduled = false;
                if (Application().ExchangeDepth() == 0) Application().Idle();
            }));
        }));
        return a;
    }();
    return *app;
}

void TApplication::Initialize(int argc, char** argv) {
    if (!QCoreApplication::instance()) {
        // QApplication keeps a reference to argc for its whole life, so the count needs static
        // storage.
        static int storedArgc = argc;
        detail::MakeApplication(storedArgc, argv);
    }
    Application();
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    QGuiApplication::setApplicationDisplayName(Q(title));
}

void TApplication::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    if (OnHint) OnHint(this);
}

void TApplication::Run() {
    terminated_ = false;
    if (mainForm_) mainForm_->Show();
    // Showing the main window may already have ended the program, and a quit before exec would not
    // stop a loop started later.
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

// Handles waiting events in the middle of other work. While the depth is above zero neither the
// idle pass nor the freeing of released forms runs, so the caller's form does not vanish under it.
void TApplication::ProcessMessages() {
    ++exchangeDepth_;
    try {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } catch (...) {
        LeaveExchange();
        throw;
    }
    LeaveExchange();
}

void TApplication::LeaveExchange() {
    // FreeReleased calls that came during the exchange did nothing, so the outermost exit has to
    // schedule a new one.
    if (--exchangeDepth_ == 0 && !released_.empty())
        QTimer::singleShot(0, detail::Guarded([] { Application().FreeReleased(); }));
}

void TApplication::Idle() {
    // A handler in the pass may open a box with its own event loop, which can ask for idle again;
    // the inner pass is dropped.
    if (inIdle_) return;
    inIdle_ = true;
    // Cleared before the work, so an event that arrives during the pass asks for another one.
    idleDirty = false;
    try {
        FreeReleased();
        UpdateActions();
        if (OnIdle) OnIdle(this);
    } catch (...) {
        inIdle_ = false;
        throw;
    }
    inIdle_ = false;
}

namespace {
// Runs one action's update; a throwing one is kept out of later passes and
// its error is kept for one report after the pass, so no box opens while the
// pass walks the windows' components.
void UpdateOne(TBasicAction* action, std::vector<std::exception_ptr>& errors) {
    if (failedUpdates.count(action)) return;
    try {
        action->Update();
    } catch (const std::exception&) {
        failedUpdates.insert(action);
        errors.push_back(std::current_exception());
    }
}

void UpdateClients(TComponent* owner, std::set<TBasicAction*>& done, std::vector<std::exception_ptr>& errors) {
    for (int i = 0; i < owner->GetComponentCount(); ++i) {
        TComponent* c = owner->GetComponent(i);
        if (auto* list = dynamic_cast<TActionList*>(c)) {
            // The set keeps an action that sits in a list and also on several controls down to one
            // update per pass.
            for (int k = 0; k < list->GetActionCount(); ++k)
                if (done.insert(list->GetAction(k)).second) UpdateOne(list->GetAction(k), errors);
            continue;
        }
        TBasicAction* action = nullptr;
        if (auto* control = dynamic_cast<TControl*>(c)) action = control->GetAction();
        else if (auto* item = dynamic_cast<TMenuItem*>(c)) action = item->GetAction();
        if (action && done.insert(action).second) UpdateOne(action, errors);
        if (c->GetComponentCount() > 0) UpdateClients(c, done, errors);
    }
}

void LogError(const std::exception& e) { qWarning("%s", DescribeException(e).c_str()); }
}  // namespace

void TApplication::UpdateActions() {
    std::set<TBasicAction*> done;
    std::vector<std::exception_ptr> errors;
    // Updates may create or free forms, so the walk uses a copy and checks that each form is still
    // registered before touching it.
    auto forms = forms_;
    for (TForm* form : forms)
        if (std::find(forms_.begin(), forms_.end(), form) != forms_.end() && form->GetVisible())
            UpdateClients(form, done, errors);
    // One box for the pass; the pass's other failures go to the log.
    for (size_t i = 0; i < errors.size(); ++i) {
        try {
            std::rethrow_exception(errors[i]);
        } catch (const std::exception& e) {
            if (i == 0) HandleException(e);
            else LogError(e);
        }
    }
}

// The count stays raised while the error is shown, so a second error raised from the box's own
// event loop goes to the log. It is lowered on both ways out; left raised, no later error would be
// shown.
void TApplication::HandleException(const std::exception& e) {
    if (errorBoxDepth > 0) {
        LogError(e);
        return;
    }
    ++errorBoxDepth;
    try {
        if (OnException) OnException(this, e);
        else ShowException(e);
    } catch (...) {
        --errorBoxDepth;
        throw;
    }
    --errorBoxDepth;
}

void TApplication::ShowException(const std::exception& e) {
    MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
}

void TApplication::SetBiDiMode(TBiDiMode mode) {
    if (mode == bidiMode_) return;
    bidiMode_ = mode;
    QGuiApplication::setLayoutDirection(mode == TBiDiMode::bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // A form's handler may free another form, so a copy is walked and each entry is checked
    // against the live list.
    auto forms = forms_;
    for (TForm* form : forms) {
        if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) continue;
        form->SetBiDiMode(mode);
        form->BiDiModeChanged();
    }
}

bool TApplication::UseRightToLeftReading() const { return bidiMode_ != TBiDiMode::bdLeftToRight; }

// A help file of "C:\Help\Shop.hlp" and context 12 give the help folder followed by
// "/shop/12.html". The backslashes are turned first, so that Qt finds the file name on other
// systems too.
std::string TApplication::HelpPage(int context) const {
    std::string file = helpFile_;
    std::replace(file.begin(), file.end(), '\\', '/');
    std::string base = S(QFileInfo(Q(file)).completeBaseName().toLower());
    if (base.empty()) base = "halvex";
    return helpFolder_ + "/" + base + "/" + std::to_string(context) + ".html";
}

bool TApplication::HelpContext(int context) {
    if (OnHelp) {
        bool callHelp = true;
        bool result = OnHelp(1, context, callHelp);
        // The handler replaces the built-in help only by clearing callHelp; otherwise its result
        // is ignored and the page is looked up.
        if (!callHelp) return result;
    }
    std::string page = HelpPage(context);
    if (!QFileInfo::exists(Q(page))) return false;
    return ShellOpen(page);
}

void TApplication::Minimize() {
    for (TForm* f : forms_)
        if (f->GetVisible()) f->SetWindowState(TWindowState::wsMinimized);
}

void TApplication::Restore() {
    for (TForm* f : forms_)
        if (f->GetWindowState() == TWindowState::wsMinimized) f->SetWindowState(TWindowState::wsNormal);
}

void TApplication::BringToFront() {
    if (TForm* f = Screen().GetActiveForm()) f->impl_->widget->raise();
}

void TApplication::RegisterForm(TForm* form) {
    forms_.push_back(form);
    zorder_.push_back(form);
}

// The form leaves all three lists and the main form pointer, so none of them holds a freed form.
void TApplication::UnregisterForm(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), form), zorder_.end());
    released_.erase(std::remove(released_.begin(), released_.end(), form), released_.end());
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::RegisterDataModule(TDataModule* module) { dataModules_.push_back(module); }

void TApplication::UnregisterDataModule(TDataModule* module) {
    dataModules_.erase(std::remove(dataModules_.begin(), dataModules_.end(), module), dataModules_.end());
}

// Moves the form to the front of the activation order, which other code reads as the stacking of
// the windows. The change event fires only if another form was in front, so repeated activations
// stay silent.
void TApplication::FormActivated(TForm* form) {
    auto it = std::find(zorder_.begin(), zorder_.end(), form);
    if (it == zorder_.end()) return;
    const bool changed = it != zorder_.begin();
    zorder_.erase(it);
    zorder_.insert(zorder_.begin(), form);
    if (changed && Screen().OnActiveFormChange) Screen().OnActiveFormChange(form);
}

std::vector<TForm*> TApplication::OpenForms() const {
    std::vector<TForm*> open;
    for (TForm* form : forms_)
        if (form->IsOpen()) open.push_back(form);
    return open;
}

void TApplication::ScheduleRelease(TForm* form) {
    if (std::find(released_.begin(), released_.end(), form) == released_.end()) released_.push_back(form);
    QTimer::singleShot(0, detail::Guarded([] { Application().FreeReleased(); }));
}

void TApplication::FreeReleased() {
    if (exchangeDepth_ > 0) return;
    // Each form is taken off the list before it is freed, and the list is read afresh each time,
    // since freeing one form can release or unregister others.
    while (!released_.empty()) {
        TForm* form = released_.front();
        released_.erase(released_.begin());
        TComponent::Free(form);
    }
}

void pumpMessages() { Application().ProcessMessages(); }

// ---- TScreen

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

int TScreen::GetFormCount() const { return int(Application().zorder_.size()); }

TForm* TScreen::GetForm(int index) const {
    auto& z = Application().zorder_;
    if (index < 0 || index >= int(z.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return z[size_t(index)];
}

std::vector<TForm*> TScreen::GetForms() const { return Application().zorder_; }

TForm* TScreen::GetActiveForm() const {
    // Qt's active window decides if it is one of the forms. While another kind of window, or none,
    // is active, the visible form activated last stands in.
    if (QWidget* active = QApplication::activeWindow())
        if (auto* form = dynamic_cast<TForm*>(detail::ControlOf(active))) return form;
    for (TForm* f : Application().zorder_)
        if (f->GetVisible()) return f;
    return nullptr;
}

TControl* TScreen::GetActiveControl() const {
    TForm* form = GetActiveForm();
    return form ? form->GetActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor cursor) {
    detail::EnsureApp();
    if (cursor == cursor_) return;
    // At most one cursor of this class is on Qt's override stack: the old one is taken off before
    // a new one goes on, and crDefault puts none there.
    if (cursor_ != TCursor::crDefault) QApplication::restoreOverrideCursor();
    cursor_ = cursor;
    if (cursor == TCursor::crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor != TCursor::crDefault) QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int TScreen::GetWidth() const {
    detail::EnsureApp();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::GetHeight() const {
    detail::EnsureApp();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

TRect TScreen::GetWorkArea() const {
    detail::EnsureApp();
    QScreen* s = QGuiApplication::primaryScreen();
    QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

int TScreen::GetVerticalScrollBarWidth() const {
    detail::EnsureApp();
    QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

std::vector<std::string> TScreen::GetFonts() const {
    detail::EnsureApp();
    std::vector<std::string> fonts;
    for (const QString& f : QFontDatabase::families()) fonts.push_back(S(f));
    return fonts;
}

// The old cursor is read before the hourglass is set, so nested scopes each put back what they
// found and only the outermost ends the wait cursor.
TBusyCursor::TBusyCursor() : old_(Screen().GetCursor()) { Screen().SetCursor(TCursor::crHourGlass); }
TBusyCursor::~TBusyCursor() { Screen().SetCursor(old_); }

// ---- small services

namespace {
int beepCount = 0;
TShellOpenHandler& ShellHandler() {
    static TShellOpenHandler handler;
    return handler;
}
}  // namespace

void Beep() {
    ++beepCount;
    detail::EnsureApp();
    QApplication::beep();
}

int GetBeepCount() { return beepCount; }

std::string GetClipboardText() {
    detail::EnsureApp();
    return S(QGuiApplication::clipboard()->text());
}

void SetClipboardText(const std::string& text) {
    detail::EnsureApp();
    // The text is offered twice, as plain text and under an explicit UTF-8 type, which
    // ClipboardOffersUnicodeText looks for. The clipboard takes ownership of the data object.
    auto* data = new QMimeData;
    data->setText(Q(text));
    data->setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardOffersUnicodeText() {
    detail::EnsureApp();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    for (const QString& format : data->formats()) {
        const QString lower = format.toLower();
        if (lower == QLatin1String("utf8_string") || lower == QLatin1String("text/plain;charset=utf-8") ||
            lower == QLatin1String("text/plain;charset=utf8"))
            return true;
    }
    return false;
}

void SetShellOpenHandler(TShellOpenHandler handler) { ShellHandler() = std::move(handler); }

// Web and mail addresses are opened as they are; anything else has to be an existing local file or
// folder and is turned into an absolute file URL. An installed handler gets the encoded URL in
// place of the desktop, and false means nothing was opened.
bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    detail::EnsureApp();
    QString t = Q(target).trimmed();
    QUrl url;
    QString lower = t.toLower();
    if (lower.startsWith("http://") || lower.startsWith("https://") || lower.startsWith("mailto:")) {
        url = QUrl(t, QUrl::TolerantMode);
        // A mail address has no host part, so only web addresses are refused for lacking one.
        if (!url.isValid() || (url.host().isEmpty() && !lower.startsWith("mailto:"))) return false;
    } else {
        QString path = t;
        if (lower.startsWith("file://")) path = QUrl(t).toLocalFile();
        path.replace('\\', '/');
        QFileInfo info(path);
        if (!info.exists()) return false;
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    std::string checked = S(url.toString(QUrl::FullyEncoded));
    if (ShellHandler()) return ShellHandler()(checked);
    return QDesktopServices::openUrl(url);
}

}  // namespace halvex::ui
