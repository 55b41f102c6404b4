#pragma once
// The action qualifier of a record imported from a vendor's MARC order file
// (or saved for a depositor, a vendor too): the private qualifier record
// (1.2.840.10003.10.1000.24.2) whose element (4, 21) holds the vendor and
// the import's options.

#include <cstdint>

#include "client/protocol/records/generic_record.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TEDIMARCImportQualifier {
public:
    TEDIMARCImportQualifier() = delete;
    // (4, 21) holding, in this order, (4, 22) the vendor (0 none chosen, -1
    // no entry), (4, 23) the workflow (1 orders, 2 purchase requests), (4,
    // 24) masked and (4, 25) the destination (1 saved to the database, 2
    // opened in an editor).
    static TPartialPtr<TXarGenericRecord> Create(std::int32_t vendor, std::int32_t destination, bool masked,
                                                 std::int32_t workflow);
};

}  // namespace halvex
