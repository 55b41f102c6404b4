/*
 * Runs the date-range searches behind the audit trail and transaction log managers. Both Search
 * methods go through CollectEntries, which has RunAcqDateRangeSearch build and execute the query,
 * then walks the found records. Records of the expected class are copied into the manager's
 * results_, so the entries stay readable after the search object is released.
 */
#include "client/acqz/search/acq_audit_managers.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search_messages.h"

namespace halvex {

namespace {

constexpr uint32_t kAcqLogWindow = 10000;

void AddDateLeaf(TXarQuery& query, const std::string& term, int relation)
{
    TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kAcqLogDateUse));
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf.GetTerm().SetText(term);
}

// Clears the results first, so a null connection, an invalid search or an empty one returns false
// with an empty list, never with the entries of an earlier search.
template <class Entry, class Record, class Copy>
bool CollectEntries(TConnection* connection, const char* database, TDateTime from, TDateTime to,
                    std::vector<Entry>& results, const Copy& copy)
{
    results.clear();
    if (!connection) return false;
    // Must precede the search: the dynamic_cast below relies on records being built as the
    // registered classes.
    RegisterAcqAuditRecordClasses();
    bool valid = false;
    TAPISearchPtr search = RunAcqDateRangeSearch(*connection, database, from, to, valid);
    if (!valid || search->GetResultCount() <= 0) return false;
    // Positions count from 1, like the window start. A position that yields no record, or one of
    // another class, is skipped, so the list can be shorter than the result count.
    for (int position = 1; position <= search->GetResultCount(); ++position)
        if (const auto* record = dynamic_cast<const Record*>(search->FindRecord(static_cast<uint32_t>(position))))
            results.push_back(copy(*record));
    return true;
}

}  // namespace

TAPISearchPtr RunAcqDateRangeSearch(TConnection& connection, const std::string& database, TDateTime from,
                                    TDateTime to, bool& valid)
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), database);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetElementSetName("B");
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(kAcqLogWindow);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // Each given bound adds its own leaf. With from 0 and to set, the query holds the single
    // relation 2 leaf.
    if (from > 0) AddDateLeaf(query, FormatDateTime("yyyymmddhhnnss", from), 4);
    if (to > 0) AddDateLeaf(query, FormatDateTime("yyyymmddhhnnss", to), 2);
    // Without a bound: every entry.
    if (from <= 0 && to <= 0) AddDateLeaf(query, "", 103);
    search->Execute();
    // ShowErrors answers true when there was something to show, hence the negation.
    valid = !search->ShowErrors();
    return search;
}

bool TAcqAuditTrailManager::Search(TDateTime from, TDateTime to)
{
    return CollectEntries<IAcqAuditResponsePtr, TAcqAuditResponse>(
        connection_, kAcqAuditDatabase, from, to, results_, [](const TAcqAuditResponse& record) {
            return TAcqAuditResponseFactory::CreateRecord(TAcqAuditResponseFactory::ValuesOf(record));
        });
}

bool TAcqTransLogManager::Search(TDateTime from, TDateTime to)
{
    return CollectEntries<IAcqTransLogResponsePtr, TAcqTransLogResponse>(
        connection_, kAcqTransLogDatabase, from, to, results_, [](const TAcqTransLogResponse& record) {
            return TAcqTransLogResponseFactory::CreateRecord(TAcqTransLogResponseFactory::ValuesOf(record));
        });
}

}  // namespace halvex
