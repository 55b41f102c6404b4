#pragma once
// Finding binding lists ("DEFAULT-QEL_BINDING_LIST"): the filters a window
// sets (binders, statuses, scopes, a creation-date range, list type, fiscal
// year, list id) become one type-1 query of the lists' own uses, ANDed in a
// fixed order, each id list a left-deep OR chain without its -1 entries.
// The search runs on the caller's connection (the current one when none)
// and keeps the lists found until the next search or the manager's end,
// unless a caller takes one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_search_terms.h"
#include "utilities/date_time.h"
#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TAPISearch;
class TXarQuery;
class TXarQueryNode;

inline constexpr const char* kBindingListDatabase = "DEFAULT-QEL_BINDING_LIST";
inline constexpr const char* kBindingListResultSet = "Binding_List_search";
inline constexpr int kUseBindingListId = 13000;
inline constexpr int kUseBindingFiscalYear = 13001;
inline constexpr int kUseBindingListType = 13002;
inline constexpr int kUseBindingListStatus = 13003;
inline constexpr int kUseBindingBinder = 13004;
inline constexpr int kUseBindingCreateDate = 13005;
inline constexpr int kUseBindingScope = 13008;

using TBindingListResults = std::vector<TPartialPtr<TQelBindingListRecord>>;

class IBindingListFilterManager : public virtual IInterface {
public:
    virtual void Clear() = 0;
    virtual void BuildQuery(TXarQuery& query) = 0;
    virtual bool GetUseBinders() const = 0;
    virtual bool GetUseStatuses() const = 0;
    virtual bool GetUseScopes() const = 0;
    virtual bool GetUseCreateDate() const = 0;
    virtual void SetUseBinders(bool on) = 0;
    virtual void SetUseStatuses(bool on) = 0;
    virtual void SetUseScopes(bool on) = 0;
    virtual void SetSortListId(bool on) = 0;
    virtual void SetUseCreateDate(bool on) = 0;
    virtual void SetCreateStartDate(TDateTime date) = 0;
    virtual void SetCreateStopDate(TDateTime date) = 0;
    virtual void SetBinders(const TIntegerList& ids) = 0;
    virtual void SetStatuses(const TIntegerList& codes) = 0;
    virtual void SetScopes(const TIntegerList& codes) = 0;
    virtual void SetListType(int32_t type) = 0;
    virtual void SetFiscalYear(const std::string& text) = 0;
    virtual void SetListId(const std::string& text) = 0;
    virtual bool HasFilters() const = 0;
    // True when lists came back; the first diagnostic, or "no hits", goes to
    // a Messages window.
    virtual bool Search() = 0;
    virtual const TBindingListResults& GetResults() const = 0;
    // Exact, letter case included; nullptr when none.
    virtual TQelBindingListRecord* FindByListId(const std::string& listId) const = 0;
    // The list leaves the results; the caller owns it.
    virtual TPartialPtr<TQelBindingListRecord> TakeResult(TQelBindingListRecord* list) = 0;
};
using IBindingListFilterManagerPtr = std::shared_ptr<IBindingListFilterManager>;

class TBindingListFilterManager : public IBindingListFilterManager {
public:
    explicit TBindingListFilterManager(TConnection* connection = nullptr);

    // Switches off, lists empty, list type -1, texts empty; the dates stay.
    void Clear() override;
    void BuildQuery(TXarQuery& query) override;
    bool GetUseBinders() const override { return useBinders_; }
    bool GetUseStatuses() const override { return useStatuses_; }
    bool GetUseScopes() const override { return useScopes_; }
    bool GetUseCreateDate() const override { return useCreateDate_; }
    void SetUseBinders(bool on) override { useBinders_ = on; }
    void SetUseStatuses(bool on) override { useStatuses_ = on; }
    void SetUseScopes(bool on) override { useScopes_ = on; }
    void SetSortListId(bool on) override { sortListId_ = on; }
    void SetUseCreateDate(bool on) override { useCreateDate_ = on; }
    void SetCreateStartDate(TDateTime date) override { createStart_ = date; }
    void SetCreateStopDate(TDateTime date) override { createStop_ = date; }
    void SetBinders(const TIntegerList& ids) override;
    void SetStatuses(const TIntegerList& codes) override;
    void SetScopes(const TIntegerList& codes) override;
    void SetListType(int32_t type) override { listType_ = type; }
    void SetFiscalYear(const std::string& text) override { fiscalYear_ = text; }
    void SetListId(const std::string& text) override { listId_ = text; }
    bool HasFilters() const override;
    bool Search() override;
    const TBindingListResults& GetResults() const override { return results_; }
    TQelBindingListRecord* FindByListId(const std::string& listId) const override;
    TPartialPtr<TQelBindingListRecord> TakeResult(TQelBindingListRecord* list) override;

private:
    TConnection* connection_;
    bool useBinders_ = false;
    bool useStatuses_ = false;
    bool useScopes_ = false;
    bool useCreateDate_ = false;
    TDateTime createStart_ = 0;
    TDateTime createStop_ = 0;
    TIntegerList binders_;
    TIntegerList statuses_;
    TIntegerList scopes_;
    int32_t listType_ = -1;
    std::string fiscalYear_;
    std::string listId_;
    bool sortListId_ = false;
    TBindingListResults results_;
};

// An OR chain of a use over ids (-1 skipped), left-deep: nullptr when no id
// is left. Shared by the binding searches, beside the acquisitions' own
// query pieces (acq_search_terms.h).
std::unique_ptr<TXarQueryNode> BindingOrChain(int use, const TIntegerList& ids);
// The connection given, else the current one.
TConnection* BindingConnection(TConnection* connection);
// Element sets "B" in GRS-1, positions 1 to 10000, the set's own name.
void PrepareBindingSearch(TAPISearch& search, const char* resultSet);
void CopyBindingIds(TIntegerList& target, const TIntegerList& source);
// A new Messages window with the line.
void ShowBindingMessage(TConnection* connection, const std::string& text);

}  // namespace halvex
