#pragma once
// Everything a session hands back is a TXarMessage: the PDUs (xar_pdu.h) and
// the plain transport outcomes below, so that a caller always receives an
// object and never a transport exception.
//
// The connection a message travels on is borrowed, never owned; it is the
// connection object as a TObject.

#include <string>

#include "utilities/object.h"

namespace halvex {

class TXarMessage : public TObject {
public:
    ~TXarMessage() override = default;
};

// A session opened successfully.
class TXarConnect : public TXarMessage {};

// Stands in for a response when the transport fails.
class TXarError : public TXarMessage {
public:
    TXarError(std::string text, TObject* connection) : text_(std::move(text)), connection_(connection) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    TObject* GetConnection() const { return connection_; }

private:
    std::string text_;
    TObject* connection_;
};

// The server closed the connection, or a close exchange ended it.
class TXarCloseError : public TXarError {
public:
    using TXarError::TXarError;
};

// Handed to a pending response handler when its connection is destroyed.
class TXarDestroy : public TXarError {
public:
    explicit TXarDestroy(TObject* connection) : TXarError("The socket has been closed.", connection) {}
};

}  // namespace halvex
