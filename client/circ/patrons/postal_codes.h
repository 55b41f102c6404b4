#pragma once
// The postal-code table of general parameter 106: per row 0 postal code,
// 1 city, 2 state, 3 county, 4 country. The manager keeps nothing: every
// lookup reads the table of its connection anew.

#include <memory>
#include <string>

#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IParameterSource;
namespace ui {
class TStrings;
}

class IPostalCode : public virtual IInterface {
public:
    virtual std::string GetPostalCode() const = 0;
    virtual std::string GetCity() const = 0;
    virtual std::string GetState() const = 0;
    virtual std::string GetCounty() const = 0;
    virtual std::string GetCountry() const = 0;
};
using IPostalCodePtr = std::shared_ptr<IPostalCode>;

class TPostalCodeFactory {
public:
    static IPostalCodePtr Create(const std::string& postalCode, const std::string& city, const std::string& state,
                                 const std::string& county, const std::string& country);
};

class IPostalCodeManager : public virtual IInterface {
public:
    // New lists of IPostalCode in row order; empty without a connection or
    // table.
    virtual IListPtr GetAll() = 0;
    // The rows whose code equals postalCode exactly (no trimming, case kept).
    virtual IListPtr FindByCode(const std::string& postalCode) = 0;
};
using IPostalCodeManagerPtr = std::shared_ptr<IPostalCodeManager>;

class TPostalCodeManagerFactory {
public:
    // Over the given connection; the current one at each call without.
    static IPostalCodeManagerPtr GetManager(IParameterSource* connection = nullptr);
};

// The list loaders of the Check Zip boxes: each adds one part of a postal
// code value to the items it is bound to.
class TPostalCodeLoader : public IUnaryFunction {
public:
    enum class TPart { City, State, County, Country };
    TPostalCodeLoader(ui::TStrings& items, TPart part) : items_(items), part_(part) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    ui::TStrings& items_;
    TPart part_;
};

class TPostalCodeCityLoader : public TPostalCodeLoader {
public:
    explicit TPostalCodeCityLoader(ui::TStrings& items) : TPostalCodeLoader(items, TPart::City) {}
};
class TPostalCodeStateLoader : public TPostalCodeLoader {
public:
    explicit TPostalCodeStateLoader(ui::TStrings& items) : TPostalCodeLoader(items, TPart::State) {}
};
class TPostalCodeCountyLoader : public TPostalCodeLoader {
public:
    explicit TPostalCodeCountyLoader(ui::TStrings& items) : TPostalCodeLoader(items, TPart::County) {}
};
class TPostalCodeCountryLoader : public TPostalCodeLoader {
public:
    explicit TPostalCodeCountryLoader(ui::TStrings& items) : TPostalCodeLoader(items, TPart::Country) {}
};

}  // namespace halvex
