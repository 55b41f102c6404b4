/*
 * Turns the choices of a search form into conditions on a query tree. Setters record which entries
 * are selected and which ids belong to them; the Build methods turn one selection into a subtree,
 * and the Apply methods attach it to the caller's query. Alternatives within one selection are
 * joined with OR, while separate filters are attached with AND, or with AND NOT where a filter is
 * set to exclude. A null subtree stands for "no restriction" throughout and leaves the query as it
 * was. Format, language, nature and place terms come from server parameters, so a connection has
 * to be set before the bibliographic filters are applied.
 */
#include "client/opac/search/search_filters.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/date_formatter.h"

namespace halvex {

namespace {

constexpr const char* kMarc21Syntax = "1.2.840.10003.5.10";

// Sent as attribute type 1 of a leaf. The create and modify date values serve both bibliographic
// and heading searches; which records they apply to depends on the query they are added to.
enum : int {
    kUseLanguage = 54,
    kUsePlace = 59,
    kUsePublicationYear = 31,
    kUseFormatA = 1001,
    kUseFormatB = 1021,
    kUseFormatC = 8100,
    kUseFormatD = 1031,
    kUseNature = 1034,
    kUseCollectionGroup = 1037,
    kUseItemClass = 1038,
    kUseContextYear = 8777,
    kUseLocation = 8999,
    kUseFonds = 12134,
    kUseNoCirculars = 12154,
    kUseCircularStatus = 12155,
    kUseNoOrders = 12156,
    kUseHeadingLanguage = 12157,
    kUsePublisher = 12163,
    kUseCreateDate = 12165,
    kUseModifyDate = 12166,
    kUsePublisherPrefixCreateDate = 12169,
};

// Numbers within the pkGeneral parameters. The first four are fetched through the filter's own
// connection, the last two by the list loaders through the current parameter connection.
enum : int32_t {
    kFormatParameter = 8000,
    kLanguageParameter = 8120,
    kPlaceParameter = 8130,
    kNatureParameter = 8201,
    kCollectionGroupParameter = 26,
    kHeadingLanguageParameter = 8202,
};

// Sent as attribute type 2. In the Bib-1 set 2 is "less than or equal" and 4 is "greater than or
// equal", so a range includes both of its ends.
constexpr int kRelationLess = 2;
constexpr int kRelationEqual = 3;
constexpr int kRelationGreater = 4;

// A filter leaf: the term with its use attribute, then the relation when given.
std::unique_ptr<TXarQueryNode> Leaf(const std::string& term, int use, int relation = 0)
{
    // A relation of 0 means that no relation attribute is sent, leaving the choice to the server.
    auto leaf = TXarAttrTermQueryNode::Create();
    TXarAttributeList& attributes = leaf->GetTerm().GetAttributes();
    // Add puts an attribute in front of the chain.
    if (relation) attributes.Add(TXarAttribute::CreateNumeric(2, relation));
    // Added last so that it ends up first in the chain, ahead of the relation.
    attributes.Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// Tree so far on the left.
std::unique_ptr<TXarQueryNode> Join(std::unique_ptr<TXarQueryNode> tree, int op, std::unique_ptr<TXarQueryNode> node)
{
    // A null side yields the other one, so callers can start a loop with an empty tree and pass on
    // nodes that turned out null. Three nodes a, b, c give ((a op b) op c); two nulls give null.
    if (!tree) return node;
    if (!node) return tree;
    return TXarBooleanQueryNode::Create(std::move(tree), nullptr, op, std::move(node));
}

void Apply(TXarQuery& query, int op, std::unique_ptr<TXarQueryNode> node)
{
    // Skipping null here is what makes an unused filter harmless: callers pass on whatever a Build
    // method returned without testing it.
    if (node) query.AddNode(op, std::move(node));
}

// A field left empty or holding only spaces counts as not filled in.
bool IsYearSet(const std::string& year)
{
    return year.find_first_not_of(' ') != std::string::npos;
}

std::unique_ptr<TXarQueryNode> RangeNode(bool fromSet, const std::string& from, bool throughSet,
                                         const std::string& through, int use)
{
    std::unique_ptr<TXarQueryNode> node;
    // A start without an end asks for exactly that value. From 1990 alone finds 1990 and not the
    // years after it; 1990 through 1995 becomes (>= 1990 AND <= 1995); through 1995 alone becomes
    // <= 1995. With neither end the result is null.
    if (fromSet) node = Leaf(from, use, throughSet ? kRelationGreater : kRelationEqual);
    if (throughSet) node = Join(std::move(node), kOperatorAnd, Leaf(through, use, kRelationLess));
    return node;
}

std::unique_ptr<TXarQueryNode> YearNode(const std::string& from, const std::string& through, int use)
{
    return RangeNode(IsYearSet(from), from, IsYearSet(through), through, use);
}

// Twelve digits down to the minute; "nn" is minutes, since "mm" is taken by the month.
std::string DateTerm(TDateTime date) { return TDateFormatter::FormatDate("yyyymmddhhnn", date); }

std::unique_ptr<TXarQueryNode> DateNode(const TSearchFilterDateRange& range, int use)
{
    // The switch decides first: dates that are filled in are ignored while Use is off. With Use
    // on, an end that is zero or less counts as open, and two open ends restrict nothing.
    if (!range.Use) return nullptr;
    const bool fromSet = range.From > 0;
    const bool toSet = range.To > 0;
    return RangeNode(fromSet, fromSet ? DateTerm(range.From) : "", toSet, toSet ? DateTerm(range.To) : "", use);
}

// Null when there is no current connection; the loaders below then leave their list as it is.
std::unique_ptr<TConfigurationParameter> CurrentGeneral(int32_t number)
{
    IParameterConnection* connection = GetCurrentParameterConnection();
    return connection ? connection->GetConfigurationParameter(pkGeneral, number) : nullptr;
}

}  // namespace

// Grows the selection on demand, so the caller need not announce a size. Set(3, true) on an empty
// selection makes four entries, of which 0 to 2 are unselected, all with value 0. A negative
// index, such as a list box gives for "nothing chosen", changes nothing.
int TSearchFilters::TSelection::Set(int index, bool selected)
{
    if (index < 0) return index;
    if (Selected.size() <= static_cast<size_t>(index)) Selected.resize(static_cast<size_t>(index) + 1, false);
    // Set and SetValue each bring the other vector up to the same length, so an entry has both a
    // flag and a value.
    if (Values.size() < Selected.size()) Values.resize(Selected.size(), 0);
    Selected[static_cast<size_t>(index)] = selected;
    return index;
}

// Storing a value does not select the entry, and selecting it keeps its value, so ids and
// selections may arrive in either order.
int TSearchFilters::TSelection::SetValue(int index, int32_t value)
{
    if (index < 0) return index;
    if (Values.size() <= static_cast<size_t>(index)) Values.resize(static_cast<size_t>(index) + 1, 0);
    if (Selected.size() < Values.size()) Selected.resize(Values.size(), false);
    Values[static_cast<size_t>(index)] = value;
    return index;
}

bool TSearchFilters::TSelection::IsSelected(int index) const
{
    // Reading beyond the end is allowed and means "not selected"; it does not grow the vectors.
    // Value answers 0 in the same case.
    return index >= 0 && static_cast<size_t>(index) < Selected.size() && Selected[static_cast<size_t>(index)];
}

int32_t TSearchFilters::TSelection::Value(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < Values.size() ? Values[static_cast<size_t>(index)] : 0;
}

// Looks at the flags rather than the size: entries that only have an id, or were selected and then
// cleared, do not count.
bool TSearchFilters::TSelection::Any() const
{
    for (bool selected : Selected)
        if (selected) return true;
    return false;
}

TSearchFilters::TSearchFilters() = default;
TSearchFilters::~TSearchFilters() = default;

int TSearchFilters::SetLocationSelected(int index, bool selected) { return locations_.Set(index, selected); }
int TSearchFilters::SetLocationId(int index, int32_t id) { return locations_.SetValue(index, id); }
int TSearchFilters::SetFormatSelected(int index, bool selected) { return formats_.Set(index, selected); }
int TSearchFilters::SetLanguageSelected(int index, bool selected) { return languages_.Set(index, selected); }
int TSearchFilters::SetNatureSelected(int index, bool selected) { return natures_.Set(index, selected); }
int TSearchFilters::SetPlaceSelected(int index, bool selected) { return places_.Set(index, selected); }
int TSearchFilters::SetCollectionGroupSelected(int index, bool selected)
{
    return collectionGroups_.Set(index, selected);
}
int TSearchFilters::SetCollectionGroupId(int index, int32_t id) { return collectionGroups_.SetValue(index, id); }
int TSearchFilters::SetHeadingLanguageSelected(int index, bool selected)
{
    return headingLanguages_.Set(index, selected);
}
int TSearchFilters::SetHeadingLanguageId(int index, int32_t id) { return headingLanguages_.SetValue(index, id); }
int TSearchFilters::SetCircularStatusSelected(int index, bool selected)
{
    return circularStatuses_.Set(index, selected);
}
int TSearchFilters::SetCircularStatusCode(int index, int32_t code) { return circularStatuses_.SetValue(index, code); }
int TSearchFilters::SetItemClassSelected(int index, bool selected) { return itemClasses_.Set(index, selected); }
int TSearchFilters::SetItemClassId(int index, int32_t id) { return itemClasses_.SetValue(index, id); }

// Fetches what the bibliographic filters need, at the first use. Without a connection nothing is
// loaded, and the selections that depend on parameters then add no condition.
void TSearchFilters::LoadParameters()
{
    if (!connection_) return;
    auto load = [this](std::unique_ptr<TConfigurationParameter>& parameter, int32_t number) {
        // A parameter that has arrived is kept; one that came back null is asked for again at the
        // next call.
        if (!parameter) parameter = connection_->GetConfigurationParameter(pkGeneral, number);
    };
    load(formatParameter_, kFormatParameter);
    load(languageParameter_, kLanguageParameter);
    load(natureParameter_, kNatureParameter);
    load(placeParameter_, kPlaceParameter);
    // The text of the format parameter is itself a MARC record, parsed once. Empty text leaves the
    // record null, and BuildFormatNode then returns null.
    if (formatParameter_ && !formatRecord_) {
        const std::string octets = formatParameter_->GetText();
        if (!octets.empty()) formatRecord_ = TMARCRecFactory::CreateRecord(octets, kMarc21Syntax);
    }
}

bool TSearchFilters::IsLocationSelected(int index) const { return locations_.IsSelected(index); }
int32_t TSearchFilters::GetLocationId(int index) const { return locations_.Value(index); }
bool TSearchFilters::IsFormatSelected(int index) const { return formats_.IsSelected(index); }
bool TSearchFilters::IsLanguageSelected(int index) const { return languages_.IsSelected(index); }
bool TSearchFilters::IsNatureSelected(int index) const { return natures_.IsSelected(index); }
bool TSearchFilters::IsPlaceSelected(int index) const { return places_.IsSelected(index); }
bool TSearchFilters::IsCollectionGroupSelected(int index) const { return collectionGroups_.IsSelected(index); }
int32_t TSearchFilters::GetCollectionGroupId(int index) const { return collectionGroups_.Value(index); }
bool TSearchFilters::IsHeadingLanguageSelected(int index) const { return headingLanguages_.IsSelected(index); }
int32_t TSearchFilters::GetHeadingLanguageId(int index) const { return headingLanguages_.Value(index); }
bool TSearchFilters::IsCircularStatusSelected(int index) const { return circularStatuses_.IsSelected(index); }
int32_t TSearchFilters::GetCircularStatusCode(int index) const { return circularStatuses_.Value(index); }
bool TSearchFilters::IsItemClassSelected(int index) const { return itemClasses_.IsSelected(index); }
int32_t TSearchFilters::GetItemClassId(int index) const { return itemClasses_.Value(index); }

// Joins the ids of the selected entries with OR: with ids 4, 7 and 9, of which 4 and 9 are
// selected, the result is (4 OR 9). The ids are sent as decimal text. No selected entry gives
// null.
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildIdNode(const TSelection& selection, int use) const
{
    std::unique_ptr<TXarQueryNode> node;
    for (int i = 0; i < selection.Count(); ++i)
        if (selection.IsSelected(i)) node = Join(std::move(node), kOperatorOr, Leaf(std::to_string(selection.Value(i)), use));
    return node;
}

// The entry's index is also the row in the parameter, so the list shown to the user must keep the
// order of the parameter's rows. Without a parameter the terms are empty and the result is null.
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildParameterNode(const TSelection& selection,
                                                                  const TConfigurationParameter* parameter,
                                                                  int column, int use) const
{
    std::unique_ptr<TXarQueryNode> node;
    for (int i = 0; i < selection.Count(); ++i) {
        if (!selection.IsSelected(i)) continue;
        // An entry the parameter has no value for restricts nothing (an empty
        // term would find every record).
        const std::string term = parameter ? parameter->GetValue({i, column}).AsString() : std::string();
        if (!term.empty()) node = Join(std::move(node), kOperatorOr, Leaf(term, use));
    }
    return node;
}

// Builds the condition for one format, described by the field 100 at the zero-based position
// formatField among the fields 100 of the format record.
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildFormatNode(int formatField)
{
    if (!formatRecord_) return nullptr;
    const TMARCTag* field = nullptr;
    int seen = 0;
    for (int i = 0; i < formatRecord_->GetTagCount() && !field; ++i) {
        const TMARCTag* tag = formatRecord_->GetTag(i);
        // The counter moves only on fields 100, because && stops before it for others. With tags
        // 100, 245, 100 and formatField 1, the third tag is chosen.
        if (tag && tag->GetTagNumber() == 100 && seen++ == formatField) field = tag;
    }
    if (!field) return nullptr;
    static constexpr struct {
        char Code;
        int Use;
    } kSubfields[] = {{'a', kUseFormatA}, {'b', kUseFormatB}, {'c', kUseFormatC}, {'d', kUseFormatD}};
    std::unique_ptr<TXarQueryNode> node;
    for (const auto& subfield : kSubfields) {
        const std::string codes = field->GetSubfield(subfield.Code, 0);
        // A missing subfield and "*" both mean that any code will do, so this subfield adds no
        // condition.
        if (codes.empty() || codes == "*") continue;
        std::unique_ptr<TXarQueryNode> alternatives;
        // Each character is a code of its own. Subfields a = "m" and b = "xy" give (a is m) AND (b
        // is x OR b is y). If no subfield restricts anything, the node stays null.
        for (char code : codes) alternatives = Join(std::move(alternatives), kOperatorOr, Leaf(std::string(1, code), subfield.Use));
        node = Join(std::move(node), kOperatorAnd, std::move(alternatives));
    }
    return node;
}

// Selected formats are alternatives. One whose field is missing or unrestricted gives null and
// drops out of the OR, while the others still apply.
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildFormatsNode()
{
    std::unique_ptr<TXarQueryNode> node;
    for (int i = 0; i < formats_.Count(); ++i)
        if (formats_.IsSelected(i)) node = Join(std::move(node), kOperatorOr, BuildFormatNode(i));
    return node;
}

// Tells whether the user has set something, not whether a condition will result: a date range with
// Use on but both ends open counts here, yet DateNode returns null for it.
bool TSearchFilters::HasBibliographicFilters() const
{
    return formats_.Any() || languages_.Any() || natures_.Any() || places_.Any() || IsYearSet(PublicationYearFrom) ||
           IsYearSet(PublicationYearThrough) || IsYearSet(ContextYearFrom) || IsYearSet(ContextYearThrough) ||
           BibCreateDate.Use || BibModifyDate.Use;
}

bool TSearchFilters::HasLocationFilter() const { return locations_.Any(); }
int TSearchFilters::GetLocationCount() const { return locations_.Count(); }
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildLocationNode() const { return BuildIdNode(locations_, kUseLocation); }
bool TSearchFilters::HasCollectionGroupFilter() const { return collectionGroups_.Any(); }
int TSearchFilters::GetCollectionGroupCount() const { return collectionGroups_.Count(); }
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildCollectionGroupNode() const
{
    return BuildIdNode(collectionGroups_, kUseCollectionGroup);
}
bool TSearchFilters::HasHeadingLanguageFilter() const { return headingLanguages_.Any(); }
int TSearchFilters::GetHeadingLanguageCount() const { return headingLanguages_.Count(); }
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildHeadingLanguageNode() const
{
    return BuildIdNode(headingLanguages_, kUseHeadingLanguage);
}
bool TSearchFilters::HasCircularStatusFilter() const { return circularStatuses_.Any(); }
int TSearchFilters::GetCircularStatusCount() const { return circularStatuses_.Count(); }
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildCircularStatusNode() const
{
    return BuildIdNode(circularStatuses_, kUseCircularStatus);
}
void TSearchFilters::ApplyCircularStatusFilter(TXarQuery& query)
{
    Apply(query, kOperatorAnd, BuildCircularStatusNode());
}
// Attached on every call, with the fixed term "1"; whether the filter is wanted is for the caller
// to decide beforehand. The circulars and fonds filters work the same way.
void TSearchFilters::ApplyNoOrdersFilter(TXarQuery& query) { Apply(query, kOperatorAnd, Leaf("1", kUseNoOrders)); }
void TSearchFilters::ApplyNoCircularsFilter(TXarQuery& query)
{
    Apply(query, kOperatorAnd, Leaf("1", kUseNoCirculars));
}
bool TSearchFilters::HasItemClassFilter() const { return itemClasses_.Any(); }
int TSearchFilters::GetItemClassCount() const { return itemClasses_.Count(); }
std::unique_ptr<TXarQueryNode> TSearchFilters::BuildItemClassNode() const { return BuildIdNode(itemClasses_, kUseItemClass); }
void TSearchFilters::ApplyItemClassFilter(TXarQuery& query) { Apply(query, kOperatorAnd, BuildItemClassNode()); }

void TSearchFilters::ApplyBibliographicFilters(TXarQuery& query)
{
    // Has to come before the builders, which read the loaded parameters and the format record and
    // do not fetch them.
    LoadParameters();
    // Exclusion works because each selection arrives as one OR subtree: AND NOT (a OR b) removes
    // the records that match either.
    auto include = [](bool included) { return included ? kOperatorAnd : kOperatorAndNot; };
    Apply(query, include(IncludeFormat), BuildFormatsNode());
    // The language term sits in column 1 of its parameter, those of nature and place in column 0.
    Apply(query, include(IncludeLanguage), BuildParameterNode(languages_, languageParameter_.get(), 1, kUseLanguage));
    Apply(query, include(IncludeNature), BuildParameterNode(natures_, natureParameter_.get(), 0, kUseNature));
    Apply(query, include(IncludePlace), BuildParameterNode(places_, placeParameter_.get(), 0, kUsePlace));
    // Years and dates have no include switch here; they always narrow the result.
    Apply(query, kOperatorAnd, YearNode(ContextYearFrom, ContextYearThrough, kUseContextYear));
    Apply(query, kOperatorAnd, YearNode(PublicationYearFrom, PublicationYearThrough, kUsePublicationYear));
    Apply(query, kOperatorAnd, DateNode(BibCreateDate, kUseCreateDate));
    Apply(query, kOperatorAnd, DateNode(BibModifyDate, kUseModifyDate));
}

void TSearchFilters::ApplyLocationFilter(TXarQuery& query) { Apply(query, kOperatorAnd, BuildLocationNode()); }

// Only stores the pointer; nothing is fetched until ApplyBibliographicFilters runs, so the
// connection must still exist by then.
void TSearchFilters::SetConnection(TConnection* connection) { connection_ = connection; }

bool TSearchFilters::SetFondsFilter(bool on)
{
    FondsFilterOn = on;
    return on;
}

// Does not look at FondsFilterOn; the caller tests that before calling.
void TSearchFilters::ApplyFondsFilter(TXarQuery& query) { Apply(query, kOperatorAnd, Leaf("1", kUseFonds)); }

void TSearchFilters::ApplyCollectionGroupFilter(TXarQuery& query)
{
    Apply(query, kOperatorAnd, BuildCollectionGroupNode());
}

void TSearchFilters::ApplyHeadingLanguageFilter(TXarQuery& query)
{
    Apply(query, kOperatorAnd, BuildHeadingLanguageNode());
}

// The create and modify ranges apply to any heading search. The publisher prefix range is added
// only when the search runs on the publisher attribute, and is ignored for other headings even if
// it is filled in.
void TSearchFilters::ApplyHeadingFilters(TXarQuery& query, int useAttribute)
{
    Apply(query, kOperatorAnd, DateNode(HeadingCreateDate, kUseCreateDate));
    Apply(query, kOperatorAnd, DateNode(HeadingModifyDate, kUseModifyDate));
    if (useAttribute == kUsePublisher)
        Apply(query, kOperatorAnd, DateNode(PublisherPrefixCreateDate, kUsePublisherPrefixCreateDate));
}

void InstallSearchFilters()
{
    // The factory makes a new object per call, so searches do not share selections or loaded
    // parameters through it.
    SetSearchFilterFactory([]() -> std::unique_ptr<TAbstractSearchFilter> { return std::make_unique<TSearchFilters>(); });
}

// Appends to the list without clearing it first. Each entry carries its id, because leaving out a
// row shifts the positions and the index alone would no longer lead back to the row.
void TCollectionCodeGroupsLoader::Load(TCodedNames& strings)
{
    const auto parameter = CurrentGeneral(kCollectionGroupParameter);
    for (int row = 0; parameter && row < parameter->GetCount(); ++row) {
        try {
            // Read before anything is appended, so a bad id skips the whole row and leaves no
            // half-filled entry; the loop goes on with the next row.
            const int32_t id = parameter->GetValue({row, 0}).AsInteger();
            strings.push_back({parameter->GetValue({row, 1}).AsString(), id});
        } catch (const EVariantError&) {
            // A row that does not read is left out.
        }
    }
}

void TMLSHLanguages::Load(TCodedNames& strings)
{
    const auto parameter = CurrentGeneral(kHeadingLanguageParameter);
    for (int row = 0; parameter && row < parameter->GetCount(); ++row) {
        try {
            const int32_t id = parameter->GetValue({row, 0}).AsInteger();
            // Column 2 is followed by column 1 in brackets: a row of 7, "eng", "English" is listed
            // as "English (eng)" with id 7. If either text fails to convert, the exception comes
            // before push_back and the row is left out.
            strings.push_back({parameter->GetValue({row, 2}).AsString() + " (" +
                                   parameter->GetValue({row, 1}).AsString() + ")",
                               id});
        } catch (const EVariantError&) {
            // A row that does not read is left out.
        }
    }
}

}  // namespace halvex
