/*
 * Exercises the settings store against real database files: the key tree, values, transactions,
 * writes from several connections or processes, the change watch and the folder lookup. Most tests
 * open one or more TRegistry objects on a path in a folder the fixture makes afresh, so a second
 * connection sees just what the first has committed. The change watch and folder tests take their
 * path from environment variables instead, which they save first and put back at the end. Two
 * tests fork, and their children report back through the exit status alone.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/registry/user_folders.h"

namespace halvex {
namespace {

// GoogleTest builds a new fixture object for each test, so no test sees keys another one wrote.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/halvex-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The "store" folder is not made here; opening the registry has to create it, which the
        // first test relies on when it asserts IsStoreOpen.
        path_ = dir_ + "/store/settings.db";
    }
    // Runs after the test body has ended, when its local registries have already closed the
    // database.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    std::string path_;
};

TEST_F(RegistryTest, KeysAreATreeWithCaseInsensitiveNames) {
    TRegistry reg(path_);
    ASSERT_TRUE(reg.IsStoreOpen());
    EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging", false));
    EXPECT_FALSE(reg.HasCurrentKey());

    // The trailing '\' adds no empty last key: the current path comes back without it and without
    // the leading one.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging\\", true));
    EXPECT_EQ(reg.GetCurrentPath(), "SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging");
    ASSERT_TRUE(reg.CreateKey("EditorShortCuts"));
    ASSERT_TRUE(reg.CreateKey("Zeta"));
    ASSERT_TRUE(reg.CreateKey("alpha"));
    // Creation order, not alphabetical order, which would put "alpha" ahead of "Zeta".
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"EditorShortCuts", "Zeta", "alpha"}));
    // Another spelling finds the same key and keeps the first one.
    EXPECT_TRUE(reg.CreateKey("EDITORSHORTCUTS"));
    // CreateKey answers true for a key that already exists but adds no row, so the count stays at
    // three.
    EXPECT_EQ(reg.GetKeyNames().size(), 3u);
    EXPECT_TRUE(reg.KeyExists("\\software\\OVEL, INC\\ovel halvex\\cataloging\\editorshortcuts"));

    // Relative from the current key; a failed open leaves the current key as it was.
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.GetCurrentPath(), "SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging");
    ASSERT_TRUE(reg.OpenKey("editorshortcuts", false));
    // The current path repeats the spelling given to OpenKey, here lower case, although
    // GetKeyNames still lists the key as "EditorShortCuts".
    EXPECT_EQ(reg.GetCurrentPath(), "SOFTWARE\\Ovel, Inc\\Ovel Halvex\\Cataloging\\editorshortcuts");
    EXPECT_FALSE(reg.HasSubKeys());
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeAndNothingElse) {
    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", true));
    reg.WriteValue("deep", TRegDataType::rdInteger, std::string(4, '\1'));
    ASSERT_TRUE(reg.OpenKey("\\A\\B", false));
    reg.WriteValue("mid", TRegDataType::rdInteger, std::string(4, '\2'));
    ASSERT_TRUE(reg.OpenKey("\\A\\Sibling", true));
    reg.WriteValue("kept", TRegDataType::rdInteger, std::string(4, '\3'));

    // The current key is \A\Sibling by now, so the ValueExists check below also shows that
    // deleting a neighbour leaves the current key usable.
    EXPECT_TRUE(reg.DeleteKey("\\a\\b"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
    EXPECT_TRUE(reg.ValueExists("kept"));
    EXPECT_FALSE(reg.DeleteKey("\\A\\B"));
    // The root itself cannot be deleted; the answer is false, not an exception.
    EXPECT_FALSE(reg.DeleteKey("\\"));

    // A recreated key starts empty.
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", true));
    // This key held "deep" before its parent was deleted, so a value left behind in the store
    // would show up here.
    EXPECT_TRUE(reg.GetValueNames().empty());
}

TEST_F(RegistryTest, ValuesKeepTypeBytesAndFirstWriteOrder) {
    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    // The length is passed because a string built from the bare literal would end at the first
    // NUL; the binary value below would even come out empty.
    reg.WriteValue("Second", TRegDataType::rdString, std::string("x\0", 2));
    reg.WriteValue("First", TRegDataType::rdBinary, std::string("\0\1\2", 3));
    reg.WriteValue("UserBased-Validate\\jim", TRegDataType::rdInteger, std::string(4, '\0'));
    // Replacing under another spelling keeps the name and the place, takes the new type.
    reg.WriteValue("SECOND", TRegDataType::rdInteger, std::string("\7\0\0\0", 4));

    EXPECT_EQ(reg.GetValueNames(),
              (std::vector<std::string>{"Second", "First", "UserBased-Validate\\jim"}));
    auto second = reg.ReadValue("second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Type, TRegDataType::rdInteger);
    EXPECT_EQ(second->Data, std::string("\7\0\0\0", 4));
    EXPECT_EQ(reg.ReadValue("First")->Data, std::string("\0\1\2", 3));
    // A backslash in a value name never makes a subkey.
    EXPECT_FALSE(reg.KeyExists("\\K\\UserBased-Validate"));

    // The result tells whether a value was removed: true the first time, false once it is gone.
    EXPECT_TRUE(reg.DeleteValue("first"));
    EXPECT_FALSE(reg.DeleteValue("first"));
    EXPECT_FALSE(reg.ReadValue("First"));
}

TEST_F(RegistryTest, NamesFoldBeyondAscii) {
    EXPECT_EQ(FoldRegistryName("Ärger-é"), "ÄRGER-É");
    // The byte 0xff never occurs in valid UTF-8; it passes through unchanged while the letters
    // around it are still folded.
    EXPECT_EQ(FoldRegistryName("abc\xff"), "ABC\xff");
    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\Größe", true));
    reg.WriteValue("ärger", TRegDataType::rdString, std::string(1, '\0'));
    EXPECT_TRUE(reg.ValueExists("ÄRGER"));
    // 'ß' has no single-character capital in the simple mapping, so it stays as it is and both
    // spellings fold to the same name.
    EXPECT_TRUE(reg.KeyExists("\\GRÖßE"));
}

TEST_F(RegistryTest, TransactionsCommitOrRollBackTogether) {
    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    {
        // The destructor rolls back at the closing brace. The key \K was created before the
        // transaction began, so it survives and simply has no values.
        TRegistryTransaction tx(reg);
        reg.WriteValue("a", TRegDataType::rdString, std::string(1, '\0'));
        reg.WriteValue("b", TRegDataType::rdString, std::string(1, '\0'));
    }  // left without Commit
    EXPECT_TRUE(reg.GetValueNames().empty());
    {
        TRegistryTransaction outer(reg);
        reg.WriteValue("a", TRegDataType::rdString, std::string(1, '\0'));
        {
            TRegistryTransaction inner(reg);
            reg.WriteValue("b", TRegDataType::rdString, std::string(1, '\0'));
            // Ends only the inner level; "b" reaches the database together with "a" when outer
            // commits.
            inner.Commit();
        }
        // Not yet visible to another connection.
        TRegistry other(path_);
        // Just reads go through this second connection: SQLite admits one writer at a time, and
        // outer holds that place until its Commit further down in this same thread.
        ASSERT_TRUE(other.OpenKey("\\K", false));
        EXPECT_TRUE(other.GetValueNames().empty());
        outer.Commit();
        EXPECT_EQ(other.GetValueNames().size(), 2u);
    }
}

TEST_F(RegistryTest, UnusableStoreReadsNothingAndRefusesWrites) {
    std::string blocked = dir_ + "/file";
    // A regular file where a folder is needed blocks the path for every user, whereas withdrawn
    // permissions would not stop a test run as root.
    ASSERT_EQ(std::system(("touch '" + blocked + "'").c_str()), 0);
    TRegistry reg(blocked + "/settings.db");  // a folder that cannot exist
    EXPECT_FALSE(reg.IsStoreOpen());
    EXPECT_FALSE(reg.OpenKey("\\K", true));
    EXPECT_FALSE(reg.ReadValue("x"));
    try {
        reg.WriteValue("Name", TRegDataType::rdString, std::string(1, '\0'));
        FAIL() << "write accepted";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'Name'");
        EXPECT_STREQ(e.ClassName(), "ERegistryException");
    }
}

TEST_F(RegistryTest, WriteToAKeyDeletedMeanwhileIsRefused) {
    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\K\\Sub", true));
    TRegistry other(path_);
    ASSERT_TRUE(other.DeleteKey("\\K"));
    // reg still has \K\Sub as its current key, but the write must raise and not bring the deleted
    // key back.
    EXPECT_THROW(reg.WriteValue("x", TRegDataType::rdString, std::string(1, '\0')), ERegistryException);
    EXPECT_FALSE(other.KeyExists("\\K\\Sub"));
}

// Two programs writing the shared store at once lose nothing, and what one
// run wrote the next run reads.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
    constexpr int Writers = 2;
    constexpr int Rounds = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        // The parent opens its own registry only after both children have ended, because an SQLite
        // connection must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                // Both children may get here together, so creating the database and the shared key
                // is part of the race.
                TRegistry reg(path_);
                if (!reg.OpenKey("\\SOFTWARE\\Shared", true)) _exit(2);
                for (int i = 0; i < Rounds; ++i) {
                    std::string tag = std::to_string(w) + "-" + std::to_string(i);
                    // Single writes and pairs written as one transaction, mixed.
                    reg.WriteValue("single" + tag, TRegDataType::rdString, tag + '\0');
                    TRegistryTransaction tx(reg);
                    reg.WriteValue("pairA" + tag, TRegDataType::rdString, tag + '\0');
                    reg.WriteValue("pairB" + tag, TRegDataType::rdString, tag + '\0');
                    // Rewritten in every round, so each writer leaves one such name however many
                    // rounds it runs.
                    reg.WriteValue("last" + std::to_string(w), TRegDataType::rdString, tag + '\0');
                    tx.Commit();
                }
            } catch (...) {
                status = 1;
            }
            // _exit keeps the child from returning into GoogleTest, where it would run TearDown
            // and delete the folder its sibling is still using.
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    TRegistry reg(path_);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Shared", false));
    auto names = reg.GetValueNames();
    // Three names per round and one "last" per writer: 2 * 150 * 3 + 2 = 902.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Writers * Rounds * 3 + Writers));
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (int w = 0; w < Writers; ++w) {
        for (int i = 0; i < Rounds; ++i) {
            std::string tag = std::to_string(w) + "-" + std::to_string(i);
            for (const char* prefix : {"single", "pairA", "pairB"}) {
                auto value = reg.ReadValue(prefix + tag);
                ASSERT_TRUE(value) << prefix << tag;
                EXPECT_EQ(value->Data, tag + '\0');
            }
        }
        // The final round must win: "0-149" and "1-149", each with its closing NUL.
        EXPECT_EQ(reg.ReadValue("last" + std::to_string(w))->Data,
                  std::to_string(w) + "-" + std::to_string(Rounds - 1) + '\0');
    }
}

// A reader may keep its values until the store changes: a write of this
// program or of another, a store made afresh or another store; a mere read
// changes nothing.
TEST_F(RegistryTest, ChangeWatchSeesEveryWriteAndNothingElse) {
    const char* saved = std::getenv("HALVEX_CONFIG_DIR");
    // Copied because a later setenv may invalidate the pointer from getenv; after this, saved only
    // tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    setenv("HALVEX_CONFIG_DIR", (dir_ + "/a").c_str(), 1);
    // Each call opens and closes a registry of its own, so the watch sees the commit of a
    // different connection.
    auto write = [](const std::string& name) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", true));
        reg.WriteValue(name, TRegDataType::rdString, std::string(1, '\0'));
    };

    TRegistryChangeWatch watch;
    // Nothing has been written under this folder yet, and the first call still answers true.
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
    write("here");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", false));
        EXPECT_TRUE(reg.ReadValue("here"));
    }
    EXPECT_FALSE(watch.Changed());

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child inherits the watch's connection but opens its own registry, and leaves by _exit so
    // that the watch is not destroyed there.
    if (pid == 0) {
        int status = 0;
        try {
            TRegistry reg;
            if (!reg.OpenKey("\\K", false)) _exit(2);
            reg.WriteValue("there", TRegDataType::rdString, std::string(1, '\0'));
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());

    // On Linux an open file outlives its removal, so the watch has to notice that the same path
    // now names a new file.
    std::filesystem::remove_all(dir_ + "/a");
    write("again");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());

    setenv("HALVEX_CONFIG_DIR", (dir_ + "/b").c_str(), 1);
    // No write was made under "b"; the changed path alone counts as a change.
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());

    if (saved) setenv("HALVEX_CONFIG_DIR", keep.c_str(), 1);
    else unsetenv("HALVEX_CONFIG_DIR");
}

TEST(UserFoldersTest, FollowTheXdgRules) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedOverride = std::getenv("HALVEX_CONFIG_DIR");
    const char* savedHome = std::getenv("HOME");
    std::string keep[3] = {savedConfig ? savedConfig : "", savedOverride ? savedOverride : "",
                           savedHome ? savedHome : ""};

    // The override is cleared first because it outranks the other variables, as the last check
    // shows, where it wins with HOME still set.
    unsetenv("HALVEX_CONFIG_DIR");
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(GetUserConfigFolder(), "/cfg/halvex/");
    EXPECT_EQ(GetSettingsDatabasePath(), "/cfg/halvex/settings.db");
    // Relative XDG paths are ignored, as the XDG rules say.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(GetUserConfigFolder(), "/home/ann/.config/halvex/");
    setenv("HALVEX_CONFIG_DIR", "/tmp/other", 1);
    // The override names the folder itself; no "halvex" is appended to it as it is to the XDG
    // folder.
    EXPECT_EQ(GetSettingsDatabasePath(), "/tmp/other/settings.db");

    // A variable that was unset is removed again, not left set to an empty string.
    auto restore = [](const char* name, const char* saved, const std::string& value) {
        if (saved) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    };
    restore("XDG_CONFIG_HOME", savedConfig, keep[0]);
    restore("HALVEX_CONFIG_DIR", savedOverride, keep[1]);
    restore("HOME", savedHome, keep[2]);
}

}  // namespace
}  // namespace halvex
