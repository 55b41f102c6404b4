// The circulation desk's shared pieces: the rows it reads and the helpers
// its rooms (check-out, check-in, the databases, offline transactions) use.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/circ_wire.h"
#include "server/circulation/circulation.h"
#include "server/sql_statement.h"

namespace halvex::server {

// A check-out the operator must confirm: what the re-send with the code applies.
struct TCirculation::TIntent {
    int Code = 0;
    int64_t Patron = -1;
    std::string Item;
    int Pieces = -1;  // the pieces the first request gave
};

}  // namespace halvex::server

namespace halvex::server::circulation_detail {

using namespace circ_wire;

constexpr int kCheckOutRequest = 3, kCheckOutResponse = 4, kCheckInRequest = 5, kCheckInResponse = 6;
constexpr const char* kPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
constexpr const char* kCkOutPatSyntax = "1.2.840.10003.5.1000.24.30";

// Diagnostics (failures) and messages (the operator decides) of the desk.
enum : int {
    kDiagNoPatron = 4001,
    kDiagNoItem = 4002,
    kDiagLentMeanwhile = 4020,
    kDiagCancelled = 4024,
    kDiagNotCheckedOut = 4103,
    kDiagPieces = 4104,
    kDiagSelectedTime = 4105,
    kDiagRenewalLimit = 4107,
    kDiagFutureCheckIn = 4108,
    kDiagNoIntent = 4109,
    kDiagLibraryUseOnly = 4110,
    kDiagNotLent = 4113,
    kDiagGroupOnly = 4156,
    kBlockPatron = 14001,
    kMessageFines = 14002,
    kBlockExpired = 14003,
    kBlockLimit = 14010,
    kMessageOtherBorrower = 14020,
    kMessageRequested = 14021,
    kMessageGroupOffer = 14045,
    kMessageNotCheckedOut = 24012,
    kMessageFineCharged = 24028,
};

// The client shows a code's own text followed by the additional
// information: that carries the particulars (a barcode, a date, an amount
// in hundredths where the client formats money), never the text again.

// Check-out types: 0 regular, 1 in-house, 2 fixed time, 3 selected time;
// renewals add 6.
enum : int { kRegular = 0, kInHouse = 1, kFixedTime = 2, kSelectedTime = 3, kRenewal = 6 };
// Request statuses.
enum : int { kRequestPending = 1, kRequestInTransit = 2, kRequestPickup = 3 };

// One patron row.
struct TPatronRow {
    int64_t Id = -1;
    std::string Barcode, Alternate, Marc, Type, Expiry, BlockCode, BlockText, Name, Phone, Street;
    int State = 0;
};

struct TItemRow {
    int64_t Id = -1, Record = -1;
    std::string Barcode, CallNumber, Title, Author;
    int Location = 0, Copy = 1, ItemClass = 0, LoanPeriod = 0;
    int Pieces = 1, Group = 0;
    bool GroupOnly = false;
    std::string PiecesText;
};

struct TLoanRow {
    int64_t Id = -1, Patron = -1;
    std::string OutAt, DueAt;
    int Renewals = 0, Kind = 0;
    int Pieces = 1;  // the pieces the patron has
};

struct TRequestRow {
    int64_t Id = -1, Patron = -1;
    int Pickup = 0;
    std::string Expires;
};

std::string Cents(int64_t cents);
TDateTime EndOfDay(TDateTime value);
TBERValue Failure(const TBERValue& request, int operation, int condition, const std::string& text,
                  const std::function<void(TBERValue&)>& more = nullptr);
std::optional<TPatronRow> FindPatron(sqlite3* db, const char* where, const std::string& key);
TDateTime FromStamp(const std::string& text);
std::string GroupLines(sqlite3* db, int group);
std::optional<TItemRow> ItemByBarcode(sqlite3* db, const std::string& barcode);
int64_t Log(sqlite3* db, TDateTime now, const std::string& user, const std::string& action, int64_t patron,
            int64_t item, const std::string& detail);
std::string Lower(std::string text);
TBERValue NamePlusRecord(const std::string& database, const std::string& syntax, TBERValue content);
std::optional<TRequestRow> NextRequest(sqlite3* db, const TItemRow& item, int64_t notPatron);
std::optional<TLoanRow> OpenLoanOf(sqlite3* db, int64_t item);
int64_t Owed(sqlite3* db, int64_t patron);
std::optional<TPatronRow> PatronByBarcode(sqlite3* db, const std::string& barcode, int accessMode);
std::optional<TPatronRow> PatronById(sqlite3* db, int64_t id);
std::string ReadableDate(const std::string& stamp);
TLoanRule RuleFor(sqlite3* db, const std::string& patronType, int itemClass);
int64_t Scalar(sqlite3* db, const char* sql, int64_t a, int64_t b = 0);
std::string Stamp(TDateTime value);
std::string WithPatronNumber(const std::string& marc, int64_t id);
std::string WithTypeNames(const std::string& marc, const std::string& type);
int LoansInClass(sqlite3* db, int64_t patron, int itemClass);
std::vector<std::pair<int, std::string>> LoggedBlocks(const std::vector<TBERValue>& blocks);

}  // namespace halvex::server::circulation_detail
