/*
 * Reads general parameter 186 in one getter on which the other two methods build, so a missing or
 * unreadable id counts as no supplier.
 */
#include "client/parameters/qel_supplier.h"

#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_reads.h"

namespace halvex {

int32_t TQelSupplier::GetSupplierId() { return parameter_reads::IntegerOr(parameter_flags::ReadRootValue(186), 0); }

bool TQelSupplier::TryGetSupplierId(int32_t& supplierId)
{
    supplierId = GetSupplierId();
    return supplierId != 0;
}

bool TQelSupplier::IsSupplierConfigured()
{
    int32_t supplierId = 0;
    return TryGetSupplierId(supplierId);
}

}  // namespace halvex
