/*
 * Exercises the TCP client against a TTestPeer on the loopback interface, and the mapping from
 * Linux errors to Winsock codes and texts. A typical test gives the peer a function to run on its
 * own thread for the accepted socket, connects with the Connect helper and checks bytes,
 * exceptions and the connected state. Tests about closing join the peer before reading, so that
 * the close has already happened. Loops with a bounded number of rounds absorb timing differences
 * without hanging on a failure.
 */
#include "platform/net/tcp_client.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/tcp.h>

#include <cerrno>

#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"

using namespace halvex;
using namespace halvex::net_test;

namespace {

// The sequence repeats after 251 bytes, a prime that divides neither the 7000-byte segments nor a
// 32 KiB read, so a lost, doubled or swapped piece shows up in the comparison. It starts 0, 7, 14
// and also contains zero bytes, which catches any handling as C strings.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7) % 251);
    return bytes;
}

// Reads until count bytes are buffered; bounded by 10 s.
void ReadUntil(TTcpClient& client, std::size_t count) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Giving up is silent; the caller has to check the buffer size afterwards. Each read waits 250
    // ms at most, so the overall limit is overrun only slightly.
    while (client.GetInputBufferSize() < count && std::chrono::steady_clock::now() < end)
        client.ReadFromStack(true, 250);
}

// Sets short limits so that a broken test ends soon. The read time-out applies to ReadString and
// can be changed after the connect, as some tests do.
void Connect(TTcpClient& client, const std::string& host, int port) {
    client.SetHost(host);
    client.SetPort(port);
    client.SetReadTimeout(250);
    client.SetConnectTimeout(5000);
    client.Connect();
}

// The peer keeps the connection until the client closes it (at most 5 s).
void WaitForClientClose(int fd) { ReceiveExact(fd, 1, 5000); }

class TcpClientExchange : public ::testing::TestWithParam<const char*> {};

TEST_P(TcpClientExchange, BytesGoBothWaysInChunks) {
    // For "localhost" the peer listens on IPv4 only. Where the name resolves to ::1 first, that
    // attempt is refused and the client has to go on to the next address.
    TTestPeer peer(std::string(GetParam()) == "localhost" ? "127.0.0.1" : GetParam());
    // A machine without IPv6 loopback skips the "::1" case instead of failing it.
    if (!peer.IsListening()) GTEST_SKIP() << "no loopback for " << GetParam();
    const std::string request = Pattern(100000);
    std::string received;
    peer.Serve([&](int fd) {
        // Echoing starts only after the whole request has come in. The 100000 bytes go back in 15
        // pieces, 14 of 7000 and a last one of 2000.
        received = ReceiveExact(fd, request.size());
        // Small segments with pauses: the client must assemble several reads.
        for (std::size_t at = 0; at < received.size(); at += 7000) {
            SendAll(fd, received.substr(at, 7000));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        WaitForClientClose(fd);
    });
    TTcpClient client;
    Connect(client, GetParam(), peer.GetPort());
    EXPECT_TRUE(client.Connected());
    EXPECT_GE(client.GetSocketHandle(), 0);
    client.Write(request.substr(0, 30000));
    client.Write(request.substr(30000));
    ReadUntil(client, request.size());
    ASSERT_EQ(client.GetInputBufferSize(), request.size());
    // Taking 10 bytes first shows that ReadString removes exactly what it returns and that
    // ExtractInputBuffer yields the rest.
    EXPECT_EQ(client.ReadString(10), request.substr(0, 10));
    EXPECT_EQ(client.ExtractInputBuffer(), request.substr(10));
    EXPECT_EQ(client.GetInputBufferSize(), 0u);
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.GetSocketHandle(), -1);
    // received is written by the peer's thread, so it may be compared only after the join.
    // Disconnecting first ends the peer's wait for the close.
    peer.Join();
    EXPECT_EQ(received, request);
}

INSTANTIATE_TEST_SUITE_P(Addresses, TcpClientExchange, ::testing::Values("127.0.0.1", "::1", "localhost"));

TEST(TcpClient, ReadStringWaitsForMissingBytesAndTimesOut) {
    TTestPeer peer;
    // Splits "hello!" in the middle of the wanted five bytes, so the first ReadString needs more
    // than one read.
    peer.Serve([](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendAll(fd, "hel");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendAll(fd, "lo!");
        WaitForClientClose(fd);
    });
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    client.SetReadTimeout(3000);
    EXPECT_EQ(client.ReadString(5), "hello");
    client.SetReadTimeout(100);
    // Served by the byte left over from "lo!"; the call after it finds nothing and must time out.
    EXPECT_EQ(client.ReadString(1), "!");
    EXPECT_THROW(client.ReadString(1), EReadTimeout);
    // A time-out is not a failure of the connection, so the client may simply try again.
    EXPECT_TRUE(client.Connected());
}

TEST(TcpClient, TimeOutReturnsNothingWithoutException) {
    TTestPeer peer;
    peer.Serve(WaitForClientClose);
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    EXPECT_EQ(client.ReadFromStack(true, 100), 0u);
    EXPECT_EQ(client.ReadFromStack(true, 1), 0u);
    // A wait of 0 just looks for bytes already there.
    EXPECT_EQ(client.ReadFromStack(true, 0), 0u);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.GetInputBufferSize(), 0u);
}

TEST(TcpClient, GracefulCloseKeepsBufferedBytes) {
    TTestPeer peer;
    peer.Serve([](int fd) { SendAll(fd, "abc"); });  // then closes
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    peer.Join();  // sent and closed: what follows does not depend on its thread's pace
    bool closed = false;
    // The bytes may come with the first read and the close with a later one, so the loop reads
    // until the exception, for at most 40 rounds of 250 ms.
    for (int i = 0; i < 40 && !closed; ++i) {
        try {
            client.ReadFromStack(true, 250);
        } catch (const EConnClosedGracefully& e) {
            closed = true;
            EXPECT_STREQ(e.what(), "Connection Closed Gracefully.");
            EXPECT_STREQ(e.ClassName(), "EConnClosedGracefully");
        }
    }
    ASSERT_TRUE(closed);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.ExtractInputBuffer(), "abc");
    // The close is reported once. From then on the client has no stream and answers with
    // ENotConnected, though "abc" was still readable.
    EXPECT_THROW(client.ReadFromStack(true, 1), ENotConnected);
    EXPECT_THROW(client.Write("x"), ENotConnected);
}

TEST(TcpClient, BytesBeforeACloseComeOutBeforeTheClose) {
    // A server's last message and its close often arrive together.
    TTestPeer peer;
    peer.Serve([](int fd) { SendAll(fd, "last words"); });
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    peer.Join();
    // Gives data and close time to reach the client's side, so that a single read meets both.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The first Receive of this call brings 10 bytes, the second meets the close. The client keeps
    // that exception back and returns 10.
    EXPECT_EQ(client.ReadFromStack(true, 250), 10u);
    EXPECT_EQ(client.ExtractInputBuffer(), "last words");
    // Still connected, because the stream is dropped only when the held-back close is delivered by
    // the next read.
    EXPECT_TRUE(client.Connected());
    EXPECT_THROW(client.ReadFromStack(true, 250), EConnClosedGracefully);
    EXPECT_FALSE(client.Connected());
}

TEST(TcpClient, CloseOnIdleConnectionIsFoundByShortReads) {
    TTestPeer peer;
    peer.Serve([](int) {});  // closes at once
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    peer.Join();
    bool closed = false;
    // Imitates a caller that polls with 1 ms reads. At 5 ms of sleep per round the loop gives up
    // after some 6 s.
    for (int i = 0; i < 1000 && !closed; ++i) {
        try {
            client.ReadFromStack(true, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } catch (const EConnClosedGracefully&) {
            closed = true;
        }
    }
    EXPECT_TRUE(closed);
}

TEST(TcpClient, CloseWithoutRaisingWhenAskedSo) {
    TTestPeer peer;
    peer.Serve([](int) {});
    TTcpClient client;
    Connect(client, "127.0.0.1", peer.GetPort());
    peer.Join();
    // With raiseOnDisconnect false a close looks like a time-out, 0 bytes, so Connected is what
    // ends the loop.
    for (int i = 0; i < 40 && client.Connected(); ++i) EXPECT_EQ(client.ReadFromStack(false, 250), 0u);
    EXPECT_FALSE(client.Connected());
}

TEST(TcpClient, ResetByPeerGivesMappedText) {
    TTestPeer peer;
    peer.Serve([](int fd) {
        // Lingering switched on with a time of 0 makes close discard the connection with a reset
        // instead of the normal ending.
        linger abort{1, 0};  // close with a reset
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    });
    TTcpClient client;
    std::string message;
    // The reset can come while Connect still waits for the handshake to finish
    // (Connect raises it) or after it (the next read raises it): same text either way.
    try {
        Connect(client, "127.0.0.1", peer.GetPort());
    } catch (const ESocketError& e) {
        message = e.what();
        EXPECT_EQ(e.GetLastError(), 10054);
        EXPECT_FALSE(client.Connected());
    }
    peer.Join();
    // Skipped when Connect has already caught the reset, since a read without a stream would raise
    // ENotConnected.
    for (int i = 0; i < 40 && message.empty(); ++i) {
        try {
            client.ReadFromStack(true, 250);
        } catch (const ESocketError& e) {
            message = e.what();
            EXPECT_EQ(e.GetLastError(), 10054);
        } catch (const EConnClosedGracefully&) {
            // Gives the final comparison a telling text if the reset was taken for a normal close,
            // and ends the loop.
            message = "graceful";
        }
    }
    EXPECT_EQ(message, "Socket Error # 10054\r\nConnection reset by peer.");
}

// Records whether the peer had a connection waiting when Prepare ran.
class TPrepareProbe : public IIOHandler {
public:
    explicit TPrepareProbe(int listener) : listener_(listener) {}
    std::unique_ptr<IIOStream> Open(int socket, const std::string& host, int timeoutMs) override {
        // Leaves the real work to a plain handler, so the connect succeeds as it would without the
        // probe.
        return plain_.Open(socket, host, timeoutMs);
    }
    void Prepare() override {
        // A listening socket polls as readable when a connection waits to be accepted. The time of
        // 0 takes a snapshot without delaying Connect.
        pollfd entry{listener_, POLLIN, 0};
        ++prepared;
        connectedFirst = ::poll(&entry, 1, 0) > 0;
    }
    int prepared = 0;
    bool connectedFirst = false;

private:
    int listener_;
    TIOHandlerSocket plain_;
};

TEST(TcpClient, HandlerIsPreparedBeforeTheConnect) {
    // A TLS handler loads its trust store in Prepare: a server must not wait on that.
    TTestPeer peer;
    peer.Serve(WaitForClientClose);
    // Shared with the client, so the test can read the probe's findings after the connect.
    auto probe = std::make_shared<TPrepareProbe>(peer.GetListener());
    TTcpClient client;
    client.SetIOHandler(probe);
    Connect(client, "127.0.0.1", peer.GetPort());
    EXPECT_EQ(probe->prepared, 1);
    EXPECT_FALSE(probe->connectedFirst);
    EXPECT_TRUE(client.Connected());
}

// One row of the failing-connect table; message is compared with the whole exception text, not
// just its start.
struct TConnectErrorCase {
    const char* name;
    const char* host;
    int port;  // 0: a port nothing listens on
    const char* message;
};

TEST(TcpClient, ConnectFailuresGiveSocketErrorTexts) {
    // The empty host fails before any lookup, the unknown one in the resolver. Code 11004 has no
    // text of its own, so that message ends after the line break. Port 210 is never contacted in
    // either case.
    const TConnectErrorCase cases[] = {
        {"unknown host", "nonexistent-host.invalid", 210, "Socket Error # 11004\r\n"},
        {"empty host", "", 210, "Socket Error # 11001\r\nHost not found."},
        {"refused v4", "127.0.0.1", 0, "Socket Error # 10061\r\nConnection refused."},
        {"refused v6", "::1", 0, "Socket Error # 10061\r\nConnection refused."},
    };
    // Outlives the loop, so both refused cases use the port it supplies.
    TRefusedPort refused;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TTcpClient client;
        client.SetHost(test.host);
        client.SetPort(test.port != 0 ? test.port : refused.GetPort());
        client.SetConnectTimeout(5000);
        try {
            client.Connect();
            ADD_FAILURE() << "connected";
        } catch (const ESocketError& e) {
            EXPECT_EQ(std::string(e.what()), test.message);
        }
        EXPECT_FALSE(client.Connected());
    }
}

TEST(TcpClient, ConnectTimesOutOnAFullBacklog) {
    // A listener that never accepts: once its queue is full, SYNs go unanswered.
    TTestPeer peer("127.0.0.1", 0);
    std::vector<int> fillers;
    // Eight connections are meant to overfill the queue. They are non-blocking, so connect returns
    // at once, and their results do not matter.
    for (int i = 0; i < 8; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(peer.GetPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TTcpClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(peer.GetPort());
    client.SetConnectTimeout(300);
    // Keeps its value when Connect succeeds, which marks systems where the backlog does not hold
    // connections off.
    std::string message = "connected";
    try {
        client.Connect();
    } catch (const ESocketError& e) {
        message = e.what();
    }
    // Closed before the skip below, which returns from the test.
    for (int fd : fillers) ::close(fd);
    if (message == "connected") GTEST_SKIP() << "this network stack does not drop SYNs on a full backlog";
    EXPECT_EQ(message, "Socket Error # 10060\r\nConnection timed out.");
}

TEST(TcpClient, KeepAliveOptionsAreSetOnTheSocket) {
    TTestPeer peer;
    peer.Serve(WaitForClientClose);
    TTcpClient client;
    // Without a stream the handle is -1 and SetKeepAlive returns false instead of raising.
    EXPECT_FALSE(client.SetKeepAlive(true, 180000, 1000));  // no socket yet
    Connect(client, "127.0.0.1", peer.GetPort());
    // The client takes milliseconds while the socket options hold seconds: 180000 is read back as
    // 180 and 1000 as 1.
    ASSERT_TRUE(client.SetKeepAlive(true, 180000, 1000));
    int fd = client.GetSocketHandle();
    int value = 0;
    socklen_t length = sizeof value;
    ASSERT_EQ(::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, &length), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &value, &length), 0);
    EXPECT_EQ(value, 180);
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &value, &length), 0);
    EXPECT_EQ(value, 1);
}

TEST(TcpClient, NotConnectedOperationsRaise) {
    TTcpClient client;
    EXPECT_THROW(client.Write("x"), ENotConnected);
    EXPECT_THROW(client.ReadFromStack(true, 1), ENotConnected);
    // Catching the base class shows that ENotConnected can be handled as an ETcpError with its
    // text intact.
    try {
        client.Write("x");
    } catch (const ETcpError& e) {
        EXPECT_STREQ(e.what(), "Not Connected");
    }
    client.SetHost("127.0.0.1");
    client.SetPort(0);
    // Port 0 lies outside 1 to 65535 and is rejected before the lookup; the host is set because an
    // empty one would be reported first.
    EXPECT_THROW(client.Connect(), ETcpError);
}

// One row of the mapping table; resolver picks which of the two conversion functions gets error.
struct TMappingCase {
    int error;  // errno, or a getaddrinfo result when resolver is set
    bool resolver;
    int code;
    const char* message;
};

TEST(NetErrors, LinuxErrorsReadAsWinsockMessages) {
    // EIO stands for errors without a Winsock counterpart: the number 5 is kept and the text is
    // the system's own, without the full stop of the mapped ones.
    const TMappingCase cases[] = {
        {ECONNREFUSED, false, 10061, "Socket Error # 10061\r\nConnection refused."},
        {ETIMEDOUT, false, 10060, "Socket Error # 10060\r\nConnection timed out."},
        {ECONNRESET, false, 10054, "Socket Error # 10054\r\nConnection reset by peer."},
        {ENETUNREACH, false, 10051, "Socket Error # 10051\r\nNetwork is unreachable."},
        {EHOSTUNREACH, false, 10065, "Socket Error # 10065\r\nNo route to host."},
        {EPIPE, false, 10053, "Socket Error # 10053\r\nSoftware caused connection abort."},
        {EADDRINUSE, false, 10048, "Socket Error # 10048\r\nAddress already in use."},
        {EIO, false, EIO, "Socket Error # 5\r\nInput/output error"},
        {EAI_NONAME, true, 11004, "Socket Error # 11004\r\n"},
        {EAI_NODATA, true, 11004, "Socket Error # 11004\r\n"},
        {EAI_AGAIN, true, 11002, "Socket Error # 11002\r\nNon-authoritative host not found."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        // The resolver rows pass 0 as errno, because their result codes alone decide the mapping.
        int code = test.resolver ? WinsockCodeFromAddrInfo(test.error, 0) : WinsockCodeFromErrno(test.error);
        EXPECT_EQ(code, test.code);
        EXPECT_EQ(ESocketError(code).Message(), test.message);
    }
    // With EAI_SYSTEM the second argument decides, so a refused connection maps to 10061 just as
    // it does directly.
    EXPECT_EQ(WinsockCodeFromAddrInfo(EAI_SYSTEM, ECONNREFUSED), 10061);
}

}  // namespace
