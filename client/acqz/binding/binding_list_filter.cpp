/*
 * Finds binding lists on the server by a set of optional filters and keeps the records found. The
 * setters fill the filters, BuildQuery joins the ones in use with AND, and Search runs the query
 * and replaces the earlier results. The manager owns the records until TakeResult passes one on.
 * Some helpers, such as PrepareBindingSearch and BindingConnection, are plain functions outside
 * the class.
 */
#include "client/acqz/binding/binding_list_filter.h"

#include <utility>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// A null node adds no condition instead of an empty one.
void AddAnd(TXarQuery& query, std::unique_ptr<TXarQueryNode> node)
{
    if (node) query.AddNode(kOperatorAnd, std::move(node));
}

}  // namespace

// Matches records whose attribute equals any one of the ids.
std::unique_ptr<TXarQueryNode> BindingOrChain(int use, const TIntegerList& ids)
{
    std::vector<int32_t> values;
    for (int i = 0; i < ids.GetCount(); ++i) values.push_back(ids.GetItem(i));
    return AcqAnyOf(use, values);
}

void CopyBindingIds(TIntegerList& target, const TIntegerList& source)
{
    target.Clear();
    for (int i = 0; i < source.GetCount(); ++i) target.Add(source.GetItem(i));
}

void ShowBindingMessage(TConnection* connection, const std::string& text)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    messages->AddMessage(text);
    messages->ShowIfNotEmpty();
}

// The search and present requests must agree on the result set and the record syntax, because
// present reads from the set that the search creates. Has to be called before Execute.
void PrepareBindingSearch(TAPISearch& search, const char* resultSet)
{
    search.GetSearchRequest().SetString(4, "B");
    search.GetPresentRequest().SetElementSetName("B");
    search.GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search.GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search.SetWindowStart(1);
    search.SetWindowCount(10000);
    search.GetSearchRequest().SetString(1, resultSet);
    search.GetPresentRequest().SetResultSetId(resultSet);
}

// A connection given by the caller wins; otherwise the handler's current one is used, and the
// result is null when there is neither.
TConnection* BindingConnection(TConnection* connection)
{
    if (connection) return connection;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

TBindingListFilterManager::TBindingListFilterManager(TConnection* connection) : connection_(connection) { Clear(); }

void TBindingListFilterManager::Clear()
{
    useBinders_ = useStatuses_ = useScopes_ = useCreateDate_ = sortListId_ = false;
    binders_.Clear();
    statuses_.Clear();
    scopes_.Clear();
    // -1 stands for any list type, since 0 could be a real code.
    listType_ = -1;
    fiscalYear_.clear();
    listId_.clear();
}

void TBindingListFilterManager::SetBinders(const TIntegerList& ids) { CopyBindingIds(binders_, ids); }
void TBindingListFilterManager::SetStatuses(const TIntegerList& codes) { CopyBindingIds(statuses_, codes); }
void TBindingListFilterManager::SetScopes(const TIntegerList& codes) { CopyBindingIds(scopes_, codes); }

bool TBindingListFilterManager::HasFilters() const
{
    // The flags count by themselves, so a filter switched on with an empty id list still makes
    // this true.
    return useBinders_ || useStatuses_ || useScopes_ || useCreateDate_ || !listId_.empty() || !fiscalYear_.empty() ||
           listType_ != -1;
}

// Different filters narrow the result while the ids within one widen it: binders 4 and 120 with
// status 3 ask for (binder 4 or 120) and status 3.
void TBindingListFilterManager::BuildQuery(TXarQuery& query)
{
    if (!fiscalYear_.empty()) AddAnd(query, AcqTermLeaf(kUseBindingFiscalYear, fiscalYear_));
    if (listType_ != -1) AddAnd(query, AcqTermLeaf(kUseBindingListType, std::to_string(listType_)));
    if (!listId_.empty()) {
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, kUseBindingListId));
        // sortListId_ has an effect only together with a list id.
        if (sortListId_) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
        leaf->GetTerm().GetTerm().SetText(listId_);
        AddAnd(query, std::move(leaf));
    }
    if (useBinders_) AddAnd(query, BindingOrChain(kUseBindingBinder, binders_));
    if (useStatuses_) AddAnd(query, BindingOrChain(kUseBindingListStatus, statuses_));
    if (useScopes_) AddAnd(query, BindingOrChain(kUseBindingScope, scopes_));
    if (useCreateDate_) AddAnd(query, AcqDayRange(kUseBindingCreateDate, createStart_, createStop_));
}

bool TBindingListFilterManager::Search()
{
    TConnection* connection = BindingConnection(connection_);
    if (!connection) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kBindingListDatabase);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    BuildQuery(query);
    // With no condition at all nothing is sent and no message is shown. Leaving here, or for want
    // of a connection, keeps the results of the previous search.
    if (!query.GetRoot()) return false;
    PrepareBindingSearch(*search, kBindingListResultSet);
    search->Execute();
    // The lists no caller took go with the search that replaces them.
    results_.clear();
    if (search->GetDiagnosticCount() > 0) {
        ShowBindingMessage(connection, search->GetDiagnostic(0)->GetMessage());
        return false;
    }
    const int count = search->GetResultCount();
    if (count <= 0) {
        ShowBindingMessage(connection, GetUnitMessage("TAPISearch", "TASNoHits"));
        return false;
    }
    // Record positions count from 1. The type is checked before the record is extracted, so
    // records of another class stay with the search and the static_cast below holds.
    for (int position = 1; position <= count; ++position) {
        if (!dynamic_cast<TQelBindingListRecord*>(search->FindRecord(static_cast<uint32_t>(position)))) continue;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(position));
        auto* list = static_cast<TQelBindingListRecord*>(record.release());
        list->SetConnection(connection);
        // results_ takes over the pointer that release gave up.
        results_.emplace_back(list);
    }
    // The count covers all hits, so true doesn't promise that results_ holds a list.
    return true;
}

// The pointer is only lent: it ends with the next search that executes, unless TakeResult has
// taken the record over.
TQelBindingListRecord* TBindingListFilterManager::FindByListId(const std::string& listId) const
{
    for (const auto& list : results_)
        if (list->GetListId() == listId) return list.get();
    return nullptr;
}

// Finds the record by its address, not its list id. It is moved out before the erase, which would
// otherwise destroy it; a pointer not held here, or already taken, gives null.
TPartialPtr<TQelBindingListRecord> TBindingListFilterManager::TakeResult(TQelBindingListRecord* list)
{
    for (auto it = results_.begin(); it != results_.end(); ++it)
        if (it->get() == list) {
            TPartialPtr<TQelBindingListRecord> taken = std::move(*it);
            results_.erase(it);
            return taken;
        }
    return nullptr;
}

}  // namespace halvex
