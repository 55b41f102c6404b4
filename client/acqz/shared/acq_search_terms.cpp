#include "client/acqz/shared/acq_search_terms.h"

#include <utility>

namespace halvex {

namespace {
constexpr int kRelationAtMost = 2;
constexpr int kRelationAtLeast = 4;
}  // namespace

std::unique_ptr<TXarQueryNode> AcqTermLeaf(int use, const std::string& term, int relation)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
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
    for (const int32_t id : ids)
        if (id != -1) any = AcqJoinTerms(std::move(any), kOperatorOr, AcqTermLeaf(use, std::to_string(id)));
    return any;
}

std::unique_ptr<TXarQueryNode> AcqDayRange(int use, TDateTime start, TDateTime stop)
{
    std::unique_ptr<TXarQueryNode> range;
    if (start > 0) range = AcqTermLeaf(use, FormatDateTime("yyyymmdd", start), kRelationAtLeast);
    if (stop > 0)
        range = AcqJoinTerms(std::move(range), kOperatorAnd,
                             AcqTermLeaf(use, FormatDateTime("yyyymmdd", stop), kRelationAtMost));
    return range;
}

}  // namespace halvex
