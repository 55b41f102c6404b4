#pragma once
// "Default-ASR" beyond the request id: the staff's request searches and
// their filters, the server sort by the request list's columns, and the
// notes a staff member saves into a request (docs/server.md, "Closed-stack
// requests").

#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

// One leaf of a request search: bib id 12101, item barcode 12127, item id
// 12128, patron barcode 12126, patron id 12105, and the filters 6300 status,
// 6301 placed, 6302 delivered and 6303 due (yyyymmdd under relations 2 and
// 4), 6304 room, 6305 closed stack, 6306 way station, 6308 scope ("0" the
// open statuses 0-8, "1" 9-11). Error 114 for another use.
TRecordIds SearchStackRequestsBy(TCatalogue& catalogue, const TTermQuery& query);

// The ids ordered by a column's use (12127, 6303, 6305, 6304, 6300, 1003, 4,
// 2004, 12126, 12); error 207 for another.
TRecordIds SortStackRequests(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending);

// A replace (action 2) of the request whose id the record id gives: only its
// notes (4,35) are taken; an empty or absent one clears them.
struct TStackNotesUpdate {
    bool Success = false;
    int64_t Id = -1;
    std::string AddInfo;
};
TStackNotesUpdate UpdateStackRequestNotes(TCatalogue& catalogue, int action, const std::string& recordId,
                                          const TBERValue& elements);
bool IsStackRequestDatabase(const std::string& name);

// A scan of the default database's "-ASR" companion under 1003 author, 4
// title, 6307 call number or 1 patron name: one entry per request in index
// order, carrying the request's row texts as other-term information
// (.1.1000.24.2 and .9-.17). The start term may be the filter term
// 1.2.840.10003.10.1000.24.4, whose filters narrow the entries. Error 114
// for another index.
bool IsStackRequestScan(const TBERValue& request);
void AnswerStackRequestScan(TCatalogue& catalogue, const TBERValue& request, int maxTerms, TBERValue& response);

}  // namespace halvex::server
