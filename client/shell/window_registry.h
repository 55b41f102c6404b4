#pragma once
// The windows the module commands open, found by class name. A module's
// window registers a factory when its library is linked in; a command whose
// window is not registered says "This command is not available.". The
// registry runs the opening patterns of the commands:
//   N  a new window owned by the application, shown;
//   M  the same, owned by the main window;
//   F  an open window of the class comes to the front, else N;
//   S  an open window of the class is left alone, else N;
//   R  an open window of the class is closed first, then N.
// The factory gets what the command hands over (mode, caption, marks,
// connection) and makes the window; the registry shows it.

#include <functional>
#include <string>
#include <vector>

namespace halvex {

namespace ui {
class TComponent;
class TForm;
}  // namespace ui
class TConnection;

inline constexpr const char* kWindowNotAvailable = "This command is not available.";

// Request window modes: 0 add, 1 view, 2 update, 3 delete, 4 renew, 6 cancel.
enum : int { wmNone = -1, wmAdd = 0, wmView = 1, wmUpdate = 2, wmDelete = 3, wmRenew = 4, wmCancel = 6 };

struct TWindowRequest {
    std::string ClassName;
    char Pattern = 'N';
    int Mode = wmNone;
    // Set on the window after the factory made it, when not empty.
    std::string Caption;
    // Named switches of the window ("copy", "supplemental", "issue",
    // "freight").
    std::vector<std::string> Marks;
    // Kind of object for windows that show several (-1 none).
    int Kind = -1;
    TConnection* Connection = nullptr;
    // Shown modally and released afterwards.
    bool Modal = false;

    bool HasMark(const std::string& mark) const;
};

using TWindowFactory = std::function<ui::TForm*(ui::TComponent* owner, const TWindowRequest& request)>;

// nullptr removes the class's factory.
void RegisterWindowFactory(const std::string& className, TWindowFactory factory);
bool IsWindowRegistered(const std::string& className);

// Runs the request's pattern. The window opened, or the open one the
// pattern kept (F, S); nullptr when the class is not registered (the user
// was told) or the factory made none.
ui::TForm* OpenModuleWindow(const TWindowRequest& request);

// The first open window of that class; nullptr when none.
ui::TForm* FindOpenWindow(const std::string& className);

}  // namespace halvex
