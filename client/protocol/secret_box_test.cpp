#include "client/protocol/secret_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace halvex {
namespace {

namespace fs = std::filesystem;

class SecretBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/halvex-secret-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static unsigned Mode(const std::string& path) {
        struct stat st{};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    std::string dir_;
};

TEST_F(SecretBoxTest, RoundTripsAndNeverShowsTheClearText) {
    const std::string texts[] = {"x", "secret", "Pässwörd € ☃", "a=b; [c] \"quoted\"", std::string(1000, 'p'),
                                 std::string("nul\0inside", 10)};
    TSecretBox box(dir_ + "/secret.key");
    for (const std::string& text : texts) {
        std::string stored = box.Protect(text);
        EXPECT_TRUE(TSecretBox::IsProtected(stored));
        // (a single letter may turn up in Base64 by chance)
        if (text.size() > 4) {
            EXPECT_EQ(stored.find(text), std::string::npos) << stored;
        }
        EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(box.Unprotect(stored), text);
    }
}

TEST_F(SecretBoxTest, EveryValueHasItsOwnNonce) {
    TSecretBox box(dir_ + "/secret.key");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) seen.insert(box.Protect("same password"));
    EXPECT_EQ(seen.size(), 20u);
}

TEST_F(SecretBoxTest, EmptyStaysEmpty) {
    TSecretBox box(dir_ + "/secret.key");
    EXPECT_EQ(box.Protect(""), "");
    EXPECT_FALSE(fs::exists(dir_ + "/secret.key"));  // nothing to protect, no key needed
    EXPECT_EQ(box.Unprotect(""), std::nullopt);
}

TEST_F(SecretBoxTest, KeyFileIsMadeOnFirstUseForTheUserOnly) {
    const std::string folder = dir_ + "/new/halvex";
    const std::string key = folder + "/secret.key";
    TSecretBox box(key);
    // Reading never makes a key.
    EXPECT_EQ(box.Unprotect(std::string(TSecretBox::Marker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
              std::nullopt);
    EXPECT_FALSE(fs::exists(key));

    std::string stored = box.Protect("pw");
    EXPECT_EQ(Mode(key), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(fs::file_size(key), 32u);
    // The same key again, not a new one.
    EXPECT_EQ(TSecretBox(key).Unprotect(stored), "pw");
    EXPECT_EQ(fs::file_size(key), 32u);
}

TEST_F(SecretBoxTest, KeyFileOpenToOthersIsClosedToThem) {
    const std::string key = dir_ + "/secret.key";
    TSecretBox box(key);
    std::string stored = box.Protect("pw");
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(box.Unprotect(stored), "pw");
    EXPECT_EQ(Mode(key), 0600u);
}

TEST_F(SecretBoxTest, ChangedValuesReadAsNothing) {
    TSecretBox box(dir_ + "/secret.key");
    const std::string stored = box.Protect("correct horse");
    const std::size_t body = std::string(TSecretBox::Marker).size();
    // Every character of the encoded bytes is covered by the authentication tag
    // (or breaks the encoding).
    for (std::size_t i = body; i < stored.size(); ++i) {
        std::string changed = stored;
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        EXPECT_EQ(box.Unprotect(changed), std::nullopt) << "position " << i;
    }
    // "correct horse" fills the last group with one '=': the character before
    // it has two bits no byte uses, and a value with them set is not ours.
    ASSERT_EQ(stored.back(), '=');
    ASSERT_NE(stored[stored.size() - 2], '=');
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string unusedBits = stored;
    unusedBits[stored.size() - 2] = alphabet[alphabet.find(stored[stored.size() - 2]) ^ 1];
    const std::string broken[] = {
        unusedBits,
        stored.substr(0, stored.size() - 4),          // truncated
        stored + "AAAA",                              // longer
        stored.substr(0, stored.size() - 1),          // not whole Base64 groups
        std::string(TSecretBox::Marker),              // nothing behind the marker
        std::string(TSecretBox::Marker) + "!!!!",     // not Base64
        std::string(TSecretBox::Marker) + "AAAA",     // shorter than nonce and tag
        stored.substr(body),                          // no marker
    };
    for (const std::string& value : broken) EXPECT_EQ(box.Unprotect(value), std::nullopt) << value;
}

TEST_F(SecretBoxTest, AnotherKeyCannotRead) {
    TSecretBox mine(dir_ + "/mine.key");
    TSecretBox theirs(dir_ + "/theirs.key");
    std::string stored = mine.Protect("pw");
    theirs.Protect("their own");  // makes their key
    EXPECT_EQ(theirs.Unprotect(stored), std::nullopt);
    // A lost key is a lost password too, and a new key does not bring it back.
    fs::remove(dir_ + "/mine.key");
    EXPECT_EQ(mine.Unprotect(stored), std::nullopt);
    mine.Protect("again");
    EXPECT_EQ(mine.Unprotect(stored), std::nullopt);
}

TEST_F(SecretBoxTest, UnusableKeyFileIsAnError) {
    const std::string shortKey = dir_ + "/short.key";
    std::ofstream(shortKey) << "too short";
    fs::permissions(shortKey, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir_ + "/folder.key");
    fs::create_symlink(shortKey, dir_ + "/link.key");
    std::ofstream(dir_ + "/file") << "";
    for (const std::string& key : {shortKey, dir_ + "/folder.key", dir_ + "/link.key", dir_ + "/file/secret.key"}) {
        TSecretBox box(key);
        EXPECT_THROW(box.Protect("pw"), ESecretBoxError) << key;
        EXPECT_EQ(box.Unprotect(std::string(TSecretBox::Marker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
                  std::nullopt);
    }
    // The short key was left as it was.
    EXPECT_EQ(fs::file_size(shortKey), 9u);
}

}  // namespace
}  // namespace halvex
