/*
 * Runs TIniFile against real files and compares what it returns, or the exact bytes left on disk,
 * with what is expected. The fixture gives a test its own folder under /tmp, where Put writes a
 * starting file and Get reads it back, both in binary so that line ends count. The first test
 * covers parsing, the next ones cover layout, refusals and the byte order mark, and the last one
 * forks two writers to exercise the locking.
 */
#include "platform/registry/ini_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace halvex {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/halvex-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Tarvik.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before a TIniFile opens the file.
    void Put(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    std::string Get() {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::string path_;
};

TEST_F(IniFileTest, ReadsAsTheWindowsProfileFunctions) {
    Put("; station settings\n"
        "[MAIN]\n"
        "  Station = 12  \n"
        "Name=\"  quoted  \"\n"
        "Single='x'\n"
        "Half=\"open\n"
        "Hex=$1F\n"
        "HexMinusOne=0xFFFFFFFF\n"
        "Big=4294967296\n"
        "Word=abc\n"
        "Inline=a ; not a comment\n"
        "Station=99\n"
        "[locations]\n"
        "1=Main Library\n"
        "[Main]\n"
        "Late=1\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("main", "STATION", "-"), "12");  // the first of two wins
    EXPECT_EQ(ini.ReadString("MAIN", "Name", ""), "  quoted  ");
    EXPECT_EQ(ini.ReadString("MAIN", "Single", ""), "x");
    EXPECT_EQ(ini.ReadString("MAIN", "Half", ""), "\"open");
    EXPECT_EQ(ini.ReadString("MAIN", "Inline", ""), "a ; not a comment");
    EXPECT_EQ(ini.ReadString("MAIN", "Missing", "dflt"), "dflt");
    // Only the first section of a name counts.
    EXPECT_FALSE(ini.ValueExists("MAIN", "Late"));

    EXPECT_EQ(ini.ReadInteger("MAIN", "Station", 0), 12);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("MAIN", "HexMinusOne", 0), -1);
    // 4294967296 is one above 0xFFFFFFFF, the largest value the digit loop lets through, so the
    // default 7 comes back.
    EXPECT_EQ(ini.ReadInteger("MAIN", "Big", 7), 7);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Word", 7), 7);
    EXPECT_TRUE(ini.ReadBool("MAIN", "Station", false));
    EXPECT_TRUE(ini.ReadBool("MAIN", "Missing", true));
    EXPECT_FALSE(ini.ReadBool("MAIN", "Word", false));

    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"MAIN", "locations"}));
    EXPECT_EQ(ini.ReadSection("LOCATIONS"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ini.ReadSectionValues("Locations"), (std::vector<std::string>{"1=Main Library"}));
}

TEST_F(IniFileTest, WritesKeepOrderCommentsAndLineEnds) {
    Put("; top comment\r\n[Main]\r\nFontName=Arial\r\n\r\n; about the servers\r\n[Servers]\r\nServer1=Local\r\n");
    TIniFile ini(path_);
    // The lookup ignores case, but the rewritten line keeps the file's spelling FontName.
    EXPECT_TRUE(ini.WriteString("MAIN", "fontname", "Tahoma"));
    EXPECT_TRUE(ini.WriteInteger("Main", "FontSize", 8));
    EXPECT_TRUE(ini.WriteBool("Main", "FontBold", true));
    EXPECT_TRUE(ini.WriteString("New", "Key", "v"));
    EXPECT_EQ(Get(),
              "; top comment\r\n[Main]\r\nFontName=Tahoma\r\nFontSize=8\r\nFontBold=1\r\n\r\n"
              "; about the servers\r\n[Servers]\r\nServer1=Local\r\n[New]\r\nKey=v\r\n");

    EXPECT_TRUE(ini.DeleteKey("main", "FONTSIZE"));
    EXPECT_TRUE(ini.EraseSection("servers"));
    // The comment about the servers survives because it stands before the [Servers] header and so
    // belongs to the lines of Main.
    EXPECT_EQ(Get(), "; top comment\r\n[Main]\r\nFontName=Tahoma\r\nFontBold=1\r\n\r\n"
                     "; about the servers\r\n[New]\r\nKey=v\r\n");
}

TEST_F(IniFileTest, NewFileAndRefusedWrites) {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Main", "FontName", "Tahoma"), "Tahoma");
    // A read opens the file without creating it.
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_TRUE(ini.WriteString("Main", "FontName", "Arial"));
    EXPECT_EQ(Get(), "[Main]\nFontName=Arial\n");

    // Nothing that would add lines or keys of its own reaches the file.
    EXPECT_FALSE(ini.WriteString("Main", "FontName", "x\nInjected=1"));
    EXPECT_FALSE(ini.WriteString("Main", "A=B", "x"));
    EXPECT_FALSE(ini.WriteString("Ma]in", "A", "x"));
    EXPECT_FALSE(ini.WriteString("Main", "[Other", "x"));
    EXPECT_EQ(Get(), "[Main]\nFontName=Arial\n");

    // The folders do not exist and TIniFile makes none, so opening the file for the write fails.
    TIniFile unwritable(dir_ + "/no/such/folder/HALVEX.INI");
    EXPECT_FALSE(unwritable.WriteString("Main", "FontName", "Arial"));
}

TEST_F(IniFileTest, ByteOrderMarkStaysInFront) {
    Put("\xEF\xBB\xBF[Main]\nFontName=Arial");  // no line end at the end
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main"}));
    EXPECT_EQ(ini.ReadString("Main", "FontName", ""), "Arial");
    EXPECT_TRUE(ini.WriteString("Main", "FontSize", "8"));
    // The unterminated line gets its line end, so the new key starts on a line of its own after
    // FontName.
    EXPECT_EQ(Get(), "\xEF\xBB\xBF[Main]\nFontName=Arial\nFontSize=8\n");
}

// Both children rewrite the whole file for each key, so a write based on stale content would wipe
// out a key of the other. Each uses its own section, which lets the parent check all 120 values.
TEST_F(IniFileTest, TwoProcessesWritingAtOnceLoseNoKey) {
    constexpr int Keys = 60;
    std::vector<pid_t> children;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TIniFile ini(path_);
            bool ok = true;
            for (int i = 0; i < Keys; ++i)
                ok = ini.WriteInteger("W" + std::to_string(w), "K" + std::to_string(i), i) && ok;
            // _exit leaves the child at once, without running the parent's test code or flushing
            // buffers copied by fork; the exit status carries the result.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TIniFile ini(path_);
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(ini.ReadSection("W" + std::to_string(w)).size(), static_cast<std::size_t>(Keys));
        for (int i = 0; i < Keys; ++i)
            EXPECT_EQ(ini.ReadInteger("W" + std::to_string(w), "K" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace halvex
