#pragma once
// The vendor types of the vendor editor's EDIFACT page (the vendor's tag
// 17 is the index): "acqz\VendorTypes.txt" of the data folders, one text a
// line, "#" lines left out, so that a library can reword its supplier
// entries. Without the file the fourteen texts of the system stand.

#include <string>
#include <vector>

namespace halvex {

std::vector<std::string> LoadVendorTypes();

}  // namespace halvex
