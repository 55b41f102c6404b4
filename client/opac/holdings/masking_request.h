#pragma once
// The masking change of one record from the OPAC's record windows: a special
// update (action 5, "Record masking operation") of the record under its
// control number with the masking flag, sent and waited for.

#include <memory>

namespace halvex {

class TConnection;
class TMARCRec;
class TXarMessage;

// The server's reply; nullptr when none came. Exceptions of the request
// pass on.
std::unique_ptr<TXarMessage> SendMaskingRequest(TConnection& connection, TMARCRec& record, bool masked);

}  // namespace halvex
