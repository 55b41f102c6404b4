#pragma once
// The keyword rows of the acquisitions searches: the indexes a row may
// search (caption and use attribute, the captions read anew by each loader
// from the search-types messages "SearchAttributesAcqKW<use>"), the row
// itself (use attribute, term, and the operator that joins it to the rows
// before: 0 AND, 1 OR, 2 AND NOT), the query the rows make and their
// description. The query is left-deep: ((k1 op2 k2) op3 k3) ..., of the
// first five rows; the first row's operator is never used.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

class TXarQuery;
namespace ui {
class TStrings;
}

class IAcqKWSearchEntry : public virtual IInterface {
public:
    virtual int32_t GetUseAttribute() const = 0;
    virtual std::string GetTerm() const = 0;
    virtual uint8_t GetOperator() const = 0;
};
using IAcqKWSearchEntryPtr = std::shared_ptr<IAcqKWSearchEntry>;

class TAcqKWSearchEntry : public IAcqKWSearchEntry {
public:
    TAcqKWSearchEntry(int32_t use, std::string term, uint8_t op) : use_(use), term_(std::move(term)), op_(op) {}
    int32_t GetUseAttribute() const override { return use_; }
    std::string GetTerm() const override { return term_; }
    uint8_t GetOperator() const override { return op_; }

private:
    int32_t use_;
    std::string term_;
    uint8_t op_;
};

class TAcqKWSearchEntryFactory {
public:
    // conjunction: the item index of a row's conjunction box: 0 AND, 2 AND
    // NOT, anything else (1, the blank item 3, -1 for no choice) OR.
    static IAcqKWSearchEntryPtr CreateEntry(int32_t useAttribute, const std::string& term, int conjunction);
    // A new typed list of IAcqKWSearchEntry.
    static IListPtr CreateList();
};

class IAcqKWSearchManager : public virtual IInterface {
public:
    // The first five entries as leaves joined to the query (the first by
    // AND, so that an existing root stays on the left).
    virtual void BuildQuery(TXarQuery& query, const IListPtr& entries) = 0;
};

class TAcqKWSearchManager : public IAcqKWSearchManager {
public:
    void BuildQuery(TXarQuery& query, const IListPtr& entries) override;

private:
    IListPtr entries_;
};

class IAcqKWSearchLoader : public virtual IInterface {
public:
    // Clears target, then every index's caption with its use attribute as object.
    virtual void FillStrings(ui::TStrings& target) = 0;
    // "Caption: term", each later entry after " <operator word> "; an entry
    // of a use this loader does not list has an empty caption.
    virtual void DescribeEntries(const IListPtr& entries, std::string& text) = 0;
};
using IAcqKWSearchLoaderPtr = std::shared_ptr<IAcqKWSearchLoader>;

class TAcqKWSearchLoader : public IAcqKWSearchLoader {
public:
    // The 25 indexes of the acquisitions search window.
    static std::shared_ptr<TAcqKWSearchLoader> CreateAcquisitionsIndexes();
    // The 12 indexes of the purchase-request search window.
    static std::shared_ptr<TAcqKWSearchLoader> CreatePurchaseRequestIndexes();

    void FillStrings(ui::TStrings& target) override;
    void DescribeEntries(const IListPtr& entries, std::string& text) override;
    // The indexes in their fixed order: caption and use attribute.
    const std::vector<std::pair<std::string, int32_t>>& GetIndexes() const { return indexes_; }

    // The caption of the use attribute in the search-types messages.
    static std::string CaptionOf(int32_t useAttribute);

private:
    explicit TAcqKWSearchLoader(const std::vector<int32_t>& uses);

    std::vector<std::pair<std::string, int32_t>> indexes_;
};

}  // namespace halvex
