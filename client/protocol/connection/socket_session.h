#pragma once
// The session over TCP (through TLS when the server entry asks for it). An
// exchange writes one encoded request, then reads in 250 ms slices, running
// the window message pump between reads, until one complete BER element has
// arrived; octets after it are kept for the next read. A reply that stops
// coming for the reply time-out, a reply that does not decode and every
// transport failure close the session and come back as a TXarError; the
// connection then hears of the loss as it does from the poll of an idle
// session, on the next poll: the caller of the exchange still holds the
// connection when the exchange returns, and the receiver may free it.

#include <memory>
#include <string>

#include "client/protocol/connection/session_base.h"
#include "platform/net/tcp_client.h"

namespace halvex {

class TZ3950SocketSession : public TZ3950SessionBase {
public:
    static constexpr int kReadWait = 250;
    static constexpr int kPollWait = 1;
    static constexpr int kKeepAliveIdle = 180000;
    static constexpr int kKeepAliveInterval = 1000;

    // Closed; nothing is connected yet. Asserts "TZ3950SocketSession must be
    // created with an owner" for nullptr.
    TZ3950SocketSession(ISessionConnection* connection, bool ssl, int port, std::string host);
    ~TZ3950SocketSession() override;

    std::unique_ptr<TXarMessage> Receive() override;
    std::unique_ptr<TXarMessage> SendAndReceive(TXarPDU& request) override;
    void SendWithCallback(TXarPDU& request, TResponseHandler handler) override;
    std::unique_ptr<TXarMessage> Open() override;
    // Busy also while an access-control window of this session is open.
    std::uint8_t GetState() override;
    void Close() override;
    // On an idle session, looks for a server that went away; on one that an
    // exchange found lost, tells the connection of the loss once.
    void CheckConnection() override;

    // Octets received but not yet handed out (after an element, or by the poll).
    std::size_t GetPendingSize() const { return buffer_.size(); }

protected:
    std::unique_ptr<TXarMessage> Exchange(TXarPDU& request) override;
    void WritePDU(TXarPDU& request) override;

private:
    // Appends what has arrived within the read wait to the buffer; the count.
    std::size_t ReadAvailable();
    std::unique_ptr<TXarMessage> ReadPDU();
    // Runs ReadPDU or Exchange, turning failures into message objects.
    template <class F>
    std::unique_ptr<TXarMessage> Guarded(F&& step);
    void Fail() noexcept;
    // Runs the exchange of a send; a session that was open before and is
    // closed after, not by Close, keeps the loss for the next poll.
    std::unique_ptr<TXarMessage> ExchangeNotingLoss(TXarPDU& request);

    TTcpClient client_;
    std::string host_;
    int port_;
    bool ssl_;
    std::string buffer_;
    bool closedOnRequest_ = false;
    std::unique_ptr<TXarMessage> lost_;
};

}  // namespace halvex
