/*
 * Fills the list from the data file if one is found. When that yields no text, also because the
 * file cannot be opened, the built-in texts are used.
 */
#include "client/acqz/vendor_types.h"

#include <fstream>

#include "utilities/data_path.h"

namespace halvex {

namespace {

// The position is the stored vendor type, so reordering entries would relabel saved vendors; 0
// must stay the entry without EDIFACT.
const char* const kSystemVendorTypes[] = {
    "EDIFACT not supported", "Normal EDIFACT", "Blackwell", "YBP", "Baker & Taylor", "Dawson", "EBSCO",
    "SWETS", "Ingram", "DA Information Services", "Touzot", "Harrassowitz", "Brodart", "Casalini",
};

}  // namespace

std::vector<std::string> LoadVendorTypes()
{
    std::vector<std::string> types;
    if (const std::optional<std::string> path = ResolveDataPath("acqz\\VendorTypes.txt")) {
        std::ifstream file(*path);
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind('#', 0) == 0) continue;
            types.push_back(line);
        }
    }
    // A file that names no type is no list.
    if (types.empty()) types.assign(std::begin(kSystemVendorTypes), std::end(kSystemVendorTypes));
    return types;
}

}  // namespace halvex
