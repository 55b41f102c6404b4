/*
 * Runs real TTcpServer instances against TTcpClient connections over loopback and checks serving,
 * the connection limit, stopping, restarting and start errors. Several tests share TEchoServer,
 * whose handler sends back what it receives. Servers start on a free port, so GetPort is read only
 * after Start. Waits for data, closes and counts are loops with a fixed number of rounds, so
 * something that never arrives ends in a failed expectation.
 */
#include "platform/net/tcp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"
#include "platform/net/tcp_client.h"

using namespace halvex;
using namespace halvex::net_test;

namespace {

constexpr std::size_t kChunkLimit = 1000;

// Echoes in chunks of at most kChunkLimit and remembers the largest chunk seen.
struct TEchoServer {
    TTcpServer server;
    std::atomic<std::size_t> largestChunk{0};

    explicit TEchoServer(const std::string& address = "127.0.0.1") {
        server.SetBindAddress(address);
        server.OnExecute = [this](TTcpServerConnection& connection) {
            while (!connection.IsStopping()) {
                std::string bytes = connection.Receive(kChunkLimit, 250);
                std::size_t seen = largestChunk.load();
                // A failed exchange reloads seen, so the loop ends once this size is stored or
                // another thread has recorded one at least as large. If seen was 400 and another
                // client stores 1000 meanwhile, a 600-byte chunk gives up.
                while (bytes.size() > seen && !largestChunk.compare_exchange_weak(seen, bytes.size())) {
                }
                if (!bytes.empty()) connection.Write(bytes);
            }
        };
    }
};

// Polls for about 5 s (500 rounds of 10 ms), because the count changes on the server's threads
// some time after a client connects or leaves.
bool WaitForCount(TTcpServer& server, int count) {
    for (int i = 0; i < 500; ++i) {
        if (server.GetConnectionCount() == count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives up after 40 reads of 250 ms, about 10 s, without reporting it; the caller's comparison of
// the buffer then fails.
void ReadUntil(TTcpClient& client, std::size_t count) {
    for (int i = 0; i < 40 && client.GetInputBufferSize() < count; ++i) client.ReadFromStack(true, 250);
}

// Reads until the peer closes; true when it did within 10 s.
bool SeesClose(TTcpClient& client) {
    for (int i = 0; i < 40; ++i) {
        try {
            client.ReadFromStack(true, 250);
        } catch (const EConnClosedGracefully&) {
            return true;
        } catch (const ESocketError&) {
            return true;  // a reset also ends it
        }
    }
    return false;
}

std::unique_ptr<TTcpClient> ConnectTo(const std::string& host, int port) {
    auto client = std::make_unique<TTcpClient>();
    client->SetHost(host);
    client->SetPort(port);
    client->SetConnectTimeout(5000);
    client->Connect();
    return client;
}

TEST(TcpServer, ServesManyClientsAtOnceWithBoundedReads) {
    TEchoServer echo;
    echo.server.Start();
    ASSERT_TRUE(echo.server.IsActive());
    ASSERT_GT(echo.server.GetPort(), 0);
    constexpr int kClients = 12;
    std::vector<std::unique_ptr<TTcpClient>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(ConnectTo("127.0.0.1", echo.server.GetPort()));
    EXPECT_TRUE(WaitForCount(echo.server, kClients));
    // Every client sends its own letter, 'a' to 'l', so bytes delivered to the wrong connection
    // would show. 5000 bytes against a limit of 1000 force at least five reads per client.
    for (int i = 0; i < kClients; ++i) clients[i]->Write(std::string(5000, static_cast<char>('a' + i)));
    for (int i = 0; i < kClients; ++i) {
        ReadUntil(*clients[i], 5000);
        EXPECT_EQ(clients[i]->ExtractInputBuffer(), std::string(5000, static_cast<char>('a' + i)));
    }
    EXPECT_GT(echo.largestChunk.load(), 0u);
    EXPECT_LE(echo.largestChunk.load(), kChunkLimit);
    clients.clear();
    EXPECT_TRUE(WaitForCount(echo.server, 0));
}

TEST(TcpServer, ListensOnIpv6Loopback) {
    TEchoServer echo("::1");
    try {
        echo.server.Start();
    } catch (const ESocketError&) {
        GTEST_SKIP() << "no IPv6 loopback";
    }
    auto client = ConnectTo("::1", echo.server.GetPort());
    client->Write("six");
    ReadUntil(*client, 3);
    EXPECT_EQ(client->ExtractInputBuffer(), "six");
}

TEST(TcpServer, StopEndsConnectedClientsAndCanStartAgain) {
    TEchoServer echo;
    echo.server.Start();
    std::vector<std::unique_ptr<TTcpClient>> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(ConnectTo("127.0.0.1", echo.server.GetPort()));
    ASSERT_TRUE(WaitForCount(echo.server, 3));
    echo.server.Stop();
    EXPECT_FALSE(echo.server.IsActive());
    for (auto& client : clients) EXPECT_TRUE(SeesClose(*client));
    int oldPort = echo.server.GetPort();
    // Start stored the bound port in the server, so 0 is set again to have a port picked afresh.
    echo.server.SetPort(0);
    echo.server.Start();
    auto again = ConnectTo("127.0.0.1", echo.server.GetPort());
    again->Write("again");
    ReadUntil(*again, 5);
    EXPECT_EQ(again->ExtractInputBuffer(), "again");
    EXPECT_GT(oldPort, 0);
}

TEST(TcpServer, StopDoesNotWaitForAHandlerThatIgnoresTheSocket) {
    // A handler that only watches IsStopping still ends with Stop.
    TTcpServer server;
    server.OnExecute = [](TTcpServerConnection& connection) {
        // Left alone, this loop runs for about 10 s. Shutting down the socket can't wake the
        // sleep, so it is IsStopping that lets Stop join the thread early.
        for (int i = 0; i < 1000 && !connection.IsStopping(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    server.Start();
    auto client = ConnectTo("127.0.0.1", server.GetPort());
    ASSERT_TRUE(WaitForCount(server, 1));
    server.Stop();
    EXPECT_TRUE(SeesClose(*client));
}

TEST(TcpServer, ClientsBeyondTheLimitAreClosed) {
    TEchoServer echo;
    echo.server.SetMaxConnections(1);
    echo.server.Start();
    auto first = ConnectTo("127.0.0.1", echo.server.GetPort());
    ASSERT_TRUE(WaitForCount(echo.server, 1));
    // Connecting succeeds even beyond the limit, since the kernel completes connections waiting in
    // the listen backlog; the refusal shows only as a close afterwards.
    auto second = ConnectTo("127.0.0.1", echo.server.GetPort());
    EXPECT_TRUE(SeesClose(*second));
    first->Write("still served");
    ReadUntil(*first, 12);
    EXPECT_EQ(first->ExtractInputBuffer(), "still served");
}

TEST(TcpServer, HandlerExceptionClosesOnlyItsClient) {
    TTcpServer server;
    server.OnExecute = [](TTcpServerConnection& connection) {
        std::string bytes;
        for (int i = 0; i < 40 && bytes.empty(); ++i) bytes = connection.Receive(100, 250);
        // The exception leaves OnExecute and ends in ServeClient's catch on this client's thread,
        // so the other client still gets its "ok".
        if (bytes == "boom") throw std::runtime_error("handler failed");
        connection.Write("ok");
        for (int i = 0; i < 40 && !connection.IsStopping(); ++i) connection.Receive(100, 250);
    };
    server.Start();
    auto failing = ConnectTo("127.0.0.1", server.GetPort());
    auto good = ConnectTo("127.0.0.1", server.GetPort());
    failing->Write("boom");
    EXPECT_TRUE(SeesClose(*failing));
    good->Write("hi");
    ReadUntil(*good, 2);
    EXPECT_EQ(good->ExtractInputBuffer(), "ok");
}

TEST(TcpServer, StartFailuresRaise) {
    TTcpServer first;
    first.Start();
    TTcpServer second;
    second.SetPort(first.GetPort());
    try {
        second.Start();
        ADD_FAILURE() << "second listener on one port";
    } catch (const ESocketError& e) {
        // The system's "address in use" error is reported under its Winsock number, so this also
        // pins the translation of the code and the text.
        EXPECT_STREQ(e.what(), "Socket Error # 10048\r\nAddress already in use.");
    }
    EXPECT_FALSE(second.IsActive());

    TTempDir dir;
    TTcpServer tls;
    // Both TLS errors are raised before Start opens a socket: first for the key file name left
    // empty, then for files that don't exist.
    tls.SetCertificateFile(dir.File("missing.pem"));
    EXPECT_THROW(tls.Start(), ETlsError);  // no key file
    tls.SetKeyFile(dir.File("missing.key"));
    EXPECT_THROW(tls.Start(), ETlsError);
    EXPECT_FALSE(tls.IsActive());
}

}  // namespace
