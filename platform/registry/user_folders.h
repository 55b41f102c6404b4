#pragma once
// Where the settings store lives: the user's configuration folder. (The data
// folder, for the files the Windows program kept beside itself, is
// utilities/data_path.h's GetUserDataFolder.) Folder names end in '/'.

#include <string>

namespace halvex {

// $HALVEX_CONFIG_DIR when set; else $XDG_CONFIG_HOME (or ~/.config) followed by "halvex/".
std::string GetUserConfigFolder();

// The settings store: GetUserConfigFolder() followed by "settings.db".
std::string GetSettingsDatabasePath();

}  // namespace halvex
