#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/int_unit.h"

// Readers of an order element's optional fields and the small text and
// amount helpers the order files share.
namespace halvex::po_fields {

inline const TBERValue* At(const TBERValue& element, size_t slot)
{
    return slot < element.GetCount() && element[slot].IsPresent() ? &element[slot] : nullptr;
}

inline int32_t Int(const TBERValue& element, size_t slot, int32_t absent)
{
    const TBERValue* value = At(element, slot);
    return value ? static_cast<int32_t>(value->GetInt()) : absent;
}

inline std::string Text(const TBERValue& element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value ? value->GetText() : std::string();
}

inline bool Flag(const TBERValue& element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value && value->GetBool();
}

// Blanks and tabs off both ends.
inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Zero for no amount.
inline TDecimalAmount ValueOf(const TCurrencyUnit* unit) { return unit ? unit->GetValue() : TDecimalAmount{}; }

}  // namespace halvex::po_fields
