#pragma once
// Course reserves at the stand-in's desk: courses with their instructors
// and the items put aside for them, read by the ":RESERVE1"/":RESERVE0"
// searches (record 1.2.840.10003.5.1000.24.38: the archived or current
// reserves of a course, an instructor or an item) and the
// ":RSRV_ON"/":RSRV_OFF" searches (record .39: the items going on or off
// reserve, with their reserves; by 205 a location's active or scheduled
// items); activating, archiving and deleting an item on reserve (21) and the
// reserve loans due (17); and the list and item functions of the reserve
// request (19). Codes and rules: docs/server.md, "Course reserves".

#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kReserveSyntaxOid = "1.2.840.10003.5.1000.24.38";
inline constexpr const char* kRsrvOnOffSyntaxOid = "1.2.840.10003.5.1000.24.39";

void CreateReserveTables(sqlite3* db);
// The demo courses: "HIST-101" with two instructors and three items, on
// reserve from a week ago for three months, and "LIT-205" without
// instructors and with one item, inactive.
void LoadReservesDemo(sqlite3* db, TDateTime now);
// The default period of a new item on reserve (circulation parameter 2001)
// as the demo's courses run: from today for 90 days, so that it never lies
// in a year gone by.
void SetReserveDefaultPeriod(TParameterTable& parameters, TDateTime today);

// The reserve on/off request (operation 21, reply 22) and the reserves due
// request (17, reply 18): the private PDU of the request and its body.
TBERValue ReserveOnOffOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, TDateTime now);
TBERValue ReserveDueOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request);
// The reserve request (operation 19, reply 20): the list and item functions.
TBERValue ReserveRequestOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, TDateTime now);

// suffix: ":reserve1", ":reserve0", ":rsrv_on" or ":rsrv_off" (lower case).
bool IsReserveDatabase(const std::string& suffix);
// The content of the record a search finds (absent when nothing matches):
// use 127 an item barcode, 210 and 211 a course number, 126 an instructor
// barcode, 105 a bibliographic record number; term "*" every course; for
// ":rsrv_on"/":rsrv_off" also 205 a location number. Raises ESearchError
// 114 for another use.
TBERValue ReserveSearch(sqlite3* db, const std::string& suffix, int use, const std::string& term, TDateTime now);

}  // namespace halvex::server
