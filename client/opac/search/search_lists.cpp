/*
 * Builds the caption-and-use lists that the search types are picked from. TSearchListBuilder looks
 * up the general parameter of the kind and reads its rows, or falls back to the built-in table
 * when there are none. Both sources pass through Add, which drops patron searches in the patron
 * format and finds the caption. Attributes from the INI entry of a foreign server are appended
 * last. All the work is done in the constructors, so a finished list does not follow later changes
 * of the parameters.
 */
#include "client/opac/search/search_lists.h"

#include <algorithm>
#include <initializer_list>

#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

class TSearchConfiguration : public ISearchConfiguration {
public:
    TSearchConfiguration(int32_t use, int index, std::uint8_t kind, std::string caption)
        : use_(use), index_(index), kind_(kind), caption_(std::move(caption))
    {
    }
    int32_t GetUseAttribute() const override { return use_; }
    int GetIndex() const override { return index_; }
    std::uint8_t GetKind() const override { return kind_; }
    std::string GetCaption() const override { return caption_; }

private:
    int32_t use_;
    int index_;
    std::uint8_t kind_;
    std::string caption_;
};

bool ReadsListedFlag(std::uint8_t kind)
{
    return kind == skKeyword || kind == skHoldingsKeyword || kind == skPatronKeyword;
}

// Patron searches leave the catalogue's lists in the patron format.
bool LeftOutForPatronFormat(std::uint8_t kind, int32_t use)
{
    // The kind is tested before the flag, so heading, keyword, holdings and patron keyword lists
    // never read the flag at all.
    if (kind != skBrowse && kind != skControlNumber) return false;
    if (!TPatronFormatFlag::IsSet()) return false;
    if (kind == skBrowse) return use == 2004;
    for (int32_t patronUse : {12126, 12138, 12105})
        if (use == patronUse) return true;
    return false;
}

}  // namespace

int32_t SearchTypeParameter(int kind)
{
    // The position is the kind, so the order must match the sk constants: skHeading is 3 and gives
    // 15.
    static constexpr int32_t kParameters[] = {10, 11, 12, 15, 93, 96};
    return kind >= 0 && kind <= 5 ? kParameters[kind] : -1;
}

ISearchConfigurationPtr TSearchConfigurationFactory::CreateConfiguration(const std::string& caption,
                                                                         int32_t useAttribute, std::uint8_t kind,
                                                                         int index)
{
    return std::make_shared<TSearchConfiguration>(useAttribute, index, kind, caption);
}

// The index stays the one in the source. When row 0 is left out, the first item has index 1, so an
// index is no position in items_.
void TSearchConfigurationBuilder::Add(int32_t useAttribute, int index, std::uint8_t kind)
{
    if (LeftOutForPatronFormat(kind, useAttribute)) return;
    items_.push_back(TSearchConfigurationFactory::CreateConfiguration(
        GetSearchAttributeCaption(std::to_string(useAttribute), kind), useAttribute, kind, index));
}

TSearchParamConfigurationBuilder::TSearchParamConfigurationBuilder(const TConfigurationParameter& parameter,
                                                                   std::uint8_t kind)
{
    for (int row = 0; row < parameter.GetCount(); ++row) {
        // The try stands inside the loop so that a bad row costs only itself: after a use of "x"
        // the next rows are still read.
        try {
            const int32_t use = parameter.GetValue({row, 0}).AsInteger();
            if (ReadsListedFlag(kind)) {
                const TParameterValue listed = parameter.GetValue({row, 2});
                // An empty cell counts as not listed. Of the rows {1003, "a", 1}, {4, "t", 0} and
                // {21, "s"} a keyword list keeps only 1003.
                if (listed.IsEmpty() || !listed.Equals(TParameterValue(int64_t{1}))) continue;
            }
            Add(use, row, kind);
        } catch (const EVariantError&) {
            // A row that does not convert is no search type.
        }
    }
}

TSearchDefaultConfigurationBuilder::TSearchDefaultConfigurationBuilder(std::uint8_t kind)
{
    if (kind > skHeading) return;
    // GetSearchTypeHigh gives the last index and not a count, hence the "<=".
    for (int i = 0; i <= GetSearchTypeHigh(kind); ++i) Add(GetSearchTypeAttribute(i, kind), i, kind);
}

TSearchListSource TSearchListSource::Of(TConnection* connection)
{
    // Parameters borrows the connection, which must outlive the source; without a connection the
    // source stays empty and the lists come from the built-in tables.
    TSearchListSource source;
    if (!connection) return source;
    source.Parameters = connection;
    source.ServerKind = connection->GetServerKind();
    if (source.ServerKind != skHalvex) source.Attributes = TAttributeManager::Create(connection->GetName());
    return source;
}

TNonStandardSearchBuilder::TNonStandardSearchBuilder(TConnection* connection, std::uint8_t kind)
    : TNonStandardSearchBuilder(TSearchListSource::Of(connection), kind)
{
}

TNonStandardSearchBuilder::TNonStandardSearchBuilder(const TSearchListSource& source, std::uint8_t kind)
    : connected_(source.Parameters != nullptr), serverKind_(source.ServerKind), kind_(kind),
      attributes_(source.Attributes)
{
}

// These entries carry the attribute's own name as caption and do not go through Add, so the patron
// format takes none of them out.
TSearchConfigurations TNonStandardSearchBuilder::GetConfigurations()
{
    TSearchConfigurations list;
    if (!connected_ || !attributes_ || serverKind_ == skHalvex) return list;
    if (kind_ != skBrowse && kind_ != skKeyword) return list;
    const IListPtr attributes = attributes_->GetAttributes();
    // The index counts skipped attributes too: with types 1, 2, 0 and -1 a browse list gets the
    // indexes 1 and 2.
    for (int i = 0; attributes && i < attributes->Count(); ++i) {
        auto attribute = std::dynamic_pointer_cast<IServerAttribute>(attributes->GetItem(i));
        if (!attribute) continue;
        const int32_t type = attribute->GetSearchType();
        const bool wanted = kind_ == skBrowse ? (type == SearchTypeBrowse || type == SearchTypeBoth)
                                              : (type == SearchTypeKeyword || type == SearchTypeBoth);
        if (wanted)
            list.push_back(TSearchConfigurationFactory::CreateConfiguration(attribute->GetName(),
                                                                            attribute->GetValue(), kind_, i));
    }
    return list;
}

TSearchListBuilder::TSearchListBuilder(TConnection* connection, std::uint8_t kind)
    : TSearchListBuilder(TSearchListSource::Of(connection), kind)
{
}

TSearchListBuilder::TSearchListBuilder(const TSearchListSource& source, std::uint8_t kind)
{
    std::unique_ptr<TConfigurationParameter> parameter;
    const int32_t number = SearchTypeParameter(kind);
    if (source.Parameters && number >= 0) parameter = source.Parameters->GetConfigurationParameter(pkGeneral, number);
    // The number of rows decides, not how many are usable: a table whose rows are all skipped
    // gives an empty list, not the built-in one.
    if (parameter && parameter->GetCount() > 0)
        builder_ = std::make_unique<TSearchParamConfigurationBuilder>(*parameter, kind);
    else
        builder_ = std::make_unique<TSearchDefaultConfigurationBuilder>(kind);
    // Two rows of one use under one caption ("OCLC Number" and "Local
    // Number" both search use 12, which is captioned "Local Number") are one
    // search: it is offered once. Commands select by use, not by position.
    const auto add = [this](const ISearchConfigurationPtr& configuration) {
        const TCodedName entry{configuration->GetCaption(), configuration->GetUseAttribute()};
        // Caption and use must both match. An INI attribute "Title (INI)" with use 4 therefore
        // stays beside a table entry for 4 that has another caption.
        if (std::find(items_.begin(), items_.end(), entry) == items_.end()) items_.push_back(entry);
    };
    for (const ISearchConfigurationPtr& configuration : builder_->GetItems()) add(configuration);
    parameter.reset();
    TNonStandardSearchBuilder extra(source, kind);
    for (const ISearchConfigurationPtr& configuration : extra.GetConfigurations()) add(configuration);
}

TSearchListBuilder::~TSearchListBuilder() = default;

}  // namespace halvex
