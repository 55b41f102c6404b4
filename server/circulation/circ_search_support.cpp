/*
 * Stateless helpers that take a search's database name and term apart at their colons, write
 * dates, run fixed SQL and wrap a record for the reply.
 */
#include "server/circulation/circ_search_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "utilities/exceptions.h"

namespace halvex::server {

namespace bt = ber_tables;

std::string DeskStamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

void DeskExec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite: it is copied first and then freed, since the throw leaves
        // the function.
        const std::string text = error ? error : "unknown";
        sqlite3_free(error);
        throw Exception("SQL error: " + text);
    }
}

bool HasDatabaseSuffix(const std::string& name, const std::string& suffix)
{
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return false;
    // The cut is at the last colon and keeps it, so Main:ViewReq gives :viewreq; suffix itself is
    // not lowered.
    std::string given = name.substr(colon);
    std::transform(given.begin(), given.end(), given.begin(), [](unsigned char c) { return std::tolower(c); });
    return given == suffix;
}

std::pair<int, std::string> CircUseAndTerm(int use, const std::string& term)
{
    if (use != 12) return {use, term};
    const size_t colon = term.find(':');
    if (colon == std::string::npos) throw ESearchError(114, "12: the term needs a use prefix");
    // Splits at the first colon: 4:a:b gives use 4 and term a:b, and a prefix without digits gives
    // use 0.
    return {std::atoi(term.substr(0, colon).c_str()), term.substr(colon + 1)};
}

TBERValue NamedCircRecord(const std::string& database, const char* syntax, TBERValue content)
{
    TBERValue wrapped = TBERValue::Sequence(bt::T68);
    wrapped[0] = TBERValue::ExternalValue(syntax, std::move(content));
    TBERValue named = TBERValue::Sequence(bt::T89);
    named[0] = TBERValue::Text(database, TTagKind::TTbPChar);
    named[1] = TBERValue::Choice(1, std::move(wrapped));
    return named;
}

}  // namespace halvex::server
