#pragma once
// The vendor records behind the acquisitions vendor windows and their EDI
// job schedules, as GRS-1 records:
//
//   "DEFAULT-VENDOR"    schema 1.2.840.10003.13.1000.24.8, one per row of
//                       `vendors` (column `record`); (4, 1) is the id
//   "DEFAULT-SCHEDULE"  schema 1.2.840.10003.13.1000.24.18, table
//                       `schedulers`; (4, 1) id, (4, 14) the program,
//                       (4, 15) its command line ("-v <vendor>" first)
//
// A search under use 12 finds the record of that id (attribute 7 = 1 locks
// it for the session); records come as GRS-1 whatever element set is
// asked. Update inserts (a new id in (4, 1), noted "<id> Record inserted"),
// replaces, deletes and releases (special update); replace, delete and
// release give the lock free, and another session's lock refuses replace
// and delete. A vendor save numbers its new customer accounts ((4, 112) of
// -1 gets the next number of the vendor), sets their (4, 114) (deletable:
// kept for a known account, true for a new one) and brings the vendor's row
// (name 29, active 2, institution 104, binder 124, shipper 131) along in
// the same transaction, so that parameter 10050 follows every save; the
// reply carries the vendor as stored, with its accounts' numbers. A
// scheduler record without a program is refused. The FTP passwords (4, 59)
// never reach the server's log.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kVendorDatabase = "DEFAULT-VENDOR";
inline constexpr const char* kSchedulerDatabase = "DEFAULT-SCHEDULE";

// The names in any case.
bool IsVendorDatabase(const std::string& name);
bool IsSchedulerDatabase(const std::string& name);

TRecordIds SearchVendorRecords(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentVendorRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                              const std::string& elementSetName);
TRecordIds SearchSchedulerRecords(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentSchedulerRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName);

struct TAcqRecordUpdate {
    bool Success = false;
    int64_t Id = -1;
    std::string What;     // "Record inserted", ...
    TBERValue Returned;   // the record as stored (insert, replace)
    int Condition = 0;    // on failure
    std::string AddInfo;  // why it was refused
};
// action 1 insert, 2 replace, 3 delete, 5 release; list: the record's
// element list; session: the lock owner; log: the server's log (may be
// empty), user: who saves.
TAcqRecordUpdate UpdateVendorRecord(TCatalogue& catalogue, int action, const std::string& recordId,
                                    const TBERValue& list, const void* session, const std::string& user,
                                    const std::function<void(const std::string&)>& log);
TAcqRecordUpdate UpdateSchedulerRecord(TCatalogue& catalogue, int action, const std::string& recordId,
                                       const TBERValue& list, const void* session);

// For the vendors table: the demo vendors' records and the demo schedules,
// written once with the table (inside its transaction).
void AddDemoVendorRecords(sqlite3* db);

// The vendor record's SAN (tag 11); empty when the vendor or its SAN is missing.
std::string VendorSAN(TCatalogue& catalogue, int64_t id);

// A text element of the vendor record (a job's sub-directory, say); empty
// when the vendor or the element is missing.
std::string VendorText(TCatalogue& catalogue, int64_t id, int32_t tag);

// A vendor's MARC order (82) or request (97) configuration as stored:
// the mappings 86 to 96 present (element -> MARC tag, subfield), whether
// each line is an order of its own (83), whether its lines are received at
// once (84, orders only) and the load options (85).
struct TVendorMARCLoad {
    bool Configured = false;
    std::map<int32_t, std::pair<int32_t, std::string>> Mappings;
    bool SeparateOrders = false;
    std::string Options;
    bool OrderImmediately = false;  // requests: placed as orders at once
    bool AutoReceive = false;       // orders: placed and received at once
};
TVendorMARCLoad VendorMARCLoad(TCatalogue& catalogue, int64_t id, bool requests);

// The log text of a vendor record: "tag=value" of its elements, subtrees in
// braces, secrets as "*****".
std::string VendorLogText(const TBERValue& list);

}  // namespace halvex::server
