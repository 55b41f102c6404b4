#pragma once
// The value of one node of a configuration parameter: empty, an integer or a
// text. Comparison and conversion follow the variant rules the server's
// parameter tables were written for: a text meets an integer as a number,
// and a text that is no number cannot be compared or converted.

#include <cstdint>
#include <string>

#include "utilities/exceptions.h"

namespace halvex {

HALVEX_EXCEPTION(EVariantTypeCastError, EVariantError);
HALVEX_EXCEPTION(EVariantOverflowError, EVariantError);

class TParameterValue {
public:
    enum class TKind { Empty, Integer, Text };

    TParameterValue() = default;
    explicit TParameterValue(int64_t value) : kind_(TKind::Integer), integer_(value) {}
    explicit TParameterValue(std::string text) : kind_(TKind::Text), text_(std::move(text)) {}
    explicit TParameterValue(const char* text) : TParameterValue(std::string(text ? text : "")) {}

    TKind GetKind() const { return kind_; }
    bool IsEmpty() const { return kind_ == TKind::Empty; }
    bool IsInteger() const { return kind_ == TKind::Integer; }
    bool IsText() const { return kind_ == TKind::Text; }

    // The stored forms as they are (0 and empty for the other kinds).
    int64_t GetInteger() const { return kind_ == TKind::Integer ? integer_ : 0; }
    const std::string& GetText() const { return text_; }

    // Conversions. Empty reads as 0, "" and false. A text converts when it
    // holds a number (blanks around it allowed; a Boolean also takes "True"
    // and "False"); otherwise EVariantTypeCastError. An integer that does
    // not fit 32 bits raises EVariantOverflowError.
    int32_t AsInteger() const;
    std::string AsString() const;
    bool AsBoolean() const;

    // Variant equality: empty equals only empty; two texts compare as texts
    // (case counts); an integer and a text compare as numbers, raising
    // EVariantTypeCastError when the text is no number.
    bool Equals(const TParameterValue& other) const;

private:
    TKind kind_ = TKind::Empty;
    int64_t integer_ = 0;
    std::string text_;
};

}  // namespace halvex
