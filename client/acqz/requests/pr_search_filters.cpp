#include "client/acqz/requests/pr_search_filters.h"

#include "client/acqz/shared/acq_kw_search.h"
#include "client/protocol/query.h"

namespace halvex {

namespace {

constexpr int kRelationAtLeast = 4;
constexpr int kRelationAtMost = 2;

std::unique_ptr<TXarQueryNode> FilterLeaf(int use, const std::string& term, int relation = 0)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// The values joined by OR in list order; nullptr when none is left.
std::unique_ptr<TXarQueryNode> AnyOf(int use, const std::vector<int32_t>& values)
{
    std::unique_ptr<TXarQueryNode> any;
    for (const int32_t value : values) {
        if (value == -1) continue;
        auto leaf = FilterLeaf(use, std::to_string(value));
        any = any ? TXarBooleanQueryNode::Create(std::move(any), nullptr, kOperatorOr, std::move(leaf)) : std::move(leaf);
    }
    return any;
}

}  // namespace

TPRSearchFiltersManager::TPRSearchFiltersManager() : keywords_(TAcqKWSearchEntryFactory::CreateList()) {}

void TPRSearchFiltersManager::Reset()
{
    for (bool& flag : flags_) flag = false;
    for (auto& values : values_) values.clear();
    startDate_ = endDate_ = 0;
    quantity_.clear();
    quantityRelation_ = -1;
    keywords_->Clear();
}

void TPRSearchFiltersManager::SetQuantity(const std::string& text, int relation)
{
    quantity_ = text;
    quantityRelation_ = relation;
}

void TPRSearchFiltersManager::AddKeywordEntry(int use, const std::string& term, int op)
{
    keywords_->Add(TAcqKWSearchEntryFactory::CreateEntry(use, term, op));
}

void TPRSearchFiltersManager::AddFilterNodes(TXarQuery& query) const
{
    auto add = [&query](std::unique_ptr<TXarQueryNode> node) {
        if (node) query.AddNode(kOperatorAnd, std::move(node));
    };
    if (flags_[pfAccount]) add(AnyOf(kPRUseAccount, values_[pfAccount]));
    if (flags_[pfNonRequestRecords]) add(FilterLeaf(kPRUseNonRequestRecords, "1"));
    const std::pair<TFilter, int> lists[] = {
        {pfLocation, kPRUseLocation}, {pfVendor, kPRUseVendor},   {pfStatus, kPRUseStatus},
        {pfCategory, kPRUseCategory}, {pfMaterial, kPRUseMaterial}, {pfStaffRequestor, kPRUseStaffRequestor},
        {pfGroup, kPRUseGroup},       {pfSource, kPRUseSource},   {pfSuggestionStatus, kPRUseSuggestionStatus},
    };
    for (const auto& [filter, use] : lists)
        if (flags_[filter]) add(AnyOf(use, values_[filter]));
    std::unique_ptr<TXarQueryNode> dates;
    if (startDate_ > 0) dates = FilterLeaf(kPRUseDate, FormatDateTime("yyyymmdd", startDate_), kRelationAtLeast);
    if (endDate_ > 0) {
        auto end = FilterLeaf(kPRUseDate, FormatDateTime("yyyymmdd", endDate_), kRelationAtMost);
        dates = dates ? TXarBooleanQueryNode::Create(std::move(dates), nullptr, kOperatorAnd, std::move(end))
                      : std::move(end);
    }
    add(std::move(dates));
    // The relation list starts on "=" (index 2): no choice sends "=", not 0.
    if (flags_[pfQuantity]) add(FilterLeaf(kPRUseQuantity, quantity_, (quantityRelation_ < 0 ? 2 : quantityRelation_) + 1));
}

void TPRSearchFiltersManager::AddKeywordNodes(TXarQuery& query) const
{
    TAcqKWSearchManager().BuildQuery(query, keywords_);
}

bool TPRSearchFiltersManager::HasFilters() const
{
    for (const bool flag : flags_)
        if (flag) return true;
    return startDate_ > 0 || endDate_ > 0 || keywords_->Count() > 0;
}

bool TPRSearchFiltersManager::HasOnlyNonPRFilter() const { return flags_[pfNonRequestRecords] && keywords_->Count() == 0; }

}  // namespace halvex
