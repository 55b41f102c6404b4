#pragma once
// The user's search filters of one connection: locations, formats,
// languages, natures of contents, places of publication, collection groups,
// subject-heading languages, circular statuses, item classes, years, dates
// and the fonds, no-orders and no-circulars switches, and the query nodes
// they add to a search. Each multi-valued filter is a list of selections
// indexed by the entry's position in the list the user chose from; its node
// is the OR of the selected entries' leaves:
//
//   filter                    term of entry i                     use
//   location                  location id                         8999
//   collection group          group id                            1037
//   subject-heading language  language id                         12157
//   circular status           status code                         12155
//   item class                item class id                       1038
//   language                  cell 1 of row i of parameter 8120   54
//   nature of contents        cell 0 of row i of parameter 8201   1034
//   place of publication      cell 0 of row i of parameter 8130   59
//   format                    field i of the format record (parameter 8000): per subfield
//                             a/b/c/d (1001/1021/8100/1031) the OR of its codes, "*" none,
//                             the subfields ANDed
//
// Years (publication 31, context 8777): from alone "=", from and through
// ">=" AND "<="; dates "yyyymmddhhnn" the same way (12165 created, 12166
// modified, 12169 publisher prefix created). Flags: a leaf "1" (12156 no
// orders, 12154 no circulars, 12134 fonds).

#include <cstdint>
#include <memory>
#include <vector>

#include "client/parameters/coded_names.h"
#include "client/protocol/connection/search_filter.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConfigurationParameter;
class TMARCRec;

class TSearchFilters : public TAbstractSearchFilter {
public:
    TSearchFilters();
    ~TSearchFilters() override;

    int SetLocationSelected(int index, bool selected) override;
    int SetLocationId(int index, int32_t id) override;
    int SetFormatSelected(int index, bool selected) override;
    int SetLanguageSelected(int index, bool selected) override;
    int SetNatureSelected(int index, bool selected) override;
    int SetPlaceSelected(int index, bool selected) override;
    int SetCollectionGroupSelected(int index, bool selected) override;
    int SetCollectionGroupId(int index, int32_t id) override;
    int SetHeadingLanguageSelected(int index, bool selected) override;
    int SetHeadingLanguageId(int index, int32_t id) override;
    int SetCircularStatusSelected(int index, bool selected) override;
    int SetCircularStatusCode(int index, int32_t code) override;
    int SetItemClassSelected(int index, bool selected) override;
    int SetItemClassId(int index, int32_t id) override;
    // Reads the parameters 8000, 8120, 8201 and 8130 not read yet, then makes
    // the format record; nothing without a connection.
    void LoadParameters() override;
    bool IsLocationSelected(int index) const override;
    int32_t GetLocationId(int index) const override;
    bool IsFormatSelected(int index) const override;
    bool IsLanguageSelected(int index) const override;
    bool IsNatureSelected(int index) const override;
    bool IsPlaceSelected(int index) const override;
    bool IsCollectionGroupSelected(int index) const override;
    int32_t GetCollectionGroupId(int index) const override;
    bool IsHeadingLanguageSelected(int index) const override;
    int32_t GetHeadingLanguageId(int index) const override;
    bool IsCircularStatusSelected(int index) const override;
    int32_t GetCircularStatusCode(int index) const override;
    bool IsItemClassSelected(int index) const override;
    int32_t GetItemClassId(int index) const override;
    std::unique_ptr<TXarQueryNode> BuildFormatNode(int formatField) override;
    bool HasBibliographicFilters() const override;
    bool HasLocationFilter() const override;
    int GetLocationCount() const override;
    std::unique_ptr<TXarQueryNode> BuildLocationNode() const override;
    bool HasCollectionGroupFilter() const override;
    int GetCollectionGroupCount() const override;
    std::unique_ptr<TXarQueryNode> BuildCollectionGroupNode() const override;
    bool HasHeadingLanguageFilter() const override;
    int GetHeadingLanguageCount() const override;
    std::unique_ptr<TXarQueryNode> BuildHeadingLanguageNode() const override;
    bool HasCircularStatusFilter() const override;
    int GetCircularStatusCount() const override;
    std::unique_ptr<TXarQueryNode> BuildCircularStatusNode() const override;
    void ApplyCircularStatusFilter(TXarQuery& query) override;
    void ApplyNoOrdersFilter(TXarQuery& query) override;
    void ApplyNoCircularsFilter(TXarQuery& query) override;
    bool HasItemClassFilter() const override;
    int GetItemClassCount() const override;
    std::unique_ptr<TXarQueryNode> BuildItemClassNode() const override;
    void ApplyItemClassFilter(TXarQuery& query) override;
    void ApplyBibliographicFilters(TXarQuery& query) override;
    void ApplyLocationFilter(TXarQuery& query) override;
    void SetConnection(TConnection* connection) override;
    bool SetFondsFilter(bool on) override;
    void ApplyFondsFilter(TXarQuery& query) override;
    void ApplyCollectionGroupFilter(TXarQuery& query) override;
    void ApplyHeadingLanguageFilter(TXarQuery& query) override;
    void ApplyHeadingFilters(TXarQuery& query, int useAttribute) override;

    // The format record of parameter 8000 once loaded; nullptr before.
    TMARCRec* GetFormatRecord() const { return formatRecord_.get(); }

private:
    struct TSelection {
        std::vector<bool> Selected;
        std::vector<int32_t> Values;
        int Set(int index, bool selected);
        int SetValue(int index, int32_t value);
        bool IsSelected(int index) const;
        int32_t Value(int index) const;
        bool Any() const;
        int Count() const { return static_cast<int>(Selected.size()); }
    };

    std::unique_ptr<TXarQueryNode> BuildIdNode(const TSelection& selection, int use) const;
    std::unique_ptr<TXarQueryNode> BuildParameterNode(const TSelection& selection,
                                                      const TConfigurationParameter* parameter, int column,
                                                      int use) const;
    std::unique_ptr<TXarQueryNode> BuildFormatsNode();

    TSelection locations_, formats_, languages_, natures_, places_, collectionGroups_, headingLanguages_,
        circularStatuses_, itemClasses_;
    std::unique_ptr<TConfigurationParameter> formatParameter_, languageParameter_, natureParameter_,
        placeParameter_;
    TPartialPtr<TMARCRec> formatRecord_;
};

// Installs the factory that gives every new connection a TSearchFilters.
void InstallSearchFilters();

// The collection groups of general parameter 26: (cell 1, cell 0).
class TCollectionCodeGroupsLoader {
public:
    static void Load(TCodedNames& strings);
};

// The subject-heading languages of general parameter 8202: ("cell 2 (cell
// 1)", cell 0).
class TMLSHLanguages {
public:
    static void Load(TCodedNames& strings);
};

}  // namespace halvex
