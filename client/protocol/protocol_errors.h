#pragma once
// The exceptions of the client/server layer. EXarError and EXarInvalidData
// are shared with the codec, which raises them for data that does not fit a
// table.

#include <string>

#include "client/protocol/ber/ber_errors.h"
#include "utilities/exceptions.h"

namespace halvex {

// An exchange attempted while the session is not idle.
HALVEX_EXCEPTION(EClientIsBusy, Exception);
// A nil or malformed pointer-like argument (record CHOICEs, missing octets).
HALVEX_EXCEPTION(EInvalidPointer, Exception);

// The text of message "ClientIsBusy", the message of EClientIsBusy.
std::string ClientIsBusyText();

}  // namespace halvex
