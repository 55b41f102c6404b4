/*
 * SetUp points the two environment variables into a new temporary directory and clears the
 * connection source; TearDown undoes both and deletes the directory. A test therefore starts with
 * no connection unless it calls Connect, and its raw and typed objects meet in the same private
 * store.
 */
#pragma once
// Test fixture: a store and a data folder of the test's own, a fake server
// connection, and raw access to the store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "platform/registry/registry.h"
#include "platform/registry/user_folders.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/settings/settings_connection.h"

namespace halvex::testing_support {

// As constructed it denies nothing and has no configuration parameters; a test fills the public
// fields, also after Connect, and the next query sees the change.
class TFakeConnection : public ISettingsConnection {
public:
    int ServerKind = 0;
    std::string UserID = "jim";
    std::set<std::string> Denied;
    std::map<std::pair<int, int>, std::int32_t> Parameters;

    int GetServerKind() const override { return ServerKind; }
    std::string GetUserID() const override { return UserID; }
    bool PermissionDenied(const std::string& key) const override { return Denied.count(key) > 0; }
    std::optional<std::int32_t> GetConfigurationInteger(int table, int number) const override {
        auto it = Parameters.find({table, number});
        if (it == Parameters.end()) return std::nullopt;
        return it->second;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/halvex-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Keep("HALVEX_CONFIG_DIR", dir_ + "/config");
        Keep("HALVEX_DATA_DIR", dir_ + "/data/halvex");
        SetSettingsConnectionSource(nullptr);
    }
    void TearDown() override {
        SetSettingsConnectionSource(nullptr);
        for (auto& [name, value] : saved_) {
            // An entry without a value means the variable was not set before, which differs from
            // being set to empty text.
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::filesystem::remove_all(dir_);
    }

    // Makes the fake the current connection.
    std::shared_ptr<TFakeConnection> Connect(int serverKind = 0) {
        auto connection = std::make_shared<TFakeConnection>();
        connection->ServerKind = serverKind;
        // The lambda holds a shared_ptr, so the fake lives until the source is replaced, even if
        // the test drops the returned pointer.
        SetSettingsConnectionSource([connection] { return connection; });
        return connection;
    }

    // The store opened on a section key, for raw reads and writes.
    std::unique_ptr<TRegistry> Raw(const std::string& section) {
        auto reg = std::make_unique<TRegistry>();
        EXPECT_TRUE(reg->OpenKey(ProductKey + section, true));
        return reg;
    }

    std::string dir_;

private:
    // Call it once per variable: a second call would save the test's own value as the old one. The
    // old text is copied before setenv, which may invalidate the pointer from getenv.
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// Lowest byte first: 0xFFFFFFFB gives FB FF FF FF.
inline std::string Dword(std::uint32_t v) {
    std::string d(4, '\0');
    for (int i = 0; i < 4; ++i) d[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return d;
}

}  // namespace halvex::testing_support
