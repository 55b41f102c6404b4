// TEdit's paste hook and inner control: every way Qt's line edit pastes
// (key sequence, context menu, middle button) goes through OnPaste when it
// is assigned, so a window that filters typed characters filters pasted ones.

#include <algorithm>

#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

#include "platform/ui/qt/edit_p.h"
#include "platform/ui/qt/ui_p.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::ui::detail {

namespace {

// The line edit behind TEdit. It diverts the paste key, the menu's Paste and the middle button
// while a hook is assigned, and keeps an optional inner widget at its right edge.
class HookedLineEdit : public QLineEdit {
public:
    explicit HookedLineEdit(TEdit* owner) : owner_(owner) {}
    bool Hooked() const { return owner_ && owner_->OnPaste; }
    void Paste() {
        if (owner_) owner_->PasteFromClipboard();
    }
    void SetInner(QWidget* widget, int width) {
        inner_ = widget;
        innerWidth_ = widget ? width : 0;
        // The text margin is the inner width plus a gap of 2, so typed text does not run under the
        // inner widget; without one the margin goes back to 0.
        setTextMargins(0, 0, innerWidth_ > 0 ? innerWidth_ + 2 : 0, 0);
        Place();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (Hooked() && event->matches(QKeySequence::Paste)) {
            if (!isReadOnly()) Guarded([this] { Paste(); })();
            // The key is accepted on a read-only edit as well, so it goes no further although
            // nothing is pasted.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = NewEditContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The selection's middle-button paste would pass no filter.
        if (Hooked() && event->button() == Qt::MiddleButton) {
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QLineEdit::resizeEvent(event);
        Place();
    }

private:
    void Place() {
        if (!inner_) return;
        // In an edit 100 wide and 24 high, an inner width of 20 gives x = 78 and a height of 20:
        // two pixels stay free at the right, top and bottom.
        inner_->setGeometry(width() - innerWidth_ - 2, 2, innerWidth_, std::max(0, height() - 4));
        inner_->setVisible(innerWidth_ > 0);
    }

    TEdit* owner_;
    // A QPointer, since the inner widget can be destroyed before the edit; Place then finds null
    // and does nothing.
    QPointer<QWidget> inner_;
    int innerWidth_ = 0;
};

}  // namespace

QLineEdit* NewLineEdit(TEdit* owner) { return new HookedLineEdit(owner); }

QMenu* NewEditContextMenu(QLineEdit* edit) {
    QMenu* menu = edit->createStandardContextMenu();
    auto* hooked = dynamic_cast<HookedLineEdit*>(edit);
    if (!hooked) return menu;
    for (QAction* action : menu->actions()) {
        QString text = action->text();
        // The shortcut after the tab and the mnemonic mark are cut off, so "&Paste\tCtrl+V"
        // compares as "Paste". That is the fallback for an action without the expected object
        // name.
        text = text.left(text.indexOf('\t')).remove('&');
        if (action->objectName() != QLatin1String("edit-paste") && text != QLatin1String("Paste")) continue;
        // Qt's own paste connection has to go first, or one click would insert the raw text as
        // well as call the hook.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, edit, Guarded([hooked] { hooked->Paste(); }));
    }
    return menu;
}

}  // namespace halvex::ui::detail

namespace halvex::ui {

void TEdit::PasteFromClipboard() {
    auto* edit = static_cast<QLineEdit*>(impl_->widget.data());
    if (!edit || edit->isReadOnly()) return;
    if (!OnPaste) {
        edit->paste();
        return;
    }
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    if (text.isEmpty()) return;
    // With a hook the edit inserts nothing itself: the handler gets the text and decides what
    // becomes of it.
    OnPaste(this, detail::S(text));
}

void TEdit::SetInnerControl(TControl* control, int width) {
    auto* edit = dynamic_cast<detail::HookedLineEdit*>(static_cast<QLineEdit*>(impl_->widget.data()));
    if (!edit) return;
    QWidget* widget = control ? detail::ControlAccess::Impl(control)->widget.data() : nullptr;
    if (widget) {
        widget->setParent(edit);
        widget->setFocusPolicy(Qt::NoFocus);
        // The inner control's children lose their focus policy too, so that clicking any part of
        // it leaves the keyboard in the edit.
        for (QWidget* child : widget->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
        widget->setCursor(Qt::ArrowCursor);
    }
    edit->SetInner(widget, width);
}

}  // namespace halvex::ui
