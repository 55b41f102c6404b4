#pragma once
// The EDIFACT tracker's deletes (private packages .13 to .17): each takes
// the entry out of edi_tracker and, as asked, what stands behind it: the
// invoice, the order or a MARC order's line (deleted, or cancelled through
// the order desk), the bibliographic record, the serial claim; the file
// flags delete the received file the entry names from the job folder
// (SetEdiJobFolder), when there is one. One change, one transaction (the
// record then goes through the catalogue). An entry carrying the "in use" mark (tag 90)
// is refused.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "server/acquisitions/orders.h"

namespace halvex::server {

// The taskPackage alternative ([1] outcome, [2] diagnostics); nullopt when
// the request holds no request part. A MARC order's line is cancelled on the
// order desk as the caller (its session, user and parameters).
std::optional<TBERValue> EdifactTrackerDelete(TCatalogue& catalogue, const std::string& oid, const TBERValue& request,
                                              const TOrderDeskCaller& caller);

// The print queues: the entries of an order set as ordered from the queue
// (mode 2), of a claim marked sent. Inside the caller's transaction.
void RemoveQueuedOrderEntries(sqlite3* db, int64_t orderId);
void RemoveQueuedClaimEntries(sqlite3* db, int64_t claimId);

// Whether the package is one of the tracker's deletes.
bool IsEdifactTrackerDeleteOid(const std::string& oid);

// Runs the one-off scheduler records (those without timing) in-process and
// removes them; no program is started (test hook). "Murbel.exe -v N" and
// "Sotrak.exe -v N" read the INVOIC and ORDRSP files of dataDir/edi/in/N/
// into tracker entries (a read file gets ".read" appended); "Plavo.exe -v N
// [-o ids]" writes the vendor's approved EDI orders (all, or those ids) as one
// ORDERS interchange into dataDir/edi/out/N/ (0600, written under a
// temporary name and renamed), takes their entries off the list and marks
// the orders ordered; a vendor without a SAN leaves them "Error Sending"
// with code 8. "Quorl.exe -v N [-i ids]" writes the vendor's unsent claims
// (or those ids) as one OSTENQ interchange there and takes them off the
// list. "Fendle.exe -v N" loads the MARC order files of dataDir/edi/in/N/
// (marc_order_load.h). A job whose arguments name no vendor number gets a failed tracker
// entry of its kind instead. Other programs are left for later. The count run.
int RunSchedulerJobs(TCatalogue& catalogue, const std::string& dataDir);

// Kept in the catalogue: with a folder, each inserted one-off scheduler
// record is run at once with RunSchedulerJobs over it; empty runs nothing.
void SetEdiJobFolder(TCatalogue& catalogue, const std::string& dataDir);
// Runs the pending jobs when a folder is set; the count run.
int RunEdiJobsIfSet(TCatalogue& catalogue);

// An interchange's segments, one a line, as written (for `edi show`).
std::string ShowInterchange(const std::string& text);

// The demo's tracker of vendor 111 (Zenith EDI Books): invoices, orders and
// claims in every status, one entry refused on delete, and the serial claims
// the claim entries name. Once: nothing when the vendor has entries. The
// count of entries stored.
int LoadDemoEdifactTracker(TCatalogue& catalogue);

}  // namespace halvex::server
