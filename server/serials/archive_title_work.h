#pragma once
// What the archive's title window works with beyond the archive levels: a
// title as the window writes them (credits, a distributor, index terms, a
// place under its English and Welsh names, a person) on the demo reel, and
// authorities of a subject (150 $a $x), a place (151) and a person (100 $a
// $c $d) to take headings from.

#include <cstdint>

#include "server/serials/archive_levels.h"
#include "server/catalogue.h"

namespace halvex::server {

struct TDemoArchiveTitleWork {
    // Two 653, the 659 pair 1E/1W and a lone 659 3W, a 260 with its
    // distributor, a 546 "In English.", a 787 to the demo reel.
    int64_t Title = -1;
    int64_t SubjectAuthority = -1;  // "Regattas" $x "Wales"
    int64_t PlaceAuthority = -1;    // "Kestrel Bay (Wales)"
    int64_t PersonAuthority = -1;   // "Howells, Jack" $c "Sir" $d "1913-1990"
};

TDemoArchiveTitleWork AddDemoArchiveTitleWork(TCatalogue& catalogue, const TDemoArchiveLevels& levels);

}  // namespace halvex::server
