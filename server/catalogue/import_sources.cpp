/*
 * Keeps where a saved record came from and copies error-state imports into the kept record states.
 * Both writers start from the reply note, whose leading number names the record, and a note
 * without a positive number writes nothing. The source table is created on demand by writer and
 * reader alike, so either may be called first.
 */
#include "server/catalogue/import_sources.h"

#include <charconv>

#include "server/catalogue/cat_updates.h"
#include "server/catalogue.h"
#include "server/extended_services.h"
#include "server/catalogue/record_states.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

void EnsureSourceTable(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS record_sources(record INTEGER PRIMARY KEY, file TEXT NOT NULL,"
                   " position INTEGER NOT NULL, user TEXT NOT NULL, at TEXT NOT NULL)").Run();
}

int64_t NoteRecord(const std::string& note)
{
    // Parsing stops at the first character that is no digit, so "12 saved" gives 12. An empty
    // note, a leading blank or a number too large for int64_t gives 0, which both callers take as
    // no record.
    int64_t id = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), id);
    return error != std::errc() || end == note.data() ? 0 : id;
}

}  // namespace

void KeepRecordSource(TCatalogue& catalogue, const std::string& note, const TRecordSource& source)
{
    const int64_t id = NoteRecord(note);
    if (id <= 0) return;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSourceTable(db);
        TStatement(db, "INSERT OR REPLACE INTO record_sources(record, file, position, user, at) VALUES(?, ?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, source.File)
            .Bind(3, source.Position)
            .Bind(4, source.User)
            .Bind(5, UtcTimestamp())
            .Run();
    });
}

std::optional<TRecordSource> RecordSourceOf(TCatalogue& catalogue, int64_t record)
{
    std::optional<TRecordSource> found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSourceTable(db);
        TStatement find(db, "SELECT file, position, user FROM record_sources WHERE record = ?");
        find.Bind(1, record);
        if (find.Step()) found = TRecordSource{find.Text(0), find.Int(1), find.Text(2)};
    });
    return found;
}

void KeepErrorStateImport(TCatalogue& catalogue, const std::string& note, const TRecordSource& source)
{
    const int64_t id = NoteRecord(note);
    // The state carries a copy of the stored record, so a number the catalogue does not hold has
    // to end here, before GetRecord is asked for it.
    if (id <= 0 || !catalogue.HasRecord(id)) return;
    TRecordState state;
    state.Type = "101";
    state.RecordId = id;
    state.State = kErrorRecordState;
    state.User = source.User;
    state.Iso = catalogue.GetRecord(id);
    state.ImportFile = source.File;
    state.Reason = "the record loader put the record into the error state";
    KeepRecordState(catalogue, state);
}

}  // namespace halvex::server
