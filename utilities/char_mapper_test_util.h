#pragma once
// Helpers of the character-mapping tests: a scratch data folder and running
// outside converters (yaz-iconv, iconv) with argument vectors.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "utilities/testing/process.h"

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
inline bool HaveProgram(const std::string& name) { return !test_support::FindProgram(name).empty(); }

// Runs argv (argv[0] looked up on the PATH) with standard input from inputFile
// (empty: /dev/null); returns standard output, or nullopt when the program
// could not run or failed.
inline std::optional<std::string> RunProgram(const std::vector<std::string>& argv,
                                             const std::string& inputFile = "",
                                             bool requireSuccess = true) {
    if (argv.empty()) return std::nullopt;
    const std::string program =
        argv[0].find('/') == std::string::npos ? test_support::FindProgram(argv[0]) : argv[0];
    if (program.empty()) return std::nullopt;
    test_support::TProcessResult run = test_support::RunProcess(
        program, std::vector<std::string>(argv.begin() + 1, argv.end()), std::chrono::minutes(2), inputFile);
    if (!run.Started) return std::nullopt;
    if (requireSuccess && run.ExitCode != 0) return std::nullopt;
    return run.Output;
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
