#include "client/protocol/halvex_ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/protocol/halvex_ini_file_test_support.h"
#include "client/protocol/secret_box.h"
#include "client/protocol/server_entry.h"
#include "platform/registry/ini_file.h"
#include "utilities/settings/font_manager.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using IniFileTest = testing::HalvexIniTest;

const std::string ShippedDefault = std::string(HALVEX_SOURCE_DIR) + "/data/HALVEX.INI";

TEST_F(IniFileTest, LivesInTheUserConfigurationFolder) {
    PutIni("[Main]\nSrvSetup=1\n");
    EXPECT_EQ(Ini().GetFileName(), IniPath());
    EXPECT_EQ(Ini().ReadInteger("Main", "SrvSetup", 0), 1);
    EXPECT_EQ(&Ini(), &Ini());
}

TEST_F(IniFileTest, WithoutAFileOfTheUsersTheShippedDefaultIsCopied) {
    const std::string shipped = ReadFile(ShippedDefault);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(Ini().GetFileName(), IniPath());
    EXPECT_EQ(GetIni(), shipped);
    EXPECT_EQ(fs::status(ConfigFolder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(IniPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    TServer local(&Ini(), TAttributeManager::FindServerSection(Ini(), "Local server"));
    EXPECT_EQ(local.GetSection(), "Server0");
    EXPECT_FALSE(local.IsModified());
    EXPECT_EQ(local.GetAddress(), "127.0.0.1");
    EXPECT_EQ(local.GetPort(), 2100);
    EXPECT_EQ(local.GetDefaultDatabase(), "DEFAULT");
    EXPECT_EQ(local.GetLoginKind(), LoginKindDisabled);
    EXPECT_FALSE(local.GetSSL());

    // The user's changes stay the user's.
    local.SetPort(2101);
    local.Save();
    EXPECT_EQ(ReadFile(ShippedDefault), shipped);
    EXPECT_EQ(TServer(&Ini(), "Server0").GetPort(), 2101);
}

TEST_F(IniFileTest, TheDataFolderDefaultComesBeforeTheShippedOne) {
    std::ofstream(DataFolder() + "halvex.ini") << "[Servers]\nServer7=Branch\n[Server7]\nName=Branch\nPort=9999\n";
    EXPECT_EQ(TServer(&Ini(), "Server7").GetPort(), 9999);
    EXPECT_TRUE(fs::exists(IniPath()));
}

TEST_F(IniFileTest, TheUsersOwnFileWinsWhateverItsCase) {
    fs::create_directories(ConfigFolder());
    const std::string own = ConfigFolder() + "halvex.ini";
    std::ofstream(own) << "[Servers]\n";
    EXPECT_EQ(Ini().GetFileName(), own);
    EXPECT_FALSE(fs::exists(IniPath()));  // no copy beside it
    EXPECT_TRUE(Ini().ReadSection("Servers").empty());
}

TEST_F(IniFileTest, PassesStraightToTheFileWithoutRegardToCase) {
    PutIni("; kept\n[Servers]\nServer0=Main\n[server0]\nname=Main\nPort=nope\n");
    THalvexIniFile& ini = Ini();
    EXPECT_EQ(ini.ReadString("SERVER0", "NAME", ""), "Main");
    EXPECT_TRUE(ini.ValueExists("Server0", "Name"));
    EXPECT_EQ(ini.ReadInteger("Server0", "Port", 210), 210);
    EXPECT_EQ(ini.ReadSectionValues("servers"), std::vector<std::string>{"Server0=Main"});

    ini.WriteBool("SERVER0", "SSL", true);
    ini.WriteInteger("Server0", "Color", -2147483633);
    ini.WriteString("server0", "Info", "Main library");
    // Each write is on disk at once, in the section as it was spelt.
    EXPECT_EQ(GetIni(), "; kept\n[Servers]\nServer0=Main\n[server0]\nname=Main\nPort=nope\nSSL=1\nColor=-2147483633\n"
                        "Info=Main library\n");
    ini.DeleteKey("SERVER0", "PORT");
    ini.EraseSection("SERVERS");
    EXPECT_EQ(GetIni(), "; kept\n[server0]\nname=Main\nSSL=1\nColor=-2147483633\nInfo=Main library\n");
}

TEST_F(IniFileTest, FontManagerSharesTheFile) {
    PutIni("[Servers]\n");
    TIniFileFontManager fonts(Ini().GetIniFile());
    EXPECT_EQ(fonts.GetFontName(), "Tahoma");
    EXPECT_EQ(fonts.GetFontSize(), 8);
    EXPECT_FALSE(fonts.GetFontBold());
    fonts.SetFontName("DejaVu Sans");
    fonts.SetFontSize(10);
    fonts.SetFontBold(true);
    EXPECT_EQ(Ini().ReadString("MAIN", "fontname", ""), "DejaVu Sans");
    EXPECT_EQ(Ini().ReadInteger("Main", "FontSize", 0), 10);
    EXPECT_TRUE(Ini().ReadBool("Main", "FontBold", false));
}

TEST_F(IniFileTest, OpenPointsAtAnotherFolder) {
    PutIni("[Main]\nSrvSetup=0\n");
    const std::string other = DataFolder() + "elsewhere/";
    fs::create_directories(other);
    std::ofstream(other + "HALVEX.INI") << "[Main]\nSrvSetup=3\n";
    Ini().Open(other);
    EXPECT_EQ(Ini().GetFileName(), other + "HALVEX.INI");
    EXPECT_EQ(Ini().ReadInteger("Main", "SrvSetup", 0), 3);
    EXPECT_EQ(Ini().GetSecretBox().GetKeyFileName(), other + "secret.key");
}

}  // namespace
}  // namespace halvex
