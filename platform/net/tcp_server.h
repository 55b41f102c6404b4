#pragma once
// A small TCP server: listens on one address and port, serves every client
// on a thread of its own through OnExecute, optionally through TLS, and stops
// cleanly (Stop wakes every client's waits and joins all threads).

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/net/io_handler.h"

namespace halvex {

class TSSLServerContext;

// One client of the server, handed to OnExecute on the client's thread.
class TTcpServerConnection {
public:
    TTcpServerConnection(int socket, std::string peerAddress, const std::atomic<bool>& stopping);
    ~TTcpServerConnection();
    TTcpServerConnection(const TTcpServerConnection&) = delete;
    TTcpServerConnection& operator=(const TTcpServerConnection&) = delete;

    const std::string& GetPeerAddress() const noexcept { return peerAddress_; }
    // true once the server is stopping: the handler should return.
    bool IsStopping() const noexcept { return stopping_.load(); }

    // Waits up to timeoutMs and returns at most maxBytes (empty on a
    // time-out). Raises EConnClosedGracefully when the client has closed or
    // the server is stopping.
    std::string Receive(std::size_t maxBytes, int timeoutMs);
    void Write(std::string_view bytes, int timeoutMs = 60000);
    // A server with SetStartTls: the plain stream becomes TLS here (the
    // server side of a STARTTLS). ETlsError when the server has no
    // certificate or the handshake fails.
    void StartTls(int handshakeTimeoutMs = 10000);

private:
    friend class TTcpServer;
    void StartStream(TSSLServerContext* tls, int handshakeTimeoutMs);
    void Finish() noexcept;    // client thread: close the stream
    void Interrupt() noexcept; // Stop: wake the client thread's waits

    std::mutex mutex_;  // guards the socket between Finish and Interrupt
    int socket_;
    std::unique_ptr<IIOStream> stream_;
    TSSLServerContext* startTls_ = nullptr;
    std::string peerAddress_;
    const std::atomic<bool>& stopping_;
};

class TTcpServer {
public:
    static constexpr int kDefaultMaxConnections = 64;
    static constexpr int kHandshakeTimeout = 10000;

    TTcpServer();
    ~TTcpServer();  // stops
    TTcpServer(const TTcpServer&) = delete;
    TTcpServer& operator=(const TTcpServer&) = delete;

    // A numeric address or a name; "127.0.0.1" by default, "::1", "0.0.0.0", "::" ...
    const std::string& GetBindAddress() const noexcept { return bindAddress_; }
    void SetBindAddress(std::string address) { bindAddress_ = std::move(address); }
    // 0 picks a free port; after Start, GetPort reports the port bound.
    int GetPort() const noexcept { return port_; }
    void SetPort(int port) noexcept { port_ = port; }
    // Both set: clients talk TLS with this certificate (chain, PEM) and key.
    void SetCertificateFile(std::string path) { certificateFile_ = std::move(path); }
    void SetKeyFile(std::string path) { keyFile_ = std::move(path); }
    // With a certificate: clients start in plain text and the handler turns
    // the stream to TLS with StartTls when the protocol says so.
    void SetStartTls(bool startTls) noexcept { startTls_ = startTls; }
    // Clients beyond the limit are closed at once.
    int GetMaxConnections() const noexcept { return maxConnections_; }
    void SetMaxConnections(int count) noexcept { maxConnections_ = count; }

    // Serves one client; runs on that client's thread. Set it before Start.
    // When it returns or raises, the connection is closed. It must wait in
    // bounded steps (Receive with a time-out) or watch IsStopping.
    std::function<void(TTcpServerConnection& connection)> OnExecute;

    // Binds, listens and starts accepting. Raises ESocketError / ETlsError.
    void Start();
    // Stops accepting, interrupts every client and waits for their threads.
    // Not to be called from a handler (it would wait for itself).
    void Stop() noexcept;
    bool IsActive() const noexcept { return listener_ >= 0; }
    int GetConnectionCount();

private:
    struct TClient;
    void AcceptLoop();
    void ServeClient(TClient& client);
    void ReapFinished(bool all);

    std::string bindAddress_ = "127.0.0.1";
    int port_ = 0;
    std::string certificateFile_;
    std::string keyFile_;
    int maxConnections_ = kDefaultMaxConnections;
    bool startTls_ = false;

    std::unique_ptr<TSSLServerContext> tls_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex clientsMutex_;
    std::list<std::unique_ptr<TClient>> clients_;
};

}  // namespace halvex
