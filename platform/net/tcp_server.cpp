/*
 * Serves TCP clients on threads of their own. Start opens the listener and a wake pipe and
 * launches AcceptLoop, which starts a ServeClient thread per client and joins those that have
 * finished. Stop undoes this in a fixed order: set the flag and wake the accept thread, join it,
 * interrupt the clients, join them, then close the descriptors. clientsMutex_ guards the client
 * list, a mutex in the connection guards its socket against Stop, and stopping_ is read by the
 * accept thread and the connections.
 */
#include "platform/net/tcp_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/net/net_errors.h"
#include "platform/net/socket_wait.h"
#include "platform/net/ssl_io_handler.h"

namespace halvex {

namespace {

// A single read never takes more than this, whatever the handler asks.
constexpr std::size_t kMaxReceive = 1024 * 1024;

struct TAddrInfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// Formats the address without a name lookup, so accepting a client doesn't wait for DNS. An
// address that can't be formatted gives an empty string.
std::string NumericHost(const sockaddr_storage& address, socklen_t length) {
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return {};
    return host;
}

}  // namespace

// Held by unique_ptr so its address stays fixed: the client's thread keeps a reference to it while
// the pointer moves between lists. The thread sets done as its last act, so a join after that is
// short.
struct TTcpServer::TClient {
    std::unique_ptr<TTcpServerConnection> connection;
    std::thread thread;
    std::atomic<bool> done{false};
};

// ---- TTcpServerConnection

TTcpServerConnection::TTcpServerConnection(int socket, std::string peerAddress, const std::atomic<bool>& stopping)
    : socket_(socket), peerAddress_(std::move(peerAddress)), stopping_(stopping) {}

TTcpServerConnection::~TTcpServerConnection() { Finish(); }

void TTcpServerConnection::StartStream(TSSLServerContext* tls, int handshakeTimeoutMs) {
    // The stream gets a duplicate so that socket_ stays valid for Interrupt
    // until Finish, whatever the stream does with its own descriptor.
    int own = ::fcntl(socket_, F_DUPFD_CLOEXEC, 0);
    if (own < 0) RaiseSocketErrno(errno);
    // The handshake runs before the mutex is taken, so Interrupt can still shut the socket down
    // while a client is slow to finish it. The shutdown acts on the connection and so reaches the
    // duplicate too.
    std::unique_ptr<IIOStream> stream = tls != nullptr ? tls->Accept(own, handshakeTimeoutMs) : MakeSocketStream(own);
    std::lock_guard lock(mutex_);
    stream_ = std::move(stream);
}

std::string TTcpServerConnection::Receive(std::size_t maxBytes, int timeoutMs) {
    if (stopping_.load()) throw EConnClosedGracefully("Connection Closed Gracefully.");
    if (!stream_) throw ENotConnected("Not Connected");
    // The buffer is allocated in full before the read, so the cap also bounds memory: a request
    // for 5,000,000 bytes allocates 1,048,576.
    if (maxBytes > kMaxReceive) maxBytes = kMaxReceive;
    std::string bytes(maxBytes, '\0');
    bytes.resize(stream_->Receive(bytes.data(), bytes.size(), timeoutMs));
    return bytes;
}

void TTcpServerConnection::StartTls(int handshakeTimeoutMs) {
    if (!startTls_) throw ETlsError("The server has no certificate to start TLS with.");
    if (!stream_) throw ENotConnected("Not Connected");
    int own = ::fcntl(socket_, F_DUPFD_CLOEXEC, 0);
    if (own < 0) RaiseSocketErrno(errno);
    // The plain stream reads nothing ahead, so the handshake starts at the
    // next byte the client sends.
    std::unique_ptr<IIOStream> stream = startTls_->Accept(own, handshakeTimeoutMs);
    // Reached only after a successful handshake; if Accept raises, stream_ is still the plain
    // stream.
    std::lock_guard lock(mutex_);
    stream_->Close();
    stream_ = std::move(stream);
}

void TTcpServerConnection::Write(std::string_view bytes, int timeoutMs) {
    if (!stream_) throw ENotConnected("Not Connected");
    stream_->Send(bytes, timeoutMs);
}

// Runs at the end of ServeClient and again from the destructor, which then finds stream_ null and
// socket_ at -1. The mutex keeps Interrupt from shutting down a descriptor number that was closed
// here and reused elsewhere.
void TTcpServerConnection::Finish() noexcept {
    std::lock_guard lock(mutex_);
    if (stream_) {
        stream_->Close();
        stream_.reset();
    }
    net_detail::CloseSocket(socket_);
    socket_ = -1;
}

void TTcpServerConnection::Interrupt() noexcept {
    std::lock_guard lock(mutex_);
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

// ---- TTcpServer

TTcpServer::TTcpServer() = default;

TTcpServer::~TTcpServer() { Stop(); }

void TTcpServer::Start() {
    if (IsActive()) throw ETcpError("The server is already active.");
    if (certificateFile_.empty() != keyFile_.empty())
        throw ETlsError("TLS needs both a certificate file and a key file.");
    if (port_ < 0 || port_ > 65535) throw ETcpError("Invalid port " + std::to_string(port_) + ".");
    // Built before any descriptor is opened, so a certificate that fails to load leaves nothing to
    // close.
    std::unique_ptr<TSSLServerContext> tls;
    if (!certificateFile_.empty()) tls = std::make_unique<TSSLServerContext>(certificateFile_, keyFile_);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const char* node = bindAddress_.empty() ? nullptr : bindAddress_.c_str();
    int rc = ::getaddrinfo(node, std::to_string(port_).c_str(), &hints, &found);
    if (rc != 0) throw ESocketError(WinsockCodeFromAddrInfo(rc, errno));
    std::unique_ptr<addrinfo, TAddrInfoFree> addresses(found);

    // Only the first address found is tried. The listener is non-blocking because a client can
    // vanish between poll and accept4, and a blocking accept would then hold up Stop.
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) RaiseSocketErrno(errno);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        int error = errno;
        net_detail::CloseSocket(fd);
        RaiseSocketErrno(error);
    }
    // With port 0 the kernel chooses, so the real port is read back into port_. A later Start asks
    // for that same port unless SetPort(0) is called first.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    if (bound.ss_family == AF_INET6)
        port_ = ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
    else
        port_ = ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        int error = errno;
        net_detail::CloseSocket(fd);
        RaiseSocketErrno(error);
    }
    tls_ = std::move(tls);
    listener_ = fd;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    stopping_ = false;
    try {
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    } catch (const std::system_error&) {
        Stop();
        throw ETcpError("Could not start the server's thread.");
    }
}

void TTcpServer::Stop() noexcept {
    if (listener_ < 0) return;
    stopping_ = true;
    char signal = 1;
    // A lost wake byte only delays the stop, since AcceptLoop looks at stopping_ again after its
    // 500 ms poll.
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite_, &signal, 1);
    // Joined before the clients are interrupted: once this thread has ended no client can be
    // added, so the loop below reaches them all. It isn't joinable when Start failed to create it.
    if (acceptThread_.joinable()) acceptThread_.join();
    {
        std::lock_guard lock(clientsMutex_);
        for (auto& client : clients_) client->connection->Interrupt();
    }
    ReapFinished(true);
    net_detail::CloseSocket(listener_);
    net_detail::CloseSocket(wakeRead_);
    net_detail::CloseSocket(wakeWrite_);
    listener_ = wakeRead_ = wakeWrite_ = -1;
    // Client threads use this context for their handshakes, so it goes only after ReapFinished has
    // joined them.
    tls_.reset();
    stopping_ = false;
}

int TTcpServer::GetConnectionCount() {
    std::lock_guard lock(clientsMutex_);
    int count = 0;
    for (auto& client : clients_)
        if (!client->done) ++count;
    return count;
}

// Moves entries to a local list under the lock and joins outside it, so a handler that calls
// GetConnectionCount can't deadlock with the join.
void TTcpServer::ReapFinished(bool all) {
    std::list<std::unique_ptr<TClient>> finished;
    {
        std::lock_guard lock(clientsMutex_);
        for (auto it = clients_.begin(); it != clients_.end();) {
            // Taken before the splice, which moves the node into the other list.
            auto next = std::next(it);
            if (all || (*it)->done) finished.splice(finished.end(), clients_, it);
            it = next;
        }
    }
    for (auto& client : finished)
        if (client->thread.joinable()) client->thread.join();
}

void TTcpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        int rc = ::poll(waits, 2, 500);
        if (stopping_ || (rc > 0 && waits[1].revents != 0)) break;
        ReapFinished(false);
        if (rc <= 0 || (waits[0].revents & POLLIN) == 0) continue;

        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: give the clients a moment instead of spinning.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) ::poll(nullptr, 0, 50);
            continue;
        }
        // Clients that are done but not yet reaped take no slot. With a limit of 64, a client
        // arriving while 64 are running is closed.
        if (GetConnectionCount() >= maxConnections_) {
            net_detail::CloseSocket(fd);
            continue;
        }
        auto client = std::make_unique<TClient>();
        client->connection = std::make_unique<TTcpServerConnection>(fd, NumericHost(address, length), stopping_);
        TClient& entry = *client;
        std::lock_guard lock(clientsMutex_);
        try {
            entry.thread = std::thread([this, &entry] { ServeClient(entry); });
            clients_.push_back(std::move(client));
        } catch (const std::system_error&) {
            // client (and with it the socket) goes away here
        }
    }
}

void TTcpServer::ServeClient(TClient& client) {
    try {
        if (startTls_) {
            client.connection->startTls_ = tls_.get();
            client.connection->StartStream(nullptr, kHandshakeTimeout);
        } else {
            client.connection->StartStream(tls_.get(), kHandshakeTimeout);
        }
        if (OnExecute) OnExecute(*client.connection);
    } catch (...) {
        // A failing client ends only its own connection; nothing is logged (payloads stay private).
    }
    client.connection->Finish();
    // Set after Finish, so a client leaves GetConnectionCount only once its socket has been
    // closed.
    client.done = true;
}

}  // namespace halvex
