// The customer's allow-list and deny-list, rebuilt from their files.

#include "offline/patron_lists.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace halvex::tarvik {
namespace {

class PatronListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-lists-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
    }
    std::string folder_;
};

TEST_F(PatronListsTest, TheAllowListKeepsTheFirstLineOfAnHkidAndSaysSo) {
    Write("PatronWhitelist",
          "A1234563;20200101\r\nB7654321\r\nA1234563;20990101\r\nC1111111;;ignored\r\n\r\nD2222222;20210315;x\r\n");
    TMainDM lists(folder_);
    EXPECT_FALSE(lists.RebuildWhitelist());
    std::string date = "left over";
    ASSERT_TRUE(lists.LookupWhitelist("A1234563", date));
    EXPECT_EQ(date, "20200101");
    ASSERT_TRUE(lists.LookupWhitelist("B7654321", date));
    EXPECT_EQ(date, "");
    ASSERT_TRUE(lists.LookupWhitelist("C1111111", date));
    EXPECT_EQ(date, "");
    ASSERT_TRUE(lists.LookupWhitelist("D2222222", date));
    EXPECT_EQ(date, "20210315");
    // Exact text only.
    EXPECT_FALSE(lists.LookupWhitelist("a1234563", date));
    EXPECT_EQ(date, "");
    EXPECT_FALSE(lists.LookupWhitelist("A1234563 ", date));
    EXPECT_FALSE(lists.LookupWhitelist("", date));

    // Rebuilt from a sound file, the table holds that file alone.
    Write("PatronWhitelist", "E3333333;20220101\n");
    EXPECT_TRUE(lists.RebuildWhitelist());
    EXPECT_FALSE(lists.LookupWhitelist("A1234563", date));
    EXPECT_TRUE(lists.LookupWhitelist("E3333333", date));
}

TEST_F(PatronListsTest, LinesThatDoNotFitTheirColumnsAreLeftOut) {
    const struct {
        const char* line;
        bool stored;
    } cases[] = {
        {"A12345678901;20200101", true},    // 12 characters
        {"A123456789012;20200101", false},  // 13
        {"A1234563;202001011", false},      // a date of 9
        {";20200101", false},               // no HKID
        {"\xE6\x9D\x8E" "12345678901;20200101", true},  // 12 characters in 14 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write("PatronWhitelist", std::string(c.line) + "\r\n");
        TMainDM lists(folder_);
        EXPECT_EQ(lists.RebuildWhitelist(), c.stored);
        std::string date;
        const std::string line = c.line;
        EXPECT_EQ(lists.LookupWhitelist(line.substr(0, line.find(';')), date), c.stored);
    }
}

TEST_F(PatronListsTest, TheDenyListMatchesWholeLinesInTheirCase) {
    Write("patronblacklist", "21234567890124\r\nX-CARD\n21234567890124\n" + std::string(51, '9') + "\n");
    TMainDM lists(folder_);
    EXPECT_FALSE(lists.RebuildBlacklist());
    EXPECT_TRUE(lists.IsBlacklisted("21234567890124"));
    EXPECT_TRUE(lists.IsBlacklisted("X-CARD"));
    EXPECT_FALSE(lists.IsBlacklisted("x-card"));
    EXPECT_FALSE(lists.IsBlacklisted(std::string(51, '9')));
    EXPECT_FALSE(lists.IsBlacklisted(""));
}

TEST_F(PatronListsTest, MissingFilesLeaveEmptyTables) {
    TMainDM lists(folder_);
    EXPECT_FALSE(lists.FindListFile(kWhitelistFileName));
    EXPECT_FALSE(lists.RebuildWhitelist());
    EXPECT_FALSE(lists.RebuildBlacklist());
    std::string date;
    EXPECT_FALSE(lists.LookupWhitelist("A1234563", date));
    EXPECT_FALSE(lists.IsBlacklisted("21234567890124"));
    // A table rebuilt from a file that is gone since finds nothing.
    Write("PatronBlacklist", "21234567890124\n");
    ASSERT_TRUE(lists.RebuildBlacklist());
    std::filesystem::remove(folder_ + "PatronBlacklist");
    EXPECT_FALSE(lists.RebuildBlacklist());
    EXPECT_FALSE(lists.IsBlacklisted("21234567890124"));
}

}  // namespace
}  // namespace halvex::tarvik
