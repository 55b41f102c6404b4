#pragma once
// What the files of "Check Out/Renew" (checkout_*.cpp) share: the section
// of the window's texts, the item barcode's use attribute, and the makers of
// its labels and popup menu entries.

#include <string>

#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex::checkout_form_internal {

using namespace ui;

constexpr const char* kSection = "TCircCkOutForm";
constexpr int kUseItemBarcode = 127;

// A text of the window's section, else the window's own English text.
inline std::string FormText(const char* key, const char* fallback)
{
    std::string text = GetUnitMessage(kSection, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(kSection, key)) text = fallback;
    return text;
}

inline TLabel* NewLabel(TWinControl* parent, TComponent* owner, const char* name, const std::string& caption, int left,
                 int top, int width)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 17);
    return label;
}

inline TMenuItem* NewMenuItem(TPopupMenu* menu, TComponent* owner, const char* name, const char* caption)
{
    auto* item = new TMenuItem(owner);
    if (*name) item->SetName(name);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
    return item;
}

}  // namespace halvex::checkout_form_internal
