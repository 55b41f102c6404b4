#pragma once
// Private to platform/ui: the Qt side of the controls.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/controls.h"

class QMenuBar;

namespace halvex::ui { class TMainMenu; class TPrintDialog; }

namespace halvex::ui::detail {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string S(const QString& s) {
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);
TFont FromQFont(const QFont& font, TColor color);
// "&File" stays "&File" (Qt uses the same mnemonic marker); "&&" is a literal.
inline QString Mnemonic(const std::string& caption) { return Q(caption); }

TKey KeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
int KeyToQt(TKey key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

// Makes sure the QApplication exists.
void EnsureApp();
}  // namespace halvex::ui::detail
class QApplication;
namespace halvex::ui::detail {
QApplication* MakeApplication(int& argc, char** argv);

// Test hook: with HALVEX_TEST_OBSERVE naming a socket path, the program
// listens there and answers each connection with what it shows (its visible
// top-level windows, their captions, the focused control and the texts of
// their controls; password edits as "***"), then closes it. It reads only,
// and without the variable it does nothing. Road tests drive the real
// program through the X server and read it this way (utilities/testing/road.h).
void StartTestObservation();

class EventBridge;

struct ControlImpl {
    explicit ControlImpl(TControl* control) : control(control) {}
    ~ControlImpl();
    TControl* control;
    QPointer<QWidget> widget;   // outer widget: geometry, visibility
    QPointer<QWidget> client;   // where children and layouts go
    QPointer<QWidget> focus;    // takes the keyboard focus
    EventBridge* bridge = nullptr;
    bool visible = true;
    bool ownsWidget = true;
    // Fill widget/client/focus and hook the events.
    void Attach(QWidget* outer, QWidget* clientWidget = nullptr, QWidget* focusWidget = nullptr);
    void Watch(QWidget* w);
};

struct LayoutImpl {
    QPointer<QLayout> layout;
    QPointer<QWidget> host;
};

class ControlAccess {
public:
    static ControlImpl* Impl(const TControl* c) { return c ? c->impl_.get() : nullptr; }
};

// The control a widget belongs to (walks up), nullptr when none.
TControl* ControlOf(QObject* object);

// Key and mouse routing of one control.
class EventBridge : public QObject {
public:
    explicit EventBridge(ControlImpl* impl) : impl_(impl) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool Filter(QObject* watched, QEvent* event);
    ControlImpl* impl_;
    bool pressed = false;
    bool off = false;   // the control is going: no more events reach it
};

// Runs the key sequence of the system for one key press on `control`:
// short cuts, dialog keys, KeyDown (form first with key preview), KeyPress.
// Returns true when the key was consumed.
bool RouteKeyPress(TControl* control, QWidget* target, QEvent* event);
// Shows the control's (or a parent's) pop-up menu.
bool RoutePopup(TControl* control, TPoint screenPos);

// The Qt menu bar of a main menu, made on first use.
QMenuBar* MenuBarOf(TMainMenu* menu, QWidget* parent);
// Renders a widget (and its children) into a bitmap.
void GrabInto(QWidget* widget, TBitmap& bitmap);

// The platform's print and printer-setup dialogs on Printer().
bool ExecPrintDialog(TPrintDialog& dialog);
bool ExecPrinterSetupDialog();

// A dialog that needs a user, shown headless with no responder to answer it,
// would wait for ever: EInvalidOperation naming it instead.
void RefuseHeadless(const std::string& what);

// Shows an exception that a window handler let out (the application's
// HandleException); Qt's event delivery must never see it.
void ReportException(const std::exception& e) noexcept;

// Wraps a callback given to Qt so that exceptions stop at our side.
// It takes the signal's arguments that the callback takes: all, the first
// or none, as Qt itself allows.
template <class F, class... A>
void CallPrefix(F& f, A&&... args) {
    if constexpr (std::is_invocable_v<F&, A...>) {
        f(std::forward<A>(args)...);
    } else if constexpr (sizeof...(A) > 0) {
        auto first = [&](auto&& a, auto&&...) {
            if constexpr (std::is_invocable_v<F&, decltype(a)>) f(std::forward<decltype(a)>(a));
            else f();
        };
        first(std::forward<A>(args)...);
    } else {
        f();
    }
}

template <class F>
auto Guarded(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        try {
            CallPrefix(f, std::forward<decltype(args)>(args)...);
        } catch (const std::exception& e) {
            ReportException(e);
        }
    };
}

// Set while a rewritten key is delivered to the widget itself.
extern bool bypassKeys;

// The marked letter of a caption ("E&xit" -> 'x'); 0 when none.
char HotkeyOf(const std::string& caption);
// Opens the shown, enabled top entry of a main menu whose caption marks this
// letter (any case), as Alt+letter does in the menu's own window; the window
// comes to the front. False when none has it.
bool OpenMenuByHotkey(TMainMenu* menu, char letter);

// A form asked for the keyboard: the window system may not have said so yet
// when the form goes, and then it hands the keyboard on all the same.
void NoteActivationAsked(TForm* form);
// Brings a shown form to the front of the forms and asks for the keyboard
// for it, also where no window manager hands it on.
void ActivateForm(TForm* form);

}  // namespace halvex::ui::detail
