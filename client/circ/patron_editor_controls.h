#pragma once

// Helpers both patron editors use to build their controls and read them back.

#include <memory>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/typed_list.h"

namespace halvex::patron_editor_controls {

inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

inline bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

template <class T>
T* Named(ui::TComponent* owner, const char* name)
{
    auto* control = new T(owner);
    control->SetName(name);
    return control;
}

// The entry equal to the text; -1 when none.
inline int ExactIndex(const ui::TStrings& items, const std::string& text)
{
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.Get(i) == text) return i;
    return -1;
}

// The list's item shown by a tree node; null for a node past the list.
template <class I>
std::shared_ptr<I> ItemAt(const IListPtr& list, ui::TVirtualNode* node)
{
    if (!list || !node || node->Index() < 0 || node->Index() >= list->Count()) return nullptr;
    return std::dynamic_pointer_cast<I>(list->GetItem(node->Index()));
}

}  // namespace halvex::patron_editor_controls
