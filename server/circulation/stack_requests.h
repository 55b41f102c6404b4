#pragma once
// Closed-stack requests at the stand-in's desk: a reader asks for an item of
// the closed stacks, staff carry it along a route of stops to a reading room
// and later back. The request rows (stack_requests, which the patron
// activity lists too) have their form inputs (stack_inputs), the stops of
// both routes (stack_stops) and every step as an event (stack_events).
//
// - "Default-ASR" under use 12 (the request id) answers the request as a
//   GRS-1 record of schema 1.2.840.10003.13.1000.24.33, with its item
//   element, stops, inputs and events.
// - "DEFAULT-READING_ROOM" under use 12 with "126:<patron barcode>" AND
//   "128:<item id>" (or "104:<holdings id>") answers one record of schema
//   .24.34: the reading rooms (location kind 2) of the item's institution
//   that the patron may use (a child only the Branch Library), each with
//   whether general parameter 71 gives it seats. No hit for an unknown
//   patron or item.
// - The stack-request service (1.2.840.10003.9.1000.24.8) renews, cancels,
//   re-routes, retains and changes the item of a request, each change one
//   transaction with its event, on the desk's clock.
// - A new request (.24.5) is checked and, with commit, placed: a request of
//   its own for a free item or an unlisted part, a reservation for an item
//   another reader's request holds. The slip reprint (.24.6) writes its event.
// Rules and the demo's requests: docs/server.md, "Closed-stack requests".

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "utilities/date_time.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;
struct TServiceUser;

inline constexpr const char* kStackRequestSchemaOid = "1.2.840.10003.13.1000.24.33";
inline constexpr const char* kStackEventsSchemaOid = "1.2.840.10003.13.1000.24.37";
inline constexpr const char* kReadingRoomSchemaOid = "1.2.840.10003.13.1000.24.34";
inline constexpr const char* kStackServicesPackageOid = "1.2.840.10003.9.1000.24.8";
inline constexpr const char* kNewStackRequestPackageOid = "1.2.840.10003.9.1000.24.5";
inline constexpr const char* kStackSlipReprintPackageOid = "1.2.840.10003.9.1000.24.6";

// The tables beside stack_requests, and the request columns an older
// database lacks.
void CreateStackRequestTables(sqlite3* db);

// "Default-ASR": the request whose id the term gives (use 12).
TRecordIds SearchStackRequests(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentStackRequest(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                              const std::string& elementSetName);

// "DEFAULT-ASREVENTS", use 12128 with an item id: one record (the item's id)
// of schema .24.37 with a (4,0) per event of every request of the item.
TRecordIds SearchStackEvents(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentStackEvents(TCatalogue& catalogue, int64_t item, const std::string& syntax,
                             const std::string& elementSetName);

bool IsReadingRoomDatabase(const std::string& name);
// The records (NamePlusRecord values) of a reading-room search: terms are
// the (use, term) pairs of its leaves, all of them ANDed.
std::vector<TBERValue> ReadingRoomRecords(TCatalogue& catalogue, const TParameterTable* parameters,
                                          const std::string& profile, const std::string& database,
                                          const std::vector<std::pair<int, std::string>>& terms);

// The stack-request service's result (the taskPackage alternative) for an
// extended-services request; refused: the task was aborted. nullopt when the
// request part is missing.
struct TStackServiceOutcome {
    TBERValue Result;
    bool Refused = false;
};
std::optional<TStackServiceOutcome> StackRequestService(TCatalogue& catalogue, const TParameterTable* parameters,
                                                        const TServiceUser& user, const TBERValue& request);

// A new stack request (1.2.840.10003.9.1000.24.5) for a patron, an item or a
// holdings record and a reading room: checked, and with commit placed
// (docs/server.md, "Closed-stack requests"). nullopt when the request part
// is missing.
std::optional<TStackServiceOutcome> NewStackRequest(TCatalogue& catalogue, const TParameterTable* parameters,
                                                    const TServiceUser& user, const TBERValue& request);

// The reprint of a request's slip (1.2.840.10003.9.1000.24.6) at a location
// with a slip code of general parameter 72.
std::optional<TStackServiceOutcome> StackSlipReprint(TCatalogue& catalogue, const TParameterTable* parameters,
                                                     const TServiceUser& user, const TBERValue& request);

// The demo's closed-stack title (items at 10005), its readers P0101-P0104
// and their requests (one of each status and the cases docs/server.md
// lists), unless they are there. Needs the desk's demo patrons' rules.
void AddDemoStackRequests(TCatalogue& catalogue);
// P0106's 35 requests (5101-5135) for a second title by the same author,
// one every other day over two months; AddDemoStackRequests adds them.
void AddDemoStackRequestHistory(TCatalogue& catalogue);

// The wire pieces the private task packages share (the agency requests use
// them too): the protocol DateTime and back, a request's fields, a result
// wrapped as the taskPackage alternative, a diagnostic list.
namespace stack_wire {
TBERValue DateTime(TDateTime value);
TDateTime DateTimeOf(const TBERValue& value);
const TBERValue* PackageFields(const TBERValue& request, const char* oid);
TBERValue WrappedResult(TBERValue result, const TTagTable& inner, const TTagTable& outer);
TBERValue DiagnosticList(const std::vector<std::pair<int, std::string>>& diagnostics);
// The name and kind (1 stacks, 2 reading room, 3 way station) of a location
// of general parameter 2 of the profile; false when it is not listed.
bool LocationOf(const TParameterTable* parameters, const std::string& profile, int64_t number, std::string& name,
                int64_t& kind);
}  // namespace stack_wire

}  // namespace halvex::server
