/*
 * Lists the searchable record kinds and runs the search for one of them. RunAcqSearch sets up the
 * window and both requests, lets the manager fill in query and description, and only then
 * executes. The search object is returned even when it was not sent, so callers must allow for one
 * without results.
 */
#include "client/acqz/search/acq_search_runs.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"

namespace halvex {

const std::vector<TAcqSearchKind>& AcqSearchKinds()
{
    static const std::vector<TAcqSearchKind> kinds = {
        {TAcqSearchFlag::SearchPurchaseOrders, "DEFAULT-ACQ_PO", "Purchase Order"},
        {TAcqSearchFlag::SearchReceipts, "DEFAULT-ACQ_RCPT", "Receipts"},
        {TAcqSearchFlag::SearchInvoices, "DEFAULT-ACQ_INV", "Invoices"},
        {TAcqSearchFlag::SearchPayments, "DEFAULT-ACQ_PAY", "Payments"},
        {TAcqSearchFlag::SearchAccounts, "DEFAULT-ACQ_ACCT", "Account"},
        {TAcqSearchFlag::SearchPurchaseRequests, "DEFAULT-ACQ_PR", "Purchase Request"},
    };
    return kinds;
}

TAPISearchPtr RunAcqSearch(TConnection& connection, IAcqSearchesManager& manager, const std::string& database,
                           const std::string& resultSetName, uint32_t windowCount)
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), database);
    // Positions count from 1, so the default count of 1000 asks for hits 1 to 1000.
    search->SetWindowStart(1);
    search->SetWindowCount(windowCount);
    search->GetSearchRequest().SetString(4, "B");
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    // The present request follows the name when the search is sent.
    if (!resultSetName.empty()) search->GetSearchRequest().SetString(1, resultSetName);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->GetPresentRequest().SetElementSetName("B");
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // Keywords go first because each filter is put in front of the existing root: a OR b with
    // filter f becomes (f AND (a OR b)). The description comes last, as it uses the text
    // BuildFilterQuery has just made.
    manager.BuildKeywordQuery(query);
    manager.BuildFilterQuery(query);
    manager.DescribeQuery(*search);
    if (query.GetRoot()) search->Execute();
    return search;
}

}  // namespace halvex
