#pragma once
// TVariant: the one value type that travels between a grid, its owner, its
// cells and the views. A grid never keeps values of its own kind; it asks for
// a TVariant when it paints or edits a cell and hands an edited one back.
//
// Kinds, as the grids and cells tell them apart:
//   vtEmpty    nothing assigned (a fresh variant; "no value")
//   vtNull     an explicit null (a missing value from the server)
//   vtInteger  a signed 64-bit integer
//   vtDouble   a floating number
//   vtCurrency an exact amount: int64 ten-thousandths of the unit (12.5 is 125000)
//   vtDate     a TDateTime (days since 1899-12-30, the time as the fraction)
//   vtBoolean  true or false
//   vtString   UTF-8 text
//   vtObject   a borrowed pointer to an object; the variant never owns it
//
// Copies are plain value copies (an object variant copies the pointer).
// ToString gives the text the base cell paints: numbers in their shortest
// exact form, amounts with up to four decimals, dates as the date part in
// the short date format, Booleans "True"/"False", everything else empty.

#include <cstdint>
#include <string>
#include <variant>

#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

enum class TVarType { vtEmpty, vtNull, vtInteger, vtDouble, vtCurrency, vtDate, vtBoolean, vtString, vtObject };

class TVariant {
public:
    TVariant() = default;
    TVariant(int value) : value_(std::int64_t(value)) {}
    TVariant(std::int64_t value) : value_(value) {}
    TVariant(double value) : value_(value) {}
    TVariant(bool value) : value_(value) {}
    TVariant(const char* value) : value_(std::string(value)) {}
    TVariant(std::string value) : value_(std::move(value)) {}
    TVariant(TObject* value) : value_(value) {}

    static TVariant Null();
    static TVariant Currency(std::int64_t tenThousandths);
    static TVariant Date(TDateTime value);

    TVarType Type() const;
    bool IsEmpty() const { return Type() == TVarType::vtEmpty; }
    bool IsNull() const { return Type() == TVarType::vtNull; }
    void Clear() { value_ = EmptyTag{}; }

    // The stored value of the kind asked for; the kind must match
    // (EVariantError "Invalid variant type conversion" otherwise), except
    // that AsInteger and AsDouble accept any number kind.
    std::int64_t AsInteger() const;
    double AsDouble() const;
    std::int64_t AsCurrency() const;
    TDateTime AsDate() const;
    bool AsBoolean() const;
    const std::string& AsString() const;
    TObject* AsObject() const;

    // The display text (see above).
    std::string ToString() const;

    friend bool operator==(const TVariant&, const TVariant&) = default;

private:
    struct EmptyTag { friend bool operator==(EmptyTag, EmptyTag) { return true; } };
    struct NullTag { friend bool operator==(NullTag, NullTag) { return true; } };
    struct CurrencyValue { std::int64_t v; friend bool operator==(CurrencyValue, CurrencyValue) = default; };
    struct DateValue { TDateTime v; friend bool operator==(DateValue, DateValue) = default; };
    std::variant<EmptyTag, NullTag, std::int64_t, double, CurrencyValue, DateValue, bool, std::string, TObject*>
        value_;
};

}  // namespace halvex
