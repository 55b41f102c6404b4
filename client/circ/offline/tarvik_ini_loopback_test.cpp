// Tarvik's settings file as the staff client reads and rewrites it: the
// station, and after a real login the locations and the customer switch
// when the user's rights ask for it, the file left byte for byte otherwise.

#include <gtest/gtest.h>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/tarvik_ini.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/connection_ui.h"
#include "platform/registry/ini_file.h"
#include "platform/ui/ui_testing.h"
#include "server/test_passwords.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

using namespace offline_testing;

// Logs in as the given user on the stand-in; the settings file follows the
// server as the program's own interface does it.
class TLoginUI : public TSilentConnectionUI {
public:
    TLoginUI(int port, std::string user, std::string password)
        : port_(port), user_(std::move(user)), password_(std::move(password))
    {
    }
    bool ChooseServer(TConnectionSettings& server) override
    {
        server.Name = "halvex";
        server.Address = "127.0.0.1";
        server.Port = port_;
        server.DefaultDatabase = "DEFAULT";
        return true;
    }
    bool ShowLogin(std::uint8_t, const std::string&, TLoginAnswer& answer) override
    {
        answer.UserID = user_;
        answer.Password = password_;
        return true;
    }
    void UpdateOfflineSettings(TConnection& connection) override
    {
        ++updates;
        TTarvikIni::UpdateFromServer(connection);
    }
    int updates = 0;

private:
    int port_;
    std::string user_, password_;
};

class TarvikIniLoopback : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetConnectionHandler(&handler_);
    }
    void TearDown() override
    {
        SetConnectionUI(nullptr);
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    // A login through the connection manager, as the program's.
    int LogIn(const std::string& user, const std::string& password)
    {
        auto ui = std::make_shared<TLoginUI>(server_.Port(), user, password);
        SetConnectionUI(ui);
        TConnection* connection = TSingleton<TConnectionManager>::Instance().Connect();
        EXPECT_NE(connection, nullptr);
        if (connection) handler_.FreeConnection(connection);
        return ui->updates;
    }

    TOfflineFolder folder_{"tarvikini"};
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    const std::string settings_ =
        "; kept as Tarvik wrote it\r\n[MAIN]\r\nstation=01\r\n\r\n[LOCATIONS]\r\n5=Old Desk\r\n[FINES]\r\n1=Lost card\r\n";
};

TEST_F(TarvikIniLoopback, TheStationComesFromMainOnlyWhenTheFileIsThere)
{
    std::string station = "left over";
    TTarvikIni::ReadStation(station);
    EXPECT_EQ(station, "");
    folder_.WriteSettings("[MAIN]\r\nstation=A-1\r\n");
    TTarvikIni::ReadStation(station);
    EXPECT_EQ(station, "A-1");
    // Another case of the name is the same file.
    fs::rename(folder_.File("Tarvik.INI"), folder_.File("tarvik.ini"));
    TTarvikIni::ReadStation(station);
    EXPECT_EQ(station, "A-1");
    folder_.WriteSettings("[LOCATIONS]\r\n1=x\r\n");
    fs::remove(folder_.File("tarvik.ini"));
    TTarvikIni::ReadStation(station);
    EXPECT_EQ(station, "");
}

TEST_F(TarvikIniLoopback, TheClerksLoginWritesExactlyTheServersLocations)
{
    folder_.WriteSettings(settings_);
    EXPECT_EQ(LogIn("bob", "builder"), 1);  // skipTarvikIniUpdate listed as 0
    const TIniFile ini(folder_.File("Tarvik.INI"));
    EXPECT_EQ(ini.ReadSectionValues("LOCATIONS"),
              (std::vector<std::string>{"10000=Main Library", "10001=Branch Library", "20000=County Library"}));
    EXPECT_EQ(ini.ReadString("CUSTOMER", "Dunq", ""), "0");
    // The rest is Tarvik's and stays.
    EXPECT_EQ(ini.ReadString("MAIN", "station", ""), "01");
    EXPECT_EQ(ini.ReadString("FINES", "1", ""), "Lost card");
}

TEST_F(TarvikIniLoopback, TheCustomersLoginSwitchesCustomerModeOn)
{
    server_.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    folder_.WriteSettings(settings_);
    EXPECT_EQ(LogIn("dora", "reasons"), 1);
    EXPECT_EQ(TIniFile(folder_.File("Tarvik.INI")).ReadString("CUSTOMER", "Dunq", ""), "1");
}

TEST_F(TarvikIniLoopback, ListedAsTrueOrNotListedTheFileStaysByteForByte)
{
    folder_.WriteSettings(settings_);
    EXPECT_EQ(LogIn("alice", "secret"), 0);  // listed as 1
    EXPECT_EQ(Slurp(folder_.File("Tarvik.INI")), settings_);
    // The librarians' rights without the permission at all.
    server_.Parameters().LoadText("0 9/librarian tree [\"recordAccess.insert\" 1]\n", "not listed");
    EXPECT_EQ(LogIn("alice", "secret"), 0);
    EXPECT_EQ(Slurp(folder_.File("Tarvik.INI")), settings_);
}

TEST_F(TarvikIniLoopback, WithoutTheFileNoneIsMade)
{
    EXPECT_EQ(LogIn("bob", "builder"), 1);
    EXPECT_TRUE(folder_.Names("").empty());
}

}  // namespace
}  // namespace halvex
