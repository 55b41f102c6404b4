#pragma once
// A configuration and a data folder of a test's own, under one temporary
// folder: the settings store and the data files a test writes never touch the
// user's, and two test programs at once never share them. The environment is
// given back and the folder removed when the object goes.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvex::testing_support {

class TTemporaryUserFolders {
public:
    // `name` tells whose folder it is (/tmp/halvex-<name>-XXXXXX).
    explicit TTemporaryUserFolders(const std::string& name) {
        std::string pattern = "/tmp/halvex-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data())) root_ = pattern;
        Set("HALVEX_CONFIG_DIR", root_ + "/config");
        Set("HALVEX_DATA_DIR", root_ + "/data");
    }
    ~TTemporaryUserFolders() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TTemporaryUserFolders(const TTemporaryUserFolders&) = delete;
    TTemporaryUserFolders& operator=(const TTemporaryUserFolders&) = delete;

    // False when the temporary folder could not be made.
    bool Made() const { return !root_.empty(); }
    const std::string& Root() const { return root_; }
    std::string DataFolder() const { return root_ + "/data"; }

    // Makes a folder below the data folder ("Catalog") and gives its path.
    std::string MakeDataFolder(const std::string& relative) const {
        const std::string path = DataFolder() + "/" + relative;
        std::filesystem::create_directories(path);
        return path;
    }

private:
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace halvex::testing_support
