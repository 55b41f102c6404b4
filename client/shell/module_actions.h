#pragma once
// What the modules' action lists share: making an action from a row of
// texts, and the legacy texts they take captions from.

#include <functional>
#include <string>

#include "client/shell/window_registry.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
}  // namespace ui

// An action of the list named, captioned and hinted; execute runs its
// handler (none: the action does nothing).
ui::TAction* AddModuleAction(ui::TActionList* list, const std::string& name, const std::string& caption,
                             const std::string& hint = {}, std::function<void()> execute = nullptr);

// The legacy message of the unit, or defaultText when the tables have none.
std::string LegacyText(const std::string& unit, const std::string& key, const std::string& defaultText);

// The connection handler's current connection (nullptr without one).
TConnection* CurrentModuleConnection();

// The no-connection error of the OPAC commands ("You must open a connection
// first").
void ShowNoConnection();

}  // namespace halvex
