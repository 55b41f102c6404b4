#pragma once
// The desk's history on the wire:
//
// - Operation 15 (the transaction log) lists the rows of translog by patron
//   or item barcode, period, locations, transaction reference and the
//   denied and patron-initiated filters, one transaction line each. What a
//   row's text does not say (type code, location, dates, blocks, the
//   operator who overrode them) the desk notes beside it in translog_facts.
// - Operation 9 (the fines audit trail) lists what happened to a patron's
//   or an item's fees: assessments (fines), payments (account_tx, with their
//   receipt number) and the account commands of translog, by period,
//   locations, receipt number and transaction reference.
// Codes and rules: docs/server.md, "Circulation history".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

// What a log row carries beside its action text. Dates 0 are absent.
struct TTransFacts {
    int Type = 0;
    int Location = 0;
    TDateTime FirstDate = 0, SecondDate = 0, ThirdDate = 0;
    int FirstNumber = 0, SecondNumber = 0, ThirdNumber = 0;
    int FourthNumber = -1;
    std::string FirstText;
    bool Denied = false;
    // The user number of the operator who overrode the blocks; -1 none.
    int OverrideUser = -1;
    // Condition and additional information of each block or condition.
    std::vector<std::pair<int, std::string>> Conditions;
    // 1 Internet ... 5 Counter, 6 Bookdrop.
    int Channel = 5;
    std::string Notes;
    bool RolledBack = false;
    TDateTime PreviousDueDate = 0;
};

// Transaction types the desk writes.
enum : int {
    kTransCheckOut = 1, kTransRenewal = 6, kTransCheckIn = 11, kTransSelectedDateCheckIn = 12,
    kTransDeleteRequest = 15, kTransDispute = 25, kTransWaive = 26, kTransReinstate = 27,
    kTransManualBill = 39, kTransDeactivateRequest = 40, kTransActivateRequest = 41, kTransDueDateChanged = 45,
    kTransPatronNoteAdded = 56, kTransPatronNoteDeleted = 57,
};

void CreateCircHistoryTables(sqlite3* db);
// Runs each statement; raises Exception "SQL error: ..." for one that fails.
void RunSchema(sqlite3* db, std::initializer_list<const char*> statements);
void NoteTransaction(sqlite3* db, int64_t logRow, const TTransFacts& facts);
// The payments of a patron from account_tx row firstRow on belong to the
// log row ref (their transaction reference and receipt).
void NoteAccountReference(sqlite3* db, int64_t patron, int64_t firstRow, int64_t ref);

// Logs the patron notes a save added (56) and deleted (57): the note fields
// (500-551) of before and after, compared as tag and text.
struct TIsoRecord;
void NotePatronNoteChanges(sqlite3* db, int64_t patron, const std::string& user, const TIsoRecord& before,
                           const TIsoRecord& after, TDateTime now);

// The transaction log's demo rows of the patron (P0023).
void LoadCircHistoryDemo(sqlite3* db, int64_t patron, TDateTime now);

// The staff user numbers of general parameter 138 by login name; -1 for a
// login the demo does not list.
int DeskUserNumber(const std::string& login);

// The replies of operations 15 and 9; pdu: the private PDU's record.
TBERValue TransLogOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request);
TBERValue AuditTrailOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request);

}  // namespace halvex::server
