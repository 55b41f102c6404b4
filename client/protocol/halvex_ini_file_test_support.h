#pragma once
// A program INI file of its own for each test: the configuration and data
// folders point at a fresh temporary folder, and the singleton comes from a
// list of the test's own, so nothing reaches the user's real files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "client/protocol/halvex_ini_file.h"
#include "utilities/singleton.h"

namespace halvex::testing {

class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class HalvexIniTest : public ::testing::Test {
protected:
    HalvexIniTest() : root_(MakeRoot()), config_("HALVEX_CONFIG_DIR", root_ + "config/"),
                      data_("HALVEX_DATA_DIR", root_ + "data/") {
        std::filesystem::create_directories(root_ + "data");
    }
    ~HalvexIniTest() override {
        list_.reset();
        std::filesystem::remove_all(root_);
    }

    std::string ConfigFolder() const { return root_ + "config/"; }
    std::string DataFolder() const { return root_ + "data/"; }
    std::string IniPath() const { return ConfigFolder() + THalvexIniFile::FileName; }

    // The user's file with this content (made before the singleton opens it,
    // so the installation's default is not copied).
    void PutIni(const std::string& content) {
        std::filesystem::create_directories(ConfigFolder());
        std::ofstream(IniPath(), std::ios::binary) << content;
    }
    std::string GetIni() const { return ReadFile(IniPath()); }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The singleton, made on first use from the configuration folder.
    THalvexIniFile& Ini() {
        if (!list_) list_ = std::make_unique<TSingletonList>();
        return list_->InstanceOf<THalvexIniFile>();
    }

private:
    static std::string MakeRoot() {
        char pattern[] = "/tmp/halvex-ini-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        return std::string(pattern) + "/";
    }

    std::string root_;
    TScopedEnv config_;
    TScopedEnv data_;
    std::unique_ptr<TSingletonList> list_;
};

}  // namespace halvex::testing
