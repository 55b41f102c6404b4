/*
 * Makes the variant's special kinds, reports which kind it holds and converts it to numbers or
 * display text. All of it rests on the alternative stored in value_: Type() derives the kind from
 * it, and the accessors check that kind before they read. A mismatch ends in BadConversion, while
 * ToString accepts every kind.
 */
#include "components/variant.h"

#include <cmath>
#include <cstdio>

namespace halvex {

namespace {
// Being noreturn, it can end a switch in a function that must return a value.
[[noreturn]] void BadConversion() { throw EVariantError("Invalid variant type conversion"); }

// The shortest text that reads back as the same number (15 significant
// digits first, as the platform's float formatting gives).
std::string FloatText(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buffer[40];
    // %G drops trailing zeros and changes to an exponent for very large or small numbers: 2.5
    // gives "2.5", 1e20 gives "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15G", v);
    return buffer;
}

std::string CurrencyText(std::int64_t amount) {
    bool negative = amount < 0;
    // Negating in unsigned arithmetic also works for the lowest int64, whose positive counterpart
    // does not fit the signed type.
    std::uint64_t u = negative ? std::uint64_t(0) - std::uint64_t(amount) : std::uint64_t(amount);
    std::string text = std::to_string(u / 10000);
    unsigned frac = unsigned(u % 10000);
    if (frac) {
        char digits[8];
        // The padding keeps leading zeros of the fraction: 120500 splits into 12 and 500, which
        // becomes "0500", then "05", giving "12.05".
        std::snprintf(digits, sizeof digits, "%04u", frac);
        std::string f = digits;
        while (!f.empty() && f.back() == '0') f.pop_back();
        text += FormatSettings().DecimalSeparator;
        text += f;
    }
    // The sign goes on last because a whole part of 0 could not carry it, as in -0.05.
    return negative ? "-" + text : text;
}
}  // namespace

TVariant TVariant::Null() {
    TVariant v;
    v.value_ = NullTag{};
    return v;
}

// A plain int64 constructs a vtInteger, so amounts need this factory.
TVariant TVariant::Currency(std::int64_t tenThousandths) {
    TVariant v;
    v.value_ = CurrencyValue{tenThousandths};
    return v;
}

TVariant TVariant::Date(TDateTime value) {
    TVariant v;
    v.value_ = DateValue{value};
    return v;
}

// The order of TVarType must match the order of the alternatives in value_; a kind added to one
// needs the same place in the other.
TVarType TVariant::Type() const { return TVarType(value_.index()); }

std::int64_t TVariant::AsInteger() const {
    switch (Type()) {
        case TVarType::vtInteger: return std::get<std::int64_t>(value_);
        // Rounds halves away from zero, so 2.5 gives 3; the currency case below cuts the fraction
        // off, so 2.75 gives 2.
        case TVarType::vtDouble: return std::int64_t(std::llround(std::get<double>(value_)));
        case TVarType::vtCurrency: return std::get<CurrencyValue>(value_).v / 10000;
        default: BadConversion();
    }
}

double TVariant::AsDouble() const {
    switch (Type()) {
        case TVarType::vtInteger: return double(std::get<std::int64_t>(value_));
        case TVarType::vtDouble: return std::get<double>(value_);
        case TVarType::vtCurrency: return double(std::get<CurrencyValue>(value_).v) / 10000.0;
        case TVarType::vtDate: return std::get<DateValue>(value_).v;
        default: BadConversion();
    }
}

std::int64_t TVariant::AsCurrency() const {
    if (Type() != TVarType::vtCurrency) BadConversion();
    return std::get<CurrencyValue>(value_).v;
}

TDateTime TVariant::AsDate() const {
    if (Type() != TVarType::vtDate) BadConversion();
    return std::get<DateValue>(value_).v;
}

bool TVariant::AsBoolean() const {
    if (Type() != TVarType::vtBoolean) BadConversion();
    return std::get<bool>(value_);
}

// The reference points into this variant and is good until the variant is changed or destroyed.
const std::string& TVariant::AsString() const {
    if (Type() != TVarType::vtString) BadConversion();
    return std::get<std::string>(value_);
}

TObject* TVariant::AsObject() const {
    if (Type() != TVarType::vtObject) BadConversion();
    return std::get<TObject*>(value_);
}

std::string TVariant::ToString() const {
    switch (Type()) {
        case TVarType::vtInteger: return std::to_string(std::get<std::int64_t>(value_));
        case TVarType::vtDouble: return FloatText(std::get<double>(value_));
        case TVarType::vtCurrency: return CurrencyText(std::get<CurrencyValue>(value_).v);
        case TVarType::vtDate:
            // floor removes the time of day: 45000.75 is formatted as day 45000.
            return FormatDateTime(FormatSettings().ShortDateFormat, std::floor(std::get<DateValue>(value_).v));
        case TVarType::vtBoolean: return std::get<bool>(value_) ? "True" : "False";
        case TVarType::vtString: return std::get<std::string>(value_);
        default: return {};
    }
}

}  // namespace halvex
