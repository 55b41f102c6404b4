#pragma once
// The place-request operation (circulation operation 11): a hold, recall,
// loan or page placed on a title, holdings record, item or volume. Windows
// prepare one and hand it to the "New Request" dialog. Fields by index:
//
//   integer 1 [2] request level     integer 2 [3] target (use attribute)
//   integer 3 [5] request type      integer 4 [6] minimum period
//   integer 5 [10] pickup location  integer 6 [11] action
//   integer 7 [12] request number   integer 8 [14] queue priority
//   integer 9 [15] request group    integer 10 [16] previous reference
//   text 1 [1] patron barcode       text 2 [4] identifier
//   text 3 [9] item barcode
//
// Integers 2 and 6 are always sent (-1 at first); the other integers are
// absent for -1, the optional texts for an empty text.

#include <cstdint>
#include <string>

#include "client/protocol/circ/checkout_messages.h"

namespace halvex {

class TXarHRLPRequest : public TXarCircRequest {
public:
    explicit TXarHRLPRequest(TObject* connection);

    void SetField(int index, int value);
    // -1 for an absent field or another index.
    int64_t GetField(int index);
    void SetText(int index, const std::string& text);
    std::string GetText(int index);
};

}  // namespace halvex
