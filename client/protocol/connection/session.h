#pragma once
// The transport of one server connection: open, one request and its reply
// (synchronous, with the window message loop kept running between reads),
// poll for a close by the server, close. Two implementations: the socket
// session (socket_session.h) and the replay session (xml_session.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TXarMessage;
class TXarPDU;
class TXarInitializeResponse;
class TXarParameterResponse;
class TIOHandlerSSL;

// Session states.
enum : std::uint8_t {
    ssClosed = 0,
    ssIdle = 1,
    ssBusy = 2,
};

// What a session needs of the connection that owns it.
class ISessionConnection {
public:
    virtual ~ISessionConnection() = default;
    // The object messages are bound to (the connection itself).
    virtual TObject* GetConnectionObject() = 0;
    // An initialize response that passed through the session; the connection
    // keeps what it needs, the caller keeps the response.
    virtual void SetInitializeResponse(const TXarInitializeResponse& response) = 0;
    // A parameter response that passed through the session.
    virtual void HandleParameterResponse(const TXarParameterResponse& response) = 0;
    // A problem found outside an exchange (the poll); the receiver takes it.
    virtual void Notice(std::unique_ptr<TXarMessage> notice) = 0;
    // One exchange on the connection's session (the answering code of an
    // access-control challenge sends its answer with it).
    virtual std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) = 0;
};

// The handler of a send with a completion callback; it owns the response.
using TResponseHandler = std::function<void(TObject* connection, std::unique_ptr<TXarMessage> response)>;

class IZ3950Session : public virtual IInterface {
public:
    // The next incoming message (a PDU or a TXarError).
    virtual std::unique_ptr<TXarMessage> Receive() = 0;
    // Raises EClientIsBusy on a busy session; transport failures come back
    // as TXarError / TXarCloseError.
    virtual std::unique_ptr<TXarMessage> SendAndReceive(TXarPDU& request) = 0;
    // As synchronous as SendAndReceive: Handler has run when this returns.
    virtual void SendWithCallback(TXarPDU& request, TResponseHandler handler) = 0;
    // TXarConnect on success, else a TXarError.
    virtual std::unique_ptr<TXarMessage> Open() = 0;
    virtual std::uint8_t GetState() = 0;
    virtual void Close() = 0;
    // Called by the connection handler's poll: notices a close by the server.
    virtual void CheckConnection() = 0;
};

using IZ3950SessionPtr = std::shared_ptr<IZ3950Session>;

// The window message pump run between socket reads (the shell installs the
// UI layer's; nothing runs without one). It must return once no message is
// waiting.
void SetMessagePump(std::function<void()> pump);
void PumpMessages();

// How long an exchange waits for more of its reply before it gives up and
// closes the session, in milliseconds (a setting; default 120 s). 0 or less
// waits without a limit.
inline constexpr int kDefaultReplyTimeout = 120000;
int GetReplyTimeout();
void SetReplyTimeout(int milliseconds);

// The one TLS handler every TLS connection uses (made on first use); the
// shell sets its CA file from its settings. Tests replace it.
std::shared_ptr<TIOHandlerSSL> GetSharedTLSHandler();
void SetSharedTLSHandler(std::shared_ptr<TIOHandlerSSL> handler);  // test hook

class TSessionFactory {
public:
    static IZ3950SessionPtr CreateSocketSession(ISessionConnection* connection, const std::string& host, bool ssl,
                                                int port);
    // Raises when the file cannot be read (making the connection fails).
    static IZ3950SessionPtr CreateXMLSession(ISessionConnection* connection, const std::string& fileName);
};

}  // namespace halvex
