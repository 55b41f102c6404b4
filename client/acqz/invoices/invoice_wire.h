/*
 * Gives the invoice code typed access to the numbered slots of a BER element. Every reader goes
 * through At, which turns a null element, an absent one, a slot past the end and an absent slot
 * into the same nullptr, and each reader then answers its own default. The writers replace a slot
 * with a newly made value, amounts going through MoneyValue first.
 */
#pragma once
// Readers and writers of the invoice files' decoded elements, by slot.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_money.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/records/int_unit_ber.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::invoice_wire {

inline const TBERValue* At(const TBERValue* element, size_t slot)
{
    if (!element || !element->IsPresent()) return nullptr;
    // The result points into the element itself, so it is good only while that element lives and
    // keeps its slots.
    return slot < element->GetCount() && (*element)[slot].IsPresent() ? &(*element)[slot] : nullptr;
}
inline int32_t Int(const TBERValue* element, size_t slot, int32_t absent)
{
    const TBERValue* value = At(element, slot);
    // A stored value equal to absent cannot be told from an empty slot, so pick one that the field
    // never holds.
    return value ? static_cast<int32_t>(value->GetInt()) : absent;
}
inline std::string Text(const TBERValue* element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value ? value->GetText() : std::string();
}
inline bool Flag(const TBERValue* element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value && value->GetBool();
}
inline TDateTime Date(const TBERValue* element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value ? CircZDateTime(*value) : 0;
}
// A zero amount in USD when absent.
inline std::unique_ptr<TCurrencyUnit> Money(const TBERValue* element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    if (!value) return TCurrencyUnit::CreateFrom(nullptr);
    const TIntUnitRecord record = IntUnitFromBER(*value);
    return TCurrencyUnit::CreateFrom(&record);
}
// nullptr when absent.
inline std::unique_ptr<TCurrencyUnit> OptionalMoney(const TBERValue* element, size_t slot)
{
    // Presence is tested first because Money would turn an absent slot into a zero amount.
    return At(element, slot) ? Money(element, slot) : nullptr;
}
inline TBERValue MoneyValue(const TCurrencyUnit* amount)
{
    // A record with every part is written as it is: a copy would only fill
    // in missing parts, and making one per amount dominated writing requests.
    if (amount) {
        const TIntUnitRecord& record = *amount->GetIntUnitRecord();
        if (record.Value && record.Unit.UnitType && record.Unit.Unit) return IntUnitToBER(record);
    }
    // A null amount arrives here as well as one lacking its value, unit type or unit.
    const std::unique_ptr<TCurrencyUnit> copy = invoice_money::Copy(amount);
    return IntUnitToBER(*copy->GetIntUnitRecord());
}

inline void PutInt(TBERValue& element, size_t slot, int64_t value) { element[slot] = TBERValue::Integer(value); }
inline void PutIntUnless(TBERValue& element, size_t slot, int64_t value, int64_t absent)
{
    // When the value equals absent the slot is left untouched, not cleared: an earlier value
    // stays.
    if (value != absent) PutInt(element, slot, value);
}
inline void PutBool(TBERValue& element, size_t slot, bool value) { element[slot] = TBERValue::Boolean(value); }
inline void PutText(TBERValue& element, size_t slot, const std::string& value,
                    TTagKind kind = TTagKind::TTbString)
{
    element[slot] = TBERValue::Text(value, kind);
}
inline void PutMoney(TBERValue& element, size_t slot, const TCurrencyUnit* amount)
{
    element[slot] = MoneyValue(amount);
}

}  // namespace halvex::invoice_wire
