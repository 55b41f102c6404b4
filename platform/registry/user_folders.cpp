/*
 * Works out where the settings database lives from environment variables, falling back on the
 * user's password entry and then /tmp for the home folder. Each step appends to a folder that
 * already ends in a slash. Nothing here creates a folder or checks that it exists.
 */
#include "platform/registry/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace halvex {

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The strings in entry point into buffer, so pw_dir is copied into the returned std::string
    // before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

// The XDG rules: a variable that is unset, empty or not an absolute path is ignored.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return WithSlash(value);
    return WithSlash(HomeFolder()) + fallbackUnderHome;
}

}  // namespace

std::string GetUserConfigFolder() {
    if (const char* dir = std::getenv("HALVEX_CONFIG_DIR"); dir && *dir) return WithSlash(dir);
    return XdgFolder("XDG_CONFIG_HOME", ".config/") + "halvex/";
}

std::string GetSettingsDatabasePath() { return GetUserConfigFolder() + "settings.db"; }

}  // namespace halvex
