#pragma once
// The program's closed-stack request windows where other modules open them:
// the item list's "Stack Request" and "View Item Stack Requests", the
// holdings view's "Unlisted Part" (see holdings_view_services.cpp), the
// circulation menu's "View Requests" and "Requests Access", View Record's
// stack requests of a title, and the stack-request messages' View Detail.
// The activity page's renew and cancel are in patron_activity_dialogs.cpp.

#include <string>

namespace halvex {

void InstallStackRequestWindows();
void RemoveStackRequestWindows();

// Whether the circulation menu's action opens a stack-request window on the
// current connection ("ASRViewRequestsAction" and "ASRScanAction" where
// stack requests are on).
bool OpensStackRequestWindow(const std::string& actionName);

}  // namespace halvex
