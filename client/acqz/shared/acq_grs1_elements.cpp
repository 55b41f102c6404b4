/*
 * Reads and writes typed children of a GRS-1 element, found by tag value under one fixed tag type.
 * Scalar reads go through the tag adapter with a default; scalar writes wrap the value in an
 * ElementValue and hand it to the adapter, while an amount is written by clearing the tag and
 * adding a new element. Percentages travel as scaled integers. TAcqElementHolder ties one element
 * to the life of a wrapper, whether the element is still detached or already sits in a tree.
 */
#include "client/acqz/shared/acq_grs1_elements.h"

#include <limits>

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {

namespace acq_grs1 {

namespace {

// Null when the parent has no such child, which the callers test. The result is mutable even from
// a const parent, because RemoveChildren frees what it finds here.
TXarTaggedElement* First(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::FindElement(kTagType, tag, -1, false, parent);
}

void Write(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    TGRS1TagAdapter::SetValue(value, kTagType, tag, -1, false, parent);
}

std::int64_t PowerOfTen(std::int32_t exponent)
{
    std::int64_t power = 1;
    for (std::int32_t i = 0; i < exponent; ++i) {
        // Tested before multiplying, since signed overflow is undefined. Exponent 18 still fits;
        // 19 throws. Zero or a negative exponent gives 1.
        if (power > std::numeric_limits<std::int64_t>::max() / 10) throw EIntOverflow("percentage out of range");
        power *= 10;
    }
    return power;
}

}  // namespace

int32_t Integer(const TXarTaggedElement* parent, int32_t tag, int32_t defaultValue)
{
    return TGRS1TagAdapter::GetInteger(defaultValue, kTagType, tag, -1, false, parent);
}

bool Boolean(const TXarTaggedElement* parent, int32_t tag, bool defaultValue)
{
    return TGRS1TagAdapter::GetBoolean(defaultValue, kTagType, tag, -1, false, parent);
}

std::string Text(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetString("", kTagType, tag, -1, false, parent);
}

TDateTime DateTimeOr(const TXarTaggedElement* parent, int32_t tag, TDateTime fallback)
{
    const TXarTaggedElement* element = First(parent, tag);
    if (!element) return fallback;
    const ElementValue value = element->GetContent();
    return value.GetType() == ElementValue::TType::DateTime ? value.GetDateTime() : fallback;
}

// The value is Digits / 10^Scale, brought to four decimals in integers so that no binary rounding
// creeps in: 0.57 is 57 at scale 2, times 100 is 5700; 33.33339 is 3333339 at scale 5, divided by
// 10 is 333333.
std::int64_t StoredPercent(const TDecimalAmount& value)
{
    constexpr std::int32_t kScale = 4;
    if (value.Scale <= kScale) {
        const std::int64_t factor = PowerOfTen(kScale - value.Scale);
        // The limits are divided instead of multiplying Digits, so the test itself cannot
        // overflow.
        if (value.Digits > std::numeric_limits<std::int64_t>::max() / factor ||
            value.Digits < std::numeric_limits<std::int64_t>::min() / factor)
            throw EIntOverflow("percentage out of range");
        return value.Digits * factor;
    }
    // Floor, also below zero: -0.00001 is stored as -1.
    const std::int64_t divisor = PowerOfTen(value.Scale - kScale);
    std::int64_t quotient = value.Digits / divisor;
    // C++ division truncates towards zero, so a negative value with a remainder comes out one too
    // high: -0.12345 is -12345 / 10 = -1234, corrected to -1235. An exact division is left alone.
    if (value.Digits % divisor != 0 && value.Digits < 0) --quotient;
    return quotient;
}

// Reverses StoredPercent: a stored 5700 is read as 5700 at scale 4, which is 0.57. Decimals past
// the fourth were dropped on writing and do not come back.
TDecimalAmount Percent(const TXarTaggedElement* parent, int32_t tag)
{
    return TDecimalAmount{Integer(parent, tag, 0), 4}.Normalized();
}

std::unique_ptr<TCurrencyUnit> Amount(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = First(parent, tag);
    return element ? element->GetCurrencyUnit() : nullptr;
}

void WriteInteger(TXarTaggedElement* parent, int32_t tag, int32_t value) { Write(parent, tag, ElementValue(value)); }
void WriteBoolean(TXarTaggedElement* parent, int32_t tag, bool value) { Write(parent, tag, ElementValue(value)); }
void WriteText(TXarTaggedElement* parent, int32_t tag, const std::string& value)
{
    Write(parent, tag, ElementValue(value));
}
void WriteDateTime(TXarTaggedElement* parent, int32_t tag, TDateTime value)
{
    Write(parent, tag, ElementValue::FromDateTime(value));
}

void WritePercent(TXarTaggedElement* parent, int32_t tag, const TDecimalAmount& value)
{
    std::int64_t stored = 0;
    try {
        stored = StoredPercent(value);
    } catch (const EIntOverflow&) {
        // Stands for any 64-bit overflow, positive or negative: it is sure to fail the 32-bit
        // check below, so the caller sees one kind of error, with the tag in it.
        stored = std::numeric_limits<std::int64_t>::max();
    }
    // Checked before anything is written. The largest percentage that fits is 214748.3647, stored
    // as 2147483647.
    if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max())
        throw ERangeError(std::to_string(tag) + ": percentage out of range");
    WriteInteger(parent, tag, static_cast<int32_t>(stored));
}

void WriteAmount(TXarTaggedElement* parent, int32_t tag, const TCurrencyUnit* value)
{
    // Comes before the null test, so that null still clears the tag.
    RemoveChildren(parent, tag);
    if (!value) return;
    std::unique_ptr<TXarTaggedElement> element = NewElement(tag);
    element->SetIntUnitContent(value->GetIntUnitRecord());
    parent->AddElement(std::move(element));
}

int CountChildren(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::CountElements(kTagType, tag, parent);
}

TXarTaggedElement* Child(const TXarTaggedElement* parent, int32_t tag, int n)
{
    return TGRS1TagAdapter::FindElement(kTagType, tag, n, false, parent);
}

// Relies on Free taking the child out of its parent: each search then finds the next one, and the
// loop ends when none is left. Pointers to the removed children are dangling afterwards.
void RemoveChildren(TXarTaggedElement* parent, int32_t tag)
{
    while (TXarTaggedElement* child = First(parent, tag)) TXarTaggedElement::Free(child);
}

std::unique_ptr<TXarTaggedElement> NewElement(int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kTagType);
    element->SetTagValue(ElementValue(tag));
    return element;
}

std::unique_ptr<TXarTaggedElement> NewSubtree(int32_t tag)
{
    // The child of tag 0 lives only within the statement below: RemoveElement hands it back as an
    // owning pointer, which is dropped at once.
    std::unique_ptr<TXarTaggedElement> element = NewElement(tag);
    // Adding a child turns the content into a subtree, which stays when the
    // child goes.
    element->RemoveElement(element->AddElement(NewElement(0)));
    return element;
}

}  // namespace acq_grs1

TAcqElementHolder::TAcqElementHolder(TXarTaggedElement* element, const std::string& name) : element_(element)
{
    // Throwing here means the destructor never runs, so it does not meet a null element_.
    if (!element_) throw EXarInvalidData(name + ": Constructor was given NIL tag pointer");
}

// element_ is read from owned_, so owned_ must stay declared first in the class; members are
// initialised in declaration order.
TAcqElementHolder::TAcqElementHolder(std::unique_ptr<TXarTaggedElement> element)
    : owned_(std::move(element)), element_(owned_.get())
{
    HX_ASSERT(element_ != nullptr, "TAcqElementHolder: no element");
}

// After TakeElement owned_ is empty, so the holder counts as one whose element is in a tree and
// frees it out of the adopting parent. The element must therefore still exist when its holder
// goes.
TAcqElementHolder::~TAcqElementHolder()
{
    // An element in a tree leaves it; an own one goes with owned_.
    if (!owned_) TXarTaggedElement::Free(element_);
}

}  // namespace halvex
