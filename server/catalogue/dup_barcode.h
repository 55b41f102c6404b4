#pragma once
// Duplicate item barcodes (the --dup-barcode switch): a search of the
// catalogue under use 12127 for a barcode that two or more items carry is
// held back, and the session challenges with an access-control request
// (format 1.2.840.10003.8.1000.24.2) holding a GRS-1 record of schema
// .13.1000.24.32: (4, 1) the barcode, one (4, 200) per item with (4, 4) its
// id, (4, 201) the title, (4, 202) the call number and (4, 2) the
// institution. A simple-form answer naming one of the items continues the
// search with that item's title alone; the prompt answer 101 (or an id that
// is no candidate) declines, and the search finds nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

// The barcode of a single-term use-12127 search of a search request body
// when it names two or more items; empty otherwise.
std::string DuplicateItemBarcodeOf(TCatalogue& catalogue, const TBERValue& searchRequest);

// The attributes-plus-term of a search request's one-term type-1 (or 101)
// query; nullptr for any other query.
const TBERValue* SingleTerm(const TBERValue& searchRequest);

// The access-control request PDU listing the items of the barcode.
TBERValue DuplicateItemChallenge(TCatalogue& catalogue, const std::string& barcode);
// The item an access-control response chose among the barcode's items; -1
// when it declined or named no candidate.
int64_t ChosenDuplicateItem(TCatalogue& catalogue, const std::string& barcode, const TBERValue& response);

// Three copies on three titles that share the barcode returned.
std::string AddDemoDuplicateItems(TCatalogue& catalogue);

// Duplicate patron barcodes, under the same switch: a lending-desk search
// ("<database>:PATINFO" and the other desk databases) for "126:" or "121:"
// and a barcode that is the barcode of one patron and the alternate barcode
// of another is held back and challenged with a record of schema
// .13.1000.24.31: (4, 1) the barcode, one (4, 100) per patron with (4, 4) its
// record number, (4, 101) the name and (4, 2) the institution. The chosen
// number continues the search as "12105:<number>"; a decline (prompt 101,
// or a number that is no candidate) finds nothing.
std::string DuplicatePatronBarcodeOf(TCatalogue& catalogue, const TBERValue& searchRequest);
TBERValue DuplicatePatronChallenge(TCatalogue& catalogue, const std::string& barcode);
// The held search with its term replaced as the answer chose.
TBERValue SearchForChosenPatron(TCatalogue& catalogue, const std::string& barcode, const TBERValue& response,
                                TBERValue searchRequest);
// Two patrons under the barcode returned (P0200, also P0201's alternate barcode).
std::string AddDemoDuplicatePatrons(TCatalogue& catalogue);

}  // namespace halvex::server
