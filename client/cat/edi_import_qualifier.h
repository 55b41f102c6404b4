#pragma once
// The action qualifier of a record saved for a depositor: the private
// qualifier record (1.2.840.10003.10.1000.24.2) whose element (4, 21) holds
// the depositor and the import's options.

#include <cstdint>

#include "client/protocol/records/generic_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TEDIMARCImportQualifier {
public:
    TEDIMARCImportQualifier() = delete;
    // (4, 21) holding (4, 22) = depositor, (4, 23) = d, (4, 24) = masked
    // and (4, 25) = b.
    static TPartialPtr<TXarGenericRecord> Create(std::int32_t depositor, std::int32_t b, bool masked, std::int32_t d);
};

}  // namespace halvex
