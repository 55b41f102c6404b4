#pragma once
// The item units search: the items of one title whose first enumeration
// and first chronology values lie in the ranges typed, searched in the
// server's units database over the caller's connection, each found item
// one row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/item_search_record.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

inline constexpr const char* kItemUnitsSearchDatabase = "DEFAULT-UNITS_SEARCH";

// One condition of the query: the term under a use attribute, with a
// relation attribute unless 0.
struct TItemUnitsQueryLeaf {
    std::string Term;
    int Use = 0;
    int Relation = 0;
    bool operator==(const TItemUnitsQueryLeaf&) const = default;
};
// The conditions ANDed, in order: the record id (12101), the minimum
// enumeration (12150, relation 4 with a maximum, 3 alone), the maximum (2),
// the same for the chronology (12151).
std::vector<TItemUnitsQueryLeaf> ItemUnitsQueryLeaves(const std::string& recordId, const std::string& minEnumeration,
                                                      const std::string& maxEnumeration,
                                                      const std::string& minChronology,
                                                      const std::string& maxChronology);

class IItemSearchManager : public virtual IInterface {
public:
    virtual bool Search(const std::string& recordId, const std::string& minEnumeration,
                        const std::string& maxEnumeration, const std::string& minChronology,
                        const std::string& maxChronology) = 0;
    virtual int GetDiagnosticCount() = 0;
    virtual void GetResults(std::vector<IItemUnitsSearchRecordPtr>& results) = 0;
};

class TItemSearchManager : public TObject, public IItemSearchManager {
public:
    explicit TItemSearchManager(ISearchConnectionPtr connection);

    // True when the search made at least one row. Nothing found: the
    // diagnostics, if any, go to a new "Messages" window, one line each.
    bool Search(const std::string& recordId, const std::string& minEnumeration, const std::string& maxEnumeration,
                const std::string& minChronology, const std::string& maxChronology) override;
    int GetDiagnosticCount() override { return diagnosticCount_; }
    void GetResults(std::vector<IItemUnitsSearchRecordPtr>& results) override { results = results_; }

private:
    ISearchConnectionPtr connection_;
    std::vector<IItemUnitsSearchRecordPtr> results_;
    int diagnosticCount_ = 0;
};

}  // namespace halvex
