/*
 * Reads and writes the fields of an acquisitions hit as tag type 4 elements under the record's
 * root. The hit keeps no copy of a field: each getter goes back to the element tree, and a setter
 * writes to that same tree.
 */
#include "client/protocol/records/acquisitions/acq_search_resp.h"

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"

namespace halvex {

namespace {
constexpr int32_t kAcqHitTagType = 4;
}

int32_t TAcqSearchHit::Integer(int32_t tag) const
{
    return TGRS1TagAdapter::GetInteger(0, kAcqHitTagType, tag, -1, false, GetRoot());
}

std::string TAcqSearchHit::Text(int32_t tag) const
{
    return TGRS1TagAdapter::GetString("", kAcqHitTagType, tag, -1, false, GetRoot());
}

TDateTime TAcqSearchHit::Date(int32_t tag) const
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kAcqHitTagType, tag, -1, false, GetRoot());
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    // Content that is not a date-time is read as a number, with 0 as the default.
    return TGRS1TagAdapter::VariantToFloat(0, value);
}

std::optional<TAcqHitPrice> TAcqSearchHit::Amount(int32_t tag) const
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kAcqHitTagType, tag, -1, false, GetRoot());
    if (!element) return std::nullopt;
    const std::unique_ptr<TCurrencyUnit> unit = element->GetCurrencyUnit();
    // A plain number has no unit and so gives no price, not a price without currency.
    if (!unit) return std::nullopt;
    return TAcqHitPrice{unit->GetValue(), unit->GetCurrencyCode()};
}

void TAcqSearchHit::SetInteger(int32_t tag, int32_t value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kAcqHitTagType, tag, -1, false, GetRoot());
}

void TAcqSearchHit::SetText(int32_t tag, const std::string& value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kAcqHitTagType, tag, -1, false, GetRoot());
}

void TAcqSearchHit::SetIntegerId(int32_t tag, const std::string& text)
{
    int32_t value = -1;
    // The parse result decides, whatever a failed parse left in value: "x1" stores -1, "+7" stores
    // 7.
    SetInteger(tag, ParseRecordIdInteger(text, value) ? value : -1);
}

}  // namespace halvex
