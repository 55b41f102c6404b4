#pragma once
// The replay session: stands in for a server by handing out, one by one, the
// server messages of an XML file (ber_xml_reader.h) as the replies to
// whatever the client sends. What the client sends is encoded and logged but
// goes nowhere. The session is never closed or busy.

#include <deque>
#include <memory>
#include <string>

#include "client/protocol/connection/ber_xml_reader.h"
#include "client/protocol/connection/session_base.h"

namespace halvex {

class TZ3950XMLSession : public TZ3950SessionBase {
public:
    // Reads the whole file; raises when it cannot be read or parsed.
    TZ3950XMLSession(ISessionConnection* connection, const std::string& fileName);
    ~TZ3950XMLSession() override;

    // The next message of the file; TXarError "No more data" after the last.
    std::unique_ptr<TXarMessage> Receive() override;
    std::unique_ptr<TXarMessage> SendAndReceive(TXarPDU& request) override;
    // The reply goes to the handler, as with the socket session.
    void SendWithCallback(TXarPDU& request, TResponseHandler handler) override;
    std::unique_ptr<TXarMessage> Open() override;
    std::uint8_t GetState() override { return ssIdle; }
    void Close() override {}
    void CheckConnection() override {}

    std::size_t GetPendingCount() const { return pending_.size(); }

protected:
    std::unique_ptr<TXarMessage> Exchange(TXarPDU& request) override;
    void WritePDU(TXarPDU& request) override;

private:
    std::unique_ptr<TXarMessage> ReadPDU();

    std::deque<IBERWrapperPtr> pending_;
};

class TZ3950XMLSessionFactory {
public:
    static IZ3950SessionPtr CreateSession(ISessionConnection* connection, const std::string& fileName);
};

}  // namespace halvex
