/*
 * Drives the program's windows through the X server as a keyboard and a mouse would, and waits for
 * the effects. The builder calls of a key script only queue steps; Start hands them to a worker
 * thread with an X connection of its own, and Finish pumps events until the worker is done, then
 * reports its failures. A step injects input with XTest or looks at the windows by posting work to
 * the windows' thread. That thread must therefore keep handling events while a script runs, or the
 * steps time out. The free functions are the same kind of waits and queries for tests that act
 * from the windows' thread itself.
 */
#include "platform/ui/real_display.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>


#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt/ui_p.h"
#include "utilities/utf8.h"

// Xlib last: its macros (None, KeyPress, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace halvex::ui::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Each thread talks to the X server over its own connection; Qt keeps its own.
struct DisplayConnection {
    // Null when the server that DISPLAY names cannot be reached; users of a connection test this
    // before the first call on it.
    Display* display = nullptr;
    DisplayConnection() : display(XOpenDisplay(nullptr)) {}
    ~DisplayConnection() {
        if (display) XCloseDisplay(display);
    }
    // A copy would close the same connection a second time.
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
};

// Prefers the UTF-8 title and falls back to the older WM_NAME property; empty when the window has
// neither.
std::string WindowName(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length is counted in 32-bit units, so 1024 admits a title of up to 4096 bytes. The
    // returned count is in bytes for this 8-bit type.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!name.empty()) return name;
    }
    char* plain = nullptr;
    if (XFetchName(d, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

// The title of the top-level window that holds the input focus.
std::string FocusTitle(Display* d) {
    // The focus may sit on an inner window without a title, so the search climbs from it until a
    // named window is found.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // None and PointerRoot are special focus values, not windows that could be queried.
    while (focus != None && focus != PointerRoot) {
        std::string name = WindowName(d, focus);
        if (!name.empty()) return name;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, focus, &root, &parent, &children, &n)) break;
        if (children) XFree(children);
        // The parent is the root, so this was the top-level window; going on would read the title
        // of the root itself.
        if (parent == root) break;
        focus = parent;
    }
    return {};
}

// The titles of the mapped top-level windows, for a failed wait's message.
std::string ShownTitles(Display* d) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    std::string titles;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return titles;
    // These are the direct children of the root; under a window manager that reparents, they are
    // its frames.
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        const std::string name = WindowName(d, children[i]);
        // Builds a quoted list, for example "Main", "Open"; an untitled window shows up as a pair
        // of empty quotes.
        titles += (titles.empty() ? "\"" : ", \"") + name + "\"";
    }
    if (children) XFree(children);
    return titles.empty() ? "none" : titles;
}

// Names are matched exactly, in lower case, and stand for the left-hand key. NoSymbol tells Key to
// fail the script.
KeySym ModifierKeySym(const std::string& name) {
    if (name == "shift") return XK_Shift_L;
    if (name == "ctrl" || name == "control") return XK_Control_L;
    if (name == "alt") return XK_Alt_L;
    if (name == "super") return XK_Super_L;
    return NoSymbol;
}

// Empty parts are dropped, so doubled separators do no harm. It also means "ctrl++" yields just
// "ctrl": the plus key has to be written by its keysym name, as in "ctrl+plus".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Runs `action` on the windows' thread and waits for it; false when that thread
// did not get to it in time (it is blocked outside an event loop).
bool RunOnUiThread(const std::function<void()>& action, int timeoutMs) {
    // On the windows' thread itself a queued call could not run while the same thread waits for
    // it, so the action runs directly.
    if (QThread::currentThread() == qApp->thread()) {
        action();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Queued on the application object, the action runs when that thread next handles events, also
    // from within a modal loop.
    QMetaObject::invokeMethod(
        qApp,
        [action, done] {
            action();
            done->set_value();
        },
        Qt::QueuedConnection);
    return finished.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

// Null for a null control, for one without its Qt side, and after the widget was destroyed, since
// the tracking pointer then reads as null.
QWidget* WidgetOf(const TControl* control) {
    auto* impl = detail::ControlAccess::Impl(control);
    return impl ? impl->widget : nullptr;
}

}  // namespace

// Needs no QApplication, so it can decide beforehand whether to start one. `why` may be null and
// is written only when the answer is false.
bool RealDisplayAvailable(std::string* why) {
    auto say = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An unset variable passes: StartRealDisplayApplication sets it to xcb.
    if (platform && std::string(platform) != "xcb") return say("QT_QPA_PLATFORM is not xcb");
    if (!std::getenv("DISPLAY")) return say("DISPLAY is not set");
    DisplayConnection c;
    if (!c.display) return say("the X server does not answer");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(c.display, &event, &error, &major, &minor))
        return say("the X server has no XTest extension");
    return true;
}

void StartRealDisplayApplication() {
    static bool started = false;
    if (started) return;
    started = true;
    // Qt reads the platform name when the application object is constructed, so this has to come
    // before the first call of Application().
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The test fixtures point these at folders of their own once the
    // application runs. Adding a variable then moves the environment, and a
    // Qt thread reading it at its start read freed memory: they are made here,
    // before any thread, so that later changes only replace their values
    // (empty counts as unset).
    for (const char* name : {"HALVEX_CONFIG_DIR", "HALVEX_DATA_DIR"})
        if (!std::getenv(name)) setenv(name, "", 0);
    // Fixed locale, font and style keep number formats and text widths from following the settings
    // of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Application();
    QApplication::setFont(QFont("DejaVu Sans", 9));
    QApplication::setStyle("Fusion");
    Application().SetTitle("Halvex 16.1");
    SetModalResponder(nullptr);
}

// Call it on the windows' thread: it pumps that thread's events and runs the condition there
// between rounds. The condition is tested at least once, even with a timeout of 0, and before the
// clock, so one that comes true in the last round still counts.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition()) return true;
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(5);
    }
}

// Unlike WaitUntil, this goes through the application's own message and idle handling, so idle
// work runs too. Zero or less returns at once.
void PumpFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        Application().ProcessMessages();
        Application().Idle();
        QThread::msleep(5);
    }
}

// Returns false at once when Show left the form without a widget, otherwise when the window did
// not get ready in time.
bool ShowAndWait(TForm& form, int timeoutMs) {
    form.Show();
    QWidget* w = form.FormImpl() ? WidgetOf(&form) : nullptr;
    if (!w) return false;
    return WaitUntil(
        [&] {
            // Qt's view and the server's are both asked, because keys from XTest go where the
            // server has the focus, whatever Qt believes. The title is compared as a beginning, so
            // a focused title with something appended still matches.
            return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
                   w->isActiveWindow() && FocusedWindowTitle().rfind(w->windowTitle().toStdString(), 0) == 0;
        },
        timeoutMs);
}

std::string FocusedWindowTitle() {
    // Opened on the first call and kept for the life of the process. The script worker calls
    // FocusTitle with its own connection instead.
    static DisplayConnection c;
    return c.display ? FocusTitle(c.display) : std::string();
}

TControl* FocusedControl() {
    for (QObject* o = QApplication::focusWidget(); o; o = o->parent())
        if (TControl* c = detail::ControlOf(o)) return c;
    return nullptr;
}

// Empty both when nothing has the focus and when the focused control has no name.
std::string FocusedControlName() {
    TControl* c = FocusedControl();
    return c ? c->GetName() : std::string();
}

bool PopupMenuOpen() { return QApplication::activePopupWidget() != nullptr; }

std::string ActiveMenuItemCaption() {
    // The cast gives null for a popup that is not a menu, such as a combo box's list, and the
    // result is then empty.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* active = menu ? menu->activeAction() : nullptr;
    if (!active) return {};
    // The text carries the short cut after a tab.
    const std::string text = active->text().toStdString();
    // "Open\tCtrl+O" gives "Open". Without a tab, find returns npos and substr keeps the whole
    // text; mnemonic markers stay in.
    return text.substr(0, text.find('\t'));
}

// ---- the key player

struct TKeyScript::Impl {
    using Step = std::function<bool(Impl&)>;  // false ends the script
    // Each step carries the words that name it in failure messages. The worker walks this list
    // without a lock, so all steps must be added before Start.
    std::vector<std::pair<std::string, Step>> steps;
    std::thread worker;
    // Set as the worker's last act on each way out of Run; Finish and the destructor poll it
    // before they join.
    std::atomic<bool> done{false};
    // A request to stop, seen between steps and inside Sleep, which then makes the running step
    // return false.
    std::atomic<bool> abort{false};
    bool started = false;
    std::mutex mutex;
    // Guarded by the mutex, as both the worker and Finish add to it.
    std::vector<std::string> failures;
    // The worker's connection, set only while Run is going through the steps.
    Display* display = nullptr;
    KeyCode scratch = 0;  // a free key code for characters the keyboard map lacks

    // Records and prints the failure and frees the windows' thread, but does not stop the script
    // itself: the calling step must still return false. It may be called from either thread.
    void Fail(const std::string& what) {
        {
            // The inner block releases the lock before the printing and posting.
            std::lock_guard lock(mutex);
            failures.push_back(what);
        }
        std::fprintf(stderr, "key script: %s\n", what.c_str());
        // A modal window the script would have closed must not hang the test,
        // nor a program's message loop that it would have ended.
        QMetaObject::invokeMethod(qApp, [] {
            // Runs queued on the windows' thread, where forms may be touched.
            for (TForm* form : Screen().GetForms())
                if (form->IsModal()) form->SetModalResult(mrCancel);
            Application().Terminate();
        }, Qt::QueuedConnection);
    }

    // Sleeps in slices of 5 ms so that a stop request is noticed soon. False means stop, and
    // callers pass it on.
    bool Sleep(int ms) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            if (abort) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The windows' thread has seen everything sent so far.
    bool Settle() {
        // XSync returns once the server has handled the requests sent so far; the short sleep then
        // gives the resulting events time to reach Qt's connection.
        XSync(display, False);
        if (!Sleep(15)) return false;
        // Two round trips: the first lets Qt read the X queue, the second runs
        // after the events it queued in turn.
        for (int i = 0; i < 2; ++i)
            if (!RunOnUiThread([] { QCoreApplication::sendPostedEvents(); }, 10000)) {
                Fail("the windows' thread did not answer (is it pumping events?)");
                return false;
            }
        return true;
    }

    // The request may stay in Xlib's buffer, so callers flush or sync afterwards.
    void Fake(KeyCode code, bool press) { XTestFakeKeyEvent(display, code, press ? True : False, 0); }

    // Moves the pointer to a point of a control; with `click`, presses and
    // releases the left button there.
    bool Pointer(TControl* control, int x, int y, bool click) {
        // A negative coordinate stands for the middle of the control on that axis: with a width of
        // 80, x = -1 becomes 40. The position is worked out when the step runs, so a window that
        // has moved since the script was written is still hit.
        TPoint at{};
        if (!RunOnUiThread(
                [&] {
                    at = control->ClientToScreen(
                        TPoint{x < 0 ? control->GetWidth() / 2 : x, y < 0 ? control->GetHeight() / 2 : y});
                },
                10000)) {
            Fail("the windows' thread did not answer where " + control->GetName() + " is");
            return false;
        }
        // Screen -1 means the one the pointer is on.
        XTestFakeMotionEvent(display, -1, at.X, at.Y, 0);
        if (click) {
            XTestFakeButtonEvent(display, 1, True, 0);
            XTestFakeButtonEvent(display, 1, False, 0);
        }
        XFlush(display);
        return Settle();
    }

    // Presses the left button on a point of one control, moves the pointer
    // in steps to a point of another and lets the button go there: a drag
    // as a hand makes it.
    bool Drag(TControl* from, int fx, int fy, TControl* to, int tx, int ty) {
        TPoint start{}, end{};
        const auto point = [](TControl* control, int x, int y) {
            return control->ClientToScreen(
                TPoint{x < 0 ? control->GetWidth() / 2 : x, y < 0 ? control->GetHeight() / 2 : y});
        };
        if (!RunOnUiThread([&] { start = point(from, fx, fy); end = point(to, tx, ty); }, 10000)) {
            Fail("the windows' thread did not answer where " + from->GetName() + " and " + to->GetName() + " are");
            return false;
        }
        // Moving, pressing and each stretch of the way are settled separately, so the source
        // control has handled the press before the pointer leaves it.
        XTestFakeMotionEvent(display, -1, start.X, start.Y, 0);
        XFlush(display);
        if (!Settle()) return false;
        XTestFakeButtonEvent(display, 1, True, 0);
        XFlush(display);
        if (!Settle()) return false;
        constexpr int kSteps = 12;
        // Several moves let the widget see a movement grow, as its drag detection expects.
        // Multiplying before dividing keeps the end exact: from 100 to 160, step 1 goes to 105 and
        // step 12 to 160.
        for (int i = 1; i <= kSteps; ++i) {
            XTestFakeMotionEvent(display, -1, start.X + (end.X - start.X) * i / kSteps,
                                 start.Y + (end.Y - start.Y) * i / kSteps, 0);
            XFlush(display);
            if (!Settle()) return false;
        }
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        return Settle();
    }

    // Modifiers go down in the given order and come up in reverse around the key, so ctrl+shift+S
    // releases shift before ctrl.
    bool PressChord(const std::vector<KeySym>& modifiers, KeyCode code) {
        std::vector<KeyCode> mods;
        for (KeySym m : modifiers) mods.push_back(XKeysymToKeycode(display, m));
        for (KeyCode m : mods) Fake(m, true);
        Fake(code, true);
        Fake(code, false);
        for (auto it = mods.rbegin(); it != mods.rend(); ++it) Fake(*it, false);
        XFlush(display);
        return Settle();
    }

    // The last part is the key and those before it are modifiers: "ctrl+shift+F4" holds two and
    // presses F4. An empty chord counts as done.
    bool Key(const std::string& chord) {
        std::vector<std::string> parts = Split(chord, '+');
        if (parts.empty()) return true;
        std::vector<KeySym> modifiers;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            KeySym m = ModifierKeySym(parts[i]);
            if (m == NoSymbol) {
                Fail("unknown modifier \"" + parts[i] + "\" in \"" + chord + "\"");
                return false;
            }
            modifiers.push_back(m);
        }
        // Keys go by their X keysym names, in which case matters: "Return", "Delete", "a".
        KeySym sym = XStringToKeysym(parts.back().c_str());
        if (sym == NoSymbol) {
            Fail("unknown key \"" + parts.back() + "\"");
            return false;
        }
        return PressKeySym(sym, std::move(modifiers));
    }

    // The key for a keysym, shifted where the map has it on the shifted level
    // (upper-case letters, "!"), or a free key code bound to it for the press.
    bool PressKeySym(KeySym sym, std::vector<KeySym> modifiers) {
        // Zero means that no key of the current map carries this keysym.
        KeyCode code = XKeysymToKeycode(display, sym);
        if (!code) return TypeKeySym(sym, std::move(modifiers));
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(display, code, 1, &per);
        const KeySym unshifted = (syms && per > 0) ? syms[0] : NoSymbol;
        if (syms) XFree(syms);
        // "A" lies on the key whose first entry is "a"; the two differ, so shift is added. For "a"
        // they are equal and it is not.
        if (unshifted != sym) modifiers.push_back(XK_Shift_L);
        return PressChord(modifiers, code);
    }

    // Binds a keysym the map lacks to a free key code for one press.
    bool TypeKeySym(KeySym sym, std::vector<KeySym> modifiers) {
        // The search is made once per script; later characters reuse the same key code.
        if (!scratch) {
            int minCode = 0, maxCode = 0, per = 0;
            XDisplayKeycodes(display, &minCode, &maxCode);
            KeySym* map = XGetKeyboardMapping(display, minCode, maxCode - minCode + 1, &per);
            // Goes down from the highest code and takes the first with no keysym in any column.
            // The map is flat, with `per` entries for each code: with minCode 8 and per 7, code 10
            // has entries 14 to 20.
            for (int c = maxCode; c >= minCode && !scratch; --c) {
                bool empty = true;
                for (int i = 0; i < per; ++i)
                    if (map[(c - minCode) * per + i] != NoSymbol) empty = false;
                if (empty) scratch = static_cast<KeyCode>(c);
            }
            if (map) XFree(map);
            if (!scratch) {
                Fail("no free key code to type a character the keyboard lacks");
                return false;
            }
        }
        // The same keysym on both levels gives the same character with or without shift.
        KeySym pair[2] = {sym, sym};
        XChangeKeyboardMapping(display, scratch, 2, pair, 1);
        XSync(display, False);
        if (!Sleep(60)) return false;  // let clients read the mapping change
        bool ok = PressChord(modifiers, scratch);
        // Unbinds the code again. The sleep afterwards lets clients take in this change before the
        // next character binds the code anew.
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display, scratch, 2, none, 1);
        XSync(display, False);
        return ok && Sleep(30);
    }

    bool TypeText(const std::string& text) {
        for (char32_t cp : UTF8ToUTF32(text)) {
            // Characters above Latin-1 use X's Unicode keysyms, which are the code point plus
            // 0x01000000: U+20AC becomes 0x010020AC.
            KeySym sym;
            if (cp == '\n') sym = XK_Return;
            else if (cp == '\t') sym = XK_Tab;
            else if (cp == ' ') sym = XK_space;
            else if (cp < 0x100) sym = static_cast<KeySym>(cp);  // Latin-1 keysyms are their code points
            else sym = static_cast<KeySym>(0x01000000 + cp);
            if (!PressKeySym(sym, {})) return false;
        }
        return true;
    }

    // The worker's body. The first step that returns false ends the script, and later steps are
    // not tried.
    void Run() {
        DisplayConnection c;
        display = c.display;
        if (!display) {
            Fail("the key player cannot open the display");
            done = true;
            return;
        }
        for (auto& [what, step] : steps) {
            if (abort) {
                Fail("script stopped before: " + what);
                break;
            }
            if (!step(*this)) {
                {
                    // A step can return false without a message, for instance when Sleep was
                    // stopped; this makes sure the script does not end early with an empty failure
                    // list.
                    std::lock_guard lock(mutex);
                    if (failures.empty()) failures.push_back("step failed: " + what);
                }
                break;
            }
        }
        display = nullptr;
        done = true;
    }
};

TKeyScript::TKeyScript() : impl_(std::make_unique<Impl>()) {}

TKeyScript::~TKeyScript() {
    // Not joinable when the script was never started or Finish has already joined it; nothing is
    // left to wait for then.
    if (impl_->worker.joinable()) {
        impl_->abort = true;
        // The worker may be waiting on the windows' thread: keep pumping.
        WaitUntil([this] { return impl_->done.load(); }, 30000);
        impl_->worker.join();
    }
}

// Asks the X server rather than Qt, and `title` need only be the beginning of the focused title.
// Once it matches, the windows' thread is settled, so that keys of the next step find it ready.
TKeyScript& TKeyScript::WaitForWindow(const std::string& title, int timeoutMs) {
    impl_->steps.emplace_back("the window \"" + title + "\" to have the focus", [title, timeoutMs](Impl& s) {
        auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string seen;
        while (Clock::now() < until) {
            seen = FocusTitle(s.display);
            if (seen.rfind(title, 0) == 0) return s.Settle();
            if (!s.Sleep(20)) return false;
        }
        s.Fail("waited " + std::to_string(timeoutMs) + " ms for the window \"" + title +
               "\" to have the focus; it is \"" + seen + "\"; shown: " + ShownTitles(s.display));
        return false;
    });
    return *this;
}

// Chords are separated by spaces and pressed one after the other, each settled before the next:
// "ctrl+a Delete" is two.
TKeyScript& TKeyScript::Keys(const std::string& keys) {
    impl_->steps.emplace_back("keys " + keys, [keys](Impl& s) {
        for (const std::string& chord : Split(keys, ' '))
            if (!s.Key(chord)) return false;
        return true;
    });
    return *this;
}

// The function runs on the windows' thread when the script reaches this step, not when it is
// added, so the keys can depend on what is shown by then. An empty answer is a failure, unlike an
// empty string given to the other overload.
TKeyScript& TKeyScript::Keys(const std::string& what, std::function<std::string()> keys) {
    impl_->steps.emplace_back("keys for " + what, [what, keys](Impl& s) {
        std::string chords;
        if (!RunOnUiThread([&] { chords = keys(); }, 10000)) {
            s.Fail("the windows' thread did not give the keys for " + what);
            return false;
        }
        if (chords.empty()) {
            s.Fail("no keys for " + what);
            return false;
        }
        for (const std::string& chord : Split(chords, ' '))
            if (!s.Key(chord)) return false;
        return true;
    });
    return *this;
}

// Takes the text literally, character by character: a space or a plus sign is typed here, where
// Keys would read it as a separator.
TKeyScript& TKeyScript::Type(const std::string& text) {
    impl_->steps.emplace_back("typing \"" + text + "\"", [text](Impl& s) { return s.TypeText(text); });
    return *this;
}

// The name must match exactly. The focus is asked for again about every 20 ms, since it may still
// be moving after the previous step.
TKeyScript& TKeyScript::ExpectFocus(const std::string& controlName, int timeoutMs) {
    impl_->steps.emplace_back("the focus in " + controlName, [controlName, timeoutMs](Impl& s) {
        auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string seen;
        while (Clock::now() < until) {
            // Leaving the loop when the thread does not answer leads to the same failure message
            // as running out of time.
            if (!RunOnUiThread([&] { seen = FocusedControlName(); }, 10000)) break;
            if (seen == controlName) return true;
            if (!s.Sleep(20)) return false;
        }
        s.Fail("expected the focus in \"" + controlName + "\", it is in \"" + seen + "\" (window \"" +
               FocusTitle(s.display) + "\")");
        return false;
    });
    return *this;
}

// The condition runs on the windows' thread, so it may read controls directly. The clock is
// checked first: with a timeout of 0 the step fails without testing it, unlike WaitUntil.
TKeyScript& TKeyScript::WaitFor(const std::string& what, std::function<bool()> condition, int timeoutMs) {
    impl_->steps.emplace_back(what, [what, condition, timeoutMs](Impl& s) {
        auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < until) {
            bool held = false;
            if (!RunOnUiThread([&] { held = condition(); }, 10000)) break;
            if (held) return true;
            if (!s.Sleep(20)) return false;
        }
        s.Fail("waited " + std::to_string(timeoutMs) + " ms for: " + what + " (the focus is in the window \"" +
               FocusTitle(s.display) + "\")");
        return false;
    });
    return *this;
}

TKeyScript& TKeyScript::MoveMouse(TControl* control, int x, int y) {
    // The name is read now but the pointer is used when the step runs, so the control must exist
    // already and live until then.
    impl_->steps.emplace_back("the pointer on " + control->GetName(),
                              [=](Impl& s) { return s.Pointer(control, x, y, false); });
    return *this;
}

TKeyScript& TKeyScript::Click(TControl* control, int x, int y) {
    impl_->steps.emplace_back("a click on " + control->GetName(),
                              [=](Impl& s) { return s.Pointer(control, x, y, true); });
    return *this;
}

TKeyScript& TKeyScript::Drag(TControl* from, TControl* to, int fromX, int fromY, int toX, int toY) {
    impl_->steps.emplace_back("a drag from " + from->GetName() + " to " + to->GetName(),
                              [=](Impl& s) { return s.Drag(from, fromX, fromY, to, toX, toY); });
    return *this;
}

// The step ends only after the action has returned, so later steps see its effects. It gets 30
// seconds, where the script's own queries get 10.
TKeyScript& TKeyScript::Do(std::function<void()> action) {
    impl_->steps.emplace_back("an action on the windows' thread", [action](Impl& s) {
        if (RunOnUiThread(action, 30000)) return true;
        s.Fail("the windows' thread did not run an action");
        return false;
    });
    return *this;
}

TKeyScript& TKeyScript::Pause(int milliseconds) {
    impl_->steps.emplace_back("a pause", [milliseconds](Impl& s) { return s.Sleep(milliseconds); });
    return *this;
}

// Later calls do nothing: a script runs once.
void TKeyScript::Start() {
    if (impl_->started) return;
    impl_->started = true;
    impl_->worker = std::thread([this] { impl_->Run(); });
}

bool TKeyScript::Done() const { return impl_->done; }

// Call it on the windows' thread, as the waiting is what pumps the events the worker depends on.
// It starts the script if nobody has, and returns true only when no failure was recorded.
bool TKeyScript::Finish(int timeoutMs) {
    if (!impl_->started) Start();
    if (!WaitUntil([this] { return impl_->done.load(); }, timeoutMs)) {
        // After the time limit the worker is asked to stop, and Fail cancels modal forms that
        // could be holding it up. Pumping goes on for up to 30 seconds so that a step waiting for
        // this thread can end before the join.
        impl_->abort = true;
        impl_->Fail("the key script did not end within " + std::to_string(timeoutMs) + " ms");
        WaitUntil([this] { return impl_->done.load(); }, 30000);
    }
    if (impl_->worker.joinable()) impl_->worker.join();
    // Let the last keys' effects land before the test reads the windows.
    WaitUntil([] { return false; }, 50);
    std::lock_guard lock(impl_->mutex);
    for (const std::string& f : impl_->failures) ADD_FAILURE() << f;
    return impl_->failures.empty();
}

}  // namespace halvex::ui::testing
