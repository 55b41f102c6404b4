#pragma once
// General parameter 186: the customer's supplier, a vendor id (0: none).
// While one is set the order and purchase-request windows keep to that
// vendor. Read from the current connection at every call, as the flags of
// parameter_flags.h are.

#include <cstdint>

namespace halvex {

class TQelSupplier {
public:
    // The id of 186, 0 when it holds no 32-bit integer (or there is no
    // connection); true when the id is not 0.
    static int32_t GetSupplierId();
    static bool TryGetSupplierId(int32_t& supplierId);
    static bool IsSupplierConfigured();
};

}  // namespace halvex
