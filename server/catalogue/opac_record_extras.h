#pragma once
// What the demo titles of the View Record window carry in their OPAC
// records beyond the catalogue's columns: the record as XML (4, 211),
// acquisitions statuses (4, 100, each holding the next), circulars (4, 203),
// shipments (4, 217) and the archive flag (4, 60). A title carries them by
// its 035 $a; the demo adds the titles, with a title of 50 items in five
// holdings records (one at the other institution's location), an authority
// record and a note record.
//
// Circular elements: (4, 1) id, (4, 2) number, (4, 3) name, (4, 4) creation
// and (4, 5) close date (yyyymmddhhnnss), (4, 6) type, (4, 7) status.
// Shipment elements: (4, 1) box id, (4, 2) location id, (4, 3) shipping id,
// (4, 4) shipping date (absent: none), (4, 5) status.
// Acquisitions status elements: (4, 1) order id, (4, 2) line number.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

// The 035 $a of the demo title with 50 items and its extras.
inline constexpr const char* kRecordViewDemoTitle = "hxview0001";
inline constexpr int kRecordViewDemoItems = 50;
inline constexpr int kRecordViewDemoHoldings = 5;

// Adds the demo records once; answers the number of the 50-item title.
int64_t AddDemoRecordViewTitles(TCatalogue& catalogue);

// Appends (or, for the archive flag, replaces) the extras of the title whose
// ISO 2709 record is marc in a brief or full OPAC record's element list.
void AppendOPACRecordExtras(TBERValue& elements, const std::string& marc, bool full);

}  // namespace halvex::server
