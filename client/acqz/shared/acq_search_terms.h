#pragma once
// The query pieces the acquisitions searches build from their filters: a
// term under a use (and a relation), terms joined, any of a list of ids, and
// a range of days.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/query.h"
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

}  // namespace halvex
