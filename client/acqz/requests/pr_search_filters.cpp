/*
 * Holds search criteria as on/off flags with separate values and turns them into query nodes. A
 * filter's values count only while its flag is on; the dates have no flag and are judged by their
 * value. Keyword rows are kept in a list and joined to the query by a call of their own.
 */
#include "client/acqz/requests/pr_search_filters.h"

#include "client/acqz/shared/acq_kw_search.h"
#include "client/acqz/shared/acq_search_terms.h"
#include "client/protocol/query.h"

namespace halvex {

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
    // A null node is dropped, so a filter that yields nothing adds no condition.
    auto add = [&query](std::unique_ptr<TXarQueryNode> node) {
        if (node) query.AddNode(kOperatorAnd, std::move(node));
    };
    if (flags_[pfAccount]) add(AcqAnyOf(kPRUseAccount, values_[pfAccount]));
    if (flags_[pfNonRequestRecords]) add(AcqTermLeaf(kPRUseNonRequestRecords, "1"));
    const std::pair<TFilter, int> lists[] = {
        {pfLocation, kPRUseLocation}, {pfVendor, kPRUseVendor},   {pfStatus, kPRUseStatus},
        {pfCategory, kPRUseCategory}, {pfMaterial, kPRUseMaterial}, {pfStaffRequestor, kPRUseStaffRequestor},
        {pfGroup, kPRUseGroup},       {pfSource, kPRUseSource},   {pfSuggestionStatus, kPRUseSuggestionStatus},
    };
    for (const auto& [filter, use] : lists)
        if (flags_[filter]) add(AcqAnyOf(use, values_[filter]));
    add(AcqDayRange(kPRUseDate, startDate_, endDate_));
    // The relation list starts on "=" (index 2): no choice sends "=", not 0.
    if (flags_[pfQuantity]) add(AcqTermLeaf(kPRUseQuantity, quantity_, (quantityRelation_ < 0 ? 2 : quantityRelation_) + 1));
}

void TPRSearchFiltersManager::AddKeywordNodes(TXarQuery& query) const
{
    TAcqKWSearchManager().BuildQuery(query, keywords_);
}

bool TPRSearchFiltersManager::HasFilters() const
{
    // Goes by the flags, so values stored for a filter that is off don't count. A date of 0 means
    // none was given.
    for (const bool flag : flags_)
        if (flag) return true;
    return startDate_ > 0 || endDate_ > 0 || keywords_->Count() > 0;
}

bool TPRSearchFiltersManager::HasOnlyNonPRFilter() const { return flags_[pfNonRequestRecords] && keywords_->Count() == 0; }

}  // namespace halvex
