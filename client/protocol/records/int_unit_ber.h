#pragma once
// The protocol's IntUnit (table IntUnit) of an amount record, and back: for
// the requests that carry an amount outside a GRS-1 element. Defined beside
// the GRS-1 element's own amount content (grs1_element.cpp).

#include "client/protocol/ber/ber_codec.h"
#include "utilities/int_unit.h"

namespace halvex {

TBERValue IntUnitToBER(const TIntUnitRecord& record);
TIntUnitRecord IntUnitFromBER(const TBERValue& value);

}  // namespace halvex
