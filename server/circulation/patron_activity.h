#pragma once
// A patron's activity and account at the stand-in's desk:
//
// - ":PATACTIV" answers the activity record (GRS-1 schema
//   1.2.840.10003.13.1000.24.3) from the desk's tables: open loans (checked
//   out, overdue, recalled when another patron waits for the item, billed,
//   disputed, waived), returned loans (history), requests (pending, pickup,
//   in transit) and stack requests; every item carries its number (100) and
//   the title's MARC record (563).
// - ":PATACCT" answers the account record (schema .24.6): one entry per fee
//   still owed, disputed or waived, amounts in hundredths with the deposit
//   balance in (4, 58).
// - Operation 1 applies an activity command to one item; deleting a request
//   with fees asks 14043 and changing a due date that another patron's
//   request waits for asks 14044 first (the confirmation protocol: nothing
//   changes until the request comes again with its answer).
// - Operation 7 applies an account command (payment, waive, delete, dispute,
//   reinstate) to a fee, a fee category or the account; payments are rows of
//   account_tx.
// - The patron update service (1.2.840.10003.9.1000.24.3, action 0)
//   recomputes the block flags of 007 (position 3: fees of 10.00 or more).
// Codes and rules: docs/server.md, "Patron activity and account".

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kPatronActivitySchemaOid = "1.2.840.10003.13.1000.24.3";
inline constexpr const char* kPatronAccountSchemaOid = "1.2.840.10003.13.1000.24.6";
inline constexpr const char* kPatronUpdatePackageOid = "1.2.840.10003.9.1000.24.3";
// Fees from this many hundredths block the patron (007 position 3).
inline constexpr int64_t kFeeBlockLimit = 1000;

struct TActivityPatron {
    int64_t Id = -1;
    std::string Barcode;
    std::string Name;
};

// The patron's name as the record's 100 writes it, surname first: $a, then
// ", " $h and " " $m; `fallback` when the record has no 100 $a.
std::string PatronRecordName(const std::string& marc, const std::string& fallback);

void CreatePatronActivityTables(sqlite3* db);
// The demo's activity patron P0021 (loans in several groups, a disputed and
// a waived fee, an inactive request, a stack request, history) over the
// last nine lendable items of the catalogue, which no other demo row uses.
void LoadPatronActivityDemo(sqlite3* db, int64_t patron, TDateTime now);

// The element lists (GRS-1 content) of the two records.
TBERValue PatronActivityRecord(sqlite3* db, const TActivityPatron& patron, TDateTime now);
TBERValue PatronAccountRecord(sqlite3* db, const TActivityPatron& patron, TDateTime now);

// The fee code of a fee's reason, as the account record gives it.
int FeeCodeOfReason(const std::string& reason);

// Hundredths the patron owes: unpaid fees less their payments.
int64_t PatronFeesOwed(sqlite3* db, int64_t patron);

// The replies of operations 1 and 7; pdu: the private PDU's record.
TBERValue PatronActivityOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request,
                                  const std::string& user, TDateTime now);
// reasonRequired (general parameter 133 of the caller's profile): a change
// other than a payment without a reason code or text is refused.
TBERValue PatronAccountOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request,
                                 const std::string& user, TDateTime now, bool reasonRequired = false);

// The patron update service: recomputes 007 of the patron with the barcode.
// False with a reason when there is no such patron.
bool RecomputePatronBlocks(sqlite3* db, const std::string& barcode, std::string& error);

}  // namespace halvex::server
