#pragma once
// The acquisitions search's tests: a query tree as text, and an empty
// type-1 query to build on.

#include <memory>
#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/query.h"

namespace halvex::acq_search_test {

// "use:term" or "use/relation:term" leaves, "(l AND r)", "(l OR r)", "(l NOT r)".
inline std::string Render(const TXarQueryNode* node)
{
    if (!node) return "";
    if (const auto* join = dynamic_cast<const TXarBooleanQueryNode*>(node)) {
        const char* op = join->GetOperator() == kOperatorAnd  ? " AND "
                         : join->GetOperator() == kOperatorOr ? " OR "
                                                              : " NOT ";
        return "(" + Render(&join->GetLeft()) + op + Render(&join->GetRight()) + ")";
    }
    const auto& leaf = dynamic_cast<const TXarAttrTermQueryNode&>(*node).GetTerm();
    const TXarAttribute* use = leaf.GetAttributes().FindByType(1);
    const TXarAttribute* relation = leaf.GetAttributes().FindByType(2);
    std::string text = std::to_string(use ? use->GetNumericValue() : 0);
    if (relation) text += "/" + std::to_string(relation->GetNumericValue());
    return text + ":" + leaf.GetTerm().GetText();
}

class TQueryHolder {
public:
    TQueryHolder()
    {
        TBERValue rpn = TBERValue::Sequence(ber_tables::RPNQuery);
        rpn[0] = TBERValue::Text("1.2.840.10003.3.1", TTagKind::TTbPOID);
        data_ = TBERValue::Choice(1, std::move(rpn));
        query_ = std::make_unique<TXarQuery>(&data_);
    }
    TXarQuery& Query() { return *query_; }

private:
    TBERValue data_;
    std::unique_ptr<TXarQuery> query_;
};

}  // namespace halvex::acq_search_test
