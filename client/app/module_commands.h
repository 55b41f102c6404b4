#pragma once
// The main window's menu entries that belong to the module action lists:
// once program start has made the modules, each entry is bound to its
// action (caption, hint, short cut, enabled and visible follow it).

namespace halvex {

class THalvexMainForm;

// Entries whose module or action is missing stay as they are.
void BindModuleActions(THalvexMainForm& form);

}  // namespace halvex
