/*
 * Turns the criteria set on a manager into a query, runs it on the given or current connection and
 * moves the matching records out of the search, so that they outlive it. The title and
 * eligible-copy managers keep a vector of records and replace it on each search that is sent; the
 * invoice manager keeps a single record and drops it as soon as a new request starts. Set the
 * criteria first, then run the search, then take the results; LoadInto copies eligible copies into
 * a title and relies on an earlier Execute.
 */
#include "client/acqz/binding/binding_searches.h"

#include <utility>

#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_records.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr const char* kBindingTitleResultSet = "Binding_Title_search";
constexpr const char* kEligibleCopyResultSet = "Binding_Titles_Eligible_Copy_Search";

// A null node leaves the query as it was. If no node is added at all, the query has no root, which
// the Execute methods test before they send anything.
void AddBindingNode(TXarQuery& query, std::unique_ptr<TXarQueryNode> node)
{
    if (node) query.AddNode(kOperatorAnd, std::move(node));
}

// Reads the first diagnostic without checking that there is one, so callers test the count first.
void ShowBindingDiagnostic(TConnection* connection, const TAPISearch& search)
{
    ShowBindingMessage(connection, search.GetDiagnostic(0)->GetMessage());
}

// Every record of the class among the hits, taken out of the search.
template <class TRecord>
void ExtractBindingRecords(TAPISearch& search, std::vector<TPartialPtr<TRecord>>& into)
{
    const int count = search.GetResultCount();
    // Positions in a result set start at 1, hence the loop up to and including count.
    for (int position = 1; position <= count; ++position) {
        // Looks at the record before taking it. A missing record or one of another class stays
        // with the search, so the output can hold fewer records than there were hits.
        if (!dynamic_cast<TRecord*>(search.FindRecord(static_cast<uint32_t>(position)))) continue;
        TPartialPtr<TXarRecord> record = search.ExtractRecord(static_cast<uint32_t>(position));
        // The static cast relies on the check above, made on the same position. The release hands
        // the one ownership over to the new pointer.
        into.emplace_back(static_cast<TRecord*>(record.release()));
    }
}

}  // namespace

// --- titles ------------------------------------------------------------------

TQelBindingTitleSearchManager::TQelBindingTitleSearchManager(TConnection* connection) : connection_(connection) {}

// Sets each criterion to its "not set" value: -1 for numbers, empty for texts. 0 is not such a
// value, so a material type of 0 would be sent.
void TQelBindingTitleSearchManager::Clear()
{
    useVendors_ = useParticipants_ = false;
    vendors_.Clear();
    participants_.Clear();
    materialType_ = listType_ = scope_ = -1;
    orderId_.clear();
    lccn_.clear();
    publisher_.clear();
    country_.clear();
}

// Fills the list but does not switch the group on; without SetUseVendors(true) the ids stay out of
// the query.
void TQelBindingTitleSearchManager::SetVendors(const TIntegerList& ids) { CopyBindingIds(vendors_, ids); }
void TQelBindingTitleSearchManager::SetParticipants(const TIntegerList& ids) { CopyBindingIds(participants_, ids); }

// Goes by the vendor and participant switches, not by their lists, so a switched-on group counts
// even with no ids. Execute does not ask this method but looks at the query it has built.
bool TQelBindingTitleSearchManager::HasCriteria() const
{
    return useVendors_ || useParticipants_ || !orderId_.empty() || !lccn_.empty() || !publisher_.empty() ||
           !country_.empty() || materialType_ != -1 || listType_ != -1 || scope_ != -1;
}

void TQelBindingTitleSearchManager::BuildQuery(TXarQuery& query)
{
    if (materialType_ != -1) AddBindingNode(query, AcqTermLeaf(kUseBindingMaterialType, std::to_string(materialType_)));
    if (!orderId_.empty()) AddBindingNode(query, AcqTermLeaf(kUseBindingOrderId, orderId_));
    if (!lccn_.empty()) AddBindingNode(query, AcqTermLeaf(kUseBindingLCCN, lccn_));
    if (!country_.empty()) AddBindingNode(query, AcqTermLeaf(kUseBindingCountry, country_));
    if (!publisher_.empty()) AddBindingNode(query, AcqTermLeaf(kUseBindingPublisher, publisher_));
    if (listType_ != -1) AddBindingNode(query, AcqTermLeaf(kUseBindingListType, std::to_string(listType_)));
    if (scope_ != -1) AddBindingNode(query, AcqTermLeaf(kUseBindingScope, std::to_string(scope_)));
    if (useVendors_) AddBindingNode(query, BindingOrChain(kUseBindingVendor, vendors_));
    if (useParticipants_) AddBindingNode(query, BindingOrChain(kUseBindingParticipant, participants_));
}

// False covers no connection, no criteria, a diagnostic and no hits; only the diagnostic is shown
// from here.
bool TQelBindingTitleSearchManager::Execute()
{
    TConnection* connection = BindingConnection(connection_);
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kInsertBindingTitleDatabase);
    BuildQuery(search->GetSearchRequest().GetQuery());
    // Without any criterion nothing is sent, and the results of the previous search stay.
    if (!search->GetSearchRequest().GetQuery().GetRoot()) return false;
    PrepareBindingSearch(*search, kBindingTitleResultSet);
    search->Execute();
    // Cleared only once the search has run. From here on a false return leaves the results empty,
    // so old titles can't pass for the answer to the new query.
    results_.clear();
    // Checked before the hits: when a diagnostic comes with records, the message is shown and the
    // records are dropped.
    if (search->GetDiagnosticCount() > 0) {
        ShowBindingDiagnostic(connection, *search);
        return false;
    }
    if (search->GetResultCount() <= 0) return false;
    ExtractBindingRecords(*search, results_);
    return true;
}

// --- eligible copies ---------------------------------------------------------

TQelEligibleCopySearchManager::TQelEligibleCopySearchManager(TConnection* connection) : connection_(connection) {}

// Resets the criteria only; results already fetched stay and LoadInto would still add them.
void TQelEligibleCopySearchManager::Clear() { titleId_ = scope_ = -1; }

void TQelEligibleCopySearchManager::BuildQuery(TXarQuery& query)
{
    if (titleId_ != -1) AddBindingNode(query, AcqTermLeaf(kUseBindingEligibleKey, std::to_string(titleId_)));
    if (scope_ != -1) AddBindingNode(query, AcqTermLeaf(kUseBindingScope, std::to_string(scope_)));
}

// Same steps as the title search, but the diagnostics are not read: a search that fails without
// hits simply returns false.
bool TQelEligibleCopySearchManager::Execute()
{
    TConnection* connection = BindingConnection(connection_);
    if (!connection) return false;
    TAPISearchPtr search =
        TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kBindingTitleEligibleCopyDatabase);
    BuildQuery(search->GetSearchRequest().GetQuery());
    if (!search->GetSearchRequest().GetQuery().GetRoot()) return false;
    PrepareBindingSearch(*search, kEligibleCopyResultSet);
    search->Execute();
    results_.clear();
    if (search->GetResultCount() <= 0) return false;
    ExtractBindingRecords(*search, results_);
    return true;
}

// Adds to what the title already has, so a second call with the same results doubles the copies.
// With no results the title is left untouched, not emptied. The results are only read and can be
// loaded into another title as well.
void TQelEligibleCopySearchManager::LoadInto(TQelBindingTitleRecord& title)
{
    if (results_.empty()) return;
    auto copies = title.GetEligibleCopies();
    for (const auto& record : results_) {
        // Append has to come first, since it makes the new copy the current one that the setters
        // below fill.
        copies->Append();
        TQelEligibleCopyRecord* copy = copies->Current();
        copy->SetSelected(record->IsSelected());
        copy->SetLocation(record->GetLocationId());
        copy->SetIssueId(record->GetIssueId());
        copy->SetIssue(record->GetIssueText());
        copy->SetCopyNumber(record->GetCopyNumber());
        copy->SetOrderLine(record->GetOrderLine());
        copy->SetIssueCapacity(record->GetIssueCapacity());
    }
}

// --- invoices ----------------------------------------------------------------

TQelBindingInvoiceSearchManager::TQelBindingInvoiceSearchManager(TConnection* connection) : connection_(connection) {}

namespace {

// The invoice at position 1, or what the user is told instead.
TPartialPtr<TQelBindingInvoiceRecord> RunInvoiceSearch(TConnection* connection, TAPISearch& search,
                                                       const char* noHits)
{
    search.Execute();
    // Returning here keeps a failed search from also showing the "no hits" text after its
    // diagnostic.
    if (search.GetDiagnosticCount() > 0) {
        ShowBindingDiagnostic(connection, search);
        return nullptr;
    }
    if (search.GetResultCount() <= 0) {
        ui::MessageDlg(noHits, ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    // A first hit of another class gives null without a message, so callers have to check for a
    // record even when the user was told nothing.
    if (!dynamic_cast<TQelBindingInvoiceRecord*>(search.FindRecord(1))) return nullptr;
    return TPartialPtr<TQelBindingInvoiceRecord>(static_cast<TQelBindingInvoiceRecord*>(search.ExtractRecord(1).release()));
}

}  // namespace

// The old invoice is dropped before anything can fail, so HasRecord never reports it after an
// unsuccessful request. All three criteria are always sent, even when empty or 0.
void TQelBindingInvoiceSearchManager::SearchNewInvoice(const std::string& invoiceId, int32_t binderId,
                                                       const std::string& listNumber)
{
    record_.reset();
    TConnection* connection = BindingConnection(connection_);
    if (!connection) return;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kAddBindingInvoiceDatabase);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    AddBindingNode(query, AcqTermLeaf(kUseBindingInvoiceId, invoiceId));
    AddBindingNode(query, AcqTermLeaf(kUseBindingBinder, std::to_string(binderId)));
    AddBindingNode(query, AcqTermLeaf(kUseBindingListId, listNumber));
    record_ = RunInvoiceSearch(connection, *search, "Sorry, no copies were eligible for invoicing.");
}

void TQelBindingInvoiceSearchManager::RequestInvoice(const std::string& invoiceId, int32_t binderId,
                                                     int32_t firstLine, int32_t lastLine)
{
    record_.reset();
    TConnection* connection = BindingConnection(connection_);
    if (!connection) return;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kBindingInvoiceDatabase);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    AddBindingNode(query, AcqTermLeaf(kUseBindingInvoiceId, invoiceId));
    AddBindingNode(query, AcqTermLeaf(kUseBindingBinder, std::to_string(binderId)));
    // The element set names the lines wanted.
    const std::string lines = "LBI" + std::to_string(firstLine) + "-" + std::to_string(lastLine);
    search->GetSearchRequest().SetString(3, lines);
    search->GetSearchRequest().SetString(4, lines);
    // The present request gets the same text as the search request, so both messages ask for the
    // same page of lines.
    search->GetPresentRequest().SetElementSetName(lines);
    record_ = RunInvoiceSearch(connection, *search, "No records were found.");
}

}  // namespace halvex
