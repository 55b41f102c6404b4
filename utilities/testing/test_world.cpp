#include "utilities/testing/test_world.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace halvex::test_support {

namespace {

std::string& Root()
{
    static std::string root;
    return root;
}

pid_t& Maker()
{
    static pid_t maker = -1;
    return maker;
}

void RemoveWorld()
{
    // A child that leaves through exit() (a death test) keeps its parent's world.
    if (::getpid() != Maker() || Root().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(Root(), ignored);
}

// Every variable whose name starts with one of `prefixes`.
std::vector<std::string> NamesStartingWith(const std::vector<std::string>& prefixes)
{
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        for (const std::string& prefix : prefixes)
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

void Folder(const std::string& path, mode_t mode)
{
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    ::chmod(path.c_str(), mode);
}

}  // namespace

std::string NoPrintServer()
{
    return EnterTestWorld() + "/no-print-server";
}

const std::string& EnterTestWorld()
{
    std::string& root = Root();
    if (!root.empty()) return root;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halvex-test-world-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        // No world, no test: whatever ran next could reach the user's printers.
        std::fprintf(stderr, "test world: cannot make a folder under %s: %s\n", pattern.c_str(), std::strerror(errno));
        std::exit(1);
    }
    root = name.data();
    Maker() = ::getpid();
    std::atexit(RemoveWorld);

    const std::string home = root + "/home";
    for (const char* folder : {"/.config", "/.local/share", "/.local/state", "/.cache"})
        Folder(home + folder, 0700);
    Folder(root + "/runtime", 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);

    // No printer: lp, lpstat and Qt's print support ask CUPS_SERVER, where
    // nothing listens. PRINTER and LPDEST would name the user's own queue.
    ::setenv("CUPS_SERVER", (root + "/no-print-server").c_str(), 1);
    for (const char* name : {"PRINTER", "LPDEST", "CUPS_USER", "CUPS_ENCRYPTION", "IPP_PORT"}) ::unsetenv(name);

    // One locale and time zone whatever the machine's.
    for (const std::string& name : NamesStartingWith({"LC_"})) ::unsetenv(name.c_str());
    ::unsetenv("LANGUAGE");
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();

    // The desktop's: its theme, scaling and fonts change what windows show,
    // an input method takes keys meant for a window, a desktop name picks
    // the user's mail program. The client's own settings folders.
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
          "QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER",
          "MAILER", "HALVEX_CONFIG_DIR", "HALVEX_DATA_DIR", "HALVEX_OFFLINE_DIR"})
        ::unsetenv(name);
    return root;
}

}  // namespace halvex::test_support
