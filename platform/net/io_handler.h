#pragma once
// The exchangeable input/output handler of the TCP client and server: a
// handler turns a connected socket into a byte stream, plain or through TLS.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace halvex {

// A wait without a limit.
inline constexpr int kTimeoutInfinite = -1;

// One connected byte stream; owns its socket.
class IIOStream {
public:
    virtual ~IIOStream() = default;
    virtual int GetHandle() const noexcept = 0;
    // Waits up to timeoutMs for incoming bytes and reads at most size of them.
    // Returns the count read, 0 when the time ran out. Raises
    // EConnClosedGracefully when the peer has closed, ESocketError/ETlsError
    // on a failure.
    virtual std::size_t Receive(char* buffer, std::size_t size, int timeoutMs) = 0;
    // Writes every byte, waiting at most timeoutMs for the peer to take them.
    virtual void Send(std::string_view bytes, int timeoutMs) = 0;
    // Closes the stream (a TLS close notice first when it can go out at once).
    virtual void Close() noexcept = 0;
};

// Makes the stream of a freshly connected socket.
class IIOHandler {
public:
    virtual ~IIOHandler() = default;
    // Takes over socket (it is closed when this raises). host is the name the
    // caller connected to, checked against a TLS peer's certificate; timeoutMs
    // bounds a handshake.
    virtual std::unique_ptr<IIOStream> Open(int socket, const std::string& host, int timeoutMs) = 0;
    // Makes ready what Open needs (a TLS context and its trust store) before
    // the socket is connected: a peer that has accepted must not wait on it.
    virtual void Prepare() {}
};

// The plain handler: bytes go to the socket unchanged.
class TIOHandlerSocket : public IIOHandler {
public:
    std::unique_ptr<IIOStream> Open(int socket, const std::string& host, int timeoutMs) override;
};

// A plain stream over an already connected socket (taken over).
std::unique_ptr<IIOStream> MakeSocketStream(int socket);

}  // namespace halvex
