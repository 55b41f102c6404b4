#pragma once
// "halvex --check-install": the program started as usual but with nobody at
// the screen, to show that an installed copy finds the files it ships with.
// Every window that would wait for an answer is answered with Cancel (OK for
// a message box) and reported; once the start is over it checks the language
// table and loads a character mapping the way record conversion does, prints
// one line per finding and ends. The exit status is 0 when the language table
// opened, the mapping converted a text and no message box was shown.
//
// The argument begins with "--", which the program's option scan takes as
// the end of its options, so it cannot be mistaken for one of them.

namespace halvex {

inline constexpr const char* kCheckInstallSwitch = "--check-install";

// True when the only argument after the program name is the switch.
bool IsInstallCheckRequested(int argc, char** argv);
// Runs the check; the result is the process's exit code.
int RunInstallCheck(int argc, char** argv);

}  // namespace halvex
