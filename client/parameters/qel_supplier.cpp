#include "client/parameters/qel_supplier.h"

#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_reads.h"

namespace halvex {

bool TQelSupplier::TryGetSupplierId(int32_t& supplierId)
{
    supplierId = parameter_reads::IntegerOr(parameter_flags::ReadRootValue(186), 0);
    return supplierId != 0;
}

bool TQelSupplier::IsSupplierConfigured()
{
    int32_t supplierId = 0;
    return TryGetSupplierId(supplierId);
}

}  // namespace halvex
