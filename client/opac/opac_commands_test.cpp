#include "client/opac/opac_commands.h"

#include <gtest/gtest.h>

#include <mutex>

#include "client/opac/opac_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/protocol_errors.h"
#include "platform/ui/component.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TUiTest;

// Must match the built-in fallback text of ShowNoConnection word for word.
constexpr const char* kNoConnection = "You must open a connection first";

// The connection handler, the page opener and the location changer are process-wide, so the
// fixture sets the handler up and clears all three for the next test.
class OPACCommandsTest : public TUiTest {
protected:
    OPACCommandsTest() { SetConnectionHandler(&Handler); }
    ~OPACCommandsTest() override
    {
        // The body of a destructor runs before the members die, so the global pointer is gone
        // before Handler is.
        SetConnectionHandler(nullptr);
        // The stored lambdas refer to local variables of a test body that has already ended, so
        // they must not stay installed.
        SetOPACSearchPageOpener(nullptr);
        SetOPACLocationChanger(nullptr);
    }

    // Adds a connection and makes it current, without logging in. The tests that do log in pass
    // the port of their server.
    TConnection* Connect(int port = 210)
    {
        TConnectionSettings server;
        server.Name = "server " + std::to_string(port);
        server.Address = "127.0.0.1";
        server.Port = port;
        TConnection* connection = Handler.AddConnection(server, true);
        Handler.SetCurrentConnection(connection);
        return connection;
    }

    // The sender may live on the stack because HandleOPACCommand reads its tag during the call and
    // keeps no pointer.
    void Command(int tag)
    {
        ui::TComponent sender(nullptr);
        sender.SetTag(tag);
        HandleOPACCommand(&sender);
    }

    TConnectionHandler Handler;
};

TEST_F(OPACCommandsTest, SearchCommandsNeedAConnectionAndOtherTagsAreIgnored)
{
    std::vector<int> opened;
    int locationChanges = 0;
    SetOPACSearchPageOpener([&](int command) { opened.push_back(command); });
    // Two boxes for five calls: tags 100 and 149 lie in the search range and complain, while 150,
    // 99 and the null sender stay silent.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kNoConnection);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kNoConnection);
    Command(100);
    Command(149);
    Command(150);
    Command(99);
    HandleOPACCommand(nullptr);
    EXPECT_TRUE(opened.empty());
    Responder().VerifyAndClear();

    Connect();
    Command(100);
    Command(123);
    Command(149);
    Command(150);
    // 150 is missing because the range ends at 149. The opener receives the tag itself as the
    // command.
    EXPECT_EQ(opened, (std::vector<int>{100, 123, 149}));
    SetOPACLocationChanger([&] { ++locationChanges; });
    Command(163);
    EXPECT_EQ(locationChanges, 1);
    // Still the two boxes from before the connection, so nothing was shown once there was one.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

// The lists in their order; an exception ends the loading unmarked.
TEST_F(OPACCommandsTest, TheFourListsAreLoadedInOrderThenTheConnectionIsMarked)
{
    TConnection* connection = Connect();
    std::vector<std::pair<int, size_t>> loaded;
    // This loader only records its calls, so no server is needed and the order of the lists can be
    // compared exactly.
    LoadOPACParameters(*connection, [&](TConnection& c, int kind, const std::vector<int32_t>& numbers) {
        EXPECT_EQ(&c, connection);
        // Removing repeats must change nothing, which shows that no list names a number twice.
        EXPECT_EQ(UniqueParameterNumbers(numbers), numbers);
        loaded.emplace_back(kind, numbers.size());
    });
    // The sizes catch a number lost or added by accident: the general list has 169 numbers plus
    // the six search-type tables, 175 together.
    EXPECT_EQ(loaded, (std::vector<std::pair<int, size_t>>{{0, 175}, {2, 11}, {1, 28}, {0, 5}}));
    EXPECT_TRUE(connection->GetParametersLoaded());
    const std::vector<int32_t>& general = OPACParameterLists()[0].Numbers;
    EXPECT_EQ(std::vector<int32_t>(general.end() - 7, general.end()),
              (std::vector<int32_t>{10026, 10, 11, 12, 15, 93, 96}));
    EXPECT_EQ(OPACParameterLists()[3].Numbers, (std::vector<int32_t>{8000, 8100, 8120, 8130, 8201}));

    // The first run set the mark and LoadOPACParameters does not clear it, so without this reset
    // the last expectation would fail.
    connection->SetParametersLoaded(false);
    loaded.clear();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Exception EClientIsBusy has been raised: the session is busy");
    LoadOPACParameters(*connection, [&](TConnection&, int kind, const std::vector<int32_t>& numbers) {
        loaded.emplace_back(kind, numbers.size());
        // Kind 2 is the second list. The call is recorded before the throw, so two entries remain
        // and the lists after it are not tried.
        if (kind == 2) throw EClientIsBusy("the session is busy");
    });
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(connection->GetParametersLoaded());
}

// A server that answers every list with a search diagnostic: one error box a
// list, all four asked for, and the connection is still marked.
TEST_F(OPACCommandsTest, WrongRepliesAreShownAndTheRestStillLoads)
{
    const std::string accept = connection_test::Capture("02-initResponse-accept-v3.ber");
    const std::string diagnostic = connection_test::Capture("11-searchResponse-diag-109-database-unavailable.ber");
    // The server's callback writes the list of requests and the test body reads it, so both take
    // this lock. Mutex and list are declared before the server and so outlive it.
    std::mutex mutex;
    std::vector<std::pair<int64_t, std::vector<int64_t>>> asked;  // kind, numbers
    connection_test::TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        // The first element is the client's init request. It must be answered with the accept
        // before the loop can treat what follows as parameter requests.
        if (connection_test::ReceiveElement(c, buffer).empty()) return;
        c.Write(accept);
        for (std::string pdu; !(pdu = connection_test::ReceiveElement(c, buffer)).empty();) {
            const TBERValue request = DecodePDU(pdu);
            // Of the decoded request the test uses element 0, the kind, and element 2, the
            // sequence of numbers.
            const TBERValue& parameters = request.GetAlternative()[1].GetAlternative().GetAlternative();
            std::vector<int64_t> numbers;
            for (const TBERValue& number : parameters[2].Items()) numbers.push_back(number.GetInt());
            {
                std::lock_guard lock(mutex);
                asked.emplace_back(parameters[0].GetInt(), numbers);
            }
            c.Write(diagnostic);
        }
    });
    TConnection* connection = Connect(server.GetPort());
    ASSERT_TRUE(opac_test::LogIn(*connection, "", ""));
    // One box for each list, queued before the loading starts because the boxes appear during it.
    for (int i = 0; i < 4; ++i)
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Received TXarSearchResponse in place of expected Parameter response");
    LoadOPACParameters(*connection);
    EXPECT_TRUE(connection->GetParametersLoaded());
    std::lock_guard lock(mutex);
    // An ASSERT and not an EXPECT, since the loop below indexes four entries.
    ASSERT_EQ(asked.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const TOPACParameterList& list = OPACParameterLists()[i];
        EXPECT_EQ(asked[i].first, list.Kind);
        // The decoded numbers are 64 bits wide and the list holds 32-bit ones, so the list is
        // widened before comparing.
        EXPECT_EQ(asked[i].second, std::vector<int64_t>(list.Numbers.begin(), list.Numbers.end()));
    }
}

// A login to the stand-in server preloads what the OPAC reads: the search
// types, the category codes and the filter lists, with the filters of the
// connection following the cache.
TEST_F(OPACCommandsTest, ALoginToTheStandInServerPreloadsTheOPACsParameters)
{
    // Installs the factory before the connection is made; the last line of the test takes it out
    // again.
    InstallSearchFilters();
    server::testing::TTestServer server;
    TConnection* connection = Connect(server.Port());
    ASSERT_TRUE(opac_test::LogIn(*connection, "alice", "secret"));
    // The login brings the general parameters; the circulation ones come with the preload.
    EXPECT_EQ(connection->GetConfigurationParameter(pkCirculation, 2000), nullptr);
    LoadOPACParameters(*connection);
    EXPECT_TRUE(connection->GetParametersLoaded());
    // No box means that no list got a wrong reply and no exception was caught.
    EXPECT_TRUE(Responder().Messages().empty());
    // A sample from both kind 0 lists: 8000, 8120, 8130 and 8201 come from the filter list, the
    // others from the general one. Number 8202 is close to the filter numbers but belongs to the
    // general list.
    for (int32_t number : {10, 11, 12, 15, 93, 96, 8000, 8120, 8130, 8201, 8202, 26, 90, 94, 95, 183, 184, 185})
        EXPECT_NE(connection->GetConfigurationParameter(pkGeneral, number), nullptr) << number;
    EXPECT_NE(connection->GetConfigurationParameter(pkCirculation, 2000), nullptr);
    // The cast gives null if the connection holds another kind of filter object, which the next
    // line catches before it is used.
    auto* filters = dynamic_cast<TSearchFilters*>(connection->GetSearchFilters());
    ASSERT_NE(filters, nullptr);
    filters->LoadParameters();
    EXPECT_NE(filters->GetFormatRecord(), nullptr);
    SetSearchFilterFactory(nullptr);
}

}  // namespace
}  // namespace halvex
