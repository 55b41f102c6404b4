#pragma once
// The names the item window's Acquisitions tab shows, from the acquisitions
// reference lists of the connection: the vendor among the vendors of the
// workstation's institution (never an excluded one; an inactive one with
// its mark), the fee among the institution's line fees. The windows it
// opens are not part of it: those open nothing yet.

#include "client/cat/items/item_acquisitions_lookup.h"

namespace halvex {

class TAcqItemAcquisitionsLookup : public TNoItemAcquisitionsLookup {
public:
    std::optional<std::string> VendorName(TConnection* connection, int32_t vendorId) override;
    std::optional<std::string> FeeName(TConnection* connection, int32_t feeId) override;
};

}  // namespace halvex
