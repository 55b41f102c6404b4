#pragma once
// Answers one access-control challenge of the server: the private
// duplicate-barcode and question records answer themselves; a Prompt-1
// challenge is answered from the "Change Password" or "Authentication
// Required" window.

#include <memory>

#include "utilities/object.h"

namespace halvex {

class ISessionConnection;
class TXarMessage;

// Implemented by the record classes of the private challenge formats: asks
// the user, sends the answer through the connection and returns the
// server's response (the caller owns it), nullptr when nothing was sent.
class IChallengeAnswerer : public virtual IInterface {
public:
    virtual std::unique_ptr<TXarMessage> AnswerChallenge(ISessionConnection& connection) = 0;
};

class TAccessControlMediator : public TObject {
public:
    // An access-control response to send, the server's response to an
    // answer already exchanged, or nullptr. Asserts "TConnection: challenge
    // must be access control request" for any other message.
    std::unique_ptr<TXarMessage> AnswerChallenge(ISessionConnection& connection, TXarMessage& challenge);
};

}  // namespace halvex
