#pragma once
// Closing every window at once: before a connection is refreshed, and for the
// main window's close-all commands.

namespace halvex {

class TWindowManager {
public:
    TWindowManager() = delete;
    // Asks every open window but the main window to close, in screen order;
    // each window's own close rules apply (one may refuse and stay).
    static void CloseAllWindows();
    // Frees at once every open window whose class is exactly TMsgDispForm
    // (not a subclass), other than the main window.
    static void CloseAllMessageWindows();
};

}  // namespace halvex
