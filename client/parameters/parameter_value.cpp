#include "client/parameters/parameter_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace halvex {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<double> TextToNumber(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

[[noreturn]] void RaiseCast(const char* from, const char* to) {
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + from +
                                ") into type (" + to + ")");
}

}  // namespace

int32_t TParameterValue::AsInteger() const {
    switch (kind_) {
    case TKind::Empty:
        return 0;
    case TKind::Integer:
        if (integer_ < std::numeric_limits<int32_t>::min() || integer_ > std::numeric_limits<int32_t>::max())
            throw EVariantOverflowError("Overflow while converting variant of type (Int64) into type (Integer)");
        return static_cast<int32_t>(integer_);
    case TKind::Text: {
        const std::string_view s = TrimBlanks(text_);
        int64_t whole = 0;
        const char* first = s.data() + (!s.empty() && s.front() == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(first, s.data() + s.size(), whole);
        if (!s.empty() && error == std::errc() && end == s.data() + s.size()) {
            if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
                throw EVariantOverflowError("Overflow while converting variant of type (String) into type (Integer)");
            return static_cast<int32_t>(whole);
        }
        const std::optional<double> number = TextToNumber(text_);
        if (!number) RaiseCast("String", "Integer");
        const double rounded = std::nearbyint(*number);
        if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
            throw EVariantOverflowError("Overflow while converting variant of type (String) into type (Integer)");
        return static_cast<int32_t>(rounded);
    }
    }
    return 0;
}

std::string TParameterValue::AsString() const {
    switch (kind_) {
    case TKind::Empty:
        return {};
    case TKind::Integer:
        return std::to_string(integer_);
    case TKind::Text:
        return text_;
    }
    return {};
}

bool TParameterValue::AsBoolean() const {
    switch (kind_) {
    case TKind::Empty:
        return false;
    case TKind::Integer:
        return integer_ != 0;
    case TKind::Text: {
        const std::string_view s = TrimBlanks(text_);
        if (EqualsIgnoringCase(s, "true")) return true;
        if (EqualsIgnoringCase(s, "false")) return false;
        const std::optional<double> number = TextToNumber(s);
        if (!number) RaiseCast("String", "Boolean");
        return *number != 0;
    }
    }
    return false;
}

bool TParameterValue::Equals(const TParameterValue& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() && other.IsEmpty();
    if (IsInteger() && other.IsInteger()) return integer_ == other.integer_;
    if (IsText() && other.IsText()) return text_ == other.text_;
    const TParameterValue& text = IsText() ? *this : other;
    const TParameterValue& integer = IsText() ? other : *this;
    const std::optional<double> number = TextToNumber(text.text_);
    if (!number) RaiseCast("String", "Double");
    return *number == static_cast<double>(integer.integer_);
}

}  // namespace halvex
