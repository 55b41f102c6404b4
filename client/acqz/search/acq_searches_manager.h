/*
 * Holds what the user has chosen for an acquisitions search until it is turned into a query.
 * Setters write into values_ by row number, and flags_ separately records which filters are
 * switched on. A search fills these, adds keyword terms, calls BuildKeywordQuery and then
 * BuildFilterQuery on the same query, and last asks for the description. Clear makes the object
 * ready for the next search.
 */
#pragma once
// The acquisitions search's state and the query it makes: the keyword rows
// (left-deep, the first five) with every filter that takes part put in
// front by AND, AND(fN, ... AND(f1, keywords)), in the filters' fixed
// order; lists are OR chains, amounts carry a relation, date ranges are
// "yyyymmdd" from (relation 4) and to (relation 2).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_searches_interface.h"
#include "utilities/message_lookup.h"
#include "utilities/typed_list.h"

namespace halvex {

// The captions and connectives of the description (section "AcqSearchStrings").
const TMessageTable& AcqSearchStringsMessages();

// Flag and value are independent: except for the dates, a stored value reaches the query only when
// its flag is set too, and a value may be stored before or after its flag.
class TAcqSearchFiltersManager : public IAcqSearchesManager {
public:
    TAcqSearchFiltersManager();

    void Clear() override;
    // Also rebuilds the description, so run it after the last setter and before DescribeQuery or
    // DescribeText.
    void BuildFilterQuery(TXarQuery& query) override;
    void AddKeywordTerm(int32_t useAttribute, const std::string& term, int conjunction) override;
    void BuildKeywordQuery(TXarQuery& query) override;
    void DescribeQuery(TAPISearch& search) override;
    // The enumerator is used directly as an index, so it must lie below TAcqSearchFlag::Count;
    // std::array does not check it.
    bool GetFlag(TAcqSearchFlag flag) const override { return flags_[static_cast<size_t>(flag)]; }
    void SetFlag(TAcqSearchFlag flag, bool value) override { flags_[static_cast<size_t>(flag)] = value; }

    // The number in each of these setters is the filter's Row in the table of the .cpp file. A
    // wrong number would store the choice under another filter without any error. Each call
    // replaces the filter's earlier list.
    void SetOrderTypes(const std::vector<std::string>& codes) override { SetTexts(5, codes); }
    void SetPOCurrencies(const std::vector<std::string>& codes) override { SetTexts(6, codes); }
    void SetPaymentTypes(const std::vector<std::string>& codes) override { SetTexts(7, codes); }
    void SetPOFiscalYears(const std::vector<int32_t>& ids) override { SetIds(8, ids); }
    void SetSubjectCodes(const std::vector<int32_t>& ids) override { SetIds(9, ids); }
    void SetOrderStates(const std::vector<int32_t>& states) override { SetIds(10, states); }
    void SetOrderStatuses(const std::vector<int32_t>& ids) override { SetIds(11, ids); }
    void SetShipToLocations(const std::vector<int32_t>& ids) override { SetIds(12, ids); }
    void SetMaterialTypes(const std::vector<int32_t>& types) override { SetIds(13, types); }
    void SetCollectionCodes(const std::vector<int32_t>& codes) override { SetIds(14, codes); }
    void SetOrderPrefixes(const std::vector<int32_t>& ids) override { SetIds(15, ids); }
    // Text is kept as typed, blanks included, and goes into the query in that form.
    void SetLineNumber(const std::string& text) override { values_[1].Text = text; }
    void SetEnumerationChronology(const std::string& text) override { values_[2].Text = text; }
    void SetFrequency(const std::string& text) override { values_[3].Text = text; }
    // comparison is the index 0 to 4 of "<", "<=", "=", ">=", ">"; other values are read as "=".
    void SetPOPrice(const std::string& text, int comparison) override { SetAmount(16, text, comparison); }
    void SetPOQuantity(const std::string& text, int comparison) override { SetAmount(17, text, comparison); }
    // Either end may be set alone. Zero takes that end out of the range again.
    void SetLastModifiedFrom(TDateTime date) override { values_[18].From = date; }
    void SetLastModifiedTo(TDateTime date) override { values_[18].To = date; }
    void SetDueDateFrom(TDateTime date) override { values_[19].From = date; }
    void SetDueDateTo(TDateTime date) override { values_[19].To = date; }
    void SetOrderDateFrom(TDateTime date) override { values_[20].From = date; }
    void SetOrderDateTo(TDateTime date) override { values_[20].To = date; }
    void SetSubscriptionDateFrom(TDateTime date) override { values_[21].From = date; }
    void SetSubscriptionDateTo(TDateTime date) override { values_[21].To = date; }
    void SetCancellationDateFrom(TDateTime date) override { values_[22].From = date; }
    void SetCancellationDateTo(TDateTime date) override { values_[22].To = date; }
    void SetAccountFiscalYears(const std::vector<int32_t>& ids) override { SetIds(23, ids); }
    void SetFundCode(const std::string& text) override { values_[4].Text = text; }
    void SetPRGroups(const std::vector<TAcqSearchNamedId>& groups) override { SetNamed(24, groups); }
    void SetPRStatuses(const std::vector<TAcqSearchNamedId>& statuses) override { SetNamed(25, statuses); }
    void SetPRCategories(const std::vector<int32_t>& codes) override { SetIds(26, codes); }
    void SetConditionCodes(const std::vector<int32_t>& ids) override { SetIds(27, ids); }
    void SetReceiptStatuses(const std::vector<int32_t>& ids) override { SetIds(28, ids); }
    void SetReceiptQuantity(const std::string& text, int comparison) override { SetAmount(29, text, comparison); }
    void SetInvoiceStates(const std::vector<int32_t>& states) override { SetIds(30, states); }
    void SetInvoiceStatuses(const std::vector<int32_t>& ids) override { SetIds(31, ids); }
    void SetInvoiceCurrencies(const std::vector<std::string>& codes) override { SetTexts(32, codes); }
    void SetInvoicePrice(const std::string& text, int comparison) override { SetAmount(33, text, comparison); }
    void SetInvoiceQuantity(const std::string& text, int comparison) override { SetAmount(34, text, comparison); }
    void SetInvoiceCreateFrom(TDateTime date) override { values_[35].From = date; }
    void SetInvoiceCreateTo(TDateTime date) override { values_[35].To = date; }
    void SetInvoiceFromVendorFrom(TDateTime date) override { values_[36].From = date; }
    void SetInvoiceFromVendorTo(TDateTime date) override { values_[36].To = date; }
    void SetInvoiceApprovalFrom(TDateTime date) override { values_[37].From = date; }
    void SetInvoiceApprovalTo(TDateTime date) override { values_[37].To = date; }

    bool HasSearchCriteria() const override;
    // The connection is borrowed and must stay valid while filters are built. Without one, filters
    // that need a lookup are described by their raw values.
    void SetConnection(TConnection* connection) override { connection_ = connection; }

    // The keyword description, then the filter description joined by "and".
    std::string DescribeText() const;
    // The description the last BuildFilterQuery made.
    const std::string& GetFilterDescription() const { return filterDescription_; }
    // Clear puts a new list here, so fetch it again after clearing.
    const IListPtr& GetKeywordEntries() const { return keywords_; }

    // A filter's values, by its row of the filter table (1-37).
    struct TFilterValues {
        // Tells a list that was given, even an empty one, from one never set; the build skips the
        // latter.
        bool ListSet = false;
        std::vector<std::string> Texts;       // text lists and the integer lists as decimal texts
        std::vector<TAcqSearchNamedId> Named;  // groups and statuses
        // Serves the plain text filters and the amounts alike, since a row has only one kind.
        std::string Text;
        int Comparison = -1;
        // Zero means no date; the build takes an end of the range only when it is above zero.
        TDateTime From = 0;
        TDateTime To = 0;
    };

private:
    void SetTexts(int row, const std::vector<std::string>& codes);
    void SetIds(int row, const std::vector<int32_t>& ids);
    void SetNamed(int row, const std::vector<TAcqSearchNamedId>& entries);
    void SetAmount(int row, const std::string& text, int comparison);
    std::string NameOf(int row, const std::string& value);

    std::array<bool, static_cast<size_t>(TAcqSearchFlag::Count)> flags_{};
    // One more than the 37 table rows, so that a row number can be the index without subtracting
    // 1. Entry 0 is not used by the table or the setters.
    std::array<TFilterValues, 38> values_;
    IListPtr keywords_;
    TConnection* connection_ = nullptr;
    // Stays as the last build left it when a setter is called; Clear empties it.
    std::string filterDescription_;
    struct TNameCache;
    // The type is complete only in the .cpp file. shared_ptr allows that where the class is
    // destroyed, while unique_ptr would need the full definition there.
    std::shared_ptr<TNameCache> names_;
};

}  // namespace halvex
