#include "client/protocol/connection/socket_session.h"

#include <chrono>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "platform/net/net_errors.h"
#include "platform/net/ssl_io_handler.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

// A read on a session that was closed while the loop ran.
HALVEX_EXCEPTION(ESessionClosed, Exception);
// The reply did not come within the reply time-out.
HALVEX_EXCEPTION(EReplyTimeout, Exception);

const char* const kNoHostData = "Socket Error # 11004\r\n";
const char* const kNoHostDataHint = "No host data found.  Make sure host or IP address is correct.";

}  // namespace

TZ3950SocketSession::TZ3950SocketSession(ISessionConnection* connection, bool ssl, int port, std::string host)
    : TZ3950SessionBase(connection, "TZ3950SocketSession"), host_(std::move(host)), port_(port), ssl_(ssl)
{
    HX_ASSERT(connection != nullptr, "TZ3950SocketSession must be created with an owner");
}

TZ3950SocketSession::~TZ3950SocketSession() = default;

std::uint8_t TZ3950SocketSession::GetState()
{
    if (InChallenge() && state_ == ssIdle) return ssBusy;
    return state_;
}

void TZ3950SocketSession::Fail() noexcept
{
    client_.Disconnect();
    state_ = ssClosed;
    buffer_.clear();
}

void TZ3950SocketSession::Close()
{
    closedOnRequest_ = true;
    lost_.reset();
    Fail();
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::Open()
{
    HX_ASSERT(state_ == ssClosed, "TZ3950SocketSession: attempt to open non-closed socket");
    try {
        client_.SetHost(host_);
        client_.SetPort(port_);
        client_.SetReadTimeout(kReadWait);
        // No fall-back to older TLS versions: the shared handler offers TLS 1.2 or newer only.
        const std::shared_ptr<TIOHandlerSSL> tls = ssl_ ? GetSharedTLSHandler() : nullptr;
        client_.SetIOHandler(tls ? std::shared_ptr<IIOHandler>(tls) : nullptr);
        buffer_.clear();
        closedOnRequest_ = false;
        lost_.reset();
        state_ = ssBusy;
        try {
            client_.Connect();
        } catch (const ETlsHandshakeError&) {
            // The first failed handshake of the run is tried once more (the
            // old client did so after falling back to TLS 1.0; this one asks
            // for TLS 1.2 or newer again); any later failure is reported.
            if (!tls || !tls->IsSSLv23()) throw;
            tls->UseTLSv1();
            client_.Disconnect();
            client_.Connect();
        }
        client_.SetKeepAlive(true, kKeepAliveIdle, kKeepAliveInterval);  // a refusal is of no consequence
        state_ = ssIdle;
        return std::make_unique<TXarConnect>();
    } catch (const ETcpError& e) {
        Fail();
        std::string text = e.Message();
        if (text == kNoHostData) text += kNoHostDataHint;
        return std::make_unique<TXarError>(text, GetConnectionObject());
    } catch (...) {
        Fail();
        throw;
    }
}

void TZ3950SocketSession::WritePDU(TXarPDU& request)
{
    const std::string octets = request.Encode();
    GetLogger().Log("Transmitting %d bytes.\r\n", static_cast<int>(octets.size()));
    client_.Write(octets);
}

std::size_t TZ3950SocketSession::ReadAvailable()
{
    if (state_ == ssClosed) throw ESessionClosed("Connection is closed");
    client_.ReadFromStack(true, kReadWait);
    const std::string chunk = client_.ExtractInputBuffer();
    buffer_ += chunk;
    return chunk.size();
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::ReadPDU()
{
    TBERScanner scanner;
    const int timeout = GetReplyTimeout();
    // The time-out counts from the last octet that came: a large reply on a
    // slow line may take longer, a stalled server may not.
    auto lastArrival = std::chrono::steady_clock::now();
    // Octets kept from before may hold a whole element already.
    bool complete = !buffer_.empty() && scanner.Scan(buffer_);
    while (!complete) {
        if (ReadAvailable() > 0) lastArrival = std::chrono::steady_clock::now();
        complete = scanner.Scan(buffer_);
        if (complete) break;
        if (timeout > 0 && std::chrono::steady_clock::now() - lastArrival >= std::chrono::milliseconds(timeout))
            throw EReplyTimeout("The server did not reply within " + std::to_string((timeout + 999) / 1000) +
                                " seconds.");
        PumpMessages();
    }
    const auto total = static_cast<std::size_t>(scanner.GetTotalLength());
    // Read in place, not copied out: a large reply's copy cost a second
    // allocation of its size, and the buffer keeps its room for the next one.
    TBERValue record;
    try {
        record = DecodePDU(std::string_view(buffer_).substr(0, total));
    } catch (...) {
        buffer_.erase(0, total);
        throw;
    }
    buffer_.erase(0, total);
    std::unique_ptr<TXarPDU> pdu = TXarPDU::CreateFromData(GetConnectionObject(), std::move(record));
    return pdu;
}

template <class F>
std::unique_ptr<TXarMessage> TZ3950SocketSession::Guarded(F&& step)
{
    try {
        return step();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const EClientIsBusy&) {
        throw;
    } catch (const EConnClosedGracefully&) {
        const char* key = state_ == ssClosed ? "ConnectionClosed" : "ConnectionClosedByServer";
        Fail();
        return std::make_unique<TXarCloseError>(GetNewMessage(key), GetConnectionObject());
    } catch (const ESessionClosed&) {
        Fail();
        return std::make_unique<TXarCloseError>(GetNewMessage("ConnectionClosed"), GetConnectionObject());
    } catch (const Exception& e) {
        // Transport failures, a time-out, octets that do not decode, a PDU no
        // class takes: the stream can no longer be trusted.
        Fail();
        return std::make_unique<TXarError>(e.Message(), GetConnectionObject());
    }
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::Exchange(TXarPDU& request)
{
    std::string octets;
    try {
        octets = request.Encode();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const Exception& e) {
        // Nothing was sent: the session stays usable.
        return std::make_unique<TXarError>(e.Message(), GetConnectionObject());
    }
    return Guarded([&]() -> std::unique_ptr<TXarMessage> {
        GetLogger().Log("Transmitting %d bytes.\r\n", static_cast<int>(octets.size()));
        client_.Write(octets);
        return HandleIncoming(ReadPDU());
    });
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::Receive()
{
    // A read from the message pump in the middle of an exchange would take its reply.
    if (state_ == ssBusy) throw EClientIsBusy(ClientIsBusyText());
    return Guarded([&] { return ReadPDU(); });
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::ExchangeNotingLoss(TXarPDU& request)
{
    const bool wasOpen = state_ != ssClosed;
    state_ = ssBusy;
    std::unique_ptr<TXarMessage> response;
    try {
        response = Exchange(request);
    } catch (...) {
        if (state_ == ssBusy) Fail();
        throw;
    }
    // A failure closed the session; it stays closed.
    if (state_ == ssBusy) state_ = ssIdle;
    if (wasOpen && state_ == ssClosed && !closedOnRequest_ && connection_ != nullptr) {
        const auto* error = dynamic_cast<const TXarError*>(response.get());
        const std::string text = error ? error->GetText() : GetNewMessage("ConnectionClosedByServer");
        if (dynamic_cast<const TXarCloseError*>(response.get()))
            lost_ = std::make_unique<TXarCloseError>(text, GetConnectionObject());
        else
            lost_ = std::make_unique<TXarError>(text, GetConnectionObject());
    }
    return response;
}

std::unique_ptr<TXarMessage> TZ3950SocketSession::SendAndReceive(TXarPDU& request)
{
    if (state_ == ssBusy) throw EClientIsBusy(ClientIsBusyText());
    CheckChallengeRequest(request);
    return ExchangeNotingLoss(request);
}

void TZ3950SocketSession::SendWithCallback(TXarPDU& request, TResponseHandler handler)
{
    HX_ASSERT(state_ != ssBusy, "TZ3950SocketSession: invalid state for send");
    CheckChallengeRequest(request);
    std::unique_ptr<TXarMessage> response = ExchangeNotingLoss(request);
    if (handler) handler(GetConnectionObject(), std::move(response));
}

void TZ3950SocketSession::CheckConnection()
{
    if (state_ == ssClosed && lost_) {
        std::unique_ptr<TXarMessage> notice = std::move(lost_);
        if (connection_ != nullptr) connection_->Notice(std::move(notice));
        return;
    }
    if (state_ != ssIdle || InChallenge()) return;
    std::unique_ptr<TXarMessage> notice;
    try {
        client_.ReadFromStack(true, kPollWait);
        buffer_ += client_.ExtractInputBuffer();
        // A server that sends unasked does not fill the memory while the session waits.
        if (buffer_.size() > GetBERLimits().MaxPDUSize) {
            Fail();
            notice = std::make_unique<TXarError>("BER element exceeds the maximum PDU size", GetConnectionObject());
        }
    } catch (const EConnClosedGracefully&) {
        Fail();
        notice = std::make_unique<TXarCloseError>(GetNewMessage("ConnectionClosedByServer"), GetConnectionObject());
    } catch (const ETcpError& e) {
        Fail();
        notice = std::make_unique<TXarError>(e.Message(), GetConnectionObject());
    }
    if (notice && connection_ != nullptr) connection_->Notice(std::move(notice));
}

}  // namespace halvex
