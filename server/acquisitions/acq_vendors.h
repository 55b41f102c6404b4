#pragma once
// The vendors of the acquisitions windows, in table `vendors`: the server
// builds acquisitions parameter 10050 from it at each request (rows [id,
// name, "", active, excluded, institution, sort name, binder, shipper] in id
// order), and the vendor browse lists (2005 the active ones, 2010 all) read
// it too, so the choosers and the browse lists always agree. The table gets
// the demo vendors when it is made. Each row may carry the vendor's GRS-1
// record (column `record`, acq_vendor_records.h), whose saves update the
// row.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"

struct sqlite3;

namespace halvex::server {

class TCatalogue;

inline constexpr int kVendorsParameter = 10050;

struct TVendorRow {
    int64_t Id = 0;
    int64_t Institution = 1;
    std::string Name;
    std::string SortName;
    bool Active = true;
    bool Excluded = false;
    bool Binder = false;
    bool Shipper = false;
};

// In id order; only the active ones when asked.
std::vector<TVendorRow> VendorRows(TCatalogue& catalogue, bool activeOnly = false);
// Adds the vendor or replaces the one with its id (one transaction).
void SaveVendor(TCatalogue& catalogue, const TVendorRow& vendor);
// The row alone, inside the caller's transaction; its vendor record stays.
void WriteVendorRow(sqlite3* db, const TVendorRow& vendor);
// The value of parameter 10050 (the tree form of the parameter file).
TBERValue VendorsParameterValue(TCatalogue& catalogue);

}  // namespace halvex::server
