#pragma once
// The acquisitions audit trail (money movements of accounts: table
// acq_audit) and transaction log (every acquisitions change: acq_translog,
// with the order lines a change touched in acq_translog_pairs), served as
// "DEFAULT-ACQAUDIT" and "DEFAULT-ACQTRANSLOG": use 30 searches the time
// stamp (yyyymmddhhnnss) with relations 1-5, relation 103 gives every entry;
// each hit a GRS-1 record of schema .55 or .56. The desks append their rows
// inside the change's own transaction.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kAcqAuditDatabase = "DEFAULT-ACQAUDIT";
inline constexpr const char* kAcqTransLogDatabase = "DEFAULT-ACQTRANSLOG";

// Money in hundredths with its currency.
struct TLogMoney {
    int64_t Hundredths = 0;
    std::string Currency = "EUR";
};

struct TAcqAuditRow {
    std::string Stamp;  // yyyymmddhhnnss; empty: now
    int Action = 0;     // 0 allocation ... 10 encumbrance rolled out
    std::string AccountNumber, AccountName, FiscalYear;
    std::optional<TLogMoney> Amount;
    std::string POId;
    int64_t Line = 0;
    std::string InvoiceId;
    int64_t Location = 0, Operator = 0, Vendor = 0;
    std::string Machine, CreditNumber, ShipmentId;
};

struct TLogOrderLine {
    std::string POId;
    int64_t Line = 0;
    std::optional<TLogMoney> Revenue;
};

struct TAcqTransLogRow {
    std::string Stamp;  // yyyymmddhhnnss; empty: now
    int Action = 0;
    std::string AccountNumber, POId;
    int64_t Line = 0;
    std::string InvoiceId;
    int64_t Operator = 0, Vendor = 0, Receipt = 0, Request = 0;
    std::string Reason;
    int64_t Bib = 0;
    std::string Machine, VoucherId, CreditNumber, AccountName, Title, Requestor;
    std::optional<int64_t> PreviousRequestStatus;
    std::string StatusChangeReason;
    std::vector<TLogOrderLine> Pairs;
    std::string BindingListName;
    std::optional<int64_t> Binder;
    std::string BoxId, ShipmentId;
};

inline constexpr int kAuditEncumbrance = 1;
inline constexpr int kAuditDisencumbrance = 2;
inline constexpr int kAuditExpenditure = 3;
inline constexpr int kAuditAddedAllocation = 5;
inline constexpr int kAuditFundTransfer = 6;
inline constexpr int kAuditAccountCredited = 7;

// Who moved an account's money, and for what.
struct TMovementSource {
    int64_t Operator = 0;  // the user number of the login; 0 unknown
    std::string POId, InvoiceId, CreditNumber;
    int64_t Vendor = 0;
};
// The user number of a staff login (general parameter 138); 0 for one it
// does not list.
int64_t OperatorNumberOf(const std::string& login);

void EnsureAcqLogTables(sqlite3* db);
// The account's number ("" for an unknown account); an order's number (its
// id in decimal when the orders table does not know it).
std::string AccountNumberOf(sqlite3* db, int64_t account);
std::string OrderNumberOf(sqlite3* db, int64_t order);
// An audit row of the account's number, name and fiscal year, the amount
// in hundredths of the accounts' currency, and the source's operator,
// order, invoice, credit and vendor; inside the caller's transaction.
void AppendAccountMovement(sqlite3* db, int64_t account, int action, int64_t hundredths,
                           const TMovementSource& source);
// A change of an account's encumbrance: a rise as "Encumbrance", a fall
// as "Disencumbrance", each of the amount moved; nothing for 0.
void AppendEncumbranceMovement(sqlite3* db, int64_t account, int64_t change, const TMovementSource& source);
// Inside the caller's transaction.
void AppendAcqAudit(sqlite3* db, const TAcqAuditRow& row);
void AppendAcqTransLog(sqlite3* db, const TAcqTransLogRow& row);
// A log row of the action that fill completes, appended so.
template <class Fill>
void AppendAcqChange(sqlite3* db, int action, const Fill& fill)
{
    TAcqTransLogRow row;
    row.Action = action;
    fill(row);
    AppendAcqTransLog(db, row);
}
// The same, each in a transaction of its own.
void AddAcqAudit(TCatalogue& catalogue, const TAcqAuditRow& row);
void AddAcqTransLog(TCatalogue& catalogue, const TAcqTransLogRow& row);

// The demo's entries of today (--demo), once per data folder.
void LoadDemoAcqLogs(TCatalogue& catalogue);

// Every term the two databases were searched with, "use relation term" (for
// the tests that check what a window sent).
std::vector<std::string> AcqLogSearchTerms(TCatalogue& catalogue);

TRecordIds SearchAcqAudit(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqTransLog(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentAcqAudit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqTransLog(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);

}  // namespace halvex::server
