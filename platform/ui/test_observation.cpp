// What the program shows, for road tests (see StartTestObservation in
// qt/ui_p.h). One line a fact, fields separated by tabs, tabs and line breaks
// inside a text written as \t and \n:
//   window <active 0/1> <modal 0/1> <caption>
//   focus <control name>
//   text <kind> <control name> <text>
//   frame <x> <y> <width> <height>                      (the window's, on the screen)
//   place <control name> <text> <x> <y> <width> <height>
//   disabled <control name>                               (a named control that takes no input)
//   busy                                                  (first, when the answer is given from
//                                                          inside an exchange with the server)
//   form <class> <shown 0/1> <kept hidden 0/1> <owned by the application 0/1> <closed 0/1> <caption>
//                                                         (last: every window still alive)
// (a place for every named control, every label and every menu bar entry,
// on the screen, so that a road test can point the mouse at it). Kinds: label, button, check, edit, memo, combo, tab, current-tab, header,
// item, current-item, menu, current-menu, disabled-menu, painted.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QSocketNotifier>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt/canvas_p.h"
#include "platform/ui/qt/ui_p.h"

namespace halvex::ui::detail {

namespace {

// Rows of a list or grid written out: enough for any window a test reads.
constexpr int kMaxRows = 500;

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string NameOf(QWidget* w) {
    TControl* c = ControlOf(w);
    return c ? c->GetName() : std::string();
}

void Text(std::string& out, const char* kind, QWidget* w, const QString& text) {
    if (text.isEmpty()) return;
    out += std::string("text\t") + kind + "\t" + Escaped(NameOf(w)) + "\t" + Escaped(S(text)) + "\n";
}

void Rows(std::string& out, QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (!model) return;
    const int columns = model->columnCount(view->rootIndex());
    QString header;
    for (int c = 0; c < columns; ++c) {
        if (c) header += " | ";
        header += model->headerData(c, Qt::Horizontal).toString();
    }
    if (columns > 1) Text(out, "header", view, header);
    const int rows = std::min(model->rowCount(view->rootIndex()), kMaxRows);
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int c = 0; c < std::max(columns, 1); ++c) {
            if (c) row += " | ";
            row += model->index(r, c, view->rootIndex()).data(Qt::DisplayRole).toString();
        }
        Text(out, r == current ? "current-item" : "item", view, row);
    }
}

// What a control drawn by its own Paint draws, rendered off screen.
void Painted(std::string& out, QAbstractScrollArea* area) {
    QWidget* port = area->viewport();
    if (!port || port->size().isEmpty()) return;
    std::vector<std::string> texts;
    QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
    paintedTexts = &texts;
    port->render(&image);
    paintedTexts = nullptr;
    for (const std::string& t : texts) Text(out, "painted", area, QString::fromStdString(t));
}

std::string Rect(const QPoint& at, const QSize& size) {
    return std::to_string(at.x()) + "\t" + std::to_string(at.y()) + "\t" + std::to_string(size.width()) + "\t" +
           std::to_string(size.height());
}

void Place(std::string& out, QWidget* w) {
    const std::string name = NameOf(w);
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        for (QAction* a : bar->actions()) {
            const QRect r = bar->actionGeometry(a);
            out += "place\t" + Escaped(name) + "\t" + Escaped(S(a->text())) + "\t" +
                   Rect(bar->mapToGlobal(r.topLeft()), r.size()) + "\n";
        }
        return;
    }
    auto* label = qobject_cast<QLabel*>(w);
    if (name.empty() && !(label && !label->text().isEmpty())) return;
    out += "place\t" + Escaped(name) + "\t" + (label ? Escaped(S(label->text())) : std::string()) + "\t" +
           Rect(w->mapToGlobal(QPoint(0, 0)), w->size()) + "\n";
}

void Widget(std::string& out, QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) Text(out, "label", w, label->text());
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        Text(out, "check", w, (check->isChecked() ? "[x] " : "[ ] ") + check->text());
    else if (auto* radio = qobject_cast<QRadioButton*>(w))
        Text(out, "check", w, (radio->isChecked() ? "(x) " : "( ) ") + radio->text());
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) Text(out, "button", w, button->text());
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        Text(out, "edit", w, edit->echoMode() == QLineEdit::Normal ? edit->text() : QString("***"));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) Text(out, "memo", w, plain->toPlainText());
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) Text(out, "memo", w, rich->toPlainText());
    else if (auto* combo = qobject_cast<QComboBox*>(w)) Text(out, "combo", w, combo->currentText());
    else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            Text(out, i == tabs->currentIndex() ? "current-tab" : "tab", w, tabs->tabText(i));
    } else if (qobject_cast<QHeaderView*>(w)) {
        // its model is the view's, written with the view
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) Rows(out, view);
    else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        for (QAction* a : bar->actions()) Text(out, "menu", w, a->text());
    } else if (w->property("halvexPainted").toBool()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) Painted(out, area);
    }
}

std::string Snapshot() {
    // Keys typed now are handled inside that exchange, where the program may
    // still be setting up a login.
    std::string out = Application().ExchangeDepth() > 0 ? "busy\n" : "";
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            out += "window\t1\t0\t" + Escaped(S(menu->title())) + "\n";
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    Text(out, a == menu->activeAction() ? "current-menu" : (a->isEnabled() ? "menu" : "disabled-menu"),
                         top, a->text());
            continue;
        }
        out += std::string("window\t") + (top->isActiveWindow() ? "1" : "0") + "\t" + (top->isModal() ? "1" : "0") +
               "\t" + Escaped(S(top->windowTitle())) + "\n";
        out += "frame\t" + Rect(top->mapToGlobal(QPoint(0, 0)), top->size()) + "\n";
        if (focus && top->isAncestorOf(focus)) out += "focus\t" + Escaped(NameOf(focus)) + "\n";
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            Widget(out, w);
            Place(out, w);
            if (!w->isEnabled() && !NameOf(w).empty()) out += "disabled\t" + Escaped(NameOf(w)) + "\n";
        }
    }
    // Every window still alive, shown or not: a road checks that none lives
    // on hidden after it was closed. Closed: shown once and hidden since.
    for (TForm* form : Application().Forms()) {
        if (form->IsReleased() || form->IsDestroying()) continue;
        const ControlImpl* impl = ControlAccess::Impl(form);
        const bool closed = !form->GetVisible() && impl && impl->widget &&
                            impl->widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        out += "form\t" + Escaped(form->ClassName()) + "\t" + (form->GetVisible() ? "1" : "0") + "\t" +
               (form->IsKeptHidden() ? "1" : "0") + "\t" + (form->GetOwner() == &Application() ? "1" : "0") + "\t" +
               (closed ? "1" : "0") + "\t" + Escaped(form->GetCaption()) + "\n";
    }
    return out;
}

void Answer(int listener) {
    const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return;
    const std::string text = Snapshot();
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(peer, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += size_t(n);
    }
    close(peer);
}

}  // namespace

void StartTestObservation() {
    const char* path = std::getenv("HALVEX_TEST_OBSERVE");
    if (!path || !*path || std::strlen(path) >= sizeof(sockaddr_un::sun_path)) return;
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    unlink(path);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0) {
        close(listener);
        return;
    }
    auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [listener] { Answer(listener); });
}

}  // namespace halvex::ui::detail
