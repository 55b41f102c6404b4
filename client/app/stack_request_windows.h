#pragma once
// The program's closed-stack request windows where other modules open them:
// the item list's "Stack Request" and the holdings view's "Unlisted Part" (see
// holdings_view_services.cpp). The activity page's renew and cancel are in
// patron_activity_dialogs.cpp.

namespace halvex {

void InstallStackRequestWindows();
void RemoveStackRequestWindows();

}  // namespace halvex
