#pragma once
// The claims of the acquisitions and serials windows, kept as GRS-1 records
// in one table of GRS-1 records by database:
//
//   grs1_records(database, id, schema, record, status, vendor, location,
//                holdings, issue, order_id, line)
//
// "DEFAULT-SCLAIM" holds serial claims (schema .24.24), "DEFAULT-ACLAIM"
// order claims (.24.23). The indexed columns are read from the record on
// every write: (4,3) status, (4,11) vendor, (4,43) location, (4,9)
// holdings, (4,10) issue, (4,7) order and the first entry's (4,8) order
// line. Searches (attribute set 1.2.840.10003.3.1000.24.1) by
//   5100 claim id, 5102 status, 5057 vendor, 8999 location,
//   5104 / 12104 holdings, 5103 issue, 5001 / 5105 order, 5106 line;
// terms are whole numbers. Update inserts (the next id of the database in
// (4,1), noted "<id> Record inserted"; a claim without a status (4,3) is
// stored as 2 Created), replaces and deletes; the reply carries the record
// as stored.
//
// The EDI job schedules ("DEFAULT-SCHEDULE") are checked here before they
// are stored: only the five job programs, with a command line of one of the
// shapes "-v N", "-v N -p 0|1", "-v N -o N..." or "-v N -iN"; nothing runs.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kSerialClaimsDatabase = "DEFAULT-SCLAIM";
inline constexpr const char* kAcqClaimsDatabase = "DEFAULT-ACLAIM";
// The bulk check-in's name of the serial claims: inserts, replaces and
// deletes under it change "DEFAULT-SCLAIM".
inline constexpr const char* kBulkSerialClaimsDatabase = "DEFAULT-BULK_CLAIM";

// The names in any case.
bool IsClaimDatabase(const std::string& name);

// The GRS-1 records table, made when missing (the acquisition reminders
// keep their records there too).
void EnsureGRS1RecordsTable(sqlite3* db);

TRecordIds SearchSerialClaims(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqClaims(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentSerialClaim(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);
TBERValue PresentAcqClaim(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                          const std::string& elementSetName);

// action 1 insert, 2 replace, 3 delete; list: the record's element list.
TAcqRecordUpdate UpdateClaimRecord(TCatalogue& catalogue, const std::string& database, int action,
                                   const std::string& recordId, const TBERValue& list);

// An insert under the given id, for demo rows that other demo rows name;
// refused when the id is taken.
TAcqRecordUpdate InsertClaimRecordAt(TCatalogue& catalogue, const std::string& database, int64_t id,
                                     const TBERValue& list);

// Why a job schedule may not be stored (insert and replace); empty when it may.
std::string ScheduleRefusal(int action, const TBERValue& list);

// The claims of a database with their indexed columns, for tests.
struct TClaimRow {
    int64_t Id = -1;
    int64_t Status = -1;
    int64_t Vendor = -1;
    int64_t Holdings = -1;
    int64_t Order = -1;
};
std::vector<TClaimRow> ClaimRows(TCatalogue& catalogue, const std::string& database);

}  // namespace halvex::server
