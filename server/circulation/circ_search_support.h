#pragma once
// What the desk's request and loan tables share: their date-time stamps,
// plain SQL runs, the database suffix of their searches, the circulation
// search's "use:term" form and the NamePlusRecord a search record goes in.

#include <string>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

// "yyyymmddhhnnss", as the tables keep their date-times.
std::string DeskStamp(TDateTime value);
// Runs statements without parameters; an SQL error raises.
void DeskExec(sqlite3* db, const char* sql);
// The database name ends in suffix (":viewreq", lower case) in any case.
bool HasDatabaseSuffix(const std::string& name, const std::string& suffix);
// The use and term a search names: the circulation search's use 12 carries
// "use:term" (ESearchError 114 without the colon); other uses stand as given.
std::pair<int, std::string> CircUseAndTerm(int use, const std::string& term);
// The NamePlusRecord of database holding content under syntax.
TBERValue NamedCircRecord(const std::string& database, const char* syntax, TBERValue content);

}  // namespace halvex::server
