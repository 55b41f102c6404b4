// The socket session against yaz-ztest and against small scripted servers
// that split, join, truncate or withhold their replies.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "client/protocol/access_control.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/close_message.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/connection/socket_session.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/sort_messages.h"
#include "platform/net/ssl_io_handler.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using namespace connection_test;

// Installs a pump for one test and counts its runs.
class TScopedPump {
public:
    explicit TScopedPump(std::function<void()> body = nullptr)
    {
        // The installed pump keeps a pointer to this object, so the object must stay where it is
        // until its destructor takes the pump out. The run is counted before the body, so a body
        // that throws still counts.
        SetMessagePump([this, body = std::move(body)] {
            ++Runs;
            if (body) body();
        });
    }
    // Leaves no pump installed instead of bringing an earlier one back, so two of these must not
    // overlap in one test.
    ~TScopedPump() { SetMessagePump(nullptr); }
    int Runs = 0;
};

// Sets the reply time-out for one scope. The destructor puts the old value back even when an
// ASSERT returns early, so a short time-out does not reach the tests that follow.
class TScopedReplyTimeout {
public:
    // The old value is read in the initializer list, before the body overwrites it.
    explicit TScopedReplyTimeout(int ms) : old_(GetReplyTimeout()) { SetReplyTimeout(ms); }
    ~TScopedReplyTimeout() { SetReplyTimeout(old_); }

private:
    int old_;
};

// A session together with the connection it reports to. Each holds the other's address, so the
// fixture is built in place and must not be copied or moved.
struct TSessionFixture {
    explicit TSessionFixture(int port, const std::string& host = "127.0.0.1", bool ssl = false)
        : Session(std::make_shared<TZ3950SocketSession>(&Owner, ssl, port, host))
    {
        Owner.Session = Session.get();
    }
    // Declared before Session: the session is constructed with this object's address, and members
    // are destroyed in reverse order, so the owner outlives the fixture's reference to the
    // session.
    TFakeSessionConnection Owner;
    std::shared_ptr<TZ3950SocketSession> Session;
};

// Builds an initialize request carrying a user name and a password. The exchange test searches the
// log for the same password text, so changing it here without changing it there would empty that
// check of meaning.
std::unique_ptr<TXarInitializeRequest> InitRequest(TObject* connection)
{
    auto init = std::make_unique<TXarInitializeRequest>(connection);
    init->SetString(4, "alice");
    init->SetString(5, "secret");
    return init;
}

// Replaces element 1 of the given record with the term as octets under choice 45 and leaves the
// other elements as the request set them up. The record is changed in place, so it must be the
// request's own and not a copy.
void SetTerm(TBERValue& apt, const std::string& term)
{
    apt[1] = TBERValue::Choice(45, TBERValue::Text(term, TTagKind::TTbOctets));
}

// The reply played back by several scripted servers. The segment test expects its hit count of 23,
// so another capture here needs that number changed too.
const std::string kSearchResponse = "06-searchResponse-23hits-no-records.ber";

TEST(SocketSession, FullExchangeWithYazZtest)
{
    TYazZtest server;
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    TSessionFixture f(server.GetPort());
    // Installed before Open so that the log covers the connection and the initialize exchange. The
    // text is taken out and the logger removed before the search, so later requests play no part
    // in the log checks.
    auto logger = std::make_shared<TMemoryLogger>();
    SetLogger(logger);

    EXPECT_EQ(f.Session->GetState(), ssClosed);
    auto opened = f.Session->Open();
    ASSERT_NE(dynamic_cast<TXarConnect*>(opened.get()), nullptr);
    EXPECT_EQ(f.Session->GetState(), ssIdle);

    auto init = InitRequest(&f.Owner);
    auto reply = f.Session->SendAndReceive(*init);
    auto* initResponse = dynamic_cast<TXarInitializeResponse*>(reply.get());
    ASSERT_NE(initResponse, nullptr) << reply->ClassName();
    EXPECT_TRUE(initResponse->GetResult());
    // The session hands the initialize response to its connection as well as returning it to the
    // caller; the owner's counter shows that this happened once.
    EXPECT_EQ(f.Owner.InitializeResponses, 1);
    EXPECT_EQ(f.Session->GetState(), ssIdle);
    const std::string log = logger->GetText();
    SetLogger(nullptr);
    // Encodes the request a second time to learn its size, which must equal the count logged when
    // it was sent.
    EXPECT_NE(log.find("Transmitting " + std::to_string(init->Encode().size()) + " bytes.\r\n"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos) << "a password reached the log";

    TXarSearchRequest search(&f.Owner);
    // Names the result set that the present and the sort below refer to, so the search has to come
    // before both.
    search.SetString(1, "default");
    SetTerm(search.GetSimpleTermRecord(), "computer");
    reply = f.Session->SendAndReceive(search);
    auto* searchResponse = dynamic_cast<TXarSearchResponse*>(reply.get());
    ASSERT_NE(searchResponse, nullptr) << reply->ClassName();
    // The live server decides how many hits it reports, so there is only a lower bound here,
    // unlike the captured reply with its fixed 23.
    EXPECT_GT(searchResponse->GetInteger(1), 1);

    TXarPresentRequest present(&f.Owner);
    present.SetResultSetId("default");
    present.SetInteger(1, 1);
    present.SetInteger(2, 2);
    present.SetPreferredRecordSyntax("1.2.840.10003.5.10");
    reply = f.Session->SendAndReceive(present);
    auto* presentResponse = dynamic_cast<TXarPresentResponse*>(reply.get());
    ASSERT_NE(presentResponse, nullptr) << reply->ClassName();

    TXarScanRequest scan(&f.Owner);
    scan.SetString(1, "Default");
    scan.SetInteger(2, 3);
    SetTerm(scan.GetTermRecord(), "computer");
    reply = f.Session->SendAndReceive(scan);
    ASSERT_NE(dynamic_cast<TXarScanResponse*>(reply.get()), nullptr) << reply->ClassName();

    TXarSortRequest sort(&f.Owner);
    sort.AddInputResultSet("default");
    sort.SetSortedResultSetName("sorted");
    sort.AddSortKey("1.2.840.10003.3.1", 4, true);
    reply = f.Session->SendAndReceive(sort);
    ASSERT_NE(dynamic_cast<TXarSortResponse*>(reply.get()), nullptr) << reply->ClassName();

    // The server answers a Close with a Close, which ends the exchange.
    auto close = TXarClose::CreateRequest(&f.Owner);
    reply = f.Session->SendAndReceive(*close);
    // The server's Close does not come back as a TXarClose: the session turns it into a
    // TXarCloseError. The explicit Close after it must be harmless on a session whose exchange has
    // already ended.
    EXPECT_NE(dynamic_cast<TXarCloseError*>(reply.get()), nullptr) << reply->ClassName();
    f.Session->Close();
    EXPECT_EQ(f.Session->GetState(), ssClosed);
}

TEST(SocketSession, TlsWithYazZtest)
{
    net_test::TTempDir dir;
    net_test::TPki pki = net_test::MakePki(dir);
    const std::string both = dir.File("server.pem");
    // Certificate and key go into one file because the server is started with a single path. The
    // unnamed stream is destroyed at the end of the statement, which flushes the file before the
    // server starts reading it.
    std::ofstream(both) << ReadFile(pki.localhostCert) << ReadFile(pki.localhostKey);
    TYazZtest server;
    if (!server.Start("ssl", both)) GTEST_SKIP() << "yaz-ztest has no TLS listener here";

    auto tls = std::make_shared<TIOHandlerSSL>();
    tls->SetCAFile(pki.caCert);
    SetSharedTLSHandler(tls);
    {
        // Connects by the name localhost, for which the certificate was made, instead of the
        // fixture's default 127.0.0.1. The inner block destroys this session before the shared
        // handler is exchanged for another.
        TSessionFixture f(server.GetPort(), "localhost", true);
        auto opened = f.Session->Open();
        // The text after the assertion is evaluated only when it fails, which is when the message
        // is expected to be a TXarError; on success the reference cast, which would throw, does
        // not run.
        ASSERT_NE(dynamic_cast<TXarConnect*>(opened.get()), nullptr)
            << dynamic_cast<TXarError&>(*opened).GetText();
        auto init = InitRequest(&f.Owner);
        auto reply = f.Session->SendAndReceive(*init);
        ASSERT_NE(dynamic_cast<TXarInitializeResponse*>(reply.get()), nullptr) << reply->ClassName();
    }
    {
        // Without the CA the certificate is refused, and nothing falls back:
        // the one retry of the run asks for the same protocols again.
        auto untrusting = std::make_shared<TIOHandlerSSL>();
        SetSharedTLSHandler(untrusting);
        TSessionFixture f(server.GetPort(), "localhost", true);
        auto opened = f.Session->Open();
        auto* error = dynamic_cast<TXarError*>(opened.get());
        ASSERT_NE(error, nullptr);
        // A match at position 0 means the text starts with this prefix. Whatever detail follows it
        // is left open.
        EXPECT_EQ(error->GetText().rfind("Error connecting with SSL.", 0), 0u) << error->GetText();
        EXPECT_EQ(f.Session->GetState(), ssClosed);
        EXPECT_FALSE(untrusting->IsSSLv23());
        // With the CA named later the same handler connects.
        untrusting->SetCAFile(pki.caCert);
        // A new session on the handler that has just failed: the earlier refusal must not stick to
        // the handler, and a CA file set after it must take effect.
        TSessionFixture again(server.GetPort(), "localhost", true);
        auto reopened = again.Session->Open();
        EXPECT_NE(dynamic_cast<TXarConnect*>(reopened.get()), nullptr);
    }
    SetSharedTLSHandler(nullptr);
}

TEST(SocketSession, AFailedHandshakeIsTriedOnceInARun)
{
    // A "server" that is no TLS peer: every handshake fails.
    std::atomic<int> accepted{0};
    TScriptedServer server([&](TTcpServerConnection& c) {
        // Counted before the reply is written. The client's handshake fails on that reply, so by
        // the time Open returns the attempt is already in the count.
        ++accepted;
        c.Write("not TLS\r\n");
    });
    // One handler serves both rounds while each round makes a new session. The first Open connects
    // twice and the second once, so the spent retry is remembered outside the session.
    auto tls = std::make_shared<TIOHandlerSSL>();
    SetSharedTLSHandler(tls);
    const int expected[] = {2, 1};  // the retry, then none
    for (int run = 0; run < 2; ++run) {
        accepted = 0;
        TSessionFixture f(server.GetPort(), "127.0.0.1", true);
        auto opened = f.Session->Open();
        auto* error = dynamic_cast<TXarError*>(opened.get());
        ASSERT_NE(error, nullptr) << run;
        EXPECT_EQ(error->GetText().rfind("Error connecting with SSL.", 0), 0u) << error->GetText();
        EXPECT_EQ(accepted.load(), expected[run]) << run;
        EXPECT_FALSE(tls->IsSSLv23());
    }
    SetSharedTLSHandler(nullptr);
}

// The reply octets a scripted server sends, and how.
struct TDelivery {
    // Used in the failure trace and also compared by text below: renaming the one-byte case would
    // silently drop its pump check.
    const char* Name;
    std::function<void(TTcpServerConnection&, const std::string& reply)> Send;
};

TEST(SocketSession, AssemblesRepliesHoweverTheyArrive)
{
    const std::string reply = Capture(kSearchResponse);
    const TDelivery deliveries[] = {
        {"one write", [](TTcpServerConnection& c, const std::string& r) { c.Write(r); }},
        {"one-byte segments",
         [](TTcpServerConnection& c, const std::string& r) {
             for (char octet : r) {
                 c.Write(std::string(1, octet));
                 // The pause makes it unlikely that TCP joins the octets into larger segments, and
                 // it stretches the reply: 100 octets would take at least 200 ms, leaving many
                 // reads that end with an incomplete element.
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
             }
         }},
    };
    for (const TDelivery& delivery : deliveries) {
        SCOPED_TRACE(delivery.Name);
        TScriptedServer server([&](TTcpServerConnection& c) {
            std::string buffer;
            // An empty element means the client has gone. After the reply the handler waits in a
            // second ReceiveElement, because returning would close the connection and the session
            // could meet a loss instead of staying idle.
            if (!ReceiveElement(c, buffer).empty()) delivery.Send(c, reply);
            ReceiveElement(c, buffer);  // until the client goes
        });
        // Declared after the server and so destroyed before it; the client's socket is then closed
        // by the time the server is torn down, and its waiting ReceiveElement can end.
        TSessionFixture f(server.GetPort());
        TScopedPump pump;
        ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
        TXarSearchRequest search(&f.Owner);
        SetTerm(search.GetSimpleTermRecord(), "computer");
        auto response = f.Session->SendAndReceive(search);
        auto* searchResponse = dynamic_cast<TXarSearchResponse*>(response.get());
        ASSERT_NE(searchResponse, nullptr) << response->ClassName();
        EXPECT_EQ(searchResponse->GetInteger(1), 23);
        EXPECT_EQ(f.Session->GetState(), ssIdle);
        EXPECT_EQ(f.Session->GetPendingSize(), 0u);
        // The windows stay alive while the segments trickle in.
        if (std::string(delivery.Name) == "one-byte segments") {
            // Checked for this case alone, since a reply sent in one write can be complete after
            // the first read, with no pump run in between.
            EXPECT_GT(pump.Runs, 0);
        }
        f.Session->Close();
    }
}

TEST(SocketSession, OctetsAfterTheFirstElementAreKept)
{
    const std::string first = Capture(kSearchResponse);
    const std::string second = Capture("27-sortResponse-success.ber");
    TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        // One write for both elements, so the read that completes the first can bring the second
        // along with it.
        if (!ReceiveElement(c, buffer).empty()) c.Write(first + second);
        ReceiveElement(c, buffer);
    });
    TSessionFixture f(server.GetPort());
    ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
    TXarSearchRequest search(&f.Owner);
    SetTerm(search.GetSimpleTermRecord(), "computer");
    auto response = f.Session->SendAndReceive(search);
    EXPECT_NE(dynamic_cast<TXarSearchResponse*>(response.get()), nullptr) << response->ClassName();
    EXPECT_EQ(f.Session->GetPendingSize(), second.size());
    // No request precedes this Receive and the server sends nothing more, so the sort response has
    // to come from the octets kept in the buffer.
    auto next = f.Session->Receive();
    EXPECT_NE(dynamic_cast<TXarSortResponse*>(next.get()), nullptr) << next->ClassName();
    EXPECT_EQ(f.Session->GetPendingSize(), 0u);
}

// Server behaviours that end an exchange without a reply.
struct TFailureCase {
    const char* Name;
    std::function<void(TTcpServerConnection&)> AfterRequest;
    // In milliseconds. The cases with 0 are ended by what the server sends or by its closing;
    // those with 700 depend on the time-out.
    int ReplyTimeout;
    // True where the server's closing ends the exchange. For time-outs and undecodable replies the
    // error must not be a TXarCloseError, so the test compares in both directions.
    bool CloseError;
    std::string Text;  // a prefix of the error text
};

TEST(SocketSession, FailedExchangesCloseTheSessionAndComeBackAsErrors)
{
    const std::string reply = Capture(kSearchResponse);
    const TFailureCase cases[] = {
        {"closes mid-PDU", [&](TTcpServerConnection& c) { c.Write(reply.substr(0, reply.size() / 2)); }, 0, true,
         "The server has closed the connection."},
        {"closes at once", [](TTcpServerConnection&) {}, 0, true, "The server has closed the connection."},
        {"never replies",
         [](TTcpServerConnection& c) {
             // Stays silent for up to 40 times 50 ms, 2000 ms in all, so the 700 ms time-out
             // strikes well before the server would close. The message gives 700 ms as 1 second.
             // IsStopping lets the server end sooner once the test is done.
             for (int i = 0; i < 40 && !c.IsStopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
         },
         700, false, "The server did not reply within 1 seconds."},
        {"stalls mid-reply",
         [&](TTcpServerConnection& c) {
             // Three octets start an element without completing it: a reply that has begun must
             // still run into the time-out when no more of it comes.
             c.Write(reply.substr(0, 3));
             for (int i = 0; i < 40 && !c.IsStopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
         },
         700, false, "The server did not reply within 1 seconds."},
        {"sends garbage",
         [](TTcpServerConnection& c) {
             // The length octet 3 matches the three octets after it, so the element is complete
             // and it is the decoding that fails, not the wait for more. The zero octet is
             // appended separately, as a plain C string would end there.
             c.Write(std::string("\x30\x03\x02\x01", 4) + std::string(1, '\0'));  // a SEQUENCE, not a PDU
             // Keeps the connection open while the client decodes; closing at once could turn the
             // expected decoding error into a report that the server has closed.
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
         },
         0, false, ""},
        {"indefinite primitive",
         [](TTcpServerConnection& c) {
             // BER allows the indefinite length only for constructed elements, so these two octets
             // are enough to refuse the reply, with no content to wait for.
             c.Write(std::string("\x04\x80", 2));
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
         },
         0, false, "Error: indefinite-len ASN.1 primitive"},
    };
    for (const TFailureCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TScopedReplyTimeout timeout(test.ReplyTimeout);
        TScriptedServer server([&](TTcpServerConnection& c) {
            std::string buffer;
            // The request is read in full before the server misbehaves. When the handler returns
            // the connection is closed, which is how the case with an empty body closes at once.
            if (!ReceiveElement(c, buffer).empty()) test.AfterRequest(c);
        });
        TSessionFixture f(server.GetPort());
        ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
        TXarSearchRequest search(&f.Owner);
        SetTerm(search.GetSimpleTermRecord(), "computer");
        auto response = f.Session->SendAndReceive(search);
        auto* error = dynamic_cast<TXarError*>(response.get());
        ASSERT_NE(error, nullptr) << response->ClassName();
        EXPECT_EQ(dynamic_cast<TXarCloseError*>(response.get()) != nullptr, test.CloseError);
        EXPECT_EQ(error->GetText().rfind(test.Text, 0), 0u) << error->GetText();
        EXPECT_FALSE(error->GetText().empty());
        EXPECT_EQ(f.Session->GetState(), ssClosed);
        // The caller holds its reply first; the connection hears of the loss
        // on the next poll, once, in the same words and of the same kind.
        EXPECT_TRUE(f.Owner.Notices.empty());
        f.Session->CheckConnection();
        ASSERT_EQ(f.Owner.Notices.size(), 1u);
        auto* notice = dynamic_cast<TXarError*>(f.Owner.Notices[0].get());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetText(), error->GetText());
        EXPECT_EQ(dynamic_cast<TXarCloseError*>(notice) != nullptr, test.CloseError);
        EXPECT_EQ(notice->GetConnection(), &f.Owner);
        // A closed session fails the next exchange at once, without blocking,
        // and is not reported lost a second time.
        auto again = f.Session->SendAndReceive(search);
        ASSERT_NE(dynamic_cast<TXarError*>(again.get()), nullptr);
        EXPECT_EQ(dynamic_cast<TXarError&>(*again).GetText(), "Not Connected");
        f.Session->CheckConnection();
        // A loss is kept only for a session that was open before the exchange. This one was
        // already closed when the second exchange began, so the poll has nothing new to tell.
        EXPECT_EQ(f.Owner.Notices.size(), 1u);
    }
}

TEST(SocketSession, ServerCloseIsAnsweredWithAClose)
{
    const std::string serverClose = Capture("38-close-response.ber");
    std::atomic<bool> answered{false};
    TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        if (ReceiveElement(c, buffer).empty()) return;
        c.Write(serverClose);
        std::string answer = ReceiveElement(c, buffer);
        // Choice 48 identifies the answer as a Close. An empty answer means the client left
        // without sending one and is not decoded.
        answered = !answer.empty() && DecodePDU(answer).GetChoice() == 48;
    });
    TSessionFixture f(server.GetPort());
    ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
    TXarSearchRequest search(&f.Owner);
    SetTerm(search.GetSimpleTermRecord(), "computer");
    auto response = f.Session->SendAndReceive(search);
    auto* error = dynamic_cast<TXarCloseError*>(response.get());
    ASSERT_NE(error, nullptr) << response->ClassName();
    // Decodes the same capture to get the expected text, so the test follows the file and repeats
    // no wording. The message is used only for its text and needs no connection.
    TXarClose expected(nullptr, DecodePDU(serverClose));
    EXPECT_EQ(error->GetText(), expected.GetDiagnosticInformation());
    // The exchange can return before the server has read the answer, so the test waits for the
    // flag, at most 100 times 20 ms, or 2 seconds.
    for (int i = 0; i < 100 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(answered);
}

TEST(SocketSession, OpenFailuresKeepTheLibraryTextAndExplainAnUnknownHost)
{
    net_test::TRefusedPort nothingListens;
    TSessionFixture refused(nothingListens.GetPort());
    auto error = refused.Session->Open();
    ASSERT_NE(dynamic_cast<TXarError*>(error.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TXarError&>(*error).GetText(), "Socket Error # 10061\r\nConnection refused.");
    EXPECT_EQ(refused.Session->GetState(), ssClosed);

    // Names under .invalid are reserved and do not resolve, so the attempt ends at the lookup and
    // port 210 is not contacted.
    TSessionFixture unknown(210, "no-such-host.invalid");
    error = unknown.Session->Open();
    ASSERT_NE(dynamic_cast<TXarError*>(error.get()), nullptr);
    const std::string text = dynamic_cast<TXarError&>(*error).GetText();
    // Resolvers report an unknown name differently, for instance without a network. Only the 11004
    // answer carries the added hint, so others skip the rest; the refused connection has been
    // checked by then.
    if (text.rfind("Socket Error # 11004", 0) != 0) GTEST_SKIP() << "the resolver answered " << text;
    EXPECT_EQ(text,
              "Socket Error # 11004\r\nNo host data found.  Make sure host or IP address is correct.");
}

TEST(SocketSession, AnExchangeStartedFromThePumpMeetsTheBusySession)
{
    const std::string reply = Capture(kSearchResponse);
    TScriptedServer server([&](TTcpServerConnection& c) {
        std::string buffer;
        while (!ReceiveElement(c, buffer).empty()) {
            // The delay spans two full read slices of 250 ms, so the pump runs while the session
            // is busy. The loop goes on to serve the second request, sent with a callback, in the
            // same way.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            c.Write(reply);
        }
    });
    TSessionFixture f(server.GetPort());
    ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
    TXarSearchRequest search(&f.Owner);
    SetTerm(search.GetSimpleTermRecord(), "computer");
    int refused = 0;
    bool asserted = false;
    // Declared after the fixture it refers to, so the pump is taken out before the session is
    // destroyed. It stays installed for both sends.
    TScopedPump pump([&] {
        if (f.Session->GetState() != ssBusy) return;
        try {
            // Two entry points refuse the same busy state differently: this one throws
            // EClientIsBusy, the callback form fails an assertion. Both are caught here, since an
            // exception leaving the pump would pass into the outer exchange that is running it.
            f.Session->SendAndReceive(search);
        } catch (const EClientIsBusy& e) {
            ++refused;
            EXPECT_EQ(e.Message(), "The client is currently busy.");
        }
        try {
            // The null handler is not reached: the state is checked first, and the assertion text
            // proves that this was the check that failed.
            f.Session->SendWithCallback(search, nullptr);
        } catch (const EAssertionFailed& e) {
            asserted = e.Text() == "TZ3950SocketSession: invalid state for send";
        }
        // The poll leaves a busy session alone.
        f.Session->CheckConnection();
    });
    auto response = f.Session->SendAndReceive(search);
    EXPECT_NE(dynamic_cast<TXarSearchResponse*>(response.get()), nullptr) << response->ClassName();
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(asserted);
    // The refused attempts must not disturb the outer exchange, which still gets its reply and
    // leaves the session idle.
    EXPECT_EQ(f.Session->GetState(), ssIdle);

    // The callback runs before the send returns, on an idle session.
    bool called = false;
    f.Session->SendWithCallback(search, [&](TObject* connection, std::unique_ptr<TXarMessage> message) {
        called = true;
        EXPECT_EQ(connection, &f.Owner);
        EXPECT_NE(dynamic_cast<TXarSearchResponse*>(message.get()), nullptr);
        EXPECT_EQ(f.Session->GetState(), ssIdle);
    });
    // Checked without waiting, because the send runs the whole exchange itself; this also lets the
    // callback capture local variables by reference.
    EXPECT_TRUE(called);
}

TEST(SocketSession, ClosingFromThePumpAbortsTheRead)
{
    // Takes the request, then waits for a second element without replying, so the exchange cannot
    // end through a reply or through the server's closing.
    TScriptedServer server([](TTcpServerConnection& c) {
        std::string buffer;
        ReceiveElement(c, buffer);
        ReceiveElement(c, buffer);
    });
    TSessionFixture f(server.GetPort());
    ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
    // Runs between two read slices, inside the exchange whose session it closes. The read has to
    // notice this when the pump returns, and the error text tells it apart from a server that
    // closed.
    TScopedPump pump([&] { f.Session->Close(); });
    TXarSearchRequest search(&f.Owner);
    SetTerm(search.GetSimpleTermRecord(), "computer");
    auto response = f.Session->SendAndReceive(search);
    auto* error = dynamic_cast<TXarCloseError*>(response.get());
    ASSERT_NE(error, nullptr) << response->ClassName();
    EXPECT_EQ(error->GetText(), "Connection aborted by user request.");
    EXPECT_EQ(f.Session->GetState(), ssClosed);
    // Closed on request: nobody is told of a loss.
    f.Session->CheckConnection();
    // The same poll delivers one notice after a failed exchange; here the session was closed by
    // Close, so no loss was kept for it.
    EXPECT_TRUE(f.Owner.Notices.empty());
}

TEST(SocketSession, ThePollFindsAServerThatWentAway)
{
    std::atomic<bool> go{false};
    TScriptedServer server([&](TTcpServerConnection&) {
        // Holds the connection open until the test sets the flag, or for about a second at most;
        // returning then closes it. No request is exchanged, so only the poll can discover the
        // loss.
        for (int i = 0; i < 100 && !go; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    TSessionFixture f(server.GetPort());
    ASSERT_NE(dynamic_cast<TXarConnect*>(f.Session->Open().get()), nullptr);
    f.Session->CheckConnection();
    EXPECT_TRUE(f.Owner.Notices.empty());
    EXPECT_EQ(f.Session->GetState(), ssIdle);
    go = true;
    // The closing takes a moment to reach the client, so the poll is repeated up to 200 times with
    // 10 ms between, about 2 seconds. The loop stops at the first notice, and the count after it
    // must be exactly one.
    for (int i = 0; i < 200 && f.Owner.Notices.empty(); ++i) {
        f.Session->CheckConnection();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(f.Owner.Notices.size(), 1u);
    auto* notice = dynamic_cast<TXarCloseError*>(f.Owner.Notices[0].get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetText(), "The server has closed the connection.");
    EXPECT_EQ(f.Session->GetState(), ssClosed);
    f.Session->CheckConnection();  // closed: nothing more
    EXPECT_EQ(f.Owner.Notices.size(), 1u);
}

}  // namespace
}  // namespace halvex
