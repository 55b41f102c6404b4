#pragma once
// Tarvik's headless tests: a folder of the test's own as the offline
// folder (removed afterwards), the settings over it, and a look at its files.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offline/tarvik_globals.h"
#include "platform/ui/ui_testing.h"

namespace halvex::tarvik::tarvik_testing {

// A full disk without root: while it lives, no file of this process grows
// beyond `bytes` (the write fails with EFBIG instead of a signal).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, signal_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

class TTarvikFolderTest : public ui::testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-tarvik-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        // The per-user settings (the circulation options) of the test's own.
        if (const char* config = std::getenv("HALVEX_CONFIG_DIR")) savedConfig_ = config;
        setenv("HALVEX_CONFIG_DIR", (folder_ + "config").c_str(), 1);
    }
    void TearDown() override {
        // The windows go first: they hold the settings.
        TUiTest::TearDown();
        globals_.reset();
        if (savedConfig_)
            setenv("HALVEX_CONFIG_DIR", savedConfig_->c_str(), 1);
        else
            unsetenv("HALVEX_CONFIG_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void WriteSettings(const std::string& text) { std::ofstream(folder_ + "Tarvik.INI") << text; }
    // The settings as a start reads them now.
    TTarvikGlobals& ReadSettings() {
        globals_ = std::make_unique<TTarvikGlobals>(folder_);
        return *globals_;
    }
    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
    std::unique_ptr<TTarvikGlobals> globals_;
    std::optional<std::string> savedConfig_;
};

}  // namespace halvex::tarvik::tarvik_testing
