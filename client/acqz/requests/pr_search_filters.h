#pragma once
// The criteria of a purchase-request search, kept by the search window and
// the list it fills (a Refresh there searches with the latest ones), and
// turned into query nodes: each filter that is on gives one node, its values
// joined by OR, and the filters are joined by AND.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TXarQuery;

// The use attributes of the request searches.
inline constexpr int kPRUseAccount = 5064;
inline constexpr int kPRUseNonRequestRecords = 5074;
inline constexpr int kPRUseLocation = 8999;
inline constexpr int kPRUseVendor = 5057;
inline constexpr int kPRUseStatus = 5065;
inline constexpr int kPRUseCategory = 5067;
inline constexpr int kPRUseMaterial = 5068;
inline constexpr int kPRUseStaffRequestor = 5069;
inline constexpr int kPRUseGroup = 5070;
inline constexpr int kPRUseSource = 5072;
inline constexpr int kPRUseSuggestionStatus = 5087;
inline constexpr int kPRUseDate = 5066;
inline constexpr int kPRUseQuantity = 5073;
inline constexpr int kPRUseRequestId = 5222;

class TPRSearchFiltersManager {
public:
    TPRSearchFiltersManager();

    enum TFilter { pfLocation, pfVendor, pfStatus, pfCategory, pfMaterial, pfStaffRequestor, pfGroup, pfSource,
                   pfSuggestionStatus, pfAccount, pfNonRequestRecords, pfQuantity, pfCount };

    void Reset();
    bool GetFlag(TFilter filter) const { return flags_[filter]; }
    void SetFlag(TFilter filter, bool on) { flags_[filter] = on; }
    // The values of a list filter (ids, codes, numbers; -1 is left out).
    void SetValues(TFilter filter, std::vector<int32_t> values) { values_[filter] = std::move(values); }
    const std::vector<int32_t>& GetValues(TFilter filter) const { return values_[filter]; }
    void SetAccountId(int32_t id) { values_[pfAccount] = {id}; }
    TDateTime GetStartDate() const { return startDate_; }
    TDateTime GetEndDate() const { return endDate_; }
    void SetStartDate(TDateTime date) { startDate_ = date; }
    void SetEndDate(TDateTime date) { endDate_ = date; }
    // The relation index of the list "<", "<=", "=", ">=", ">", "<>".
    void SetQuantity(const std::string& text, int relation);

    // A keyword row of that search type (use attribute); op as the
    // acquisitions keyword entries take it (-1 for the first row).
    void AddKeywordEntry(int use, const std::string& term, int op);
    // The rows as IAcqKWSearchEntry items.
    const IListPtr& GetKeywordEntries() const { return keywords_; }

    // Joins the filters' nodes to the query with AND, in their fixed order.
    void AddFilterNodes(TXarQuery& query) const;
    // The keyword rows: each joined to the query by its operator (the first by AND).
    void AddKeywordNodes(TXarQuery& query) const;
    bool HasFilters() const;
    // The non-request records' box alone: no keyword to find them by.
    bool HasOnlyNonPRFilter() const;

private:
    bool flags_[pfCount] = {};
    std::vector<int32_t> values_[pfCount];
    TDateTime startDate_ = 0;
    TDateTime endDate_ = 0;
    std::string quantity_;
    int quantityRelation_ = -1;
    IListPtr keywords_;
};
using TPRSearchFiltersPtr = std::shared_ptr<TPRSearchFiltersManager>;

}  // namespace halvex
