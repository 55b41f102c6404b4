#pragma once
// Where imported titles came from. A title saved with the import file
// element (4, 14) of the Update's action qualifier keeps the file's name
// (4, 15) and its position in the file (4, 16) in table `record_sources`
// (one row a record, the latest save wins). A title the loader put into the
// error state from an import is also kept in `record_states` with that file
// as its import file, so that the records-by-state search finds what an
// import left to be looked at (use 2004).

#include <cstdint>
#include <optional>
#include <string>

namespace halvex::server {

class TCatalogue;

struct TRecordSource {
    std::string File;
    int64_t Position = -1;
    std::string User;
};

// After a save: note is the reply's "<id> <what>"; nothing for a note
// without a record number (a record only validated).
void KeepRecordSource(TCatalogue& catalogue, const std::string& note, const TRecordSource& source);
std::optional<TRecordSource> RecordSourceOf(TCatalogue& catalogue, int64_t record);
// The stored title of the note, kept in record_states (state 4).
void KeepErrorStateImport(TCatalogue& catalogue, const std::string& note, const TRecordSource& source);

}  // namespace halvex::server
