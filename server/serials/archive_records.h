#pragma once
// Archived versions of titles. Every replace or delete of a title keeps the
// version it replaces (its ISO 2709 octets and its XML, when it had one) in
// the table archive(number, record, user, at, marc, xml), with the user and
// the time of the change.
//
// "DEFAULT-ARCHIVE" answers two searches:
//   use 12 + a title number: the title's versions, oldest first, presented
//     as GRS-1 records of schema 1.2.840.10003.13.1000.24.14: (4,1) the
//     archive number, (4,2) the title number, (4,3) the user, (4,4) the date
//     "yyyy-mm-dd hh:nn:ss", (4,5) the XML (empty when none);
//   use 6051 + an archive number: that version, presented as MARC in the
//     MARC syntax asked for.
// A present in GRS-1 gives the version record, any other syntax the MARC
// form; a version that is not there is diagnostic 14.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kArchiveDatabase = "DEFAULT-ARCHIVE";
inline constexpr const char* kArchiveSchemaOid = "1.2.840.10003.13.1000.24.14";
inline constexpr int kUseArchiveNumber = 6051;

struct TArchivedVersion {
    int64_t Number = 0;
    int64_t Record = 0;
    std::string User;
    std::string At;
    std::string Marc;
    std::string Xml;
};

// Keeps the stored version of title id (before it is replaced or deleted);
// nothing when the title is not there.
void ArchiveTitle(TCatalogue& catalogue, int64_t id, const std::string& user);

// The versions of a title, oldest first.
std::vector<TArchivedVersion> ArchivedVersions(TCatalogue& catalogue, int64_t id);
bool HasArchivedVersions(TCatalogue& catalogue, int64_t id);

TRecordIds SearchArchive(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentArchive(TCatalogue& catalogue, int64_t number, const std::string& syntax,
                         const std::string& elementSetName);

// Sets the archive flag (4, 60) of a title's OPAC record element list when
// the title has versions.
void MarkArchivedTitle(TCatalogue& catalogue, int64_t id, TBERValue& elements);

}  // namespace halvex::server
