/*
 * Checks TLS between TIOHandlerSSL on the client side and a TTcpServer or bare test peer on the
 * other: certificate and host-name checks, a missing CA file, a silent peer, leftover descriptors,
 * orderly close and refusal of TLS 1.1. The fixture makes one set of certificates for the whole
 * suite, and the tests start their own servers or peers. The legacy helpers near the end call
 * OpenSSL directly, because they must speak a protocol version that the handler has to refuse.
 */
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <sys/time.h>

#include <filesystem>
#include <iterator>
#include <memory>

#include "platform/net/net_errors.h"
#include "platform/net/net_test_support.h"
#include "platform/net/ssl_io_handler.h"
#include "platform/net/tcp_client.h"
#include "platform/net/tcp_server.h"

using namespace halvex;
using namespace halvex::net_test;

namespace {

// The certificates are made once and shared through statics, since GoogleTest builds a new fixture
// object for every test. dir_ is where they are made, so it is created first and deleted last.
class TlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TTempDir;
        pki_ = new TPki(MakePki(*dir_));
    }
    static void TearDownTestSuite() {
        delete pki_;
        delete dir_;
        pki_ = nullptr;
        dir_ = nullptr;
    }

    // The project's server, echoing what it receives; TLS unless cert is empty.
    static std::unique_ptr<TTcpServer> StartEchoServer(const std::string& cert, const std::string& key) {
        auto server = std::make_unique<TTcpServer>();
        server->SetCertificateFile(cert);
        server->SetKeyFile(key);
        // The loop also ends when Receive raises because the client has closed. The 250 ms wait
        // makes an idle handler look at IsStopping again soon.
        server->OnExecute = [](TTcpServerConnection& connection) {
            while (!connection.IsStopping()) {
                std::string bytes = connection.Receive(4096, 250);
                if (!bytes.empty()) connection.Write(bytes);
            }
        };
        server->Start();
        return server;
    }

    // Without the CA file the handler doesn't know the suite's own CA, which is how the "unknown
    // CA" failure is produced.
    static std::shared_ptr<TIOHandlerSSL> Handler(bool withCa) {
        auto handler = std::make_shared<TIOHandlerSSL>();
        if (withCa) handler->SetCAFile(pki_->caCert);
        return handler;
    }

    static TTempDir* dir_;
    static TPki* pki_;
};

TTempDir* TlsTest::dir_ = nullptr;
TPki* TlsTest::pki_ = nullptr;

void ReadUntil(TTcpClient& client, std::size_t count) {
    for (int i = 0; i < 40 && client.GetInputBufferSize() < count; ++i) client.ReadFromStack(true, 250);
}

struct THandshakeCase {
    const char* name;
    bool serverTls;
    bool localhostCertificate;  // else the certificate of "other.example"
    bool withCa;
    const char* host;
    const char* failure;  // part of the error text; nullptr: the exchange works
};

TEST_F(TlsTest, CertificateChainAndHostNameAreChecked) {
    const THandshakeCase cases[] = {
        {"trusted chain", true, true, true, "localhost", nullptr},
        {"unknown CA", true, true, false, "localhost", "certificate verify failed"},
        {"host-name mismatch", true, false, true, "localhost", "hostname mismatch"},
        {"IP address not in the certificate", true, true, true, "127.0.0.1", "IP address mismatch"},
        {"plain server", false, true, true, "localhost", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto server = test.serverTls ? StartEchoServer(test.localhostCertificate ? pki_->localhostCert : pki_->otherCert,
                                                       test.localhostCertificate ? pki_->localhostKey : pki_->otherKey)
                                     : StartEchoServer("", "");
        TTcpClient client;
        client.SetHost(test.host);
        client.SetPort(server->GetPort());
        client.SetConnectTimeout(5000);
        client.SetIOHandler(Handler(test.withCa));
        // Both conditions are needed. The "plain server" row also has a null failure, yet its
        // handshake must fail, because the echo server answers the client's hello with the same
        // bytes. That row goes on to the catch below, where only the start of the message is
        // checked.
        if (test.serverTls && test.failure == nullptr) {
            client.Connect();
            client.Write("ping over TLS");
            ReadUntil(client, 13);
            EXPECT_EQ(client.ExtractInputBuffer(), "ping over TLS");
            continue;
        }
        try {
            client.Connect();
            ADD_FAILURE() << "handshake succeeded";
        } catch (const ETlsHandshakeError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind("Error connecting with SSL.\r\n", 0), 0u) << message;
            if (test.failure != nullptr) {
                EXPECT_NE(message.find(test.failure), std::string::npos) << message;
            }
        }
        EXPECT_FALSE(client.Connected());
    }
}

TEST_F(TlsTest, MissingCaFileIsReported) {
    auto server = StartEchoServer(pki_->localhostCert, pki_->localhostKey);
    auto handler = std::make_shared<TIOHandlerSSL>();
    // This call stands outside the try block: the missing file is expected to surface in Connect,
    // not here.
    handler->SetCAFile(dir_->File("missing.pem"));
    TTcpClient client;
    client.SetHost("localhost");
    client.SetPort(server->GetPort());
    client.SetIOHandler(handler);
    try {
        client.Connect();
        ADD_FAILURE() << "connected";
    } catch (const ETcpError& e) {
        EXPECT_NE(std::string(e.what()).find("Could not load the CA file"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(client.Connected());
}

TEST_F(TlsTest, SilentPeerEndsTheHandshakeWithinTheConnectTimeOut) {
    TTestPeer peer;
    // Takes the hello and never answers, until the client gives up and closes.
    peer.Serve([](int fd) { ReceiveExact(fd, 100000, 60000); });
    TTcpClient client;
    client.SetHost("localhost");
    client.SetPort(peer.GetPort());
    // The peer would wait 60 s for 100000 bytes, far more than a hello, so this limit has to end
    // the handshake. The TCP connection itself succeeds, so the test shows that the connect
    // time-out covers the TLS part too.
    client.SetConnectTimeout(300);
    client.SetIOHandler(Handler(true));
    try {
        client.Connect();
        ADD_FAILURE() << "connected";
    } catch (const ETlsHandshakeError& e) {
        EXPECT_STREQ(e.what(), "Error connecting with SSL.\r\nConnection timed out.");
    }
    EXPECT_FALSE(client.Connected());
}

// Counts the entries of /proc/self/fd, so it needs Linux. The descriptor used for the listing is
// counted too, but in both calls alike, so it cancels out in a comparison.
int OpenDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator{}));
}

TEST_F(TlsTest, FailedAndFinishedConnectionsLeaveNoDescriptors) {
    TRefusedPort refused;
    // Taken after refused exists, so whatever that holds is part of the base count. The inner
    // block ends before the second count, so by then the clients are destroyed and the servers
    // have stopped and joined their threads.
    int before = OpenDescriptors();
    {
        auto server = StartEchoServer(pki_->otherCert, pki_->otherKey);
        for (int i = 0; i < 5; ++i) {
            TTcpClient client;
            client.SetHost("localhost");
            client.SetPort(server->GetPort());
            // Rounds 0, 2 and 4 know the CA and fail on the host name; rounds 1 and 3 don't and
            // fail on the chain. The same client then tries a refused port, so both kinds of
            // failure are covered.
            client.SetIOHandler(Handler(i % 2 == 0));
            EXPECT_THROW(client.Connect(), ETlsHandshakeError);  // mismatch or unknown CA
            client.SetPort(refused.GetPort());
            EXPECT_THROW(client.Connect(), ESocketError);
        }
        auto good = StartEchoServer(pki_->localhostCert, pki_->localhostKey);
        TTcpClient client;
        client.SetHost("localhost");
        client.SetPort(good->GetPort());
        client.SetIOHandler(Handler(true));
        client.Connect();
        client.Write("x");
        ReadUntil(client, 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(TlsTest, GracefulCloseArrivesThroughTls) {
    TTcpServer server;
    server.SetCertificateFile(pki_->localhostCert);
    server.SetKeyFile(pki_->localhostKey);
    // Returning right after the write makes the server close at once. The client must still
    // receive the three bytes and then see a graceful close, with the bytes left in its input
    // buffer after the exception.
    server.OnExecute = [](TTcpServerConnection& connection) { connection.Write("bye"); };
    server.Start();
    TTcpClient client;
    client.SetHost("localhost");
    client.SetPort(server.GetPort());
    client.SetIOHandler(Handler(true));
    client.Connect();
    bool closed = false;
    for (int i = 0; i < 40 && !closed; ++i) {
        try {
            client.ReadFromStack(true, 250);
        } catch (const EConnClosedGracefully&) {
            closed = true;
        }
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(client.ExtractInputBuffer(), "bye");
}

// A server of the old kind that speaks TLS 1.0/1.1 only.
void ServeLegacyTls(int fd, const TPki& pki) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // Current OpenSSL rejects TLS 1.0 and 1.1 above security level 0, so without this the
    // handshake would fail whatever version range is set.
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
    SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(context, TLS1_1_VERSION);
    SSL_CTX_use_certificate_chain_file(context, pki.localhostCert.c_str());
    SSL_CTX_use_PrivateKey_file(context, pki.localhostKey.c_str(), SSL_FILETYPE_PEM);
    // Bounds a blocking read at 5 s, so a client that goes silent can't hold this thread in
    // SSL_accept.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) SSL_shutdown(ssl);
    // SSL_set_fd doesn't hand over ownership, so fd is still open after this and stays with the
    // caller.
    SSL_free(ssl);
    SSL_CTX_free(context);
}

// An OpenSSL client limited to TLS 1.1: proves the legacy server really speaks it.
int LegacyClientVersion(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // Stays 0 when the connect or the handshake fails. Minimum and maximum are both TLS 1.1, so a
    // successful handshake gives TLS1_1_VERSION, the value the test compares with.
    int version = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SSL_CTX* context = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
        SSL_CTX_set_min_proto_version(context, TLS1_1_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_1_VERSION);
        SSL* ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        if (SSL_connect(ssl) == 1) version = SSL_version(ssl);
        SSL_free(ssl);
        SSL_CTX_free(context);
    }
    ::close(fd);
    return version;
}

TEST_F(TlsTest, Tls11IsRefusedEvenAfterTheFallbackRequest) {
    {
        TTestPeer peer;
        peer.Serve([](int fd) { ServeLegacyTls(fd, *pki_); });
        // A control run: unless a plain OpenSSL client can reach this server over TLS 1.1, the
        // refusals below would say nothing about the handler, so the test is skipped.
        int version = LegacyClientVersion(peer.GetPort());
        peer.Join();
        if (version != TLS1_1_VERSION) GTEST_SKIP() << "this OpenSSL cannot speak TLS 1.1 at all";
    }
    // One handler serves both attempts and keeps its mode between them. Attempt 0 uses it as
    // created, UseTLSv1 then switches it, and attempt 1 shows that the switched handler still
    // refuses the legacy server.
    auto handler = Handler(true);
    EXPECT_TRUE(handler->IsSSLv23());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "negotiating" : "after UseTLSv1");
        TTestPeer peer;
        peer.Serve([](int fd) { ServeLegacyTls(fd, *pki_); });
        TTcpClient client;
        client.SetHost("localhost");
        client.SetPort(peer.GetPort());
        client.SetConnectTimeout(5000);
        client.SetIOHandler(handler);
        EXPECT_THROW(client.Connect(), ETlsHandshakeError);
        EXPECT_FALSE(client.Connected());
        handler->UseTLSv1();
        EXPECT_FALSE(handler->IsSSLv23());
    }
}

}  // namespace
