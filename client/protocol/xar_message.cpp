/*
 * Fetches the client-is-busy text by its message key at each call.
 */
#include "client/protocol/xar_message.h"

#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

std::string ClientIsBusyText()
{
    return GetNewMessage("ClientIsBusy");
}

}  // namespace halvex
