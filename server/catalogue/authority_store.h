#pragma once
// Authority records (leader/06 z) beside the titles. They share the store's
// record numbers, so that fetching, saving, deleting and locking a record
// work the same for both, but none of the title indexes: a title search,
// a scan of a title index and the demo copies never meet an authority. The
// authorities have an index of their own instead: their headings (1XX) and
// see-from forms (4XX) under the index of the heading's kind, and the dates
// a heading filter asks for (12165 entered, 12166 last changed).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

bool IsAuthorityRecord(const std::string& isoText);

// Called by the catalogue inside its lock and transaction.
void CreateAuthorityTables(sqlite3* db);
// Forgets what the record put into the authority index, then indexes it
// when it is an authority: true when it is one (the title indexes are then
// no business of it).
bool IndexAuthority(sqlite3* db, int64_t id, const std::string& isoText);
// Forgets the record's authority entries; true when it was an authority.
bool UnindexAuthority(sqlite3* db, int64_t id);

// The authority records, in id order.
std::vector<std::pair<int64_t, std::string>> AuthorityRecords(TCatalogue& catalogue);
// Changes with every authority stored, replaced or deleted (caches of what
// is read from the authorities compare it).
int64_t AuthorityStamp(TCatalogue& catalogue);
// The authorities whose heading or see-from form is the term (by the
// relation), or whose date passes it (12165, 12166). Another use finds none.
TRecordIds SearchAuthorities(TCatalogue& catalogue, const TTermQuery& query);

}  // namespace halvex::server
