#pragma once
// The TCP client of the protocol sessions: connect with a time-out (IPv4 or
// IPv6), an exchangeable input/output handler (plain or TLS), writes, reads
// "from the stack" into an input buffer, and TCP keep-alive.
//
// Every failure raises an ETcpError (net_errors.h): ESocketError with the
// "Socket Error # <code>\r\n<text>" message, EConnClosedGracefully when the
// peer has closed, ETlsHandshakeError when TLS could not be set up. Payloads
// are never logged.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/io_handler.h"

namespace halvex {

class TTcpClient {
public:
    static constexpr int kDefaultConnectTimeout = 30000;
    static constexpr int kWriteTimeout = 60000;

    TTcpClient();
    ~TTcpClient();
    TTcpClient(const TTcpClient&) = delete;
    TTcpClient& operator=(const TTcpClient&) = delete;

    const std::string& GetHost() const noexcept { return host_; }
    void SetHost(std::string host) { host_ = std::move(host); }
    int GetPort() const noexcept { return port_; }
    void SetPort(int port) noexcept { port_ = port; }
    // The wait of ReadFromStack without an explicit time; kTimeoutInfinite waits without a limit.
    int GetReadTimeout() const noexcept { return readTimeout_; }
    void SetReadTimeout(int milliseconds) noexcept { readTimeout_ = milliseconds; }
    // The limit of Connect (name lookup aside), handshake included.
    int GetConnectTimeout() const noexcept { return connectTimeout_; }
    void SetConnectTimeout(int milliseconds) noexcept { connectTimeout_ = milliseconds; }
    // nullptr (the default) means the plain socket handler. Takes effect on the next Connect.
    const std::shared_ptr<IIOHandler>& GetIOHandler() const noexcept { return ioHandler_; }
    void SetIOHandler(std::shared_ptr<IIOHandler> handler) { ioHandler_ = std::move(handler); }

    // Resolves Host, connects to the first address that answers and opens
    // the handler's stream. The input buffer starts empty.
    void Connect();
    void Connect(int timeoutMs);
    // Closes the connection and drops unread input; never raises.
    void Disconnect() noexcept;
    bool Connected() const noexcept { return stream_ != nullptr; }

    void Write(std::string_view bytes);

    // Waits up to timeoutMs (the read time-out when omitted) for incoming
    // bytes and appends what has arrived to the input buffer. Returns the
    // count added, 0 on a time-out. When the peer has closed, the connection
    // is closed (bytes already buffered stay readable) and, when
    // raiseOnDisconnect is set, EConnClosedGracefully is raised. A close or
    // error met right after bytes of the same call is raised by the next
    // call, so the bytes (a server's last message) reach the caller first.
    std::size_t ReadFromStack(bool raiseOnDisconnect = true);
    std::size_t ReadFromStack(bool raiseOnDisconnect, int timeoutMs);

    std::size_t GetInputBufferSize() const noexcept { return input_.size(); }
    // Takes count bytes from the input buffer, reading on (read time-out per
    // wait) while fewer are there; EReadTimeout when they do not come.
    std::string ReadString(std::size_t count);
    // Takes everything in the input buffer.
    std::string ExtractInputBuffer();

    // The socket, -1 when not connected.
    int GetSocketHandle() const noexcept;
    // TCP keep-alive: first probe after idleMs without traffic, then every
    // intervalMs (whole seconds on Linux, rounded up). false when the socket
    // refused an option.
    bool SetKeepAlive(bool on, int idleMs, int intervalMs) noexcept;

private:
    void DropStream() noexcept;

    std::string host_;
    int port_ = 0;
    int readTimeout_ = kTimeoutInfinite;
    int connectTimeout_ = kDefaultConnectTimeout;
    std::shared_ptr<IIOHandler> ioHandler_;
    std::unique_ptr<IIOStream> stream_;
    std::string input_;
    std::exception_ptr pendingError_;  // met after bytes of the same read
    bool pendingIsClose_ = false;
};

}  // namespace halvex
