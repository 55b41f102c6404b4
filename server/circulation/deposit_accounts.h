#pragma once
// Patrons' deposit accounts at the stand-in's desk:
//
// - The deposit-account service (private package 1.2.840.10003.9.1000.24.30)
//   puts money in (a deposit, with its payment method) or takes it out (a
//   withdrawal, with a standard reason's number or a typed reason). Done:
//   task status 2 and the transaction's date, reference number (its
//   `translog` row) and the new balance. A withdrawal above the balance
//   answers diagnostic 4174 and changes nothing; an unknown patron or an
//   amount below 1 aborts the task (status 3).
// - An account payment by method 8 draws on the deposit alike (a withdrawal
//   whose reference is the payment's log row, so its audit trail is that
//   payment's).
// - "DEFAULT-DEPACCOUNT" finds transactions by patron barcode (use 12126),
//   reference number (12171), date (30, relations 4 and 2 on
//   "yyyymmddhhnnss") and location (8999), and answers each as a GRS-1
//   record of schema 1.2.840.10003.13.1000.24.60. Every term searched is kept
//   in `deposit_search_terms` for the tests.
// Balances in `deposit_accounts`, transactions in `deposit_tx`.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kDepositAccountPackageOid = "1.2.840.10003.9.1000.24.30";
inline constexpr const char* kDepositAccountSchemaOid = "1.2.840.10003.13.1000.24.60";
inline constexpr const char* kDepositAccountDatabase = "DEFAULT-DEPACCOUNT";
// A withdrawal of more than the account holds.
inline constexpr int kDiagWithdrawalAboveBalance = 4174;
// The account payment method that draws on the deposit.
inline constexpr int kDepositPaymentMethod = 8;

void CreateDepositAccountTables(sqlite3* db);
// Hundredths on the patron's deposit account (0 without one).
int64_t DepositBalance(sqlite3* db, int64_t patron);

struct TDepositOutcome {
    bool Aborted = false;
    // The taskPackage alternative of the reply.
    TBERValue Result;
};
TDepositOutcome DepositAccountService(TCatalogue& catalogue, const std::string& user, int64_t location,
                                      const TBERValue& request, TDateTime now);

// A payment by method 8 of cents for the patron, logged as row ref: false
// (nothing drawn) when the deposit holds less.
bool DrawOnDeposit(sqlite3* db, int64_t patron, int64_t cents, const std::string& user, int64_t ref, TDateTime now);

TRecordIds SearchDepositTransactions(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentDepositTransaction(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                    const std::string& elementSetName);

// The demo's saver: 20.00 on deposit after three transactions (a cash
// deposit of 25.00 at Main 20 days ago, a cheque of 5.00 at the branch 12
// days ago, and a withdrawal of 10.00 five days ago that paid an overdue fee
// of hers, with its reason and the payment's audit trail).
void LoadDepositAccountDemo(sqlite3* db, int64_t patron, TDateTime now);

}  // namespace halvex::server
