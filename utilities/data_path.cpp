#include "utilities/data_path.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace halvex {

namespace fs = std::filesystem;

namespace {

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::vector<std::string> SplitComponents(std::string_view relative) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string FindShippedDataFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        // A development checkout: the repository root holds data/catalog.
        if (IsDirectory(dir / "data" / "catalog") && fs::exists(dir / "CMakeLists.txt", ec))
            return (dir / "data").string();
        // An installed program: <prefix>/bin beside <prefix>/share/halvex.
        if (IsDirectory(dir / "share" / "halvex")) return (dir / "share" / "halvex").string();
        if (dir == dir.root_path()) break;
    }
    return {};
}

}  // namespace

std::string GetUserDataFolder() {
    std::string dir = EnvValue("HALVEX_DATA_DIR");
    if (!dir.empty()) return dir;
    dir = EnvValue("XDG_DATA_HOME");
    if (!dir.empty()) return (fs::path(dir) / "halvex").string();
    std::string home = EnvValue("HOME");
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "halvex").string();
}

std::string GetShippedDataFolder() {
    static const std::string folder = FindShippedDataFolder();
    return folder;
}

std::vector<std::string> GetDataFolders() {
    std::vector<std::string> folders;
    std::string user = GetUserDataFolder();
    if (!user.empty()) folders.push_back(user);
    std::string shipped = GetShippedDataFolder();
    if (!shipped.empty() && shipped != user) folders.push_back(shipped);
    return folders;
}

bool IsSafeRelativePath(std::string_view relative) {
    if (relative.empty()) return false;
    if (relative.find('\0') != std::string_view::npos) return false;
    if (relative.front() == '/' || relative.front() == '\\') return false;
    // "C:..." names a drive, whatever follows.
    if (relative.size() >= 2 && relative[1] == ':') return false;
    std::vector<std::string> parts = SplitComponents(relative);
    if (parts.empty()) return false;
    for (const std::string& part : parts)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ResolveCaseInsensitive(const std::string& base, std::string_view relative) {
    if (base.empty() || !IsSafeRelativePath(relative)) return std::nullopt;
    fs::path current(base);
    if (!IsDirectory(current)) return std::nullopt;
    std::vector<std::string> parts = SplitComponents(relative);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        std::error_code ec;
        fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
        } else {
            // Several names can fold to the same one; take the first in
            // sorted order so the choice does not depend on the directory.
            std::vector<std::string> matches;
            for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (EqualsIgnoreCase(name, part)) matches.push_back(std::move(name));
            }
            if (matches.empty()) return std::nullopt;
            std::sort(matches.begin(), matches.end());
            current /= matches.front();
        }
        if (i + 1 < parts.size() && !IsDirectory(current)) return std::nullopt;
    }
    return current.string();
}

std::optional<std::string> ResolveDataPath(std::string_view relative) {
    for (const std::string& folder : GetDataFolders())
        if (auto found = ResolveCaseInsensitive(folder, relative)) return found;
    return std::nullopt;
}

std::string DescribeDataPath(std::string_view relative) {
    std::vector<std::string> folders = GetDataFolders();
    fs::path p = folders.empty() ? fs::path() : fs::path(folders.front());
    for (const std::string& part : SplitComponents(relative)) p /= part;
    return p.string();
}

}  // namespace halvex
