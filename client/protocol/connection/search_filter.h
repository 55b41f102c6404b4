#pragma once
// The connection's search filters as the connection layer knows them: the
// operations the OPAC's filter set implements (in this order) and the plain
// fields the filter dialogs and the search starts read and write directly.
// The connection owns one, made by the factory the OPAC installs at program
// start; without a factory a connection has none.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TXarQuery;
class TXarQueryNode;

// A date range of the filters: used or not; a date of 0 is not set.
struct TSearchFilterDateRange {
    bool Use = false;
    TDateTime From = 0;
    TDateTime To = 0;
};

class TAbstractSearchFilter : public TObject {
public:
    ~TAbstractSearchFilter() override = default;

    // Setters grow their list to Index + 1 and return Index; getters beyond
    // the end answer false or 0.
    virtual int SetLocationSelected(int index, bool selected) = 0;
    virtual int SetLocationId(int index, int32_t id) = 0;
    virtual int SetFormatSelected(int index, bool selected) = 0;
    virtual int SetLanguageSelected(int index, bool selected) = 0;
    virtual int SetNatureSelected(int index, bool selected) = 0;
    virtual int SetPlaceSelected(int index, bool selected) = 0;
    virtual int SetCollectionGroupSelected(int index, bool selected) = 0;
    virtual int SetCollectionGroupId(int index, int32_t id) = 0;
    virtual int SetHeadingLanguageSelected(int index, bool selected) = 0;
    virtual int SetHeadingLanguageId(int index, int32_t id) = 0;
    virtual int SetCircularStatusSelected(int index, bool selected) = 0;
    virtual int SetCircularStatusCode(int index, int32_t code) = 0;
    virtual int SetItemClassSelected(int index, bool selected) = 0;
    virtual int SetItemClassId(int index, int32_t id) = 0;
    virtual void LoadParameters() = 0;
    virtual bool IsLocationSelected(int index) const = 0;
    virtual int32_t GetLocationId(int index) const = 0;
    virtual bool IsFormatSelected(int index) const = 0;
    virtual bool IsLanguageSelected(int index) const = 0;
    virtual bool IsNatureSelected(int index) const = 0;
    virtual bool IsPlaceSelected(int index) const = 0;
    virtual bool IsCollectionGroupSelected(int index) const = 0;
    virtual int32_t GetCollectionGroupId(int index) const = 0;
    virtual bool IsHeadingLanguageSelected(int index) const = 0;
    virtual int32_t GetHeadingLanguageId(int index) const = 0;
    virtual bool IsCircularStatusSelected(int index) const = 0;
    virtual int32_t GetCircularStatusCode(int index) const = 0;
    virtual bool IsItemClassSelected(int index) const = 0;
    virtual int32_t GetItemClassId(int index) const = 0;
    // The node of one field of the format record (subfields a-d); nullptr
    // when it restricts nothing.
    virtual std::unique_ptr<TXarQueryNode> BuildFormatNode(int formatField) = 0;
    virtual bool HasBibliographicFilters() const = 0;
    virtual bool HasLocationFilter() const = 0;
    virtual int GetLocationCount() const = 0;
    virtual std::unique_ptr<TXarQueryNode> BuildLocationNode() const = 0;
    virtual bool HasCollectionGroupFilter() const = 0;
    virtual int GetCollectionGroupCount() const = 0;
    virtual std::unique_ptr<TXarQueryNode> BuildCollectionGroupNode() const = 0;
    virtual bool HasHeadingLanguageFilter() const = 0;
    virtual int GetHeadingLanguageCount() const = 0;
    virtual std::unique_ptr<TXarQueryNode> BuildHeadingLanguageNode() const = 0;
    virtual bool HasCircularStatusFilter() const = 0;
    virtual int GetCircularStatusCount() const = 0;
    virtual std::unique_ptr<TXarQueryNode> BuildCircularStatusNode() const = 0;
    virtual void ApplyCircularStatusFilter(TXarQuery& query) = 0;
    virtual void ApplyNoOrdersFilter(TXarQuery& query) = 0;
    virtual void ApplyNoCircularsFilter(TXarQuery& query) = 0;
    virtual bool HasItemClassFilter() const = 0;
    virtual int GetItemClassCount() const = 0;
    virtual std::unique_ptr<TXarQueryNode> BuildItemClassNode() const = 0;
    virtual void ApplyItemClassFilter(TXarQuery& query) = 0;
    virtual void ApplyBibliographicFilters(TXarQuery& query) = 0;
    virtual void ApplyLocationFilter(TXarQuery& query) = 0;
    virtual void SetConnection(TConnection* connection) = 0;
    virtual bool SetFondsFilter(bool on) = 0;
    virtual void ApplyFondsFilter(TXarQuery& query) = 0;
    virtual void ApplyCollectionGroupFilter(TXarQuery& query) = 0;
    virtual void ApplyHeadingLanguageFilter(TXarQuery& query) = 0;
    virtual void ApplyHeadingFilters(TXarQuery& query, int useAttribute) = 0;

    // True adds the filter with AND, false with AND NOT.
    bool IncludeFormat = true;
    bool IncludeLanguage = true;
    bool IncludeNature = true;
    bool IncludePlace = true;
    // The user's last answer to "use the filters?".
    bool UseFilters = false;
    // Up to four characters; empty or blank is not set.
    std::string PublicationYearFrom, PublicationYearThrough;
    std::string ContextYearFrom, ContextYearThrough;
    TSearchFilterDateRange BibCreateDate, BibModifyDate, HeadingCreateDate, HeadingModifyDate,
        PublisherPrefixCreateDate;
    bool FondsFilterAnswered = false;
    bool FondsFilterOn = false;
    bool NoOrders = false;
    bool NoCirculars = false;

protected:
    TConnection* connection_ = nullptr;  // not owned
};

using TSearchFilterFactory = std::function<std::unique_ptr<TAbstractSearchFilter>()>;
// The factory every new connection makes its filters with; nullptr: none.
void SetSearchFilterFactory(TSearchFilterFactory factory);
std::unique_ptr<TAbstractSearchFilter> CreateSearchFilter();

}  // namespace halvex
