/*
 * Turns acquisitions filters into a query tree and runs it against a records database. Leaves
 * carry a use and an optional relation, and the join treats nullptr as an absent condition, so
 * empty filters drop out without special cases. The runner lets a callback fill the request's
 * query, sends it only if that left a root, and reports how far the result may be read through its
 * last argument.
 */
#include "client/acqz/shared/acq_search_terms.h"

#include <utility>

#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {
constexpr int kRelationAtMost = 2;
constexpr int kRelationAtLeast = 4;
}  // namespace

std::unique_ptr<TXarQueryNode> AcqTermLeaf(int use, const std::string& term, int relation)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    // A relation of 0 adds no relation attribute, so the term goes out with its use alone.
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

std::unique_ptr<TXarQueryNode> AcqJoinTerms(std::unique_ptr<TXarQueryNode> left, int op,
                                            std::unique_ptr<TXarQueryNode> right)
{
    if (!left) return right;
    if (!right) return left;
    return TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right));
}

std::unique_ptr<TXarQueryNode> AcqAnyOf(int use, const std::vector<int32_t>& ids)
{
    std::unique_ptr<TXarQueryNode> any;
    // The first kept id is joined to nullptr and becomes the tree itself: {5, -1, 7} gives the
    // leaf 5, then 5 OR 7.
    for (const int32_t id : ids)
        if (id != -1) any = AcqJoinTerms(std::move(any), kOperatorOr, AcqTermLeaf(use, std::to_string(id)));
    return any;
}

std::unique_ptr<TXarQueryNode> AcqDayRange(int use, TDateTime start, TDateTime stop)
{
    std::unique_ptr<TXarQueryNode> range;
    if (start > 0) range = AcqTermLeaf(use, FormatDateTime("yyyymmdd", start), kRelationAtLeast);
    // Without a start, range is still nullptr here and the join returns the stop leaf alone.
    if (stop > 0)
        range = AcqJoinTerms(std::move(range), kOperatorAnd,
                             AcqTermLeaf(use, FormatDateTime("yyyymmdd", stop), kRelationAtMost));
    return range;
}

TAPISearchPtr RunAcqRecordSearch(TConnection* connection, const std::string& database, const std::string& resultSet,
                                 int maxRecords, const std::function<void(TXarQuery&)>& build, int& last)
{
    // Set before the early returns, so a caller that gets no search has no positions to read.
    last = 0;
    if (!connection) return TAPISearchPtr(nullptr, &ReleaseSearch);
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), database);
    TXarSearchRequest& request = search->GetSearchRequest();
    build(request.GetQuery());
    if (!request.GetQuery().GetRoot()) return TAPISearchPtr(nullptr, &ReleaseSearch);
    request.SetString(4, "B");
    request.SetString(5, "1.2.840.10003.5.105");
    request.SetString(1, resultSet);
    search->GetPresentRequest().SetElementSetName("B");
    search->GetPresentRequest().SetResultSetId(resultSet);
    search->SetWindowStart(1);
    search->SetWindowCount(maxRecords);
    search->Execute();
    if (search->GetDiagnosticCount() > 0) {
        auto* window = ui::Create<TMsgDispForm>(&ui::Application());
        window->AddMessage(search->GetDiagnostic(0)->GetMessage());
        window->Show();
        return TAPISearchPtr(nullptr, &ReleaseSearch);
    }
    const int count = search->GetResultCount();
    // Limited to the window requested above: 120 hits with maxRecords 50 give 50, and 8 hits give
    // 8.
    last = count < maxRecords ? count : maxRecords;
    return search;
}

}  // namespace halvex
