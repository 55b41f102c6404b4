#pragma once
// How the acquisitions GRS-1 records read and write their elements (tag
// type 4 throughout): a single-valued element is the first child of its tag;
// writing one replaces every child of the tag by one new child, an empty
// text too. Percentages are stored as the decimal value times 10000, floored
// (0.57 is 5700, 33.33339 is 333333); amounts as amounts with their
// currency. And the holder of one element that the records' wrappers share.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/grs1_element.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TCurrencyUnit;

namespace acq_grs1 {

inline constexpr int32_t kTagType = 4;

int32_t Integer(const TXarTaggedElement* parent, int32_t tag, int32_t defaultValue);
bool Boolean(const TXarTaggedElement* parent, int32_t tag, bool defaultValue);
// Empty when absent.
std::string Text(const TXarTaggedElement* parent, int32_t tag);
// The date-time content; fallback when absent or of another kind.
TDateTime DateTimeOr(const TXarTaggedElement* parent, int32_t tag, TDateTime fallback);
// 0 when absent.
TDecimalAmount Percent(const TXarTaggedElement* parent, int32_t tag);
// nullptr when absent or not an amount; the caller owns it.
std::unique_ptr<TCurrencyUnit> Amount(const TXarTaggedElement* parent, int32_t tag);

void WriteInteger(TXarTaggedElement* parent, int32_t tag, int32_t value);
void WriteBoolean(TXarTaggedElement* parent, int32_t tag, bool value);
void WriteText(TXarTaggedElement* parent, int32_t tag, const std::string& value);
void WriteDateTime(TXarTaggedElement* parent, int32_t tag, TDateTime value);
// ERangeError "<tag>: percentage out of range" when the stored integer
// would not fit 32 bits; the old value stays.
void WritePercent(TXarTaggedElement* parent, int32_t tag, const TDecimalAmount& value);
// nullptr removes the element.
void WriteAmount(TXarTaggedElement* parent, int32_t tag, const TCurrencyUnit* value);

// The percentage as stored: floor(value x 10000), computed on the digits.
std::int64_t StoredPercent(const TDecimalAmount& value);

int CountChildren(const TXarTaggedElement* parent, int32_t tag);
// The n-th child of the tag, counted from 1; nullptr when none.
TXarTaggedElement* Child(const TXarTaggedElement* parent, int32_t tag, int n);
void RemoveChildren(TXarTaggedElement* parent, int32_t tag);
// A detached element of the tag with empty content, or an empty subtree.
std::unique_ptr<TXarTaggedElement> NewElement(int32_t tag);
std::unique_ptr<TXarTaggedElement> NewSubtree(int32_t tag);

}  // namespace acq_grs1

// One element a wrapper stands for: an element of a record (freed with the
// wrapper, which takes it out of its parent), or a new element of its own
// until a parent adopts it.
class TAcqElementHolder : public TObject {
public:
    // EXarInvalidData "<name>: Constructor was given NIL tag pointer" for nullptr.
    TAcqElementHolder(TXarTaggedElement* element, const std::string& name);
    explicit TAcqElementHolder(std::unique_ptr<TXarTaggedElement> element);
    ~TAcqElementHolder() override;
    TAcqElementHolder(const TAcqElementHolder&) = delete;
    TAcqElementHolder& operator=(const TAcqElementHolder&) = delete;

    TXarTaggedElement* GetElement() const { return element_; }
    // The own element for a parent to adopt (the holder keeps pointing at
    // it); nullptr when it has a parent already.
    std::unique_ptr<TXarTaggedElement> TakeElement() { return std::move(owned_); }

protected:
    int32_t Integer(int32_t tag, int32_t defaultValue) const { return acq_grs1::Integer(element_, tag, defaultValue); }
    bool Boolean(int32_t tag, bool defaultValue) const { return acq_grs1::Boolean(element_, tag, defaultValue); }
    std::string Text(int32_t tag) const { return acq_grs1::Text(element_, tag); }
    void WriteInteger(int32_t tag, int32_t value) { acq_grs1::WriteInteger(element_, tag, value); }
    void WriteBoolean(int32_t tag, bool value) { acq_grs1::WriteBoolean(element_, tag, value); }
    void WriteText(int32_t tag, const std::string& value) { acq_grs1::WriteText(element_, tag, value); }

private:
    std::unique_ptr<TXarTaggedElement> owned_;
    TXarTaggedElement* element_;
};

// Replaces a parent's sub-element wrapper (the MARC configurations, their
// field mappings, a schedule's timing): nothing when the new wrapper is the
// cached one (handed back again); otherwise the cached wrapper goes with its
// element and the new one's element joins the parent, retagged to the tag.
template <class T>
void ReplaceSubElement(TXarTaggedElement* parent, int32_t tag, std::unique_ptr<T>& cached, std::unique_ptr<T> next)
{
    if (!next) return;
    if (next.get() == cached.get()) {
        (void)next.release();  // the caller's second handle on the cached wrapper
        return;
    }
    // Out of any tree first, so that clearing the tag cannot free it.
    std::unique_ptr<TXarTaggedElement> element = next->TakeElement();
    if (!element) {
        TXarTaggedElement* holder = next->GetElement()->GetParent();
        HX_ASSERT(holder != nullptr, "a sub-element is owned or in a tree");
        element = holder->RemoveElement(next->GetElement());
    }
    cached.reset();
    acq_grs1::RemoveChildren(parent, tag);
    element->SetTagType(acq_grs1::kTagType);
    element->SetTagValue(ElementValue(tag));
    parent->AddElement(std::move(element));
    cached = std::move(next);
}

}  // namespace halvex
