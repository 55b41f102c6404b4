/*
 * Runs the server list and the tools menu against INI text written by each test and checks both
 * the objects and the file that results. The server tests load a list, change it, save it and load
 * a second list from the same file, so that storing and reading are proved together. The tool
 * tests replace the desktop's open call with a recorder and point the data folder at a temporary
 * one.
 */
#include "client/connect/server_list.h"

#include <gtest/gtest.h>

#include "client/protocol/halvex_ini_file_test_support.h"
#include "client/protocol/secret_box.h"
#include "client/protocol/server_entry.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ServerListTest = testing::HalvexIniTest;

TEST_F(ServerListTest, NextEntryNumberComesFromTheKeysOfServers)
{
    struct TCase {
        const char* Servers;
        std::int64_t Next;
    };
    // In the last row the first number is too large and counts as 0, so Server2 alone decides: 2 +
    // 1 = 3.
    const TCase cases[] = {
        {"", 0},
        {"[Servers]\n", 0},
        {"[Servers]\nServer3=A\nServer10=B\n", 11},
        {"[Servers]\nLibrary=A\n", 1},     // not "Server": number 0
        {"[Servers]\nServerX=A\n", 1},     // rest is no number
        {"[Servers]\nserver7=A\n", 1},     // the prefix is case-sensitive
        {"[Servers]\nServer99999999999=A\nServer2=B\n", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Servers);
        PutIni(c.Servers);
        Ini().Open(ConfigFolder());
        TServerList list(Ini());
        EXPECT_EQ(list.GetNextEntryNumber(), c.Next);
    }
}

TEST_F(ServerListTest, EntriesInFileOrderAndAKeyWithoutNameKeepsItsNumber)
{
    // Server4 is listed but has no section and thus no name: it is missing from the list, yet its
    // number pushes the next new entry to Server5. The two entries named Main show which one a
    // look-up finds.
    PutIni("[Servers]\nServer4=Ghost\nServer1=Main\nServer2=Main\n"
           "[Server1]\nName=Main\nInfo=First\n[Server2]\nName=Main\nInfo=Second\n");
    TServerList list(Ini());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetServer(0)->GetInfo(), "First");
    EXPECT_EQ(list.GetServer(1)->GetInfo(), "Second");
    EXPECT_EQ(list.FindServer("Main")->GetInfo(), "Second");  // the last of the name
    EXPECT_EQ(list.FindServer("main"), nullptr);
    EXPECT_THROW(list.GetServer(2), ERangeError);
    EXPECT_EQ(list.NewServer()->GetSection(), "Server5");
    // Without a "Main" section the setting falls back to 0, which means not allowed.
    EXPECT_FALSE(list.IsSetupAllowed());
}

TEST_F(ServerListTest, NewEntryIsSavedWithTheDefaults)
{
    PutIni("[Main]\nSrvSetup=1\n");
    TServerList list(Ini());
    EXPECT_TRUE(list.IsSetupAllowed());
    TServer* server = list.NewServer();
    // No keys were listed, so the counter still stands at its start value of 0.
    EXPECT_EQ(server->GetSection(), "Server0");
    EXPECT_TRUE(list.IsModified());
    server->SetName("Demo");
    list.Save();
    EXPECT_FALSE(list.IsModified());
    const std::string ini = GetIni();
    for (const char* line : {"Server0=Demo", "Name=Demo", "Port=210", "DefaultDatabase=DEFAULT", "Color=-2147483633",
                             "DefaultCharacterSet=UTF8", "DisabledLogin=1", "GuestLogin=0"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    // A fresh list has to get its values from the INI file object, not from the entry saved above.
    TServerList again(Ini());
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(again.GetServer(0)->GetPort(), 210);
}

TEST_F(ServerListTest, DeletingErasesOnlyOnSave)
{
    PutIni("[Servers]\nServer0=A\nServer1=B\n[Server0]\nName=A\n[Server1]\nName=B\n"
           "[Server1Attributes]\nServer1Attribute0=Title\n[Server1Attribute0]\nName=Title\nValue=4\nSearchType=1\n");
    const std::string before = GetIni();
    {
        TServerList list(Ini());
        list.DeleteServer(list.FindServer("B"));
        EXPECT_TRUE(list.IsModified());
        EXPECT_EQ(list.GetCount(), 1);
    }
    // The inner list was destroyed with a pending deletion, and the file's text must not have
    // changed.
    EXPECT_EQ(GetIni(), before);  // freed without saving
    TServerList list(Ini());
    list.DeleteServer(list.FindServer("B"));
    list.Save();
    TServerList after(Ini());
    ASSERT_EQ(after.GetCount(), 1);
    EXPECT_EQ(after.GetServer(0)->GetName(), "A");
    // The entry's key, its section and its attribute sections all contain "Server1", so one search
    // covers them all.
    EXPECT_EQ(GetIni().find("Server1"), std::string::npos);
    // This entry has the right type but is not owned by the list, which must reject it.
    TServer stranger(&Ini(), "Server9");
    EXPECT_THROW(list.DeleteServer(&stranger), EAssertionFailed);
}

TEST_F(ServerListTest, AClearPasswordIsUsedAndStoredProtectedOnTheNextSave)
{
    PutIni("[Servers]\nServer0=A\n[Server0]\nName=A\nUserAndPassLogin=1\nUserID=alice\nPassword=secret\n");
    TServerList list(Ini());
    EXPECT_EQ(list.GetServer(0)->GetPassword(), "secret");
    // Nothing was edited: reading an unprotected password already marks the entry, so the next
    // Save rewrites it.
    EXPECT_TRUE(list.IsModified());
    list.Save();
    EXPECT_EQ(GetIni().find("Password=secret"), std::string::npos);
    EXPECT_NE(GetIni().find(std::string("Password=") + TSecretBox::Marker), std::string::npos);
    // The stored form differs from the clear text, but a new list must still return the original
    // password.
    EXPECT_EQ(TServerList(Ini()).GetServer(0)->GetPassword(), "secret");
}

TEST_F(ServerListTest, ToolsInFileOrderAndATwiceUsedCaptionRunsItsFirstCommand)
{
    PutIni("[Tools]\nManual=https://example.org/manual\nEditor=/usr/bin/editor\nManual=https://example.org/other\n");
    TToolMenuList tools(Ini());
    ASSERT_EQ(tools.GetCount(), 3);
    EXPECT_EQ(tools.GetItem(0).GetCaption(), "Manual");
    EXPECT_EQ(tools.GetItem(1).GetCommand(), "/usr/bin/editor");
    EXPECT_EQ(tools.GetItem(2).GetCaption(), "Manual");
    // The third item keeps its place and caption but takes the command of line one.
    EXPECT_EQ(tools.GetItem(2).GetCommand(), "https://example.org/manual");
    EXPECT_THROW(tools.GetItem(3), ERangeError);
    PutIni("");
    EXPECT_EQ(TToolMenuList(Ini()).GetCount(), 0);
}

class ToolCommandTest : public ui::testing::TUiTest {
protected:
    // Set when the fixture is constructed, before SetUp, and held as long as the fixture lives.
    testing::TScopedEnv data_{"HALVEX_DATA_DIR", Folder()};
    std::vector<std::string> opened_;

    static std::string Folder()
    {
        // A function-local static, so the folder is created once and each later call returns the
        // same path.
        static std::string folder = [] {
            char pattern[] = "/tmp/halvex-tools-XXXXXX";
            return std::string(mkdtemp(pattern));
        }();
        return folder;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        // The handler captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ui::SetShellOpenHandler([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        ui::SetShellOpenHandler(nullptr);
        // Lets a following test start without the manual; removing a file that is not there is no
        // error.
        std::filesystem::remove(Folder() + "/search.pdf");
        TUiTest::TearDown();
    }
};

TEST_F(ToolCommandTest, SearchPdfOpensFromTheDataFolderAndOtherFailuresRaise)
{
    // The recorder accepts whatever it gets, so this exception shows that a missing file is turned
    // down before the handler is called.
    EXPECT_THROW(TToolMenuItem("Manual", "search.pdf").Execute(), EOSError);
    std::ofstream(Folder() + "/search.pdf") << "%PDF-1.4\n";
    TToolMenuItem("Manual", "search.pdf").Execute();
    ASSERT_EQ(opened_.size(), 1u);
    // A single recorded call, with the path as a file URL: the bare name tried first did not reach
    // the handler.
    EXPECT_EQ(opened_[0], "file://" + Folder() + "/search.pdf");
    try {
        // Caught by hand, not with EXPECT_THROW, because the message is checked as well.
        TToolMenuItem("Missing", "/no/such/program").Execute();
        ADD_FAILURE() << "no exception";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message(), "No such file or directory");
    }
    TToolMenuItem("Web", "https://example.org/").Execute();
    EXPECT_EQ(opened_.back(), "https://example.org/");
}

}  // namespace
}  // namespace halvex
