/*
 * Implements a buffered TCP client on top of an exchangeable IIOHandler. Connect resolves the
 * host, tries its addresses under one deadline and lets the handler turn the socket into stream_,
 * whose presence is what "connected" means. ReadFromStack moves bytes from the stream into input_,
 * from which ReadString and ExtractInputBuffer take them. A failed read or write drops the stream
 * but keeps input_, so received bytes outlive the connection.
 */
#include "platform/net/tcp_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <exception>
#include <utility>

#include "platform/net/net_errors.h"
#include "platform/net/socket_wait.h"

namespace halvex {

namespace {

using net_detail::TDeadline;

// One read takes at most this much at once, so a fast peer cannot stall the caller.
constexpr std::size_t kChunkSize = 32 * 1024;
constexpr std::size_t kMaxPerRead = 256 * 1024;

struct TAddrInfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// Connects one address within the deadline; returns the socket or -1 with error set.
int ConnectAddress(const addrinfo& address, const TDeadline& deadline, int& error) {
    // Non-blocking from the start, so that the deadline rather than the kernel limits the connect,
    // and so that the handler's own waits can be bounded too.
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    int rc;
    do {
        rc = ::connect(fd, address.ai_addr, address.ai_addrlen);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0) return fd;
    if (errno != EINPROGRESS) {
        error = errno;
        net_detail::CloseSocket(fd);
        return -1;
    }
    try {
        if (!net_detail::WaitForSocket(fd, POLLOUT, deadline)) {
            error = ETIMEDOUT;
            net_detail::CloseSocket(fd);
            return -1;
        }
    } catch (...) {
        // Nothing owns the descriptor yet, so a failing poll must not leave it open.
        net_detail::CloseSocket(fd);
        throw;
    }
    // Writable only means that the attempt is over. SO_ERROR tells how: 0 for a connection,
    // ECONNREFUSED for instance when nobody listens.
    int soError = 0;
    socklen_t length = sizeof soError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) soError = errno;
    if (soError == 0) return fd;
    error = soError;
    net_detail::CloseSocket(fd);
    return -1;
}

}  // namespace

TTcpClient::TTcpClient() = default;

TTcpClient::~TTcpClient() { Disconnect(); }

void TTcpClient::Connect() { Connect(connectTimeout_); }

void TTcpClient::Connect(int timeoutMs) {
    if (Connected()) throw ETcpError("Already connected.");
    // Comes after the check above, so a refused second Connect does not lose unread input.
    input_.clear();
    if (host_.empty()) throw ESocketError(kWsaHostNotFound);
    if (port_ < 1 || port_ > 65535) throw ETcpError("Invalid port " + std::to_string(port_) + ".");
    std::shared_ptr<IIOHandler> handler = ioHandler_ ? ioHandler_ : std::make_shared<TIOHandlerSocket>();
    // Slow preparation happens before the peer sees a connection and before the deadline starts.
    handler->Prepare();

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found);
    // errno is passed along because the resolver result EAI_SYSTEM says only that errno holds the
    // cause.
    if (rc != 0) throw ESocketError(WinsockCodeFromAddrInfo(rc, errno));
    std::unique_ptr<addrinfo, TAddrInfoFree> addresses(found);

    TDeadline deadline(timeoutMs);
    int error = ETIMEDOUT;
    int fd = -1;
    // Stops at the first address that connects. When none does, the error of the last attempt is
    // reported, or ETIMEDOUT if time ran out between two.
    for (const addrinfo* address = addresses.get(); address != nullptr && fd < 0; address = address->ai_next) {
        if (deadline.Passed()) {
            error = ETIMEDOUT;
            break;
        }
        fd = ConnectAddress(*address, deadline, error);
    }
    if (fd < 0) RaiseSocketErrno(error);

    // The handshake gets what is left: of 5000 ms with 1200 used, 3800. A remainder of 0 becomes
    // 1, and -1 (no limit) passes through.
    int handshakeTime = deadline.Remaining();
    if (handshakeTime == 0) handshakeTime = 1;
    // If Open throws, stream_ stays empty and the client counts as not connected.
    stream_ = handler->Open(fd, host_, handshakeTime);
}

// Leaves input_ alone on purpose of its callers: after a close the buffered bytes must stay
// readable. Only Disconnect empties it as well.
void TTcpClient::DropStream() noexcept {
    pendingError_ = nullptr;
    pendingIsClose_ = false;
    if (stream_) {
        stream_->Close();
        stream_.reset();
    }
}

void TTcpClient::Disconnect() noexcept {
    DropStream();
    input_.clear();
}

void TTcpClient::Write(std::string_view bytes) {
    if (!stream_) throw ENotConnected("Not Connected");
    try {
        stream_->Send(bytes, kWriteTimeout);
    } catch (const ETcpError&) {
        // Part of the bytes may have gone out, so the connection cannot be continued.
        DropStream();
        throw;
    }
}

std::size_t TTcpClient::ReadFromStack(bool raiseOnDisconnect) { return ReadFromStack(raiseOnDisconnect, readTimeout_); }

std::size_t TTcpClient::ReadFromStack(bool raiseOnDisconnect, int timeoutMs) {
    if (!stream_) throw ENotConnected("Not Connected");
    if (pendingError_) {
        // The close or failure seen right after the last bytes is reported now.
        std::exception_ptr error = std::exchange(pendingError_, nullptr);
        // Both values are taken out before DropStream, which resets them.
        bool closed = std::exchange(pendingIsClose_, false);
        DropStream();
        if (closed && !raiseOnDisconnect) return 0;
        std::rethrow_exception(error);
    }
    char chunk[kChunkSize];
    std::size_t total = 0;
    int wait = timeoutMs;
    // The limit is tested before each Receive: at 262143 bytes one more chunk of up to 32768 is
    // still read.
    while (total < kMaxPerRead) {
        std::size_t count = 0;
        try {
            count = stream_->Receive(chunk, sizeof chunk, wait);
        } catch (const ETcpError& e) {
            bool closed = dynamic_cast<const EConnClosedGracefully*>(&e) != nullptr;
            if (total > 0) {
                // Hand out the bytes first, as one read of the socket would.
                pendingError_ = std::current_exception();
                pendingIsClose_ = closed;
                break;
            }
            DropStream();
            if (closed && !raiseOnDisconnect) return 0;
            throw;
        }
        // Nothing arrived in time, or, after a first chunk, nothing more is waiting.
        if (count == 0) break;
        input_.append(chunk, count);
        total += count;
        wait = 0;  // take what is already there, wait no more
    }
    return total;
}

// Bytes that did arrive before a time-out stay in input_ for the next call. With "hel" and then
// "lo!" received, a count of 5 returns "hello" and keeps "!". A count already covered by the
// buffer needs no connection.
std::string TTcpClient::ReadString(std::size_t count) {
    while (input_.size() < count) {
        if (!stream_) throw ENotConnected("Not Connected");
        if (ReadFromStack(true) == 0) throw EReadTimeout("Read timed out.");
    }
    std::string result = input_.substr(0, count);
    input_.erase(0, count);
    return result;
}

std::string TTcpClient::ExtractInputBuffer() {
    std::string result;
    result.swap(input_);
    return result;
}

int TTcpClient::GetSocketHandle() const noexcept { return stream_ ? stream_->GetHandle() : -1; }

bool TTcpClient::SetKeepAlive(bool on, int idleMs, int intervalMs) noexcept {
    int fd = GetSocketHandle();
    if (fd < 0) return false;
    int enable = on ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &enable, sizeof enable) != 0) return false;
    if (!on) return true;
    // Rounds up to whole seconds: 1500 ms becomes 2, 180000 ms becomes 180. Zero or less becomes
    // 1.
    int idle = idleMs <= 0 ? 1 : (idleMs + 999) / 1000;
    int interval = intervalMs <= 0 ? 1 : (intervalMs + 999) / 1000;
    return ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0;
}

}  // namespace halvex
