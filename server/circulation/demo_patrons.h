#pragma once
// The demo patrons as the patron database "DEFAULT-P" serves them: the
// lending desk's patrons (same ids and barcodes) in the whole patron record
// layout, found as "105:" and the id under use 12. Secrets travel only as
// opaque tokens in the encrypted subfields; a plain secret is never sent.

#include <cstdint>
#include <functional>
#include <string>

#include "server/catalogue.h"
#include "server/iso_record.h"

namespace halvex::server {

// The ISO 2709 record of desk patron id; empty when there is none.
std::string DemoPatronRecord(TCatalogue& catalogue, int64_t id);
// The patrons (in id order) whose record matches.
TRecordIds FindDemoPatrons(TCatalogue& catalogue, const std::function<bool(const TIsoRecord&)>& matches);
// Use 12 only (ESearchError 114 otherwise); a term other than "105:<id>"
// finds nothing.
TRecordIds SearchDemoPatrons(TCatalogue& catalogue, const TTermQuery& query);

}  // namespace halvex::server
