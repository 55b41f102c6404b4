/*
 * Reads the elements of a search hit straight from the record tree through TGRS1TagAdapter,
 * keeping no fields of its own. The key is the one element written here, as a number or from
 * decimal text that ParseRecordIdInteger has checked.
 */
#include "client/protocol/records/acquisitions/po_search_resp.h"

#include <charconv>

#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {

namespace {
constexpr int32_t kPOHitTagType = 4;
}

bool ParseRecordIdInteger(const std::string& text, int32_t& value)
{
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus but no plus, so a leading plus is stepped over: "+42" gives
    // 42, while "+" alone leaves no digits and fails.
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

int32_t TPOSearchResp::Integer(int32_t tag) const
{
    return TGRS1TagAdapter::GetInteger(0, kPOHitTagType, tag, -1, false, GetRoot());
}

std::string TPOSearchResp::Text(int32_t tag) const
{
    return TGRS1TagAdapter::GetString("", kPOHitTagType, tag, -1, false, GetRoot());
}

TDateTime TPOSearchResp::GetOrderDate() const
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kPOHitTagType, 6, -1, false, GetRoot());
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    return TGRS1TagAdapter::VariantToFloat(0, value);
}

bool TPOSearchResp::CanUpdate() const { return TGRS1TagAdapter::GetBoolean(true, kPOHitTagType, 36, -1, false, GetRoot()); }

std::unique_ptr<TCurrencyUnit> TPOSearchResp::GetPrice() const
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kPOHitTagType, 8, -1, false, GetRoot());
    return element ? element->GetCurrencyUnit() : nullptr;
}

void TPOSearchResp::SetOrderLineKey(int32_t value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kPOHitTagType, 1, -1, false, GetRoot());
}

void TPOSearchResp::SetRecordId(const std::string& text)
{
    int32_t value = -1;
    // The returned flag decides, not value: "12x" puts 12 into value before the trailing x fails
    // the parse, and the key must then be -1.
    SetOrderLineKey(ParseRecordIdInteger(text, value) ? value : -1);
}

}  // namespace halvex
