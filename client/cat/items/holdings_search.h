#pragma once
// Holdings searches of "DEFAULT-H" in element set "HI": one class for the
// OPAC's start routines and the item windows, defined in both modules.

#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCRec;

class TAPIHoldingsSearch {
public:
    // The OPAC's holdings term search, for the small and medium sets.
    static TAPISearchPtr CreateSearch(TConnection& connection, const std::string& term, int useAttribute,
                                      int presentCount);
    // A search for the term under the use attribute, fetching count
    // records; the caller runs and frees it.
    static TAPISearchPtr CreateSearch(ISearchConnectionPtr connection, const std::string& term, int count,
                                      int useAttribute);
    // The holdings record the search finds first: a MARC record, else the
    // first holdings of an OPAC record, cloned; nullptr when none or on error.
    static TPartialPtr<TMARCRec> FetchRecord(ISearchConnectionPtr connection, const std::string& term, int count,
                                             int useAttribute);
};

}  // namespace halvex
