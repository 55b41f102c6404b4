/*
 * Tests the selection lookup on an empty list, a null list and then one mixed list.
 */
#include "client/views/tag_display_attributes.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// An item kind without the attribute interface, there to be skipped.
class TOtherItem : public virtual IInterface {};
class TOther : public TOtherItem {};

TEST(TagDisplayAttributes, FirstMatchDecidesAndOtherItemsAreSkipped) {
    auto list = TStdTypedListFactory::CreateList<IInterface>();
    EXPECT_FALSE(TTagDisplay::IsSelected(650, 1, list));
    EXPECT_FALSE(TTagDisplay::IsSelected(650, 1, nullptr));
    list->Add(std::make_shared<TOther>());
    list->Add(TTagDisplayAttributeFactory::CreateAttributes(650, 0, false));
    list->Add(TTagDisplayAttributeFactory::CreateAttributes(650, 1, true));
    // Contradicts the entry before it, so a lookup that took the last match would fail.
    list->Add(TTagDisplayAttributeFactory::CreateAttributes(650, 1, false));
    list->Add(TTagDisplayAttributeFactory::CreateAttributes(245, 0, true));
    // 245/1 and 651/1 each differ from a stored entry in one key part, so both parts must match.
    const struct {
        int Tag, Occurrence;
        bool Selected;
    } cases[] = {{650, 0, false}, {650, 1, true}, {245, 0, true}, {245, 1, false}, {651, 1, false}};
    for (const auto& c : cases) EXPECT_EQ(TTagDisplay::IsSelected(c.Tag, c.Occurrence, list), c.Selected) << c.Tag << "/" << c.Occurrence;
}

}  // namespace
}  // namespace halvex
