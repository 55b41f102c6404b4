#pragma once
// What the socket and the replay session share: the handling of what the
// server sends (its Close, access-control challenges, initialize and
// parameter responses).

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/connection/session.h"

namespace halvex {

class TXarCloseError;

class TZ3950SessionBase : public IZ3950Session {
public:
    // The connection is going away while the session may still be in an
    // exchange (a window freed it from the message pump): replies made from
    // now on belong to no connection.
    void DetachConnection()
    {
        connection_ = nullptr;
        connectionObject_ = nullptr;
    }

protected:
    // className prefixes the assertion texts ("TZ3950SocketSession").
    TZ3950SessionBase(ISessionConnection* connection, std::string className);

    // Writes the request, reads the reply and handles it.
    virtual std::unique_ptr<TXarMessage> Exchange(TXarPDU& request) = 0;
    virtual void WritePDU(TXarPDU& request) = 0;

    // The reply as the caller receives it: a server Close is answered, a
    // challenge answered and the exchange continued, initialize and
    // parameter responses passed to the connection on the way.
    std::unique_ptr<TXarMessage> HandleIncoming(std::unique_ptr<TXarMessage> message);
    std::unique_ptr<TXarMessage> AnswerClose(TXarMessage& close);

    TObject* GetConnectionObject() const;
    // While an access-control window is open only the answer to it may be sent.
    bool InChallenge() const { return challengeDepth_ > 0; }
    // Refuses a request that may not run now (EClientIsBusy).
    void CheckChallengeRequest(const TXarPDU& request) const;

    ISessionConnection* connection_;
    TObject* connectionObject_;
    std::string className_;
    std::uint8_t state_ = ssClosed;

private:
    int challengeDepth_ = 0;
};

}  // namespace halvex
