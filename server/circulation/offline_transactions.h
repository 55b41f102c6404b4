#pragma once
// The offline transaction service (package 1.2.840.10003.9.1000.24.21) and
// the two databases of what processing left to look at.
//
// Kind 1 keeps the text of a station's transaction file (offline_uploads,
// its lines in offline_lines), named by its SHA-256 and its station; a text
// whose checksum is kept already is refused with the warning
// kOfflineUploadReceivedBefore, an empty text or one without a line of the
// form "type;yyyymmddhhnnss;location;user[;data]" with diagnostics naming
// the lines. Each line is kept once by its identity (station, line, which
// of the text's equal lines): one received before is skipped and counted
// in the reply; one not of that form is kept as a failed transaction and
// said in the reply (kOfflineUploadLineNotRead). Kind 2 applies the kept lines of a location (-1 all) that were not
// applied yet, each once, by the desk's lending rules
// (ApplyOfflineTransaction): refused lines become errors, remarkable ones
// warnings (offline_findings). "DEFAULT-TARVIKERRORS" and
// "DEFAULT-TARVIKWARNINGS" answer use 12 "0" with one GRS-1 record of
// schema 1.2.840.10003.13.1000.24.45, one (4, 10) entry per finding, or
// nothing when there are none.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TParameterTable;
struct TServiceUser;

inline constexpr const char* kOfflinePackageOid = "1.2.840.10003.9.1000.24.21";
inline constexpr const char* kOfflineFindingsSchemaOid = "1.2.840.10003.13.1000.24.45";
inline constexpr const char* kOfflineErrorsDatabase = "DEFAULT-TARVIKERRORS";
inline constexpr const char* kOfflineWarningsDatabase = "DEFAULT-TARVIKWARNINGS";

// The taskPackage alternative of the package's reply to a request APDU.
TBERValue OfflineTransactionsResult(TCatalogue& catalogue, const TParameterTable* parameters,
                                    const TServiceUser& user, const TBERValue& request);

TRecordIds SearchOfflineErrors(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchOfflineWarnings(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentOfflineErrors(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                               const std::string& elementSetName);
TBERValue PresentOfflineWarnings(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName);

// For tests: uploads kept, lines applied.
int64_t OfflineUploadCount(TCatalogue& catalogue);
int64_t OfflineLinesApplied(TCatalogue& catalogue);

}  // namespace halvex::server
