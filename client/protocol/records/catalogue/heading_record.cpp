/*
 * Reads typed values out of the first-level elements of a heading record and registers the class
 * for its schema. The single-value getters share GetElementValue and turn an absent, null or
 * unconvertible value into their default, so callers need no exception handling for bad content.
 * GetAllOccurrences walks the occurrences itself.
 */
#include "client/protocol/records/catalogue/heading_record.h"

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

constexpr int32_t kTagType = 4;

bool Empty(const ElementValue& value) { return value.IsUnassigned() || value.IsNull(); }

}  // namespace

ElementValue TXarHeadingRecord::GetElementValue(int tagValue) const
{
    const TXarTaggedElement* root = GetRoot();
    const TXarTaggedElement* element = root ? root->FindElementByOccurrence({{kTagType, tagValue, -1}}) : nullptr;
    return element ? element->GetContent() : ElementValue();
}

std::string TXarHeadingRecord::GetText(int tagValue) const
{
    const ElementValue value = GetElementValue(tagValue);
    if (Empty(value)) return "";
    // Conversion errors alone become the default; another exception still reaches the caller.
    try {
        return value.AsString();
    } catch (const EConvertError&) {
        return "";
    }
}

int TXarHeadingRecord::GetInteger(int tagValue) const
{
    const ElementValue value = GetElementValue(tagValue);
    if (Empty(value)) return -1;
    try {
        return value.AsInteger();
    } catch (const EConvertError&) {
        return -1;
    }
}

bool TXarHeadingRecord::GetBoolean(int tagValue) const
{
    const ElementValue value = GetElementValue(tagValue);
    if (Empty(value)) return false;
    try {
        return value.AsBoolean();
    } catch (const EConvertError&) {
        return false;
    }
}

std::string TXarHeadingRecord::GetAllOccurrences(int tagValue) const
{
    std::string text;
    const TXarTaggedElement* root = GetRoot();
    if (!root) return text;
    // Occurrences count from 1 and the first missing number ends the walk: with 1 and 3 present,
    // only 1 is read.
    for (int32_t n = 1;; ++n) {
        const TXarTaggedElement* element = root->FindElement({{kTagType, tagValue, n}});
        if (!element) break;
        // Added before the content is read, so an empty or unreadable occurrence after some text
        // still leaves its separator.
        if (!text.empty()) text += "\r\n\r\n";
        try {
            const ElementValue value = element->GetContent();
            if (!Empty(value)) text += value.AsString();
        } catch (const EConvertError&) {
        }
    }
    return text;
}

void RegisterHeadingRecordClass()
{
    // The static's initialiser runs once, which makes repeated calls harmless.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TXarHeadingRecord>(SchemaOid(4));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
