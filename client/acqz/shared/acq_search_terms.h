#pragma once
// The query pieces the acquisitions searches build from their filters: a
// term under a use (and a relation), terms joined, any of a list of ids, and
// a range of days; and the run of such a query over a records database.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

std::unique_ptr<TXarQueryNode> AcqTermLeaf(int use, const std::string& term, int relation = 0);
// Either side may be nullptr: the other is the result.
std::unique_ptr<TXarQueryNode> AcqJoinTerms(std::unique_ptr<TXarQueryNode> left, int op,
                                            std::unique_ptr<TXarQueryNode> right);
// (first OR second) OR third ...; ids of -1 are left out, nullptr when none is left.
std::unique_ptr<TXarQueryNode> AcqAnyOf(int use, const std::vector<int32_t>& ids);
// From start AND up to stop as "yyyymmdd"; a date of 0 or less leaves its end open.
std::unique_ptr<TXarQueryNode> AcqDayRange(int use, TDateTime start, TDateTime stop);

// The query `build` writes, run as a GRS-1 search of element set "B" in
// `database` under the result set's name, its first `maxRecords` records
// fetched. Null when the query stays empty, when there is no connection or
// when the server answers with a diagnostic (shown in Messages); `last` is
// then 0, else the last position to read.
TAPISearchPtr RunAcqRecordSearch(TConnection* connection, const std::string& database, const std::string& resultSet,
                                 int maxRecords, const std::function<void(TXarQuery&)>& build, int& last);

}  // namespace halvex
