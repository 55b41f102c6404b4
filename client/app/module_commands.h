#pragma once
// The main window's menu entries and circulation toolbar buttons that
// belong to the module action lists: once program start has made the
// modules, each is bound to its action (caption, hint, short cut, enabled
// and visible follow it).

namespace halvex {

class THalvexMainForm;

// Entries whose module or action is missing stay as they are.
void BindModuleActions(THalvexMainForm& form);
// "Check &In..." (F4) on the circulation menu: the desk's Check In window.
void BindCheckInAction(THalvexMainForm& form);
void BindRenewAction(THalvexMainForm& form);

}  // namespace halvex
