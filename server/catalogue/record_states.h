#pragma once
// Records that catalogers left in a workflow state: bibliographic (101),
// authority (102) and holdings (104) records kept as Update task packages
// beside the patron saves of patron_updates.h, found on "IR-Extend-1":
//
// - use 7: the type code alone ("101") or a record's key ("123 101");
// - use 1: the user; use 2001: the state number;
// - use 2002 and 2003: bibliographic levels (leader/07) and types
//   (leader/06), each term a list of code letters;
// - use 2004: the import file; use 2005: the validation rule number;
// - use 3: the day kept ("yyyymmdd"), relation 4 (on or after) or 2 (on or
//   before).
//
// Their result ids start at kRecordStateIdBase, so that they never meet a
// patron's. A found package carries the user, the creation time, the state
// number as its description, the record (MARC) with its key "<id> <type>"
// in the correlation note, its XML when it has one and a diagnostic saying
// why it waits. Deleting the package by its name (Extended Services
// function 2) removes the kept record.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr int64_t kRecordStateIdBase = 1000000;

struct TRecordState {
    std::string Type = "101";  // 101, 102, 104
    int64_t RecordId = 0;
    int State = 1;
    std::string User;
    std::string At;  // yyyymmddhhnnss
    std::string Iso;
    std::string Xml;
    std::string ImportFile;
    std::string ValidationRule;
    std::string Reason = "the record waits in a record state";
};

// The result id of the kept record.
int64_t KeepRecordState(TCatalogue& catalogue, const TRecordState& state);
int RecordStateCount(TCatalogue& catalogue);

// The patron saves and these together (the route of "IR-Extend-1").
TRecordIds SearchKeptStateRecords(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentKeptStateRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                 const std::string& elementSetName);
// True when the package named a kept record that is gone now.
bool DeleteRecordStatePackage(TCatalogue& catalogue, const std::string& packageName);

// The demo's kept records: bibliographic records of alice (state 1, one
// with XML, kept on 2026-12-01 and 2026-12-08), carol (state 1, 2026-12-09)
// and bob (state 2, 2026-12-10), an authority of alice (state 1), and a
// holdings record of alice at location 30000, which no demo user reaches
// (state 1, 2026-12-11). Again: nothing.
void AddDemoStateRecords(TCatalogue& catalogue);

}  // namespace halvex::server
