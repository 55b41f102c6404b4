#pragma once
// Exceptions of the BER layer and of the protocol layer built on it.

#include "utilities/exceptions.h"

namespace halvex {

// Malformed or over-limit BER octets (element routines).
HALVEX_EXCEPTION(EBERError, Exception);
// The protocol layer's errors; the codec raises them for data that does not
// fit a table.
HALVEX_EXCEPTION(EXarError, Exception);
HALVEX_EXCEPTION(EXarInvalidData, EXarError);

}  // namespace halvex
