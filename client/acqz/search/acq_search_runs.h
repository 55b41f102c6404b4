#pragma once
// The acquisitions search runs one server search per ticked record kind,
// each on that kind's database with the manager's whole query (keyword
// rows, then the filters) and its description.

#include <cstdint>
#include <string>
#include <vector>

#include "client/acqz/search/acq_searches_interface.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

struct TAcqSearchKind {
    TAcqSearchFlag Flag;
    const char* Database;
    const char* Caption;  // the kind's check box
};
// In the order of the window's kind boxes.
const std::vector<TAcqSearchKind>& AcqSearchKinds();

// GRS-1 element set "B", the first windowCount hits presented, under the
// result-set name when one is given; nothing is sent when the query is empty.
TAPISearchPtr RunAcqSearch(TConnection& connection, IAcqSearchesManager& manager, const std::string& database,
                           const std::string& resultSetName = "", uint32_t windowCount = 1000);

}  // namespace halvex
