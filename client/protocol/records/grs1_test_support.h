#pragma once
// Test support for GRS-1 trees: decoded elements built by hand, the check
// that the decoded values mirror the object tree, and the codec round trip.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_element.h"

namespace halvex::test {

// A decoded TaggedElement; a negative tag type or occurrence is absent.
inline TBERValue RawElement(int32_t tagType, int32_t tagNumber, int32_t occurrence)
{
    TBERValue raw = TBERValue::Sequence(ber_tables::TaggedElement);
    if (tagType >= 0) raw[0] = TBERValue::Integer(tagType);
    raw[1] = TBERValue::Choice(2, TBERValue::Integer(tagNumber));
    if (occurrence >= 0) raw[2] = TBERValue::Integer(occurrence);
    raw[3] = TBERValue::Choice(ckElementEmpty, TBERValue::Null());
    return raw;
}

inline std::unique_ptr<TXarTaggedElement> Element(int32_t tagType, int32_t tagNumber, int32_t occurrence,
                                                  const ElementValue& content = ElementValue::Null())
{
    auto element = std::make_unique<TXarTaggedElement>(RawElement(tagType, tagNumber, occurrence));
    element->SetContent(content);
    return element;
}

inline std::unique_ptr<TXarTaggedElement> TextTagElement(int32_t tagType, const std::string& tag,
                                                         const ElementValue& content)
{
    auto element = Element(tagType, 0, 1, content);
    element->SetTagValue(ElementValue(tag));
    return element;
}

// Every child's decoded element is the entry of its parent's decoded list
// at its position, all the way down.
inline void ExpectMirrors(const TXarTaggedElement& element)
{
    const TBERValue* list = nullptr;
    if (element.IsRoot()) {
        list = element.GetElementList();
    } else if (element.GetContentKind() == ckSubtree) {
        list = &(*element.GetDecodedElement())[3].GetAlternative()[0];
    }
    if (!list) {
        EXPECT_EQ(element.GetChildCount(), 0);
        return;
    }
    ASSERT_EQ(list->GetCount(), static_cast<size_t>(element.GetChildCount()));
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const TXarTaggedElement* child = element.GetChild(i);
        EXPECT_EQ(child->GetParent(), &element);
        EXPECT_EQ(child->GetRecord(), element.GetRecord());
        EXPECT_EQ(child->GetDecodedElement(), &(*list)[static_cast<size_t>(i)]);
        ExpectMirrors(*child);
    }
}

inline const TTagEntry& GRS1Entry()
{
    return FindExternalType(GRS1RecordSyntax)->Content;
}

// The element list encoded as GRS-1 and decoded again.
inline TBERValue RoundTrip(const TBERValue& elementList)
{
    return DecodeValue(EncodeValue(elementList, GRS1Entry()), GRS1Entry());
}

}  // namespace halvex::test
