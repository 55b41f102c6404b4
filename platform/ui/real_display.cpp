#include "platform/ui/real_display.h"

// Placeholder until the XTest player lands: every real-display test skips.
namespace halvex::ui::testing {

struct TKeyScript::Impl {};

bool RealDisplayAvailable(std::string* why) {
    if (why) *why = "the key player is not built yet";
    return false;
}
void StartRealDisplayApplication() {}
bool ShowAndWait(TForm&, int) { return false; }
bool WaitUntil(const std::function<bool()>& condition, int) { return condition(); }
std::string FocusedWindowTitle() { return {}; }
TControl* FocusedControl() { return nullptr; }
std::string FocusedControlName() { return {}; }

TKeyScript::TKeyScript() : impl_(std::make_unique<Impl>()) {}
TKeyScript::~TKeyScript() = default;
TKeyScript& TKeyScript::WaitForWindow(const std::string&, int) { return *this; }
TKeyScript& TKeyScript::Keys(const std::string&) { return *this; }
TKeyScript& TKeyScript::Type(const std::string&) { return *this; }
TKeyScript& TKeyScript::ExpectFocus(const std::string&, int) { return *this; }
TKeyScript& TKeyScript::WaitFor(const std::string&, std::function<bool()>, int) { return *this; }
TKeyScript& TKeyScript::Do(std::function<void()>) { return *this; }
TKeyScript& TKeyScript::Pause(int) { return *this; }
void TKeyScript::Start() {}
bool TKeyScript::Finish(int) { return true; }
bool TKeyScript::Done() const { return true; }

}  // namespace halvex::ui::testing
