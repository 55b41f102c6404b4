#pragma once
// The program's entry sequence: the leak report switch, the title, the
// splash screen, the help file, the 34 objects that live for the whole run
// in their fixed order, then the window message loop until the main window
// closes.

#include <functional>
#include <string>

namespace halvex {

namespace ui { class TComponent; }

inline constexpr const char* kApplicationTitle = "Halvex 16.1";
inline constexpr const char* kHelpFile = "Help\\HALVEX.HLP";

// What a caller (a test) may watch or change of a run.
struct TStartHooks {
    // The platform's default: a main window is shown. Without one the run
    // ends right after the title is set.
    bool ShowMainForm = true;
    // Each object as it is made: the splash screen, then the 34 in order.
    std::function<void(ui::TComponent* object)> OnCreated;
    // After the splash was freed, just before the message loop runs.
    std::function<void()> OnBeforeRun;
};

// True only when the first argument after the program name is exactly "-M".
bool IsLeakCheckRequested(int argc, char** argv);
// What "-M" says on standard error: in a sanitizer build LeakSanitizer
// already reports leaks at exit; elsewhere no checker is available.
std::string LeakCheckMessage(bool sanitizerBuild);
// Whether this build has LeakSanitizer.
bool IsSanitizerBuild();

// Runs the program; the result is the process's exit code.
int RunProgram(int argc, char** argv, const TStartHooks& hooks = {});

}  // namespace halvex
