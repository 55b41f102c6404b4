#pragma once
// The search of records kept in a record state: Update task packages on
// "IR-Extend-1" (attribute set 1.2.840.10003.3.3, result set "RecordStates").

#include <string>

#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;

// The criteria of a search of records kept in a record state; the set ones
// are joined by AND in this order.
class TSearchByState {
public:
    TSearchByState();
    TSearchByState(const TSearchByState& other) = default;

    std::string RecordKey;         // use 7, always sent
    std::string CatalogedBy;       // use 1
    int State = -1;                // use 2001 (decimal), not sent when -1
    std::string BibLevels;         // use 2002
    std::string RecordTypes;       // use 2003
    std::string ImportedFromFile;  // use 2004
    std::string ValidationRule;    // use 2005
    bool HasStartDate = false;     // use 3, relation 4 (from), yyyymmdd
    TDateTime StartDate;
    bool HasEndDate = false;       // use 3, relation 2 (up to), yyyymmdd
    TDateTime EndDate;

    // The search on "IR-Extend-1" (result set "RecordStates", 20 a fetch).
    TAPISearchPtr BuildSearch(ISearchConnectionPtr connection) const;
    // Runs it; the handler receives it with target and takes it over (a
    // TAPISearchPtr); without a handler the search is released after it ran.
    void Execute(TConnection& connection, const TSearchHandler& handler, TObject* target) const;
};

}  // namespace halvex
