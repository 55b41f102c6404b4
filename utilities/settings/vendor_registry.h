#pragma once
// Section "VendorRegistry": whether the vendor editor opens a fresh new
// vendor after saving a new one ("Create Multiple Vendor Records", default
// false).

#include "utilities/settings/registry_interface.h"

namespace halvex {

class TVendorRegistryInterface : public TRegistryInterface {
public:
    TVendorRegistryInterface() : TRegistryInterface("VendorRegistry") {}

    bool GetCreateMultipleVendors() const { return ReadBool("CreateMultipleVendors", false); }
    void SetCreateMultipleVendors(bool value) { WriteBool("CreateMultipleVendors", value); }
};

}  // namespace halvex
