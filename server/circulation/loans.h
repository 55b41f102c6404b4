#pragma once
// Loan and page requests of a library at the stand-in's desk: the ":LOANS"
// search (use 205, the library's location number) and the loan operation
// (circulation operation 13).
//
// - ":LOANS" gives one record of syntax .24.35: the library's number [1],
//   its outstanding (state 1) and denied (state 2) lines [2] in request
//   order, and the number of agency requests it placed that still wait [4].
// - Operation 13 satisfies (1, an item barcode of the catalogue) or denies
//   (2) an outstanding line, resubmits (3, optionally to a request group)
//   or deletes (4) a denied one. A line of another library, of the wrong
//   state or unknown fails with diagnostic 14012; a satisfy without a known
//   item with 4002. Each success writes a translog row whose detail holds
//   the loan id and the reference the request carried, and answers with
//   the next transaction reference number.
// Codes and rules: docs/server.md, "Loans and pages".

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

class TCatalogue;

inline constexpr const char* kLoansSyntax = "1.2.840.10003.5.1000.24.35";

void CreateLoanTables(sqlite3* db);
// Lines for the Main Library (10000) and the County Library (20000): patrons
// P0150 to P0157; one outstanding line of 10000 flags an item, one is by a
// holdings id (kind 104), one denied line has no request group; 20000 has
// agency requests waiting.
void LoadLoansDemo(sqlite3* db, TDateTime now);

// A page or loan request placed at the desk: an outstanding line of the
// library that holds the item (location number with its last four digits
// 0). Returns the line's id.
struct TNewLoanLine {
    int64_t Library = 10000;
    int Requesting = 10000;  // the placing desk's location
    std::string Author, Title, CallNumber, PatronName, PatronBarcode, PatronType;
    int IdKind = 127;        // 127 item barcode, 101 title, 104 holdings
    std::string Identifier;
    int Pickup = 10000, Level = 2, Shelf = 10000, GroupKey = -1, ItemClass = -1;
    int64_t FlaggedItem = -1;
    std::string Expires;     // yyyymmddhhnnss
};
int64_t AddLoanLine(sqlite3* db, const TNewLoanLine& line, TDateTime now);

// ":LOANS" (any case) at the end of a database name.
bool IsLoansDatabase(const std::string& name);
// The records of a ":LOANS" search (NamePlusRecord contents as the
// caller wraps them), under use 205 or the circulation search's use 12
// "205:<library>"; raises ESearchError for another use.
std::vector<TBERValue> LoansSearch(sqlite3* db, int use, const std::string& term, TDateTime now);

// The reply of operation 13; pdu: the private PDU's record.
TBERValue LoanOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, const std::string& user,
                        TDateTime now);

// The desk's entry points over the catalogue's database: the NamePlusRecord
// values of a ":LOANS" search, the reply of operation 13.
std::vector<TBERValue> LoansRecords(TCatalogue& catalogue, const std::string& database, int use,
                                    const std::string& term);
TBERValue LoanReply(TCatalogue& catalogue, const TBERValue& pdu, const TBERValue& request, const std::string& user,
                    TDateTime now);

}  // namespace halvex::server
