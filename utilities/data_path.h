#pragma once
// The data folder: files the program keeps beside itself (mapping files,
// templates, label files). The system names them with Windows-style relative
// paths ("catalog\mappings\ansel.map") whose case does not always match the
// files on disk, so every component is matched without regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// $HALVEX_DATA_DIR when set, else $XDG_DATA_HOME/halvex, else
// ~/.local/share/halvex. The folder need not exist.
std::string GetUserDataFolder();

// The data/ folder shipped with the program: <prefix>/share/halvex of an
// installed program, or the repository's data/ folder above a build tree.
// Empty when there is none.
std::string GetShippedDataFolder();

// The folders searched, in order: the user's, then the shipped one.
std::vector<std::string> GetDataFolders();

// True when relative names a place below a folder: not empty, not absolute
// (no leading separator, no drive letter), no ".." component, no NUL byte.
// Both "\" and "/" separate components.
bool IsSafeRelativePath(std::string_view relative);

// The existing file or folder below base that relative names, each component
// matched without regard to ASCII case (an exact match wins). nullopt when it
// does not exist or the path is not safe.
std::optional<std::string> ResolveCaseInsensitive(const std::string& base, std::string_view relative);

// ResolveCaseInsensitive in each data folder in turn.
std::optional<std::string> ResolveDataPath(std::string_view relative);

// Where relative would lie in the first data folder, for messages about a
// missing file ("catalog\mappings\x.map" -> "<folder>/catalog/mappings/x.map").
std::string DescribeDataPath(std::string_view relative);

}  // namespace halvex
