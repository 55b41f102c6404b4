#pragma once
// The searches of the audit trail and the transaction log: the entries of a
// date and time range (use 30, "yyyymmddhhnnss", from with relation 4 and to
// with relation 2, joined by AND; every entry, relation 103, when neither is
// given), up to 10,000 GRS-1 records, copied so they outlive the search. The
// search runs on the window's own connection. Its problems go to a
// "Messages" window.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_audit_response.h"
#include "client/acqz/search/acq_trans_log_response.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;

inline constexpr const char* kAcqAuditDatabase = "DEFAULT-ACQAUDIT";
inline constexpr const char* kAcqTransLogDatabase = "DEFAULT-ACQTRANSLOG";
inline constexpr int kAcqLogDateUse = 30;

// Runs the search of the range (0 leaves a bound out) and shows what its
// validator says; the search, whatever came of it. valid tells whether it
// was valid.
TAPISearchPtr RunAcqDateRangeSearch(TConnection& connection, const std::string& database, TDateTime from,
                                    TDateTime to, bool& valid);

class TAcqAuditTrailManager {
public:
    explicit TAcqAuditTrailManager(TConnection* connection) : connection_(connection) {}
    // True when the search was valid and found an entry.
    bool Search(TDateTime from, TDateTime to);
    // The entries of the last search (empty before the first).
    const std::vector<IAcqAuditResponsePtr>& GetResults() const { return results_; }

private:
    TConnection* connection_;
    std::vector<IAcqAuditResponsePtr> results_;
};

class TAcqTransLogManager {
public:
    explicit TAcqTransLogManager(TConnection* connection) : connection_(connection) {}
    bool Search(TDateTime from, TDateTime to);
    const std::vector<IAcqTransLogResponsePtr>& GetResults() const { return results_; }

private:
    TConnection* connection_;
    std::vector<IAcqTransLogResponsePtr> results_;
};

}  // namespace halvex
