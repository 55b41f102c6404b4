#pragma once
// The search-type lists of the search window and the Refine Search dialog:
// caption and use attribute of every search type of a kind, from the
// server's general parameter of that kind or, without it, from the built-in
// tables; for servers that are not the system's own, the attributes of the
// server entry in the program INI file follow.
//
//   kind  meaning            parameter   rows: [use, code, listed]
//   0     browse             10
//   1     keyword            11          listed (column 2) read for 1, 4, 5
//   2     control number     12
//   3     heading            15
//   4     holdings keyword   93
//   5     patron keyword     96
//
// With the patron-format flag (general parameter 185) patrons are searched
// elsewhere: browse leaves out 2004, control number 12126, 12138 and 12105.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/parameters/coded_names.h"
#include "client/protocol/search_attributes.h"

namespace halvex {

class IParameterSource;
class TConfigurationParameter;
class TConnection;

enum : std::uint8_t {
    skBrowse = 0,
    skKeyword = 1,
    skControlNumber = 2,
    skHeading = 3,
    skHoldingsKeyword = 4,
    skPatronKeyword = 5,
};

// The general parameter of a search kind; -1 for another kind.
int32_t SearchTypeParameter(int kind);

class ISearchConfiguration : public virtual IInterface {
public:
    virtual int32_t GetUseAttribute() const = 0;
    // The parameter row, the built-in entry or the INI position.
    virtual int GetIndex() const = 0;
    virtual std::uint8_t GetKind() const = 0;
    virtual std::string GetCaption() const = 0;
};
using ISearchConfigurationPtr = std::shared_ptr<ISearchConfiguration>;
using TSearchConfigurations = std::vector<ISearchConfigurationPtr>;

class TSearchConfigurationFactory {
public:
    static ISearchConfigurationPtr CreateConfiguration(const std::string& caption, int32_t useAttribute,
                                                       std::uint8_t kind, int index);
};

class TSearchConfigurationBuilder : public TObject {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    const ISearchConfigurationPtr& GetItem(int index) const { return items_.at(static_cast<size_t>(index)); }
    const TSearchConfigurations& GetItems() const { return items_; }

protected:
    void Add(int32_t useAttribute, int index, std::uint8_t kind);
    TSearchConfigurations items_;
};

// From the server's table of the kind.
class TSearchParamConfigurationBuilder : public TSearchConfigurationBuilder {
public:
    TSearchParamConfigurationBuilder(const TConfigurationParameter& parameter, std::uint8_t kind);
};

// From the built-in tables (kinds 4 and 5 have none).
class TSearchDefaultConfigurationBuilder : public TSearchConfigurationBuilder {
public:
    explicit TSearchDefaultConfigurationBuilder(std::uint8_t kind);
};

// What the lists need of a connection: its parameters, its server kind and
// the server entry's INI attributes.
struct TSearchListSource {
    IParameterSource* Parameters = nullptr;
    std::uint8_t ServerKind = 0;
    IAttributeManagerPtr Attributes;  // nullptr: none
    static TSearchListSource Of(TConnection* connection);
};

class INonStandardSearchBuilder : public virtual IInterface {
public:
    virtual TSearchConfigurations GetConfigurations() = 0;
};

// The INI attributes of a server that is not the system's own, for browse
// (search type 0 or 2) and keyword (1 or 2).
class TNonStandardSearchBuilder : public INonStandardSearchBuilder {
public:
    TNonStandardSearchBuilder(TConnection* connection, std::uint8_t kind);
    TNonStandardSearchBuilder(const TSearchListSource& source, std::uint8_t kind);
    TSearchConfigurations GetConfigurations() override;

private:
    bool connected_;
    std::uint8_t serverKind_;
    std::uint8_t kind_;
    IAttributeManagerPtr attributes_;
};

class TSearchListBuilder : public TObject {
public:
    TSearchListBuilder(TConnection* connection, std::uint8_t kind);
    TSearchListBuilder(const TSearchListSource& source, std::uint8_t kind);
    ~TSearchListBuilder() override;

    // Captions with their use attributes, in list order.
    const TCodedNames& GetItems() const { return items_; }

private:
    TCodedNames items_;
    std::unique_ptr<TSearchConfigurationBuilder> builder_;
};

}  // namespace halvex
