/*
 * Searches a reply's messages, or a list of them, for one code, stopping at the first match; no
 * messages gives false.
 */
#include "client/circ/requests/message_utils.h"

namespace halvex {

bool TMessageUtils::ContainsMessageCode(const TXarMessageDataList& messages, int code)
{
    // Null entries of the list are skipped.
    for (const auto& message : messages)
        if (message && message->GetCode() == code) return true;
    return false;
}

bool TMessageUtils::ContainsMessageCode(const TXarCircResponse& reply, int code)
{
    const int count = reply.GetCount(2);
    for (int i = 0; i < count; ++i)
        if (reply.GetMessage(i)->GetCode() == code) return true;
    return false;
}

}  // namespace halvex
