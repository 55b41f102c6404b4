#pragma once
// Every participant entry and volume part of a stored order line has an id
// of its own, as the rows of the library server's tables have: one sent
// without an id (absent, or not above 0: a new entry) gets the next id of
// `order_entry_ids(last)` when its line is stored, one sent with an id keeps
// it. The duplicate check of the customer's line window tells saved entries
// apart by these ids.

#include "client/protocol/ber/ber_codec.h"

struct sqlite3;

namespace halvex::server {

// The ids start above every id a demo entry is given.
inline constexpr int64_t kFirstOrderEntryId = 1000000;

// The counter's table, made once with the order tables (also in a database
// made before it).
void EnsureOrderEntryIds(sqlite3* db);

// The line with an id on each location entry ([46], element 11) and volume
// part ([36], element 13) that had none.
TBERValue WithOrderEntryIds(sqlite3* db, TBERValue line);

}  // namespace halvex::server
