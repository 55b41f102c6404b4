/*
 * Turns a connected socket into a byte stream with time limits. Receive and Send try the system
 * call first without blocking and wait in WaitForSocket only when it would block, with one
 * deadline for the whole call. System errors leave through RaiseSocketErrno as ESocketError, and
 * after Close both calls raise ENotConnected.
 */
#include "platform/net/io_handler.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/net/net_errors.h"
#include "platform/net/socket_wait.h"

namespace halvex {

namespace {

using net_detail::TDeadline;
using net_detail::WaitForSocket;

class TSocketStream : public IIOStream {
public:
    explicit TSocketStream(int socket) : socket_(socket) {}
    ~TSocketStream() override { Close(); }

    int GetHandle() const noexcept override { return socket_; }

    std::size_t Receive(char* buffer, std::size_t size, int timeoutMs) override {
        if (socket_ < 0) throw ENotConnected("Not Connected");
        TDeadline deadline(timeoutMs);
        for (;;) {
            ssize_t n = ::recv(socket_, buffer, size, MSG_DONTWAIT);
            if (n > 0) return static_cast<std::size_t>(n);
            if (n == 0) {
                // A request for zero bytes also gets 0 from recv, which does not mean that the
                // peer has closed.
                if (size == 0) return 0;
                throw EConnClosedGracefully("Connection Closed Gracefully.");
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) RaiseSocketErrno(errno);
            if (!WaitForSocket(socket_, POLLIN, deadline)) return 0;
        }
    }

    void Send(std::string_view bytes, int timeoutMs) override {
        if (socket_ < 0) throw ENotConnected("Not Connected");
        // The limit covers all of bytes, not each piece. When it runs out, a first part may
        // already have been sent.
        TDeadline deadline(timeoutMs);
        while (!bytes.empty()) {
            ssize_t n = ::send(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) RaiseSocketErrno(errno);
            // ESocketError takes a Winsock code, not an errno, so the time-out is raised directly.
            if (!WaitForSocket(socket_, POLLOUT, deadline)) throw ESocketError(kWsaTimedOut);
        }
    }

    void Close() noexcept override {
        net_detail::CloseSocket(socket_);
        // Makes a second Close, or the destructor after Close, do nothing instead of closing a
        // descriptor number that may have been reused.
        socket_ = -1;
    }

private:
    int socket_;
};

}  // namespace

std::unique_ptr<IIOStream> MakeSocketStream(int socket) { return std::make_unique<TSocketStream>(socket); }

// Host and time limit are unused: a plain stream has no certificate to check and no handshake to
// bound.
std::unique_ptr<IIOStream> TIOHandlerSocket::Open(int socket, const std::string&, int) {
    return MakeSocketStream(socket);
}

}  // namespace halvex
