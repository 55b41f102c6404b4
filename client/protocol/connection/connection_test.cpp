// Connections, the connection handler and the connection manager: against
// yaz-ztest, scripted servers and a scripted shell.

#include <gtest/gtest.h>

#include <atomic>

#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/search_messages.h"
#include "utilities/settings/settings_connection.h"

namespace halvex {
namespace {

using namespace connection_test;
namespace tp = testing_parameters;

// The shell as a script: records what it is asked and answers as told.
class TScriptedUI : public TSilentConnectionUI {
public:
    // Errors, warnings, logins and module switches pile up in call order until a test clears them,
    // so a test that checks counts per step must clear the list in between.
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
    bool ChooseServer(TConnectionSettings& server) override
    {
        // An unset Server plays the user who closes the server window; the caller's settings are
        // then left untouched.
        if (!Server) return false;
        server = *Server;
        return true;
    }
    bool FindServer(const std::string& name, TConnectionSettings& server) override
    {
        // One entry is known at a time, so a lookup by any name but Server's own fails like that
        // of an unlisted server.
        if (!Server || Server->Name != name) return false;
        server = *Server;
        return true;
    }
    bool ShowLogin(std::uint8_t loginKind, const std::string& presetUserID, TLoginAnswer& answer) override
    {
        // Recorded before the answer is looked up, so a cancelled login window counts too: one
        // scripted answer followed by a cancel leaves two entries in Logins.
        Logins.push_back({loginKind, presetUserID});
        // Running out of answers means the user cancels. This is also what ends a manager that
        // asks again after each refused login.
        if (Answers.empty()) return false;
        answer = Answers.front();
        Answers.erase(Answers.begin());
        return true;
    }
    void EnableModules(bool enabled) override { ModulesEnabled.push_back(enabled); }

    std::optional<TConnectionSettings> Server;
    std::vector<TLoginAnswer> Answers;
    std::vector<std::pair<int, std::string>> Logins;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
    std::vector<bool> ModulesEnabled;
};

// A scripted shell, a handler and a singleton list of the test's own.
class ConnectionTest : public ::testing::Test {
protected:
    // The handler is installed as a raw pointer and stays owned by the fixture; the shell goes in
    // first, so it is already in place when the handler is built.
    ConnectionTest()
    {
        SetConnectionUI(UI);
        Handler = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(Handler.get());
    }
    // Handler goes while the scripted shell is still installed, so the connections a test left
    // open are torn down with a shell to talk to. Swapping the two lines would take it away from
    // them.
    ~ConnectionTest() override
    {
        Handler.reset();
        SetConnectionUI(nullptr);
    }
    // The cast is unchecked: the handler's timer has to be a TManualTimer. Polling then happens
    // when a test calls Fire and not by the clock, which lets a test look at the state between two
    // polls.
    TManualTimer& Timer() { return static_cast<TManualTimer&>(Handler->GetTimer()); }
    // Taken from the fixture's own list. gtest builds a new fixture for each test, so the
    // connecting flag and the connection pointers a manager remembers do not carry over into the
    // next test.
    TConnectionManager& Manager() { return Singletons.InstanceOf<TConnectionManager>(); }

    // The login kind decides how the tests below proceed: with 3 the manager logs in without a
    // window using the credentials here, with 0 it asks through ShowLogin, and with 1 the session
    // counts as a guest's until SetGuest(false).
    static TConnectionSettings Entry(const std::string& name, int port, std::uint8_t loginKind = 3)
    {
        TConnectionSettings server;
        server.Name = name;
        server.Info = name + " (test)";
        server.Address = "127.0.0.1";
        server.Port = port;
        server.LoginKind = loginKind;
        server.UserID = "alice";
        server.Password = "secret";
        return server;
    }

    // Shared with the connection code, while the fixture keeps its own reference to script answers
    // and read back what was recorded.
    std::shared_ptr<TScriptedUI> UI = std::make_shared<TScriptedUI>();
    std::unique_ptr<TConnectionHandler> Handler;
    // Destroyed after the handler, because the destructor body resets Handler before any member
    // goes.
    TSingletonList Singletons;
};

// A key is denied when its stored value is 0, whether it came as a number or as the text "0". A
// missing key, or a connection without parameters, allows the action. Text that is no number, such
// as "no", also allows it but reports an error to the user.
TEST_F(ConnectionTest, PermissionIsDeniedOnlyForAKeyListedWithZero)
{
    TConnection* connection = Handler->AddConnection(Entry("main", 210), true);
    EXPECT_FALSE(connection->PermissionDenied("any.key"));  // no parameters at all
    // The items travel as nested entry 9 of the general payload, which is where PermissionDenied
    // finds its keys.
    connection->StoreParameters(tp::OverTheWire(tp::Payload(
        pkGeneral, {tp::Nested(9, {tp::TItem{"cat.edit", 0}, tp::TItem{"cat.delete", 1}, tp::TItem{"circ.text", "0"},
                                   tp::TItem{"circ.word", "no"}})})));
    struct {
        const char* Key;
        bool Denied;
        bool Reported;
    } cases[] = {
        {"cat.edit", true, false},  {"cat.delete", false, false}, {"not.listed", false, false},
        {"circ.text", true, false}, {"circ.word", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // Cleared for each key, so that the count below belongs to this lookup alone and not to an
        // earlier malformed value.
        UI->Errors.clear();
        EXPECT_EQ(connection->PermissionDenied(c.Key), c.Denied);
        ASSERT_EQ(UI->Errors.size(), c.Reported ? 1u : 0u);
        if (c.Reported) {
            // rfind with position 0 is a starts-with test: the message must open with the server's
            // Info text, and the detail after the bracket is left open.
            EXPECT_EQ(UI->Errors[0].rfind("main (test) returned an improperly formed permission parameter (", 0), 0u);
        }
    }
    // The settings read the current connection through the handler.
    EXPECT_EQ(GetCurrentSettingsConnection(), nullptr);
    // AddConnection alone does not make a connection current, so the settings see nullptr until
    // this call.
    Handler->SetCurrentConnection(connection);
    ASSERT_NE(GetCurrentSettingsConnection(), nullptr);
    EXPECT_TRUE(GetCurrentSettingsConnection()->PermissionDenied("cat.edit"));
}

// The kind follows from three inputs. skHalvex needs the exact id "Halvex Server", with its space,
// and an entry not marked generic. The same id with GenericZ3950 set gives skZ3950Version3, as
// does "HalvexServer". With the bits "yy", where the third version bit is missing, YAZ comes out
// as plain skZ3950.
TEST_F(ConnectionTest, ServerKindComesFromTheInitializeResponse)
{
    const TBERValue captured = DecodePDU(Capture("02-initResponse-accept-v3.ber"));
    struct {
        const char* ImplementationId;
        const char* VersionBits;
        bool Generic;
        int Kind;
    } cases[] = {
        {"Halvex Server", "yyy", false, skHalvex},     {"Halvex Server", "yyy", true, skZ3950Version3},
        {"HalvexServer", "yyy", false, skZ3950Version3}, {"YAZ", "yy", false, skZ3950},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ImplementationId);
        // The connections of earlier cases stay in the handler, and adding a second one under the
        // same name with true would raise "Server already connected"; hence server0, server1 and
        // so on.
        TConnectionSettings server = Entry("server" + std::to_string(index++), 210);
        server.GenericZ3950 = c.Generic;
        TConnection* connection = Handler->AddConnection(server, true);
        TBERValue record = captured;
        // Fields are patched by position in the captured response: 6 holds the implementation id,
        // 1 the version bits and 8 the implementation version.
        record.GetAlternative()[6] = TBERValue::Text(c.ImplementationId, TTagKind::TTbPChar);
        record.GetAlternative()[1] = TBERValue::Text(c.VersionBits, TTagKind::TTbBits);
        record.GetAlternative()[8] = TBERValue::Text("16.1 (build 7)", TTagKind::TTbPChar);
        // Encoding and decoding again makes the response read its fields from real bytes, as it
        // would from the network, and not from the values built by hand.
        TXarInitializeResponse response(connection, DecodePDU(EncodePDU(record)));
        connection->SetInitializeResponse(response);
        EXPECT_EQ(connection->GetServerKind(), c.Kind);
        EXPECT_EQ(connection->GetImplementationVersion(), "16.1 (build 7)");
        ASSERT_NE(connection->GetInitializeResponse(), nullptr);
        EXPECT_FALSE(connection->IsInitialized());  // the session is not open
    }
}

TEST_F(ConnectionTest, HandlerKeepsACurrentConnectionAndTheTimerOnlyWhileConnectionsExist)
{
    std::vector<TConnection*> changes;
    // Collects each change of the current connection, including the change to nullptr when the
    // last one goes.
    Handler->OnCurrentChanged = [&](TConnection* c) { changes.push_back(c); };
    EXPECT_FALSE(Timer().IsEnabled());
    EXPECT_EQ(Timer().GetInterval(), 25);
    TConnection* first = Handler->AddConnection(Entry("one", 210), true);
    TConnection* second = Handler->AddConnection(Entry("two", 210), true);
    EXPECT_TRUE(Timer().IsEnabled());
    EXPECT_EQ(Handler->GetConnection(1), second);
    try {
        // With two connections the valid indexes are 0 and 1, so 2 is the first one past the end.
        Handler->GetConnection(2);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "Connection index 2 is out of bounds.");
    }
    try {
        // The true flag asks for a main connection, of which a server may have one. The same entry
        // is accepted below with false.
        Handler->AddConnection(Entry("one", 210), true);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "Server already connected");
    }
    EXPECT_NE(Handler->AddConnection(Entry("one", 210), false), nullptr);  // an extra connection
    EXPECT_EQ(Handler->GetConnectionCount(), 3);
    // The extra connection was added last and so has index 2. It is not the current one, so
    // freeing it adds nothing to changes.
    Handler->FreeConnection(Handler->GetConnection(2));

    Handler->SetCurrentConnection(second);
    EXPECT_EQ(Handler->FindOtherConnection(first), second);
    // Freeing the current connection hands its role to another one that remains; with none left,
    // the current connection becomes nullptr and the timer stops.
    Handler->FreeConnection(second);
    EXPECT_EQ(Handler->GetCurrentConnection(), first);
    Handler->FreeConnection(first);
    EXPECT_EQ(Handler->GetCurrentConnection(), nullptr);
    EXPECT_FALSE(Timer().IsEnabled());
    // The whole sequence: second was set explicitly, first took over when second was freed, and
    // nullptr followed when first was freed.
    EXPECT_EQ(changes, (std::vector<TConnection*>{second, first, nullptr}));

    TConnectionHandler other;
    TConnection* foreign = other.AddConnection(Entry("x", 210), true);
    try {
        // The handler accepts only connections it holds itself. This one is valid but belongs to
        // the other handler, so it is refused by an assertion.
        Handler->SetCurrentConnection(foreign);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "ConnectionHandler: tried to activate a bad connection.");
    }
    // Puts the fixture's handler in place again after a second handler has been created in this
    // test.
    SetConnectionHandler(Handler.get());
}

TEST_F(ConnectionTest, PollReportsACloseByTheServerAndSurvivesTheNoticeFreeingTheConnection)
{
    std::atomic<bool> go{false};
    // The script holds the socket open until go is set, for about two seconds at most, and closes
    // it by returning. The test thus decides when the close happens.
    TScriptedServer server([&](TTcpServerConnection&) {
        for (int i = 0; i < 200 && !go; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Shares the poll with the live connection, to show that an unopened connection is neither
    // reported nor removed, even when its neighbour disappears from the list during the same pass.
    TConnection* quiet = Handler->AddConnection(Entry("quiet", 210), true);  // never opened
    TConnection* connection = Handler->AddConnection(Entry("live", server.GetPort()), true);
    ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
    std::vector<bool> busy;
    Handler->OnBusy = [&](bool b) { busy.push_back(b); };
    std::string noticeText;
    connection->OnNotice = [&](TConnection* c, std::unique_ptr<TXarMessage> notice) {
        if (auto* error = dynamic_cast<TXarError*>(notice.get())) noticeText = error->GetText();
        c->OnNotice = nullptr;
        Handler->FreeConnection(c);  // what a window may do on a lost connection
    };
    // A poll while the server is still there must change nothing; both connections remain.
    Timer().Fire();
    EXPECT_EQ(Handler->GetConnectionCount(), 2);
    go = true;
    // The close reaches the client some time after go is set, so the poll is repeated, for 200
    // rounds at most, until the notice has freed the connection.
    for (int i = 0; i < 200 && Handler->GetConnectionCount() == 2; ++i) {
        Timer().Fire();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(noticeText, "The server has closed the connection.");
    ASSERT_EQ(Handler->GetConnectionCount(), 1);
    EXPECT_EQ(Handler->GetConnection(0), quiet);
    ASSERT_FALSE(busy.empty());
    // The busy state has to be switched off again even though the connection was freed in the
    // middle of the poll.
    EXPECT_FALSE(busy.back());
}

// GetObjectConnection climbs the owner chain until it meets a connection or an object bound to
// one. Here inner leads to record, then to search, then to its connection; a chain that ends
// earlier gives nullptr.
TEST_F(ConnectionTest, ObjectsFindTheirConnectionAndGuestsAreTold)
{
    EXPECT_TRUE(IsNotGuestSession());  // no connection at all
    TConnection* connection = Handler->AddConnection(Entry("one", 210, 1), true);
    TXarSearchRequest search(connection);
    TXarError error("x", connection);
    TXarSearchRequest unbound(nullptr);
    auto record = MakePartial<TXarOctetRecord>("1.2.840.10003.5.10", "octets");
    auto inner = MakePartial<TXarOctetRecord>("1.2.840.10003.5.10", "octets");
    inner->SetOwner(record.get());
    EXPECT_EQ(GetObjectConnection(nullptr), nullptr);
    EXPECT_EQ(GetObjectConnection(&search), connection);
    EXPECT_EQ(GetObjectConnection(&error), connection);
    EXPECT_EQ(GetObjectConnection(&unbound), nullptr);
    EXPECT_EQ(GetObjectConnection(inner.get()), nullptr);  // no owner up the chain
    record->SetOwner(&search);
    EXPECT_EQ(GetObjectConnection(inner.get()), connection);
    // The connection itself may also be the owner at the top of the chain.
    record->SetOwner(connection);
    EXPECT_EQ(GetObjectConnection(inner.get()), connection);

    EXPECT_TRUE(IsNotGuestSession());  // not current yet
    Handler->SetCurrentConnection(connection);
    EXPECT_FALSE(IsNotGuestSession());
    connection->SetGuest(false);
    EXPECT_TRUE(IsNotGuestSession());
}

TEST_F(ConnectionTest, DestroyingAConnectionSendsTheDestroyNotice)
{
    TConnection* connection = Handler->AddConnection(Entry("one", 210), true);
    std::string text;
    connection->OnNotice = [&](TConnection*, std::unique_ptr<TXarMessage> notice) {
        // The cast to a reference would throw on a wrong type, so it runs only once the notice is
        // known to be a TXarDestroy, which can be read as a TXarError.
        if (dynamic_cast<TXarDestroy*>(notice.get()) != nullptr) text = dynamic_cast<TXarError&>(*notice).GetText();
    };
    Handler->FreeConnection(connection);
    EXPECT_EQ(text, "The socket has been closed.");
}

TEST_F(ConnectionTest, ManagerConnectsLogsInReconnectsAndDisconnectsWithYazZtest)
{
    TYazZtest server;
    // Without the external server program the test is skipped and not failed.
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    UI->Server = Entry("ztest", server.GetPort());

    TConnection* connection = Manager().Connect();
    // The list is checked before its first entry is read, since this message is built exactly when
    // Connect has failed, possibly without an error having been shown.
    ASSERT_NE(connection, nullptr) << (UI->Errors.empty() ? "" : UI->Errors[0]);
    EXPECT_EQ(Handler->GetCurrentConnection(), connection);
    EXPECT_TRUE(connection->IsInitialized());
    EXPECT_EQ(connection->GetServerKind(), skZ3950Version3);
    EXPECT_TRUE(connection->SupportsOption(0));  // search
    // Exactly one call, with false: after the login the modules are switched off because the
    // server is not of the Halvex kind.
    EXPECT_EQ(UI->ModulesEnabled, std::vector<bool>{false});
    EXPECT_TRUE(UI->Logins.empty());
    EXPECT_FALSE(Manager().GetConnecting());

    // A search on the connection reaches the server's default database.
    TXarSearchRequest search(connection);
    search.GetSimpleTermRecord()[1] = TBERValue::Choice(45, TBERValue::Text("computer", TTagKind::TTbOctets));
    auto reply = connection->SendRequest(search);
    EXPECT_NE(dynamic_cast<TXarSearchResponse*>(reply.get()), nullptr) << reply->ClassName();

    // Refresh: the same user and password, no login window.
    connection = Manager().ReconnectCurrent(false);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(UI->Logins.empty());
    EXPECT_EQ(connection->GetUserID(), "alice");
    EXPECT_EQ(Handler->GetConnectionCount(), 1);

    // Switch user: the login window with empty fields; the user is who logged in.
    UI->Answers = {TLoginAnswer{"bob", "pw", false}};
    connection = Manager().ReconnectCurrent(true);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(UI->Logins.size(), 1u);
    // The window is opened with kind 0 and no preset user, although the server entry itself has
    // kind 3 and the user alice.
    EXPECT_EQ(UI->Logins[0], (std::pair<int, std::string>{0, ""}));
    EXPECT_EQ(connection->GetUserID(), "bob");
    EXPECT_EQ(connection->GetPassword(), "pw");

    // An extra connection logs in without a window and leaves the current connection as it was.
    // Its login kind is the entry's 3, not the 0 used for switching users.
    TConnection* extra = Manager().OpenExtraConnection();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(Handler->GetConnectionCount(), 2);
    EXPECT_EQ(Handler->GetCurrentConnection(), connection);
    EXPECT_EQ(extra->GetLoginKind(), 3);

    Manager().Disconnect(connection);
    EXPECT_EQ(Handler->GetCurrentConnection(), extra);
    Manager().Disconnect(extra);
    EXPECT_EQ(Handler->GetConnectionCount(), 0);
    // Errors[0] is evaluated only if the check fails, which means the list is not empty.
    EXPECT_TRUE(UI->Errors.empty()) << UI->Errors[0];
}

TEST_F(ConnectionTest, AServerOfAnotherKindIsNeverAskedForParameters)
{
    TYazZtest server;
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    UI->Server = Entry("ztest", server.GetPort());
    TConnection* connection = Manager().Connect();
    ASSERT_NE(connection, nullptr);
    // The precondition of the test: with a Halvex server the request below would be a legitimate
    // one.
    ASSERT_NE(connection->GetServerKind(), skHalvex);
    // What a parameter set does on first use.
    connection->RequestParameters(0, {9, 51});
    EXPECT_TRUE(UI->Errors.empty()) << UI->Errors[0];
    // The connection stays open: a search still reaches the server.
    TXarSearchRequest search(connection);
    search.GetSimpleTermRecord()[1] = TBERValue::Choice(45, TBERValue::Text("computer", TTagKind::TTbOctets));
    auto reply = connection->SendRequest(search);
    EXPECT_NE(dynamic_cast<TXarSearchResponse*>(reply.get()), nullptr) << reply->ClassName();
    EXPECT_TRUE(connection->IsInitialized());
    Manager().Disconnect(connection);
}

TEST_F(ConnectionTest, FailedConnectsFreeTheConnection)
{
    // Nothing listens.
    net_test::TRefusedPort nothingListens;
    UI->Server = Entry("gone", nothingListens.GetPort());
    // The failure is shown to the user once, and the connection added for the attempt is removed
    // again.
    EXPECT_EQ(Manager().Connect(), nullptr);
    ASSERT_EQ(UI->Errors.size(), 1u);
    EXPECT_EQ(UI->Errors[0], "Socket Error # 10061\r\nConnection refused.");
    EXPECT_EQ(Handler->GetConnectionCount(), 0);

    // A server that refuses the login, then a user who gives up.
    const std::string refusal = Capture("z01-initResponse-rejected-diag1011-otherInfo.ber");
    // Each request gets the same refusal. ReceiveElement returns an empty string once the client
    // has closed, which ends the script.
    TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        while (!ReceiveElement(c, buffer).empty()) c.Write(refusal);
    });
    UI->Errors.clear();
    UI->Server = Entry("zebra", server.GetPort(), 0);
    // A single answer: the first window gives the wrong password, the server refuses it, and the
    // second window finds no answer left and counts as cancelled. That makes two logins and a
    // nullptr from Connect.
    UI->Answers = {TLoginAnswer{"alice", "wrong", false}};
    EXPECT_EQ(Manager().Connect(), nullptr);
    EXPECT_EQ(UI->Logins.size(), 2u);  // asked again after the refusal, then cancelled
    ASSERT_FALSE(UI->Errors.empty());
    EXPECT_EQ(Handler->GetConnectionCount(), 0);
    EXPECT_EQ(Handler->GetCurrentConnection(), nullptr);
}

TEST_F(ConnectionTest, AConnectionFreedDuringItsExchangeEndsTheExchange)
{
    // The script never replies. Its second receive keeps the socket open while the client waits,
    // so the exchange can end only because the connection is freed.
    TScriptedServer server([](TTcpServerConnection& c) {
        std::string buffer;
        ReceiveElement(c, buffer);
        ReceiveElement(c, buffer);
    });
    TConnection* connection = Handler->AddConnection(Entry("s", server.GetPort()), true);
    ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
    SetMessagePump([&] {
        // The pump may run more than once during the wait; asking the handler first prevents
        // freeing the same pointer again.
        if (Handler->Contains(connection)) Handler->FreeConnection(connection);  // a window closing it
    });
    TXarSearchRequest search(connection);
    auto reply = connection->SendRequest(search);
    // The pump refers to locals of this test, so it is removed before they go out of scope.
    SetMessagePump(nullptr);
    auto* error = dynamic_cast<TXarCloseError*>(reply.get());
    ASSERT_NE(error, nullptr) << reply->ClassName();
    EXPECT_EQ(error->GetText(), "Connection aborted by user request.");
    // The error outlives the connection and must not point to it, yet its text can still be read.
    EXPECT_EQ(error->GetConnection(), nullptr);
    EXPECT_EQ(Handler->GetConnectionCount(), 0);
}

TEST_F(ConnectionTest, AConnectionLostDuringAnExchangeIsReportedByThePollAndFreedOnce)
{
    TScriptedServer server([](TTcpServerConnection& c) {
        std::string buffer;
        ReceiveElement(c, buffer);  // then gone, as a killed server
    });
    TConnection* connection = Handler->AddConnection(Entry("lost", server.GetPort()), true);
    ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
    std::vector<std::string> notices;
    connection->OnNotice = [&](TConnection* c, std::unique_ptr<TXarMessage> notice) {
        // Freeing a connection sends a destroy notice through this same callback. Without the
        // early return the callback would call FreeConnection again for a connection already being
        // freed.
        if (dynamic_cast<TXarDestroy*>(notice.get())) return;
        if (auto* error = dynamic_cast<TXarError*>(notice.get())) notices.push_back(error->GetText());
        Handler->FreeConnection(c);  // what the main window does with a lost connection
    };
    TXarSearchRequest search(connection);
    auto reply = connection->SendRequest(search);
    auto* error = dynamic_cast<TXarCloseError*>(reply.get());
    ASSERT_NE(error, nullptr) << reply->ClassName();
    EXPECT_EQ(error->GetText(), "The server has closed the connection.");
    // The caller still holds its connection until it returns to the message loop.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Handler->GetConnectionCount(), 1);
    // SendRequest only returned the error to its caller; this poll is what delivers the notice,
    // and the callback then frees the connection.
    Timer().Fire();
    EXPECT_EQ(notices, std::vector<std::string>{"The server has closed the connection."});
    EXPECT_EQ(Handler->GetConnectionCount(), 0);
}

TEST_F(ConnectionTest, SendAsyncRefusesABusySession)
{
    const std::string reply = Capture("06-searchResponse-23hits-no-records.ber");
    TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        while (!ReceiveElement(c, buffer).empty()) {
            // The delay keeps the session waiting long enough for the message pump to run and try
            // its second send.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            c.Write(reply);
        }
    });
    TConnection* connection = Handler->AddConnection(Entry("s", server.GetPort()), true);
    TXarSearchRequest search(connection);
    // A session that is not open is refused with the same exception as a busy one.
    EXPECT_THROW(connection->SendAsync(search, nullptr), EClientIsBusy);  // not open
    ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
    int refused = 0;
    SetMessagePump([&] {
        try {
            // Runs inside the wait of the outer SendAsync, as a user action during an exchange
            // would. It must throw and leave the outer exchange intact.
            connection->SendAsync(search, nullptr);
        } catch (const EClientIsBusy&) {
            ++refused;
        }
    });
    bool handled = false;
    // Despite its name the call returns after the response was handled: handled is checked right
    // below without firing the timer. The callback receives the connection as its first argument.
    connection->SendAsync(search, [&](TObject* c, std::unique_ptr<TXarMessage> response) {
        handled = c == connection && dynamic_cast<TXarSearchResponse*>(response.get()) != nullptr;
    });
    SetMessagePump(nullptr);
    EXPECT_TRUE(handled);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace halvex
