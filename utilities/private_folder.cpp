/*
 * Makes a uniquely named folder on construction and removes it with its contents on destruction.
 */
#include "utilities/private_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace halvex {

namespace {

bool IsFolder(const char* path)
{
    // The error_code form reports a failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

TPrivateFolder::TPrivateFolder(const std::string& prefix)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime && IsFolder(runtime) ? runtime : "";
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    // mkdtemp makes the folder with mode 0700.
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    // Kept before the call, because mkdtemp overwrites the X characters in place.
    tried_ = pattern;
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TPrivateFolder::~TPrivateFolder()
{
    std::error_code error;
    // An empty path means nothing was made, so nothing is removed.
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace halvex
