/*
 * Resolves a tag type, tag number and occurrence to one child of a parent, then reads or writes
 * its content as an ElementValue. The getters share one path: FindElement searches, Read converts,
 * and a null parent, a missing child or an EConvertError ends in the caller's default. SetValue
 * uses the same search, but builds a replacement completely before it removes anything. No state
 * is kept here between calls.
 */
#include "client/protocol/records/grs1_tag_adapter.h"

#include <exception>
#include <memory>

namespace halvex {

namespace {

// The reading of the content is guarded; the search is not.
template <class T, class Convert>
T Read(const T& defaultValue, TXarTaggedElement* element, Convert convert)
{
    if (!element) return defaultValue;
    // GetContent is inside the guard with the conversion, so an EConvertError from either gives
    // the default. Other exceptions reach the caller.
    try {
        return convert(element->GetContent());
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

}  // namespace

int TGRS1TagAdapter::CountElements(int32_t tagType, int32_t tagNumber, const TXarTaggedElement* parent)
{
    return parent ? parent->CountChildren({tagType, tagNumber, -1}) : 0;
}

TXarTaggedElement* TGRS1TagAdapter::FindElement(int32_t tagType, int32_t tagNumber, int32_t occurrence,
                                                bool byOccurrence, const TXarTaggedElement* parent)
{
    if (!parent) return nullptr;
    const TPathStep step{tagType, tagNumber, occurrence};
    // With two matching children numbered 5 and 2, occurrence 1 finds the first of them by count
    // and nothing by own number.
    return byOccurrence ? parent->FindChildByOccurrence(step) : parent->FindChild(step);
}

int32_t TGRS1TagAdapter::GetInteger(int32_t defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                                    bool byOccurrence, const TXarTaggedElement* parent)
{
    return Read(defaultValue, FindElement(tagType, tagNumber, occurrence, byOccurrence, parent),
                [](const ElementValue& v) { return v.AsInteger(); });
}

bool TGRS1TagAdapter::GetBoolean(bool defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                                 bool byOccurrence, const TXarTaggedElement* parent)
{
    return Read(defaultValue, FindElement(tagType, tagNumber, occurrence, byOccurrence, parent),
                [](const ElementValue& v) { return v.AsBoolean(); });
}

std::string TGRS1TagAdapter::GetString(const std::string& defaultValue, int32_t tagType, int32_t tagNumber,
                                       int32_t occurrence, bool byOccurrence, const TXarTaggedElement* parent)
{
    return Read(defaultValue, FindElement(tagType, tagNumber, occurrence, byOccurrence, parent),
                [](const ElementValue& v) { return v.AsString(); });
}

double TGRS1TagAdapter::GetFloat(double defaultValue, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                                 bool byOccurrence, const TXarTaggedElement* parent)
{
    return Read(defaultValue, FindElement(tagType, tagNumber, occurrence, byOccurrence, parent),
                [](const ElementValue& v) { return v.AsFloat(); });
}

void TGRS1TagAdapter::SetValue(const ElementValue& value, int32_t tagType, int32_t tagNumber, int32_t occurrence,
                               bool byOccurrence, TXarTaggedElement* parent)
{
    if (!parent) return;
    if (occurrence != -1) {
        if (TXarTaggedElement* element = FindElement(tagType, tagNumber, occurrence, byOccurrence, parent)) {
            // Outside the try below, so a failure here reaches the caller. An unassigned value is
            // passed on as well: this branch does not remove the element.
            element->SetContent(value);
            return;
        }
    }
    // Stays null for an unassigned value, which turns the rest into a plain deletion, or into
    // nothing for a missing occurrence.
    std::unique_ptr<TXarTaggedElement> added;
    if (!value.IsUnassigned()) {
        // Built before anything is removed, so that a value that cannot be
        // stored loses no element.
        try {
            added = std::make_unique<TXarTaggedElement>();
            // The occurrence asked for is not set on the new element.
            added->SetTagType(tagType);
            added->SetTagValue(ElementValue(tagNumber));
            added->SetContent(value);
        } catch (const std::exception&) {
            return;
        }
    }
    if (occurrence == -1) {
        // The search starts afresh after each Free, since the freed pointer is dead; three matches
        // take three rounds and a fourth search that finds none. This must run before the new
        // element is added, or the loop would find and free that one too.
        while (TXarTaggedElement* element = FindElement(tagType, tagNumber, -1, byOccurrence, parent))
            TXarTaggedElement::Free(element);
    }
    if (added) parent->AddElement(std::move(added));
}

// Only a failed conversion gives the default. An unassigned value does convert, to 0, while Null
// and text such as "x" do not.
int32_t TGRS1TagAdapter::VariantToInteger(int32_t defaultValue, const ElementValue& value)
{
    try {
        return value.AsInteger();
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

bool TGRS1TagAdapter::VariantToBoolean(bool defaultValue, const ElementValue& value)
{
    try {
        return value.AsBoolean();
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

std::string TGRS1TagAdapter::VariantToString(const std::string& defaultValue, const ElementValue& value)
{
    try {
        return value.AsString();
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

double TGRS1TagAdapter::VariantToFloat(double defaultValue, const ElementValue& value)
{
    try {
        return value.AsFloat();
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

}  // namespace halvex
