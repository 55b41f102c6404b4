/*
 * Bounds socket waits by a fixed end time, so a wait that is interrupted or repeated does not
 * start its limit afresh. A negative limit means no end.
 */
#include "platform/net/socket_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

#include "platform/net/net_errors.h"

namespace halvex::net_detail {

TDeadline::TDeadline(int timeoutMs)
    : infinite_(timeoutMs < 0),
      end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs)) {}

int TDeadline::Remaining() const {
    if (infinite_) return -1;
    auto left = end_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    // Rounds up: 0.4 ms left gives 1, where 0 would make poll return at once and spin.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 0x7fffffff ? 0x7fffffff : static_cast<int>(ms);
}

bool TDeadline::Passed() const { return !infinite_ && std::chrono::steady_clock::now() >= end_; }

bool WaitForSocket(int socket, short events, const TDeadline& deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        int rc = ::poll(&entry, 1, deadline.Remaining());
        // True also covers an error or hang-up on the socket; the caller's next recv or send
        // reports it.
        if (rc > 0) return true;
        if (rc == 0) {
            if (deadline.Passed()) return false;
            continue;  // rounding: try again until the deadline really passed
        }
        if (errno != EINTR) RaiseSocketErrno(errno);
    }
}

void CloseSocket(int socket) noexcept {
    if (socket >= 0) ::close(socket);
}

void IgnoreSigPipe() {
    static std::once_flag once;
    // Applies to the whole process: writing to a closed connection then fails with EPIPE instead
    // of killing it.
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace halvex::net_detail
