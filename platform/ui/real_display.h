#pragma once
// Keyboard tests on a real X display. A window that passes its headless tests
// can still lose its focus when the window system really maps it; only real
// key events on a real display show that. The test runs under Xvfb
// (halvex_xvfb_test in cmake/Halvex.cmake sets QT_QPA_PLATFORM=xcb), shows its
// window for real and plays a key script from a second thread through the X
// server (XTest), so modal loops run exactly as they do for a user.
//
//   TEST(LoginKeyboard, LogsIn) {
//       HALVEX_REQUIRE_REAL_DISPLAY();
//       TKeyScript script;
//       script.WaitForWindow("Connect to Server").Keys("Return")
//             .WaitForWindow("Halvex Access").ExpectFocus("UserIDEdit")
//             .Type("alice").Keys("Tab").Type("secret").Keys("Return");
//       script.Start();
//       ... code that shows the windows (modal or not) ...
//       script.Finish();   // pumps events until the script ends; reports failures
//   }
//
// Key names are X key names with "+"-joined modifiers, several separated by
// blanks: "Tab", "shift+Tab", "Return", "Escape", "ctrl+End", "alt+Down",
// "Next" (Page Down), "Prior" (Page Up), "F2", "space", "a".

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace halvex::ui {
class TControl;
class TForm;
}  // namespace halvex::ui

namespace halvex::ui::testing {

// A real X display with the XTest extension is there (and Qt uses it).
// `why` says what is missing when it is not.
bool RealDisplayAvailable(std::string* why = nullptr);

// Starts the application on the real display (once per process), with the
// harness font and locale; the scripted responder is not installed, so modal
// forms run their own loops.
void StartRealDisplayApplication();

// The waits below are caps, never delays: each returns as soon as its
// condition holds. They are generous because a server round trip on a small
// machine running the whole suite can take many seconds.
constexpr int kRealDisplayWaitMs = 30000;
constexpr int kRealDisplayFocusWaitMs = 15000;

// Shows a form for real and waits until the window system has mapped and
// activated it.
bool ShowAndWait(TForm& form, int timeoutMs = kRealDisplayWaitMs);

// Pumps events until `condition` holds or the time is up; answers whether it
// held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kRealDisplayWaitMs);

// Pumps events for a while: a screenshot gives a freshly mapped window time
// for its first paint, which no event announces.
void PumpFor(int milliseconds);

// What the window system says: the title of the window with the input focus
// (read from the X server, not from Qt).
std::string FocusedWindowTitle();
// The control of ours that has the keyboard focus, and its name ("" when none).
TControl* FocusedControl();
std::string FocusedControlName();
// A pop-up menu is open: it gets the keys from now on.
bool PopupMenuOpen();
// The caption of the highlighted entry of the open menu ("" when none).
std::string ActiveMenuItemCaption();

// A key script played from its own thread while the test's thread runs the
// windows. Each step waits for the one before; a step that fails records the
// failure and ends the script, so a test never hangs.
class TKeyScript {
public:
    TKeyScript();
    ~TKeyScript();
    TKeyScript(const TKeyScript&) = delete;
    TKeyScript& operator=(const TKeyScript&) = delete;

    // Waits until the window with the input focus has a title starting with
    // `title`.
    TKeyScript& WaitForWindow(const std::string& title, int timeoutMs = kRealDisplayWaitMs);
    // Real key presses and releases, one name after another.
    TKeyScript& Keys(const std::string& keys);
    // Keys worked out on the windows' thread when the step is reached (from
    // what the windows are by then, such as a menu's entries).
    TKeyScript& Keys(const std::string& what, std::function<std::string()> keys);
    // Types text key by key (characters of the X keyboard map).
    TKeyScript& Type(const std::string& text);
    // Checks, on the windows' thread, that the focused control has this name.
    TKeyScript& ExpectFocus(const std::string& controlName, int timeoutMs = kRealDisplayFocusWaitMs);
    // Waits until `condition` (run on the windows' thread) holds.
    TKeyScript& WaitFor(const std::string& what, std::function<bool()> condition, int timeoutMs = kRealDisplayWaitMs);
    // Moves the pointer to a point of the control, in its client
    // coordinates (its centre for -1), through the X server.
    TKeyScript& MoveMouse(TControl* control, int x = -1, int y = -1);
    // A left-button click there.
    TKeyScript& Click(TControl* control, int x = -1, int y = -1);
    // The left button pressed on a point of `from`, the pointer moved in
    // steps to a point of `to` and the button let go there (centres for -1).
    TKeyScript& Drag(TControl* from, TControl* to, int fromX = -1, int fromY = -1, int toX = -1, int toY = -1);
    // Runs `action` on the windows' thread (reading a value, taking a
    // screenshot).
    TKeyScript& Do(std::function<void()> action);
    // Lets the windows settle for a moment (for example before a screenshot).
    TKeyScript& Pause(int milliseconds);

    void Start();
    // Pumps events until the script has ended, then reports its failures to
    // the running test. Answers whether every step passed.
    bool Finish(int timeoutMs = 60000);
    bool Done() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace halvex::ui::testing

// Skips the test (exit code 77 for a whole binary) when there is no real
// display, saying why.
#define HALVEX_REQUIRE_REAL_DISPLAY()                                                  \
    do {                                                                               \
        std::string halvex_why_;                                                       \
        if (!::halvex::ui::testing::RealDisplayAvailable(&halvex_why_))                \
            GTEST_SKIP() << "no real display: " << halvex_why_;                        \
        ::halvex::ui::testing::StartRealDisplayApplication();                          \
    } while (0)
