#pragma once
// Tests over the server messages a circulation reply carries.

#include "client/protocol/circ/circ_response.h"

namespace halvex {

class TMessageUtils {
public:
    // True when any message of the list has that code.
    static bool ContainsMessageCode(const TXarMessageDataList& messages, int code);
    // The same over a reply's messages.
    static bool ContainsMessageCode(const TXarCircResponse& reply, int code);
};

}  // namespace halvex
