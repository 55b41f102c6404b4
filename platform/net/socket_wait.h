#pragma once
// Helpers of the network layer's own sources: deadlines and poll waits.

#include <chrono>

namespace halvex::net_detail {

class TDeadline {
public:
    // timeoutMs < 0: no limit.
    explicit TDeadline(int timeoutMs);
    // Milliseconds left (rounded up, at least 0); -1 without a limit.
    int Remaining() const;
    bool Passed() const;

private:
    bool infinite_;
    std::chrono::steady_clock::time_point end_;
};

// Waits for events (POLLIN/POLLOUT) on socket. true when ready (an error or
// hang-up counts as ready), false when the deadline passed. Raises
// ESocketError when poll fails.
bool WaitForSocket(int socket, short events, const TDeadline& deadline);

void CloseSocket(int socket) noexcept;

// TCP sockets never raise SIGPIPE here: the TLS library writes with write().
void IgnoreSigPipe();

}  // namespace halvex::net_detail
