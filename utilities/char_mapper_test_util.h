#pragma once
// Helpers of the character-mapping tests: a scratch data folder and running
// outside converters (yaz-iconv, iconv) with argument vectors.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace halvex::testing {

// A data folder of its own for the duration of a test: HALVEX_DATA_DIR
// points at it, and mapping files are written below "catalog/Mappings".
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        char pattern[] = "/tmp/halvex-mapper-XXXXXX";
        root_ = mkdtemp(pattern);
        mappings_ = std::filesystem::path(root_) / "catalog" / "Mappings";
        std::filesystem::create_directories(mappings_);
        if (const char* old = std::getenv("HALVEX_DATA_DIR")) old_ = old;
        setenv("HALVEX_DATA_DIR", root_.c_str(), 1);
    }
    ~ScratchDataFolder() {
        if (old_) setenv("HALVEX_DATA_DIR", old_->c_str(), 1);
        else unsetenv("HALVEX_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Writes a mapping file; returns its path.
    std::string Write(const std::string& fileName, const std::string& content) const {
        std::string path = (mappings_ / fileName).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
    std::filesystem::path mappings_;
    std::optional<std::string> old_;
};

// Points HALVEX_DATA_DIR at a folder for the life of the object, so that a
// test sees the shipped mapping files, whatever the user's folder holds and
// wherever the build tree lies.
class ScopedDataFolder {
public:
    explicit ScopedDataFolder(const std::string& folder) {
        if (const char* old = std::getenv("HALVEX_DATA_DIR")) old_ = old;
        setenv("HALVEX_DATA_DIR", folder.c_str(), 1);
    }
    ~ScopedDataFolder() {
        if (old_) setenv("HALVEX_DATA_DIR", old_->c_str(), 1);
        else unsetenv("HALVEX_DATA_DIR");
    }

private:
    std::optional<std::string> old_;
};

// Whether a program is on the PATH.
inline bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t b = 0;
    while (b <= dirs.size()) {
        size_t e = dirs.find(':', b);
        if (e == std::string::npos) e = dirs.size();
        std::string candidate = dirs.substr(b, e - b) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        b = e + 1;
    }
    return false;
}

// Runs argv with standard input from inputFile (empty: /dev/null); returns
// standard output, or nullopt when the program could not run or failed.
inline std::optional<std::string> RunProgram(const std::vector<std::string>& argv,
                                             const std::string& inputFile = "",
                                             bool requireSuccess = true) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputFile.empty() ? "/dev/null" : inputFile.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string result;
    char buffer[65536];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (requireSuccess && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return std::nullopt;
    return result;
}

// Writes bytes to a new temporary file and removes it again.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        char pattern[] = "/tmp/halvex-mapper-in-XXXXXX";
        int fd = mkstemp(pattern);
        path_ = pattern;
        if (fd >= 0) {
            size_t done = 0;
            while (done < content.size()) {
                ssize_t n = write(fd, content.data() + done, content.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
    }
    ~TempFile() { unlink(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace halvex::testing
