#pragma once
// Patron requests at the stand-in's desk: the place-request operation
// (circulation operation 11) and the ":VIEWREQ" search.
//
// - Operation 11 checks a patron (action 1, answer kind 1), a request type
//   (2, kind 2: the number of items of the title and "groups allowed"),
//   counts the qualifying items (4, kind 4), places (3, kind 3), modifies
//   (5, kind 5), moves (8, kind 5) and deletes (6, kind 6) a request;
//   action -1 cancels a pending question and changes nothing.
// - Confirmation protocol: a recall's request fee asks 14039 (the amount
//   in hundredths), deleting a request with fees asks 14043; nothing
//   changes until the request comes again with its confirmation ([17]) or,
//   for 14043, its delete-fees answer ([18]).
// - Every type is offered; a page or loan is also a Loans/Pages line of
//   the library holding the item, and fails with 14014 when other
//   patrons' requests wait for the item; a title without items needs a
//   not-needed-after date (14013).
// - Queue order: requests of one item share a queue (entry [20] the item
//   id), title-level requests one queue per title (minus the record id).
//   A new request goes to the end (last priority + 10000); a move sets the
//   priority it is given, and equal priorities are renumbered 10000, 20000
//   ... in queue order.
// - ":VIEWREQ" under use 127 (item barcode), 101 (record number) or 104
//   (holdings record number) gives one record of syntax .24.34 with the
//   title's author [1] and title [2] and one entry per request in queue
//   order.
// - Every change writes a translog row: 13 placed, 14 modified, 15
//   deleted, 16 moved, 18 refused.
// Codes and rules: docs/server.md, "Patron requests".

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kViewRequestsSyntax = "1.2.840.10003.5.1000.24.34";

// After the patron activity tables (requests join their flags).
void CreateRequestQueueTables(sqlite3* db);
// The demo's request queue: four requests of the patrons P0031 to P0034
// (TCirculation::LoadDemo adds them) on one item, the third with a request fee, and one title-level
// request on the same title (its own queue).
void LoadRequestQueueDemo(sqlite3* db, TDateTime now);
// The demo queue's item barcode; empty before the demo.
std::string RequestQueueDemoItem(sqlite3* db);

// ":VIEWREQ" (any case) at the end of a database name.
bool IsViewRequestsDatabase(const std::string& name);
// The records of a ":VIEWREQ" search; raises ESearchError.
std::vector<TBERValue> ViewRequestsSearch(sqlite3* db, const std::string& database, int use,
                                          const std::string& term);

// The reply of operation 11; pdu: the private PDU's record.
TBERValue PlaceRequestOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request,
                                const std::string& user, int location, TDateTime now);

// The request numbers of a queue in order (for tests): the queue of the
// item's item-level requests.
std::vector<int64_t> RequestQueueOfItem(sqlite3* db, const std::string& itemBarcode);

}  // namespace halvex::server
