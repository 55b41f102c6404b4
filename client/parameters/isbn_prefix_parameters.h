#pragma once
// The ISBN publisher-prefix configuration of the registration office, from
// general parameters of the current connection:
//   169 industry codes (code, name)     170 country codes (code, name)
//   173 prefix ranges (id, start, end, industry code, country code)
// and the loaders that turn list items into drop-down rows (text and code).

#include <cstdint>
#include <memory>
#include <string>

#include "client/parameters/coded_names.h"
#include "utilities/algorithms.h"
#include "utilities/typed_list.h"

namespace halvex {

class IISBNPublisherCodes : public virtual IInterface {
public:
    virtual int32_t GetCode() const = 0;
    virtual std::string GetName() const = 0;
};

class IISBNPublisherPrefixRanges : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual int32_t GetRangeStart() const = 0;
    virtual int32_t GetRangeEnd() const = 0;
    virtual int32_t GetIndustryCode() const = 0;
    virtual int32_t GetCountryCode() const = 0;
};

class IISBNPublisherPrefixParameters : public virtual IInterface {
public:
    // Typed lists of IISBNPublisherCodes.
    virtual IListPtr GetIndustryCodes() const = 0;
    virtual IListPtr GetCountryCodes() const = 0;
    // Typed list of IISBNPublisherPrefixRanges.
    virtual IListPtr GetRanges() const = 0;
};

class TISBNPublisherCodesFactory {
public:
    static std::shared_ptr<IISBNPublisherCodes> Create(int32_t code, const std::string& name);
};

class TISBNPublisherRangeFactory {
public:
    static std::shared_ptr<IISBNPublisherPrefixRanges> Create(int32_t id, int32_t rangeStart, int32_t rangeEnd,
                                                              int32_t industryCode, int32_t countryCode);
};

// Reads the three parameters once, when made; a row whose cells do not read
// as their types is left out.
class TISBNPublisherPrefixParameters : public IISBNPublisherPrefixParameters {
public:
    TISBNPublisherPrefixParameters();
    IListPtr GetIndustryCodes() const override { return industryCodes_; }
    IListPtr GetCountryCodes() const override { return countryCodes_; }
    IListPtr GetRanges() const override { return ranges_; }

private:
    IListPtr industryCodes_;
    IListPtr countryCodes_;
    IListPtr ranges_;
};

// For a code item: the row "007 - Books" (code padded to three digits, the
// name after " - " when there is one) with the code. Always true.
class TISBNPublisherPrefixLoader : public IUnaryFunction {
public:
    explicit TISBNPublisherPrefixLoader(TCodedNames& strings) : strings_(strings) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    TCodedNames& strings_;
};

// For a range of the loader's industry and country: the row "05 - 49" with
// the range id; whether it added one.
class TISBNPublisherRangeLoader : public IUnaryFunction {
public:
    TISBNPublisherRangeLoader(TCodedNames& strings, int32_t industryCode, int32_t countryCode)
        : strings_(strings), industryCode_(industryCode), countryCode_(countryCode) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    TCodedNames& strings_;
    int32_t industryCode_;
    int32_t countryCode_;
};

}  // namespace halvex
