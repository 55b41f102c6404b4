/*
 * Wraps Qt's tab bar and scroll bar as controls, and adds redraw suspension and caret placement
 * for memos. The Qt widgets hold the tabs, the current index and the scroll position, and the
 * getters read them back from there. Qt signals the program's own changes as well as the user's,
 * so setters that could raise such a signal hold a flag (changing_ or setting_) and the signal
 * handlers return while it is up. A user's scroll goes to OnScroll first, then to OnScrollCode
 * with the position that the first handler left.
 */
#include "platform/ui/tab_set.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>

#include <algorithm>

#include "platform/ui/qt/ui_p.h"

namespace halvex::ui {

using detail::Q;
using detail::S;

namespace {
// The unchecked cast holds because the constructor attaches a QTabBar as this control's widget.
QTabBar* Bar(const TControl* c) { return static_cast<QTabBar*>(detail::ControlAccess::Impl(c)->widget.data()); }
QScrollBar* Scroll(const TControl* c) {
    return static_cast<QScrollBar*>(detail::ControlAccess::Impl(c)->widget.data());
}
}  // namespace

// ---- TTabSet

TTabSet::TTabSet(TComponent* owner) : TControl(owner) {
    auto* bar = new QTabBar;
    bar->setShape(QTabBar::RoundedSouth);
    bar->setExpanding(false);
    bar->setDrawBase(true);
    bar->setUsesScrollButtons(true);
    impl_->Attach(bar);
    QObject::connect(bar, &QTabBar::currentChanged, bar, detail::Guarded([this](int) {
        if (changing_) return;
        if (OnClick) OnClick(this);
    }));
}

int TTabSet::GetTabCount() const { return Bar(this)->count(); }

int TTabSet::AddTab(const std::string& caption) {
    // The first tab of an empty bar becomes current by itself, which Qt signals like a user's
    // choice.
    changing_ = true;
    int index = Bar(this)->addTab(Q(caption));
    changing_ = false;
    return index;
}

void TTabSet::DeleteTab(int index) {
    if (index < 0 || index >= GetTabCount()) return;
    // Removing the current tab makes Qt choose another; OnClick stays silent, so a caller that
    // needs the new index reads GetTabIndex afterwards.
    changing_ = true;
    Bar(this)->removeTab(index);
    changing_ = false;
}

void TTabSet::ClearTabs() {
    changing_ = true;
    while (Bar(this)->count() > 0) Bar(this)->removeTab(0);
    changing_ = false;
}

std::string TTabSet::GetTabCaption(int index) const {
    if (index < 0 || index >= GetTabCount()) return {};
    return S(Bar(this)->tabText(index));
}

void TTabSet::SetTabCaption(int index, const std::string& caption) {
    if (index < 0 || index >= GetTabCount()) return;
    Bar(this)->setTabText(index, Q(caption));
}

int TTabSet::GetTabIndex() const { return Bar(this)->currentIndex(); }

void TTabSet::SetTabIndex(int index) {
    // -1 is refused as well, so the selection cannot be cleared this way.
    if (index < 0 || index >= GetTabCount()) return;
    changing_ = true;
    Bar(this)->setCurrentIndex(index);
    changing_ = false;
}

int TTabSet::TabAtPos(int x, int y) const { return Bar(this)->tabAt(QPoint(x, y)); }

// ---- TScrollBar

TScrollBar::TScrollBar(TComponent* owner, TScrollBarKind kind) : TControl(owner), kind_(kind) {
    auto* bar = new QScrollBar(kind == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal);
    bar->setFocusPolicy(Qt::NoFocus);
    // With tracking the value follows the thumb during a drag; without it the value would change
    // only on release and scTrack would be lost.
    bar->setTracking(true);
    impl_->Attach(bar);
    // Starts from Qt's default maximum, so a page size set before any range has a top to count
    // from.
    max_ = bar->maximum();
    // Qt sends the action before the value changes, so the valueChanged handler can tell the kind
    // of move from it.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, detail::Guarded([this](int action) {
        lastAction_ = action;
    }));
    QObject::connect(bar, &QScrollBar::valueChanged, bar, detail::Guarded([this, bar](int value) {
        if (setting_) return;
        int position = value;
        if (OnScroll) OnScroll(this, position);
        // SetPosition raises setting_, so writing the handler's position back does not call the
        // handlers again.
        if (position != value) SetPosition(position);
        if (!OnScrollCode) return;
        if (bar->isSliderDown()) {
            Scrolled(TScrollCode::scTrack, GetPosition());
            return;
        }
        // Moves that match none of the cases, such as the wheel's, are reported as scPosition.
        TScrollCode code = TScrollCode::scPosition;
        switch (lastAction_) {
        case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::scLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::scPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = TScrollCode::scPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = TScrollCode::scTop; break;
        case QAbstractSlider::SliderToMaximum: code = TScrollCode::scBottom; break;
        default: break;
        }
        // Cleared so that a later change is not reported with this move's kind.
        lastAction_ = 0;
        Scrolled(code, GetPosition());
        Scrolled(TScrollCode::scEndScroll, GetPosition());
    }));
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, detail::Guarded([this] {
        if (OnScrollCode) Scrolled(TScrollCode::scEndScroll, GetPosition());
    }));
}

// Callers check first that OnScrollCode is set, since calling an empty std::function throws. The
// bar is written only when the handler changed the position.
void TScrollBar::Scrolled(TScrollCode code, int value) {
    int position = value;
    OnScrollCode(this, code, position);
    if (position != value) SetPosition(position);
}

int TScrollBar::GetMin() const { return Scroll(this)->minimum(); }
// With a page the widget's own maximum is lowered, so the full one comes from max_.
int TScrollBar::GetMax() const { return pageSize_ > 0 ? max_ : Scroll(this)->maximum(); }

// Qt's maximum is the last position the bar can take: minimum 0, max_ 99 and a page of 10 give 90.
// A page larger than the range leaves one position, the minimum. The page size also becomes the
// page step, replacing a value from SetLargeChange.
void TScrollBar::ApplyRange() {
    const int min = Scroll(this)->minimum();
    const int top = pageSize_ > 0 ? max_ - pageSize_ + 1 : max_;
    Scroll(this)->setRange(min, std::max(min, top));
    if (pageSize_ > 0) Scroll(this)->setPageStep(pageSize_);
}

// A max below min is raised to min. The minimum goes in first because ApplyRange reads it back
// from the widget.
void TScrollBar::SetRange(int min, int max) {
    setting_ = true;
    max_ = std::max(min, max);
    Scroll(this)->setMinimum(min);
    ApplyRange();
    setting_ = false;
}

void TScrollBar::SetPageSize(int pageSize) {
    setting_ = true;
    pageSize_ = std::max(0, pageSize);
    ApplyRange();
    setting_ = false;
}

int TScrollBar::GetPosition() const { return Scroll(this)->value(); }

void TScrollBar::SetPosition(int position) {
    setting_ = true;
    Scroll(this)->setValue(position);
    setting_ = false;
}

int TScrollBar::GetSmallChange() const { return Scroll(this)->singleStep(); }
void TScrollBar::SetSmallChange(int change) { Scroll(this)->setSingleStep(std::max(1, change)); }
int TScrollBar::GetLargeChange() const { return Scroll(this)->pageStep(); }
void TScrollBar::SetLargeChange(int change) { Scroll(this)->setPageStep(std::max(1, change)); }

// ---- redraw suspension

void SetRedraw(TControl* control, bool enabled) {
    if (!control) return;
    if (QWidget* w = detail::ControlAccess::Impl(control)->widget) w->setUpdatesEnabled(enabled);
}

// No control, or one without a widget, counts as enabled.
bool GetRedraw(const TControl* control) {
    if (!control) return true;
    QWidget* w = detail::ControlAccess::Impl(control)->widget;
    return !w || w->updatesEnabled();
}

// The state is read before it is switched off, so an inner lock on the same control finds it off
// and leaves it off; the outer one turns it on again. The control must outlive the lock.
TRedrawLock::TRedrawLock(TControl* control) : control_(control), wasEnabled_(GetRedraw(control)) {
    SetRedraw(control_, false);
}

TRedrawLock::~TRedrawLock() {
    if (wasEnabled_) SetRedraw(control_, true);
}

}  // namespace halvex::ui

#include <QtWidgets/QPlainTextEdit>

#include "platform/ui/std_ctrls.h"

namespace halvex::ui {

namespace {
// Takes the first of the memo's widgets that is a QPlainTextEdit; null when none is, which both
// callers treat as nothing to do.
QPlainTextEdit* PlainEdit(TMemo& memo) {
    detail::ControlImpl* impl = detail::ControlAccess::Impl(&memo);
    for (QWidget* w : {impl->focus.data(), impl->widget.data(), impl->client.data()})
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit;
    return nullptr;
}
}  // namespace

void SetCaretAtPoint(TMemo& memo, int x, int y) {
    QPlainTextEdit* edit = PlainEdit(memo);
    if (!edit) return;
    // cursorForPosition counts from the viewport's corner, which a frame sets apart from the
    // edit's.
    QPoint viewport = edit->viewport()->mapFrom(edit, QPoint(x, y));
    edit->setTextCursor(edit->cursorForPosition(viewport));
}

void ScrollCaretIntoView(TMemo& memo) {
    if (QPlainTextEdit* edit = PlainEdit(memo)) edit->ensureCursorVisible();
}

}  // namespace halvex::ui
