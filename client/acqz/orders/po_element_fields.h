#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"

// Readers of an order element's optional fields, shared by the order files.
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

}  // namespace halvex::po_fields
