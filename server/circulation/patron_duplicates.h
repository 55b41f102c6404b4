#pragma once
// The duplicate search of new patrons on "DEFAULT-P": name words (use 2004,
// 100 $a and $h), address words (3032, 270 $a) and the two identity numbers
// (3034 020 $a, 3036 021 $a, whole and exact).

#include "server/catalogue.h"

namespace halvex::server {

bool IsPatronDuplicateUse(int use);
// The patrons (ids in order) whose record the leaf finds.
TRecordIds SearchPatronDuplicates(TCatalogue& catalogue, const TTermQuery& query);

}  // namespace halvex::server
