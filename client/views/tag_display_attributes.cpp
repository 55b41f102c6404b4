/*
 * Creates the attribute objects and finds one again by a linear search through a list that may
 * hold other kinds of items.
 */
#include "client/views/tag_display_attributes.h"

namespace halvex {

ITagDisplayAttributesPtr TTagDisplayAttributeFactory::CreateAttributes(int tag, int occurrence, bool selected) {
    return std::make_shared<TTagDisplayAttributes>(tag, occurrence, selected);
}

bool TTagDisplay::IsSelected(int tag, int occurrence, const IListPtr& attributes) {
    if (!attributes) return false;
    for (int i = 0, n = attributes->Count(); i < n; ++i) {
        auto item = Supports<ITagDisplayAttributes>(attributes->GetItem(i));
        // Returning at the first match lets an earlier unselected entry hide a later selected one.
        if (item && item->GetTag() == tag && item->GetOccurrence() == occurrence) return item->GetSelected();
    }
    return false;
}

}  // namespace halvex
