#pragma once
// Tarvik's start: the settings from the offline folder, the title, the
// main window and its login, then the message loop until the main window
// closes. A login cancelled at start ends the program without a window and
// without writing a file.

namespace halvex::tarvik {

// The process's exit code: 0, or 1 when the offline folder is refused.
int RunTarvik(int argc, char** argv);

}  // namespace halvex::tarvik
