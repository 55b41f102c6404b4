/*
 * Chooses where mail files live on disk, creates them and clears them away. MailRuntimeFolder and
 * MailCacheFolder just work out a base path from the environment and create nothing;
 * MakePrivateMailFile then makes the base, a subfolder with a random ending and the empty file in
 * it. The subfolder's prefix ties the functions together: removal and pruning delete a folder only
 * when its name begins with it. No state is kept between calls.
 */
#include "platform/mail/mail_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr const char* kFolderPrefix = "mail-";

std::string EnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Makes each missing folder of path (0700) and checks that the last one is
// a folder of this user, no link, that no one else may enter.
void EnsurePrivateFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    struct stat info {};
    // The error from create_directories is ignored because this call fails too when the folder is
    // missing. lstat does not follow a link at path, so a link is turned down by the S_ISDIR test.
    if (::lstat(path.c_str(), &info) != 0)
        throw EFileError("Cannot make the folder \"" + path + "\": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw EFileError("The folder \"" + path + "\" is not this user's own folder");
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        throw EFileError("Cannot make the folder \"" + path + "\" private: " + std::strerror(errno));
}

}  // namespace

std::string MailRuntimeFolder()
{
    const std::string runtime = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return runtime + "/halvex/mail";
    return "/tmp/halvex-" + std::to_string(::geteuid()) + "/mail";
}

std::string MailCacheFolder()
{
    const std::string cache = EnvironmentFolder("XDG_CACHE_HOME");
    if (!cache.empty()) return cache + "/halvex/mail";
    const std::string home = EnvironmentFolder("HOME");
    if (!home.empty()) return home + "/.cache/halvex/mail";
    return MailRuntimeFolder();
}

std::string MakePrivateMailFile(const std::string& base, const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw EFileError("\"" + name + "\" cannot be a file name");
    // The per-user folder above base too: /tmp/halvex-<uid> may be shared ground.
    const std::filesystem::path basePath(base);
    // The parent is checked before base is created inside it. For "/tmp/halvex-1000/mail" the
    // parent's name is "halvex-1000", which matches; a base under another parent skips this step.
    if (basePath.has_parent_path() && basePath.parent_path().filename().string().rfind("halvex", 0) == 0)
        EnsurePrivateFolder(basePath.parent_path().string());
    EnsurePrivateFolder(base);
    std::string pattern = base + "/" + kFolderPrefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) throw EFileError("Cannot make a folder in \"" + base + "\": " + std::strerror(errno));
    const std::string path = pattern + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // rmdir may overwrite errno, so the reason open failed is saved first.
        const int error = errno;
        ::rmdir(pattern.c_str());
        throw EFileError("Cannot make the file \"" + path + "\": " + std::strerror(error));
    }
    ::close(fd);
    return path;
}

void RemovePrivateMailFile(const std::string& path)
{
    const std::filesystem::path file(path);
    ::unlink(path.c_str());
    if (file.parent_path().filename().string().rfind(kFolderPrefix, 0) == 0) ::rmdir(file.parent_path().c_str());
}

void PruneMailFiles(const std::string& base, long maxAgeSeconds)
{
    std::error_code error;
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (name.rfind(kFolderPrefix, 0) != 0 || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        // A folder's modification time changes when an entry is added or removed, not when the
        // file in it is written, so the age runs from the file's creation. A folder exactly
        // maxAgeSeconds old stays.
        if (now - info.st_mtime <= maxAgeSeconds) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace halvex
