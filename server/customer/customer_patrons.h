#pragma once
// The customer library's side of the demo patrons: patrons identified by
// their HKID, with English and Chinese names, guarantors, several library
// cards (one lost), an HKID opt-in status and a reading programme, of the
// patron type "H" whose switches require a guarantor and an HKID.
//
// A refused patron save is kept as a task package named
// KeptPackageName(state row); deleting that package (Extended Services
// function 2 with the name) removes the kept copy.

#include <cstdint>
#include <string>
#include <vector>

namespace halvex::server {

class TCatalogue;

struct TCustomerPatron {
    std::string Barcode;  // the first card
    int64_t Id = 0;
};

// Adds the customer patrons once (again nothing); their desk rows and
// records. Returns them in order: Chan Tai Man (guarantor, reading
// programme, opt-in status 5), Wong Mei Ling (a lost card and a valid one,
// two guarantors), Lee Siu Fong (no guarantor).
std::vector<TCustomerPatron> AddCustomerPatrons(TCatalogue& catalogue);

std::string KeptPackageName(int64_t stateId);
// True when a kept package of that name existed and is gone now.
bool DeleteKeptPackage(TCatalogue& catalogue, const std::string& packageName);
// How many refused patron saves the server keeps.
int KeptPackageCount(TCatalogue& catalogue);

}  // namespace halvex::server
