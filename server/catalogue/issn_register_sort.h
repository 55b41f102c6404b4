#pragma once
// The ISSN register's list of titles sorts on its columns: 1021 the
// category (leader/07), 8 the ISSN (022 $a), 12130 the ISSN-L (022 $l),
// 8700 the centre (022 $2), 59 the country (044 $c), 6050 the medium
// (007/00-01) and 33 the key title (222 $a $b). A record without the data
// sorts first; equal keys keep their order.

#include <cstdint>

#include "server/catalogue.h"

namespace halvex::server {

bool IsRegisterSortUse(int use);
TRecordIds SortRegisterRecords(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending);

} // namespace halvex::server
